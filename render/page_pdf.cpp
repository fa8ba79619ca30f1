/*
 * Lays printed pages out on a fixed grid of columns and rows and draws them through Cairo.
 * GeometryFor derives the grid from the paper, RenderPdf cuts lines into rows and rows into runs
 * of one face, and RunDrawer places each run with the glyphs that Face looked up beforehand.
 * SheetsOf counts rows by the same rules as RenderPdf, so a change to the wrapping has to be made
 * in both.
 */
#include "render/page_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "render/cairo_output.h"

namespace kithly {
namespace {

constexpr double kMargin = 36.0;               // half an inch
constexpr double kMonoAdvance = 1233.0 / 2048;  // DejaVu Sans Mono, of the font size

// One face of the font, with the glyph and the UTF-8 text of each code page
// 437 byte looked up once.
struct Face {
  cairo_scaled_font_t* font = nullptr;
  std::array<unsigned long, 256> glyph{};
  std::array<std::string, 256> text{};

  Face(cairo_t* cr, cairo_font_weight_t weight, double size) {
    cairo_select_font_face(cr, MonospacedFont, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
    // cairo_get_scaled_font only lends its font, and selecting the next face replaces it in cr, so
    // a reference is held until the destructor.
    font = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
    // Bytes below 32 keep glyph 0 and empty text; ReadPrinterStream puts none of them into cells.
    for (int b = 32; b < 256; ++b) {
      AppendCp437AsUtf8(text[b], std::string(1, static_cast<char>(b)));
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text[b].data(), static_cast<int>(text[b].size()), &glyphs,
                                           &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
          count > 0)
        glyph[b] = glyphs[0].index;
      cairo_glyph_free(glyphs);
    }
  }
  ~Face() { cairo_scaled_font_destroy(font); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

// Draws columns [from, to) of a row's cells, all of one face, each glyph at
// its column and each carrying its character as text.
class RunDrawer {
 public:
  RunDrawer(cairo_t* cr, const PageGeometry& g) : cr_(cr), g_(g) {}

  void Draw(const Face& face, const std::string& cells, size_t from, size_t to, int column0, double baseline) {
    text_.clear();
    glyphs_.clear();
    clusters_.clear();
    for (size_t i = from; i < to; ++i) {
      const auto b = static_cast<unsigned char>(cells[i]);
      const std::string& t = face.text[b];
      text_ += t;
      // Each x comes from the column number and not from summed advances, so rounding cannot build
      // up along a row.
      glyphs_.push_back({face.glyph[b], g_.X(column0 + static_cast<int>(i - from)), baseline});
      // One cluster ties one glyph to its UTF-8 bytes: a letter of two bytes gives {2, 1}. The
      // clusters must add up to the whole text and all glyphs, or Cairo reports an error.
      clusters_.push_back({static_cast<int>(t.size()), 1});
    }
    cairo_set_scaled_font(cr_, face.font);
    cairo_show_text_glyphs(cr_, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                           cairo_text_cluster_flags_t{});
  }

 private:
  cairo_t* cr_;
  const PageGeometry& g_;
  std::string text_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
};

int RowsOf(const PrintedLine& line) {
  // Rounds up: 80 cells take one row and 81 take two. An empty line still takes one.
  return std::max<int>(1, static_cast<int>((line.cells.size() + PageGeometry::Columns - 1) / PageGeometry::Columns));
}

}  // namespace

PageGeometry GeometryFor(const Paper& paper) {
  PageGeometry g;
  g.margin = kMargin;
  g.columnWidth = (paper.width - 2 * kMargin) / PageGeometry::Columns;
  g.rowHeight = (paper.height - 2 * kMargin) / PageGeometry::RowsPerSheet;
  // The font must fit both ways. On A4 a column of 6.54 points allows a size of about 10.9, below
  // the row height of 11.7, so the width decides; on letter 6.75 points allow 11.2, above the row
  // height of 10.9, so the height does.
  g.fontSize = std::min(g.columnWidth / kMonoAdvance, g.rowHeight);
  return g;
}

int SheetsOf(const PrintedPage& page) {
  int rows = 0;
  for (const PrintedLine& line : page.lines) rows += RowsOf(line);
  // 66 rows fit on one sheet and 67 take two.
  return std::max(1, (rows + PageGeometry::RowsPerSheet - 1) / PageGeometry::RowsPerSheet);
}

std::string RenderPdf(const std::vector<PrintedPage>& pages, const Paper& paper) {
  PdfOutput out(paper.width, paper.height);
  cairo_t* cr = out.Context();
  const PageGeometry g = GeometryFor(paper);
  {
    // The enclosing block ends here for a reason of lifetime: both faces release their fonts
    // before Finish is called.
    const Face regular(cr, CAIRO_FONT_WEIGHT_NORMAL, g.fontSize);
    const Face bold(cr, CAIRO_FONT_WEIGHT_BOLD, g.fontSize);
    RunDrawer drawer(cr, g);
    cairo_set_source_rgb(cr, 0, 0, 0);
    int row = 0;
    const auto nextRow = [&] {
      if (++row < PageGeometry::RowsPerSheet) return;
      cairo_show_page(cr);
      row = 0;
    };
    for (const PrintedPage& page : pages) {
      for (const PrintedLine& line : page.lines) {
        const size_t n = line.cells.size();
        // The test for 0 lets an empty line through once, so that it takes its row. A line of 170
        // cells starts rows at 0, 80 and 160.
        for (size_t start = 0; start == 0 || start < n; start += PageGeometry::Columns) {
          const size_t end = std::min(n, start + PageGeometry::Columns);
          // Runs of one face, without their leading and trailing blanks.
          for (size_t i = start; i < end;) {
            if (line.cells[i] == ' ') {
              ++i;
              continue;
            }
            const bool isBold = line.Bold(i);
            // j runs to the next change of face or the end of the row, while last stays on the
            // last character that is not blank. Blanks between words are drawn, which keeps the
            // words apart in the copied text.
            size_t j = i, last = i;
            for (; j < end && line.Bold(j) == isBold; ++j)
              if (line.cells[j] != ' ') last = j;
            drawer.Draw(isBold ? bold : regular, line.cells, i, last + 1, static_cast<int>(i - start),
                        g.Baseline(row));
            i = j;
          }
          nextRow();
        }
      }
      // When the rows fill a sheet exactly, nextRow has shown it already and row is 0; showing it
      // again would add a blank sheet. A page without lines gets its blank sheet here.
      if (row > 0 || page.lines.empty()) {
        cairo_show_page(cr);
        row = 0;
      }
    }
  }
  return out.Finish();
}

}  // namespace kithly

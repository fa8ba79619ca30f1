/*
 * Draws finished charts as PDF through Cairo or as SVG text. Both writers take each page in the
 * same order, boxes, then lines, then texts, and use the coordinates as they stand, since y grows
 * downward in both. The arrangement of pages differs: the PDF gets a sheet for each, the SVG one
 * tall picture.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "render/cairo_output.h"
#include "render/chart.h"

namespace kithly {
namespace {

constexpr double kBoxLine = 0.8, kJoinLine = 0.6;
constexpr double kSvgPageGap = 24;

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Works byte by byte, which leaves UTF-8 intact because the bytes of its longer characters never
// equal one of these four marks.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string ChartPdf(const Chart& chart) {
  const double w = chart.pages.empty() ? 0 : chart.pages[0].width, h = chart.pages.empty() ? 0 : chart.pages[0].height;
  PdfOutput out(w, h);
  cairo_t* cr = out.Context();
  for (const ChartPage& page : chart.pages) {
    // The size must be set before anything is drawn on the sheet.
    out.SetPageSize(page.width, page.height);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kBoxLine);
    for (const ChartBox& b : page.boxes) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    // Stroking uses the line width in force now and clears the path, so the boxes are not drawn
    // again with the thinner joining lines.
    cairo_stroke(cr);
    cairo_set_line_width(cr, kJoinLine);
    for (const ChartLine& l : page.lines) {
      cairo_move_to(cr, l.x1, l.y1);
      cairo_line_to(cr, l.x2, l.y2);
    }
    cairo_stroke(cr);
    for (const ChartText& t : page.texts) {
      // The same face that TextMeasure uses, so that the widths the texts were fitted to hold
      // here.
      cairo_select_font_face(cr, ProportionalFont, CAIRO_FONT_SLANT_NORMAL,
                             t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, t.size);
      cairo_move_to(cr, t.x, t.y);
      cairo_show_text(cr, t.text.c_str());
    }
    cairo_show_page(cr);
  }
  return out.Finish();
}

std::string ChartSvg(const Chart& chart) {
  double width = 0, height = 0;
  // The sizes are summed first because the header needs them. The gap goes between pages only: two
  // pages 612 high give 612 + 24 + 612 = 1248.
  for (const ChartPage& page : chart.pages) {
    width = std::max(width, page.width);
    height += (height > 0 ? kSvgPageGap : 0) + page.height;
  }
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(width) + "pt\" height=\"" + Number(height) + "pt\" viewBox=\"0 0 " + Number(width) + " " +
                    Number(height) + "\">\n";
  double top = 0;
  for (const ChartPage& page : chart.pages) {
    svg += "<g transform=\"translate(0," + Number(top) + ")\">\n";
    // Later elements paint over earlier ones, so the white sheet comes first.
    svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(page.width) + "\" height=\"" + Number(page.height) +
           "\" fill=\"white\" stroke=\"#999999\" stroke-width=\"0.5\"/>\n";
    for (const ChartBox& b : page.boxes)
      svg += "<rect x=\"" + Number(b.x) + "\" y=\"" + Number(b.y) + "\" width=\"" + Number(b.width) + "\" height=\"" +
             Number(b.height) + "\" fill=\"none\" stroke=\"black\" stroke-width=\"" + Number(kBoxLine) + "\"/>\n";
    for (const ChartLine& l : page.lines)
      svg += "<line x1=\"" + Number(l.x1) + "\" y1=\"" + Number(l.y1) + "\" x2=\"" + Number(l.x2) + "\" y2=\"" +
             Number(l.y2) + "\" stroke=\"black\" stroke-width=\"" + Number(kJoinLine) + "\"/>\n";
    for (const ChartText& t : page.texts)
      svg += "<text x=\"" + Number(t.x) + "\" y=\"" + Number(t.y) + "\" font-family=\"" + ProportionalFont +
             ", sans-serif\" font-size=\"" + Number(t.size) + "\"" + (t.bold ? " font-weight=\"bold\"" : "") + ">" +
             Escaped(t.text) + "</text>\n";
    svg += "</g>\n";
    top += page.height + kSvgPageGap;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kithly

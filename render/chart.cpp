/*
 * Works out where each box, line and text of the two family charts stands, leaving the drawing to
 * the writers. The pedigree takes its pages from a queue: it looks up the ancestors column by
 * column, places them, and queues a further page for persons whose parents did not fit. The
 * descendants chart first builds a tree whose widths are summed from the leaves up, then picks one
 * scale for the page and places the tree from the top down. Both use AddBox and AddTitle, which
 * rely on TextMeasure to fit text into its room.
 */
#include "render/chart.h"

#include <cairo.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "render/cairo_output.h"

namespace kithly {
namespace {

constexpr double kMargin = 28;
constexpr double kTitleHeight = 22;
constexpr double kTitleSize = 11;
constexpr int kMostPedigreePages = 200;

// Measures text in the charts' font, so that a box's lines are cut to fit.
class TextMeasure {
 public:
  TextMeasure()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)), cr_(cairo_create(surface_)) {}
  ~TextMeasure() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  double Width(const std::string& text, double size, bool bold) {
    cairo_select_font_face(cr_, ProportionalFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }

  // The text, cut at a character and ended with an ellipsis where it is
  // wider than `width`.
  std::string Fitted(std::string text, double size, bool bold, double width) {
    if (Width(text, size, bold) <= width) return text;
    while (!text.empty()) {
      // Whole UTF-8 characters are removed: continuation bytes (10xxxxxx) go first, then the lead
      // byte before them, so what is left stays valid.
      do text.pop_back();
      while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
      if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0xC0) text.pop_back();
      if (Width(text + "\u2026", size, bold) <= width) return text + "\u2026";
    }
    // Reached when not even the ellipsis alone fits; the result is then empty.
    return text;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

std::string Life(const char* mark, const ChartDate& date, const std::string& place) {
  std::string text = date.Text();
  if (!place.empty()) text += (text.empty() ? "" : ", ") + place;
  return text.empty() ? text : mark + text;
}

// How much smaller than its box's size a line may be set to fit.
constexpr double kSmallestShrink = 0.7;

// A person's box and its three lines: "(Id) NAME" in bold, birth, death.
void AddBox(ChartPage& page, TextMeasure& measure, const ChartPerson& p, double x, double y, double w, double h) {
  page.boxes.push_back({x, y, w, h, p.id});
  const double pad = h * 0.08;
  const double lineHeight = (h - 2 * pad) / 3;
  const double size = lineHeight * 0.78;
  const double inset = size * 0.45;
  const std::string lines[] = {"(" + std::to_string(p.id) + ") " + p.name, Life("b. ", p.birth, p.birthPlace),
                               Life("d. ", p.death, p.deathPlace)};
  const double room = w - 2 * inset;
  for (int i = 0; i < 3; ++i) {
    if (lines[i].empty()) continue;
    const bool bold = i == 0;
    // A line a little too wide is set smaller, down to a limit, before it
    // is cut, so that a name keeps its given names.
    const double natural = measure.Width(lines[i], size, bold);
    const double fit = natural > room ? std::max(size * room / natural, size * kSmallestShrink) : size;
    page.texts.push_back({x + inset, y + pad + lineHeight * (i + 1) - lineHeight * 0.24, fit, bold,
                          measure.Fitted(lines[i], fit, bold, room)});
  }
}

void AddTitle(ChartPage& page, TextMeasure& measure, const std::string& title) {
  page.texts.push_back({kMargin, kMargin + kTitleSize, kTitleSize, true,
                        measure.Fitted(title, kTitleSize, true, page.width - 2 * kMargin)});
}

std::string Named(const ChartPerson& p) { return "(" + std::to_string(p.id) + ") " + p.name; }

// One page of a pedigree: its first person, that person's generation in
// the whole chart (0 for the chart's person), the generations it shows, and
// the page it goes on from.
struct PedigreePage {
  int root = 0;
  int firstGeneration = 0;
  int generations = 0;
  int from = 0;
};

}  // namespace

// generations must be at least 1, because the first column is filled without a check.
Chart AncestorChart(const ChartFamily& family, int person, int generations, const Paper& paper) {
  Chart chart;
  TextMeasure measure;
  const double width = paper.height, height = paper.width;  // landscape
  std::deque<PedigreePage> todo{{person, 0, std::min(generations, AncestorGenerationsPerPage), 0}};
  int pagesPlanned = 1;
  while (!todo.empty()) {
    const PedigreePage plan = todo.front();
    todo.pop_front();
    ChartPage page{width, height, {}, {}, {}};
    const int g = plan.generations;
    const double columnWidth = (width - 2 * kMargin) / g;
    const double boxWidth = std::min(columnWidth * 0.84, 240.0);
    const double top = kMargin + kTitleHeight;
    // On a page 612 high this is 612 - 28 - 50 = 534. The 32 places of a sixth column then get
    // boxes of 534 / 32 * 0.86, about 14 high, while the first columns stop at 46.
    const double available = height - kMargin - top;
    // Each generation's boxes as tall as its places allow, up to a most.
    const auto boxHeight = [&](int j) { return std::min(available / (1 << j) * 0.86, 46.0); };
    // The persons of each place: place k of generation j has its father at
    // 2k and its mother at 2k + 1 of generation j + 1.
    std::vector<std::vector<std::optional<ChartPerson>>> places(static_cast<size_t>(g));
    places[0].push_back(family.Person(plan.root));
    // A missing child still adds two empty places, so generation j has 2^j entries and the indices
    // 2k and 2k + 1 stay right.
    for (int j = 1; j < g; ++j)
      for (const std::optional<ChartPerson>& child : places[static_cast<size_t>(j - 1)]) {
        places[static_cast<size_t>(j)].push_back(child ? family.Person(child->father) : std::nullopt);
        places[static_cast<size_t>(j)].push_back(child ? family.Person(child->mother) : std::nullopt);
      }
    // The middle of place k's share of the height: generation 1 has its centres at 1/4 and 3/4, so
    // a child stands midway between its parents.
    const auto centre = [&](int j, size_t k) { return top + (static_cast<double>(k) + 0.5) * available / (1 << j); };
    for (int j = 0; j < g; ++j) {
      const double x = kMargin + j * columnWidth;
      for (size_t k = 0; k < places[static_cast<size_t>(j)].size(); ++k) {
        const std::optional<ChartPerson>& p = places[static_cast<size_t>(j)][k];
        if (!p) continue;
        const double cy = centre(j, k);
        AddBox(page, measure, *p, x, cy - boxHeight(j) / 2, boxWidth, boxHeight(j));
        if (j + 1 < g) {
          const std::optional<ChartPerson>& father = places[static_cast<size_t>(j + 1)][2 * k];
          const std::optional<ChartPerson>& mother = places[static_cast<size_t>(j + 1)][2 * k + 1];
          if (!father && !mother) continue;
          const double joint = x + boxWidth + (columnWidth - boxWidth) / 2;
          const double parentX = x + columnWidth;
          // With one parent unknown, the upright line ends at the child's own level and runs only
          // toward the known parent.
          const double yTop = father ? centre(j + 1, 2 * k) : cy, yBottom = mother ? centre(j + 1, 2 * k + 1) : cy;
          page.lines.push_back({x + boxWidth, cy, joint, cy});
          page.lines.push_back({joint, yTop, joint, yBottom});
          if (father) page.lines.push_back({joint, yTop, parentX, yTop});
          if (mother) page.lines.push_back({joint, yBottom, parentX, yBottom});
        } else if (plan.firstGeneration + j + 1 < generations && (family.Person(p->father) || family.Person(p->mother))) {
          // Reached in the last column, when more generations were asked for and at least one
          // parent can be read, so that no further page is made for a person standing alone.
          const double size = std::min(boxHeight(j) * 0.3, 9.0);
          const double noteX = x + boxWidth + size * 0.3, noteY = cy + size * 0.35;
          // Records that make a person their own ancestor would otherwise
          // make pages without end.
          if (pagesPlanned >= kMostPedigreePages) {
            page.texts.push_back({noteX, noteY, size, false, "more"});
            continue;
          }
          // The queue is worked first in, first out, so this number is the place the new page will
          // take in chart.pages. The current page is not in there yet, hence the + 1 for its own
          // number below.
          const int next = ++pagesPlanned;
          // The person is repeated as the first column of the new page. With 8 generations the
          // first page shows 0 to 5, and the next starts at 5 with min(8 - 5, 6) = 3 columns, 5 to
          // 7.
          todo.push_back({p->id, plan.firstGeneration + j,
                          std::min(generations - (plan.firstGeneration + j), AncestorGenerationsPerPage),
                          static_cast<int>(chart.pages.size()) + 1});
          page.texts.push_back({noteX, noteY, size, false, "p. " + std::to_string(next)});
        }
      }
    }
    const std::optional<ChartPerson>& root = places[0][0];
    std::string title = root ? "Ancestors of " + Named(*root) : "Ancestors";
    if (plan.from > 0) title += ", continued from page " + std::to_string(plan.from);
    AddTitle(page, measure, title);
    chart.pages.push_back(std::move(page));
  }
  return chart;
}

namespace {

// A person of the descendants chart with the spouses beside them and the
// children below; sizes and places are in units of the unscaled layout.
struct Descendant {
  ChartPerson person;
  std::vector<ChartMarriage> marriages;
  std::vector<std::optional<ChartPerson>> spouses;  // per marriage
  std::vector<Descendant> children;
  std::vector<int> anchors;  // per child: the marriage whose spouse is the other parent, or -1
  double unitWidth = 0, childrenWidth = 0, width = 0;
};

constexpr double kBoxWidth = 170, kBoxHeight = 48, kSpouseGap = 74, kSiblingGap = 18, kRowGap = 64;
constexpr double kLabelSize = 8.5;
constexpr int kMostDescendants = 5000;

// Builds children before summing widths, because a person's width depends on theirs. count is
// shared by the whole recursion, so kMostDescendants limits the entire tree and not one branch;
// spouses are not counted.
Descendant BuildDescendant(const ChartFamily& family, const ChartPerson& p, int depth, int generations, int& count) {
  Descendant d;
  d.person = p;
  d.marriages = family.Marriages(p.id);
  for (const ChartMarriage& m : d.marriages) d.spouses.push_back(family.Person(m.spouse));
  // One marriage gives 170 * 2 + 74 = 414. A spouse who cannot be read keeps this room, though no
  // box is drawn there.
  d.unitWidth = kBoxWidth * (1 + static_cast<double>(d.marriages.size())) + kSpouseGap * static_cast<double>(d.marriages.size());
  if (depth + 1 < generations) {
    for (int id : family.Children(p.id)) {
      if (count >= kMostDescendants) break;
      const std::optional<ChartPerson> child = family.Person(id);
      if (!child) continue;
      ++count;
      // The other parent decides which marriage the child hangs from. An id of 0 must not match,
      // or a child with an unknown parent would hang from a marriage with an unknown spouse. If a
      // couple married twice, the first marriage in the list takes the child.
      const int other = child->father == p.id ? child->mother : child->father;
      int anchor = -1;
      for (size_t s = 0; s < d.marriages.size(); ++s)
        if (d.marriages[s].spouse == other && other > 0) {
          anchor = static_cast<int>(s);
          break;
        }
      d.anchors.push_back(anchor);
      d.children.push_back(BuildDescendant(family, *child, depth + 1, generations, count));
    }
  }
  // Three unmarried children without children take 3 * 170 + 2 * 18 = 546, more than the 414 of a
  // couple, so the subtree is then 546 wide.
  for (const Descendant& c : d.children) d.childrenWidth += c.width;
  if (!d.children.empty()) d.childrenWidth += kSiblingGap * static_cast<double>(d.children.size() - 1);
  d.width = std::max(d.unitWidth, d.childrenWidth);
  return d;
}

// Counts the rows really present, which may be fewer than the generations asked for, so that empty
// rows do not shrink the chart.
int Depth(const Descendant& d) {
  int deepest = 0;
  for (const Descendant& c : d.children) deepest = std::max(deepest, Depth(c));
  return deepest + 1;
}

// Where the unscaled layout lands on the page.
struct Placement {
  double scale = 1, x0 = 0, y0 = 0;
  double X(double x) const { return x0 + x * scale; }
  double Y(double y) const { return y0 + y * scale; }
};

// left is the left edge of the room kept for this subtree. Positions are worked out unscaled, and
// `at` turns them into page coordinates as they are added.
void PlaceDescendant(const Descendant& d, double left, int depth, const Placement& at, ChartPage& page,
                     TextMeasure& measure) {
  const double s = at.scale;
  const double x = left + (d.width - d.unitWidth) / 2;
  const double y = depth * (kBoxHeight + kRowGap);
  const double mid = y + kBoxHeight / 2;
  AddBox(page, measure, d.person, at.X(x), at.Y(y), kBoxWidth * s, kBoxHeight * s);
  std::vector<double> joints;  // per marriage, the middle of its line
  for (size_t m = 0; m < d.marriages.size(); ++m) {
    // Each further marriage lies 244 to the right, so its line starts at the previous spouse's
    // box.
    const double lineStart = x + kBoxWidth + static_cast<double>(m) * (kBoxWidth + kSpouseGap);
    const double lineEnd = lineStart + kSpouseGap;
    page.lines.push_back({at.X(lineStart), at.Y(mid), at.X(lineEnd), at.Y(mid)});
    if (d.spouses[m]) AddBox(page, measure, *d.spouses[m], at.X(lineEnd), at.Y(y), kBoxWidth * s, kBoxHeight * s);
    const double joint = (lineStart + lineEnd) / 2;
    joints.push_back(joint);
    const ChartMarriage& mar = d.marriages[m];
    const auto label = [&](const std::string& text, double baseline) {
      const double size = kLabelSize * s;
      const double w = measure.Width(text, size, false);
      page.texts.push_back({at.X(joint) - w / 2, at.Y(baseline), size, false, text});
    };
    // Both above the line, so that the line down to the children stays clear.
    const double above = mid - 4;
    label(mar.married.Known() ? "m. " + std::to_string(mar.married.year) : "m.",
          mar.hasDivorce ? above - kLabelSize - 2 : above);
    if (mar.hasDivorce) label(mar.divorced.Known() ? "div. " + std::to_string(mar.divorced.year) : "div.", above);
  }
  // The children, with a bus line for each parent couple.
  double childLeft = left + (d.width - d.childrenWidth) / 2;
  const double childTop = (depth + 1) * (kBoxHeight + kRowGap);
  std::vector<double> centres;
  for (const Descendant& c : d.children) {
    // The centre of the child's own box, not of its row with spouses. It must agree with the x
    // that the call below works out, or the joining lines would miss the box.
    centres.push_back(childLeft + (c.width - c.unitWidth) / 2 + kBoxWidth / 2);
    PlaceDescendant(c, childLeft, depth + 1, at, page, measure);
    childLeft += c.width + kSiblingGap;
  }
  std::vector<int> groups(d.anchors);
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const int anchor = groups[gi];
    // Children without a matching marriage (-1) hang from the bottom of the person's box, the
    // others from the middle of the marriage line, passing down between the two boxes.
    const double ax = anchor < 0 ? x + kBoxWidth / 2 : joints[static_cast<size_t>(anchor)];
    const double ay = anchor < 0 ? y + kBoxHeight : mid;
    // Each further group's bus lies 6 higher, at y + 80, then y + 74, so that buses overlapping
    // sideways can be told apart.
    const double bus = y + kBoxHeight + kRowGap / 2 - 6 * static_cast<double>(gi);
    // Starting from ax makes the bus reach the parents' line even when the children all lie to one
    // side of it.
    double lo = ax, hi = ax;
    for (size_t k = 0; k < d.children.size(); ++k) {
      if (d.anchors[k] != anchor) continue;
      lo = std::min(lo, centres[k]);
      hi = std::max(hi, centres[k]);
      page.lines.push_back({at.X(centres[k]), at.Y(bus), at.X(centres[k]), at.Y(childTop)});
    }
    page.lines.push_back({at.X(ax), at.Y(ay), at.X(ax), at.Y(bus)});
    page.lines.push_back({at.X(lo), at.Y(bus), at.X(hi), at.Y(bus)});
  }
}

}  // namespace

Chart DescendantChart(const ChartFamily& family, int person, int generations, const Paper& paper) {
  Chart chart;
  TextMeasure measure;
  ChartPage page{paper.height, paper.width, {}, {}, {}};
  const std::optional<ChartPerson> root = family.Person(person);
  if (root) {
    int count = 1;
    const Descendant tree = BuildDescendant(family, *root, 0, generations, count);
    const double totalHeight = Depth(tree) * (kBoxHeight + kRowGap) - kRowGap;
    const double areaWidth = page.width - 2 * kMargin, areaHeight = page.height - 2 * kMargin - kTitleHeight;
    Placement at;
    // The tighter direction decides, and 1.4 is the most a small tree is enlarged. On a page 792
    // by 612 the area is 736 by 534; a tree 546 wide and 176 high allows 1.35 across and 3.03
    // down, so 1.35 is used.
    at.scale = std::min({areaWidth / tree.width, areaHeight / totalHeight, 1.4});
    at.x0 = kMargin + (areaWidth - tree.width * at.scale) / 2;
    at.y0 = kMargin + kTitleHeight;
    PlaceDescendant(tree, 0, 0, at, page, measure);
  }
  AddTitle(page, measure, root ? "Descendants of " + Named(*root) : "Descendants");
  chart.pages.push_back(std::move(page));
  return chart;
}

}  // namespace kithly

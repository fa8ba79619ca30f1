#pragma once
// Charts of a family as pictures: where every box, line and text stands on
// each page, made once and drawn by both the PDF and the SVG writers.
#include <string>
#include <vector>

#include "render/chart_family.h"
#include "render/paper.h"

namespace kithly {

struct ChartText {
  double x = 0, y = 0;  // the start of the baseline
  double size = 0;      // font size
  bool bold = false;
  std::string text;  // UTF-8
};

struct ChartBox {
  double x = 0, y = 0, width = 0, height = 0;
  int person = 0;
};

struct ChartLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ChartPage {
  double width = 0, height = 0;
  std::vector<ChartBox> boxes;
  std::vector<ChartLine> lines;
  std::vector<ChartText> texts;
};

struct Chart {
  std::vector<ChartPage> pages;
};

// Generations the charts draw when not told.
inline constexpr int DefaultAncestorGenerations = 5;
inline constexpr int DefaultDescendantGenerations = 3;
// Generations one ancestors page holds.
inline constexpr int AncestorGenerationsPerPage = 6;
inline constexpr int MostChartGenerations = 30;

// The pedigree of `person` over `generations` (the person the first), on
// landscape pages of `paper`: the person on the left, each generation a
// column to the right, fathers above mothers, lines joining each child to
// its parents; an unknown ancestor leaves its place empty. Up to six
// generations fit one page; beyond, each person in the last column of a
// page who has parents goes on as the first of a page of its own, and the
// box says which ("p. 2").
Chart AncestorChart(const ChartFamily& family, int person, int generations, const Paper& paper);

// The descendants of `person` over `generations` (the person the first),
// scaled to one landscape page: each generation a row, a person's spouses
// beside them with the years of marriage and divorce on the line between,
// the children below in order of birth, lines joining parents and children.
Chart DescendantChart(const ChartFamily& family, int person, int generations, const Paper& paper);

// The chart drawn as a PDF (one sheet per page) or as SVG (the pages one
// below the other, every text a <text> element). A PDF is empty when Cairo
// failed.
std::string ChartPdf(const Chart& chart);
std::string ChartSvg(const Chart& chart);

}  // namespace kithly

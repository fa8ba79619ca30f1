#pragma once
// Printed pages drawn as a PDF: one sheet per printed page (a page longer
// than a sheet goes on over the next sheets), 80 columns of DejaVu Sans Mono
// across the sheet between margins, emphasized text in its bold face. The
// text is real text: every word is drawn at its column, so that a PDF
// reader finds, selects and copies it.
#include <string>
#include <vector>

#include "render/paper.h"
#include "render/printer_stream.h"

namespace kithly {

// Where the printed characters stand on a sheet.
struct PageGeometry {
  static constexpr int Columns = 80;
  static constexpr int RowsPerSheet = 66;
  double margin = 0;        // left, right, top and bottom
  double columnWidth = 0;   // the advance of one printed column
  double rowHeight = 0;     // the distance of two baselines
  double fontSize = 0;
  // The left edge of column c (0-based) and the baseline of row r on a sheet.
  double X(int c) const { return margin + columnWidth * c; }
  double Baseline(int r) const { return margin + rowHeight * r + rowHeight * 0.8; }
};
PageGeometry GeometryFor(const Paper& paper);

// The sheets a page takes: at least one, and one more for every
// RowsPerSheet rows (a line longer than 80 columns takes a row per 80).
int SheetsOf(const PrintedPage& page);

// The PDF file's bytes; an empty string when Cairo failed.
std::string RenderPdf(const std::vector<PrintedPage>& pages, const Paper& paper);

}  // namespace kithly

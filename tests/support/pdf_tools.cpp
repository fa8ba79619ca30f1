/*
 * Writes the PDF to a temporary file, runs a poppler tool on it through the shell and picks the
 * tool's text apart line by line. The readers all get their text from PdfToolOutput. A tool that
 * cannot be run gives empty output and no error, so they then return their empty results: no
 * pages, words or fonts, an empty size, and -1 for the page count.
 */
#include "tests/support/pdf_tools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/test_program.h"

namespace kithly::test {
namespace {

// The value runs from after the opening quote to the next one: xMin="72.5" gives 72.5. A missing
// attribute gives an empty string, which atof turns into 0.
std::string Attribute(const std::string& line, const std::string& name) {
  const size_t at = line.find(name + "=\"");
  if (at == std::string::npos) return {};
  const size_t from = at + name.size() + 2;
  return line.substr(from, line.find('"', from) - from);
}

std::string Unescaped(std::string s) {
  // The ampersand comes last, so that "&amp;lt;" ends as "&lt;" and not as "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
  return s;
}

}  // namespace

std::string PdfToolOutput(const std::string& tool, const std::string& pdf) {
  TempDir dir;
  dir.Write("in.pdf", pdf);
  // pdftotext needs "-" to write to standard output. The tool's name goes in unquoted, so options
  // given with it, as in "pdftotext -layout", reach the tool as arguments.
  const std::string command = tool + " '" + dir.File("in.pdf") + "' " + (tool.starts_with("pdftotext") ? "- " : "") +
                              "2>/dev/null";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[1 << 14];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string Squeezed(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == ' ') {
      // A blank is added only after something else, so leading blanks vanish and at most one is
      // left at the end to drop: "  a   b " becomes "a b".
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::vector<std::string>> PdfPageLines(const std::string& pdf) {
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(PdfToolOutput("pdftotext -layout", pdf));
  for (std::string line; std::getline(in, line);) {
    // A form feed has no line end of its own and so stands before the next page's first line.
    // Several in a row mean pages without text, and each still opens its page.
    while (!line.empty() && line[0] == '\f') {
      pages.emplace_back();
      line.erase(0, 1);
    }
    if (std::string s = Squeezed(line); !s.empty()) pages.back().push_back(s);
  }
  // The form feed after the last page leaves an empty page behind it.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

std::vector<PdfWord> PdfWords(const std::string& pdf) {
  std::vector<PdfWord> words;
  std::istringstream in(PdfToolOutput("pdftotext -bbox", pdf));
  int page = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    const size_t open = line.find("<word ");
    if (open == std::string::npos) continue;
    PdfWord w;
    w.page = page;
    w.xMin = std::atof(Attribute(line, "xMin").c_str());
    w.yMin = std::atof(Attribute(line, "yMin").c_str());
    w.xMax = std::atof(Attribute(line, "xMax").c_str());
    w.yMax = std::atof(Attribute(line, "yMax").c_str());
    // The text starts after the bracket that closes the opening tag, past the attributes.
    const size_t from = line.find('>', open) + 1;
    w.text = Unescaped(line.substr(from, line.find("</word>") - from));
    words.push_back(w);
  }
  return words;
}

int PdfPageCount(const std::string& pdf) {
  std::istringstream in(PdfToolOutput("pdfinfo", pdf));
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("Pages:")) return std::atoi(line.substr(6).c_str());
  return -1;
}

std::string PdfPageSize(const std::string& pdf) {
  std::istringstream in(PdfToolOutput("pdfinfo", pdf));
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("Page size:")) continue;
    double w = 0, h = 0;
    // Skips the 10 characters of "Page size:"; 595.276 x 841.89 becomes "595 x 842".
    std::sscanf(line.c_str() + 10, "%lf x %lf", &w, &h);
    return std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h));
  }
  return {};
}

std::vector<std::string> PdfFontNames(const std::string& pdf) {
  std::vector<std::string> names;
  std::istringstream in(PdfToolOutput("pdffonts", pdf));
  std::string line;
  // The first two lines are the table's heading and its rule of dashes.
  std::getline(in, line);
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::string name = line.substr(0, line.find(' '));
    // An embedded subset has a tag before its name: "ABCDEF+Courier" is listed as "Courier".
    if (const size_t plus = name.find('+'); plus != std::string::npos) name.erase(0, plus + 1);
    names.push_back(name);
  }
  return names;
}

}  // namespace kithly::test

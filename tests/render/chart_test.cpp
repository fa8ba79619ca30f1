/*
 * Runs the chart command on small families saved to a real folder and reads the PDF or SVG it
 * writes back as positioned words. The fixture passes the command only the folder's path and its
 * arguments, so a family has to be saved before the chart is asked for. Words of the form "(Id)"
 * tie a place on the page to a person, and the tests compare these places rather than exact
 * coordinates. One test instead builds the chart in memory, to count its pages and boxes without
 * rendering them.
 */
#include "render/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "render/command.h"
#include "render/read_only_family.h"
#include "store/family_lock.h"
#include "tests/support/family_fixture.h"
#include "tests/support/folder_files.h"
#include "tests/support/pdf_tools.h"

namespace kithly {
namespace {

using test::PdfWord;

// Three generations: ANNE (1) of JOHN (2) and MARY (3); JOHN of WILLIAM (4)
// and ELIZABETH (5); MARY of an unknown father and SARAH (6).
struct ThreeGenerations {
  explicit ThreeGenerations(test::TestProgram& t) : f(t) {
    // Ids follow the order of these calls, so parents must come before their children: the last
    // two arguments are the father's and mother's Ids. JOHN's 1 and 2 are WILLIAM and ELIZABETH,
    // and the 0 in MARY's call stands for her unknown father. Moving a call would also break the
    // constants below.
    f.Person("SMITH", "WILLIAM", 1870);
    f.Person("BROWN", "ELIZABETH", 1872);
    f.Person("GREEN", "SARAH", 1875);
    f.Person("SMITH", "JOHN", 1898, 1, 2);
    f.Person("GREEN", "MARY", 1900, 0, 3);
    f.Person("SMITH", "ANNE", 1925, 4, 5);
    f.Save();
  }
  test::FamilyFixture f;
};
// Their Ids in the order the fixture gave them.
constexpr int kWilliam = 1, kElizabeth = 2, kSarah = 3, kJohn = 4, kMary = 5, kAnne = 6;

struct ChartCommand : ::testing::Test {
  // The disk must be real because the command opens the folder by its path, and one test deletes
  // files there through std::filesystem.
  test::TestProgram t{test::Disk::Real};
  FixedClock clock{"12-20-2026", "10:30:00"};

  // Returns the command's exit status. If err is given, it receives only the first line of the
  // error output, cut at 511 characters, or an empty string when nothing was written.
  int Chart(std::vector<std::string> args, std::string* err = nullptr) {
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    // The name goes in before argv is built: the pointers below lead into these strings, and a
    // later insert could move them.
    args.insert(args.begin(), "chart");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const int status = RunRenderCommand({"usage\n", "3.0", clock, stdin, out, errors, t.dir.Path()},
                                        static_cast<int>(argv.size()), argv.data());
    // A stream that was written to must be repositioned before it is read, and the message starts
    // at its beginning.
    std::rewind(errors);
    char buf[512] = {};
    if (err) *err = std::fgets(buf, sizeof buf, errors) ? buf : "";
    std::fclose(out);
    std::fclose(errors);
    return status;
  }
};

// The box of each person's "(Id)" word, by Id.
std::map<int, PdfWord> IdWords(const std::vector<PdfWord>& words, double below) {
  // y grows down the page, so "below" is a smallest y, which the callers use to skip the title.
  // The whole word must be "(Id)". If an Id appears more than once, the last box replaces the
  // earlier ones.
  std::map<int, PdfWord> ids;
  static const std::regex id(R"(\((\d+)\))");
  for (const PdfWord& w : words) {
    std::smatch m;
    if (w.yMin > below && std::regex_match(w.text, m, id)) ids[std::stoi(m[1])] = w;
  }
  return ids;
}

// The words on the line of a word and right of it, joined by blanks.
std::string LineFrom(const std::vector<PdfWord>& words, const PdfWord& first) {
  // The tolerances absorb rounding in the boxes: half a unit for the same line, and 0.1 to the
  // left so that the first word itself is kept.
  std::vector<PdfWord> line;
  for (const PdfWord& w : words)
    if (w.page == first.page && std::abs(w.yMin - first.yMin) < 0.5 && w.xMin >= first.xMin - 0.1) line.push_back(w);
  std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
  std::string text;
  for (const PdfWord& w : line) {
    // The limit is measured from the first word, not from the word before, so text of a
    // neighbouring box on the same line can still be joined on. Callers therefore compare only the
    // start of the result.
    if (w.xMin > first.xMax + 400) break;
    text += (text.empty() ? "" : " ") + w.text;
  }
  return text;
}

TEST_F(ChartCommand, APedigreeOfThreeGenerationsPutsEachPersonInTheirPlace) {
  ThreeGenerations family(t);
  ASSERT_EQ(Chart({"test", std::to_string(kAnne), "--ancestors", "3"}), 0);
  const std::string pdf = t.dir.Read("TEST-6.pdf");
  ASSERT_EQ(test::PdfPageCount(pdf), 1);
  // The width comes first: 842 and 792 points are the long sides of A4 and Letter, so either paper
  // passes, but only when lying on its side.
  EXPECT_EQ(test::PdfPageSize(pdf).substr(0, 3) == "842" || test::PdfPageSize(pdf).substr(0, 3) == "792", true)
      << "landscape";
  const std::vector<PdfWord> words = test::PdfWords(pdf);
  const std::map<int, PdfWord> ids = IdWords(words, 40);  // below the title
  ASSERT_EQ(ids.size(), 6u);
  for (const auto& [id, line] : std::map<int, std::string>{{kAnne, "(6) SMITH, ANNE"},
                                                          {kJohn, "(4) SMITH, JOHN"},
                                                          {kMary, "(5) GREEN, MARY"},
                                                          {kWilliam, "(1) SMITH, WILLIAM"},
                                                          {kElizabeth, "(2) BROWN, ELIZABETH"},
                                                          {kSarah, "(3) GREEN, SARAH"}})
    EXPECT_EQ(LineFrom(words, ids.at(id)).substr(0, line.size()), line);
  // Columns: the person, the parents, the grandparents.
  const auto x = [&](int id) { return ids.at(id).xMin; };
  const auto y = [&](int id) { return ids.at(id).yMin; };
  EXPECT_LT(x(kAnne), x(kJohn));
  EXPECT_NEAR(x(kJohn), x(kMary), 0.5);
  EXPECT_LT(x(kMary), x(kWilliam));
  EXPECT_NEAR(x(kWilliam), x(kElizabeth), 0.5);
  EXPECT_NEAR(x(kWilliam), x(kSarah), 0.5);
  // Rows: fathers above mothers; MARY's unknown father leaves the third of
  // four places empty, so SARAH takes the fourth.
  EXPECT_LT(y(kJohn), y(kAnne));
  EXPECT_GT(y(kMary), y(kAnne));
  // The step between two neighbouring grandparents' places. With places at 100, 200, 300 and 400
  // it is 100, and SARAH at 400 is two steps below ELIZABETH at 200.
  const double quarter = y(kElizabeth) - y(kWilliam);
  EXPECT_GT(quarter, 0);
  EXPECT_NEAR(y(kSarah) - y(kElizabeth), 2 * quarter, 1.0);
  EXPECT_NEAR(y(kAnne), (y(kJohn) + y(kMary)) / 2, 1.0);
  // The birth years stand on the line below each name, in the same box.
  for (const auto& [id, year] : std::map<int, std::string>{{kAnne, "1925"}, {kSarah, "1875"}}) {
    // The year is searched for inside each word, so a full date containing it is found as well.
    const auto birth = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
      return w.text.find(year) != std::string::npos;
    });
    ASSERT_NE(birth, words.end());
    EXPECT_GT(birth->xMin, x(id));  // after "b."
    EXPECT_LT(birth->xMin, x(id) + 30);
    EXPECT_GT(birth->yMin, y(id));
    // At most three word heights down, so a year belonging to another box further below does not
    // pass.
    EXPECT_LT(birth->yMin, y(id) + 3 * (ids.at(id).yMax - ids.at(id).yMin));
  }
}

TEST_F(ChartCommand, TheSvgHoldsTheSameTextsAtTheSamePlacesAsThePdf) {
  ThreeGenerations family(t);
  ASSERT_EQ(Chart({"TEST", std::to_string(kAnne), "-o", "anne.svg", "--ancestors", "3"}), 0);
  ASSERT_EQ(Chart({"TEST", std::to_string(kAnne), "-o", "anne.pdf", "--ancestors", "3"}), 0);
  const std::string svg = t.dir.Read("anne.svg");
  ASSERT_TRUE(svg.starts_with("<?xml"));
  const std::map<int, PdfWord> ids = IdWords(test::PdfWords(t.dir.Read("anne.pdf")), 40);
  // The groups are x, y, the Id and the text after it.
  static const std::regex text(R"re(<text x="([0-9.]+)" y="([0-9.]+)"[^>]*>\((\d+)\) ([^<]*)</text>)re");
  int found = 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    const int id = std::stoi((*it)[3]);
    const double x = std::stod((*it)[1]), baseline = std::stod((*it)[2]);
    // The same limit as given to IdWords for the PDF, so both sides leave out the title, which
    // also names the person.
    if (baseline < 40) continue;  // the title
    ++found;
    ASSERT_TRUE(ids.count(id)) << id;
    EXPECT_NEAR(x, ids.at(id).xMin, 0.5);
    // SVG gives a text's baseline where the PDF words give a box, so the baseline only has to fall
    // between the box's top and bottom.
    EXPECT_GT(baseline, ids.at(id).yMin);
    EXPECT_LT(baseline, ids.at(id).yMax);
  }
  // Without this count the test would pass if the pattern matched nothing at all.
  EXPECT_EQ(found, 6);
  EXPECT_NE(svg.find(">(6) SMITH, ANNE</text>"), std::string::npos);
}

TEST_F(ChartCommand, BeyondSixGenerationsThePedigreeGoesOnOverFurtherPages) {
  // A line of eight generations: each person the father of the one before.
  test::FamilyFixture f(t);
  int child = f.Person("LINE", "GEN1", 1900);
  for (int g = 2; g <= 8; ++g) {
    // Each generation is 25 years older: GEN2 is born in 1875, GEN8 in 1725.
    const int father = f.Person("LINE", "GEN" + std::to_string(g), static_cast<int16_t>(1900 - 25 * (g - 1)));
    // The child is entered before the father here, so the link can only be set once the father's
    // Id is known, and before the family is saved.
    f.Rec(child).FatherId = static_cast<int16_t>(father);
    child = father;
  }
  f.Save();
  ASSERT_EQ(Chart({"TEST", "1", "--ancestors", "8", "-o", "line.pdf"}), 0);
  const std::string pdf = t.dir.Read("line.pdf");
  ASSERT_EQ(test::PdfPageCount(pdf), 2);
  const std::vector<PdfWord> words = test::PdfWords(pdf);
  const std::map<int, PdfWord> first = IdWords(words, 40);
  // Page 1 holds generations 1 to 6; GEN6 goes on as the first of page 2,
  // which shows it again with GEN7 and GEN8.
  std::map<int, std::vector<int>> pages;
  // Ids are gathered by page because IdWords keeps one box for each Id and would lose one of
  // GEN6's two.
  for (const PdfWord& w : words)
    if (std::smatch m; w.yMin > 40 && std::regex_match(w.text, m, std::regex(R"(\((\d+)\))")))
      pages[w.page].push_back(std::stoi(m[1]));
  for (auto& [page, list] : pages) std::sort(list.begin(), list.end());
  EXPECT_EQ(pages[1], (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(pages[2], (std::vector<int>{6, 7, 8}));
  const auto note = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "p."; });
  ASSERT_NE(note, words.end());
  EXPECT_EQ(note->page, 1);
}

TEST(AncestorChart, RecordsThatMakeAPersonTheirOwnAncestorEndAtAFewHundredPages) {
  test::TestProgram t;
  test::FamilyFixture f(t);
  // Each of the three has the other two as parents, so no line of ancestors ever ends. The Ids 2
  // and 3 are named before those persons are entered.
  f.Person("LOOP", "ONE", 1900, 2, 3);
  f.Person("LOOP", "TWO", 1900, 3, 1);
  f.Person("LOOP", "THREE", 1900, 1, 2);
  f.Save();
  const Chart chart = AncestorChart(ChartFamily(FamilyView(t.prog.store)), 1, MostChartGenerations, PaperA4);
  EXPECT_EQ(chart.pages.size(), 200u);
  // Six generations fill 1 + 2 + 4 + 8 + 16 + 32 = 63 places. Each of the last 32 has parents too,
  // so following them all would multiply the pages by 32 at every step; the chart stops at 200.
  EXPECT_EQ(chart.pages[0].boxes.size(), 63u);  // every place filled
  const auto more = [](const ChartPage& page) {
    return std::count_if(page.texts.begin(), page.texts.end(), [](const ChartText& t) { return t.text == "more"; });
  };
  // "more" marks lines that are cut off: the first page's lines all go on to further pages, the
  // last page's do not.
  EXPECT_EQ(more(chart.pages[0]), 0);
  EXPECT_GT(more(chart.pages.back()), 0);
}

// JOHN (1) married MARY (2) in 1925, divorced 1930, and JANE (3) in 1932;
// CAROL (1926) and ANNE (1927) are JOHN's and MARY's, PETER (1934) JOHN's and
// JANE's; TOM (1950) is ANNE's.
TEST_F(ChartCommand, ADescendantsChartShowsSpousesMarriageYearsAndChildrenInDateOrder) {
  test::FamilyFixture f(t);
  const int john = f.Person("SMITH", "JOHN", 1900);
  const int mary = f.Person("GREEN", "MARY", 1902);
  const int jane = f.Person("WHITE", "JANE", 1905);
  const int m1 = f.Marriage(static_cast<int16_t>(john), static_cast<int16_t>(mary), 1925);
  f.Divorce(m1, 1930);
  f.Marriage(static_cast<int16_t>(john), static_cast<int16_t>(jane), 1932);
  // The children are entered youngest first, so PETER has the lowest Id and CAROL the highest.
  // Only ordering by birth gives the CAROL, ANNE, PETER order checked below.
  const int peter = f.Person("SMITH", "PETER", 1934, static_cast<int16_t>(john), static_cast<int16_t>(jane));
  const int anne = f.Person("SMITH", "ANNE", 1927, static_cast<int16_t>(john), static_cast<int16_t>(mary));
  const int carol = f.Person("SMITH", "CAROL", 1926, static_cast<int16_t>(john), static_cast<int16_t>(mary));
  const int tom = f.Person("BLACK", "TOM", 1950, 0, static_cast<int16_t>(anne));
  f.Person("BLACK", "GREAT", 1975, static_cast<int16_t>(tom), 0);  // a fourth generation, not drawn
  f.Save();
  ASSERT_EQ(Chart({"TEST", "1", "--descendants", "3"}), 0);
  const std::vector<PdfWord> words = test::PdfWords(t.dir.Read("TEST-1.pdf"));
  const std::map<int, PdfWord> ids = IdWords(words, 40);
  EXPECT_EQ(ids.size(), 7u);
  // GREAT was entered right after TOM, so his Id is the next one.
  EXPECT_FALSE(ids.count(tom + 1));
  const auto x = [&](int id) { return ids.at(id).xMin; };
  const auto y = [&](int id) { return ids.at(id).yMin; };
  // The rows: JOHN with both wives, then the children, then the grandchild.
  EXPECT_NEAR(y(mary), y(john), 0.5);
  EXPECT_NEAR(y(jane), y(john), 0.5);
  EXPECT_LT(x(john), x(mary));
  EXPECT_LT(x(mary), x(jane));
  for (int c : {carol, anne, peter}) EXPECT_GT(y(c), y(john) + 20);
  EXPECT_NEAR(y(anne), y(carol), 0.5);
  EXPECT_NEAR(y(peter), y(carol), 0.5);
  EXPECT_LT(x(carol), x(anne));
  EXPECT_LT(x(anne), x(peter));
  EXPECT_GT(y(tom), y(anne) + 20);
  // The years stand on the lines between the spouses.
  const auto word = [&](const std::string& text) {
    const auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    // EXPECT is used because ASSERT cannot return from a lambda that yields a value. A missing
    // year gives an empty word, and the checks after it still run.
    EXPECT_NE(it, words.end()) << text;
    return it == words.end() ? PdfWord{} : *it;
  };
  const PdfWord married = word("1925"), divorced = word("1930"), second = word("1932");
  EXPECT_GT(married.xMin, x(john));
  EXPECT_LT(married.xMax, x(mary));
  EXPECT_GT(divorced.xMin, x(john));
  EXPECT_LT(divorced.xMax, x(mary));
  // Both years share the gap between JOHN and MARY, the divorce below the marriage.
  EXPECT_GT(divorced.yMin, married.yMin);
  EXPECT_GT(second.xMin, x(mary));
  EXPECT_LT(second.xMax, x(jane));
}

TEST_F(ChartCommand, AChartOnlyReadsTheRecordsAndWorksWhileTheFamilyIsOpen) {
  ThreeGenerations family(t);
  FileLock lock;
  // The lock object lives until the test ends, so the family stays locked during both charts.
  ASSERT_EQ(LockFamily(t.dir.Files(), "TEST", lock), 0);  // as a KITHLY program holds it
  // The indexes are not read: without them the chart is the same.
  std::filesystem::remove(t.dir.File("TEST.IXP"));
  std::filesystem::remove(t.dir.File("TEST.IXC"));
  // Taken after the indexes are removed, so that any later difference comes from the chart
  // commands.
  const test::Files files = test::FilesOf(t.dir);
  ASSERT_EQ(Chart({"TEST", std::to_string(kAnne), "--ancestors", "3", "-o", "open.pdf"}), 0);
  EXPECT_EQ(IdWords(test::PdfWords(t.dir.Read("open.pdf")), 40).size(), 6u);
  ASSERT_EQ(Chart({"TEST", std::to_string(kWilliam), "--descendants", "3", "-o", "down.pdf"}), 0);
  std::vector<int> down;
  for (const auto& [id, word] : IdWords(test::PdfWords(t.dir.Read("down.pdf")), 40)) down.push_back(id);
  // The map yields Ids in ascending order. ELIZABETH is absent because the fixture records parents
  // but no marriage, and spouses come from marriages.
  EXPECT_EQ(down, (std::vector<int>{kWilliam, kJohn, kAnne}));
  test::Files after = test::FilesOf(t.dir);
  // Only the two charts asked for may be new; a changed record, a rebuilt index or a leftover file
  // would make the comparison fail.
  after.erase("open.pdf");
  after.erase("down.pdf");
  EXPECT_EQ(after, files);
}

TEST_F(ChartCommand, WrongRequestsAreRefusedWithTheirReason) {
  ThreeGenerations family(t);
  // Status 2 goes with arguments wrong in themselves, such as Id 0 or zero generations. Status 1
  // goes with a family or person that is not there, and with the refused name "../X".
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"NOSUCH", "1"}, 1, "there is no family NOSUCH here"},
      {{"TEST", "99"}, 1, "family TEST has no person 99"},
      {{"TEST", "0"}, 2, "'0' is not a person's Id"},
      {{"TEST"}, 2, "chart takes a family name and a person's Id"},
      {{"TEST", "1", "--ancestors", "0"}, 2, "--ancestors takes a number of generations from 1 to 30"},
      {{"TEST", "1", "--descendants", "x"}, 2, "--descendants takes a number of generations from 1 to 30"},
      {{"TEST", "1", "--ancestors", "2", "--descendants", "2"}, 2,
       "chart takes --ancestors or --descendants, not both"},
      {{"../X", "1"}, 1, "'../X' is not a family name"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(Chart(c.args, &err), c.status) << c.message;
    // The whole first line is compared, prefix and line end included, so usage text printed ahead
    // of the reason would fail.
    EXPECT_EQ(err, std::string("kithly: ") + c.message + "\n");
  }
}

}  // namespace
}  // namespace kithly

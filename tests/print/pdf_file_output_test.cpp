// A print-to-file name ending in ".pdf" gets the job drawn as a PDF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/file_output.h"
#include "print/print_job.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::RunsOutOfKeys;
using test::TestProgram;

// Screen position given to ChooseFileOutput. Columns count from 1, so reading a row's text at kCol
// takes substr(kCol - 1).
constexpr int kRow = 22, kCol = 47;
const std::string kNoAdding = "A PDF cannot be added to: answer D to replace it or O for another file";

struct PdfFileOutput : ::testing::Test {
  PdfFileOutput() { t.OpenFamily(); }
  void TypePath(const std::string& path) {
    t.keys.Type(path);
    t.keys.Press(key::Enter);
  }
  // A job of two pages, the first with an emphasized line.
  void PrintTwoPages() {
    PrintJob job(t.prog);
    // Byte 9A is Ü in code page 437; kTwoPages expects the same letter in UTF-8, so the drawing
    // has to convert the text.
    job.Emphasize().Add("M\x9aLLER FAMILY");
    job.EndLine();
    job.At(15, "first page");
    job.EndLine();
    job.FormFeed();
    job.Line("second page");
    // Finish sends a closing form feed of its own, which must not add a third, empty page to the
    // PDF.
    job.Finish();
  }
  TestProgram t;
};

const std::vector<std::vector<std::string>> kTwoPages = {{"M\u00dcLLER FAMILY", "first page"}, {"second page"}};

TEST_F(PdfFileOutput, TheJobIsDrawnAsAPdfWhenItEndsAndTheNextJobGoesToThePrinter) {
  // The ending selects a PDF in either case of letters.
  for (const char* name : {"family.pdf", "Family.PDF"}) {
    SCOPED_TRACE(name);
    TypePath(name);
    ASSERT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
    PrintTwoPages();
    const std::string pdf = t.dir.Read(name);
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    EXPECT_EQ(test::PdfPageLines(pdf), kTwoPages);
    const std::vector<std::string> fonts = test::PdfFontNames(pdf);
    // The bold face shows that the emphasized line was drawn as such and its code not printed as
    // text.
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "DejaVuSansMono-Bold"), fonts.end());
    EXPECT_EQ(t.printer.Bytes(), "");
    PrintTwoPages();
    EXPECT_EQ(t.dir.Read(name), pdf);
    // The printer still gets the raw emphasis code, ESC E, as its first bytes.
    EXPECT_EQ(t.printer.Bytes().substr(0, 2), "\x1b" "E");
    // Without this the second name's check for an untouched printer would see this round's bytes.
    t.printer.Clear();
  }
}

TEST_F(PdfFileOutput, AddIsAnsweredWithAMessageAndTheQuestionComesBack) {
  t.dir.Write("old.pdf", "%PDF-old");
  TypePath("old.pdf");
  t.keys.Type("A");
  // The keys run out at the message, so it is still on the screen to be read.
  EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));
  EXPECT_EQ(t.Row(22).substr(2, kNoAdding.size()), kNoAdding);
  EXPECT_EQ(t.dir.Read("old.pdf"), "%PDF-old");

  // A key after the message, and the question is asked again: D replaces the file.
  TypePath("old.pdf");
  t.keys.Type("A");
  // This key only dismisses the message; the D after it answers the repeated question.
  t.keys.Press(key::Enter);
  t.keys.Type("D");
  ASSERT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  EXPECT_EQ(t.Row(22).substr(kCol - 1, 24), "** Writing to file **   ");
  PrintTwoPages();
  EXPECT_EQ(test::PdfPageLines(t.dir.Read("old.pdf")), kTwoPages);
}

TEST_F(PdfFileOutput, OtherAfterTheMessageAsksForThePathAgainAndWritesNothing) {
  t.dir.Write("old.pdf", "%PDF-old");
  TypePath("old.pdf");
  t.keys.Type("A");
  t.keys.Press(key::Enter);
  t.keys.Type("O");
  // O leads back to the path field, where Esc cancels the whole choice.
  t.keys.Press(key::Esc);
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Cancelled);
  EXPECT_EQ(t.dir.Read("old.pdf"), "%PDF-old");
}

TEST_F(PdfFileOutput, AJobGivenUpAtAPrinterFaultWritesNoPdf) {
  TypePath("given-up.pdf");
  ASSERT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  {
    PrintJob job(t.prog);
    job.Line("half a job");
    t.prog.printing.AbandonJob();
  }
  // Ending the output after the job was abandoned must not draw the line it had already taken.
  t.prog.printing.EndFileOutput();
  EXPECT_EQ(t.dir.Read("given-up.pdf"), "");
}

}  // namespace
}  // namespace kithly

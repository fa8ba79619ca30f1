#include "print/file_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "print/print_job.h"
#include "store/record_codec.h"
#include "store/store.h"
#include "tests/support/character_locale.h"
#include "tests/support/folder_files.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::CharacterLocale;
using test::RunsOutOfKeys;
using test::TestProgram;

constexpr int kRow = 22, kCol = 47;
const std::string kQuestion = "(A)dd, (D)el, (O)ther ";
const std::string kWriting = "** Writing to file **   ";

// The settings file's stored path (bytes 15 to 44 of its record).
std::string StoredPath(TestProgram& t) { return t.dir.Read("TEST.FIG").substr(15, 30); }

struct FileOutputTest : ::testing::Test {
  explicit FileOutputTest(test::Disk disk = test::Disk::Memory) : t(disk) { t.OpenFamily(); }
  void TypePath(const std::string& path) {
    t.keys.Type(path);
    t.keys.Press(key::Enter);
  }
  // Prints one line as a job and ends it.
  void PrintLine(const std::string& text) {
    PrintJob job(t.prog);
    job.Line(text);
    job.Finish();
  }
  std::string At(int row, int col, size_t n) { return t.Row(row).substr(col - 1, n); }
  TestProgram t;
};

// Paths through real folders, FIFOs and links need a disk.
struct FileOutputOnDisk : FileOutputTest {
  FileOutputOnDisk() : FileOutputTest(test::Disk::Real) {}
};

TEST_F(FileOutputTest, EscAtThePathCancelsAndWritesNothing) {
  const std::string before = t.dir.Read("TEST.FIG");
  t.keys.Type("out.txt");
  t.keys.Press(key::Esc);
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Cancelled);
  EXPECT_EQ(t.dir.Read("TEST.FIG"), before);
  EXPECT_FALSE(t.dir.Exists("out.txt"));
  EXPECT_FALSE(t.prog.printing.ToFile());
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, " ");
}

TEST_F(FileOutputTest, ANewLowerCasePathIsCreatedKeptAsTypedAndTakesTheJob) {
  TypePath("report.txt");
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  EXPECT_EQ(At(kRow, kCol, kWriting.size()), kWriting);
  EXPECT_EQ(t.screen.CellAt(kRow, kCol).fg, 15);
  EXPECT_TRUE(t.screen.CellAt(kRow, kCol).blink);
  EXPECT_EQ(At(kRow + 1, kCol, 30), Fit("report.txt", 30));
  EXPECT_EQ(StoredPath(t), Fit("report.txt", 30));
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, "F");
  ASSERT_TRUE(t.dir.Exists("report.txt"));
  PrintLine("into the file");
  EXPECT_EQ(t.dir.Read("report.txt"), "into the file\r\n\x0c\r\n");
  EXPECT_TRUE(t.printer.Bytes().empty());
  // The job's end ends the redirection: the next job goes to the printer.
  EXPECT_FALSE(t.prog.printing.ToFile());
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, " ");
  PrintLine("on paper");
  EXPECT_EQ(t.printer.Bytes(), "on paper\r\n\x0c\r\n");
}

TEST_F(FileOutputTest, AnExistingEmptyFileAsksNothing) {
  t.dir.Write("empty.txt", "");
  TypePath("empty.txt");
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(FileOutputTest, AnExistingFileIsAddedToOrDeletedAsAnswered) {
  struct Case {
    char answer;
    std::string after;
  };
  for (const Case& c : {Case{'A', "old\r\nnew\r\n\x0c\r\n"}, Case{'a', "old\r\nnew\r\n\x0c\r\n"},
                       Case{'D', "new\r\n\x0c\r\n"}}) {
    SCOPED_TRACE(c.answer);
    t.dir.Write("kept.txt", "old\r\n");
    TypePath("kept.txt");
    t.keys.Type(std::string(1, c.answer));
    EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
    PrintLine("new");
    EXPECT_EQ(t.dir.Read("kept.txt"), c.after);
  }
}

TEST_F(FileOutputTest, OtherAsksAgainWithTheLastPathAndClearsOnlyInsideTheFrame) {
  t.dir.Write("kept.txt", "old\r\n");
  t.screen.Write(kRow, 79, "X");
  t.screen.Write(kRow + 1, 79, "Y");
  TypePath("kept.txt");
  t.keys.Type("O");
  EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));
  EXPECT_EQ(At(kRow, kCol, 22), "DOS Path/File Name.Ext");
  EXPECT_EQ(At(kRow + 1, kCol, 30), Fit("kept.txt", 30));  // the field's first text again
  EXPECT_EQ(At(kRow, 69, 10), std::string(10, ' '));
  EXPECT_EQ(At(kRow, 79, 1), "X");
  EXPECT_EQ(At(kRow + 1, 79, 1), "Y");
  EXPECT_EQ(t.dir.Read("kept.txt"), "old\r\n");
}

TEST_F(FileOutputTest, QuestionShowsOverThePrompt) {
  t.dir.Write("kept.txt", "old\r\n");
  TypePath("kept.txt");
  EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));
  EXPECT_EQ(At(kRow, kCol, kQuestion.size()), kQuestion);
}

// Paths that cannot take the output show why, wait for a key, put the rows
// back and ask again; the program goes on and the files stay as they were.
TEST_F(FileOutputOnDisk, UnusablePathsAreRefusedAndAskedAgain) {
  std::filesystem::create_directory(t.dir.File("folder"));
  ASSERT_EQ(mkfifo(t.dir.File("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink(t.dir.File("TEST.PER"), t.dir.File("link.txt"));
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {"nofolder/out.txt", "its folder does not exist"},
      {"folder", "it is a folder"},
      {"pipe", "it is a FIFO"},
      {"link.txt", "it is a symbolic link"},
      {"TEST.PER", "it is one of the family's own files"},
      {"./folder/../TEST.PER", "it is one of the family's own files"},
      {"../" + std::filesystem::path(t.dir.Path()).filename().string() + "/TEST.IXC",
       "it is one of the family's own files"},
      {"KITHLY.NAM", "it is one of the family's own files"},
      {"kin.dri", "it is a driver file"},
      {"", "no file name was given"},
  };
  t.dir.Write("KITHLY.NAM", "TEST           ");
  const std::string persons = t.dir.Read("TEST.PER");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    t.screen.Write(22, 3, std::string(70, ' '));
    TypePath(c.path.empty() ? " " : c.path);
    EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));  // waits at the message
    EXPECT_EQ(At(22, 3, 27 + c.reason.size()), "Cannot print to that file: " + c.reason);
    EXPECT_FALSE(t.prog.printing.ToFile());
  }
  EXPECT_EQ(t.dir.Read("TEST.PER"), persons);
}

// The files of every family of the folder, the family list, the drivers and
// the names an import or a rebuild works under are refused however the path
// reaches them, and no file of the folder changes or appears.
TEST_F(FileOutputOnDisk, NoFamilyOfTheFolderCanBePrintedInto) {
  auto record = [](const std::string& name) { return Fit(name, 15); };
  t.dir.Write("KITHLY.NAM", record("TEST") + record("OTHER") + record("P F"));
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG", ".LCK"})
    t.dir.Write(std::string("OTHER") + ext, std::string("other ") + ext);
  t.dir.Write("PF.CNT", std::string(2, '\0'));
  // Not in the list, but a family by its counts file.
  t.dir.Write("GHOST.CNT", "ghost counts");
  t.dir.Write("GHOST.PER", "ghost persons");
  t.dir.Write("KIN.DRI", "driver");
  std::filesystem::create_directory(t.dir.File("sub"));
  std::filesystem::create_directory_symlink(".", t.dir.File("here"));
  const std::pair<const char*, const char*> hardLinks[] = {
      {"OTHER.IXP", "hard.txt"}, {"OTHER.LCK", "lock.txt"}, {"GHOST.PER", "ghost.txt"},
      {"KITHLY.NAM", "list.txt"}, {"KIN.DRI", "kin.txt"}, {"TEST.PER", "own.txt"}};
  for (const auto& [from, to] : hardLinks) std::filesystem::create_hard_link(t.dir.File(from), t.dir.File(to));
  const std::string folder = std::filesystem::path(t.dir.Path()).filename().string();

  auto of = [](const std::string& family) { return "it is one of the files of family " + family; };
  const std::string other = of("OTHER"), ghost = of("GHOST"), pf = of("PF");
  const std::string temporary = "it is a temporary name of a family's files";
  const std::string own = "it is one of the family's own files";
  const std::string driver = "it is a driver file";
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {"OTHER.PER", other},
      {"other.per", other},
      {"Other.Cnt", other},
      {"./OTHER.NOT", other},
      {"sub/../OTHER.MAR", other},
      {"../" + folder + "/PF.DIV", pf},
      {"here/OTHER.DET", other},
      {"here/here/OTHER.SRT", other},
      {"OTHER.LCK", other},
      {"OTHER.IXC", other},
      {"hard.txt", other},
      {"lock.txt", other},
      {"GHOST.PER", ghost},
      {"GHOST.IXC", ghost},  // not there yet
      {"ghost.txt", ghost},
      {"PF.PER", pf},  // the list's "P F" is the family PF
      {"PF.import.DONE", temporary},
      {"PF.import.IXP.NEW", temporary},
      {"here/PF.import.PER", temporary},
      {"NEWFAM.import.PER", temporary},  // an import of a family not yet of the folder
      {"OTHER.IXP.NEW", temporary},
      {"TEST.IXC.NEW", temporary},
      {"TEST.per", own},
      {"own.txt", own},
      {"kithly.nam", own},
      {"list.txt", own},
      {"here/KIN.DRI", driver},
      {"kin.txt", driver},
  };
  auto files = [&] {
    test::Files all = test::FilesOf(t);
    all.erase("TEST.FIG");  // holds the path as typed
    return all;
  };
  const test::Files before = files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_LE(c.path.size(), 30u);
    t.screen.Write(22, 3, std::string(70, ' '));
    TypePath(c.path);
    EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));  // waits at the message
    EXPECT_EQ(At(22, 3, 27 + c.reason.size()), "Cannot print to that file: " + c.reason);
    EXPECT_FALSE(t.prog.printing.ToFile());
    EXPECT_EQ(files(), before);
  }
  // A name of no family is taken, also beside them and through the link.
  for (const std::string path : {"OTHER.TXT", "here/NOTES.PER", "sub/OTHER.PER", "OTHERS.PER"}) {
    SCOPED_TRACE(path);
    TypePath(path);
    EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
    t.prog.printing.EndFileOutput();
  }
}

// Letters of code page 437 in the field name the file by the same letters in
// the locale's encoding; the settings keep the field's text.
TEST_F(FileOutputTest, LettersOutsideAsciiNameTheFileInTheLocalesEncoding) {
  CharacterLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Taken());
  const std::pair<std::string, std::string> cases[] = {
      {"\x90" "COLE.TXT", "\xC3\x89" "COLE.TXT"},   // É
      {"stra\xE1" "e.txt", "stra\xC3\x9F" "e.txt"},  // ß
      {"\x84" "pfel \x81" "ber.txt", "\xC3\xA4" "pfel \xC3\xBC" "ber.txt"},  // ä, ü
  };
  for (const auto& [typed, name] : cases) {
    SCOPED_TRACE(name);
    TypePath(typed);
    EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
    EXPECT_EQ(StoredPath(t), Fit(typed, 30));
    PrintLine("into the file");
    EXPECT_EQ(t.dir.Read(name), "into the file\r\n\x0c\r\n");
    EXPECT_FALSE(t.dir.Exists(typed));
  }
}

// Where the locale cannot write a letter of the name, no file of another
// name is made: the path is refused and asked again.
TEST_F(FileOutputTest, ANameTheLocaleCannotWriteIsRefused) {
  CharacterLocale ascii("C");
  ASSERT_TRUE(ascii.Taken());
  const std::vector<std::string> before = t.dir.Names();
  TypePath("\x90" "COLE.TXT");
  EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));
  const std::string reason = "its name cannot be written in this locale";
  EXPECT_EQ(At(22, 3, 27 + reason.size()), "Cannot print to that file: " + reason);
  EXPECT_EQ(t.dir.Names(), before);
  TypePath("ECOLE.TXT");
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  EXPECT_TRUE(t.dir.Exists("ECOLE.TXT"));
}

// Characters typed that the field cannot take leave no shorter name
// behind: three that code page 437 lacks before ".TXT" do not print into
// ".TXT", nor does "~/out.txt" into "/out.txt" (the field takes no ~).
TEST_F(FileOutputTest, ANameMissingATypedCharacterIsRefused) {
  const std::string reason = "a typed character could not go into the name";
  const std::vector<std::string> before = t.dir.Names();
  for (int i = 0; i < 3; ++i) t.keys.TypeCharacterWithoutKey();
  TypePath(".TXT");
  t.keys.Press('x');  // the message's key
  t.keys.Press(key::Esc);
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Cancelled);
  TypePath("~/out.txt");
  EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));
  EXPECT_EQ(At(22, 3, 27 + reason.size()), "Cannot print to that file: " + reason);
  EXPECT_EQ(StoredPath(t), Fit("/out.txt", 30));  // what the field took
  EXPECT_EQ(t.dir.Names(), before);
  EXPECT_FALSE(t.prog.printing.ToFile());

  TypePath(".TXT");  // asked again, a name typed whole is taken
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  EXPECT_TRUE(t.dir.Exists(".TXT"));
}

TEST_F(FileOutputTest, ANameMissingATypedCharacterShowsWhy) {
  t.keys.TypeCharacterWithoutKey();
  TypePath(".TXT");
  EXPECT_TRUE(RunsOutOfKeys([&] { ChooseFileOutput(t.prog, kRow, kCol); }));
  const std::string reason = "a typed character could not go into the name";
  EXPECT_EQ(At(22, 3, 27 + reason.size()), "Cannot print to that file: " + reason);
}

TEST_F(FileOutputTest, AfterARefusalTheRowsComeBackAndThePathIsAskedAgain) {
  t.screen.Write(23, 3, "legend");
  TypePath("nofolder/out.txt");
  t.keys.Press('x');  // at the message
  t.keys.Press(key::Esc);
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Cancelled);
  EXPECT_EQ(At(23, 3, 6), "legend");
  EXPECT_FALSE(t.prog.printing.ToFile());
}

TEST_F(FileOutputTest, ADiskFullAtTheOpenIsRetriedAfterAKey) {
  t.files.FailOpens(ENOSPC);
  TypePath("out.txt");
  t.keys.Press('x');
  EXPECT_EQ(ChooseFileOutput(t.prog, kRow, kCol), FileOutput::Started);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DiskFull);
  EXPECT_TRUE(t.dir.Exists("out.txt"));
}

TEST_F(FileOutputTest, TheFieldStartsBlankForANewFamilysNulPathAndWithTheStoredPathOtherwise) {
  t.prog.store.Settings.PrintFileName = std::string(30, '\0');
  t.keys.Press(key::Esc);
  ChooseFileOutput(t.prog, kRow, kCol);
  EXPECT_EQ(At(kRow + 1, kCol, 30), std::string(30, ' '));
  t.prog.store.Settings.PrintFileName = Fit("Saved/Path.txt", 30);
  t.keys.Press(key::Esc);
  ChooseFileOutput(t.prog, kRow, kCol);
  EXPECT_EQ(At(kRow + 1, kCol, 30), Fit("Saved/Path.txt", 30));
}

TEST_F(FileOutputTest, AStoredFileFlagDoesNotRedirectTheNextJob) {
  t.prog.store.Settings.PrintToFile = "F";
  t.prog.store.Settings.PrintFileName = Fit("stale.txt", 30);
  WriteSettings(t.prog.store);
  ReadSettings(t.prog.store);
  PrintLine("printed");
  EXPECT_EQ(t.printer.Bytes(), "printed\r\n\x0c\r\n");
  EXPECT_FALSE(t.dir.Exists("stale.txt"));
}

}  // namespace
}  // namespace kithly

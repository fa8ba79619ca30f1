#include "gedcom/command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <filesystem>
#include <chrono>
#include <map>
#include <thread>

#include "app/shell.h"
#include "gedcom/export.h"
#include "store/family_save.h"
#include "platform/keys.h"
#include "store/family_lock.h"
#include "tests/gedcom/gedcom_fixture.h"
#include "tests/store/family_save_fixture.h"
#include "tests/support/test_program.h"

namespace kithly::gedcom {
namespace {

using kithly::test::FilesIn;
using kithly::test::SaveEndedBefore;

constexpr const char* kSmall =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 FAMC @F1@\n1 BAPM\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE ABT 1850\n"
    "0 TRLR\n";

// Runs a command in the test's directory and keeps what it printed.
struct Command {
  kithly::test::TempDir dir;
  FixedClock clock{"12-20-2026", "10:30:00"};
  std::string out, err;
  FileSystem* files = nullptr;  // the POSIX files of dir when null

  int Run(std::vector<std::string> args) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    CommandLineContext ctx{"Usage: kithly\n", "3.0", clock, stdin, o, e, dir.Path(), files};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    int status = RunGedcomCommand(ctx, static_cast<int>(argv.size()), argv.data());
    out = Drain(o);
    err = Drain(e);
    return status;
  }
  static std::string Drain(std::FILE* f) {
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  }
  std::map<std::string, std::string> Files() const { return FilesIn(dir); }
  std::vector<std::string> List() const {
    std::string bytes = dir.Read("KITHLY.NAM");
    std::vector<std::string> names;
    for (size_t k = 0; k + 15 <= bytes.size(); k += 15) names.push_back(TrimRight(bytes.substr(k, 15)));
    return names;
  }
  void WriteList(const std::vector<std::string>& names) const {
    std::string bytes;
    for (const std::string& n : names) bytes += Fit(n, 15);
    dir.Write("KITHLY.NAM", bytes);
  }
};

TEST(GedcomCommand, ImportMakesTheFamilyAndPrintsWhatDidNotFit) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  ASSERT_EQ(c.Run({"import", "in.ged", "van dyke"}), 0) << c.err;
  EXPECT_EQ(c.err, "");
  EXPECT_EQ(c.out,
            "Imported in.ged as family VANDYKE: 3 persons, 1 marriages, 0 divorces, 3 note lines.\n"
            "Changed to fit the family files (1):\n"
            "  line 20: date \"ABT 1850\" read as \"1850\"\n"
            "Kept as note lines of their persons, as the family files have no field for them (lines by tag):\n"
            "  INDI.BAPM 1\n"
            "  3 note lines added to keep what the family files have no field for\n"
            "  3 surnames put in capitals, as the entry screen stores them\n");
  EXPECT_EQ(c.List(), std::vector<std::string>{"VAN DYKE"});
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG"})
    EXPECT_TRUE(c.dir.Exists(std::string("VANDYKE") + ext)) << ext;
  EXPECT_EQ(c.Files().size(), 13u);  // the ten, the lock, the list and the GEDCOM file: no temporary file is left

  ASSERT_EQ(c.Run({"export", "Van Dyke"}), 0) << c.err;
  EXPECT_EQ(c.out,
            "Exported family VANDYKE to VANDYKE.ged: 3 persons, 1 marriages, 0 divorces, 1 note lines.\n"
            "  1 dates as written in the notes, written as their events' dates\n");
  EXPECT_NE(c.dir.Read("VANDYKE.ged").find("1 NAME Ann /SMITH/\n"), std::string::npos);
  EXPECT_NE(c.dir.Read("VANDYKE.ged").find("1 NOTE Baptism: date and place unknown\n"), std::string::npos);
  // The marriage date's line on both spouses goes back into the date.
  EXPECT_NE(c.dir.Read("VANDYKE.ged").find("1 MARR\n2 DATE ABT 1850\n"), std::string::npos);
  EXPECT_EQ(c.dir.Read("VANDYKE.ged").find("as written"), std::string::npos);
}

TEST(GedcomCommand, NoNotesLeavesOutTheNoteLinesOfWhatHasNoField) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  ASSERT_EQ(c.Run({"import", "in.ged", "SMITH", "--no-notes"}), 0) << c.err;
  EXPECT_EQ(c.out,
            "Imported in.ged as family SMITH: 3 persons, 1 marriages, 0 divorces, 0 note lines.\n"
            "Changed to fit the family files (1):\n"
            "  line 20: date \"ABT 1850\" read as \"1850\"\n"
            "Left out, as the family files have no place for them (lines by tag):\n"
            "  INDI.BAPM 1\n"
            "  3 surnames put in capitals, as the entry screen stores them\n");
  EXPECT_EQ(c.dir.Read("SMITH.NOT"), "");
}

TEST(GedcomCommand, AnExistingFamilyIsRefusedUntouchedUnlessReplaced) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  c.WriteList({"A", "B", "C"});
  ASSERT_EQ(c.Run({"import", "in.ged", "B"}), 1);  // B is listed, though it has no files
  EXPECT_EQ(c.err, "kithly: there is a family B here already; --replace replaces it\n");
  ASSERT_EQ(c.Run({"import", "in.ged", "--replace", "B"}), 0) << c.err;
  EXPECT_EQ(c.List(), (std::vector<std::string>{"B", "A", "C"}));
  ASSERT_EQ(c.Run({"import", "in.ged", "D"}), 0) << c.err;
  EXPECT_EQ(c.List(), (std::vector<std::string>{"D", "A", "C", "B"}));

  std::map<std::string, std::string> before = c.Files();
  c.dir.Write("other.ged", "0 HEAD\n0 @X@ INDI\n1 NAME Other /One/\n0 TRLR\n");
  before["other.ged"] = c.dir.Read("other.ged");
  EXPECT_EQ(c.Run({"import", "other.ged", "D"}), 1);
  EXPECT_EQ(c.Files(), before);
  EXPECT_EQ(c.Run({"import", "other.ged", "D", "--replace"}), 0);
  EXPECT_NE(c.Files()["D.PER"], before["D.PER"]);
  EXPECT_EQ(c.List(), (std::vector<std::string>{"D", "A", "C", "B"}));
}

// A family open in another program is not imported over, even with
// --replace; and the family list, locked by another program's short update,
// is written when that update is done, keeping its name.
TEST(GedcomCommand, AFamilyInUseElsewhereIsRefusedAndTheListUpdateWaitsItsTurn) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  ASSERT_EQ(c.Run({"import", "in.ged", "B"}), 0) << c.err;
  PosixFileSystem fs(c.dir.Path());
  const std::map<std::string, std::string> before = c.Files();
  {
    FileLock held;
    ASSERT_EQ(LockFamily(fs, "B", held), 0);
    EXPECT_EQ(c.Run({"import", "in.ged", "--replace", "B"}), 1);
    EXPECT_EQ(c.err, "kithly: family B is in use by another KITHLY; nothing is changed\n");
    EXPECT_EQ(c.Files(), before);
  }
  ASSERT_EQ(c.Run({"import", "in.ged", "--replace", "B"}), 0) << c.err;

  std::thread other;
  {
    FileLock list;
    ASSERT_EQ(LockFamilyList(fs, list), 0);
    other = std::thread([&] { EXPECT_EQ(c.Run({"import", "in.ged", "E"}), 0) << c.err; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(c.List(), (std::vector<std::string>{"B"}));  // not written under the other's lock
    c.WriteList({"B", "Z"});  // the other program's update
  }
  other.join();
  EXPECT_EQ(c.List(), (std::vector<std::string>{"E", "Z", "B"}));
}

TEST(GedcomCommand, ABadFileIsRefusedWithItsLineAndWritesNothing) {
  Command c;
  c.dir.Write("bad.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John\n");
  EXPECT_EQ(c.Run({"import", "bad.ged", "SMITH"}), 1);
  EXPECT_EQ(c.err, "kithly: bad.ged: line 4: the file ends without 0 TRLR: it is cut short\n");
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.Files().size(), 1u);
}

TEST(GedcomCommand, WrongNamesAndCommandLinesAreRefused) {
  Command c;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"export"}, 2, "Usage: kithly"},
      {{"export", "A", "b.ged", "c"}, 2, "Usage: kithly"},
      {{"export", "A", "--replace"}, 2, "--replace is for import"},
      {{"export", "A", "--no-notes"}, 2, "--no-notes is for import"},
      {{"import", "x.ged"}, 2, "Usage: kithly"},
      {{"export", "NOBODY"}, 1, "there is no family NOBODY here"},
      {{"export", "../etc"}, 1, "is not a family name"},
      {{"export", "   "}, 1, "is not a family name"},
      {{"import", "x.ged", "A NAME OF SIXTEEN"}, 1, "is not a family name"},
      {{"import", "missing.ged", "A"}, 1, "cannot read missing.ged"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c.Run(k.args), k.status) << k.says;
    EXPECT_NE(c.err.find(k.says), std::string::npos) << c.err;
  }
  EXPECT_TRUE(c.Files().empty());
}

// The next import settles a save that ended early before it looks at the
// family.
TEST(GedcomCommand, TheNextImportFinishesAnEndedReplace) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  ASSERT_EQ(c.Run({"import", "in.ged", "SMITH"}), 0) << c.err;
  PosixFileSystem fs(c.dir.Path());
  SaveEndedBefore(fs, c.dir.Path(), "SMITH", test::MullerFamily(), 5);
  EXPECT_EQ(c.Run({"import", "in.ged", "SMITH"}), 1);  // the finished family is there, and not replaced
  EXPECT_EQ(c.err, "kithly: there is a family SMITH here already; --replace replaces it\n");
  FamilyRecords f;
  ASSERT_TRUE(LoadFamily(c.dir.Path(), "SMITH", f));
  EXPECT_EQ(f.persons.size(), test::MullerFamily().persons.size());
  EXPECT_EQ(c.Files().size(), 13u);
}

// Choosing a family in the picker settles an import of it that was cut
// short after all its files were written, before the family is read.
TEST(GedcomCommand, ThePickerFinishesAnEndedImportBeforeOpeningTheFamily) {
  kithly::test::TestProgram t{kithly::test::Disk::Real};  // the import saves through a folder's path
  PosixFileSystem fs(t.dir.Path());
  SaveEndedBefore(fs, t.dir.Path(), "MULLER", test::MullerFamily(), 3);
  ASSERT_FALSE(t.dir.Exists("MULLER.PER"));
  t.keys.Type("MULLER");
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  FamilyRecords f;
  ASSERT_TRUE(LoadFamily(t.dir.Path(), "MULLER", f));
  EXPECT_EQ(f.persons.size(), test::MullerFamily().persons.size());
  EXPECT_FALSE(t.dir.Exists("MULLER.import.DONE"));
  EXPECT_FALSE(t.dir.Exists("MULLER.import.PER"));
  EXPECT_EQ(t.dir.Read("KITHLY.NAM"), Fit("MULLER", 15));
}

// An export that fails part way (the disk full; here the limit on a file's
// size) keeps the older file of that name whole and leaves no part of the
// new one.
TEST(GedcomCommand, AFailedExportKeepsTheOlderFileWholeAndLeavesNoPartOfTheNewOne) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  ASSERT_EQ(c.Run({"import", "in.ged", "SMITH"}), 0) << c.err;
  c.dir.Write("SMITH.ged", "an older file");
  const std::map<std::string, std::string> before = c.Files();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{200, 200};
    const int status = ::setrlimit(RLIMIT_FSIZE, &small) == 0 ? c.Run({"export", "SMITH"}) : -1;
    ::_exit(status == 1 && c.err == "kithly: cannot write SMITH.ged: File too large\n" ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(c.Files(), before);
}

// The import reads a plain file: a FIFO that no program writes, a device
// that never ends and a folder are refused at once, unread, with what they
// are; a file longer than any family's GEDCOM file (here a sparse one) is
// refused by its length.
TEST(GedcomCommand, AnImportRefusesAFifoADeviceAFolderAndAHugeFileUnread) {
  Command c;
  kithly::test::TempDir odd;  // apart, since reading the FIFO to compare folders would wait
  ASSERT_EQ(::mkfifo(odd.File("fifo.ged").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("fifo.ged", odd.File("link.ged").c_str()), 0);
  ASSERT_EQ(::mkdir(odd.File("folder.ged").c_str(), 0755), 0);
  c.dir.Write("in.ged", kSmall);
  const std::map<std::string, std::string> before = c.Files();
  struct Case {
    std::string file;
    const char* kind;
  };
  const Case cases[] = {
      {odd.File("fifo.ged"), "a FIFO"},           {"/dev/zero", "a device"},
      {"/dev/null", "a device"},                  {odd.File("link.ged"), "not a plain file"},
      {odd.File("folder.ged"), "a folder"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    EXPECT_EQ(c.Run({"import", k.file, "SMITH"}), 1);
    EXPECT_EQ(c.err, "kithly: " + k.file + " is " + k.kind + "; import reads a plain file, or - for standard input\n");
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.Files(), before);
  }
  const std::string huge = odd.File("huge.ged");
  odd.Write("huge.ged", kSmall);
  std::filesystem::resize_file(huge, GedcomInputLimit + 1);
  EXPECT_EQ(c.Run({"import", huge, "SMITH"}), 1);
  EXPECT_EQ(c.err, "kithly: " + huge + " holds more than 96 MiB, more than any family's GEDCOM file\n");
  EXPECT_EQ(c.Files(), before);
  std::filesystem::resize_file(huge, GedcomInputLimit);  // at the limit: read
  c.Run({"import", huge, "SMITH"});
  EXPECT_EQ(c.err.find("holds more than"), std::string::npos) << c.err;
}

// The largest family that the files can hold, with every text field and
// note line full of characters of three UTF-8 bytes, each person with a
// death record, a note line, a marriage with a divorce and parents of their
// own: its GEDCOM file fits the limit of what an import reads, with room,
// and the limit is no more than a few times it.
TEST(GedcomCommand, TheLargestFamilysGedcomFitsTheImportsLimit) {
  const int n = MaxRecordsPerFile;
  const std::string wide(73, '\xB0');  // U+2591: three bytes in UTF-8
  const auto text = [&](size_t width) { return wide.substr(0, width); };
  FamilyRecords f;
  for (int i = 1; i <= n; ++i) {
    PersonRecord p = test::MakePerson(i, text(15), text(15), "M");
    p.Code = p.Status = text(1);
    p.BirthMonth = p.BirthDay = p.BirthYear = -32768;  // written as the longest date phrase
    p.BirthCity = p.BirthCounty = p.BirthState = text(10);
    p.FatherId = static_cast<int16_t>(i % n + 1);
    p.MotherId = static_cast<int16_t>((i + 1) % n + 1);
    p.DeathRecordNumber = static_cast<int16_t>(i);
    p.FirstNote = static_cast<int16_t>(i);
    f.persons.push_back(p);
    DeathRecord d;
    d.PersonId = static_cast<int16_t>(i);
    d.DeathMonth = d.DeathDay = d.DeathYear = d.BurialMonth = d.BurialDay = d.BurialYear = -32768;
    d.DeathCity = d.DeathCounty = d.DeathState = d.BurialCity = d.BurialCounty = d.BurialState = text(10);
    f.deaths.push_back(d);
    NoteRecord note;
    note.OwnerId = static_cast<int16_t>(i);
    note.LineNumber = 1;
    note.NoteText = text(73);
    f.notes.push_back(note);
    MarriageRecord m = test::MakeMarriage(i, i, (i + 2) % n + 1, -32768, -32768, -32768);
    m.MarriageCity = m.MarriageCounty = m.MarriageState = text(10);
    m.DivorceNumber = static_cast<int16_t>(i);
    f.marriages.push_back(m);
    DivorceRecord v;
    v.DivorceNumber = static_cast<int16_t>(i);
    v.HusbandId = m.HusbandId;
    v.WifeId = m.WifeId;
    v.DivorceMonth = v.DivorceDay = v.DivorceYear = -32768;
    v.DivorceCity = v.DivorceCounty = v.DivorceState = text(10);
    f.divorces.push_back(v);
  }
  ExportSummary sum;
  const size_t size = ExportGedcom(f, {"3.0", "12-20-2026", "10:30:00"}, sum).size();
  EXPECT_EQ(sum.persons, n);
  EXPECT_EQ(sum.parentFamilies, n);
  EXPECT_EQ(sum.noteLines, n);
  EXPECT_LT(size + size / 2, GedcomInputLimit) << size;
  EXPECT_GT(size * 3, GedcomInputLimit) << size;
}

// An export of a family whose import was cut short settles it first, under
// the family's lock, as the picker does: it writes the old family whole
// (ended before the marker) or the new one whole (after), never the new
// counts over the old files. A family open elsewhere is not read.
TEST(GedcomCommand, AnExportSettlesAnImportCutShortAndNeverReadsAHalfFamily) {
  const FamilyRecords before = test::MullerFamily();
  FamilyRecords after = before;
  after.persons.resize(4);
  after.marriages.resize(1);
  after.divorces.clear();
  kithly::test::EndingErrorSink errors;
  bool cut = false;
  const auto exported = [&](const FamilyRecords* old, const FamilyRecords& family, size_t stop) {
    Command c;
    PosixFileSystem fs(c.dir.Path());
    if (old) SaveFamily(fs, errors, "MULLER", "MULLER", *old, cut);
    if (stop == SIZE_MAX) {
      SaveFamily(fs, errors, "MULLER", "MULLER", family, cut);
    } else {
      SaveEndedBefore(fs, c.dir.Path(), "MULLER", family, stop);
    }
    EXPECT_EQ(c.Run({"export", "MULLER", "out.ged"}), 0) << c.err;
    EXPECT_FALSE(c.dir.Exists("MULLER.import.DONE"));
    return c.dir.Read("out.ged");
  };
  const std::string oldGed = exported(nullptr, before, SIZE_MAX), newGed = exported(nullptr, after, SIZE_MAX);
  ASSERT_NE(oldGed, newGed);
  for (size_t stop = 0; stop < 13; ++stop) {
    SCOPED_TRACE(stop);
    EXPECT_EQ(exported(&before, after, stop), stop == 0 ? oldGed : newGed);
  }
  // A first import of the family, ended before its persons file was in place.
  EXPECT_EQ(exported(nullptr, after, 3), newGed);

  Command c;
  PosixFileSystem fs(c.dir.Path());
  SaveEndedBefore(fs, c.dir.Path(), "MULLER", after, 3);
  FileLock held;
  ASSERT_EQ(LockFamily(fs, "MULLER", held), 0);
  const std::map<std::string, std::string> files = c.Files();
  EXPECT_EQ(c.Run({"export", "MULLER", "out.ged"}), 1);
  EXPECT_EQ(c.err, "kithly: family MULLER is in use by another KITHLY; nothing is exported\n");
  EXPECT_EQ(c.Files(), files);
  held.Release();

  // A file error that stops the settling: nothing is read, and the next
  // export settles the rest.
  FaultyFileSystem faulty(fs);
  c.files = &faulty;
  faulty.FailRenames(EIO);
  EXPECT_EQ(c.Run({"export", "MULLER", "out.ged"}), 1);
  EXPECT_EQ(c.err,
            "kithly: the new files of family MULLER are not all in place yet; "
            "the next opening, import or export of MULLER puts them there\n");
  EXPECT_FALSE(c.dir.Exists("out.ged"));
  EXPECT_EQ(c.Run({"export", "MULLER", "out.ged"}), 0) << c.err;
  EXPECT_EQ(c.dir.Read("out.ged"), newGed);
}

// A file error on the GEDCOM file or the export's target is told with its
// reason and changes nothing else.
TEST(GedcomCommand, AFailedReadOrWriteOfTheNamedFileIsToldWithItsReason) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  PosixFileSystem posix(c.dir.Path());
  FaultyFileSystem faulty(posix);
  c.files = &faulty;
  faulty.FailReads(EIO);
  EXPECT_EQ(c.Run({"import", "in.ged", "SMITH"}), 1);
  EXPECT_EQ(c.err, "kithly: cannot read in.ged: Input/output error\n");
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.Files().size(), 1u);

  ASSERT_EQ(c.Run({"import", "in.ged", "SMITH"}), 0) << c.err;
  const std::map<std::string, std::string> before = c.Files();
  struct Case {
    std::vector<std::string> args;
    void (FaultyFileSystem::*fail)(int, int);
    int error;
    const char* says;
  };
  const Case cases[] = {
      {{"export", "SMITH"}, &FaultyFileSystem::FailWrites, ENOSPC,
       "kithly: cannot write SMITH.ged: No space left on device\n"},
      {{"export", "SMITH", "no/out.ged"}, nullptr, 0, "kithly: cannot write no/out.ged: No such file or directory\n"},
      {{"export", "SMITH", "-"}, &FaultyFileSystem::FailWrites, EPIPE,
       "kithly: cannot write to standard output: Broken pipe\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.says);
    if (k.fail) (faulty.*k.fail)(k.error, 1);
    EXPECT_EQ(c.Run(k.args), 1);
    EXPECT_EQ(c.err, k.says);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.Files(), before);
  }
}

// The export reads a family only from plain files, as the family picker
// opens one, and says which file is not.
TEST(GedcomCommand, AnExportOfAFamilyWithAFileThatIsNotPlainIsRefused) {
  Command c;
  c.dir.Write("in.ged", kSmall);
  ASSERT_EQ(c.Run({"import", "in.ged", "SMITH"}), 0) << c.err;
  kithly::test::TempDir elsewhere;
  elsewhere.Write("SMITH.DET", c.dir.Read("SMITH.DET"));
  struct Case {
    std::string file;
    int (*make)(const std::string& path, const std::string& target);
    const char* kind;
  };
  const Case cases[] = {
      {"SMITH.DET", [](const std::string& p, const std::string& t) { return ::symlink(t.c_str(), p.c_str()); },
       "a symbolic link"},
      {"SMITH.PER", [](const std::string& p, const std::string&) { return ::mkdir(p.c_str(), 0755); }, "a folder"},
      {"SMITH.NOT", [](const std::string& p, const std::string&) { return ::mkfifo(p.c_str(), 0644); }, "a FIFO"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string plain = c.dir.Read(k.file);
    std::filesystem::remove(c.dir.File(k.file));
    ASSERT_EQ(k.make(c.dir.File(k.file), elsewhere.File(k.file)), 0);
    EXPECT_EQ(c.Run({"export", "SMITH"}), 1);
    EXPECT_EQ(c.err, "kithly: family SMITH cannot be read: " + k.file + " is " + k.kind +
                         "; KITHLY opens only plain files\n");
    EXPECT_FALSE(c.dir.Exists("SMITH.ged"));
    std::filesystem::remove(c.dir.File(k.file));
    c.dir.Write(k.file, plain);
  }
  EXPECT_EQ(c.Run({"export", "SMITH"}), 0) << c.err;
}

// The import's files are synced together: the writing out of each is
// started before the first is waited for, and the marker after them.
TEST(GedcomCommand, TheImportStartsEveryFilesWritebackBeforeWaitingForOne) {
  class Recording : public FaultyFileSystem {
   public:
    using FaultyFileSystem::FaultyFileSystem;
    std::map<int, std::string> names;
    std::vector<std::string> steps;
    int OpenExisting(const std::string& name, int& handle) override {
      const int e = FaultyFileSystem::OpenExisting(name, handle);
      if (e == 0) names[handle] = name;
      return e;
    }
    int StartWriteback(int handle) override {
      steps.push_back("start " + names[handle]);
      return FaultyFileSystem::StartWriteback(handle);
    }
    int DataSync(int handle) override {
      steps.push_back("wait " + names[handle]);
      return FaultyFileSystem::DataSync(handle);
    }
  };
  Command c;
  c.dir.Write("in.ged", kSmall);
  PosixFileSystem posix(c.dir.Path());
  Recording fs(posix);
  c.files = &fs;
  ASSERT_EQ(c.Run({"import", "in.ged", "SMITH"}), 0) << c.err;
  std::vector<std::string> expected;
  const char* exts[] = {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG"};
  for (const char* how : {"start ", "wait "})
    for (const char* ext : exts) expected.push_back(how + std::string("SMITH.import") + ext);
  expected.push_back("start SMITH.import.DONE");
  expected.push_back("wait SMITH.import.DONE");
  EXPECT_EQ(fs.steps, expected);
  EXPECT_EQ(fs.Writebacks(), 11);
}

TEST(GedcomCommand, TheHelpOfTheProgramNamesBothCommands) {
  std::string kithly = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kithly").string();
  if (!std::filesystem::exists(kithly)) GTEST_SKIP() << "kithly is not built";
  std::FILE* p = ::popen((kithly + " --help").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string text;
  for (int ch; (ch = std::fgetc(p)) != EOF;) text += static_cast<char>(ch);
  EXPECT_EQ(::pclose(p), 0);
  EXPECT_NE(text.find("kithly [-C DIR] export NAME [FILE]"), std::string::npos);
  EXPECT_NE(text.find("kithly [-C DIR] import FILE NAME [--replace] [--no-notes]"), std::string::npos);
}

}  // namespace
}  // namespace kithly::gedcom

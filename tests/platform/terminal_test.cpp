// The real terminal side, driven through a pseudo-terminal: what the program
// sends to the terminal and what the keys the terminal sends become.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_program.h"

extern char** environ;

namespace kithly {
namespace {

// Both ends of a pseudo-terminal of a given size.
struct Pty {
  Pty(int rows = 25, int cols = 80) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    Resize(rows, cols);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master, TIOCSWINSZ, &ws);
  }
  // Everything the terminal has been sent, once it has been quiet a while.
  std::string Drain(int quietMs = 60) const {
    std::string got;
    char buf[8192];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, quietMs) <= 0) break;
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  void Type(const std::string& bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  termios Mode() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return t;
  }
  int master = -1;
  int slave = -1;
};

bool Cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

// A Terminal on the slave side of a pty, as an xterm in a UTF-8 locale
// unless a test says otherwise.
class TerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override { StartAs("xterm-256color", "C.UTF-8"); }
  void StartAs(const char* termType, const char* locale) {
    term.reset();
    ::setenv("LC_ALL", locale, 1);
    ASSERT_GE(pty.slave, 0);
    if (!out) out = ::fdopen(::dup(pty.slave), "w");
    if (!in) in = ::fdopen(::dup(pty.slave), "r");
    term = std::make_unique<Terminal>(out, in, termType);
    ASSERT_TRUE(term->Start());
    term->Present();
    pty.Drain();
  }
  void TearDown() override {
    term.reset();
    if (out) std::fclose(out);
    if (in) std::fclose(in);
  }
  KeyCode KeyAfter(const std::string& bytes) {
    pty.Type(bytes);
    return term->WaitKey();
  }
  // What one Present sends after the given change.
  template <class Change>
  std::string SentFor(Change change) {
    change(*term);
    term->Present();
    return pty.Drain();
  }

  Pty pty;
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  std::unique_ptr<Terminal> term;
};

TEST_F(TerminalOnPty, KeysArriveAsTheProgramsCodes) {
  struct Case {
    const char* bytes;
    KeyCode key;
  };
  const Case cases[] = {
      {"\r", key::Enter},       {"\x7f", key::Backspace},  {"\b", key::Backspace},
      {"\x0b", key::CtrlK},     {"\x0c", key::CtrlL},      {"\x0e", key::CtrlN},
      {"\x0f", key::CtrlO},     {"\x15", key::CtrlU},      {"\t", key::Tab},
      {"\x03", 3},              {"a", 'a'},                {"\xc3\xa9", 130},  // é
      {"\xc3\x96", 153},        {"\xc3\xb1", 164},         {"\xc3\xbc", 129},
      {"\x1b[A", key::Up},      {"\x1bOA", key::Up},       {"\x1bOB", key::Down},
      {"\x1bOC", key::Right},   {"\x1bOD", key::Left},     {"\x1bOH", key::Home},
      {"\x1bOF", key::End},     {"\x1b[1~", key::Home},    {"\x1b[4~", key::End},
      {"\x1b[5~", key::PgUp},   {"\x1b[6~", key::PgDn},    {"\x1b[2~", key::Ins},
      {"\x1b[Z", key::ShiftTab}, {"\x1bOP", key::F1},      {"\x1bOQ", key::F2},
      {"\x1b[[B", key::F2},     {"\x1b[1;5F", key::CtrlEnd}, {"\x1b[1;5H", key::CtrlHome},
      {"\x1b[4;5~", key::CtrlEnd}, {"\x1b[1;5~", key::CtrlHome}, {"\x1b[8^", key::CtrlEnd},
      {"\x1b[7^", key::CtrlHome},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyAfter(c.bytes), c.key) << testing::PrintToString(c.bytes);
}

// A key that is no character of the locale is dropped with one beep, and
// every key after it works, Esc and Ctrl-C among them.
TEST_F(TerminalOnPty, AKeyTheLocaleCannotReadIsDroppedWithABeepAndTheNextKeysWork) {
  struct Case {
    const char* locale;
    const char* typed;
    KeyCode key;  // the first key that comes through
    int beeps;
  };
  const Case cases[] = {
      {"C", "\xc3\xa9x", 'x', 1},
      {"C", "\xc3\xa9\x1b", key::Esc, 1},
      {"C", "\xc3\xa9\x03", 3, 1},
      {"C", "\xc3\xa9\xc3\xa9\x1b[A", key::Up, 2},
      {"C", "\xe2\x82\xac\r", key::Enter, 1},
      {"C", "\xe9y", 'y', 1},
      {"C", "\xc3\x1b", key::Esc, 1},
      {"C.UTF-8", "\xc3\xa9", 130, 0},
      {"C.UTF-8", "\xe9y", 'y', 1},
      {"C.UTF-8", "\xe2\x82\xacz", 'z', 1},  // a character code page 437 lacks
      {"C.UTF-8", "\xff\x03", 3, 1},
  };
  std::string locale;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << " " << testing::PrintToString(std::string(c.typed)));
    if (locale != c.locale) {
      locale = c.locale;
      StartAs("xterm-256color", c.locale);
    }
    const int beeps = term->Beeps();
    EXPECT_EQ(KeyAfter(c.typed), c.key);
    EXPECT_EQ(term->Beeps(), beeps + c.beeps);
    EXPECT_FALSE(term->PollKey().has_value());
  }
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

// The first byte of a character with the rest cut short: dropped once the
// rest does not come, and the next key is itself.
TEST_F(TerminalOnPty, ACharacterCutShortIsDropped) {
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    StartAs("xterm-256color", locale);
    const int beeps = term->Beeps();
    pty.Type("\xe2\x82");
    pty.Drain(20);
    EXPECT_FALSE(term->PollKey().has_value());
    EXPECT_EQ(term->Beeps(), beeps + 1);
    EXPECT_EQ(KeyAfter("k"), 'k');
  }
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

TEST_F(TerminalOnPty, EscAloneIsEscAndEscBeforeALetterKeepsTheLetter) {
  EXPECT_EQ(KeyAfter("\x1b"), key::Esc);
  EXPECT_EQ(KeyAfter("\x1bq"), key::Esc);
  EXPECT_EQ(term->WaitKey(), 'q');
}

TEST_F(TerminalOnPty, AnUnknownSequenceBeepsAndTypesNothing) {
  const int beeps = term->Beeps();
  EXPECT_EQ(KeyAfter("\x1b[99~z"), 'z');
  EXPECT_EQ(term->Beeps(), beeps + 1);
  EXPECT_NE(pty.Drain().find('\a'), std::string::npos);
}

// A character code page 437 lacks beeps and gives no key, and is counted,
// so that a name typed with it is not taken without it.
TEST_F(TerminalOnPty, ACharacterWithoutACodeIsCountedAndBeeps) {
  const int beeps = term->Beeps();
  EXPECT_EQ(term->CharactersWithoutKey(), 0);
  EXPECT_EQ(KeyAfter("\xe6\x97\xa5\xe2\x82\xac" "z"), 'z');  // a CJK letter and the euro sign
  EXPECT_EQ(term->CharactersWithoutKey(), 2);
  EXPECT_EQ(term->Beeps(), beeps + 2);
  EXPECT_EQ(KeyAfter("\xc3\xa9"), 130);  // é has its code
  EXPECT_EQ(term->CharactersWithoutKey(), 2);
}

TEST_F(TerminalOnPty, PollDoesNotWait) {
  EXPECT_FALSE(term->PollKey().has_value());
  pty.Type("x");
  pty.Drain(20);
  EXPECT_EQ(term->PollKey(), std::optional<KeyCode>('x'));
  EXPECT_FALSE(term->PollKey().has_value());
}

TEST_F(TerminalOnPty, BoxLinesAndAccentedLettersAreSentAsUtf8) {
  std::string sent = SentFor([](Terminal& t) { t.Write(1, 1, "\xC9\xCD\xBB\xBA\x82\x99"); });
  EXPECT_NE(sent.find("╔═╗║éÖ"), std::string::npos) << sent;
}

TEST_F(TerminalOnPty, OnlyChangedCellsAreSent) {
  std::string full = SentFor([](Terminal& t) {
    t.SetColours(14, 1);
    for (int r = 1; r <= 25; ++r) t.Write(r, 1, std::string(80, static_cast<char>('A' + r % 26)));
  });
  EXPECT_GT(full.size(), 2000u);

  std::string one = SentFor([](Terminal& t) { t.Write(12, 40, "x"); });
  EXPECT_NE(one.find('x'), std::string::npos);
  EXPECT_LT(one.size(), 40u) << one;

  EXPECT_EQ(SentFor([](Terminal&) {}), "");
  // Writing what is already there changes nothing either.
  EXPECT_EQ(SentFor([](Terminal& t) { t.Write(12, 40, "x"); }), "");
}

TEST_F(TerminalOnPty, BrightColoursAndBlink) {
  // Yellow (14) on blue (1), blinking (16 + 14): xterm's bright yellow is
  // colour 93; the background is shown modulo 8.
  std::string sent = SentFor([](Terminal& t) {
    t.SetColours(16 + 14, 9);
    t.Write(5, 5, "B");
  });
  EXPECT_NE(sent.find("\x1b[93m"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\x1b[44m"), std::string::npos) << sent;
  EXPECT_NE(sent.find("5m"), std::string::npos) << sent;
}

TEST_F(TerminalOnPty, TheBottomRightCellIsShownToo) {
  std::string sent = SentFor([](Terminal& t) { t.Write(25, 80, "Z"); });
  EXPECT_NE(sent.find('Z'), std::string::npos) << sent;
}

TEST_F(TerminalOnPty, WithoutUtf8BoxesAndLettersBecomeAscii) {
  StartAs("xterm-256color", "C");
  std::string sent = SentFor([](Terminal& t) { t.Write(1, 1, "\xC9\xCD\xBB\xBA\x82\x99"); });
  EXPECT_NE(sent.find("+-+|eO"), std::string::npos) << sent;
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

TEST_F(TerminalOnPty, WithEightColoursBrightIsBold) {
  StartAs("screen", "C.UTF-8");
  std::string sent = SentFor([](Terminal& t) {
    t.SetColours(14, 1);
    t.Write(5, 5, "Y");
  });
  // Brown (6) made bright: the curses yellow, 33, in bold.
  EXPECT_NE(sent.find("\x1b[33m"), std::string::npos) << sent;
  EXPECT_TRUE(sent.find("\x1b[1m") != std::string::npos || sent.find(";1m") != std::string::npos) << sent;
  EXPECT_EQ(sent.find("\x1b[93m"), std::string::npos) << sent;
}

TEST_F(TerminalOnPty, CursorIsShownHiddenAndShaped) {
  std::string shown = SentFor([](Terminal& t) { t.ShowCursor(3, 7); });
  EXPECT_NE(shown.find("\x1b[3;7H"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[3 q"), std::string::npos) << shown;  // underline
  std::string block = SentFor([](Terminal& t) { t.SetCursorShape(CursorShape::Block); });
  EXPECT_NE(block.find("\x1b[1 q"), std::string::npos) << block;
  std::string hidden = SentFor([](Terminal& t) { t.HideCursor(); });
  EXPECT_NE(hidden.find("\x1b[?25l"), std::string::npos) << hidden;
}

TEST_F(TerminalOnPty, ATooSmallTerminalShowsAMessageUntilItIsLargeEnough) {
  term->Write(10, 10, "HELLO");
  term->Present();
  pty.Drain();

  pty.Resize(20, 60);
  std::raise(SIGWINCH);
  EXPECT_FALSE(term->PollKey().has_value());
  EXPECT_FALSE(term->Fits());
  EXPECT_NE(pty.Drain().find("at least 80 columns and 25 rows"), std::string::npos);
  // Keys meanwhile are not taken as the program's, nor do they end it.
  pty.Type("k\x1b[A\x1b[99~");
  pty.Drain(20);
  EXPECT_FALSE(term->PollKey().has_value());

  pty.Resize(25, 80);
  std::raise(SIGWINCH);
  EXPECT_FALSE(term->PollKey().has_value());
  EXPECT_TRUE(term->Fits());
  EXPECT_NE(pty.Drain().find("HELLO"), std::string::npos);
  pty.Type("k");
  EXPECT_EQ(term->WaitKey(), 'k');
}

// A printer command that has gone away must show as an error, not end the
// program: the terminal owner ignores SIGPIPE while it runs.
TEST_F(TerminalOnPty, SigpipeIsIgnoredWhileTheTerminalIsOurs) {
  term->Stop();
  struct sigaction dfl {}, now {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &dfl, nullptr);
  StartAs("xterm-256color", "C.UTF-8");
  ::sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  term->Stop();
  ::sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(TerminalOnPty, StopPutsTheTerminalBack) {
  EXPECT_FALSE(Cooked(pty.Mode()));
  term->Stop();
  EXPECT_TRUE(Cooked(pty.Mode()));
  EXPECT_NE(pty.Drain().find("\x1b[?1049l"), std::string::npos);  // leaves the alternate screen
  term->Stop();  // a second time is harmless
}

// The ways out that end the process run in a child on its own pty.
struct ChildOutcome {
  int status = 0;
  bool rawWhileRunning = false;
  bool cookedAfter = false;
  std::string sent;
  std::string errors;
};

// The child starts a terminal, paints, tells the parent and then does what
// `act` does (or waits to be signalled); the parent then sends the signal, if
// any, and types `typed`. A child that does not end is killed.
template <class Act>
ChildOutcome RunChild(int signal, Act act, const std::string& typed = "", int rows = 25, int cols = 80) {
  ChildOutcome outcome;
  Pty pty(rows, cols);
  int ready[2], errors[2];
  if (::pipe(ready) != 0 || ::pipe(errors) != 0) return outcome;
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::close(errors[0]);
    ::dup2(errors[1], 2);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    std::FILE* out = ::fdopen(::dup(pty.slave), "w");
    std::FILE* in = ::fdopen(::dup(pty.slave), "r");
    Terminal term(out, in, "xterm-256color");
    if (!term.Start()) ::_exit(99);
    term.Write(1, 1, "RUNNING");
    term.Present();
    if (::write(ready[1], "r", 1) != 1) ::_exit(98);
    act(term);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  ::close(errors[1]);
  char c = 0;
  // Keep the pty drained while the child starts.
  for (;;) {
    pollfd p[2] = {{ready[0], POLLIN, 0}, {pty.master, POLLIN, 0}};
    ::poll(p, 2, 2000);
    if (p[1].revents & POLLIN) outcome.sent += pty.Drain(0);
    if (p[0].revents & (POLLIN | POLLHUP)) {
      if (::read(ready[0], &c, 1) != 1) break;
      outcome.rawWhileRunning = !Cooked(pty.Mode());
      if (signal) ::kill(pid, signal);
      if (!typed.empty()) pty.Type(typed);
      break;
    }
  }
  bool ended = false;
  for (int waited = 0; waited < 500 && !ended; ++waited) {
    outcome.sent += pty.Drain(0);
    ended = ::waitpid(pid, &outcome.status, WNOHANG) == pid;
    if (!ended) ::usleep(10000);
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &outcome.status, 0);
  }
  outcome.sent += pty.Drain(20);
  outcome.cookedAfter = Cooked(pty.Mode());
  char buf[512];
  for (ssize_t n; (n = ::read(errors[0], buf, sizeof buf)) > 0;) outcome.errors.append(buf, static_cast<size_t>(n));
  ::close(ready[0]);
  ::close(errors[0]);
  return outcome;
}

TEST(TerminalWaysOut, EndingSignalsPutTheTerminalBackAndExitWith128PlusTheSignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    ChildOutcome o = RunChild(sig, [](Terminal&) {});
    EXPECT_TRUE(o.rawWhileRunning) << sig;
    ASSERT_TRUE(WIFEXITED(o.status)) << sig;
    EXPECT_EQ(WEXITSTATUS(o.status), 128 + sig);
    EXPECT_TRUE(o.cookedAfter) << sig;
    EXPECT_NE(o.sent.find("RUNNING"), std::string::npos);
    EXPECT_NE(o.sent.find("\x1b[?1049l"), std::string::npos) << sig;
  }
}

TEST(TerminalWaysOut, TerminateRestoresReportsAndExits) {
  ChildOutcome o = RunChild(0, [](Terminal& t) { t.Terminate(3, "fatal: something broke"); });
  ASSERT_TRUE(WIFEXITED(o.status));
  EXPECT_EQ(WEXITSTATUS(o.status), 3);
  EXPECT_TRUE(o.cookedAfter);
  EXPECT_NE(o.sent.find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(o.errors, "fatal: something broke\n");
}

// A terminal too small to show the screen: its message names the way out,
// and Esc or Ctrl-C ends the program with the terminal put back.
TEST(TerminalWaysOut, EscOrCtrlCOnATooSmallTerminalEndTheProgram) {
  for (const char* typed : {"\x1b", "\x03"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(typed)));
    ChildOutcome o = RunChild(0, [](Terminal& t) { t.WaitKey(); }, typed, 24, 80);
    EXPECT_NE(o.sent.find("KITHLY needs a terminal of at least 80 columns and 25 rows."), std::string::npos);
    EXPECT_NE(o.sent.find("Esc or Ctrl-C ends KITHLY."), std::string::npos);
    ASSERT_TRUE(WIFEXITED(o.status));
    EXPECT_EQ(WEXITSTATUS(o.status), 1);
    EXPECT_TRUE(o.cookedAfter);
    EXPECT_NE(o.sent.find("\x1b[?1049l"), std::string::npos);
    EXPECT_EQ(o.errors, "kithly: ended while the terminal was smaller than 80 columns and 25 rows\n");
  }
}

TEST(TerminalWaysOut, ACrashStillLeavesAUsableTerminal) {
  ChildOutcome o = RunChild(0, [](Terminal&) { std::abort(); });
  ASSERT_TRUE(WIFSIGNALED(o.status));
  EXPECT_EQ(WTERMSIG(o.status), SIGABRT);
  EXPECT_TRUE(o.cookedAfter);
}

TEST(TerminalStart, RefusesWhenStandardStreamsAreNoTerminal) {
  // Under the test runner standard input is not the terminal; when it is, the
  // check cannot be made here.
  if (::isatty(0) && ::isatty(1)) GTEST_SKIP() << "standard streams are a terminal";
  Terminal term;
  EXPECT_FALSE(term.Start());
}

TEST(TerminalStart, ATypeThatCannotShowTheScreenIsRefusedAndTheTerminalLeftAlone) {
  struct Case {
    const char* given;  // "" takes $TERM
    const char* env;
    Terminal::Refusal refusal;
    const char* typeName;
  };
  const Case cases[] = {
      {"dumb", "xterm", Terminal::Refusal::NoFullScreen, "dumb"},
      {"", "dumb", Terminal::Refusal::NoFullScreen, "dumb"},
      {"kithly-no-such-terminal", "xterm", Terminal::Refusal::UnknownType, "kithly-no-such-terminal"},
  };
  const char* was = std::getenv("TERM");
  const std::string previous = was ? was : "";
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  std::FILE* out = ::fdopen(::dup(pty.slave), "w");
  std::FILE* in = ::fdopen(::dup(pty.slave), "r");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    ::setenv("TERM", c.env, 1);
    Terminal term(out, in, c.given);
    EXPECT_FALSE(term.Start());
    EXPECT_EQ(term.Refused(), c.refusal);
    EXPECT_EQ(term.TypeName(), c.typeName);
    EXPECT_EQ(pty.Drain(), "");
    EXPECT_TRUE(Cooked(pty.Mode()));
  }
  // Looking a type up leaves nothing behind that spoils a good one.
  {
    Terminal good(out, in, "xterm-256color");
    EXPECT_TRUE(good.Start());
    EXPECT_EQ(good.Refused(), Terminal::Refusal::None);
  }
  std::fclose(out);
  std::fclose(in);
  if (was)
    ::setenv("TERM", previous.c_str(), 1);
  else
    ::unsetenv("TERM");
}

// What the kithly binary did on a pty of its own with TERM set to a type.
struct ProgramOutcome {
  bool ended = false;
  int status = -1;
  std::string sent;
  std::string errors;
};

ProgramOutcome RunProgramAs(const std::string& termType) {
  ProgramOutcome o;
  const std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kithly").string();
  Pty pty;
  test::TempDir dir;
  int errors[2];
  if (pty.slave < 0 || ::pipe(errors) != 0) return o;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pty.slave, 0);
  posix_spawn_file_actions_adddup2(&actions, pty.slave, 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TERM=", 5) != 0) env.emplace_back(*e);
  env.push_back("TERM=" + termType);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = binary;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  const int e = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  if (e != 0) {
    ::close(errors[0]);
    return o;
  }
  for (int waited = 0; waited < 300 && !o.ended; ++waited) {
    o.sent += pty.Drain(0);
    o.ended = ::waitpid(pid, &o.status, WNOHANG) == pid;
    if (!o.ended) ::usleep(10000);
  }
  if (!o.ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  o.sent += pty.Drain(20);
  char buf[512];
  for (ssize_t n; (n = ::read(errors[0], buf, sizeof buf)) > 0;) o.errors.append(buf, static_cast<size_t>(n));
  ::close(errors[0]);
  return o;
}

// A terminal that cannot show the screen is refused with its cause, before
// anything is sent to it.
TEST(TerminalStart, TheProgramRefusesATerminalTypeThatCannotShowTheScreen) {
  struct Case {
    const char* type;
    const char* message;
  };
  const Case cases[] = {
      {"dumb", "kithly: the terminal type 'dumb' cannot show a full screen\n"},
      {"kithly-no-such-terminal", "kithly: the terminal type 'kithly-no-such-terminal' is unknown to terminfo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ProgramOutcome o = RunProgramAs(c.type);
    ASSERT_TRUE(o.ended);
    ASSERT_TRUE(WIFEXITED(o.status));
    EXPECT_EQ(WEXITSTATUS(o.status), 1);
    EXPECT_EQ(o.errors, c.message);
    EXPECT_EQ(o.sent, "");
  }
}

}  // namespace
}  // namespace kithly

#include "platform/terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/signal_safe_bytes.h"
// Last: it defines a macro for every capability name.
#include <term.h>

namespace kithly {
namespace {

constexpr const char* kTooSmall = "KITHLY needs a terminal of at least 80 columns and 25 rows.";
constexpr const char* kTooSmallNow = "Please make this one larger (now %d columns, %d rows).";
constexpr const char* kTooSmallWayOut = "Esc or Ctrl-C ends KITHLY.";
constexpr const char* kEndedTooSmall = "kithly: ended while the terminal was smaller than 80 columns and 25 rows";

constexpr int kCtrlC = 3;
constexpr int kCtrlZ = 26;
constexpr int kEsc = 27;

// The PC palette's colours 0-7 (black, blue, green, cyan, red, magenta,
// brown, grey) in the curses numbering.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Cursor styles of the terminal's cursor-style capability (blinking, as on
// the PC).
constexpr int kStyleBlock = 1;
constexpr int kStyleUnderline = 3;

// What a signal handler needs to put the terminal back without calling
// anything that is unsafe in a handler: the terminal's own settings and the
// bytes that leave the program's display mode, prepared beforehand.
struct RestoreState {
  volatile sig_atomic_t active = 0;
  int outFd = -1;
  int ttyFd = -1;
  bool haveTermios = false;
  termios saved{};
  SignalSafeBytes bytes;
};
RestoreState g_restore;
Terminal* g_active = nullptr;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[NSIG];

void RestoreTerminalNow() {
  if (!g_restore.active) return;
  g_restore.active = 0;
  const std::string_view bytes = g_restore.bytes.Get();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = ::write(g_restore.outFd, bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  if (g_restore.haveTermios) ::tcsetattr(g_restore.ttyFd, TCSANOW, &g_restore.saved);
}

void OnEndSignal(int sig) {
  RestoreTerminalNow();
  ::_exit(128 + sig);
}

// A crash still crashes (core dump and all), but on a usable terminal.
void OnCrashSignal(int sig) {
  RestoreTerminalNow();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallSignalHandlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  // A printer command that has gone away must show as an error (EPIPE), not
  // end the program.
  sa.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &sa, &g_previous[SIGPIPE]);
  sa.sa_handler = OnEndSignal;
  for (int sig : kEndSignals) ::sigaction(sig, &sa, &g_previous[sig]);
  sa.sa_handler = OnCrashSignal;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kCrashSignals) ::sigaction(sig, &sa, &g_previous[sig]);
}

void RemoveSignalHandlers() {
  ::sigaction(SIGPIPE, &g_previous[SIGPIPE], nullptr);
  for (int sig : kEndSignals) ::sigaction(sig, &g_previous[sig], nullptr);
  for (int sig : kCrashSignals) ::sigaction(sig, &g_previous[sig], nullptr);
}

void StopActiveAtExit() {
  if (g_active) g_active->Stop();
}

// A capability string without its padding marks ($<5>), "" when absent.
std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

std::string WithParameter(const std::string& cap, int value) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), value);
  return s ? s : "";
}

}  // namespace

Terminal::Terminal() : out_(stdout), in_(stdin), requireTty_(true) {}

Terminal::Terminal(std::FILE* out, std::FILE* in, std::string termType)
    : out_(out), in_(in), termType_(std::move(termType)) {}

Terminal::~Terminal() { Stop(); }

std::string Terminal::TypeName() const {
  if (!termType_.empty()) return termType_;
  const char* env = std::getenv("TERM");
  return env ? env : "";
}

// Looks the type up before the library takes the terminal over, so that a
// refusal leaves it untouched.
Terminal::Refusal Terminal::CheckType(int fd) const {
  const std::string type = TypeName();
  int found = 0;
  if (setupterm(type.empty() ? nullptr : type.c_str(), fd, &found) != OK || found != 1) return Refusal::UnknownType;
  const bool addressable = !Capability("cup").empty();
  del_curterm(cur_term);
  return addressable ? Refusal::None : Refusal::NoFullScreen;
}

bool Terminal::Start() {
  if (started_) return true;
  const int outFd = ::fileno(out_);
  const int inFd = ::fileno(in_);
  refusal_ = Refusal::NotATerminal;
  if (requireTty_ && (!::isatty(inFd) || !::isatty(outFd))) return false;
  if (g_active) return false;  // one terminal at a time
  refusal_ = CheckType(outFd);
  if (refusal_ != Refusal::None) return false;

  std::setlocale(LC_ALL, "");

  g_restore.outFd = outFd;
  g_restore.ttyFd = ::isatty(outFd) ? outFd : inFd;
  g_restore.haveTermios = ::tcgetattr(g_restore.ttyFd, &g_restore.saved) == 0;
  // Ours before the library's: it then leaves SIGINT and SIGTERM to us.
  InstallSignalHandlers();

  SCREEN* s = newterm(termType_.empty() ? nullptr : termType_.c_str(), out_, in_);
  if (s == nullptr) {
    RemoveSignalHandlers();
    refusal_ = Refusal::UnknownType;
    return false;
  }
  screen_ = s;
  set_term(s);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(EscapeDelayMs);
  InitColours();
  BuildGlyphs();
  shapeCap_ = Capability("Ss");
  shapeReset_ = Capability("Se");

  static bool atExitSet = false;
  if (!atExitSet) {
    std::atexit(StopActiveAtExit);
    atExitSet = true;
  }
  started_ = true;
  g_active = this;
  BuildRestoreBytes();
  g_restore.active = 1;
  tooSmall_ = LINES < Rows || COLS < Cols;
  Redraw();
  return true;
}

void Terminal::Stop() {
  if (!started_) return;
  g_restore.active = 0;
  started_ = false;
  g_active = nullptr;
  if (shapeSent_) WriteRaw(shapeReset_);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fflush(out_);
  RemoveSignalHandlers();
}

void Terminal::Terminate(int status, const std::string& report) {
  Stop();
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  std::exit(status);
}

void Terminal::HangUp() {
  Stop();
  std::exit(128 + SIGHUP);
}

// Bytes that go around the library (which has flushed its own by now).
void Terminal::WriteRaw(const std::string& bytes) {
  std::fflush(out_);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = ::write(::fileno(out_), bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    done += static_cast<size_t>(r);
  }
}

void Terminal::OnBeep() {
  if (started_) beep();
}

// ---- display ----

void Terminal::InitColours() {
  colours_ = Colours::None;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
    colours_ = Colours::Full16;
    pairBase_ = 1;
    // Pair 0 only serves the library's reset at the end of each update;
    // as the terminal's own colours that reset is the shortest.
    use_default_colors();
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 8; ++bg)
        init_pair(static_cast<short>(pairBase_ + fg * 8 + bg),
                  static_cast<short>(kCursesColour[fg & 7] + (fg & 8)), kCursesColour[bg]);
    return;
  }
  if (COLOR_PAIRS < 8 * 8) return;
  colours_ = Colours::Bold8;
  if (COLOR_PAIRS > 8 * 8) {
    pairBase_ = 1;
    use_default_colors();
  } else {
    // Exactly 64 pairs: pair 0 has to serve as black on black.
    pairBase_ = 0;
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  }
  for (int fg = 0; fg < 8; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      if (pairBase_ + fg * 8 + bg > 0)
        init_pair(static_cast<short>(pairBase_ + fg * 8 + bg), kCursesColour[fg], kCursesColour[bg]);
}

void Terminal::BuildGlyphs() {
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int b = 0; b < 256; ++b) {
    wchar_t w = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(b)));
    if (!utf8 || ::wcwidth(w) != 1) w = static_cast<wchar_t>(Cp437ToAscii(static_cast<uint8_t>(b)));
    glyph_[b] = w;
  }
}

void Terminal::PaintCell(int index, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 7;
  switch (colours_) {
    case Colours::Full16:
      pair = static_cast<short>(pairBase_ + fg * 8 + bg);
      break;
    case Colours::Bold8:
      pair = static_cast<short>(pairBase_ + (fg & 7) * 8 + bg);
      if (fg & 8) attrs |= A_BOLD;
      break;
    case Colours::None:
      if (fg & 8) attrs |= A_BOLD;
      if (bg != 0) attrs |= A_REVERSE;
      break;
  }
  if (cell.blink) attrs |= A_BLINK;
  wchar_t text[2] = {glyph_[cell.ch], L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // The bottom-right cell cannot move the cursor on; curses still shows it.
  mvwadd_wch(stdscr, index / Cols, index % Cols, &cc);
}

void Terminal::Redraw() {
  shownValid_ = false;
  shownCursor_ = -1;
  shownShape_ = -1;
  if (!started_) return;
  werase(stdscr);
  clearok(curscr, TRUE);
}

void Terminal::Present() {
  if (!started_) return;
  if (tooSmall_) {
    ShowTooSmall();
    return;
  }
  for (int r = 1; r <= Rows; ++r) {
    for (int c = 1; c <= Cols; ++c) {
      const int i = (r - 1) * Cols + (c - 1);
      const Cell& cell = At(r, c);
      if (shownValid_ && shown_[i] == cell) continue;
      PaintCell(i, cell);
      shown_[i] = cell;
    }
  }
  shownValid_ = true;
  PlaceCursor();
}

void Terminal::PlaceCursor() {
  const bool visible = CursorVisible() && OnScreen(CursorRow(), CursorCol());
  const int level = !visible ? 0 : Shape() == CursorShape::Block ? 2 : 1;
  if (!visible) {
    // Hidden: the cursor may stay wherever the last change left it.
    leaveok(stdscr, TRUE);
    if (shownCursor_ != 0) curs_set(0);
    shownCursor_ = 0;
    wrefresh(stdscr);
    return;
  }
  leaveok(stdscr, FALSE);
  wmove(stdscr, CursorRow() - 1, CursorCol() - 1);
  wrefresh(stdscr);
  const int style = level == 2 ? kStyleBlock : kStyleUnderline;
  if (!shapeCap_.empty() && style != shownShape_) {
    WriteRaw(WithParameter(shapeCap_, style));
    shownShape_ = style;
    if (!shapeSent_) {
      shapeSent_ = true;
      BuildRestoreBytes();
    }
  }
  if (level != shownCursor_) {
    if (curs_set(level) == ERR && level == 2) curs_set(1);
    shownCursor_ = level;
  }
}

void Terminal::ShowTooSmall() {
  werase(stdscr);
  const Cell plain;
  short pair = 0;
  if (colours_ != Colours::None) pair = static_cast<short>(pairBase_ + plain.fg * 8 + plain.bg);
  wattr_set(stdscr, A_NORMAL, pair, nullptr);
  char now[96];
  std::snprintf(now, sizeof now, kTooSmallNow, COLS, LINES);
  mvwaddnstr(stdscr, 0, 0, kTooSmall, COLS);
  if (LINES > 1) mvwaddnstr(stdscr, 1, 0, now, COLS);
  if (LINES > 2) mvwaddnstr(stdscr, 2, 0, kTooSmallWayOut, COLS);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  leaveok(stdscr, TRUE);
  if (shownCursor_ != 0) curs_set(0);
  shownCursor_ = 0;
  wrefresh(stdscr);
}

void Terminal::CheckSize() {
  const bool small = LINES < Rows || COLS < Cols;
  tooSmall_ = small;
  BuildRestoreBytes();
  // Whether it now fits or not, everything on the terminal is stale.
  Redraw();
}

void Terminal::OnResize() {
  CheckSize();
  Present();
}

// Prepared while a signal may come: the handler sends the whole sequence
// before or after the change, never a mix. A part that would not fit is left
// out whole.
void Terminal::BuildRestoreBytes() {
  std::string bytes;
  auto add = [&bytes](const std::string& part) {
    if (bytes.size() + part.size() <= SignalSafeBytes::Capacity) bytes += part;
  };
  add(Capability("sgr0"));
  const std::string cup = Capability("cup");
  if (!cup.empty() && LINES > 0) {
    if (const char* s = tiparm(cup.c_str(), LINES - 1, 0)) add(s);
  }
  add(Capability("cnorm"));
  if (shapeSent_) add(shapeReset_);
  add(Capability("rmkx"));
  add(Capability("rmcup"));
  g_restore.bytes.Set(bytes);
}

// ---- keyboard ----

// One byte, or a key the library knows by its sequence (KEY_CODE_YES). The
// bytes of a character are put together here, not by the library, whose wait
// for the rest of a character the locale cannot read would never end.
int Terminal::Read(int timeoutMs, unsigned& ch) {
  wtimeout(stdscr, timeoutMs);
  const int c = wgetch(stdscr);
  if (c == ERR) return ERR;
  ch = static_cast<unsigned>(c);
  return c >= KEY_MIN ? KEY_CODE_YES : OK;
}

KeyCode Terminal::WaitKey() {
  if (!started_) return key::Esc;
  Present();
  int failures = 0;
  for (;;) {
    unsigned ch = 0;
    errno = 0;
    const int status = Read(-1, ch);
    if (status == ERR) {
      // A blocking read fails only when the input has gone away (or a
      // signal cut it short); a terminal that stays gone is a hang-up.
      if (errno != EINTR && ++failures > 50) HangUp();
      napms(10);
      continue;
    }
    failures = 0;
    if (auto k = Interpret(status, ch)) return *k;
  }
}

std::optional<KeyCode> Terminal::PollKey() {
  if (!started_) return std::nullopt;
  Present();
  // Input that stands for no key (a resize, an unknown sequence) is passed
  // over; a bounded number of times, so a flood cannot hold the caller.
  for (int i = 0; i < 64; ++i) {
    unsigned ch = 0;
    const int status = Read(0, ch);
    if (status == ERR) return std::nullopt;
    if (auto k = Interpret(status, ch)) return k;
  }
  return std::nullopt;
}

std::optional<KeyCode> Terminal::Interpret(int status, unsigned ch) {
  if (status == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      OnResize();
      return std::nullopt;
    }
    if (tooSmall_) return std::nullopt;
    const char* name = keyname(static_cast<int>(ch));
    auto k = name ? KeyFromCursesName(name) : std::nullopt;
    if (!k) Beep();
    return k;
  }
  if (ch == kCtrlZ) {
    Suspend();
    return std::nullopt;
  }
  if (tooSmall_) {
    // The one way on besides a larger terminal: Esc alone or Ctrl-C ends
    // the program; every other key is passed over.
    if (ch == kCtrlC || (ch == kEsc && ReadEscape() == key::Esc)) Terminate(1, kEndedTooSmall);
    return std::nullopt;
  }
  if (ch == kEsc) return ReadEscape();
  return ReadChar(ch);
}

// A typed character from its first byte and those that come with it. Bytes
// that are no character of the locale are dropped with one beep per key;
// what follows them is the next key.
std::optional<KeyCode> Terminal::ReadChar(unsigned first) {
  std::string bytes(1, static_cast<char>(first));
  for (;;) {
    const TypedChar typed = DecodeTypedChar(bytes);
    if (typed.kind != TypedChar::Kind::Partial) {
      for (size_t i = bytes.size(); i > typed.length; --i) ungetch(static_cast<unsigned char>(bytes[i - 1]));
      if (typed.kind != TypedChar::Kind::Char) {
        Beep();
        return std::nullopt;
      }
      // A character of the locale that has no code here is counted, so a
      // field that needed it can tell it was not taken.
      auto k = KeyFromChar(typed.ch);
      if (!k) {
        ++charactersWithoutKey_;
        Beep();
      }
      return k;
    }
    unsigned ch = 0;
    const int status = Read(EscapeDelayMs, ch);
    if (status == KEY_CODE_YES) ungetch(static_cast<int>(ch));
    if (status != OK) {
      // The rest of the character never came.
      Beep();
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(ch));
  }
}

// An Esc from the library is either the Esc key or the start of a sequence
// it does not know; what arrived with it tells which.
std::optional<KeyCode> Terminal::ReadEscape() {
  unsigned ch = 0;
  int status = Read(0, ch);
  if (status == ERR) return key::Esc;
  if (status == KEY_CODE_YES || (ch != '[' && ch != 'O')) {
    ungetch(static_cast<int>(ch));
    return key::Esc;
  }
  std::string seq(1, static_cast<char>(ch));
  while (!EscapeSequenceComplete(seq)) {
    status = Read(EscapeDelayMs, ch);
    if (status == ERR) break;
    if (status == KEY_CODE_YES || ch < 0x20 || ch > 0x7E) {
      ungetch(static_cast<int>(ch));
      break;
    }
    seq.push_back(static_cast<char>(ch));
  }
  if (!EscapeSequenceComplete(seq)) {
    // Esc and then typed characters after all: give those back.
    for (auto it = seq.rbegin(); it != seq.rend(); ++it) ungetch(static_cast<unsigned char>(*it));
    return key::Esc;
  }
  auto k = DecodeEscapeSequence(seq);
  if (!k) Beep();
  return k;
}

// Ctrl-Z: the terminal goes back to the shell until the job is resumed.
void Terminal::Suspend() {
  if (shapeSent_) WriteRaw(shapeReset_);
  g_restore.active = 0;
  endwin();
  std::fflush(out_);
  struct sigaction dfl {}, old {};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &dfl, &old);
  // As the terminal's own Ctrl-Z would: the whole job stops, so that a shell
  // running us inside a script or subshell sees it stopped too.
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &old, nullptr);
  // Resumed: the terminal may have changed size meanwhile.
  winsize ws{};
  if (::ioctl(::fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resize_term(ws.ws_row, ws.ws_col);
  g_restore.active = 1;
  CheckSize();
  Present();
}

}  // namespace kithly

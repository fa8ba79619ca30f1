#pragma once
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminator.h"

struct screen;  // the curses library's SCREEN

namespace kithly {

// The real terminal, on ncursesw: shows the 80x25 cells (code page 437 as
// Unicode in a UTF-8 locale), reads raw keys as the program's key codes, and
// puts the terminal back on every way out.
class Terminal : public Screen, public Keyboard, public Terminator {
 public:
  // The program's terminal: standard input and output.
  Terminal();
  // A terminal on other streams (a pseudo-terminal, a pipe), of the given
  // terminal type ("" = $TERM); Start does not insist on a terminal device.
  Terminal(std::FILE* out, std::FILE* in, std::string termType);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Why Start did not take the terminal over.
  enum class Refusal {
    None,
    NotATerminal,  // standard input/output is no terminal, or one is in use
    UnknownType,   // terminfo does not know the terminal type
    NoFullScreen,  // the type cannot address the cursor
  };

  // Takes over the terminal; false, and nothing sent to it, when it is
  // refused (Refused() says why).
  bool Start();
  Refusal Refused() const { return refusal_; }
  // The terminal type looked up: the one given, or $TERM.
  std::string TypeName() const;
  // Puts the terminal back in its normal mode; safe to call more than once.
  void Stop();

  KeyCode WaitKey() override;
  std::optional<KeyCode> PollKey() override;
  int CharactersWithoutKey() const override { return charactersWithoutKey_; }
  void Present() override;
  [[noreturn]] void Terminate(int status, const std::string& report) override;

  // Makes the next Present repaint the whole terminal, not just the changes.
  void Redraw();
  // Whether the terminal is large enough for the 80x25 screen. While it is
  // not, a message says so and keys are passed over, but for Esc and Ctrl-C,
  // which end the program (Terminate, status 1).
  bool Fits() const { return !tooSmall_; }

  // How long an Esc waits for the rest of an escape sequence, and the first
  // byte of a character for the rest of it: long enough for a slow link,
  // short enough that Esc alone acts at once.
  static constexpr int EscapeDelayMs = 25;

 protected:
  void OnBeep() override;

 private:
  std::optional<KeyCode> Interpret(int status, unsigned ch);
  std::optional<KeyCode> ReadEscape();
  std::optional<KeyCode> ReadChar(unsigned first);
  int Read(int timeoutMs, unsigned& ch);
  void Suspend();
  void OnResize();
  void CheckSize();
  void ShowTooSmall();
  void PaintCell(int index, const Cell& cell);
  void PlaceCursor();
  void InitColours();
  void BuildGlyphs();
  void BuildRestoreBytes();
  Refusal CheckType(int fd) const;
  void WriteRaw(const std::string& bytes);
  [[noreturn]] void HangUp();

  enum class Colours { None, Bold8, Full16 };

  std::FILE* out_;
  std::FILE* in_;
  std::string termType_;
  bool requireTty_ = false;
  Refusal refusal_ = Refusal::None;
  ::screen* screen_ = nullptr;
  bool started_ = false;
  bool tooSmall_ = false;
  Colours colours_ = Colours::None;
  int pairBase_ = 1;
  std::array<wchar_t, 256> glyph_{};
  std::array<Cell, Rows * Cols> shown_{};
  bool shownValid_ = false;
  int shownCursor_ = -1;  // curs_set level last set, -1 unknown
  int shownShape_ = -1;   // cursor style last sent, -1 unknown
  bool shapeSent_ = false;  // the cursor style has been changed at all
  std::string shapeCap_;  // the terminal's cursor-style capability, if any
  std::string shapeReset_;
  int charactersWithoutKey_ = 0;
};

}  // namespace kithly

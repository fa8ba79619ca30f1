// What the terminal receives: the bytes the real terminal side sends for a
// whole main-menu paint and for one character typed into a text field. The
// terminal is an xterm (xterm-256color, UTF-8) whose output goes into a pipe
// that the benchmark empties and counts; the counts are the counters
// "bytes" (per Present) and "bytes_per_key".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scripted_keyboard.h"
#include "ui/field_editor.h"
#include "ui/menus.h"
#include "ui/ui.h"

namespace kithly {
namespace {

// A Terminal writing into a pipe, as an 80x25 xterm in a UTF-8 locale.
class MeasuredTerminal {
 public:
  MeasuredTerminal() {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    read_ = fds[0];
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    out_ = ::fdopen(fds[1], "w");
    in_ = std::fopen("/dev/null", "r");
    term_ = std::make_unique<Terminal>(out_, in_, "xterm-256color");
    if (!term_->Start()) std::abort();
    term_->Present();
    Drain();
  }

  Terminal& term() { return *term_; }

  // Bytes sent since the last call.
  size_t Drain() {
    size_t total = 0;
    char buf[65536];
    for (ssize_t n; (n = ::read(read_, buf, sizeof buf)) > 0;) total += static_cast<size_t>(n);
    return total;
  }

 private:
  int read_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::unique_ptr<Terminal> term_;
};

MeasuredTerminal& Measured() {
  static MeasuredTerminal m;
  return m;
}

// Keys for the field editor; each wait for a key first counts what the
// terminal was sent for the key before (the editor presents, then waits).
class CountingKeyboard : public Keyboard {
 public:
  explicit CountingKeyboard(MeasuredTerminal& m) : m_(m) {}
  void Script(std::initializer_list<KeyCode> keys) {
    keys_.assign(keys);
    first_ = true;
  }
  KeyCode WaitKey() override {
    const size_t sent = m_.Drain();
    // The first wait follows the field's own drawing, not a key.
    if (!first_) {
      keyBytes_ += sent;
      ++keysCounted_;
    }
    first_ = false;
    if (keys_.empty()) throw KeysExhausted();
    KeyCode k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<KeyCode> PollKey() override { return std::nullopt; }
  size_t keyBytes_ = 0;
  size_t keysCounted_ = 0;

 private:
  MeasuredTerminal& m_;
  std::deque<KeyCode> keys_;
  bool first_ = true;
};

void BM_MainMenuWholePaint(benchmark::State& state) {
  MeasuredTerminal& m = Measured();
  ScriptedKeyboard keys;
  FixedClock clock{"12-20-2026", "10:30:00"};
  Ui ui(m.term(), keys, clock);
  DrawMainMenu(ui);
  size_t bytes = 0;
  for (auto _ : state) {
    m.term().Redraw();
    m.term().Present();
    bytes += m.Drain();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainMenuWholePaint);

// The menu drawn over a cleared (black) screen, as after an option's screen:
// only what differs is sent.
void BM_MainMenuOverClearedScreen(benchmark::State& state) {
  MeasuredTerminal& m = Measured();
  ScriptedKeyboard keys;
  FixedClock clock{"12-20-2026", "10:30:00"};
  Ui ui(m.term(), keys, clock);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m.term().SetColours(7, 0);
    m.term().Clear();
    m.term().Present();
    m.Drain();
    state.ResumeTiming();
    DrawMainMenu(ui);
    m.term().Present();
    bytes += m.Drain();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainMenuOverClearedScreen);

// Typing a name into a 15-character upper-case field on the menu screen.
void BM_TypedCharacterInField(benchmark::State& state) {
  MeasuredTerminal& m = Measured();
  CountingKeyboard keys(m);
  FixedClock clock{"12-20-2026", "10:30:00"};
  Ui ui(m.term(), keys, clock);
  DrawMainMenu(ui);
  m.term().Present();
  m.Drain();
  ui.EditColours = {15, 12};
  ui.ExitColours = {2, 0};
  for (auto _ : state) {
    keys.Script({'v', 'a', 'n', ' ', 'd', 'y', 'k', 'e', key::Enter});
    EditFieldAt(ui, 10, 35, std::string(15, ' '), "U");
  }
  m.Drain();
  state.counters["bytes_per_key"] =
      benchmark::Counter(keys.keysCounted_ ? static_cast<double>(keys.keyBytes_) / keys.keysCounted_ : 0.0);
}
BENCHMARK(BM_TypedCharacterInField);

// The smallest change: one cell.
void BM_OneCellChange(benchmark::State& state) {
  MeasuredTerminal& m = Measured();
  m.term().Present();
  m.Drain();
  size_t bytes = 0;
  char c = 'a';
  for (auto _ : state) {
    c = c == 'a' ? 'b' : 'a';
    m.term().Write(12, 40, std::string(1, c));
    m.term().Present();
    bytes += m.Drain();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange);

// One poll for the stop key of printing, with nothing typed and nothing
// changed on the screen: a print loop pays this once per line.
void BM_StopKeyPoll(benchmark::State& state) {
  MeasuredTerminal& m = Measured();
  for (auto _ : state) benchmark::DoNotOptimize(m.term().PollKey());
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(m.Drain()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StopKeyPoll);

}  // namespace
}  // namespace kithly

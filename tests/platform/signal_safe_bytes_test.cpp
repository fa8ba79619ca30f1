/*
 * Checks that a signal handler reading the bytes while the main code replaces them gets one
 * complete sequence. A repeating timer interrupts a loop of Set calls; the handler compares what
 * Get gives with the two sequences in use and counts runs and mismatches, which are judged once
 * the timer is off.
 */
#include "platform/signal_safe_bytes.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <csignal>
#include <string>

namespace kithly {
namespace {

SignalSafeBytes g_bytes;
const std::string kLong(300, 'A');
const std::string kShort(37, 'B');
volatile sig_atomic_t g_seen = 0;
volatile sig_atomic_t g_torn = 0;

// Only one of the two whole sequences may ever be seen.
void OnAlarm(int) {
  const std::string_view v = g_bytes.Get();
  const bool whole = v == std::string_view(kLong) || v == std::string_view(kShort);
  if (!whole) g_torn = g_torn + 1;
  g_seen = g_seen + 1;
}

TEST(SignalSafeBytes, ASignalAtAnyMomentSeesOneWholeSequence) {
  // Set before the timer starts, as the empty sequence of a new object would count as torn.
  g_bytes.Set(kShort);
  struct sigaction sa {}, previous {};
  sa.sa_handler = OnAlarm;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGALRM, &sa, &previous);
  itimerval every{{0, 20}, {0, 20}};
  ::setitimer(ITIMER_REAL, &every, nullptr);
  // The program keeps replacing the bytes while the signals come.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g_seen < 5000 && std::chrono::steady_clock::now() < until) {
    g_bytes.Set(kLong);
    g_bytes.Set(kShort);
  }
  itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
  EXPECT_GT(g_seen, 100);
  EXPECT_EQ(g_torn, 0) << "of " << g_seen;
}

TEST(SignalSafeBytes, KeepsTheLastSequenceSet) {
  SignalSafeBytes b;
  EXPECT_EQ(b.Get(), "");
  b.Set("\x1b[?1049l");
  EXPECT_EQ(b.Get(), "\x1b[?1049l");
  b.Set("\x1b[0m\x1b[?25h");
  // Six bytes after ten: a tail left from the longer sequence would show.
  b.Set("\x1b[?12l");
  EXPECT_EQ(b.Get(), "\x1b[?12l");
}

}  // namespace
}  // namespace kithly

#include "platform/terminal.h"

#include <cstdio>
#include <cstdlib>

namespace kithly {
Terminal::Terminal() = default;
Terminal::~Terminal() { Stop(); }
bool Terminal::Start() { return false; }
void Terminal::Stop() {}
KeyCode Terminal::WaitKey() { return key::Esc; }
std::optional<KeyCode> Terminal::PollKey() { return std::nullopt; }
void Terminal::Present() {}
void Terminal::Terminate(int status, const std::string& report) {
  Stop();
  std::fprintf(stderr, "%s\n", report.c_str());
  std::exit(status);
}
void Terminal::OnBeep() {}
}  // namespace kithly

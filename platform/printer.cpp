#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

extern char** environ;

namespace kithly {
namespace {

// Whether a failed open of a printer path means that no printer is there to
// take output, which the user can mend (name another, start the reader).
bool NoPrinterThere(int e) {
  switch (e) {
    case EISDIR:
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
    case ENAMETOOLONG:
      return true;
    default:
      return false;
  }
}

// Waits at most ms milliseconds (without end when ms < 0) for the child to
// end, and reaps it. False while it is still running; a child that is no
// longer there counts as ended, with status -1.
bool WaitForChild(pid_t pid, int ms, int& status) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, ms < 0 ? 0 : WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {
      status = -1;
      return true;
    }
    if (r < 0) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    ::poll(nullptr, 0, static_cast<int>(std::min<long long>(left, 5)));
  }
}

}  // namespace

std::string EnvPrinter::TargetFromEnvironment(const std::string& dir) {
  const char* env = std::getenv("KITHLY_PRINTER");
  if (env && *env) return env;
  return dir.empty() || dir == "." ? "KITHLY.PRN" : dir + "/KITHLY.PRN";
}

// Nothing is left to report a failure to once the printer goes; a command
// that does not end is stopped.
EnvPrinter::~EnvPrinter() {
  if (CloseTarget() != 0) StopCommand();
}

int EnvPrinter::OpenTarget() {
  if (fd_ >= 0) return 0;
  if (!target_.empty() && target_[0] == '|') {
    std::istringstream words(target_.substr(1));
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    if (args.empty()) return EINVAL;
    // A command of an earlier job that has not ended is not left behind.
    if (child_ > 0) StopCommand();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) return errno;
    // The program's end of the pipe does not block, so that a command that
    // stops reading is a printer that is not ready; the command's end is
    // left as it is.
    ::fcntl(pipefd[1], F_SETFL, ::fcntl(pipefd[1], F_GETFL) | O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[0], 0);
    // The command's own output and complaints must not land on the screen.
    int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull >= 0) {
      posix_spawn_file_actions_adddup2(&actions, devnull, 1);
      posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    }
    // The program ignores SIGPIPE; the command should not inherit that.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int e = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (devnull >= 0) ::close(devnull);
    ::close(pipefd[0]);
    if (e != 0) {
      ::close(pipefd[1]);
      return e == ENOENT ? ENXIO : e;
    }
    child_ = pid;
    fd_ = pipefd[1];
    return 0;
  }
  // Without blocking: a FIFO that no one reads fails at once, a device that
  // is busy is waited on in Send, at most stallMs_.
  int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return NoPrinterThere(errno) ? ENXIO : errno;
  fd_ = fd;
  return 0;
}

int EnvPrinter::CloseTarget() {
  int e = 0;
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && errno != EINTR) e = errno;
    fd_ = -1;
  }
  if (child_ > 0) {
    int status = 0;
    if (!WaitForChild(child_, stallMs_, status)) return e != 0 ? e : ENXIO;
    child_ = -1;
    const bool printed = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (e == 0 && !printed) e = EIO;
  }
  return e;
}

// The command is not waited for before it is told to stop.
void EnvPrinter::StopCommand() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (child_ <= 0) return;
  int status = 0;
  ::kill(child_, SIGTERM);
  if (!WaitForChild(child_, graceMs_, status)) {
    ::kill(child_, SIGKILL);
    WaitForChild(child_, -1, status);
  }
  child_ = -1;
}

int EnvPrinter::Send(std::string_view bytes, size_t& sent) {
  sent = 0;
  if (int e = OpenTarget()) return e;
  while (sent < bytes.size()) {
    ssize_t r = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // A printer that takes nothing for so long is not ready; it stays
        // open, so that the retry goes on where this send stopped.
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, stallMs_) != 0) continue;
        return ENXIO;
      }
      int e = errno;
      // Start afresh on the retry (a pipe is restarted, a file reopened);
      // the failed write is what is reported.
      if (CloseTarget() != 0) StopCommand();
      return e;
    }
    sent += static_cast<size_t>(r);
  }
  return 0;
}

int EnvPrinter::EndJob() { return CloseTarget(); }

void EnvPrinter::AbandonJob() { StopCommand(); }

}  // namespace kithly

#pragma once

namespace kithly {

// Error codes of the run-time error handler (the recoverable five first).
namespace err {
constexpr int DeviceFault = 25;
constexpr int OutOfPaper = 27;
constexpr int DeviceIO = 57;
constexpr int DiskFull = 61;
constexpr int DiskNotReady = 71;

constexpr int IllegalFunctionCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int DeviceTimeout = 24;
// An operating-system error number that has no code of its own.
constexpr int InternalError = 51;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyExists = 58;
constexpr int BadRecordNumber = 63;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
}  // namespace err

// The one place where an operating-system error number becomes one of the
// handler's codes; a number without a code of its own is InternalError, which
// is fatal.
int ErrorCodeFor(int errnoValue);

// Where every failed file, device and printer operation is reported. A return
// means "retry the operation"; the fatal branch does not return.
class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  virtual void HandleRuntimeError(int code) = 0;
  // A failure given as an operating-system error number.
  virtual void HandleSystemError(int errnoValue) { HandleRuntimeError(ErrorCodeFor(errnoValue)); }
};

// A file error that ends a command line's work, thrown by ThrowingErrorSink
// so that the command can settle what it left and say why.
struct FileError {
  int code;
};
class ThrowingErrorSink : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override { throw FileError{code}; }
};

// The one retry loop of failed operations: runs op (which returns 0 or an
// error number) until it succeeds or retry, given the error, answers false;
// retry is where the failure is reported. Returns op's last result.
template <class Op, class Retry>
int RetryWhile(Op&& op, Retry&& retry) {
  for (;;) {
    const int e = op();
    if (e == 0 || !retry(e)) return e;
  }
}

// Runs op (which returns 0 or an errno value) while it fails with an error
// that retryable accepts, sending each of those failures to the handler.
// Returns 0, or the first error that is not retried.
template <class Op, class Retryable>
int WithRetry(ErrorSink& sink, Op&& op, Retryable&& retryable) {
  return RetryWhile(op, [&](int e) {
    if (!retryable(e)) return false;
    sink.HandleSystemError(e);
    return true;
  });
}

// Runs op until it succeeds, sending each failure to the handler.
template <class Op>
void WithRetry(ErrorSink& sink, Op&& op) {
  WithRetry(sink, op, [](int) { return true; });
}

}  // namespace kithly

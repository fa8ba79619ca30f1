/*
 * Maps errno values to the handler's codes with a single switch; several values may share a code,
 * so the original number can't be recovered from the result.
 */
#include "platform/errors.h"

#include <cerrno>

namespace kithly {

int ErrorCodeFor(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
      return err::DiskFull;
    case EIO:
      return err::DeviceIO;
    case EPIPE:
    case ECONNREFUSED:
    case ENXIO:
      return err::DeviceFault;
    case ENOMEDIUM:
    // On Linux EWOULDBLOCK is the same number, so a lock held elsewhere also comes out as 71.
    case EAGAIN:
    case EBUSY:
      return err::DiskNotReady;
    case ETIMEDOUT:
      return err::DeviceTimeout;
    case ENODEV:
      return err::DeviceUnavailable;
    case ENOENT:
      return err::FileNotFound;
    case EEXIST:
      return err::FileAlreadyExists;
    case EBADF:
      return err::BadFileNameOrNumber;
    case EINVAL:
      return err::IllegalFunctionCall;
    case ENAMETOOLONG:
      return err::BadFileName;
    case EMFILE:
    case ENFILE:
      return err::TooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::PermissionDenied;
    case EISDIR:
      return err::PathFileAccess;
    case ENOTDIR:
      return err::PathNotFound;
    case ENOMEM:
      return err::OutOfMemory;
    case EFBIG:
    case EOVERFLOW:
      return err::Overflow;
    // Zero would land here too, so call this only after a failure, as RetryWhile does by returning
    // before retry.
    default:
      return err::InternalError;
  }
}

}  // namespace kithly

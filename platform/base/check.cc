#include "base/check.h"

#include <cstdlib>

#include "base/logging.h"

namespace logging {

CheckError::CheckError(LogMessage* log_message, const char* prefix, const char* text,
                       const char* suffix)
    : log_message_(log_message) {
  log_message_->stream() << prefix << text << suffix;
}

CheckError CheckError::Check(const char* file, int line, const char* condition) {
  return CheckError(new LogMessage(file, line, LOGGING_FATAL), "Check failed: ", condition, ". ");
}

CheckError CheckError::DCheck(const char* file, int line, const char* condition) {
  return CheckError(new LogMessage(file, line, LOGGING_DCHECK), "Check failed: ", condition, ". ");
}

CheckError CheckError::PCheck(const char* file, int line, const char* condition) {
  return CheckError(new ErrnoLogMessage(file, line, LOGGING_FATAL, GetLastSystemErrorCode()),
                    "Check failed: ", condition, ". ");
}

CheckError CheckError::DPCheck(const char* file, int line, const char* condition) {
  return CheckError(new ErrnoLogMessage(file, line, LOGGING_DCHECK, GetLastSystemErrorCode()),
                    "Check failed: ", condition, ". ");
}

CheckError CheckError::NotReached(const char* file, int line) {
  return CheckError(new LogMessage(file, line, LOGGING_FATAL), "NOTREACHED hit. ", "", "");
}

CheckError CheckError::NotImplemented(const char* file, int line, const char* function) {
  return CheckError(new LogMessage(file, line, LOGGING_FATAL), "Not implemented reached in ",
                    function, "");
}

CheckError CheckError::CheckOp(const char* file, int line, const char* text) {
  return CheckError(new LogMessage(file, line, LOGGING_FATAL), "Check failed: ", text, ". ");
}

CheckError CheckError::DCheckOp(const char* file, int line, const char* text) {
  return CheckError(new LogMessage(file, line, LOGGING_DCHECK), "Check failed: ", text, ". ");
}

std::ostream& CheckError::stream() {
  return log_message_->stream();
}

CheckError::~CheckError() {
  // The message's destructor writes it and ends the process.
  log_message_.reset();
  std::abort();
}

NonFatalCheckError::NonFatalCheckError(const char* file, int line, const char* text)
    : log_message_(new LogMessage(file, line, LOGGING_ERROR)) {
  stream() << text;
}
NonFatalCheckError::~NonFatalCheckError() = default;

std::ostream& NonFatalCheckError::stream() {
  return log_message_->stream();
}

}  // namespace logging

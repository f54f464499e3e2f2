#ifndef BASE_CHECK_H_
#define BASE_CHECK_H_

#include <iosfwd>
#include <memory>

#include "base/base_export.h"
#include "base/dcheck_is_on.h"

namespace logging {

class LogMessage;

// Collects the text of a failed check; the destructor logs it and ends the
// process ("Check failed: <condition>. <message>").
class BASE_EXPORT CheckError {
 public:
  static CheckError Check(const char* file, int line, const char* condition);
  static CheckError DCheck(const char* file, int line, const char* condition);
  static CheckError PCheck(const char* file, int line, const char* condition);
  static CheckError DPCheck(const char* file, int line, const char* condition);
  static CheckError NotReached(const char* file, int line);
  static CheckError NotImplemented(const char* file, int line, const char* function);
  // Used by CHECK_op with the already formatted "a == b (1 vs. 2)" text.
  static CheckError CheckOp(const char* file, int line, const char* text);
  static CheckError DCheckOp(const char* file, int line, const char* text);

  CheckError(const CheckError&) = delete;
  CheckError& operator=(const CheckError&) = delete;
  [[noreturn]] ~CheckError();

  std::ostream& stream();

 private:
  // Streams "<prefix><text><suffix>" into the message. Factories return
  // prvalues, so no CheckError is ever moved.
  CheckError(LogMessage* log_message, const char* prefix, const char* text, const char* suffix);
  std::unique_ptr<LogMessage> log_message_;
};

// Non-fatal variant used by NOTIMPLEMENTED and DUMP_WILL_BE_CHECK.
class BASE_EXPORT NonFatalCheckError {
 public:
  NonFatalCheckError(const char* file, int line, const char* text);
  ~NonFatalCheckError();
  std::ostream& stream();

 private:
  std::unique_ptr<LogMessage> log_message_;
};

class CheckVoidify {
 public:
  void operator&(std::ostream&) {}
};

}  // namespace logging

#define LAZY_CHECK_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::CheckVoidify() & (stream)

#define CHECK(condition)                                                               \
  LAZY_CHECK_STREAM(::logging::CheckError::Check(__FILE__, __LINE__, #condition).stream(), \
                    !static_cast<bool>(condition))

#define PCHECK(condition)                                                               \
  LAZY_CHECK_STREAM(::logging::CheckError::PCheck(__FILE__, __LINE__, #condition).stream(), \
                    !static_cast<bool>(condition))

#if DCHECK_IS_ON()
#define DCHECK(condition)                                                               \
  LAZY_CHECK_STREAM(::logging::CheckError::DCheck(__FILE__, __LINE__, #condition).stream(), \
                    !static_cast<bool>(condition))
#define DPCHECK(condition)                                                               \
  LAZY_CHECK_STREAM(::logging::CheckError::DPCheck(__FILE__, __LINE__, #condition).stream(), \
                    !static_cast<bool>(condition))
#else
// Compiled (so the condition stays valid code) but never evaluated.
#define DCHECK(condition) \
  LAZY_CHECK_STREAM(::logging::CheckError::DCheck(__FILE__, __LINE__, #condition).stream(), \
                    false && static_cast<bool>(condition))
#define DPCHECK(condition) DCHECK(condition)
#endif

// Reports without ending the process where a check is planned but not yet safe.
#define DUMP_WILL_BE_CHECK(condition)                                                   \
  LAZY_CHECK_STREAM(::logging::NonFatalCheckError(__FILE__, __LINE__, #condition).stream(), \
                    !static_cast<bool>(condition))

#endif  // BASE_CHECK_H_

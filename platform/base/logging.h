#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <cstdint>
#include <sstream>
#include <string>

#include "base/base_export.h"
#include "base/check.h"
#include "base/check_op.h"
#include "base/dcheck_is_on.h"
#include "base/notreached.h"

namespace logging {

using LogSeverity = int;
constexpr LogSeverity LOGGING_VERBOSE = -1;
constexpr LogSeverity LOGGING_INFO = 0;
constexpr LogSeverity LOGGING_WARNING = 1;
constexpr LogSeverity LOGGING_ERROR = 2;
constexpr LogSeverity LOGGING_FATAL = 3;
constexpr LogSeverity LOGGING_NUM_SEVERITIES = 4;
#if DCHECK_IS_ON()
constexpr LogSeverity LOGGING_DFATAL = LOGGING_FATAL;
#else
constexpr LogSeverity LOGGING_DFATAL = LOGGING_ERROR;
#endif
constexpr LogSeverity LOGGING_DCHECK = LOGGING_FATAL;
#if defined(_WIN32)
// <windows.h> defines ERROR as 0, so LOG(ERROR) arrives here as LOG(0).
constexpr LogSeverity LOGGING_0 = LOGGING_ERROR;
#endif

// Where messages go. A message handler (below) still sees every message
// first.
using LoggingDestination = uint32_t;
enum : LoggingDestination {
  LOG_NONE = 0,
  LOG_TO_FILE = 1 << 0,
  // The debugger's output on Windows; standard error elsewhere.
  LOG_TO_SYSTEM_DEBUG_LOG = 1 << 1,
  LOG_TO_STDERR = 1 << 2,
  LOG_TO_ALL = LOG_TO_FILE | LOG_TO_SYSTEM_DEBUG_LOG | LOG_TO_STDERR,
  LOG_DEFAULT = LOG_TO_STDERR,
};

enum OldFileDeletionState { APPEND_TO_OLD_LOG_FILE, DELETE_OLD_LOG_FILE };

#if defined(_WIN32)
using PathString = std::wstring;
#else
using PathString = std::string;
#endif

struct LoggingSettings {
  LoggingDestination logging_dest = LOG_DEFAULT;
  // Used with LOG_TO_FILE.
  PathString log_file_path;
  OldFileDeletionState delete_old = APPEND_TO_OLD_LOG_FILE;
};

// Applies |settings|, then the "v" (global verbosity) and "vmodule" switches
// of the process's command line when it exists. False when the log file
// cannot be opened or a switch value is malformed; the rest still applies.
BASE_EXPORT bool InitLogging(const LoggingSettings& settings);
BASE_EXPORT LoggingDestination GetLoggingDestination();

// Messages below this severity are dropped (FATAL is never dropped).
BASE_EXPORT void SetMinLogLevel(LogSeverity level);
BASE_EXPORT LogSeverity GetMinLogLevel();

// Global verbosity for VLOG; per-file overrides come from SetVModule.
BASE_EXPORT void SetVlogLevel(int level);
// Comma-separated "pattern=N" list; a pattern without '/' matches the file's
// base name without extension, with '/' the whole path ('*' and '?' wildcards).
BASE_EXPORT void SetVModule(const std::string& vmodule);
// Verbosity that applies to |file| (a __FILE__ value).
BASE_EXPORT int GetVlogLevelForFile(const char* file);
BASE_EXPORT bool ShouldCreateLogMessage(LogSeverity severity);

// A handler sees every message first; returning true swallows it.
using LogMessageHandlerFunction = bool (*)(LogSeverity severity, const char* file, int line,
                                           size_t message_start, const std::string& str);
BASE_EXPORT void SetLogMessageHandler(LogMessageHandlerFunction handler);
BASE_EXPORT LogMessageHandlerFunction GetLogMessageHandler();

BASE_EXPORT const char* LogSeverityName(LogSeverity severity);

class BASE_EXPORT LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  // Writes the message; a FATAL message ends the process.
  virtual ~LogMessage();

  std::ostream& stream() { return stream_; }
  LogSeverity severity() const { return severity_; }
  std::string str() const { return stream_.str(); }

 protected:
  void Flush();
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
  size_t message_start_ = 0;
  bool flushed_ = false;
};

// Appends ": <strerror(errno)> (<errno>)" to the message (PLOG).
class BASE_EXPORT ErrnoLogMessage : public LogMessage {
 public:
  ErrnoLogMessage(const char* file, int line, LogSeverity severity, int err);
  ~ErrnoLogMessage() override;

 private:
  int err_;
};

class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
};

BASE_EXPORT int GetLastSystemErrorCode();

}  // namespace logging

#define LOG_IS_ON(severity) (::logging::ShouldCreateLogMessage(::logging::LOGGING_##severity))
#define VLOG_IS_ON(verbose_level) \
  ((verbose_level) <= ::logging::GetVlogLevelForFile(__FILE__))

#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & (stream)

#define LOG_STREAM(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, ::logging::LOGGING_##severity).stream()

#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
#define LOG_IF(severity, condition) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

#define VLOG(verbose_level)                                                            \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, -(verbose_level)).stream(), \
              VLOG_IS_ON(verbose_level))
#define VLOG_IF(verbose_level, condition)                                              \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, -(verbose_level)).stream(), \
              VLOG_IS_ON(verbose_level) && (condition))
#define DVLOG(verbose_level) VLOG_IF(verbose_level, DCHECK_IS_ON())
#define DVLOG_IF(verbose_level, condition) VLOG_IF(verbose_level, DCHECK_IS_ON() && (condition))

#define PLOG_STREAM(severity)                                              \
  ::logging::ErrnoLogMessage(__FILE__, __LINE__, ::logging::LOGGING_##severity, \
                             ::logging::GetLastSystemErrorCode())             \
      .stream()
#define PLOG(severity) LAZY_STREAM(PLOG_STREAM(severity), LOG_IS_ON(severity))
#define PLOG_IF(severity, condition) \
  LAZY_STREAM(PLOG_STREAM(severity), LOG_IS_ON(severity) && (condition))
#define VPLOG(verbose_level) PLOG_IF(INFO, VLOG_IS_ON(verbose_level))

#define DLOG_IS_ON(severity) (DCHECK_IS_ON() && LOG_IS_ON(severity))
#define DLOG(severity) LAZY_STREAM(LOG_STREAM(severity), DLOG_IS_ON(severity))
#define DLOG_IF(severity, condition) LAZY_STREAM(LOG_STREAM(severity), DLOG_IS_ON(severity) && (condition))
#define DPLOG(severity) LAZY_STREAM(PLOG_STREAM(severity), DLOG_IS_ON(severity))
#define DPLOG_IF(severity, condition) \
  LAZY_STREAM(PLOG_STREAM(severity), DLOG_IS_ON(severity) && (condition))

#endif  // BASE_LOGGING_H_

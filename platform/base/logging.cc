/*
 * Builds log lines, filters them by severity and sends them to a handler, stderr, the system debug
 * log or a file. A LogMessage writes its prefix in the constructor, collects text in its stream
 * and is sent out once by Flush(), normally from its destructor. Settings are process-wide: single
 * values are atomics, while the log file and the per-module verbose patterns each have their own
 * mutex. InitLogging() sets the destination and file and reads the verbose switches from the
 * command line, if that has been initialised. Flushing a fatal message ends in abort(), even when
 * a handler took it.
 */
#include "base/logging.h"

#include <errno.h>
#include <string.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/strings/pattern.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace logging {
namespace {

std::atomic<int> g_min_log_level{LOGGING_INFO};
std::atomic<int> g_vlog_level{0};
std::atomic<LogMessageHandlerFunction> g_handler{nullptr};
std::atomic<LoggingDestination> g_destination{LOG_DEFAULT};

// The log file, when LOG_TO_FILE is on.
std::mutex& LogFileLock() {
  // Never destroyed, so messages logged during static destruction can still lock it.
  static std::mutex* lock = new std::mutex;
  return *lock;
}
FILE* g_log_file = nullptr;  // Guarded by LogFileLock().

void WriteToStderr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

struct VModulePattern {
  std::string pattern;
  int level;
  // True when the pattern holds a separator; it is then matched against the whole path instead of
  // the module name.
  bool match_path;
};

std::mutex& VModuleLock() {
  static std::mutex lock;
  return lock;
}
std::vector<VModulePattern>& VModulePatterns() {
  static std::vector<VModulePattern> patterns;
  return patterns;
}

// '\\' and '/' count as one separator: patterns are stored with '/', and
// paths are rewritten only when they hold a '\\'.
std::string WithForwardSlashes(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\\')
      c = '/';
  }
  return out;
}

bool MatchVlogPattern(std::string_view s, std::string_view p) {
  if (s.find('\\') != std::string_view::npos)
    return base::MatchPattern(WithForwardSlashes(s), p);
  return base::MatchPattern(s, p);
}

// Strips directories, everything from the first dot, and a trailing "-inl": "net/foo-inl.h" gives
// "foo", and "a.b.cc" gives "a". A name that is just "-inl" is kept.
std::string_view ModuleOf(std::string_view file) {
  size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  size_t dot = file.find('.');
  if (dot != std::string_view::npos)
    file = file.substr(0, dot);
  // "foo-inl" counts as "foo".
  if (file.size() > 4 && file.substr(file.size() - 4) == "-inl")
    file.remove_suffix(4);
  return file;
}

long CurrentThreadId() {
#if defined(_WIN32)
  return static_cast<long>(GetCurrentThreadId());
#else
  return static_cast<long>(syscall(SYS_gettid));
#endif
}

long CurrentProcessId() {
#if defined(_WIN32)
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

}  // namespace

// Can be called again: an open log file is closed first. Returns false when the file cannot be
// opened or the "v" value is rejected, but the remaining settings still take effect.
bool InitLogging(const LoggingSettings& settings) {
  bool ok = true;
  {
    std::lock_guard<std::mutex> guard(LogFileLock());
    if (g_log_file) {
      std::fclose(g_log_file);
      g_log_file = nullptr;
    }
    if (settings.logging_dest & LOG_TO_FILE) {
#if defined(_WIN32)
      g_log_file = _wfopen(settings.log_file_path.c_str(),
                           settings.delete_old == DELETE_OLD_LOG_FILE ? L"w" : L"a");
#else
      g_log_file = settings.log_file_path.empty()
                       ? nullptr
                       : std::fopen(settings.log_file_path.c_str(),
                                    settings.delete_old == DELETE_OLD_LOG_FILE ? "w" : "a");
#endif
      ok = g_log_file != nullptr;
    }
  }
  // Stored even if opening failed; Flush() then skips the file because g_log_file is null.
  g_destination = settings.logging_dest;

  if (base::CommandLine::InitializedForCurrentProcess()) {
    const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
    if (command_line.HasSwitch("v")) {
      std::string text = command_line.GetSwitchValueASCII("v");
      char* end = nullptr;
      long level = std::strtol(text.c_str(), &end, 10);
      // Accepts a whole decimal number from 0 to 1000; "2x" or an empty value leaves the verbose
      // level as it was.
      if (text.empty() || *end != '\0' || level < 0 || level > 1000) {
        ok = false;
      } else {
        SetVlogLevel(static_cast<int>(level));
      }
    }
    if (command_line.HasSwitch("vmodule"))
      SetVModule(command_line.GetSwitchValueASCII("vmodule"));
  }
  return ok;
}

LoggingDestination GetLoggingDestination() {
  return g_destination;
}

void SetMinLogLevel(LogSeverity level) {
  // Capped at LOGGING_FATAL, so no setting can filter out fatal messages.
  g_min_log_level = level < LOGGING_FATAL ? level : LOGGING_FATAL;
}
LogSeverity GetMinLogLevel() {
  return g_min_log_level;
}

void SetVlogLevel(int level) {
  g_vlog_level = level;
}

// Parses "pattern=level" items separated by commas and replaces the whole previous list. Malformed
// items are dropped silently: "foo=2,bar,=3,baz=x" keeps only foo at level 2.
void SetVModule(const std::string& vmodule) {
  std::vector<VModulePattern> parsed;
  size_t start = 0;
  while (start <= vmodule.size()) {
    size_t end = vmodule.find(',', start);
    if (end == std::string::npos)
      end = vmodule.size();
    std::string item = vmodule.substr(start, end - start);
    size_t eq = item.rfind('=');
    if (eq != std::string::npos && eq > 0) {
      std::string pattern = item.substr(0, eq);
      char* parse_end = nullptr;
      std::string level_text = item.substr(eq + 1);
      long level = std::strtol(level_text.c_str(), &parse_end, 10);
      if (!level_text.empty() && parse_end && *parse_end == '\0') {
        bool path = pattern.find_first_of("/\\") != std::string::npos;
        parsed.push_back({WithForwardSlashes(pattern), static_cast<int>(level), path});
      }
    }
    start = end + 1;
  }
  std::lock_guard<std::mutex> guard(VModuleLock());
  VModulePatterns() = std::move(parsed);
}

int GetVlogLevelForFile(const char* file) {
  {
    std::lock_guard<std::mutex> guard(VModuleLock());
    const auto& patterns = VModulePatterns();
    if (!patterns.empty() && file) {
      std::string_view path(file);
      std::string_view module = ModuleOf(path);
      // The first match in list order wins: with "foo=1,foo=3", foo.cc gets 1.
      for (const auto& p : patterns) {
        if (MatchVlogPattern(p.match_path ? path : module, p.pattern))
          return p.level;
      }
    }
  }
  return g_vlog_level;
}

bool ShouldCreateLogMessage(LogSeverity severity) {
  return severity >= g_min_log_level || severity >= LOGGING_FATAL;
}

void SetLogMessageHandler(LogMessageHandlerFunction handler) {
  g_handler = handler;
}
LogMessageHandlerFunction GetLogMessageHandler() {
  return g_handler;
}

const char* LogSeverityName(LogSeverity severity) {
  switch (severity) {
    case LOGGING_INFO:
      return "INFO";
    case LOGGING_WARNING:
      return "WARNING";
    case LOGGING_ERROR:
      return "ERROR";
    case LOGGING_FATAL:
      return "FATAL";
  }
  return severity < 0 ? "VERBOSE" : "UNKNOWN";
}

int GetLastSystemErrorCode() {
#if defined(_WIN32)
  return static_cast<int>(::GetLastError());
#else
  return errno;
#endif
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : file_(file), line_(line), severity_(severity) {
  std::string_view name(file ? file : "");
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  stream_ << '[' << CurrentProcessId() << ':' << CurrentThreadId() << ':';
  // Verbose levels are negative severities: -2 is written as VERBOSE2.
  if (severity >= 0)
    stream_ << LogSeverityName(severity);
  else
    stream_ << "VERBOSE" << -severity;
  stream_ << ':' << name << '(' << line << ")] ";
  message_start_ = static_cast<size_t>(stream_.tellp());
}

void LogMessage::Flush() {
  if (flushed_)
    return;
  // Set before anything is sent; a second call, as from the base destructor after
  // ErrnoLogMessage's, does nothing.
  flushed_ = true;
  stream_ << '\n';
  std::string text = stream_.str();
  LogMessageHandlerFunction handler = g_handler;
  // A handler that returns true has consumed the message, so no destination gets it. It receives
  // the full line, with prefix and newline.
  if (handler && handler(severity_, file_, line_, message_start_, text)) {
    if (severity_ >= LOGGING_FATAL)
      std::abort();
    return;
  }
  const LoggingDestination destination = g_destination;
  if (destination & LOG_TO_STDERR)
    WriteToStderr(text);
  if (destination & LOG_TO_SYSTEM_DEBUG_LOG) {
#if defined(_WIN32)
    ::OutputDebugStringA(text.c_str());
#else
    // Outside Windows stderr stands in for the system debug log; the check avoids printing the
    // line twice.
    if (!(destination & LOG_TO_STDERR))
      WriteToStderr(text);
#endif
  }
  if (destination & LOG_TO_FILE) {
    std::lock_guard<std::mutex> guard(LogFileLock());
    if (g_log_file) {
      std::fwrite(text.data(), 1, text.size(), g_log_file);
      std::fflush(g_log_file);
    }
  }
  // A fatal message is never lost, whatever the destinations.
  if (severity_ >= LOGGING_FATAL) {
    // Without either of these flags the line has gone at most to the file, so it is printed to
    // stderr before the abort.
    if (!(destination & (LOG_TO_STDERR | LOG_TO_SYSTEM_DEBUG_LOG)))
      WriteToStderr(text);
    std::abort();
  }
}

LogMessage::~LogMessage() {
  Flush();
}

ErrnoLogMessage::ErrnoLogMessage(const char* file, int line, LogSeverity severity, int err)
    : LogMessage(file, line, severity), err_(err) {}

// Runs after the caller has streamed its text, so the error lands at the end of the line.
ErrnoLogMessage::~ErrnoLogMessage() {
#if defined(_WIN32)
  stream() << ": system error " << err_;
#else
  stream() << ": " << strerror(err_) << " (" << err_ << ")";
#endif
  Flush();
}

}  // namespace logging

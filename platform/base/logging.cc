#include "base/logging.h"

#include <errno.h>
#include <string.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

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

struct VModulePattern {
  std::string pattern;
  int level;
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

// Glob match with '*' and '?'; '\' and '/' are treated as one separator.
bool MatchVlogPattern(std::string_view s, std::string_view p) {
  size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    if ((a == '/' || a == '\\') && (b == '/' || b == '\\'))
      return true;
    return a == b;
  };
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && same(s[si], p[pi])))) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*')
    ++pi;
  return pi == p.size();
}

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

void SetMinLogLevel(LogSeverity level) {
  g_min_log_level = level < LOGGING_FATAL ? level : LOGGING_FATAL;
}
LogSeverity GetMinLogLevel() {
  return g_min_log_level;
}

void SetVlogLevel(int level) {
  g_vlog_level = level;
}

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
        parsed.push_back({pattern, static_cast<int>(level), path});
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
  flushed_ = true;
  stream_ << '\n';
  std::string text = stream_.str();
  LogMessageHandlerFunction handler = g_handler;
  if (handler && handler(severity_, file_, line_, message_start_, text)) {
    if (severity_ >= LOGGING_FATAL)
      std::abort();
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  if (severity_ >= LOGGING_FATAL)
    std::abort();
}

LogMessage::~LogMessage() {
  Flush();
}

ErrnoLogMessage::ErrnoLogMessage(const char* file, int line, LogSeverity severity, int err)
    : LogMessage(file, line, severity), err_(err) {}

ErrnoLogMessage::~ErrnoLogMessage() {
#if defined(_WIN32)
  stream() << ": system error " << err_;
#else
  stream() << ": " << strerror(err_) << " (" << err_ << ")";
#endif
  Flush();
}

}  // namespace logging

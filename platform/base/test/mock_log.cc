/*
 * Diverts log messages into a list that tests can query. The log handler is a plain function
 * without an object, so the constructor publishes the capture in g_capture, where Handle finds it.
 * Handle appends under lock_, which the readers take too.
 */
#include "base/test/mock_log.h"

#include <atomic>

namespace base::test {
namespace {
std::atomic<ScopedLogCapture*> g_capture{nullptr};
}

ScopedLogCapture::ScopedLogCapture() : previous_(logging::GetLogMessageHandler()) {
  CHECK(!g_capture.exchange(this));
  logging::SetLogMessageHandler(&ScopedLogCapture::Handle);
}

ScopedLogCapture::~ScopedLogCapture() {
  logging::SetLogMessageHandler(previous_);
  g_capture = nullptr;
}

bool ScopedLogCapture::Handle(logging::LogSeverity severity, const char* file, int line,
                              size_t message_start, const std::string& str) {
  ScopedLogCapture* self = g_capture;
  if (!self)
    return false;
  // A message_start beyond the end yields an empty message, where substr alone would throw.
  std::string message = str.substr(message_start < str.size() ? message_start : str.size());
  if (!message.empty() && message.back() == '\n')
    message.pop_back();
  std::lock_guard<std::mutex> guard(self->lock_);
  self->entries_.push_back({severity, file ? file : "", line, std::move(message)});
  // Fatal messages are recorded but reported as not handled, so that logging still deals with them
  // itself.
  return severity < logging::LOGGING_FATAL;
}

std::vector<ScopedLogCapture::Entry> ScopedLogCapture::entries() const {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_;
}

bool ScopedLogCapture::Contains(const std::string& text) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& e : entries_) {
    if (e.message.find(text) != std::string::npos)
      return true;
  }
  return false;
}

void ScopedLogCapture::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.clear();
}

}  // namespace base::test

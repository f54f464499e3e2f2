#ifndef BASE_TEST_MOCK_LOG_H_
#define BASE_TEST_MOCK_LOG_H_

#include <mutex>
#include <string>
#include <vector>

#include "base/logging.h"

namespace base::test {

// Captures every log message while alive, instead of writing it to stderr.
// Only one may exist at a time.
class ScopedLogCapture {
 public:
  struct Entry {
    logging::LogSeverity severity;
    std::string file;
    int line;
    std::string message;  // Without the "[...] " prefix and trailing newline.
  };

  ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  ~ScopedLogCapture();

  std::vector<Entry> entries() const;
  // True if some captured message contains |text|.
  bool Contains(const std::string& text) const;
  void Clear();

 private:
  static bool Handle(logging::LogSeverity severity, const char* file, int line,
                     size_t message_start, const std::string& str);
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  logging::LogMessageHandlerFunction previous_;
};

}  // namespace base::test

#endif  // BASE_TEST_MOCK_LOG_H_

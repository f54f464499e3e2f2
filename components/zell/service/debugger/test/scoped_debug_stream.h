#ifndef COMPONENTS_ZELL_SERVICE_DEBUGGER_TEST_SCOPED_DEBUG_STREAM_H_
#define COMPONENTS_ZELL_SERVICE_DEBUGGER_TEST_SCOPED_DEBUG_STREAM_H_

#include <string>
#include <vector>

#include "base/values.h"

namespace zell {
namespace test {

// Starts the process-wide debugger's stream for one test and, on
// destruction, clears its filters and stops it again, so that other tests
// see an idle debugger.
class ScopedDebugStream {
 public:
  ScopedDebugStream();
  ScopedDebugStream(const ScopedDebugStream&) = delete;
  ScopedDebugStream& operator=(const ScopedDebugStream&) = delete;
  ~ScopedDebugStream();

  // Sets `json` as the filter list and completes a frame so that it applies.
  void SetFilters(const std::string& json);
  // Completes the debugger's frame and returns its document. The first frame
  // of a stream lists every source registered so far and clears the filters.
  base::Value::Dict Frame();
  // The index of the source annotated `anno` among the sources the stream's
  // frames listed so far; -1 when none was listed.
  int SourceIndex(const std::string& anno) const;
  // The records under `key` ("drawcalls", "logs", "text") of `frame` that
  // come from the source annotated `anno`.
  std::vector<base::Value::Dict> RecordsOf(const base::Value::Dict& frame,
                                           const char* key,
                                           const std::string& anno) const;

 private:
  std::vector<base::Value::Dict> sources_;
};

}  // namespace test
}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DEBUGGER_TEST_SCOPED_DEBUG_STREAM_H_

// Feeds arbitrary bytes, read as JSON, to the debugger's filter update, then
// completes a frame with a submission from a registered source. Malformed
// lists must leave the lock free and the document well formed.
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string_view>

#include "base/check.h"
#include "base/json/json_reader.h"
#include "components/zell/service/debugger/zell_debugger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zell::ZellDebugger::StaticSource source("fuzz.source", "fuzz/file.cc", 1, "FuzzFunc");
  zell::ZellDebugger* debugger = zell::ZellDebugger::GetInstance();
  std::optional<base::Value> value =
      base::JSONReader::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value)
    return 0;
  debugger->FilterDebugStream(std::move(*value));
  debugger->AddLogMessage("after filters", &source, {1, 2, 3, 4});
  base::Value::Dict frame =
      debugger->CompleteFrameForTesting(1, gfx::Size(10, 10), base::TimeTicks());
  const base::Value::List* logs = frame.FindList("logs");
  CHECK(logs && logs->size() == 1);
  return 0;
}

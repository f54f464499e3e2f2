/*
 * Drives the process-wide debugger for a test: frames are completed by hand, their new sources are
 * remembered, and records are looked up by source annotation.
 */
#include "components/zell/service/debugger/test/scoped_debug_stream.h"

#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/time/time.h"
#include "components/zell/service/debugger/zell_debugger.h"
#include "gfx/geometry/size.h"

namespace zell {
namespace test {

ScopedDebugStream::ScopedDebugStream() {
  // The sender discards what it gets, because tests read frames from the return value of Frame().
  ZellDebugger::GetInstance()->StartDebugStream(base::BindRepeating([](base::Value::Dict) {}));
}

ScopedDebugStream::~ScopedDebugStream() {
  SetFilters(R"({"filters":[]})");
  ZellDebugger::GetInstance()->StopDebugStream();
}

void ScopedDebugStream::SetFilters(const std::string& json) {
  std::optional<base::Value> value = base::JSONReader::Read(json);
  // A failed parse returns here, so no filter is set and no frame is completed.
  ASSERT_TRUE(value) << json;
  ZellDebugger::GetInstance()->FilterDebugStream(std::move(*value));
  Frame();
}

base::Value::Dict ScopedDebugStream::Frame() {
  base::Value::Dict frame =
      ZellDebugger::GetInstance()->CompleteFrameForTesting(1, gfx::Size(1, 1), base::TimeTicks());
  // Each source is listed once per stream, so it must be kept here for lookups in later frames,
  // even when SetFilters() ignores the returned document.
  if (const base::Value::List* sources = frame.FindList("new_sources")) {
    for (const base::Value& source : *sources) {
      if (source.is_dict())
        sources_.push_back(source.GetDict().Clone());
    }
  }
  return frame;
}

int ScopedDebugStream::SourceIndex(const std::string& anno) const {
  for (const base::Value::Dict& source : sources_) {
    const std::string* source_anno = source.FindString("anno");
    // With duplicate annotations the first one listed wins.
    if (source_anno && *source_anno == anno)
      return source.FindInt("index").value_or(-1);
  }
  return -1;
}

std::vector<base::Value::Dict> ScopedDebugStream::RecordsOf(const base::Value::Dict& frame,
                                                            const char* key,
                                                            const std::string& anno) const {
  std::vector<base::Value::Dict> records;
  const int index = SourceIndex(anno);
  const base::Value::List* list = frame.FindList(key);
  // An unknown annotation or a missing key gives an empty result, not a failure.
  if (index < 0 || !list)
    return records;
  for (const base::Value& record : *list) {
    if (record.is_dict() && record.GetDict().FindInt("source_index") == index)
      records.push_back(record.GetDict().Clone());
  }
  return records;
}

}  // namespace test
}  // namespace zell

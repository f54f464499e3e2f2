/*
 * Writes an aggregated frame into a traced value and, through the same method, as indented JSON
 * text, so ToString shows the render passes only when logging or tracing would.
 */
#include "components/zell/service/display/aggregated_frame.h"

#include <optional>
#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "base/trace_event/traced_value.h"
#include "base/values.h"

namespace zell {

AggregatedFrame::AggregatedFrame() = default;
AggregatedFrame::AggregatedFrame(AggregatedFrame&& other) = default;
AggregatedFrame& AggregatedFrame::operator=(AggregatedFrame&& other) = default;
AggregatedFrame::~AggregatedFrame() = default;

void AggregatedFrame::AsValueInto(base::trace_event::TracedValue* value) const {
  value->SetBoolean("has_copy_requests", has_copy_requests);
  value->SetBoolean("video_capture_enabled", video_capture_enabled);

  bool quads_enabled = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED(TRACE_DISABLED_BY_DEFAULT("zell.quads"), &quads_enabled);
  // Either switch is enough to get the passes; with both off the output ends after the two flags.
  if (!VLOG_IS_ON(3) && !quads_enabled)
    return;
  value->BeginArray("render_passes");
  for (const auto& render_pass : render_pass_list) {
    // The pass writes its keys into the dictionary opened here, so the begin and end calls must
    // stay paired.
    value->BeginDictionary();
    render_pass->AsValueInto(value);
    value->EndDictionary();
  }
  value->EndArray();
}

std::string AggregatedFrame::ToString() const {
  base::trace_event::TracedValue value;
  AsValueInto(&value);
  const std::string json = value.ToJSON();
  // The text is parsed and written again only to indent it. If it does not parse, it is returned
  // as it came.
  std::optional<base::Value> parsed = base::JSONReader::Read(json);
  if (!parsed)
    return json;
  std::string formatted;
  base::JSONWriter::WriteWithOptions(*parsed, base::JSONWriter::OPTIONS_PRETTY_PRINT, &formatted);
  return formatted;
}

}  // namespace zell

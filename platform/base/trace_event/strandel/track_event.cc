/*
 * Appends named arguments to the event being recorded and hands out a slot for a JSON value.
 */
#include "base/trace_event/strandel/track_event.h"

#include <string>

#include "base/trace_event/trace_log.h"

namespace strandel {

base::trace_event::TraceArg* EventContext::NewArg(std::string_view name) {
  base::trace_event::TraceArg& arg = event_->args.emplace_back();
  arg.name = std::string(name);
  return &arg;
}

TracedValue EventContext::AddDebugAnnotation(std::string_view name) {
  base::trace_event::TraceArg* arg = NewArg(name);
  arg->type = base::trace_event::TraceArg::Type::kJson;
  // The slot writes straight into this argument's string, so the argument must stay in place until
  // the slot is gone.
  return TracedValue::CreateForJson(&arg->string_value);
}

}  // namespace strandel

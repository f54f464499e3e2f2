/*
 * Writes the begin and end events of a decode to the trace log. A constructor emits the begin, and
 * the end comes from EndTrace or, failing that, from the destructor; `closed_` tells the
 * destructor which case it is in.
 */
#include "media/base/media_traces.h"

namespace media {

namespace {
constexpr char kCategory[] = "media";
}  // namespace

// static
bool ScopedDecodeTrace::IsEnabled() {
  bool enabled = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED(kCategory, &enabled);
  return enabled;
}

ScopedDecodeTrace::ScopedDecodeTrace(const char* trace_name,
                                     bool is_key_frame,
                                     base::TimeDelta timestamp)
    : trace_name_(trace_name) {
  // The object's address serves as the event id, so the end event must use the same category, name
  // and id to pair up with this one. Overlapping decodes of the same name stay apart.
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN2(kCategory, trace_name_, TRACE_ID_LOCAL(this), "is_key_frame",
                                    is_key_frame, "timestamp_us", timestamp.InMicroseconds());
}

ScopedDecodeTrace::ScopedDecodeTrace(const char* trace_name, const DecoderBuffer& buffer)
    : trace_name_(trace_name) {
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(kCategory, trace_name_, TRACE_ID_LOCAL(this), "decoder_buffer",
                                    buffer.AsHumanReadableString(/*verbose=*/true));
}

ScopedDecodeTrace::~ScopedDecodeTrace() {
  if (!closed_)
    EndTrace(DecoderStatus(DecoderStatus::Codes::kAborted, "",
                           base::Location::Current("~ScopedDecodeTrace")));
}

void ScopedDecodeTrace::EndTrace(const DecoderStatus& status) {
  // Only the destructor looks at this flag. A second call would emit a second end event, so call
  // this once at most.
  closed_ = true;
  TRACE_EVENT_NESTABLE_ASYNC_END1(kCategory, trace_name_, TRACE_ID_LOCAL(this), "status",
                                  DecoderStatusTraits::ReadableCodeName(status.code()));
}

}  // namespace media

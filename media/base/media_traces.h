#ifndef MEDIA_BASE_MEDIA_TRACES_H_
#define MEDIA_BASE_MEDIA_TRACES_H_

#include <memory>

#include "base/time/time.h"
#include "base/trace_event/trace_event.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_export.h"
#include "media/base/status.h"

namespace media {

// One decode as a pair of nestable async events in "media": begun when the
// buffer is submitted, ended by EndTrace with the decode's status (or as
// aborted when dropped unclosed). With the category off it costs one flag
// test per event site; the buffer text is built only when on.
class MEDIA_EXPORT ScopedDecodeTrace {
 public:
  static bool IsEnabled();

  // `trace_name` must be a static string.
  ScopedDecodeTrace(const char* trace_name, bool is_key_frame, base::TimeDelta timestamp);
  ScopedDecodeTrace(const char* trace_name, const DecoderBuffer& buffer);
  ScopedDecodeTrace(const ScopedDecodeTrace&) = delete;
  ScopedDecodeTrace& operator=(const ScopedDecodeTrace&) = delete;
  ~ScopedDecodeTrace();

  void EndTrace(const DecoderStatus& status);

 private:
  const char* trace_name_;
  bool closed_ = false;
};

// Category numbers of TypedScopedAsyncTrace.
enum class TraceCategory : int { kMedia = 0, kMediaStream = 1, kVideoAndImageCapture = 2 };

// An operation that spans tasks as one nestable async event, with steps
// that follow each other inside it. Make one with CreateIfEnabled, which
// returns null (and allocates nothing) while the category is off.
template <TraceCategory category>
class TypedScopedAsyncTrace {
 public:
  static constexpr const char* kCategoryName = category == TraceCategory::kMedia ? "media"
                                               : category == TraceCategory::kMediaStream
                                                   ? "disabled-by-default-mediastream"
                                                   : "disabled-by-default-video_and_image_capture";

  static std::unique_ptr<TypedScopedAsyncTrace> CreateIfEnabled(const char* name) {
    bool enabled = false;
    TRACE_EVENT_CATEGORY_GROUP_ENABLED(kCategoryName, &enabled);
    if (!enabled)
      return nullptr;
    auto* trace = new TypedScopedAsyncTrace(name, nullptr);
    return std::unique_ptr<TypedScopedAsyncTrace>(trace);
  }

  TypedScopedAsyncTrace(const TypedScopedAsyncTrace&) = delete;
  TypedScopedAsyncTrace& operator=(const TypedScopedAsyncTrace&) = delete;
  ~TypedScopedAsyncTrace() {
    TRACE_EVENT_NESTABLE_ASYNC_END0(kCategoryName, name_, TRACE_ID_LOCAL(id_));
    step_.reset();
  }

  // Ends the current step and begins `step_name`.
  void AddStep(const char* step_name) {
    step_.reset();
    step_ = std::unique_ptr<TypedScopedAsyncTrace>(new TypedScopedAsyncTrace(step_name, this));
  }

 private:
  // A null `id` means the trace's own address.
  TypedScopedAsyncTrace(const char* name, const void* id) : name_(name), id_(id ? id : this) {
    TRACE_EVENT_NESTABLE_ASYNC_BEGIN0(kCategoryName, name_, TRACE_ID_LOCAL(id_));
  }

  const char* name_;
  const void* id_;
  std::unique_ptr<TypedScopedAsyncTrace> step_;
};

using ScopedAsyncTrace = TypedScopedAsyncTrace<TraceCategory::kMedia>;

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TRACES_H_

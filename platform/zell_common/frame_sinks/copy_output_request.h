#ifndef ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_REQUEST_H_
#define ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_REQUEST_H_

#include <memory>
#include <optional>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/unguessable_token.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/vector2d.h"
#include "zell_common/frame_sinks/blit_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell {

// Asks for a copy of the output of a render pass (or of the root), optionally
// cropped to `area`, scaled by scale_to / scale_from per axis and cut to
// `result_selection` in the scaled space. The result goes to the callback
// exactly once: through SendResult(), or, when the request is destroyed
// unanswered, as an empty result of the request's format and destination.
// With a result task runner the callback runs in a task posted there,
// otherwise directly on the thread that sends the result.
class CopyOutputRequest {
 public:
  using ResultFormat = CopyOutputResult::Format;
  using ResultDestination = CopyOutputResult::Destination;
  using CopyOutputRequestCallback =
      base::OnceCallback<void(std::unique_ptr<CopyOutputResult> result)>;

  // `result_callback` must not be null.
  CopyOutputRequest(ResultFormat result_format,
                    ResultDestination result_destination,
                    CopyOutputRequestCallback result_callback);
  CopyOutputRequest(const CopyOutputRequest&) = delete;
  CopyOutputRequest& operator=(const CopyOutputRequest&) = delete;
  ~CopyOutputRequest();

  ResultFormat result_format() const { return result_format_; }
  ResultDestination result_destination() const { return result_destination_; }

  void set_result_task_runner(scoped_refptr<base::SequencedTaskRunner> task_runner);
  bool has_result_task_runner() const { return !!result_task_runner_; }
  const scoped_refptr<base::SequencedTaskRunner>& result_task_runner() const {
    return result_task_runner_;
  }

  // Both components of both vectors must be positive (CHECKed).
  void SetScaleRatio(const gfx::Vector2d& scale_from, const gfx::Vector2d& scale_to);
  void SetUniformScaleRatio(int scale_from, int scale_to);
  const gfx::Vector2d& scale_from() const { return scale_from_; }
  const gfx::Vector2d& scale_to() const { return scale_to_; }
  bool is_scaled() const { return scale_from_ != scale_to_; }
  static bool IsValidScaleRatio(const gfx::Vector2d& scale_from, const gfx::Vector2d& scale_to);

  // Identifies the requester.
  void set_source(const base::UnguessableToken& source);
  bool has_source() const { return source_.has_value(); }
  const base::UnguessableToken& source() const { return *source_; }

  // The region of the pass's output rect to copy, before scaling.
  void set_area(const gfx::Rect& area) { area_ = area; }
  bool has_area() const { return area_.has_value(); }
  const gfx::Rect& area() const { return *area_; }

  // The region of the scaled result to return.
  void set_result_selection(const gfx::Rect& selection) { result_selection_ = selection; }
  bool has_result_selection() const { return result_selection_.has_value(); }
  const gfx::Rect& result_selection() const { return *result_selection_; }

  // NV12 requests only: the result goes into the requester's images.
  void set_blit_request(BlitRequest blit_request) { blit_request_ = std::move(blit_request); }
  bool has_blit_request() const { return blit_request_.has_value(); }
  const BlitRequest& blit_request() const { return *blit_request_; }

  // Delivers `result` (not null). CHECKs that no result was sent yet and the
  // callback was not taken.
  void SendResult(std::unique_ptr<CopyOutputResult> result);
  // Whether the callback is still waiting for a result.
  bool has_result_callback() const { return !result_callback_.is_null(); }
  // Moves the callback out, for code that delivers the result elsewhere;
  // the request then sends nothing, not even on destruction.
  CopyOutputRequestCallback TakeResultCallback();

 private:
  const ResultFormat result_format_;
  const ResultDestination result_destination_;
  CopyOutputRequestCallback result_callback_;
  scoped_refptr<base::SequencedTaskRunner> result_task_runner_;
  gfx::Vector2d scale_from_{1, 1};
  gfx::Vector2d scale_to_{1, 1};
  std::optional<base::UnguessableToken> source_;
  std::optional<gfx::Rect> area_;
  std::optional<gfx::Rect> result_selection_;
  std::optional<BlitRequest> blit_request_;
};

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_REQUEST_H_

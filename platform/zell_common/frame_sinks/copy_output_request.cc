/*
 * Implements the one-shot delivery of a copy result. The state is result_callback_ itself: while
 * it is set, an answer is still owed. SendResult() and TakeResultCallback() both empty it, and the
 * destructor answers only if neither has done so. A result task runner has to be set before the
 * result is sent to have an effect.
 */
#include "zell_common/frame_sinks/copy_output_request.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"

namespace zell {

CopyOutputRequest::CopyOutputRequest(ResultFormat result_format,
                                     ResultDestination result_destination,
                                     CopyOutputRequestCallback result_callback)
    : result_format_(result_format),
      result_destination_(result_destination),
      result_callback_(std::move(result_callback)) {
  CHECK(!result_callback_.is_null());
}

CopyOutputRequest::~CopyOutputRequest() {
  // Goes through SendResult() so that an unanswered request also respects the result task runner.
  if (result_callback_) {
    SendResult(std::make_unique<CopyOutputResult>(result_format_, result_destination_, gfx::Rect(),
                                                  /*needs_lock_for_bitmap=*/false));
  }
}

void CopyOutputRequest::set_result_task_runner(
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  result_task_runner_ = std::move(task_runner);
}

bool CopyOutputRequest::IsValidScaleRatio(const gfx::Vector2d& scale_from,
                                          const gfx::Vector2d& scale_to) {
  return scale_from.x() > 0 && scale_from.y() > 0 && scale_to.x() > 0 && scale_to.y() > 0;
}

void CopyOutputRequest::SetScaleRatio(const gfx::Vector2d& scale_from,
                                      const gfx::Vector2d& scale_to) {
  // A zero or negative component is fatal here, so scale_to / scale_from never divides by zero or
  // mirrors the image.
  CHECK(IsValidScaleRatio(scale_from, scale_to))
      << "scale from " << scale_from.ToString() << " to " << scale_to.ToString();
  scale_from_ = scale_from;
  scale_to_ = scale_to;
}

void CopyOutputRequest::SetUniformScaleRatio(int scale_from, int scale_to) {
  // For example (4, 3) shrinks both axes to three quarters.
  SetScaleRatio(gfx::Vector2d(scale_from, scale_from), gfx::Vector2d(scale_to, scale_to));
}

void CopyOutputRequest::set_source(const base::UnguessableToken& source) {
  source_ = source;
}

void CopyOutputRequest::SendResult(std::unique_ptr<CopyOutputResult> result) {
  CHECK(result);
  CHECK(result_callback_) << "copy output result sent twice or after the callback was taken";
  // Emptied before the callback runs, so a callback that destroys the request does not trigger a
  // second answer from the destructor.
  CopyOutputRequestCallback callback = std::exchange(result_callback_, {});
  if (result_task_runner_) {
    result_task_runner_->PostTask(FROM_HERE,
                                  base::BindOnce(std::move(callback), std::move(result)));
  } else {
    std::move(callback).Run(std::move(result));
  }
}

CopyOutputRequest::CopyOutputRequestCallback CopyOutputRequest::TakeResultCallback() {
  // The bare callback does not know the result task runner; whoever takes it must run it on the
  // right sequence.
  return std::exchange(result_callback_, {});
}

}  // namespace zell

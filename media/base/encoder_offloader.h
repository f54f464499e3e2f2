#ifndef MEDIA_BASE_ENCODER_OFFLOADER_H_
#define MEDIA_BASE_ENCODER_OFFLOADER_H_

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"

namespace media {

// What the offloading audio and video encoders share: the wrapped encoder's
// calls run on the work sequence, its callbacks come back on the callback
// sequence, and the encoder is deleted on the work sequence after every
// task posted to it.
template <typename Encoder>
class EncoderOffloader {
 public:
  EncoderOffloader(std::unique_ptr<Encoder> encoder,
                   scoped_refptr<base::SequencedTaskRunner> work_runner,
                   scoped_refptr<base::SequencedTaskRunner> callback_runner)
      : encoder_(std::move(encoder)),
        work_runner_(std::move(work_runner)),
        callback_runner_(std::move(callback_runner)) {
    encoder_->DisablePostedCallbacks();
  }
  EncoderOffloader(const EncoderOffloader&) = delete;
  EncoderOffloader& operator=(const EncoderOffloader&) = delete;
  ~EncoderOffloader() { work_runner_->DeleteSoon(FROM_HERE, std::move(encoder_)); }

  // `callback`, run on the callback sequence.
  template <typename Callback>
  Callback Wrap(Callback callback) {
    return base::BindPostTask(callback_runner_, std::move(callback));
  }

  // Calls `method` of the encoder with `args` on the work sequence.
  template <typename Method, typename... Args>
  void Post(Method method, Args&&... args) {
    work_runner_->PostTask(FROM_HERE, base::BindOnce(method, base::Unretained(encoder_.get()),
                                                     std::forward<Args>(args)...));
  }

 private:
  std::unique_ptr<Encoder> encoder_;
  const scoped_refptr<base::SequencedTaskRunner> work_runner_;
  const scoped_refptr<base::SequencedTaskRunner> callback_runner_;
};

}  // namespace media

#endif  // MEDIA_BASE_ENCODER_OFFLOADER_H_

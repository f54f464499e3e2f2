#ifndef MEDIA_BASE_FAKE_AUDIO_WORKER_H_
#define MEDIA_BASE_FAKE_AUDIO_WORKER_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

class AudioParameters;

// Calls a callback once per buffer period on a task runner, as an audio
// device would, without a device. Ticks are scheduled against the start
// time and late ones are skipped, not run in a burst.
class MEDIA_EXPORT FakeAudioWorker {
 public:
  using Callback = base::RepeatingCallback<void(base::TimeTicks ideal_time, base::TimeTicks now)>;

  FakeAudioWorker(const scoped_refptr<base::SequencedTaskRunner>& worker_task_runner,
                  const AudioParameters& params);
  FakeAudioWorker(const FakeAudioWorker&) = delete;
  FakeAudioWorker& operator=(const FakeAudioWorker&) = delete;
  // Must be stopped first.
  ~FakeAudioWorker();

  void Start(Callback worker_cb);
  // No callback runs after Stop returns.
  void Stop();

  // Two buffers: the delay a fake output reports.
  static base::TimeDelta ComputeFakeOutputDelay(const AudioParameters& params);

 private:
  class Worker;
  scoped_refptr<Worker> worker_;
};

}  // namespace media

#endif  // MEDIA_BASE_FAKE_AUDIO_WORKER_H_

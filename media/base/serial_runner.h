#ifndef MEDIA_BASE_SERIAL_RUNNER_H_
#define MEDIA_BASE_SERIAL_RUNNER_H_

#include <memory>

#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/media_export.h"
#include "media/base/pipeline_status.h"

namespace media {

// Runs a queue of asynchronous steps one after another on the sequence
// that called Run, and reports one final status. A step is handed a status
// completion; the next step starts, in a fresh task, only after the
// previous one completed with OK. The first error, or the end of the queue,
// runs the series' completion. Destroying the runner aborts the series: a
// step still in flight may complete, but nothing runs after it and the
// completion is dropped unrun.
//
//   SerialRunner::Queue steps;
//   steps.Push(base::BindOnce(&Demuxer::Seek, base::Unretained(d), time));
//   steps.Push(base::BindOnce(&Renderer::Flush, base::Unretained(r)));
//   runner_ = SerialRunner::Run(std::move(steps), std::move(done_cb));
class MEDIA_EXPORT SerialRunner {
 public:
  using BoundStatusCB = base::OnceCallback<void(PipelineStatusCallback)>;
  using BoundClosureCB = base::OnceCallback<void(base::OnceClosure)>;

  class MEDIA_EXPORT Queue {
   public:
    Queue();
    Queue(Queue&& other);
    Queue& operator=(Queue&& other);
    ~Queue();

    // Runs the closure, then completes with OK.
    void Push(base::OnceClosure closure);
    // Completes with OK when the handed closure runs.
    void Push(BoundClosureCB bound_closure);
    // Completes with the step's own status.
    void Push(BoundStatusCB bound_status);

   private:
    friend class SerialRunner;
    BoundStatusCB Pop();
    bool empty() const { return bound_fns_.empty(); }

    base::circular_deque<BoundStatusCB> bound_fns_;
  };

  SerialRunner(const SerialRunner&) = delete;
  SerialRunner& operator=(const SerialRunner&) = delete;
  ~SerialRunner();

  // Starts the series: the first step runs inside this call; an empty queue
  // completes with OK in a later task.
  static std::unique_ptr<SerialRunner> Run(Queue bound_fns, PipelineStatusCallback done_cb);

 private:
  SerialRunner(Queue bound_fns, PipelineStatusCallback done_cb);
  void RunNextInSeries(PipelineStatus last_status);

  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  Queue bound_fns_;
  PipelineStatusCallback done_cb_;
  base::WeakPtrFactory<SerialRunner> weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_BASE_SERIAL_RUNNER_H_

/*
 * Turns each kind of step into one form, a callback that takes a status completion, and runs the
 * steps in order. RunNextInSeries pops a step and hands it a completion that posts the next call
 * of RunNextInSeries to the runner's sequence. That call holds a weak pointer, so it does nothing
 * once the runner is destroyed.
 */
#include "media/base/serial_runner.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"

namespace media {

namespace {

void RunClosure(base::OnceClosure closure, PipelineStatusCallback status_cb) {
  std::move(closure).Run();
  std::move(status_cb).Run(PIPELINE_OK);
}

void RunBoundClosure(SerialRunner::BoundClosureCB bound_closure, PipelineStatusCallback status_cb) {
  std::move(bound_closure)
      .Run(base::BindOnce(std::move(status_cb), PipelineStatus(PIPELINE_OK)));
}

// The continuation after a step: wherever the step completes, the next
// step starts from a fresh task on the runner's sequence.
void RunOnTaskRunner(scoped_refptr<base::SequencedTaskRunner> task_runner,
                     PipelineStatusCallback next,
                     PipelineStatus status) {
  task_runner->PostTask(base::Location::Current("RunOnTaskRunner"),
                        base::BindOnce(std::move(next), std::move(status)));
}

}  // namespace

SerialRunner::Queue::Queue() = default;
SerialRunner::Queue::Queue(Queue&& other) : bound_fns_(std::move(other.bound_fns_)) {
  // A moved-from container is only guaranteed to be valid, not empty, so it is cleared explicitly.
  other.bound_fns_.clear();
}
SerialRunner::Queue& SerialRunner::Queue::operator=(Queue&& other) {
  bound_fns_ = std::move(other.bound_fns_);
  other.bound_fns_.clear();
  return *this;
}
SerialRunner::Queue::~Queue() = default;

void SerialRunner::Queue::Push(base::OnceClosure closure) {
  bound_fns_.push_back(base::BindOnce(&RunClosure, std::move(closure)));
}

void SerialRunner::Queue::Push(BoundClosureCB bound_closure) {
  bound_fns_.push_back(base::BindOnce(&RunBoundClosure, std::move(bound_closure)));
}

void SerialRunner::Queue::Push(BoundStatusCB bound_status) {
  bound_fns_.push_back(std::move(bound_status));
}

// The queue must not be empty; RunNextInSeries checks that before it pops.
SerialRunner::BoundStatusCB SerialRunner::Queue::Pop() {
  BoundStatusCB fn = std::move(bound_fns_.front());
  bound_fns_.pop_front();
  return fn;
}

SerialRunner::SerialRunner(Queue bound_fns, PipelineStatusCallback done_cb)
    : task_runner_(base::SequencedTaskRunner::GetCurrentDefault()),
      bound_fns_(std::move(bound_fns)),
      done_cb_(std::move(done_cb)) {}

SerialRunner::~SerialRunner() = default;

// static
std::unique_ptr<SerialRunner> SerialRunner::Run(Queue bound_fns, PipelineStatusCallback done_cb) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<SerialRunner> runner(new SerialRunner(std::move(bound_fns), std::move(done_cb)));
  if (runner->bound_fns_.empty()) {
    // Posted so that done_cb never runs before the caller holds the runner. The other branch gives
    // the same guarantee, because even a step that completes at once goes through RunOnTaskRunner.
    runner->task_runner_->PostTask(
        base::Location::Current("SerialRunner"),
        base::BindOnce(&SerialRunner::RunNextInSeries, runner->weak_factory_.GetWeakPtr(),
                       PipelineStatus(PIPELINE_OK)));
  } else {
    runner->RunNextInSeries(PIPELINE_OK);
  }
  return runner;
}

void SerialRunner::RunNextInSeries(PipelineStatus last_status) {
  if (bound_fns_.empty() || !last_status.is_ok()) {
    // The completion may destroy the runner, so no member is touched after it.
    std::move(done_cb_).Run(std::move(last_status));
    return;
  }
  // The step is moved into a local first, so it outlives the runner if running it destroys the
  // runner.
  BoundStatusCB bound_fn = bound_fns_.Pop();
  // The completion keeps its own reference to the task runner: a step may finish on another thread
  // or after the runner is gone, and the weak pointer is checked only on the runner's sequence.
  std::move(bound_fn).Run(base::BindOnce(
      &RunOnTaskRunner, task_runner_,
      base::BindOnce(&SerialRunner::RunNextInSeries, weak_factory_.GetWeakPtr())));
}

}  // namespace media

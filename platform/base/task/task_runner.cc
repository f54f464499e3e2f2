#include "base/task/task_runner.h"

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

namespace {

// Carries a task and its reply. The reply is destroyed on the reply sequence
// whatever happens to the task.
class PostTaskAndReplyRelay {
 public:
  PostTaskAndReplyRelay(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply,
                        scoped_refptr<SequencedTaskRunner> reply_runner)
      : from_here_(from_here),
        task_(std::move(task)),
        reply_(std::move(reply)),
        reply_runner_(std::move(reply_runner)) {}
  PostTaskAndReplyRelay(PostTaskAndReplyRelay&&) = default;
  PostTaskAndReplyRelay& operator=(PostTaskAndReplyRelay&&) = delete;

  ~PostTaskAndReplyRelay() {
    if (!reply_ || !reply_runner_ || reply_runner_->RunsTasksInCurrentSequence())
      return;
    // The task never ran: hand the reply back to its sequence to die there.
    // If that runner is gone the reply is destroyed here.
    SequencedTaskRunner* runner = reply_runner_.get();
    runner->PostTask(from_here_, BindOnce([](OnceClosure) {}, std::move(reply_)));
  }

  static void RunTaskAndPostReply(PostTaskAndReplyRelay relay) {
    std::move(relay.task_).Run();
    SequencedTaskRunner* runner = relay.reply_runner_.get();
    const Location from_here = relay.from_here_;
    runner->PostTask(from_here, BindOnce(&PostTaskAndReplyRelay::RunReply, std::move(relay)));
  }

 private:
  static void RunReply(PostTaskAndReplyRelay relay) { std::move(relay.reply_).Run(); }

  Location from_here_;
  OnceClosure task_;
  OnceClosure reply_;
  scoped_refptr<SequencedTaskRunner> reply_runner_;
};

}  // namespace

TaskRunner::TaskRunner() = default;
TaskRunner::~TaskRunner() = default;

void TaskRunner::OnDestruct() const {
  delete this;
}

void TaskRunnerTraits::Destruct(const TaskRunner* task_runner) {
  task_runner->OnDestruct();
}

bool TaskRunner::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, std::move(task), TimeDelta());
}

bool TaskRunner::PostTaskAndReply(const Location& from_here, OnceClosure task, OnceClosure reply) {
  CHECK(task) << "PostTaskAndReply with a null task";
  CHECK(reply) << "PostTaskAndReply with a null reply";
  CHECK(SequencedTaskRunner::HasCurrentDefault())
      << "PostTaskAndReply needs a current default sequenced task runner for the reply";
  return PostTask(from_here,
                  BindOnce(&PostTaskAndReplyRelay::RunTaskAndPostReply,
                           PostTaskAndReplyRelay(from_here, std::move(task), std::move(reply),
                                                 SequencedTaskRunner::GetCurrentDefault())));
}

}  // namespace base

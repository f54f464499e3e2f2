/*
 * Runs posted tasks against a clock that moves only when a test or a task moves it. Posting puts
 * tasks into queue_, which reads its time from clock_, and ForwardTo then alternates between
 * running ready tasks and jumping the clock to the next delayed one. The fast-forward methods and
 * RunUntilIdle differ in the end time they hand to ForwardTo and in whether the clock is moved on
 * afterwards. AdvanceMockTickClock moves time without running anything, so tasks that fall due
 * wait for the next run call.
 */
#include "base/test/test_mock_time_task_runner.h"

#include <atomic>

#include "base/check.h"
#include "base/task/internal/task_queue.h"

namespace base {

// A single offset drives both clocks, so wall time and ticks always advance by the same amount.
class TestMockTimeTaskRunner::MockClock : public TickClock, public Clock {
 public:
  MockClock(Time start_time, TimeTicks start_ticks)
      : start_time_(start_time), start_ticks_(start_ticks) {}

  TimeTicks NowTicks() const override { return start_ticks_ + Microseconds(offset_us_.load()); }
  Time Now() const override { return start_time_ + Microseconds(offset_us_.load()); }
  void AdvanceTo(TimeTicks target) {
    const int64_t offset = (target - start_ticks_).InMicroseconds();
    // Time never goes back. If the clock was already advanced to 10 ms, a task due at 5 ms leaves
    // it at 10 ms and runs late.
    if (offset > offset_us_.load())
      offset_us_.store(offset);
  }

 private:
  const Time start_time_;
  const TimeTicks start_ticks_;
  std::atomic<int64_t> offset_us_{0};
};

TestMockTimeTaskRunner::ScopedContext::ScopedContext(scoped_refptr<TestMockTimeTaskRunner> scope)
    : handle_(std::move(scope)) {}
TestMockTimeTaskRunner::ScopedContext::~ScopedContext() = default;

TestMockTimeTaskRunner::TestMockTimeTaskRunner()
    : TestMockTimeTaskRunner(Time::UnixEpoch(), TimeTicks()) {}

// clock_ is declared before queue_, so it exists when the queue receives its raw pointer.
TestMockTimeTaskRunner::TestMockTimeTaskRunner(Time start_time, TimeTicks start_ticks)
    : clock_(std::make_unique<MockClock>(start_time, start_ticks)),
      queue_(MakeRefCounted<internal::TaskQueue>(clock_.get())),
      thread_id_(PlatformThread::CurrentId()) {
  // ForwardTo promotes delayed tasks itself, one at a time, after setting the clock to their run
  // time.
  queue_->SetAutoPromote(false);
}

TestMockTimeTaskRunner::~TestMockTimeTaskRunner() {
  // The leftover closures are destroyed here, while clock_ and queue_ are still alive.
  std::vector<internal::PendingTask> dropped = queue_->Shutdown();
  dropped.clear();
}

bool TestMockTimeTaskRunner::PostDelayedTask(const Location& from_here,
                                             OnceClosure task,
                                             TimeDelta delay) {
  return queue_->Post(from_here, std::move(task), delay, /*nestable=*/true);
}

bool TestMockTimeTaskRunner::PostNonNestableDelayedTask(const Location& from_here,
                                                        OnceClosure task,
                                                        TimeDelta delay) {
  return queue_->Post(from_here, std::move(task), delay, /*nestable=*/false);
}

bool TestMockTimeTaskRunner::RunsTasksInCurrentSequence() const {
  return PlatformThread::CurrentId() == thread_id_;
}

// With end at 10 ms and tasks due at 3 and 12 ms, the clock jumps to 3, the first task runs, and
// the call returns with the clock still at 3.
void TestMockTimeTaskRunner::ForwardTo(TimeTicks end) {
  for (;;) {
    std::optional<internal::PendingTask> task = queue_->TakeReadyTask(/*nested=*/false);
    if (task) {
      std::move(task->task).Run();
      continue;
    }
    // Looked up afresh on each pass, because the task just run may have posted an earlier one or
    // cleared the queue.
    std::optional<internal::DelayedTaskKey> next = queue_->NextDelayedTask();
    if (!next || next->run_time > end)
      return;
    clock_->AdvanceTo(next->run_time);
    queue_->PromoteNextDelayedTask();
  }
}

void TestMockTimeTaskRunner::FastForwardBy(TimeDelta delta) {
  CHECK(!delta.is_negative()) << "FastForwardBy with a negative delta";
  // Fixed before any task runs, so a task that moves the clock itself does not extend the range.
  const TimeTicks end = NowTicks() + delta;
  ForwardTo(end);
  // Covers the stretch after the last task that ran; ForwardTo stops the clock at that task's run
  // time.
  clock_->AdvanceTo(end);
}

void TestMockTimeTaskRunner::FastForwardUntilNoTasksRemain() {
  // The clock ends at the last task's run time, not at Max. A task that keeps reposting itself
  // keeps this from returning.
  ForwardTo(TimeTicks::Max());
}

void TestMockTimeTaskRunner::AdvanceMockTickClock(TimeDelta delta) {
  CHECK(!delta.is_negative()) << "AdvanceMockTickClock with a negative delta";
  clock_->AdvanceTo(NowTicks() + delta);
}

void TestMockTimeTaskRunner::RunUntilIdle() {
  // Delayed tasks whose time has already passed run too, since ForwardTo includes those due
  // exactly at its end.
  ForwardTo(NowTicks());
}

void TestMockTimeTaskRunner::ClearPendingTasks() {
  std::vector<internal::PendingTask> dropped = queue_->TakeAllTasks();
  dropped.clear();
}

Time TestMockTimeTaskRunner::Now() const {
  return clock_->Now();
}

TimeTicks TestMockTimeTaskRunner::NowTicks() const {
  return clock_->NowTicks();
}

const TickClock* TestMockTimeTaskRunner::GetMockTickClock() const {
  return clock_.get();
}

const Clock* TestMockTimeTaskRunner::GetMockClock() const {
  return clock_.get();
}

bool TestMockTimeTaskRunner::HasPendingTask() {
  return queue_->PendingTaskCount() > 0;
}

size_t TestMockTimeTaskRunner::GetPendingTaskCount() {
  return queue_->PendingTaskCount();
}

TimeDelta TestMockTimeTaskRunner::NextPendingTaskDelay() {
  return queue_->NextTaskDelay();
}

}  // namespace base

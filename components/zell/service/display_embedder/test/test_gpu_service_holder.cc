#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "gpu/scheduler_sequence.h"

namespace zell {

namespace {

// Counts the tasks of a scheduler sequence.
class CountingSequence : public gpu::SingleTaskSequence {
 public:
  explicit CountingSequence(TestGpuServiceHolder* holder)
      : holder_(holder), sequence_(holder->scheduler(), holder->gpu_task_runner()) {}

  gpu::SequenceId GetSequenceId() override { return sequence_.GetSequenceId(); }
  bool ShouldYield() override { return sequence_.ShouldYield(); }
  void ScheduleTask(base::OnceClosure task,
                    std::vector<gpu::SyncToken> sync_token_fences,
                    gpu::Scheduler::ReportingCallback report_callback) override {
    holder_->CountScheduledTask();
    sequence_.ScheduleTask(std::move(task), std::move(sync_token_fences),
                           std::move(report_callback));
  }
  void ScheduleOrRetainTask(base::OnceClosure task,
                            std::vector<gpu::SyncToken> sync_token_fences,
                            gpu::Scheduler::ReportingCallback report_callback) override {
    holder_->CountScheduledTask();
    sequence_.ScheduleOrRetainTask(std::move(task), std::move(sync_token_fences),
                                   std::move(report_callback));
  }

 private:
  TestGpuServiceHolder* const holder_;
  gpu::SchedulerSequence sequence_;
};

class TestDependency : public KelvarOutputSurfaceDependency {
 public:
  explicit TestDependency(TestGpuServiceHolder* holder) : holder_(holder) {}

  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override {
    return std::make_unique<CountingSequence>(holder_);
  }
  gpu::SharedImageManager* GetSharedImageManager() override {
    return holder_->shared_image_manager();
  }
  gpu::SyncPointManager* GetSyncPointManager() override { return holder_->sync_point_manager(); }
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override {
    return holder_->workarounds();
  }
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override {
    return holder_->context_state();
  }
  const gpu::GpuPreferences& GetGpuPreferences() const override {
    return holder_->gpu_preferences();
  }
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override { return holder_->gpu_feature_info(); }
  gpu::MailboxManager* GetMailboxManager() override { return nullptr; }
  gpu::ImageFactory* GetGpuImageFactory() override { return nullptr; }
  bool IsOffscreen() override { return true; }
  gpu::SurfaceHandle GetSurfaceHandle() override { return gpu::kNullSurfaceHandle; }
  void ScheduleZkxContextCleanup() override {}
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override {
    return holder_->client_task_runner();
  }
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& url) override {
    holder_->client_task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&TestGpuServiceHolder::AddLostContext,
                                  base::Unretained(holder_), reason));
  }
  bool IsUsingCompositorGpuThread() override { return false; }

 private:
  TestGpuServiceHolder* const holder_;
};

}  // namespace

TestGpuServiceHolder::TestGpuServiceHolder()
    : client_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()) {
  CHECK(gpu_thread_.Start());
  RunOnGpuThread(base::BindOnce(
      [](scoped_refptr<gpu::SharedContextState>* state) {
        *state = base::MakeRefCounted<gpu::SharedContextState>();
        CHECK((*state)->InitializeZkxContext());
      },
      &context_state_));
}

TestGpuServiceHolder::~TestGpuServiceHolder() {
  RunOnGpuThread(base::BindOnce(
      [](scoped_refptr<gpu::SharedContextState>* state) { state->reset(); }, &context_state_));
  gpu_thread_.Stop();
}

std::unique_ptr<KelvarOutputSurfaceDependency> TestGpuServiceHolder::CreateDependency() {
  return std::make_unique<TestDependency>(this);
}

void TestGpuServiceHolder::RunOnGpuThread(base::OnceClosure task) {
  base::WaitableEvent done;
  gpu_thread_.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                     [](base::OnceClosure task,
                                                        base::WaitableEvent* done) {
                                                       std::move(task).Run();
                                                       done->Signal();
                                                     },
                                                     std::move(task), &done));
  done.Wait();
}

}  // namespace zell

#include "components/zell/service/gl/info_collection_gpu_service_impl.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/zell/service/gl/test/fake_gpu_platform_queries.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {
namespace {

class InfoCollectionGpuServiceImplTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_thread_.Start());
    ASSERT_TRUE(io_thread_.Start());
    main_id_ = main_thread_.GetThreadId();
    perf_info_.hardware_concurrency = 8;
    device_.vendor_id = 0x10de;
  }

  void TearDown() override {
    Destroy();
    main_thread_.Stop();
    io_thread_.Stop();
  }

  void RunOnMain(base::OnceClosure task) {
    base::WaitableEvent done;
    main_thread_.task_runner()->PostTask(
        FROM_HERE,
        std::move(task).Then(base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
    done.Wait();
  }

  void Create(wirra::PendingReceiver<wirram::InfoCollectionGpuService> receiver) {
    RunOnMain(base::BindOnce(
        [](InfoCollectionGpuServiceImplTest* test,
           wirra::PendingReceiver<wirram::InfoCollectionGpuService> receiver) {
          test->service_ = std::make_unique<InfoCollectionGpuServiceImpl>(
              test->main_thread_.task_runner(), test->io_thread_.task_runner(), test->perf_info_,
              test->device_, std::move(receiver));
        },
        this, std::move(receiver)));
  }

  void Destroy() {
    if (service_)
      RunOnMain(base::BindOnce([](std::unique_ptr<InfoCollectionGpuServiceImpl>) {},
                               std::move(service_)));
  }

  base::test::TaskEnvironment env_;
  base::Thread main_thread_{"GpuMain"};
  base::Thread io_thread_{"GpuIO"};
  base::PlatformThreadId main_id_ = base::kInvalidThreadId;
  FakeGpuPlatformQueries queries_;
  gpu::DevicePerfInfo perf_info_;
  gpu::GPUInfo::GPUDevice device_;
  wirra::Remote<wirram::InfoCollectionGpuService> remote_;
  std::unique_ptr<InfoCollectionGpuServiceImpl> service_;
};

TEST_F(InfoCollectionGpuServiceImplTest, QueriesRunOnTheMainThreadAndAnswer) {
  queries_.d3d12_feature_level = 0xc100;
  queries_.highest_shader_model_version = 0x66;
  queries_.vulkan_version = 0x403000;
  queries_.dx_diagnostics.values["driver"] = "1.2";
  // A failed collection still answers with what it read.
  queries_.dx_diagnostics_succeed = false;
  Create(remote_.BindNewPipeAndPassReceiver());

  wirram::InfoCollectionGpuServiceAsyncWaiter waiter(remote_.get());
  uint32_t level = 0;
  uint32_t shader_model = 0;
  gpu::DevicePerfInfo perf_info;
  waiter.GetGpuSupportedDx12VersionAndDevicePerfInfo(&level, &shader_model, &perf_info);
  EXPECT_EQ(level, 0xc100u);
  EXPECT_EQ(shader_model, 0x66u);
  EXPECT_EQ(perf_info, perf_info_);
  uint32_t vulkan = 0;
  waiter.GetGpuSupportedVulkanVersionInfo(&vulkan);
  EXPECT_EQ(vulkan, 0x403000u);
  gpu::DxDiagNode node;
  waiter.RequestDxDiagNodeInfo(&node);
  EXPECT_EQ(node.values["driver"], "1.2");

  EXPECT_EQ(queries_.d3d12_thread.load(), main_id_);
  EXPECT_EQ(queries_.vulkan_thread.load(), main_id_);
  // The diagnostics run on a thread of their own.
  EXPECT_NE(queries_.dx_diagnostics_thread.load(), main_id_);
  EXPECT_NE(queries_.dx_diagnostics_thread.load(), base::kInvalidThreadId);
}

TEST_F(InfoCollectionGpuServiceImplTest, WorkQueuedWhenTheServiceGoesIsDropped) {
  Create(remote_.BindNewPipeAndPassReceiver());
  remote_.FlushForTesting();
  bool disconnected = false;
  remote_.set_disconnect_handler(
      base::BindOnce([](bool* disconnected) { *disconnected = true; }, &disconnected));

  // The main thread is busy; its next task destroys the service, and the
  // requests' continuations queue behind it.
  base::WaitableEvent release_main;
  main_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&base::WaitableEvent::Wait, base::Unretained(&release_main)));
  main_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<InfoCollectionGpuServiceImpl>) {},
                                std::move(service_)));
  bool answered = false;
  remote_->GetGpuSupportedVulkanVersionInfo(
      base::BindOnce([](bool* answered, uint32_t) { *answered = true; }, &answered));
  remote_->RequestDxDiagNodeInfo(
      base::BindOnce([](bool* answered, const gpu::DxDiagNode&) { *answered = true; }, &answered));
  remote_.FlushForTesting();
  release_main.Signal();
  RunOnMain(base::DoNothing());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(disconnected);
  EXPECT_EQ(queries_.vulkan_thread.load(), base::kInvalidThreadId);
}

TEST_F(InfoCollectionGpuServiceImplTest, AnInvalidReceiverBindsNothingAndRunsNoQuery) {
  Create(wirra::PendingReceiver<wirram::InfoCollectionGpuService>());
  // The bind step has run on the IO thread once a task posted after it has.
  base::WaitableEvent io_done;
  io_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&io_done)));
  io_done.Wait();
  RunOnMain(base::DoNothing());
  EXPECT_EQ(queries_.d3d12_thread.load(), base::kInvalidThreadId);
  EXPECT_EQ(queries_.vulkan_thread.load(), base::kInvalidThreadId);
  EXPECT_EQ(queries_.dx_diagnostics_thread.load(), base::kInvalidThreadId);
  // Closing a receiver that was never bound returns at once.
  Destroy();
  EXPECT_EQ(service_, nullptr);
}

}  // namespace
}  // namespace zell

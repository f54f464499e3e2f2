#include "components/zell/service/gl/info_collection_gpu_service_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/bind_post_task.h"
#include "base/task/thread_pool.h"
#include "components/zell/service/gl/gpu_platform_queries.h"

namespace zell {

InfoCollectionGpuServiceImpl::InfoCollectionGpuServiceImpl(
    scoped_refptr<base::SingleThreadTaskRunner> main_runner,
    scoped_refptr<base::SingleThreadTaskRunner> io_runner,
    const gpu::DevicePerfInfo& device_perf_info,
    const gpu::GPUInfo::GPUDevice& gpu_device,
    wirra::PendingReceiver<wirram::InfoCollectionGpuService> pending_receiver)
    : main_runner_(std::move(main_runner)),
      io_runner_(std::move(io_runner)),
      device_perf_info_(device_perf_info),
      gpu_device_(gpu_device),
      bind_cancelled_(base::MakeRefCounted<base::RefCountedData<base::AtomicFlag>>()) {
  main_weak_ptr_ = weak_ptr_factory_.GetWeakPtr();
  // The destructor sets the flag before it closes the receiver on the IO
  // thread and waits, so a bind that passes the check is closed there.
  io_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](InfoCollectionGpuServiceImpl* self,
             scoped_refptr<base::RefCountedData<base::AtomicFlag>> cancelled,
             wirra::PendingReceiver<wirram::InfoCollectionGpuService> pending) {
            if (!cancelled->data.IsSet())
              self->BindOnIO(std::move(pending));
          },
          base::Unretained(this), bind_cancelled_, std::move(pending_receiver)));
}

InfoCollectionGpuServiceImpl::~InfoCollectionGpuServiceImpl() {
  bind_cancelled_->data.Set();
  weak_ptr_factory_.InvalidateWeakPtrs();
  if (io_runner_->RunsTasksInCurrentSequence()) {
    receiver_.reset();
    return;
  }
  base::WaitableEvent closed;
  if (io_runner_->PostTask(FROM_HERE, base::BindOnce(
                                          [](InfoCollectionGpuServiceImpl* self,
                                             base::WaitableEvent* closed) {
                                            self->receiver_.reset();
                                            closed->Signal();
                                          },
                                          base::Unretained(this), &closed))) {
    closed.Wait();
  }
}

void InfoCollectionGpuServiceImpl::BindOnIO(
    wirra::PendingReceiver<wirram::InfoCollectionGpuService> pending_receiver) {
  receiver_.reset();
  if (pending_receiver.is_valid())
    receiver_.Bind(std::move(pending_receiver));
}

void InfoCollectionGpuServiceImpl::RequestDxDiagNodeInfo(RequestDxDiagNodeInfoCallback callback) {
  main_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&InfoCollectionGpuServiceImpl::RequestDxDiagNodeInfoOnMain,
                                        main_weak_ptr_,
                                        base::BindPostTask(io_runner_, std::move(callback))));
}

void InfoCollectionGpuServiceImpl::GetGpuSupportedDx12VersionAndDevicePerfInfo(
    GetGpuSupportedDx12VersionAndDevicePerfInfoCallback callback) {
  main_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(
          &InfoCollectionGpuServiceImpl::GetGpuSupportedDx12VersionAndDevicePerfInfoOnMain,
          main_weak_ptr_, base::BindPostTask(io_runner_, std::move(callback))));
}

void InfoCollectionGpuServiceImpl::GetGpuSupportedVulkanVersionInfo(
    GetGpuSupportedVulkanVersionInfoCallback callback) {
  main_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&InfoCollectionGpuServiceImpl::GetGpuSupportedVulkanVersionInfoOnMain,
                     main_weak_ptr_, base::BindPostTask(io_runner_, std::move(callback))));
}

// Each request gets a runner of its own (a COM apartment on Windows); the
// posted task keeps it alive until it ran. The collection's result is not
// checked: the node is answered as the collection left it.
void InfoCollectionGpuServiceImpl::RequestDxDiagNodeInfoOnMain(
    RequestDxDiagNodeInfoCallback callback) {
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      base::ThreadPool::CreateSingleThreadTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
          base::SingleThreadTaskRunnerThreadMode::SHARED);
  runner->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce([] {
        gpu::DxDiagNode node;
        GpuPlatformQueries::Get()->GetDxDiagnostics(&node);
        return node;
      }),
      base::BindOnce([](RequestDxDiagNodeInfoCallback callback,
                        gpu::DxDiagNode node) { std::move(callback).Run(node); },
                     std::move(callback)));
}

void InfoCollectionGpuServiceImpl::GetGpuSupportedDx12VersionAndDevicePerfInfoOnMain(
    GetGpuSupportedDx12VersionAndDevicePerfInfoCallback callback) {
  uint32_t feature_level = 0;
  uint32_t shader_model = 0;
  GpuPlatformQueries::Get()->GetGpuSupportedD3D12Version(&feature_level, &shader_model);
  std::move(callback).Run(feature_level, shader_model, device_perf_info_);
}

void InfoCollectionGpuServiceImpl::GetGpuSupportedVulkanVersionInfoOnMain(
    GetGpuSupportedVulkanVersionInfoCallback callback) {
  std::move(callback).Run(GpuPlatformQueries::Get()->GetGpuSupportedVulkanVersion(gpu_device_));
}

}  // namespace zell

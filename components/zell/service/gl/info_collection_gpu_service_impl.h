#ifndef COMPONENTS_ZELL_SERVICE_GL_INFO_COLLECTION_GPU_SERVICE_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_GL_INFO_COLLECTION_GPU_SERVICE_IMPL_H_

#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/atomic_flag.h"
#include "base/task/single_thread_task_runner.h"
#include "components/zell/service/service_export.h"
#include "gpu/device_perf_info.h"
#include "gpu/gpu_info.h"
#include "services/zell/privileged/wirram/gl/info_collection_gpu_service.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {

// Answers the browser's requests for GPU information that is slow to
// collect. Made and destroyed on the GPU main thread; messages arrive on
// the IO thread, the queries run on the main thread (the diagnostics on a
// thread-pool thread of their own) and the replies go back to the IO
// thread. Work still queued when the service goes is dropped, and its
// replies are destroyed on the IO thread.
class ZELL_SERVICE_EXPORT InfoCollectionGpuServiceImpl : public wirram::InfoCollectionGpuService {
 public:
  InfoCollectionGpuServiceImpl(
      scoped_refptr<base::SingleThreadTaskRunner> main_runner,
      scoped_refptr<base::SingleThreadTaskRunner> io_runner,
      const gpu::DevicePerfInfo& device_perf_info,
      const gpu::GPUInfo::GPUDevice& gpu_device,
      wirra::PendingReceiver<wirram::InfoCollectionGpuService> pending_receiver);
  InfoCollectionGpuServiceImpl(const InfoCollectionGpuServiceImpl&) = delete;
  InfoCollectionGpuServiceImpl& operator=(const InfoCollectionGpuServiceImpl&) = delete;
  // Closes the receiver on the IO thread and waits for it.
  ~InfoCollectionGpuServiceImpl() override;

  // wirram::InfoCollectionGpuService:
  void RequestDxDiagNodeInfo(RequestDxDiagNodeInfoCallback callback) override;
  void GetGpuSupportedDx12VersionAndDevicePerfInfo(
      GetGpuSupportedDx12VersionAndDevicePerfInfoCallback callback) override;
  void GetGpuSupportedVulkanVersionInfo(GetGpuSupportedVulkanVersionInfoCallback callback) override;

 private:
  void BindOnIO(wirra::PendingReceiver<wirram::InfoCollectionGpuService> pending_receiver);
  void RequestDxDiagNodeInfoOnMain(RequestDxDiagNodeInfoCallback callback);
  void GetGpuSupportedDx12VersionAndDevicePerfInfoOnMain(
      GetGpuSupportedDx12VersionAndDevicePerfInfoCallback callback);
  void GetGpuSupportedVulkanVersionInfoOnMain(GetGpuSupportedVulkanVersionInfoCallback callback);

  const scoped_refptr<base::SingleThreadTaskRunner> main_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> io_runner_;
  const gpu::DevicePerfInfo device_perf_info_;
  const gpu::GPUInfo::GPUDevice gpu_device_;
  wirra::Receiver<wirram::InfoCollectionGpuService> receiver_{this};
  const scoped_refptr<base::RefCountedData<base::AtomicFlag>> bind_cancelled_;
  // Made and used on the main thread; the IO thread only copies it.
  base::WeakPtr<InfoCollectionGpuServiceImpl> main_weak_ptr_;
  base::WeakPtrFactory<InfoCollectionGpuServiceImpl> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_INFO_COLLECTION_GPU_SERVICE_IMPL_H_

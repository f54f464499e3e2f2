/*
 * Gives GpuService implementations a base with an empty body for each method, so a subclass writes
 * only the ones it answers or observes. It keeps no state, and arguments passed by value,
 * endpoints and callbacks among them, are destroyed when the call returns. A caller that waits for
 * a reply therefore needs a subclass that overrides the method and runs the callback.
 */
#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_TEST_NULL_GPU_SERVICE_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_TEST_NULL_GPU_SERVICE_H_

#include <stdint.h>

#include <string>

#include "services/zell/privileged/wirram/gl/gpu_service.wirram.h"

namespace zell::wirram::test {

// A GPU service that does nothing and drops every reply callback; tests
// override what they look at.
class NullGpuService : public GpuService {
 public:
  void EstablishGpuChannel(int32_t, uint64_t, bool, EstablishGpuChannelCallback) override {}
  void SetChannelClientPid(int32_t, const base::ProcessId&) override {}
  void SetChannelDiskCacheHandle(int32_t, const gpu::GpuDiskCacheHandle&) override {}
  void OnDiskCacheHandleDestoyed(const gpu::GpuDiskCacheHandle&) override {}
  void CloseChannel(int32_t) override {}
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle,
                                  RegisterDCOMPSurfaceHandleCallback) override {}
  void UnregisterDCOMPSurfaceHandle(base::UnguessableToken) override {}
  // The receiver is dropped unbound, so calls made on its remote end reach no implementation.
  void CreateVideoEncodeAcceleratorProvider(
      wirra::PendingReceiver<media::wirram::VideoEncodeAcceleratorProvider>) override {}
  // An override that wants to return the id has to clone it, since it is only lent for the call.
  void CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr&, gfx::Size,
                             gfx::BufferFormat, gfx::BufferUsage, int32_t, gpu::SurfaceHandle,
                             CreateGpuMemoryBufferCallback) override {}
  void DestroyGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr&, int32_t,
                              gpu::SyncToken) override {}
  void CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr, base::UnsafeSharedMemoryRegion,
                           CopyGpuMemoryBufferCallback) override {}
  void GetVideoMemoryUsageStats(GetVideoMemoryUsageStatsCallback) override {}
  void StartPeakMemoryMonitor(uint32_t) override {}
  void GetPeakMemoryUsage(uint32_t, GetPeakMemoryUsageCallback) override {}
  void RequestDXGIInfo(RequestDXGIInfoCallback) override {}
  // There is no callback in this signature, so the empty body leaves no caller waiting.
  void LoadedBlob(const gpu::GpuDiskCacheHandle&, const std::string&,
                  const std::string&) override {}
  void WakeUpGpu() override {}
  void GpuSwitched(gl::GpuPreference) override {}
  void DisplayAdded() override {}
  void DisplayRemoved() override {}
  void DisplayMetricsChanged() override {}
  void DestroyAllChannels() override {}
  void OnBackgroundCleanup() override {}
  void OnBackgrounded() override {}
  void OnForegrounded() override {}
  void OnMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel) override {}
  void GetPellisInfo(GetPellisInfoCallback) override {}
  // This and the two methods below have harmless bodies on purpose of use: a message naming them
  // can be dispatched to a subclass that does not override them, and the process keeps running.
  void Crash() override {}
  void Hang() override {}
  void ThrowJavaException() override {}
};

}  // namespace zell::wirram::test

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_TEST_NULL_GPU_SERVICE_H_

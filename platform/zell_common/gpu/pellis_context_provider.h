#ifndef ZELL_COMMON_GPU_PELLIS_CONTEXT_PROVIDER_H_
#define ZELL_COMMON_GPU_PELLIS_CONTEXT_PROVIDER_H_

#include <memory>

#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "webgpu/webgpu_cpp.h"

namespace zell {

// The display compositor's WebGPU device and the 2D library's GPU context
// over it. Made on, and used only from, one GPU thread.
class PellisContextProvider {
 public:
  // Null when no device or no context can be made.
  static std::unique_ptr<PellisContextProvider> Create();
  // Over a device made elsewhere (tests); null for a null or lost device.
  static std::unique_ptr<PellisContextProvider> CreateWithDevice(wgpu::Device device);

  PellisContextProvider(const PellisContextProvider&) = delete;
  PellisContextProvider& operator=(const PellisContextProvider&) = delete;
  ~PellisContextProvider();

  const wgpu::Device& GetDevice() const { return device_; }
  ZkxDirectContext* GetZkxContext() const { return zkx_context_.get(); }

 private:
  PellisContextProvider(wgpu::Device device, kv_sp<ZkxDirectContext> zkx_context);

  const wgpu::Device device_;
  const kv_sp<ZkxDirectContext> zkx_context_;
};

}  // namespace zell

#endif  // ZELL_COMMON_GPU_PELLIS_CONTEXT_PROVIDER_H_

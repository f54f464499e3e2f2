/*
 * Builds the provider in two steps: Create obtains an in-process device and hands it to
 * CreateWithDevice, which rejects a null or lost one and makes the 2D context over it.
 */
#include "zell_common/gpu/pellis_context_provider.h"

#include <utility>

namespace zell {

// static
std::unique_ptr<PellisContextProvider> PellisContextProvider::Create() {
  WGPUDevice device = wgpuCreateInProcessDevice();
  if (!device)
    return nullptr;
  // The wrapper takes its own reference before the creation reference is dropped; releasing first
  // could destroy the device.
  wgpu::Device held(device);
  wgpuDeviceRelease(device);
  return CreateWithDevice(std::move(held));
}

// static
std::unique_ptr<PellisContextProvider> PellisContextProvider::CreateWithDevice(
    wgpu::Device device) {
  if (!device || wgpuDeviceIsLost(device.Get()))
    return nullptr;
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakePellis(device, ZkxContextOptions());
  if (!context)
    return nullptr;
  // Calls new directly because the constructor is private and std::make_unique cannot reach it.
  return std::unique_ptr<PellisContextProvider>(
      new PellisContextProvider(std::move(device), std::move(context)));
}

PellisContextProvider::PellisContextProvider(wgpu::Device device,
                                             kv_sp<ZkxDirectContext> zkx_context)
    : device_(std::move(device)), zkx_context_(std::move(zkx_context)) {}

PellisContextProvider::~PellisContextProvider() = default;

}  // namespace zell

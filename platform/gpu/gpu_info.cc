/*
 * Holds the defaulted copy, move and destruction code of the larger GPU info structs, and the one
 * lookup with logic in it, which picks the active device out of a GPUInfo.
 */
#include "gpu/gpu_info.h"

namespace gpu {

ImageDecodeAcceleratorSupportedProfile::ImageDecodeAcceleratorSupportedProfile() = default;
ImageDecodeAcceleratorSupportedProfile::ImageDecodeAcceleratorSupportedProfile(
    const ImageDecodeAcceleratorSupportedProfile&) = default;
ImageDecodeAcceleratorSupportedProfile::ImageDecodeAcceleratorSupportedProfile(
    ImageDecodeAcceleratorSupportedProfile&&) noexcept = default;
ImageDecodeAcceleratorSupportedProfile& ImageDecodeAcceleratorSupportedProfile::operator=(
    const ImageDecodeAcceleratorSupportedProfile&) = default;
ImageDecodeAcceleratorSupportedProfile& ImageDecodeAcceleratorSupportedProfile::operator=(
    ImageDecodeAcceleratorSupportedProfile&&) noexcept = default;
ImageDecodeAcceleratorSupportedProfile::~ImageDecodeAcceleratorSupportedProfile() = default;

// Copying goes through the child map recursively, so a copied node owns a separate subtree.
DxDiagNode::DxDiagNode() = default;
DxDiagNode::DxDiagNode(const DxDiagNode&) = default;
DxDiagNode::DxDiagNode(DxDiagNode&&) noexcept = default;
DxDiagNode& DxDiagNode::operator=(const DxDiagNode&) = default;
DxDiagNode& DxDiagNode::operator=(DxDiagNode&&) noexcept = default;
DxDiagNode::~DxDiagNode() = default;

GPUInfo::GPUDevice::GPUDevice() = default;
GPUInfo::GPUDevice::GPUDevice(const GPUDevice&) = default;
// The noexcept move lets a growing std::vector<GPUDevice> move its elements, strings included,
// instead of copying them.
GPUInfo::GPUDevice::GPUDevice(GPUDevice&&) noexcept = default;
GPUInfo::GPUDevice& GPUInfo::GPUDevice::operator=(const GPUDevice&) = default;
GPUInfo::GPUDevice& GPUInfo::GPUDevice::operator=(GPUDevice&&) noexcept = default;
GPUInfo::GPUDevice::~GPUDevice() = default;

GPUInfo::GPUInfo() = default;
GPUInfo::GPUInfo(const GPUInfo&) = default;
GPUInfo::GPUInfo(GPUInfo&&) noexcept = default;
GPUInfo& GPUInfo::operator=(const GPUInfo&) = default;
GPUInfo& GPUInfo::operator=(GPUInfo&&) noexcept = default;
GPUInfo::~GPUInfo() = default;

// Returns a reference into this object, so it dangles once the GPUInfo is gone or |secondary_gpus|
// reallocates.
const GPUInfo::GPUDevice& GPUInfo::active_gpu() const {
  if (gpu.active)
    return gpu;
  // Order decides: with several active secondary devices, the one at the lowest index wins.
  for (const GPUDevice& device : secondary_gpus) {
    if (device.active)
      return device;
  }
  // No device is marked active, so callers still get a device, but its |active| is false.
  return gpu;
}

}  // namespace gpu

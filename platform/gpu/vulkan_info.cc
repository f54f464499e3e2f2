/*
 * Defines construction, copying, moving and destruction of the Vulkan report types out of line, so
 * including files call these functions instead of generating the code for the nested strings and
 * vectors themselves. Each is defaulted and works member by member.
 */
#include "gpu/vulkan_info.h"

namespace gpu {

VulkanInfo::PhysicalDevice::PhysicalDevice() = default;
VulkanInfo::PhysicalDevice::PhysicalDevice(const PhysicalDevice&) = default;
VulkanInfo::PhysicalDevice::PhysicalDevice(PhysicalDevice&&) noexcept = default;
VulkanInfo::PhysicalDevice& VulkanInfo::PhysicalDevice::operator=(const PhysicalDevice&) = default;
VulkanInfo::PhysicalDevice& VulkanInfo::PhysicalDevice::operator=(PhysicalDevice&&) noexcept =
    default;
VulkanInfo::PhysicalDevice::~PhysicalDevice() = default;

VulkanInfo::VulkanInfo() = default;
VulkanInfo::VulkanInfo(const VulkanInfo&) = default;
VulkanInfo::VulkanInfo(VulkanInfo&&) noexcept = default;
VulkanInfo& VulkanInfo::operator=(const VulkanInfo&) = default;
VulkanInfo& VulkanInfo::operator=(VulkanInfo&&) noexcept = default;
VulkanInfo::~VulkanInfo() = default;

}  // namespace gpu

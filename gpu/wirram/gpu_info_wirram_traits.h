/*
 * Carries the full GPU information record between the library's structs and the wire, from single
 * devices up to codec profiles and the Vulkan description. Getters supply the fields for sending;
 * Read fills a struct on receipt and reaches the traits of its parts through the data view, with
 * GpuInfo on top of the rest. Parts are specialised before the records that use them, since C++
 * wants an explicit specialisation declared before the first use that would instantiate it. After
 * a Read that returns false, the target may be partly filled and is not to be used.
 */
#ifndef GPU_WIRRAM_GPU_INFO_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_GPU_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "gpu/gpu_info.h"
#include "gpu/vulkan_info.h"
#include "gpu/wirram/gpu_info.wirram-shared.h"
#include "gpu/wirram/gpu_info_enum_wirram_traits.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/map_traits.h"
#include "wirra/public/cpp/bindings/string_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// The GPU information record and its parts as the GPU library holds them.
// Writers write every field; readers refuse only what a part's own reader
// refuses (a negative size, an enum value the library does not know).

namespace wirra {

namespace internal {

// The Vulkan names and descriptions come from fixed character buffers: they
// travel up to their first zero byte.
inline std::string_view UpToFirstZero(const std::string& text) {
  // The view is built from c_str(), so its length is found by scanning for a zero: a 256-character
  // string holding "abc" and then zeros gives a view of length 3, and a text without a zero is
  // taken whole. It points into text, so it must not outlive it, and a temporary must not be
  // passed.
  return std::string_view(text.c_str());
}

}  // namespace internal

// Used for the per-format answers in OverlayInfo. The bound is the library's kMaxValue, so a new
// enumerator has to move kMaxValue to be carried under its own number.
template <>
struct EnumTraits<gpu::wirram::OverlaySupport, gpu::OverlaySupport>
    : SameNumberEnumTraits<gpu::wirram::OverlaySupport,
                           gpu::OverlaySupport,
                           static_cast<int>(gpu::OverlaySupport::kMaxValue)> {};

// Shared by the decode and the encode profiles below; the two enums must number their profiles
// alike, because the number is what is kept.
template <>
struct EnumTraits<gpu::wirram::VideoCodecProfile, gpu::VideoCodecProfile>
    : SameNumberEnumTraits<gpu::wirram::VideoCodecProfile,
                           gpu::VideoCodecProfile,
                           static_cast<int>(gpu::VideoCodecProfile::kMaxValue)> {};

template <>
struct EnumTraits<gpu::wirram::ImageDecodeAcceleratorSubsampling,
                  gpu::ImageDecodeAcceleratorSubsampling>
    : SameNumberEnumTraits<gpu::wirram::ImageDecodeAcceleratorSubsampling,
                           gpu::ImageDecodeAcceleratorSubsampling,
                           static_cast<int>(gpu::ImageDecodeAcceleratorSubsampling::kMaxValue)> {};

// A decoder type the wire does not know travels as kUnknown.
template <>
struct EnumTraits<gpu::wirram::ImageDecodeAcceleratorType, gpu::ImageDecodeAcceleratorType> {
  // The fallback is chosen by name: an out-of-range number, such as -1, becomes kUnknown, whatever
  // number kUnknown has.
  static gpu::wirram::ImageDecodeAcceleratorType ToWirram(gpu::ImageDecodeAcceleratorType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v <= static_cast<int>(gpu::ImageDecodeAcceleratorType::kMaxValue)
               ? static_cast<gpu::wirram::ImageDecodeAcceleratorType>(v)
               : gpu::wirram::ImageDecodeAcceleratorType::kUnknown;
  }
  static bool FromWirram(gpu::wirram::ImageDecodeAcceleratorType input,
                         gpu::ImageDecodeAcceleratorType* out) {
    // Reading needs no fallback of its own, so it is left to the shared same-number reader with
    // the same upper bound as the writer.
    return SameNumberEnumTraits<
        gpu::wirram::ImageDecodeAcceleratorType, gpu::ImageDecodeAcceleratorType,
        static_cast<int>(gpu::ImageDecodeAcceleratorType::kMaxValue)>::FromWirram(input, out);
  }
};

template <>
struct StructTraits<gpu::wirram::LuidDataView, gpu::GpuLuid> {
  // High is signed and low unsigned, as in Windows' own LUID; with the halves swapped, the id
  // would no longer match the adapter's.
  static int32_t high(const gpu::GpuLuid& luid) { return luid.high; }
  static uint32_t low(const gpu::GpuLuid& luid) { return luid.low; }
  static bool Read(gpu::wirram::LuidDataView data, gpu::GpuLuid* out) {
    out->high = data.high();
    out->low = data.low();
    return true;
  }
};

// Serves both the main GPU and the elements of the secondary list in GpuInfo, so a change here
// affects both.
template <>
struct StructTraits<gpu::wirram::GpuDeviceDataView, gpu::GPUInfo::GPUDevice> {
  using Device = gpu::GPUInfo::GPUDevice;
  static uint32_t vendor_id(const Device& d) { return d.vendor_id; }
  static uint32_t device_id(const Device& d) { return d.device_id; }
  static uint32_t sub_sys_id(const Device& d) { return d.sub_sys_id; }
  static uint32_t revision(const Device& d) { return d.revision; }
  static bool active(const Device& d) { return d.active; }
  // The strings go out by reference into d, which has to stay alive and unchanged until they are
  // written.
  static const std::string& vendor_string(const Device& d) { return d.vendor_string; }
  static const std::string& device_string(const Device& d) { return d.device_string; }
  static const std::string& driver_vendor(const Device& d) { return d.driver_vendor; }
  static const std::string& driver_version(const Device& d) { return d.driver_version; }
  static uint32_t cuda_compute_capability_major(const Device& d) {
    return d.cuda_compute_capability_major;
  }
  static const gpu::GpuLuid& luid(const Device& d) { return d.luid; }
  // Converted by the enum traits in gpu_info_enum_wirram_traits.h, so an unknown preference is
  // sent as kDefault.
  static gl::GpuPreference gpu_preference(const Device& d) { return d.gpu_preference; }
  static bool Read(gpu::wirram::GpuDeviceDataView data, Device* out) {
    // Plain values cannot be refused and are copied first; the strings, the LUID and the
    // preference follow in a chain that stops at the first failure.
    out->vendor_id = data.vendor_id();
    out->device_id = data.device_id();
    out->sub_sys_id = data.sub_sys_id();
    out->revision = data.revision();
    out->active = data.active();
    out->cuda_compute_capability_major = data.cuda_compute_capability_major();
    return data.ReadVendorString(&out->vendor_string) &&
           data.ReadDeviceString(&out->device_string) &&
           data.ReadDriverVendor(&out->driver_vendor) &&
           data.ReadDriverVersion(&out->driver_version) && data.ReadLuid(&out->luid) &&
           data.ReadGpuPreference(&out->gpu_preference);
  }
};

// A tree: a child is itself a DxDiagNode, so these traits are used again one level down until a
// node has no children. A root with a single childless child, for example, goes through Read
// twice.
template <>
struct StructTraits<gpu::wirram::DxDiagNodeDataView, gpu::DxDiagNode> {
  static const std::map<std::string, std::string>& values(const gpu::DxDiagNode& node) {
    return node.values;
  }
  static const std::map<std::string, gpu::DxDiagNode>& children(const gpu::DxDiagNode& node) {
    return node.children;
  }
  static bool Read(gpu::wirram::DxDiagNodeDataView data, gpu::DxDiagNode* out) {
    // The node's own values are read before its children, so a refused value map ends the walk
    // before it goes deeper.
    return data.ReadValues(&out->values) && data.ReadChildren(&out->children);
  }
};

template <>
struct StructTraits<gpu::wirram::OverlayInfoDataView, gpu::OverlayInfo> {
  static bool direct_composition(const gpu::OverlayInfo& i) { return i.direct_composition; }
  static bool supports_overlays(const gpu::OverlayInfo& i) { return i.supports_overlays; }
  static gpu::OverlaySupport yuy2_overlay_support(const gpu::OverlayInfo& i) {
    return i.yuy2_overlay_support;
  }
  static gpu::OverlaySupport nv12_overlay_support(const gpu::OverlayInfo& i) {
    return i.nv12_overlay_support;
  }
  static gpu::OverlaySupport bgra8_overlay_support(const gpu::OverlayInfo& i) {
    return i.bgra8_overlay_support;
  }
  static gpu::OverlaySupport rgb10a2_overlay_support(const gpu::OverlayInfo& i) {
    return i.rgb10a2_overlay_support;
  }
  static bool Read(gpu::wirram::OverlayInfoDataView data, gpu::OverlayInfo* out) {
    out->direct_composition = data.direct_composition();
    out->supports_overlays = data.supports_overlays();
    // A refused level stops the chain: if NV12 is refused, the YUY2 level is new, while the BGRA8
    // and RGB10A2 levels keep what out held before.
    return data.ReadYuy2OverlaySupport(&out->yuy2_overlay_support) &&
           data.ReadNv12OverlaySupport(&out->nv12_overlay_support) &&
           data.ReadBgra8OverlaySupport(&out->bgra8_overlay_support) &&
           data.ReadRgb10a2OverlaySupport(&out->rgb10a2_overlay_support);
  }
};

template <>
struct StructTraits<gpu::wirram::VideoDecodeAcceleratorSupportedProfileDataView,
                    gpu::VideoDecodeAcceleratorSupportedProfile> {
  using Profile = gpu::VideoDecodeAcceleratorSupportedProfile;
  static gpu::VideoCodecProfile profile(const Profile& p) { return p.profile; }
  static const gfx::Size& max_resolution(const Profile& p) { return p.max_resolution; }
  static const gfx::Size& min_resolution(const Profile& p) { return p.min_resolution; }
  static bool encrypted_only(const Profile& p) { return p.encrypted_only; }
  static bool Read(gpu::wirram::VideoDecodeAcceleratorSupportedProfileDataView data, Profile* out) {
    out->encrypted_only = data.encrypted_only();
    // Fields are read by name, so taking the maximum before the minimum matters only for which
    // failure is met first.
    return data.ReadProfile(&out->profile) && data.ReadMaxResolution(&out->max_resolution) &&
           data.ReadMinResolution(&out->min_resolution);
  }
};

template <>
struct StructTraits<gpu::wirram::VideoEncodeAcceleratorSupportedProfileDataView,
                    gpu::VideoEncodeAcceleratorSupportedProfile> {
  using Profile = gpu::VideoEncodeAcceleratorSupportedProfile;
  static gpu::VideoCodecProfile profile(const Profile& p) { return p.profile; }
  static const gfx::Size& min_resolution(const Profile& p) { return p.min_resolution; }
  static const gfx::Size& max_resolution(const Profile& p) { return p.max_resolution; }
  // The frame rate is a fraction kept in two integers so that it stays exact: 30000 over 1001 is
  // sent as those two numbers, not as a rounded 29.97.
  static uint32_t max_framerate_numerator(const Profile& p) { return p.max_framerate_numerator; }
  static uint32_t max_framerate_denominator(const Profile& p) {
    return p.max_framerate_denominator;
  }
  static bool Read(gpu::wirram::VideoEncodeAcceleratorSupportedProfileDataView data, Profile* out) {
    out->max_framerate_numerator = data.max_framerate_numerator();
    out->max_framerate_denominator = data.max_framerate_denominator();
    return data.ReadProfile(&out->profile) && data.ReadMinResolution(&out->min_resolution) &&
           data.ReadMaxResolution(&out->max_resolution);
  }
};

template <>
struct StructTraits<gpu::wirram::ImageDecodeAcceleratorSupportedProfileDataView,
                    gpu::ImageDecodeAcceleratorSupportedProfile> {
  using Profile = gpu::ImageDecodeAcceleratorSupportedProfile;
  // Goes through the ImageDecodeAcceleratorType traits above, so an unknown type is sent as
  // kUnknown.
  static gpu::ImageDecodeAcceleratorType image_type(const Profile& p) { return p.image_type; }
  static const gfx::Size& min_encoded_dimensions(const Profile& p) {
    return p.min_encoded_dimensions;
  }
  static const gfx::Size& max_encoded_dimensions(const Profile& p) {
    return p.max_encoded_dimensions;
  }
  static const std::vector<gpu::ImageDecodeAcceleratorSubsampling>& subsamplings(const Profile& p) {
    return p.subsamplings;
  }
  static bool Read(gpu::wirram::ImageDecodeAcceleratorSupportedProfileDataView data, Profile* out) {
    return data.ReadImageType(&out->image_type) &&
           data.ReadMinEncodedDimensions(&out->min_encoded_dimensions) &&
           data.ReadMaxEncodedDimensions(&out->max_encoded_dimensions) &&
           data.ReadSubsamplings(&out->subsamplings);
  }
};

template <>
struct StructTraits<gpu::wirram::VkExtensionPropertiesDataView, gpu::VulkanInfo::Extension> {
  // Cut at the first zero, so padding from a fixed-size name buffer does not reach the wire; the
  // view points into e.name.
  static std::string_view extension_name(const gpu::VulkanInfo::Extension& e) {
    return internal::UpToFirstZero(e.name);
  }
  static uint32_t spec_version(const gpu::VulkanInfo::Extension& e) { return e.spec_version; }
  static bool Read(gpu::wirram::VkExtensionPropertiesDataView data,
                   gpu::VulkanInfo::Extension* out) {
    out->spec_version = data.spec_version();
    // The text arrives already cut, so a name that was padded when sent comes back shorter: the
    // contents up to the zero are the same, the std::string length is not.
    return data.ReadExtensionName(&out->name);
  }
};

template <>
struct StructTraits<gpu::wirram::VkLayerPropertiesDataView, gpu::VulkanInfo::Layer> {
  using Layer = gpu::VulkanInfo::Layer;
  static std::string_view layer_name(const Layer& l) { return internal::UpToFirstZero(l.name); }
  static uint32_t spec_version(const Layer& l) { return l.spec_version; }
  static uint32_t implementation_version(const Layer& l) { return l.implementation_version; }
  static std::string_view description(const Layer& l) {
    return internal::UpToFirstZero(l.description);
  }
  static bool Read(gpu::wirram::VkLayerPropertiesDataView data, Layer* out) {
    // Both versions are stored before the texts are tried, so they change even when Read returns
    // false.
    out->spec_version = data.spec_version();
    out->implementation_version = data.implementation_version();
    return data.ReadLayerName(&out->name) && data.ReadDescription(&out->description);
  }
};

// Getters and reader are both generated from the list macro NV_GPU_VULKAN_LIMITS, which applies
// its first argument to the scalar limits and its second to the arrays. A limit added to the list
// is thereby sent and read together, provided the wire struct has a field of that name.
template <>
struct StructTraits<gpu::wirram::VkPhysicalDeviceLimitsDataView, gpu::VulkanPhysicalDeviceLimits> {
  using Limits = gpu::VulkanPhysicalDeviceLimits;
// Defines the getter for a scalar limit, named after the field: a list entry (uint32_t, foo) would
// become a static uint32_t foo(const Limits& l) that returns l.foo.
#define NV_GPU_VULKAN_SCALAR(type, name) \
  static type name(const Limits& l) {    \
    return l.name;                       \
  }
// Arrays are returned by reference with their length in the type, so a count that differs from the
// field's does not compile. Name is unused here but has to be accepted, as an array entry passes
// four arguments.
#define NV_GPU_VULKAN_ARRAY(type, count, name, Name)            \
  static const std::array<type, count>& name(const Limits& l) { \
    return l.name;                                              \
  }
  // Expands to the getters. The helper macros are undefined right after, since Read gives the same
  // names other bodies.
  NV_GPU_VULKAN_LIMITS(NV_GPU_VULKAN_SCALAR, NV_GPU_VULKAN_ARRAY)
#undef NV_GPU_VULKAN_ARRAY
#undef NV_GPU_VULKAN_SCALAR

  static bool Read(gpu::wirram::VkPhysicalDeviceLimitsDataView data, Limits* out) {
    // The expansion yields separate statements, not one expression, so the results of the array
    // reads are gathered in a variable instead of an && chain.
    bool ok = true;
#define NV_GPU_VULKAN_SCALAR(type, name) out->name = data.name();
// Name is pasted onto Read: an entry with name foo and Name Foo becomes ok = ok &&
// data.ReadFoo(&out->foo). After one failure ok stays false and later arrays are not read, while
// scalars are still copied.
#define NV_GPU_VULKAN_ARRAY(type, count, name, Name) ok = ok && data.Read##Name(&out->name);
    NV_GPU_VULKAN_LIMITS(NV_GPU_VULKAN_SCALAR, NV_GPU_VULKAN_ARRAY)
#undef NV_GPU_VULKAN_ARRAY
#undef NV_GPU_VULKAN_SCALAR
    return ok;
  }
};

// The same list technique with one-argument entries, as these properties are plain flags.
template <>
struct StructTraits<gpu::wirram::VkPhysicalDeviceSparsePropertiesDataView,
                    gpu::VulkanPhysicalDeviceSparseProperties> {
  using Sparse = gpu::VulkanPhysicalDeviceSparseProperties;
#define NV_GPU_VULKAN_BOOL(name)      \
  static bool name(const Sparse& s) { \
    return s.name;                    \
  }
  NV_GPU_VULKAN_SPARSE_PROPERTIES(NV_GPU_VULKAN_BOOL)
#undef NV_GPU_VULKAN_BOOL
  static bool Read(gpu::wirram::VkPhysicalDeviceSparsePropertiesDataView data, Sparse* out) {
// The macro now stands for an assignment, where above it stood for a getter; undefining it in
// between keeps the redefinition legal.
#define NV_GPU_VULKAN_BOOL(name) out->name = data.name();
    NV_GPU_VULKAN_SPARSE_PROPERTIES(NV_GPU_VULKAN_BOOL)
#undef NV_GPU_VULKAN_BOOL
    return true;
  }
};

// The getters and Read both expand NV_GPU_VULKAN_FEATURES, so a feature cannot be sent and then
// forgotten when reading. An entry without a field of the same name in the data view does not
// compile.
template <>
struct StructTraits<gpu::wirram::VkPhysicalDeviceFeaturesDataView,
                    gpu::VulkanPhysicalDeviceFeatures> {
  using Features = gpu::VulkanPhysicalDeviceFeatures;
#define NV_GPU_VULKAN_BOOL(name)        \
  static bool name(const Features& f) { \
    return f.name;                      \
  }
  NV_GPU_VULKAN_FEATURES(NV_GPU_VULKAN_BOOL)
#undef NV_GPU_VULKAN_BOOL
  static bool Read(gpu::wirram::VkPhysicalDeviceFeaturesDataView data, Features* out) {
#define NV_GPU_VULKAN_BOOL(name) out->name = data.name();
    // Plain flags have no value that could be refused, so Read ends in a constant true.
    NV_GPU_VULKAN_FEATURES(NV_GPU_VULKAN_BOOL)
#undef NV_GPU_VULKAN_BOOL
    return true;
  }
};

// Vulkan's device types 0 to 4 travel as they are, any other as -1.
template <>
struct StructTraits<gpu::wirram::VkPhysicalDevicePropertiesDataView,
                    gpu::VulkanPhysicalDeviceProperties> {
  using Properties = gpu::VulkanPhysicalDeviceProperties;
  static uint32_t api_version(const Properties& p) { return p.api_version; }
  static uint32_t driver_version(const Properties& p) { return p.driver_version; }
  static uint32_t vendor_id(const Properties& p) { return p.vendor_id; }
  static uint32_t device_id(const Properties& p) { return p.device_id; }
  // For example, 2 is sent as 2, while 5 or a larger number is sent as -1; a stored -1 stays -1,
  // so sending a received record again changes nothing.
  static int32_t device_type(const Properties& p) {
    return p.device_type >= 0 && p.device_type <= 4 ? p.device_type : -1;
  }
  static std::string_view device_name(const Properties& p) {
    return internal::UpToFirstZero(p.device_name);
  }
  // Binary data, so it keeps its 16 bytes, zeros included, unlike the name, which ends at its
  // first zero.
  static const std::array<uint8_t, 16>& pipeline_cache_uuid(const Properties& p) {
    return p.pipeline_cache_uuid;
  }
  static const gpu::VulkanPhysicalDeviceLimits& limits(const Properties& p) { return p.limits; }
  static const gpu::VulkanPhysicalDeviceSparseProperties& sparse_properties(const Properties& p) {
    return p.sparse_properties;
  }
  static bool Read(gpu::wirram::VkPhysicalDevicePropertiesDataView data, Properties* out) {
    out->api_version = data.api_version();
    out->driver_version = data.driver_version();
    out->vendor_id = data.vendor_id();
    out->device_id = data.device_id();
    // Taken as sent: the mapping to -1 is done by the writer, so -1 is a value that users of the
    // record must expect here.
    out->device_type = data.device_type();
    // Limits and sparse properties are read by their own traits; a refused array inside the limits
    // makes the whole properties record fail.
    return data.ReadDeviceName(&out->device_name) &&
           data.ReadPipelineCacheUuid(&out->pipeline_cache_uuid) && data.ReadLimits(&out->limits) &&
           data.ReadSparseProperties(&out->sparse_properties);
  }
};

template <>
struct StructTraits<gpu::wirram::VkExtent3DDataView, gpu::VulkanExtent3D> {
  static uint32_t width(const gpu::VulkanExtent3D& e) { return e.width; }
  static uint32_t height(const gpu::VulkanExtent3D& e) { return e.height; }
  static uint32_t depth(const gpu::VulkanExtent3D& e) { return e.depth; }
  static bool Read(gpu::wirram::VkExtent3DDataView data, gpu::VulkanExtent3D* out) {
    out->width = data.width();
    out->height = data.height();
    out->depth = data.depth();
    return true;
  }
};

template <>
struct StructTraits<gpu::wirram::VkQueueFamilyPropertiesDataView,
                    gpu::VulkanQueueFamilyProperties> {
  using Family = gpu::VulkanQueueFamilyProperties;
  // A bit mask sent as a raw number, so flag bits the library has no name for survive the trip.
  static uint32_t queue_flags(const Family& f) { return f.queue_flags; }
  static uint32_t queue_count(const Family& f) { return f.queue_count; }
  static uint32_t timestamp_valid_bits(const Family& f) { return f.timestamp_valid_bits; }
  static const gpu::VulkanExtent3D& min_image_transfer_granularity(const Family& f) {
    return f.min_image_transfer_granularity;
  }
  static bool Read(gpu::wirram::VkQueueFamilyPropertiesDataView data, Family* out) {
    out->queue_flags = data.queue_flags();
    out->queue_count = data.queue_count();
    out->timestamp_valid_bits = data.timestamp_valid_bits();
    return data.ReadMinImageTransferGranularity(&out->min_image_transfer_granularity);
  }
};

template <>
struct StructTraits<gpu::wirram::VulkanPhysicalDeviceInfoDataView,
                    gpu::VulkanInfo::PhysicalDevice> {
  using Device = gpu::VulkanInfo::PhysicalDevice;
  static const gpu::VulkanPhysicalDeviceProperties& properties(const Device& d) {
    return d.properties;
  }
  static const std::vector<gpu::VulkanInfo::Extension>& extensions(const Device& d) {
    return d.extensions;
  }
  static const gpu::VulkanPhysicalDeviceFeatures& features(const Device& d) { return d.features; }
  // Held beside features rather than inside it, so it needs its own getter and its own line in
  // Read.
  static bool feature_sampler_ycbcr_conversion(const Device& d) {
    return d.feature_sampler_ycbcr_conversion;
  }
  static bool feature_protected_memory(const Device& d) { return d.feature_protected_memory; }
  static const std::vector<gpu::VulkanQueueFamilyProperties>& queue_families(const Device& d) {
    return d.queue_families;
  }
  static bool Read(gpu::wirram::VulkanPhysicalDeviceInfoDataView data, Device* out) {
    out->feature_sampler_ycbcr_conversion = data.feature_sampler_ycbcr_conversion();
    out->feature_protected_memory = data.feature_protected_memory();
    return data.ReadProperties(&out->properties) && data.ReadExtensions(&out->extensions) &&
           data.ReadFeatures(&out->features) && data.ReadQueueFamilies(&out->queue_families);
  }
};

template <>
struct StructTraits<gpu::wirram::VulkanInfoDataView, gpu::VulkanInfo> {
  static uint32_t api_version(const gpu::VulkanInfo& v) { return v.api_version; }
  static uint32_t used_api_version(const gpu::VulkanInfo& v) { return v.used_api_version; }
  static const std::vector<gpu::VulkanInfo::Extension>& instance_extensions(
      const gpu::VulkanInfo& v) {
    return v.instance_extensions;
  }
  // Plain names, without the version that instance_extensions carries, and sent whole rather than
  // through UpToFirstZero.
  static const std::vector<std::string>& enabled_instance_extensions(const gpu::VulkanInfo& v) {
    return v.enabled_instance_extensions;
  }
  static const std::vector<gpu::VulkanInfo::Layer>& instance_layers(const gpu::VulkanInfo& v) {
    return v.instance_layers;
  }
  static const std::vector<gpu::VulkanInfo::PhysicalDevice>& physical_devices(
      const gpu::VulkanInfo& v) {
    return v.physical_devices;
  }
  static bool Read(gpu::wirram::VulkanInfoDataView data, gpu::VulkanInfo* out) {
    out->api_version = data.api_version();
    out->used_api_version = data.used_api_version();
    // A refusal deep down, say in the limits of one physical device, comes up as false through the
    // nested Reads to this chain.
    return data.ReadInstanceExtensions(&out->instance_extensions) &&
           data.ReadEnabledInstanceExtensions(&out->enabled_instance_extensions) &&
           data.ReadInstanceLayers(&out->instance_layers) &&
           data.ReadPhysicalDevices(&out->physical_devices);
  }
};

template <>
struct StructTraits<gpu::wirram::GpuInfoDataView, gpu::GPUInfo> {
  using Info = gpu::GPUInfo;
  // A TimeDelta is no plain wire number, so although it is returned by value here, Read gets it in
  // the chain and not among the plain copies.
  static base::TimeDelta initialization_time(const Info& i) { return i.initialization_time; }
  static bool optimus(const Info& i) { return i.optimus; }
  static bool amd_switchable(const Info& i) { return i.amd_switchable; }
  static const Info::GPUDevice& gpu(const Info& i) { return i.gpu; }
  static const std::vector<Info::GPUDevice>& secondary_gpus(const Info& i) {
    return i.secondary_gpus;
  }
// Shortens the run of identical string getters that follows; the wire field, the getter and the
// member share the one name passed in.
#define NV_GPU_INFO_STRING(name)                  \
  static const std::string& name(const Info& i) { \
    return i.name;                                \
  }
  NV_GPU_INFO_STRING(pixel_shader_version)
  NV_GPU_INFO_STRING(vertex_shader_version)
  NV_GPU_INFO_STRING(max_msaa_samples)
  NV_GPU_INFO_STRING(machine_model_name)
  NV_GPU_INFO_STRING(machine_model_version)
  NV_GPU_INFO_STRING(gl_version)
  NV_GPU_INFO_STRING(gl_vendor)
  NV_GPU_INFO_STRING(gl_renderer)
  NV_GPU_INFO_STRING(gl_extensions)
  NV_GPU_INFO_STRING(gl_ws_vendor)
  NV_GPU_INFO_STRING(gl_ws_version)
  NV_GPU_INFO_STRING(gl_ws_extensions)
  NV_GPU_INFO_STRING(direct_rendering_version)
#undef NV_GPU_INFO_STRING
  static uint32_t gl_reset_notification_strategy(const Info& i) {
    return i.gl_reset_notification_strategy;
  }
  static bool software_rendering(const Info& i) {
    return i.software_rendering;
  }
  static bool sandboxed(const Info& i) {
    return i.sandboxed;
  }
  static bool in_process_gpu(const Info& i) {
    return i.in_process_gpu;
  }
  static bool passthrough_cmd_decoder(const Info& i) {
    return i.passthrough_cmd_decoder;
  }
  static bool can_support_threaded_texture_mailbox(const Info& i) {
    return i.can_support_threaded_texture_mailbox;
  }
  static const gpu::DxDiagNode& dx_diagnostics(const Info& i) {
    return i.dx_diagnostics;
  }
  // Sent as a bare number, unlike the Direct3D 11 level in the device performance record, which is
  // an enum; an unknown level therefore arrives unchanged.
  static uint32_t d3d12_feature_level(const Info& i) {
    return i.d3d12_feature_level;
  }
  static uint32_t vulkan_version(const Info& i) {
    return i.vulkan_version;
  }
  static const gpu::OverlayInfo& overlay_info(const Info& i) {
    return i.overlay_info;
  }
  static bool shared_image_d3d(const Info& i) {
    return i.shared_image_d3d;
  }
  static const std::vector<gpu::VideoDecodeAcceleratorSupportedProfile>&
  video_decode_accelerator_supported_profiles(const Info& i) {
    return i.video_decode_accelerator_supported_profiles;
  }
  static const std::vector<gpu::VideoEncodeAcceleratorSupportedProfile>&
  video_encode_accelerator_supported_profiles(const Info& i) {
    return i.video_encode_accelerator_supported_profiles;
  }
  static bool jpeg_decode_accelerator_supported(const Info& i) {
    return i.jpeg_decode_accelerator_supported;
  }
  static const std::vector<gpu::ImageDecodeAcceleratorSupportedProfile>&
  image_decode_accelerator_supported_profiles(const Info& i) {
    return i.image_decode_accelerator_supported_profiles;
  }
  static bool subpixel_font_rendering(const Info& i) {
    return i.subpixel_font_rendering;
  }
  static uint32_t visibility_callback_call_count(const Info& i) {
    return i.visibility_callback_call_count;
  }
  // The optional is passed on as it is, so a record without Vulkan information remains distinct
  // from one whose VulkanInfo has default values.
  static const std::optional<gpu::VulkanInfo>& vulkan_info(const Info& i) {
    return i.vulkan_info;
  }

  static bool Read(gpu::wirram::GpuInfoDataView data, Info* out) {
    // These plain values cannot be refused. A field added to the record needs a line here or in
    // the chain below as well as a getter above, or it keeps its old value on reading.
    out->optimus = data.optimus();
    out->amd_switchable = data.amd_switchable();
    out->gl_reset_notification_strategy = data.gl_reset_notification_strategy();
    out->software_rendering = data.software_rendering();
    out->sandboxed = data.sandboxed();
    out->in_process_gpu = data.in_process_gpu();
    out->passthrough_cmd_decoder = data.passthrough_cmd_decoder();
    out->can_support_threaded_texture_mailbox = data.can_support_threaded_texture_mailbox();
    out->d3d12_feature_level = data.d3d12_feature_level();
    out->vulkan_version = data.vulkan_version();
    out->shared_image_d3d = data.shared_image_d3d();
    out->jpeg_decode_accelerator_supported = data.jpeg_decode_accelerator_supported();
    out->subpixel_font_rendering = data.subpixel_font_rendering();
    out->visibility_callback_call_count = data.visibility_callback_call_count();
    // The chain runs left to right and ends at the first refusal. A negative size in a video
    // decode profile, for instance, leaves the encode and image profiles and vulkan_info unread,
    // while the flags, the devices and the strings are already in out.
    return data.ReadInitializationTime(&out->initialization_time) && data.ReadGpu(&out->gpu) &&
           data.ReadSecondaryGpus(&out->secondary_gpus) &&
           data.ReadPixelShaderVersion(&out->pixel_shader_version) &&
           data.ReadVertexShaderVersion(&out->vertex_shader_version) &&
           data.ReadMaxMsaaSamples(&out->max_msaa_samples) &&
           data.ReadMachineModelName(&out->machine_model_name) &&
           data.ReadMachineModelVersion(&out->machine_model_version) &&
           data.ReadGlVersion(&out->gl_version) && data.ReadGlVendor(&out->gl_vendor) &&
           data.ReadGlRenderer(&out->gl_renderer) && data.ReadGlExtensions(&out->gl_extensions) &&
           data.ReadGlWsVendor(&out->gl_ws_vendor) && data.ReadGlWsVersion(&out->gl_ws_version) &&
           data.ReadGlWsExtensions(&out->gl_ws_extensions) &&
           data.ReadDirectRenderingVersion(&out->direct_rendering_version) &&
           data.ReadDxDiagnostics(&out->dx_diagnostics) &&
           data.ReadOverlayInfo(&out->overlay_info) &&
           data.ReadVideoDecodeAcceleratorSupportedProfiles(
               &out->video_decode_accelerator_supported_profiles) &&
           data.ReadVideoEncodeAcceleratorSupportedProfiles(
               &out->video_encode_accelerator_supported_profiles) &&
           data.ReadImageDecodeAcceleratorSupportedProfiles(
               &out->image_decode_accelerator_supported_profiles) &&
           data.ReadVulkanInfo(&out->vulkan_info);
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_GPU_INFO_WIRRAM_TRAITS_H_

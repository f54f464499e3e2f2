/*
 * Value types that describe a machine's GPUs: the devices, their overlay, video and image decoding
 * abilities, the GL strings and a diagnostics tree, gathered in one GPUInfo. Copying a GPUInfo
 * copies its device list, profile lists and tree as well, and the defaulted comparisons look at
 * the whole content. Scalars start at zero, false or an unknown marker, so a field that was not
 * filled in looks the same as one that really has that value. The enums fix both their width and
 * their numbers, which must stay stable wherever they are passed on as integers.
 */
#ifndef GPU_GPU_INFO_H_
#define GPU_GPU_INFO_H_

#include <stdint.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "gpu/vulkan_info.h"

namespace gl {

// Which GPU of a machine with several a context asks for.
enum class GpuPreference : int32_t {
  // Distinct from kDefault: this is the value a GPUDevice starts with, before a preference is
  // assigned.
  kNone = 0,
  kDefault = 1,
  kLowPower = 2,
  kHighPerformance = 3,
  // An alias of the last enumerator, so it must move along when a value is added.
  kMaxValue = kHighPerformance,
};

}  // namespace gl

namespace gpu {

// Hardware overlay support of one pixel format.
enum class OverlaySupport : int32_t {
  kNone = 0,
  kDirect = 1,
  kScaling = 2,
  kSoftware = 3,
  kMaxValue = kSoftware,
};

// Overlay abilities of the display path. Support is recorded per pixel format, because a device
// may scale one format in an overlay and not take another at all.
struct OverlayInfo {
  friend bool operator==(const OverlayInfo&, const OverlayInfo&) = default;

  bool direct_composition = false;
  bool supports_overlays = false;
  OverlaySupport yuy2_overlay_support = OverlaySupport::kNone;
  OverlaySupport nv12_overlay_support = OverlaySupport::kNone;
  OverlaySupport bgra8_overlay_support = OverlaySupport::kNone;
  OverlaySupport rgb10a2_overlay_support = OverlaySupport::kNone;
};

// Video codec profiles that accelerators report, numbered as they travel.
enum class VideoCodecProfile : int32_t {
  VIDEO_CODEC_PROFILE_UNKNOWN = 0,
  H264PROFILE_BASELINE = 1,
  H264PROFILE_MAIN = 2,
  H264PROFILE_EXTENDED = 3,
  H264PROFILE_HIGH = 4,
  H264PROFILE_HIGH10PROFILE = 5,
  H264PROFILE_HIGH422PROFILE = 6,
  H264PROFILE_HIGH444PREDICTIVEPROFILE = 7,
  H264PROFILE_SCALABLEBASELINE = 8,
  H264PROFILE_SCALABLEHIGH = 9,
  H264PROFILE_STEREOHIGH = 10,
  H264PROFILE_MULTIVIEWHIGH = 11,
  VP8PROFILE_ANY = 12,
  VP9PROFILE_PROFILE0 = 13,
  VP9PROFILE_PROFILE1 = 14,
  VP9PROFILE_PROFILE2 = 15,
  VP9PROFILE_PROFILE3 = 16,
  HEVCPROFILE_MAIN = 17,
  HEVCPROFILE_MAIN10 = 18,
  HEVCPROFILE_MAIN_STILL_PICTURE = 19,
  DOLBYVISION_PROFILE0 = 20,
  DOLBYVISION_PROFILE4 = 21,
  DOLBYVISION_PROFILE5 = 22,
  DOLBYVISION_PROFILE7 = 23,
  THEORAPROFILE_ANY = 24,
  AV1PROFILE_PROFILE_MAIN = 25,
  AV1PROFILE_PROFILE_HIGH = 26,
  AV1PROFILE_PROFILE_PRO = 27,
  // Numbers follow the order of addition, not the codec family: Dolby Vision 8 and 9 come after
  // AV1, and more HEVC profiles after those. A range test from the first to the last profile of a
  // family would therefore catch other codecs; 17 to 37 covers HEVC but also Dolby Vision, Theora
  // and AV1.
  DOLBYVISION_PROFILE8 = 28,
  DOLBYVISION_PROFILE9 = 29,
  HEVCPROFILE_REXT = 30,
  HEVCPROFILE_HIGH_THROUGHPUT = 31,
  HEVCPROFILE_MULTIVIEW_MAIN = 32,
  HEVCPROFILE_SCALABLE_MAIN = 33,
  HEVCPROFILE_3D_MAIN = 34,
  HEVCPROFILE_SCREEN_EXTENDED = 35,
  HEVCPROFILE_SCALABLE_REXT = 36,
  HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED = 37,
  // Must name the highest number in use, or a range check against it would reject the newer
  // profiles.
  kMaxValue = HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED,
};

// One profile a decoder accepts, with its resolution limits. The maximum comes before the minimum
// here, the reverse of the encoder struct below, so a positional initializer carried over from one
// to the other would compile and swap the limits.
struct VideoDecodeAcceleratorSupportedProfile {
  friend bool operator==(const VideoDecodeAcceleratorSupportedProfile&,
                         const VideoDecodeAcceleratorSupportedProfile&) = default;

  VideoCodecProfile profile = VideoCodecProfile::VIDEO_CODEC_PROFILE_UNKNOWN;
  gfx::Size max_resolution;
  gfx::Size min_resolution;
  bool encrypted_only = false;
};

struct VideoEncodeAcceleratorSupportedProfile {
  friend bool operator==(const VideoEncodeAcceleratorSupportedProfile&,
                         const VideoEncodeAcceleratorSupportedProfile&) = default;

  VideoCodecProfile profile = VideoCodecProfile::VIDEO_CODEC_PROFILE_UNKNOWN;
  gfx::Size min_resolution;
  gfx::Size max_resolution;
  // The frame rate limit is a fraction, which keeps rates such as 30000/1001 (about 29.97) exact.
  // Both parts default to 0, so test the denominator before dividing.
  uint32_t max_framerate_numerator = 0;
  uint32_t max_framerate_denominator = 0;
};

// Unlike in VideoCodecProfile, the unknown value is not 0: a zeroed integer reads as kJpeg, which
// is why the profile struct below sets kUnknown explicitly.
enum class ImageDecodeAcceleratorType : int32_t {
  kJpeg = 0,
  kWebP = 1,
  kUnknown = 2,
  kMaxValue = kUnknown,
};

// Chroma layouts of an encoded image. For 4x4 pixels each chroma plane has 2x2 samples in 4:2:0,
// 2x4 (width by height) in 4:2:2 and 4x4 in 4:4:4.
enum class ImageDecodeAcceleratorSubsampling : int32_t {
  k420 = 0,
  k422 = 1,
  k444 = 2,
  kMaxValue = k444,
};

// One image format a decoder accepts, with the range of encoded sizes and the chroma layouts it
// takes.
struct ImageDecodeAcceleratorSupportedProfile {
  ImageDecodeAcceleratorSupportedProfile();
  ImageDecodeAcceleratorSupportedProfile(const ImageDecodeAcceleratorSupportedProfile&);
  ImageDecodeAcceleratorSupportedProfile(ImageDecodeAcceleratorSupportedProfile&&) noexcept;
  ImageDecodeAcceleratorSupportedProfile& operator=(
      const ImageDecodeAcceleratorSupportedProfile&);
  ImageDecodeAcceleratorSupportedProfile& operator=(
      ImageDecodeAcceleratorSupportedProfile&&) noexcept;
  ~ImageDecodeAcceleratorSupportedProfile();

  friend bool operator==(const ImageDecodeAcceleratorSupportedProfile&,
                         const ImageDecodeAcceleratorSupportedProfile&) = default;

  ImageDecodeAcceleratorType image_type = ImageDecodeAcceleratorType::kUnknown;
  gfx::Size min_encoded_dimensions;
  gfx::Size max_encoded_dimensions;
  // Compared as a sequence: the same layouts in another order make two profiles unequal.
  std::vector<ImageDecodeAcceleratorSubsampling> subsamplings;
};

// A DirectX diagnostics tree: values and child nodes by name.
struct DxDiagNode {
  DxDiagNode();
  DxDiagNode(const DxDiagNode&);
  DxDiagNode(DxDiagNode&&) noexcept;
  DxDiagNode& operator=(const DxDiagNode&);
  DxDiagNode& operator=(DxDiagNode&&) noexcept;
  ~DxDiagNode();

  // Looks only at this node's own maps, so a node whose single child is itself empty does not
  // count as empty.
  bool IsEmpty() const { return values.empty() && children.empty(); }

  friend bool operator==(const DxDiagNode&, const DxDiagNode&) = default;

  std::map<std::string, std::string> values;
  // Children are held by value, so the tree cannot contain cycles or shared nodes, and destroying
  // a node destroys everything below it.
  std::map<std::string, DxDiagNode> children;
};

// A Windows adapter's locally unique identifier.
struct GpuLuid {
  friend bool operator==(const GpuLuid&, const GpuLuid&) = default;
  // The upper half is signed and the lower unsigned, as in the Windows LUID. To join them, widen
  // the upper half before shifting: high 1 and low 2 give 4294967298.
  int32_t high = 0;
  uint32_t low = 0;
};

// What the GPU process knows about the machine's GPUs and its GL context.
struct GPUInfo {
  struct GPUDevice {
    GPUDevice();
    GPUDevice(const GPUDevice&);
    GPUDevice(GPUDevice&&) noexcept;
    GPUDevice& operator=(const GPUDevice&);
    GPUDevice& operator=(GPUDevice&&) noexcept;
    ~GPUDevice();

    friend bool operator==(const GPUDevice&, const GPUDevice&) = default;

    uint32_t vendor_id = 0;
    uint32_t device_id = 0;
    uint32_t revision = 0;
    uint32_t sub_sys_id = 0;
    // Read by active_gpu(). Nothing here enforces that only one device has it set.
    bool active = false;
    std::string vendor_string;
    std::string device_string;
    std::string driver_vendor;
    std::string driver_version;
    uint32_t cuda_compute_capability_major = 0;
    GpuLuid luid;
    gl::GpuPreference gpu_preference = gl::GpuPreference::kNone;
  };

  GPUInfo();
  GPUInfo(const GPUInfo&);
  GPUInfo(GPUInfo&&) noexcept;
  GPUInfo& operator=(const GPUInfo&);
  GPUInfo& operator=(GPUInfo&&) noexcept;
  ~GPUInfo();

  // The active device: |gpu| when it is active, else the first active
  // secondary one, else |gpu|.
  const GPUDevice& active_gpu() const;

  // Covers every member, |initialization_time| included, so two descriptions of the same machine
  // can differ by timing alone. A new member joins the comparison automatically and needs an
  // operator== of its own.
  friend bool operator==(const GPUInfo&, const GPUInfo&) = default;

  base::TimeDelta initialization_time;
  bool optimus = false;
  bool amd_switchable = false;
  GPUDevice gpu;
  // The order matters to active_gpu(), which takes the first active entry.
  std::vector<GPUDevice> secondary_gpus;
  std::string pixel_shader_version;
  std::string vertex_shader_version;
  // Kept as text, unlike the numeric limits, so it has to be parsed before it is compared as a
  // number.
  std::string max_msaa_samples;
  std::string machine_model_name;
  std::string machine_model_version;
  std::string gl_version;
  std::string gl_vendor;
  std::string gl_renderer;
  std::string gl_extensions;
  std::string gl_ws_vendor;
  std::string gl_ws_version;
  std::string gl_ws_extensions;
  uint32_t gl_reset_notification_strategy = 0;
  bool software_rendering = false;
  std::string direct_rendering_version;
  bool sandboxed = false;
  bool in_process_gpu = false;
  bool passthrough_cmd_decoder = false;
  bool can_support_threaded_texture_mailbox = false;
  DxDiagNode dx_diagnostics;
  uint32_t d3d12_feature_level = 0;
  uint32_t vulkan_version = 0;
  OverlayInfo overlay_info;
  bool shared_image_d3d = false;
  std::vector<VideoDecodeAcceleratorSupportedProfile>
      video_decode_accelerator_supported_profiles;
  std::vector<VideoEncodeAcceleratorSupportedProfile>
      video_encode_accelerator_supported_profiles;
  bool jpeg_decode_accelerator_supported = false;
  std::vector<ImageDecodeAcceleratorSupportedProfile>
      image_decode_accelerator_supported_profiles;
  bool subpixel_font_rendering = false;
  uint32_t visibility_callback_call_count = 0;
  // Unset is different from a default VulkanInfo: the two compare unequal, so absence of Vulkan
  // data stays visible.
  std::optional<VulkanInfo> vulkan_info;
};

}  // namespace gpu

#endif  // GPU_GPU_INFO_H_

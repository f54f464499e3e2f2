#ifndef GPU_GPU_PREFERENCES_H_
#define GPU_GPU_PREFERENCES_H_

#include <cstdint>
#include <vector>

namespace gpu {

// The 2D library's GPU backend (GpuPreferences::gr_context_type).
enum class GrContextType : int32_t { kGL = 0, kVulkan = 1, kPellis = 3 };

// How the GPU process was asked to run; plain values copied to each user.
struct GpuPreferences {
  // Run the GPU work in the browser process.
  bool in_process_gpu = false;
  bool disable_gpu_watchdog = false;
  // Composite with Vulkan where the platform has it.
  bool enable_vulkan = false;
  // The GPU benchmarking extension: visibility changes re-report GPU info.
  bool enable_gpu_benchmarking_extension = false;
  bool use_passthrough_cmd_decoder = false;
  // The watchdog starts disarmed, as if the browser were in the background.
  bool watchdog_starts_backgrounded = false;
  GrContextType gr_context_type = GrContextType::kGL;
  // Which Vulkan implementation to use (VulkanImplementationName): 0 none,
  // 1 native, 2 forced native, 3 software.
  uint32_t use_vulkan = 0;
  // Vulkan memory limits in bytes; 0 is none.
  uint32_t vulkan_heap_memory_limit = 0;
  uint32_t vulkan_sync_cpu_memory_limit = 0;
  // Composite with Vulkan but present without a Vulkan surface.
  bool disable_vulkan_surface = false;
};

// Ids of the driver-bug workarounds in GpuFeatureInfo's list.
enum GpuDriverBugWorkaroundType : int32_t {
  DISABLE_DRDC = 1,
  DISABLE_VIDEO_OVERLAY = 2,
  EXIT_ON_CONTEXT_LOST = 3,
  DISABLE_POST_SUB_BUFFERS_FOR_ONSCREEN_SURFACES = 4,
  SUPPORTS_TWO_YUV_HARDWARE_OVERLAYS = 5,
};

// Driver faults to steer around, from the GPU blocklist.
struct GpuDriverBugWorkarounds {
  // Do not give the display compositor a context on a thread of its own.
  bool disable_drdc = false;
  // Do not put video into overlays.
  bool disable_video_overlay = false;
  // The driver cannot recover from a lost context: the process exits.
  bool exit_on_context_lost = false;
  // Window surfaces always present whole buffers.
  bool disable_post_sub_buffers_for_onscreen_surfaces = false;
  // The hardware can show two YUV overlays at once.
  bool supports_two_yuv_hardware_overlays = false;

  // The workarounds named by `ids`; unknown ids are ignored.
  static GpuDriverBugWorkarounds FromIds(const std::vector<int32_t>& ids) {
    GpuDriverBugWorkarounds result;
    for (int32_t id : ids) {
      switch (id) {
        case DISABLE_DRDC:
          result.disable_drdc = true;
          break;
        case DISABLE_VIDEO_OVERLAY:
          result.disable_video_overlay = true;
          break;
        case EXIT_ON_CONTEXT_LOST:
          result.exit_on_context_lost = true;
          break;
        case DISABLE_POST_SUB_BUFFERS_FOR_ONSCREEN_SURFACES:
          result.disable_post_sub_buffers_for_onscreen_surfaces = true;
          break;
        case SUPPORTS_TWO_YUV_HARDWARE_OVERLAYS:
          result.supports_two_yuv_hardware_overlays = true;
          break;
        default:
          break;
      }
    }
    return result;
  }
};

}  // namespace gpu

#endif  // GPU_GPU_PREFERENCES_H_

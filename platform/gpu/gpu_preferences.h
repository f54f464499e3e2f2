#ifndef GPU_GPU_PREFERENCES_H_
#define GPU_GPU_PREFERENCES_H_

namespace gpu {

// How the GPU process was asked to run; plain values copied to each user.
struct GpuPreferences {
  // Run the GPU work in the browser process.
  bool in_process_gpu = false;
  bool disable_gpu_watchdog = false;
  // Composite with Vulkan where the platform has it.
  bool enable_vulkan = false;
};

// Driver faults to steer around, from the GPU blocklist.
struct GpuDriverBugWorkarounds {
  // Do not give the display compositor a context on a thread of its own.
  bool disable_drdc = false;
  // Do not put video into overlays.
  bool disable_video_overlay = false;
};

}  // namespace gpu

#endif  // GPU_GPU_PREFERENCES_H_

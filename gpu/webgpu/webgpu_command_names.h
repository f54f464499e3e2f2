#ifndef GPU_WEBGPU_WEBGPU_COMMAND_NAMES_H_
#define GPU_WEBGPU_WEBGPU_COMMAND_NAMES_H_

namespace gpu {

// First id of the WebGPU command buffer's own commands.
inline constexpr int kWebGpuFirstCommandId = 256;

// The printable name of a WebGPU command id, or "*unknown-command*" for an
// id outside the known range. The text has static storage.
const char* WebGpuCommandName(int command_id);

}  // namespace gpu

#endif  // GPU_WEBGPU_WEBGPU_COMMAND_NAMES_H_

#ifndef KELVAR_GPU_ZKX_CONTEXT_OPTIONS_H_
#define KELVAR_GPU_ZKX_CONTEXT_OPTIONS_H_

#include <cstddef>
#include <cstdint>

// Told when a shader of the context fails to compile.
class ZkxShaderErrorSink {
 public:
  virtual ~ZkxShaderErrorSink() = default;
  // Both texts are NUL-terminated.
  virtual void ReportShaderCompileError(const char* shader, const char* errors) = 0;
};

// How a GPU context is made. The context only keeps these here.
struct ZkxContextOptions {
  ZkxShaderErrorSink* fShaderErrorSink = nullptr;
  // Coverage masks of paths are cached between draws.
  bool fCacheCoverageMasks = true;
  // The largest texture memory the glyph and path atlases may take.
  size_t fAtlasTextureBudgetBytes = 0x800000;
  // 16-bit normalized textures may be used.
  bool fAllowNorm16Textures = false;
  // Samples of the context's own multisampled offscreen targets (0: none).
  int32_t fOffscreenSampleCount = 4;
  // Shaders are compiled when a program is first described, not when drawn.
  bool fPrecompileShaders = false;
};

#endif  // KELVAR_GPU_ZKX_CONTEXT_OPTIONS_H_

/*
 * Tells the attached 2D-library context which GL state to stop relying on when other code calls GL
 * through this object. Each method in the marking list first runs its GLES2Implementation version
 * and then its mark, and a mark becomes a resetContext call with a mask of state groups. Begin and
 * End notices set and clear a flag around the library's own calls, and no mark gets through while
 * it is set.
 */
#include "gpu/kelvar_bindings/kelvar_resetting_gles2_implementation.h"

#include <type_traits>
#include <utility>

#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu {
namespace {

// Runs `call`, then `mark`, and returns the call's result.
template <typename Call, typename Mark>
auto CallThenMark(Call call, Mark mark) {
  // A void result cannot be held in a variable, hence two branches. decltype only inspects the
  // type and does not run the call.
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    mark();
  } else {
    auto result = call();
    mark();
    return result;
  }
}

}  // namespace

KelvarResettingGLES2Implementation::KelvarResettingGLES2Implementation(
    gles2::GLES2CmdHelper* helper,
    scoped_refptr<gles2::ShareGroup> share_group,
    TransferBufferInterface* transfer_buffer,
    bool bind_generates_resource,
    bool lose_context_when_out_of_memory,
    bool support_client_side_arrays,
    GpuControl* gpu_control)
    : GLES2Implementation(helper,
                          std::move(share_group),
                          transfer_buffer,
                          bind_generates_resource,
                          lose_context_when_out_of_memory,
                          support_client_side_arrays,
                          gpu_control) {}

KelvarResettingGLES2Implementation::~KelvarResettingGLES2Implementation() = default;

bool KelvarResettingGLES2Implementation::TracksKelvarGLCalls() const {
  return true;
}

void KelvarResettingGLES2Implementation::AttachZkxContext(ZkxDirectContext* context) {
  // Replaces any earlier context. With null, marks are dropped.
  zkx_context_ = context;
}

void KelvarResettingGLES2Implementation::BeginKelvarGLCall() {
  // A flag, not a count: after nested pairs, the inner End would already let marks through again.
  kelvar_gl_call_in_progress_ = true;
}

void KelvarResettingGLES2Implementation::EndKelvarGLCall() {
  kelvar_gl_call_in_progress_ = false;
}

void KelvarResettingGLES2Implementation::MarkKelvarStateDirty(uint32_t mask) {
  if (zkx_context_ && !kelvar_gl_call_in_progress_)
    zkx_context_->resetContext(mask);
}

// Other targets mark nothing.
void KelvarResettingGLES2Implementation::MarkDirtyForBufferTarget(GLenum target) {
  switch (target) {
    case 0x8892:  // GL_ARRAY_BUFFER
    case 0x8893:  // GL_ELEMENT_ARRAY_BUFFER
      MarkKelvarStateDirty(kVertex);
      break;
    case 0x88EB:  // GL_PIXEL_PACK_BUFFER
    case 0x88EC:  // GL_PIXEL_UNPACK_BUFFER
    case 0x8C2A:  // GL_TEXTURE_BUFFER
      MarkKelvarStateDirty(kMisc);
      break;
    default:
      break;
  }
}

// Each listed capability marks one group: 0x0C11 marks kView alone. Unlisted ones mark nothing.
void KelvarResettingGLES2Implementation::MarkDirtyForCapability(GLenum capability) {
  switch (capability) {
    case 0x0B44:  // GL_CULL_FACE
    case 0x0B71:  // GL_DEPTH_TEST
    case 0x0BD0:  // GL_DITHER
    case 0x8037:  // GL_POLYGON_OFFSET_FILL
    case 0x8F65:  // GL_FETCH_PER_SAMPLE_ARM
      MarkKelvarStateDirty(kMisc);
      break;
    case 0x0B90:  // GL_STENCIL_TEST
      MarkKelvarStateDirty(kStencil);
      break;
    case 0x0BE2:  // GL_BLEND
      MarkKelvarStateDirty(kBlend);
      break;
    case 0x0C11:  // GL_SCISSOR_TEST
      MarkKelvarStateDirty(kView);
      break;
    case 0x809D:  // GL_MULTISAMPLE_EXT
      MarkKelvarStateDirty(kMultisampleEnable);
      break;
    case 0x8D69:  // GL_PRIMITIVE_RESTART_FIXED_INDEX
      MarkKelvarStateDirty(kVertex);
      break;
    case 0x8DB9:  // GL_FRAMEBUFFER_SRGB_EXT
      MarkKelvarStateDirty(kRenderTarget);
      break;
    default:
      break;
  }
}

// The qualified base call bypasses virtual dispatch; a plain call to Name would recurse without
// end. Both lambdas capture by reference, so the mark can use the method's parameters.
#define NV_KELVAR_MARKING_DEFINE(Result, Name, Params, Args, Mark)                  \
  Result KelvarResettingGLES2Implementation::Name Params {                          \
    return CallThenMark([&] { return GLES2Implementation::Name Args; }, [&] { Mark; }); \
  }
NV_KELVAR_MARKING_GL_METHODS(NV_KELVAR_MARKING_DEFINE)
#undef NV_KELVAR_MARKING_DEFINE

}  // namespace gpu

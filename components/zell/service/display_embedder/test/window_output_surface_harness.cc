/*
 * Draws a test frame through the GPU renderer and again in software, and gives tests a way to run
 * code on the GPU half. The constructor builds a chain of controller, output surface and renderer,
 * each using the one before it, and the destructor takes it down from the other end. The free
 * functions supply a surface description and a fixed frame.
 */
#include "components/zell/service/display_embedder/test/window_output_surface_harness.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface_props.h"

namespace zell {

WindowOutputSurfaceHarness::WindowOutputSurfaceHarness(
    std::unique_ptr<KelvarOutputSurfaceDependency> dependency) {
  controller_ = std::make_unique<DisplayCompositorMemoryAndTaskController>(std::move(dependency));
  std::unique_ptr<KelvarOutputSurface> surface =
      KelvarOutputSurfaceImpl::Create(controller_.get(), settings_, &debug_settings_);
  output_surface_.reset(static_cast<KelvarOutputSurfaceImpl*>(surface.release()));
  // renderer_ stays null as well, so a test must check output_surface() before it calls DrawBoth.
  if (!output_surface_)
    return;
  output_surface_->BindToClient(&client_);
  renderer_ = std::make_unique<KelvarRenderer>(&settings_, &debug_settings_, output_surface_.get(),
                                               &provider_, nullptr, output_surface_.get());
  renderer_->Initialize();
  renderer_->SetVisible(true);
}

WindowOutputSurfaceHarness::~WindowOutputSurfaceHarness() {
  // Users go before what they point to. provider_ and client_ are plain members and outlive all
  // three resets.
  renderer_.reset();
  output_surface_.reset();
  controller_.reset();
}

// Each renderer gets a freshly built list, so `build` runs twice and must produce the same frame
// both times for the comparison to hold.
KvPixmap WindowOutputSurfaceHarness::DrawBoth(const FrameBuilder& build, const gfx::Size& size) {
  AggregatedRenderPassList passes;
  build(&passes);
  renderer_->DrawFrame(&passes, 1.f, size, gfx::DisplayColorSpaces(), {});
  renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
  AggregatedRenderPassList software_passes;
  build(&software_passes);
  software_.Draw(&software_passes, size);
  KvPixmap pixels;
  software_.PeekPixels(&pixels);
  return pixels;
}

void WindowOutputSurfaceHarness::RunOnGpu(
    base::OnceCallback<void(KelvarOutputSurfaceImplOnGpu*)> task) {
  RunOnGpuHalf(output_surface_.get(), std::move(task));
  // Lets the replies posted to this thread run before the caller looks at the results.
  base::RunLoop().RunUntilIdle();
}

KvSurfaceCharacterization MakeRGBACharacterization(ZkxDirectContext* context,
                                                   const gfx::Size& size) {
  // The colour type here and the GL backend format below describe the same 8-bit RGBA layout and
  // have to change together.
  const KvImageInfo info =
      KvImageInfo::Make(size.width(), size.height(), kRGBA_8888_KvColorType, kPremul_KvAlphaType);
  return context->threadSafeProxy()->createCharacterization(
      0, info, ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), 1, kTopLeft_ZkxSurfaceOrigin,
      KvSurfaceProps(0, kUnknown_KvPixelGeometry), /*is_mipmapped=*/false,
      /*will_use_gl_fbo0=*/false, /*is_textureable=*/false);
}

void BuildDeviceTestFrame(AggregatedRenderPassList* passes, const gfx::Size& size) {
  // The child pass precedes the root that draws it. Its two quads fill all of its 16x16 area.
  AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(16, 16));
  AddSolidColorQuad(child, gfx::Rect(0, 0, 8, 16), KV_ColorRED);
  AddSolidColorQuad(child, gfx::Rect(8, 0, 8, 16), KV_ColorBLUE);
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(size));
  root->has_transparent_background = false;
  // Quads are added front to back, so this one is topmost. It covers x 20 to 36 and y 4 to 20.
  AddRenderPassQuad(root, gfx::Rect(16, 16), 2, gfx::Transform::MakeTranslation(20, 4));
  const_cast<SharedQuadState*>(root->shared_quad_state_list.back())->opacity = 0.5f;
  // Scaled by 2, this covers x 6 to 26 and y 6 to 20, so it lies under the pass quad from x 20 to
  // 26 and two translucent layers blend there.
  AddSolidColorQuad(root, gfx::Rect(3, 3, 10, 7), KV_ColorGREEN, gfx::Transform::MakeScale(2),
                    0.5f);
  AddSolidColorQuad(root, gfx::Rect(0, 0, size.width(), 2), KV_ColorBLUE);
  // Added last, so it lies beneath everything; being opaque and full size, it backs the root's
  // has_transparent_background = false.
  AddSolidColorQuad(root, gfx::Rect(size), KvColorSetARGB(255, 40, 60, 80));
}

}  // namespace zell

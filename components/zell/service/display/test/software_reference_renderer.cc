#include "components/zell/service/display/test/software_reference_renderer.h"

#include <utility>

#include "components/zell/service/display/software_output_device.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_surface.h"

namespace zell {

SoftwareReferenceRenderer::SoftwareReferenceRenderer(const RendererSettings* settings,
                                                     const DebugRendererSettings* debug_settings) {
  auto device = std::make_unique<SoftwareOutputDevice>();
  device_ = device.get();
  surface_ = std::make_unique<FakeOutputSurface>(std::move(device));
  provider_ = std::make_unique<DisplayResourceProviderSoftware>(&bitmap_manager_);
  renderer_ = std::make_unique<SoftwareRenderer>(settings, debug_settings, surface_.get(),
                                                 provider_.get(), nullptr);
  renderer_->Initialize();
  renderer_->SetVisible(true);
}

SoftwareReferenceRenderer::~SoftwareReferenceRenderer() {
  renderer_.reset();
  provider_.reset();
}

void SoftwareReferenceRenderer::Draw(AggregatedRenderPassList* passes, const gfx::Size& viewport) {
  renderer_->DrawFrame(passes, 1.f, viewport, gfx::DisplayColorSpaces(), {});
  renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
}

bool SoftwareReferenceRenderer::PeekPixels(KvPixmap* pixmap) const {
  return device_->surface() && device_->surface()->peekPixels(pixmap);
}

}  // namespace zell

#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_SOFTWARE_REFERENCE_RENDERER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_SOFTWARE_REFERENCE_RENDERER_H_

#include <memory>

#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/software_renderer.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_pixmap.h"
#include "zell_common/quads/aggregated_render_pass.h"

namespace zell {

class SoftwareOutputDevice;

// The software renderer over a software output device with its own shared
// bitmap manager: the frames other renderers' output is compared with.
// `settings` and `debug_settings` must outlive it.
class SoftwareReferenceRenderer {
 public:
  SoftwareReferenceRenderer(const RendererSettings* settings,
                            const DebugRendererSettings* debug_settings);
  SoftwareReferenceRenderer(const SoftwareReferenceRenderer&) = delete;
  SoftwareReferenceRenderer& operator=(const SoftwareReferenceRenderer&) = delete;
  ~SoftwareReferenceRenderer();

  // Draws `passes` into a viewport of `viewport` and swaps.
  void Draw(AggregatedRenderPassList* passes, const gfx::Size& viewport);
  // The device's pixels; false when it has none yet.
  bool PeekPixels(KvPixmap* pixmap) const;

  // Lends `pixels` (any colour type; stored as premultiplied N32) as a
  // shared-bitmap resource of a child of the provider; the id to draw it
  // by, valid until this goes. A zero id when the bitmap cannot be lent.
  ResourceId LendBitmap(const KvBitmap& pixels);

  ServerSharedBitmapManager* bitmap_manager() { return &bitmap_manager_; }
  DisplayResourceProviderSoftware* resource_provider() { return provider_.get(); }

 private:
  ServerSharedBitmapManager bitmap_manager_;
  SoftwareOutputDevice* device_ = nullptr;
  std::unique_ptr<FakeOutputSurface> surface_;
  std::unique_ptr<DisplayResourceProviderSoftware> provider_;
  std::unique_ptr<SoftwareRenderer> renderer_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_SOFTWARE_REFERENCE_RENDERER_H_

/*
 * Draws frames with the software renderer into memory, so their pixels can serve as a reference.
 * The constructor wires up device, surface, resource provider and renderer. A test then lends
 * bitmaps, uses the returned ids in quads, draws, and peeks at the result.
 */
#include "components/zell/service/display/test/software_reference_renderer.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/read_only_shared_memory_region.h"

#include "components/zell/service/display/software_output_device.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_surface.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {

SoftwareReferenceRenderer::SoftwareReferenceRenderer(const RendererSettings* settings,
                                                     const DebugRendererSettings* debug_settings) {
  auto device = std::make_unique<SoftwareOutputDevice>();
  // Taken before the move, as the surface owns the device from then on; the pointer is good only
  // while surface_ lives.
  device_ = device.get();
  surface_ = std::make_unique<FakeOutputSurface>(std::move(device));
  provider_ = std::make_unique<DisplayResourceProviderSoftware>(&bitmap_manager_);
  renderer_ = std::make_unique<SoftwareRenderer>(settings, debug_settings, surface_.get(),
                                                 provider_.get(), nullptr);
  renderer_->Initialize();
  renderer_->SetVisible(true);
}

SoftwareReferenceRenderer::~SoftwareReferenceRenderer() {
  // The renderer holds a raw pointer to the provider, and the provider one to the bitmap manager,
  // so they go in that order.
  renderer_.reset();
  provider_.reset();
}

void SoftwareReferenceRenderer::Draw(AggregatedRenderPassList* passes, const gfx::Size& viewport) {
  renderer_->DrawFrame(passes, 1.f, viewport, gfx::DisplayColorSpaces(), {});
  renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
}

ResourceId SoftwareReferenceRenderer::LendBitmap(const KvBitmap& pixels) {
  const KvImageInfo info =
      KvImageInfo::MakeN32(pixels.width(), pixels.height(), kPremul_KvAlphaType);
  // Rows are tightly packed: a 16x16 bitmap at four bytes a pixel needs 1024 bytes.
  base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(
      info.computeMinByteSize());
  // The mapping is checked before readPixels() writes to it. Empty, unmappable or unreadable input
  // gives a null id.
  if (pixels.drawsNothing() || !region.IsValid() ||
      !pixels.readPixels(info, region.mapping.memory(), info.minRowBytes(), 0, 0)) {
    return ResourceId();
  }
  const SharedBitmapId bitmap_id = SharedBitmap::GenerateId();
  if (!bitmap_manager_.ChildAllocatedSharedBitmap(region.region.Map(), bitmap_id, FrameSinkId()))
    return ResourceId();
  // A new child for each bitmap lets the fixed id 1 below be used again without a clash. Returned
  // resources are ignored.
  const int child =
      provider_->CreateChild(base::BindRepeating([](std::vector<ReturnedResource>) {}),
                             SurfaceId());
  TransferableResource resource = TransferableResource::MakeSoftware(
      bitmap_id, gfx::Size(pixels.width(), pixels.height()),
      SharedImageFormat::SinglePlane(RGBA_8888));
  resource.id = ResourceId::FromUnsafeValue(1);
  provider_->ReceiveFromChild(child, {resource});
  // Quads need the provider's id, not the child's id 1.
  return provider_->GetChildToParentMap(child).at(resource.id);
}

bool SoftwareReferenceRenderer::PeekPixels(KvPixmap* pixmap) const {
  // False while the device has no surface. The pixmap points at live pixels rather than a copy, so
  // read it before the next draw.
  return device_->surface() && device_->surface()->peekPixels(pixmap);
}

}  // namespace zell

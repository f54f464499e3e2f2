/*
 * Builds shared inputs for output surface tests: copy requests that collect their results, a
 * comparison scene, and images registered for a chosen client. A request appends through a raw
 * vector pointer, so the vector has to outlive the request's callback.
 */
#include "components/zell/service/display_embedder/test/kelvar_output_surface_impl_test_base.h"

namespace zell {

std::unique_ptr<CopyOutputRequest> CollectingRequest(
    CopyOutputRequest::ResultFormat format,
    const gfx::Rect& selection,
    std::vector<std::unique_ptr<CopyOutputResult>>* results,
    CopyOutputRequest::ResultDestination destination) {
  auto request = std::make_unique<CopyOutputRequest>(
      format, destination,
      base::BindOnce(
          [](std::vector<std::unique_ptr<CopyOutputResult>>* out,
             std::unique_ptr<CopyOutputResult> result) { out->push_back(std::move(result)); },
          results));
  request->set_result_selection(selection);
  return request;
}

void SolidScene(AggregatedRenderPassList* passes) {
  // Quads are listed front to back, so the full-size background comes last. The red quad, scaled
  // by 2, covers 10 to 30 on both axes; the green one, moved by (-10, 5), covers x 20 to 40 and y
  // 35 to 55.
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
  root->has_transparent_background = false;
  AddSolidColorQuad(root, gfx::Rect(5, 5, 10, 10), KV_ColorRED, gfx::Transform::MakeScale(2),
                    0.5f);
  AddSolidColorQuad(root, gfx::Rect(30, 30, 20, 20), KV_ColorGREEN,
                    gfx::Transform::MakeTranslation(-10, 5));
  AddSolidColorQuad(root, gfx::Rect(0, 0, kSize, 8), KV_ColorBLUE);
  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KvColorSetARGB(255, 40, 40, 40));
}

SurfaceId ClientSurface(uint32_t client_id) {
  // The same client id always gives the same surface. The constant 1 in the token keeps it from
  // being all zero, which Deserialize would reject.
  return SurfaceId(FrameSinkId(client_id, 1),
                   LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(1, client_id)));
}

void RegisterImage(gpu::SharedImageManager* images,
                   const gpu::Mailbox& mailbox,
                   std::optional<uint32_t> client_id,
                   uint32_t usage,
                   const KvBitmap& pixels) {
  gpu::SharedImageInfo info;
  info.size = gfx::Size(pixels.width(), pixels.height());
  info.usage = usage;
  // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
  // failure.
  ASSERT_TRUE(images->Register(mailbox, info, client_id));
  std::unique_ptr<gpu::KelvarImageRepresentation> image =
      gpu::SharedImageRepresentationFactory(images, nullptr).ProduceKelvar(mailbox);
  auto access = image->BeginScopedWriteAccess();
  ASSERT_TRUE(access);
  ASSERT_TRUE(pixels.readPixels(access->bitmap()->pixmap(), 0, 0));
}

}  // namespace zell

// The GPU renderer (replayed on CPU pixels) and the software renderer draw
// the same aggregated frames; their pixels must agree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_bitmap.h"
#include "lamc/paint/filter_operation.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

// Draws a table of small scenes with a GPU renderer, whose output surface is a fake that keeps
// pixels in memory, and with a software renderer, then counts the pixels where the two disagree.
// The fixture uploads one 16x16 texture to both sides, each through its own resource provider, so
// the same pixels go by a different resource id on each side. Every scene is a function that fills
// a pass list and is run once per renderer with that renderer's id. Both results are read back as
// colours, and a scene passes only when no pixel differs by more than the tolerance.
constexpr int kSize = 64;
// Per channel, in 8-bit levels.
constexpr int kTolerance = 2;

// Builds one frame; `resource` is the id of the frame's one texture.
using SceneBuilder = std::function<void(AggregatedRenderPassList*, ResourceId resource)>;

// Holds both renderers for the whole test, so state they keep between frames carries over from one
// scene to the next.
class KelvarSoftwareComparisonTest : public testing::Test {
 protected:
  KelvarSoftwareComparisonTest() {
    // The GPU side.
    gpu_child_ = gpu_provider_.CreateChild(
        base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());
    // The null argument is the overlay processor: with none, the quads have to end up in the
    // framebuffer that is compared. The surface is passed twice because it fills two roles of the
    // renderer.
    gpu_renderer_ = std::make_unique<KelvarRenderer>(&settings_, &debug_settings_, &gpu_surface_,
                                                     &gpu_provider_, nullptr, &gpu_surface_);
    gpu_renderer_->Initialize();
    gpu_renderer_->SetVisible(true);
    // The software side.
    software_child_ = software_.resource_provider()->CreateChild(
        base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());

    // A 16x16 texture: four coloured quadrants, one translucent.
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // These colours are unpremultiplied; each upload method premultiplies its own copy. The
        // translucent quadrant (alpha 128, 64, 64, 0) becomes (128, 32, 32, 0), since 64 * 128 /
        // 255 is about 32.
        KvColor c = x < 8 ? (y < 8 ? KV_ColorRED : KV_ColorGREEN)
                          : (y < 8 ? KV_ColorBLUE : KvColorSetARGB(128, 64, 64, 0));
        pixels[static_cast<size_t>(y * 16 + x)] = c;
      }
    }
    gpu_resource_ = AddGpuResource(pixels);
    software_resource_ = AddSoftwareResource(pixels);
  }

  ~KelvarSoftwareComparisonTest() override {
    // The renderer holds pointers to the provider and the surface, so it goes first, while the
    // child and its resources still exist.
    gpu_renderer_.reset();
    gpu_provider_.DestroyChild(gpu_child_);
  }

  // Wraps the pixels in a mailbox resource, passes it to the provider as if a client had sent it,
  // and returns the id the display side knows it by.
  ResourceId AddGpuResource(const std::vector<uint32_t>& pixels) {
    KvBitmap bitmap;
    bitmap.allocPixels(KvImageInfo::MakeN32Premul(16, 16));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        KvColor c = pixels[static_cast<size_t>(y * 16 + x)];
        *bitmap.getAddr32(x, y) = KvPreMultiplyColor(c);
      }
    }
    gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    // The pixels are tied to the mailbox here; the resource built below carries only the mailbox
    // name, not the content.
    gpu_surface_.RegisterResourcePixels(mailbox, bitmap);
    TransferableResource resource =
        TransferableResource::MakeGpu(mailbox, 0x0DE1, gpu::SyncToken(), gfx::Size(16, 16),
                                      SharedImageFormat::SinglePlane(RGBA_8888), false);
    // This id counts only within the child. Quads need the display's id, hence the lookup in the
    // child-to-parent map. The software side can also use 1 because it has a separate provider.
    resource.id = ResourceId::FromUnsafeValue(1);
    gpu_provider_.ReceiveFromChild(gpu_child_, {resource});
    return gpu_provider_.GetChildToParentMap(gpu_child_).at(resource.id);
  }

  // Software counterpart of the GPU upload: the pixels travel in shared memory and are named by a
  // bitmap id instead of a mailbox.
  ResourceId AddSoftwareResource(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> premul(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
      premul[i] = KvPreMultiplyColor(pixels[i]);
    const SharedBitmapId id = SharedBitmap::GenerateId();
    // Four bytes per pixel in tightly packed rows: 256 pixels make 1024 bytes. They are written
    // through the writable mapping; the bitmap manager gets a second, read-only mapping of the
    // same memory, which outlives this local region.
    base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(premul.size() * 4);
    memcpy(region.mapping.memory(), premul.data(), premul.size() * 4);
    EXPECT_TRUE(software_.bitmap_manager()->ChildAllocatedSharedBitmap(region.region.Map(), id,
                                                                       FrameSinkId()));
    TransferableResource resource = TransferableResource::MakeSoftware(
        id, gfx::Size(16, 16), SharedImageFormat::SinglePlane(RGBA_8888));
    resource.id = ResourceId::FromUnsafeValue(1);
    software_.resource_provider()->ReceiveFromChild(software_child_, {resource});
    return software_.resource_provider()->GetChildToParentMap(software_child_).at(resource.id);
  }

  // Draws the scene with both renderers; the number of pixels that differ
  // by more than the tolerance.
  int DrawBothAndCountMismatches(const SceneBuilder& build) {
    // The scene is built twice rather than shared, because the resource ids differ and each
    // renderer takes a mutable pass list.
    AggregatedRenderPassList gpu_passes, software_passes;
    build(&gpu_passes, gpu_resource_);
    build(&software_passes, software_resource_);
    const gfx::Size viewport(kSize, kSize);
    gpu_renderer_->DrawFrame(&gpu_passes, 1.f, viewport, gfx::DisplayColorSpaces(), {});
    gpu_renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
    software_.Draw(&software_passes, viewport);
    KvPixmap software;
    EXPECT_TRUE(software_.PeekPixels(&software));
    return CountPixelsApart(
        gfx::Size(kSize, kSize),
        [&](int x, int y) { return gpu_surface_.framebuffer().getColor(x, y); },
        [&](int x, int y) { return software.getColor(x, y); }, kTolerance);
  }

  base::test::TaskEnvironment task_environment_;
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;

  FakeKelvarOutputSurface gpu_surface_;
  DisplayResourceProviderKelvar gpu_provider_;
  std::unique_ptr<KelvarRenderer> gpu_renderer_;
  int gpu_child_ = 0;
  ResourceId gpu_resource_;

  SoftwareReferenceRenderer software_{&settings_, &debug_settings_};
  int software_child_ = 0;
  ResourceId software_resource_;
};

TEST_F(KelvarSoftwareComparisonTest, RenderersAgreeOnTheSameFrames) {
  struct Scene {
    const char* name;
    SceneBuilder build;
  } scenes[] = {
      {"solid colours, scaled and translucent",
       [](AggregatedRenderPassList* passes, ResourceId) {
         AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
         root->has_transparent_background = false;
         // Quads are listed front to back, so the background comes last. Scaling by 2 puts this
         // one at (10, 10) to (30, 30); at half opacity over the grey of 40, red comes to about
         // 147 and green and blue to 20. Such blends may round differently in the two renderers,
         // which the tolerance absorbs.
         AddSolidColorQuad(root, gfx::Rect(5, 5, 10, 10), KV_ColorRED, gfx::Transform::MakeScale(2),
                           0.5f);
         AddSolidColorQuad(root, gfx::Rect(30, 30, 20, 20), KV_ColorGREEN,
                           gfx::Transform::MakeTranslation(-10, 5));
         AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KvColorSetARGB(255, 40, 40, 40));
       }},
      {"a rotated quad",
       [](AggregatedRenderPassList* passes, ResourceId) {
         AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
         root->has_transparent_background = false;
         gfx::Transform rotation;
         // The rotation applies to the quad first and the translation after it, so the quad's
         // origin lands on (32, 10) and its far corner near (48, 42), inside the viewport. The
         // slanted edges cross pixels, so edge coverage must agree too.
         rotation.Translate(32, 10);
         rotation.Rotate(30);
         AddSolidColorQuad(root, gfx::Rect(0, 0, 30, 20), KV_ColorRED, rotation);
         AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
       }},
      {"textures and tiles",
       [](AggregatedRenderPassList* passes, ResourceId resource) {
         AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
         root->has_transparent_background = false;
         AddTextureQuad(root, gfx::Rect(0, 0, 32, 32), resource);
         // The texture rect matches the quad's size, so the tile maps one texel to one pixel,
         // while the texture quad above fills 32x32 pixels from the 16x16 texture.
         AddTileQuad(root, gfx::Rect(32, 32, 16, 16), resource, gfx::RectF(0, 0, 16, 16));
         AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
       }},
      {"a pass drawn through a translucent render pass quad",
       [](AggregatedRenderPassList* passes, ResourceId) {
         // A child pass is added before the root that draws it. Its two quads matter: a pass with
         // a single quad can be drawn directly in place of its render pass quad, which would
         // bypass the backing.
         AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(32, 32));
         AddSolidColorQuad(child, gfx::Rect(0, 0, 16, 32), KV_ColorRED);
         AddSolidColorQuad(child, gfx::Rect(16, 0, 16, 32), KV_ColorBLUE);
         AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
         root->has_transparent_background = false;
         AddRenderPassQuad(root, gfx::Rect(32, 32), 2, gfx::Transform::MakeTranslation(8, 8));
         // Must come before the next quad is added, because the last shared state is then no
         // longer the render pass quad's. The opacity applies to the child as a whole: red over
         // white becomes about (255, 128, 128).
         const_cast<SharedQuadState*>(root->shared_quad_state_list.back())->opacity = 0.5f;
         AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
       }},
      {"a grayscale filter",
       [](AggregatedRenderPassList* passes, ResourceId) {
         AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(32, 32));
         // The filter belongs to the child pass and takes effect when the root draws it. Red and
         // green turn into different greys, so the weighting of the channels is compared as well.
         child->filters.Append(lamc::FilterOperation::CreateGrayscaleFilter(1.0f));
         AddSolidColorQuad(child, gfx::Rect(0, 0, 16, 32), KV_ColorRED);
         AddSolidColorQuad(child, gfx::Rect(16, 0, 16, 32), KV_ColorGREEN);
         AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
         root->has_transparent_background = false;
         AddRenderPassQuad(root, gfx::Rect(32, 32), 2);
         AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
       }},
      // An even width keeps the stroke on whole pixels: the GPU renderer
      // strokes anti-aliased, the software renderer aliased.
      {"debug borders",
       [](AggregatedRenderPassList* passes, ResourceId) {
         AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
         root->has_transparent_background = false;
         SharedQuadState* sqs = AddState(root, gfx::Rect(10, 10, 40, 30));
         // The stroke is centred on the rect's edge: at x = 10 a width of 2 covers 9 to 11, while
         // a width of 3 would end at 8.5 and 11.5, halfway through pixels.
         root->CreateAndAppendDrawQuad<DebugBorderDrawQuad>()->SetNew(
             sqs, gfx::Rect(10, 10, 40, 30), gfx::Rect(10, 10, 40, 30),
             KvColor4f::FromColor(KV_ColorBLUE), 2);
         AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
       }},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    // A mismatch does not stop the loop, so the remaining scenes still run, and the trace names
    // the scene that failed.
    EXPECT_EQ(DrawBothAndCountMismatches(scene.build), 0);
  }
}

}  // namespace
}  // namespace zell

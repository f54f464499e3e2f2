/*
 * Draws small frames with SoftwareRenderer into a software output device and compares the device's
 * pixels with the same scene painted directly by cairo. A test fills a list of render passes with
 * the root last, passes it to Draw(), repeats the scene on a CairoScene and expects
 * CountMismatches() to find no difference. Quads are listed front to back while cairo paints back
 * to front, so the reference fills appear in reverse order. Where pixels alone would not show the
 * behaviour, tests look at the last paint, pass bitmaps, copy results, swapped frames or the debug
 * stream. Shared bitmaps must be imported with AddBitmapResource() before the frame whose quads
 * name them is drawn.
 */
#include "components/zell/service/display/software_renderer.h"

#include <stdint.h>
#include <string.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "components/zell/service/debugger/test/scoped_debug_stream.h"
#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_shader.h"
#include "lamc/paint/display_item_list.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/paint_image.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

// The device and the cairo surface share this side length, so the comparison loops can index both
// with the same coordinates.
constexpr int kViewport = 100;
// Largest channel difference accepted against the cairo reference: blends
// and the engine's own rounding may differ by a level or two.
constexpr int kTolerance = 2;

// The reference: the same scene drawn with cairo directly, on opaque black
// (what the renderer's opaque output device starts from).
class CairoScene {
 public:
  CairoScene() {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewport, kViewport);
    cr_ = cairo_create(surface_);
    // A new ARGB32 surface starts out transparent. Painting it black makes each pixel opaque, and
    // blending over an opaque pixel keeps it opaque, which Pixel() relies on.
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
  }
  // The context holds its own reference to the surface, so both have to be released before the
  // pixels are freed.
  ~CairoScene() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  // For shapes that the helpers below do not cover, such as rotated or stroked ones. A transform,
  // source or line width set through it stays in force for later calls, because nothing saves it.
  cairo_t* cr() { return cr_; }

  void FillRect(double x, double y, double w, double h, KvColor color, double opacity = 1.0) {
    cairo_save(cr_);
    // Cairo takes colour components that are not premultiplied, so opacity only has to scale
    // alpha. Alpha 255 with opacity 0.5 gives 0.5, and blue drawn that way over (40, 40, 40)
    // becomes about (20, 20, 148).
    cairo_set_source_rgba(cr_, KvColorGetR(color) / 255.0, KvColorGetG(color) / 255.0,
                          KvColorGetB(color) / 255.0, KvColorGetA(color) / 255.0 * opacity);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }

  // `pixels` (N32 premul, `w` x `h`) scaled into (x, y, dw, dh), nearest.
  void DrawPixels(const std::vector<uint32_t>& pixels,
                  int w,
                  int h,
                  double x,
                  double y,
                  double dw,
                  double dh) {
    // Cairo wraps the vector's memory without copying it, so `pixels` must stay alive and
    // unchanged until the image is destroyed. The const_cast is there only because the API wants a
    // mutable pointer; the image serves purely as a source.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels.data())), CAIRO_FORMAT_ARGB32,
        w, h, w * 4);
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, dw, dh);
    cairo_clip(cr_);
    cairo_translate(cr_, x, y);
    // Maps one source pixel to dw / w by dh / h device pixels: a 4x4 image drawn into 40x40 gets
    // 10x10 blocks. The nearest filter keeps the blocks' edges hard instead of blending
    // neighbours.
    cairo_scale(cr_, dw / w, dh / h);
    cairo_set_source_surface(cr_, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    // Restoring drops the image pattern from the context before the image itself is destroyed, so
    // the context keeps no reference to the caller's pixels.
    cairo_restore(cr_);
    cairo_surface_destroy(image);
  }

  KvColor Pixel(int x, int y) {
    // Cairo requires a flush before its pixel memory is read directly, since drawing may still be
    // pending.
    cairo_surface_flush(surface_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint32_t value;
    // Rows are `stride` bytes apart, which need not equal width x 4. An ARGB32 pixel is a
    // native-endian word with alpha in the top byte, so it can be returned as a colour. It is
    // premultiplied, which makes no difference while the surface is opaque.
    memcpy(&value, data + y * stride + x * 4, 4);
    return value;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Owns a renderer together with all it points to. The renderer receives raw pointers to the
// settings, the output surface and the resource provider, so these must outlive it.
class SoftwareRendererTest : public testing::Test {
 protected:
  void SetUp() override { CreateRenderer(); }

  void CreateRenderer() {
    // Tests call this again after changing settings. The old renderer has to go first because it
    // holds raw pointers to the output surface and provider that are replaced below. Ids from the
    // previous provider, including child_id_, are not valid for the new one.
    renderer_.reset();
    auto device = std::make_unique<SoftwareOutputDevice>();
    // Taken before ownership moves into the output surface. The pointer stays good until
    // output_surface_ is replaced.
    device_ = device.get();
    output_surface_ = std::make_unique<FakeOutputSurface>(std::move(device));
    resource_provider_ = std::make_unique<DisplayResourceProviderSoftware>(&bitmap_manager_);
    renderer_ = std::make_unique<SoftwareRenderer>(
        &settings_, &debug_settings_, output_surface_.get(), resource_provider_.get(), nullptr);
    renderer_->Initialize();
    // Counts as the first backbuffer request, which the visibility test includes in its total.
    renderer_->SetVisible(true);
    // Resources reach the display through a child. The callback ignores returned resources, as the
    // tests never reuse them.
    child_id_ = resource_provider_->CreateChild(
        base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());
  }

  void TearDown() override {
    // The renderer was given a raw pointer to the provider, so it is destroyed first.
    renderer_.reset();
    resource_provider_.reset();
  }

  void Draw(AggregatedRenderPassList* passes) {
    // Uses a device scale of 1 and the fixed viewport size. A test that needs another device size
    // calls DrawFrame() itself.
    renderer_->DrawFrame(passes, 1.f, gfx::Size(kViewport, kViewport), gfx::DisplayColorSpaces(),
                         {});
  }

  KvColor Pixel(int x, int y) {
    KvPixmap pixmap;
    // Reads the device surface in place, so the result is whatever the latest frame left there.
    // Forcing alpha to 255 makes comparisons depend on colour alone.
    EXPECT_TRUE(device_->surface()->peekPixels(&pixmap));
    return pixmap.getColor(x, y) | 0xFF000000u;
  }

  // Pixels of the device that differ from the reference by more than the
  // tolerance.
  int CountMismatches(CairoScene& reference, int tolerance = kTolerance) {
    int mismatches = 0;
    for (int y = 0; y < kViewport; ++y) {
      for (int x = 0; x < kViewport; ++x) {
        // A pixel counts once, however many of its channels are off. With the default tolerance a
        // difference of 2 passes and a difference of 3 counts.
        if (MaxChannelDifference(Pixel(x, y), reference.Pixel(x, y) | 0xFF000000u) > tolerance)
          ++mismatches;
      }
    }
    return mismatches;
  }

  // A shared bitmap resource of `pixels` (N32 premul), imported for the
  // frame's child.
  ResourceId AddBitmapResource(const std::vector<uint32_t>& pixels, int w, int h) {
    // Each call makes its own bitmap id, so two calls with equal pixels still give two separate
    // resources.
    const SharedBitmapId id = SharedBitmap::GenerateId();
    // Four bytes per pixel: a 4x4 bitmap takes 64 bytes. `pixels` should hold w x h entries, since
    // the region is sized from the vector while the resource is described by w and h.
    base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(pixels.size() * 4);
    memcpy(region.mapping.memory(), pixels.data(), pixels.size() * 4);
    // Registers the memory under the id. Without this step the resource below could still be
    // imported but would have no image behind it, which is the case MaskWithoutImageDrawsNothing
    // sets up.
    EXPECT_TRUE(bitmap_manager_.ChildAllocatedSharedBitmap(region.region.Map(), id, FrameSinkId()));
    TransferableResource resource = TransferableResource::MakeSoftware(
        id, gfx::Size(w, h), SharedImageFormat::SinglePlane(RGBA_8888));
    // Incremented before use, so the child's ids start at 1 and do not repeat within a test.
    resource.id = ResourceId::FromUnsafeValue(++next_child_resource_id_);
    resource_provider_->ReceiveFromChild(child_id_, {resource});
    // The provider gives the resource an id of its own. Quads must name that one, not the child's
    // id, hence the lookup in the map.
    return resource_provider_->GetChildToParentMap(child_id_).at(resource.id);
  }

  // Sixteen opaque texels, no two alike, so sampling the wrong one shows. Texel 5 is red 80, green
  // 175, blue 35; its right-hand neighbour differs by 16 in red and green, well above kTolerance.
  // Being opaque, the values are the same premultiplied or not.
  static std::vector<uint32_t> Checker4x4() {
    std::vector<uint32_t> pixels(16);
    for (int i = 0; i < 16; ++i) {
      pixels[i] = 0xFF000000u | static_cast<uint32_t>((i * 16) << 16) |
                  static_cast<uint32_t>((255 - i * 16) << 8) | static_cast<uint32_t>(i * 7);
    }
    return pixels;
  }

  // Declared first so that it is destroyed last, after the objects that may use its task runner.
  base::test::TaskEnvironment task_environment_;
  // The renderer keeps a pointer to this object. Tests set fields either before calling
  // CreateRenderer() again or before their first frame.
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  ServerSharedBitmapManager bitmap_manager_;
  // Not owned: it belongs to output_surface_.
  SoftwareOutputDevice* device_ = nullptr;
  std::unique_ptr<FakeOutputSurface> output_surface_;
  std::unique_ptr<DisplayResourceProviderSoftware> resource_provider_;
  std::unique_ptr<SoftwareRenderer> renderer_;
  int child_id_ = 0;
  uint32_t next_child_resource_id_ = 0;
};

// The quads land on whole pixels, so no edge is partly covered and the match is expected over the
// full viewport.
TEST_F(SoftwareRendererTest, SolidColorQuadsMatchCairo) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  root->has_transparent_background = false;
  // Front to back in the quad list.
  AddSolidColorQuad(root, gfx::Rect(5, 5, 20, 10), KvColorSetARGB(255, 0, 0, 255),
                    gfx::Transform::MakeScale(2.f), 0.5f);
  AddSolidColorQuad(root, gfx::Rect(30, 30, 40, 20), KvColorSetARGB(255, 0, 200, 0),
                    gfx::Transform::MakeTranslation(-10.f, 5.f));
  AddSolidColorQuad(root, gfx::Rect(kViewport, kViewport), KvColorSetARGB(255, 40, 40, 40));
  Draw(&passes);

  CairoScene reference;
  reference.FillRect(0, 0, kViewport, kViewport, KvColorSetARGB(255, 40, 40, 40));
  // The quad at (30, 30) moved by (-10, 5).
  reference.FillRect(20, 35, 40, 20, KvColorSetARGB(255, 0, 200, 0));
  // The quad (5, 5, 20, 10) doubled in position and size. It is the first in the list, so it is
  // painted last and blends over the grey.
  reference.FillRect(10, 10, 40, 20, KvColorSetARGB(255, 0, 0, 255), 0.5);
  EXPECT_EQ(CountMismatches(reference), 0);
}

TEST_F(SoftwareRendererTest, RotatedQuadMatchesCairoAwayFromItsEdges) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  gfx::Transform rotation = gfx::Transform::MakeTranslation(50.f, 10.f);
  // The rotation applies to the quad before the translation does, so the quad turns about its own
  // origin, which then lands on (50, 10). The corners come to about (85, 30), (65, 65) and (30,
  // 45), all inside the viewport.
  rotation.Rotate(30);
  AddSolidColorQuad(root, gfx::Rect(40, 40), KvColorSetARGB(255, 250, 200, 0), rotation);
  Draw(&passes);

  CairoScene reference;
  cairo_t* cr = reference.cr();
  cairo_translate(cr, 50, 10);
  // Cairo wants radians where Rotate() takes degrees. Translating first and rotating second gives
  // the same order as the transform above.
  cairo_rotate(cr, 30 * M_PI / 180);
  cairo_set_source_rgb(cr, 250 / 255.0, 200 / 255.0, 0);
  cairo_rectangle(cr, 0, 0, 40, 40);
  cairo_fill(cr);
  // Both anti-alias the edges; coverage rounding may differ there only.
  EXPECT_LE(CountMismatches(reference, 24), 0);
  // The pass holds a single quad, so the last paint is the one used for the rotated square.
  EXPECT_TRUE(renderer_->last_paint_for_testing().isAntiAlias());
}

TEST_F(SoftwareRendererTest, TextureAndTileQuadsSampleTheirBitmaps) {
  const std::vector<uint32_t> checker = Checker4x4();
  const ResourceId texture = AddBitmapResource(checker, 4, 4);
  const ResourceId tile = AddBitmapResource(checker, 4, 4);
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  // The texture quad shows the whole 4x4 bitmap, 10 device pixels to a texel.
  AddTextureQuad(root, gfx::Rect(0, 0, 40, 40), texture);
  // The tile quad's last rectangle is in texels and selects the middle 2x2 of the bitmap, so each
  // texel covers 20 device pixels.
  AddTileQuad(root, gfx::Rect(50, 50, 40, 40), tile, gfx::RectF(1, 1, 2, 2));
  Draw(&passes);

  CairoScene reference;
  reference.DrawPixels(checker, 4, 4, 0, 0, 40, 40);
  // Row 1 and row 2, columns 1 and 2 of a bitmap four wide: 1 x 4 + 1 = 5 up to 2 x 4 + 2 = 10.
  std::vector<uint32_t> middle = {checker[5], checker[6], checker[9], checker[10]};
  reference.DrawPixels(middle, 2, 2, 50, 50, 40, 40);
  EXPECT_EQ(CountMismatches(reference), 0);
}

TEST_F(SoftwareRendererTest, RenderPassQuadDrawsThePassBackingWithItsFilter) {
  AggregatedRenderPassList passes;
  // Passes are drawn in list order, so a pass has to come before the one whose quad names it by
  // id.
  AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(40, 40));
  AddSolidColorQuad(child, gfx::Rect(10, 10, 20, 20), KvColorSetARGB(255, 0, 0, 255));
  AggregatedRenderPass* filtered = AddRenderPass(&passes, 2, gfx::Rect(40, 40));
  AddSolidColorQuad(filtered, gfx::Rect(40, 40), KvColorSetARGB(255, 255, 255, 255));
  // Inverting opaque white gives opaque black, which is told apart from both the background and an
  // unfiltered pass.
  filtered->filters = lamc::FilterOperations({lamc::FilterOperation::CreateInvertFilter(1.f)});
  AggregatedRenderPass* root = AddRenderPass(&passes, 3, gfx::Rect(kViewport, kViewport));
  AddRenderPassQuad(root, gfx::Rect(40, 40), 1, gfx::Transform::MakeTranslation(10.f, 10.f));
  AddRenderPassQuad(root, gfx::Rect(40, 40), 2, gfx::Transform::MakeTranslation(55.f, 55.f));
  AddSolidColorQuad(root, gfx::Rect(kViewport, kViewport), KvColorSetARGB(255, 0, 80, 0));
  Draw(&passes);

  CairoScene reference;
  reference.FillRect(0, 0, kViewport, kViewport, KvColorSetARGB(255, 0, 80, 0));
  // The blue square sits at (10, 10) in its pass and the pass is moved by (10, 10). The rest of
  // the pass is transparent, so the green must show around it.
  reference.FillRect(20, 20, 20, 20, KvColorSetARGB(255, 0, 0, 255));
  reference.FillRect(55, 55, 40, 40, KvColorSetARGB(255, 0, 0, 0));
  EXPECT_EQ(CountMismatches(reference), 0);
}

// Filters may move the pass to the end of the coordinate range, farther
// from the quad than an int reaches; under a perspective, where what the
// device shows of the quad is not worked out, the quad is drawn from that far
// result (and shows nothing here).
TEST_F(SoftwareRendererTest, PassFilteredToTheEndOfTheRangeDrawsWithoutOverflow) {
  using Op = lamc::FilterOperation;
  for (const gfx::Point offset : {gfx::Point(1 << 30, 0), gfx::Point(0, 1 << 30)}) {
    SCOPED_TRACE(offset.ToString());
    AggregatedRenderPassList passes;
    AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(-8, -8, 16, 16));
    AddSolidColorQuad(child, gfx::Rect(-8, -8, 16, 16), KvColorSetARGB(255, 0, 0, 255));
    // Each offset fits in an int, but two of them add up to 2147483648, one more than the largest
    // int. The loop pushes x and then y over the limit.
    child->filters =
        lamc::FilterOperations({Op::CreateOffsetFilter(offset), Op::CreateOffsetFilter(offset)});
    AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(kViewport, kViewport));
    root->has_transparent_background = false;
    gfx::Transform perspective;
    // Makes w equal to 1 + 0.001x. Over the quad's x range of -8 to 8 that is 0.992 to 1.008, so
    // the matrix counts as a perspective while hardly changing the shape.
    perspective.set_rc(3, 0, 0.001f);
    AddRenderPassQuad(root, gfx::Rect(-8, -8, 16, 16), 1, perspective);
    AddSolidColorQuad(root, gfx::Rect(kViewport, kViewport), KvColorSetARGB(255, 0, 80, 0));
    Draw(&passes);

    CairoScene reference;
    reference.FillRect(0, 0, kViewport, kViewport, KvColorSetARGB(255, 0, 80, 0));
    // The plain background alone is expected. Blue near the top-left corner would mean that the
    // pass was drawn as if it had not been moved.
    EXPECT_EQ(CountMismatches(reference), 0);
  }
}

// A pass far larger than the device, under a wide blur (result bounds twice
// its size) or none, is read (and filtered) only where the device shows it,
// with the pixels a device showing more of it gets there: the same under
// integer translation (with a perspective row or without), within the
// rounding of the smaller image's sampling when rotated or scaled.
TEST_F(SoftwareRendererTest, PassIsReadOnlyWhereVisible) {
  constexpr int kPassSize = 600;
  constexpr int kSmall = 100;
  constexpr int kLarge = 200;
  // What one call of draw() leaves behind: pixels to compare between devices and the size of the
  // image that was read to produce them.
  struct Drawn {
    std::vector<KvColor> pixels;  // the top-left kSmall x kSmall
    int image_width = 0;  // of the image the quad was drawn with
    int image_height = 0;
  };
  auto draw = [&](int device, const gfx::Transform& transform, bool blur) {
    AggregatedRenderPassList passes;
    AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(kPassSize, kPassSize));
    // The edges of these shapes lie around pass coordinates 270 to 360, which the transforms below
    // bring into the small device. The list runs front to back: blue, green band, red band, then
    // white beneath.
    AddSolidColorQuad(child, gfx::Rect(320, 320, 40, 40), KvColorSetARGB(255, 0, 0, 255));
    AddSolidColorQuad(child, gfx::Rect(0, 290, kPassSize, 15), KvColorSetARGB(255, 0, 200, 0));
    AddSolidColorQuad(child, gfx::Rect(270, 0, 20, kPassSize), KvColorSetARGB(255, 250, 0, 0));
    AddSolidColorQuad(child, gfx::Rect(100, 100, 400, 400), KvColorSetARGB(255, 255, 255, 255));
    if (blur)
      child->filters = lamc::FilterOperations({lamc::FilterOperation::CreateBlurFilter(100.f)});
    AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(device, device));
    root->has_transparent_background = false;
    AddRenderPassQuad(root, gfx::Rect(kPassSize, kPassSize), 1, transform);
    // Called directly because the device size varies between calls, while Draw() always uses
    // kViewport.
    renderer_->DrawFrame(&passes, 1.f, gfx::Size(device, device), gfx::DisplayColorSpaces(), {});

    Drawn drawn;
    KvMatrix matrix;
    KvTileMode tiles[2];
    // The root has one quad, so the last paint belongs to the pass quad. If it was not drawn with
    // an image shader, the sizes stay 0 and the width check in the loop below fails.
    if (const KvShader* shader = renderer_->last_paint_for_testing().getShader()) {
      if (const KvImage* image = shader->isAImage(&matrix, tiles)) {
        drawn.image_width = image->width();
        drawn.image_height = image->height();
      }
    }
    KvPixmap pixmap;
    EXPECT_TRUE(device_->surface()->peekPixels(&pixmap));
    // Both device sizes are read over the same top-left square, so the two vectors line up index
    // by index. They are copied out because the next call draws over the surface.
    for (int y = 0; y < kSmall; ++y) {
      for (int x = 0; x < kSmall; ++x)
        drawn.pixels.push_back(pixmap.getColor(x, y) | 0xFF000000u);
    }
    return drawn;
  };

  gfx::Transform rotated = gfx::Transform::MakeTranslation(-150.f, -350.f);
  // With this turn and translation the centre of the small device, (50, 50), shows pass point
  // (325, 307) or so, amid the coloured shapes.
  rotated.Rotate(20);
  // No device pixel centre maps onto a texel edge, where rounding picks
  // either side.
  gfx::Transform scaled = gfx::Transform::MakeTranslation(-690.f, -690.f);
  // Device centre k + 0.5 maps to (k + 690.5) / 2.4 in the pass. Whole multiples of 2.4 have an
  // even tenths digit, never 5, so that quotient is never a whole number.
  scaled.Scale(2.4f, 2.4f);
  // The 2D library draws by the affine part: the translation.
  gfx::Transform perspective = gfx::Transform::MakeTranslation(-250.f, -250.f);
  // At pass point (300, 300) these two entries make w equal to 1 + 0.15 - 0.3 = 0.85, so dividing
  // by it would shift the picture plainly.
  perspective.set_rc(3, 0, 0.0005f);
  perspective.set_rc(3, 1, -0.001f);
  const struct {
    const char* name;
    gfx::Transform transform;
    // The small device needs 100 pass pixels when translated. Turned by 20 degrees, its bounding
    // box is 100 x (cos 20 + sin 20), about 128, below the limit of 150. At scale 2.4 it shows 100
    // / 2.4, about 42, below 55.
    int max_image_side;  // layer pixels the small device can show, and a margin
    int tolerance;
  } kCases[] = {
      {"translated", gfx::Transform::MakeTranslation(-250.f, -250.f), kSmall + 4, 0},
      {"rotated", rotated, 150, kTolerance},
      {"scaled", scaled, kSmall / 2 + 5, kTolerance},
      {"under a perspective", perspective, kSmall + 4, 0},
  };
  for (const auto& c : kCases) {
    for (bool blur : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (blur ? " blurred" : ""));
      const Drawn small = draw(kSmall, c.transform, blur);
      const Drawn large = draw(kLarge, c.transform, blur);
      EXPECT_GT(small.image_width, 0);
      EXPECT_LE(small.image_width, c.max_image_side);
      EXPECT_LE(small.image_height, c.max_image_side);
      // The larger device shows more of the pass and must read more of it, so the size has to
      // follow the visible part and cannot be a fixed cap.
      EXPECT_GT(large.image_width, small.image_width);
      int mismatches = 0;
      // The comparison yields 0 or 1, so the sum is the number of pixels out of tolerance.
      for (size_t i = 0; i < small.pixels.size(); ++i)
        mismatches += MaxChannelDifference(small.pixels[i], large.pixels[i]) > c.tolerance;
      EXPECT_EQ(mismatches, 0);
      // The pass's content shows: not one flat colour.
      EXPECT_GT(std::set<KvColor>(small.pixels.begin(), small.pixels.end()).size(), 1u);
    }
  }
}

TEST_F(SoftwareRendererTest, PictureQuadRastersItsDisplayListAndAnimationFrame) {
  // Two frames of an animated image; the quad's animation map picks the
  // second.
  std::vector<kv_sp<KvImage>> frames;
  for (KvColor color : {KvColorSetARGB(255, 255, 0, 0), KvColorSetARGB(255, 0, 255, 0)}) {
    // A new bitmap for each colour, so filling the second cannot change the frame already made
    // from the first.
    KvBitmap bitmap;
    bitmap.allocPixels(KvImageInfo::MakeN32Premul(2, 2));
    bitmap.eraseColor(color);
    bitmap.setImmutable();
    frames.push_back(KvImage::MakeFromBitmap(bitmap));
  }
  const lamc::PaintImage image = lamc::PaintImage::MakeAnimated(frames);
  // Recorded once and shared by the three frames drawn below. Finalize() has to come after both
  // items are in the list.
  auto list = base::MakeRefCounted<lamc::DisplayItemList>();
  KvCanvas* recording = list->StartPaint();
  KvPaint paint;
  paint.setColor(KvColorSetARGB(255, 0, 0, 255));
  recording->drawRect(KvRect::MakeXYWH(0, 0, 20, 20), paint);
  list->EndPaint();
  // Enlarges the 2x2 image to 20x20, directly to the right of the blue square.
  list->DrawImageRect(image, KvRect::MakeWH(2, 2), KvRect::MakeXYWH(20, 0, 20, 20),
                      KvSamplingOptions());
  list->Finalize();

  // Covers full opacity, a value just short of it that still rounds to full (0.999 x 255 = 254.7),
  // and one that really blends.
  for (float opacity : {1.f, 0.999f, 0.5f}) {
    SCOPED_TRACE(opacity);
    AggregatedRenderPassList passes;
    AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
    root->has_transparent_background = true;
    SharedQuadState* state =
        AddState(root, gfx::Rect(40, 20), gfx::Transform::MakeTranslation(10.f, 10.f), opacity);
    auto* quad = root->CreateAndAppendDrawQuad<PictureDrawQuad>();
    // The map entry pairs the image's stable id with frame index 1, the green frame. Red in the
    // output would mean that index 0 was used.
    quad->SetNew(state, gfx::Rect(40, 20), gfx::Rect(40, 20), /*needs_blending=*/true,
                 gfx::RectF(40, 20), gfx::Size(40, 20), /*nearest_neighbor=*/false,
                 gfx::Rect(40, 20), 1.f, {{image.stable_id(), 1}}, list);
    Draw(&passes);

    CairoScene reference;
    // 0.999 x 255 rounds to 255: drawn without the opacity canvas.
    const double alpha = opacity == 0.5f ? 0.5 : 1.0;
    // The list's origin is translated to (10, 10), so the square at (0, 0) and the image at (20,
    // 0) land at x = 10 and x = 30.
    reference.FillRect(10, 10, 20, 20, KvColorSetARGB(255, 0, 0, 255), alpha);
    reference.FillRect(30, 10, 20, 20, KvColorSetARGB(255, 0, 255, 0), alpha);
    EXPECT_EQ(CountMismatches(reference), 0);
  }
}

TEST_F(SoftwareRendererTest, BackdropFilterFiltersWhatLiesUnderThePass) {
  // At opacity 0 neither the pass nor its filtered backdrop may show, so the reference keeps just
  // the background.
  for (float opacity : {1.f, 0.f}) {
    SCOPED_TRACE(opacity);
    AggregatedRenderPassList passes;
    AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(40, 40));
    AddSolidColorQuad(child, gfx::Rect(10, 10, 20, 20), KvColorSetARGB(255, 0, 0, 255));
    child->backdrop_filters =
        lamc::FilterOperations({lamc::FilterOperation::CreateInvertFilter(1.f)});
    AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(kViewport, kViewport));
    root->has_transparent_background = false;
    AddState(root, gfx::Rect(40, 40), gfx::Transform::MakeTranslation(20.f, 20.f), opacity);
    auto* pass_quad = root->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
    // AddState() has just appended the state with the opacity, so back() is that one. The
    // background quad must be added later, both for this reason and to lie beneath the pass.
    pass_quad->SetNew(root->shared_quad_state_list.back(), gfx::Rect(40, 40), gfx::Rect(40, 40),
                      AggregatedRenderPassId::FromUnsafeValue(1), kInvalidResourceId, gfx::RectF(),
                      gfx::Size(), gfx::Vector2dF(1.f, 1.f), gfx::PointF(), gfx::RectF(40, 40),
                      false, 1.f);
    AddSolidColorQuad(root, gfx::Rect(kViewport, kViewport), KvColorSetARGB(255, 200, 100, 0));
    Draw(&passes);

    CairoScene reference;
    reference.FillRect(0, 0, kViewport, kViewport, KvColorSetARGB(255, 200, 100, 0));
    if (opacity == 1.f) {
      // Inverts (200, 100, 0) channel by channel: 255 - 200 = 55, 255 - 100 = 155, 255 - 0 = 255.
      // It covers the full 40x40 quad, also where the pass itself is transparent.
      reference.FillRect(20, 20, 40, 40, KvColorSetARGB(255, 55, 155, 255));
      // The pass's own content lies over the filtered backdrop and is not inverted. Its place is
      // (10, 10) plus the translation of 20.
      reference.FillRect(30, 30, 20, 20, KvColorSetARGB(255, 0, 0, 255));
    }
    EXPECT_EQ(CountMismatches(reference), 0);
  }
}

TEST_F(SoftwareRendererTest, MaskWithoutImageDrawsNothing) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(40, 40));
  AddSolidColorQuad(child, gfx::Rect(40, 40), KvColorSetARGB(255, 0, 0, 255));
  AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(kViewport, kViewport));
  // A mask resource that was never registered with the bitmap manager.
  const SharedBitmapId missing = SharedBitmap::GenerateId();
  TransferableResource resource = TransferableResource::MakeSoftware(
      missing, gfx::Size(4, 4), SharedImageFormat::SinglePlane(RGBA_8888));
  resource.id = ResourceId::FromUnsafeValue(99);
  resource_provider_->ReceiveFromChild(child_id_, {resource});
  // The import succeeds and the id has a mapping, so the quad names a resource known to the
  // provider; what is absent is the image. The next test on unknown resources covers ids the
  // provider does not have.
  const ResourceId mask =
      resource_provider_->GetChildToParentMap(child_id_).at(ResourceId::FromUnsafeValue(99));
  SharedQuadState* state = AddState(root, gfx::Rect(40, 40));
  auto* pass_quad = root->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
  pass_quad->SetNew(state, gfx::Rect(40, 40), gfx::Rect(40, 40),
                    AggregatedRenderPassId::FromUnsafeValue(1), mask, gfx::RectF(0, 0, 1, 1),
                    gfx::Size(4, 4), gfx::Vector2dF(1.f, 1.f), gfx::PointF(), gfx::RectF(40, 40),
                    false, 1.f);
  Draw(&passes);
  CairoScene reference;
  // The reference stays black. Ignoring the mask and drawing the pass anyway would show a blue
  // 40x40 square.
  EXPECT_EQ(CountMismatches(reference), 0);
}

TEST_F(SoftwareRendererTest, DebugBorderStrokesInDevicePixels) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  SharedQuadState* state = AddState(root, gfx::Rect(10, 10), gfx::Transform::MakeScale(4.f));
  auto* border = root->CreateAndAppendDrawQuad<DebugBorderDrawQuad>();
  // The scale of 4 turns the 10x10 border into 40x40, but the width of 2 must stay 2 device pixels
  // and not become 8.
  border->SetNew(state, gfx::Rect(10, 10), gfx::Rect(10, 10),
                 KvColor4f::FromColor(KvColorSetARGB(255, 255, 0, 255)), 2);
  Draw(&passes);

  CairoScene reference;
  cairo_t* cr = reference.cr();
  cairo_set_source_rgb(cr, 1, 0, 1);
  // A stroke is centred on its path, so the right side at x = 40 covers pixels 39 and 40. On the
  // left and top, half of the stroke falls outside the surface.
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_rectangle(cr, 0, 0, 40, 40);
  cairo_stroke(cr);
  EXPECT_EQ(CountMismatches(reference), 0);
}

TEST_F(SoftwareRendererTest, UnsupportedAndUndrawnMaterials) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  SharedQuadState* state = AddState(root, gfx::Rect(20, 20), gfx::Transform(), 0.5f);
  auto* hole = root->CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
  // The hole takes its half opacity from the state. Black over the black start stays black at
  // whatever alpha, so the comparison fails if the hole is painted in another colour.
  hole->SetNew(state, gfx::Rect(20, 20), gfx::Rect(20, 20), base::UnguessableToken::Create());
  // A stream video texture cannot be drawn in software: white instead.
  const ResourceId texture = AddBitmapResource(Checker4x4(), 4, 4);
  AddTextureQuad(root, gfx::Rect(50, 50, 20, 20), texture);
  // The texture quad was just appended, so back() is that quad and the cast matches its type.
  auto* stream = static_cast<TextureDrawQuad*>(root->quad_list.back());
  stream->is_stream_video = true;
  Draw(&passes);

  CairoScene reference;
  // A video hole may only be shown as an overlay: the base draws it black.
  reference.FillRect(0, 0, 20, 20, KvColorSetARGB(255, 0, 0, 0), 127.0 / 255 / 1.0);
  // A plain white square; texels of the bitmap showing through would differ in most channels.
  reference.FillRect(50, 50, 20, 20, KvColorSetARGB(255, 255, 255, 255));
  EXPECT_EQ(CountMismatches(reference), 0);
}

TEST_F(SoftwareRendererTest, QuadsNamingUnknownResourcesDrawNothing) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  // Two kinds of unknown id: a default-constructed one, and a number that was never imported. Both
  // quads are to be skipped, leaving the black start.
  AddTextureQuad(root, gfx::Rect(20, 20), ResourceId());
  AddTileQuad(root, gfx::Rect(20, 20), ResourceId::FromUnsafeValue(12345), gfx::RectF(2, 2));
  Draw(&passes);
  CairoScene reference;
  EXPECT_EQ(CountMismatches(reference), 0);
}

TEST_F(SoftwareRendererTest, PartialSwapRepaintsOnlyTheDamage) {
  // The flag is set before the renderer is made anew, so its whole set-up runs with it. The
  // assertion below stops the test if partial swap did not come on.
  settings_.partial_swap_enabled = true;
  CreateRenderer();
  ASSERT_TRUE(renderer_->use_partial_swap());
  auto frame = [&](KvColor color, const gfx::Rect& damage) {
    AggregatedRenderPassList passes;
    AggregatedRenderPass* root =
        AddRenderPassWithDamage(&passes, 1, gfx::Rect(kViewport, kViewport), damage);
    root->has_transparent_background = false;
    // The quad fills the viewport in both frames, so only the damage rectangle can limit what is
    // repainted.
    AddSolidColorQuad(root, gfx::Rect(kViewport, kViewport), color);
    Draw(&passes);
  };
  // Full damage in the first frame gives the device known red content for the second to leave in
  // place.
  frame(KvColorSetARGB(255, 255, 0, 0), gfx::Rect(kViewport, kViewport));
  frame(KvColorSetARGB(255, 0, 0, 255), gfx::Rect(10, 10, 20, 20));
  // (15, 15) lies inside the damage, which spans 10 to 30 on both axes, and turns blue. (50, 50)
  // lies outside and must still hold the first frame's red.
  EXPECT_EQ(Pixel(15, 15), KvColorSetARGB(255, 0, 0, 255));
  EXPECT_EQ(Pixel(50, 50), KvColorSetARGB(255, 255, 0, 0));
  EXPECT_EQ(device_->damage_rect(), gfx::Rect(10, 10, 20, 20));
}

TEST_F(SoftwareRendererTest, PassBitmapsAreKeptWhenLargeEnough) {
  // Keeps bitmap sizes equal to pass sizes, so the exact widths and heights below can be checked.
  settings_.dont_round_texture_sizes_for_pixel_tests = true;
  auto frame = [&](const gfx::Size& child_size) {
    AggregatedRenderPassList passes;
    AddRenderPass(&passes, 7, gfx::Rect(child_size));
    AggregatedRenderPass* root = AddRenderPass(&passes, 8, gfx::Rect(kViewport, kViewport));
    AddRenderPassQuad(root, gfx::Rect(child_size), 7);
    Draw(&passes);
    return renderer_->GetRenderPassBitmapForTesting(AggregatedRenderPassId::FromUnsafeValue(7));
  };
  const KvBitmap* first = frame(gfx::Size(300, 200));
  ASSERT_TRUE(first);
  // Saved as a number now, because the next frame may replace the bitmap that `first` points to.
  const uint32_t generation = first->getGenerationID();
  const KvBitmap* second = frame(gfx::Size(200, 100));
  // A 200x100 pass fits in the 300x200 bitmap, so the width stays 300 and the unchanged generation
  // id shows that it is the same bitmap.
  EXPECT_EQ(second->width(), 300);
  EXPECT_EQ(second->getGenerationID(), generation);
  const KvBitmap* third = frame(gfx::Size(400, 100));
  // 400 exceeds the kept width of 300, so a new bitmap is needed although the height would fit. It
  // is sized for the new pass alone: the height is 100, not the old 200.
  EXPECT_EQ(third->width(), 400);
  EXPECT_EQ(third->height(), 100);
}

// Pass sizes come from clients: a backing too large to allocate leaves the
// pass undrawn instead of ending the process.
TEST_F(SoftwareRendererTest, UnallocatablePassIsSkipped) {
  AggregatedRenderPassList passes;
  // 2^30 x 2^30 pixels at four bytes each is 2^62 bytes, which no allocation can satisfy.
  AddRenderPass(&passes, 1, gfx::Rect(1 << 30, 1 << 30));
  AggregatedRenderPass* root = AddRenderPass(&passes, 2, gfx::Rect(kViewport, kViewport));
  // The root still names the pass, so drawing this quad has to cope with a pass that has no
  // bitmap.
  AddRenderPassQuad(root, gfx::Rect(50, 50), 1);
  Draw(&passes);
  EXPECT_FALSE(
      renderer_->GetRenderPassBitmapForTesting(AggregatedRenderPassId::FromUnsafeValue(1)));
}

// A pass past the backing budget gets none and is not drawn; its copy
// requests read nothing, not the pass drawn before it (which may be
// another client's).
TEST_F(SoftwareRendererTest, PassPastTheBackingBudgetIsSkippedAndCopiesNothing) {
  settings_.dont_round_texture_sizes_for_pixel_tests = true;
  // 6400 bytes, exactly what the first 40x40 pass needs. The second pass would add 20 x 20 x 4 =
  // 1600 and go over. Size rounding is turned off above so that these sums hold.
  renderer_->SetMaxRenderPassBackingBytes(40 * 40 * 4);
  AggregatedRenderPassList passes;
  AggregatedRenderPass* first = AddRenderPass(&passes, 1, gfx::Rect(40, 40));
  AddSolidColorQuad(first, gfx::Rect(40, 40), KvColorSetARGB(255, 255, 0, 0));
  AggregatedRenderPass* second = AddRenderPass(&passes, 2, gfx::Rect(20, 20));
  // Kept apart from `result`, since a request may be answered with a null result and that must be
  // distinguished from no answer at all.
  bool answered = false;
  std::unique_ptr<CopyOutputResult> result;
  // The callback writes through raw pointers to locals of the test. They are still alive when it
  // runs, as the answer is expected by the time Draw() returns.
  second->copy_requests.push_back(std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce(
          [](bool* answered, std::unique_ptr<CopyOutputResult>* out,
             std::unique_ptr<CopyOutputResult> r) {
            *answered = true;
            *out = std::move(r);
          },
          &answered, &result)));
  AggregatedRenderPass* root = AddRenderPass(&passes, 3, gfx::Rect(kViewport, kViewport));
  AddRenderPassQuad(root, gfx::Rect(40, 40), 1);
  AddRenderPassQuad(root, gfx::Rect(20, 20), 2);
  Draw(&passes);

  EXPECT_TRUE(renderer_->GetRenderPassBitmapForTesting(AggregatedRenderPassId::FromUnsafeValue(1)));
  EXPECT_FALSE(
      renderer_->GetRenderPassBitmapForTesting(AggregatedRenderPassId::FromUnsafeValue(2)));
  // Only the first pass is counted. The refused pass adds nothing, and neither does the root,
  // whose 100x100 pixels would take 40000 bytes.
  EXPECT_EQ(renderer_->render_pass_backing_bytes(), 40u * 40 * 4);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(!result || result->IsEmpty());
}

TEST_F(SoftwareRendererTest, AntiAliasingAndSamplingFollowTheMatrix) {
  settings_.allow_antialiasing = true;
  // Anti-aliasing and linear sampling are expected separately: both off while edges stay on whole
  // pixels, both on for a rotated quad at the layer's edge, and linear sampling alone for a
  // rotated quad inside the layer.
  struct Case {
    const char* name;
    gfx::Transform transform;
    bool layer_edge;
    bool expect_aa;
    bool expect_linear;
  } cases[] = {
      {"integer translation, 2x", gfx::Transform::MakeScale(2.f), true, false, false},
      {"rotated layer edge",
       [] {
         gfx::Transform t;
         t.Rotate(3);
         return t;
       }(),
       true, true, true},
      {"rotated interior tile",
       [] {
         gfx::Transform t;
         t.Rotate(3);
         return t;
       }(),
       false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new renderer for each case, so the last paint and sampling cannot be left over from the
    // case before.
    CreateRenderer();
    AggregatedRenderPassList passes;
    AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
    SharedQuadState* state = AddState(root, gfx::Rect(20, 20), c.transform);
    // Enlarges the layer to 40x40, so the 20x20 quad no longer fills it. Sides shared with
    // neighbouring tiles must not be anti-aliased, or the background would show through as seams.
    if (!c.layer_edge)
      state->quad_layer_rect = gfx::Rect(40, 40);
    auto* quad = root->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
    quad->SetNew(state, gfx::Rect(20, 20), gfx::Rect(20, 20),
                 KvColor4f::FromColor(KvColorSetARGB(255, 1, 2, 3)), false);
    Draw(&passes);
    EXPECT_EQ(renderer_->last_paint_for_testing().isAntiAlias(), c.expect_aa);
    EXPECT_EQ(renderer_->current_sampling_options_for_testing().filter == KvFilterMode::kLinear,
              c.expect_linear);
  }
}

// The sampling of one quad does not depend on the quads drawn before it.
TEST_F(SoftwareRendererTest, SamplingIsDecidedPerQuad) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
  // Drawn last (first in the list): an axis-aligned quad.
  AddSolidColorQuad(root, gfx::Rect(10, 10), KvColorSetARGB(255, 1, 2, 3));
  gfx::Transform rotation;
  rotation.Rotate(10);
  // Second in the list, so it is drawn first. Its rotation calls for linear sampling, and the
  // nearest filter checked below shows that this choice was not carried over to the next quad.
  AddSolidColorQuad(root, gfx::Rect(10, 10), KvColorSetARGB(255, 1, 2, 3), rotation);
  Draw(&passes);
  EXPECT_EQ(renderer_->current_sampling_options_for_testing().filter, KvFilterMode::kNearest);
}

TEST_F(SoftwareRendererTest, CopyRequestsReadTheDrawnPass) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* child = AddRenderPass(&passes, 1, gfx::Rect(40, 40));
  AddSolidColorQuad(child, gfx::Rect(20, 40), KvColorSetARGB(255, 255, 0, 0));
  AddSolidColorQuad(child, gfx::Rect(20, 0, 20, 40), KvColorSetARGB(255, 0, 0, 255));
  std::unique_ptr<CopyOutputResult> unscaled_result;
  std::unique_ptr<CopyOutputResult> halved_result;
  // Moves each result into a local of the test, so it can be examined after Draw() has returned.
  auto store = [](std::unique_ptr<CopyOutputResult>* out, std::unique_ptr<CopyOutputResult> r) {
    *out = std::move(r);
  };
  auto request = std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce(store, &unscaled_result));
  // Straddles the border between red and blue at x = 20, taking ten columns of each.
  request->set_area(gfx::Rect(10, 10, 20, 20));
  child->copy_requests.push_back(std::move(request));
  auto scaled = std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce(store, &halved_result));
  // Two source pixels become one, so the 40x40 pass gives a 20x20 result.
  scaled->SetUniformScaleRatio(2, 1);
  child->copy_requests.push_back(std::move(scaled));
  // The root has no quad for the child. The child is drawn and its requests are answered all the
  // same.
  AddRenderPass(&passes, 2, gfx::Rect(kViewport, kViewport));
  Draw(&passes);

  ASSERT_TRUE(unscaled_result);
  std::unique_ptr<CopyOutputResult> result = std::move(unscaled_result);
  EXPECT_EQ(result->size(), gfx::Size(20, 20));
  {
    // Scoped so that the access ends before `result` is assigned again and the object it came from
    // is destroyed.
    CopyOutputResult::ScopedKvBitmap access = result->ScopedAccessKvBitmap();
    EXPECT_EQ(access.bitmap().getColor(0, 0), KvColorSetARGB(255, 255, 0, 0));
    // Result (0, 0) is pass pixel (10, 10), in the red half; result (19, 19) is pass pixel (29,
    // 29), in the blue half.
    EXPECT_EQ(access.bitmap().getColor(19, 19), KvColorSetARGB(255, 0, 0, 255));
  }
  ASSERT_TRUE(halved_result);
  result = std::move(halved_result);
  EXPECT_EQ(result->size(), gfx::Size(20, 20));
  CopyOutputResult::ScopedKvBitmap access = result->ScopedAccessKvBitmap();
  // After halving, the colours meet at column 10. Columns 2 and 17 lie well away from it, so the
  // scaling filter cannot mix the two there.
  EXPECT_EQ(access.bitmap().getColor(2, 10), KvColorSetARGB(255, 255, 0, 0));
  EXPECT_EQ(access.bitmap().getColor(17, 10), KvColorSetARGB(255, 0, 0, 255));
}

TEST_F(SoftwareRendererTest, SwapForwardsOnlyLatencyAndTheTopControlsFlag) {
  DirectRenderer::SwapFrameData data;
  // The sequence number and deadline id are given distinctive values so that the checks can tell
  // they were dropped: the swapped frame must still have -1 and no deadline.
  data.seq = 42;
  data.top_controls_visible_height_changed = true;
  data.preferred_deadline_id = 3;
  data.latency_info.resize(2);
  renderer_->SwapBuffers(std::move(data));
  ASSERT_EQ(output_surface_->swapped_frames().size(), 1u);
  const OutputSurfaceFrame& frame = output_surface_->swapped_frames()[0];
  EXPECT_TRUE(frame.top_controls_visible_height_changed);
  EXPECT_EQ(frame.latency_info.size(), 2u);
  EXPECT_EQ(frame.sequence_number, -1);
  EXPECT_FALSE(frame.preferred_deadline_id);
}

TEST_F(SoftwareRendererTest, VisibilityEnsuresAndDiscardsTheBackbuffer) {
  renderer_->SetVisible(false);
  renderer_->SetVisible(true);
  EXPECT_EQ(output_surface_->discard_backbuffer_count(), 1);
  // One request comes from SetUp(), which already made the renderer visible, and one from showing
  // it again here.
  EXPECT_EQ(output_surface_->ensure_backbuffer_count(), 2);
}

TEST_F(SoftwareRendererTest, TileCaptureGoesToTheDebugStream) {
  const std::vector<uint32_t> checker = Checker4x4();
  const ResourceId opaque_tile = AddBitmapResource(checker, 4, 4);
  // Half transparent, unpremultiplied: captured premultiplied.
  const ResourceId clear_tile = AddBitmapResource({0x80C86432u}, 1, 1);
  // Draws the same two tiles each time, so what reaches the stream depends on the filters alone.
  auto draw = [&] {
    AggregatedRenderPassList passes;
    AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
    // Only the left half is visible; drawn halved at (10, 5).
    AddTileQuad(root, gfx::Rect(40, 40), opaque_tile, gfx::RectF(1, 1, 2, 2));
    root->quad_list.back()->visible_rect = gfx::Rect(20, 40);
    gfx::Transform transform = gfx::Transform::MakeTranslation(10.f, 5.f);
    transform.Scale(0.5f, 0.5f);
    // The state in back() is the one made for the tile just added. It has to be changed before the
    // next AddTileQuad() call appends another.
    root->shared_quad_state_list.back()->quad_to_target_transform = transform;
    AddTileQuad(root, gfx::Rect(60, 60, 8, 8), clear_tile, gfx::RectF(1, 1));
    static_cast<TileDrawQuad*>(root->quad_list.back())->is_premultiplied = false;
    Draw(&passes);
  };
  const std::string kBuffer = "software.tile.buffer";

  // Stopped debugger, toggle source not enabled, buffer source inactive:
  // nothing is drawn or submitted.
  draw();
  {
    test::ScopedDebugStream stream;
    // The draw made before the stream existed must not turn up in its first frame.
    base::Value::Dict frame = stream.Frame();
    EXPECT_TRUE(frame.FindList("drawcalls")->empty());
    EXPECT_TRUE(frame.FindDict("buff_map")->empty());
    for (const char* filters :
         {R"({"filters":[{"selector":{"anno":"software.tile.buffer"},"active":true}]})",
          R"({"filters":[{"selector":{"anno":"software.toggle.capture"},"active":false,
                          "enabled":true}]})"}) {
      // Each filter set meets one condition alone: the first activates the buffer source without
      // enabling the toggle, the second enables the toggle without activating the buffer source.
      stream.SetFilters(filters);
      draw();
      frame = stream.Frame();
      EXPECT_TRUE(frame.FindList("drawcalls")->empty()) << filters;
      EXPECT_TRUE(frame.FindDict("buff_map")->empty()) << filters;
    }
  }

  test::ScopedDebugStream stream;
  // Selects by file and not by annotation, so it switches on both the capture toggle and the
  // buffer source.
  stream.SetFilters(R"({"filters":[{"selector":{"file":"software_renderer"},"active":true}]})");
  draw();
  base::Value::Dict frame = stream.Frame();
  const std::vector<base::Value::Dict> draws = stream.RecordsOf(frame, "drawcalls", kBuffer);
  ASSERT_EQ(draws.size(), 2u);
  // No draw call under another annotation may appear in the frame.
  EXPECT_EQ(draws.size(), frame.FindList("drawcalls")->size());
  // Gives an empty vector if the key is absent or does not hold two values, so the expectation
  // fails with a message instead of reading past the list.
  auto pair = [](const base::Value::Dict& dict, const char* key) {
    const base::Value::List* list = dict.FindList(key);
    return list && list->size() == 2u
               ? std::vector<double>{(*list)[0].GetDouble(), (*list)[1].GetDouble()}
               : std::vector<double>();
  };
  // Drawn back to front: the last quad of the list first.
  const base::Value::Dict& halved = draws[1];
  const base::Value::Dict& clear = draws[0];
  // The visible part is 20x40 and the transform halves it.
  EXPECT_EQ(pair(halved, "size"), (std::vector<double>{10, 20}));
  EXPECT_EQ(pair(halved, "pos"), (std::vector<double>{10, 5}));
  // Fractions of the whole 4x4 image. The tile starts at texel (1, 1), so the position is 1 / 4.
  // The visible left half spans 1 of the 2 texels across and both down, giving 1 / 4 by 2 / 4.
  EXPECT_EQ(pair(halved, "uv_pos"), (std::vector<double>{0.25, 0.25}));
  EXPECT_EQ(pair(halved, "uv_size"), (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(pair(clear, "size"), (std::vector<double>{8, 8}));
  EXPECT_EQ(pair(clear, "pos"), (std::vector<double>{60, 60}));
  // The whole of a 1x1 image: the default uv, not listed.
  EXPECT_FALSE(clear.Find("uv_pos"));

  auto pixels_of = [&](const base::Value::Dict& draw_call, int width, int height) {
    std::vector<int> pixels;
    // A draw call without a buffer id falls back to -1, which is not expected as a key, so the
    // lookup fails and the check reports it.
    const base::Value::Dict* buffer = frame.FindDictByDottedPath(
        "buff_map." + std::to_string(draw_call.FindInt("buff_id").value_or(-1)));
    EXPECT_TRUE(buffer);
    if (!buffer)
      return pixels;
    EXPECT_EQ(buffer->FindInt("width"), width);
    EXPECT_EQ(buffer->FindInt("height"), height);
    for (const base::Value& value : *buffer->FindList("buffer"))
      pixels.push_back(value.GetInt());
    return pixels;
  };
  // The tiles come from different resources and must not share a captured buffer.
  EXPECT_NE(halved.FindInt("buff_id"), clear.FindInt("buff_id"));
  // The whole tile image, not only the drawn part, as R, G, B, A.
  std::vector<int> expected;
  for (uint32_t word : checker) {
    // Takes R, G, B and A out of the 0xAARRGGBB word in that order. Texel 1 becomes 16, 239, 7,
    // 255.
    for (int shift : {16, 8, 0, 24})
      expected.push_back(static_cast<int>((word >> shift) & 0xFF));
  }
  EXPECT_EQ(pixels_of(halved, 4, 4), expected);
  // The source word has alpha 128 and colour (200, 100, 50). Multiplying by 128 / 255 gives about
  // 100.4, 50.2 and 25.1, which round to the values listed.
  EXPECT_EQ(pixels_of(clear, 1, 1), (std::vector<int>{100, 50, 25, 128}));
}

}  // namespace
}  // namespace zell

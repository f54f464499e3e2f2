// Draws frames decoded from the input with the GPU renderer, through the
// fake output surface that replays every recording on CPU pixels. The input
// is a run of fixed 16-byte records: a pass record starts a pass, a quad
// record adds a quad of any kind the renderer draws to the open pass, a
// frame record draws what is open. Geometry, transforms, opacities, blend
// modes, masks, gradients, filters, scissors and resource ids are all
// client-controlled here. No frame may crash, hang or touch memory out of
// bounds. The first byte's bit 4 picks the renderer: one painting the root
// into the output surface, or one with raw draw on whose window buffers are
// its own (a buffer queue, swaps acknowledged as they go, some asking for
// the buffers to be recreated). Every swap is acknowledged at once.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/test/fuzzer_flags.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "components/zell/service/display/test/fuzzed_filter_operation.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_bitmap.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/paint_op_buffer.h"
#include "ui/base/ui_base_features.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

constexpr int kViewport = 48;
constexpr int kResources = 4;

// One input record.
struct Record {
  uint8_t op;         // 0-1 pass, 2-13 quad, 14-15 frame (low 4 bits)
                      // first record: bit 4 picks raw draw with a buffer queue
  uint8_t kind;       // quad kind, or pass flags (8: filters of any type)
  int8_t x, y;        // rect origin
  uint8_t w, h;       // rect size
  uint8_t opacity;    // 0..255, 255 = 1; 254 = NaN, 253 = 2
  uint8_t blend;      // blend mode (mod 29)
  uint8_t color[4];   // colour, or resource index and texture data
  uint8_t transform;  // transform kind and parameter
  uint8_t extra;      // mask, clip, filters, vertex opacity
  uint8_t scale[2];   // scales, YUV subsampling
};
static_assert(sizeof(Record) == 16);

float Opacity(uint8_t v) {
  if (v == 254)
    return std::nanf("");
  if (v == 253)
    return 2.0f;
  return v / 255.0f;
}

gfx::Transform MakeTransform(const Record& r) {
  gfx::Transform t;
  const float p = static_cast<float>(r.scale[0]) / 16.0f;
  switch (r.transform % 6) {
    case 1:
      t.Translate(r.x / 4.0f, r.y / 4.0f);
      break;
    case 2:
      t.Scale(p, static_cast<float>(r.scale[1]) / 16.0f);  // zero scales included
      break;
    case 3:
      t.Rotate(r.transform * 7.0);
      break;
    case 4:
      t.set_rc(3, 0, p / 100.0f);  // perspective
      break;
    case 5:
      t.Scale(-1, 1);
      t.Translate(-kViewport, 0);
      break;
    default:
      break;
  }
  return t;
}

lamc::FilterOperations MakeFilters(uint8_t v) {
  lamc::FilterOperations filters;
  switch (v % 5) {
    case 1:
      filters.Append(lamc::FilterOperation::CreateBlurFilter((v >> 3) / 2.0f));
      break;
    case 2:
      filters.Append(lamc::FilterOperation::CreateGrayscaleFilter(1.0f));
      break;
    case 3:
      filters.Append(lamc::FilterOperation::CreateOpacityFilter((v >> 3) / 31.0f));
      break;
    case 4:
      filters.Append(lamc::FilterOperation::CreateDropShadowFilter(
          gfx::Point(v >> 5, 2), 1.5f, KvColor4f::FromColor(KV_ColorBLACK)));
      break;
    default:
      break;
  }
  return filters;
}

struct Environment {
  explicit Environment(bool raw_draw_with_buffer_queue) : buffer_queue(raw_draw_with_buffer_queue) {
    child = provider.CreateChild(base::BindRepeating([](std::vector<ReturnedResource>) {}),
                                 SurfaceId());
    std::vector<TransferableResource> lent;
    for (int i = 0; i < kResources; ++i) {
      gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
      // The last resource names no pixels: its promise image fails; under
      // raw draw it carries paint operations instead.
      if (i + 1 == kResources && raw_draw_with_buffer_queue) {
        auto ops = std::make_unique<lamc::PaintOpBuffer>();
        KvPaint paint;
        paint.setColor(KvColorSetARGB(180, 20, 200, 60));
        KvCanvas* canvas = ops->StartRecording();
        canvas->drawRect(KvRect::MakeXYWH(1, 1, 8, 3), paint);
        canvas->rotate(30);
        canvas->drawRect(KvRect::MakeXYWH(0, 0, 40, 2), paint);
        ops->FinishRecording();
        surface.RegisterResourcePaintOps(mailbox, std::move(ops), KvColor4f{0, 0, 1, 0.5f});
      } else if (i + 1 < kResources) {
        KvBitmap pixels;
        pixels.allocPixels(KvImageInfo::MakeN32Premul(4 + i * 3, 4 + i));
        pixels.eraseColor(KvColorSetARGB(200, 40 * i, 255 - 40 * i, 90));
        surface.RegisterResourcePixels(mailbox, pixels);
      }
      TransferableResource resource = TransferableResource::MakeGpu(
          mailbox, 0x0DE1, gpu::SyncToken(), gfx::Size(4 + i * 3, 4 + i),
          SharedImageFormat::SinglePlane(RGBA_8888), true);
      resource.id = ResourceId::FromUnsafeValue(static_cast<uint32_t>(i + 1));
      lent.push_back(resource);
    }
    provider.ReceiveFromChild(child, lent);
    for (const auto& resource : lent)
      ids.push_back(provider.GetChildToParentMap(child).at(resource.id));
    base::test::ScopedFeatureList raw_draw;
    if (raw_draw_with_buffer_queue) {
      raw_draw.InitAndEnableFeature(features::kRawDraw);
      FakeKelvarOutputSurface::Capabilities capabilities;
      capabilities.renderer_allocates_root_backing = true;
      capabilities.buffer_count = 3;
      capabilities.supports_partial_present = true;
      surface.set_capabilities(capabilities);
      settings.partial_swap_enabled = true;
    }
    renderer = std::make_unique<KelvarRenderer>(&settings, &debug_settings, &surface, &provider,
                                                nullptr, &surface);
    renderer->Initialize();
    renderer->SetVisible(true);
  }

  // An id among the lent ones, or one the display never gave out.
  ResourceId Resource(uint8_t v) const {
    return v % 8 < kResources ? ids[v % 8] : ResourceId::FromUnsafeValue(1000u + v);
  }

  const bool buffer_queue;
  RendererSettings settings;
  DebugRendererSettings debug_settings;
  FakeKelvarOutputSurface surface;
  DisplayResourceProviderKelvar provider;
  std::unique_ptr<KelvarRenderer> renderer;
  int child = 0;
  std::vector<ResourceId> ids;
};

void AddQuad(const Record& r,
             AggregatedRenderPass* pass,
             uint64_t pass_id,
             const Environment& env) {
  const gfx::Rect rect(r.x, r.y, r.w % 64, r.h % 64);
  const gfx::Rect visible(rect.x() + (r.extra & 3), rect.y(),
                          std::max(0, rect.width() - (r.extra & 3)), rect.height());
  SharedQuadState* sqs = pass->CreateAndAppendSharedQuadState();
  std::optional<gfx::Rect> clip;
  if (r.extra & 0x04)
    clip = gfx::Rect(r.y, r.x, r.h % 64, r.w % 64);
  gfx::MaskFilterInfo mask;
  if (r.extra & 0x08) {
    gfx::RRectF bounds(gfx::RectF(rect), (r.extra >> 4) * 1.5f);
    if (r.extra & 0x80) {
      gfx::LinearGradient gradient(static_cast<int16_t>(r.color[3] * 3 - 300));
      for (int s = 0; s < (r.color[2] % 9); ++s)
        gradient.AddStep(s / 8.0f, static_cast<uint8_t>(s * 30));
      mask = gfx::MaskFilterInfo(bounds, gradient);
    } else {
      mask = gfx::MaskFilterInfo(bounds);
    }
  }
  sqs->SetAll(MakeTransform(r), rect, rect, mask, clip, r.kind & 0x80, Opacity(r.opacity),
              static_cast<KvBlendMode>(r.blend % kKvBlendModeCount), 0, false);
  const KvColor4f color{r.color[0] / 255.0f, r.color[1] / 255.0f, r.color[2] / 255.0f,
                        r.color[3] / 255.0f};
  switch (r.kind % 8) {
    case 0:
      pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(sqs, rect, visible, color,
                                                                  r.extra & 0x10);
      break;
    case 1:
      pass->CreateAndAppendDrawQuad<DebugBorderDrawQuad>()->SetNew(sqs, rect, visible, color,
                                                                   r.scale[0] % 9);
      break;
    case 2:
      pass->CreateAndAppendDrawQuad<TileDrawQuad>()->SetNew(
          sqs, rect, visible, r.kind & 0x40, env.Resource(r.color[0]),
          gfx::RectF(r.scale[0] % 8, r.scale[1] % 8, r.w % 16, r.h % 16),
          gfx::Size(r.scale[0] % 20, r.scale[1] % 20), r.kind & 0x20, r.kind & 0x10, false);
      break;
    case 3: {
      const std::array<float, 4> opacity = {(r.scale[0] & 3) / 3.0f, (r.scale[0] >> 2 & 3) / 3.0f,
                                            (r.scale[0] >> 4 & 3) / 3.0f,
                                            (r.scale[0] >> 6 & 3) / 3.0f};
      pass->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
          sqs, rect, visible, r.kind & 0x40, env.Resource(r.color[0]), r.kind & 0x20,
          gfx::PointF(r.color[1] / 255.0f, 0), gfx::PointF(1, r.color[2] / 128.0f), color, opacity,
          r.kind & 0x10, r.kind & 0x08, false, gfx::ProtectedVideoType::kClear);
      break;
    }
    case 4:
      // Passes drawn earlier in the frame, this one, or none at all.
      pass->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>()->SetNew(
          sqs, rect, visible,
          AggregatedRenderPassId::FromUnsafeValue(1 + r.color[0] % (pass_id + 2)),
          (r.extra & 0x10) ? env.Resource(r.color[1]) : kInvalidResourceId, gfx::RectF(0, 0, 1, 1),
          gfx::Size(r.scale[0] % 16, r.scale[1] % 16),
          gfx::Vector2dF(r.scale[0] / 64.0f, r.scale[1] / 64.0f), gfx::PointF(r.x, r.y),
          gfx::RectF(gfx::SizeF(rect.size())), r.kind & 0x20, 1.0f);
      break;
    case 5:
      pass->CreateAndAppendDrawQuad<YUVVideoDrawQuad>()->SetNew(
          sqs, rect, visible, true, gfx::Size(r.scale[0] % 20, r.scale[1] % 20),
          gfx::Rect(0, 0, r.w % 20, r.h % 20), r.color[2] % 4, r.color[3] % 4,
          env.Resource(r.color[0]), env.Resource(r.color[1]),
          env.Resource(r.color[1] + (r.kind >> 5)),
          (r.kind & 0x10) ? env.Resource(r.color[2]) : kInvalidResourceId,
          gfx::ColorSpace::CreateREC709(), 0.0f, 1.0f, 8, gfx::ProtectedVideoType::kClear,
          std::nullopt);
      break;
    default:
      pass->CreateAndAppendDrawQuad<VideoHoleDrawQuad>()->SetNew(sqs, rect, visible,
                                                                 base::UnguessableToken());
      break;
  }
}

void DrawInput(const uint8_t* data, size_t size, Environment* env) {
  AggregatedRenderPassList passes;
  AggregatedRenderPass* open_pass = nullptr;
  int frames = 0;
  auto draw = [&] {
    if (passes.empty() || frames >= 4)
      return;
    // The last pass is the root: it covers the viewport.
    passes.back()->output_rect = gfx::Rect(kViewport, kViewport);
    passes.back()->damage_rect = passes.back()->output_rect;
    env->renderer->DrawFrame(&passes, 1.f, gfx::Size(kViewport, kViewport),
                             gfx::DisplayColorSpaces(), {});
    env->renderer->SwapBuffers(DirectRenderer::SwapFrameData());
    gpu::SwapBuffersCompleteParams params;
    if (env->buffer_queue && frames == 2)
      params.swap_response.result = gfx::SwapResult::NAK_RECREATE_BUFFERS;
    env->renderer->SwapBuffersComplete(params, gfx::GpuFenceHandle());
    passes.clear();
    open_pass = nullptr;
    ++frames;
  };
  for (size_t at = 0; at + sizeof(Record) <= size; at += sizeof(Record)) {
    Record r;
    memcpy(&r, data + at, sizeof(Record));
    const int op = r.op & 0x0F;
    if (op < 2) {
      if (passes.size() >= 4)
        continue;
      open_pass =
          AddRenderPass(&passes, passes.size() + 1, gfx::Rect(r.x, r.y, r.w % 64, r.h % 64));
      open_pass->has_transparent_background = r.kind & 1;
      open_pass->generate_mipmap = r.kind & 2;
      if (r.kind & 8) {
        // Any filter type the frame carries.
        open_pass->filters.Append(
            FuzzedFilterOperation(r.color[0], r.color[2], r.scale[0], r.transform));
        open_pass->backdrop_filters.Append(
            FuzzedFilterOperation(r.color[1], r.color[3], r.scale[1], r.extra));
      } else {
        open_pass->filters = MakeFilters(r.color[0]);
        open_pass->backdrop_filters = MakeFilters(r.color[1]);
      }
      if (r.kind & 4)
        open_pass->backdrop_filter_bounds =
            gfx::RRectF(gfx::RectF(0, 0, r.w % 64, r.h % 64), r.extra % 9);
    } else if (op < 14) {
      if (!open_pass || open_pass->quad_list.size() >= 8)
        continue;
      AddQuad(r, open_pass, passes.size(), *env);
    } else {
      draw();
    }
  }
  draw();
  // Runs share the environment: keep what it records from growing.
  env->surface.ClearRecords();
}

}  // namespace
}  // namespace zell

// libFuzzer's rare-feature bookkeeping (entropic) took most of the time of
// each input; five-minute runs without it reached more coverage (cov and ft
// higher in two runs of each). `-entropic=1` turns it back on.
// An input's time grows with its records, and the corpus drifts to the
// length limit (the largest seed's length, later more). At 16 records
// instead of 32, five-minute runs went a third faster or more and reached
// about as many edges (cov within 1.5% either way) with 2 to 8% fewer
// features (ft). A later `-max_len` wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::test::PrependFuzzerFlags(argc, argv, {"-entropic=0", "-max_len=256"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zell;
  // Failed draws log an error each: formatting and writing them cost more
  // than the draw.
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;
  static base::test::TaskEnvironment* task_environment = new base::test::TaskEnvironment();
  (void)task_environment;
  // Renderers made per input: one kept across inputs carried pass backings,
  // buffers and overlay locks from one input into the next, so that runs
  // seldom freed what they allocated and each paid for a leak scan.
  // One renderer per input: drawing each input with both cost twice the
  // time and twice the features for libFuzzer to track, for inputs that
  // differ in one bit anyway.
  {
    Environment env(/*raw_draw_with_buffer_queue=*/size > 0 && (data[0] & 0x10));
    DrawInput(data, size, &env);
  }
  task_environment->RunUntilIdle();
  return 0;
}

// Draws frames built from the input with the software renderer: passes of
// client-chosen sizes and transforms, quads of every kind the renderer draws,
// filters, masks and copy requests, and shared bitmap resources that may or
// may not exist. No frame may crash, hang or touch memory out of bounds.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/software_renderer.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/fuzzed_filter_operation.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "gfx/display_color_spaces.h"
#include "lamc/paint/filter_operation.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/resources/shared_bitmap.h"

namespace zell {
namespace {

// Turns a byte string into lent bitmaps and up to two frames, then draws them with a renderer that
// lives as long as the process. Reader decodes the bytes in order; AddResources runs first because
// AddQuad picks from the ids it returns, and Filters supplies both filter lists of a pass. Passes
// are built in draw order, and a quad can refer only to passes built before its own. After the
// frames, the entry point draws a plain frame and gives back the resources and bitmaps, so that
// one input leaves little behind for the next.
constexpr int kViewport = 64;

// Decodes values from the input without copying it, so `data` must outlive the reader. Past the
// end, reads return 0 instead of failing, so a half-built frame can always be completed. Callers
// put successive reads in separate declarations rather than in one argument list, whose evaluation
// order is unspecified; keep to this, or the same input may decode differently under another
// compiler.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool flag() { return byte() & 1; }
  // Small values mostly, sometimes large ones.
  int coord() {
    // Bytes below 0xF0 map to -32 through 207. The sixteen above use their low three bits as an
    // index, so 0xF3 gives 1 << 20 and each special value has two bytes that select it.
    const uint8_t sel = byte();
    if (sel >= 0xF0) {
      static const int kSpecial[] = {-1, -100000, 100000, 1 << 20, 1 << 30, -(1 << 30), 4096, 0};
      return kSpecial[sel & 7];
    }
    return static_cast<int>(sel) - 32;
  }
  // Sizes mostly up to twice the viewport, rarely up to 352. Backings of up
  // to 960 pixels square reached no more code, but blurred, copied and
  // allocated (fresh pages each) under the sanitizers they took nine tenths
  // of the time: tens to hundreds of milliseconds an input.
  int size() {
    // For example, 200 gives 200 % 128 = 72, while 0xFF followed by 7 gives 128 + 7 * 32 = 352.
    // Zero is possible, so empty rects occur too.
    const uint8_t sel = byte();
    if (sel == 0xFF)
      return 128 + (byte() & 7) * 32;
    return sel % (2 * kViewport);
  }
  // Origins may be far.
  gfx::Rect rect() {
    // The largest origin, 1 << 30, plus the largest size, 352, still fits in an int, so the right
    // and bottom edges do not overflow here.
    const int x = coord(), y = coord(), width = size(), height = size();
    return gfx::Rect(x, y, width, height);
  }
  float scalar() {
    // Ordinary bytes give -2 to about 5.84 in steps of 1/32: 64 is 0 and 96 is 1. The top four
    // pick a special value, so 0xFE gives 1e30.
    const uint8_t sel = byte();
    if (sel >= 0xFC) {
      static const float kSpecial[] = {0.f, -1.f, 1e30f, 1e-30f};
      return kSpecial[sel & 3];
    }
    return (static_cast<float>(sel) - 64.f) / 32.f;
  }
  gfx::Transform transform() {
    gfx::Transform transform;
    // An exhausted input reads 0 here and yields the identity.
    switch (byte() % 5) {
      case 0:
        break;
      case 1: {
        const float dx = static_cast<float>(coord()), dy = static_cast<float>(coord());
        transform.Translate(dx, dy);
        break;
      }
      case 2: {
        // Either factor may be zero or negative, which gives transforms that cannot be inverted or
        // that mirror.
        const float sx = scalar(), sy = scalar();
        transform.Scale(sx, sy);
        break;
      }
      case 3:
        transform.Rotate(byte() * 3.0);
        break;
      case 4:
        // The first entry skews x by y, the second makes w depend on x. With a scalar of -2 the
        // latter is -0.02, so w = 1 - 0.02 * x reaches 0 at x = 50, inside the viewport.
        transform.set_rc(0, 1, scalar());
        transform.set_rc(3, 0, scalar() / 100.f);
        break;
    }
    return transform;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Everything the renderer needs, built once and reused. The renderer and the provider hold plain
// pointers to other members, so the members they point to are declared before them and would be
// destroyed after them.
struct Environment {
  Environment() {
    auto device = std::make_unique<SoftwareOutputDevice>();
    output_surface = std::make_unique<FakeOutputSurface>(std::move(device));
    // Lets the damage rects taken from the input affect how much of the output is redrawn.
    settings.partial_swap_enabled = true;
    resource_provider = std::make_unique<DisplayResourceProviderSoftware>(&bitmap_manager);
    renderer = std::make_unique<SoftwareRenderer>(&settings, &debug_settings, output_surface.get(),
                                                  resource_provider.get(), nullptr);
    renderer->Initialize();
    renderer->SetVisible(true);
    // Lent resources belong to a child. The return callback ignores what comes back, because the
    // bitmaps are released through the bitmap manager instead.
    child = resource_provider->CreateChild(
        base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());
  }

  base::test::TaskEnvironment task_environment;
  RendererSettings settings;
  DebugRendererSettings debug_settings;
  ServerSharedBitmapManager bitmap_manager;
  std::unique_ptr<FakeOutputSurface> output_surface;
  std::unique_ptr<DisplayResourceProviderSoftware> resource_provider;
  std::unique_ptr<SoftwareRenderer> renderer;
  int child = 0;
};

// Lends a few bitmaps, some smaller than they claim, one never registered.
// The ids registered with the bitmap manager go to |registered|.
std::vector<ResourceId> AddResources(Reader& reader,
                                     Environment& env,
                                     std::vector<SharedBitmapId>& registered) {
  std::vector<TransferableResource> resources;
  const int count = reader.byte() % 4;
  for (int i = 0; i < count; ++i) {
    const int width = 1 + reader.byte() % 16, height = 1 + reader.byte() % 16;
    const gfx::Size size(width, height);
    // Four bytes a pixel whatever the format, less one pixel when the flag is set: a 16x16 bitmap
    // gets 1024 or 1020 bytes. A 1x1 bitmap can ask for 0 bytes, and nothing is registered unless
    // a valid region comes back.
    const size_t bytes = static_cast<size_t>(size.GetArea()) * 4 - (reader.flag() ? 4 : 0);
    const SharedBitmapId id = SharedBitmap::GenerateId();
    // When this flag is set the id stays unknown to the manager, yet the resource below still
    // names it, which exercises the lookup of a missing bitmap.
    if (!reader.flag()) {
      base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(bytes);
      if (region.IsValid()) {
        memset(region.mapping.memory(), reader.byte(), bytes);
        // Only ids the manager accepted are recorded, since those are the ones to delete after the
        // drawing.
        if (env.bitmap_manager.ChildAllocatedSharedBitmap(region.region.Map(), id, FrameSinkId()))
          registered.push_back(id);
      }
    }
    TransferableResource resource = TransferableResource::MakeSoftware(
        id, size, SharedImageFormat::SinglePlane(reader.flag() ? RGBA_8888 : ALPHA_8));
    resource.id = ResourceId::FromUnsafeValue(1 + i);
    resources.push_back(resource);
  }
  env.resource_provider->ReceiveFromChild(env.child, resources);
  std::vector<ResourceId> ids;
  // The provider gives received resources ids of its own, and quads must use those rather than the
  // child's 1 to 3.
  for (const auto& [child_id, parent_id] : env.resource_provider->GetChildToParentMap(env.child))
    ids.push_back(parent_id);
  return ids;
}

// Appends at most one quad to `pass`. `pass_count` is the number of passes built before this one,
// not the number in the frame. The shared state is added before the kind is known, so an early
// return leaves a state that no quad uses.
void AddQuad(Reader& reader,
             AggregatedRenderPass* pass,
             uint64_t pass_count,
             const std::vector<ResourceId>& resources) {
  const gfx::Rect rect = reader.rect();
  const gfx::Transform transform = reader.transform();
  const float opacity = reader.scalar();
  SharedQuadState* state = AddState(pass, rect, transform, opacity);
  if (reader.flag())
    state->clip_rect = reader.rect();
  state->blend_mode = static_cast<KvBlendMode>(reader.byte() % 29);
  if (reader.flag()) {
    const gfx::RectF bounds(reader.rect());
    state->mask_filter_info = gfx::MaskFilterInfo(gfx::RRectF(bounds, reader.scalar() * 8.f));
  }
  gfx::Rect visible = rect;
  // Intersecting keeps the visible rect inside the quad's rect, though it may become empty.
  if (reader.flag())
    visible.Intersect(reader.rect());
  // With nothing lent this is a null id and no byte is consumed, which also avoids a remainder by
  // zero.
  const ResourceId resource =
      resources.empty() ? ResourceId() : resources[reader.byte() % resources.size()];
  switch (reader.byte() % 6) {
    case 0: {
      auto* quad = pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
      const uint8_t alpha = reader.byte(), red = reader.byte();
      quad->SetNew(state, rect, visible, KvColor4f::FromColor(KvColorSetARGB(alpha, red, 0, 255)),
                   reader.flag());
      break;
    }
    case 1: {
      auto* quad = pass->CreateAndAppendDrawQuad<DebugBorderDrawQuad>();
      quad->SetNew(state, rect, visible, KvColor4f::FromColor(KvColorSetARGB(255, 0, 255, 0)),
                   reader.byte() % 8);
      break;
    }
    case 2: {
      if (!resource)
        return;
      auto* quad = pass->CreateAndAppendDrawQuad<TextureDrawQuad>();
      const bool needs_blending = reader.flag(), premultiplied = reader.flag();
      // Texture coordinates are not held to 0 through 1, and left may exceed right, so sampling
      // outside the bitmap and mirrored sampling are both covered.
      const float left = reader.scalar(), top = reader.scalar();
      const float right = reader.scalar(), bottom = reader.scalar();
      const uint8_t background_alpha = reader.byte();
      const bool flipped = reader.flag();
      quad->SetNew(state, rect, visible, needs_blending, resource, premultiplied,
                   gfx::PointF(left, top), gfx::PointF(right, bottom),
                   KvColor4f::FromColor(KvColorSetARGB(background_alpha, 0, 0, 0)),
                   {1.f, 1.f, 1.f, 1.f}, flipped, reader.flag(), false,
                   gfx::ProtectedVideoType::kClear);
      break;
    }
    case 3: {
      if (!resource)
        return;
      auto* quad = pass->CreateAndAppendDrawQuad<TileDrawQuad>();
      const bool needs_blending = reader.flag();
      // Chosen without regard to the size of the lent bitmap, so the source area may lie partly or
      // wholly outside it.
      const gfx::RectF tex_coords(reader.rect());
      const bool premultiplied = reader.flag(), nearest = reader.flag();
      quad->SetNew(state, rect, visible, needs_blending, resource, tex_coords, rect.size(),
                   premultiplied, nearest, reader.flag());
      break;
    }
    case 4: {
      // The first pass has none before it to draw, and the remainder below would divide by zero.
      if (pass_count == 0)
        return;
      auto* quad = pass->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
      // Only earlier ids can result, so passes never form a cycle: in pass 3 `pass_count` is 2,
      // and the byte selects 1 or 2.
      const auto id = AggregatedRenderPassId::FromUnsafeValue(1 + reader.byte() % pass_count);
      const ResourceId mask = reader.flag() ? resource : ResourceId();
      // The claimed mask size, 0 to 255 each way, is independent of the bitmap's real size of 1 to
      // 16.
      const int mask_width = reader.byte(), mask_height = reader.byte();
      const float scale_x = reader.scalar(), scale_y = reader.scalar();
      const int origin_x = reader.coord(), origin_y = reader.coord();
      const gfx::RectF tex_coords(reader.rect());
      quad->SetNew(state, rect, visible, id, mask, gfx::RectF(0, 0, 1, 1),
                   gfx::Size(mask_width, mask_height), gfx::Vector2dF(scale_x, scale_y),
                   gfx::PointF(origin_x, origin_y), tex_coords, reader.flag(), 1.f);
      break;
    }
    case 5: {
      auto* quad = pass->CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
      quad->SetNew(state, rect, visible, base::UnguessableToken::Create());
      break;
    }
  }
}

// Returns zero to two operations. Their order is kept, so chains such as an offset followed by a
// blur can arise.
lamc::FilterOperations Filters(Reader& reader) {
  std::vector<lamc::FilterOperation> operations;
  const int count = reader.byte() % 3;
  for (int i = 0; i < count; ++i) {
    // A quarter of the byte values take the general path; the rest are shared equally by the four
    // common filters below, 48 values each.
    const uint8_t kind = reader.byte();
    if (kind >= 0xC0) {
      // Any filter type the frame carries.
      const uint8_t a = reader.byte(), b = reader.byte(), c = reader.byte();
      operations.push_back(FuzzedFilterOperation(kind, a, b, c));
      continue;
    }
    switch (kind % 4) {
      case 0:
        // Ordinary scalars give a blur amount from -8 to about 23.4, and the special ones reach
        // 4e30, so negative and huge blurs are tried as well.
        operations.push_back(lamc::FilterOperation::CreateBlurFilter(reader.scalar() * 4.f));
        break;
      case 1:
        operations.push_back(lamc::FilterOperation::CreateInvertFilter(reader.scalar()));
        break;
      case 2:
        operations.push_back(lamc::FilterOperation::CreateOpacityFilter(reader.scalar()));
        break;
      case 3: {
        const int dx = reader.coord(), dy = reader.coord();
        operations.push_back(lamc::FilterOperation::CreateOffsetFilter(gfx::Point(dx, dy)));
        break;
      }
    }
  }
  return lamc::FilterOperations(std::move(operations));
}

}  // namespace
}  // namespace zell

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zell;
  // Failed draws log an error each: formatting and writing them cost more
  // than the draw.
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;
  // Kept for the life of the process, which spares each input the setup. The static pointer keeps
  // it reachable, so a leak check does not report it. Whatever an input changes in it is seen by
  // later ones unless undone below.
  static Environment* env = new Environment();
  Reader reader(data, size);
  std::vector<SharedBitmapId> registered;
  const std::vector<ResourceId> resources = AddResources(reader, *env, registered);

  // The second frame meets the state the first left behind. Pass ids start from 1 again, so an id
  // may return with another size or with caching switched. Input used up by the first frame, or
  // already by the resources, means fewer frames.
  for (int frame = 0; frame < 2 && !reader.done(); ++frame) {
    AggregatedRenderPassList passes;
    const uint64_t pass_count = 1 + reader.byte() % 4;
    for (uint64_t id = 1; id <= pass_count; ++id) {
      // The last pass is the root and always covers the viewport; only the others take their rect
      // from the input.
      const bool is_root = id == pass_count;
      gfx::Rect output = is_root ? gfx::Rect(kViewport, kViewport) : reader.rect();
      AggregatedRenderPass* pass = AddRenderPass(&passes, id, output, reader.transform());
      pass->damage_rect = reader.rect();
      pass->has_transparent_background = reader.flag();
      pass->cache_render_pass = reader.flag();
      pass->filters = Filters(reader);
      pass->backdrop_filters = Filters(reader);
      if (reader.flag())
        pass->backdrop_filter_bounds = gfx::RRectF(gfx::RectF(reader.rect()), 2.f);
      if (reader.flag()) {
        // Any pass may carry a request, not just the root. The result is dropped on arrival, as
        // only producing it matters here.
        auto request = std::make_unique<CopyOutputRequest>(
            CopyOutputRequest::ResultFormat::RGBA,
            CopyOutputRequest::ResultDestination::kSystemMemory,
            base::BindOnce([](std::unique_ptr<CopyOutputResult>) {}));
        if (reader.flag())
          request->set_area(reader.rect());
        if (reader.flag()) {
          // Both sides of the ratio are 1 to 4, so a zero scale is never requested.
          const int scale_from = 1 + reader.byte() % 4, scale_to = 1 + reader.byte() % 4;
          request->SetUniformScaleRatio(scale_from, scale_to);
        }
        pass->copy_requests.push_back(std::move(request));
      }
      const int quads = reader.byte() % 6;
      // `id - 1` is the number of passes already in the list, which limits render pass quads to
      // those.
      for (int q = 0; q < quads; ++q)
        AddQuad(reader, pass, id - 1, resources);
    }
    env->renderer->DrawFrame(&passes, 1.f, gfx::Size(kViewport, kViewport),
                             gfx::DisplayColorSpaces(), {});
  }
  // A frame of a root alone frees the pass bitmaps the input's frames kept,
  // and its one quad resets the renderer's paint, which held the shader of
  // the last quad (and the pass pixels or filtered image it samples): left
  // for the next input, they made runs end with more allocations than
  // frees, and each such run paid for a second run and a scan of the heap
  // for leaks.
  {
    AggregatedRenderPassList passes;
    AggregatedRenderPass* root = AddRenderPass(&passes, 1, gfx::Rect(kViewport, kViewport));
    AddSolidColorQuad(root, gfx::Rect(kViewport, kViewport), KV_ColorBLACK);
    env->renderer->DrawFrame(&passes, 1.f, gfx::Size(kViewport, kViewport),
                             gfx::DisplayColorSpaces(), {});
  }
  // An empty list says the child uses nothing any more, so the provider can let go of this input's
  // resources and the next input can lend ids 1 to 3 afresh. It follows the last draw, after which
  // no frame refers to them.
  env->resource_provider->DeclareUsedResourcesFromChild(env->child, {});
  // The manager lives across inputs: bitmaps left registered grow its map
  // every run, so that every run ends with more allocations than frees and
  // pays for a full leak scan.
  for (const SharedBitmapId& id : registered)
    env->bitmap_manager.ChildDeletedSharedBitmap(id);
  return 0;
}

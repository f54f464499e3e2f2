/*
 * Keeps quads of different classes in one list and copies them for callers that know them only as
 * DrawQuad. The largest size and alignment of the known quad classes bound the elements of a
 * QuadList. Copying goes through CopyByMaterial, which picks the class from the quad's material
 * and hands the typed quad to a callable that allocates the copy. InsertCopyBeforeDrawQuad keeps
 * the original's shared quad state, while the append methods point the copies at a state given by
 * the caller.
 */
#include "zell_common/quads/quad_list.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {
namespace {

// Initial slot count when the caller does not say.
constexpr size_t kDefaultNumQuadsToReserve = 16;
constexpr size_t kDefaultNumSharedQuadStatesToReserve = 8;

// Size and alignment are maximised separately, so they may come from different classes: sizes 200
// and 240 with alignments 16 and 8 give 240 and 16. A quad class left out of AllQuadClasses does
// not count towards the bound, so a new class belongs both there and in the switch of
// CopyByMaterial.
template <typename... Quads>
struct QuadClasses {
  static constexpr size_t kLargestSize = std::max({sizeof(Quads)...});
  static constexpr size_t kLargestAlignment = std::max({alignof(Quads)...});
};

using AllQuadClasses = QuadClasses<AggregatedRenderPassDrawQuad,
                                   CompositorRenderPassDrawQuad,
                                   DebugBorderDrawQuad,
                                   PictureDrawQuad,
                                   SharedElementDrawQuad,
                                   SolidColorDrawQuad,
                                   SurfaceDrawQuad,
                                   TextureDrawQuad,
                                   TileDrawQuad,
                                   VideoHoleDrawQuad,
                                   YUVVideoDrawQuad>;

// Runs |copy| with |quad| viewed as its class; returns what it returns.
// Materials without a class here cannot be copied.
template <typename Result, typename Copy>
Result CopyByMaterial(const DrawQuad& quad, Copy copy) {
  // Without a default label the compiler can warn about a material that has no case. Each case
  // must name the class that carries the material, since the copy is made as that class.
  switch (quad.material) {
    case DrawQuad::Material::kAggregatedRenderPass:
      return copy(*AggregatedRenderPassDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kCompositorRenderPass:
      return copy(*CompositorRenderPassDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kDebugBorder:
      return copy(*DebugBorderDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kPictureContent:
      return copy(*PictureDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kSharedElement:
      return copy(*SharedElementDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kSolidColor:
      return copy(*SolidColorDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kSurfaceContent:
      return copy(*SurfaceDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kTextureContent:
      return copy(*TextureDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kTiledContent:
      return copy(*TileDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kVideoHole:
      return copy(*VideoHoleDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kYuvVideoContent:
      return copy(*YUVVideoDrawQuad::MaterialCast(&quad));
    case DrawQuad::Material::kInvalid:
    case DrawQuad::Material::kStreamVideoContent:
      break;
  }
  // Reached by the two materials that break out above and by a value outside the enum. The CHECK
  // ends the process, so the return after it only completes the function for the compiler.
  CHECK(false) << "cannot copy a quad of material " << DrawQuadMaterialToString(quad.material);
  return Result{};
}

// Appends a copy of |quad| of its class to |list|, pointing at
// |shared_quad_state|. Local, so that the loops that call it can inline it.
DrawQuad* AppendCopy(QuadList& list,
                     const DrawQuad& quad,
                     const SharedQuadState* shared_quad_state) {
  // The generic lambda is instantiated per quad class, so AllocateAndCopyFrom sees the concrete
  // type. The spelled-out return type makes every case yield a DrawQuad*.
  DrawQuad* copy = CopyByMaterial<DrawQuad*>(
      quad, [&list](const auto& typed) -> DrawQuad* { return list.AllocateAndCopyFrom(&typed); });
  // The copied quad still carries the original's state pointer, which may belong to another pass,
  // so it is replaced before the copy is handed out.
  copy->shared_quad_state = shared_quad_state;
  return copy;
}

}  // namespace

size_t LargestDrawQuadSize() {
  return AllQuadClasses::kLargestSize;
}

size_t LargestDrawQuadAlignment() {
  return AllQuadClasses::kLargestAlignment;
}

QuadList::QuadList() : QuadList(kDefaultNumQuadsToReserve) {}

QuadList::QuadList(size_t default_size_to_reserve)
    : ListContainer<DrawQuad>(LargestDrawQuadSize(),
                              LargestDrawQuadAlignment(),
                              default_size_to_reserve) {}

QuadList::Iterator QuadList::InsertCopyBeforeDrawQuad(Iterator at, size_t count) {
  CHECK(at != end());
  // Refers to the quad itself, not to the iterator's position, and is read for each copy. It
  // relies on the original staying in place while copies are inserted.
  const DrawQuad& original = **at;
  return InsertBeforeWith(at, count, [this, &original] {
    return CopyByMaterial<Detached<DrawQuad>>(original, [this](const auto& quad) {
      // decay_t strips const and the reference to give the concrete class. The slot size travels
      // with the pointer because Detached<DrawQuad> no longer tells which class was allocated.
      auto copy = AllocateDetached<std::decay_t<decltype(quad)>>(quad);
      return Detached<DrawQuad>{copy.element, copy.slot_size};
    });
  });
}

DrawQuad* QuadList::AppendCopyOf(const DrawQuad& quad, const SharedQuadState* shared_quad_state) {
  CHECK(shared_quad_state);
  return AppendCopy(*this, quad, shared_quad_state);
}

// Flattened: the copy of each class, with the list's fast path, is built in
// the loop rather than called per quad (AppendCopyOf, an exported function,
// would be called through the library's symbol table).
[[gnu::flatten]] void QuadList::AppendCopiesOf(const QuadList& source,
                              size_t first,
                              size_t last,
                              const SharedQuadState* shared_quad_state) {
  CHECK(shared_quad_state);
  // Keeps the unsigned |last - first| below from wrapping. For a source of 5 quads, [2, 5) appends
  // 3, [5, 5) appends none, and [2, 6) fails the next check.
  CHECK_LE(first, last);
  CHECK_LE(last, source.size());
  // Appending a list to itself would change the list that the loop's iterators are walking.
  CHECK_NE(&source, this);
  // Asks for room for the whole range once, before the loop.
  ReserveForAppend(last - first);
  const ConstIterator end = source.begin() + static_cast<ptrdiff_t>(last);
  for (ConstIterator it = source.begin() + static_cast<ptrdiff_t>(first); it != end; ++it)
    AppendCopy(*this, **it, shared_quad_state);
}

SharedQuadStateList::SharedQuadStateList()
    : SharedQuadStateList(kDefaultNumSharedQuadStatesToReserve) {}

// All elements are of one class here, so its own size and alignment are the exact bound.
SharedQuadStateList::SharedQuadStateList(size_t default_size_to_reserve)
    : ListContainer<SharedQuadState>(sizeof(SharedQuadState),
                                     alignof(SharedQuadState),
                                     default_size_to_reserve) {}

}  // namespace zell

#ifndef ZELL_COMMON_QUADS_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_DRAW_QUAD_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <iosfwd>
#include <string>
#include <type_traits>

#include "base/check.h"
#include "gfx/geometry/rect.h"
#include "zell_common/resources/resource_id.h"

namespace base::trace_event {
class TracedValue;
}  // namespace base::trace_event

namespace zell {

class SharedQuadState;

// One drawn rectangle of a render pass. Its class is told by |material|; the
// classes add the fields of their kind. Every quad points at the shared quad
// state of its layer, which the same render pass owns.
class DrawQuad {
 public:
  // The numbers are stable: renderers and the wire switch on them.
  enum class Material : uint8_t {
    kInvalid = 0,
    kDebugBorder = 1,
    kPictureContent = 2,
    kCompositorRenderPass = 3,
    kAggregatedRenderPass = 4,
    kSolidColor = 5,
    kSharedElement = 6,
    kStreamVideoContent = 7,
    kSurfaceContent = 8,
    kTextureContent = 9,
    kTiledContent = 10,
    kYuvVideoContent = 11,
    kVideoHole = 12,
    kMaxValue = kVideoHole,
  };

  // Up to four resource ids, the first |count| of them in use.
  struct Resources {
    static constexpr uint32_t kMaxResourceIdCount = 4;

    Resources() = default;
    explicit Resources(uint32_t count);

    ResourceId* begin() { return ids.data(); }
    ResourceId* end() { return ids.data() + count; }
    const ResourceId* begin() const { return ids.data(); }
    const ResourceId* end() const { return ids.data() + count; }

    // CHECKs the index against the count in use.
    ResourceId& operator[](size_t index);
    const ResourceId& operator[](size_t index) const;

    friend bool operator==(const Resources& a, const Resources& b);

    uint32_t count = 0;
    std::array<ResourceId, kMaxResourceIdCount> ids{};
  };

  virtual ~DrawQuad();

  bool IsDebugQuad() const { return material == Material::kDebugBorder; }

  // Blending is needed when the quad asks for it, or its shared quad state
  // makes it translucent, blends other than source-over or masks it.
  bool ShouldDrawWithBlending() const;

  // The visible rect is empty, or lies within |rect|.
  bool IsVisibleRectWithinRect() const;

  // The base fields and the resource ids compare equal; the shared quad
  // states are not compared.
  bool BaseFieldsEqual(const DrawQuad& other) const;

  std::string ToString() const;
  // The trace form: the base fields, then those of the quad's class.
  void AsValueInto(base::trace_event::TracedValue* value) const;

  // |quad| viewed as the quad class T (const or not) that its material names;
  // CHECKs the material.
  template <typename T, typename Q>
  static T* CastByMaterial(Q* quad) {
    CHECK(quad && quad->material == std::remove_const_t<T>::kMaterial);
    return static_cast<T*>(quad);
  }

  Material material = Material::kInvalid;
  // The quad's bounds in the layer space of its shared quad state.
  gfx::Rect rect;
  // The part of |rect| that is drawn.
  gfx::Rect visible_rect;
  // The content is not wholly opaque.
  bool needs_blending = false;
  // Owned by the render pass that holds the quad.
  const SharedQuadState* shared_quad_state = nullptr;
  Resources resources;

 protected:
  DrawQuad();
  // Copies only as part of a quad class, never sliced.
  DrawQuad(const DrawQuad&) = default;
  DrawQuad& operator=(const DrawQuad&);

  // CHECKs a material other than kInvalid and a shared quad state; DCHECKs
  // that the visible rect lies within the rect.
  void SetAll(const SharedQuadState* quad_state,
              Material m,
              const gfx::Rect& r,
              const gfx::Rect& visible_r,
              bool blending);
};

const char* DrawQuadMaterialToString(DrawQuad::Material material);

std::ostream& operator<<(std::ostream& out, const DrawQuad& quad);

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_DRAW_QUAD_H_

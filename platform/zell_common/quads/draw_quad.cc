/*
 * Implements what all quad classes share: checked access to resource ids, the base setter, the
 * blending decision, comparison and text output. Derived classes call the protected SetAll with
 * their material, which later picks the name printed here and the class a quad may be cast to. The
 * blending decision also reads the shared quad state, so that state must outlive the quad's use.
 */
#include "zell_common/quads/draw_quad.h"

#include <ostream>

#include "base/check.h"
#include "base/check_op.h"
#include "base/strings/stringprintf.h"
#include "zell_common/quads/shared_quad_state.h"

namespace zell {

// Four ids fit and a count of 5 stops here; otherwise end() would point past the array. The ids
// themselves stay at their defaults until assigned.
DrawQuad::Resources::Resources(uint32_t count) : count(count) {
  CHECK_LE(count, kMaxResourceIdCount);
}

ResourceId& DrawQuad::Resources::operator[](size_t index) {
  CHECK_LT(index, count);
  return ids[index];
}

const ResourceId& DrawQuad::Resources::operator[](size_t index) const {
  CHECK_LT(index, count);
  return ids[index];
}

bool operator==(const DrawQuad::Resources& a, const DrawQuad::Resources& b) {
  if (a.count != b.count)
    return false;
  // Slots past the count are ignored, so leftover ids there do not make two equal sets differ.
  for (uint32_t i = 0; i < a.count; ++i) {
    if (a.ids[i] != b.ids[i])
      return false;
  }
  return true;
}

DrawQuad::DrawQuad() = default;
DrawQuad& DrawQuad::operator=(const DrawQuad&) = default;
DrawQuad::~DrawQuad() = default;

// Leaves the resources as they are; quad classes that use them set them separately.
void DrawQuad::SetAll(const SharedQuadState* quad_state,
                      Material m,
                      const gfx::Rect& r,
                      const gfx::Rect& visible_r,
                      bool blending) {
  CHECK(m != Material::kInvalid);
  CHECK(quad_state);
  material = m;
  rect = r;
  visible_rect = visible_r;
  needs_blending = blending;
  shared_quad_state = quad_state;
  DCHECK(IsVisibleRectWithinRect()) << rect.ToString() << " " << visible_rect.ToString();
}

bool DrawQuad::ShouldDrawWithBlending() const {
  if (needs_blending)
    return true;
  // Without a state only the quad's own flag counts.
  if (!shared_quad_state)
    return false;
  // An opaque quad in a layer of opacity 0.5 therefore still blends.
  return shared_quad_state->opacity < 1.0f ||
         shared_quad_state->blend_mode != KvBlendMode::kSrcOver ||
         !shared_quad_state->mask_filter_info.IsEmpty();
}

bool DrawQuad::IsVisibleRectWithinRect() const {
  // For a rect 0,0 10x10, a visible rect 5,5 10x10 reaches 15 and fails, while an empty one passes
  // wherever it lies.
  return visible_rect.IsEmpty() || rect.Contains(visible_rect);
}

bool DrawQuad::BaseFieldsEqual(const DrawQuad& other) const {
  return material == other.material && rect == other.rect && visible_rect == other.visible_rect &&
         needs_blending == other.needs_blending && resources == other.resources;
}

std::string DrawQuad::ToString() const {
  return base::StringPrintf("%s(rect: %s, visible: %s, blending: %d, resources: %u)",
                            DrawQuadMaterialToString(material), rect.ToString().c_str(),
                            visible_rect.ToString().c_str(), needs_blending, resources.count);
}

const char* DrawQuadMaterialToString(DrawQuad::Material material) {
  // With no default case, compilers can warn when a new material lacks a name; the return below
  // catches values outside the enum.
  switch (material) {
    case DrawQuad::Material::kInvalid:
      return "kInvalid";
    case DrawQuad::Material::kDebugBorder:
      return "kDebugBorder";
    case DrawQuad::Material::kPictureContent:
      return "kPictureContent";
    case DrawQuad::Material::kCompositorRenderPass:
      return "kCompositorRenderPass";
    case DrawQuad::Material::kAggregatedRenderPass:
      return "kAggregatedRenderPass";
    case DrawQuad::Material::kSolidColor:
      return "kSolidColor";
    case DrawQuad::Material::kSharedElement:
      return "kSharedElement";
    case DrawQuad::Material::kStreamVideoContent:
      return "kStreamVideoContent";
    case DrawQuad::Material::kSurfaceContent:
      return "kSurfaceContent";
    case DrawQuad::Material::kTextureContent:
      return "kTextureContent";
    case DrawQuad::Material::kTiledContent:
      return "kTiledContent";
    case DrawQuad::Material::kYuvVideoContent:
      return "kYuvVideoContent";
    case DrawQuad::Material::kVideoHole:
      return "kVideoHole";
  }
  return "unknown material";
}

std::ostream& operator<<(std::ostream& out, const DrawQuad& quad) {
  return out << quad.ToString();
}

}  // namespace zell

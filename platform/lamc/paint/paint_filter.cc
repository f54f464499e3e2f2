/*
 * Builds immutable filter trees, computes which area a tree reads or writes, and measures, prints
 * and compares trees. Each factory creates a node, fills in the fields its type uses and links the
 * inputs last, after which the node no longer changes. Sizing, mapping, printing and comparing
 * then recurse through the inputs, with a null input standing for the source image. A compose node
 * is the exception: MakeCompose gives it two non-null inputs and no crop, and the recursive
 * methods dereference both inputs without a check.
 */
#include "lamc/paint/paint_filter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/strings/stringprintf.h"

namespace lamc {

namespace {

// Bytes of each serialized field; see PaintOpWriter.
constexpr size_t kWord = 4;
// The crop rectangle takes its four words even when the flag says there is none, so the header is
// 6 words, or 24 bytes, for every node.
constexpr size_t kHeaderWords = 1 + 1 + 4;  // type, crop flag, crop rect

// A Gaussian's reach: three standard deviations.
constexpr float kBlurReach = 3.0f;

// The extents of the box (ex, ey) after the linear part of |ctm|.
void MapExtent(const gfx::Transform& ctm, float ex, float ey, float* out_x, float* out_y) {
  *out_x = static_cast<float>(std::abs(ctm.rc(0, 0)) * ex + std::abs(ctm.rc(0, 1)) * ey);
  *out_y = static_cast<float>(std::abs(ctm.rc(1, 0)) * ex + std::abs(ctm.rc(1, 1)) * ey);
}

// Keeps the signs, unlike MapExtent: an offset has a direction, while a blur spreads both ways and
// needs absolute values. A 90 degree rotation turns (5, 0) into (0, 5). Translation is left out
// because an offset is a distance and not a position.
void MapOffset(const gfx::Transform& ctm, float dx, float dy, float* out_x, float* out_y) {
  *out_x = static_cast<float>(ctm.rc(0, 0) * dx + ctm.rc(0, 1) * dy);
  *out_y = static_cast<float>(ctm.rc(1, 0) * dx + ctm.rc(1, 1) * dy);
}

gfx::RectF Outset(gfx::RectF rect, float ox, float oy) {
  // Nothing blurred is still nothing; growing an empty rectangle would invent an area.
  if (rect.IsEmpty())
    return rect;
  rect.SetByBounds(rect.x() - ox, rect.y() - oy, rect.right() + ox, rect.bottom() + oy);
  return rect;
}

// Starts with a space so that it can follow the last parameter directly, and is empty when there
// is no crop.
std::string CropText(const std::optional<gfx::RectF>& crop) {
  return crop ? " crop " + crop->ToString() : std::string();
}

std::string InputText(const kv_sp<PaintFilter>& input) {
  return input ? input->ToString() : std::string("source");
}

}  // namespace

// Only the type and crop are set here, since they are const. The factories assign the rest before
// they hand the node out.
PaintFilter::PaintFilter(Type type, std::optional<gfx::RectF> crop_rect)
    : type_(type), crop_rect_(std::move(crop_rect)) {}

PaintFilter::~PaintFilter() = default;

// Depth is one more than the deeper input, or 1 with no inputs: inputs of depth 1 and 2 give 3.
// The depths are read before the moves, which leave both parameters null. Caching the depth lets
// the nesting limit be checked without walking the tree.
void PaintFilter::SetInputs(kv_sp<PaintFilter> first, kv_sp<PaintFilter> second) {
  int deepest = 0;
  if (first)
    deepest = std::max(deepest, first->depth_);
  if (second)
    deepest = std::max(deepest, second->depth_);
  depth_ = deepest + 1;
  inputs_[0] = std::move(first);
  inputs_[1] = std::move(second);
}

kv_sp<PaintFilter> PaintFilter::MakeBlur(float sigma_x,
                                                 float sigma_y,
                                                 TileMode tile_mode,
                                                 kv_sp<PaintFilter> input,
                                                 std::optional<gfx::RectF> crop_rect) {
  kv_sp<PaintFilter> f(new PaintFilter(Type::kBlur, std::move(crop_rect)));
  f->sigma_x_ = sigma_x;
  f->sigma_y_ = sigma_y;
  f->tile_mode_ = tile_mode;
  f->SetInputs(std::move(input), nullptr);
  return f;
}

kv_sp<PaintFilter> PaintFilter::MakeDropShadow(float dx,
                                                       float dy,
                                                       float sigma_x,
                                                       float sigma_y,
                                                       const Color4f& color,
                                                       bool shadow_only,
                                                       kv_sp<PaintFilter> input,
                                                       std::optional<gfx::RectF> crop_rect) {
  kv_sp<PaintFilter> f(new PaintFilter(Type::kDropShadow, std::move(crop_rect)));
  f->dx_ = dx;
  f->dy_ = dy;
  f->sigma_x_ = sigma_x;
  f->sigma_y_ = sigma_y;
  f->color_ = color;
  f->shadow_only_ = shadow_only;
  f->SetInputs(std::move(input), nullptr);
  return f;
}

kv_sp<PaintFilter> PaintFilter::MakeOffset(float dx,
                                                   float dy,
                                                   kv_sp<PaintFilter> input,
                                                   std::optional<gfx::RectF> crop_rect) {
  kv_sp<PaintFilter> f(new PaintFilter(Type::kOffset, std::move(crop_rect)));
  f->dx_ = dx;
  f->dy_ = dy;
  f->SetInputs(std::move(input), nullptr);
  return f;
}

kv_sp<PaintFilter> PaintFilter::MakeColorMatrix(const ColorMatrix& matrix,
                                                        kv_sp<PaintFilter> input,
                                                        std::optional<gfx::RectF> crop_rect) {
  kv_sp<PaintFilter> f(new PaintFilter(Type::kColorMatrix, std::move(crop_rect)));
  f->matrix_ = matrix;
  f->SetInputs(std::move(input), nullptr);
  return f;
}

// Returning the other side when one is null keeps both inputs of a compose node non-null, which
// MapRect, MapRectReverse and ToString rely on. Two nulls give null.
kv_sp<PaintFilter> PaintFilter::MakeCompose(kv_sp<PaintFilter> outer,
                                                    kv_sp<PaintFilter> inner) {
  if (!outer)
    return inner;
  if (!inner)
    return outer;
  kv_sp<PaintFilter> f(new PaintFilter(Type::kCompose, std::nullopt));
  f->SetInputs(std::move(outer), std::move(inner));
  return f;
}

// Mirrors the field layout that PaintOpWriter writes, so a field added there must be counted here
// too. A blur without input is 6 header words + 3 parameters + 1 word for the null input, 10 words
// or 40 bytes.
size_t PaintFilter::GetFilterSize(const PaintFilter* filter) {
  if (!filter)
    return kWord;
  size_t words = kHeaderWords;
  switch (filter->type_) {
    case Type::kBlur:
      words += 3;
      break;
    case Type::kDropShadow:
      // Offset and deviations, then the four colour components, then the shadow-only flag.
      words += 4 + 4 + 1;
      break;
    case Type::kOffset:
      words += 2;
      break;
    case Type::kColorMatrix:
      words += 20;
      break;
    case Type::kCompose:
    case Type::kNullFilter:
      break;
  }
  size_t size = words * kWord;
  if (filter->type_ == Type::kCompose) {
    size += GetFilterSize(filter->inputs_[0].get()) + GetFilterSize(filter->inputs_[1].get());
  } else {
    // Single-input nodes write only their first input; a null one still costs a word.
    size += GetFilterSize(filter->inputs_[0].get());
  }
  return size;
}

// Maps through this node alone, leaving out its inputs and crop. Reverse only flips the direction
// of offsets, because a blur reaches equally far both ways.
gfx::RectF PaintFilter::MapNode(const gfx::RectF& rect,
                                const gfx::Transform& ctm,
                                bool reverse) const {
  const float sign = reverse ? -1.0f : 1.0f;
  switch (type_) {
    case Type::kBlur: {
      float ox, oy;
      MapExtent(ctm, kBlurReach * sigma_x_, kBlurReach * sigma_y_, &ox, &oy);
      return Outset(rect, ox, oy);
    }
    case Type::kDropShadow: {
      float ox, oy, mx, my;
      MapExtent(ctm, kBlurReach * sigma_x_, kBlurReach * sigma_y_, &ox, &oy);
      MapOffset(ctm, dx_, dy_, &mx, &my);
      // The shadow is moved first and then grown by its blur. For a rectangle (0, 0, 10, 10) with
      // dx 10 and deviations of 1 under the identity, the shadow covers x 7..23, and joined with
      // the source the result is x 0..23.
      gfx::RectF shadow = rect;
      shadow.Offset(sign * mx, sign * my);
      shadow = Outset(shadow, ox, oy);
      // The source is drawn as well unless only the shadow is wanted, so its own area belongs to
      // the result.
      if (!shadow_only_)
        shadow.Union(rect);
      return shadow;
    }
    case Type::kOffset: {
      float mx, my;
      MapOffset(ctm, dx_, dy_, &mx, &my);
      gfx::RectF moved = rect;
      moved.Offset(sign * mx, sign * my);
      return moved;
    }
    case Type::kColorMatrix:
    // MapRect and MapRectReverse handle compose themselves and do not come here for it.
    case Type::kCompose:
    case Type::kNullFilter:
      return rect;
  }
  return rect;
}

// Works from the source outwards: the input first, then this node, then the crop, which bounds the
// node's output.
gfx::RectF PaintFilter::MapRect(const gfx::RectF& rect, const gfx::Transform& ctm) const {
  gfx::RectF result;
  if (type_ == Type::kCompose) {
    // The inner filter runs first, so its result feeds the outer one.
    result = inputs_[0]->MapRect(inputs_[1]->MapRect(rect, ctm), ctm);
  } else {
    result = MapNode(inputs_[0] ? inputs_[0]->MapRect(rect, ctm) : rect, ctm, false);
  }
  if (crop_rect_)
    result.Intersect(ctm.MapRect(*crop_rect_));
  return result;
}

// Undoes MapRect in the opposite order. The crop comes first, because output outside it needs no
// input; applying it after MapNode would clip the input area instead. A compose goes through the
// outer filter and then the inner one.
gfx::RectF PaintFilter::MapRectReverse(const gfx::RectF& rect, const gfx::Transform& ctm) const {
  gfx::RectF needed = rect;
  if (crop_rect_)
    needed.Intersect(ctm.MapRect(*crop_rect_));
  if (type_ == Type::kCompose)
    return inputs_[1]->MapRectReverse(inputs_[0]->MapRectReverse(needed, ctm), ctm);
  needed = MapNode(needed, ctm, true);
  return inputs_[0] ? inputs_[0]->MapRectReverse(needed, ctm) : needed;
}

// Prints the last filter applied first and follows the inputs to the right, as in "blur(2, 3.5,
// tile 2) <- source".
std::string PaintFilter::ToString() const {
  switch (type_) {
    case Type::kBlur:
      return base::StringPrintf("blur(%g, %g, tile %d%s) <- ", sigma_x_, sigma_y_,
                                static_cast<int>(tile_mode_), CropText(crop_rect_).c_str()) +
             InputText(inputs_[0]);
    case Type::kDropShadow:
      return base::StringPrintf("drop_shadow(%g, %g, %g, %g, rgba %g %g %g %g%s%s) <- ", dx_, dy_,
                                sigma_x_, sigma_y_, color_[0], color_[1], color_[2], color_[3],
                                shadow_only_ ? ", shadow only" : "", CropText(crop_rect_).c_str()) +
             InputText(inputs_[0]);
    case Type::kOffset:
      return base::StringPrintf("offset(%g, %g%s) <- ", dx_, dy_, CropText(crop_rect_).c_str()) +
             InputText(inputs_[0]);
    case Type::kColorMatrix: {
      std::string text = "color_matrix(";
      for (size_t i = 0; i < matrix_.size(); ++i)
        text += base::StringPrintf(i ? " %g" : "%g", matrix_[i]);
      return text + CropText(crop_rect_) + ") <- " + InputText(inputs_[0]);
    }
    case Type::kCompose:
      return "compose(" + inputs_[0]->ToString() + ", " + inputs_[1]->ToString() + ")";
    case Type::kNullFilter:
      break;
  }
  return "null";
}

// Compares every field whatever the type; the factories leave fields a type does not use at their
// defaults, so those match. Depth is not compared because it follows from the inputs. Two null
// inputs match by the pointer test, which ends the recursion.
bool PaintFilter::Equals(const PaintFilter* a, const PaintFilter* b) {
  if (a == b)
    return true;
  if (!a || !b)
    return false;
  return a->type_ == b->type_ && a->crop_rect_ == b->crop_rect_ && a->sigma_x_ == b->sigma_x_ &&
         a->sigma_y_ == b->sigma_y_ && a->tile_mode_ == b->tile_mode_ && a->dx_ == b->dx_ &&
         a->dy_ == b->dy_ && a->color_ == b->color_ && a->shadow_only_ == b->shadow_only_ &&
         a->matrix_ == b->matrix_ && Equals(a->inputs_[0].get(), b->inputs_[0].get()) &&
         Equals(a->inputs_[1].get(), b->inputs_[1].get());
}

}  // namespace lamc

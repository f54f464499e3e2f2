/*
 * Rebuilds a tree of paint filters from a flat run of 32-bit words. Read starts ReadFilter at
 * depth 1, which reads a header common to the non-null types, then the fields of the type, then
 * recurses for the inputs. The small readers share offset_ and valid_: a failure clears valid_,
 * nothing sets it again, and later reads return zero without advancing. The order of the reads
 * must match PaintOpWriter::WriteFilter word for word.
 */
#include "lamc/paint/paint_op_reader.h"

#include <bit>
#include <cmath>
#include <optional>

namespace lamc {

// A null pointer is given size 0, so the first read fails instead of touching memory.
PaintOpReader::PaintOpReader(const void* memory,
                             size_t size,
                             const DeserializeOptions& options,
                             bool enable_security_constraints)
    : memory_(static_cast<const uint8_t*>(memory)), size_(memory ? size : 0) {
  (void)options;
  (void)enable_security_constraints;
}

void PaintOpReader::Read(kv_sp<PaintFilter>* filter) {
  kv_sp<PaintFilter> result;
  if (valid_)
    result = ReadFilter(1);
  *filter = valid_ ? std::move(result) : nullptr;
}

uint32_t PaintOpReader::ReadU32() {
  // offset_ never exceeds size_, so the subtraction cannot wrap. One to three leftover bytes are
  // too few for a word and count as a failure.
  if (!valid_ || size_ - offset_ < 4) {
    valid_ = false;
    return 0;
  }
  // Assembling the word from bytes works at any alignment and on any host byte order: 01 02 00 00
  // gives 1 + 2 * 256 = 513.
  const uint8_t* p = memory_ + offset_;
  offset_ += 4;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

float PaintOpReader::ReadFloat() {
  const float value = std::bit_cast<float>(ReadU32());
  if (!std::isfinite(value)) {
    valid_ = false;
    return 0;
  }
  return value;
}

bool PaintOpReader::ReadFlag() {
  const uint32_t value = ReadU32();
  if (value > 1)
    valid_ = false;
  return value == 1;
}

float PaintOpReader::ReadNonNegative() {
  const float value = ReadFloat();
  // Negative zero passes, since it does not compare less than 0.
  if (value < 0)
    valid_ = false;
  return value;
}

kv_sp<PaintFilter> PaintOpReader::ReadFilter(int depth) {
  const uint32_t type = ReadU32();
  // The null test comes before the depth test, so the null input that ends a chain of exactly
  // kMaxDepth filters is still accepted.
  if (!valid_ || type == static_cast<uint32_t>(PaintFilter::Type::kNullFilter))
    return nullptr;
  if (type > static_cast<uint32_t>(PaintFilter::Type::kMaxValue) || depth > PaintFilter::kMaxDepth) {
    valid_ = false;
    return nullptr;
  }
  const bool has_crop = ReadFlag();
  const float x = ReadFloat();
  const float y = ReadFloat();
  const float w = ReadNonNegative();
  const float h = ReadNonNegative();
  // Without the flag the four crop words are still present and must compare equal to zero.
  if (!has_crop && (x != 0 || y != 0 || w != 0 || h != 0))
    valid_ = false;
  if (!valid_)
    return nullptr;
  std::optional<gfx::RectF> crop;
  if (has_crop)
    crop = gfx::RectF(x, y, w, h);

  switch (static_cast<PaintFilter::Type>(type)) {
    case PaintFilter::Type::kBlur: {
      const float sx = ReadNonNegative();
      const float sy = ReadNonNegative();
      const uint32_t mode = ReadU32();
      if (mode > static_cast<uint32_t>(TileMode::kLastTileMode))
        valid_ = false;
      // Fields are checked before descending, so a bad node is not followed by a parse of its
      // inputs, and the mode is in range before it is cast.
      if (!valid_)
        return nullptr;
      kv_sp<PaintFilter> input = ReadFilter(depth + 1);
      if (!valid_)
        return nullptr;
      return PaintFilter::MakeBlur(sx, sy, static_cast<TileMode>(mode), std::move(input), crop);
    }
    case PaintFilter::Type::kDropShadow: {
      const float dx = ReadFloat();
      const float dy = ReadFloat();
      const float sx = ReadNonNegative();
      const float sy = ReadNonNegative();
      PaintFilter::Color4f color;
      for (int i = 0; i < 4; ++i)
        color[i] = ReadFloat();
      const bool shadow_only = ReadFlag();
      if (!valid_)
        return nullptr;
      kv_sp<PaintFilter> input = ReadFilter(depth + 1);
      if (!valid_)
        return nullptr;
      return PaintFilter::MakeDropShadow(dx, dy, sx, sy, color, shadow_only, std::move(input), crop);
    }
    case PaintFilter::Type::kOffset: {
      const float dx = ReadFloat();
      const float dy = ReadFloat();
      if (!valid_)
        return nullptr;
      kv_sp<PaintFilter> input = ReadFilter(depth + 1);
      if (!valid_)
        return nullptr;
      return PaintFilter::MakeOffset(dx, dy, std::move(input), crop);
    }
    case PaintFilter::Type::kColorMatrix: {
      PaintFilter::ColorMatrix matrix;
      for (float& v : matrix)
        v = ReadFloat();
      if (!valid_)
        return nullptr;
      kv_sp<PaintFilter> input = ReadFilter(depth + 1);
      if (!valid_)
        return nullptr;
      return PaintFilter::MakeColorMatrix(matrix, std::move(input), crop);
    }
    case PaintFilter::Type::kCompose: {
      // A compose carries no crop of its own.
      if (has_crop) {
        valid_ = false;
        return nullptr;
      }
      // The outer side is stored first. Named locals fix the order of the two reads; as arguments
      // of one call they could be evaluated in either order.
      kv_sp<PaintFilter> outer = ReadFilter(depth + 1);
      kv_sp<PaintFilter> inner = valid_ ? ReadFilter(depth + 1) : nullptr;
      if (!valid_ || !outer || !inner) {
        valid_ = false;
        return nullptr;
      }
      return PaintFilter::MakeCompose(std::move(outer), std::move(inner));
    }
    // Null was handled at the top; this case, like a type in range without a case of its own, ends
    // as invalid input.
    case PaintFilter::Type::kNullFilter:
      break;
  }
  valid_ = false;
  return nullptr;
}

}  // namespace lamc

/*
 * Flattens a tree of paint filters into words in a buffer of fixed size. Write starts WriteFilter
 * at depth 1, the same start as the reader, and WriteFilter recurses into the inputs after a
 * node's own fields. Every value passes through WriteU32, which alone moves written_ and checks
 * the space. Once valid_ is false nothing more is written, so callers must test valid() before
 * using the bytes.
 */
#include "lamc/paint/paint_op_writer.h"

#include <bit>
#include <cstring>

namespace lamc {

PaintOpWriter::PaintOpWriter(void* memory,
                             size_t size,
                             const SerializeOptions& options,
                             bool enable_security_constraints)
    : memory_(static_cast<uint8_t*>(memory)),
      capacity_(memory ? size : 0),
      enable_security_constraints_(enable_security_constraints) {
  (void)options;
  (void)enable_security_constraints_;
}

void PaintOpWriter::Write(const PaintFilter* filter, const gfx::Transform& current_ctm) {
  (void)current_ctm;
  WriteFilter(filter, 1);
}

void PaintOpWriter::WriteU32(uint32_t value) {
  if (!valid_)
    return;
  // written_ never exceeds capacity_, so the subtraction cannot wrap. A word is written whole or
  // not at all, which keeps size() a multiple of 4.
  if (capacity_ - written_ < 4) {
    valid_ = false;
    return;
  }
  // Shifting fixes the byte order whatever the host uses: 513 becomes 01 02 00 00.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  std::memcpy(memory_ + written_, bytes, 4);
  written_ += 4;
}

void PaintOpWriter::WriteFloat(float value) {
  WriteU32(std::bit_cast<uint32_t>(value));
}

void PaintOpWriter::WriteFilter(const PaintFilter* filter, int depth) {
  if (!valid_)
    return;
  // Null is handled before the depth limit, as in the reader, so the deepest permitted filter can
  // still end its chain with a null input.
  if (!filter) {
    WriteU32(static_cast<uint32_t>(PaintFilter::Type::kNullFilter));
    return;
  }
  if (depth > PaintFilter::kMaxDepth) {
    valid_ = false;
    return;
  }
  WriteU32(static_cast<uint32_t>(filter->type()));
  const std::optional<gfx::RectF>& crop = filter->crop_rect();
  // The flag and four crop words are written even without a crop, so the header is always six
  // words. An offset filter with a null input takes 6 + 2 + 1 = 9 words, or 36 bytes.
  WriteU32(crop ? 1 : 0);
  WriteFloat(crop ? crop->x() : 0);
  WriteFloat(crop ? crop->y() : 0);
  WriteFloat(crop ? crop->width() : 0);
  WriteFloat(crop ? crop->height() : 0);
  switch (filter->type()) {
    case PaintFilter::Type::kBlur:
      WriteFloat(filter->sigma_x());
      WriteFloat(filter->sigma_y());
      WriteU32(static_cast<uint32_t>(filter->tile_mode()));
      WriteFilter(filter->input().get(), depth + 1);
      break;
    case PaintFilter::Type::kDropShadow:
      WriteFloat(filter->dx());
      WriteFloat(filter->dy());
      WriteFloat(filter->sigma_x());
      WriteFloat(filter->sigma_y());
      for (float c : filter->shadow_color().array())
        WriteFloat(c);
      WriteU32(filter->shadow_only() ? 1 : 0);
      WriteFilter(filter->input().get(), depth + 1);
      break;
    case PaintFilter::Type::kOffset:
      WriteFloat(filter->dx());
      WriteFloat(filter->dy());
      WriteFilter(filter->input().get(), depth + 1);
      break;
    case PaintFilter::Type::kColorMatrix:
      for (float v : filter->matrix())
        WriteFloat(v);
      WriteFilter(filter->input().get(), depth + 1);
      break;
    case PaintFilter::Type::kCompose:
      // For a compose, input() is the outer side; the reader expects it before the inner one.
      WriteFilter(filter->input().get(), depth + 1);
      WriteFilter(filter->inner().get(), depth + 1);
      break;
    // Null is expressed by a null pointer, so a filter object of this type has no form and fails
    // the write.
    case PaintFilter::Type::kNullFilter:
      valid_ = false;
      break;
  }
}

}  // namespace lamc

/*
 * Converts paint filters and filter operations to and from their wire form, checking what arrives
 * before handing it on. A paint filter travels as an optional byte array produced by the paint op
 * writer and parsed by the paint op reader. An operation carries a type, and ReadFilterOperation
 * uses that type to decide which of the other fields to read. Operations and operation lists are
 * built in locals and moved out only on success, so a refused message leaves the caller's object
 * as it was.
 */
#include "services/zell/public/cpp/compositing/filter_operation_wirram_traits.h"

#include <algorithm>
#include <utility>

#include "gfx/geometry/transform.h"
#include "lamc/paint/paint_op_reader.h"
#include "lamc/paint/paint_op_writer.h"
#include "services/zell/public/wirram/compositing/filter_operation.wirram.h"
#include "services/zell/public/wirram/compositing/filter_operations.wirram.h"
#include "services/zell/public/wirram/compositing/paint_filter.wirram.h"

namespace wirra {

using Op = lamc::FilterOperation;

// static
std::optional<std::vector<uint8_t>>
StructTraits<zell::wirram::PaintFilterDataView, kv_sp<lamc::PaintFilter>>::data(
    const kv_sp<lamc::PaintFilter>& filter) {
  // The buffer is sized before writing and cut down to the bytes actually written afterwards.
  std::vector<uint8_t> bytes(lamc::PaintFilter::GetFilterSize(filter.get()) + 4);
  lamc::PaintOpWriter writer(bytes.data(), bytes.size(), lamc::PaintOpWriter::SerializeOptions(),
                             /*enable_security_constraints=*/true);
  writer.Write(filter.get(), gfx::Transform());
  // Failed or empty output is sent as an absent array, which Read turns into a null filter and
  // reports as success.
  if (!writer.valid() || writer.size() == 0)
    return std::nullopt;
  bytes.resize(writer.size());
  return bytes;
}

// static
bool StructTraits<zell::wirram::PaintFilterDataView, kv_sp<lamc::PaintFilter>>::Read(
    zell::wirram::PaintFilterDataView data,
    kv_sp<lamc::PaintFilter>* out) {
  ArrayDataView<uint8_t> bytes;
  data.GetDataDataView(&bytes);
  if (bytes.is_null()) {
    *out = nullptr;
    return true;
  }
  // Declared before the reader, whose options point at it, so it is destroyed after the reader.
  std::vector<uint8_t> scratch;
  lamc::PaintOpReader::DeserializeOptions options;
  options.scratch_buffer = &scratch;
  lamc::PaintOpReader reader(bytes.data(), bytes.size(), options,
                             /*enable_security_constraints=*/true);
  kv_sp<lamc::PaintFilter> filter;
  reader.Read(&filter);
  // Leftover bytes are refused as well as parse errors: the filter has to account for the whole
  // array.
  if (!reader.valid() || reader.remaining_bytes() != 0) {
    *out = nullptr;
    return false;
  }
  *out = std::move(filter);
  return true;
}

// static
zell::wirram::FilterType EnumTraits<zell::wirram::FilterType, Op::FilterType>::ToWirram(
    Op::FilterType type) {
  const int v = static_cast<int>(type);
  // Values below zero or from OFFSET upwards are all sent as OFFSET; smaller ones keep their
  // number.
  return static_cast<zell::wirram::FilterType>(v >= 0 && v < Op::OFFSET ? v : Op::OFFSET);
}

// static
bool EnumTraits<zell::wirram::FilterType, Op::FilterType>::FromWirram(
    zell::wirram::FilterType input,
    Op::FilterType* out) {
  const int v = static_cast<int>(input);
  // The range check comes before the cast, so `out` is written only for values from 0 to
  // FILTER_TYPE_LAST.
  if (v < 0 || v > Op::FILTER_TYPE_LAST)
    return false;
  *out = static_cast<Op::FilterType>(v);
  return true;
}

// static
std::optional<std::vector<float>> StructTraits<zell::wirram::FilterOperationDataView, Op>::matrix(
    const Op& op) {
  // Sent only for color matrix operations; for other types the field is absent.
  if (op.type() != Op::COLOR_MATRIX)
    return std::nullopt;
  return std::vector<float>(op.matrix().begin(), op.matrix().end());
}

// static
std::optional<std::vector<gfx::Rect>>
StructTraits<zell::wirram::FilterOperationDataView, Op>::shape(const Op& op) {
  if (op.type() != Op::ALPHA_THRESHOLD)
    return std::nullopt;
  return op.shape();
}

namespace {

// Reads one operation into `out`, which may be left half-written when the
// read fails.
bool ReadFilterOperation(zell::wirram::FilterOperationDataView data, Op* out) {
  const int type = static_cast<int>(data.type());
  // OFFSET and anything above it are read as a plain offset, which mirrors the mapping in ToWirram
  // and leaves the switch below with the lower values.
  if (type >= Op::OFFSET) {
    gfx::Point offset;
    if (!data.ReadOffset(&offset))
      return false;
    out->set_type(Op::OFFSET);
    out->set_offset(offset);
    return true;
  }
  out->set_type(static_cast<Op::FilterType>(type));
  switch (type) {
    case Op::GRAYSCALE:
    case Op::SEPIA:
    case Op::SATURATE:
    case Op::HUE_ROTATE:
    case Op::INVERT:
    case Op::BRIGHTNESS:
    case Op::CONTRAST:
    case Op::OPACITY:
    case Op::SATURATING_BRIGHTNESS:
      out->set_amount(data.amount());
      return true;
    case Op::BLUR: {
      KvTileMode mode;
      // The tile mode is read into a local first, so a bad one is refused before the amount is
      // set.
      if (!data.ReadBlurTileMode(&mode))
        return false;
      out->set_amount(data.amount());
      out->set_blur_tile_mode(mode);
      return true;
    }
    case Op::DROP_SHADOW: {
      gfx::Point offset;
      KvColor4f color;
      if (!data.ReadOffset(&offset) || !data.ReadDropShadowColor(&color))
        return false;
      out->set_amount(data.amount());
      out->set_offset(offset);
      out->set_drop_shadow_color(color);
      return true;
    }
    case Op::COLOR_MATRIX: {
      ArrayDataView<float> matrix;
      data.GetMatrixDataView(&matrix);
      // An absent matrix is accepted and leaves the operation's existing matrix in place; one that
      // is present must have exactly as many values as Op::Matrix, since the copy below takes that
      // many.
      if (!matrix.is_null()) {
        Op::Matrix values;
        if (matrix.size() != values.size())
          return false;
        std::copy_n(matrix.data(), values.size(), values.begin());
        out->set_matrix(values);
      }
      return true;
    }
    case Op::ZOOM:
      // Written so that NaN is refused too.
      if (!(data.amount() >= 0) || data.zoom_inset() < 0)
        return false;
      out->set_amount(data.amount());
      out->set_zoom_inset(data.zoom_inset());
      return true;
    case Op::REFERENCE: {
      kv_sp<lamc::PaintFilter> filter;
      // A null filter passes, because PaintFilter's Read accepts absent bytes; malformed bytes
      // fail the whole operation.
      if (!data.ReadImageFilter(&filter))
        return false;
      out->set_image_filter(std::move(filter));
      return true;
    }
    case Op::ALPHA_THRESHOLD: {
      std::optional<std::vector<gfx::Rect>> shape;
      if (!data.ReadShape(&shape))
        return false;
      out->set_amount(data.amount());
      out->set_outer_threshold(data.outer_threshold());
      // An absent shape becomes an empty list of rectangles, not an error.
      out->set_shape(shape ? *shape : Op::ShapeRects());
      return true;
    }
  }
  // Reached only by a type below OFFSET that has no case above.
  return false;
}

}  // namespace

// static
bool StructTraits<zell::wirram::FilterOperationDataView, Op>::Read(
    zell::wirram::FilterOperationDataView data,
    Op* out) {
  // Reading into a local hides the half-written state that a failed read can leave.
  Op operation;
  if (!ReadFilterOperation(data, &operation))
    return false;
  *out = std::move(operation);
  return true;
}

// static
bool StructTraits<zell::wirram::FilterOperationsDataView, lamc::FilterOperations>::Read(
    zell::wirram::FilterOperationsDataView data,
    lamc::FilterOperations* out) {
  std::vector<lamc::FilterOperation> operations;
  // One bad operation refuses the whole list, and `out` is then left untouched.
  if (!data.ReadOperations(&operations))
    return false;
  *out = lamc::FilterOperations(std::move(operations));
  return true;
}

}  // namespace wirra

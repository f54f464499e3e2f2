/*
 * Maps hand-written C++ types onto generated data views, so that messages can carry those types
 * directly. When writing, the getters, GetTag and ToWirram give the serializer the wire form of a
 * value. When reading, Read or FromWirram rebuilds the native value from the view, and a false
 * return makes the read fail. The two directions have to stay inverse to each other, or a value
 * changes on its round trip.
 */
#ifndef TOOLS_WIRRAM_BINDINGS_TESTS_CPP_MAPPED_TYPES_TRAITS_H_
#define TOOLS_WIRRAM_BINDINGS_TESTS_CPP_MAPPED_TYPES_TRAITS_H_

#include <stdint.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/wirram_bindings/tests/cpp/mapped.wirram-shared.h"
#include "tools/wirram_bindings/tests/cpp/mapped_types.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The native type stores an end and the wire a length: begin 3, end 10 travels as start 3, length
// 7.
template <>
struct StructTraits<wirram_test::mapped::RangeDataView, wirram_test::Range> {
  static int32_t start(const wirram_test::Range& r) { return r.begin; }
  static int32_t length(const wirram_test::Range& r) { return r.end - r.begin; }
  // A negative length, or an end past the int32 range, is refused.
  static bool Read(wirram_test::mapped::RangeDataView data, wirram_test::Range* out) {
    // The sign is tested first so that the subtraction cannot overflow. With start 2147483647 and
    // length 1 the limit is 2147483646, so the range is refused before the addition below could
    // overflow.
    if (data.length() < 0 || data.start() > std::numeric_limits<int32_t>::max() - data.length())
      return false;
    out->begin = data.start();
    out->end = data.start() + data.length();
    return true;
  }
};

template <>
struct StructTraits<wirram_test::mapped::BlobDataView, scoped_refptr<wirram_test::RefBlob>> {
  static bool IsNull(const scoped_refptr<wirram_test::RefBlob>& b) { return !b; }
  static void SetToNull(scoped_refptr<wirram_test::RefBlob>* b) { b->reset(); }
  // Dereferences the pointer, so it may be called only when IsNull returned false.
  static const std::vector<uint8_t>& bytes(const scoped_refptr<wirram_test::RefBlob>& b) {
    return b->bytes;
  }
  static bool Read(wirram_test::mapped::BlobDataView data,
                   scoped_refptr<wirram_test::RefBlob>* out) {
    // The bytes go into a fresh blob that is handed over only on success; a failed read leaves
    // *out as it was.
    auto blob = base::MakeRefCounted<wirram_test::RefBlob>();
    if (!data.ReadBytes(&blob->bytes))
      return false;
    *out = std::move(blob);
    return true;
  }
};

template <>
struct StructTraits<wirram_test::mapped::TicketDataView, wirram_test::Ticket> {
  static uint64_t id(const wirram_test::Ticket& t) { return t.id(); }
  static bool Read(wirram_test::mapped::TicketDataView data, wirram_test::Ticket* out) {
    *out = wirram_test::Ticket(data.id());
    return true;
  }
};

// Read into a std::optional, the type having no default constructor; 0 is
// refused.
template <>
struct StructTraits<wirram_test::mapped::StampDataView, wirram_test::Stamp> {
  static uint32_t value(const wirram_test::Stamp& s) { return s.value(); }
  static bool Read(wirram_test::mapped::StampDataView data,
                   std::optional<wirram_test::Stamp>* out) {
    // Tested before the emplace, so a refused value leaves the optional untouched.
    if (data.value() == 0)
      return false;
    out->emplace(data.value());
    return true;
  }
};

template <>
struct EnumTraits<wirram_test::mapped::Mode, wirram_test::Switch> {
  // Any value other than kEnabled is written as kOff.
  static wirram_test::mapped::Mode ToWirram(wirram_test::Switch s) {
    return s == wirram_test::Switch::kEnabled ? wirram_test::mapped::Mode::kOn
                                              : wirram_test::mapped::Mode::kOff;
  }
  // kAuto has no counterpart: refused.
  static bool FromWirram(wirram_test::mapped::Mode m, wirram_test::Switch* out) {
    switch (m) {
      case wirram_test::mapped::Mode::kOff:
        *out = wirram_test::Switch::kDisabled;
        return true;
      case wirram_test::mapped::Mode::kOn:
        *out = wirram_test::Switch::kEnabled;
        return true;
      case wirram_test::mapped::Mode::kAuto:
        return false;
    }
    // Reached only when the value matches none of the enumerators above.
    return false;
  }
};

// The two enumerators are the bounds of the accepted range; a format added outside them needs a
// bound moved.
template <>
struct NativeEnumParamTraits<wirram_test::PixelFormat>
    : RangedNativeEnumParamTraits<wirram_test::PixelFormat,
                                  wirram_test::PixelFormat::kUnknown,
                                  wirram_test::PixelFormat::kARGB> {};

// Works by variant index, not by type: 0 is the number and 1 the text, so reordering the
// alternatives breaks every function here.
template <>
struct UnionTraits<wirram_test::mapped::EitherDataView, wirram_test::Either> {
  static wirram_test::mapped::EitherDataView::Tag GetTag(const wirram_test::Either& e) {
    return e.index() == 0 ? wirram_test::mapped::EitherDataView::Tag::kNumber
                          : wirram_test::mapped::EitherDataView::Tag::kText;
  }
  // std::get fails on the inactive alternative, so GetTag has to pick the getter.
  static int32_t number(const wirram_test::Either& e) { return std::get<0>(e); }
  static const std::string& text(const wirram_test::Either& e) { return std::get<1>(e); }
  static bool Read(wirram_test::mapped::EitherDataView data, wirram_test::Either* out) {
    if (data.is_number()) {
      out->emplace<0>(data.number());
      return true;
    }
    std::string text;
    // Any tag other than number ends up here. The text is read into a local first, so a failure
    // keeps the old alternative in *out.
    if (!data.ReadText(&text))
      return false;
    out->emplace<1>(std::move(text));
    return true;
  }
};

}  // namespace wirra

#endif  // TOOLS_WIRRAM_BINDINGS_TESTS_CPP_MAPPED_TYPES_TRAITS_H_

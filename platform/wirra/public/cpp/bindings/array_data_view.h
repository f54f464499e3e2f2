#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_DATA_VIEW_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_DATA_VIEW_H_

#include <stddef.h>
#include <stdint.h>

#include <string_view>
#include <type_traits>

#include "base/check.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/map_data_internal.h"

namespace wirra {

class Message;

// Reading side of a validated string: its bytes, no terminator.
class StringDataView {
 public:
  using Data_ = internal::String_Data;

  StringDataView() = default;
  StringDataView(const internal::String_Data* data, Message* message)
      : data_(data), message_(message) {}

  bool is_null() const { return !data_; }
  size_t size() const { return data_ ? data_->size() : 0; }
  const char* storage() const { return data_ ? data_->storage() : nullptr; }
  std::string_view value() const { return std::string_view(storage(), size()); }
  Message* message() const { return message_; }

 private:
  const internal::String_Data* data_ = nullptr;
  Message* message_ = nullptr;
};

namespace internal {

// Kinds of data views, by what they declare:
//   numbers and bools are their own views;
//   generated enums (wire int32) are their own views;
//   unions declare `InlineData_` (16 bytes held in place);
//   handles declare `HandleWire_` (an index into the handle table);
//   [Native] enums declare `NativeEnum_` (an int32 holding the pickled
//   value; NativeEnumDataView in lib/native_enum_serialization.h);
//   strings, records, arrays and maps declare `Data_` (reached by pointer).
template <typename V>
concept InlineUnionView = requires { typename V::InlineData_; };
template <typename V>
concept NativeEnumView = requires { typename V::NativeEnum_; };
template <typename V>
concept HandleView = requires { typename V::HandleWire_; };
template <typename V>
concept PointerView =
    !InlineUnionView<V> && !HandleView<V> && requires { typename V::Data_; };
template <typename V>
concept EnumView = std::is_enum_v<V>;
template <typename V>
concept ArithmeticView = std::is_arithmetic_v<V>;

// The wire form of a value of view V where it is held in a record, array
// element or union slot.
template <typename V>
struct ElementWire;
template <ArithmeticView V>
struct ElementWire<V> {
  using Type = V;
};
template <EnumView V>
struct ElementWire<V> {
  using Type = int32_t;
};
template <InlineUnionView V>
struct ElementWire<V> {
  using Type = typename V::InlineData_;
};
template <HandleView V>
struct ElementWire<V> {
  using Type = typename V::HandleWire_;
};
template <NativeEnumView V>
struct ElementWire<V> {
  using Type = int32_t;
};
template <PointerView V>
struct ElementWire<V> {
  using Type = Pointer<typename V::Data_>;
};

template <typename V>
using ElementWireType = typename ElementWire<V>::Type;

}  // namespace internal

// Reading side of a validated array. Numbers, bools and enums are read
// directly; strings, records, arrays, maps and unions as their views.
// Handle and [Native] enum elements are taken through the serializers, not
// through a view.
template <typename T>
class ArrayDataView {
 public:
  using Element = T;
  using Data_ = internal::Array_Data<internal::ElementWireType<T>>;

  ArrayDataView() = default;
  ArrayDataView(const Data_* data, Message* message) : data_(data), message_(message) {}

  bool is_null() const { return !data_; }
  size_t size() const { return data_ ? data_->size() : 0; }

  T operator[](size_t index) const
    requires(!internal::HandleView<T> && !internal::NativeEnumView<T>)
  {
    CHECK(index < size());
    const uint32_t i = static_cast<uint32_t>(index);
    if constexpr (internal::ArithmeticView<T>)
      return data_->at(i);
    else if constexpr (internal::EnumView<T>)
      return static_cast<T>(data_->at(i));
    else if constexpr (internal::InlineUnionView<T>)
      return T(&data_->at(i), message_);
    else
      return T(data_->at(i).Get(), message_);
  }

  // The packed elements (not for bools, which are bits).
  const T* data() const
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  {
    return data_ ? data_->storage() : nullptr;
  }

  const Data_* raw() const { return data_; }
  Message* message() const { return message_; }

 private:
  const Data_* data_ = nullptr;
  Message* message_ = nullptr;
};

// Reading side of a validated map.
template <typename K, typename V>
class MapDataView {
 public:
  using Data_ = internal::Map_Data<internal::ElementWireType<K>, internal::ElementWireType<V>>;

  MapDataView() = default;
  MapDataView(const Data_* data, Message* message) : data_(data), message_(message) {}

  bool is_null() const { return !data_; }
  size_t size() const { return data_ ? data_->keys.Get()->size() : 0; }
  ArrayDataView<K> keys() const {
    return ArrayDataView<K>(data_ ? data_->keys.Get() : nullptr, message_);
  }
  ArrayDataView<V> values() const {
    return ArrayDataView<V>(data_ ? data_->values.Get() : nullptr, message_);
  }

  const Data_* raw() const { return data_; }
  Message* message() const { return message_; }

 private:
  const Data_* data_ = nullptr;
  Message* message_ = nullptr;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_DATA_VIEW_H_

#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_DATA_VIEW_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_DATA_VIEW_H_

#include <stddef.h>
#include <stdint.h>

#include <string_view>
#include <type_traits>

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

// The wire element of a data-view element type: numbers and bools as
// themselves, strings as pointers.
template <typename T>
struct ElementWire {
  static_assert(std::is_arithmetic_v<T>);
  using Type = T;
};
template <>
struct ElementWire<StringDataView> {
  using Type = Pointer<String_Data>;
};

}  // namespace internal

// Reading side of a validated array. Numbers and bools are read directly;
// string elements as StringDataView.
template <typename T>
class ArrayDataView {
 public:
  using Element = T;
  using Data_ = internal::Array_Data<typename internal::ElementWire<T>::Type>;

  ArrayDataView() = default;
  ArrayDataView(const Data_* data, Message* message) : data_(data), message_(message) {}

  bool is_null() const { return !data_; }
  size_t size() const { return data_ ? data_->size() : 0; }

  T operator[](size_t index) const {
    DCHECK(index < size());
    if constexpr (std::is_same_v<T, StringDataView>)
      return StringDataView(data_->at(static_cast<uint32_t>(index)).Get(), message_);
    else
      return data_->at(static_cast<uint32_t>(index));
  }

  // The packed elements (not for bools, which are bits).
  const T* data() const
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  {
    return data_ ? data_->storage() : nullptr;
  }

  Message* message() const { return message_; }

 private:
  const Data_* data_ = nullptr;
  Message* message_ = nullptr;
};

// Reading side of a validated map.
template <typename K, typename V>
class MapDataView {
 public:
  using Data_ = internal::Map_Data<typename internal::ElementWire<K>::Type,
                                   typename internal::ElementWire<V>::Type>;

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

 private:
  const Data_* data_ = nullptr;
  Message* message_ = nullptr;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_DATA_VIEW_H_

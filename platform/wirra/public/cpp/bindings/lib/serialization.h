#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

#include <string.h>

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/strings/string_util.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/map_data_internal.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/message.h"

namespace wirra::internal {

// Writes and reads one value of a user type as its data-view (wire) type.
// The base cases live here; generated code adds records and unions.
template <typename DataView, typename UserType, typename Enable = void>
struct Serializer;

template <>
struct Serializer<StringDataView, std::string> {
  static void Serialize(std::string_view input, MessageFragment<String_Data>& fragment) {
    fragment.AllocateArrayData(input.size());
    if (!input.empty())
      memcpy(fragment.data()->storage(), input.data(), input.size());
  }

  // A null string leaves |output| unchanged. Bytes that are not UTF-8 are
  // counted and kept.
  static bool Deserialize(const String_Data* input, std::string* output) {
    if (!input)
      return true;
    output->assign(input->storage(), input->size());
    if (!base::IsStringUTF8(*output))
      RecordInvalidStringDeserialization();
    return true;
  }
};

// One element of an array (or map key/value array) of numbers, bools or
// strings.
template <typename View, typename User>
struct ElementSerializer {
  using Wire = typename ElementWire<View>::Type;

  static void Write(const User& value, MessageFragment<Array_Data<Wire>>& array, uint32_t index) {
    if constexpr (std::is_same_v<View, StringDataView>) {
      MessageFragment<String_Data> child(array.message());
      Serializer<StringDataView, std::string>::Serialize(value, child);
      array.data()->at(index).Set(child.data());
    } else if constexpr (std::is_same_v<View, bool>) {
      array.data()->set(index, value);
    } else {
      array.data()->at(index) = static_cast<Wire>(value);
    }
  }

  static bool Read(const Array_Data<Wire>* array, uint32_t index, User* value) {
    if constexpr (std::is_same_v<View, StringDataView>)
      return Serializer<StringDataView, std::string>::Deserialize(array->at(index).Get(), value);
    else
      *value = static_cast<User>(array->at(index));
    return true;
  }
};

// Walks the elements of a container being written; asking past the end
// ends the process.
template <typename Container>
class ArrayIterator {
 public:
  explicit ArrayIterator(const Container& container) : container_(container) {}
  size_t GetSize() const { return container_.size(); }
  decltype(auto) GetNext() {
    CHECK_LT(index_, container_.size());
    return container_[index_++];
  }

 private:
  const Container& container_;
  size_t index_ = 0;
};

// Writes the elements into an array already allocated for them.
template <typename View, typename User>
void SerializeElements(ArrayIterator<std::vector<User>>& input,
                       MessageFragment<Array_Data<typename ElementWire<View>::Type>>& fragment) {
  const uint32_t n = fragment.data()->size();
  for (uint32_t i = 0; i < n; ++i)
    ElementSerializer<View, User>::Write(input.GetNext(), fragment, i);
}

template <typename View, typename User>
void SerializeArrayElements(const std::vector<User>& input,
                            MessageFragment<Array_Data<typename ElementWire<View>::Type>>& fragment) {
  fragment.AllocateArrayData(input.size());
  ArrayIterator<std::vector<User>> iterator(input);
  SerializeElements<View, User>(iterator, fragment);
}

template <typename T>
struct Serializer<ArrayDataView<T>, std::vector<T>, std::enable_if_t<std::is_arithmetic_v<T>>> {
  using Data = Array_Data<T>;
  static void Serialize(const std::vector<T>& input, MessageFragment<Data>& fragment) {
    SerializeArrayElements<T, T>(input, fragment);
  }
  static void SerializeElements(ArrayIterator<std::vector<T>>& input,
                                MessageFragment<Data>& fragment) {
    internal::SerializeElements<T, T>(input, fragment);
  }
  // A null array reads as empty.
  static bool Deserialize(const Data* input, std::vector<T>* output) {
    output->clear();
    if (!input)
      return true;
    output->resize(input->size());
    for (uint32_t i = 0; i < input->size(); ++i) {
      T value;
      ElementSerializer<T, T>::Read(input, i, &value);
      (*output)[i] = value;
    }
    return true;
  }
};

template <>
struct Serializer<ArrayDataView<StringDataView>, std::vector<std::string>> {
  using Data = Array_Data<Pointer<String_Data>>;
  static void Serialize(const std::vector<std::string>& input, MessageFragment<Data>& fragment) {
    SerializeArrayElements<StringDataView, std::string>(input, fragment);
  }
  static bool Deserialize(const Data* input, std::vector<std::string>* output) {
    output->clear();
    if (!input)
      return true;
    output->resize(input->size());
    for (uint32_t i = 0; i < input->size(); ++i) {
      if (!ElementSerializer<StringDataView, std::string>::Read(input, i, &(*output)[i]))
        return false;
    }
    return true;
  }
};

// Maps of numbers and strings, into std::map or base::flat_map. Reading
// keeps the first of duplicate keys.
template <typename K, typename V, typename MapType>
struct MapSerializer {
  using Data = Map_Data<typename ElementWire<K>::Type, typename ElementWire<V>::Type>;
  using KeyUser = typename MapType::key_type;
  using ValueUser = typename MapType::mapped_type;

  static void Serialize(const MapType& input, MessageFragment<Data>& fragment) {
    fragment.Allocate();
    std::vector<KeyUser> keys;
    std::vector<ValueUser> values;
    keys.reserve(input.size());
    values.reserve(input.size());
    for (const auto& [key, value] : input) {
      keys.push_back(key);
      values.push_back(value);
    }
    MessageFragment<Array_Data<typename ElementWire<K>::Type>> key_array(fragment.message());
    SerializeArrayElements<K, KeyUser>(keys, key_array);
    fragment.data()->keys.Set(key_array.data());
    MessageFragment<Array_Data<typename ElementWire<V>::Type>> value_array(fragment.message());
    SerializeArrayElements<V, ValueUser>(values, value_array);
    fragment.data()->values.Set(value_array.data());
  }

  // A null map reads as empty.
  static bool Deserialize(const Data* input, MapType* output) {
    output->clear();
    if (!input)
      return true;
    const auto* keys = input->keys.Get();
    const auto* values = input->values.Get();
    for (uint32_t i = 0; i < keys->size(); ++i) {
      KeyUser key{};
      ValueUser value{};
      if (!ElementSerializer<K, KeyUser>::Read(keys, i, &key) ||
          !ElementSerializer<V, ValueUser>::Read(values, i, &value)) {
        return false;
      }
      output->try_emplace(std::move(key), std::move(value));
    }
    return true;
  }
};

template <typename K, typename V, typename KU, typename VU>
struct Serializer<MapDataView<K, V>, std::map<KU, VU>>
    : MapSerializer<K, V, std::map<KU, VU>> {};
template <typename K, typename V, typename KU, typename VU>
struct Serializer<MapDataView<K, V>, base::flat_map<KU, VU>>
    : MapSerializer<K, V, base::flat_map<KU, VU>> {};

// Unions written in place: a null union is 16 zero bytes; a set one has
// size 16 and its tag, its value written by the caller.
inline void SetUnionNull(void* union_data) {
  memset(union_data, 0, kUnionDataSize);
}
inline void SetUnionHeader(void* union_data, uint32_t tag) {
  const UnionHeader header{kUnionDataSize, tag};
  memcpy(union_data, &header, sizeof(header));
}

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

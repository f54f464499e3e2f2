#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check_op.h"
#include "base/containers/flat_map.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/map_data_internal.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/map_traits.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/string_traits.h"
#include "wirra/public/cpp/bindings/struct_ptr.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra::internal {

// Writes and reads one value of a user type as its data-view (wire) type.
// The forms by kind of view:
//   strings, records, arrays, maps:
//     template <typename In> static void Serialize(In&& input,
//                                                  MessageFragment<Data>&);
//     static bool Deserialize(const Data*, UserType*, Message*);
//   unions (inlined: the fragment names the 16 bytes in place; otherwise
//   the serializer allocates them):
//     template <typename In> static void Serialize(In&&, MessageFragment<U_Data>&,
//                                                  bool inlined);
//     static bool Deserialize(const U_Data*, UserType*, Message*);
//   handles:
//     static void Serialize(UserType&, Handle_Data*, Message*);
//     static bool Deserialize(const Handle_Data*, UserType*, Message*);
// The base cases live here and in handle_serialization.h; generated code
// adds records and unions. Nullable holders (std::optional, StructPtr,
// InlinedStructPtr, and types whose traits have IsNull / SetToNull) are
// unwrapped by the Write* / Read* helpers below, never by a Serializer.
template <typename DataView, typename UserType, typename Enable = void>
struct Serializer;

// Unions written in place: a null union is 16 zero bytes; a set one has
// size 16 and its tag, its value written by the caller.
inline void SetUnionNull(void* union_data) {
  memset(union_data, 0, kUnionDataSize);
}
inline void SetUnionHeader(void* union_data, uint32_t tag) {
  const UnionHeader header{kUnionDataSize, tag};
  memcpy(union_data, &header, sizeof(header));
}
template <typename T>
void SetUnionNullAt(MessageFragment<T>& fragment) {
  SetUnionNull(fragment.data());
}

// --- nullable holders --------------------------------------------------------

template <typename T>
struct HolderTraits {
  static constexpr bool kIsHolder = false;
};

template <typename T>
struct HolderTraits<std::optional<T>> {
  static constexpr bool kIsHolder = true;
  // A value that cannot be default-constructed is read by its traits'
  // Read(DataView, std::optional<T>*), which constructs it in place.
  static constexpr bool kReadsInPlace = !std::is_default_constructible_v<T>;
  using Value = T;
  static bool IsNull(const std::optional<T>& value) { return !value.has_value(); }
  static void Reset(std::optional<T>* value) { value->reset(); }
  static T* Emplace(std::optional<T>* value) { return &value->emplace(); }
};

template <typename S>
struct HolderTraits<StructPtr<S>> {
  static constexpr bool kIsHolder = true;
  static bool IsNull(const StructPtr<S>& value) { return value.is_null(); }
  static void Reset(StructPtr<S>* value) { value->reset(); }
  static S* Emplace(StructPtr<S>* value) {
    *value = StructPtr<S>::New();
    return value->get();
  }
};

template <typename S>
struct HolderTraits<InlinedStructPtr<S>> {
  static constexpr bool kIsHolder = true;
  static bool IsNull(const InlinedStructPtr<S>& value) { return value.is_null(); }
  static void Reset(InlinedStructPtr<S>* value) { value->reset(); }
  static S* Emplace(InlinedStructPtr<S>* value) {
    *value = InlinedStructPtr<S>::New();
    return value->get();
  }
};

template <typename T>
inline constexpr bool kIsHolder = HolderTraits<std::remove_cvref_t<T>>::kIsHolder;

template <typename T>
concept ReadsInPlace = HolderTraits<T>::kReadsInPlace;

// A user type whose serializer knows its own null state.
template <typename V, typename U>
concept SelfNullable = requires(const U& value, U* output) {
  { Serializer<V, U>::IsNull(value) } -> std::same_as<bool>;
  Serializer<V, U>::SetToNull(output);
};

// --- enums ---------------------------------------------------------------------

// Wire value of an enum field or element: the generated enum itself, or a
// hand-written one through EnumTraits.
template <typename E, typename U>
int32_t EnumToWire(const U& value) {
  if constexpr (std::is_same_v<U, E>)
    return static_cast<int32_t>(value);
  else
    return static_cast<int32_t>(EnumTraits<E, U>::ToWirram(value));
}

// Reading: extensible enums map unknown values first; a hand-written enum's
// FromWirram may refuse the value.
template <typename E, typename U>
bool EnumFromWire(int32_t raw, U* output) {
  E value = static_cast<E>(raw);
  if constexpr (requires(E e) { ToKnownEnumValue(e); })
    value = ToKnownEnumValue(value);
  if constexpr (std::is_same_v<U, E>) {
    *output = value;
    return true;
  } else {
    return EnumTraits<E, U>::FromWirram(value, output);
  }
}

// --- handles -------------------------------------------------------------------

template <typename V, typename In>
void WriteHandle(In&& input, typename V::HandleWire_* output, Message& message) {
  Serializer<V, std::remove_cvref_t<In>>::Serialize(input, output, &message);
}

template <typename V, typename U>
bool ReadHandle(const typename V::HandleWire_* input, U* output, Message* message) {
  return Serializer<V, U>::Deserialize(input, output, message);
}

// --- pointers: strings, records, arrays, maps ------------------------------------

// A record whose traits know values without a wire form:
//   static const char* WriteRefusal(const UserType&);
// gives null for a value that can be written, else the reason it cannot.
template <typename V, typename U>
concept RefusesSomeValues = requires(const U& value) {
  { Serializer<V, U>::Traits::WriteRefusal(value) } -> std::convertible_to<const char*>;
};

// Writes |input| into a fresh fragment; a null holder leaves it null. A
// value its traits refuse is left null and refuses the message
// (Message::RefuseSending), which is then never sent.
template <typename V, typename In>
void WriteValue(In&& input, MessageFragment<typename V::Data_>& fragment) {
  using U = std::remove_cvref_t<In>;
  if constexpr (kIsHolder<U>) {
    if (HolderTraits<U>::IsNull(input))
      return;
    WriteValue<V>(*input, fragment);
  } else {
    if constexpr (SelfNullable<V, U>) {
      if (Serializer<V, U>::IsNull(input))
        return;
    }
    if constexpr (RefusesSomeValues<V, U>) {
      if (const char* reason = Serializer<V, U>::Traits::WriteRefusal(input)) {
        fragment.message().RefuseSending(reason);
        return;
      }
    }
    Serializer<V, U>::Serialize(std::forward<In>(input), fragment);
  }
}

// A required record that the sender left null: the message carries a null
// pointer, which every receiver refuses. Logged as an error naming the
// record and the field where the message is written (defined with the
// senders, send_message.cc).
void ReportRequiredFieldLeftNull(const char* record, const char* field);

// Writes a pointed-to value and points |slot| (by offset in the buffer,
// since writing may move the bytes) at it.
template <typename V, typename In>
void WritePointerField(In&& input, Message& message, size_t slot_offset) {
  MessageFragment<typename V::Data_> child(message);
  WriteValue<V>(std::forward<In>(input), child);
  auto* slot = message.payload_buffer()->template Get<Pointer<typename V::Data_>>(slot_offset);
  slot->Set(child.is_null() ? nullptr : child.data());
}

// Reads a validated object; null empties a holder.
template <typename V, typename U>
bool ReadValue(const typename V::Data_* input, U* output, Message* message) {
  if constexpr (kIsHolder<U>) {
    if (!input) {
      HolderTraits<U>::Reset(output);
      return true;
    }
    if constexpr (ReadsInPlace<U>)
      return Serializer<V, typename HolderTraits<U>::Value>::Deserialize(input, output, message);
    else
      return ReadValue<V>(input, HolderTraits<U>::Emplace(output), message);
  } else {
    if constexpr (SelfNullable<V, U>) {
      if (!input) {
        Serializer<V, U>::SetToNull(output);
        return true;
      }
    }
    return Serializer<V, U>::Deserialize(input, output, message);
  }
}

// --- unions ----------------------------------------------------------------------

// |fragment| names the 16 bytes of an inline union (Claim), or is empty for
// one behind a pointer, which is then allocated. A null holder writes a
// null inline union, or leaves the pointer null.
template <typename V, typename In>
void WriteUnion(In&& input, MessageFragment<typename V::InlineData_>& fragment, bool inlined) {
  using U = std::remove_cvref_t<In>;
  bool is_null = false;
  if constexpr (kIsHolder<U>)
    is_null = HolderTraits<U>::IsNull(input);
  else if constexpr (SelfNullable<V, U>)
    is_null = Serializer<V, U>::IsNull(input);
  if (is_null) {
    if (inlined)
      SetUnionNullAt(fragment);
    return;
  }
  if constexpr (kIsHolder<U>)
    Serializer<V, std::remove_cvref_t<decltype(*input)>>::Serialize(*input, fragment, inlined);
  else
    Serializer<V, U>::Serialize(std::forward<In>(input), fragment, inlined);
}

// A holder is filled only when the read succeeds; a refused union leaves
// it as it was.
template <typename V, typename U>
bool ReadUnion(const typename V::InlineData_* input, U* output, Message* message) {
  const bool is_null = !input || IsUnionDataNull(input);
  if constexpr (kIsHolder<U>) {
    if (is_null) {
      HolderTraits<U>::Reset(output);
      return true;
    }
    if constexpr (ReadsInPlace<U>) {
      return Serializer<V, typename HolderTraits<U>::Value>::Deserialize(input, output, message);
    } else {
      U read;
      if (!ReadUnion<V>(input, HolderTraits<U>::Emplace(&read), message))
        return false;
      *output = std::move(read);
      return true;
    }
  } else {
    if constexpr (SelfNullable<V, U>) {
      if (is_null) {
        Serializer<V, U>::SetToNull(output);
        return true;
      }
    }
    if (is_null)
      return false;
    return Serializer<V, U>::Deserialize(input, output, message);
  }
}

// --- elements of arrays and maps -----------------------------------------------

template <typename E, typename X, typename W>
void WriteElement(X&& value, MessageFragment<Array_Data<W>>& array, size_t index) {
  const uint32_t i = static_cast<uint32_t>(index);
  if constexpr (std::is_same_v<E, bool>) {
    array->set(i, static_cast<bool>(value));
  } else if constexpr (ArithmeticView<E>) {
    array->at(i) = static_cast<W>(value);
  } else if constexpr (EnumView<E>) {
    array->at(i) = EnumToWire<E>(value);
  } else if constexpr (NativeEnumView<E>) {
    NativeEnumSerializer<typename E::NativeEnum_>::Write(value, &array->at(i));
  } else if constexpr (InlineUnionView<E>) {
    MessageFragment<W> slot(array.message());
    slot.Claim(array.index() + sizeof(ArrayHeader) + sizeof(W) * index);
    WriteUnion<E>(std::forward<X>(value), slot, true);
  } else if constexpr (HandleView<E>) {
    WriteHandle<E>(std::forward<X>(value), &array->at(i), array.message());
  } else {
    WritePointerField<E>(std::forward<X>(value), array.message(),
                         array.index() + sizeof(ArrayHeader) + sizeof(W) * index);
  }
}

// |output| may be a proxy (std::vector<bool>); it is assigned, not addressed,
// for numbers and bools.
template <typename E, typename W, typename Out>
bool ReadElement(const Array_Data<W>* array, uint32_t index, Out&& output, Message* message) {
  if constexpr (ArithmeticView<E>) {
    output = array->at(index);
    return true;
  } else if constexpr (EnumView<E>) {
    return EnumFromWire<E>(array->at(index), &output);
  } else if constexpr (NativeEnumView<E>) {
    return NativeEnumSerializer<typename E::NativeEnum_>::Read(array->at(index), &output);
  } else if constexpr (InlineUnionView<E>) {
    return ReadUnion<E>(&array->at(index), &output, message);
  } else if constexpr (HandleView<E>) {
    return ReadHandle<E>(&array->at(index), &output, message);
  } else {
    return ReadValue<E>(array->at(index).Get(), &output, message);
  }
}

// --- strings ---------------------------------------------------------------------

template <typename S>
  requires requires(const S& s) { StringTraits<S>::GetSize(s); }
struct Serializer<StringDataView, S> {
  template <typename In>
  static void Serialize(const In& input, MessageFragment<String_Data>& fragment) {
    size_t size;
    const char* bytes;
    if constexpr (std::is_convertible_v<const In&, std::string_view>) {
      const std::string_view view(input);
      size = view.size();
      bytes = view.data();
    } else {
      size = StringTraits<In>::GetSize(input);
      bytes = StringTraits<In>::GetData(input);
    }
    if (!fragment.AllocateArrayDataOrRefuse(size))
      return;
    if (size)
      memcpy(fragment.data()->storage(), bytes, size);
  }

  // A null string leaves |output| unchanged. Bytes that are not UTF-8 are
  // counted and kept.
  static bool Deserialize(const String_Data* input, S* output, Message* message = nullptr) {
    if (!input)
      return true;
    return StringTraits<S>::Read(StringDataView(input, message), output);
  }
};

// --- arrays ----------------------------------------------------------------------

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

template <typename E, typename C>
  requires requires { typename ArrayTraits<C>::Element; }
struct Serializer<ArrayDataView<E>, C> {
  using Traits = ArrayTraits<C>;
  using Data = Array_Data<ElementWireType<E>>;

  // Elements in index order, each followed by the objects it points to.
  template <typename In>
  static void Serialize(In&& input, MessageFragment<Data>& fragment) {
    const size_t size = Traits::GetSize(input);
    if (!fragment.AllocateArrayDataOrRefuse(size))
      return;
    for (size_t i = 0; i < size; ++i)
      WriteElement<E>(Traits::GetAt(input, i), fragment, i);
  }

  // Copies the remaining elements of |input| into an array already
  // allocated for them; asking past the end ends the process.
  static void SerializeElements(ArrayIterator<C>& input, MessageFragment<Data>& fragment) {
    const uint32_t size = fragment.data()->size();
    for (uint32_t i = 0; i < size; ++i)
      WriteElement<E>(input.GetNext(), fragment, i);
  }

  // A null array reads as empty (where the container can be).
  static bool Deserialize(const Data* input, C* output, Message* message = nullptr) {
    if (!input)
      return Traits::Resize(*output, 0);
    if (!Traits::Resize(*output, input->size()))
      return false;
    for (uint32_t i = 0; i < input->size(); ++i) {
      if (!ReadElement<E>(input, i, Traits::GetAt(*output, i), message))
        return false;
    }
    return true;
  }
};

// --- maps ------------------------------------------------------------------------

template <typename K, typename V, typename M>
  requires requires { typename MapTraits<M>::Key; }
struct Serializer<MapDataView<K, V>, M> {
  using Traits = MapTraits<M>;
  using KeyWire = ElementWireType<K>;
  using ValueWire = ElementWireType<V>;
  using Data = Map_Data<KeyWire, ValueWire>;

  // The map record, then the key array with its objects, then the values.
  template <typename In>
  static void Serialize(In&& input, MessageFragment<Data>& fragment) {
    fragment.Allocate();
    const size_t size = Traits::GetSize(input);
    {
      MessageFragment<Array_Data<KeyWire>> keys(fragment.message());
      if (!keys.AllocateArrayDataOrRefuse(size))
        return;
      size_t i = 0;
      for (auto&& entry : input) {
        CHECK_LT(i, size);
        WriteElement<K>(entry.first, keys, i++);
      }
      fragment->keys.Set(keys.data());
    }
    {
      MessageFragment<Array_Data<ValueWire>> values(fragment.message());
      if (!values.AllocateArrayDataOrRefuse(size))
        return;
      size_t i = 0;
      for (auto&& entry : input) {
        CHECK_LT(i, size);
        WriteElement<V>(entry.second, values, i++);
      }
      fragment->values.Set(values.data());
    }
  }

  // A null map reads as empty; the first of duplicate keys wins.
  static bool Deserialize(const Data* input, M* output, Message* message = nullptr) {
    Traits::SetToEmpty(output);
    if (!input)
      return true;
    const auto* keys = input->keys.Get();
    const auto* values = input->values.Get();
    for (uint32_t i = 0; i < keys->size(); ++i) {
      typename Traits::Key key{};
      typename Traits::Value value{};
      if (!ReadElement<K>(keys, i, key, message) || !ReadElement<V>(values, i, value, message))
        return false;
      if (!Traits::Insert(output, std::move(key), std::move(value)))
        return false;
    }
    return true;
  }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

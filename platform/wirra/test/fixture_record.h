/*
 * Defines a wire layout, validator, writer and reader for one interface whose record mixes nested
 * structs, a recursive union, containers and handles. BuildOuterMessage turns an in-memory Outer
 * into a message, with WriteOuter allocating the objects one after another and noting their
 * positions in Offsets. ValidateSinkRequest and ValidateSinkResponse check a message against
 * kSinkValidationInfo, whose entries lead to the Validate functions of the wire structs. ReadOuter
 * must come after that check, since it follows required pointers and trusts union tags. Writing
 * moves handles into the message and reading takes them out again, so neither step can be repeated
 * on the same source.
 */
#ifndef WIRRA_TEST_FIXTURE_RECORD_H_
#define WIRRA_TEST_FIXTURE_RECORD_H_

// A small interface written the way the generated bindings are, used by the
// runtime's tests and fuzzer:
//
//   enum Color { kRed, kGreen, kBlue };
//   struct Inner { int32 value; Inner? next; };
//   union Choice { int32 number; Inner inner; Choice nested; Color color; };
//   struct Outer {
//     int32 count; Inner inner; array<uint32> values; string? name;
//     map<uint32, string> labels; Choice choice; Color color;
//     handle<platform>? fence; pending_associated_receiver<Sink>? endpoint;
//     array<Inner?, 2>? pair; array<handle> handles;
//   };
//   interface Sink { Put(Outer o); Get() => (Outer o); };

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/lib/map_data_internal.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra::test::fixture {

namespace wi = ::wirra::internal;

inline constexpr char kInterfaceName[] = "wirra.test.Sink";
// The two message names select the row of kSinkValidationInfo that applies, so a new method needs
// both a name here and a row there.
inline constexpr uint32_t kPutName = 0x5a17c3e1;
inline constexpr uint32_t kGetName = 0x0b2d9f44;

enum class Color : int32_t { kRed = 0, kGreen = 1, kBlue = 2 };

struct Color_Data {
  // The 3 is the number of Color enumerators, so adding a color means raising it too. ReadOuter
  // casts the raw integer to Color without a check of its own and depends on this one.
  static bool IsKnownValue(int32_t value) { return wi::IsEnumValueInRange(value, 3); }
  static bool Validate(int32_t value, wi::ValidationContext* context) {
    return wi::ValidateKnownEnumValue(IsKnownValue(value), context);
  }
};

struct Inner_Data;

// A union is 16 bytes: size, tag, then 8 bytes holding either the value itself or a pointer to it.
// It occurs in two forms: inline inside Outer_Data, and as an object of its own when another
// Choice_Data points to it through f_nested.
struct Choice_Data {
  enum Tag : uint32_t { kNumber = 0, kInner = 1, kNested = 2, kColor = 3 };
  union Value {
    int32_t f_number;
    wi::Pointer<Inner_Data> f_inner;
    wi::Pointer<Choice_Data> f_nested;
    int32_t f_color;
    // Spans the full 8 bytes, whereas the int32 members cover only the first 4.
    uint64_t raw;
  };

  // Defined below Inner_Data, because following f_inner needs that type to be complete.
  static bool Validate(const void* data, wi::ValidationContext* context, bool inlined);
  // Size zero is what marks a null union. The tag cannot do so, because 0 is the valid tag
  // kNumber.
  bool is_null() const { return size == 0; }

  uint32_t size;
  uint32_t tag;
  Value data;
};
// Outer_Data embeds this at bytes 48 to 63, so a change of size would shift fence and everything
// behind it.
static_assert(sizeof(Choice_Data) == 16);

struct Inner_Data {
  static constexpr uint32_t kSize = 24;
  Inner_Data() { wi::WriteStructHeader(this, kSize, 0); }
  static bool Validate(const void* data, wi::ValidationContext* context) {
    // Null passes here because whether a pointer may be null depends on the field holding it.
    // Required fields add ValidatePointerNonNullable; optional ones such as next do not, which is
    // also how a chain of Inner ends.
    if (!data)
      return true;
    if (!wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context))
      return false;
    const auto* object = static_cast<const Inner_Data*>(data);
    // Follows the chain one element at a time, so the validation depth grows with the number of
    // linked Inner objects.
    return wi::ValidateStructPointer(object->next, context);
  }

  wi::StructHeader header_;
  int32_t value;
  // Fills bytes 12 to 15 so that the 8-byte next pointer starts at 16.
  uint32_t pad_;
  wi::Pointer<Inner_Data> next;
};
// kSize is what the constructor writes into the header and what Validate compares against, so it
// has to match the real struct size.
static_assert(sizeof(Inner_Data) == 24);

inline bool Choice_Data::Validate(const void* data, wi::ValidationContext* context, bool inlined) {
  if (!data)
    return true;
  // An inline union lies within the bytes its parent struct has already claimed, so only the null
  // test is needed. A union reached by pointer is a separate object and has to check its header
  // and claim its memory first.
  if (inlined && wi::IsUnionDataNull(data))
    return true;
  if (!inlined && !wi::ValidateNonInlinedUnionHeaderAndClaimMemory(data, context))
    return false;
  const auto* object = static_cast<const Choice_Data*>(data);
  switch (object->tag) {
    case kNumber:
      return true;
    case kInner:
      // The pointer must be present once the tag selects it. The 2 is the member's one-based place
      // in the union declaration, as the 3 is for nested.
      return wi::ValidatePointerNonNullable(object->data.f_inner, 2, context) &&
             wi::ValidateStructPointer(object->data.f_inner, context);
    case kNested:
      return wi::ValidatePointerNonNullable(object->data.f_nested, 3, context) &&
             wi::ValidateStructPointer(object->data.f_nested, context);
    case kColor:
      return Color_Data::Validate(object->data.f_color, context);
  }
  // Reached when the tag matched no case, so a new union member is refused until it gets a case
  // above.
  wi::ReportValidationError(context, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
                            "unknown tag in Choice");
  return false;
}

struct Outer_Data {
  // Bytes 0 to 7 are the header, and the fields fill the remaining 80 without gaps. For that,
  // color sits beside count and endpoint beside fence, which makes the layout order differ from
  // the declaration order.
  static constexpr uint32_t kSize = 88;
  using Labels = wi::Map_Data<uint32_t, wi::Pointer<wi::String_Data>>;

  Outer_Data() { wi::WriteStructHeader(this, kSize, 0); }

  static bool Validate(const void* data, wi::ValidationContext* context) {
    // Static storage is required because these constants hold each other's addresses. kLabels
    // describes the map by pointing at kPlain for the keys and kLabelValues for the values, and
    // the latter points at kPlain again for the characters of each string.
    static constexpr wi::ContainerValidateParams kPlain{};
    static constexpr wi::ContainerValidateParams kLabelValues{0, false, nullptr, &kPlain, nullptr};
    static constexpr wi::ContainerValidateParams kLabels{0, false, &kPlain, &kLabelValues, nullptr};
    // Mirrors array<Inner?, 2>: exactly two elements, each of which may be null.
    static constexpr wi::ContainerValidateParams kPair{2, true, nullptr, nullptr, nullptr};
    if (!data)
      return true;
    if (!wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context))
      return false;
    const auto* object = static_cast<const Outer_Data*>(data);
    // The checks run left to right and stop at the first failure, visiting objects in the order
    // WriteOuter allocates them. Each number is the field's one-based place in the struct
    // declaration, such as 2 for inner and 11 for handles. The optional name, fence, endpoint and
    // pair have no non-null check.
    return wi::ValidatePointerNonNullable(object->inner, 2, context) &&
           wi::ValidateStructPointer(object->inner, context) &&
           wi::ValidatePointerNonNullable(object->values, 3, context) &&
           wi::ValidateContainerPointer(object->values, context, &kPlain) &&
           wi::ValidateContainerPointer(object->name, context, &kPlain) &&
           wi::ValidatePointerNonNullable(object->labels, 5, context) &&
           wi::ValidateContainerPointer(object->labels, context, &kLabels) &&
           wi::ValidateInlinedUnionNonNullable(object->choice, 6, context) &&
           wi::ValidateInlinedUnion(object->choice, context) &&
           Color_Data::Validate(object->color, context) &&
           wi::ValidateHandleOrInterface(object->fence, context) &&
           wi::ValidateHandleOrInterface(object->endpoint, context) &&
           wi::ValidateContainerPointer(object->pair, context, &kPair) &&
           wi::ValidatePointerNonNullable(object->handles, 11, context) &&
           wi::ValidateContainerPointer(object->handles, context, &kPlain);
  }

  wi::StructHeader header_;
  int32_t count;                                          // 8
  int32_t color;                                          // 12
  wi::Pointer<Inner_Data> inner;                          // 16
  wi::Pointer<wi::Array_Data<uint32_t>> values;           // 24
  wi::Pointer<wi::String_Data> name;                      // 32
  wi::Pointer<Labels> labels;                             // 40
  Choice_Data choice;                                     // 48
  wi::Handle_Data fence;                                  // 64
  wi::AssociatedEndpointHandle_Data endpoint;             // 68
  wi::Pointer<wi::Array_Data<wi::Pointer<Inner_Data>>> pair;  // 72
  wi::Pointer<wi::Array_Data<wi::Handle_Data>> handles;   // 80
};
static_assert(sizeof(Outer_Data) == 88);

// Put's request and Get's reply: { Outer o; }. Get's request: empty.
struct OuterParams_Data {
  static constexpr uint32_t kSize = 16;
  OuterParams_Data() { wi::WriteStructHeader(this, kSize, 0); }
  static bool Validate(const void* data, wi::ValidationContext* context) {
    if (!data)
      return true;
    if (!wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context))
      return false;
    const auto* object = static_cast<const OuterParams_Data*>(data);
    return wi::ValidatePointerNonNullable(object->o, 1, context) &&
           wi::ValidateStructPointer(object->o, context);
  }
  wi::StructHeader header_;
  wi::Pointer<Outer_Data> o;
};

// Only the 8-byte header, for a request without parameters.
struct EmptyParams_Data {
  EmptyParams_Data() { wi::WriteStructHeader(this, 8, 0); }
  static bool Validate(const void* data, wi::ValidationContext* context) {
    return !data || wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, 8, context);
  }
  wi::StructHeader header_;
};

// Each row holds the request validator, then the response validator. Put has no reply, hence its
// nullptr. Get's reply shares OuterParams_Data with Put's request.
inline constexpr std::pair<uint32_t, wi::GenericValidationInfo> kSinkValidationInfo[] = {
    {kPutName, {&OuterParams_Data::Validate, nullptr}},
    {kGetName, {&EmptyParams_Data::Validate, &OuterParams_Data::Validate}},
};

inline bool ValidateSinkRequest(const Message& message) {
  return wi::ValidateRequestGeneric(&message, kInterfaceName, kSinkValidationInfo);
}
inline bool ValidateSinkResponse(const Message& message) {
  return wi::ValidateResponseGeneric(&message, kInterfaceName, kSinkValidationInfo);
}

// In-memory values.
struct Inner {
  int32_t value = 0;
  std::unique_ptr<Inner> next;
};

// The tag decides which one of the other fields WriteChoice uses; the rest are ignored.
struct Choice {
  Choice_Data::Tag tag = Choice_Data::kNumber;
  int32_t number = 0;       // kNumber, and kNested (a nested union holding a number)
  int32_t inner_value = 0;  // kInner
  Color color = Color::kRed;
};

struct Outer {
  int32_t count = 0;
  Inner inner;
  std::vector<uint32_t> values;
  std::optional<std::string> name;
  // Being a std::map, it hands its entries to the writer in ascending key order.
  std::map<uint32_t, std::string> labels;
  std::optional<Choice> choice = Choice();  // Absent writes a null union.
  Color color = Color::kRed;
  PlatformHandle fence;
  // kInvalidInterfaceId stands for an absent endpoint.
  uint32_t endpoint = kInvalidInterfaceId;
  // Two levels of absence: no vector gives a null array pointer, while an empty element gives a
  // null entry inside the array. WriteOuter emits whatever length it finds; the length of two is a
  // matter for kPair.
  std::optional<std::vector<std::optional<int32_t>>> pair;  // Inner values.
  std::vector<ScopedHandle> handles;
};

// Where the writer put each object, as offsets from the message data start.
struct Offsets {
  // name, pair and choice_target are written only when such an object exists, so start from a
  // fresh Offsets, where 0 means absent. choice_target is the Inner or nested union that the
  // choice points to.
  size_t params = 0, outer = 0, inner = 0, values = 0, name = 0, labels = 0, label_keys = 0,
         label_values = 0, choice_target = 0, pair = 0, handles = 0;
};

inline void WriteInner(const Inner& input, wi::MessageFragment<Inner_Data>& fragment) {
  // The parent is allocated before its successor, so a chain lies in the message from head to
  // tail.
  fragment.Allocate();
  fragment->value = input.value;
  if (input.next) {
    wi::MessageFragment<Inner_Data> next(fragment.message());
    WriteInner(*input.next, next);
    // Set comes after the recursive call because next has no address until it has been allocated.
    fragment->next.Set(next.data());
  }
}

// Fills the inline union at |offset| in place.
inline void WriteChoice(const std::optional<Choice>& input,
                        Message& message,
                        size_t offset,
                        Offsets* offsets) {
  wi::MessageFragment<Choice_Data> slot(message);
  // Claim attaches to bytes that already exist inside the Outer record, where Allocate would
  // append a new object.
  slot.Claim(offset);
  // The choice field is required, so a message written this way is meant for the null check in
  // Outer_Data::Validate.
  if (!input) {
    wi::SetUnionNull(slot.data());
    return;
  }
  wi::SetUnionHeader(slot.data(), input->tag);
  switch (input->tag) {
    case Choice_Data::kNumber:
      slot->data.f_number = input->number;
      break;
    case Choice_Data::kColor:
      slot->data.f_color = static_cast<int32_t>(input->color);
      break;
    case Choice_Data::kInner: {
      wi::MessageFragment<Inner_Data> inner(message);
      inner.Allocate();
      inner->value = input->inner_value;
      offsets->choice_target = inner.index();
      slot->data.f_inner.Set(inner.data());
      break;
    }
    case Choice_Data::kNested: {
      // The number moves one level down. With number 7, the inline slot gets tag 2 and a pointer,
      // and the new object gets tag 0 and f_number 7; ReadOuter brings the 7 back into number.
      wi::MessageFragment<Choice_Data> nested(message);
      nested.Allocate();
      wi::SetUnionHeader(nested.data(), Choice_Data::kNumber);
      nested->data.f_number = input->number;
      offsets->choice_target = nested.index();
      slot->data.f_nested.Set(nested.data());
      break;
    }
  }
}

// Writes |input| as the record |fragment| allocates, in the wire order:
// the record, then the objects of its fields in declaration order.
inline void WriteOuter(Outer& input, wi::MessageFragment<Outer_Data>& fragment, Offsets* offsets) {
  Message& message = fragment.message();
  fragment.Allocate();
  // Recorded after Allocate, since the fragment has no position before it.
  offsets->outer = fragment.index();
  fragment->count = input.count;

  wi::MessageFragment<Inner_Data> inner(message);
  WriteInner(input.inner, inner);
  offsets->inner = inner.index();
  fragment->inner.Set(inner.data());

  wi::MessageFragment<wi::Array_Data<uint32_t>> values(message);
  wi::Serializer<ArrayDataView<uint32_t>, std::vector<uint32_t>>::Serialize(input.values, values);
  offsets->values = values.index();
  fragment->values.Set(values.data());

  // Without a name nothing is allocated and offsets->name keeps its value, whereas an empty string
  // still gets an object.
  if (input.name) {
    wi::MessageFragment<wi::String_Data> name(message);
    wi::Serializer<StringDataView, std::string>::Serialize(*input.name, name);
    offsets->name = name.index();
    fragment->name.Set(name.data());
  }

  wi::MessageFragment<Outer_Data::Labels> labels(message);
  wi::Serializer<MapDataView<uint32_t, StringDataView>, std::map<uint32_t, std::string>>::Serialize(
      input.labels, labels);
  offsets->labels = labels.index();
  // A wire pointer counts from its own address, and keys and values sit at bytes 8 and 16 of the
  // map. With the map at 200 and keys.offset 16, the key array starts at 200 + 8 + 16 = 224.
  offsets->label_keys = offsets->labels + 8 + labels->keys.offset;
  offsets->label_values = offsets->labels + 16 + labels->values.offset;
  fragment->labels.Set(labels.data());

  // The union's position is the record's index plus the field offset, which is 48. Any object the
  // choice points to is allocated here, behind the labels and ahead of pair.
  WriteChoice(input.choice, message, fragment.index() + offsetof(Outer_Data, choice), offsets);
  fragment->color = static_cast<int32_t>(input.color);
  wi::Serializer<PlatformHandleDataView, PlatformHandle>::Serialize(input.fence, &fragment->fence,
                                                                   &message);
  // A raw endpoint id in the message's list, as the router writes it.
  if (input.endpoint == kInvalidInterfaceId) {
    fragment->endpoint.value = wi::kEncodedInvalidHandleValue;
  } else {
    std::vector<uint32_t>* ids = message.mutable_associated_endpoint_ids();
    // The record stores an index into the list, not the id. The size before the push is that
    // index: with an empty list, id 9 is stored as 0 and the list becomes {9}.
    fragment->endpoint.value = static_cast<uint32_t>(ids->size());
    ids->push_back(input.endpoint);
  }

  if (input.pair) {
    wi::MessageFragment<wi::Array_Data<wi::Pointer<Inner_Data>>> pair(message);
    // The array precedes its elements in the message.
    pair.AllocateArrayData(input.pair->size());
    offsets->pair = pair.index();
    for (size_t i = 0; i < input.pair->size(); ++i) {
      // Skipping leaves that entry without a target but keeps its place: {7, absent} yields two
      // entries, the first pointing to an Inner of value 7.
      if (!(*input.pair)[i])
        continue;
      wi::MessageFragment<Inner_Data> element(message);
      element.Allocate();
      element->value = *(*input.pair)[i];
      pair->at(static_cast<uint32_t>(i)).Set(element.data());
    }
    fragment->pair.Set(pair.data());
  }

  wi::MessageFragment<wi::Array_Data<wi::Handle_Data>> handles(message);
  // Allocated even for zero handles, because the field is required and an empty array differs from
  // a null pointer.
  handles.AllocateArrayData(input.handles.size());
  offsets->handles = handles.index();
  for (size_t i = 0; i < input.handles.size(); ++i) {
    wi::Handle_Data encoded;
    // Takes the handle out of input, which is why input is not const. Encoding into a local avoids
    // holding a reference into the message while the call works on that message.
    wi::SerializeHandle(std::move(input.handles[i]), message, &encoded);
    handles->at(static_cast<uint32_t>(i)) = encoded;
  }
  fragment->handles.Set(handles.data());
}

// A Put request (or, with a reply's flags, a Get reply) carrying |input|.
inline Message BuildOuterMessage(Outer& input,
                                 Offsets* offsets,
                                 uint32_t name = kPutName,
                                 uint32_t flags = 0) {
  Message message(name, flags, 0, 0, nullptr);
  wi::MessageFragment<OuterParams_Data> params(message);
  // Must be the first allocation: this is the root from which everything else is reached.
  params.Allocate();
  offsets->params = params.index();
  wi::MessageFragment<Outer_Data> outer(message);
  WriteOuter(input, outer, offsets);
  params->o.Set(outer.data());
  return message;
}

// Reads a validated Outer; false when a value is refused.
inline bool ReadInner(const Inner_Data* data, Inner* output) {
  // data must not be null. The recursion ends at the element without a next, whose true becomes
  // the result for the whole chain.
  output->value = data->value;
  if (const Inner_Data* next = data->next.Get()) {
    output->next = std::make_unique<Inner>();
    return ReadInner(next, output->next.get());
  }
  return true;
}

// Expects a default-constructed output, since an absent name, pair or next leaves the old value in
// place. Both data-dependent refusals, for labels and for the nested union, come before fence,
// endpoint and handles are taken from the message, though output is partly filled by then.
inline bool ReadOuter(const Outer_Data* data, Message& message, Outer* output) {
  output->count = data->count;
  if (!ReadInner(data->inner.Get(), &output->inner))
    return false;
  wi::Serializer<ArrayDataView<uint32_t>, std::vector<uint32_t>>::Deserialize(data->values.Get(),
                                                                             &output->values);
  if (const wi::String_Data* name = data->name.Get()) {
    output->name.emplace();
    wi::Serializer<StringDataView, std::string>::Deserialize(name, &*output->name);
  }
  if (!wi::Serializer<MapDataView<uint32_t, StringDataView>,
                      std::map<uint32_t, std::string>>::Deserialize(data->labels.Get(),
                                                                    &output->labels)) {
    return false;
  }
  // Outer starts out with a default Choice, so a null union has to clear it explicitly.
  if (data->choice.is_null()) {
    output->choice.reset();
  } else {
    Choice choice;
    choice.tag = static_cast<Choice_Data::Tag>(data->choice.tag);
    // No default case is needed, as validation has already refused tags outside these four.
    switch (data->choice.tag) {
      case Choice_Data::kNumber:
        choice.number = data->choice.data.f_number;
        break;
      case Choice_Data::kInner:
        // Reads only the value; a next chain behind this Inner is not carried over.
        choice.inner_value = data->choice.data.f_inner.Get()->value;
        break;
      case Choice_Data::kNested: {
        const Choice_Data* nested = data->choice.data.f_nested.Get();
        if (nested->tag != Choice_Data::kNumber)
          return false;  // Only numbers are read from nested unions.
        choice.number = nested->data.f_number;
        break;
      }
      case Choice_Data::kColor:
        choice.color = static_cast<Color>(data->choice.data.f_color);
        break;
    }
    output->choice = choice;
  }
  output->color = static_cast<Color>(data->color);
  wi::Serializer<PlatformHandleDataView, PlatformHandle>::Deserialize(&data->fence, &output->fence,
                                                                     &message);
  // Turns the stored index back into the endpoint id, the reverse of the list entry made by
  // WriteOuter.
  output->endpoint = data->endpoint.is_valid()
                         ? message.TakeAssociatedEndpointId(data->endpoint.value)
                         : kInvalidInterfaceId;
  if (const auto* pair = data->pair.Get()) {
    output->pair.emplace();
    for (uint32_t i = 0; i < pair->size(); ++i) {
      const Inner_Data* element = pair->at(i).Get();
      // A null entry becomes an empty optional, so positions and length match the array on the
      // wire.
      output->pair->push_back(element ? std::optional<int32_t>(element->value) : std::nullopt);
    }
  }
  output->handles.clear();
  // Used without a null check, as the array is required and present even when empty.
  const auto* handles = data->handles.Get();
  for (uint32_t i = 0; i < handles->size(); ++i)
    output->handles.push_back(wi::DeserializeHandle(handles->at(i), message));
  return true;
}

}  // namespace wirra::test::fixture

#endif  // WIRRA_TEST_FIXTURE_RECORD_H_

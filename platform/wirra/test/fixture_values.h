/*
 * Turns plain C++ values into wire messages of the Sink interface and back, noting the byte offset
 * of what it writes. A test fills an OuterValue, BuildOuterMessage lays it out through WriteOuter,
 * WriteInner and WriteChoice, and the Offsets filled on the way tell ReadAt, WriteAt and PointAt
 * where to look or patch. ValidateSinkRequest or ValidateSinkResponse then judges the bytes, and
 * ReadOuter turns a message that passed into an OuterValue again. Objects are allocated in the
 * order in which validation claims them, because claims of memory and handles only move forward.
 */
#ifndef WIRRA_TEST_FIXTURE_VALUES_H_
#define WIRRA_TEST_FIXTURE_VALUES_H_

// Values of the fixture module (test/fixture.wirram) and a writer and reader
// of its wire records that record where each object lies, so tests can
// change single bytes. Endpoints are raw ids in the message's list, as the
// router writes them.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/platform_shared_memory_region.h"
#include "platform/wirra/test/fixture.wirram.h"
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

using internal::Choice_Data;
using internal::Color_Data;
using internal::Inner_Data;
using internal::Outer_Data;
// Put's request and Get's reply: { Outer o; }. Get's request is empty.
using OuterParams_Data = internal::Sink_Put_Params_Data;
using EmptyParams_Data = internal::Sink_Get_Params_Data;
// BuildOuterMessage writes a Get reply with Put's parameter record, so the two records must keep
// the same layout. A difference in size stops the build here.
static_assert(sizeof(OuterParams_Data) == sizeof(internal::Sink_Get_ResponseParams_Data));

inline constexpr const char* kInterfaceName = Sink::Name_;
// The number a message header carries. Validation reports give the method's ordinal instead, 0 for
// Put and 1 for Get.
inline constexpr uint32_t kPutName = internal::kSink_Put_Name;
inline constexpr uint32_t kGetName = internal::kSink_Get_Name;

// Returns false when the message is not a well-formed call of Put or Get. A reply offered here is
// refused for its flags.
inline bool ValidateSinkRequest(const Message& message) {
  return wi::ValidateRequestGeneric(&message, Sink::Name_, internal::kSinkValidationInfo);
}
// The counterpart for replies. Only Get has one, so a Put message marked as a reply is refused as
// an unknown method.
inline bool ValidateSinkResponse(const Message& message) {
  return wi::ValidateResponseGeneric(&message, Sink::Name_, internal::kSinkValidationInfo);
}

// In-memory values.
struct InnerValue {
  int32_t value = 0;
  // Owns the rest of the chain, so the default destructor recurses once per record. Long chains
  // should be taken apart from the front first.
  std::unique_ptr<InnerValue> next;
};

// Only the member that belongs to the tag is written; the others are ignored. Tests fill this
// struct by position, as in {kNumber, 5, 0, kRed}, so the order of the members matters.
struct ChoiceValue {
  Choice_Tag tag = Choice_Tag::kNumber;
  int32_t number = 0;       // kNumber, and kNested (a nested union holding a number)
  int32_t inner_value = 0;  // kInner
  Color color = Color::kRed;
};

// Can be moved but not copied, because the inner chain is held by unique_ptr. The optional members
// are those that may be left out when writing.
struct OuterValue {
  int32_t count = 0;
  InnerValue inner;
  std::vector<uint32_t> values;
  std::optional<std::string> name;
  std::map<uint32_t, std::string> labels;
  std::optional<ChoiceValue> choice = ChoiceValue();  // Absent writes a null union.
  Color color = Color::kRed;
  PlatformHandle fence;
  uint32_t endpoint = kInvalidInterfaceId;
  std::optional<std::vector<std::optional<int32_t>>> pair;  // Inner values.
  std::vector<ScopedHandle> handles;
};

// Where the writer put each object, as offsets from the message data start.
struct Offsets {
  // Zero means that the object was not written, since offset 0 is the start of the message header.
  // So choice_target stays 0 for a number or a color, which lie inside the union itself.
  size_t params = 0, outer = 0, inner = 0, values = 0, name = 0, labels = 0, label_keys = 0,
         label_values = 0, choice_target = 0, pair = 0, handles = 0;
};

inline void WriteInner(const InnerValue& input, wi::MessageFragment<Inner_Data>& fragment) {
  // The parent is allocated before its child, so the chain lies in the message from root to tail,
  // the order in which validation follows it.
  fragment.Allocate();
  fragment->value = input.value;
  if (input.next) {
    wi::MessageFragment<Inner_Data> next(fragment.message());
    WriteInner(*input.next, next);
    fragment->next.Set(next.data());
  }
}

// Fills the inline union at |offset| in place.
inline void WriteChoice(const std::optional<ChoiceValue>& input,
                        Message& message,
                        size_t offset,
                        Offsets* offsets) {
  wi::MessageFragment<Choice_Data> slot(message);
  // The slot is already part of the allocated outer record, so it is claimed at its offset.
  // Allocating here would put a second union behind the record.
  slot.Claim(offset);
  if (!input) {
    // Returns before the tag and value are touched, so a null union keeps zeros in all of its 16
    // bytes.
    wi::SetUnionNull(slot.data());
    return;
  }
  wi::SetUnionHeader(slot.data(), static_cast<uint32_t>(input->tag));
  switch (input->tag) {
    case Choice_Tag::kNumber:
      slot->data.f_number = input->number;
      break;
    case Choice_Tag::kColor:
      slot->data.f_color = static_cast<int32_t>(input->color);
      break;
    case Choice_Tag::kInner: {
      wi::MessageFragment<Inner_Data> inner(message);
      inner.Allocate();
      inner->value = input->inner_value;
      offsets->choice_target = inner.index();
      slot->data.f_inner.Set(inner.data());
      break;
    }
    case Choice_Tag::kNested: {
      wi::MessageFragment<Choice_Data> nested(message);
      // Unlike the outer union, a nested one lies behind a pointer as an object of its own. Its
      // size word is then at choice_target and its tag at choice_target + 4, where tests can spoil
      // them.
      nested.Allocate();
      wi::SetUnionHeader(nested.data(), static_cast<uint32_t>(Choice_Tag::kNumber));
      nested->data.f_number = input->number;
      offsets->choice_target = nested.index();
      slot->data.f_nested.Set(nested.data());
      break;
    }
  }
}

// Writes |input| as the record |fragment| allocates, in the wire order:
// the record, then the objects of its fields in declaration order.
inline void WriteOuter(OuterValue& input, wi::MessageFragment<Outer_Data>& fragment, Offsets* offsets) {
  Message& message = fragment.message();
  fragment.Allocate();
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

  if (input.name) {
    wi::MessageFragment<wi::String_Data> name(message);
    wi::Serializer<StringDataView, std::string>::Serialize(*input.name, name);
    offsets->name = name.index();
    fragment->name.Set(name.data());
  }

  wi::MessageFragment<decltype(Outer_Data::labels)::BaseType> labels(message);
  wi::Serializer<MapDataView<uint32_t, StringDataView>, std::map<uint32_t, std::string>>::Serialize(
      input.labels, labels);
  offsets->labels = labels.index();
  // A wire pointer counts from its own slot. The keys pointer is at byte 8 of the map record and
  // the values pointer at byte 16, so a stored keys offset of 16 leads to labels + 24.
  offsets->label_keys = offsets->labels + 8 + labels->keys.offset;
  offsets->label_values = offsets->labels + 16 + labels->values.offset;
  fragment->labels.Set(labels.data());

  WriteChoice(input.choice, message, fragment.index() + offsetof(Outer_Data, choice), offsets);
  fragment->color = static_cast<int32_t>(input.color);
  // The fence must be serialized before the handle array, since handle indexes have to rise in the
  // order in which the fields are validated.
  wi::Serializer<PlatformHandleDataView, PlatformHandle>::Serialize(input.fence, &fragment->fence,
                                                                   &message);
  // A raw endpoint id in the message's list, as the router writes it.
  if (input.endpoint == kInvalidInterfaceId) {
    fragment->endpoint.value = wi::kEncodedInvalidHandleValue;
  } else {
    std::vector<uint32_t>* ids = message.mutable_associated_endpoint_ids();
    // The field holds the index in the list, not the id, so the size is taken before the id is
    // appended: with an empty list, id 42 is stored as index 0.
    fragment->endpoint.value = static_cast<uint32_t>(ids->size());
    ids->push_back(input.endpoint);
  }

  if (input.pair) {
    wi::MessageFragment<wi::Array_Data<wi::Pointer<Inner_Data>>> pair(message);
    // Takes the length as given, even though the validator expects exactly two elements; a test
    // passes three to have them refused.
    pair.AllocateArrayData(input.pair->size());
    offsets->pair = pair.index();
    for (size_t i = 0; i < input.pair->size(); ++i) {
      // A skipped element keeps its zero pointer and reads back as nullopt, so {3, nullopt} writes
      // one Inner record and one null.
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
  handles.AllocateArrayData(input.handles.size());
  offsets->handles = handles.index();
  for (size_t i = 0; i < input.handles.size(); ++i) {
    wi::Handle_Data encoded;
    // The handle moves out of the input, so an OuterValue can't be used for a second message with
    // the same handles.
    wi::SerializeHandle(std::move(input.handles[i]), message, &encoded);
    handles->at(static_cast<uint32_t>(i)) = encoded;
  }
  fragment->handles.Set(handles.data());
}

// A Put request (or, with a reply's flags, a Get reply) carrying |input|.
inline Message BuildOuterMessage(OuterValue& input,
                                 Offsets* offsets,
                                 uint32_t name = kPutName,
                                 uint32_t flags = 0) {
  Message message(name, flags, 0, 0, nullptr);
  wi::MessageFragment<OuterParams_Data> params(message);
  params.Allocate();
  offsets->params = params.index();
  wi::MessageFragment<Outer_Data> outer(message);
  WriteOuter(input, outer, offsets);
  params->o.Set(outer.data());
  return message;
}

// Reads a validated Outer; false when a value is refused.
inline bool ReadInner(const Inner_Data* data, InnerValue* output) {
  output->value = data->value;
  // Get gives null for a null pointer, which ends the chain. The recursion is one level per
  // record, and validation limits how long the chain can be.
  if (const Inner_Data* next = data->next.Get()) {
    output->next = std::make_unique<InnerValue>();
    return ReadInner(next, output->next.get());
  }
  return true;
}

// Required fields such as inner are followed without a null test, so the data must have passed
// validation or come from WriteOuter. Absent names and pairs leave the output as it is, so pass a
// newly constructed value.
inline bool ReadOuter(const Outer_Data* data, Message& message, OuterValue* output) {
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
  if (data->choice.is_null()) {
    // Needed because a default OuterValue already holds a choice, which would otherwise look as if
    // it had been read.
    output->choice.reset();
  } else {
    ChoiceValue choice;
    choice.tag = static_cast<Choice_Tag>(data->choice.tag);
    switch (choice.tag) {
      case Choice_Tag::kNumber:
        choice.number = data->choice.data.f_number;
        break;
      case Choice_Tag::kInner:
        choice.inner_value = data->choice.data.f_inner.Get()->value;
        break;
      case Choice_Tag::kNested: {
        const Choice_Data* nested = data->choice.data.f_nested.Get();
        // Refusing the other tags keeps f_number from being read while the union holds a different
        // member.
        if (nested->tag != static_cast<uint32_t>(Choice_Tag::kNumber))
          return false;  // Only numbers are read from nested unions.
        choice.number = nested->data.f_number;
        break;
      }
      case Choice_Tag::kColor:
        choice.color = static_cast<Color>(data->choice.data.f_color);
        break;
    }
    output->choice = choice;
  }
  output->color = static_cast<Color>(data->color);
  wi::Serializer<PlatformHandleDataView, PlatformHandle>::Deserialize(&data->fence, &output->fence,
                                                                     &message);
  // Turns the index in the field back into the id from the message's list, here index 0 into 42.
  output->endpoint = data->endpoint.is_valid()
                         ? message.TakeAssociatedEndpointId(data->endpoint.value)
                         : kInvalidInterfaceId;
  if (const auto* pair = data->pair.Get()) {
    output->pair.emplace();
    for (uint32_t i = 0; i < pair->size(); ++i) {
      const Inner_Data* element = pair->at(i).Get();
      output->pair->push_back(element ? std::optional<int32_t>(element->value) : std::nullopt);
    }
  }
  output->handles.clear();
  const auto* handles = data->handles.Get();
  for (uint32_t i = 0; i < handles->size(); ++i)
    output->handles.push_back(wi::DeserializeHandle(handles->at(i), message));
  return true;
}


// A valid Outer with every field set: the fence and one handle are real
// shared memory handles (the fence gets handle index 0, the array's handle
// index 1), the endpoint is associated id 42.
inline OuterValue MakeValidOuter() {
  OuterValue outer;
  outer.count = 7;
  outer.inner.value = 1;
  outer.inner.next = std::make_unique<InnerValue>();
  outer.inner.next->value = 2;
  outer.values = {10, 20, 30};
  outer.name = "fixture";
  outer.labels = {{1, "one"}, {2, "two"}};
  outer.choice = ChoiceValue{Choice_Tag::kNumber, 5, 0, Color::kRed};
  outer.color = Color::kGreen;
  auto fence = base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64);
  outer.fence = PlatformHandle(fence.PassPlatformHandle());
  outer.endpoint = 42;
  // Two elements, as the validator demands, one of them null to cover both states of an element.
  outer.pair = std::vector<std::optional<int32_t>>{3, std::nullopt};
  outer.handles.push_back(
      WrapPlatformSharedMemoryRegion(base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64)));
  return outer;
}

// Copies the bytes, so the offset need not be aligned for T. There is no range check: offset +
// sizeof(T) must lie within the message.
template <typename T>
T ReadAt(const Message& message, size_t offset) {
  T value;
  memcpy(&value, message.data() + offset, sizeof(T));
  return value;
}

// The width written is that of T, so name T explicitly when the value is a literal or a size_t.
template <typename T>
void WriteAt(Message& message, size_t offset, T value) {
  memcpy(message.mutable_data() + offset, &value, sizeof(T));
}

// Points the pointer slot at |slot| to the object at |target| (offsets from
// the data start).
inline void PointAt(Message& message, size_t slot, size_t target) {
  // Stores the distance from the slot itself, so a slot at 104 and a target at 136 give 32. The
  // target must lie after the slot, or the subtraction wraps to a huge unsigned offset.
  WriteAt<uint64_t>(message, slot, target - slot);
}

}  // namespace wirra::test::fixture

#endif  // WIRRA_TEST_FIXTURE_VALUES_H_

/*
 * Reads base::Value trees out of message views, and supplies the tag that selects how a value is
 * written. ReadValue handles one value and calls ReadDict or ReadList for containers, which call
 * ReadValue again for their elements. The depth passed along this recursion bounds it, and a
 * failure at any level fails the whole read. The three public Read methods only choose the
 * starting depth.
 */
#include "wirra/public/cpp/base/values_wirram_traits.h"

#include <string_view>
#include <utility>

#include "platform/wirra/public/wirram/base/values.wirram.h"

namespace wirra {

using wirra_base::wirram::DictionaryValueDataView;
using wirra_base::wirram::ListValueDataView;
using wirra_base::wirram::ValueDataView;
using Tag = ValueDataView::Tag;

namespace {

// |depth| counts the dictionaries and lists around the value being read.
bool ReadValue(ValueDataView data, size_t depth, base::Value* out);

// Here depth includes this dictionary: the outermost container has depth 1, the one at depth 100
// is still read and the one at 101 is refused. The result is built in a local, so a failure leaves
// *out unchanged.
bool ReadDict(DictionaryValueDataView data, size_t depth, base::Value::Dict* out) {
  if (data.is_null() || depth > kMaxValueNestingDepth)
    return false;
  MapDataView<StringDataView, ValueDataView> storage;
  data.GetStorageDataView(&storage);
  base::Value::Dict dict;
  // A record with null storage reads as an empty dictionary, not as an error.
  if (!storage.is_null()) {
    const ArrayDataView<StringDataView> keys = storage.keys();
    const ArrayDataView<ValueDataView> values = storage.values();
    // Keys and values are separate arrays paired by index, so their lengths must match before
    // values[i] is used.
    if (keys.size() != values.size())
      return false;
    for (size_t i = 0; i < keys.size(); ++i) {
      const StringDataView key = keys[i];
      if (key.is_null())
        return false;
      // The value is read before its key is looked up, so a malformed value under a duplicate key
      // still fails the whole dictionary.
      base::Value value;
      if (!ReadValue(values[i], depth, &value))
        return false;
      // The first of duplicate keys wins, as for every map.
      if (!dict.contains(key.value()))
        dict.Set(key.value(), std::move(value));
    }
  }
  *out = std::move(dict);
  return true;
}

// Follows the same depth and failure rules as ReadDict; one unreadable element refuses the entire
// list.
bool ReadList(ListValueDataView data, size_t depth, base::Value::List* out) {
  if (data.is_null() || depth > kMaxValueNestingDepth)
    return false;
  ArrayDataView<ValueDataView> storage;
  data.GetStorageDataView(&storage);
  base::Value::List list;
  list.reserve(storage.size());
  for (size_t i = 0; i < storage.size(); ++i) {
    base::Value value;
    if (!ReadValue(storage[i], depth, &value))
      return false;
    list.Append(std::move(value));
  }
  *out = std::move(list);
  return true;
}

// Passes depth on unchanged for the value itself; only entering a dictionary or list adds one.
// *out is assigned just before each successful return, so it keeps its old value on failure.
bool ReadValue(ValueDataView data, size_t depth, base::Value* out) {
  if (data.is_null())
    return false;
  switch (data.tag()) {
    case Tag::kNullValue:
      *out = base::Value();
      return true;
    case Tag::kBoolValue:
      *out = base::Value(data.bool_value());
      return true;
    case Tag::kIntValue:
      *out = base::Value(static_cast<int>(data.int_value()));
      return true;
    case Tag::kDoubleValue:
      *out = base::Value(data.double_value());
      return true;
    case Tag::kStringValue: {
      StringDataView text;
      data.GetStringValueDataView(&text);
      if (text.is_null())
        return false;
      *out = base::Value(text.value());
      return true;
    }
    case Tag::kBinaryValue: {
      ArrayDataView<uint8_t> bytes;
      data.GetBinaryValueDataView(&bytes);
      if (bytes.is_null())
        return false;
      *out = base::Value(base::Value::BlobStorage(bytes.data(), bytes.data() + bytes.size()));
      return true;
    }
    case Tag::kDictionaryValue: {
      DictionaryValueDataView dict_view;
      data.GetDictionaryValueDataView(&dict_view);
      base::Value::Dict dict;
      if (!ReadDict(dict_view, depth + 1, &dict))
        return false;
      *out = base::Value(std::move(dict));
      return true;
    }
    case Tag::kListValue: {
      ListValueDataView list_view;
      data.GetListValueDataView(&list_view);
      base::Value::List list;
      if (!ReadList(list_view, depth + 1, &list))
        return false;
      *out = base::Value(std::move(list));
      return true;
    }
  }
  // Reached when the tag matches none of the cases above.
  return false;
}

}  // namespace

bool ArrayTraits<base::Value::List>::Resize(base::Value::List& list, size_t size) {
  // Old elements are dropped first, so every slot ends up a null value, ready to be overwritten
  // through GetAt.
  list.clear();
  list.reserve(size);
  for (size_t i = 0; i < size; ++i)
    list.Append(base::Value());
  return true;
}

Tag UnionTraits<ValueDataView, base::Value>::GetTag(const base::Value& value) {
  switch (value.type()) {
    case base::Value::Type::NONE:
      return Tag::kNullValue;
    case base::Value::Type::BOOLEAN:
      return Tag::kBoolValue;
    case base::Value::Type::INTEGER:
      return Tag::kIntValue;
    case base::Value::Type::DOUBLE:
      return Tag::kDoubleValue;
    case base::Value::Type::STRING:
      return Tag::kStringValue;
    case base::Value::Type::BINARY:
      return Tag::kBinaryValue;
    case base::Value::Type::DICT:
      return Tag::kDictionaryValue;
    case base::Value::Type::LIST:
      return Tag::kListValue;
  }
  return Tag::kNullValue;
}

bool UnionTraits<ValueDataView, base::Value>::Read(ValueDataView data, base::Value* out) {
  // The value itself is not a container yet, so counting starts at 0 and a top-level dictionary
  // gets 1.
  return ReadValue(data, 0, out);
}

bool StructTraits<DictionaryValueDataView, base::Value::Dict>::Read(DictionaryValueDataView data,
                                                                    base::Value::Dict* out) {
  // The record is itself the first level, hence 1, the same depth it would have inside a lone
  // value.
  return ReadDict(data, 1, out);
}

bool StructTraits<ListValueDataView, base::Value::List>::Read(ListValueDataView data,
                                                              base::Value::List* out) {
  return ReadList(data, 1, out);
}

}  // namespace wirra

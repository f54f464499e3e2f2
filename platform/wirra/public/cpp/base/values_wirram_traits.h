/*
 * Maps base::Value and its dictionary and list types to their wire records and back. For writing,
 * GetTag names the kind of a value and the getter of that kind supplies the content; the map and
 * array traits then expose the elements of containers. Reading goes through the Read methods,
 * which build the containers straight from the data views, without using Insert or Resize.
 */
#ifndef WIRRA_PUBLIC_CPP_BASE_VALUES_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_VALUES_WIRRAM_TRAITS_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/values.h"
#include "platform/wirra/public/wirram/base/values.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Dictionaries and lists nested deeper than this are refused on reading.
inline constexpr size_t kMaxValueNestingDepth = 100;

// Lets a dictionary stand in for a wire map. Insert reports success for a duplicate key too,
// dropping the later value, so duplicates never make a message unreadable.
template <>
struct MapTraits<base::Value::Dict> {
  using Key = std::string;
  using Value = base::Value;
  static size_t GetSize(const base::Value::Dict& dict) { return dict.size(); }
  static void SetToEmpty(base::Value::Dict* dict) { dict->clear(); }
  // The first of duplicate keys wins.
  static bool Insert(base::Value::Dict* dict, std::string&& key, base::Value&& value) {
    if (!dict->contains(key))
      dict->Set(key, std::move(value));
    return true;
  }
};

// Lets a list stand in for a wire array. GetAt does no range check of its own, so the index must
// be below GetSize.
template <>
struct ArrayTraits<base::Value::List> {
  using Element = base::Value;
  static size_t GetSize(const base::Value::List& list) { return list.size(); }
  static base::Value& GetAt(base::Value::List& list, size_t index) { return list[index]; }
  static const base::Value& GetAt(const base::Value::List& list, size_t index) {
    return list[index];
  }
  // Discards the previous elements and fills the list with null values.
  static bool Resize(base::Value::List& list, size_t size);
};

// Reading walks the nesting itself, so the depth limit holds whichever of
// the three records is read first. Strings are taken as they are.
template <>
struct UnionTraits<wirra_base::wirram::ValueDataView, base::Value> {
  static wirra_base::wirram::ValueDataView::Tag GetTag(const base::Value& value);
  // A null value has no content, so the argument is ignored and the result is a fixed filler; the
  // tag alone carries the meaning.
  static bool null_value(const base::Value&) { return false; }
  // This getter and those below fit only a value whose kind GetTag has reported. The ones
  // returning references point into the value, which must outlive their use.
  static bool bool_value(const base::Value& value) { return value.GetBool(); }
  static int32_t int_value(const base::Value& value) { return value.GetInt(); }
  static double double_value(const base::Value& value) { return value.GetDouble(); }
  static const std::string& string_value(const base::Value& value) { return value.GetString(); }
  static const base::Value::BlobStorage& binary_value(const base::Value& value) {
    return value.GetBlob();
  }
  static const base::Value::Dict& dictionary_value(const base::Value& value) {
    return value.GetDict();
  }
  static const base::Value::List& list_value(const base::Value& value) { return value.GetList(); }
  static bool Read(wirra_base::wirram::ValueDataView data, base::Value* out);
};

template <>
struct StructTraits<wirra_base::wirram::DictionaryValueDataView, base::Value::Dict> {
  // The record has a single field, so the dictionary itself is returned as that field, without a
  // copy.
  static const base::Value::Dict& storage(const base::Value::Dict& dict) { return dict; }
  static bool Read(wirra_base::wirram::DictionaryValueDataView data, base::Value::Dict* out);
};

template <>
struct StructTraits<wirra_base::wirram::ListValueDataView, base::Value::List> {
  static const base::Value::List& storage(const base::Value::List& list) { return list; }
  static bool Read(wirra_base::wirram::ListValueDataView data, base::Value::List* out);
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_VALUES_WIRRAM_TRAITS_H_

/*
 * Turns validated views of structured-header items, parameters and parameterized items into
 * Ondrel's values. The parameterized read runs the parameter read on each element that is set, and
 * both hand their item union to the item read, which switches on the tag. A false from the item
 * read ends the reads above it. Keys, items and parameters go straight into the output as they are
 * read, so an outer read that fails can leave it partly filled.
 */
#include "services/network/public/cpp/structured_headers/structured_headers_wirram_traits.h"

#include "wirra/public/cpp/base/byte_string_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/string_traits.h"

namespace wirra {

using ondrel::structured_headers::Item;
using ondrel::structured_headers::ParameterizedItem;
using ItemView = network::wirram::StructuredHeadersItemDataView;
using ItemTraits = UnionTraits<ItemView, Item>;
using Parameter = std::pair<std::string, Item>;
using ParameterView = network::wirram::StructuredHeadersParameterDataView;
using ParameterTraits = StructTraits<ParameterView, Parameter>;

// static
network::wirram::StructuredHeadersItem_Tag ItemTraits::GetTag(const Item& item) {
  // The cast is right only while both enumerations number the types alike: change one and the
  // other must follow.
  return static_cast<network::wirram::StructuredHeadersItem_Tag>(item.Type());
}

// static
bool ItemTraits::Read(ItemView data, Item* out) {
  using Tag = network::wirram::StructuredHeadersItem_Tag;
  // Built aside so that a failing byte sequence returns before *out is touched; as constructed it
  // is already the null item, so that case has nothing to set.
  Item item;
  switch (data.tag()) {
    case Tag::kNullValue:
      break;
    case Tag::kIntegerValue:
      item = Item(data.integer_value());
      break;
    case Tag::kDecimalValue:
      item = Item(data.decimal_value());
      break;
    case Tag::kStringValue: {
      std::string text;
      data.ReadStringValue(&text);
      item = Item(std::move(text), Item::kStringType);
      break;
    }
    case Tag::kTokenValue: {
      std::string text;
      data.ReadTokenValue(&text);
      item = Item(std::move(text), Item::kTokenType);
      break;
    }
    case Tag::kByteSequenceValue: {
      std::string bytes;
      wirra_base::wirram::ByteStringDataView view;
      data.GetByteSequenceValueDataView(&view);
      if (!view.is_null() &&
          !StructTraits<wirra_base::wirram::ByteStringDataView, std::string>::Read(view, &bytes))
        return false;
      item = Item(std::move(bytes), Item::kByteSequenceType);
      break;
    }
    case Tag::kBooleanValue:
      item = Item(data.boolean_value());
      break;
    default:
      // Validation refuses other tags.
      return false;
  }
  *out = std::move(item);
  return true;
}

// static
bool ParameterTraits::Read(ParameterView data, Parameter* out) {
  data.ReadKey(&out->first);
  ItemView item;
  data.GetItemDataView(&item);
  // The key is already replaced here: {"old", 5} read from key "k" with a null item becomes {"k",
  // 5}.
  if (item.is_null())
    return true;
  return ItemTraits::Read(item, &out->second);
}

// static
bool StructTraits<network::wirram::StructuredHeadersParameterizedItemDataView,
                  ParameterizedItem>::
    Read(network::wirram::StructuredHeadersParameterizedItemDataView data,
         ParameterizedItem* out) {
  ItemView item;
  data.GetItemDataView(&item);
  if (!item.is_null() && !ItemTraits::Read(item, &out->item))
    return false;

  ArrayDataView<ParameterView> parameters;
  data.GetParametersDataView(&parameters);
  if (parameters.is_null()) {
    out->params.clear();
    return true;
  }
  // Sizing must come before the loop, which indexes out->params unchecked. Two old parameters
  // against three elements give three new ones.
  if (out->params.size() != parameters.size())
    out->params = ondrel::structured_headers::Parameters(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    ParameterView parameter = parameters[i];
    if (parameter.is_null())
      continue;
    if (!ParameterTraits::Read(parameter, &out->params[i]))
      return false;
  }
  return true;
}

}  // namespace wirra

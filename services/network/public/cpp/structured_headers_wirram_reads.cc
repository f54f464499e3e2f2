/*
 * Reads a parameter or a parameterized item into a new generated object, leaving the decoding of
 * items and parameters to the traits. Each function carries one success flag through its steps,
 * moves the object into *out whatever the flag says, and returns it.
 */
#include "services/network/public/cpp/structured_headers_wirram_reads.h"

#include <utility>

#include "services/network/public/cpp/structured_headers/structured_headers_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_data_view.h"

namespace network {

namespace {

using Item = ondrel::structured_headers::Item;
using ItemView = wirram::StructuredHeadersItemDataView;
using ParameterView = wirram::StructuredHeadersParameterDataView;

// An absent union counts as success and leaves *out alone, which here is the null item of a new
// object.
bool ReadItemIfPresent(ItemView item, Item* out) {
  return item.is_null() || wirra::UnionTraits<ItemView, Item>::Read(item, out);
}

}  // namespace

bool ReadStructuredHeadersParameter(ParameterView data,
                                    wirram::StructuredHeadersParameterPtr* out) {
  auto parameter = wirram::StructuredHeadersParameter::New();
  ItemView item;
  data.GetItemDataView(&item);
  // A key that fails to read stops the item from being read.
  const bool ok = data.ReadKey(&parameter->key) && ReadItemIfPresent(item, &parameter->item);
  *out = std::move(parameter);
  return ok;
}

bool ReadStructuredHeadersParameterizedItem(
    wirram::StructuredHeadersParameterizedItemDataView data,
    wirram::StructuredHeadersParameterizedItemPtr* out) {
  auto result = wirram::StructuredHeadersParameterizedItem::New();
  ItemView item;
  data.GetItemDataView(&item);
  bool ok = ReadItemIfPresent(item, &result->item);
  if (ok) {
    wirra::ArrayDataView<ParameterView> parameters;
    data.GetParametersDataView(&parameters);
    if (!parameters.is_null()) {
      result->parameters.resize(parameters.size());
      // A failure ends the loop through ok: at index 1 of three, index 2 keeps its empty name and
      // null item.
      for (size_t i = 0; ok && i < parameters.size(); ++i) {
        ParameterView parameter = parameters[i];
        if (!parameter.is_null()) {
          ok = wirra::StructTraits<ParameterView, std::pair<std::string, Item>>::Read(
              parameter, &result->parameters[i]);
        }
      }
    }
  }
  *out = std::move(result);
  return ok;
}

}  // namespace network

/*
 * Stores property values as int64 in a map keyed by the address of the property key, each with the
 * function that frees it, if any. The typed templates of the class convert values and end up in
 * the two Internal methods.
 */
#include "ui/base/class_property.h"

namespace ui {

PropertyHandler::PropertyHandler() = default;

PropertyHandler::~PropertyHandler() {
  ClearProperties();
}

std::set<const void*> PropertyHandler::GetAllPropertyKeys() const {
  std::set<const void*> keys;
  for (const auto& entry : prop_map_)
    keys.insert(entry.first);
  return keys;
}

void PropertyHandler::ClearProperties() {
  std::map<const void*, Value> properties;
  // Emptying the map first means a deallocator that calls back into the handler cannot disturb the
  // loop. AfterPropertyChange is not called here.
  properties.swap(prop_map_);
  for (const auto& [key, value] : properties) {
    if (value.deallocator)
      value.deallocator(value.value);
  }
}

int64_t PropertyHandler::SetPropertyInternal(const void* key, const char* name,
                                             PropertyDeallocator deallocator, int64_t value,
                                             int64_t default_value) {
  int64_t old_value = default_value;
  PropertyDeallocator old_deallocator = nullptr;
  auto it = prop_map_.find(key);
  if (it != prop_map_.end()) {
    old_value = it->second.value;
    old_deallocator = it->second.deallocator;
  }
  prop_map_[key] = Value{name, value, deallocator};
  AfterPropertyChange(key, old_value);
  // Storing the same pointer again must not free it, as the map still holds it.
  if (old_deallocator && old_value != value)
    old_deallocator(old_value);
  return old_value;
}

int64_t PropertyHandler::GetPropertyInternal(const void* key, int64_t default_value) const {
  auto it = prop_map_.find(key);
  return it == prop_map_.end() ? default_value : it->second.value;
}

}  // namespace ui

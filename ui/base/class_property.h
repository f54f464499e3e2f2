#ifndef UI_BASE_CLASS_PROPERTY_H_
#define UI_BASE_CLASS_PROPERTY_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

#include "ui/base/ui_base_export.h"

namespace ui {

// Frees a stored value (an owned pointer held as an int64).
using PropertyDeallocator = void (*)(int64_t value);

// A typed key of a property. T is a pointer, an enumeration, an integer type
// or bool. Keys are made once, by DEFINE_UI_CLASS_PROPERTY_KEY or
// DEFINE_OWNED_UI_CLASS_PROPERTY_KEY, and compared by address.
template <typename T>
struct ClassProperty {
  T default_value;
  const char* name;
  PropertyDeallocator deallocator;
};

namespace subtle {

template <typename T>
int64_t PropertyToInt64(T value) {
  if constexpr (std::is_pointer_v<T>)
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(value));
  else
    return static_cast<int64_t>(value);
}

template <typename T>
T PropertyFromInt64(int64_t value) {
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(static_cast<intptr_t>(value));
  else if constexpr (std::is_same_v<T, bool>)
    return value != 0;
  else
    return static_cast<T>(value);
}

template <typename T>
void DeallocateOwnedProperty(int64_t value) {
  delete PropertyFromInt64<T*>(value);
}

}  // namespace subtle

// Holds property values by key. Owned values are freed when replaced,
// cleared or when the handler goes away.
class UI_BASE_EXPORT PropertyHandler {
 public:
  PropertyHandler();
  PropertyHandler(const PropertyHandler&) = delete;
  PropertyHandler& operator=(const PropertyHandler&) = delete;
  virtual ~PropertyHandler();

  // Stores |value|; the key's default value is stored without a cleanup
  // function.
  template <typename T>
  void SetProperty(const ClassProperty<T>* property, T value) {
    const int64_t new_value = subtle::PropertyToInt64(value);
    const int64_t default_value = subtle::PropertyToInt64(property->default_value);
    SetPropertyInternal(property, property->name,
                        new_value == default_value ? nullptr : property->deallocator, new_value,
                        default_value);
  }

  // Stores an owned value through an owned key.
  template <typename T>
  void SetProperty(const ClassProperty<T*>* property, std::unique_ptr<T> value) {
    SetProperty(property, value.release());
  }

  // The stored value or the key's default.
  template <typename T>
  T GetProperty(const ClassProperty<T>* property) const {
    return subtle::PropertyFromInt64<T>(
        GetPropertyInternal(property, subtle::PropertyToInt64(property->default_value)));
  }

  // Sets the key's default value.
  template <typename T>
  void ClearProperty(const ClassProperty<T>* property) {
    SetProperty(property, property->default_value);
  }

  // The keys that have a stored value.
  std::set<const void*> GetAllPropertyKeys() const;
  // Frees owned values and forgets every property.
  void ClearProperties();

 protected:
  // Called after a value changed, with the previous one.
  virtual void AfterPropertyChange(const void* key, int64_t old_value) {}

  // Returns the previous value (or |default_value|); frees a replaced owned
  // value after AfterPropertyChange.
  int64_t SetPropertyInternal(const void* key, const char* name,
                              PropertyDeallocator deallocator, int64_t value,
                              int64_t default_value);
  int64_t GetPropertyInternal(const void* key, int64_t default_value) const;

 private:
  struct Value {
    const char* name;
    int64_t value;
    PropertyDeallocator deallocator;
  };

  std::map<const void*, Value> prop_map_;
};

}  // namespace ui

// Defines |NAME|, a key of type TYPE with default DEFAULT.
#define DEFINE_UI_CLASS_PROPERTY_KEY(TYPE, NAME, DEFAULT)                       \
  static_assert(sizeof(TYPE) <= sizeof(int64_t), "property type too large");    \
  namespace {                                                                   \
  const ::ui::ClassProperty<TYPE> NAME##_Value = {DEFAULT, #NAME, nullptr};    \
  }                                                                             \
  const ::ui::ClassProperty<TYPE>* const NAME = &NAME##_Value;

// Defines |NAME|, a key of owned TYPE* values, freed when replaced or cleared.
#define DEFINE_OWNED_UI_CLASS_PROPERTY_KEY(TYPE, NAME, DEFAULT)                 \
  namespace {                                                                   \
  const ::ui::ClassProperty<TYPE*> NAME##_Value = {                             \
      DEFAULT, #NAME, &::ui::subtle::DeallocateOwnedProperty<TYPE>};            \
  }                                                                             \
  const ::ui::ClassProperty<TYPE*>* const NAME = &NAME##_Value;

#endif  // UI_BASE_CLASS_PROPERTY_H_

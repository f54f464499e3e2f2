#ifndef BASE_TYPES_ID_TYPE_H_
#define BASE_TYPES_ID_TYPE_H_

// A type-safe integer id with an invalid ("null") value:
//
//   using WidgetId = base::IdType32<class WidgetIdTag>;
//   WidgetId::Generator generator;
//   WidgetId id = generator.GenerateNextId();   // 1, 2, 3, ...
//
// A default-constructed id holds |kInvalidValue| and is_null(); so does one
// holding any of |kExtraInvalidValues|. Raw values go in and out only through
// FromUnsafeValue() and GetUnsafeValue().

#include <stdint.h>

#include <functional>
#include <limits>
#include <type_traits>

#include "base/check.h"
#include "base/types/strong_alias.h"

namespace base {

template <typename TypeMarker,
          typename WrappedType,
          WrappedType kInvalidValue,
          WrappedType kFirstGeneratedId = kInvalidValue + 1,
          WrappedType... kExtraInvalidValues>
class IdType : public StrongAlias<TypeMarker, WrappedType> {
 public:
  static_assert(std::is_integral_v<WrappedType>, "IdType wraps an integer");

  // Hands out increasing valid ids starting at |kFirstGeneratedId|, skipping
  // the invalid values. Running past the type's maximum CHECK-fails.
  class Generator {
   public:
    Generator() {
      static_assert(!IsInvalid(kFirstGeneratedId), "the first generated id must be valid");
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    IdType GenerateNextId() {
      while (true) {
        CHECK(!exhausted_) << "IdType generator ran out of ids";
        const WrappedType id = next_id_;
        if (next_id_ == std::numeric_limits<WrappedType>::max())
          exhausted_ = true;
        else
          ++next_id_;
        if (!IsInvalid(id))
          return FromUnsafeValue(id);
      }
    }

   private:
    WrappedType next_id_ = kFirstGeneratedId;
    bool exhausted_ = false;
  };

  constexpr IdType() : StrongAlias<TypeMarker, WrappedType>(kInvalidValue) {}

  constexpr bool is_null() const { return IsInvalid(this->value()); }
  constexpr explicit operator bool() const { return !is_null(); }

  constexpr WrappedType GetUnsafeValue() const { return this->value(); }
  static constexpr IdType FromUnsafeValue(WrappedType value) { return IdType(value); }

 private:
  static constexpr bool IsInvalid(WrappedType value) {
    return value == kInvalidValue || ((value == kExtraInvalidValues) || ...);
  }

  constexpr explicit IdType(WrappedType value) : StrongAlias<TypeMarker, WrappedType>(value) {}
};

template <typename TypeMarker>
using IdType32 = IdType<TypeMarker, int32_t, 0>;
template <typename TypeMarker>
using IdType64 = IdType<TypeMarker, int64_t, 0>;
template <typename TypeMarker>
using IdTypeU32 = IdType<TypeMarker, uint32_t, 0>;
template <typename TypeMarker>
using IdTypeU64 = IdType<TypeMarker, uint64_t, 0>;

}  // namespace base

template <typename TypeMarker,
          typename WrappedType,
          WrappedType kInvalidValue,
          WrappedType kFirstGeneratedId,
          WrappedType... kExtraInvalidValues>
struct std::hash<
    base::IdType<TypeMarker, WrappedType, kInvalidValue, kFirstGeneratedId, kExtraInvalidValues...>> {
  size_t operator()(const base::IdType<TypeMarker,
                                       WrappedType,
                                       kInvalidValue,
                                       kFirstGeneratedId,
                                       kExtraInvalidValues...>& id) const {
    return std::hash<WrappedType>()(id.GetUnsafeValue());
  }
};

#endif  // BASE_TYPES_ID_TYPE_H_

/*
 * Sets up, tests for emptiness and compares records of text formatting. The constructor starts
 * both floats as NaN, and IsUnset and operator== rely on that marker, so a new float field needs
 * the same treatment in all three places.
 */
#include "ax_base/ax_text_attributes.h"

#include <cmath>
#include <limits>

namespace ui {

namespace {

// Plain == is false for NaN against NaN, which would make two default records differ. NaN against
// 12.0 still compares unequal.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

}  // namespace

AXTextAttributes::AXTextAttributes()
    : font_size(std::numeric_limits<float>::quiet_NaN()),
      font_weight(std::numeric_limits<float>::quiet_NaN()) {}
AXTextAttributes::AXTextAttributes(const AXTextAttributes&) = default;
AXTextAttributes& AXTextAttributes::operator=(const AXTextAttributes&) =
    default;
AXTextAttributes::~AXTextAttributes() = default;

bool AXTextAttributes::IsUnset() const {
  return background_color == kUnsetValue && color == kUnsetValue &&
         invalid_state == kUnsetValue && overline_style == kUnsetValue &&
         strikethrough_style == kUnsetValue && text_direction == kUnsetValue &&
         text_position == kUnsetValue && text_style == kUnsetValue &&
         underline_style == kUnsetValue && std::isnan(font_size) &&
         std::isnan(font_weight) && font_family.empty();
}

// Fields are listed by hand, so one added to the struct but not here would be ignored when records
// are compared.
bool operator==(const AXTextAttributes& a, const AXTextAttributes& b) {
  return a.background_color == b.background_color && a.color == b.color &&
         a.invalid_state == b.invalid_state &&
         a.overline_style == b.overline_style &&
         a.strikethrough_style == b.strikethrough_style &&
         a.text_direction == b.text_direction &&
         a.text_position == b.text_position && a.text_style == b.text_style &&
         a.underline_style == b.underline_style &&
         SameFloat(a.font_size, b.font_size) &&
         SameFloat(a.font_weight, b.font_weight) &&
         a.font_family == b.font_family;
}

}  // namespace ui

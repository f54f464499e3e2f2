#ifndef AX_BASE_AX_TEXT_ATTRIBUTES_H_
#define AX_BASE_AX_TEXT_ATTRIBUTES_H_

#include <string>

namespace ui {

// The formatting of a run of text, read from a node's attributes. Integers
// are -1 and floats NaN when the node does not give them; the font family
// is then empty.
struct AXTextAttributes {
  static constexpr int kUnsetValue = -1;

  AXTextAttributes();
  AXTextAttributes(const AXTextAttributes&);
  AXTextAttributes& operator=(const AXTextAttributes&);
  ~AXTextAttributes();

  // True when no attribute is set.
  bool IsUnset() const;

  // Floats compare by value, with two NaNs (both unset) equal.
  friend bool operator==(const AXTextAttributes& a, const AXTextAttributes& b);

  int background_color = kUnsetValue;
  int color = kUnsetValue;
  int invalid_state = kUnsetValue;
  int overline_style = kUnsetValue;
  int strikethrough_style = kUnsetValue;
  int text_direction = kUnsetValue;
  int text_position = kUnsetValue;
  int text_style = kUnsetValue;
  int underline_style = kUnsetValue;
  float font_size;
  float font_weight;
  std::string font_family;
};

}  // namespace ui

#endif  // AX_BASE_AX_TEXT_ATTRIBUTES_H_

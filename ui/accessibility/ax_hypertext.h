#ifndef UI_ACCESSIBILITY_AX_HYPERTEXT_H_
#define UI_ACCESSIBILITY_AX_HYPERTEXT_H_

#include <cstdint>
#include <map>
#include <string>

#include "ui/accessibility/ax_export.h"

namespace ui {

// The hypertext of a node: the text of its textual children, with one
// embedded-object character standing for every other child, and where each
// of those characters sits.
struct AX_EXPORT AXHypertext {
  AXHypertext();
  AXHypertext(const AXHypertext& other);
  AXHypertext& operator=(const AXHypertext& other);
  ~AXHypertext();

  bool needs_update = true;
  // Offset in UTF-16 code units of an embedded-object character, to the
  // index of the child it stands for among the node's unignored children.
  std::map<int32_t, int32_t> hypertext_offset_to_hyperlink_child_index;
  std::u16string hypertext;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_HYPERTEXT_H_

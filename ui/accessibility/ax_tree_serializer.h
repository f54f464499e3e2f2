#ifndef UI_ACCESSIBILITY_AX_TREE_SERIALIZER_H_
#define UI_ACCESSIBILITY_AX_TREE_SERIALIZER_H_

#include <vector>

#include "ui/accessibility/ax_export.h"

namespace ui {

// A tree serializer's record of one node the client already holds. The
// child records are not owned; the serializer that keeps the records sets
// them.
struct AX_EXPORT ClientTreeNode {
  ClientTreeNode();
  ClientTreeNode(const ClientTreeNode&) = delete;
  ClientTreeNode& operator=(const ClientTreeNode&) = delete;
  virtual ~ClientTreeNode();

  std::vector<ClientTreeNode*> children;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_SERIALIZER_H_

/*
 * Defines the out-of-line default constructor and destructor of ClientTreeNode.
 */
#include "ui/accessibility/ax_tree_serializer.h"

namespace ui {

ClientTreeNode::ClientTreeNode() = default;
ClientTreeNode::~ClientTreeNode() = default;

}  // namespace ui

#ifndef UI_ACCESSIBILITY_AX_TREE_SOURCE_H_
#define UI_ACCESSIBILITY_AX_TREE_SOURCE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_data.h"

namespace ui {

// The view of a tree through which a tree serializer walks nodes and
// produces updates. |AXNodeSource| is a cheap handle of one node.
template <typename AXNodeSource>
class AXTreeSource {
 public:
  virtual ~AXTreeSource() = default;

  virtual bool GetTreeData(AXTreeData* data) const = 0;
  virtual AXNodeSource GetRoot() const = 0;
  virtual AXNodeSource GetFromId(int32_t id) const = 0;
  virtual int32_t GetId(AXNodeSource node) const = 0;
  // Replaces |out_children| with every child of |node|, ignored ones
  // included, in order.
  virtual void GetChildren(AXNodeSource node, std::vector<AXNodeSource>* out_children) const = 0;
  virtual AXNodeSource GetParent(AXNodeSource node) const = 0;
  virtual bool IsValid(AXNodeSource node) const = 0;
  virtual bool IsIgnored(AXNodeSource node) const = 0;
  virtual bool IsEqual(AXNodeSource node1, AXNodeSource node2) const = 0;
  virtual AXNodeSource GetNull() const = 0;
  virtual void SerializeNode(AXNodeSource node, AXNodeData* out_data) const = 0;

  // The text of the node's serialized data.
  virtual std::string GetDebugString(AXNodeSource node) const {
    AXNodeData node_data;
    SerializeNode(node, &node_data);
    return node_data.ToString();
  }

  // Told when the serializer forgets the node with |node_id|.
  virtual void SerializerClearedNode(int32_t node_id) {}
  // Told when the serializer has produced an update.
  virtual void SerializationCompleted() {}

 protected:
  AXTreeSource() = default;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_SOURCE_H_

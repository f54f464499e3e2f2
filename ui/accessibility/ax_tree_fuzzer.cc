// Builds a few tree updates from the bytes and applies them in turn to one
// tree, with an observer that reads the tree during every notification. Every
// update must leave a tree whose nodes link up consistently, whose data names
// the children each node has and, when it succeeds, that holds exactly the
// nodes reachable from the root.

#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "ax_base/ax_tree_update.h"
#include "base/check.h"
#include "base/logging.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A small id, so that updates name the same nodes often; 0 now and then.
  int32_t Id() { return Next() % 24; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

ui::AXNodeData ReadNode(ByteReader& reader) {
  ui::AXNodeData data;
  data.id = reader.Id();
  const uint8_t flags = reader.Next();
  data.role = (flags & 3) == 0   ? ax::wirram::Role::kNone
              : (flags & 3) == 1 ? ax::wirram::Role::kRootWebArea
                                 : ax::wirram::Role::kGenericContainer;
  if (flags & 4)
    data.AddState(ax::wirram::State::kIgnored);
  if (flags & 8)
    data.AddIntAttribute(ax::wirram::IntAttribute::kActivedescendantId, reader.Id());
  if (flags & 16)
    data.AddBoolAttribute(ax::wirram::BoolAttribute::kBusy, reader.Next() & 1);
  if (flags & 32)
    data.SetName(std::string(1, static_cast<char>('a' + reader.Next() % 3)));
  if (flags & 64) {
    // Roles of ordered sets and their items.
    static constexpr ax::wirram::Role kSetRoles[] = {
        ax::wirram::Role::kList,          ax::wirram::Role::kListItem,
        ax::wirram::Role::kTree,          ax::wirram::Role::kTreeItem,
        ax::wirram::Role::kGroup,         ax::wirram::Role::kRadioButton,
        ax::wirram::Role::kSelectComboBox, ax::wirram::Role::kMenuListPopup,
        ax::wirram::Role::kMenuListOption, ax::wirram::Role::kPopUpButton,
        ax::wirram::Role::kTreeGrid,      ax::wirram::Role::kRow,
        ax::wirram::Role::kRowGroup,      ax::wirram::Role::kComment,
        ax::wirram::Role::kListBox,       ax::wirram::Role::kListBoxOption};
    data.role = kSetRoles[reader.Next() % std::size(kSetRoles)];
  }
  if (flags & 128) {
    const uint8_t extras = reader.Next();
    if (extras & 1)
      data.AddIntAttribute(ax::wirram::IntAttribute::kHierarchicalLevel, reader.Next() % 4);
    if (extras & 2)
      data.AddIntAttribute(ax::wirram::IntAttribute::kPosInSet, reader.Next() % 8 - 2);
    if (extras & 4)
      data.AddIntAttribute(ax::wirram::IntAttribute::kSetSize, reader.Next() % 8 - 2);
    if (extras & 8)
      data.AddIntListAttribute(ax::wirram::IntListAttribute::kControlsIds, {reader.Id()});
    if (extras & 16)
      data.AddState(ax::wirram::State::kInvisible);
    if (extras & 32)
      data.AddState(ax::wirram::State::kCollapsed);
    if (extras & 64)
      data.AddState(ax::wirram::State::kFocusable);
  }
  const int child_count = reader.Next() % 6;
  for (int i = 0; i < child_count; ++i)
    data.child_ids.push_back(reader.Id());
  return data;
}

// Reads the tree back during notifications so that a dangling node shows up
// under the address sanitizer.
class ReadingObserver : public ui::AXTreeObserver {
 public:
  void OnNodeWillBeDeleted(ui::AXTree* tree, ui::AXNode* node) override { Touch(tree, node); }
  void OnSubtreeWillBeDeleted(ui::AXTree* tree, ui::AXNode* node) override { Touch(tree, node); }
  void OnNodeCreated(ui::AXTree* tree, ui::AXNode* node) override { Touch(tree, node); }
  void OnNodeReparented(ui::AXTree* tree, ui::AXNode* node) override { Touch(tree, node); }
  void OnNodeChanged(ui::AXTree* tree, ui::AXNode* node) override { Touch(tree, node); }
  void OnAtomicUpdateFinished(ui::AXTree* tree, bool, const std::vector<Change>& changes) override {
    CHECK(tree->root());
    for (const Change& change : changes)
      Touch(tree, change.node);
  }

 private:
  static void Touch(ui::AXTree* tree, ui::AXNode* node) {
    CHECK(node);
    CHECK(tree->GetFromId(node->id()) == node || node->id() == 0);
    for (ui::AXNode* ancestor = node->parent(); ancestor; ancestor = ancestor->parent())
      CHECK(ancestor->data().id == ancestor->id());
  }
};

// Walks the tree from the root; every node is met once and links back to its
// parent. Returns the number of nodes met.
size_t CheckStructure(const ui::AXTree& tree) {
  if (!tree.root())
    return 0;
  CHECK(!tree.root()->parent());
  std::set<const ui::AXNode*> seen;
  std::vector<const ui::AXNode*> stack{tree.root()};
  while (!stack.empty()) {
    const ui::AXNode* node = stack.back();
    stack.pop_back();
    CHECK(seen.insert(node).second);
    CHECK(node->data().child_ids.size() == node->children().size());
    for (size_t i = 0; i < node->children().size(); ++i) {
      const ui::AXNode* child = node->children()[i];
      CHECK(child->parent() == node);
      CHECK(child->GetIndexInParent() == i);
      CHECK(node->data().child_ids[i] == child->id());
      stack.push_back(child);
    }
  }
  return seen.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    // Also exercises the focus rule of the dry run.
    ui::AXTree::SetFocusedNodeShouldNeverBeIgnored();
    return true;
  }();
  (void)quiet;

  ByteReader reader(data, size);
  ui::AXTree tree;
  ReadingObserver observer;
  tree.AddObserver(&observer);
  for (int round = 0; round < 8 && !reader.empty(); ++round) {
    ui::AXTreeUpdate update;
    update.root_id = reader.Id();
    const uint8_t header = reader.Next();
    if (header & 1)
      update.node_id_to_clear = reader.Id();
    if (header & 2) {
      update.has_tree_data = true;
      update.tree_data.focus_id = reader.Id();
      update.tree_data.title = std::string(1, static_cast<char>('A' + (header >> 4)));
    }
    const int node_count = reader.Next() % 16;
    for (int i = 0; i < node_count; ++i)
      update.nodes.push_back(ReadNode(reader));

    const bool ok = tree.Unserialize(update);
    const size_t reachable = CheckStructure(tree);
    CHECK(!tree.GetTreeUpdateInProgressState());
    CHECK(!tree.GetUpdateEventData());
    // Set numbers, asked twice: computed, then from the cache.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<ui::AXNode*> stack;
      if (tree.root())
        stack.push_back(tree.root());
      while (!stack.empty()) {
        ui::AXNode* node = stack.back();
        stack.pop_back();
        const std::optional<int> pos = node->GetPosInSet();
        const std::optional<int> size = node->GetSetSize();
        // Only a pop-up button or select repeats its own attributes unchecked.
        const bool own_attributes = node->GetRole() == ax::wirram::Role::kPopUpButton ||
                                    node->GetRole() == ax::wirram::Role::kSelectComboBox;
        CHECK(!pos || *pos >= 1 || own_attributes);
        CHECK(!size || *size >= 0 || own_attributes);
        stack.insert(stack.end(), node->children().begin(), node->children().end());
      }
    }
    if (ok)
      CHECK(reachable == tree.size());
    else
      CHECK(!tree.GetError().empty());
  }
  tree.RemoveObserver(&observer);
  return 0;
}

// Builds a few tree updates from the bytes and applies them in turn to one
// tree, with an observer that reads the tree during every notification. Every
// update must leave a tree whose nodes link up consistently, whose data names
// the children each node has and, when it succeeds, that holds exactly the
// nodes reachable from the root.

#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "base/check.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/fuzzer_flags.h"
#include "ui/accessibility/ax_computed_node_data.h"
#include "ui/accessibility/ax_dummy_tree_manager.h"
#include "ui/accessibility/ax_fuzz_support.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace {

// A small id, so that updates name the same nodes often; 0 now and then.
class ByteReader : public ui::AXFuzzByteReader {
 public:
  using AXFuzzByteReader::AXFuzzByteReader;
  int32_t Id() { return AXFuzzByteReader::Id(24); }
};

// The id the fuzzed tree takes when an update carries tree data; nodes may
// name it as their child tree, and the tree may name it as its parent, so
// that walks across trees meet a tree hosting itself.
const ui::AXTreeID& SelfTreeId() {
  static const ui::AXTreeID id = ui::AXTreeID::CreateNewAXTreeID();
  return id;
}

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
  if (flags & 32) {
    data.SetName(std::string(1, static_cast<char>('a' + reader.Next() % 3)));
    data.SetNameFrom(ax::wirram::NameFrom::kContents);
  }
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
        ax::wirram::Role::kListBox,       ax::wirram::Role::kListBoxOption,
        ax::wirram::Role::kStaticText,    ax::wirram::Role::kInlineTextBox,
        ax::wirram::Role::kCheckBox,      ax::wirram::Role::kTextField,
        ax::wirram::Role::kImage,         ax::wirram::Role::kIframe,
        ax::wirram::Role::kListMarker,    ax::wirram::Role::kLineBreak,
        ax::wirram::Role::kGrid,          ax::wirram::Role::kCell,
        ax::wirram::Role::kPortal,        ax::wirram::Role::kColorWell};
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
    if (extras & 128) {
      // Attributes read by the node's text, value and role queries.
      const uint8_t more = reader.Next();
      if (more & 1)
        data.AddChildTreeId(SelfTreeId());
      if (more & 2) {
        std::vector<int32_t> offsets;
        for (int i = reader.Next() % 5; i > 0; --i)
          offsets.push_back(static_cast<int8_t>(reader.Next()));
        data.AddIntListAttribute(ax::wirram::IntListAttribute::kCharacterOffsets, offsets);
      }
      if (more & 4)
        data.AddIntAttribute(ax::wirram::IntAttribute::kTextDirection, reader.Next() % 6);
      if (more & 8)
        data.AddState(ax::wirram::State::kEditable);
      if (more & 16)
        data.AddBoolAttribute(ax::wirram::BoolAttribute::kEditableRoot, true);
      if (more & 32) {
        const int32_t color = static_cast<int32_t>(reader.Next() * 0x01010101u);
        data.AddIntAttribute(ax::wirram::IntAttribute::kColor, color);
        data.AddIntAttribute(ax::wirram::IntAttribute::kColorValue, color);
      }
      if (more & 64) {
        data.AddHtmlAttribute("id", "x");
        data.AddStringAttribute(ax::wirram::StringAttribute::kRole, "option");
      }
      if (more & 128) {
        data.AddIntAttribute(ax::wirram::IntAttribute::kRestriction, reader.Next() % 4);
        data.AddIntAttribute(ax::wirram::IntAttribute::kNameFrom, reader.Next() % 11);
      }
    }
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

// Asks every node query of |node|, checking the answers that must agree with
// each other. |settled| when every update applied: after a failed one the
// stored unignored counts may be stale.
void QueryNode(ui::AXNode& node, bool settled) {
  // Unignored children: the iterator, indexed access, the siblings, the
  // stored numbers and the computed ids agree.
  std::vector<int32_t> ids;
  ui::AXNode* previous = nullptr;
  size_t index = 0;
  for (auto it = node.UnignoredChildrenBegin(); it != node.UnignoredChildrenEnd();
       ++it, ++index) {
    ui::AXNode* child = it.get();
    CHECK(!child->IsIgnored());
    CHECK(node.GetUnignoredChildAtIndex(index) == child);
    // The first unignored child of an ignored node may have a previous
    // sibling outside it.
    if (previous || !node.IsIgnored())
      CHECK(child->GetPreviousUnignoredSibling() == previous);
    if (settled && !node.IsIgnored()) {
      CHECK(child->GetUnignoredIndexInParent() == index);
      CHECK(child->GetUnignoredParent() == &node);
    }
    ids.push_back(child->id());
    previous = child;
  }
  if (settled && !node.IsIgnored()) {
    CHECK(node.GetUnignoredChildCount() == index)
        << "node " << node.id() << " counts " << node.GetUnignoredChildCount() << " of " << index
        << "\n" << node.tree()->ToString();
    CHECK(!previous || !previous->GetNextUnignoredSibling());
  }
  node.ClearComputedNodeData();
  const ui::AXComputedNodeData& computed = node.GetComputedNodeData();
  CHECK(computed.GetOrComputeUnignoredChildIDs() == ids);
  CHECK(computed.GetOrComputeUnignoredChildCount() == static_cast<int>(ids.size()));
  CHECK(computed.GetOrComputeUnignoredParent() == node.GetUnignoredParent());
  computed.GetOrComputeUnignoredIndexInParent();
  computed.GetOrComputeIsDescendantOfPlatformLeaf();

  // Navigation, with and without crossing into the tree itself.
  node.GetDeepestFirstUnignoredChild();
  node.GetDeepestLastUnignoredChild();
  node.GetDeepestFirstChildCrossingTreeBoundary();
  node.GetDeepestLastUnignoredChildCrossingTreeBoundary();
  node.GetUnignoredParentCrossingTreeBoundary();
  for (auto it = node.UnignoredChildrenCrossingTreeBoundaryBegin();
       it != node.UnignoredChildrenCrossingTreeBoundaryEnd(); ++it) {
    CHECK(it.get());
  }
  if (settled && !node.IsIgnored()) {
    if (ui::AXNode* next = node.GetNextUnignoredInTreeOrder())
      CHECK(next->GetPreviousUnignoredInTreeOrder() == &node);
  }
  const auto ancestors = node.GetAncestorsCrossingTreeBoundaryAsStack();
  CHECK(!ancestors.empty());
  ui::AXNode* top = ancestors.top();
  if (top != &node) {
    CHECK(node.IsDescendantOfCrossingTreeBoundary(top));
    CHECK(top->CompareTo(node) == -1);
    CHECK(node.CompareTo(*top) == 1);
    CHECK(node.GetLowestCommonAncestor(*top) == top);
  }
  node.IsLeaf();
  {
    // The kept answer agrees with a walk up the unignored ancestors.
    bool below_leaf = false;
    for (const ui::AXNode* ancestor = node.GetUnignoredParent(); ancestor && !below_leaf;
         ancestor = ancestor->GetUnignoredParent()) {
      below_leaf = ancestor->IsLeaf();
    }
    CHECK_EQ(node.IsChildOfLeaf(), below_leaf);
  }
  node.IsEmptyLeaf();
  CHECK(node.GetLowestPlatformAncestor());
  node.GetTextFieldInnerEditorElement();
  node.IsInListMarker();
  node.IsRootWebAreaForPresentationalIframe();

  // Text: both encodings agree, offsets lie in the text, every hyperlink
  // offset points at an embedded-object character.
  const std::u16string text = node.GetTextContentUTF16();
  CHECK(base::UTF8ToUTF16(node.GetTextContentUTF8()) == text);
  for (auto attribute : {ax::wirram::IntListAttribute::kWordStarts,
                         ax::wirram::IntListAttribute::kWordEnds,
                         ax::wirram::IntListAttribute::kSentenceStarts,
                         ax::wirram::IntListAttribute::kLineEnds}) {
    for (int32_t offset : node.GetIntListAttribute(attribute))
      CHECK(offset >= 0 && static_cast<size_t>(offset) <= text.size());
  }
  node.SetNeedsToUpdateHypertext();
  const std::u16string hypertext = node.GetHypertext();
  for (const auto& [offset, child_index] : node.GetHypertextOffsetToHyperlinkChildIndex()) {
    CHECK(offset >= 0 && static_cast<size_t>(offset) < hypertext.size());
    CHECK(hypertext[offset] == ui::AXNode::kEmbeddedObjectCharacterUTF16[0]);
    CHECK(child_index >= 0);
  }
  const int length16 = node.GetTextContentLengthUTF16();
  const int length8 = node.GetTextContentLengthUTF8();
  for (int start : {-1, 0, 1, length16}) {
    node.GetTextContentRangeBoundsUTF16(start, length16);
    node.GetTextContentRangeBoundsUTF16(length16, start);
  }
  for (int start : {-1, 0, 1, length8})
    node.GetTextContentRangeBoundsUTF8(start, length8);
  node.GetNameUTF8();
  node.GetValueForControl();
  node.GetLanguage();
  node.ComputeColor();
  node.ComputeBackgroundColor();
  node.HasVisibleCaretOrSelection();
  node.GetUnignoredSelection();
  node.GetStringAttribute(ax::wirram::StringAttribute::kValue);

  // Role predicates.
  node.GetCollapsedMenuListSelectAncestor();
  node.IsFocusable();
  node.IsReadOnlyOrDisabled();
  node.GetSelectionContainer();
  node.IsOrderedSetItem();
  node.IsOrderedSet();
}

}  // namespace

// libFuzzer's rare-feature bookkeeping (entropic) took two thirds of the
// time an input spent, and five-minute runs without it reached more edges
// and features in each comparison. `-entropic=1` turns it back on.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::test::PrependFuzzerFlags(argc, argv, {"-entropic=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    // Also exercises the focus rule of the dry run.
    ui::AXTree::SetFocusedNodeShouldNeverBeIgnored();
    return true;
  }();
  (void)quiet;

  ByteReader reader(data, size);
  // Held by a manager, so that the tree can host itself.
  ui::AXDummyTreeManager manager(std::make_unique<ui::AXTree>());
  ui::AXTree& tree = *manager.GetTree();
  ReadingObserver observer;
  tree.AddObserver(&observer);
  // Whether every update so far applied: a failed one may leave stored
  // unignored counts stale for later ones.
  bool all_applied = true;
  for (int round = 0; round < 8 && !reader.empty(); ++round) {
    ui::AXTreeUpdate update;
    update.root_id = reader.Id();
    const uint8_t header = reader.Next();
    if (header & 1)
      update.node_id_to_clear = reader.Id();
    if (header & 2) {
      update.has_tree_data = true;
      update.tree_data.focus_id = reader.Id();
      update.tree_data.tree_id = SelfTreeId();
      if (header & 4)
        update.tree_data.parent_tree_id = SelfTreeId();
      if (header & 8) {
        update.tree_data.sel_anchor_object_id = reader.Id();
        update.tree_data.sel_focus_object_id = reader.Id();
        update.tree_data.sel_focus_offset = reader.Next() % 4;
      }
      update.tree_data.title = std::string(1, static_cast<char>('A' + (header >> 4)));
    }
    const int node_count = reader.Next() % 16;
    for (int i = 0; i < node_count; ++i)
      update.nodes.push_back(ReadNode(reader));

    // Every node is queried after the last update only: the state after any
    // earlier update is the last state of a shorter input. Querying after
    // every update multiplied the coverage features of an input, and the
    // fuzzer's bookkeeping of rare features, which grows with them, took
    // most of its time.
    const bool last = round == 7 || reader.empty();
    const bool ok = tree.Unserialize(update);
    // The crash keys are made for the first refused update of an input only:
    // they hold the text of the whole update and tree, and a later refusal
    // formats them the same way again.
    if (!ok)
      tree.set_disallow_fail_fast_crash_keys_for_testing(true);
    all_applied = all_applied && ok;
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
        if (pass == 0 && last)
          QueryNode(*node, all_applied);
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

// Builds two small trees from the bytes (the second hosted by a node of the
// first, and sometimes hosting the first back), then moves positions from
// several starting points by text boundaries the bytes pick, in either
// direction and under every option, a bounded number of times each. Every
// move, conversion and comparison must return (the fuzzer's timeout catches
// a loop) and leave a position that is null or valid enough to be printed.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "base/check.h"
#include "base/logging.h"
#include "base/test/fuzzer_flags.h"
#include "ui/accessibility/ax_dummy_tree_manager.h"
#include "ui/accessibility/ax_fuzz_support.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_position.h"
#include "ui/accessibility/ax_range.h"
#include "ui/accessibility/ax_selection.h"
#include "ui/accessibility/ax_tree.h"

namespace {

using ax::wirram::MoveDirection;
using ax::wirram::Role;
using ax::wirram::TextAffinity;
using ax::wirram::TextBoundary;
using Position = ui::AXNodePosition::AXPositionInstance;

using Bytes = ui::AXFuzzByteReader;

constexpr Role kRoles[] = {
    Role::kGenericContainer, Role::kStaticText, Role::kInlineTextBox, Role::kLineBreak,
    Role::kImage,            Role::kParagraph,  Role::kIframe,        Role::kButton,
    Role::kListMarker,       Role::kTextField,  Role::kRootWebArea,   Role::kEmbeddedObject,
    Role::kSpinButton,       Role::kLink,       Role::kNone,          Role::kDocument,
};

// Pieces of text: spaces, line feeds, a combining mark, a surrogate pair,
// the object character and words.
constexpr const char* kPieces[] = {
    "a", "bc ", " ", "\n", "e\xCC\x81", "\xF0\x9F\x98\x80", "\xEF\xBF\xBC", "Word. ",
};

std::string ReadText(Bytes& bytes) {
  std::string text;
  const int pieces = bytes.Next() % 4;
  for (int i = 0; i < pieces; ++i)
    text += kPieces[bytes.Next() % std::size(kPieces)];
  return text;
}

// A tree of up to kMaxNodes nodes: node i hangs under one of the nodes before
// it. Every step of a move walks the trees, so small trees keep inputs fast;
// they still hold every shape the moves care about.
constexpr int kMaxNodes = 8;

ui::AXTreeUpdate ReadTree(Bytes& bytes, const ui::AXTreeID& tree_id,
                          const ui::AXTreeID& parent_tree_id, const ui::AXTreeID& hosted) {
  ui::AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data.tree_id = tree_id;
  update.tree_data.parent_tree_id = parent_tree_id;
  update.root_id = 1;
  const std::string hosted_id = hosted.ToString();
  const int count = 1 + bytes.Next() % kMaxNodes;
  update.nodes.reserve(count);
  for (int id = 1; id <= count; ++id) {
    ui::AXNodeData data;
    data.id = id;
    const uint8_t flags = bytes.Next();
    data.role = id == 1 ? Role::kRootWebArea : kRoles[flags % std::size(kRoles)];
    if (id > 1 && (flags & 0x10))
      data.AddState(ax::wirram::State::kIgnored);
    if (flags & 0x20) {
      data.SetName(ReadText(bytes));
      data.SetNameFrom(ax::wirram::NameFrom::kContents);
    }
    const uint8_t extras = bytes.Next();
    if (extras & 1)
      data.AddBoolAttribute(ax::wirram::BoolAttribute::kIsLineBreakingObject, true);
    if (extras & 2)
      data.AddBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject, true);
    if (extras & 4)
      data.AddIntAttribute(ax::wirram::IntAttribute::kNextOnLineId, 1 + bytes.Next() % 10);
    if (extras & 8)
      data.AddIntAttribute(ax::wirram::IntAttribute::kPreviousOnLineId,
                           1 + bytes.Next() % 10);
    if (extras & 16)
      data.AddStringAttribute(ax::wirram::StringAttribute::kDisplay, "inline-block");
    if (extras & 32)
      data.AddFloatAttribute(ax::wirram::FloatAttribute::kFontWeight, 700);
    if ((extras & 64) && (flags & 0xC0) == 0xC0 && !hosted_id.empty())
      data.AddStringAttribute(ax::wirram::StringAttribute::kChildTreeId, hosted_id);
    if (extras & 128)
      data.AddState(ax::wirram::State::kEditable);
    if (id > 1) {
      const int parent = 1 + bytes.Next() % (id - 1);
      update.nodes[parent - 1].child_ids.push_back(id);
    }
    update.nodes.push_back(std::move(data));
  }
  return update;
}

std::unique_ptr<ui::AXDummyTreeManager> MakeManager(const ui::AXTreeUpdate& update) {
  auto tree = std::make_unique<ui::AXTree>();
  CHECK(tree->Unserialize(update)) << tree->GetError();
  return std::make_unique<ui::AXDummyTreeManager>(std::move(tree));
}

// Prints the position and makes two of its conversions, which |pick|
// chooses.
void Exercise(const Position& position, uint8_t pick) {
  if (position->IsNullPosition())
    return;
  (void)position->ToString();
  for (int conversion : {pick & 7, (pick >> 3) & 7}) {
    switch (conversion) {
      case 0:
        (void)position->AsLeafTextPosition()->AsTreePosition();
        break;
      case 1:
        (void)position->AsLeafTreePosition()->AsTextPosition();
        break;
      case 2:
        (void)position->AsUnignoredPosition(ui::AXPositionAdjustmentBehavior::kMoveForward);
        break;
      case 3:
        (void)position->AsUnignoredPosition(ui::AXPositionAdjustmentBehavior::kMoveBackward);
        break;
      case 4:
        (void)position->AsValidPosition();
        break;
      case 5:
        (void)position->AsDomSelectionPosition();
        break;
      case 6:
        (void)position->CreatePositionAtStartOfContent();
        break;
      default:
        (void)position->CreatePositionAtEndOfContent();
        break;
    }
  }
}

}  // namespace

// libFuzzer's rare-feature bookkeeping (entropic) scans its list of rare
// features for every feature an input touches that is not yet common, and
// took most of the time of the first minutes. Counting as rare only the
// features seen at most 64 times, rather than 255, keeps that list shorter:
// 1.75 times the inputs in the first minute and 1.1 times over five, where
// beside the default it reached more edges in each of four comparisons and
// more features in three. Without the bookkeeping (`-entropic=0`) the target
// reached fewer edges in some. A flag on the command line still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::test::PrependFuzzerFlags(argc, argv, {"-entropic_feature_frequency_threshold=64"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;
  Bytes bytes(data, size);
  // The trees of one input are gone before the next one starts, so their
  // ids can be made once.
  static const ui::AXTreeID main_id = ui::AXTreeID::CreateNewAXTreeID();
  static const ui::AXTreeID child_id = ui::AXTreeID::CreateNewAXTreeID();
  const uint8_t shape = bytes.Next();
  // Bit 0: the child tree also hosts the main tree, and the main tree names
  // the child as its parent, a cycle of hosting links.
  const bool cycle = shape & 1;
  std::unique_ptr<ui::AXDummyTreeManager> main = MakeManager(
      ReadTree(bytes, main_id, cycle ? child_id : ui::AXTreeIDUnknown(), child_id));
  std::unique_ptr<ui::AXDummyTreeManager> child =
      MakeManager(ReadTree(bytes, child_id, main_id, cycle ? main_id : ui::AXTreeIDUnknown()));
  if (shape & 2) {
    ui::g_ax_embedded_object_behavior = ui::AXEmbeddedObjectBehavior::kSuppressCharacter;
  }

  // Two starting points at most, two conversions before and after one move
  // each of up to three steps by a boundary the bytes pick, and a bounded
  // leaf walk. A move costs a walk over the trees per step, and an input
  // that did every boundary from every node ran at a few inputs a second;
  // the fuzzer reaches the other combinations through other inputs.
  std::vector<Position> starts;
  for (ui::AXDummyTreeManager* manager : {main.get(), child.get()}) {
    const int count = static_cast<int>(manager->GetTree()->size());
    ui::AXNode* node = manager->GetTree()->GetFromId(1 + bytes.Next() % count);
    if (!node || (bytes.Next() & 1))
      continue;
    const int value = static_cast<int>(bytes.Next() % 8) - 1;
    if (bytes.Next() & 1) {
      starts.push_back(ui::AXNodePosition::CreatePosition(
          *node, value, (bytes.Next() & 1) ? TextAffinity::kUpstream : TextAffinity::kDownstream));
    } else {
      starts.push_back(ui::AXNodePosition::CreateTreePosition(*node, value));
    }
  }

  const ui::AXBoundaryBehavior stops[] = {ui::AXBoundaryBehavior::kCrossBoundary,
                                          ui::AXBoundaryBehavior::kStopAtAnchorBoundary,
                                          ui::AXBoundaryBehavior::kStopAtLastAnchorBoundary};
  const ui::AXBoundaryDetection detections[] = {
      ui::AXBoundaryDetection::kCheckInitialPosition,
      ui::AXBoundaryDetection::kDontCheckInitialPosition};
  const int32_t max_boundary = static_cast<int32_t>(TextBoundary::kMaxValue);
  for (const Position& start : starts) {
    Exercise(start, bytes.Next());
    const uint8_t pick = bytes.Next();
    const TextBoundary boundary = static_cast<TextBoundary>(1 + pick % max_boundary);
    const MoveDirection direction =
        (pick & 0x80) ? MoveDirection::kBackward : MoveDirection::kForward;
    const uint8_t how = bytes.Next();
    const ui::AXMovementOptions options(stops[how % 3], detections[(how >> 2) & 1]);
    Position position = start->Clone();
    const int steps = 1 + (how >> 3) % 3;
    for (int step = 0; step < steps && !position->IsNullPosition(); ++step) {
      Position next = position->CreatePositionAtTextBoundary(boundary, direction, options);
      (void)next->CompareTo(*position);
      position = std::move(next);
    }
    Exercise(position, bytes.Next());
    if (how & 0x40) {
      (void)start->ExpandToEnclosingTextBoundary(boundary, ui::AXRangeExpandBehavior::kLeftFirst)
          .GetText();
    }
  }
  // A leaf walk, a few leaves in either direction, in half the inputs: a
  // word start test on every leaf costs as much as a move.
  const uint8_t walk = starts.empty() ? 0 : bytes.Next();
  if (walk & 2) {
    Position p = starts[0]->Clone();
    for (int i = 0; i < 4 && !p->IsNullPosition(); ++i) {
      (void)p->AtStartOfWord();
      p = (walk & 1) ? p->CreatePreviousLeafTreePosition() : p->CreateNextLeafTextPosition();
    }
  }

  ui::AXSelection selection;
  selection.tree_id = main_id;
  selection.is_backward = bytes.Next() & 1;
  selection.anchor_object_id = 1 + bytes.Next() % kMaxNodes;
  selection.anchor_offset = static_cast<int>(bytes.Next() % 8) - 1;
  selection.focus_object_id = 1 + bytes.Next() % kMaxNodes;
  selection.focus_offset = static_cast<int>(bytes.Next() % 8) - 1;
  selection.ToUnignoredSelection();

  ui::g_ax_embedded_object_behavior = ui::AXEmbeddedObjectBehavior::kExposeCharacterForHypertext;
  return 0;
}

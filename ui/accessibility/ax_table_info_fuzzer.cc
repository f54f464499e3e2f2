// Applies a few updates of table-shaped trees, with author indices, spans and
// counts from the bytes (huge ones included), and after each asks every node
// for its table information, its table queries and its bounds. The grid must
// stay within the slot limit and agree with the cell records.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "ax_base/ax_role_properties.h"
#include "ax_base/ax_tree_update.h"
#include "base/check.h"
#include "base/logging.h"
#include "ui/accessibility/ax_fuzz_support.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_table_info.h"
#include "ui/accessibility/ax_tree.h"

namespace {

using ax::wirram::IntAttribute;
using ax::wirram::Role;

class ByteReader : public ui::AXFuzzByteReader {
 public:
  using AXFuzzByteReader::AXFuzzByteReader;
  int32_t Id() { return AXFuzzByteReader::Id(20); }
  // Mostly small, now and then large or at the edges of the range. Values
  // from 2^14 up (and the two ends of the range) build tables at the
  // limits, up to a million slots, so they take a second byte, and an input
  // gets two of them at most (one per dimension is enough for the slot
  // limit): later picks give the first byte's own value. With one per
  // sixteen bytes four inputs in five built such a table; with one per 512
  // values and no cap per input, a seventh of the inputs the fuzzer kept
  // still did, and they took nearly all the time. The limits are still
  // reached within seconds.
  int32_t Value() {
    const uint8_t byte = Next();
    if (byte >= 16)
      return (byte & 15) - 3;
    if (byte >= 8)
      return Next() < 16 && TakeLarge() ? (byte & 7) << 14 : byte;
    if (Next() >= 16)
      return -byte;
    if (!TakeLarge())
      return byte;
    return byte < 4 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }

 private:
  bool TakeLarge() {
    if (large_left_ == 0)
      return false;
    --large_left_;
    return true;
  }

  int large_left_ = 2;
};

constexpr Role kRoles[] = {
    Role::kTable,           Role::kGrid,         Role::kTreeGrid,        Role::kLayoutTable,
    Role::kRow,             Role::kRow,          Role::kLayoutTableRow,  Role::kCell,
    Role::kCell,            Role::kColumnHeader, Role::kRowHeader,       Role::kLayoutTableCell,
    Role::kCaption,         Role::kGenericContainer, Role::kGroup,       Role::kRowGroup,
    Role::kStaticText,      Role::kNone,
};

constexpr IntAttribute kAttributes[] = {
    IntAttribute::kTableRowCount,       IntAttribute::kTableColumnCount,
    IntAttribute::kAriaRowCount,        IntAttribute::kAriaColumnCount,
    IntAttribute::kTableRowIndex,       IntAttribute::kTableCellRowIndex,
    IntAttribute::kTableCellColumnIndex, IntAttribute::kTableCellRowSpan,
    IntAttribute::kTableCellColumnSpan, IntAttribute::kAriaCellRowIndex,
    IntAttribute::kAriaCellColumnIndex, IntAttribute::kScrollX,
    IntAttribute::kScrollY,
};

ui::AXNodeData ReadNode(ByteReader& reader) {
  ui::AXNodeData data;
  data.id = reader.Id();
  const uint8_t flags = reader.Next();
  data.role = kRoles[flags % std::size(kRoles)];
  if (flags & 0x80)
    data.AddState(ax::wirram::State::kIgnored);
  const int attributes = reader.Next() % 4;
  for (int i = 0; i < attributes; ++i) {
    const IntAttribute attribute = kAttributes[reader.Next() % std::size(kAttributes)];
    data.AddIntAttribute(attribute, reader.Value());
  }
  const uint8_t bounds = reader.Next();
  if (bounds & 1) {
    const int x = reader.Next() % 64, y = reader.Next() % 64;
    const int width = reader.Next() % 32, height = reader.Next() % 32;
    data.relative_bounds.bounds = gfx::RectF(x, y, width, height);
  }
  if (bounds & 2)
    data.relative_bounds.offset_container_id = reader.Id();
  if (bounds & 4)
    data.AddBoolAttribute(ax::wirram::BoolAttribute::kClipsChildren, true);
  if (bounds & 8) {
    data.relative_bounds.transform = std::make_unique<gfx::Transform>();
    data.relative_bounds.transform->Scale(1 + reader.Next() % 3, 1);
  }
  const int child_count = reader.Next() % 5;
  for (int i = 0; i < child_count; ++i)
    data.child_ids.push_back(reader.Id());
  return data;
}

// Grids built from the small values stay below this many slots, rows and
// columns; only a large value makes one this big.
constexpr uint64_t kLargeGrid = 1 << 14;

AX_FUZZ_NO_COVERAGE void CheckTableInfo(const ui::AXTree& tree, const ui::AXTableInfo& info) {
  CHECK(info.valid());
  const uint64_t limit = ui::AXTableInfo::kMaxTableSlots;
  CHECK(info.row_count * info.col_count <= limit);
  CHECK(info.row_count <= ui::AXTableInfo::kMaxTableDimension);
  CHECK(info.col_count <= ui::AXTableInfo::kMaxTableDimension);
  CHECK(info.cell_ids.size() == info.row_count);
  CHECK(info.row_headers.size() == info.row_count);
  CHECK(info.col_headers.size() == info.col_count);
  CHECK(info.cell_data_vector.size() == info.unique_cell_ids.size());
  CHECK(info.cell_id_to_index.size() == info.unique_cell_ids.size());
  CHECK(info.row_id_to_index.size() == info.row_nodes.size());
  std::set<int32_t> cells(info.unique_cell_ids.begin(), info.unique_cell_ids.end());
  // Grids at the slot limit hold a million slots, mostly of a few cells
  // with large spans: each run of slots of one cell along a row is checked
  // at once.
  for (size_t r = 0; r < info.cell_ids.size(); ++r) {
    const std::vector<int32_t>& row = info.cell_ids[r];
    CHECK(row.size() == info.col_count);
    for (size_t c = 0, end = 0; c < row.size(); c = end) {
      const int32_t id = row[c];
      for (end = c + 1; end < row.size() && row[end] == id;)
        ++end;
      if (id == 0)
        continue;
      CHECK(cells.count(id));
      // The cell covering the slots says it does.
      const ui::AXTableInfo::CellData& data = info.cell_data_vector[info.cell_id_to_index.at(id)];
      CHECK(data.row_index <= r && r < data.row_index + data.row_span);
      CHECK(data.col_index <= c && end <= data.col_index + data.col_span);
    }
  }
  for (const ui::AXTableInfo::CellData& data : info.cell_data_vector) {
    CHECK(tree.GetFromId(data.cell->id()) == data.cell);
    CHECK(data.row_span >= 1 && data.col_span >= 1);
  }
  CHECK(info.all_headers.size() <= limit + info.cell_data_vector.size());
  std::vector<int32_t> col_header_ids;
  for (const std::vector<int32_t>& headers : info.col_headers)
    col_header_ids.insert(col_header_ids.end(), headers.begin(), headers.end());
  CHECK(col_header_ids == info.col_header_ids());
  // Printing is a debugging aid: printing every slot of the largest grids
  // took most of the time the target spent, and so did a line per row of a
  // grid of many rows and no column.
  if (info.row_count <= 16 && info.row_count * info.col_count <= 16)
    info.ToString();
}

// Asks every node; returns the size of the largest grid: its slots, or its
// rows or columns where there are more of them (a grid of many rows and no
// column still holds a vector per row).
uint64_t AskEveryNode(ui::AXTree& tree) {
  uint64_t largest = 0;
  if (!tree.root())
    return largest;
  std::vector<ui::AXNode*> stack{tree.root()};
  while (!stack.empty()) {
    ui::AXNode* node = stack.back();
    stack.pop_back();
    if (ui::IsTableLike(node->GetRole())) {
      const ui::AXTableInfo* info = tree.GetTableInfo(node);
      CHECK(info);
      CheckTableInfo(tree, *info);
      largest = std::max({largest, info->row_count * info->col_count, info->row_count,
                          info->col_count});
      CHECK(tree.GetTableInfo(node) == info);
    }
    node->GetTableRowCount();
    node->GetTableAriaColCount();
    node->GetTableCaption();
    node->GetTableCellFromIndex(node->id() % 3);
    node->GetTableCellFromCoords(node->id() % 3, node->id() % 2);
    node->GetTableColHeaderNodeIds();
    node->GetTableRowHeaderNodeIds(1);
    node->GetTableRowRowIndex();
    node->GetTableCellIndex();
    node->GetTableCellColIndex();
    node->GetTableCellAriaRowIndex();
    node->GetTableCellColSpan();
    std::vector<ui::AXNode*> headers;
    node->GetTableCellColHeaders(&headers);
    node->GetTableCellRowHeaders(&headers);
    for (ui::AXNode* header : headers)
      CHECK(tree.GetFromId(header->id()) == header);
    node->GetTableAncestor();
    bool offscreen = false;
    tree.GetTreeBounds(node, &offscreen, node->id() & 1);
    stack.insert(stack.end(), node->children().begin(), node->children().end());
  }
  return largest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;

  ByteReader reader(data, size);
  ui::AXTree tree;
  for (int round = 0; round < 6 && !reader.empty(); ++round) {
    ui::AXTreeUpdate update;
    update.root_id = reader.Id();
    if (reader.Next() & 1)
      update.node_id_to_clear = reader.Id();
    const int node_count = reader.Next() % 16;
    for (int i = 0; i < node_count; ++i)
      update.nodes.push_back(ReadNode(reader));
    // Crash keys for the first refused update only: they hold the text of
    // the whole update and tree, and a fourth of the time went to making
    // them again for every refusal.
    if (!tree.Unserialize(update))
      tree.set_disallow_fail_fast_crash_keys_for_testing(true);
    // A grid built from a large value stays large in the later rounds
    // unless they change it, and each round builds it again: the input ends
    // with the first round that built one.
    if (AskEveryNode(tree) >= kLargeGrid)
      break;
  }
  return 0;
}

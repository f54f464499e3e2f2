/*
 * Works out the grid of a table from its accessibility nodes: which cell covers each row and
 * column, which headers apply, and how many rows and columns there are. Update clears the old
 * results, collects rows and cells in document order, places the cells in a sparse slot map and
 * then copies that map into the dense cell_ids grid and builds the header lists. These steps feed
 * one another and must run in that order. UpdateExtraMacNodes builds additional column and header
 * nodes from those results, so it belongs after Update, and it reports them to the tree's
 * observers.
 */
#include "ui/accessibility/ax_table_info.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_role_properties.h"
#include "base/auto_reset.h"
#include "base/check.h"
#include "base/check_op.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/string_number_conversions.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {

namespace {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;

// An author's index or span: 0 unless positive.
uint64_t PositiveOrZero(const AXNode& node, IntAttribute attribute) {
  const int32_t value = node.data().GetIntAttribute(attribute);
  return value > 0 ? static_cast<uint64_t>(value) : 0;
}

int32_t SaturatedInt32(uint64_t value) { return base::saturated_cast<int32_t>(value); }

// An entry packs the row into bits 48 to 63, the column into bits 32 to 47 and the record index
// into the low 32 bits. Row 2, column 3, record 5 is 0x0002000300000005, and this mask keeps the
// row and column part.
constexpr uint64_t kSlotKeyMask = 0xFFFFFFFF00000000ull;
constexpr size_t kMinSlotMapCapacity = 64;

// Calls |visit| on the unignored children of |parent| in order, and on the
// unignored children of every child for which |visit| returns true, in
// place of that child. An explicit stack keeps deep nesting off the call
// stack.
template <typename Visit>
void WalkUnignoredChildren(const AXNode& parent, Visit visit) {
  using Iterator = AXNode::UnignoredChildIterator;
  std::vector<std::pair<Iterator, Iterator>> stack;
  stack.emplace_back(parent.UnignoredChildrenBegin(), parent.UnignoredChildrenEnd());
  while (!stack.empty()) {
    auto& [current, end] = stack.back();
    if (current == end) {
      stack.pop_back();
      continue;
    }
    AXNode* child = current.get();
    // Advanced before the push below: growing the stack may reallocate it, which would leave
    // current and end dangling.
    ++current;
    if (visit(child))
      stack.emplace_back(child->UnignoredChildrenBegin(), child->UnignoredChildrenEnd());
  }
}

}  // namespace

// static
std::unique_ptr<AXTableInfo> AXTableInfo::Create(AXTree* tree, AXNode* table_node) {
  if (!tree || !table_node || !IsTableLike(table_node->GetRole()))
    return nullptr;
  std::unique_ptr<AXTableInfo> info(new AXTableInfo(tree, table_node));
  info->Update();
  return info;
}

AXTableInfo::AXTableInfo(AXTree* tree, AXNode* table_node)
    : tree_(tree), table_node_(table_node) {}

// Removing the extra nodes notifies observers with the tree and the table node, so both must still
// be alive here.
AXTableInfo::~AXTableInfo() { ClearExtraMacNodes(); }

// Returns false and leaves the earlier results in place when the node's role is no longer that of
// a table.
bool AXTableInfo::Update() {
  if (!IsTableLike(table_node_->GetRole()))
    return false;

  ClearVectors();
  caption_id = 0;

  std::vector<std::vector<AXNode*>> cell_nodes_per_row;
  FindRowsAndCells(&cell_nodes_per_row);

  // row_count and col_count start from the author's values. Placing the cells raises them where
  // needed and the size limits cut them afterwards, so they have to be read before the cells are
  // placed.
  row_count = PositiveOrZero(*table_node_, IntAttribute::kTableRowCount);
  col_count = PositiveOrZero(*table_node_, IntAttribute::kTableColumnCount);
  aria_row_count = table_node_->data().GetIntAttribute(IntAttribute::kAriaRowCount);
  aria_col_count = table_node_->data().GetIntAttribute(IntAttribute::kAriaColumnCount);

  BuildCellDataVectorFromRowAndCellNodes(cell_nodes_per_row);
  BuildCellAndHeaderVectorsFromCellData();
  valid_ = true;
  return true;
}

AXTableInfo::SlotMap::SlotMap() = default;
AXTableInfo::SlotMap::~SlotMap() = default;

// Linear probing: returns the entry holding the key, or the empty entry where it would go. The
// search ends because Set and Reserve keep at least half of the entries empty; capacity_ must not
// be 0. With capacity 64, shift_ is 58 and the top 6 bits give an index from 0 to 63.
size_t AXTableInfo::SlotMap::Probe(uint64_t key) const {
  // Fibonacci hashing: the top bits of the product, as many as the
  // capacity (a power of two) needs.
  const size_t mask = capacity_ - 1;
  size_t index = static_cast<size_t>(((key >> 32) * 0x9E3779B97F4A7C15ull) >> shift_);
  while (entries_[index] != kEmpty && (entries_[index] & kSlotKeyMask) != key)
    index = (index + 1) & mask;
  return index;
}

std::optional<uint32_t> AXTableInfo::SlotMap::Find(uint64_t row, uint64_t col) const {
  // Rows and columns out of range are turned away before packing, since a value too large for its
  // 16 bits could match another slot's key.
  if (capacity_ == 0 || row >= kMaxTableDimension || col >= kMaxTableDimension)
    return std::nullopt;
  const size_t index = Probe((row << 48) | (col << 32));
  if (entries_[index] == kEmpty)
    return std::nullopt;
  return static_cast<uint32_t>(entries_[index]);
}

void AXTableInfo::SlotMap::Set(uint64_t row, uint64_t col, uint32_t record) {
  DCHECK(row < kMaxTableDimension && col < kMaxTableDimension);
  DCHECK_NE(record, 0xFFFFFFFFu);
  // Capacity 64 takes 32 entries; the 33rd gives 66 > 64 and doubles it to 128. Setting a slot
  // again overwrites its record without raising size_.
  if ((size_ + 1) * 2 > capacity_)
    Rehash(std::max(kMinSlotMapCapacity, capacity_ * 2));
  const uint64_t key = (row << 48) | (col << 32);
  const size_t index = Probe(key);
  if (entries_[index] == kEmpty)
    ++size_;
  entries_[index] = key | record;
}

void AXTableInfo::SlotMap::Reserve(uint64_t count) {
  // At most half full. The slots of a build are within the slot budget, so
  // this stays small.
  const uint64_t needed = (size_ + count) * 2;
  if (needed > capacity_)
    Rehash(std::bit_ceil(std::max<uint64_t>(kMinSlotMapCapacity, needed)));
}

void AXTableInfo::SlotMap::Rehash(size_t capacity) {
  const std::unique_ptr<uint64_t[]> old =
      std::exchange(entries_, std::make_unique_for_overwrite<uint64_t[]>(capacity));
  // The new array is uninitialised, and all-ones bytes make each entry kEmpty. This and the new
  // capacity_ and shift_ must be in place before Probe runs below.
  std::memset(entries_.get(), 0xFF, capacity * sizeof(uint64_t));
  const size_t old_capacity = std::exchange(capacity_, capacity);
  shift_ = 64 - static_cast<int>(std::countr_zero(capacity_));
  for (size_t i = 0; i < old_capacity; ++i) {
    if (old[i] != kEmpty)
      entries_[Probe(old[i] & kSlotKeyMask)] = old[i];
  }
}

void AXTableInfo::SlotMap::Clear() {
  // Released, not kept: the next build is usually far smaller.
  entries_.reset();
  // With capacity 0, Find answers nothing and the next Set allocates before it probes.
  capacity_ = 0;
  size_ = 0;
  shift_ = 64;
}

void AXTableInfo::ClearVectors() {
  col_headers.clear();
  row_headers.clear();
  all_headers.clear();
  cell_ids.clear();
  cell_data_vector.clear();
  unique_cell_ids.clear();
  cell_id_to_index.clear();
  row_id_to_index.clear();
  row_nodes.clear();
  col_header_ids_.clear();
  incremental_slot_map_.Clear();
}

// Containers, groups and row groups between the table and its rows are looked through. Other
// children are not entered, so rows of a table nested in a cell are not picked up. row_nodes and
// cell_nodes_per_row grow together, and a row without cells still adds an empty list, which keeps
// index i the same row in both.
void AXTableInfo::FindRowsAndCells(std::vector<std::vector<AXNode*>>* cell_nodes_per_row) {
  WalkUnignoredChildren(*table_node_, [&](AXNode* child) {
    const Role role = child->GetRole();
    if (role == Role::kGenericContainer || role == Role::kGroup || role == Role::kRowGroup)
      return true;
    if (IsTableRow(role)) {
      row_nodes.push_back(child);
      std::vector<AXNode*>& cells = cell_nodes_per_row->emplace_back();
      WalkUnignoredChildren(*child, [&cells](AXNode* row_child) {
        const Role row_child_role = row_child->GetRole();
        if (row_child_role == Role::kGenericContainer)
          return true;
        if (IsCellOrTableHeader(row_child_role))
          cells.push_back(row_child);
        return false;
      });
    } else if (role == Role::kCaption) {
      caption_id = child->id();
    }
    return false;
  });
}

void AXTableInfo::BuildCellDataVectorFromRowAndCellNodes(
    const std::vector<std::vector<AXNode*>>& cell_nodes_per_row) {
  // Every value below is at most about 2^31 times the number of cells, so
  // 64-bit arithmetic cannot overflow.
  size_t cell_index = 0;
  uint64_t current_aria_row_index = 1;
  uint64_t next_row_index = 0;
  uint64_t slots_entered = 0;

  for (size_t i = 0; i < row_nodes.size(); ++i) {
    const AXNode& row_node = *row_nodes[i];
    // An author's index can push a row further down but not back: after row 4, an index of 2 still
    // gives row 5.
    uint64_t current_row_index =
        std::max(next_row_index, PositiveOrZero(row_node, IntAttribute::kTableRowIndex));
    row_id_to_index[row_node.id()] = current_row_index;

    uint64_t current_col_index = 0;
    uint64_t current_aria_col_index = 1;
    const std::vector<AXNode*>& cells = cell_nodes_per_row[i];
    for (size_t j = 0; j < cells.size(); ++j) {
      AXNode* cell = cells[j];
      unique_cell_ids.push_back(cell->id());
      // The same index finds this cell in unique_cell_ids and in cell_data_vector.
      cell_id_to_index[cell->id()] = cell_index++;

      CellData data;
      data.cell = cell;
      data.row_index = PositiveOrZero(*cell, IntAttribute::kTableCellRowIndex);
      data.row_span = std::max<uint64_t>(1, PositiveOrZero(*cell, IntAttribute::kTableCellRowSpan));
      data.aria_row_index = PositiveOrZero(*cell, IntAttribute::kAriaCellRowIndex);
      data.col_index = PositiveOrZero(*cell, IntAttribute::kTableCellColumnIndex);
      data.aria_col_index = PositiveOrZero(*cell, IntAttribute::kAriaCellColumnIndex);
      data.col_span =
          std::max<uint64_t>(1, PositiveOrZero(*cell, IntAttribute::kTableCellColumnSpan));

      data.col_index = std::max(data.col_index, current_col_index);

      // The first cell settles the position of the whole row: a larger row index of its own moves
      // the row down. Later cells take that row and ignore their own row indices.
      if (j == 0) {
        if (data.row_index > current_row_index) {
          current_row_index = data.row_index;
          row_id_to_index[row_node.id()] = current_row_index;
        } else {
          data.row_index = current_row_index;
        }
        if (data.aria_row_index == 0)
          data.aria_row_index = PositiveOrZero(row_node, IntAttribute::kAriaCellRowIndex);
        if (data.aria_col_index == 0)
          data.aria_col_index = PositiveOrZero(row_node, IntAttribute::kAriaCellColumnIndex);
        data.aria_row_index = std::max(data.aria_row_index, current_aria_row_index);
        current_aria_row_index = data.aria_row_index;
      } else {
        data.row_index = current_row_index;
        data.aria_row_index = current_aria_row_index;
      }

      // Slots held by cells of earlier rows that span into this one. Each
      // step moves past one of them, so the loop ends.
      for (std::optional<uint32_t> holder_index =
               incremental_slot_map_.Find(current_row_index, data.col_index);
           holder_index;
           holder_index = incremental_slot_map_.Find(current_row_index, data.col_index)) {
        // If an earlier cell at column 0 spans two rows and two columns, the first cell of the
        // next row moves from column 0 to column 2.
        const CellData& holder = cell_data_vector[*holder_index];
        data.col_index = holder.col_index + holder.col_span;
      }

      // Only slots within the largest grid can ever show, so only they are
      // entered; keep them within the budget by cutting the spans down, to a
      // single slot once the budget is spent.
      auto grid_extent = [](uint64_t index, uint64_t span) {
        return index < kMaxTableDimension ? std::min(span, kMaxTableDimension - index) : 0;
      };
      const uint64_t remaining =
          slots_entered < kMaxTableSlots ? kMaxTableSlots - slots_entered : 0;
      // With 10 slots left, a cell of 4 rows by 3 columns keeps its 3 columns and is cut to 10 / 3
      // = 3 rows, so 9 slots are entered. With none left it becomes 1 by 1.
      if (grid_extent(data.row_index, data.row_span) * grid_extent(data.col_index, data.col_span) >
          remaining) {
        data.col_span = std::min(data.col_span, std::max<uint64_t>(1, remaining));
        const uint64_t cols = std::max<uint64_t>(1, grid_extent(data.col_index, data.col_span));
        data.row_span = std::min(data.row_span, std::max<uint64_t>(1, remaining / cols));
      }
      const uint64_t rows_entered = grid_extent(data.row_index, data.row_span);
      const uint64_t cols_entered = grid_extent(data.col_index, data.col_span);
      slots_entered += rows_entered * cols_entered;
      incremental_slot_map_.Reserve(rows_entered * cols_entered);
      // The index the cell will have once it is pushed at the end of this pass; nothing may be
      // added to cell_data_vector before then.
      const size_t record_index = cell_data_vector.size();
      for (uint64_t r = data.row_index; r < data.row_index + rows_entered; ++r) {
        for (uint64_t c = data.col_index; c < data.col_index + cols_entered; ++c)
          incremental_slot_map_.Set(r, c, static_cast<uint32_t>(record_index));
      }

      // ARIA columns count from 1: a cell at column 3 spanning 2 makes the next cell start at 5 or
      // later, and raises the count to at least 4 unless that count is -1.
      data.aria_col_index = std::max(data.aria_col_index, current_aria_col_index);
      current_aria_col_index = data.aria_col_index + data.col_span;
      current_col_index = data.col_index + data.col_span;

      row_count = std::max(row_count, data.row_index + data.row_span);
      col_count = std::max(col_count, current_col_index);
      if (aria_row_count != -1) {
        aria_row_count = std::max(aria_row_count,
                                  SaturatedInt32(current_aria_row_index + data.row_span - 1));
      }
      if (aria_col_count != -1) {
        aria_col_count =
            std::max(aria_col_count, SaturatedInt32(data.aria_col_index + data.col_span - 1));
      }
      cell_data_vector.push_back(data);
    }

    ++current_aria_row_index;
    // A row without cells still uses up a row index here, though it does not raise row_count,
    // which grows with cells.
    next_row_index = current_row_index + 1;
  }

  // The grid: columns beyond the limit go first, then the rows that would
  // take it past either limit.
  col_count = std::min(col_count, kMaxTableDimension);
  row_count = std::min({row_count, kMaxTableDimension,
                        kMaxTableSlots / std::max<uint64_t>(col_count, 1)});
}

void AXTableInfo::BuildCellAndHeaderVectorsFromCellData() {
  const size_t rows = static_cast<size_t>(row_count);
  const size_t cols = static_cast<size_t>(col_count);
  row_headers.resize(rows);
  col_headers.resize(cols);
  cell_ids.assign(rows, std::vector<int32_t>(cols, 0));
  incremental_slot_map_.ForEach([this](uint64_t row, uint64_t col, uint32_t record_index) {
    if (row < row_count && col < col_count)
      cell_ids[row][col] = cell_data_vector[record_index].cell->id();
  });
  incremental_slot_map_.Clear();

  // A header is listed once per column (row) it covers: after the first row
  // (column) of its slots, every list it covers already ends with it. So
  // each header walks one row (column) of its slots, not all of them.
  std::vector<size_t> cols_with_headers;
  auto append = [this](std::vector<int32_t>& headers, int32_t id) {
    if (!headers.empty() && headers.back() == id)
      return;
    headers.push_back(id);
    all_headers.push_back(id);
  };
  for (const CellData& data : cell_data_vector) {
    const Role role = data.cell->GetRole();
    if (role != Role::kColumnHeader && role != Role::kRowHeader)
      continue;
    const int32_t id = data.cell->id();
    const uint64_t row_end = std::min(data.row_index + data.row_span, row_count);
    const uint64_t col_end = std::min(data.col_index + data.col_span, col_count);
    // A column header is listed by its columns alone below, so one whose rows lie wholly outside
    // the grid has to be dropped here; the same goes for row headers and their columns.
    if (data.row_index >= row_end || data.col_index >= col_end)
      continue;
    if (role == Role::kColumnHeader) {
      for (uint64_t c = data.col_index; c < col_end; ++c) {
        if (col_headers[c].empty())
          cols_with_headers.push_back(c);
        append(col_headers[c], id);
      }
    } else {
      for (uint64_t r = data.row_index; r < row_end; ++r)
        append(row_headers[r], id);
    }
  }

  // Columns were noted in the order their headers came up. Headers found first in column 2 and
  // then in column 0 would otherwise put column 2 ahead in col_header_ids_.
  std::sort(cols_with_headers.begin(), cols_with_headers.end());
  for (size_t c : cols_with_headers)
    col_header_ids_.insert(col_header_ids_.end(), col_headers[c].begin(), col_headers[c].end());
}

std::string AXTableInfo::ToString() const {
  if (row_count == 0)
    return std::string();
  // One less than the length of the longest id, and the padding below adds the one back: ids 0, 7
  // and 123 give width 2 and cells 3 characters wide.
  size_t width = 0;
  for (const std::vector<int32_t>& row : cell_ids) {
    for (int32_t id : row)
      width = std::max(width, base::NumberToString(id).size() - 1);
  }
  std::string result;
  for (const std::vector<int32_t>& row : cell_ids) {
    result += "|";
    for (int32_t id : row) {
      std::string text = base::NumberToString(id);
      text.resize(std::max(text.size(), width + 1), ' ');
      result += text + "|";
    }
    result += "\n";
  }
  return result;
}

// Old nodes are removed, with their notifications, before new ones are made. The columns come
// first and the header container last; later code relies on that order through
// extra_mac_nodes[col_index] and back().
void AXTableInfo::UpdateExtraMacNodes() {
  ClearExtraMacNodes();

  std::vector<std::unique_ptr<AXNode>> nodes;
  for (size_t c = 0; c < col_count; ++c)
    nodes.push_back(CreateExtraMacColumnNode(c));
  nodes.push_back(CreateExtraMacTableHeaderNode());

  {
    base::AutoReset<bool> in_progress(&tree_->tree_update_in_progress_, true);
    extra_mac_nodes = std::move(nodes);
    for (size_t c = 0; c < col_count; ++c)
      UpdateExtraMacColumnNodeAttributes(c);
    AXNode* header = extra_mac_nodes.back().get();
    AXNodeData header_data = header->data();
    header_data.intlist_attributes.clear();
    header_data.AddIntListAttribute(IntListAttribute::kIndirectChildIds, all_headers);
    header->SetData(header_data);
  }

  std::vector<AXTreeObserver::Change> changes;
  for (const std::unique_ptr<AXNode>& node : extra_mac_nodes) {
    for (AXTreeObserver& observer : tree_->observers_)
      observer.OnNodeCreated(tree_, node.get());
    changes.emplace_back(node.get(), AXTreeObserver::kNodeCreated);
  }
  changes.emplace_back(table_node_, AXTreeObserver::kNodeChanged);
  for (AXTreeObserver& observer : tree_->observers_)
    observer.OnAtomicUpdateFinished(tree_, false, changes);
}

void AXTableInfo::ClearExtraMacNodes() {
  if (extra_mac_nodes.empty())
    return;
  // Observers first hear of the deletion while the nodes still exist. The ids are copied before
  // the nodes are destroyed, because OnNodeDeleted is sent afterwards with the id alone.
  for (const std::unique_ptr<AXNode>& node : extra_mac_nodes) {
    for (AXTreeObserver& observer : tree_->observers_)
      observer.OnNodeWillBeDeleted(tree_, node.get());
  }
  std::vector<int32_t> deleted_ids;
  {
    base::AutoReset<bool> in_progress(&tree_->tree_update_in_progress_, true);
    for (const std::unique_ptr<AXNode>& node : extra_mac_nodes)
      deleted_ids.push_back(node->id());
    extra_mac_nodes.clear();
  }
  for (int32_t id : deleted_ids) {
    for (AXTreeObserver& observer : tree_->observers_)
      observer.OnNodeDeleted(tree_, id);
  }
  const std::vector<AXTreeObserver::Change> changes{
      AXTreeObserver::Change(table_node_, AXTreeObserver::kNodeChanged)};
  for (AXTreeObserver& observer : tree_->observers_)
    observer.OnAtomicUpdateFinished(tree_, false, changes);
}

std::unique_ptr<AXNode> AXTableInfo::CreateExtraMacColumnNode(size_t col_index) {
  const int32_t id = tree_->GetNextNegativeInternalNodeId();
  // Indices continue after the table's real children: with 3 children, column 1 gets index 4.
  auto node = std::make_unique<AXNode>(tree_, table_node_, id,
                                       table_node_->GetChildCount() + col_index,
                                       table_node_->GetUnignoredChildCount() + col_index);
  AXNodeData data;
  data.id = id;
  data.role = Role::kColumn;
  node->SetData(data);
  return node;
}

std::unique_ptr<AXNode> AXTableInfo::CreateExtraMacTableHeaderNode() {
  const int32_t id = tree_->GetNextNegativeInternalNodeId();
  const size_t index = static_cast<size_t>(col_count);
  auto node = std::make_unique<AXNode>(tree_, table_node_, id,
                                       table_node_->GetChildCount() + index,
                                       table_node_->GetUnignoredChildCount() + index);
  AXNodeData data;
  data.id = id;
  data.role = Role::kTableHeaderContainer;
  node->SetData(data);
  return node;
}

void AXTableInfo::UpdateExtraMacColumnNodeAttributes(size_t col_index) {
  AXNode* column = extra_mac_nodes[col_index].get();
  AXNodeData data = column->data();
  data.int_attributes.clear();
  data.AddIntAttribute(IntAttribute::kTableColumnIndex, SaturatedInt32(col_index));
  if (!col_headers[col_index].empty())
    data.AddIntAttribute(IntAttribute::kTableColumnHeaderId, col_headers[col_index][0]);
  data.intlist_attributes.clear();
  std::vector<int32_t> indirect_child_ids;
  // Collapses a cell that spans several rows into one entry: ids 5, 5, 0, 7 down the column give 5
  // and 7.
  int32_t above = 0;
  for (const std::vector<int32_t>& row : cell_ids) {
    const int32_t id = row[col_index];
    if (id != 0 && id != above)
      indirect_child_ids.push_back(id);
    above = id;
  }
  data.AddIntListAttribute(IntListAttribute::kIndirectChildIds, indirect_child_ids);
  column->SetData(data);
}

}  // namespace ui

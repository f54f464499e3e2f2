// The table queries of AXNode, answered from the table information that the
// tree caches per table node.

#include <algorithm>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_role_properties.h"
#include "base/numerics/safe_conversions.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_table_info.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

namespace {

using ax::wirram::IntAttribute;

// The table information of the first table-like node on |node|'s parent
// chain, |node| included.
AXTableInfo* GetAncestorTableInfo(const AXNode& node) {
  // The walk starts at the node itself, so a table answers queries about itself, and a cell of a
  // nested table is answered by the inner table.
  for (const AXNode* current = &node; current; current = current->parent()) {
    // The nearest table-like node settles the result. If it has no tree, or its tree has no
    // information for it, the answer is null and no outer table is tried.
    if (IsTableLike(current->GetRole()))
      return current->tree() ? current->tree()->GetTableInfo(current) : nullptr;
  }
  return nullptr;
}

// Returns an optional, not a plain int, so that callers can set it against std::nullopt in a
// conditional expression. A count above the int range becomes the largest int instead of wrapping
// to a negative number.
std::optional<int> ToInt(uint64_t value) { return base::saturated_cast<int>(value); }

// The record of |node| in its table, when it is a cell or header there.
const AXTableInfo::CellData* GetCellData(const AXNode& node) {
  // The role is tested first, so other nodes are turned away without a walk up the tree.
  if (!IsCellOrTableHeader(node.GetRole()))
    return nullptr;
  AXTableInfo* table_info = GetAncestorTableInfo(node);
  if (!table_info)
    return nullptr;
  // A cell role is not enough: the id must also be listed by the table. The index found is checked
  // against the vector before it is used, since the map and the vector are separate containers.
  auto it = table_info->cell_id_to_index.find(node.id());
  if (it == table_info->cell_id_to_index.end() ||
      it->second >= table_info->cell_data_vector.size()) {
    return nullptr;
  }
  // Points into the cached table information, so use the record at once and do not keep it across
  // a change to that cache.
  return &table_info->cell_data_vector[it->second];
}

// Appends to |nodes| without clearing it. Ids that resolve to no node are skipped, so fewer nodes
// than ids may be added; the order of the ids is kept.
void IdVectorToNodeVector(const AXTree* tree, const std::vector<int32_t>& ids,
                          std::vector<AXNode*>* nodes) {
  if (!tree)
    return;
  for (int32_t id : ids) {
    if (AXNode* node = tree->GetFromId(id))
      nodes->push_back(node);
  }
}

}  // namespace

bool AXNode::IsTable() const { return IsTableLike(GetRole()); }

std::optional<int> AXNode::GetTableColCount() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? ToInt(table_info->col_count) : std::nullopt;
}

std::optional<int> AXNode::GetTableRowCount() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? ToInt(table_info->row_count) : std::nullopt;
}

// The stored value is passed on as it is, without ToInt(). The explicit optional type gives both
// branches of the conditional a common type.
std::optional<int> AXNode::GetTableAriaColCount() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? std::optional<int>(table_info->aria_col_count) : std::nullopt;
}

std::optional<int> AXNode::GetTableAriaRowCount() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? std::optional<int>(table_info->aria_row_count) : std::nullopt;
}

// Counts the same list that GetTableCellFromIndex() reads, so the valid indices there run from 0
// to this count minus one.
std::optional<int> AXNode::GetTableCellCount() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? ToInt(table_info->unique_cell_ids.size()) : std::nullopt;
}

// Three answers are possible: no value outside a table, false for a table without headers, true
// for one with at least one header.
std::optional<bool> AXNode::GetTableHasColumnOrRowHeaderNode() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? std::optional<bool>(!table_info->all_headers.empty()) : std::nullopt;
}

AXNode* AXNode::GetTableCellFromIndex(int index) const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  // The sign is tested before the cast, so only non-negative values are turned into size_t.
  if (!table_info || index < 0 ||
      static_cast<size_t>(index) >= table_info->unique_cell_ids.size()) {
    return nullptr;
  }
  return tree_->GetFromId(table_info->unique_cell_ids[static_cast<size_t>(index)]);
}

AXNode* AXNode::GetTableCaption() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? tree_->GetFromId(table_info->caption_id) : nullptr;
}

// Both coordinates count from 0. In a table of 2 rows and 3 columns, (1, 2) is the last slot,
// while (2, 0) and (0, 3) give null.
AXNode* AXNode::GetTableCellFromCoords(int row_index, int col_index) const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  if (!table_info || row_index < 0 || col_index < 0)
    return nullptr;
  const size_t row = static_cast<size_t>(row_index);
  const size_t col = static_cast<size_t>(col_index);
  // These bounds guard the two subscripts below, so cell_ids must hold row_count rows of col_count
  // entries each.
  if (row >= table_info->row_count || col >= table_info->col_count)
    return nullptr;
  return tree_->GetFromId(table_info->cell_ids[row][col]);
}

std::vector<int32_t> AXNode::GetTableColHeaderNodeIds() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? table_info->col_header_ids() : std::vector<int32_t>();
}

std::vector<int32_t> AXNode::GetTableColHeaderNodeIds(int col_index) const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  // The bound is the header list itself, not col_count, because that list is what gets indexed.
  // Outside it the result is empty, which looks the same as a column without headers.
  if (!table_info || col_index < 0 ||
      static_cast<size_t>(col_index) >= table_info->col_headers.size()) {
    return {};
  }
  return table_info->col_headers[static_cast<size_t>(col_index)];
}

std::vector<int32_t> AXNode::GetTableRowHeaderNodeIds(int row_index) const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  if (!table_info || row_index < 0 ||
      static_cast<size_t>(row_index) >= table_info->row_headers.size()) {
    return {};
  }
  return table_info->row_headers[static_cast<size_t>(row_index)];
}

std::vector<int32_t> AXNode::GetTableUniqueCellIds() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  return table_info ? table_info->unique_cell_ids : std::vector<int32_t>();
}

// Asks the tree about this very node and does not climb to an enclosing table as the other queries
// do. The caller gets a pointer into the cached table information and does not own it.
const std::vector<std::unique_ptr<AXNode>>* AXNode::GetExtraMacNodes() const {
  const AXTableInfo* table_info = tree_ ? tree_->GetTableInfo(this) : nullptr;
  return table_info ? &table_info->extra_mac_nodes : nullptr;
}

bool AXNode::IsTableRow() const { return ui::IsTableRow(GetRole()); }

// A node with a row role that its table does not list has no index, just like a node that is no
// row.
std::optional<int> AXNode::GetTableRowRowIndex() const {
  if (!IsTableRow())
    return std::nullopt;
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  if (!table_info)
    return std::nullopt;
  auto it = table_info->row_id_to_index.find(id_);
  return it == table_info->row_id_to_index.end() ? std::nullopt : ToInt(it->second);
}

// Keeps the order of row_nodes; outside a table the list is empty.
std::vector<int32_t> AXNode::GetTableRowNodeIds() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  std::vector<int32_t> result;
  if (!table_info)
    return result;
  for (const AXNode* row : table_info->row_nodes)
    result.push_back(row->id());
  return result;
}

bool AXNode::IsTableCellOrHeader() const { return IsCellOrTableHeader(GetRole()); }

std::optional<int> AXNode::GetTableCellIndex() const {
  if (!IsTableCellOrHeader())
    return std::nullopt;
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  if (!table_info)
    return std::nullopt;
  // Reads the same map as GetCellData() but needs only the index, so the cell's record is not
  // looked up.
  auto it = table_info->cell_id_to_index.find(id_);
  return it == table_info->cell_id_to_index.end() ? std::nullopt : ToInt(it->second);
}

std::optional<int> AXNode::GetTableCellColIndex() const {
  const AXTableInfo::CellData* data = GetCellData(*this);
  return data ? ToInt(data->col_index) : std::nullopt;
}

std::optional<int> AXNode::GetTableCellRowIndex() const {
  const AXTableInfo::CellData* data = GetCellData(*this);
  return data ? ToInt(data->row_index) : std::nullopt;
}

// The span comes from the node's own attribute, so a cell role is enough and no table information
// is needed. A missing attribute counts as 1; a stored value is returned unchanged.
std::optional<int> AXNode::GetTableCellColSpan() const {
  if (!IsTableCellOrHeader())
    return std::nullopt;
  int32_t span = 1;
  return data_.GetIntAttribute(IntAttribute::kTableCellColumnSpan, &span) ? span : 1;
}

std::optional<int> AXNode::GetTableCellRowSpan() const {
  if (!IsTableCellOrHeader())
    return std::nullopt;
  int32_t span = 1;
  return data_.GetIntAttribute(IntAttribute::kTableCellRowSpan, &span) ? span : 1;
}

std::optional<int> AXNode::GetTableCellAriaColIndex() const {
  const AXTableInfo::CellData* data = GetCellData(*this);
  // A stored 0 stands for "no index given" and is reported as no value, so callers never see 0 as
  // a position.
  if (!data || data->aria_col_index == 0)
    return std::nullopt;
  return ToInt(data->aria_col_index);
}

std::optional<int> AXNode::GetTableCellAriaRowIndex() const {
  const AXTableInfo::CellData* data = GetCellData(*this);
  if (!data || data->aria_row_index == 0)
    return std::nullopt;
  return ToInt(data->aria_row_index);
}

std::vector<int32_t> AXNode::GetTableCellColHeaderNodeIds() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  if (!table_info || table_info->col_count == 0)
    return {};
  // A node without a column index of its own falls back to column 0. The empty-table test above
  // does not replace the bounds check below, as the index may still lie beyond the header list.
  const size_t col = static_cast<size_t>(GetTableCellColIndex().value_or(0));
  // A cell cut off the grid (see AXTableInfo) has no headers.
  return col < table_info->col_headers.size() ? table_info->col_headers[col]
                                              : std::vector<int32_t>();
}

std::vector<int32_t> AXNode::GetTableCellRowHeaderNodeIds() const {
  const AXTableInfo* table_info = GetAncestorTableInfo(*this);
  if (!table_info || table_info->row_count == 0)
    return {};
  // The row counterpart: for row index 5 with 3 header rows the check below yields an empty list.
  const size_t row = static_cast<size_t>(GetTableCellRowIndex().value_or(0));
  return row < table_info->row_headers.size() ? table_info->row_headers[row]
                                              : std::vector<int32_t>();
}

void AXNode::GetTableCellColHeaders(std::vector<AXNode*>* col_headers) const {
  IdVectorToNodeVector(tree_, GetTableCellColHeaderNodeIds(), col_headers);
}

void AXNode::GetTableCellRowHeaders(std::vector<AXNode*>* row_headers) const {
  IdVectorToNodeVector(tree_, GetTableCellRowHeaderNodeIds(), row_headers);
}

// Climbs by unignored parents, unlike GetAncestorTableInfo(), so an ignored table above the node
// is passed over. The node itself is tested by role alone. The const_cast is there because the
// method is const but hands out a mutable node.
AXNode* AXNode::GetTableAncestor() const {
  if (IsTable())
    return const_cast<AXNode*>(this);
  for (AXNode* ancestor = GetUnignoredParent(); ancestor;
       ancestor = ancestor->GetUnignoredParent()) {
    if (ancestor->IsTable())
      return ancestor;
  }
  return nullptr;
}

}  // namespace ui

#ifndef UI_ACCESSIBILITY_AX_TABLE_INFO_H_
#define UI_ACCESSIBILITY_AX_TABLE_INFO_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/accessibility/ax_export.h"

namespace ui {

class AXNode;
class AXTree;

// The computed structure of one table-like node (table, grid, tree grid):
// its rows, the cell at every row and column, the headers, the caption and
// the row and column counts. Built from the unignored subtree of the table
// node; missing, non-positive and contradictory indices and spans given by
// authors are mended by the build rules, never reported.
//
// Sizes come from authors, so they are bounded. The grid has at most
// kMaxTableDimension columns, then at most kMaxTableDimension rows and
// kMaxTableSlots slots; what lies beyond is cut off the grid and the counts,
// and cells there keep their records but cover no slot of the grid. Placing
// the cells enters at most kMaxTableSlots slots that can show: a cell that
// would go past it has its spans cut down (to a single slot once nothing is
// left).
class AX_EXPORT AXTableInfo {
 public:
  static constexpr uint64_t kMaxTableSlots = uint64_t{1} << 20;
  static constexpr uint64_t kMaxTableDimension = uint64_t{1} << 16;

  struct CellData {
    AXNode* cell = nullptr;
    uint64_t col_index = 0;
    uint64_t row_index = 0;
    uint64_t col_span = 1;
    uint64_t row_span = 1;
    uint64_t aria_col_index = 0;
    uint64_t aria_row_index = 0;
  };

  // Null unless |table_node| has a table-like role; else built already.
  static std::unique_ptr<AXTableInfo> Create(AXTree* tree, AXNode* table_node);

  AXTableInfo(const AXTableInfo&) = delete;
  AXTableInfo& operator=(const AXTableInfo&) = delete;
  virtual ~AXTableInfo();

  // Rebuilds everything; false, changing nothing, when the table node is no
  // longer table-like.
  bool Update();
  void Invalidate() { valid_ = false; }
  bool valid() const { return valid_; }

  // The cell id grid, one line per row: "|7 |12|\n".
  std::string ToString() const;

  // The headers of every column, column 0 first.
  const std::vector<int32_t>& col_header_ids() const { return col_header_ids_; }

  uint64_t row_count = 0;
  uint64_t col_count = 0;
  // Per column (row) the header cells covering it.
  std::vector<std::vector<int32_t>> col_headers;
  std::vector<std::vector<int32_t>> row_headers;
  // Every header id, once per header list it was added to.
  std::vector<int32_t> all_headers;
  int32_t caption_id = 0;
  // row_count rows by col_count columns; 0 where no cell covers the slot.
  std::vector<std::vector<int32_t>> cell_ids;
  std::vector<CellData> cell_data_vector;
  std::vector<int32_t> unique_cell_ids;
  // Generated column nodes and a header container, when built.
  std::vector<std::unique_ptr<AXNode>> extra_mac_nodes;
  std::map<int32_t, size_t> cell_id_to_index;
  std::map<int32_t, size_t> row_id_to_index;
  std::vector<AXNode*> row_nodes;
  // As the table node gives them; -1 (undetermined) is never changed.
  int32_t aria_row_count = 0;
  int32_t aria_col_count = 0;

 private:
  friend class AXTableInfoTestPeer;

  AXTableInfo(AXTree* tree, AXNode* table_node);

  void ClearVectors();
  void FindRowsAndCells(std::vector<std::vector<AXNode*>>* cell_nodes_per_row);
  void BuildCellDataVectorFromRowAndCellNodes(
      const std::vector<std::vector<AXNode*>>& cell_nodes_per_row);
  void BuildCellAndHeaderVectorsFromCellData();

  // Column nodes and a header container node, made up for platforms that
  // want them; the library itself never builds them.
  void UpdateExtraMacNodes();
  void ClearExtraMacNodes();
  std::unique_ptr<AXNode> CreateExtraMacColumnNode(size_t col_index);
  std::unique_ptr<AXNode> CreateExtraMacTableHeaderNode();
  void UpdateExtraMacColumnNodeAttributes(size_t col_index);

  AXTree* const tree_;
  AXNode* const table_node_;
  bool valid_ = false;
  // col_headers concatenated; most columns of a large grid have none.
  std::vector<int32_t> col_header_ids_;

  // Occupied slots while cells are placed: (row, column) to the index of the
  // cell in cell_data_vector that entered the slot last. Only slots within
  // the largest grid are entered, so a row and a column each fit 16 bits and
  // a slot is one 32-bit key. Open addressing, so that a table at the slot
  // limit enters a million slots without a million allocations. Emptied
  // after each build.
  // Exported with its class (a Windows DLL does not export nested classes
  // by themselves).
  class AX_EXPORT SlotMap {
   public:
    SlotMap();
    ~SlotMap();
    // The record entered at the slot, if any.
    std::optional<uint32_t> Find(uint64_t row, uint64_t col) const;
    void Set(uint64_t row, uint64_t col, uint32_t record);
    // Makes room for |count| more slots at once, so that a cell entering
    // many slots grows the map once rather than step by step.
    void Reserve(uint64_t count);
    // Calls |visit(row, col, record)| once per entered slot, in no order.
    template <typename Visit>
    void ForEach(Visit visit) const {
      for (size_t i = 0; i < capacity_; ++i) {
        const uint64_t entry = entries_[i];
        if (entry != kEmpty)
          visit(entry >> 48, (entry >> 32) & 0xFFFF, static_cast<uint32_t>(entry));
      }
    }
    void Clear();

   private:
    // Every byte 0xFF, so that a block is emptied with memset.
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    size_t Probe(uint64_t key) const;
    void Rehash(size_t capacity);

    // (row << 48) | (col << 32) | record; kEmpty when free. A record is
    // never 0xFFFFFFFF, so no entry equals kEmpty.
    std::unique_ptr<uint64_t[]> entries_;
    size_t capacity_ = 0;
    size_t size_ = 0;
    int shift_ = 64;
  };
  SlotMap incremental_slot_map_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TABLE_INFO_H_

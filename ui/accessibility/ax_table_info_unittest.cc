/*
 * Builds small accessibility trees from compact node descriptions, asks for their table
 * information and compares grid, headers, counts and records with values written out by hand.
 * Descriptions pass from Spec through ToData and MakeUpdate to MakeTree; the information and node
 * pointers the tests hold come from that tree, so the tree has to outlive their use. Some tests
 * apply further updates to a living tree, to see its information invalidated, rebuilt in place or
 * dropped. The private slot map and the generated column nodes are reached through a peer class,
 * the first checked against an ordered map, the second through an observer's log of events.
 */
#include "ui/accessibility/ax_table_info.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "ax_base/ax_tree_update.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {

// Reaches the generated column nodes, which nothing in the library builds.
class AXTableInfoTestPeer {
 public:
  // The function is private in AXTableInfo, which names this class a friend; the alias below
  // likewise makes the private SlotMap type nameable by the tests.
  static void UpdateExtraMacNodes(AXTableInfo* info) { info->UpdateExtraMacNodes(); }
  using SlotMap = AXTableInfo::SlotMap;
};

namespace {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::State;
using testing::ElementsAre;
using testing::IsEmpty;
using IntAttrs = std::vector<std::pair<IntAttribute, int32_t>>;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// Short names keep the case tables readable, but some are easily confused. kRowIndex is set on row
// nodes and kCellRow on cells, both counting grid rows from 0. kAriaRows is a count set on the
// table, while kAriaRow is an index set on a row or a cell.
constexpr IntAttribute kRowSpan = IntAttribute::kTableCellRowSpan;
constexpr IntAttribute kColSpan = IntAttribute::kTableCellColumnSpan;
constexpr IntAttribute kCellRow = IntAttribute::kTableCellRowIndex;
constexpr IntAttribute kCellCol = IntAttribute::kTableCellColumnIndex;
constexpr IntAttribute kRowIndex = IntAttribute::kTableRowIndex;
constexpr IntAttribute kRowCount = IntAttribute::kTableRowCount;
constexpr IntAttribute kColCount = IntAttribute::kTableColumnCount;
constexpr IntAttribute kAriaRows = IntAttribute::kAriaRowCount;
constexpr IntAttribute kAriaCols = IntAttribute::kAriaColumnCount;
constexpr IntAttribute kAriaRow = IntAttribute::kAriaCellRowIndex;
constexpr IntAttribute kAriaCol = IntAttribute::kAriaCellColumnIndex;

// One node of a tree to build. The members after the role have defaults, so a plain cell is just
// {3, C}; being an aggregate, it is filled in declaration order, and reordering the members would
// change or break the initializers below.
struct Spec {
  int32_t id;
  Role role;
  std::vector<int32_t> children = {};
  IntAttrs ints = {};
  bool ignored = false;
};

AXNodeData ToData(const Spec& spec) {
  AXNodeData data;
  data.id = spec.id;
  data.role = spec.role;
  data.child_ids = spec.children;
  for (const auto& [attr, value] : spec.ints)
    data.AddIntAttribute(attr, value);
  if (spec.ignored)
    data.AddState(State::kIgnored);
  return data;
}

// The list must not be empty: its first entry becomes the root. Child ids are only numbers here,
// so a child named by a spec needs a spec of its own in the same list.
AXTreeUpdate MakeUpdate(const std::vector<Spec>& specs) {
  AXTreeUpdate update;
  update.root_id = specs.front().id;
  for (const Spec& spec : specs)
    update.nodes.push_back(ToData(spec));
  return update;
}

std::unique_ptr<AXTree> MakeTree(const std::vector<Spec>& specs) {
  auto tree = std::make_unique<AXTree>(MakeUpdate(specs));
  // A mistake in the specs shows up here rather than as a puzzling grid later. EXPECT is needed
  // because ASSERT returns without a value, which a function returning a pointer cannot do.
  EXPECT_EQ(tree->GetError(), "");
  return tree;
}

// Input and expected result of one table. The grid text uses the ToString format, where 0 marks a
// slot no cell covers.
struct TableCase {
  const char* name;
  std::vector<Spec> nodes;  // the first is the table, also the root
  uint64_t row_count;
  uint64_t col_count;
  const char* grid;
  int32_t aria_row_count;
  int32_t aria_col_count;
  // Left empty, this list and the next are not compared at all. To demand that there are no
  // headers, a case gives one empty list per column or row, such as {{}, {}}.
  std::vector<std::vector<int32_t>> col_headers = {};
  std::vector<std::vector<int32_t>> row_headers = {};
  // Unlike the two lists above, this one is compared in every case, so leaving it out demands that
  // the table has no headers.
  std::vector<int32_t> all_headers = {};
  int32_t caption_id = 0;
};

// Runs a table of cases, each a complete tree with its table as the root. SCOPED_TRACE adds the
// case name to failures, since the line numbers are the same for all of them.
TEST(AXTableInfo, BuildsTheGridFromRowsCellsAndSpans) {
  const Role T = Role::kTable, R = Role::kRow, C = Role::kCell, CH = Role::kColumnHeader,
             RH = Role::kRowHeader, G = Role::kGenericContainer;
  // In the gap case, cell 3 asks for column 2 and gets it. Cell 4 asks for column 0, which lies
  // behind, and goes to 3; cell 5 follows at 4. Slots 0 and 1 stay empty, giving 5 columns. The
  // row index 7 on cell 5 has no effect, as it is not the first cell of its row. The ARIA column
  // count is still 3, because it follows the cells and not the gap.
  const std::vector<TableCase> cases = {
      {"two plain cells", {{1, T, {2}}, {2, R, {3, 4}}, {3, C}, {4, C}}, 1, 2, "|3|4|\n", 1, 2},
      {"row span pushes the next row's first cell right",
       {{1, T, {2, 5}}, {2, R, {3, 4}}, {3, C, {}, {{kRowSpan, 2}}}, {4, C}, {5, R, {6}}, {6, C}},
       2, 2, "|3|4|\n|3|6|\n", 2, 2},
      {"a row claiming an earlier index goes to the next one",
       {{1, T, {2, 4}}, {2, R, {3}, {{kRowIndex, 0}}}, {3, C}, {4, R, {5}, {{kRowIndex, 0}}},
        {5, C, {}, {{kCellRow, 0}}}},
       2, 1, "|3|\n|5|\n", 2, 1},
      {"author indices leave gaps; a cell index behind the current one is raised",
       {{1, T, {2}}, {2, R, {3, 4, 5}}, {3, C, {}, {{kCellCol, 2}}}, {4, C, {}, {{kCellCol, 0}}},
        {5, C, {}, {{kCellRow, 7}}}},
       1, 5, "|0|0|3|4|5|\n", 1, 3},
      {"first cell's row index moves the row down",
       {{1, T, {2}}, {2, R, {3, 4}}, {3, C, {}, {{kCellRow, 2}}}, {4, C}}, 3, 2,
       "|0|0|\n|0|0|\n|3|4|\n", 1, 2},
      {"table row count beyond the rows found keeps empty rows",
       {{1, T, {2, 4}, {{kRowCount, 4}, {kColCount, 2}}}, {2, R, {3}}, {3, C}, {4, R, {5}},
        {5, C}},
       4, 2, "|3|0|\n|5|0|\n|0|0|\n|0|0|\n", 2, 1},
      {"non-positive counts, indices and spans count as 0 and 1",
       {{1, T, {2}, {{kRowCount, -3}, {kColCount, 0}}},
        {2, R, {3, 4}, {{kRowIndex, -1}}},
        {3, C, {}, {{kRowSpan, 0}, {kColSpan, -5}, {kCellCol, -2}}},
        {4, C}},
       1, 2, "|3|4|\n", 1, 2},
      {"a column header spanning two columns heads both",
       {{1, T, {2, 5}}, {2, R, {3, 4}}, {3, CH, {}, {{kColSpan, 2}}}, {4, CH}, {5, R, {6, 7, 8}},
        {6, RH}, {7, C}, {8, C}},
       2, 3, "|3|3|4|\n|6|7|8|\n", 2, 3, {{3}, {3}, {4}}, {{}, {6}}, {3, 3, 4, 6}},
      {"a row header spanning two rows heads both",
       {{1, T, {2, 5}}, {2, R, {3, 4}}, {3, RH, {}, {{kRowSpan, 2}}}, {4, C}, {5, R, {6}},
        {6, C}},
       2, 2, "|3|4|\n|3|6|\n", 2, 2, {{}, {}}, {{3}, {3}}, {3, 3}},
      {"headers spanning rows and columns head each column (row) once",
       {{1, T, {2, 5, 7}},
        {2, R, {3, 4}},
        {3, CH, {}, {{kRowSpan, 2}, {kColSpan, 2}}},
        {4, CH},
        {5, R, {6}},
        {6, RH, {}, {{kRowSpan, 2}, {kColSpan, 2}}},
        {7, R, {8}},
        {8, C}},
       3, 4, "|3|3|4|0|\n|3|3|6|6|\n|8|0|6|6|\n", 3, 3, {{3}, {3}, {4}, {}}, {{}, {6}, {6}},
       {3, 3, 4, 6, 6}},
      {"rows in groups, cells in generic containers, ignored wrappers, a caption",
       {{1, T, {10, 11, 12}},
        {10, Role::kCaption},
        {11, Role::kRowGroup, {2}},
        {2, R, {13}},
        {13, G, {3, 14}},
        {3, C},
        {14, Role::kNone, {4}},
        {4, C},
        {12, Role::kGroup, {15}, {}, true},
        {15, Role::kLayoutTableRow, {5, 16}},
        {5, Role::kLayoutTableCell},
        {16, Role::kStaticText}},
       2, 2, "|3|4|\n|5|0|\n", 2, 2, {{}, {}}, {{}, {}}, {}, 10},
      {"only direct cells of a row count, not cells deeper in other roles",
       {{1, T, {2}}, {2, R, {3, 5}}, {3, Role::kGroup, {4}}, {4, C}, {5, C}}, 1, 1, "|5|\n", 1, 1},
      {"ARIA counts: -1 stays, others rise to what the cells need",
       {{1, T, {2, 5}, {{kAriaRows, -1}, {kAriaCols, 2}}},
        {2, R, {3, 4}, {{kAriaRow, 5}}},
        {3, C, {}, {{kAriaCol, 4}}},
        {4, C},
        {5, R, {6}},
        {6, C, {}, {{kAriaRow, 2}, {kColSpan, 2}}}},
       2, 2, "|3|4|\n|6|6|\n", -1, 5},
      {"no rows", {{1, Role::kGrid, {2}}, {2, Role::kStaticText}}, 0, 0, "", 0, 0},
  };

  for (const TableCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::unique_ptr<AXTree> tree = MakeTree(test.nodes);
    const AXTableInfo* info = tree->GetTableInfo(tree->root());
    ASSERT_TRUE(info);
    // The count given on the table can only add rows: 4 with two rows found gives 4, while -3 with
    // one row found gives 1.
    EXPECT_EQ(info->row_count, test.row_count);
    EXPECT_EQ(info->col_count, test.col_count);
    EXPECT_EQ(info->ToString(), test.grid);
    EXPECT_EQ(info->aria_row_count, test.aria_row_count);
    // In the ARIA case, cell 3 claims column 4 and cell 4 follows at 5, so the given count of 2
    // rises to 5. The row count of -1 stays although the rows carry indices, because it means
    // undetermined.
    EXPECT_EQ(info->aria_col_count, test.aria_col_count);
    if (!test.col_headers.empty()) {
      EXPECT_EQ(info->col_headers, test.col_headers);
    }
    if (!test.row_headers.empty()) {
      EXPECT_EQ(info->row_headers, test.row_headers);
    }
    // A column header is added once per column it covers and a row header once per row. Where 3 (a
    // column header) and 6 (a row header) both span two rows and two columns, the list is {3, 3,
    // 4, 6, 6}: the row span of 3 and the column span of 6 add nothing.
    EXPECT_EQ(info->all_headers, test.all_headers);
    EXPECT_EQ(info->caption_id, test.caption_id);
    // The grid has to be a full rectangle, empty rows and slots included, since it is indexed by
    // row and column up to the two counts.
    ASSERT_EQ(info->cell_ids.size(), info->row_count);
    for (const std::vector<int32_t>& row : info->cell_ids)
      EXPECT_EQ(row.size(), info->col_count);
    EXPECT_EQ(info->cell_data_vector.size(), info->unique_cell_ids.size());
  }
}

// Cell 3 reaches down into the second row, so the grid position and the ARIA position of cell 6
// come out differently.
TEST(AXTableInfo, RecordsOfCellsAndRows) {
  std::unique_ptr<AXTree> tree = MakeTree({{1, Role::kTable, {2, 5}},
                                           {2, Role::kRow, {3, 4}, {{kAriaRow, 4}}},
                                           {3, Role::kCell, {}, {{kRowSpan, 2}}},
                                           {4, Role::kCell},
                                           {5, Role::kRow, {6}},
                                           {6, Role::kCell}});
  const AXTableInfo* info = tree->GetTableInfo(tree->root());
  ASSERT_TRUE(info);
  EXPECT_THAT(info->unique_cell_ids, ElementsAre(3, 4, 6));
  // The index found by id serves both unique_cell_ids and cell_data_vector, which run in parallel:
  // cell 6 is third in each, hence [2] below.
  EXPECT_EQ(info->cell_id_to_index.at(6), 2u);
  EXPECT_EQ(info->row_id_to_index.at(5), 1u);
  ASSERT_EQ(info->row_nodes.size(), 2u);
  EXPECT_EQ(info->row_nodes[1]->id(), 5);
  const AXTableInfo::CellData& cell6 = info->cell_data_vector[2];
  EXPECT_EQ(cell6.cell->id(), 6);
  EXPECT_EQ(cell6.row_index, 1u);
  // Slot (1, 0) is already taken by the row span of cell 3, so the first cell of the second row
  // lands in column 1.
  EXPECT_EQ(cell6.col_index, 1u);
  // The ARIA row index of the first row comes from the row node; the next
  // row follows it.
  EXPECT_EQ(info->cell_data_vector[0].aria_row_index, 4u);
  EXPECT_EQ(cell6.aria_row_index, 5u);
  // ARIA indices count from 1 and do not skip slots filled from above: cell 6 is the first cell of
  // its own row, so it gets 1, while its grid column, counted from 0, is also 1.
  EXPECT_EQ(cell6.aria_col_index, 1u);
}

TEST(AXTableInfo, ToStringPadsToTheWidestId) {
  std::unique_ptr<AXTree> tree = MakeTree(
      {{1, Role::kTable, {2}}, {2, Role::kRow, {7, 12}}, {7, Role::kCell}, {12, Role::kCell}});
  // Id 12 needs two characters, so 7 is padded with a space on its right to keep the columns
  // aligned.
  EXPECT_EQ(tree->GetTableInfo(tree->root())->ToString(), "|7 |12|\n");
}

// Counts, indices and spans come from authors: none of them may size an
// allocation or a loop beyond the slot limit.
TEST(AXTableInfo, AuthorSizesAreBounded) {
  constexpr uint64_t kLimit = AXTableInfo::kMaxTableSlots;
  struct Case {
    const char* name;
    std::vector<Spec> nodes;
  };
  // The order matters: the ARIA case is used again after the loop, as cases[4].
  const std::vector<Case> cases = {
      {"huge table counts", {{1, Role::kTable, {2}, {{kRowCount, kMax}, {kColCount, kMax}}},
                             {2, Role::kRow, {3}},
                             {3, Role::kCell}}},
      {"huge row count, no columns", {{1, Role::kTable, {}, {{kRowCount, kMax}}}}},
      {"huge spans",
       {{1, Role::kTable, {2, 5}},
        {2, Role::kRow, {3, 4}},
        {3, Role::kCell, {}, {{kRowSpan, kMax}, {kColSpan, kMax}}},
        {4, Role::kColumnHeader, {}, {{kRowSpan, kMax}, {kColSpan, kMax}}},
        {5, Role::kRow, {6}},
        {6, Role::kRowHeader, {}, {{kRowSpan, kMax}}}}},
      {"huge indices",
       {{1, Role::kTable, {2}},
        {2, Role::kRow, {3, 4}, {{kRowIndex, kMax}}},
        {3, Role::kCell, {}, {{kCellCol, kMax}, {kColSpan, kMax}}},
        {4, Role::kCell, {}, {{kCellCol, kMax}}}}},
      {"huge ARIA indices",
       {{1, Role::kTable, {2}},
        {2, Role::kRow, {3, 4}, {{kAriaRow, kMax}}},
        {3, Role::kCell, {}, {{kAriaCol, kMax}, {kColSpan, 3}, {kRowSpan, 3}}},
        {4, Role::kCell}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::unique_ptr<AXTree> tree = MakeTree(test.nodes);
    const AXTableInfo* info = tree->GetTableInfo(tree->root());
    ASSERT_TRUE(info);
    // The product alone is not enough: a table of many rows and no columns has a product of 0 but
    // still holds one vector per row, so each dimension is checked against its own limit as well.
    EXPECT_LE(info->row_count * info->col_count, kLimit);
    EXPECT_LE(info->row_count, AXTableInfo::kMaxTableDimension);
    EXPECT_LE(info->col_count, AXTableInfo::kMaxTableDimension);
    EXPECT_EQ(info->cell_ids.size(), info->row_count);
    // A cell is still given one slot once the slot limit is used up, so the headers may exceed the
    // limit by one per cell. The largest case here has three cells.
    EXPECT_LE(info->all_headers.size(), kLimit + 3);
    // Only -1 is allowed below zero, as the mark for undetermined; a smaller number would mean
    // that an index near the top of the range had wrapped around.
    EXPECT_GE(info->aria_row_count, -1);
    EXPECT_GE(info->aria_col_count, 0);
    // Every cell is still listed, and the first one keeps its place.
    EXPECT_EQ(info->cell_data_vector.size(), info->unique_cell_ids.size());
    AXNode* table = tree->root();
    // The tests run from left to right, so the record at [0] is read only once the list is known
    // not to be empty, as it is for the table with no cells. The position check skips tables whose
    // first cell was moved away from the corner by its author index.
    if (info->row_count && info->col_count && !info->cell_data_vector.empty() &&
        info->cell_data_vector[0].row_index == 0 && info->cell_data_vector[0].col_index == 0) {
      EXPECT_EQ(table->GetTableCellFromCoords(0, 0), info->cell_data_vector[0].cell);
    }
    for (const AXTableInfo::CellData& cell : info->cell_data_vector) {
      // Queries on cells cut off the grid stay in bounds.
      cell.cell->GetTableCellColHeaderNodeIds();
      cell.cell->GetTableCellRowHeaderNodeIds();
      // The cell keeps its record even when it covers no slot, so it still has a column index to
      // report.
      EXPECT_TRUE(cell.cell->GetTableCellColIndex().has_value());
    }
  }

  // Saturated, not wrapped.
  std::unique_ptr<AXTree> tree = MakeTree(cases[4].nodes);
  // The first cell sits at kMax in both directions with spans of 3, so its last row and column
  // would be kMax + 2, which int32_t cannot hold; the counts stop at kMax.
  EXPECT_EQ(tree->root()->GetTableAriaRowCount(), kMax);
  EXPECT_EQ(tree->root()->GetTableAriaColCount(), kMax);
}

// The slot map answers as an ordered map does: the record entered last,
// through overwrites, growth and room made ahead, at the corners of the
// largest grid too.
TEST(AXTableInfo, SlotMapAgreesWithAnOrderedMap) {
  // The last row and column of the largest grid, 65535, which is also the largest value that fits
  // the 16 bits a slot key has for each.
  constexpr uint64_t kEdge = AXTableInfo::kMaxTableDimension - 1;
  AXTableInfoTestPeer::SlotMap slots;
  std::map<std::pair<uint64_t, uint64_t>, uint32_t> reference;
  uint64_t state = 12345;
  // A linear congruential generator with a fixed seed, so that every run uses the same sequence.
  // The low bits of such a state repeat after short periods, hence the shift that keeps the upper
  // 31.
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  for (uint32_t record = 0; record < 20000; ++record) {
    // Small coordinates collide often; every eighth one is at an edge.
    const uint64_t row = (record % 8 == 0) ? kEdge : next() % 64;
    // Multiples of 16 are multiples of 8 too, so those records all land on the corner slot (65535,
    // 65535) and overwrite each other; the other multiples of 8 get the edge row with a varying
    // column.
    const uint64_t col = (record % 16 == 0) ? kEdge : next() % 512;
    // Room made ahead now and then, from an empty map too.
    if (record % 4096 == 0)
      slots.Reserve(record);
    slots.Set(row, col, record);
    reference[{row, col}] = record;
    // The ranges go a little beyond the 64 rows and 512 columns written above, so that some
    // lookups are for slots never entered. The edge row is not probed here; the comparison after
    // ForEach covers it.
    const uint64_t probe_row = next() % 70, probe_col = next() % 520;
    auto it = reference.find({probe_row, probe_col});
    EXPECT_EQ(slots.Find(probe_row, probe_col),
              it == reference.end() ? std::nullopt : std::optional<uint32_t>(it->second));
  }
  std::map<std::pair<uint64_t, uint64_t>, uint32_t> visited;
  // ForEach promises no order, so the slots are collected in a map first. A failed emplace means a
  // slot was visited twice; equality with the reference then shows that none was missed or
  // invented.
  slots.ForEach([&visited](uint64_t row, uint64_t col, uint32_t record) {
    EXPECT_TRUE(visited.emplace(std::make_pair(row, col), record).second);
  });
  EXPECT_EQ(visited, reference);
  // Row 65536 needs 17 bits. Cut down to 16 it would become row 0, so the lookup has to turn it
  // away instead of answering for another slot.
  EXPECT_EQ(slots.Find(kEdge + 1, 0), std::nullopt);
  slots.Clear();
  EXPECT_EQ(slots.Find(0, 0), std::nullopt);
}

// The grid is |3|4|0|0| over |6|7|7|7|: cell 7 starts in column 1 and spans three, which makes
// four columns, while the header row fills only two. Node 30 is a cell outside any table.
TEST(AXTableInfo, NodeQueries) {
  std::unique_ptr<AXTree> tree = MakeTree({{1, Role::kRootWebArea, {20, 30}},
                                           {20, Role::kTable, {10, 2, 5}},
                                           {10, Role::kCaption},
                                           {2, Role::kRow, {3, 4}},
                                           {3, Role::kColumnHeader},
                                           {4, Role::kColumnHeader},
                                           {5, Role::kRow, {6, 7}},
                                           {6, Role::kRowHeader},
                                           {7, Role::kCell, {8}, {{kColSpan, 3}}},
                                           {8, Role::kStaticText},
                                           {30, Role::kCell}});
  const AXNode* table = tree->GetFromId(20);
  const AXNode* cell = tree->GetFromId(7);
  const AXNode* text = tree->GetFromId(8);
  const AXNode* lone_cell = tree->GetFromId(30);

  EXPECT_TRUE(table->IsTable());
  EXPECT_EQ(table->GetTableRowCount(), 2);
  EXPECT_EQ(text->GetTableColCount(), 4);  // from inside a cell, too
  // Cells are counted, not slots: cell 7 covers three slots but counts once.
  EXPECT_EQ(table->GetTableCellCount(), 4);
  EXPECT_EQ(table->GetTableHasColumnOrRowHeaderNode(), true);
  EXPECT_EQ(table->GetTableCaption()->id(), 10);
  EXPECT_EQ(table->GetTableCellFromIndex(3), cell);
  EXPECT_EQ(table->GetTableCellFromIndex(4), nullptr);
  EXPECT_EQ(table->GetTableCellFromIndex(-1), nullptr);
  // Column 3 is the last one cell 7 spans; a spanned slot answers with the cell covering it.
  EXPECT_EQ(table->GetTableCellFromCoords(1, 3), cell);
  EXPECT_EQ(table->GetTableCellFromCoords(0, 3), nullptr);  // an empty slot
  EXPECT_EQ(table->GetTableCellFromCoords(2, 0), nullptr);
  EXPECT_EQ(table->GetTableCellFromCoords(0, 4), nullptr);
  EXPECT_EQ(table->GetTableCellFromCoords(-1, 0), nullptr);
  EXPECT_THAT(table->GetTableColHeaderNodeIds(), ElementsAre(3, 4));
  EXPECT_THAT(table->GetTableColHeaderNodeIds(1), ElementsAre(4));
  // An index outside the table, beyond the end or negative, gives an empty list.
  EXPECT_THAT(table->GetTableColHeaderNodeIds(9), IsEmpty());
  EXPECT_THAT(table->GetTableRowHeaderNodeIds(1), ElementsAre(6));
  EXPECT_THAT(table->GetTableRowHeaderNodeIds(-1), IsEmpty());
  EXPECT_THAT(table->GetTableUniqueCellIds(), ElementsAre(3, 4, 6, 7));
  EXPECT_THAT(table->GetTableRowNodeIds(), ElementsAre(2, 5));

  EXPECT_TRUE(tree->GetFromId(5)->IsTableRow());
  EXPECT_EQ(tree->GetFromId(5)->GetTableRowRowIndex(), 1);
  // Answered for row nodes alone; a cell gives its row through GetTableCellRowIndex below.
  EXPECT_EQ(cell->GetTableRowRowIndex(), std::nullopt);
  EXPECT_TRUE(cell->IsTableCellOrHeader());
  EXPECT_EQ(cell->GetTableCellIndex(), 3);
  EXPECT_EQ(cell->GetTableCellRowIndex(), 1);
  EXPECT_EQ(cell->GetTableCellColIndex(), 1);
  EXPECT_EQ(cell->GetTableCellColSpan(), 3);
  EXPECT_EQ(cell->GetTableCellRowSpan(), 1);
  // ARIA indices start at 1, so grid column 1 and row 1 are reported as 2 here.
  EXPECT_EQ(cell->GetTableCellAriaColIndex(), 2);
  EXPECT_EQ(cell->GetTableCellAriaRowIndex(), 2);
  // Of columns 1 to 3 that the cell spans, only column 1 has a header, so the list is just 4.
  EXPECT_THAT(cell->GetTableCellColHeaderNodeIds(), ElementsAre(4));
  EXPECT_THAT(cell->GetTableCellRowHeaderNodeIds(), ElementsAre(6));
  std::vector<AXNode*> headers;
  // Both calls append to the vector they are given: the row header ends up behind the column
  // header, and a caller wanting one kind must pass an empty vector.
  cell->GetTableCellColHeaders(&headers);
  cell->GetTableCellRowHeaders(&headers);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0]->id(), 4);
  EXPECT_EQ(headers[1]->id(), 6);
  EXPECT_EQ(text->GetTableAncestor(), table);
  EXPECT_EQ(table->GetTableAncestor(), table);
  // A table without generated nodes has an empty list, while a node that is not a table has none
  // at all, so callers need to check for null.
  EXPECT_EQ(table->GetExtraMacNodes()->size(), 0u);
  EXPECT_EQ(cell->GetExtraMacNodes(), nullptr);

  // Outside any table: only the span queries answer.
  EXPECT_EQ(lone_cell->GetTableCellColSpan(), 1);
  EXPECT_EQ(lone_cell->GetTableCellIndex(), std::nullopt);
  EXPECT_EQ(lone_cell->GetTableCellColIndex(), std::nullopt);
  EXPECT_EQ(lone_cell->GetTableRowCount(), std::nullopt);
  EXPECT_EQ(lone_cell->GetTableCellFromCoords(0, 0), nullptr);
  EXPECT_THAT(lone_cell->GetTableCellColHeaderNodeIds(), IsEmpty());
  EXPECT_EQ(lone_cell->GetTableAncestor(), nullptr);
  // The root has a table below it but is not inside one, and the lookup goes up the tree, not
  // down.
  EXPECT_EQ(tree->root()->GetTableCaption(), nullptr);
}

// The whole table's column headers go column by column, not in the order
// the headers were found, and follow a rebuild.
TEST(AXTableInfo, ColumnHeaderIdsGoColumnByColumn) {
  std::unique_ptr<AXTree> tree =
      MakeTree({{1, Role::kTable, {2, 5}},
                {2, Role::kRow, {3}},
                {3, Role::kColumnHeader, {}, {{kCellCol, 2}, {kRowSpan, 2}}},
                {5, Role::kRow, {4, 6}},
                {4, Role::kColumnHeader, {}, {{kColSpan, 2}}},
                {6, Role::kColumnHeader}});
  const AXNode* table = tree->root();
  EXPECT_EQ(tree->GetTableInfo(table)->ToString(), "|0|0|3|0|\n|4|4|3|6|\n");
  // Header 4 spans columns 0 and 1 and appears for each; 3 heads column 2 and 6 column 3. The next
  // line has the order of discovery instead, in which 3 comes first because it is in the first
  // row.
  EXPECT_THAT(table->GetTableColHeaderNodeIds(), ElementsAre(4, 4, 3, 6));
  EXPECT_THAT(tree->GetTableInfo(table)->all_headers, ElementsAre(3, 4, 4, 6));

  AXTreeUpdate plain_cell;
  plain_cell.root_id = 1;
  plain_cell.nodes = {ToData({4, Role::kCell, {}, {{kColSpan, 2}}})};
  ASSERT_TRUE(tree->Unserialize(plain_cell));
  // With node 4 now a plain cell, columns 0 and 1 have no header and add nothing, so ids cannot be
  // matched to columns by their position in this list.
  EXPECT_THAT(table->GetTableColHeaderNodeIds(), ElementsAre(3, 6));
}

TEST(AXTableInfo, CacheFollowsUpdates) {
  std::unique_ptr<AXTree> tree = MakeTree({{1, Role::kRootWebArea, {2}},
                                           {2, Role::kTable, {3}},
                                           {3, Role::kRow, {4}},
                                           {4, Role::kCell}});
  const AXNode* table = tree->GetFromId(2);
  // The pointer is kept across the updates below, to show that the same object is marked invalid
  // and later rebuilt rather than replaced.
  AXTableInfo* info = tree->GetTableInfo(table);
  ASSERT_TRUE(info);
  EXPECT_EQ(tree->GetTableInfo(table), info);
  EXPECT_EQ(tree->GetTableInfo(tree->root()), nullptr);

  // A new cell deep in the table invalidates it; the next request rebuilds.
  AXTreeUpdate add_cell;
  add_cell.root_id = 1;
  add_cell.nodes = {ToData({3, Role::kRow, {4, 5}}), ToData({5, Role::kCell})};
  ASSERT_TRUE(tree->Unserialize(add_cell));
  // The update only marks the information; reading through a kept pointer at this point would show
  // the old grid. Asking the tree again is what rebuilds it.
  EXPECT_FALSE(info->valid());
  EXPECT_EQ(tree->GetTableInfo(table), info);
  EXPECT_TRUE(info->valid());
  EXPECT_EQ(info->ToString(), "|4|5|\n");

  // An update that fails while being applied leaves no valid information
  // pointing at nodes it destroyed.
  // The row drops cell 5 and names cell 6 without giving its data.
  AXTreeUpdate failing;
  failing.root_id = 1;
  failing.nodes = {ToData({3, Role::kRow, {4, 6}})};
  EXPECT_FALSE(tree->Unserialize(failing));
  EXPECT_FALSE(info->valid());
  ASSERT_EQ(tree->GetTableInfo(table), info);
  // The row kept cell 4, lost cell 5 although the update failed, and never gained cell 6. The tree
  // also goes on accepting updates, as the next one shows.
  EXPECT_EQ(info->ToString(), "|4|\n");

  // A table that stops being one loses its information.
  AXTreeUpdate retype;
  retype.root_id = 1;
  retype.nodes = {ToData({2, Role::kGenericContainer, {3}})};
  ASSERT_TRUE(tree->Unserialize(retype));
  // The node itself lives on under its new role, so table can still be used. The tree no longer
  // hands out info, which is therefore not read again.
  EXPECT_EQ(tree->GetTableInfo(table), nullptr);
  EXPECT_EQ(table->GetTableRowCount(), std::nullopt);

  // Deleting a table drops its entry before the node goes.
  AXTreeUpdate back;
  back.root_id = 1;
  back.nodes = {ToData({2, Role::kTable, {3}})};
  ASSERT_TRUE(tree->Unserialize(back));
  ASSERT_TRUE(tree->GetTableInfo(tree->GetFromId(2)));
  AXTreeUpdate remove;
  remove.root_id = 1;
  remove.nodes = {ToData({1, Role::kRootWebArea})};
  ASSERT_TRUE(tree->Unserialize(remove));
  // Looked up by id, because the node that table points at has been destroyed.
  EXPECT_EQ(tree->GetFromId(2), nullptr);
}

// Writes tree events into one list of strings, so that a test can compare their order across the
// different callbacks.
class NodeRecorder : public AXTreeObserver {
 public:
  void OnNodeCreated(AXTree*, AXNode* node) override {
    log.push_back("created " + std::to_string(node->id()));
  }
  void OnNodeWillBeDeleted(AXTree*, AXNode* node) override {
    log.push_back("will delete " + std::to_string(node->id()));
  }
  // The node is already gone when this is called, so it gets just the id.
  void OnNodeDeleted(AXTree*, int32_t id) override { log.push_back("deleted " + std::to_string(id)); }
  void OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                              const std::vector<Change>& changes) override {
    in_progress_at_finish = tree->GetTreeUpdateInProgressState();
    log.push_back("finished " + std::to_string(changes.size()) +
                  (root_changed ? " root changed" : ""));
  }
  std::vector<std::string> log;
  // Starts as true so that a finish callback that never comes fails the test as well.
  bool in_progress_at_finish = true;
};

TEST(AXTableInfo, ExtraColumnNodes) {
  std::unique_ptr<AXTree> tree = MakeTree({{1, Role::kTable, {2, 5}},
                                           {2, Role::kRow, {3, 4}},
                                           {3, Role::kColumnHeader},
                                           {4, Role::kCell},
                                           {5, Role::kRow, {6, 7}},
                                           {6, Role::kCell},
                                           {7, Role::kCell}});
  NodeRecorder recorder;
  tree->AddObserver(&recorder);
  AXTableInfo* info = tree->GetTableInfo(tree->root());
  AXTableInfoTestPeer::UpdateExtraMacNodes(info);
  // Two columns and one header container make three nodes. Generated nodes take negative ids
  // counting down from -1, which keeps them apart from the positive ids of this tree.
  EXPECT_THAT(recorder.log, ElementsAre("created -1", "created -2", "created -3", "finished 4"));
  EXPECT_FALSE(recorder.in_progress_at_finish);

  const auto& nodes = *tree->root()->GetExtraMacNodes();
  ASSERT_EQ(nodes.size(), 3u);
  const AXNodeData& column0 = nodes[0]->data();
  EXPECT_EQ(column0.role, Role::kColumn);
  EXPECT_EQ(nodes[0]->parent(), tree->root());
  // The table has two real children, the rows at 0 and 1, so generated nodes are numbered after
  // them.
  EXPECT_EQ(nodes[0]->GetIndexInParent(), 2u);
  EXPECT_EQ(column0.GetIntAttribute(IntAttribute::kTableColumnIndex), 0);
  EXPECT_EQ(column0.GetIntAttribute(IntAttribute::kTableColumnHeaderId), 3);
  // The cells of a column remain children of their rows; the column node merely lists their ids,
  // from the top row down.
  EXPECT_THAT(column0.GetIntListAttribute(IntListAttribute::kIndirectChildIds), ElementsAre(3, 6));
  // Column 1 holds only plain cells, 4 and 7, so the attribute is left out and not set to 0.
  EXPECT_FALSE(nodes[1]->data().HasIntAttribute(IntAttribute::kTableColumnHeaderId));
  EXPECT_EQ(nodes[2]->data().role, Role::kTableHeaderContainer);
  EXPECT_THAT(nodes[2]->data().GetIntListAttribute(IntListAttribute::kIndirectChildIds),
              ElementsAre(3));

  // Rebuilding replaces them, announcing the deletions first.
  recorder.log.clear();
  AXTableInfoTestPeer::UpdateExtraMacNodes(info);
  // The deletions are finished as an update of their own before the first new node is created, and
  // ids are not used again: the new nodes continue at -4. The old nodes are destroyed, so column0
  // must not be read from here on.
  EXPECT_THAT(recorder.log,
              ElementsAre("will delete -1", "will delete -2", "will delete -3", "deleted -1",
                          "deleted -2", "deleted -3", "finished 1", "created -4", "created -5",
                          "created -6", "finished 4"));
  // The recorder is declared after the tree and so is destroyed first; left registered, it would
  // be a dangling observer while the tree is torn down.
  tree->RemoveObserver(&recorder);
}

}  // namespace
}  // namespace ui

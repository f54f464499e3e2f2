/*
 * Checks tree ids, tree data and the text form of tree updates. The id tests cover identity,
 * ordering, hashing and parsing; the data test changes one field at a time; the update test uses a
 * small graph with a cycle and an unreachable node.
 */
#include "ax_base/ax_tree_id.h"

#include <set>
#include <unordered_set>

#include <gtest/gtest.h>

#include "ax_base/ax_tree_data.h"
#include "ax_base/ax_tree_update.h"

namespace ui {
namespace {

TEST(AXTreeIDTest, UnknownAndTokenIds) {
  const AXTreeID unknown;
  EXPECT_EQ(unknown.type(), ax::wirram::AXTreeIDType::kUnknown);
  EXPECT_EQ(unknown, AXTreeIDUnknown());
  EXPECT_EQ(unknown.ToString(), "");
  EXPECT_FALSE(unknown.token());

  const AXTreeID a = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b = AXTreeID::CreateNewAXTreeID();
  EXPECT_EQ(a.type(), ax::wirram::AXTreeIDType::kToken);
  EXPECT_NE(a, b);
  EXPECT_NE(a, unknown);
  EXPECT_LT(unknown, a);
  EXPECT_LT(unknown, b);
  // Token order is random from run to run, so the test asks only that one of the two comes first.
  EXPECT_TRUE(a < b || b < a);
  EXPECT_EQ(AXTreeID::FromToken(base::UnguessableToken()), unknown);

  // Four entries with `a` given twice leave three, which needs the hash and equality to agree, for
  // the unknown id as well.
  std::unordered_set<AXTreeID, AXTreeIDHash> set = {a, b, unknown, a};
  EXPECT_EQ(set.size(), 3u);
}

TEST(AXTreeIDTest, StringRoundTrip) {
  for (int i = 0; i < 8; ++i) {
    const AXTreeID id = AXTreeID::CreateNewAXTreeID();
    const std::string text = id.ToString();
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(AXTreeID::FromString(text), id);
  }
  EXPECT_EQ(AXTreeID::FromString(AXTreeIDUnknown().ToString()),
            AXTreeIDUnknown());
}

// Each entry breaks the accepted form in one way, and all of them must end as the unknown id, not
// as an error.
TEST(AXTreeIDTest, MalformedStringsGiveTheUnknownId) {
  const char* const cases[] = {
      "",
      "0123456789ABCDEF0123456789ABCDE",    // 31 digits
      "0123456789ABCDEF0123456789ABCDEF0",  // 33 digits
      "0123456789ABCDEF0123456789ABCDEG",   // not hex
      " 123456789ABCDEF0123456789ABCDEF",
      "00000000000000000000000000000000",   // the empty token
      "unknown",
  };
  for (const char* text : cases)
    EXPECT_EQ(AXTreeID::FromString(text), AXTreeIDUnknown()) << text;

  // Lower-case digits parse; the id prints in upper case.
  const AXTreeID id =
      AXTreeID::FromString("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(id.ToString(), "0123456789ABCDEF0123456789ABCDEF");
}

TEST(AXTreeDataTest, EqualityAndText) {
  AXTreeData a;
  EXPECT_EQ(a, AXTreeDataUnknown());
  EXPECT_EQ(a.ToString(), "");
  AXTreeData b = a;
  b.title = "Doc";
  b.sel_focus_affinity = ax::wirram::TextAffinity::kUpstream;
  EXPECT_NE(a, b);
  const std::string text = b.ToString();
  EXPECT_NE(text.find("title=Doc"), std::string::npos) << text;
  EXPECT_NE(text.find("sel_focus_affinity=upstream"), std::string::npos)
      << text;

  // Each entry moves a single field off its default, so a field forgotten in operator== or
  // ToString fails with its index. The anchor offset is set to 0 because its default is -1.
  const struct {
    void (*change)(AXTreeData&);
  } changes[] = {
      {[](AXTreeData& d) { d.tree_id = AXTreeID::CreateNewAXTreeID(); }},
      {[](AXTreeData& d) { d.focused_tree_id = AXTreeID::CreateNewAXTreeID(); }},
      {[](AXTreeData& d) { d.loaded = true; }},
      {[](AXTreeData& d) { d.loading_progress = 0.5f; }},
      {[](AXTreeData& d) { d.focus_id = 3; }},
      {[](AXTreeData& d) { d.sel_is_backward = true; }},
      {[](AXTreeData& d) { d.sel_anchor_offset = 0; }},
      {[](AXTreeData& d) { d.mimetype = "text/html"; }},
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    AXTreeData changed;
    changes[i].change(changed);
    EXPECT_NE(changed, AXTreeData()) << i;
    EXPECT_NE(changed.ToString(), "") << i;
  }
}

TEST(AXTreeUpdateTest, ToStringIndentsAndSurvivesCycles) {
  AXTreeUpdate update;
  update.root_id = 1;
  update.nodes.resize(4);
  update.nodes[0].id = 1;
  update.nodes[0].child_ids = {2, 3};
  update.nodes[1].id = 2;
  update.nodes[1].child_ids = {1};  // a cycle back to the root
  update.nodes[2].id = 3;
  update.nodes[3].id = 9;  // not reached from the root
  const std::string text = update.ToString();
  // The walk starts at depth 0 with node 1, and its children 2 and 3 follow at depth 1 with two
  // spaces. Node 9 is nobody's child, so it starts a walk of its own without indent.
  EXPECT_NE(text.find("\nid=1 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n  id=2 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n  id=3 "), std::string::npos) << text;
  EXPECT_NE(text.find("\nid=9 "), std::string::npos) << text;
  // The first and last match are the same place only if the child link from node 2 back to 1
  // printed nothing.
  EXPECT_EQ(text.find("id=1 "), text.rfind("id=1 "));  // printed once

  AXTreeUpdate copy = update;
  EXPECT_EQ(copy.ToString(), text);

  // A capped text is the full text's prefix, header lines and nodes alike.
  update.has_tree_data = true;
  update.tree_data.title = "a title";
  const std::string full = update.ToString();
  // Lengths 0, 1 and 20 stop within the first header line, find("id=2") stops just after that
  // node's indent, and size() - 1 drops only the last newline. The last length shows that a cap
  // beyond the end changes nothing.
  for (size_t length : {size_t{0}, size_t{1}, size_t{20}, full.find("id=2"), full.size() - 1,
                        full.size(), full.size() + 50})
    EXPECT_EQ(update.ToString(length), full.substr(0, length)) << length;
}

}  // namespace
}  // namespace ui

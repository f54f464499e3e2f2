/*
 * Checks positions, ranges and selections on small trees written as indented text, one node per
 * line with its id, role and attributes. A fixture joins a main tree to a child tree through an
 * iframe, and its tests compare results in a short form such as 4:2, so a table row reads as a
 * start, a move and an expected place. Several tests edit or destroy a tree and then query
 * positions made earlier, which must find their nodes afresh. Expected numbers are node ids and
 * text offsets, so renumbering or rewording a tree changes them. Cases that need another shape
 * build their own tree.
 */
#include "ui/accessibility/ax_node_position.h"

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ax_base/ax_tree_update.h"
#include "base/i18n/break_iterator.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/accessibility/ax_node_position_internal.h"
#include "ui/accessibility/ax_node_unittest_fixture.h"
#include "ui/accessibility/ax_range.h"
#include "ui/accessibility/ax_selection.h"

namespace ui {
namespace {

using ax::wirram::MoveDirection;
using ax::wirram::TextAffinity;
using ax::wirram::TextBoundary;
using Position = AXNodePosition::AXPositionInstance;
using test::FixtureTree;

constexpr auto kDown = TextAffinity::kDownstream;
constexpr auto kUp = TextAffinity::kUpstream;

// Text of node 11: e, combining acute accent, x, then U+1F600 as a surrogate
// pair (5 code units; grapheme boundaries at 0, 2, 3 and 5).
constexpr char kClusters[] = "e\xCC\x81x\xF0\x9F\x98\x80";

// Two paragraphs of inline text boxes (one line wraps after "Wrapped "), a
// line break, an image (an empty object), an iframe hosting a child tree, an
// ignored container and a last paragraph.
constexpr char kMainTree[] = R"(
1 rootWebArea
  2 paragraph isLineBreakingObject=true
    3 staticText name="Hello world" nameFrom=contents
      4 inlineTextBox name="Hello " nameFrom=contents nextOnLineId=5
      5 inlineTextBox name=world nameFrom=contents previousOnLineId=4 nextOnLineId=6
    6 lineBreak name="\n" nameFrom=contents previousOnLineId=5
    7 staticText name="Wrapped text" nameFrom=contents
      8 inlineTextBox name="Wrapped " nameFrom=contents
      9 inlineTextBox name=text nameFrom=contents
  10 paragraph isLineBreakingObject=true
    11 staticText name=$clusters nameFrom=contents
      12 inlineTextBox name=$clusters nameFrom=contents
    13 image name=Pic nameFrom=attribute
  14 iframe childTreeId=$child
  15 genericContainer ignored
    16 staticText name=hidden nameFrom=contents ignored
  17 paragraph isLineBreakingObject=true
    18 staticText name=End. nameFrom=contents
)";

// Shares its node ids with the main tree, so an id alone does not say which tree a position is in;
// expected strings mark this tree with a leading c.
constexpr char kChildTree[] = R"(
1 rootWebArea
  2 staticText name=Inside nameFrom=contents
    3 inlineTextBox name=Inside nameFrom=contents
)";

// Holds a host tree and a hosted tree whose link is mutual: node 14 of the main tree names the
// child's id, and the child is given the main id as its parent. Both halves are needed before
// walks pass between the trees.
class AXPositionTest : public testing::Test {
 protected:
  // Both ids are made before either tree, because each tree has to name the other. The
  // initializers run in the order in which the members are declared, so the ids must stay declared
  // ahead of main_ and child_.
  AXPositionTest()
      : main_id_(AXTreeID::CreateNewAXTreeID()),
        child_id_(AXTreeID::CreateNewAXTreeID()),
        main_(kMainTree, {{"child", child_id_.ToString()}, {"clusters", kClusters}}, main_id_),
        child_(std::make_unique<FixtureTree>(kChildTree, std::map<std::string, std::string>{},
                                             child_id_, main_id_)) {}

  // Makes no check on the offset, so tests can also build positions outside the text, such as 4:7
  // or 4:-1.
  Position Text(int32_t id, int offset, TextAffinity affinity = kDown) const {
    return AXNodePosition::CreateTextPosition(*main_.Node(id), offset, affinity);
  }
  Position Tree(int32_t id, int index) const {
    return AXNodePosition::CreateTreePosition(*main_.Node(id), index);
  }

  // "4:2" for a text position (u when upstream), "4/t1" for a tree
  // position, a "c" prefix in the child tree, "null" for null.
  std::string Describe(const Position& position) const {
    // Has to come first: a position whose node has gone reads as null too, although its stored ids
    // and offset are still there.
    if (position->IsNullPosition())
      return "null";
    // The comparison is with the child tree alone; a position in any other tree prints without a
    // prefix.
    std::string result = position->tree_id() == child_id_ ? "c" : "";
    result += std::to_string(position->anchor_id());
    if (position->IsTreePosition())
      return result + "/t" + std::to_string(position->child_index());
    result += ":" + std::to_string(position->text_offset());
    return position->affinity() == kUp ? result + "u" : result;
  }

  AXTreeID main_id_;
  AXTreeID child_id_;
  FixtureTree main_;
  // Held by pointer so that a test can destroy the child tree and later build a new one under the
  // same id while main_ lives on.
  std::unique_ptr<FixtureTree> child_;
};

TEST_F(AXPositionTest, CreationValidityAndPrintedForms) {
  Position null = AXNodePosition::CreateNullPosition();
  EXPECT_TRUE(null->IsNullPosition());
  // A position made as null counts as valid, unlike one that turned null because its anchor
  // vanished.
  EXPECT_TRUE(null->IsValid());
  EXPECT_EQ(null->ToString(), "NullPosition");
  EXPECT_EQ(null->MaxTextOffset(), -1);

  // On a leaf the start is the special index before the text, since index 0 equals its child count
  // and means after the text. On paragraph 2 the start is 0 and the end is 3, its number of
  // children.
  Position leaf_start = AXNodePosition::CreateTreePositionAtStartOfAnchor(*main_.Node(4));
  EXPECT_EQ(leaf_start->child_index(), AXNodePosition::BEFORE_TEXT);
  EXPECT_EQ(leaf_start->ToString(), "TreePosition tree_id=" + main_id_.ToString() +
                                        " anchor_id=4 child_index=before_text");
  EXPECT_EQ(AXNodePosition::CreateTreePositionAtStartOfAnchor(*main_.Node(2))->child_index(), 0);
  EXPECT_EQ(AXNodePosition::CreateTreePositionAtEndOfAnchor(*main_.Node(2))->child_index(), 3);

  EXPECT_EQ(Text(4, 1)->ToString(),
            "TextPosition anchor_id=4 text_offset=1 affinity=downstream annotated_text=H<e>llo ");
  // At the end of the text there is no character to mark, so the brackets stay empty.
  EXPECT_EQ(Text(4, 6)->ToString(),
            "TextPosition anchor_id=4 text_offset=6 affinity=downstream annotated_text=Hello <>");
  // A surrogate pair is annotated whole.
  EXPECT_EQ(Text(12, 3)->ToString(),
            std::string("TextPosition anchor_id=12 text_offset=3 affinity=downstream "
                        "annotated_text=e\xCC\x81x<\xF0\x9F\x98\x80>"));

  struct Case {
    Position position;
    bool valid;
  };
  // The end counts as a valid place: index 3 in paragraph 2 with its three children, offset 6 in
  // the six characters of node 4. Leaf 4 accepts -1 and 0 as tree indexes. Image 13 has a text of
  // one object character, so offset 1 is its last valid one.
  Case cases[] = {
      {Tree(2, 0), true},  {Tree(2, 3), true},   {Tree(2, 4), false}, {Tree(2, -1), false},
      {Tree(4, -1), true}, {Tree(4, 0), true},   {Tree(4, 1), false}, {Text(4, 0), true},
      {Text(4, 6), true},  {Text(4, 7), false},  {Text(4, -1), false}, {Text(13, 1), true},
      {Text(13, 2), false}};
  for (const Case& c : cases)
    EXPECT_EQ(c.position->IsValid(), c.valid) << c.position->ToString();
}

TEST_F(AXPositionTest, CreatePositionPicksTextOrTreeByAnchor) {
  // The number is read as a text offset or as a child index depending on the anchor. Node 4 is a
  // text leaf and turns -1 into offset 0, image 13 also takes an offset and keeps the affinity,
  // and paragraph 2, which has children, takes index 2.
  EXPECT_EQ(Describe(AXNodePosition::CreatePosition(*main_.Node(4), -1)), "4:0");
  EXPECT_EQ(Describe(AXNodePosition::CreatePosition(*main_.Node(13), 1, kUp)), "13:1u");
  EXPECT_EQ(Describe(AXNodePosition::CreatePosition(*main_.Node(2), 2)), "2/t2");
}

TEST_F(AXPositionTest, TextModel) {
  // Paragraph 2: "Hello world" "\n" "Wrapped text"; paragraph 10: five code
  // units and one object character; the root holds four object characters.
  EXPECT_EQ(Text(2, 0)->MaxTextOffset(), 24);
  EXPECT_EQ(Text(10, 0)->MaxTextOffset(), 6);
  EXPECT_EQ(Text(10, 0)->GetText(), base::UTF8ToUTF16(kClusters) + u"\uFFFC");
  // Paragraphs 2, 10 and 17 and iframe 14 each show as one object character in the root. The
  // ignored container 15 and its ignored text add nothing.
  EXPECT_EQ(Text(1, 0)->MaxTextOffset(), 4);
  EXPECT_EQ(Text(13, 0)->GetText(), u"\uFFFC");
  {
    // The behaviour is a global that changes for the length of this block. Without object
    // characters the image has no text, so paragraph 10 shrinks from 6 to the 5 code units of node
    // 11. The check after the block makes sure that the old value is back for later tests.
    ScopedAXEmbeddedObjectBehaviorSetter suppress(AXEmbeddedObjectBehavior::kSuppressCharacter);
    EXPECT_EQ(Text(10, 0)->MaxTextOffset(), 5);
    EXPECT_EQ(Text(13, 0)->MaxTextOffset(), 0);
  }
  EXPECT_EQ(g_ax_embedded_object_behavior, AXEmbeddedObjectBehavior::kExposeCharacterForHypertext);
}

TEST_F(AXPositionTest, TreeAndTextConversions) {
  struct Case {
    Position position;
    std::string tree;
    std::string text;
    std::string leaf_text;
    std::string leaf_tree;
  };
  // Each row gives the start and then the same place as a tree position, a text position, a leaf
  // text position and a leaf tree position. Turning text into a tree index loses detail: 4:0 and
  // 4:1 both become 4/t-1, because a leaf index can tell just before the end from at the end.
  Case cases[] = {
      // Leaf: -1 until the end, then the child count.
      {Text(4, 0), "4/t-1", "4:0", "4:0", "4/t-1"},
      {Text(4, 1), "4/t-1", "4:1", "4:1", "4/t-1"},
      {Text(4, 6), "4/t0", "4:6", "4:6", "4/t0"},
      // Between two boxes: downstream goes to the second, upstream stays in
      // the first, and the leaf is downstream in both cases.
      {Text(3, 6), "3/t1", "3:6", "5:0", "5/t-1"},
      {Text(3, 6, kUp), "3/t0", "3:6u", "4:6", "4/t0"},
      // After the object character of the parent's last child: the end of
      // the object's own text; after one followed by another child: that
      // child's start.
      {Text(10, 6), "10/t2", "10:6", "13:1", "13/t0"},
      {Text(1, 1), "1/t1", "1:1", "12:0", "12/t-1"},
      // Tree positions: text offsets sum the lengths before the index.
      {Tree(2, 1), "2/t1", "2:11", "6:0", "6/t-1"},
      {Tree(2, 3), "2/t3", "2:24", "9:4", "9/t0"},
      {Tree(10, 1), "10/t1", "10:5", "13:0", "13/t-1"},
      // Into the child tree through the iframe.
      {Tree(14, 0), "14/t0", "14:0", "c3:0", "c3/t-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position->ToString());
    EXPECT_EQ(Describe(c.position->AsTreePosition()), c.tree);
    EXPECT_EQ(Describe(c.position->AsTextPosition()), c.text);
    EXPECT_EQ(Describe(c.position->AsLeafTextPosition()), c.leaf_text);
    EXPECT_EQ(Describe(c.position->AsLeafTreePosition()), c.leaf_tree);
  }
}

TEST_F(AXPositionTest, ParentChildAndAncestors) {
  // Box 5 starts after the 6 characters of "Hello " in node 3, so its offset 2 becomes 6 + 2 = 8.
  EXPECT_EQ(Describe(Text(5, 2)->CreateParentPosition(MoveDirection::kForward)), "3:8");
  // Adding those 6 characters to the largest int would overflow, so the sum has to stay at the
  // maximum.
  EXPECT_EQ(Text(5, std::numeric_limits<int>::max())
                ->CreateParentPosition(MoveDirection::kForward)
                ->text_offset(),
            std::numeric_limits<int>::max());
  // Inside an object its parent sees one character: forward lands after it,
  // backward before it, no direction nowhere.
  EXPECT_EQ(Describe(Text(13, 1)->CreateParentPosition(MoveDirection::kBackward)), "10:6");
  // Backward from the start of the image gives the offset before its object character, 5, the
  // length of the text in front. From the image's end, as in the check above, even a backward
  // climb gives 6.
  EXPECT_EQ(Describe(Text(13, 0)->CreateParentPosition(MoveDirection::kBackward)), "10:5");
  // Forward from inside an object: after its character in the parent.
  EXPECT_EQ(Describe(Tree(2, 1)->CreateParentPosition(MoveDirection::kForward)), "1/t1");
  EXPECT_EQ(Describe(Tree(2, 1)->CreateParentPosition(MoveDirection::kBackward)), "1/t0");
  // Index 3 is the end of paragraph 2, so the climb lands after the paragraph even when it goes
  // backward; index 1 lies in its middle and lands before it.
  EXPECT_EQ(Describe(Tree(2, 3)->CreateParentPosition(MoveDirection::kBackward)), "1/t1");
  // Paragraph 2 is one object to its parent, so a place in its middle has no exact match there.
  // Without a direction to choose a side, the climb gives null.
  EXPECT_EQ(Describe(Tree(2, 1)->CreateParentPosition(MoveDirection::kNone)), "null");
  EXPECT_EQ(Describe(Tree(1, 0)->CreateParentPosition(MoveDirection::kForward)), "null");
  EXPECT_EQ(Describe(Text(2, 0)->CreateChildPositionAt(2)), "7:0");
  EXPECT_EQ(Describe(Tree(2, 0)->CreateChildPositionAt(0)), "3/t0");
  // Index 3 is a valid place in paragraph 2 but names no child, so no child position can be made
  // from it.
  EXPECT_EQ(Describe(Tree(2, 0)->CreateChildPositionAt(3)), "null");
  EXPECT_EQ(Describe(Text(4, 0)->CreateChildPositionAt(0)), "null");

  // The child tree's root climbs to the iframe, and on to the main root.
  Position inside =
      AXNodePosition::CreateTextPosition(*child_->Node(3), 2, TextAffinity::kDownstream);
  // To the iframe the child document is one object character, so a place inside it becomes offset
  // 1 going forward. The climb to the main root goes backward and gives 2, the two object
  // characters of paragraphs 2 and 10 in front of the iframe.
  EXPECT_EQ(Describe(inside->CreateAncestorPosition(main_.Node(14), MoveDirection::kForward)),
            "14:1");
  EXPECT_EQ(Describe(inside->CreateAncestorPosition(main_.Node(1), MoveDirection::kBackward)),
            "1:2");
  // Ancestors are compared across the host link: a node of the child tree and a node of the main
  // tree meet at the main root.
  EXPECT_EQ(inside->LowestCommonAnchor(*Text(4, 0)), main_.Node(1));
  EXPECT_EQ(Text(4, 0)->LowestCommonAnchor(*Text(9, 1)), main_.Node(2));
  EXPECT_EQ(Text(4, 0)->LowestCommonAnchor(*AXNodePosition::CreateNullPosition()), nullptr);
}

TEST_F(AXPositionTest, LeafWalksCrossIntoChildTreesBothWays) {
  // Ignored leaf 16 is listed, since plain leaf walks do not skip ignored nodes. Iframe 14 is
  // absent because the walk goes into its child tree and reports c3 in its place.
  const std::vector<std::string> expected = {"4:0", "5:0",  "6:0",  "8:0",  "9:0",
                                             "12:0", "13:0", "c3:0", "16:0", "18:0"};
  std::vector<std::string> forward;
  for (Position p = Text(1, 0)->AsLeafTextPosition(); !p->IsNullPosition();
       p = p->CreateNextLeafTextPosition()) {
    forward.push_back(Describe(p));
  }
  EXPECT_EQ(forward, expected);
  std::vector<std::string> backward;
  // Results are put at the front, so the backward walk gives a list in document order that can be
  // compared with the same expected one.
  for (Position p = Text(18, 2); !p->IsNullPosition(); p = p->CreatePreviousLeafTextPosition())
    backward.insert(backward.begin(), Describe(p->AsLeafTextPosition()));
  // The walk back starts inside the last leaf, which it lists at its offset.
  backward.back() = "18:0";
  EXPECT_EQ(backward, expected);

  // Node 18 is a leaf, and neither it nor its parent 17 has a following sibling, so the climb
  // passes the root and gives null.
  EXPECT_EQ(Describe(Text(18, 0)->CreateNextAnchorPosition()), "null");
  EXPECT_EQ(Describe(Tree(3, 0)->CreatePreviousAnchorPosition()), "2/t0");
  // A text position on a non-leaf goes to its own leaf first.
  EXPECT_EQ(Describe(Text(3, 7)->CreateNextLeafTextPosition()), "5:1");
  // Coming from the image, the next text lies inside the iframe. Entering the child document is
  // allowed because the step down starts at an iframe.
  EXPECT_EQ(Describe(Text(13, 1)->CreateNextPositionAtAnchorWithText()), "c3:0");
  // Going backward lands at the end of the leaf, 9:4, next to the text that was left.
  EXPECT_EQ(Describe(Text(12, 0)->CreatePreviousPositionAtAnchorWithText()), "9:4");

  EXPECT_EQ(Describe(Text(9, 1)->CreatePositionAtStartOfContent()), "1:0");
  // The start stays on the root, but the end is resolved down to the last leaf, hence 18:4 and not
  // an offset in node 1.
  EXPECT_EQ(Describe(Text(9, 1)->CreatePositionAtEndOfContent()), "18:4");
  Position inside = AXNodePosition::CreateTreePositionAtStartOfAnchor(*child_->Node(3));
  // The child tree's document nests in the main one: the content is the
  // outer document.
  EXPECT_EQ(Describe(inside->CreatePositionAtStartOfContent()), "1/t0");
  // The tree's start stops at the root of the child tree, while the start of the content above
  // went on through the iframe.
  EXPECT_EQ(Describe(inside->CreatePositionAtStartOfAXTree()), "c1/t0");
  // Offset 0 of the first leaf equals offset 0 of the root in a comparison, so a leaf can be at
  // the start of the content.
  EXPECT_TRUE(Text(4, 0)->AtStartOfContent());
  EXPECT_TRUE(Text(18, 4)->AtEndOfContent());
  EXPECT_FALSE(Text(18, 3)->AtEndOfContent());
}

// A position keeps ids and an offset and looks its node up when asked. Removing the node or the
// tree makes it null without touching it, and a tree that returns under the same id brings it
// back.
TEST_F(AXPositionTest, VanishedAnchorIsNull) {
  Position end = Text(18, 2);
  const std::string printed = end->ToString();
  // The update gives paragraph 17 no children, which removes node 18 from the tree.
  ASSERT_TRUE(main_.Apply("17 paragraph isLineBreakingObject=true"));
  EXPECT_TRUE(end->IsNullPosition());
  EXPECT_FALSE(end->IsValid());
  // The stored fields still print, but the annotated text is left out, as there is no node to read
  // it from.
  EXPECT_EQ(end->ToString(), "TextPosition anchor_id=18 text_offset=2 affinity=downstream");
  EXPECT_EQ(Describe(end->CreateNextCharacterPosition(
                AXMovementOptions(AXBoundaryBehavior::kCrossBoundary,
                                  AXBoundaryDetection::kDontCheckInitialPosition))),
            "null");
  EXPECT_NE(printed, end->ToString());

  // A tree whose manager goes away takes its positions with it, and the
  // host then has no child.
  Position inside = AXNodePosition::CreateTreePositionAtStartOfAnchor(*child_->Node(3));
  ASSERT_EQ(inside->GetAnchor(), child_->Node(3));
  child_.reset();
  EXPECT_TRUE(inside->IsNullPosition());
  // With no child tree behind it, the iframe is itself a leaf, so the descent ends at 14:0 where
  // it gave c3:0 before.
  EXPECT_EQ(Describe(Tree(14, 0)->AsLeafTextPosition()), "14:0");
  EXPECT_EQ(Describe(Text(13, 1)->CreateNextLeafTextPosition()), "14:0");

  // A new manager under the same tree id serves the same position.
  child_ = std::make_unique<FixtureTree>(kChildTree, std::map<std::string, std::string>{},
                                         child_id_, main_id_);
  EXPECT_EQ(inside->GetAnchor(), child_->Node(3));
  EXPECT_EQ(Describe(Text(13, 1)->CreateNextLeafTextPosition()), "c3:0");
}

// Walks follow the host links as updates change them, also after the same
// walk was made under the old links.
TEST_F(AXPositionTest, HostLinksFollowUpdates) {
  const Position before_host = Text(13, 1);
  const Position child_root = AXNodePosition::CreateTreePositionAtStartOfAnchor(*child_->Node(1));
  // Queries the link from both sides: down from the leaf before the iframe, and up from the
  // child's root. The same two position objects are used each time, so a link remembered from an
  // earlier call would show up as a wrong string.
  auto walk = [&] {
    return Describe(before_host->CreateNextLeafTextPosition()) + " " +
           Describe(child_root->CreateParentPosition(MoveDirection::kBackward));
  };
  ASSERT_EQ(walk(), "c3:0 14/t0");
  // The host stops naming the child tree, then names it again.
  ASSERT_TRUE(main_.Apply("14 iframe"));
  EXPECT_EQ(walk(), "14:0 null");
  // The line holds a placeholder for the child's id, so the update is built with a substitution
  // and given its root id here before it goes to the tree directly.
  AXTreeUpdate rename = test::FixtureUpdate("14 iframe childTreeId=$child",
                                            {{"child", child_id_.ToString()}});
  rename.root_id = 1;
  ASSERT_TRUE(main_.tree().Unserialize(rename));
  EXPECT_EQ(walk(), "c3:0 14/t0");
  // The child tree names another parent: the link is no longer mutual.
  AXTreeUpdate reparent;
  reparent.has_tree_data = true;
  // Starts from the child's present data, so the tree id stays and just the parent id changes.
  reparent.tree_data = child_->tree().data();
  // The iframe still names the child tree, but the child now names a fresh id as its parent. One
  // half of the link is not enough, so the iframe becomes a leaf again and the child's root has no
  // parent.
  reparent.tree_data.parent_tree_id = AXTreeID::CreateNewAXTreeID();
  reparent.root_id = 1;
  ASSERT_TRUE(child_->tree().Unserialize(reparent));
  EXPECT_EQ(walk(), "14:0 null");
}

// The text has character boundaries at 0, 2, 3 and 5. Offset 1 sits between the letter and its
// accent and offset 4 inside the surrogate pair; both have to snap outward, to 0 or 2 and to 3 or
// 5.
TEST_F(AXPositionTest, GraphemeClustersAreNeverSplit) {
  struct Case {
    // The fields before and after are the nearest boundaries at or around the offset; next and
    // previous are full character moves, which always leave a boundary they start on. At offset 2,
    // before and after are both 2, while the moves go to 3 and 0.
    int offset;
    int before;
    int after;
    std::string next;
    std::string previous;
  };
  const Case cases[] = {
      // At the start of a paragraph the character before is the break.
      {0, 0, 0, "12:2", "9:4"},   {1, 0, 2, "12:2", "12:0"}, {2, 2, 2, "12:3", "12:0"},
      {3, 3, 3, "12:5", "12:2"},  {4, 3, 5, "12:5", "12:3"},
  };
  const AXMovementOptions cross(AXBoundaryBehavior::kCrossBoundary,
                                AXBoundaryDetection::kDontCheckInitialPosition);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(Text(12, c.offset)->AsLeafTextPositionBeforeCharacter()->text_offset(), c.before);
    EXPECT_EQ(Text(12, c.offset)->AsLeafTextPositionAfterCharacter()->text_offset(), c.after);
    EXPECT_EQ(Describe(Text(12, c.offset)->CreateNextCharacterPosition(cross)), c.next);
    EXPECT_EQ(Describe(Text(12, c.offset)->CreatePreviousCharacterPosition(cross)), c.previous);
  }
  // Inside the static text the move stays on its anchor.
  EXPECT_EQ(Describe(Text(11, 3)->CreateNextCharacterPosition(cross)), "11:5");
}

// The boundaries answered from the text alone agree with the break iterator,
// and ASCII text other than CR LF needs no iterator.
TEST(AXPositionGraphemeTest, KnownBoundariesAgreeWithTheIterator) {
  // Mixes plain ASCII, line ends, control characters, combining marks, surrogate pairs, an object
  // character, Hangul, flags and joined sequences, so that both rules that can be settled from
  // neighbouring characters and those that need the iterator are met.
  const std::u16string texts[] = {
      u"",          u"a",           u"Word. bc \n",     u"a\r\nb",      u"\r\r\n\n",
      u"\x01\x7f\t", u"e\u0301x",     u"a\U0001F600b",   u"x\uFFFC y",   u"\uD55C\uAD6D",
      u"\U0001F1E9\U0001F1EA!", u"#\uFE0F\u20E3", u"a\u200Db", u"\u0915\u094D\u0937",
  };
  for (const std::u16string& text : texts) {
    base::i18n::BreakIterator iterator(text, base::i18n::BreakIterator::BREAK_CHARACTER);
    ASSERT_TRUE(iterator.Init());
    bool ascii = true;
    for (char16_t c : text)
      ascii = ascii && c < 0x80;
    // Runs one past the end on purpose, so that an offset outside the text is compared with the
    // iterator as well.
    for (size_t offset = 0; offset <= text.size() + 1; ++offset) {
      SCOPED_TRACE(base::UTF16ToUTF8(text) + " at " + std::to_string(offset));
      // No value means that the text around the offset does not settle the question. That is
      // accepted for other scripts, but a value that is given must match the iterator.
      const std::optional<bool> known = internal::KnownGraphemeBoundary(text, offset);
      if (known) {
        EXPECT_EQ(*known, iterator.IsGraphemeBoundary(offset));
      }
      // Between CR and LF an undecided answer is accepted, so this place is exempt from the rule
      // that ASCII is decided without the iterator.
      const bool crlf = offset > 0 && offset < text.size() && text[offset - 1] == u'\r' &&
                        text[offset] == u'\n';
      if (ascii && !crlf) {
        EXPECT_TRUE(known);
      }
    }
  }
}

TEST_F(AXPositionTest, CharacterMovesAtEdges) {
  // The three rules differ at the edge of a leaf: crossing goes on and gives null past the
  // content, stopping at the anchor stays in the leaf, and stopping at the last anchor goes on but
  // halts at the edge of the content. In all three the start itself is not accepted as the answer.
  const AXMovementOptions cross(AXBoundaryBehavior::kCrossBoundary,
                                AXBoundaryDetection::kDontCheckInitialPosition);
  const AXMovementOptions stop(AXBoundaryBehavior::kStopAtAnchorBoundary,
                               AXBoundaryDetection::kDontCheckInitialPosition);
  const AXMovementOptions last(AXBoundaryBehavior::kStopAtLastAnchorBoundary,
                               AXBoundaryDetection::kDontCheckInitialPosition);
  EXPECT_EQ(Describe(Text(4, 6)->CreateNextCharacterPosition(stop)), "4:6");
  // The end of box 4 and the start of box 5 are one place on the same line, so the move has to
  // pass the "w" and ends at 5:1, not 5:0.
  EXPECT_EQ(Describe(Text(4, 6)->CreateNextCharacterPosition(cross)), "5:1");
  EXPECT_EQ(Describe(Text(4, 0)->CreatePreviousCharacterPosition(cross)), "null");
  EXPECT_EQ(Describe(Text(4, 0)->CreatePreviousCharacterPosition(last)), "4:0");
  EXPECT_EQ(Describe(Text(18, 4)->CreateNextCharacterPosition(cross)), "null");
  EXPECT_EQ(Describe(Text(18, 4)->CreateNextCharacterPosition(last)), "18:4");
  // A paragraph break that is not in the text is a character of its own:
  // from the end of "text" the next stop is the start of the next paragraph.
  EXPECT_TRUE(Text(9, 4)->IsFollowedByGeneratedNewline());
  // Here the line break in node 6 supplies the newline as real text, so none is generated.
  EXPECT_FALSE(Text(5, 5)->IsFollowedByGeneratedNewline());
  EXPECT_TRUE(Text(12, 0)->IsPrecededByGeneratedNewline());
  EXPECT_EQ(Describe(Text(9, 4)->CreateNextCharacterPosition(cross)), "12:0");
  // Tree positions move as tree positions.
  EXPECT_EQ(Describe(Tree(2, 0)->CreateNextCharacterPosition(cross)), "2/t0");
  EXPECT_EQ(Describe(Tree(4, -1)->CreateNextCharacterPosition(cross)), "4/t-1");
}

TEST_F(AXPositionTest, BoundaryPredicates) {
  EXPECT_TRUE(Text(4, 0)->AtStartOfWord());
  EXPECT_FALSE(Text(4, 1)->AtStartOfWord());
  // The word ends before the space: offset 5 of "Hello ", not 6.
  EXPECT_TRUE(Text(4, 5)->AtEndOfWord());
  // Offset 6 on the static text is the start of "world" in the second box, so word starts are also
  // found through a parent anchor.
  EXPECT_TRUE(Text(3, 6)->AtStartOfWord());
  EXPECT_FALSE(Text(16, 0)->IsNullPosition());
  // An object is one word of one character.
  EXPECT_TRUE(Text(13, 0)->AtStartOfWord());
  EXPECT_TRUE(Text(13, 1)->AtEndOfWord());

  struct Case {
    Position position;
    bool line_start, line_end, paragraph_start, paragraph_end;
  };
  // The four flags are line start, line end, paragraph start and paragraph end. Boxes 4 and 5 are
  // linked as one line, so the edge between them is no boundary; 8 and 9 are not linked, so the
  // line wraps there while the paragraph goes on.
  Case cases[] = {
      {Text(4, 0), true, false, true, false},
      {Text(4, 3), false, false, false, false},
      // Same line: the end of one box is no line end.
      {Text(4, 6), false, false, false, false},
      {Text(5, 0), false, false, false, false},
      // The line ends before the line break, which is white space.
      {Text(5, 5), false, true, false, true},
      {Text(6, 0), false, true, false, false},
      {Text(8, 0), true, false, true, false},
      // The line wraps after "Wrapped ".
      {Text(8, 8), false, true, false, false},
      {Text(9, 0), true, false, false, false},
      {Text(9, 4), false, true, false, true},
      {Text(12, 0), true, false, true, false},
      {Text(18, 4), false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position->ToString());
    EXPECT_EQ(c.position->AtStartOfLine(), c.line_start);
    EXPECT_EQ(c.position->AtEndOfLine(), c.line_end);
    EXPECT_EQ(c.position->AtStartOfParagraph(), c.paragraph_start);
    EXPECT_EQ(c.position->AtEndOfParagraph(), c.paragraph_end);
  }
  EXPECT_TRUE(Text(6, 0)->IsPointingToLineBreak());
  EXPECT_TRUE(Text(6, 0)->IsInWhiteSpace());
  EXPECT_FALSE(Text(4, 0)->IsInWhiteSpace());
}

TEST_F(AXPositionTest, MovesByBoundaryUnderEachStopRule) {
  // With the initial position checked, a start that is already on the wanted boundary is the
  // answer. The variant cross_moving has to leave it: from 5:0, a word start, it goes past the
  // line break to 8:0.
  const AXMovementOptions cross(AXBoundaryBehavior::kCrossBoundary,
                                AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions stop(AXBoundaryBehavior::kStopAtAnchorBoundary,
                               AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions last(AXBoundaryBehavior::kStopAtLastAnchorBoundary,
                               AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions cross_moving(AXBoundaryBehavior::kCrossBoundary,
                                       AXBoundaryDetection::kDontCheckInitialPosition);
  struct Case {
    Position from;
    TextBoundary boundary;
    MoveDirection direction;
    AXMovementOptions options;
    std::string expected;
  };
  // Rows that differ in nothing but the stop rule stand together. From 4:1 the next word start
  // lies in another leaf, so stopping at the anchor gives that leaf's end, 4:6, and the other two
  // rules give 5:0. From 18:1 there is none left, and just the crossing rule gives null.
  constexpr auto kForward = MoveDirection::kForward;
  constexpr auto kBackward = MoveDirection::kBackward;
  Case cases[] = {
      // Out of the last word of an anchor followed by another leaf.
      {Text(4, 1), TextBoundary::kWordStart, kForward, cross, "5:0"},
      {Text(4, 1), TextBoundary::kWordStart, kForward, last, "5:0"},
      {Text(4, 1), TextBoundary::kWordStart, kForward, stop, "4:6"},
      // Out of the last word of the content.
      {Text(18, 1), TextBoundary::kWordStart, kForward, cross, "null"},
      {Text(18, 1), TextBoundary::kWordStart, kForward, last, "18:4"},
      {Text(18, 1), TextBoundary::kWordStart, kForward, stop, "18:4"},
      // Already on a word start: stays unless the first step is forced.
      {Text(5, 0), TextBoundary::kWordStart, kForward, cross, "5:0"},
      {Text(5, 0), TextBoundary::kWordStart, kForward, cross_moving, "8:0"},
      {Text(5, 3), TextBoundary::kWordStart, kBackward, cross, "5:0"},
      {Text(5, 3), TextBoundary::kWordEnd, kForward, cross, "5:5"},
      {Text(5, 0), TextBoundary::kWordEnd, kBackward, cross_moving, "4:5"},
      // Word start or end: forward to an end, backward to a start.
      {Text(8, 2), TextBoundary::kWordStartOrEnd, kForward, cross, "8:7"},
      {Text(8, 2), TextBoundary::kWordStartOrEnd, kBackward, cross, "8:0"},
      // From a non-leaf anchor the result climbs back to it.
      {Text(3, 1), TextBoundary::kWordStart, kForward, cross, "3:6"},
      // Lines.
      {Text(4, 2), TextBoundary::kLineStart, kForward, cross, "8:0"},
      {Text(8, 2), TextBoundary::kLineEnd, kForward, cross, "8:8"},
      {Text(9, 2), TextBoundary::kLineStart, kBackward, cross, "9:0"},
      {Text(9, 2), TextBoundary::kLineStartOrEnd, kForward, cross, "9:4"},
      {Text(9, 2), TextBoundary::kLineStartOrEnd, kBackward, cross, "9:0"},
      // An end move that lands inside an anchor where a new line begins is
      // upstream.
      {Text(7, 2), TextBoundary::kLineEnd, kForward, cross, "7:8u"},
      {Text(7, 2), TextBoundary::kLineStart, kForward, cross, "7:8"},
      // Paragraphs.
      {Text(5, 2), TextBoundary::kParagraphStart, kForward, cross, "8:0"},
      {Text(9, 1), TextBoundary::kParagraphStart, kBackward, cross, "8:0"},
      {Text(8, 1), TextBoundary::kParagraphEnd, kForward, cross, "9:4"},
      {Text(12, 1), TextBoundary::kParagraphStart, kBackward, stop, "12:0"},
      // Object and web page ignore the options.
      {Text(5, 2), TextBoundary::kObject, kForward, cross, "5:5"},
      {Text(5, 2), TextBoundary::kWebPage, kForward, stop, "18:4"},
      {Text(5, 2), TextBoundary::kWebPage, kBackward, stop, "1:0"},
      // No direction, no unit.
      {Text(5, 2), TextBoundary::kWordStart, MoveDirection::kNone, cross, "null"},
      {Text(5, 2), TextBoundary::kNone, kForward, cross, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->ToString() + " boundary " +
                 std::to_string(static_cast<int>(c.boundary)) + " direction " +
                 std::to_string(static_cast<int>(c.direction)));
    // The strings carry the anchor as well as the offset, so a result that is right in place but
    // left on the wrong node fails too.
    EXPECT_EQ(Describe(c.from->CreatePositionAtTextBoundary(c.boundary, c.direction, c.options)),
              c.expected);
  }
}

// Sentences come from each leaf's own offsets; a move that runs out of them
// continues in the next leaf, or stops as the rule says.
TEST(AXPositionSentenceTest, SentenceMovesUnderEachStopRule) {
  // The first leaf has 10 characters with sentences starting at 0 and 5; the second holds one
  // sentence of 6.
  FixtureTree tree(R"(
1 rootWebArea
  2 paragraph isLineBreakingObject=true
    3 staticText name="One. Two. " nameFrom=contents
      4 inlineTextBox name="One. Two. " nameFrom=contents
    5 staticText name=Three. nameFrom=contents
      6 inlineTextBox name=Three. nameFrom=contents
)");
  auto at = [&](int32_t id, int offset) {
    return AXNodePosition::CreateTextPosition(*tree.Node(id), offset, kDown);
  };
  // The fixture's own describing method is not available in a plain test, and affinity plays no
  // part here, so a shorter form does.
  auto describe = [](const Position& position) -> std::string {
    if (position->IsNullPosition())
      return "null";
    return std::to_string(position->anchor_id()) + ":" + std::to_string(position->text_offset());
  };
  const AXMovementOptions cross(AXBoundaryBehavior::kCrossBoundary,
                                AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions stop(AXBoundaryBehavior::kStopAtAnchorBoundary,
                               AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions last(AXBoundaryBehavior::kStopAtLastAnchorBoundary,
                               AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions cross_moving(AXBoundaryBehavior::kCrossBoundary,
                                       AXBoundaryDetection::kDontCheckInitialPosition);
  EXPECT_TRUE(at(4, 5)->AtStartOfSentence());
  // Offset 6 is one character into "Two.", so it is no start.
  EXPECT_FALSE(at(4, 6)->AtStartOfSentence());
  EXPECT_TRUE(at(6, 6)->AtEndOfSentence());
  struct Case {
    int32_t id;
    int offset;
    TextBoundary boundary;
    MoveDirection direction;
    AXMovementOptions options;
    std::string expected;
  };
  constexpr auto kForward = MoveDirection::kForward;
  constexpr auto kBackward = MoveDirection::kBackward;
  // A sentence end takes in the space behind it: from 4:1 the end of "One. " is 4:5, the same
  // offset at which "Two. " starts. Likewise the end before "Three." is 4:10, after the trailing
  // space.
  const Case cases[] = {
      {4, 1, TextBoundary::kSentenceStart, kForward, cross, "4:5"},
      {4, 5, TextBoundary::kSentenceStart, kForward, cross, "4:5"},
      {4, 5, TextBoundary::kSentenceStart, kForward, cross_moving, "6:0"},
      // Past the last start of the leaf: the next leaf, or this leaf's end.
      {4, 6, TextBoundary::kSentenceStart, kForward, cross, "6:0"},
      {4, 6, TextBoundary::kSentenceStart, kForward, stop, "4:10"},
      {4, 6, TextBoundary::kSentenceStart, kForward, last, "6:0"},
      // Out of the content.
      {6, 2, TextBoundary::kSentenceStart, kForward, cross, "null"},
      {6, 2, TextBoundary::kSentenceStart, kForward, stop, "6:6"},
      {6, 2, TextBoundary::kSentenceStart, kForward, last, "6:6"},
      {6, 2, TextBoundary::kSentenceStart, kBackward, cross, "6:0"},
      {4, 7, TextBoundary::kSentenceStart, kBackward, cross, "4:5"},
      {4, 1, TextBoundary::kSentenceEnd, kForward, cross, "4:5"},
      {6, 2, TextBoundary::kSentenceEnd, kForward, cross, "6:6"},
      {6, 2, TextBoundary::kSentenceEnd, kBackward, cross, "4:10"},
      {6, 2, TextBoundary::kSentenceStartOrEnd, kForward, cross, "6:6"},
      {6, 2, TextBoundary::kSentenceStartOrEnd, kBackward, cross, "6:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + ":" + std::to_string(c.offset) + " boundary " +
                 std::to_string(static_cast<int>(c.boundary)) + " direction " +
                 std::to_string(static_cast<int>(c.direction)));
    EXPECT_EQ(describe(at(c.id, c.offset)->CreatePositionAtTextBoundary(c.boundary, c.direction,
                                                                       c.options)),
              c.expected);
  }
}

TEST_F(AXPositionTest, ComparisonAcrossLeavesAndLineWraps) {
  struct Case {
    Position a;
    Position b;
    // No value stands for a pair that cannot be ordered, which is different from 0, an equal pair.
    std::optional<int> sign;
  };
  // At one offset an upstream position comes before a downstream one. Different anchors can be
  // equal when they name the same place, such as 4:6 and 5:0, or index 1 of paragraph 2 and the
  // start of the line break.
  Case cases[] = {
      {Text(4, 2), Text(4, 2), 0},
      {Text(4, 2, kUp), Text(4, 2), -1},
      {Text(4, 2), Text(4, 2, kUp), 1},
      {Text(4, 5), Text(5, 0), -1},
      {Text(9, 0), Text(5, 4), 1},
      // The end of a box and the start of the next on the same line.
      {Text(4, 6), Text(5, 0), 0},
      // Across a wrap the end of the first line comes first.
      {Text(8, 8), Text(9, 0), -1},
      {Text(3, 6), Text(5, 0), 0},
      {Tree(2, 1), Tree(2, 2), -1},
      {Tree(2, 1), Text(6, 0), 0},
      {Text(13, 1), Text(12, 5), 1},
      {Text(4, 0), AXNodePosition::CreateTextPosition(*child_->Node(3), 0, kDown), -1},
      // Offsets nobody checked still order without overflowing.
      {Text(4, std::numeric_limits<int>::max()), Text(4, -2), 1},
      {Tree(2, std::numeric_limits<int>::min()), Tree(2, 1), -1},
      {AXNodePosition::CreateNullPosition(), AXNodePosition::CreateNullPosition(), 0},
      {AXNodePosition::CreateNullPosition(), Text(4, 0), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a->ToString() + " vs " + c.b->ToString());
    std::optional<int> order = c.a->CompareTo(*c.b);
    ASSERT_EQ(order.has_value(), c.sign.has_value());
    if (order) {
      // Reduces the result to -1, 0 or 1, so the test fixes the order and not the size of the
      // number returned.
      EXPECT_EQ((*order > 0) - (*order < 0), *c.sign);
    }
  }
  // Unrelated trees cannot be ordered.
  FixtureTree other("1 rootWebArea\n  2 staticText name=x nameFrom=contents");
  EXPECT_FALSE(Text(4, 0)->CompareTo(*AXNodePosition::CreateTextPosition(*other.Node(2), 0, kDown)));
}

TEST_F(AXPositionTest, NormalizationAroundIgnoredNodesAndEmptyObjects) {
  Position ignored = AXNodePosition::CreateTreePositionAtStartOfAnchor(*main_.Node(16));
  EXPECT_TRUE(ignored->IsIgnored());
  // Leaving ignored leaf 16 forward gives the start of the next leaf. Backward gives the end of
  // the leaf before it, which lies in the child tree behind the iframe.
  EXPECT_EQ(Describe(ignored->AsUnignoredPosition(AXPositionAdjustmentBehavior::kMoveForward)),
            "18/t-1");
  EXPECT_EQ(Describe(ignored->AsUnignoredPosition(AXPositionAdjustmentBehavior::kMoveBackward)),
            "c3/t0");
  EXPECT_EQ(Describe(Text(16, 0)->AsUnignoredPosition(AXPositionAdjustmentBehavior::kMoveForward)),
            "18:0");
  // Before the ignored container the root position is ignored too.
  EXPECT_TRUE(Tree(1, 3)->IsIgnored());
  EXPECT_FALSE(Tree(1, 4)->IsIgnored());
  EXPECT_EQ(Describe(Tree(4, -1)->AsUnignoredPosition(AXPositionAdjustmentBehavior::kMoveForward)),
            "4/t-1");

  // Valid positions: offsets clamped, downstream.
  EXPECT_EQ(Describe(Text(4, 9, kUp)->AsValidPosition()), "4:6");
  EXPECT_EQ(Describe(Text(4, -3)->AsValidPosition()), "4:0");
  EXPECT_EQ(Describe(Text(4, 2, kUp)->AsValidPosition()), "4:2u");
  EXPECT_EQ(Describe(Tree(4, -1)->AsValidPosition()), "4/t-1");
  EXPECT_EQ(Describe(Tree(2, 7)->AsValidPosition()), "2/t3");

  EXPECT_TRUE(Text(13, 0)->IsInUnignoredEmptyObject());
  EXPECT_FALSE(Text(12, 0)->IsInEmptyObject());
  // Moves from the inline text box to the static text around it: 6 characters of the first box
  // plus 2 gives 3:8.
  EXPECT_EQ(Describe(Text(5, 2)->AsDomSelectionPosition()), "3:8");
}

TEST_F(AXPositionTest, AnchorOutsideEmptyTextFieldContainer) {
  FixtureTree tree(R"(
1 rootWebArea
  2 textField editable
    3 genericContainer
)");
  // The container is empty, so offset 4 lies outside its text, and the container lies inside a
  // text field that is an empty object. Making the position valid moves it out to the text field,
  // node 2.
  Position inner = AXNodePosition::CreateTextPosition(*tree.Node(3), 4, kDown);
  EXPECT_EQ(inner->GetEmptyObjectAncestorNode(), tree.Node(2));
  Position valid = inner->AsValidPosition();
  EXPECT_EQ(valid->anchor_id(), 2);
}

TEST_F(AXPositionTest, FormatBoundaries) {
  FixtureTree tree(R"(
1 rootWebArea
  2 staticText name=plain nameFrom=contents
  3 staticText name=bold nameFrom=contents fontWeight=700
  4 staticText name=same nameFrom=contents fontWeight=700
)");
  auto at = [&](int32_t id, int offset) {
    return AXNodePosition::CreateTextPosition(*tree.Node(id), offset, kDown);
  };
  EXPECT_EQ(at(2, 0)->GetFormatStartBoundaryType(), AXBoundaryType::kContentStart);
  // Node 3 differs from node 2 in weight, so a format starts there. Node 4 has the same weight as
  // node 3, so the edge between them is no boundary.
  EXPECT_EQ(at(3, 0)->GetFormatStartBoundaryType(), AXBoundaryType::kUnitBoundary);
  EXPECT_EQ(at(4, 0)->GetFormatStartBoundaryType(), AXBoundaryType::kNone);
  EXPECT_EQ(at(3, 2)->GetFormatStartBoundaryType(), AXBoundaryType::kNone);
  EXPECT_EQ(at(4, 4)->GetFormatEndBoundaryType(), AXBoundaryType::kContentEnd);
  EXPECT_EQ(at(2, 5)->GetFormatEndBoundaryType(), AXBoundaryType::kUnitBoundary);
  const AXMovementOptions cross(AXBoundaryBehavior::kCrossBoundary,
                                AXBoundaryDetection::kDontCheckInitialPosition);
  // The format run covers nodes 3 and 4. Forward from the middle of "bold" passes the edge between
  // them and ends at 4:4; backward from "same" ends at 3:0.
  Position end = at(3, 1)->CreatePositionAtTextBoundary(TextBoundary::kFormatStartOrEnd,
                                                       MoveDirection::kForward, cross);
  EXPECT_EQ(end->anchor_id(), 4);
  EXPECT_EQ(end->text_offset(), 4);
  Position start = at(4, 2)->CreatePositionAtTextBoundary(TextBoundary::kFormatStartOrEnd,
                                                         MoveDirection::kBackward, cross);
  EXPECT_EQ(start->anchor_id(), 3);
  EXPECT_EQ(start->text_offset(), 0);

  // No format starts after "bold" (the next leaf shares its format): the
  // stop rules decide where the move ends.
  struct Case {
    AXBoundaryBehavior stop_rule;
    std::string expected;
  };
  // Crossing runs out of the content and gives null, stopping at the anchor gives the end of
  // "bold", and stopping at the last anchor gives the end of "same".
  const Case cases[] = {
      {AXBoundaryBehavior::kCrossBoundary, "null"},
      {AXBoundaryBehavior::kStopAtAnchorBoundary, "3:4"},
      {AXBoundaryBehavior::kStopAtLastAnchorBoundary, "4:4"},
  };
  for (const Case& c : cases) {
    Position moved = at(3, 1)->CreatePositionAtTextBoundary(
        TextBoundary::kFormatStart, MoveDirection::kForward,
        AXMovementOptions(c.stop_rule, AXBoundaryDetection::kCheckInitialPosition));
    EXPECT_EQ(moved->IsNullPosition() ? "null"
                                      : std::to_string(moved->anchor_id()) + ":" +
                                            std::to_string(moved->text_offset()),
              c.expected)
        << static_cast<int>(c.stop_rule);
  }
}

TEST_F(AXPositionTest, PageBoundariesNeedBothSidesToBreak) {
  // Nodes 2 and 3 both break pages and node 4 does not. So a page edge lies between 2 and 3, but
  // none lies between 3 and 4, although one of those two has the flag.
  FixtureTree tree(R"(
1 rootWebArea
  2 staticText name=one nameFrom=contents isPageBreakingObject=true
  3 staticText name=two nameFrom=contents isPageBreakingObject=true
  4 staticText name=three nameFrom=contents
)");
  auto at = [&](int32_t id, int offset) {
    return AXNodePosition::CreateTextPosition(*tree.Node(id), offset, kDown);
  };
  EXPECT_TRUE(at(2, 0)->AtStartOfPage());
  EXPECT_TRUE(at(3, 0)->AtStartOfPage());
  EXPECT_FALSE(at(4, 0)->AtStartOfPage());
  EXPECT_TRUE(at(2, 3)->AtEndOfPage());
  EXPECT_FALSE(at(3, 3)->AtEndOfPage());
}

TEST_F(AXPositionTest, ExpandToEnclosingBoundary) {
  // Expands to the left for the start and to the right for the end. The word is "Wrapped" without
  // its trailing space, 8:0 to 8:7.
  AXNodePosition::AXRangeType word =
      Text(8, 2)->ExpandToEnclosingTextBoundary(TextBoundary::kWordStartOrEnd,
                                                AXRangeExpandBehavior::kLeftFirst);
  EXPECT_EQ(Describe(word.anchor()->Clone()), "8:0");
  EXPECT_EQ(Describe(word.focus()->Clone()), "8:7");
  EXPECT_EQ(word.GetText(), u"Wrapped");
  // The unit is the whole outer document, so the range starts on the root and ends in the last
  // leaf, whichever side is expanded first.
  AXNodePosition::AXRangeType page = Text(8, 2)->ExpandToEnclosingTextBoundary(
      TextBoundary::kWebPage, AXRangeExpandBehavior::kRightFirst);
  EXPECT_EQ(Describe(page.anchor()->Clone()), "1:0");
  EXPECT_EQ(Describe(page.focus()->Clone()), "18:4");
}

TEST_F(AXPositionTest, RangeText) {
  // The first newline of the result is the text of line break 6. Offset 3 in node 12 covers the
  // letter, its accent and the x, but not the surrogate pair.
  AXNodePosition::AXRangeType range(Text(5, 0), Text(12, 3));
  EXPECT_EQ(range.GetText(), u"world\nWrapped texte\u0301x");
  size_t newlines = 0;
  EXPECT_EQ(range.GetText(AXTextConcatenationBehavior::kWithParagraphBreaks,
                          g_ax_embedded_object_behavior, -1, false, &newlines),
            u"world\nWrapped text\ne\u0301x");
  // The text now holds two newlines, but the count is 1: just the one added between the paragraphs
  // is counted, not the one from node 6.
  EXPECT_EQ(newlines, 1u);
  // Order of the ends does not matter; a limit cuts the text.
  AXNodePosition::AXRangeType reversed(Text(12, 3), Text(5, 0));
  // The ends are put in document order first. Of the 7 code units allowed, "world" takes 5, the
  // line break 1 and "W" the last one.
  EXPECT_EQ(reversed.GetText(AXTextConcatenationBehavior::kWithoutParagraphBreaks,
                             g_ax_embedded_object_behavior, 7),
            u"world\nW");
  // One missing end makes the whole range null, and a null range gives an empty text.
  EXPECT_TRUE(AXNodePosition::AXRangeType(Text(4, 0), nullptr).IsNull());
  EXPECT_EQ(AXNodePosition::AXRangeType(Text(4, 0), nullptr).GetText(), u"");
}

TEST_F(AXPositionTest, SerializationRoundTrip) {
  // Uses upstream affinity, since a downstream one would not show whether the affinity survives
  // the trip.
  Position position = Text(5, 3, kUp);
  AXNodePosition::SerializedPosition record = position->Serialize();
  EXPECT_EQ(Describe(AXNodePosition::Unserialize(record)), "5:3u");
  // Node 5 still exists, but offset 99 is far past its 5 characters. The record is checked against
  // the present tree and gives null instead of a clamped position.
  record.text_offset = 99;
  EXPECT_TRUE(AXNodePosition::Unserialize(record)->IsNullPosition());
  record = Tree(2, 1)->Serialize();
  EXPECT_EQ(Describe(AXNodePosition::Unserialize(record)), "2/t1");
  // A tree id without a terminator is read up to its 32 characters.
  std::memset(record.tree_id, 'A', sizeof(record.tree_id));
  EXPECT_TRUE(AXNodePosition::Unserialize(record)->IsNullPosition());
  record.kind = static_cast<AXPositionKind>(7);
  EXPECT_TRUE(AXNodePosition::Unserialize(record)->IsNullPosition());
}

// Assignment and swap act on the position objects behind the pointers, so b changes from a tree
// position to a text position and back without becoming a new object.
TEST_F(AXPositionTest, CopyAndAssignmentKeepFieldsOnly) {
  Position a = Text(4, 2, kUp);
  Position b = Tree(2, 1);
  *b = *a;
  EXPECT_EQ(Describe(b), "4:2u");
  // The temporary position lives until the end of the statement, long enough to be swapped with.
  b->swap(*Tree(2, 3));
  EXPECT_EQ(Describe(b), "2/t3");
  EXPECT_EQ(Describe(a->CloneWithDownstreamAffinity()), "4:2");
  // Affinity belongs to text positions, so asking a tree position for one gives null.
  EXPECT_EQ(Describe(Tree(2, 1)->CloneWithUpstreamAffinity()), "null");
}

// Selections.

constexpr char kSelectionTree[] = R"(
1 rootWebArea
  2 staticText name=before nameFrom=contents
  3 staticText name=gone nameFrom=contents ignored
  4 staticText name=after nameFrom=contents
    5 inlineTextBox name=after nameFrom=contents
)";

// Leaves both affinities at their defaults, so the cases in the table differ in direction, node
// ids and offsets alone.
AXSelection MakeSelection(const FixtureTree& tree, bool backward, int32_t anchor,
                          int32_t anchor_offset, int32_t focus, int32_t focus_offset) {
  AXSelection selection;
  selection.tree_id = tree.id();
  selection.is_backward = backward;
  selection.anchor_object_id = anchor;
  selection.anchor_offset = anchor_offset;
  selection.focus_object_id = focus;
  selection.focus_offset = focus_offset;
  return selection;
}

std::string DescribeSelection(const AXSelection& s) {
  return std::to_string(s.anchor_object_id) + ":" + std::to_string(s.anchor_offset) +
         (s.anchor_affinity == kUp ? "u" : "") + " " + std::to_string(s.focus_object_id) + ":" +
         std::to_string(s.focus_offset) + (s.focus_affinity == kUp ? "u" : "");
}

TEST(AXSelectionTest, EndsMoveOffIgnoredNodesAwayFromEachOther) {
  FixtureTree tree(kSelectionTree);
  struct Case {
    bool backward;
    int32_t anchor, anchor_offset, focus, focus_offset;
    std::string expected;
  };
  // Node 3 is ignored, and the direction decides which way an end leaves it. Forward, the anchor
  // goes back to 2:6 and the focus on to 4:0, so the selection grows over the ignored text. In the
  // backward case the anchor is the later end and moves on to 4:0.
  const Case cases[] = {
      {false, 2, 1, 5, 2, "2:1 5:2"},
      // Forward selection: the anchor moves back to the end of "before".
      {false, 3, 0, 5, 2, "2:6 5:2"},
      // Backward selection: the anchor moves forward into the inline text
      // box and is placed on its static text instead.
      {true, 3, 2, 2, 1, "4:0 2:1"},
      // The focus moves the other way.
      {false, 2, 1, 3, 1, "2:1 4:0"},
      // An end that cannot be placed clears both.
      {false, 99, 0, 2, 1, "0:-1 0:-1"},
      {false, 2, 1, 99, 0, "0:-1 0:-1"},
  };
  for (const Case& c : cases) {
    AXSelection selection =
        MakeSelection(tree, c.backward, c.anchor, c.anchor_offset, c.focus, c.focus_offset);
    EXPECT_EQ(DescribeSelection(selection.ToUnignoredSelection()), c.expected)
        << c.anchor << " " << c.focus;
  }

  AXSelection unmanaged = MakeSelection(tree, false, 3, 0, 3, 1);
  // The new id belongs to no managed tree, so no positions can be made, and the selection comes
  // back as it was, even though node 3 is ignored.
  unmanaged.tree_id = AXTreeID::CreateNewAXTreeID();
  EXPECT_EQ(DescribeSelection(unmanaged.ToUnignoredSelection()), "3:0 3:1");
}

TEST(AXSelectionTest, FromTreeData) {
  FixtureTree tree(kSelectionTree);
  AXTreeUpdate update;
  update.has_tree_data = true;
  // Begins with a copy of the tree's data, so that the tree id stays and the update changes
  // nothing but the selection fields.
  update.tree_data = tree.tree().data();
  update.tree_data.sel_is_backward = true;
  update.tree_data.sel_anchor_object_id = 5;
  update.tree_data.sel_anchor_offset = 3;
  update.tree_data.sel_anchor_affinity = kUp;
  update.tree_data.sel_focus_object_id = 2;
  update.tree_data.sel_focus_offset = 0;
  ASSERT_TRUE(tree.tree().Unserialize(update));
  AXSelection selection(tree.tree());
  EXPECT_TRUE(selection.is_backward);
  EXPECT_EQ(selection.tree_id, tree.id());
  EXPECT_EQ(DescribeSelection(selection), "5:3u 2:0");
  // Neither end is on an ignored node, so the anchor stays on inline text box 5 with its offset
  // and affinity. Moving to the static text happens to an end that had to be relocated.
  EXPECT_EQ(DescribeSelection(AXSelection(selection).ToUnignoredSelection()), "5:3u 2:0");
}

// Two trees that host each other: the links are cut for positions, so walks
// and climbs end inside each tree.
TEST(AXPositionCycleTest, TreesHostingEachOtherDoNotTrapWalks) {
  const AXTreeID a_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b_id = AXTreeID::CreateNewAXTreeID();
  constexpr char kText[] = R"(
1 rootWebArea
  2 iframe childTreeId=$other
  3 staticText name=text nameFrom=contents
)";
  // Each tree names the other both as its child and as its parent, so the link is mutual in both
  // directions and the host chain has no top.
  FixtureTree a(kText, {{"other", b_id.ToString()}}, a_id, b_id);
  FixtureTree b(kText, {{"other", a_id.ToString()}}, b_id, a_id);
  Position start = AXNodePosition::CreateTreePositionAtStartOfAnchor(*a.Node(1));
  // With the link cut, iframe 2 is a leaf of its own tree and becomes the first leaf, instead of
  // leading into the other tree.
  EXPECT_EQ(start->AsLeafTextPosition()->anchor_id(), 2);
  EXPECT_EQ(start->AsLeafTextPosition()->tree_id(), a_id);
  EXPECT_TRUE(AXNodePosition::CreateTextPosition(*a.Node(3), 4, kDown)
                  ->CreateNextLeafTextPosition()
                  ->IsNullPosition());
  Position in_b = AXNodePosition::CreateTextPosition(*b.Node(3), 1, kDown);
  // The climb for the content start ends at the root of b and does not go round through a.
  EXPECT_EQ(in_b->CreatePositionAtStartOfContent()->tree_id(), b_id);
  // Cut links also mean that the trees share no ancestor, so their positions have no order.
  EXPECT_FALSE(in_b->CompareTo(*start));
  const AXMovementOptions cross(AXBoundaryBehavior::kCrossBoundary,
                                AXBoundaryDetection::kDontCheckInitialPosition);
  // Offset 1 lies inside the last word of b. The search runs out of that tree and has to end with
  // null, not go round again.
  EXPECT_TRUE(in_b->CreateNextWordStartPosition(cross)->IsNullPosition());
}

// Walks over a deep chain end without exhausting the stack.
TEST(AXPositionDeepTreeTest, DeepChainsAreWalkedIteratively) {
  // Makes a chain of 1000 containers with a text leaf below, so walks and climbs have about a
  // thousand levels to cross.
  constexpr int kDepth = 1000;
  AXTreeUpdate update;
  update.root_id = 1;
  update.has_tree_data = true;
  update.tree_data.tree_id = AXTreeID::CreateNewAXTreeID();
  for (int id = 1; id <= kDepth; ++id) {
    AXNodeData data;
    data.id = id;
    data.role = id == 1 ? ax::wirram::Role::kRootWebArea : ax::wirram::Role::kGenericContainer;
    // Each node names the next id as its one child. The last container names 1001, which is the
    // text leaf added after the loop.
    data.child_ids.push_back(id + 1);
    update.nodes.push_back(data);
  }
  AXNodeData leaf;
  leaf.id = kDepth + 1;
  leaf.role = ax::wirram::Role::kStaticText;
  leaf.SetName("deep");
  leaf.SetNameFrom(ax::wirram::NameFrom::kContents);
  update.nodes.push_back(leaf);
  auto tree = std::make_unique<AXTree>();
  ASSERT_TRUE(tree->Unserialize(update)) << tree->GetError();
  // The manager takes over the tree, so the node pointers below are fetched through it and stay
  // usable while it lives.
  AXDummyTreeManager manager(std::move(tree));
  AXNode* root = manager.GetTree()->root();
  AXNode* deepest = manager.GetTree()->GetFromId(kDepth + 1);

  Position start = AXNodePosition::CreateTextPosition(*root, 0, kDown);
  // Goes from the root down the whole chain to the one leaf.
  EXPECT_EQ(start->AsLeafTextPosition()->anchor_id(), kDepth + 1);
  Position end = AXNodePosition::CreateTextPosition(*deepest, 4, kDown);
  // Climbs the whole chain again, and the content start is anchored on the root itself.
  EXPECT_EQ(end->CreatePositionAtStartOfContent()->anchor_id(), 1);
  EXPECT_LT(*start->CompareTo(*end), 0);
  // The chain has no siblings, so the search climbs level by level to the root and then ends with
  // null.
  EXPECT_TRUE(end->CreateNextLeafTextPosition()->IsNullPosition());
}

}  // namespace
}  // namespace ui

/*
 * Builds small accessibility trees from indented text, one node per line with its id, role and
 * attributes, and checks what AXNode derives from them: text content, hypertext, offsets, values,
 * colours, selections, names and range bounds. Tests mostly look nodes up by id and compare the
 * results with literals worked out by hand. Several depend on order, because a getter must first
 * fill a cache or an old copy before an update can show that it was replaced. Tests that change a
 * selection or a document do so by applying a further update to the same tree.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include <gtest/gtest.h>
#include "ui/accessibility/ax_active_popup.h"
#include "ui/accessibility/ax_computed_node_data.h"
#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_unittest_fixture.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {
namespace {

using ax::wirram::IntListAttribute;
using ax::wirram::StringAttribute;
using test::FixtureTree;
using test::IdOf;

// Each node shows one rule for where text content comes from: the node's own name, its value, or
// its descendants. The root row then joins all of them, so a change to one rule usually shows in
// two rows.
TEST(AXNodeTextTest, TextContent) {
  FixtureTree tree(R"(
1 rootWebArea
  2 tab name=Tab nameFrom=contents
    3 staticText name=child nameFrom=contents
  4 button name=Button nameFrom=contents
    5 staticText name=label nameFrom=contents
  6 textField name=Placeholder nameFrom=placeholder value=
  7 textField name=Name nameFrom=attribute value=typed
  8 paragraph
    9 staticText name=one nameFrom=contents
    10 genericContainer ignored
      11 staticText name=two nameFrom=contents
    12 staticText name=hidden nameFrom=contents ignored
  13 image name=Picture nameFrom=attribute
  14 staticText name=odd nameFrom=99
  15 textField name=Field nameFrom=attribute value=ignored
    16 genericContainer
      17 staticText name=inner nameFrom=contents
  18 paragraph
    19 staticText name=é nameFrom=contents
)");
  // The text is kept as UTF-8 and converted for the second comparison, so both encodings are
  // checked against one literal.
  struct Row {
    int32_t id;
    const char* text;
  };
  const Row rows[] = {
      {2, "Tab"},          // a tab with one text child is a leaf: its own name
      {4, "label"},        // a button is not: the child's text
      {6, "Placeholder"},  // empty value: the leaf rule, name from the placeholder
      {7, "typed"},        // a text field's value
      {8, "onetwo"},       // unignored descendants through ignored ones
      {13, ""},            // a leaf whose name is not its contents
      {14, ""},            // an unknown name source falls through to the (no) children
      {15, "inner"},       // a text field with children takes theirs
      {1, "TablabelPlaceholdertypedonetwoinneré"},
  };
  for (const Row& row : rows) {
    const AXNode* node = tree.Node(row.id);
    // The id is streamed because the rows share this line, and a failure would otherwise not tell
    // which node it belongs to.
    EXPECT_EQ(node->GetTextContentUTF8(), row.text) << row.id;
    EXPECT_EQ(node->GetTextContentUTF16(), base::UTF8ToUTF16(row.text)) << row.id;
  }
  // "é" takes two bytes in UTF-8 and one unit in UTF-16, so the two lengths must differ.
  EXPECT_EQ(tree.Node(18)->GetTextContentLengthUTF8(), 2);
  EXPECT_EQ(tree.Node(18)->GetTextContentLengthUTF16(), 1);
}

TEST(AXNodeTextTest, ClearComputedNodeDataDropsCachedText) {
  FixtureTree tree("1 rootWebArea\n  2 staticText name=old nameFrom=contents\n");
  // This read is needed: it makes the root cache "old", so that the last check can tell a dropped
  // cache from one that was never filled.
  EXPECT_EQ(tree.Node(1)->GetTextContentUTF8(), "old");
  // Only node 2 changes. The root's own data stays the same, yet its text depends on the child.
  ASSERT_TRUE(tree.Apply("1 rootWebArea\n  2 staticText name=new nameFrom=contents\n"));
  EXPECT_EQ(tree.Node(2)->GetTextContentUTF8(), "new");
  // The update drops the cached text of every ancestor of a changed node.
  EXPECT_EQ(tree.Node(1)->GetTextContentUTF8(), "new");
}

TEST(AXNodeTextTest, Hypertext) {
  FixtureTree tree(R"(
1 rootWebArea
  2 paragraph
    3 staticText name=Hi nameFrom=contents
    4 link name=link nameFrom=contents
      5 staticText name=link nameFrom=contents
    6 genericContainer ignored
      7 staticText name=there nameFrom=contents
    8 image
  9 checkBox name=box nameFrom=contents
    10 staticText name=box nameFrom=contents
)");
  const AXNode* paragraph = tree.Node(2);
  // "Hi" fills offsets 0 and 1, the link is the placeholder at 2, "there" fills 3 to 7 and the
  // image is the placeholder at 8. The ignored container leaves no mark; its text joins the line
  // directly.
  EXPECT_EQ(paragraph->GetHypertext(), u"Hi\uFFFCthere\uFFFC");
  // The link is child 1 and the image child 3, since the two text children take the numbers 0 and
  // 2.
  EXPECT_EQ(paragraph->GetHypertextOffsetToHyperlinkChildIndex(),
            (std::map<int32_t, int32_t>{{2, 1}, {8, 3}}));
  // A leaf, and a child of a leaf, have their text content as hypertext.
  EXPECT_EQ(tree.Node(9)->GetHypertext(), u"box");
  // The text under the check box is asked directly here; it gives its own text although its parent
  // is a leaf.
  EXPECT_EQ(tree.Node(10)->GetHypertext(), u"box");
  // The paragraph and the check box are not text nodes, so the root shows one placeholder for each
  // and none of their words.
  EXPECT_EQ(tree.Node(1)->GetHypertext(), u"\uFFFC\uFFFC");

  AXNode* root = tree.Node(1);
  // Builds the current hypertext first, because the next call copies it as the old one. Nothing in
  // the tree changes in between, so the old text equals the one checked above.
  root->GetHypertext();
  root->SetNeedsToUpdateHypertext();
  EXPECT_EQ(root->GetOldHypertext().hypertext, u"\uFFFC\uFFFC");
  EXPECT_EQ(root->GetOldHypertext().hypertext_offset_to_hyperlink_child_index.size(), 2u);

  // The two constants must name the same character, U+FFFC, whose UTF-8 form is these three bytes.
  EXPECT_EQ(std::string(AXNode::kEmbeddedObjectCharacterUTF8), "\xEF\xBF\xBC");
  EXPECT_EQ(std::u16string(AXNode::kEmbeddedObjectCharacterUTF16), u"\uFFFC");
}

// Covers offsets worked out from the text, offsets given in the data, and lists that cannot be
// worked out at all.
TEST(AXNodeTextTest, ComputedOffsets) {
  FixtureTree tree(R"(
1 rootWebArea
  2 staticText "name=One two. Three." nameFrom=contents
  3 staticText "name=   " nameFrom=contents
  4 lineBreak "name=\n" nameFrom=contents
  5 staticText name=given nameFrom=contents wordStarts=7 wordEnds=8
  6 staticText "name=a\nb" nameFrom=contents
)");
  // Writes a space after each number, so an empty list becomes an empty string and "7 " is a list
  // of one.
  auto list = [&](int32_t id, IntListAttribute attribute) {
    std::string text;
    for (int32_t offset : tree.Node(id)->GetIntListAttribute(attribute))
      text += std::to_string(offset) + " ";
    return text;
  };
  // In "One two. Three." the words begin at 0, 4 and 9. They end at 3, 7 and 14, before the full
  // stops.
  EXPECT_EQ(list(2, IntListAttribute::kWordStarts), "0 4 9 ");
  EXPECT_EQ(list(2, IntListAttribute::kWordEnds), "3 7 14 ");
  // The space at 8 belongs to the first sentence, so that one ends at 9, where the second begins.
  // The last ends at 15, the length of the text.
  EXPECT_EQ(list(2, IntListAttribute::kSentenceStarts), "0 9 ");
  EXPECT_EQ(list(2, IntListAttribute::kSentenceEnds), "9 15 ");
  // Text of spaces only and a line break hold no sentence, so both lists stay empty.
  EXPECT_EQ(list(3, IntListAttribute::kSentenceStarts), "");
  EXPECT_EQ(list(4, IntListAttribute::kSentenceEnds), "");
  // The stored list is returned unchanged, even though 7 lies past the five letters of "given";
  // offsets are computed only where none are stored.
  EXPECT_EQ(list(5, IntListAttribute::kWordStarts), "7 ");
  // The line feed at 1 counts as part of the first line: it ends at 2, where the second starts,
  // and the text ends at 3.
  EXPECT_EQ(list(6, IntListAttribute::kLineStarts), "0 2 ");
  EXPECT_EQ(list(6, IntListAttribute::kLineEnds), "2 3 ");
  EXPECT_TRUE(tree.Node(2)->HasIntListAttribute(IntListAttribute::kLineEnds));
  // Character offsets cannot be derived from text. The attribute is then absent and the plain
  // getter returns an empty list.
  EXPECT_FALSE(tree.Node(2)->HasIntListAttribute(IntListAttribute::kCharacterOffsets));
  EXPECT_EQ(list(2, IntListAttribute::kCharacterOffsets), "");
  // The 42 is a marker: a failed lookup must leave the caller's vector alone, not clear it.
  std::vector<int32_t> out = {42};
  EXPECT_FALSE(tree.Node(2)->GetIntListAttribute(IntListAttribute::kControlsIds, &out));
  EXPECT_EQ(out, std::vector<int32_t>{42});
}

// Nodes 2 and 4 are ignored, so nodes 3 and 5 count as children of the root although they lie
// deeper in the tree.
TEST(AXNodeTextTest, ComputedUnignoredValues) {
  FixtureTree tree(R"(
1 rootWebArea
  2 genericContainer ignored
    3 staticText
    4 genericContainer ignored
      5 staticText
  6 staticText
  7 checkBox
    8 staticText
      9 inlineTextBox
)");
  struct Row {
    int32_t id;
    // index in parent, parent id, child count, child ids, descendant of a leaf
    const char* expected;
  };
  // The root has no parent, hence id 0, and its unignored children are 3, 5, 6 and 7. Node 5 has
  // index 1 because node 3 comes before it. Nodes 8 and 9 end in "y" because the check box above
  // them is a leaf.
  const Row rows[] = {
      {1, "0 0 4 [3 5 6 7] n"}, {2, "0 1 2 [3 5] n"}, {3, "0 1 0 [] n"}, {4, "0 1 1 [5] n"},
      {5, "1 1 0 [] n"},     {6, "2 1 0 [] n"},    {8, "0 7 1 [9] y"}, {9, "0 8 0 [] y"},
  };
  for (const Row& row : rows) {
    // A fresh cache for each node, so each getter fills it its own way.
    for (int32_t id = 1; id <= 9; ++id)
      tree.Node(id)->ClearComputedNodeData();
    const AXComputedNodeData& data = tree.Node(row.id)->GetComputedNodeData();
    std::string ids;
    // The separator goes before each id except the first, so the brackets hold no stray space.
    for (int32_t id : data.GetOrComputeUnignoredChildIDs())
      ids += (ids.empty() ? "" : " ") + std::to_string(id);
    const std::string actual = std::to_string(data.GetOrComputeUnignoredIndexInParent()) + " " +
                               std::to_string(data.GetOrComputeUnignoredParentID()) + " " +
                               std::to_string(data.GetOrComputeUnignoredChildCount()) + " [" +
                               ids + "] " +
                               (data.GetOrComputeIsDescendantOfPlatformLeaf() ? "y" : "n");
    EXPECT_EQ(actual, row.expected) << row.id;
  }
  // The parent is also checked as a node: the ignored ancestors of node 5 are skipped up to the
  // root, and "-" is the answer for a null parent.
  EXPECT_EQ(IdOf(tree.Node(5)->GetComputedNodeData().GetOrComputeUnignoredParent()), "1");
  EXPECT_EQ(IdOf(tree.Node(1)->GetComputedNodeData().GetOrComputeUnignoredParent()), "-");
}

TEST(AXNodeTextTest, StringAttributes) {
  FixtureTree tree(R"(
1 rootWebArea language=fr
  2 genericContainer editable editableRoot=true
    3 staticText name=typed nameFrom=contents
  4 genericContainer
    5 staticText language=de
)");
  const AXNode* editable = tree.Node(2);
  // Node 2 stores no value. It is an editable root, so its value is computed from the text inside,
  // and the presence test must agree with the getter.
  EXPECT_TRUE(editable->HasStringAttribute(StringAttribute::kValue));
  EXPECT_EQ(editable->GetStringAttribute(StringAttribute::kValue), "typed");
  EXPECT_EQ(editable->GetString16Attribute(StringAttribute::kValue), u"typed");
  EXPECT_EQ(editable->GetValueForControl(), "typed");
  std::string out = "untouched";
  // Node 4 is not editable and has no value, so the call fails and the output keeps its marker.
  EXPECT_FALSE(tree.Node(4)->GetStringAttribute(StringAttribute::kValue, &out));
  EXPECT_EQ(out, "untouched");
  // Node 4 has no language and finds "fr" on the root, while node 5 stops at its own "de". No node
  // has a URL, so that lookup ends with an empty string.
  EXPECT_TRUE(tree.Node(4)->HasInheritedStringAttribute(StringAttribute::kLanguage));
  EXPECT_EQ(tree.Node(4)->GetInheritedStringAttribute(StringAttribute::kLanguage), "fr");
  EXPECT_EQ(tree.Node(5)->GetInheritedString16Attribute(StringAttribute::kLanguage), u"de");
  EXPECT_FALSE(tree.Node(4)->HasInheritedStringAttribute(StringAttribute::kUrl));
  EXPECT_EQ(tree.Node(4)->GetInheritedStringAttribute(StringAttribute::kUrl), "");

  // Detected languages win over attributes, from the node up.
  EXPECT_EQ(tree.Node(5)->GetLanguage(), "de");
  EXPECT_EQ(tree.Node(4)->GetLanguage(), "fr");
  auto info = std::make_unique<AXLanguageInfo>();
  info->language = "en";
  // The node takes over the language information. It is set on the parent, so the next check shows
  // that it also beats the "de" stored on node 5 below.
  tree.Node(4)->SetLanguageInfo(std::move(info));
  EXPECT_EQ(tree.Node(5)->GetLanguage(), "en");
  // Clearing brings the attribute back, so detection must not have overwritten it.
  tree.Node(4)->ClearLanguageInfo();
  EXPECT_EQ(tree.Node(5)->GetLanguage(), "de");
}

// The computed value of an editable root shows a line feed where each
// paragraph after the first begins; the plain text content has none.
TEST(AXNodeTextTest, ValueOfEditableRootHasParagraphBreaks) {
  FixtureTree tree(R"(
1 rootWebArea
  2 genericContainer editable editableRoot=true
    3 paragraph isLineBreakingObject=true
      4 staticText name=One nameFrom=contents
    6 paragraph isLineBreakingObject=true
      7 staticText name="Two words" nameFrom=contents
    8 paragraph isLineBreakingObject=true ignored
      9 staticText name=Hidden nameFrom=contents ignored
)");
  const AXNode* editable = tree.Node(2);
  // The break falls between the two visible paragraphs. The third paragraph and its text are
  // ignored, so they add neither words nor a trailing line feed.
  EXPECT_EQ(editable->GetStringAttribute(StringAttribute::kValue), "One\nTwo words");
  EXPECT_EQ(editable->GetString16Attribute(StringAttribute::kValue), u"One\nTwo words");
  // The same node gives both forms, so the breaks must not leak into the plain text content.
  EXPECT_EQ(editable->GetTextContentUTF8(), "OneTwo words");
  EXPECT_EQ(editable->GetComputedNodeData().GetOrComputeTextContentWithParagraphBreaksUTF8(),
            "One\nTwo words");

  // Without a manager positions cannot reach the tree; the value is then
  // the text without breaks.
  AXTree unmanaged(test::FixtureUpdate(R"(
1 genericContainer editable editableRoot=true
  2 paragraph isLineBreakingObject=true
    3 staticText name=One nameFrom=contents
  4 paragraph isLineBreakingObject=true
    5 staticText name=Two nameFrom=contents
)"));
  EXPECT_EQ(unmanaged.root()->GetStringAttribute(StringAttribute::kValue), "OneTwo");
}

TEST(AXNodeTextTest, SelectionsOfTreeAndNode) {
  FixtureTree tree(R"(
1 rootWebArea
  2 staticText name=before nameFrom=contents
  3 genericContainer ignored
    4 staticText name=hidden nameFrom=contents ignored
  5 staticText name=after nameFrom=contents
)");
  AXTreeUpdate update;
  update.has_tree_data = true;
  // Starts from the tree's present data, so that only the selection fields differ. The update
  // carries no nodes and leaves the structure alone.
  update.tree_data = tree.tree().data();
  // Anchor before child 2 of the root (node 5), focus past its children.
  update.tree_data.sel_anchor_object_id = 1;
  // Offsets on a node with children count all children: 2, the ignored 3 and 5 have the places 0,
  // 1 and 2. The focus offset 7 lies past all three.
  update.tree_data.sel_anchor_offset = 2;
  update.tree_data.sel_focus_object_id = 1;
  update.tree_data.sel_focus_offset = 7;
  ASSERT_TRUE(tree.tree().Unserialize(update));
  // The plain form gives the offsets as they were set, even one past the end.
  const AXSelection plain = tree.tree().GetSelection();
  EXPECT_EQ(plain.tree_id, tree.id());
  EXPECT_EQ(plain.anchor_offset, 2);
  EXPECT_EQ(plain.focus_offset, 7);
  EXPECT_EQ(tree.Node(4)->GetSelection().focus_offset, 7);
  // The node's form counts unignored children only: node 5 is the second.
  const AXSelection unignored = tree.Node(2)->GetUnignoredSelection();
  // Without node 3 the root has two children, so anchor 2 becomes 1 and focus 7 is cut to 2. The
  // object ids stay on the root.
  EXPECT_EQ(unignored.anchor_object_id, 1);
  EXPECT_EQ(unignored.anchor_offset, 1);
  EXPECT_EQ(unignored.focus_offset, 2);

  // An end on an ignored node moves off it in the tree's unignored form.
  update.tree_data.sel_anchor_object_id = 4;
  update.tree_data.sel_anchor_offset = 1;
  update.tree_data.sel_focus_object_id = 5;
  update.tree_data.sel_focus_offset = 2;
  ASSERT_TRUE(tree.tree().Unserialize(update));
  const AXSelection moved = tree.tree().GetUnignoredSelection();
  EXPECT_EQ(moved.anchor_object_id, 2);
  // "before" has six letters, so the anchor now sits at its end, the nearest visible place ahead
  // of the ignored node.
  EXPECT_EQ(moved.anchor_offset, 6);
  EXPECT_EQ(moved.focus_object_id, 5);
  // The stored selection still names node 4: the unignored form is worked out on request and not
  // written back.
  EXPECT_EQ(tree.tree().GetSelection().anchor_object_id, 4);
}

TEST(AXNodeTextTest, ValuesAndColours) {
  // Colours are written as signed 32-bit numbers. The check -16777216 is 0xFF000000, -1 is
  // 0xFFFFFFFF, -2147483648 is 0x80000000 and -16711936 is 0xFF00FF00.
  FixtureTree tree(R"(
1 rootWebArea color=-16777216 backgroundColor=-1
  2 colorWell colorValue=-8388353
  3 slider valueForRange=0.25
  4 slider value=half valueForRange=0.5
  5 textField value=text
  6 button value=pressed
  7 heading value=none
  8 genericContainer color=0 backgroundColor=-2147483648
    9 genericContainer color=-16711936
)");
  // The number -8388353 is 0xFF8000FF: red 128 rounds down to 50%, green is 0 and blue 255 is
  // 100%.
  EXPECT_EQ(tree.Node(2)->GetValueForControl(), "50% red 0% green 100% blue");
  // Node 3 has only a number, which is turned into text; node 4 has both, and its text wins.
  EXPECT_EQ(tree.Node(3)->GetValueForControl(), "0.25");
  EXPECT_EQ(tree.Node(4)->GetValueForControl(), "half");
  EXPECT_EQ(tree.Node(5)->GetValueForControl(), "text");
  EXPECT_EQ(tree.Node(6)->GetValueForControl(), "pressed");
  // A heading is not a control, so its stored value is not shown.
  EXPECT_EQ(tree.Node(7)->GetValueForControl(), "");

  // Transparent over opaque black takes black; opaque green stays green; a
  // half transparent black over opaque white comes out grey and opaque.
  EXPECT_EQ(tree.Node(8)->ComputeColor(), 0xFF000000u);
  EXPECT_EQ(tree.Node(9)->ComputeColor(), 0xFF00FF00u);
  const uint32_t background = tree.Node(8)->ComputeBackgroundColor();
  EXPECT_EQ(background >> 24, 0xFFu);
  // Alpha 0x80 over white leaves about 127 of 255, or 0x7F. The check takes a range so that it
  // does not depend on how the blend rounds.
  EXPECT_GT(background & 0xFF, 0x70u);
  EXPECT_LT(background & 0xFF, 0x90u);
  EXPECT_EQ(tree.Node(1)->ComputeBackgroundColor(), 0xFFFFFFFFu);
}

TEST(AXNodeTextTest, TextContentRangeBounds) {
  FixtureTree tree(R"(
1 rootWebArea
  2 staticText name=abcd nameFrom=contents characterOffsets=10,20,30,40 bounds=100,8
  3 staticText name=abcd nameFrom=contents characterOffsets=10,20 bounds=100,8
  4 staticText name=abcd nameFrom=contents characterOffsets=10,20,30,40 textDirection=rtl bounds=100,8
  5 staticText name=abcd nameFrom=contents characterOffsets=10,20,30,40 textDirection=ttb bounds=6,100
  6 staticText name=abcd nameFrom=contents characterOffsets=10,20,30,40 textDirection=btt bounds=6,100
  7 staticText name=aéb nameFrom=contents characterOffsets=5,10,15 bounds=100,8
  8 staticText name=abcd nameFrom=contents characterOffsets=10,20,30,40 textDirection=9
)");
  // One row is one call. |utf8| picks the method, and with it the unit of |start| and |end|: bytes
  // or UTF-16 units.
  struct Case {
    int32_t id;
    int start;
    int end;
    bool utf8;
    gfx::RectF expected;
  };
  // In right-to-left text the range 1 to 3 ends at 30 of 40, so it starts at 40 - 30 = 10. Bottom
  // to top, the range 0 to 1 starts at 40 - 10 = 30. In "aéb" the bytes 1 to 3 are "é" alone, the
  // unit from 1 to 2, and cover pixels 5 to 10; the text has four bytes, so 5 lies past its end.
  const Case cases[] = {
      {2, 1, 3, false, gfx::RectF(10, 0, 20, 8)},
      {2, 0, 4, false, gfx::RectF(0, 0, 40, 8)},
      {2, 0, 5, false, gfx::RectF()},             // past the text
      {3, 1, 4, false, gfx::RectF(10, 0, 10, 8)},  // clamped to the known offsets
      {3, 4, 4, false, gfx::RectF(20, 0, 0, 8)},   // a start past the list too
      {2, 3, 1, false, gfx::RectF(30, 0, 0, 8)},   // reversed: negative width is 0
      {2, -3, 2, false, gfx::RectF(0, 0, 20, 8)},
      {4, 1, 3, false, gfx::RectF(10, 0, 20, 8)},
      {5, 1, 3, false, gfx::RectF(0, 10, 6, 20)},
      {6, 0, 1, false, gfx::RectF(0, 30, 6, 10)},
      {8, 0, 1, false, gfx::RectF()},
      {7, 1, 3, true, gfx::RectF(5, 0, 5, 8)},  // "é" is two bytes, one unit
      {7, 1, 2, true, gfx::RectF()},            // cuts "é" in half
      {7, -1, 2, true, gfx::RectF()},
      {7, 0, 5, true, gfx::RectF()},
  };
  for (const Case& c : cases) {
    const AXNode* node = tree.Node(c.id);
    const gfx::RectF actual = c.utf8 ? node->GetTextContentRangeBoundsUTF8(c.start, c.end)
                                     : node->GetTextContentRangeBoundsUTF16(c.start, c.end);
    EXPECT_EQ(actual, c.expected) << c.id << " " << c.start << "-" << c.end;
  }
}

TEST(AXNodeTextTest, NameOfPortalAndSelectionVisibility) {
  // Both ids are made before either tree, because each tree refers to the other: the portals name
  // the child, and the child is given its parent's id.
  const AXTreeID parent_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id = AXTreeID::CreateNewAXTreeID();
  FixtureTree parent(R"(
1 rootWebArea
  2 portal childTreeId=$child
  3 portal name=Own nameFrom=attribute childTreeId=$child
  4 textField
    5 genericContainer
      6 staticText name=abc nameFrom=contents
  7 paragraph
    8 staticText name=xyz nameFrom=contents
)",
                     {{"child", child_id.ToString()}}, parent_id);
  // Must exist before the names are read, as the portal finds its child through the manager of
  // this tree.
  FixtureTree child("10 rootWebArea name=Inside nameFrom=attribute", {}, child_id, parent_id);
  // Node 2 declares no name source and takes the name of the child's root; node 3 names itself and
  // keeps that name although it has the same child.
  EXPECT_EQ(parent.Node(2)->GetNameUTF8(), "Inside");
  EXPECT_EQ(parent.Node(3)->GetNameUTF16(), u"Own");

  // Sets a selection by sending tree data only. A failed ASSERT leaves just this lambda, so the
  // checks after a call would still run.
  auto select = [&](int32_t anchor, int anchor_offset, int32_t focus, int focus_offset) {
    AXTreeUpdate update;
    update.has_tree_data = true;
    update.tree_data = parent.tree().data();
    update.tree_data.sel_anchor_object_id = anchor;
    update.tree_data.sel_anchor_offset = anchor_offset;
    update.tree_data.sel_focus_object_id = focus;
    update.tree_data.sel_focus_offset = focus_offset;
    ASSERT_TRUE(parent.tree().Unserialize(update));
  };
  select(6, 1, 6, 1);  // a caret in a text field shows
  EXPECT_TRUE(parent.Node(4)->HasVisibleCaretOrSelection());
  // The paragraph does not contain the focus, so the same selection is not its own.
  EXPECT_FALSE(parent.Node(7)->HasVisibleCaretOrSelection());
  select(8, 1, 8, 1);  // a caret outside one does not
  EXPECT_FALSE(parent.Node(7)->HasVisibleCaretOrSelection());
  // A range of two letters shows outside a text field too, but only for nodes that contain its
  // focus.
  select(8, 0, 8, 2);
  EXPECT_TRUE(parent.Node(7)->HasVisibleCaretOrSelection());
  EXPECT_FALSE(parent.Node(4)->HasVisibleCaretOrSelection());
}

TEST(AXNodeTextTest, ActivePopupId) {
  EXPECT_FALSE(GetActivePopupAxUniqueId());
  // The id is held outside any tree or node. The test clears it again, which leaves no popup set
  // for tests that run later in the same process.
  SetActivePopupAxUniqueId(7);
  EXPECT_EQ(GetActivePopupAxUniqueId(), 7);
  ClearActivePopupAxUniqueId();
  EXPECT_FALSE(GetActivePopupAxUniqueId());
}

}  // namespace
}  // namespace ui

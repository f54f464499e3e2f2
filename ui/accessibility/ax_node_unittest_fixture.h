#ifndef UI_ACCESSIBILITY_AX_NODE_UNITTEST_FIXTURE_H_
#define UI_ACCESSIBILITY_AX_NODE_UNITTEST_FIXTURE_H_

// Compact fixture trees for node tests, written as indented text:
//
//   1 rootWebArea
//     2 genericContainer ignored
//       3 staticText name="Hello world" nameFrom=4
//     4 textField html:id=field childTreeId=$child
//
// Each line is an id, a role, then states and attributes; \n in a value is
// a line feed. Two spaces of
// indent per level. An attribute is name=value, its kind found by name
// (string, int, float, bool, int list with comma-separated values); int
// attributes also take enumerator names of their enumeration where one is
// known (restriction, nameFrom, textDirection). html:name=value adds an HTML
// attribute. $label in a value is replaced from the substitutions given.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ax_base/ax_enum_util.h"
#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include <gtest/gtest.h>
#include "ui/accessibility/ax_dummy_tree_manager.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui::test {

// Splits one fixture line into tokens; double quotes group spaces.
inline std::vector<std::string> FixtureTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
      current += '\n';
      any = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any)
        tokens.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any)
    tokens.push_back(current);
  return tokens;
}

inline std::optional<int32_t> FixtureInt(const std::string& name, const std::string& value) {
  int number;
  if (base::StringToInt(value, &number))
    return number;
  if (name == "restriction") {
    if (auto parsed = ParseRestriction(value))
      return static_cast<int32_t>(*parsed);
  } else if (name == "nameFrom") {
    if (auto parsed = ParseNameFrom(value))
      return static_cast<int32_t>(*parsed);
  } else if (name == "textDirection") {
    if (auto parsed = ParseWritingDirection(value))
      return static_cast<int32_t>(*parsed);
  }
  return std::nullopt;
}

inline void AddFixtureToken(AXNodeData& data, const std::string& token,
                            const std::map<std::string, std::string>& substitutions) {
  if (auto state = ParseState(token)) {
    data.AddState(*state);
    return;
  }
  const size_t equals = token.find('=');
  ASSERT_NE(equals, std::string::npos) << "bad fixture token " << token;
  std::string name = token.substr(0, equals);
  std::string value = token.substr(equals + 1);
  if (!value.empty() && value[0] == '$') {
    auto it = substitutions.find(value.substr(1));
    ASSERT_NE(it, substitutions.end()) << "no substitution for " << value;
    value = it->second;
  }
  if (name.rfind("html:", 0) == 0) {
    data.AddHtmlAttribute(name.substr(5), value);
  } else if (auto string_attribute = ParseStringAttribute(name)) {
    data.AddStringAttribute(*string_attribute, value);
  } else if (auto int_attribute = ParseIntAttribute(name)) {
    std::optional<int32_t> number = FixtureInt(name, value);
    ASSERT_TRUE(number) << token;
    data.AddIntAttribute(*int_attribute, *number);
  } else if (auto float_attribute = ParseFloatAttribute(name)) {
    double number;
    ASSERT_TRUE(base::StringToDouble(value, &number)) << token;
    data.AddFloatAttribute(*float_attribute, static_cast<float>(number));
  } else if (auto bool_attribute = ParseBoolAttribute(name)) {
    data.AddBoolAttribute(*bool_attribute, value == "true");
  } else if (auto list_attribute = ParseIntListAttribute(name)) {
    std::vector<int32_t> list;
    for (const std::string& part :
         base::SplitString(value, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      int number;
      ASSERT_TRUE(base::StringToInt(part, &number)) << token;
      list.push_back(number);
    }
    data.AddIntListAttribute(*list_attribute, list);
  } else if (name == "bounds") {
    // bounds=width,height
    const std::vector<std::string> parts =
        base::SplitString(value, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    ASSERT_EQ(parts.size(), 2u) << token;
    double width, height;
    ASSERT_TRUE(base::StringToDouble(parts[0], &width) && base::StringToDouble(parts[1], &height));
    data.relative_bounds.bounds =
        gfx::RectF(0, 0, static_cast<float>(width), static_cast<float>(height));
  } else {
    ADD_FAILURE() << "unknown fixture attribute " << name;
  }
}

// The update that builds the tree the text describes.
inline AXTreeUpdate FixtureUpdate(const std::string& text,
                                  const std::map<std::string, std::string>& substitutions = {}) {
  AXTreeUpdate update;
  std::vector<std::pair<size_t, size_t>> open;  // (depth, index in update.nodes)
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos)
      continue;
    const size_t depth = indent / 2;
    const std::vector<std::string> tokens = FixtureTokens(line.substr(indent));
    EXPECT_GE(tokens.size(), 2u) << line;
    if (tokens.size() < 2)
      continue;
    AXNodeData data;
    EXPECT_TRUE(base::StringToInt(tokens[0], &data.id)) << line;
    std::optional<ax::wirram::Role> role = ParseRole(tokens[1]);
    EXPECT_TRUE(role) << line;
    data.role = role.value_or(ax::wirram::Role::kUnknown);
    for (size_t i = 2; i < tokens.size(); ++i)
      AddFixtureToken(data, tokens[i], substitutions);
    while (!open.empty() && open.back().first >= depth)
      open.pop_back();
    if (!open.empty())
      update.nodes[open.back().second].child_ids.push_back(data.id);
    else
      update.root_id = data.id;
    open.emplace_back(depth, update.nodes.size());
    update.nodes.push_back(std::move(data));
  }
  return update;
}

// A tree built from fixture text, registered with a manager under its own
// tree id (and naming |parent_tree_id| as its parent when given).
class FixtureTree {
 public:
  explicit FixtureTree(const std::string& text,
                       const std::map<std::string, std::string>& substitutions = {},
                       AXTreeID tree_id = AXTreeID::CreateNewAXTreeID(),
                       AXTreeID parent_tree_id = AXTreeID()) {
    AXTreeUpdate update = FixtureUpdate(text, substitutions);
    update.has_tree_data = true;
    update.tree_data.tree_id = tree_id;
    update.tree_data.parent_tree_id = parent_tree_id;
    auto tree = std::make_unique<AXTree>();
    EXPECT_TRUE(tree->Unserialize(update)) << tree->GetError();
    manager_ = std::make_unique<AXDummyTreeManager>(std::move(tree));
  }

  AXTree& tree() const { return *manager_->GetTree(); }
  AXTreeID id() const { return tree().GetAXTreeID(); }
  AXNode* Node(int32_t id) const {
    AXNode* node = tree().GetFromId(id);
    EXPECT_TRUE(node) << "no node " << id;
    return node;
  }
  bool Apply(const std::string& text) {
    AXTreeUpdate update = FixtureUpdate(text);
    update.root_id = tree().root()->id();
    return tree().Unserialize(update);
  }

 private:
  std::unique_ptr<AXDummyTreeManager> manager_;
};

// "7" for a node, "-" for null.
inline std::string IdOf(const AXNode* node) {
  return node ? std::to_string(node->id()) : "-";
}

}  // namespace ui::test

#endif  // UI_ACCESSIBILITY_AX_NODE_UNITTEST_FIXTURE_H_

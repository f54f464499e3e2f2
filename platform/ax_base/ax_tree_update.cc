/*
 * Formats a tree update as text: header lines first, then the nodes as an indented outline. The
 * outline is a depth-first walk with an explicit stack, so deep trees do not use up the call
 * stack. The length cap is tested between steps, and the text is cut to its exact size at the end.
 */
#include "ax_base/ax_tree_update.h"

#include <unordered_map>
#include <utility>

#include "ax_base/ax_enum_util.h"
#include "base/strings/string_number_conversions.h"

namespace ui {

AXTreeUpdate::AXTreeUpdate() = default;
AXTreeUpdate::AXTreeUpdate(const AXTreeUpdate&) = default;
AXTreeUpdate& AXTreeUpdate::operator=(const AXTreeUpdate&) = default;
AXTreeUpdate::AXTreeUpdate(AXTreeUpdate&&) noexcept = default;
AXTreeUpdate& AXTreeUpdate::operator=(AXTreeUpdate&&) noexcept = default;
AXTreeUpdate::~AXTreeUpdate() = default;

std::string AXTreeUpdate::ToString() const {
  // npos is the largest size_t, so the cap never takes effect.
  return ToString(std::string::npos);
}

std::string AXTreeUpdate::ToString(size_t max_length) const {
  std::string result;
  if (has_tree_data)
    result += "AXTreeUpdate tree data:" + tree_data.ToString() + "\n";
  if (node_id_to_clear != 0) {
    result += "AXTreeUpdate: clear node " +
              base::NumberToString(node_id_to_clear) + "\n";
  }
  if (event_from != ax::wirram::EventFrom::kNone ||
      event_from_action != ax::wirram::Action::kNone) {
    result += std::string("AXTreeUpdate: event from ") +
              ui::ToString(event_from) + " action " +
              ui::ToString(event_from_action) + "\n";
  }
  for (const AXEventIntent& intent : event_intents)
    result += "AXTreeUpdate: intent " + intent.ToString() + "\n";
  // An update without nodes ends here and gets no root id line.
  if (nodes.empty() || result.size() >= max_length)
    return result.substr(0, max_length);
  result += "AXTreeUpdate: root id " + base::NumberToString(root_id) + "\n";

  // The first record of an id wins; each record is printed once, so
  // cyclic or repeated child lists cannot loop.
  std::unordered_map<int32_t, size_t> index_of;
  // emplace keeps an existing entry: for ids 5, 7, 5 the map holds 5 at index 0, and the record at
  // index 2 is printed later as a start of its own.
  for (size_t i = 0; i < nodes.size(); ++i)
    index_of.emplace(nodes[i].id, i);
  std::vector<bool> printed(nodes.size(), false);
  std::vector<std::pair<size_t, size_t>> stack;  // (node index, depth)
  const auto print_from = [&](size_t start) {
    stack.emplace_back(start, 0);
    while (!stack.empty() && result.size() < max_length) {
      const auto [index, depth] = stack.back();
      stack.pop_back();
      // A record can be on the stack twice, as with child ids {2, 2}, since it is marked only when
      // popped.
      if (printed[index])
        continue;
      printed[index] = true;
      result += std::string(2 * depth, ' ') + nodes[index].ToString() + "\n";
      const std::vector<int32_t>& children = nodes[index].child_ids;
      // Pushing in reverse makes the first child pop first: {2, 3} pushes 3, then 2, and prints 2
      // before 3.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto found = index_of.find(*it);
        if (found != index_of.end() && !printed[found->second])
          stack.emplace_back(found->second, depth + 1);
      }
    }
  };
  // If the cap stops a walk, entries stay on the stack, but the same test ends this loop too, so
  // no later walk picks them up.
  for (size_t i = 0; i < nodes.size() && result.size() < max_length; ++i) {
    if (!printed[i])
      print_from(i);
  }
  if (result.size() > max_length)
    result.resize(max_length);
  return result;
}

}  // namespace ui

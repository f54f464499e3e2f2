/*
 * Builds a binary space partition from a list of polygons and walks it from the farthest to the
 * nearest. The constructor makes the first polygon of a list the splitter of a node, sorts the
 * rest to either side of its plane and does the same for each side. The walk then picks at each
 * node which side to visit first, by whether the splitter faces the viewer. Nodes own their
 * polygons, so pointers passed to a walk action are valid only while the tree lives.
 */
#include "components/zell/service/display/bsp_tree.h"

#include <cmath>
#include <utility>

namespace zell {

BspNode::BspNode(std::unique_ptr<DrawPolygon> data) : node_data(std::move(data)) {}

// Children are moved out of a node before it is destroyed, so its own destructor finds nothing
// left to do. Left to the unique_ptr members, a chain of nodes would nest one destructor call per
// level and could exhaust the stack.
BspNode::~BspNode() {
  std::vector<std::unique_ptr<BspNode>> pending;
  if (back_child)
    pending.push_back(std::move(back_child));
  if (front_child)
    pending.push_back(std::move(front_child));
  while (!pending.empty()) {
    std::unique_ptr<BspNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->back_child)
      pending.push_back(std::move(node->back_child));
    if (node->front_child)
      pending.push_back(std::move(node->front_child));
  }
}

BspTree::BspTree(base::circular_deque<std::unique_ptr<DrawPolygon>>* list) {
  if (list->empty())
    return;
  root_ = std::make_unique<BspNode>(std::move(list->front()));
  list->pop_front();

  // A node together with the polygons still to be sorted beneath it. The raw pointer stays valid
  // because nodes live on the heap and are not moved once created.
  struct Work {
    BspNode* node;
    base::circular_deque<std::unique_ptr<DrawPolygon>> polygons;
  };
  std::vector<Work> stack;
  stack.push_back({root_.get(), std::move(*list)});
  // A moved-from deque has no guaranteed content, so it is cleared to leave the caller an empty
  // list.
  list->clear();
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    BspNode* node = work.node;
    base::circular_deque<std::unique_ptr<DrawPolygon>> front_list;
    base::circular_deque<std::unique_ptr<DrawPolygon>> back_list;
    while (!work.polygons.empty()) {
      std::unique_ptr<DrawPolygon> polygon = std::move(work.polygons.front());
      work.polygons.pop_front();
      std::unique_ptr<DrawPolygon> front;
      std::unique_ptr<DrawPolygon> back;
      bool is_coplanar = false;
      // A polygon that crosses the plane comes back as two pieces, one for each list. A coplanar
      // one comes back on one side only and stays at this node, so it never splits anything.
      node->node_data->SplitPolygon(std::move(polygon), &front, &back, &is_coplanar);
      if (is_coplanar) {
        if (front)
          node->coplanars_front.push_back(std::move(front));
        if (back)
          node->coplanars_back.push_back(std::move(back));
      } else {
        if (front)
          front_list.push_back(std::move(front));
        if (back)
          back_list.push_back(std::move(back));
      }
    }
    // The front child is pushed first so that the back subtree is built
    // first, as a recursive build would.
    if (!front_list.empty()) {
      // The first polygon of the side becomes the child's splitter and leaves the list. Each child
      // thus takes one polygon out of the work, and an empty side gets no child.
      node->front_child = std::make_unique<BspNode>(std::move(front_list.front()));
      front_list.pop_front();
      stack.push_back({node->front_child.get(), std::move(front_list)});
    }
    if (!back_list.empty()) {
      node->back_child = std::make_unique<BspNode>(std::move(back_list.front()));
      back_list.pop_front();
      stack.push_back({node->back_child.get(), std::move(back_list)});
    }
  }
}

BspTree::~BspTree() = default;

// Looking along -z, the viewer is in front of a plane whose normal points towards +z. A plane seen
// edge-on, with z equal to 0, counts as behind.
BspCompareResult BspTree::GetCameraPositionRelative(const DrawPolygon& node) {
  // A z that is not a number compares false and counts as behind.
  return node.normal().z() > 0.0f ? BSP_FRONT : BSP_BACK;
}

// Visits the side away from the viewer, then the node, then the side towards the viewer. For a
// splitter at z = 0 facing the viewer, with one polygon at z = -1 and one at z = 1, the order is
// -1, 0, 1.
void BspTree::TraverseWithActionHandler(BspWalkAction* action) const {
  if (!root_)
    return;
  // A node is entered (its first subtree pushed) and later visited (its own
  // polygons, then its second subtree).
  struct Step {
    const BspNode* node;
    bool visit;
  };
  std::vector<Step> stack;
  stack.push_back({root_.get(), false});
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    const BspNode* node = step.node;
    const bool camera_in_front = GetCameraPositionRelative(*node->node_data) == BSP_FRONT;
    const BspNode* first = camera_in_front ? node->back_child.get() : node->front_child.get();
    const BspNode* second = camera_in_front ? node->front_child.get() : node->back_child.get();
    if (!step.visit) {
      // The stack hands out the last entry first, so the node goes back on before its far subtree
      // and is visited once that subtree is finished.
      stack.push_back({node, true});
      if (first)
        stack.push_back({first, false});
      continue;
    }
    // These share the splitter's plane, so depth cannot order them. The ones sorted to the back
    // are drawn before the splitter and the ones to the front after it, on top.
    for (const auto& polygon : node->coplanars_back)
      (*action)(polygon.get());
    (*action)(node->node_data.get());
    for (const auto& polygon : node->coplanars_front)
      (*action)(polygon.get());
    if (second)
      stack.push_back({second, false});
  }
}

}  // namespace zell

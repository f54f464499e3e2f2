#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_BSP_TREE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_BSP_TREE_H_

#include <memory>
#include <vector>

#include "base/containers/circular_deque.h"
#include "components/zell/service/display/bsp_walk_action.h"
#include "components/zell/service/display/draw_polygon.h"
#include "components/zell/service/service_export.h"

namespace zell {

// The side of a polygon's plane on which the viewer (looking along -z) is.
enum BspCompareResult {
  BSP_FRONT = 0,
  BSP_BACK = 1,
};

struct ZELL_SERVICE_EXPORT BspNode {
  explicit BspNode(std::unique_ptr<DrawPolygon> data);
  BspNode(const BspNode&) = delete;
  BspNode& operator=(const BspNode&) = delete;
  // Tears the subtree down without recursion.
  ~BspNode();

  std::unique_ptr<DrawPolygon> node_data;
  std::vector<std::unique_ptr<DrawPolygon>> coplanars_front;
  std::vector<std::unique_ptr<DrawPolygon>> coplanars_back;
  std::unique_ptr<BspNode> back_child;
  std::unique_ptr<BspNode> front_child;
};

// Orders the polygons of one 3D sorting context back to front. Building and
// walking use explicit stacks: the depth of the tree is the number of
// polygons a client put into one sorting context.
class ZELL_SERVICE_EXPORT BspTree {
 public:
  // Consumes every polygon of `list`; the front one splits the space first.
  explicit BspTree(base::circular_deque<std::unique_ptr<DrawPolygon>>* list);
  BspTree(const BspTree&) = delete;
  BspTree& operator=(const BspTree&) = delete;
  ~BspTree();

  const BspNode* root() const { return root_.get(); }

  // Calls `action` once per polygon, farthest first. An empty tree visits
  // nothing.
  void TraverseWithActionHandler(BspWalkAction* action) const;

  static BspCompareResult GetCameraPositionRelative(const DrawPolygon& node);

 private:
  std::unique_ptr<BspNode> root_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_BSP_TREE_H_

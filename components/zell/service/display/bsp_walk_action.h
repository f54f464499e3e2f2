#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_BSP_WALK_ACTION_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_BSP_WALK_ACTION_H_

#include <vector>

#include "components/zell/service/service_export.h"

namespace zell {

class DrawPolygon;

// Visits the polygons of a BSP tree in walk order.
class ZELL_SERVICE_EXPORT BspWalkAction {
 public:
  virtual ~BspWalkAction() = default;
  virtual void operator()(DrawPolygon* item) = 0;
};

// Collects the visited polygons in order.
class ZELL_SERVICE_EXPORT BspWalkActionToVector : public BspWalkAction {
 public:
  explicit BspWalkActionToVector(std::vector<DrawPolygon*>* in_list) : list_(in_list) {}
  void operator()(DrawPolygon* item) override { list_->push_back(item); }

 private:
  std::vector<DrawPolygon*>* list_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_BSP_WALK_ACTION_H_

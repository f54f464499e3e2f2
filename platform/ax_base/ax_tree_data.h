#ifndef AX_BASE_AX_TREE_DATA_H_
#define AX_BASE_AX_TREE_DATA_H_

#include <cstdint>
#include <string>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_tree_id.h"

namespace ui {

// Tree-wide data of one accessibility tree: its identity and links to the
// trees around it, document properties, focus and selection.
struct AXTreeData {
  AXTreeData();
  AXTreeData(const AXTreeData&);
  AXTreeData& operator=(const AXTreeData&);
  AXTreeData(AXTreeData&&) noexcept;
  AXTreeData& operator=(AXTreeData&&) noexcept;
  virtual ~AXTreeData();

  // " tree_id=... title=... focus_id=5 sel_anchor_object_id=..." with only
  // the fields that differ from their defaults; an empty string for
  // default data.
  virtual std::string ToString() const;

  AXTreeID tree_id;
  AXTreeID parent_tree_id;
  AXTreeID focused_tree_id;
  std::string doctype;
  std::string title;
  std::string url;
  std::string mimetype;
  bool loaded = false;
  float loading_progress = 0.0f;
  int32_t focus_id = 0;
  bool sel_is_backward = false;
  int32_t sel_anchor_object_id = 0;
  int32_t sel_anchor_offset = -1;
  ax::wirram::TextAffinity sel_anchor_affinity =
      ax::wirram::TextAffinity::kDownstream;
  int32_t sel_focus_object_id = 0;
  int32_t sel_focus_offset = -1;
  ax::wirram::TextAffinity sel_focus_affinity =
      ax::wirram::TextAffinity::kDownstream;
};

bool operator==(const AXTreeData& a, const AXTreeData& b);
bool operator!=(const AXTreeData& a, const AXTreeData& b);

// Default tree data, shared.
const AXTreeData& AXTreeDataUnknown();

}  // namespace ui

#endif  // AX_BASE_AX_TREE_DATA_H_

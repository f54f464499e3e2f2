/*
 * Prints and compares the data that belongs to a whole accessibility tree. ToString leaves out
 * fields that still hold their defaults, while operator== looks at the same fields in full, so a
 * new field has to be added to both. The shared default record at the end serves as a fixed value
 * to compare against.
 */
#include "ax_base/ax_tree_data.h"

#include "ax_base/ax_enum_util.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"

namespace ui {

AXTreeData::AXTreeData() = default;
AXTreeData::AXTreeData(const AXTreeData&) = default;
AXTreeData& AXTreeData::operator=(const AXTreeData&) = default;
AXTreeData::AXTreeData(AXTreeData&&) noexcept = default;
AXTreeData& AXTreeData::operator=(AXTreeData&&) noexcept = default;
AXTreeData::~AXTreeData() = default;

std::string AXTreeData::ToString() const {
  // A fresh record supplies the defaults for the ids and affinities; the other fields are tested
  // against literals, which must stay in step with the initializers in the header.
  const AXTreeData defaults;
  std::string result;
  // The leading space goes before each entry, so the text starts with a space unless it is empty:
  // a title of "Doc" alone gives " title=Doc".
  const auto add = [&result](const char* name, const std::string& value) {
    result += std::string(" ") + name + "=" + value;
  };
  if (tree_id != defaults.tree_id)
    add("tree_id", tree_id.ToString());
  if (parent_tree_id != defaults.parent_tree_id)
    add("parent_tree_id", parent_tree_id.ToString());
  if (focused_tree_id != defaults.focused_tree_id)
    add("focused_tree_id", focused_tree_id.ToString());
  if (!doctype.empty())
    add("doctype", doctype);
  if (!title.empty())
    add("title", title);
  if (!url.empty())
    add("url", url);
  if (!mimetype.empty())
    add("mimetype", mimetype);
  if (loaded)
    add("loaded", "true");
  if (loading_progress != 0.0f)
    add("loading_progress", base::NumberToString(loading_progress));
  if (focus_id != 0)
    add("focus_id", base::NumberToString(focus_id));
  if (sel_is_backward)
    add("sel_is_backward", "true");
  if (sel_anchor_object_id != 0)
    add("sel_anchor_object_id", base::NumberToString(sel_anchor_object_id));
  // Here the default is -1 and not 0, because offset 0 is a real position and has to be printed.
  if (sel_anchor_offset != -1)
    add("sel_anchor_offset", base::NumberToString(sel_anchor_offset));
  // The ui:: prefix is needed: inside this member function a bare ToString would find the member,
  // which takes no arguments.
  if (sel_anchor_affinity != defaults.sel_anchor_affinity)
    add("sel_anchor_affinity", ui::ToString(sel_anchor_affinity));
  if (sel_focus_object_id != 0)
    add("sel_focus_object_id", base::NumberToString(sel_focus_object_id));
  if (sel_focus_offset != -1)
    add("sel_focus_offset", base::NumberToString(sel_focus_offset));
  if (sel_focus_affinity != defaults.sel_focus_affinity)
    add("sel_focus_affinity", ui::ToString(sel_focus_affinity));
  return result;
}

bool operator==(const AXTreeData& a, const AXTreeData& b) {
  return a.tree_id == b.tree_id && a.parent_tree_id == b.parent_tree_id &&
         a.focused_tree_id == b.focused_tree_id && a.doctype == b.doctype &&
         a.title == b.title && a.url == b.url && a.mimetype == b.mimetype &&
         a.loaded == b.loaded && a.loading_progress == b.loading_progress &&
         a.focus_id == b.focus_id && a.sel_is_backward == b.sel_is_backward &&
         a.sel_anchor_object_id == b.sel_anchor_object_id &&
         a.sel_anchor_offset == b.sel_anchor_offset &&
         a.sel_anchor_affinity == b.sel_anchor_affinity &&
         a.sel_focus_object_id == b.sel_focus_object_id &&
         a.sel_focus_offset == b.sel_focus_offset &&
         a.sel_focus_affinity == b.sel_focus_affinity;
}

bool operator!=(const AXTreeData& a, const AXTreeData& b) {
  return !(a == b);
}

// The object is built on the first call and, being held by NoDestructor, is not destroyed at exit,
// so the reference stays valid during shutdown.
const AXTreeData& AXTreeDataUnknown() {
  static const base::NoDestructor<AXTreeData> unknown;
  return *unknown;
}

}  // namespace ui

#ifndef AX_BASE_AX_NODE_DATA_H_
#define AX_BASE_AX_NODE_DATA_H_

// The serialized record of one accessibility node.
//
// Attributes are kept per kind as lists of (attribute, value) pairs in the
// order they were added. Add* replaces the value of an attribute that is
// already present, so records built here hold each attribute once; records
// read from the wire may repeat one, and then the later pair is the one
// that Has*/Get* see. Absent attributes read as empty, 0 or false.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_relative_bounds.h"
#include "ax_base/ax_text_attributes.h"
#include "ax_base/ax_tree_id.h"

namespace ui {

class AXNodeData {
 public:
  AXNodeData();
  AXNodeData(const AXNodeData&);
  AXNodeData& operator=(const AXNodeData&);
  AXNodeData(AXNodeData&&) noexcept;
  AXNodeData& operator=(AXNodeData&&) noexcept;
  virtual ~AXNodeData();

  // String attributes (UTF-8).
  bool HasStringAttribute(ax::wirram::StringAttribute attribute) const;
  const std::string& GetStringAttribute(
      ax::wirram::StringAttribute attribute) const;
  bool GetStringAttribute(ax::wirram::StringAttribute attribute,
                          std::string* value) const;
  std::u16string GetString16Attribute(
      ax::wirram::StringAttribute attribute) const;
  bool GetString16Attribute(ax::wirram::StringAttribute attribute,
                            std::u16string* value) const;
  void AddStringAttribute(ax::wirram::StringAttribute attribute,
                          const std::string& value);
  void RemoveStringAttribute(ax::wirram::StringAttribute attribute);

  bool HasIntAttribute(ax::wirram::IntAttribute attribute) const;
  int32_t GetIntAttribute(ax::wirram::IntAttribute attribute) const;
  bool GetIntAttribute(ax::wirram::IntAttribute attribute,
                       int32_t* value) const;
  void AddIntAttribute(ax::wirram::IntAttribute attribute, int32_t value);
  void RemoveIntAttribute(ax::wirram::IntAttribute attribute);

  bool HasFloatAttribute(ax::wirram::FloatAttribute attribute) const;
  float GetFloatAttribute(ax::wirram::FloatAttribute attribute) const;
  bool GetFloatAttribute(ax::wirram::FloatAttribute attribute,
                         float* value) const;
  void AddFloatAttribute(ax::wirram::FloatAttribute attribute, float value);
  void RemoveFloatAttribute(ax::wirram::FloatAttribute attribute);

  bool HasBoolAttribute(ax::wirram::BoolAttribute attribute) const;
  bool GetBoolAttribute(ax::wirram::BoolAttribute attribute) const;
  bool GetBoolAttribute(ax::wirram::BoolAttribute attribute,
                        bool* value) const;
  void AddBoolAttribute(ax::wirram::BoolAttribute attribute, bool value);
  void RemoveBoolAttribute(ax::wirram::BoolAttribute attribute);

  bool HasIntListAttribute(ax::wirram::IntListAttribute attribute) const;
  const std::vector<int32_t>& GetIntListAttribute(
      ax::wirram::IntListAttribute attribute) const;
  bool GetIntListAttribute(ax::wirram::IntListAttribute attribute,
                           std::vector<int32_t>* value) const;
  void AddIntListAttribute(ax::wirram::IntListAttribute attribute,
                           const std::vector<int32_t>& value);
  void RemoveIntListAttribute(ax::wirram::IntListAttribute attribute);

  bool HasStringListAttribute(ax::wirram::StringListAttribute attribute) const;
  const std::vector<std::string>& GetStringListAttribute(
      ax::wirram::StringListAttribute attribute) const;
  bool GetStringListAttribute(ax::wirram::StringListAttribute attribute,
                              std::vector<std::string>* value) const;
  void AddStringListAttribute(ax::wirram::StringListAttribute attribute,
                              const std::vector<std::string>& value);
  void RemoveStringListAttribute(ax::wirram::StringListAttribute attribute);

  // HTML attributes (name, value); names compare exactly.
  bool HasHtmlAttribute(const char* name) const;
  bool GetHtmlAttribute(const char* name, std::string* value) const;
  void AddHtmlAttribute(const std::string& name, const std::string& value);

  // The child tree this node hosts, as string attribute kChildTreeId.
  void AddChildTreeId(const AXTreeID& tree_id);

  // States (a bit per value of ax::wirram::State; kNone has no bit).
  bool HasState(ax::wirram::State state) const;
  void AddState(ax::wirram::State state);
  void RemoveState(ax::wirram::State state);

  // Supported actions (a bit per value of ax::wirram::Action).
  bool HasAction(ax::wirram::Action action) const;
  void AddAction(ax::wirram::Action action);
  void RemoveAction(ax::wirram::Action action);

  // Convenience setters of common attributes.
  void SetName(const std::string& name);
  void SetName(const std::u16string& name);
  // Also sets kNameFrom to kAttributeExplicitlyEmpty.
  void SetNameExplicitlyEmpty();
  void SetValue(const std::string& value);
  void SetValue(const std::u16string& value);
  void SetDescription(const std::string& description);
  void SetRestriction(ax::wirram::Restriction restriction);
  void SetNameFrom(ax::wirram::NameFrom name_from);
  void SetCheckedState(ax::wirram::CheckedState checked_state);

  // Readers of enumeration-valued attributes. GetNameFrom hands back the
  // stored number unchanged, even when it is no enumerator; the others map
  // a value outside their enumeration to kNone.
  ax::wirram::Restriction GetRestriction() const;
  ax::wirram::NameFrom GetNameFrom() const;
  ax::wirram::CheckedState GetCheckedState() const;

  // The formatting attributes of the node.
  AXTextAttributes GetTextAttributes() const;

  // kIgnored or role kNone.
  bool IsIgnored() const;
  bool IsInvisible() const;
  // kInvisible, or ignored.
  bool IsInvisibleOrIgnored() const;
  // Restriction read-only or disabled.
  bool IsReadOnlyOrDisabled() const;
  // A text field whose text is one value (role text field, search box, text
  // field with combo box).
  bool IsAtomicTextField() const;
  // An editable root that is not an atomic text field (content editable).
  bool IsNonAtomicTextField() const;
  bool IsTextField() const;
  bool IsRangeValueSupported() const;
  // kLiveStatus set and not "off".
  bool IsActiveLiveRegionRoot() const;
  // kContainerLiveStatus set and not "off".
  bool IsContainedInActiveLiveRegion() const;

  // "id=5 button FOCUSABLE (0,0) 10x10 name=OK child_ids=6,7", the
  // attributes in their stored order.
  virtual std::string ToString() const;

  int32_t id = 0;
  ax::wirram::Role role = ax::wirram::Role::kUnknown;
  uint32_t state = 0;
  uint64_t actions = 0;
  std::vector<std::pair<ax::wirram::StringAttribute, std::string>>
      string_attributes;
  std::vector<std::pair<ax::wirram::IntAttribute, int32_t>> int_attributes;
  std::vector<std::pair<ax::wirram::FloatAttribute, float>> float_attributes;
  std::vector<std::pair<ax::wirram::BoolAttribute, bool>> bool_attributes;
  std::vector<std::pair<ax::wirram::IntListAttribute, std::vector<int32_t>>>
      intlist_attributes;
  std::vector<
      std::pair<ax::wirram::StringListAttribute, std::vector<std::string>>>
      stringlist_attributes;
  std::vector<std::pair<std::string, std::string>> html_attributes;
  std::vector<int32_t> child_ids;
  AXRelativeBounds relative_bounds;
};

bool operator==(const AXNodeData& a, const AXNodeData& b);

}  // namespace ui

#endif  // AX_BASE_AX_NODE_DATA_H_

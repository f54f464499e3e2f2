#ifndef UI_ACCESSIBILITY_AX_EVENT_GENERATOR_H_
#define UI_ACCESSIBILITY_AX_EVENT_GENERATOR_H_

#include <bitset>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_event_intent.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {

class AXNode;
class AXTree;

// Observes one tree and turns the changes of each update into named events
// per node. The events of an update are postprocessed when it finishes; the
// client then iterates over them and clears them.
class AX_EXPORT AXEventGenerator : public AXTreeObserver {
 public:
  enum class Event : int32_t {
    kNone = 0,
    kAccessKeyChanged,
    kActiveDescendantChanged,
    kAlert,
    kAriaCurrentChanged,
    kAtkTextObjectAttributeChanged,
    kAtomicChanged,
    kAutoCompleteChanged,
    kBusyChanged,
    kCaretBoundsChanged,
    kCheckedStateChanged,
    kCheckedStateDescriptionChanged,
    kChildrenChanged,
    kClassNameChanged,
    kCollapsed,
    kControlsChanged,
    kDetailsChanged,
    kDescribedByChanged,
    kDescriptionChanged,
    kDocumentSelectionChanged,
    kDocumentTitleChanged,
    kDropeffectChanged,
    kEditableTextChanged,
    kEnabledChanged,
    kExpanded,
    kFocusChanged,
    kFlowFromChanged,
    kFlowToChanged,
    kGrabbedChanged,
    kHaspopupChanged,
    kHierarchicalLevelChanged,
    kIgnoredChanged,
    kImageAnnotationChanged,
    kInvalidStatusChanged,
    kKeyShortcutsChanged,
    kLabeledByChanged,
    kLanguageChanged,
    kLayoutInvalidated,
    kLiveRegionChanged,
    kLiveRegionCreated,
    kLiveRegionNodeChanged,
    kLiveRelevantChanged,
    kLiveStatusChanged,
    kMenuItemSelected,
    kMenuPopupEnd,
    kMenuPopupStart,
    kMultilineStateChanged,
    kMultiselectableStateChanged,
    kNameChanged,
    kObjectAttributeChanged,
    kOtherAttributeChanged,
    kParentChanged,
    kPlaceholderChanged,
    kPortalActivated,
    kPositionInSetChanged,
    kRangeValueChanged,
    kRangeValueMaxChanged,
    kRangeValueMinChanged,
    kRangeValueStepChanged,
    kReadonlyChanged,
    kRelatedNodeChanged,
    kRequiredStateChanged,
    kRoleChanged,
    kRowCountChanged,
    kScrollHorizontalPositionChanged,
    kScrollVerticalPositionChanged,
    kSelectedChanged,
    kSelectedChildrenChanged,
    kSelectedValueChanged,
    kSetSizeChanged,
    kSortChanged,
    kStateChanged,
    kSubtreeCreated,
    kTextAttributeChanged,
    kTextSelectionChanged,
    kValueInTextFieldChanged,
    kWinIaccessibleStateChanged,
    kMinValue = kNone,
    kMaxValue = kWinIaccessibleStateChanged,
  };

  // One event of a node with the origin of the update that caused it.
  // Equality and ordering look at the event alone.
  struct AX_EXPORT EventParams {
    explicit EventParams(Event event);
    EventParams(Event event, ax::wirram::EventFrom event_from,
                ax::wirram::Action event_from_action,
                const std::vector<AXEventIntent>& event_intents);
    EventParams(const EventParams& other);
    EventParams& operator=(const EventParams& other);
    ~EventParams();

    bool operator==(const EventParams& rhs) const { return event == rhs.event; }
    bool operator<(const EventParams& rhs) const { return event < rhs.event; }

    Event event;
    ax::wirram::EventFrom event_from = ax::wirram::EventFrom::kNone;
    ax::wirram::Action event_from_action = ax::wirram::Action::kNone;
    std::vector<AXEventIntent> event_intents;
  };

  // A node id and one of its events; valid while the generator's events are
  // unchanged.
  struct AX_EXPORT TargetedEvent {
    TargetedEvent(int32_t node_id, const EventParams& event_params);
    int32_t node_id;
    const EventParams& event_params;
  };

  using EventSet = std::set<EventParams>;
  using EventMap = std::map<int32_t, EventSet>;

  // Walks every (node, event) pair: nodes by ascending id, events by value.
  class AX_EXPORT Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TargetedEvent;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TargetedEvent;

    Iterator(EventMap::const_iterator map_start_iter, EventMap::const_iterator map_end_iter);
    Iterator(const Iterator& other);
    Iterator& operator=(const Iterator& other);
    ~Iterator();

    Iterator& operator++();
    Iterator operator++(int);
    TargetedEvent operator*() const;

   private:
    friend AX_EXPORT bool operator==(const Iterator& lhs, const Iterator& rhs);
    friend AX_EXPORT void swap(Iterator& lhs, Iterator& rhs);

    bool at_end() const { return map_iter_ == map_end_iter_; }
    // Moves past nodes without events.
    void SkipEmptySets();

    EventMap::const_iterator map_iter_;
    EventMap::const_iterator map_end_iter_;
    EventSet::const_iterator set_iter_;
  };
  using const_iterator = Iterator;
  using iterator = Iterator;

  AXEventGenerator();
  explicit AXEventGenerator(AXTree* tree);
  AXEventGenerator(const AXEventGenerator&) = delete;
  AXEventGenerator& operator=(const AXEventGenerator&) = delete;
  ~AXEventGenerator() override;

  // Observes |new_tree| (may be null) instead of the current tree.
  void SetTree(AXTree* new_tree);
  // Stops observing the tree; the events stay.
  void ReleaseTree();
  AXTree* tree() const { return tree_; }

  bool empty() const { return tree_events_.empty(); }
  // The number of nodes with events, not the number of events.
  size_t size() const { return tree_events_.size(); }
  Iterator begin() const;
  Iterator end() const;

  void ClearEvents();
  // Adds |event| to |node| with the origin of the update being applied; does
  // nothing outside an update or for inline text boxes.
  void AddEvent(AXNode* node, Event event);
  void AddEventsForTesting(const AXNode& node, const std::set<EventParams>& events);

  static void GetRestrictionStates(ax::wirram::Restriction restriction, bool* is_enabled,
                                   bool* is_readonly);
  // The ids in exactly one of the two lists, each once, ascending.
  static std::vector<int32_t> ComputeIntListDifference(const std::vector<int32_t>& lhs,
                                                       const std::vector<int32_t>& rhs);

  // AXTreeObserver:
  void OnIgnoredWillChange(AXTree* tree, AXNode* node, bool is_ignored_new_value,
                           bool is_changing_unignored_parents_children) override;
  void OnNodeDataChanged(AXTree* tree, const AXNodeData& old_node_data,
                         const AXNodeData& new_node_data) override;
  void OnRoleChanged(AXTree* tree, AXNode* node, ax::wirram::Role old_role,
                     ax::wirram::Role new_role) override;
  void OnIgnoredChanged(AXTree* tree, AXNode* node, bool is_ignored_new_value) override;
  void OnStateChanged(AXTree* tree, AXNode* node, ax::wirram::State state,
                      bool new_value) override;
  void OnStringAttributeChanged(AXTree* tree, AXNode* node, ax::wirram::StringAttribute attr,
                                const std::string& old_value,
                                const std::string& new_value) override;
  void OnIntAttributeChanged(AXTree* tree, AXNode* node, ax::wirram::IntAttribute attr,
                             int32_t old_value, int32_t new_value) override;
  void OnFloatAttributeChanged(AXTree* tree, AXNode* node, ax::wirram::FloatAttribute attr,
                               float old_value, float new_value) override;
  void OnBoolAttributeChanged(AXTree* tree, AXNode* node, ax::wirram::BoolAttribute attr,
                              bool new_value) override;
  void OnIntListAttributeChanged(AXTree* tree, AXNode* node, ax::wirram::IntListAttribute attr,
                                 const std::vector<int32_t>& old_value,
                                 const std::vector<int32_t>& new_value) override;
  void OnTreeDataChanged(AXTree* tree, const AXTreeData& old_data,
                         const AXTreeData& new_data) override;
  void OnSubtreeWillBeDeleted(AXTree* tree, AXNode* node) override;
  void OnNodeWillBeReparented(AXTree* tree, AXNode* node) override {}
  void OnSubtreeWillBeReparented(AXTree* tree, AXNode* node) override {}
  void OnNodeCreated(AXTree* tree, AXNode* node) override;
  void OnNodeDeleted(AXTree* tree, int32_t node_id) override;
  void OnNodeReparented(AXTree* tree, AXNode* node) override;
  void OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                              const std::vector<Change>& changes) override;

 private:
  enum IgnoredChangedState : uint8_t { kShow = 0, kHide = 1, kCount = 2 };
  using IgnoredChangedStatesBitset = std::bitset<IgnoredChangedState::kCount>;

  void FireLiveRegionEvents(AXNode* node, bool is_removal);
  void FireValueInTextFieldChangedEventIfNecessary(AXTree* tree, AXNode* target_node);
  void FireRelationSourceEvents(AXTree* tree, AXNode* target_node);
  void FireActiveDescendantEvents();
  void PostprocessEvents();
  bool IsRemovalRelevantInLiveRegion(AXNode* node);
  void TrimEventsDueToAncestorIgnoredChanged(
      AXNode* node, std::map<AXNode*, IgnoredChangedStatesBitset>& ancestor_ignored_changed_map);
  bool HasEvent(int32_t node_id, Event event) const;
  void RemoveEvent(int32_t node_id, Event event);
  void RemoveEventsDueToIgnoredChanged(int32_t node_id);

  AXTree* tree_ = nullptr;
  EventMap tree_events_;
  // Nodes whose active descendant changed during this update, by id, so a
  // node destroyed before the update ends is never read.
  std::vector<int32_t> active_descendant_changed_;
  std::set<int32_t> nodes_to_suppress_parent_changed_on_;
};

AX_EXPORT bool operator==(const AXEventGenerator::Iterator& lhs,
                          const AXEventGenerator::Iterator& rhs);
AX_EXPORT bool operator!=(const AXEventGenerator::Iterator& lhs,
                          const AXEventGenerator::Iterator& rhs);
AX_EXPORT void swap(AXEventGenerator::Iterator& lhs, AXEventGenerator::Iterator& rhs);

AX_EXPORT const char* ToString(AXEventGenerator::Event event);
AX_EXPORT std::ostream& operator<<(std::ostream& os, AXEventGenerator::Event event);
// True and the event for a known name (exact, case-sensitive); "" is kNone.
AX_EXPORT bool MaybeParseGeneratedEvent(const char* event_name,
                                        AXEventGenerator::Event* out_event);
// The event named |event_name|, or kNone with an error log line.
AX_EXPORT AXEventGenerator::Event ParseGeneratedEvent(const char* event_name);

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_EVENT_GENERATOR_H_

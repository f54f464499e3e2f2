/*
 * Turns the change notifications of an accessibility tree into a reduced set of events per node.
 * While an update runs, the observer callbacks translate changes into events through AddEvent,
 * which files them in tree_events_ under the node's id. OnAtomicUpdateFinished then adds the
 * events that need the finished tree and has PostprocessEvents strip those implied by others. The
 * outcome is read between begin() and end(); reading consumes nothing, so ClearEvents has to empty
 * it. active_descendant_changed_ and nodes_to_suppress_parent_changed_on_ carry notes from the
 * callbacks to later steps of the same update.
 */
#include "ui/accessibility/ax_event_generator.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "ax_base/ax_role_properties.h"
#include "ax_base/ax_tree_data.h"
#include "base/check.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

namespace {

using Event = AXEventGenerator::Event;
using ax::wirram::BoolAttribute;
using ax::wirram::FloatAttribute;
using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::StringAttribute;

// Indexed by the numeric value of Event, so the order here must be the order of the enumerators.
// ToString reads the table forwards and MaybeParseGeneratedEvent builds its reverse map from it,
// so one misplaced entry breaks both directions.
constexpr const char* kEventNames[] = {
    "none",
    "accessKeyChanged",
    "activeDescendantChanged",
    "alert",
    "ariaCurrentChanged",
    "atkTextObjectAttributeChanged",
    "atomicChanged",
    "autoCompleteChanged",
    "busyChanged",
    "caretBoundsChanged",
    "checkedStateChanged",
    "checkedStateDescriptionChanged",
    "childrenChanged",
    "classNameChanged",
    "collapsed",
    "controlsChanged",
    "detailsChanged",
    "describedByChanged",
    "descriptionChanged",
    "documentSelectionChanged",
    "documentTitleChanged",
    "dropeffectChanged",
    "editableTextChanged",
    "enabledChanged",
    "expanded",
    "focusChanged",
    "flowFromChanged",
    "flowToChanged",
    "grabbedChanged",
    "haspopupChanged",
    "hierarchicalLevelChanged",
    "ignoredChanged",
    "imageAnnotationChanged",
    "invalidStatusChanged",
    "keyShortcutsChanged",
    "labeledByChanged",
    "languageChanged",
    "layoutInvalidated",
    "liveRegionChanged",
    "liveRegionCreated",
    "liveRegionNodeChanged",
    "liveRelevantChanged",
    "liveStatusChanged",
    "menuItemSelected",
    "menuPopupEnd",
    "menuPopupStart",
    "multilineStateChanged",
    "multiselectableStateChanged",
    "nameChanged",
    "objectAttributeChanged",
    "otherAttributeChanged",
    "parentChanged",
    "placeholderChanged",
    "portalActivated",
    "positionInSetChanged",
    "rangeValueChanged",
    "rangeValueMaxChanged",
    "rangeValueMinChanged",
    "rangeValueStepChanged",
    "readonlyChanged",
    "relatedNodeChanged",
    "requiredStateChanged",
    "roleChanged",
    "rowCountChanged",
    "scrollHorizontalPositionChanged",
    "scrollVerticalPositionChanged",
    "selectedChanged",
    "selectedChildrenChanged",
    "selectedValueChanged",
    "setSizeChanged",
    "sortChanged",
    "stateChanged",
    "subtreeCreated",
    "textAttributeChanged",
    "textSelectionChanged",
    "valueInTextFieldChanged",
    "winIaccessibleStateChanged",
};
// Catches an enumerator added without a name or the reverse. It compares counts only; two swapped
// names still compile.
static_assert(std::size(kEventNames) == static_cast<size_t>(Event::kMaxValue) + 1);

// Removed from a node whose ignored state changed: they follow from it.
constexpr Event kEventsImpliedByIgnoredChanged[] = {
    Event::kAtkTextObjectAttributeChanged, Event::kChildrenChanged,
    Event::kDescriptionChanged,           Event::kNameChanged,
    Event::kObjectAttributeChanged,       Event::kParentChanged,
    Event::kSortChanged,                  Event::kTextAttributeChanged,
    Event::kWinIaccessibleStateChanged,
};

// A live status counts as active when set to anything but "off"; an empty
// one when the node lies in an active live region.
bool IsActiveLiveStatus(const AXNode& node, const std::string& status) {
  if (status.empty())
    return node.data().IsContainedInActiveLiveRegion();
  return status != "off";
}

// The node itself or its nearest ancestor (ignored ones included) whose role
// passes |predicate|.
AXNode* FindNearestContainer(AXNode* node, bool (*predicate)(Role)) {
  for (AXNode* current = node; current; current = current->parent()) {
    if (predicate(current->GetRole()))
      return current;
  }
  return nullptr;
}

bool IsMenuItemRole(Role role) {
  return role == Role::kMenuItem || role == Role::kMenuItemCheckBox ||
         role == Role::kMenuItemRadio || role == Role::kMenuListOption;
}

}  // namespace

// EventParams ---------------------------------------------------------------

AXEventGenerator::EventParams::EventParams(Event event) : event(event) {}

AXEventGenerator::EventParams::EventParams(Event event, ax::wirram::EventFrom event_from,
                                           ax::wirram::Action event_from_action,
                                           const std::vector<AXEventIntent>& event_intents)
    : event(event),
      event_from(event_from),
      event_from_action(event_from_action),
      event_intents(event_intents) {}

AXEventGenerator::EventParams::EventParams(const EventParams& other) = default;
AXEventGenerator::EventParams& AXEventGenerator::EventParams::operator=(
    const EventParams& other) = default;
AXEventGenerator::EventParams::~EventParams() = default;

AXEventGenerator::TargetedEvent::TargetedEvent(int32_t node_id, const EventParams& event_params)
    : node_id(node_id), event_params(event_params) {}

// Iterator ------------------------------------------------------------------

AXEventGenerator::Iterator::Iterator(EventMap::const_iterator map_start_iter,
                                     EventMap::const_iterator map_end_iter)
    : map_iter_(map_start_iter), map_end_iter_(map_end_iter) {
  SkipEmptySets();
}

AXEventGenerator::Iterator::Iterator(const Iterator& other) = default;
AXEventGenerator::Iterator& AXEventGenerator::Iterator::operator=(const Iterator& other) =
    default;
AXEventGenerator::Iterator::~Iterator() = default;

// Moves to the first node at or after map_iter_ that has events. RemoveEvent can leave a node with
// an empty set, and begin() of such a set could not be dereferenced. At the end of the map
// set_iter_ is left as it was, so it has a meaning only while at_end() is false.
void AXEventGenerator::Iterator::SkipEmptySets() {
  while (map_iter_ != map_end_iter_ && map_iter_->second.empty())
    ++map_iter_;
  if (map_iter_ != map_end_iter_)
    set_iter_ = map_iter_->second.begin();
}

// Goes through one node's events first and moves to the next non-empty node when they run out.
// Incrementing at the end does nothing.
AXEventGenerator::Iterator& AXEventGenerator::Iterator::operator++() {
  if (at_end())
    return *this;
  ++set_iter_;
  if (set_iter_ == map_iter_->second.end()) {
    ++map_iter_;
    SkipEmptySets();
  }
  return *this;
}

AXEventGenerator::Iterator AXEventGenerator::Iterator::operator++(int) {
  Iterator previous = *this;
  ++*this;
  return previous;
}

// Builds the result by value from the node id and the event's parameters, so callers get a
// temporary and not a reference into the map. Dereferencing the end iterator is fatal.
AXEventGenerator::TargetedEvent AXEventGenerator::Iterator::operator*() const {
  CHECK(!at_end());
  return TargetedEvent(map_iter_->first, *set_iter_);
}

// The end test comes first because set_iter_ has no usable value at the end, so two end iterators
// are equal whatever they last pointed at. Otherwise the map positions are compared before the set
// positions, as iterators of different sets must not be compared with each other.
bool operator==(const AXEventGenerator::Iterator& lhs, const AXEventGenerator::Iterator& rhs) {
  if (lhs.at_end() || rhs.at_end())
    return lhs.at_end() && rhs.at_end();
  return lhs.map_iter_ == rhs.map_iter_ && lhs.set_iter_ == rhs.set_iter_;
}

bool operator!=(const AXEventGenerator::Iterator& lhs, const AXEventGenerator::Iterator& rhs) {
  return !(lhs == rhs);
}

void swap(AXEventGenerator::Iterator& lhs, AXEventGenerator::Iterator& rhs) {
  if ((lhs.at_end() && rhs.at_end()) || lhs == rhs)
    return;
  std::swap(lhs.map_iter_, rhs.map_iter_);
  // The end position travels along, since at_end() depends on the map that the iterator walks.
  std::swap(lhs.map_end_iter_, rhs.map_end_iter_);
  std::swap(lhs.set_iter_, rhs.set_iter_);
}

// AXEventGenerator ----------------------------------------------------------

AXEventGenerator::AXEventGenerator() = default;

// A null tree is accepted: the generator then observes nothing, and AddEvent drops whatever it is
// given until SetTree supplies a tree.
AXEventGenerator::AXEventGenerator(AXTree* tree) : tree_(tree) {
  if (tree_)
    tree_->AddObserver(this);
}

AXEventGenerator::~AXEventGenerator() {
  ReleaseTree();
}

void AXEventGenerator::SetTree(AXTree* new_tree) {
  ReleaseTree();
  tree_ = new_tree;
  if (tree_)
    tree_->AddObserver(this);
}

void AXEventGenerator::ReleaseTree() {
  // The tree is asked first, so an observer that is no longer registered is not removed a second
  // time. Clearing tree_ afterwards makes a repeated call harmless, as when SetTree(nullptr) is
  // followed by the destructor.
  if (tree_ && tree_->HasObserver(this))
    tree_->RemoveObserver(this);
  tree_ = nullptr;
}

AXEventGenerator::Iterator AXEventGenerator::begin() const {
  return Iterator(tree_events_.begin(), tree_events_.end());
}

AXEventGenerator::Iterator AXEventGenerator::end() const {
  return Iterator(tree_events_.end(), tree_events_.end());
}

void AXEventGenerator::ClearEvents() {
  tree_events_.clear();
}

// The single way into tree_events_. Nothing is recorded for inline text boxes, without a tree, or
// when the tree has no update event data to say where the change came from. A node holds each
// event once: emplace keeps the entry already there, so the origin and intents of the first report
// win. Callbacks can therefore add the same event repeatedly without checking.
void AXEventGenerator::AddEvent(AXNode* node, Event event) {
  DCHECK(node);
  if (!tree_ || node->GetRole() == Role::kInlineTextBox)
    return;
  const AXEvent* event_data = tree_->GetUpdateEventData();
  if (!event_data)
    return;
  tree_events_[node->id()].emplace(event, event_data->event_from, event_data->event_from_action,
                                   event_data->event_intents);
}

bool AXEventGenerator::HasEvent(int32_t node_id, Event event) const {
  auto it = tree_events_.find(node_id);
  // The probe is built from the event alone, without origin or intents, so the set's ordering must
  // depend on nothing but the event for this lookup, and the erase in RemoveEvent, to hit.
  return it != tree_events_.end() && it->second.count(EventParams(event)) != 0;
}

// Leaves the node's map entry in place even when its set becomes empty. PostprocessEvents depends
// on that: it calls this while iterating over the map, and it treats a present entry as a sign
// that the node had events.
void AXEventGenerator::RemoveEvent(int32_t node_id, Event event) {
  auto it = tree_events_.find(node_id);
  if (it != tree_events_.end())
    it->second.erase(EventParams(event));
}

void AXEventGenerator::RemoveEventsDueToIgnoredChanged(int32_t node_id) {
  for (Event event : kEventsImpliedByIgnoredChanged)
    RemoveEvent(node_id, event);
}

// static
void AXEventGenerator::GetRestrictionStates(ax::wirram::Restriction restriction,
                                            bool* is_enabled, bool* is_readonly) {
  // A disabled control counts as read-only too. Going from kNone to kDisabled thus changes both
  // states, while going from kReadOnly to kDisabled changes only the enabled one.
  switch (restriction) {
    case ax::wirram::Restriction::kDisabled:
      *is_enabled = false;
      *is_readonly = true;
      break;
    case ax::wirram::Restriction::kReadOnly:
      *is_enabled = true;
      *is_readonly = true;
      break;
    default:
      // kNone, and numbers outside the enumeration.
      *is_enabled = true;
      *is_readonly = false;
      break;
  }
}

// static
std::vector<int32_t> AXEventGenerator::ComputeIntListDifference(
    const std::vector<int32_t>& lhs, const std::vector<int32_t>& rhs) {
  // The set algorithm needs sorted input, and the sets also drop duplicates. Ids found in exactly
  // one list come out in ascending order: {5, 1, 2, 2} against {2, 7} gives {1, 5, 7}.
  std::set<int32_t> left(lhs.begin(), lhs.end());
  std::set<int32_t> right(rhs.begin(), rhs.end());
  std::vector<int32_t> result;
  std::set_symmetric_difference(left.begin(), left.end(), right.begin(), right.end(),
                                std::back_inserter(result));
  return result;
}

// Observer callbacks --------------------------------------------------------

void AXEventGenerator::OnIgnoredWillChange(AXTree* tree, AXNode* node, bool is_ignored_new_value,
                                           bool is_changing_unignored_parents_children) {
  // Remembers invisible nodes that are about to stop being ignored, so that OnIgnoredChanged sends
  // no kParentChanged to their children. The notes last until OnAtomicUpdateFinished clears them.
  if (!is_ignored_new_value && node->data().IsInvisible())
    nodes_to_suppress_parent_changed_on_.insert(node->id());
}

void AXEventGenerator::OnNodeDataChanged(AXTree* tree, const AXNodeData& old_node_data,
                                         const AXNodeData& new_node_data) {
  AXNode* node = tree->GetFromId(new_node_data.id);
  // Compares the id lists in order, so reordering the same children counts as a change as well.
  if (!node || old_node_data.child_ids == new_node_data.child_ids)
    return;
  if (node->IsText())
    return;
  // Events about children go to a node that is exposed: an ignored node passes the change to its
  // nearest unignored ancestor, and without one nothing is reported.
  if (node->IsIgnored())
    node = node->GetUnignoredParent();
  if (node)
    AddEvent(node, Event::kChildrenChanged);
}

void AXEventGenerator::OnRoleChanged(AXTree* tree, AXNode* node, ax::wirram::Role old_role,
                                     ax::wirram::Role new_role) {
  AddEvent(node, Event::kRoleChanged);
}

void AXEventGenerator::OnIgnoredChanged(AXTree* tree, AXNode* node, bool is_ignored_new_value) {
  // Showing or hiding a node changes what its unignored parent exposes as children, so the parent
  // is told whichever way the state flips.
  if (AXNode* unignored_parent = node->GetUnignoredParent())
    AddEvent(unignored_parent, Event::kChildrenChanged);
  AddEvent(node, Event::kIgnoredChanged);
  if (!is_ignored_new_value)
    AddEvent(node, Event::kSubtreeCreated);
  // A menu that becomes ignored is reported as closed, and one that stops being ignored as opened.
  if (node->GetRole() == Role::kMenu)
    AddEvent(node, is_ignored_new_value ? Event::kMenuPopupEnd : Event::kMenuPopupStart);
  // Only the parent events of the children are held back for nodes noted in OnIgnoredWillChange;
  // the events above have been added by now.
  if (nodes_to_suppress_parent_changed_on_.count(node->id()))
    return;
  // The nearest unignored ancestor of these children differs depending on whether this node is
  // ignored, so each of them has a new parent as far as clients can see.
  for (auto it = node->UnignoredChildrenBegin(); it != node->UnignoredChildrenEnd(); ++it)
    AddEvent(it.get(), Event::kParentChanged);
}

void AXEventGenerator::OnStateChanged(AXTree* tree, AXNode* node, ax::wirram::State state,
                                      bool new_value) {
  // State changes of ignored nodes produce no events at all, neither the general ones nor the
  // specific ones below.
  if (node->IsIgnored())
    return;
  AddEvent(node, Event::kStateChanged);
  AddEvent(node, Event::kWinIaccessibleStateChanged);
  switch (state) {
    case ax::wirram::State::kExpanded:
      AddEvent(node, new_value ? Event::kExpanded : Event::kCollapsed);
      // Expanding or collapsing a row or tree item alters the number of rows shown, so the
      // container is told too. The search begins at the node itself and may find nothing, in which
      // case only the node's own events remain.
      if (IsTableRow(node->GetRole()) || node->GetRole() == Role::kTreeItem) {
        if (AXNode* container = FindNearestContainer(node, &IsRowContainer))
          AddEvent(container, Event::kRowCountChanged);
      }
      break;
    case ax::wirram::State::kMultiline:
      AddEvent(node, Event::kMultilineStateChanged);
      break;
    case ax::wirram::State::kMultiselectable:
      AddEvent(node, Event::kMultiselectableStateChanged);
      break;
    case ax::wirram::State::kRequired:
      AddEvent(node, Event::kRequiredStateChanged);
      break;
    default:
      break;
  }
}

void AXEventGenerator::OnStringAttributeChanged(AXTree* tree, AXNode* node, StringAttribute attr,
                                                const std::string& old_value,
                                                const std::string& new_value) {
  switch (attr) {
    case StringAttribute::kAccessKey:
      AddEvent(node, Event::kAccessKeyChanged);
      break;
    case StringAttribute::kAutoComplete:
      AddEvent(node, Event::kAutoCompleteChanged);
      break;
    case StringAttribute::kCheckedStateDescription:
      AddEvent(node, Event::kCheckedStateDescriptionChanged);
      break;
    case StringAttribute::kClassName:
      AddEvent(node, Event::kClassNameChanged);
      break;
    case StringAttribute::kDescription:
      AddEvent(node, Event::kDescriptionChanged);
      break;
    case StringAttribute::kFontFamily:
      AddEvent(node, Event::kTextAttributeChanged);
      break;
    case StringAttribute::kImageAnnotation:
      AddEvent(node, Event::kImageAnnotationChanged);
      break;
    case StringAttribute::kKeyShortcuts:
      AddEvent(node, Event::kKeyShortcutsChanged);
      break;
    case StringAttribute::kLanguage:
      AddEvent(node, Event::kLanguageChanged);
      break;
    case StringAttribute::kName:
      // The root's name is the document title, reported on its own.
      if (node != tree->root())
        AddEvent(node, Event::kNameChanged);
      // Looks for the container's status, which text inside a live region carries too, so a new
      // name is announced through the region even when this node is not its root.
      if (node->data().HasStringAttribute(StringAttribute::kContainerLiveStatus))
        FireLiveRegionEvents(node, /*is_removal=*/false);
      // Text inside a text field is part of the field's value, so a renamed descendant has to be
      // reported on the field as well.
      FireValueInTextFieldChangedEventIfNecessary(tree, node);
      break;
    case StringAttribute::kLiveRelevant:
      AddEvent(node, Event::kLiveRelevantChanged);
      break;
    case StringAttribute::kLiveStatus:
      AddEvent(node, Event::kLiveStatusChanged);
      // Creation is reported only on the step from inactive to active: "off" to "polite" adds
      // kLiveRegionCreated, whereas "polite" to "assertive" gives just kLiveStatusChanged. Alerts
      // are left out here; when they are created, OnAtomicUpdateFinished gives them kAlert.
      if (!IsAlert(node->GetRole()) && !IsActiveLiveStatus(*node, old_value) &&
          IsActiveLiveStatus(*node, new_value)) {
        AddEvent(node, Event::kLiveRegionCreated);
      }
      break;
    case StringAttribute::kPlaceholder:
      AddEvent(node, Event::kPlaceholderChanged);
      break;
    case StringAttribute::kValue:
      // At most one branch applies, tested in this order. For a range the same event can also come
      // from OnFloatAttributeChanged, and the node's set then holds it once. A value on any other
      // kind of node is not reported.
      if (node->data().IsRangeValueSupported())
        AddEvent(node, Event::kRangeValueChanged);
      else if (IsSelectElement(node->GetRole()))
        AddEvent(node, Event::kSelectedValueChanged);
      else if (node->data().IsTextField())
        AddEvent(node, Event::kValueInTextFieldChanged);
      break;
    default:
      AddEvent(node, Event::kOtherAttributeChanged);
      break;
  }
}

void AXEventGenerator::OnIntAttributeChanged(AXTree* tree, AXNode* node, IntAttribute attr,
                                             int32_t old_value, int32_t new_value) {
  switch (attr) {
    case IntAttribute::kScrollX:
      AddEvent(node, Event::kScrollHorizontalPositionChanged);
      break;
    case IntAttribute::kScrollY:
      AddEvent(node, Event::kScrollVerticalPositionChanged);
      break;
    case IntAttribute::kSortDirection:
      // On a node that is not a table header the change passes silently; it does not fall through
      // to kOtherAttributeChanged.
      if (IsTableHeader(node->GetRole()))
        AddEvent(node, Event::kSortChanged);
      break;
    case IntAttribute::kHierarchicalLevel:
      AddEvent(node, Event::kHierarchicalLevelChanged);
      break;
    case IntAttribute::kActivedescendantId:
      // An invisible node gets neither the event nor an entry in the list, so no menu item
      // selection follows from it.
      if (node->data().IsInvisible())
        break;
      AddEvent(node, Event::kActiveDescendantChanged);
      // Only the id is noted, because the descendant's node may not be in place until the update
      // is finished. FireActiveDescendantEvents looks both nodes up then.
      active_descendant_changed_.push_back(node->id());
      break;
    case IntAttribute::kRestriction: {
      // Old and new restriction are each split into two flags that are compared separately, so one
      // change can yield one event or both. From kNone to kDisabled both flags differ and
      // kWinIaccessibleStateChanged is added twice, but the set keeps it once.
      bool was_enabled, was_readonly, is_enabled, is_readonly;
      GetRestrictionStates(static_cast<ax::wirram::Restriction>(old_value), &was_enabled,
                           &was_readonly);
      GetRestrictionStates(static_cast<ax::wirram::Restriction>(new_value), &is_enabled,
                           &is_readonly);
      if (was_enabled != is_enabled) {
        AddEvent(node, Event::kEnabledChanged);
        AddEvent(node, Event::kWinIaccessibleStateChanged);
      }
      if (was_readonly != is_readonly) {
        AddEvent(node, Event::kReadonlyChanged);
        AddEvent(node, Event::kWinIaccessibleStateChanged);
      }
      break;
    }
    case IntAttribute::kSetSize:
      AddEvent(node, Event::kSetSizeChanged);
      break;
    case IntAttribute::kPosInSet:
      AddEvent(node, Event::kPositionInSetChanged);
      break;
    case IntAttribute::kAriaCurrentState:
      AddEvent(node, Event::kAriaCurrentChanged);
      break;
    case IntAttribute::kBackgroundColor:
    case IntAttribute::kColor:
    case IntAttribute::kTextDirection:
    case IntAttribute::kTextPosition:
    case IntAttribute::kTextStyle:
    case IntAttribute::kTextOverlineStyle:
    case IntAttribute::kTextStrikethroughStyle:
    case IntAttribute::kTextUnderlineStyle:
      AddEvent(node, Event::kTextAttributeChanged);
      break;
    case IntAttribute::kHasPopup:
      AddEvent(node, Event::kHaspopupChanged);
      AddEvent(node, Event::kWinIaccessibleStateChanged);
      break;
    case IntAttribute::kImageAnnotationStatus:
      AddEvent(node, Event::kImageAnnotationChanged);
      break;
    case IntAttribute::kInvalidState:
      AddEvent(node, Event::kInvalidStatusChanged);
      break;
    case IntAttribute::kCheckedState:
      AddEvent(node, Event::kCheckedStateChanged);
      AddEvent(node, Event::kWinIaccessibleStateChanged);
      break;
    case IntAttribute::kTextAlign:
      AddEvent(node, Event::kAtkTextObjectAttributeChanged);
      AddEvent(node, Event::kObjectAttributeChanged);
      break;
    case IntAttribute::kDropeffect:
      AddEvent(node, Event::kDropeffectChanged);
      break;
    default:
      AddEvent(node, Event::kOtherAttributeChanged);
      break;
  }
}

void AXEventGenerator::OnFloatAttributeChanged(AXTree* tree, AXNode* node, FloatAttribute attr,
                                               float old_value, float new_value) {
  switch (attr) {
    case FloatAttribute::kValueForRange:
      AddEvent(node, Event::kRangeValueChanged);
      break;
    case FloatAttribute::kMinValueForRange:
      AddEvent(node, Event::kRangeValueMinChanged);
      break;
    case FloatAttribute::kMaxValueForRange:
      AddEvent(node, Event::kRangeValueMaxChanged);
      break;
    case FloatAttribute::kStepValueForRange:
      AddEvent(node, Event::kRangeValueStepChanged);
      break;
    case FloatAttribute::kFontSize:
    case FloatAttribute::kFontWeight:
      AddEvent(node, Event::kTextAttributeChanged);
      break;
    case FloatAttribute::kTextIndent:
      AddEvent(node, Event::kAtkTextObjectAttributeChanged);
      AddEvent(node, Event::kObjectAttributeChanged);
      break;
    default:
      AddEvent(node, Event::kOtherAttributeChanged);
      break;
  }
}

void AXEventGenerator::OnBoolAttributeChanged(AXTree* tree, AXNode* node, BoolAttribute attr,
                                              bool new_value) {
  switch (attr) {
    case BoolAttribute::kBusy:
      AddEvent(node, Event::kBusyChanged);
      AddEvent(node, Event::kWinIaccessibleStateChanged);
      // Layout is reported only when the node stops being busy, not when it starts.
      if (!new_value)
        AddEvent(node, Event::kLayoutInvalidated);
      break;
    case BoolAttribute::kLiveAtomic:
      AddEvent(node, Event::kAtomicChanged);
      break;
    case BoolAttribute::kSelected:
      AddEvent(node, Event::kSelectedChanged);
      AddEvent(node, Event::kWinIaccessibleStateChanged);
      // The selection belongs to the container as well. Several items changing in one update still
      // leave a single kSelectedChildrenChanged on it.
      if (AXNode* container = FindNearestContainer(node, &IsContainerWithSelectableChildren))
        AddEvent(container, Event::kSelectedChildrenChanged);
      break;
    case BoolAttribute::kGrabbed:
      AddEvent(node, Event::kGrabbedChanged);
      break;
    default:
      AddEvent(node, Event::kOtherAttributeChanged);
      break;
  }
}

void AXEventGenerator::OnIntListAttributeChanged(AXTree* tree, AXNode* node,
                                                 IntListAttribute attr,
                                                 const std::vector<int32_t>& old_value,
                                                 const std::vector<int32_t>& new_value) {
  switch (attr) {
    case IntListAttribute::kControlsIds:
      AddEvent(node, Event::kControlsChanged);
      break;
    case IntListAttribute::kDetailsIds:
      AddEvent(node, Event::kDetailsChanged);
      break;
    case IntListAttribute::kDescribedbyIds:
      AddEvent(node, Event::kDescribedByChanged);
      break;
    case IntListAttribute::kFlowtoIds:
      AddEvent(node, Event::kFlowToChanged);
      // Only targets that were added or dropped have a changed incoming flow. From {3, 4} to {4,
      // 9}, nodes 3 and 9 are told and 4 is not. Ids without a node in the tree are skipped.
      for (int32_t id : ComputeIntListDifference(old_value, new_value)) {
        if (AXNode* target = tree->GetFromId(id))
          AddEvent(target, Event::kFlowFromChanged);
      }
      break;
    case IntListAttribute::kLabelledbyIds:
      AddEvent(node, Event::kLabeledByChanged);
      break;
    case IntListAttribute::kCaretBounds:
      AddEvent(node, Event::kCaretBoundsChanged);
      break;
    case IntListAttribute::kMarkerTypes:
    case IntListAttribute::kMarkerStarts:
    case IntListAttribute::kMarkerEnds: {
      // Spelling and similar markers sit on the text nodes, while the surrounding text field, if
      // there is one, receives the event. Changes in several text nodes of one field thus merge
      // into one event.
      AXNode* text_field = node->GetTextFieldAncestor();
      AddEvent(text_field ? text_field : node, Event::kTextAttributeChanged);
      break;
    }
    default:
      AddEvent(node, Event::kOtherAttributeChanged);
      break;
  }
}

void AXEventGenerator::OnTreeDataChanged(AXTree* tree, const AXTreeData& old_data,
                                         const AXTreeData& new_data) {
  AXNode* root = tree->root();
  // Document-wide events are filed under the root, so without a root there is nowhere to put them.
  if (!root)
    return;
  if (old_data.title != new_data.title)
    AddEvent(root, Event::kDocumentTitleChanged);

  // Any difference in direction, anchor or focus counts, but the document event is added only
  // once.
  if (old_data.sel_is_backward != new_data.sel_is_backward ||
      old_data.sel_anchor_object_id != new_data.sel_anchor_object_id ||
      old_data.sel_anchor_offset != new_data.sel_anchor_offset ||
      old_data.sel_anchor_affinity != new_data.sel_anchor_affinity ||
      old_data.sel_focus_object_id != new_data.sel_focus_object_id ||
      old_data.sel_focus_offset != new_data.sel_focus_offset ||
      old_data.sel_focus_affinity != new_data.sel_focus_affinity) {
    AddEvent(root, Event::kDocumentSelectionChanged);
    // The text field is looked up from the focus end alone. A selection whose focus lies outside a
    // text field yields just the document event, even if its anchor is inside one.
    if (AXNode* focus = tree->GetFromId(new_data.sel_focus_object_id)) {
      if (AXNode* text_field = focus->GetTextFieldAncestor())
        AddEvent(text_field, Event::kTextSelectionChanged);
    }
  }
}

// Both steps climb from the node to its ancestors, so they have to run while the subtree is still
// attached.
void AXEventGenerator::OnSubtreeWillBeDeleted(AXTree* tree, AXNode* node) {
  FireValueInTextFieldChangedEventIfNecessary(tree, node);
  FireLiveRegionEvents(node, /*is_removal=*/true);
}

void AXEventGenerator::OnNodeCreated(AXTree* tree, AXNode* node) {
  FireValueInTextFieldChangedEventIfNecessary(tree, node);
}

void AXEventGenerator::OnNodeDeleted(AXTree* tree, int32_t node_id) {
  // Drops what was collected for the node, so no event names an id that has left the tree. Events
  // that its removal caused on ancestors are stored under their ids and survive.
  tree_events_.erase(node_id);
  std::erase(active_descendant_changed_, node_id);
}

void AXEventGenerator::OnNodeReparented(AXTree* tree, AXNode* node) {
  AddEvent(node, Event::kParentChanged);
}

void AXEventGenerator::OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                                              const std::vector<Change>& changes) {
  // Runs once the whole update has been applied. Created nodes take the alert and live region
  // checks below; every other kind of change goes to the nodes that refer to the changed one.
  for (const Change& change : changes) {
    AXNode* node = change.node;
    if (!node)
      continue;
    if (change.type == kSubtreeCreated) {
      AddEvent(node, Event::kSubtreeCreated);
    } else if (change.type != kNodeCreated) {
      FireRelationSourceEvents(tree, node);
      continue;
    }
    // The first match wins: an alert that is also a live region root gets only kAlert. A node that
    // merely lies within an active region is reported as a change of that region.
    if (IsAlert(node->GetRole()))
      AddEvent(node, Event::kAlert);
    else if (node->data().IsActiveLiveRegionRoot())
      AddEvent(node, Event::kLiveRegionCreated);
    else if (node->data().IsContainedInActiveLiveRegion())
      FireLiveRegionEvents(node, /*is_removal=*/false);
  }
  // Has to precede PostprocessEvents, so that the events added here pass through the same
  // reduction.
  FireActiveDescendantEvents();
  nodes_to_suppress_parent_changed_on_.clear();
  // Must stay last: the reduction compares events between nodes and needs the complete collection.
  PostprocessEvents();
}

// Steps ---------------------------------------------------------------------

void AXEventGenerator::FireLiveRegionEvents(AXNode* node, bool is_removal) {
  // The container's status is read from the node itself, so a node outside a region, or in one
  // that is "off", returns before any walk up the tree.
  const std::string& container_status =
      node->data().GetStringAttribute(StringAttribute::kContainerLiveStatus);
  if (container_status.empty() || container_status == "off")
    return;
  if (is_removal && !IsRemovalRelevantInLiveRegion(node))
    return;
  // Climbs, starting with the node itself, to the nearest one whose own live status equals the
  // container status; this is taken as the region's root. With a container status of "polite", an
  // ancestor marked "assertive" is passed over. If none matches, no event is added.
  for (AXNode* current = node; current; current = current->parent()) {
    if (current->data().GetStringAttribute(StringAttribute::kLiveStatus) != container_status)
      continue;
    // A busy region stays silent, and the search still ends here instead of going on to an outer
    // region. The node's own event also needs a name, since without one there is nothing to
    // announce, but the region is told in both cases.
    if (!current->data().GetBoolAttribute(BoolAttribute::kBusy)) {
      if (!node->data().GetStringAttribute(StringAttribute::kName).empty())
        AddEvent(node, Event::kLiveRegionNodeChanged);
      AddEvent(current, Event::kLiveRegionChanged);
    }
    return;
  }
}

bool AXEventGenerator::IsRemovalRelevantInLiveRegion(AXNode* node) {
  const std::string& relevant =
      node->data().GetStringAttribute(StringAttribute::kContainerLiveRelevant);
  // The attribute is a space-separated list. "additions removals" makes a removal relevant,
  // "additions text" does not, and an empty list has no tokens and gives false.
  for (const std::string& token :
       base::SplitString(relevant, " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (token == "all" || token == "removals")
      return true;
  }
  return false;
}

void AXEventGenerator::FireValueInTextFieldChangedEventIfNecessary(AXTree* tree,
                                                                   AXNode* target_node) {
  // Inner nodes that are not text are skipped: the text is held by leaves and text nodes, which
  // report for themselves.
  if (!IsText(target_node->GetRole()) && target_node->GetChildCount() != 0)
    return;
  AXNode* text_field = target_node->GetTextFieldAncestor();
  // The field itself is excluded, as changes to its own value arrive through
  // OnStringAttributeChanged.
  if (text_field && text_field != target_node) {
    AddEvent(text_field, Event::kEditableTextChanged);
    AddEvent(text_field, Event::kValueInTextFieldChanged);
  }
}

void AXEventGenerator::FireRelationSourceEvents(AXTree* tree, AXNode* target_node) {
  const int32_t target_id = target_node->id();
  // Shared by all the relations below, so a node that refers to the target through several
  // attributes, such as label and description, is looked up and told once.
  std::set<int32_t> told;
  auto tell = [&](const std::set<int32_t>& source_ids) {
    for (int32_t source_id : source_ids) {
      if (!told.insert(source_id).second)
        continue;
      if (AXNode* source = tree->GetFromId(source_id))
        AddEvent(source, Event::kRelatedNodeChanged);
    }
  };
  // Walks the whole enumeration, both ends included, so a newly added attribute is covered as soon
  // as IsNodeIdIntAttribute recognises it.
  for (int i = static_cast<int>(IntAttribute::kMinValue);
       i <= static_cast<int>(IntAttribute::kMaxValue); ++i) {
    const auto attribute = static_cast<IntAttribute>(i);
    if (IsNodeIdIntAttribute(attribute))
      tell(tree->GetReverseRelations(attribute, target_id));
  }
  for (int i = static_cast<int>(IntListAttribute::kMinValue);
       i <= static_cast<int>(IntListAttribute::kMaxValue); ++i) {
    const auto attribute = static_cast<IntListAttribute>(i);
    // Members of a radio group are left out, so a change in one button does not send
    // kRelatedNodeChanged to the nodes that list it.
    if (IsNodeIdIntListAttribute(attribute) && attribute != IntListAttribute::kRadioGroupIds)
      tell(tree->GetReverseRelations(attribute, target_id));
  }
}

void AXEventGenerator::FireActiveDescendantEvents() {
  std::vector<int32_t> changed;
  // Swapping empties the member before anything else, so the ids are not handled again after the
  // next update, even when the early return is taken.
  changed.swap(active_descendant_changed_);
  if (!tree_)
    return;
  for (int32_t node_id : changed) {
    // An id in the list only says that the attribute changed. The node is looked up again and its
    // current descendant is used, so several changes within one update lead to the final one.
    AXNode* node = tree_->GetFromId(node_id);
    if (!node)
      continue;
    AXNode* descendant =
        tree_->GetFromId(node->data().GetIntAttribute(IntAttribute::kActivedescendantId));
    if (descendant && IsMenuItemRole(descendant->GetRole()))
      AddEvent(descendant, Event::kMenuItemSelected);
  }
}

void AXEventGenerator::TrimEventsDueToAncestorIgnoredChanged(
    AXNode* node, std::map<AXNode*, IgnoredChangedStatesBitset>& ancestor_ignored_changed_map) {
  // The ancestors still without flags are done first, from the top down.
  std::vector<AXNode*> chain = {node};
  // Stops at the first ancestor whose flags are known from an earlier call, since those already
  // sum up everything above it. Flags thus depend on the tree and not on the order of ids: if node
  // 2 is visited before its parent 7, then 7 is worked out first within the same call.
  for (AXNode* parent = node->parent();
       parent && !ancestor_ignored_changed_map.count(parent); parent = parent->parent()) {
    chain.push_back(parent);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    AXNode* current = *it;
    AXNode* parent = current->parent();
    // The flags describe the node and its ancestors: kHide if one of them became ignored, kShow if
    // one stopped being ignored. They start as a copy of the parent's, and the node's own change
    // is added at the end.
    IgnoredChangedStatesBitset& states = ancestor_ignored_changed_map[current];
    states.reset();
    if (parent) {
      auto parent_it = ancestor_ignored_changed_map.find(parent);
      if (parent_it != ancestor_ignored_changed_map.end())
        states = parent_it->second;
    }
    if (!HasEvent(current->id(), Event::kIgnoredChanged))
      continue;
    const bool is_ignored = current->IsIgnored();
    // A change in the same direction as an ancestor's is implied by it. If 1 and its child 2 both
    // become ignored, 1 keeps its event and sets kHide, and 2 then loses its own. If 2 stops being
    // ignored instead, it keeps the event and passes both flags down.
    if ((states[kHide] && is_ignored) || (states[kShow] && !is_ignored)) {
      RemoveEvent(current->id(), Event::kIgnoredChanged);
      // Needed here because the caller acts only on nodes that still have kIgnoredChanged; an
      // ancestor that just lost it would otherwise keep the events that follow from it.
      RemoveEventsDueToIgnoredChanged(current->id());
    }
    states.set(is_ignored ? kHide : kShow);
  }
}

void AXEventGenerator::PostprocessEvents() {
  if (!tree_)
    return;
  std::map<AXNode*, IgnoredChangedStatesBitset> ancestor_ignored_changed_map;
  std::set<AXNode*> removed_parent_changed_nodes;
  std::set<AXNode*> removed_subtree_created_nodes;

  // Walks the unignored ancestors of |node| that have events (or lost
  // |event|); true at the first that has or lost |event| and passes
  // |accept|.
  auto ancestor_has_or_lost = [this](AXNode* node, Event event,
                                     const std::set<AXNode*>& removed, auto accept) {
    for (AXNode* ancestor = node->GetUnignoredParent(); ancestor;
         ancestor = ancestor->GetUnignoredParent()) {
      const bool lost = removed.count(ancestor) != 0;
      // An ancestor without an entry ends the walk, so events are merged only along an unbroken
      // line of nodes with events. Entries emptied earlier in the loop still count, which is why
      // they are erased only at the very end.
      if (!lost && !tree_events_.count(ancestor->id()))
        return false;
      if ((lost || HasEvent(ancestor->id(), event)) && accept(ancestor))
        return true;
    }
    return false;
  };

  // The loop body may shrink the per-node sets but must not erase map entries, as that would
  // invalidate the iteration.
  for (const auto& entry : tree_events_) {
    const int32_t node_id = entry.first;
    AXNode* node = tree_->GetFromId(node_id);
    if (!node)
      continue;

    // Creating a region or an alert already has its content announced, so a separate change event
    // would repeat it.
    if (HasEvent(node_id, Event::kAlert) || HasEvent(node_id, Event::kLiveRegionCreated))
      RemoveEvent(node_id, Event::kLiveRegionChanged);

    // Comes before the other reductions, so that events which merely follow from the ignored
    // change are gone before nodes are compared with their ancestors.
    if (HasEvent(node_id, Event::kIgnoredChanged)) {
      TrimEventsDueToAncestorIgnoredChanged(node, ancestor_ignored_changed_map);
      RemoveEventsDueToIgnoredChanged(node_id);
    }

    if (HasEvent(node_id, Event::kSelectedChanged) || HasEvent(node_id, Event::kEnabledChanged))
      RemoveEvent(node_id, Event::kTextAttributeChanged);

    if (HasEvent(node_id, Event::kTextAttributeChanged)) {
      AXNode* parent = node->GetUnignoredParent();
      if (parent && HasEvent(parent->id(), Event::kTextAttributeChanged))
        RemoveEvent(node_id, Event::kTextAttributeChanged);
    }

    // Only the topmost of a line of moved nodes keeps the event. If 1, its child 2 and grandchild
    // 3 all have it, 2 loses it to 1; 3 then loses it because 2 is in the removed set, even though
    // 2 no longer has the event. An ancestor with kSubtreeCreated does not stand in for its
    // descendants; the walk goes on past it.
    if (HasEvent(node_id, Event::kParentChanged) &&
        ancestor_has_or_lost(node, Event::kParentChanged, removed_parent_changed_nodes,
                             [this](AXNode* ancestor) {
                               return !HasEvent(ancestor->id(), Event::kSubtreeCreated);
                             })) {
      RemoveEvent(node_id, Event::kParentChanged);
      removed_parent_changed_nodes.insert(node);
    }

    // A parent change of an ignored node is of no use to clients. It is not entered in the removed
    // set, which the walk would not consult for it anyway, as it visits unignored ancestors only.
    if (node->IsIgnored())
      RemoveEvent(node_id, Event::kParentChanged);

    // Creation of a subtree covers everything created inside it, so only the topmost event stays.
    // Here any ancestor that has or lost the event will do.
    if (HasEvent(node_id, Event::kSubtreeCreated) &&
        ancestor_has_or_lost(node, Event::kSubtreeCreated, removed_subtree_created_nodes,
                             [](AXNode*) { return true; })) {
      RemoveEvent(node_id, Event::kSubtreeCreated);
      removed_subtree_created_nodes.insert(node);
    }
  }

  // Postponed until the loop is over, because the walks above rely on emptied entries still being
  // present.
  std::erase_if(tree_events_, [](const auto& entry) { return entry.second.empty(); });
}

// Names ---------------------------------------------------------------------

const char* ToString(AXEventGenerator::Event event) {
  const auto index = static_cast<size_t>(event);
  // The unsigned index also turns a negative value into a large one, so this single test keeps any
  // number outside the table from being read.
  if (index >= std::size(kEventNames))
    return "";
  return kEventNames[index];
}

std::ostream& operator<<(std::ostream& os, AXEventGenerator::Event event) {
  return os << ToString(event);
}

bool MaybeParseGeneratedEvent(const char* event_name, AXEventGenerator::Event* out_event) {
  // Built once; static initialisation makes the first fill thread-safe.
  static const auto* const kNameToEvent = [] {
    // The map is never freed, so it stays usable until the process exits. Its keys are views of
    // the string literals in kEventNames, which live just as long, so no text is copied.
    auto* map = new std::unordered_map<std::string_view, AXEventGenerator::Event>();
    map->emplace("", AXEventGenerator::Event::kNone);
    for (size_t i = 0; i < std::size(kEventNames); ++i)
      map->emplace(kEventNames[i], static_cast<AXEventGenerator::Event>(i));
    return map;
  }();
  // Has to come before the lookup, as a string view cannot be made from a null pointer. On this
  // and the next failure |out_event| is left untouched.
  if (!event_name)
    return false;
  auto it = kNameToEvent->find(event_name);
  if (it == kNameToEvent->end())
    return false;
  *out_event = it->second;
  return true;
}

AXEventGenerator::Event ParseGeneratedEvent(const char* event_name) {
  // Left without a value on purpose: it is read only when the parse succeeds and has filled it.
  AXEventGenerator::Event event;
  if (MaybeParseGeneratedEvent(event_name, &event))
    return event;
  // The null test is repeated because a null pointer must not be streamed. Callers get kNone after
  // a failure, the same as for the name "none"; those that need to tell the two apart should use
  // MaybeParseGeneratedEvent.
  LOG(ERROR) << "Could not parse: " << (event_name ? event_name : "");
  return AXEventGenerator::Event::kNone;
}

}  // namespace ui

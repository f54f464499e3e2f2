/*
 * Implements storage, lookup, text form and comparison of a node record. The six typed attribute
 * kinds share the templates FindLast, AddOrReplace and RemoveAll, so repeated attributes are
 * resolved the same way in each, while HTML attributes are simply appended and searched backwards.
 * States and actions are bit masks indexed by enumerator value. Setters such as SetName and
 * readers such as GetRestriction are layered on the string and int attributes. The predicates
 * compute their answer from role, state and attributes on each call, so there is no cached result
 * to refresh after a change.
 */
#include "ax_base/ax_node_data.h"

#include <algorithm>
#include <cmath>

#include "ax_base/ax_enum_util.h"
#include "ax_base/ax_role_properties.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"

namespace ui {

namespace {

using ax::wirram::BoolAttribute;
using ax::wirram::FloatAttribute;
using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::StringAttribute;
using ax::wirram::StringListAttribute;

// The last pair for `attribute`, or null.
template <typename Pairs, typename Attr>
auto FindLast(Pairs& pairs, Attr attribute) -> decltype(&pairs.front()) {
  // Searching from the back lets the later of two pairs win: with (kName, "a") followed by (kName,
  // "b"), the result points at "b". The pointer leads into the vector itself, so it must not be
  // kept across an insertion or removal.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    if (it->first == attribute)
      return &*it;
  }
  return nullptr;
}

// Overwrites the same pair that FindLast reports to readers, so the new value is visible even when
// earlier duplicates remain: adding 3 for A to [(A,1),(A,2)] gives [(A,1),(A,3)]. A replaced pair
// keeps its position, which matters to ToString and operator==.
template <typename Pairs, typename Attr, typename Value>
void AddOrReplace(Pairs& pairs, Attr attribute, const Value& value) {
  auto* pair = FindLast(pairs, attribute);
  if (pair) {
    pair->second = value;
    return;
  }
  pairs.emplace_back(attribute, value);
}

// Erases every pair for the attribute. Dropping just the last would let an earlier duplicate
// become visible again. Other pairs keep their order, and an absent attribute changes nothing.
template <typename Pairs, typename Attr>
void RemoveAll(Pairs& pairs, Attr attribute) {
  std::erase_if(pairs, [attribute](const auto& pair) {
    return pair.first == attribute;
  });
}

// Both bounds are inclusive. E has to define kMinValue and kMaxValue, and a number in a gap
// between enumerators would still pass.
template <typename E>
bool InRange(int32_t value) {
  return value >= static_cast<int32_t>(E::kMinValue) &&
         value <= static_cast<int32_t>(E::kMaxValue);
}

// The enumerator value is the shift count, so value 3 gives 0x8. State values must stay below 32,
// both for the shift to be defined and for the bit to fit the mask. Callers filter out kNone
// first.
uint32_t StateBit(ax::wirram::State state) {
  return 1u << static_cast<uint32_t>(state);
}

// The one has to be 64 bits wide before the shift, since action values may exceed 31: value 33
// gives 0x200000000. Values must stay below 64.
uint64_t ActionBit(ax::wirram::Action action) {
  return uint64_t{1} << static_cast<uint32_t>(action);
}

// Changes only the bytes a to z, so the result doesn't depend on the locale.
std::string ToUpperASCII(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Separates values with commas and no spaces: {6, 7} gives "6,7", and an empty list gives an empty
// string.
std::string JoinInts(const std::vector<int32_t>& values) {
  std::string result;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i)
      result += ',';
    result += base::NumberToString(values[i]);
  }
  return result;
}

}  // namespace

AXNodeData::AXNodeData() = default;
AXNodeData::AXNodeData(const AXNodeData&) = default;
AXNodeData& AXNodeData::operator=(const AXNodeData&) = default;
AXNodeData::AXNodeData(AXNodeData&&) noexcept = default;
AXNodeData& AXNodeData::operator=(AXNodeData&&) noexcept = default;
AXNodeData::~AXNodeData() = default;

bool AXNodeData::HasStringAttribute(StringAttribute attribute) const {
  return FindLast(string_attributes, attribute) != nullptr;
}

// The reference points into string_attributes or at a shared empty string, so a later Add or
// Remove on this node may invalidate it. A stored empty string and an absent attribute look alike
// here; the bool overload tells them apart.
const std::string& AXNodeData::GetStringAttribute(
    StringAttribute attribute) const {
  // NoDestructor skips destruction at exit, so references handed out earlier stay valid during
  // shutdown.
  static const base::NoDestructor<std::string> empty;
  const auto* pair = FindLast(string_attributes, attribute);
  return pair ? pair->second : *empty;
}

// Leaves *value untouched when the attribute is absent; GetTextAttributes depends on this to keep
// its defaults.
bool AXNodeData::GetStringAttribute(StringAttribute attribute,
                                    std::string* value) const {
  const auto* pair = FindLast(string_attributes, attribute);
  if (!pair)
    return false;
  *value = pair->second;
  return true;
}

// Converts on each call and returns a new string, unlike the UTF-8 getter, which returns a
// reference.
std::u16string AXNodeData::GetString16Attribute(
    StringAttribute attribute) const {
  return base::UTF8ToUTF16(GetStringAttribute(attribute));
}

bool AXNodeData::GetString16Attribute(StringAttribute attribute,
                                      std::u16string* value) const {
  const auto* pair = FindLast(string_attributes, attribute);
  if (!pair)
    return false;
  *value = base::UTF8ToUTF16(pair->second);
  return true;
}

void AXNodeData::AddStringAttribute(StringAttribute attribute,
                                    const std::string& value) {
  AddOrReplace(string_attributes, attribute, value);
}

void AXNodeData::RemoveStringAttribute(StringAttribute attribute) {
  RemoveAll(string_attributes, attribute);
}

bool AXNodeData::HasIntAttribute(IntAttribute attribute) const {
  return FindLast(int_attributes, attribute) != nullptr;
}

// An absent attribute reads like a stored 0, and the enumeration readers further down pass that 0
// on as if it had been stored.
int32_t AXNodeData::GetIntAttribute(IntAttribute attribute) const {
  const auto* pair = FindLast(int_attributes, attribute);
  return pair ? pair->second : 0;
}

bool AXNodeData::GetIntAttribute(IntAttribute attribute,
                                 int32_t* value) const {
  const auto* pair = FindLast(int_attributes, attribute);
  if (!pair)
    return false;
  *value = pair->second;
  return true;
}

void AXNodeData::AddIntAttribute(IntAttribute attribute, int32_t value) {
  AddOrReplace(int_attributes, attribute, value);
}

void AXNodeData::RemoveIntAttribute(IntAttribute attribute) {
  RemoveAll(int_attributes, attribute);
}

bool AXNodeData::HasFloatAttribute(FloatAttribute attribute) const {
  return FindLast(float_attributes, attribute) != nullptr;
}

float AXNodeData::GetFloatAttribute(FloatAttribute attribute) const {
  const auto* pair = FindLast(float_attributes, attribute);
  return pair ? pair->second : 0.0f;
}

bool AXNodeData::GetFloatAttribute(FloatAttribute attribute,
                                   float* value) const {
  const auto* pair = FindLast(float_attributes, attribute);
  if (!pair)
    return false;
  *value = pair->second;
  return true;
}

void AXNodeData::AddFloatAttribute(FloatAttribute attribute, float value) {
  AddOrReplace(float_attributes, attribute, value);
}

void AXNodeData::RemoveFloatAttribute(FloatAttribute attribute) {
  RemoveAll(float_attributes, attribute);
}

bool AXNodeData::HasBoolAttribute(BoolAttribute attribute) const {
  return FindLast(bool_attributes, attribute) != nullptr;
}

bool AXNodeData::GetBoolAttribute(BoolAttribute attribute) const {
  const auto* pair = FindLast(bool_attributes, attribute);
  return pair ? pair->second : false;
}

// The return value reports presence and *value carries the content, so a stored false returns true
// and sets *value to false.
bool AXNodeData::GetBoolAttribute(BoolAttribute attribute, bool* value) const {
  const auto* pair = FindLast(bool_attributes, attribute);
  if (!pair)
    return false;
  *value = pair->second;
  return true;
}

void AXNodeData::AddBoolAttribute(BoolAttribute attribute, bool value) {
  AddOrReplace(bool_attributes, attribute, value);
}

void AXNodeData::RemoveBoolAttribute(BoolAttribute attribute) {
  RemoveAll(bool_attributes, attribute);
}

bool AXNodeData::HasIntListAttribute(IntListAttribute attribute) const {
  return FindLast(intlist_attributes, attribute) != nullptr;
}

// The reference has the same lifetime limits as the one from GetStringAttribute.
const std::vector<int32_t>& AXNodeData::GetIntListAttribute(
    IntListAttribute attribute) const {
  static const base::NoDestructor<std::vector<int32_t>> empty;
  const auto* pair = FindLast(intlist_attributes, attribute);
  return pair ? pair->second : *empty;
}

bool AXNodeData::GetIntListAttribute(IntListAttribute attribute,
                                     std::vector<int32_t>* value) const {
  const auto* pair = FindLast(intlist_attributes, attribute);
  if (!pair)
    return false;
  *value = pair->second;
  return true;
}

// Replaces the whole list instead of extending it: adding {1, 2} and then {3} leaves {3}.
void AXNodeData::AddIntListAttribute(IntListAttribute attribute,
                                     const std::vector<int32_t>& value) {
  AddOrReplace(intlist_attributes, attribute, value);
}

void AXNodeData::RemoveIntListAttribute(IntListAttribute attribute) {
  RemoveAll(intlist_attributes, attribute);
}

bool AXNodeData::HasStringListAttribute(StringListAttribute attribute) const {
  return FindLast(stringlist_attributes, attribute) != nullptr;
}

const std::vector<std::string>& AXNodeData::GetStringListAttribute(
    StringListAttribute attribute) const {
  static const base::NoDestructor<std::vector<std::string>> empty;
  const auto* pair = FindLast(stringlist_attributes, attribute);
  return pair ? pair->second : *empty;
}

bool AXNodeData::GetStringListAttribute(StringListAttribute attribute,
                                        std::vector<std::string>* value) const {
  const auto* pair = FindLast(stringlist_attributes, attribute);
  if (!pair)
    return false;
  *value = pair->second;
  return true;
}

void AXNodeData::AddStringListAttribute(StringListAttribute attribute,
                                        const std::vector<std::string>& value) {
  AddOrReplace(stringlist_attributes, attribute, value);
}

void AXNodeData::RemoveStringListAttribute(StringListAttribute attribute) {
  RemoveAll(stringlist_attributes, attribute);
}

bool AXNodeData::HasHtmlAttribute(const char* name) const {
  std::string unused;
  return GetHtmlAttribute(name, &unused);
}

// Takes the last match, as FindLast does for the typed kinds. The name is compared as a C string,
// so it must not be null, and "Class" doesn't match "class".
bool AXNodeData::GetHtmlAttribute(const char* name, std::string* value) const {
  for (auto it = html_attributes.rbegin(); it != html_attributes.rend(); ++it) {
    if (it->first == name) {
      *value = it->second;
      return true;
    }
  }
  return false;
}

// Appends without looking for the name, unlike the typed Add methods. Adding a name twice keeps
// both pairs: GetHtmlAttribute sees the second, and ToString prints both.
void AXNodeData::AddHtmlAttribute(const std::string& name,
                                  const std::string& value) {
  html_attributes.emplace_back(name, value);
}

// Stored as text through AddStringAttribute, so a second call replaces the first id.
void AXNodeData::AddChildTreeId(const AXTreeID& tree_id) {
  AddStringAttribute(StringAttribute::kChildTreeId, tree_id.ToString());
}

// Without the kNone check, the value of kNone would be used as a bit index like that of a real
// state.
bool AXNodeData::HasState(ax::wirram::State state_value) const {
  return state_value != ax::wirram::State::kNone &&
         (state & StateBit(state_value)) != 0;
}

void AXNodeData::AddState(ax::wirram::State state_value) {
  if (state_value != ax::wirram::State::kNone)
    state |= StateBit(state_value);
}

// Clears a single bit, so removing a state that isn't set has no effect.
void AXNodeData::RemoveState(ax::wirram::State state_value) {
  if (state_value != ax::wirram::State::kNone)
    state &= ~StateBit(state_value);
}

bool AXNodeData::HasAction(ax::wirram::Action action) const {
  return action != ax::wirram::Action::kNone &&
         (actions & ActionBit(action)) != 0;
}

// Adding an action twice is harmless, as it sets the same bit again.
void AXNodeData::AddAction(ax::wirram::Action action) {
  if (action != ax::wirram::Action::kNone)
    actions |= ActionBit(action);
}

void AXNodeData::RemoveAction(ax::wirram::Action action) {
  if (action != ax::wirram::Action::kNone)
    actions &= ~ActionBit(action);
}

// Writes kName alone. kNameFrom keeps its previous value, so a caller that changes where the name
// comes from must call SetNameFrom as well.
void AXNodeData::SetName(const std::string& name) {
  AddStringAttribute(StringAttribute::kName, name);
}

void AXNodeData::SetName(const std::u16string& name) {
  SetName(base::UTF16ToUTF8(name));
}

// Stores an empty name instead of removing it, so HasStringAttribute(kName) is true afterwards
// although the text is empty.
void AXNodeData::SetNameExplicitlyEmpty() {
  SetName(std::string());
  SetNameFrom(ax::wirram::NameFrom::kAttributeExplicitlyEmpty);
}

void AXNodeData::SetValue(const std::string& value) {
  AddStringAttribute(StringAttribute::kValue, value);
}

void AXNodeData::SetValue(const std::u16string& value) {
  SetValue(base::UTF16ToUTF8(value));
}

void AXNodeData::SetDescription(const std::string& description) {
  AddStringAttribute(StringAttribute::kDescription, description);
}

// Stored as a number among the int attributes. Passing kNone still stores a pair, so
// HasIntAttribute(kRestriction) becomes true and comparison with a node that never had it fails.
void AXNodeData::SetRestriction(ax::wirram::Restriction restriction) {
  AddIntAttribute(IntAttribute::kRestriction,
                  static_cast<int32_t>(restriction));
}

void AXNodeData::SetNameFrom(ax::wirram::NameFrom name_from) {
  AddIntAttribute(IntAttribute::kNameFrom, static_cast<int32_t>(name_from));
}

void AXNodeData::SetCheckedState(ax::wirram::CheckedState checked_state) {
  AddIntAttribute(IntAttribute::kCheckedState,
                  static_cast<int32_t>(checked_state));
}

// The stored number can be any int32_t, so it is checked before the cast.
ax::wirram::Restriction AXNodeData::GetRestriction() const {
  const int32_t value = GetIntAttribute(IntAttribute::kRestriction);
  return InRange<ax::wirram::Restriction>(value)
             ? static_cast<ax::wirram::Restriction>(value)
             : ax::wirram::Restriction::kNone;
}

// There is no range check here, so a switch on the result needs to cope with values that match no
// enumerator.
ax::wirram::NameFrom AXNodeData::GetNameFrom() const {
  return static_cast<ax::wirram::NameFrom>(
      GetIntAttribute(IntAttribute::kNameFrom));
}

ax::wirram::CheckedState AXNodeData::GetCheckedState() const {
  const int32_t value = GetIntAttribute(IntAttribute::kCheckedState);
  return InRange<ax::wirram::CheckedState>(value)
             ? static_cast<ax::wirram::CheckedState>(value)
             : ax::wirram::CheckedState::kNone;
}

// Starts from the defaults of AXTextAttributes and overwrites just the fields whose attribute is
// present. A stored 0 counts as present and replaces the default.
AXTextAttributes AXNodeData::GetTextAttributes() const {
  AXTextAttributes attributes;
  // The local has no initial value, so it may be read only after the getter has returned true.
  const auto read_int = [this](IntAttribute attribute, int* out) {
    int32_t value;
    if (GetIntAttribute(attribute, &value))
      *out = value;
  };
  const auto read_float = [this](FloatAttribute attribute, float* out) {
    float value;
    if (GetFloatAttribute(attribute, &value))
      *out = value;
  };
  read_int(IntAttribute::kBackgroundColor, &attributes.background_color);
  read_int(IntAttribute::kColor, &attributes.color);
  read_int(IntAttribute::kInvalidState, &attributes.invalid_state);
  read_int(IntAttribute::kTextOverlineStyle, &attributes.overline_style);
  read_int(IntAttribute::kTextStrikethroughStyle,
           &attributes.strikethrough_style);
  read_int(IntAttribute::kTextDirection, &attributes.text_direction);
  read_int(IntAttribute::kTextPosition, &attributes.text_position);
  read_int(IntAttribute::kTextStyle, &attributes.text_style);
  read_int(IntAttribute::kTextUnderlineStyle, &attributes.underline_style);
  read_float(FloatAttribute::kFontSize, &attributes.font_size);
  read_float(FloatAttribute::kFontWeight, &attributes.font_weight);
  // The string getter already leaves its target alone when the attribute is absent, so it can
  // write straight into the field and its result isn't needed.
  GetStringAttribute(StringAttribute::kFontFamily, &attributes.font_family);
  return attributes;
}

// A node with role kNone counts as ignored even when the kIgnored bit is clear, so testing that
// state alone would miss it.
bool AXNodeData::IsIgnored() const {
  return HasState(ax::wirram::State::kIgnored) ||
         role == ax::wirram::Role::kNone;
}

bool AXNodeData::IsInvisible() const {
  return HasState(ax::wirram::State::kInvisible);
}

bool AXNodeData::IsInvisibleOrIgnored() const {
  return IsInvisible() || IsIgnored();
}

bool AXNodeData::IsReadOnlyOrDisabled() const {
  const ax::wirram::Restriction restriction = GetRestriction();
  return restriction == ax::wirram::Restriction::kReadOnly ||
         restriction == ax::wirram::Restriction::kDisabled;
}

// The ui:: prefix selects the free function that takes a role; unqualified, the name would find
// the member IsTextField, which takes no argument.
bool AXNodeData::IsAtomicTextField() const {
  return ui::IsTextField(role);
}

// The first test keeps the two kinds of text field exclusive. An editable node without a true
// kEditableRoot isn't counted, so nodes that are merely editable don't show up as fields of their
// own.
bool AXNodeData::IsNonAtomicTextField() const {
  return !IsAtomicTextField() && HasState(ax::wirram::State::kEditable) &&
         GetBoolAttribute(BoolAttribute::kEditableRoot);
}

bool AXNodeData::IsTextField() const {
  return IsAtomicTextField() || IsNonAtomicTextField();
}

bool AXNodeData::IsRangeValueSupported() const {
  return ui::IsRangeValueSupported(role);
}

// An absent status reads as empty and therefore as inactive. The comparison is exact, so any other
// non-empty text counts as active, "polite" and "OFF" alike.
bool AXNodeData::IsActiveLiveRegionRoot() const {
  const std::string& status = GetStringAttribute(StringAttribute::kLiveStatus);
  return !status.empty() && status != "off";
}

// Looks only at the attribute stored on this node and doesn't walk up to its ancestors.
bool AXNodeData::IsContainedInActiveLiveRegion() const {
  const std::string& status =
      GetStringAttribute(StringAttribute::kContainerLiveStatus);
  return !status.empty() && status != "off";
}

// Values are written without quoting or escaping, so one that contains spaces or "=" can't be
// split back reliably.
std::string AXNodeData::ToString() const {
  std::string result = "id=" + base::NumberToString(id) + " ";
  result += ui::ToString(role);
  // Walks the enumerator values up to and including kMaxValue, so states come out in enumeration
  // order whatever order they were added in.
  for (int32_t value = 1;
       value <= static_cast<int32_t>(ax::wirram::State::kMaxValue); ++value) {
    const auto state_value = static_cast<ax::wirram::State>(value);
    if (HasState(state_value))
      result += " " + ToUpperASCII(ui::ToString(state_value));
  }
  for (int32_t value = 1;
       value <= static_cast<int32_t>(ax::wirram::Action::kMaxValue); ++value) {
    const auto action = static_cast<ax::wirram::Action>(value);
    if (HasAction(action))
      result += std::string(" action=") + ui::ToString(action);
  }
  result += " " + relative_bounds.ToString();
  // The attribute loops print the stored pairs without FindLast, so a repeated attribute appears
  // once per pair, the effective one last.
  for (const auto& [attribute, value] : string_attributes)
    result += std::string(" ") + ui::ToString(attribute) + "=" + value;
  for (const auto& [attribute, value] : int_attributes) {
    result += std::string(" ") + ui::ToString(attribute) + "=" +
              base::NumberToString(value);
  }
  for (const auto& [attribute, value] : float_attributes) {
    result += std::string(" ") + ui::ToString(attribute) + "=" +
              base::NumberToString(value);
  }
  for (const auto& [attribute, value] : bool_attributes) {
    result += std::string(" ") + ui::ToString(attribute) + "=" +
              (value ? "true" : "false");
  }
  for (const auto& [attribute, value] : intlist_attributes)
    result += std::string(" ") + ui::ToString(attribute) + "=" + JoinInts(value);
  for (const auto& [attribute, value] : stringlist_attributes) {
    result += std::string(" ") + ui::ToString(attribute) + "=";
    // {"a", "b"} gives "a,b", while an empty list leaves the attribute name and "=" with nothing
    // after them.
    for (size_t i = 0; i < value.size(); ++i)
      result += (i ? "," : "") + value[i];
  }
  for (const auto& [name, value] : html_attributes)
    result += " " + name + "=" + value;
  if (!child_ids.empty())
    result += " child_ids=" + JoinInts(child_ids);
  return result;
}

// Compares the stored lists, not the effective values: the same attributes added in another order,
// or an extra duplicate, make two records unequal. Both parameters are the base type, so fields of
// a derived class aren't compared.
bool operator==(const AXNodeData& a, const AXNodeData& b) {
  // NaN is unequal to itself, so plain vector comparison would make a record holding one differ
  // from its own copy. Here two NaNs match. Passing both end iterators makes lists of different
  // lengths unequal instead of reading past the shorter one.
  const auto same_floats = [](const auto& x, const auto& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const auto& p, const auto& q) {
                        return p.first == q.first &&
                               (p.second == q.second ||
                                (std::isnan(p.second) && std::isnan(q.second)));
                      });
  };
  // The fields are listed by hand, so a new member of AXNodeData has to be added here or
  // differences in it go unnoticed.
  return a.id == b.id && a.role == b.role && a.state == b.state &&
         a.actions == b.actions && a.string_attributes == b.string_attributes &&
         a.int_attributes == b.int_attributes &&
         same_floats(a.float_attributes, b.float_attributes) &&
         a.bool_attributes == b.bool_attributes &&
         a.intlist_attributes == b.intlist_attributes &&
         a.stringlist_attributes == b.stringlist_attributes &&
         a.html_attributes == b.html_attributes && a.child_ids == b.child_ids &&
         a.relative_bounds == b.relative_bounds;
}

}  // namespace ui

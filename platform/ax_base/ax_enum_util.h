/*
 * Declares a two-way mapping between accessibility enumerations and text, for code that writes
 * values out by name and reads them back. Each enumeration has a pair of functions: the argument's
 * type selects the ToString overload, while the inverse has its own name because C++ can't
 * overload on return type alone. A failed parse is reported through an empty optional, so it can't
 * be mistaken for an enumerator. The functions live in ui but the enumerations live in ax::wirram,
 * so argument-dependent lookup doesn't find ToString; callers outside ui must qualify it or bring
 * it into scope.
 */
#ifndef AX_BASE_AX_ENUM_UTIL_H_
#define AX_BASE_AX_ENUM_UTIL_H_

// Text forms of the accessibility enumerations, and their inverses. A value
// prints as its enumerator without the k and with a lower-case first letter
// ("kRootWebArea" prints "rootWebArea"); a value outside the enumeration
// prints as the empty string.

#include <optional>
#include <string_view>

#include "ax_base/ax_enums.h"

namespace ui {

// Role::kNone is a real value, 0, and prints "none", so an empty result means out of range and not
// "no role".
const char* ToString(ax::wirram::Role value);
// Test the optional itself and not the value inside it: "none" parses to a present Role whose
// number is 0, while unknown or empty text gives nullopt.
std::optional<ax::wirram::Role> ParseRole(std::string_view text);

const char* ToString(ax::wirram::State value);
std::optional<ax::wirram::State> ParseState(std::string_view text);

const char* ToString(ax::wirram::Action value);
std::optional<ax::wirram::Action> ParseAction(std::string_view text);

const char* ToString(ax::wirram::Event value);
std::optional<ax::wirram::Event> ParseEvent(std::string_view text);

const char* ToString(ax::wirram::EventFrom value);
std::optional<ax::wirram::EventFrom> ParseEventFrom(std::string_view text);

const char* ToString(ax::wirram::StringAttribute value);
// Text has meaning only together with its enumeration. "value" is StringAttribute 29 here but
// NameFrom 8 in ParseNameFrom, so the caller must know which parser applies.
std::optional<ax::wirram::StringAttribute> ParseStringAttribute(std::string_view text);

const char* ToString(ax::wirram::IntAttribute value);
std::optional<ax::wirram::IntAttribute> ParseIntAttribute(std::string_view text);

const char* ToString(ax::wirram::FloatAttribute value);
std::optional<ax::wirram::FloatAttribute> ParseFloatAttribute(std::string_view text);

const char* ToString(ax::wirram::BoolAttribute value);
std::optional<ax::wirram::BoolAttribute> ParseBoolAttribute(std::string_view text);

const char* ToString(ax::wirram::IntListAttribute value);
std::optional<ax::wirram::IntListAttribute> ParseIntListAttribute(std::string_view text);

const char* ToString(ax::wirram::StringListAttribute value);
std::optional<ax::wirram::StringListAttribute> ParseStringListAttribute(std::string_view text);

const char* ToString(ax::wirram::TextAffinity value);
std::optional<ax::wirram::TextAffinity> ParseTextAffinity(std::string_view text);

const char* ToString(ax::wirram::MoveDirection value);
std::optional<ax::wirram::MoveDirection> ParseMoveDirection(std::string_view text);

const char* ToString(ax::wirram::TextBoundary value);
// Some names begin with another whole name, such as "wordStart" (18) and "wordStartOrEnd" (19), so
// the entire text has to match and not just its beginning.
std::optional<ax::wirram::TextBoundary> ParseTextBoundary(std::string_view text);

const char* ToString(ax::wirram::Command value);
std::optional<ax::wirram::Command> ParseCommand(std::string_view text);

const char* ToString(ax::wirram::InputEventType value);
std::optional<ax::wirram::InputEventType> ParseInputEventType(std::string_view text);

// Prints a restriction's value, such as "readOnly" for 1. The text "restriction" is something
// else: the name of IntAttribute 38.
const char* ToString(ax::wirram::Restriction value);
std::optional<ax::wirram::Restriction> ParseRestriction(std::string_view text);

const char* ToString(ax::wirram::NameFrom value);
std::optional<ax::wirram::NameFrom> ParseNameFrom(std::string_view text);

const char* ToString(ax::wirram::DescriptionFrom value);
std::optional<ax::wirram::DescriptionFrom> ParseDescriptionFrom(std::string_view text);

const char* ToString(ax::wirram::WritingDirection value);
std::optional<ax::wirram::WritingDirection> ParseWritingDirection(std::string_view text);

const char* ToString(ax::wirram::CheckedState value);
std::optional<ax::wirram::CheckedState> ParseCheckedState(std::string_view text);

const char* ToString(ax::wirram::SortDirection value);
std::optional<ax::wirram::SortDirection> ParseSortDirection(std::string_view text);

const char* ToString(ax::wirram::HasPopup value);
std::optional<ax::wirram::HasPopup> ParseHasPopup(std::string_view text);

const char* ToString(ax::wirram::InvalidState value);
std::optional<ax::wirram::InvalidState> ParseInvalidState(std::string_view text);

const char* ToString(ax::wirram::TextPosition value);
std::optional<ax::wirram::TextPosition> ParseTextPosition(std::string_view text);

const char* ToString(ax::wirram::TextStyle value);
std::optional<ax::wirram::TextStyle> ParseTextStyle(std::string_view text);

const char* ToString(ax::wirram::TextDecorationStyle value);
std::optional<ax::wirram::TextDecorationStyle> ParseTextDecorationStyle(std::string_view text);

const char* ToString(ax::wirram::TextAlign value);
std::optional<ax::wirram::TextAlign> ParseTextAlign(std::string_view text);

const char* ToString(ax::wirram::ScrollAlignment value);
std::optional<ax::wirram::ScrollAlignment> ParseScrollAlignment(std::string_view text);

const char* ToString(ax::wirram::ScrollBehavior value);
std::optional<ax::wirram::ScrollBehavior> ParseScrollBehavior(std::string_view text);

}  // namespace ui

#endif  // AX_BASE_AX_ENUM_UTIL_H_

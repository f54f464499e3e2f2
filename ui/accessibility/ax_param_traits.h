#ifndef UI_ACCESSIBILITY_AX_PARAM_TRAITS_H_
#define UI_ACCESSIBILITY_AX_PARAM_TRAITS_H_

// The legacy pickled message form of the accessibility records: Write, Read
// (false at the first item that is missing or refused; the value is then
// partly filled and must not be used) and Log of each record and of each
// enumeration it carries. An enumeration travels as an int and is read only
// when it lies between 0 and its largest value.

#include <string>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_event.h"
#include "ax_base/ax_event_intent.h"
#include "ax_base/ax_node_data.h"
#include "ax_base/ax_relative_bounds.h"
#include "ax_base/ax_tree_data.h"
#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "ipc/ipc_param_traits.h"
#include "ui/accessibility/ax_export.h"

namespace IPC {

template <typename E>
struct AXEnumParamTraits {
  using param_type = E;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteInt(static_cast<int>(p)); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    int value;
    if (!iter->ReadInt(&value) ||
        static_cast<unsigned int>(value) > static_cast<unsigned int>(E::kMaxValue)) {
      return false;
    }
    *r = static_cast<E>(value);
    return true;
  }
  static void Log(const param_type& p, std::string* l) { LogParam(static_cast<int>(p), l); }
};

#define AX_ENUM_PARAM_TRAITS(E) \
  template <>                   \
  struct ParamTraits<E> : AXEnumParamTraits<E> {}

AX_ENUM_PARAM_TRAITS(ax::wirram::Event);
AX_ENUM_PARAM_TRAITS(ax::wirram::Role);
AX_ENUM_PARAM_TRAITS(ax::wirram::BoolAttribute);
AX_ENUM_PARAM_TRAITS(ax::wirram::FloatAttribute);
AX_ENUM_PARAM_TRAITS(ax::wirram::IntAttribute);
AX_ENUM_PARAM_TRAITS(ax::wirram::IntListAttribute);
AX_ENUM_PARAM_TRAITS(ax::wirram::StringListAttribute);
AX_ENUM_PARAM_TRAITS(ax::wirram::StringAttribute);
AX_ENUM_PARAM_TRAITS(ax::wirram::TextAffinity);
AX_ENUM_PARAM_TRAITS(ax::wirram::EventFrom);
AX_ENUM_PARAM_TRAITS(ax::wirram::Command);
AX_ENUM_PARAM_TRAITS(ax::wirram::InputEventType);
AX_ENUM_PARAM_TRAITS(ax::wirram::TextBoundary);
AX_ENUM_PARAM_TRAITS(ax::wirram::MoveDirection);
AX_ENUM_PARAM_TRAITS(ax::wirram::Action);

#undef AX_ENUM_PARAM_TRAITS

#define AX_RECORD_PARAM_TRAITS(T)                                                       \
  template <>                                                                           \
  struct AX_EXPORT ParamTraits<T> {                                                     \
    using param_type = T;                                                               \
    static void Write(base::Pickle* m, const param_type& p);                            \
    static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r); \
    static void Log(const param_type& p, std::string* l);                               \
  }

// The id's text form; any text reads (the parse decides the id).
AX_RECORD_PARAM_TRAITS(ui::AXTreeID);
AX_RECORD_PARAM_TRAITS(ui::AXEventIntent);
AX_RECORD_PARAM_TRAITS(ui::AXEvent);
AX_RECORD_PARAM_TRAITS(ui::AXRelativeBounds);
AX_RECORD_PARAM_TRAITS(ui::AXNodeData);
AX_RECORD_PARAM_TRAITS(ui::AXTreeData);
AX_RECORD_PARAM_TRAITS(ui::AXTreeUpdate);

#undef AX_RECORD_PARAM_TRAITS

}  // namespace IPC

#endif  // UI_ACCESSIBILITY_AX_PARAM_TRAITS_H_

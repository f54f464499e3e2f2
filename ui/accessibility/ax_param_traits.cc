#include "ui/accessibility/ax_param_traits.h"

#include <memory>

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"

namespace IPC {

namespace {

// Appends "(" the fields separated by ", " ")".
class RecordLog {
 public:
  explicit RecordLog(std::string* l) : l_(l) { l_->append("("); }
  ~RecordLog() { l_->append(")"); }

  template <class P>
  RecordLog& Field(const P& p) {
    Separate();
    LogParam(p, l_);
    return *this;
  }
  RecordLog& Text(const char* text) {
    Separate();
    l_->append(text);
    return *this;
  }

 private:
  void Separate() {
    if (!first_)
      l_->append(", ");
    first_ = false;
  }

  std::string* const l_;
  bool first_ = true;
};

}  // namespace

// ui::AXTreeID ----------------------------------------------------------------

void ParamTraits<ui::AXTreeID>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.ToString());
}

bool ParamTraits<ui::AXTreeID>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                     param_type* r) {
  std::string value;
  if (!ReadParam(m, iter, &value))
    return false;
  *r = ui::AXTreeID::FromString(value);
  return true;
}

void ParamTraits<ui::AXTreeID>::Log(const param_type& p, std::string* l) {
  l->append("<ui::AXTreeID>");
}

// ui::AXEventIntent -----------------------------------------------------------

void ParamTraits<ui::AXEventIntent>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.command);
  WriteParam(m, p.input_event_type);
  WriteParam(m, p.text_boundary);
  WriteParam(m, p.move_direction);
}

bool ParamTraits<ui::AXEventIntent>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                          param_type* r) {
  return ReadParam(m, iter, &r->command) && ReadParam(m, iter, &r->input_event_type) &&
         ReadParam(m, iter, &r->text_boundary) && ReadParam(m, iter, &r->move_direction);
}

void ParamTraits<ui::AXEventIntent>::Log(const param_type& p, std::string* l) {
  RecordLog(l)
      .Field(p.command)
      .Field(p.input_event_type)
      .Field(p.text_boundary)
      .Field(p.move_direction);
}

// ui::AXEvent -----------------------------------------------------------------

void ParamTraits<ui::AXEvent>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.event_type);
  WriteParam(m, static_cast<int>(p.id));
  WriteParam(m, p.event_from);
  WriteParam(m, p.event_from_action);
  WriteParam(m, p.event_intents);
  WriteParam(m, static_cast<int>(p.action_request_id));
}

bool ParamTraits<ui::AXEvent>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                    param_type* r) {
  return ReadParam(m, iter, &r->event_type) && ReadParam(m, iter, &r->id) &&
         ReadParam(m, iter, &r->event_from) && ReadParam(m, iter, &r->event_from_action) &&
         ReadParam(m, iter, &r->event_intents) && ReadParam(m, iter, &r->action_request_id);
}

void ParamTraits<ui::AXEvent>::Log(const param_type& p, std::string* l) {
  RecordLog(l)
      .Field(p.event_type)
      .Field(p.id)
      .Field(p.event_from)
      .Field(p.event_from_action)
      .Field(p.event_intents)
      .Field(p.action_request_id);
}

// ui::AXRelativeBounds --------------------------------------------------------

void ParamTraits<ui::AXRelativeBounds>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.offset_container_id));
  WriteParam(m, p.bounds);
  const bool has_transform = p.transform != nullptr;
  WriteParam(m, has_transform);
  if (has_transform)
    WriteParam(m, *p.transform);
}

bool ParamTraits<ui::AXRelativeBounds>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                             param_type* r) {
  bool has_transform;
  if (!ReadParam(m, iter, &r->offset_container_id) || !ReadParam(m, iter, &r->bounds) ||
      !ReadParam(m, iter, &has_transform)) {
    return false;
  }
  if (!has_transform) {
    r->transform.reset();
    return true;
  }
  auto transform = std::make_unique<gfx::Transform>();
  if (!ReadParam(m, iter, transform.get()))
    return false;
  r->transform = std::move(transform);
  return true;
}

void ParamTraits<ui::AXRelativeBounds>::Log(const param_type& p, std::string* l) {
  RecordLog log(l);
  log.Field(p.offset_container_id).Field(p.bounds);
  if (p.transform)
    log.Field(*p.transform);
  else
    log.Text("NULL");
}

// ui::AXNodeData --------------------------------------------------------------

void ParamTraits<ui::AXNodeData>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.id));
  WriteParam(m, p.role);
  WriteParam(m, static_cast<unsigned int>(p.state));
  WriteParam(m, static_cast<uint64_t>(p.actions));
  WriteParam(m, p.string_attributes);
  WriteParam(m, p.int_attributes);
  WriteParam(m, p.float_attributes);
  WriteParam(m, p.bool_attributes);
  WriteParam(m, p.intlist_attributes);
  WriteParam(m, p.stringlist_attributes);
  WriteParam(m, p.html_attributes);
  WriteParam(m, p.child_ids);
  WriteParam(m, p.relative_bounds);
}

bool ParamTraits<ui::AXNodeData>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                       param_type* r) {
  unsigned int state;
  uint64_t actions;
  if (!ReadParam(m, iter, &r->id) || !ReadParam(m, iter, &r->role) ||
      !ReadParam(m, iter, &state) || !ReadParam(m, iter, &actions)) {
    return false;
  }
  r->state = state;
  r->actions = actions;
  return ReadParam(m, iter, &r->string_attributes) && ReadParam(m, iter, &r->int_attributes) &&
         ReadParam(m, iter, &r->float_attributes) && ReadParam(m, iter, &r->bool_attributes) &&
         ReadParam(m, iter, &r->intlist_attributes) &&
         ReadParam(m, iter, &r->stringlist_attributes) &&
         ReadParam(m, iter, &r->html_attributes) && ReadParam(m, iter, &r->child_ids) &&
         ReadParam(m, iter, &r->relative_bounds);
}

void ParamTraits<ui::AXNodeData>::Log(const param_type& p, std::string* l) {
  RecordLog(l)
      .Field(p.id)
      .Field(p.role)
      .Field(static_cast<unsigned int>(p.state))
      .Field(static_cast<uint64_t>(p.actions))
      .Field(p.string_attributes)
      .Field(p.int_attributes)
      .Field(p.float_attributes)
      .Field(p.bool_attributes)
      .Field(p.intlist_attributes)
      .Field(p.stringlist_attributes)
      .Field(p.html_attributes)
      .Field(p.child_ids)
      .Field(p.relative_bounds);
}

// ui::AXTreeData --------------------------------------------------------------

void ParamTraits<ui::AXTreeData>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.tree_id);
  WriteParam(m, p.parent_tree_id);
  WriteParam(m, p.focused_tree_id);
  WriteParam(m, p.doctype);
  WriteParam(m, p.title);
  WriteParam(m, p.url);
  WriteParam(m, p.mimetype);
  WriteParam(m, p.loaded);
  WriteParam(m, p.loading_progress);
  WriteParam(m, static_cast<int>(p.focus_id));
  WriteParam(m, p.sel_is_backward);
  WriteParam(m, static_cast<int>(p.sel_anchor_object_id));
  WriteParam(m, static_cast<int>(p.sel_anchor_offset));
  WriteParam(m, p.sel_anchor_affinity);
  WriteParam(m, static_cast<int>(p.sel_focus_object_id));
  WriteParam(m, static_cast<int>(p.sel_focus_offset));
  WriteParam(m, p.sel_focus_affinity);
}

bool ParamTraits<ui::AXTreeData>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                       param_type* r) {
  return ReadParam(m, iter, &r->tree_id) && ReadParam(m, iter, &r->parent_tree_id) &&
         ReadParam(m, iter, &r->focused_tree_id) && ReadParam(m, iter, &r->doctype) &&
         ReadParam(m, iter, &r->title) && ReadParam(m, iter, &r->url) &&
         ReadParam(m, iter, &r->mimetype) && ReadParam(m, iter, &r->loaded) &&
         ReadParam(m, iter, &r->loading_progress) && ReadParam(m, iter, &r->focus_id) &&
         ReadParam(m, iter, &r->sel_is_backward) &&
         ReadParam(m, iter, &r->sel_anchor_object_id) &&
         ReadParam(m, iter, &r->sel_anchor_offset) &&
         ReadParam(m, iter, &r->sel_anchor_affinity) &&
         ReadParam(m, iter, &r->sel_focus_object_id) &&
         ReadParam(m, iter, &r->sel_focus_offset) && ReadParam(m, iter, &r->sel_focus_affinity);
}

void ParamTraits<ui::AXTreeData>::Log(const param_type& p, std::string* l) {
  RecordLog(l)
      .Field(p.tree_id)
      .Field(p.parent_tree_id)
      .Field(p.focused_tree_id)
      .Field(p.doctype)
      .Field(p.title)
      .Field(p.url)
      .Field(p.mimetype)
      .Field(p.loaded)
      .Field(p.loading_progress)
      .Field(p.focus_id)
      .Field(p.sel_is_backward)
      .Field(p.sel_anchor_object_id)
      .Field(p.sel_anchor_offset)
      .Field(p.sel_anchor_affinity)
      .Field(p.sel_focus_object_id)
      .Field(p.sel_focus_offset)
      .Field(p.sel_focus_affinity);
}

// ui::AXTreeUpdate ------------------------------------------------------------

void ParamTraits<ui::AXTreeUpdate>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.has_tree_data);
  WriteParam(m, p.tree_data);
  WriteParam(m, static_cast<int>(p.node_id_to_clear));
  WriteParam(m, static_cast<int>(p.root_id));
  WriteParam(m, p.nodes);
  WriteParam(m, p.event_from);
  WriteParam(m, p.event_from_action);
  WriteParam(m, p.event_intents);
}

bool ParamTraits<ui::AXTreeUpdate>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                         param_type* r) {
  return ReadParam(m, iter, &r->has_tree_data) && ReadParam(m, iter, &r->tree_data) &&
         ReadParam(m, iter, &r->node_id_to_clear) && ReadParam(m, iter, &r->root_id) &&
         ReadParam(m, iter, &r->nodes) && ReadParam(m, iter, &r->event_from) &&
         ReadParam(m, iter, &r->event_from_action) && ReadParam(m, iter, &r->event_intents);
}

void ParamTraits<ui::AXTreeUpdate>::Log(const param_type& p, std::string* l) {
  RecordLog(l)
      .Field(p.has_tree_data)
      .Field(p.tree_data)
      .Field(p.node_id_to_clear)
      .Field(p.root_id)
      .Field(p.nodes)
      .Field(p.event_from)
      .Field(p.event_from_action)
      .Field(p.event_intents);
}

}  // namespace IPC

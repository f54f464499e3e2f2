"""C++ generation of interfaces: what cpp.py adds to a module's files for
each interface X.

Shared half: the message name constants `internal::kX_M_Name`, the
parameter records `X_M_Params_Data` / `X_M_ResponseParams_Data` (laid out
and validated like any record, with data views), and the validation table
`kXValidationInfo` (by name; packed by ordinal for [Stable] interfaces).

Bindings half: the interface class, `XProxy`, `XStubDispatch`, the request
and response validators, `XInterceptorForTesting`, `XAsyncWaiter`; in the
source the reply receivers `X_M_ForwardToCallback` and
`X_M_HandleSyncResponse` and the reply senders `X_M_ProxyToResponder`.
"""

from .. import model
from . import cpp_common as cc
from . import cpp_types as ct
from . import cpp_enums as ce
from . import cpp_records as cr

_WI = "::wirra::internal::"


class ParamsRecord:
    """A method's parameter (or reply) list seen as a record."""

    kind = "struct"
    native = False

    def __init__(self, interface, name, fields):
        self.module = interface.module
        self.name = name
        self.flat_name = name
        self.fields = fields
        self.enums = []
        self.constants = []
        self.full_name = "%s.%s" % (interface.module.name, name)


def params_records(interface, layouts):
    """RecordSpecs of every request and reply record of |interface|."""
    out = []
    for m in interface.methods:
        out.append(cr.RecordSpec(ParamsRecord(interface, m.params_record_name, m.params),
                                layouts[m.params_record_name]))
        if m.has_reply:
            out.append(cr.RecordSpec(ParamsRecord(interface, m.response_record_name, m.response),
                                    layouts[m.response_record_name]))
    return out


def _name_const(m):
    return "k%s_%s_Name" % (m.interface.name, m.name)


def _flags(m, sync=False):
    if sync:
        f = ["::wirra::kMessageExpectsResponse", "::wirra::kMessageIsSync"]
        if m.no_interrupt:
            f.append("::wirra::kMessageNoInterrupt")
        return " | ".join(f)
    return "::wirra::kMessageExpectsResponse" if m.has_reply else "0"


def _passes_associated(interface):
    for m in interface.methods:
        for p in m.params + (m.response or []):
            for u in ct._walk(p.type, into_typemaps=True):
                if u.kind in ("pending_associated_remote", "pending_associated_receiver"):
                    return True
    return False


def param_type(t):
    """How a value of |t| is passed to interface methods and callbacks."""
    ut = ct.user_type(t)
    tm = ct._typemap(t)
    if t.kind in cc._SCALAR_CPP or t.kind == "enum":
        return ut
    if tm is not None and tm.copyable_pass_by_value:
        return ut
    if ct.is_copyable(t):
        return "const %s&" % ut
    return ut


def _params_decl(fields, prefix=""):
    return ["%s %s%s" % (param_type(f.type), prefix, cc.cpp_name(f.name)) for f in fields]


def _outs_decl(fields):
    return ["%s* out_%s" % (ct.user_type(f.type), f.name) for f in fields]


def _callback_type(m):
    return "base::OnceCallback<void(%s)>" % ", ".join(
        "%s %s" % (param_type(f.type), cc.cpp_name(f.name)) for f in m.response)


# --- shared half -------------------------------------------------------------

def shared_constants(interface):
    out = []
    for m in interface.methods:
        out.append("inline constexpr uint32_t %s = %du;" % (_name_const(m), m.message_name))
    return "\n".join(out)


def validation_table(interface):
    name = "k%sValidationInfo" % interface.name

    def row(m):
        req = "&%s_Data::Validate" % m.params_record_name
        rsp = ("&%s_Data::Validate" % m.response_record_name) if m.has_reply else "nullptr"
        return "{%s, %s}" % (req, rsp)

    if interface.ordinal_message_names:
        if not interface.methods:
            return ("inline constexpr std::array<%sGenericValidationInfo, 0> %s{};" % (_WI, name))
        top = max(m.ordinal for m in interface.methods)
        out = ["// Indexed by method ordinal; an empty row is an unknown method.",
               "inline constexpr %sGenericValidationInfo %s[] = {" % (_WI, name)]
        for o in range(top + 1):
            m = interface.method_for_ordinal(o)
            out.append("    %s,  // %d" % (row(m) if m else "{nullptr, nullptr}", o))
        out.append("};")
        return "\n".join(out)
    if not interface.methods:
        return ("inline constexpr std::array<std::pair<uint32_t, %sGenericValidationInfo>, 0> %s{};"
                % (_WI, name))
    out = ["inline constexpr std::pair<uint32_t, %sGenericValidationInfo> %s[] = {" % (_WI, name)]
    for m in interface.methods:
        out.append("    {%s, %s}," % (_name_const(m), row(m)))
    out.append("};")
    return "\n".join(out)


# --- bindings header -----------------------------------------------------------

def interface_class_decl(interface, export=cc.NO_EXPORT):
    x = interface.name
    sync = interface.sync_methods
    out = ["class %sProxy;" % x, "class %sStubDispatch;" % x,
           "class %sRequestValidator;" % x]
    if interface.has_replies:
        out.append("class %sResponseValidator;" % x)
    out += ["", "class %s%s {" % (export(x), x), " public:",
            "  static constexpr char Name_[] = \"%s\";" % interface.full_name,
            "  static constexpr uint32_t Version_ = %du;" % interface.version,
            "  static constexpr bool PassesAssociatedKinds_ = %s;"
            % ("true" if _passes_associated(interface) else "false"),
            "  static constexpr std::array<uint32_t, %d> kSyncMethodNames_ = {%s};"
            % (len(sync), ", ".join("internal::%s" % _name_const(m) for m in sync)),
            "  static constexpr bool HasSyncMethods_ = %s;" % ("true" if sync else "false"),
            "  static constexpr bool HasUninterruptableSyncMethods_ = %s;"
            % ("true" if any(m.no_interrupt for m in sync) else "false"),
            "",
            "  using Proxy_ = %sProxy;" % x,
            "  using StubDispatch_ = %sStubDispatch;" % x,
            "  using RequestValidator_ = %sRequestValidator;" % x,
            "  using ResponseValidator_ = %s;"
            % (("%sResponseValidator" % x) if interface.has_replies else "::wirra::PassThroughFilter")]
    for e in interface.enums:
        alias = ct.nested_enum_alias(e)
        if alias:
            out.append(alias)
    for k in interface.constants:
        out.append("  " + ce.constant_declaration(k, "static constexpr"))
    out += ["",
            "  static ::wirra::IPCStableHashFunction MethodInfoForMessage(const ::wirra::Message& message);",
            "  static const char* MethodNameForMessage(const ::wirra::Message& message);"]
    for m in interface.methods:
        out.append("  static uint32_t %s_StableHash();" % m.name)
    out += ["", "  virtual ~%s() = default;" % x]
    for m in interface.methods:
        out.append("")
        params = _params_decl(m.params)
        if m.has_reply:
            out.append("  using %sCallback = %s;" % (m.name, _callback_type(m)))
            out.append("  virtual void %s(%s) = 0;" % (m.name, ", ".join(
                params + ["%sCallback %s" % (m.name, _callback_param(m))])))
            if m.sync:
                out.append("  // The synchronous form; only proxies implement it.")
                out.append("  virtual bool %s(%s) { return false; }"
                           % (m.name, ", ".join(params + _outs_decl(m.response))))
        else:
            out.append("  virtual void %s(%s) = 0;" % (m.name, ", ".join(params)))
    out.append("};")
    return "\n".join(out)


def _callback_param(m):
    """Name of the reply callback beside the method's own parameters."""
    name = "callback"
    while name in set(cc.cpp_name(p.name) for p in m.params):
        name += "_"
    return name


def _async_slots(m, prefix=""):
    params = _params_decl(m.params, prefix)
    if m.has_reply:
        params.append("%sCallback callback" % m.name)
    return params


def helper_classes_decl(interface, export=cc.NO_EXPORT):
    x = interface.name
    out = ["class %s%sProxy : public %s {" % (export(x), x, x), " public:",
           "  using InterfaceType = %s;" % x,
           "  explicit %sProxy(::wirra::MessageReceiverWithResponder* receiver) : receiver_(receiver) {}"
           % x, ""]
    for m in interface.methods:
        out.append("  void %s(%s) final;" % (m.name, ", ".join(_async_slots(m, "in_"))))
        if m.sync:
            out.append("  bool %s(%s) final;" % (m.name, ", ".join(
                _params_decl(m.params, "in_") + _outs_decl(m.response))))
    # An interface without methods sends nothing through its receiver.
    unused = "" if interface.methods else "[[maybe_unused]] "
    out += ["", " private:", "  %s::wirra::MessageReceiverWithResponder* receiver_;" % unused,
            "};", ""]
    out += ["class %s%sStubDispatch {" % (export(x), x), " public:",
            "  static bool Accept(%s* impl, ::wirra::Message* message);" % x,
            "  static bool AcceptWithResponder(%s* impl," % x,
            "                                  ::wirra::Message* message,",
            "                                  std::unique_ptr<::wirra::MessageReceiver> responder);",
            "};", ""]
    out += ["class %s%sRequestValidator : public ::wirra::MessageReceiver {" % (export(x), x),
            " public:",
            "  bool Accept(::wirra::Message* message) override;", "};", ""]
    if interface.has_replies:
        out += ["class %s%sResponseValidator : public ::wirra::MessageReceiver {" % (export(x), x),
                " public:",
                "  bool Accept(::wirra::Message* message) override;", "};", ""]
    # Interceptor.
    out += ["// Forwards every call to GetForwardingInterface(); tests override what",
            "// they need.",
            "class %s%sInterceptorForTesting : public %s {" % (export(x), x, x), " public:",
            "  virtual %s* GetForwardingInterface() = 0;" % x]
    for m in interface.methods:
        args = ["std::move(in_%s)" % cc.cpp_name(p.name) for p in m.params]
        if m.has_reply:
            args.append("std::move(callback)")
        out.append("  void %s(%s) override {" % (m.name, ", ".join(_async_slots(m, "in_"))))
        out.append("    GetForwardingInterface()->%s(%s);" % (m.name, ", ".join(args)))
        out.append("  }")
    out += ["};", ""]
    # Async waiter.
    out += ["// Calls methods with replies through |proxy| and waits for the reply in a",
            "// nested run loop.",
            "class %s%sAsyncWaiter {" % (export(x), x), " public:",
            "  explicit %sAsyncWaiter(%s* proxy) : proxy_(proxy) {}" % (x, x),
            "  %sAsyncWaiter(const %sAsyncWaiter&) = delete;" % (x, x),
            "  %sAsyncWaiter& operator=(const %sAsyncWaiter&) = delete;" % (x, x),
            "  ~%sAsyncWaiter() = default;" % x]
    for m in interface.methods:
        if not m.has_reply:
            continue
        out.append("")
        out.append("  void %s(%s);" % (m.name, ", ".join(_params_decl(m.params) + _outs_decl(m.response))))
        if len(m.response) == 1 and not _read_in_place(m.response[0].type):
            out.append("  %s %s(%s);" % (ct.user_type(m.response[0].type), m.name,
                                         ", ".join(_params_decl(m.params))))
    out += ["", " private:", "  [[maybe_unused]] %s* const proxy_;" % x, "};"]
    return "\n".join(out)


# --- bindings source -----------------------------------------------------------

def _read_lines(fields, view_class, data_class, source, x, m, is_response, indent="  "):
    """Reads the record of |fields| from message |source| into p_<name>
    locals; on a refused value reports it and returns false."""
    out = [indent + "auto* params = reinterpret_cast<internal::%s*>(%s->mutable_payload());"
           % (data_class, source),
           indent + "[[maybe_unused]] %s input_data_view(params, %s);" % (view_class, source),
           indent + "bool success = true;"]
    for f in fields:
        t = f.type
        name = cc.cpp_name(f.name)
        if _read_in_place(t):
            out.append(indent + "std::optional<%s> p_%s;" % (ct.user_type(t), f.name))
            out.append(indent + "if (success && (!input_data_view.Read%s(&p_%s) || !p_%s))"
                       % (ct._camel(f.name), f.name, f.name))
            out.append(indent + "  success = false;")
            continue
        out.append(indent + "%s p_%s{};" % (ct.user_type(t), f.name))
        if t.kind in cc._SCALAR_CPP:
            out.append(indent + "if (success)")
            out.append(indent + "  p_%s = input_data_view.%s();" % (f.name, name))
        else:
            out.append(indent + "if (success && !input_data_view.Read%s(&p_%s))" % (ct._camel(f.name), f.name))
            out.append(indent + "  success = false;")
    out += [indent + "if (!success) {",
            indent + "  ::wirra::internal::ReportValidationErrorForMessage(",
            indent + "      %s, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, %s::Name_, %d,"
            % (source, x, m.ordinal),
            indent + "      %s);" % ("true" if is_response else "false"),
            indent + "  return false;",
            indent + "}"]
    return out


def _write_lines(fields, data_class, name_expr, flags, m, prefix="in_", indent="  ",
                 refuse_oversized_arrays=False):
    creation = m.creation_flags
    if creation is not None:
        ctor = "(%s, %s, 0, 0, %d, nullptr)" % (name_expr, flags, creation)
    else:
        ctor = "(%s, %s, 0, 0, nullptr)" % (name_expr, flags)
    out = [indent + "::wirra::Message message%s;" % ctor]
    if refuse_oversized_arrays:
        out.append(indent + "message.set_refuses_oversized_arrays();")
    out += [indent + "::wirra::internal::MessageFragment<internal::%s> params(message);" % data_class,
            indent + "params.Allocate();"]
    for f in fields:
        out += cr.field_write_lines(f, "%s%s" % (prefix, cc.cpp_name(f.name)), "params",
                                   "internal::%s" % data_class, indent, _WI)
    return out


def _read_in_place(t):
    """Whether a read value of |t| is held in a std::optional local: a
    typemapped type that cannot be default-constructed."""
    tm = ct._typemap(t)
    return tm is not None and not tm.default_constructible and not t.nullable


def _moved(fields, prefix):
    return ["std::move(%s%s%s)" % ("*" if _read_in_place(f.type) else "", prefix, f.name)
            for f in fields]


def interface_source(interface, module_path, refuse_oversized_arrays=False):
    """The proxy, responders, stub and validators of |interface|. With
    |refuse_oversized_arrays| its messages refuse an array above its width's
    limit instead of ending the process."""
    x = interface.name
    refuse = refuse_oversized_arrays
    out = []
    # Stable hashes and message info.
    for m in interface.methods:
        out += ["// static",
                "uint32_t %s::%s_StableHash() {" % (x, m.name),
                "  uint32_t value = 0x%08xu;" % m.ipc_hash,
                "  base::debug::Alias(&value);",
                "  return value;",
                "}", ""]
    out += ["// static",
            "::wirra::IPCStableHashFunction %s::MethodInfoForMessage(" % x,
            "    [[maybe_unused]] const ::wirra::Message& message) {"]
    if interface.methods:
        out.append("  switch (message.name()) {")
        for m in interface.methods:
            out.append("    case internal::%s:" % _name_const(m))
            out.append("      return &%s::%s_StableHash;" % (x, m.name))
        out.append("  }")
    out += ["  return nullptr;", "}", "",
            "// static",
            "const char* %s::MethodNameForMessage(const ::wirra::Message& message) {" % x,
            "  return message.has_flag(::wirra::kMessageIsResponse) ? \"Receive wirra reply\"",
            "                                                       : \"Receive wirra message\";",
            "}", ""]

    # Reply receivers and senders.
    for m in interface.methods:
        if not m.has_reply:
            continue
        rname = m.response_record_name
        view = "%sDataView" % rname
        cb = "%s::%sCallback" % (x, m.name)
        out += ["class %s_%s_ForwardToCallback : public ::wirra::MessageReceiver {" % (x, m.name),
                " public:",
                "  explicit %s_%s_ForwardToCallback(%s callback) : callback_(std::move(callback)) {}"
                % (x, m.name, cb),
                "  bool Accept(::wirra::Message* message) override {"]
        out += _read_lines(m.response, view, rname + "_Data", "message", x, m, True, "    ")
        out += ["    if (!callback_.is_null())",
                "      std::move(callback_).Run(%s);" % ", ".join(_moved(m.response, "p_")),
                "    return true;",
                "  }", "", " private:", "  %s callback_;" % cb, "};", ""]
        if m.sync:
            outs = _outs_decl(m.response)
            ctor_params = ["bool* result"] + outs
            inits = ["result_(result)"] + ["out_%s_(out_%s)" % (f.name, f.name) for f in m.response]
            out += ["class %s_%s_HandleSyncResponse : public ::wirra::MessageReceiver {" % (x, m.name),
                    " public:",
                    "  %s%s_%s_HandleSyncResponse(%s)" % ("explicit " if len(ctor_params) == 1 else "",
                                                         x, m.name, ", ".join(ctor_params)),
                    "      : %s {}" % ", ".join(inits),
                    "  bool Accept(::wirra::Message* message) override {"]
            out += _read_lines(m.response, view, rname + "_Data", "message", x, m, True, "    ")
            for f, moved in zip(m.response, _moved(m.response, "p_")):
                out.append("    *out_%s_ = %s;" % (f.name, moved))
            out += ["    *result_ = true;", "    return true;", "  }", "", " private:",
                    "  bool* result_;"]
            for f in m.response:
                out.append("  %s* out_%s_;" % (ct.user_type(f.type), f.name))
            out += ["};", ""]
        ptr = "%s_%s_ProxyToResponder" % (x, m.name)
        out += ["class %s : public ::wirra::internal::ProxyToResponder {" % ptr,
                " public:",
                "  static %s CreateCallback(::wirra::Message& message," % cb,
                "                           std::unique_ptr<::wirra::MessageReceiver> responder) {",
                "    std::unique_ptr<%s> proxy(new %s(message, std::move(responder)));" % (ptr, ptr),
                "    return base::BindOnce(&%s::Run, base::Owned(std::move(proxy)));" % ptr,
                "  }",
                "  void Run(%s) {" % ", ".join(_params_decl(m.response, "in_"))]
        out += _write_lines(m.response, rname + "_Data", "internal::%s" % _name_const(m),
                            "reply_flags()", m, indent="    ", refuse_oversized_arrays=refuse)
        out += ["    SendResponse(message);", "  }", "", " private:",
                "  using ::wirra::internal::ProxyToResponder::ProxyToResponder;", "};", ""]

    # Proxy.
    for m in interface.methods:
        pname = m.params_record_name + "_Data"
        out.append("void %sProxy::%s(%s) {" % (x, m.name, ", ".join(_async_slots(m, "in_"))))
        out += _write_lines(m.params, pname, "internal::%s" % _name_const(m), _flags(m), m,
                            refuse_oversized_arrays=refuse)
        if m.has_reply:
            out += ["  std::unique_ptr<::wirra::MessageReceiver> responder(",
                    "      new %s_%s_ForwardToCallback(std::move(callback)));" % (x, m.name),
                    "  ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));"]
        else:
            out.append("  ::wirra::internal::SendWirraMessage(receiver_, message);")
        out += ["}", ""]
        if m.sync:
            out.append("bool %sProxy::%s(%s) {" % (x, m.name, ", ".join(
                _params_decl(m.params, "in_") + _outs_decl(m.response))))
            out.append("  TRACE_EVENT0(\"wirram\", \"%s::%s\");" % (x, m.name))
            out += _write_lines(m.params, pname, "internal::%s" % _name_const(m), _flags(m, True), m,
                                refuse_oversized_arrays=refuse)
            args = ["&result"] + ["out_%s" % f.name for f in m.response]
            out += ["  bool result = false;",
                    "  std::unique_ptr<::wirra::MessageReceiver> responder(",
                    "      new %s_%s_HandleSyncResponse(%s));" % (x, m.name, ", ".join(args)),
                    "  ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));",
                    "  return result;", "}", ""]

    # Stub.
    for with_responder in (False, True):
        if with_responder:
            out += ["// static",
                    "bool %sStubDispatch::AcceptWithResponder(" % x,
                    "    [[maybe_unused]] %s* impl," % x,
                    "    ::wirra::Message* message,",
                    "    [[maybe_unused]] std::unique_ptr<::wirra::MessageReceiver> responder) {"]
        else:
            out += ["// static",
                    "bool %sStubDispatch::Accept([[maybe_unused]] %s* impl, ::wirra::Message* message) {"
                    % (x, x)]
        methods = [m for m in interface.methods if m.has_reply == with_responder]
        if methods:
            out.append("  switch (message->name()) {")
            for m in methods:
                out.append("    case internal::%s: {" % _name_const(m))
                out += _read_lines(m.params, "%sDataView" % m.params_record_name,
                                   m.params_record_name + "_Data", "message", x, m, False, "      ")
                args = _moved(m.params, "p_")
                if with_responder:
                    out.append("      %s::%sCallback callback =" % (x, m.name))
                    out.append("          %s_%s_ProxyToResponder::CreateCallback(*message, std::move(responder));"
                               % (x, m.name))
                    args.append("std::move(callback)")
                out.append("      impl->%s(%s);" % (m.name, ", ".join(args)))
                out.append("      return true;")
                out.append("    }")
            out.append("  }")
        else:
            out.append("  (void)message;")
        out += ["  return false;", "}", ""]

    # Validators.
    generic = "Packed" if interface.ordinal_message_names else ""
    out += ["bool %sRequestValidator::Accept(::wirra::Message* message) {" % x,
            "  return ::wirra::internal::ValidateRequestGeneric%s(message, %s::Name_," % (generic, x),
            "                                                %sinternal::k%sValidationInfo);"
            % (" " * len(generic), x),
            "}", ""]
    if interface.has_replies:
        out += ["bool %sResponseValidator::Accept(::wirra::Message* message) {" % x,
                "  return ::wirra::internal::ValidateResponseGeneric%s(message, %s::Name_," % (generic, x),
                "                                                 %sinternal::k%sValidationInfo);"
                % (" " * len(generic), x),
                "}", ""]

    # Async waiter.
    for m in interface.methods:
        if not m.has_reply:
            continue
        # Parameters and reply values carry prefixes so no IDL name meets
        # the locals.
        lam_params = (["base::RunLoop* run_loop"] + _outs_decl(m.response) +
                      _params_decl(m.response, "in_"))
        body = ["*out_%s = std::move(in_%s);" % (f.name, cc.cpp_name(f.name)) for f in m.response]
        args = ["std::move(in_%s)" % cc.cpp_name(p.name) for p in m.params]
        bind_args = ["&run_loop"] + ["out_%s" % f.name for f in m.response]
        out.append("void %sAsyncWaiter::%s(%s) {" % (x, m.name, ", ".join(
            _params_decl(m.params, "in_") + _outs_decl(m.response))))
        out.append("  base::RunLoop run_loop;")
        out.append("  proxy_->%s(%s);" % (m.name, ", ".join(args + [
            "base::BindOnce(\n      [](%s) {\n%s        run_loop->Quit();\n      },\n      %s)"
            % (", ".join(lam_params), "".join("        %s\n" % b for b in body), ", ".join(bind_args))])))
        out.append("  run_loop.Run(base::Location::Current(\"%s\", \"gen/%s\", %d));"
                   % (m.name, module_path, m.loc.line or 0))
        out.append("}")
        out.append("")
        if len(m.response) == 1 and not _read_in_place(m.response[0].type):
            f = m.response[0]
            out.append("%s %sAsyncWaiter::%s(%s) {" % (ct.user_type(f.type), x, m.name,
                                                     ", ".join(_params_decl(m.params, "in_"))))
            out.append("  %s async_wait_result{};" % ct.user_type(f.type))
            out.append("  %s(%s);" % (m.name, ", ".join(args + ["&async_wait_result"])))
            out.append("  return async_wait_result;")
            out.append("}")
            out.append("")
    return "\n".join(out).rstrip("\n")


def uses_endpoints(module):
    """Whether any record or parameter of |module| holds an endpoint."""
    types = []
    for d in module.definitions:
        if d.kind == "struct" and not d.native:
            types += [f.type for f in d.fields]
        elif d.kind == "interface":
            for m in d.methods:
                types += [p.type for p in m.params + (m.response or [])]
    return any(t.kind in model.ENDPOINT_KINDS for t in types)

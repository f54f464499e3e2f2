"""The C++ generator: key lines of what it emits, and what it refuses.

The generated code is compiled and run by tests/cpp/records_unittest.cc;
these tests pin the decisions that code relies on."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from tests.support import DATA, compile_snippet, load
from wirram_idl import layout, typemap
from wirram_idl.errors import CompileError
from wirram_idl.generators import GENERATORS, cpp

DRIVER = os.path.join(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))), "wirram_bindings.py")


def feature_module():
    return load(os.path.join(DATA, "feature_test.wirram"))


def enum_named(module, name):
    return next(e for e in module.all_enums if e.flat_name == name)


def render_snippet(text, extra_files=None):
    module = compile_snippet(text, extra_files)
    generator = cpp.CppGenerator(root=os.getcwd())
    return generator.render(module, layout.module_layouts(module))


class EnumGenerationTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.module = feature_module()

    def text(self, name):
        e = enum_named(self.module, name)
        return "\n".join([cpp.enum_declaration(e), cpp.enum_functions_decl(e),
                          cpp.enum_functions_def(e), cpp.enum_data_decl(e)])

    def test_values_ranges_and_known_checks(self):
        cases = [
            # enum, lines that must appear, lines that must not
            ("Closed",
             ["kZero = 0,", "kTwo = 2,", "kMinValue = 0,", "kMaxValue = 2,",
              "return static_cast<uint32_t>(raw) < 3u;",
              "IsEnumValueInRange(value, 3u)",
              "static constexpr std::string_view kNames[] = {",
              "ValidateKnownEnumValue(IsKnownValue(value), context)"],
             ["ToKnownEnumValue", "switch"]),
            ("Gapped",
             ["kNegative = -7,", "kAfterNegative = -6,", "kAlsoTen = 10,",
              "kLimitValue = 16,", "kLast = 17,", "kMinValue = -7,",
              "kMaxValue = 17,", "case -7:", "case 16:"],
             ["kNames"]),
            ("Flags",
             ["kHigh = 1073741824,", "kMaxValue = 1073741824,", "case 4:",
              "case 1073741824:"],
             ["raw >= 0 && raw <= 1073741824"]),
            ("Open",
             ["constexpr Open ToKnownEnumValue(Open value) {",
              "return IsKnownEnumValue(value) ? value : Open::kUnknown;",
              "AcceptAnyEnumValue(value, context)", "kNewer = 2,"],
             ["ValidateKnownEnumValue"]),
            ("Unchecked",
             ["constexpr Unchecked ToKnownEnumValue(Unchecked value) {",
              "  return value;", "AcceptAnyEnumValue(value, context)"],
             []),
            ("Everything_Nested",
             ["enum class Everything_Nested : int32_t {",
              "Unknown Everything_Nested value: %i"],
             []),
            ("Widget_Mode", ["enum class Widget_Mode : int32_t {"], []),
        ]
        for name, present, absent in cases:
            with self.subTest(enum=name):
                text = self.text(name)
                for line in present:
                    self.assertIn(line, text)
                for line in absent:
                    self.assertNotIn(line, text)

    def test_text_forms(self):
        text = self.text("Gapped")
        # A value with several names gets one case, printing them all.
        self.assertEqual(text.count("case 10:"), 2)   # IsKnown + name switch
        self.assertIn('return "{kTen, kAlsoTen}";', text)
        self.assertNotIn('return "kTen";', text)
        self.assertIn('base::StringPrintf("Unknown Gapped value: %i", '
                      'static_cast<int32_t>(value))', text)
        self.assertIn("std::ostream& operator<<(std::ostream& os, Gapped value)", text)
        self.assertIn("std::move(context).WriteString(ToString(value));", text)
        # Contiguous enums index a table after an unsigned range check, so
        # negative values are unknown.
        closed = self.text("Closed")
        self.assertIn("const uint32_t index = static_cast<uint32_t>(value);", closed)
        self.assertIn("if (index >= std::size(kNames))", closed)
        # The table form prints every name of an aliased value too.
        shared = render_snippet("module m;\nenum E { kA, kB, kLast = kB };\n")[
            "snippet.wirram-shared.cc"]
        self.assertIn('"kA",\n      "{kB, kLast}",\n  };', shared)

    def test_enum_without_values_and_declared_range_names(self):
        files = render_snippet(
            "module m;\n"
            "enum Bounded { kMinValue = 1, kMid, kMaxValue };\n"
            "[Native] enum Legacy;\n")
        shared = files["snippet.wirram-shared.h"]
        # Declared names are not declared twice.
        self.assertEqual(shared.count("kMinValue = "), 1)
        self.assertEqual(shared.count("kMaxValue = "), 1)
        # [Native] enums have no generated form.
        self.assertNotIn("Legacy", shared)


class FilesAndConstantsTest(unittest.TestCase):
    def test_file_names_guards_and_imports(self):
        files = render_snippet(
            'module m.wirram;\nimport "common.wirram";\n'
            "struct S { c.Kind kind; };\n",
            {"common.wirram": "module c;\nenum Kind { kA };\n"})
        self.assertEqual(sorted(files), [
            "snippet.wirram-shared.cc", "snippet.wirram-shared.h",
            "snippet.wirram.cc", "snippet.wirram.h"])
        shared = files["snippet.wirram-shared.h"]
        self.assertIn("#ifndef SNIPPET_WIRRAM_SHARED_H_", shared)
        self.assertIn('#include "common.wirram-shared.h"', shared)
        self.assertIn("namespace m::wirram {", shared)
        # An imported enum is checked by its own module's helper.
        self.assertIn("::c::internal::Kind_Data::Validate(object->kind, context)",
                      shared + files["snippet.wirram-shared.cc"])
        bindings = files["snippet.wirram.h"]
        self.assertIn('#include "snippet.wirram-shared.h"', bindings)
        self.assertIn('#include "common.wirram.h"', bindings)
        self.assertIn('#include "snippet.wirram.h"', files["snippet.wirram.cc"])

    def test_constant_literals(self):
        files = render_snippet(
            "module m;\n"
            "const int64 kLow = -9223372036854775808;\n"
            "const int32 kLow32 = -2147483648;\n"
            "const uint64 kHigh = 0xFFFFFFFFFFFFFFFF;\n"
            "const uint32 kU = 7;\n"
            "const float kF = 1;\n"
            "const double kD = 1.5e3;\n"
            "const bool kB = false;\n"
            'const string kS = "a\\"b\\\\c\\n??=";\n'
            "enum E { kX, kY };\n"
            "struct S { const int16 kNested = -2; E e = kY; };\n")
        shared = files["snippet.wirram-shared.h"]
        for line in [
                "inline constexpr int64_t kLow = (-INT64_C(9223372036854775807) - 1);",
                "inline constexpr int32_t kLow32 = (-2147483647 - 1);",
                "inline constexpr uint64_t kHigh = UINT64_C(18446744073709551615);",
                "inline constexpr uint32_t kU = 7u;",
                "inline constexpr float kF = 1.0f;",
                "inline constexpr double kD = 1500.0;",
                "inline constexpr bool kB = false;",
                # '?' is escaped so no trigraph can form.
                r'inline constexpr char kS[] = "a\"b\\c\n\077\077=";']:
            self.assertIn(line, shared)
        bindings = files["snippet.wirram.h"]
        self.assertIn("static constexpr int16_t kNested = -2;", bindings)
        self.assertIn("S::S()\n    : e(::m::E::kY) {}", files["snippet.wirram.cc"])


class RecordGenerationTest(unittest.TestCase):
    def test_members_follow_the_layout(self):
        files = render_snippet(
            "module m;\n"
            "struct S { int64 second @1; int8 first @0; bool third @2;"
            " bool class @3; };\n")
        shared = files["snippet.wirram-shared.h"]
        body = shared[shared.index("class S_Data {"):shared.index("static_assert(sizeof(S_Data)")]
        order = re.findall(r"^  (?:uint8_t|int8_t|int64_t) (\w+)", body, re.M)
        self.assertEqual(order, ["first", "bools_9_", "pad_10_", "second"])
        self.assertIn("static_assert(sizeof(S_Data) == 24);", shared)
        self.assertIn("static_assert(offsetof(S_Data, second) == 16);", shared)
        # Bools share a byte; C++ keywords get a trailing underscore.
        self.assertIn("bool third() const { return (bools_9_ >> 0) & 1; }", shared)
        self.assertIn("bool class_() const { return (bools_9_ >> 1) & 1; }", shared)
        # A record of plain fields checks its header inline.
        self.assertIn("ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context)",
                      body)
        self.assertNotIn("S_Data::Validate", files["snippet.wirram-shared.cc"])
        self.assertIn("fragment->set_class(Traits::class_(input));", files["snippet.wirram.h"])

    def test_pointed_to_records_are_checked_in_place_where_that_ends(self):
        # Leaf: header only, marked for callers. Outer: its checks in the
        # header (ValidateInPlace), the source forwarding to them. A record
        # that reaches itself, one needing a container rule of its own and
        # a parameter record keep their checks in the source.
        files = render_snippet(
            "module m;\nstruct Leaf { int32 x; };\n"
            "struct Outer { Leaf a; Leaf? b; string s; };\n"
            "struct Node { int32 v; Node? next; };\n"
            "struct Fixed { array<float, 4> f; Leaf l; };\n"
            "interface I { Put(Outer o); };\n")
        shared, source = files["snippet.wirram-shared.h"], files["snippet.wirram-shared.cc"]
        leaf = shared[shared.index("class Leaf_Data {"):]
        self.assertIn("static constexpr bool kValidatesHeaderOnly = true;",
                      leaf[:leaf.index("};")])
        self.assertEqual(shared.count("kValidatesHeaderOnly"), 1)
        outer = shared[shared.index("ALWAYS_INLINE bool Outer_Data::ValidateInPlace("):]
        outer = outer[:outer.index("\n}\n")]
        for needle in ("ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context)",
                       "ValidatePointerNonNullable(object->a, 1, context)",
                       "ValidateStructPointer(object->b, context)",
                       "ValidateContainerPointer(object->s, context, "
                       "&::wirra::internal::kDefaultContainerValidateParams)"):
            self.assertIn(needle, outer)
        self.assertIn("bool Outer_Data::Validate(const void* data, "
                      "::wirra::internal::ValidationContext* context) {\n"
                      "  return !data || ValidateInPlace(data, context);\n}", source)
        for name in ("Node", "Fixed", "I_Put_Params"):
            self.assertNotIn("%s_Data::ValidateInPlace" % name, shared)
            self.assertIn("bool %s_Data::Validate(const void* data, "
                          "::wirra::internal::ValidationContext* context) {\n"
                          "  if (!data)" % name, source)

    def test_in_place_choice_is_made_afresh_for_each_module(self):
        # Modules loaded one after another in one process: a record freed
        # with the first must not lend its choice to one of the second that
        # happens to get its memory.
        for _ in range(30):
            render_snippet("module m;\nstruct Leaf { int32 x; };\n"
                           "struct Fixed { Leaf l; int32 v; };\n")
            shared = render_snippet(
                "module m;\nstruct Leaf { int32 x; };\n"
                "struct Fixed { array<float, 4> f; Leaf l; };\n")["snippet.wirram-shared.h"]
            self.assertNotIn("Fixed_Data::ValidateInPlace", shared)

    def test_versioned_checks_and_reads(self):
        files = render_snippet(
            "module m;\nenum E { kA, kB };\n"
            "struct V { string s; [MinVersion=1] E e = kB;"
            " [MinVersion=2] string? t; };\n")
        shared = files["snippet.wirram-shared.h"]
        self.assertIn("kVersionSizes[] = {{0u, 16u}, {1u, 24u}, {2u, 32u}};", shared)
        self.assertIn("static constexpr uint32_t kVersion = 2u;", shared)
        source = shared + files["snippet.wirram-shared.cc"]
        self.assertIn("ValidateStructHeaderAndVersionSizeAndClaimMemory(data, kVersionSizes, context)",
                      source)
        self.assertIn("ValidatePointerNonNullable(object->s, 1, context)", source)
        self.assertIn("if (object->header_.version >= 1u && "
                      "!::m::internal::E_Data::Validate(object->e, context))", source)
        self.assertIn("if (object->header_.version >= 2u && "
                      "!::wirra::internal::ValidateContainerPointer(object->t,", source)
        self.assertNotIn("ValidatePointerNonNullable(object->t", source)
        view = shared
        self.assertIn("(data_->header_.version >= 1u ? data_->e : "
                      "static_cast<int32_t>(::m::E::kB))", view)
        self.assertIn("(data_->header_.version >= 2u ? data_->t.Get() : nullptr)", view)


class ContainerAndUnionGenerationTest(unittest.TestCase):
    def test_container_rules_are_shared_constants(self):
        files = render_snippet(
            "module m;\nenum E { kA, kB };\n[Extensible] enum O { kX };\n"
            "struct S { array<array<E>, 3> a; array<array<E>, 3> b; array<O> o;"
            " array<S?> maybe; map<string, array<E>> m; array<bool> bits; };\n")
        source = files["snippet.wirram-shared.cc"]
        rows = re.findall(r"^constexpr ::wirra::internal::ContainerValidateParams (\w+)\{(.*)\};",
                          source, re.M)
        self.assertEqual(rows, [
            ("kValidateParams0", "0u, false, nullptr, nullptr, &::m::internal::E_Data::Validate"),
            ("kValidateParams1", "3u, false, nullptr, &kValidateParams0, nullptr"),
            ("kValidateParams2", "0u, true, nullptr, nullptr, nullptr"),
            ("kValidateParams3", "0u, false, nullptr, &kValidateParams0, nullptr"),
            ("kValidateParams4", "0u, false, &::wirra::internal::kDefaultContainerValidateParams, "
                                 "&kValidateParams3, nullptr")])
        # Two fields with one rule share it; open enums and bools need none.
        self.assertEqual(source.count("&kValidateParams1)"), 2)
        self.assertIn("ValidateContainerPointer(object->o, context, "
                      "&::wirra::internal::kDefaultContainerValidateParams)", source)
        shared = files["snippet.wirram-shared.h"]
        self.assertIn("::wirra::internal::Pointer<::wirra::internal::Array_Data<bool>> bits;", shared)

    def test_unions_records_and_holders(self):
        files = render_snippet(
            "module m;\nstruct P { int32 x; };\nstruct R { string s; };\n"
            "union U { bool b; P p; V v; handle<platform> h; };\n"
            "[Extensible] union V { [Default] int8 i; };\n"
            "struct S { U u; U? maybe; P p = default; R? r; };\n")
        shared = files["snippet.wirram-shared.h"]
        self.assertIn("enum class U_Tag : uint32_t {\n  kB = 0u,\n  kP = 1u,\n  kV = 2u,\n"
                      "  kH = 3u,\n};", shared)
        # A union member that is a union is the one held behind a pointer.
        self.assertIn("::wirra::internal::Pointer<::m::internal::V_Data> f_v;", shared)
        self.assertIn("::m::internal::U_Data u;  // 8", shared)
        source = shared + files["snippet.wirram-shared.cc"]
        self.assertIn('"unknown tag in U");', source)
        self.assertIn("ValidatePointerNonNullable(object->data.f_p, 2, context)", source)
        self.assertIn("ValidateStructPointer(object->data.f_v, context)", source)
        self.assertIn("ValidateHandleOrInterfaceNonNullable(object->data.f_h, 4, context)", source)
        self.assertIn("ValidateInlinedUnionNonNullable(object->u, 1, context)", source)
        self.assertNotIn("ValidateInlinedUnionNonNullable(object->maybe", source)
        v_validate = source[source.index("bool V_Data::Validate"):]
        self.assertIn("return true;\n}", v_validate[:v_validate.index("\n}\n") + 3])
        bindings = files["snippet.wirram.h"]
        # Plain-value records are held by value, others behind a pointer.
        self.assertIn("using PPtr = ::wirra::InlinedStructPtr<::m::P>;", bindings)
        self.assertIn("using RPtr = ::wirra::StructPtr<::m::R>;", bindings)
        self.assertIn("using UPtr = ::wirra::StructPtr<::m::U>;", bindings)
        self.assertIn("std::variant<bool, ::wirra::InlinedStructPtr<::m::P>, "
                      "::wirra::StructPtr<::m::V>, ::wirra::PlatformHandle> value_;", bindings)
        self.assertLess(bindings.index("class P {"), bindings.index("class U {"))
        # A handle member makes the union move-only and without Clone.
        u_class = bindings[bindings.index("class U {"):bindings.index("class V {")]
        self.assertIn("U(const U&) = delete;", u_class)
        self.assertNotIn("Clone", u_class)
        self.assertIn("static ::wirra::PlatformHandle& h(::m::U& input)", bindings)
        self.assertIn("    output->set_i(int8_t{});\n    return true;", bindings)
        self.assertIn("S::S()\n    : u(),\n      maybe(),\n      p(::wirra::InlinedStructPtr<::m::P>::New()),",
                      files["snippet.wirram.cc"])

    def test_typemapped_fields_use_the_mapped_type(self):
        module = compile_snippet(
            "module m;\nenum E { kA };\nstruct T { int32 x; };\n"
            "struct S { E e; T t; T? maybe; array<T> all; };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.E", "cpp": "::o::E", "headers": ["o/e.h"]},'
            ' {"wirram": "m.T", "cpp": "::o::T", "traits_headers": ["o/t_traits.h"]}]}',
            "t.json"), module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        bindings = files["snippet.wirram.h"]
        for line in ["  ::o::E e;", "  ::o::T t;", "  std::optional<::o::T> maybe;",
                     "  std::vector<::o::T> all;", '#include "o/e.h"', '#include "o/t_traits.h"',
                     "    fragment->e = EnumToWire<::m::E>(Traits::e(input));"]:
            self.assertIn(line, bindings)
        # Typemapped values have no generated comparison.
        self.assertNotIn("bool Equals(const S& other)", bindings)

    def test_typemapped_records_are_judged_by_their_fields(self):
        # A record mapped to a C++ type still carries its IDL fields: a
        # handle inside makes writers take it non-const and its own class
        # loses Equals; a mapped record of plain values keeps its Clone.
        module = compile_snippet(
            "module m;\nstruct Region { handle<shared_buffer> buffer; };\n"
            "union Choice { int32 n; Region r; };\nstruct Plain { int32 x; };\n"
            "struct Holder { Region region; Choice choice; array<Region> all; Plain plain; };\n"
            "interface I { Take(Holder h); };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.Region", "cpp": "::o::Region", "move_only": true},'
            ' {"wirram": "m.Choice", "cpp": "::o::Choice", "move_only": true},'
            ' {"wirram": "m.Plain", "cpp": "::o::Plain", "move_only": true}]}',
            "t.json"), module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        bindings = files["snippet.wirram.h"]
        region = re.search(r"class Region \{.*?\n\};", bindings, re.S).group(0)
        choice = re.search(r"class Choice \{.*?\n\};", bindings, re.S).group(0)
        plain = re.search(r"class Plain \{.*?\n\};", bindings, re.S).group(0)
        self.assertNotIn("Equals", region)
        self.assertNotIn("Equals", choice)
        self.assertIn("Clone() const;", plain)
        self.assertIn("bool Equals(const Plain& other) const;", plain)
        for name, cpp_type in [("region", "::o::Region"), ("choice", "::o::Choice"),
                               ("all", "std::vector<::o::Region>")]:
            self.assertIn("static %s& %s(::m::Holder& input)" % (cpp_type, name), bindings)
        self.assertIn("static const ::o::Plain& plain(const ::m::Holder& input)", bindings)

    def test_versioned_records_have_one_constructor_per_version(self):
        files = render_snippet("module m;\nstruct S { int32 a; bool b; [MinVersion=2] bool c;"
                               " [MinVersion=2] string? d; [MinVersion=5] int64 e; };\n")
        header, source = files["snippet.wirram.h"], files["snippet.wirram.cc"]
        for params in ("int32_t a, bool b", "int32_t a, bool b, bool c, std::optional<std::string> d",
                       "int32_t a, bool b, bool c, std::optional<std::string> d, int64_t e"):
            self.assertIn("  S(%s);" % params, header)
        constructors = [line for line in header.splitlines()
                        if line.startswith("  S(") and "S&" not in line]
        self.assertEqual(len(constructors), 4)  # With the default constructor.
        # Fields of later versions start at their defaults.
        self.assertIn("S::S(int32_t a_in, bool b_in)\n    : a(std::move(a_in)),\n"
                      "      b(std::move(b_in)),\n      c(),\n      d(),\n      e() {}", source)
        unversioned = render_snippet("module m;\nstruct S { int32 a; bool b; };\n")
        self.assertEqual(len([line for line in unversioned["snippet.wirram.h"].splitlines()
                              if line.startswith("  S(") and "S&" not in line]), 2)

    def test_strings_are_hashable_but_optional_strings_are_not(self):
        hashed = render_snippet("module m;\nstruct S { string a; int32 b; };\n")
        self.assertIn("size_t Hash(size_t seed) const;", hashed["snippet.wirram.h"])
        self.assertIn("seed = ::wirra::internal::HashCombine(seed, a);", hashed["snippet.wirram.cc"])
        for body in ("string? a;", "array<uint8> a;"):
            files = render_snippet("module m;\nstruct S { %s };\n" % body)
            self.assertNotIn("Hash(size_t seed)", files["snippet.wirram.h"], body)

    def test_existing_enums_are_validated_but_not_declared(self):
        text = "module m;\nenum Coord { kA, kB = kA };\nstruct S { Coord c; };\n"
        module = compile_snippet(text)
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.Coord", "cpp": "::m::Coord", "headers": ["o/coord.h"],'
            ' "existing_enum": true}]}', "t.json"), module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        shared, shared_cc = files["snippet.wirram-shared.h"], files["snippet.wirram-shared.cc"]
        self.assertIn('#include "o/coord.h"', shared)
        self.assertNotIn("enum class Coord", shared)
        self.assertNotIn("ToString(Coord", shared + shared_cc)
        self.assertIn("struct Coord_Data {", shared)
        self.assertIn("IsEnumValueInRange(value, 1u)", shared)
        self.assertIn("size_t Hash(size_t seed) const;", files["snippet.wirram.h"])

        # The hand-written enum must carry the generated name.
        module = compile_snippet(text)
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.Coord", "cpp": "::o::Coord", "existing_enum": true}]}',
            "t.json"), module.symbols)
        with self.assertRaises(CompileError) as ctx:
            cpp.check_supported(module)
        self.assertIn("existing enum 'm.Coord' must be the C++ enum '::m::Coord', not '::o::Coord'",
                      str(ctx.exception.diagnostics[0]))

    def test_export_macro_marks_out_of_line_code(self):
        module = compile_snippet(
            "module m;\nenum E { kA };\nstruct S { string s; };\nunion U { int32 i; };\n"
            "interface I { F(S s) => (); };\n")
        files = cpp.CppGenerator(root=os.getcwd(), export_macro="M_EXPORT",
                                 export_header="m/export.h").render(
            module, layout.module_layouts(module))
        shared, bindings = files["snippet.wirram-shared.h"], files["snippet.wirram.h"]
        self.assertIn('#include "m/export.h"', shared)
        for line in ["M_EXPORT std::string ToString(E value);", "class M_EXPORT S_Data {",
                     "class M_EXPORT U_Data {", "class M_EXPORT I_F_Params_Data {"]:
            self.assertIn(line, shared)
        for name in ["S", "U", "I", "IProxy", "IStubDispatch", "IRequestValidator",
                     "IResponseValidator", "IAsyncWaiter"]:
            self.assertRegex(bindings, r"class M_EXPORT %s\b" % name)
        plain = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        self.assertNotIn("M_EXPORT", "".join(plain.values()))

    def test_refusing_modules_mark_every_message_they_write(self):
        module = compile_snippet(
            "module m;\ninterface I { F(array<int32> a) => (string s); [Sync] G() => (); };\n")
        layouts = layout.module_layouts(module)
        marked = cpp.CppGenerator(root=os.getcwd(), refuse_oversized_arrays=True).render(
            module, layouts)["snippet.wirram.cc"]
        # F: request and reply; G: reply and both forms of its request.
        self.assertEqual(marked.count("message.set_refuses_oversized_arrays();"), 5)
        plain = cpp.CppGenerator(root=os.getcwd()).render(module, layouts)["snippet.wirram.cc"]
        self.assertNotIn("set_refuses_oversized_arrays", plain)

    def test_export_list_marks_only_the_named_definitions(self):
        module = compile_snippet(
            "module m;\nenum E { kA };\nenum F { kB };\nstruct S { string s; };\n"
            "struct T { int32 t; };\ninterface I { F(S s) => (); };\n")
        layouts = layout.module_layouts(module)
        gen = cpp.CppGenerator(root=os.getcwd(), export_macro="M_EXPORT",
                               export_header="m/export.h", export_only=["S", "E", "I_F_Params"])
        files = gen.render(module, layouts)
        shared, shared_cc = files["snippet.wirram-shared.h"], files["snippet.wirram-shared.cc"]
        for line in ["M_EXPORT std::string ToString(E value);", "class M_EXPORT S_Data {",
                     "class M_EXPORT I_F_Params_Data {", "std::string ToString(F value);",
                     "class T_Data {", "class I_F_ResponseParams_Data {"]:
            self.assertIn(line, shared)
        self.assertNotIn("M_EXPORT std::string ToString(F value);", shared)
        # An exported record's constructor is out of line, exported with it;
        # the others stay inline.
        self.assertIn("  S_Data();\n", shared)
        self.assertIn("S_Data::S_Data() {", shared_cc)
        self.assertIn("  T_Data() { ::wirra::internal::WriteStructHeader(this, kSize, kVersion); }",
                      shared)
        self.assertNotIn("T_Data::T_Data()", shared_cc)
        self.assertNotRegex(files["snippet.wirram.h"], r"class M_EXPORT I\b")
        self.assertIn("I_F_ResponseParams", gen.exportable_names(module, layouts))
        with self.assertRaises(ValueError):
            cpp.CppGenerator(root=os.getcwd(), export_only=["S"])

    def test_native_types_need_a_typemap_wherever_they_stand(self):
        text = ("module m;\n[Native] enum N;\n[Native] struct P;\n"
                "struct S { N n; array<N> all; P p; map<int32, P> by_id; };\n"
                "union U { N n; P p; };\ninterface I { Send(array<P> p); };\n")
        errors = "\n".join(str(d) for d in self._refusals(text))
        for needle in [
                "field 'S.n': [Native] enum 'm.N' without a typemap to its C++ enum",
                "field 'S.all': [Native] enum 'm.N' without a typemap to its C++ enum",
                "field 'S.p': [Native] struct 'm.P' without a typemap to its C++ type",
                "field 'S.by_id': [Native] struct 'm.P' without a typemap",
                "member 'U.n': [Native] enum 'm.N' without a typemap",
                "member 'U.p': [Native] struct 'm.P' without a typemap",
                "parameter 'I.Send.p': [Native] struct 'm.P' without a typemap"]:
            self.assertIn(needle, errors)

    def test_native_enums_go_through_the_typemap_in_fields_elements_and_members(self):
        module = compile_snippet("module m;\n[Native] enum N;\n"
                                 "struct S { N n; array<N> all; };\nunion U { N n; };\n"
                                 "interface I { Submit(map<N, int32> keys); };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.N", "cpp": "::o::N", "headers": ["o/n.h"]}]}', "t.json"),
            module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        h, shared_h = files["snippet.wirram.h"], files["snippet.wirram-shared.h"]
        self.assertIn("NativeEnumSerializer<std::remove_cvref_t<decltype(Traits::n(input))>>::Write(",
                      h)
        self.assertIn("::wirra::internal::NativeEnumSerializer<UserType>::Read(data_->n, output)",
                      shared_h)
        self.assertNotIn("N_Data::Validate", files["snippet.wirram-shared.cc"])
        # Elements: an int32 array through the element view of native enums.
        self.assertIn("ReadValue<::wirra::ArrayDataView<::wirra::NativeEnumDataView<::o::N>>>(",
                      shared_h)
        self.assertIn("::wirra::internal::Pointer<::wirra::internal::Array_Data<int32_t>> all;",
                      shared_h)
        # The element views name the C++ enum, so the shared half includes it.
        self.assertIn('#include "o/n.h"', shared_h)
        self.assertIn("::wirra::MapDataView<::wirra::NativeEnumDataView<::o::N>, int32_t>",
                      shared_h)
        # Union members: the slot is the int32.
        self.assertIn("NativeEnumSerializer<UserType>::Read(data_->data.f_n, output)", shared_h)
        self.assertIn("NativeEnumSerializer<std::remove_cvref_t<decltype(Traits::n(input))>>"
                      "::Write(Traits::n(input), &fragment->data.f_n);", h)

    def test_nested_native_enums_name_their_cpp_enum_in_the_class(self):
        module = compile_snippet("module m;\nstruct S { [Native] enum Id; enum Kind { kA };"
                                 " Id id; Kind kind; };\n"
                                 "interface I { [Native] enum Mode; Set(Mode mode); };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.S.Id", "cpp": "::o::S::Id"},'
            ' {"wirram": "m.I.Mode", "cpp": "::o::Mode"}]}', "t.json"), module.symbols)
        h = cpp.CppGenerator(root=os.getcwd()).render(
            module, layout.module_layouts(module))["snippet.wirram.h"]
        self.assertIn("  using Id = ::o::S::Id;\n  using Kind = S_Kind;", h)
        self.assertIn("  using Mode = ::o::Mode;", h)
        self.assertNotIn("S_Id", h)

    def test_struct_map_keys_need_a_typemap(self):
        text = ("module m;\nstruct K { string name; };\nstruct H { handle h; };\n"
                "struct S { map<K, int32> by_key; array<map<H, bool>> held; };\n")
        module = compile_snippet(text)
        with self.assertRaises(CompileError) as ctx:
            cpp.check_supported(module)
        errors = "\n".join(str(d) for d in ctx.exception.diagnostics)
        self.assertIn("field 'S.by_key': a map key of struct 'm.K' without a typemap to an "
                      "ordered C++ type", errors)
        module = compile_snippet(text)
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.K", "cpp": "::o::K"}, {"wirram": "m.H", "cpp": "::o::H"}]}',
            "t.json"), module.symbols)
        with self.assertRaises(CompileError) as ctx:
            cpp.check_supported(module)
        self.assertEqual([str(d).split(": error: ")[1] for d in ctx.exception.diagnostics],
                         ["field 'S.held': a map key of struct 'm.H', which holds a handle or "
                          "endpoint: not supported yet by the C++ generator"])
        # A typemapped key: the mapped type's order, keys an array of records.
        module = compile_snippet("module m;\nstruct K { string name; };\n"
                                 "struct S { map<K, int32> by_key; };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.K", "cpp": "::o::K"}]}', "t.json"), module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        self.assertIn("  base::flat_map<::o::K, int32_t> by_key;", files["snippet.wirram.h"])
        self.assertIn("::wirra::internal::Map_Data<::wirra::internal::Pointer<"
                      "::m::internal::K_Data>, int32_t>", files["snippet.wirram-shared.h"])

    def test_native_struct_fields_and_parameters_go_through_the_typemap(self):
        module = compile_snippet(
            "module m;\n[Native] struct P;\nstruct S { P p; P? maybe; };\n"
            "interface I { Send(P p) => (P? r); };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.P", "cpp": "::o::P", "headers": ["o/p.h"],'
            ' "traits_headers": ["o/p_ipc_traits.h"]}]}', "t.json"), module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        shared_h, shared_cc = files["snippet.wirram-shared.h"], files["snippet.wirram-shared.cc"]
        h, cc = files["snippet.wirram.h"], files["snippet.wirram.cc"]
        self.assertIn('#include "wirra/public/cpp/bindings/lib/native_struct_serialization.h"',
                      shared_h)
        for field in ("p;  // 8", "maybe;  // 16"):
            self.assertIn("::wirra::internal::Pointer<::wirra::native::internal::NativeStruct_Data> "
                          + field, shared_h)
        self.assertIn("ReadValue<::wirra::native::NativeStructDataView>(data_->maybe.Get(), "
                      "output, message_)", shared_h)
        # Required native structs are non-null pointers to a validated record.
        validators = shared_h + shared_cc
        self.assertIn("ValidatePointerNonNullable(object->p, 1, context)", validators)
        self.assertIn("ValidateStructPointer(object->maybe, context)", validators)
        self.assertNotIn("ValidatePointerNonNullable(object->maybe", validators)
        # In-memory: the mapped type, optional when nullable; no Equals.
        self.assertIn("  ::o::P p;\n  std::optional<::o::P> maybe;", h)
        self.assertNotIn("bool Equals(", h)
        self.assertIn('strandel::WriteTracedField(dict.AddItem("p"), p, "<value>");', cc)
        self.assertIn("WritePointerField<::wirra::native::NativeStructDataView>(Traits::p(input)", h)
        self.assertIn("WritePointerField<::wirra::native::NativeStructDataView>(in_p, ", cc)
        # The traits come in where only a parameter reaches the type.
        module = compile_snippet("module m;\n[Native] struct P;\ninterface I { Send(P p); };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.P", "cpp": "::o::P",'
            ' "traits_headers": ["o/p_ipc_traits.h"]}]}', "t.json"), module.symbols)
        files = cpp.CppGenerator(root=os.getcwd()).render(module, layout.module_layouts(module))
        self.assertIn('#include "o/p_ipc_traits.h"', files["snippet.wirram.h"])
        self.assertIn("native_struct_serialization.h", files["snippet.wirram-shared.h"])

    def test_untyped_endpoints_have_the_wire_form_of_typed_ones(self):
        text = ("module m;\ninterface I {};\n"
                "struct S { pending_remote%s r; pending_receiver%s? q; array<pending_remote%s> a; };\n"
                "interface J { Pass(pending_remote%s r, pending_receiver%s q); };\n")
        typed = compile_snippet(text % (("<I>",) * 5))
        untyped = compile_snippet(text % (("",) * 5))
        def fields(module):
            return [(f.name, f.offset, f.size, f.wire)
                    for f in layout.struct_layout(module.structs[0]).fields]
        self.assertEqual(fields(typed), fields(untyped))
        self.assertEqual([f.type.spec() for f in untyped.structs[0].fields],
                         ["pending_remote", "pending_receiver?", "array<pending_remote>"])
        files = cpp.CppGenerator(root=os.getcwd()).render(untyped, layout.module_layouts(untyped))
        h, shared_h = files["snippet.wirram.h"], files["snippet.wirram-shared.h"]
        self.assertIn("  ::wirra::PendingRemote<::wirra::UntypedInterface> r;", h)
        self.assertIn("  ::wirra::PendingReceiver<::wirra::UntypedInterface> q;", h)
        self.assertIn("::wirra::PendingRemoteDataView<::wirra::UntypedInterface>", shared_h)
        self.assertIn("virtual void Pass(::wirra::PendingRemote<::wirra::UntypedInterface> r, "
                      "::wirra::PendingReceiver<::wirra::UntypedInterface> q) = 0;", h)

    def _refusals(self, text):
        with self.assertRaises(CompileError) as ctx:
            cpp.check_supported(compile_snippet(text))
        return ctx.exception.diagnostics


class InterfaceGenerationTest(unittest.TestCase):
    def test_explicit_ordinals_name_messages_rows_and_reports(self):
        files = render_snippet(
            "module m;\n[Stable] interface S { A@2(int32 x); B@4() => (string s); };\n"
            "interface P { C@7(int32 y) => (); };\n")
        shared, source = files["snippet.wirram-shared.h"], files["snippet.wirram.cc"]
        # [Stable]: the ordinal is the name; the packed table has a row per
        # ordinal up to the largest, the gaps empty.
        self.assertIn("kS_A_Name = 2u;", shared)
        self.assertIn("kS_B_Name = 4u;", shared)
        rows = re.search(r"kSValidationInfo\[\] = \{(.*?)\};", shared, re.S).group(1)
        self.assertEqual(re.findall(r"\{([&\w:]+), ([&\w:]+)\}", rows),
                         [("nullptr", "nullptr"), ("nullptr", "nullptr"),
                          ("&S_A_Params_Data::Validate", "nullptr"), ("nullptr", "nullptr"),
                          ("&S_B_Params_Data::Validate", "&S_B_ResponseParams_Data::Validate")])
        self.assertIn("ValidateRequestGenericPacked(message, S::Name_,", source)
        # Other interfaces: hashed names, a table by name.
        self.assertNotIn("kP_C_Name = 7u;", shared)
        self.assertIn("ValidateRequestGeneric(message, P::Name_,", source)
        # Reports carry the ordinal, for requests and replies.
        for name, ordinal, reply in [("S", 4, "true"), ("S", 4, "false"), ("S", 2, "false"),
                                     ("P", 7, "true"), ("P", 7, "false")]:
            self.assertRegex(source, r"DESERIALIZATION_FAILED, %s::Name_, %d,\s+%s\);"
                             % (name, ordinal, reply))

    def test_request_flags_and_creation_flags(self):
        files = render_snippet(
            "module m;\ninterface I {\n  A();\n  B() => ();\n  [Sync] C() => ();\n"
            "  [Sync, NoInterrupt] D() => ();\n  [CreationFlags=6] E();\n};\n")
        source = files["snippet.wirram.cc"]
        header = files["snippet.wirram.h"]
        self.assertIn("message(internal::kI_A_Name, 0, 0, 0, nullptr);", source)
        self.assertIn("message(internal::kI_B_Name, ::wirra::kMessageExpectsResponse, 0, 0, nullptr);",
                      source)
        self.assertIn("message(internal::kI_C_Name, ::wirra::kMessageExpectsResponse | "
                      "::wirra::kMessageIsSync, 0, 0, nullptr);", source)
        self.assertIn("message(internal::kI_D_Name, ::wirra::kMessageExpectsResponse | "
                      "::wirra::kMessageIsSync | ::wirra::kMessageNoInterrupt, 0, 0, nullptr);", source)
        self.assertIn("message(internal::kI_E_Name, 0, 0, 0, 6, nullptr);", source)
        self.assertIn("kSyncMethodNames_ = {internal::kI_C_Name, internal::kI_D_Name};", header)
        self.assertIn("HasUninterruptableSyncMethods_ = true;", header)
        # An interface without replies has no response validator.
        files = render_snippet("module m;\ninterface J { A(); };\n")
        self.assertIn("using ResponseValidator_ = ::wirra::PassThroughFilter;",
                      files["snippet.wirram.h"])


class UnsupportedTest(unittest.TestCase):
    def refusals(self, module):
        with self.assertRaises(CompileError) as ctx:
            cpp.check_supported(module)
        return [str(d) for d in ctx.exception.diagnostics]

    def test_feature_module_lists_every_unsupported_construct(self):
        errors = self.refusals(feature_module())
        self.assertTrue(all("not supported yet by the C++ generator" in e
                            for e in errors), errors)
        text = "\n".join(errors)
        for needle in [
                "field 'Everything.native_kind': [Native] enum",
                "field 'Everything.native_blob': [Native] struct"]:
            self.assertIn(needle, text)
        self.assertNotIn("Choice.remote", text)
        # Records, arrays, maps, unions and handles are generated, so fields
        # of those kinds are not listed.
        for ok in ["'Everything.flag0'", "'Everything.s'", "'Everything.closed'",
                   "'Everything.maybe_s'", "'WithOrdinals", "'Everything.bytes'",
                   "'Everything.points'", "'Everything.point'", "'Everything.choice'",
                   "'Everything.any_handle'", "'Everything.consumer'", "union 'Choice'", "union 'Inner'",
                   "'Everything.remote'", "'Everything.assoc_receiver'", "interface"]:
            self.assertNotIn(ok, text)
        # Each refusal points at its source line.
        self.assertTrue(all(re.match(r"^.*feature_test\.wirram:\d+:\d+: error: ", e)
                            for e in errors), errors)

    def test_driver_writes_nothing_when_refusing(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "src")
            os.makedirs(os.path.join(src, "a"))
            with open(os.path.join(src, "a", "u.wirram"), "w") as fh:
                fh.write("module a;\nenum Ok { kA };\n[Native] struct N;\nstruct S { N r; };\n"
                         "interface I { F(); };\n")
            out = os.path.join(d, "out")
            r = subprocess.run([sys.executable, DRIVER, "generate", "--generator",
                                "cpp", "--out", out, "--root", src,
                                os.path.join(src, "a", "u.wirram")],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("u.wirram:4:14: error: field 'S.r': [Native] struct", r.stderr)
            self.assertFalse(os.path.exists(out))

    def test_driver_writes_under_the_path_relative_to_the_root(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "src")
            os.makedirs(os.path.join(src, "a", "b"))
            with open(os.path.join(src, "a", "b", "ok.wirram"), "w") as fh:
                fh.write("module a.b;\nenum Ok { kA };\n")
            out = os.path.join(d, "out")
            r = subprocess.run([sys.executable, DRIVER, "generate", "--generator",
                                "cpp", "--out", out, "--root", src,
                                os.path.join(src, "a", "b", "ok.wirram")],
                               capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stderr), (0, ""))
            expected = [os.path.join(out, "a", "b", n) for n in (
                "ok.wirram-shared.h", "ok.wirram-shared.cc", "ok.wirram.h",
                "ok.wirram.cc")]
            self.assertEqual(r.stdout.split(), expected)
            self.assertTrue(all(os.path.isfile(p) for p in expected))

    def test_one_run_generates_a_module_split_over_files(self):
        # The target's own typemap names types of both files; the typemap
        # of an import applies where its type is loaded and is skipped
        # elsewhere, while an own entry naming no loaded type is an error.
        with tempfile.TemporaryDirectory() as d:
            files = {
                "a/x.wirram": "module a;\nstruct X { int32 v; };\n",
                "a/y.wirram": "module a;\nstruct Y { int32 v; };\n",
                "b/z.wirram": "module b;\nstruct Z { int32 v; };\n",
                "own.json": '{"types": [{"wirram": "a.X", "cpp": "::c::X"},'
                            ' {"wirram": "a.Y", "cpp": "::c::Y"}]}',
                "imported.json": '{"types": [{"wirram": "b.Z", "cpp": "::c::Z"}]}',
            }
            for name, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(d, name)), exist_ok=True)
                with open(os.path.join(d, name), "w") as fh:
                    fh.write(text)

            def generate(*extra):
                return subprocess.run(
                    [sys.executable, DRIVER, "generate", "--generator", "cpp",
                     "--out", os.path.join(d, "out"), "--root", d] + list(extra),
                    capture_output=True, text=True)

            r = generate("--typemap", os.path.join(d, "own.json"),
                         "--typemap-if-loaded", os.path.join(d, "imported.json"),
                         os.path.join(d, "a/x.wirram"), os.path.join(d, "a/y.wirram"))
            self.assertEqual((r.returncode, r.stderr), (0, ""))
            self.assertEqual(len(r.stdout.split()), 8)
            r = generate("--typemap", os.path.join(d, "imported.json"),
                         os.path.join(d, "a/x.wirram"))
            self.assertEqual(r.returncode, 1)
            self.assertIn("typemap for unknown type 'b.Z'", r.stderr)

    def test_files_outside_the_root_are_refused(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "m.wirram")
            with open(path, "w") as fh:
                fh.write("module m;\nenum E { kA };\n")
            out = os.path.join(d, "out")
            r = subprocess.run([sys.executable, DRIVER, "generate", "--generator",
                                "cpp", "--out", out, "--root", os.path.join(d, "root"),
                                path], capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("m.wirram: error: file is outside the source root", r.stderr)
            self.assertFalse(os.path.exists(out))

    def test_registered(self):
        self.assertIs(GENERATORS["cpp"], cpp.CppGenerator)


if __name__ == "__main__":
    unittest.main()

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
        # An alias never gets a case of its own: the first name prints.
        self.assertEqual(text.count("case 10:"), 2)   # IsKnown + name switch
        self.assertIn('return "kTen";', text)
        self.assertNotIn('"kAlsoTen"', text)
        self.assertIn('base::StringPrintf("Unknown Gapped value: %i", '
                      'static_cast<int32_t>(value))', text)
        self.assertIn("std::ostream& operator<<(std::ostream& os, Gapped value)", text)
        self.assertIn("std::move(context).WriteString(ToString(value));", text)
        # Contiguous enums index a table after an unsigned range check, so
        # negative values are unknown.
        closed = self.text("Closed")
        self.assertIn("const uint32_t index = static_cast<uint32_t>(value);", closed)
        self.assertIn("if (index >= std::size(kNames))", closed)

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
                      files["snippet.wirram-shared.cc"])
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
        self.assertIn("::m::E e = ::m::E::kY;", bindings)


class RecordGenerationTest(unittest.TestCase):
    def test_members_follow_the_layout(self):
        files = render_snippet(
            "module m;\n"
            "struct S { int64 second @1; int8 first @0; bool third @2;"
            " bool class @3; };\n")
        shared = files["snippet.wirram-shared.h"]
        body = shared[shared.index("class S_Data {"):]
        order = re.findall(r"^  (?:uint8_t|int8_t|int64_t) (\w+)", body, re.M)
        self.assertEqual(order, ["first", "bools_9_", "pad_10_", "second"])
        self.assertIn("static_assert(sizeof(S_Data) == 24);", shared)
        self.assertIn("static_assert(offsetof(S_Data, second) == 16);", shared)
        # Bools share a byte; C++ keywords get a trailing underscore.
        self.assertIn("bool third() const { return (bools_9_ >> 0) & 1; }", shared)
        self.assertIn("bool class_() const { return (bools_9_ >> 1) & 1; }", shared)
        self.assertIn("ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context)",
                      files["snippet.wirram-shared.cc"])
        self.assertIn("fragment->set_class(input.class_);", files["snippet.wirram.cc"])

    def test_versioned_checks_and_reads(self):
        files = render_snippet(
            "module m;\nenum E { kA, kB };\n"
            "struct V { string s; [MinVersion=1] E e = kB;"
            " [MinVersion=2] string? t; };\n")
        shared = files["snippet.wirram-shared.h"]
        self.assertIn("kVersionSizes[] = {{0u, 16u}, {1u, 24u}, {2u, 32u}};", shared)
        self.assertIn("static constexpr uint32_t kVersion = 2u;", shared)
        source = files["snippet.wirram-shared.cc"]
        self.assertIn("ValidateStructHeaderAndVersionSizeAndClaimMemory(data, kVersionSizes, context)",
                      source)
        self.assertIn("ValidatePointerNonNullable(object->s, 1, context)", source)
        self.assertIn("if (object->header_.version >= 1u && "
                      "!::m::internal::E_Data::Validate(object->e, context))", source)
        self.assertIn("if (object->header_.version >= 2u && "
                      "!::wirra::internal::ValidateContainerPointer(object->t,", source)
        self.assertNotIn("ValidatePointerNonNullable(object->t", source)
        view = files["snippet.wirram.h"]
        self.assertIn("(data_->header_.version >= 1u ? data_->e : "
                      "static_cast<int32_t>(::m::E::kB))", view)
        self.assertIn("if (!(data_->header_.version >= 2u)) {", view)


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
                "union 'Choice'", "union 'Inner'", "interface 'Widget'",
                "interface 'Submitter'",
                "field 'Everything.bytes': array fields ('array<uint8>')",
                "field 'Everything.points': map fields",
                "field 'Everything.native_kind': a field of [Native] enum",
                "field 'Everything.native_blob': struct-typed fields",
                "field 'Everything.point': struct-typed fields",
                "field 'Everything.choice': union fields",
                "field 'Everything.any_handle': handle fields",
                "field 'Everything.remote': pending_remote fields",
                "field 'Everything.assoc_receiver': pending_associated_receiver fields"]:
            self.assertIn(needle, text)
        # Supported fields of the same struct are not listed.
        for ok in ["'Everything.flag0'", "'Everything.s'", "'Everything.closed'",
                   "'Everything.maybe_s'", "'WithOrdinals"]:
            self.assertNotIn(ok, text)
        # Each refusal points at its source line.
        self.assertTrue(all(re.match(r"^.*feature_test\.wirram:\d+:\d+: error: ", e)
                            for e in errors), errors)

    def test_typemapped_enum_field_is_refused(self):
        module = compile_snippet("module m;\nenum E { kA };\nstruct S { E e; };\n")
        typemap.apply(typemap.parse_typemap(
            '{"types": [{"wirram": "m.E", "cpp": "::other::E"}]}', "t.json"),
            module.symbols)
        self.assertIn("a field of typemapped enum 'm.E'",
                      "\n".join(self.refusals(module)))

    def test_driver_writes_nothing_when_refusing(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "src")
            os.makedirs(os.path.join(src, "a"))
            with open(os.path.join(src, "a", "u.wirram"), "w") as fh:
                fh.write("module a;\nenum Ok { kA };\nunion U { int32 x; };\n")
            out = os.path.join(d, "out")
            r = subprocess.run([sys.executable, DRIVER, "generate", "--generator",
                                "cpp", "--out", out, "--root", src,
                                os.path.join(src, "a", "u.wirram")],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("u.wirram:3:1: error: union 'U': not supported yet", r.stderr)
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

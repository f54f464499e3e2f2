"""Bad IDL: each snippet must fail with exactly these diagnostics."""

import unittest

from tests.support import errors_of

F = "snippet.wirram"

# (snippet, [expected "line:col: message", ...]); the file name is F.
SYNTAX = [
    ("module m;\nstruct S {\n  int32 a\n  int32 b;\n};\n",
     ["3:10: expected ';' after field"]),
    ("struct S {};\n",
     ["1:1: expected 'module' declaration at the start of the file, found "
      "'struct'"]),
    ("module m\nstruct S {};\n", ["1:9: expected ';' after module name"]),
    ("module m;\nstruct S { int32 a; }\n", ["2:22: expected ';' after struct"]),
    ("module m;\n/* never closed\nstruct S {};\n",
     ["2:1: unterminated comment"]),
    ('module m;\nconst string k = "abc;\n', ["2:18: unterminated string"]),
    ('module m;\nconst string k = "a\\qb";\n',
     ["2:20: unknown escape sequence '\\q'"]),
    ("module m;\nstruct S { int32 a = 012; };\n",
     ["2:22: octal numbers are not allowed: '012'"]),
    ("module m;\n#\n", ["2:1: unexpected character '#'"]),
    ("module m;\nstruct S { handle<socket> h; };\n",
     ["2:19: unknown handle kind 'socket' (expected one of data_pipe_consumer, "
      "data_pipe_producer, message_pipe, platform, shared_buffer)"]),
    ("module m;\nstruct S { array<int32, 0> a; };\n",
     ["2:25: fixed-size array length must be at least 1"]),
    ("module m;\nstruct S { int32 struct; };\n",
     ["2:18: expected field name; 'struct' is a reserved word"]),
    ('module m;\nstruct S {};\nimport "x.wirram";\n',
     ["3:1: imports must come before definitions"]),
    ("module m;\ninterface I { Foo(int32 a int32 b); };\n",
     ["2:27: expected ',' or ')' in parameter list, found 'int32'"]),
    ("module m;\ninterface I { Foo() => int32; };\n",
     ["2:23: expected '(' after '=>'"]),
    ("module m;\nenum E { kA kB };\n",
     ["2:12: expected ',' or '}' after enum value"]),
    ("module m;\nunion U { int32 a @0; };\n",
     ["2:19: union members take their declaration position as tag and have "
      "no ordinal"]),
    ("module m;\nunion U { int32 a = 1; };\n",
     ["2:19: union member cannot have a default value"]),
    ("module m;\n[Sync interface I {};\n",
     ["2:7: expected ',' or ']' in attribute list, found 'interface'"]),
]

SEMANTIC = [
    # Names and types.
    ("module m;\nstruct S { int32 a; };\nstruct S { int32 b; };\n",
     ["3:1: duplicate definition of 'm.S' (first defined at snippet.wirram:2:1)"]),
    ("module m;\nstruct S { int32 a; string a; };\n",
     ["2:28: duplicate field 'a' in struct 'S'"]),
    ("module m;\nstruct S { Missing m; };\n", ["2:12: unknown type 'Missing'"]),
    ("module m;\n[EnableIf=off] struct T {};\nstruct S { T t; };\n",
     ["3:12: unknown type 'T'"]),
    ("module m;\nstruct S { int32? a; };\n",
     ["2:12: type 'int32' cannot be nullable; declare a separate presence "
      "flag"]),
    ("module m;\nenum E { kA };\nstruct S { E? e; };\n",
     ["3:12: enum type 'E' cannot be nullable; declare a separate presence "
      "flag"]),
    ("module m;\nunion U { int32 a; };\nstruct S { map<U, int32> m; };\n",
     ["3:16: map key type must be a number, an enum, a string or a struct, "
      "not 'm.U'"]),
    ("module m;\nstruct T {};\nstruct S { map<T?, int32> m; };\n",
     ["3:16: map key type must be a number, an enum, a string or a struct, "
      "not 'm.T?'"]),
    ("module m;\nstruct S { pending_associated_remote r; };\n",
     ["2:38: expected '<' after 'pending_associated_remote'"]),
    ("module m;\nstruct S { pending_remote<S> r; };\n",
     ["2:12: 'S' is not an interface"]),
    ("module m;\ninterface I {};\nstruct S { I i; };\n",
     ["3:12: interface 'I' is not a value type; use pending_remote<I> or "
      "pending_receiver<I>"]),
    ("module m;\nconst int32 k = 1;\nstruct S { k x; };\n",
     ["3:12: 'k' is a constant, not a type"]),
    ("module m;\nstruct S { enum Kind { kA }; int32 Kind; };\n",
     ["2:36: field 'Kind' has the name of a definition nested in struct 'S'"]),
    # Versions and ordinals.
    ("module m;\nstruct S { int32 a; [MinVersion=2] int32 b; "
     "[MinVersion=1] int32 c; };\n",
     ["2:66: [MinVersion] of 'c' (1) is lower than that of the earlier 'b' (2) "
      "in struct 'S'"]),
    ("module m;\nstruct S { int32 a; [MinVersion=1] string b; };\n",
     ["2:43: 'b' has [MinVersion] and must therefore be nullable or of a "
      "scalar type"]),
    ("module m;\ninterface I { A([MinVersion=1] handle h); };\n",
     ["2:39: 'h' has [MinVersion] and must therefore be nullable or of a "
      "scalar type"]),
    ("module m;\nstruct S { int8 a @0; int8 b; };\n",
     ["2:28: field 'b' has no ordinal; in struct 'S' either every field has "
      "one or none does"]),
    ("module m;\nstruct S { int8 a @0; int8 b @0; };\n",
     ["2:30: duplicate ordinal @0 in struct 'S' (also used by 'a')"]),
    ("module m;\nstruct S { int8 a @0; int8 b @2; };\n",
     ["2:30: ordinal @2 is out of range: the fields of struct 'S' are numbered "
      "0 to 1"]),
    # Enums.
    ("module m;\nenum E { kA = 0x80000000 };\n",
     ["2:10: value 2147483648 of 'kA' does not fit in int32"]),
    ("module m;\nenum E { kA, kA };\n",
     ["2:14: duplicate value name 'kA' in enum 'E'"]),
    ("module m;\nenum E { kA = kMissing };\n",
     ["2:15: unknown constant 'kMissing'"]),
    ("module m;\nenum E { [Default] kA };\n",
     ["2:20: [Default] is only allowed in [Extensible] enums"]),
    ("module m;\n[Extensible] enum E { [Default] kA, [Default] kB };\n",
     ["2:47: enum 'E' has more than one [Default] value"]),
    ("module m;\nenum E;\n",
     ["2:1: enum 'E' has no body; only [Native] enums may omit it"]),
    ("module m;\n[Native] enum E { kA };\n",
     ["2:10: [Native] enum 'E' must not have a body"]),
    ("module m;\nenum E {};\n", ["2:1: enum 'E' declares no values"]),
    ("module m;\nstruct S;\n",
     ["2:1: struct 'S' has no body; only [Native] structs may omit it"]),
    ("module m;\nunion U {};\n", ["2:1: union 'U' declares no members"]),
    ("module m;\nunion U { [Default] int32 a; };\n",
     ["2:27: [Default] is only allowed in [Extensible] unions"]),
    # Interfaces.
    ("module m;\ninterface I { A(); A(); };\n",
     ["2:20: duplicate method 'A' in interface 'I'"]),
    ("module m;\ninterface I { A@1(); B@1(); };\n",
     ["2:23: duplicate ordinal @1 for method 'B' (also used by 'A')"]),
    ("module m;\ninterface I { A@3(); B@2(); C(); };\n",
     ["2:29: duplicate ordinal @3 for method 'C' (also used by 'A')"]),
    ("module m;\ninterface I { [Sync] A(); };\n",
     ["2:22: [Sync] method 'A' must have a reply"]),
    ("module m;\ninterface I { [NoInterrupt] A() => (); };\n",
     ["2:29: [NoInterrupt] needs [Sync] on method 'A'"]),
    ("module m;\ninterface I { A(int32 x, bool x); };\n",
     ["2:31: duplicate parameter 'x' in method 'A'"]),
    # Attributes.
    ('module m;\n[Uuid="not-a-uuid"] interface I {};\n',
     ['2:7: attribute \'Uuid\' needs a string of the form '
      '"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"']),
    ("module m;\n[Bogus] struct S {};\n", ["2:2: unknown attribute 'Bogus'"]),
    ("module m;\n[Sync] struct S {};\n",
     ["2:2: attribute 'Sync' is not allowed on a struct"]),
    ("module m;\n[Stable, Stable] struct S {};\n",
     ["2:10: duplicate attribute 'Stable'"]),
    ("module m;\ninterface I { [MinVersion] A(); };\n",
     ["2:16: attribute 'MinVersion' needs a value"]),
    ("module m;\ninterface I { [Sync=1] A() => (); };\n",
     ["2:21: attribute 'Sync' takes no value"]),
    ("module m;\ninterface I { [CreationFlags=-1] A(); };\n",
     ["2:30: attribute 'CreationFlags' needs an unsigned 32-bit integer"]),
    # Values.
    ("module m;\nstruct S { int8 a = 128; };\n",
     ["2:21: default value 128 does not fit in 'int8'"]),
    ("module m;\nstruct S { bool a = 1; };\n",
     ["2:21: default value of type 'bool' must be true or false"]),
    ("module m;\nstruct S { string a = 5; };\n",
     ["2:23: default value of type 'string' must be a string"]),
    ('module m;\nstruct S { float a = "x"; };\n',
     ["2:22: default value of type 'float' must be a number"]),
    ("module m;\nenum E { kA };\nenum F { kB };\nstruct S { E e = kB; };\n",
     ["4:18: 'kB' is not a value of enum 'E'"]),
    ("module m;\nenum E { kA };\nstruct S { E e = E.kZ; };\n",
     ["3:18: enum 'E' has no value 'kZ'"]),
    ("module m;\nstruct T {};\nstruct S { T? t = default; };\n",
     ["3:19: 'default' is only allowed for non-nullable struct fields"]),
    ("module m;\nstruct S { array<int32> a = 1; };\n",
     ["2:29: a value of type 'array<int32>' cannot have a default value"]),
    ("module m;\nconst array<int32> k = 1;\n",
     ["2:7: constant 'k' must have a bool, number or string type"]),
    ("module m;\nconst int32 a = b;\nconst int32 b = a;\n",
     ["2:13: constant 'a' is defined in terms of itself"]),
    # Every error of a file is reported, in source order.
    ("module m;\nstruct S { Missing a; int32? b; };\n",
     ["2:12: unknown type 'Missing'",
      "2:23: type 'int32' cannot be nullable; declare a separate presence "
      "flag"]),
]


class ErrorTableTest(unittest.TestCase):
    def run_table(self, table):
        for snippet, expected in table:
            with self.subTest(snippet=snippet):
                self.assertEqual(errors_of(snippet),
                                 ["%s:%s" % (F, e.replace(": ", ": error: ", 1))
                                  for e in expected])

    def test_syntax_errors(self):
        self.run_table(SYNTAX)

    def test_semantic_errors(self):
        self.run_table(SEMANTIC)


class ImportErrorTest(unittest.TestCase):
    def test_missing_import(self):
        self.assertEqual(errors_of('module m;\nimport "missing.wirram";\n'),
                         ["snippet.wirram:2:1: error: cannot find import "
                          "'missing.wirram' (searched .)"])

    def test_import_cycle_names_the_chain(self):
        files = {"a.wirram": 'module a;\nimport "b.wirram";\n',
                 "b.wirram": 'module b;\nimport "a.wirram";\n'}
        self.assertEqual(errors_of('module m;\nimport "a.wirram";\n', files),
                         ["./b.wirram:2:1: error: import cycle: a.wirram -> "
                          "b.wirram -> a.wirram"])

    def test_type_of_a_module_not_imported_directly(self):
        files = {"base.wirram": "module base;\nstruct B {};\n",
                 "mid.wirram": 'module mid;\nimport "base.wirram";\n'
                               "struct M { base.B b; };\n"}
        self.assertEqual(
            errors_of('module m;\nimport "mid.wirram";\n'
                      "struct S { base.B b; };\n", files),
            ["snippet.wirram:3:12: error: unknown type 'base.B' ('base.B' is "
             "declared in ./base.wirram, which this file does not import)"])

    def test_error_in_imported_file_names_that_file(self):
        files = {"bad.wirram": "module bad;\nstruct B { int8 x = 300; };\n"}
        self.assertEqual(errors_of('module m;\nimport "bad.wirram";\n', files),
                         ["./bad.wirram:2:21: error: default value 300 does "
                          "not fit in 'int8'"])

    def test_duplicate_import(self):
        files = {"h.wirram": "module h;\n"}
        self.assertEqual(
            errors_of('module m;\nimport "h.wirram";\nimport "h.wirram";\n',
                      files),
            ["snippet.wirram:3:1: error: duplicate import of 'h.wirram'"])

    def test_same_name_in_two_files_of_one_module(self):
        files = {"one.wirram": "module m;\nstruct S {};\n"}
        self.assertEqual(
            errors_of('module m;\nimport "one.wirram";\nstruct S {};\n', files),
            ["snippet.wirram:3:1: error: duplicate definition of 'm.S' (first "
             "defined at ./one.wirram:2:1)"])


if __name__ == "__main__":
    unittest.main()

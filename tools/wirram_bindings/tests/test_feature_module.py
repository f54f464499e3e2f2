"""The module that uses every language feature compiles, and the model
carries what the generators need."""

import os
import unittest

from wirram_idl import layout
from tests.support import DATA, load


class FeatureModuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.module = load(os.path.join(DATA, "feature_test.wirram"), [DATA])
        cls.defs = {d.name: d for d in cls.module.definitions}

    def test_enable_if_prunes_definitions_fields_and_methods(self):
        self.assertNotIn("Disabled", self.defs)
        self.assertEqual([f.name for f in self.defs["Conditional"].fields],
                         ["always", "kept"])
        self.assertNotIn("Gone", [m.name for m in self.defs["Widget"].methods])

    def test_enum_values(self):
        gapped = self.defs["Gapped"]
        self.assertEqual([(v.name, v.value) for v in gapped.values],
                         [("kNegative", -7), ("kAfterNegative", -6),
                          ("kTen", 10), ("kAlsoTen", 10), ("kLimitValue", 16),
                          ("kLast", 17)])
        self.assertEqual(gapped.values[3].alias_of.name, "kTen")
        self.assertFalse(gapped.is_contiguous_from_zero())
        self.assertTrue(self.defs["Closed"].is_contiguous_from_zero())
        self.assertEqual(self.defs["Open"].default_value.name, "kUnknown")
        self.assertFalse(self.defs["Open"].validated)
        self.assertIsNone(self.defs["Unchecked"].default_value)
        self.assertTrue(self.defs["NativeKind"].native)
        nested = self.defs["Everything"].enums[0]
        self.assertEqual((nested.full_name, nested.flat_name),
                         ("wirram_test.features.Everything.Nested",
                          "Everything_Nested"))

    def test_defaults_and_constants(self):
        fields = {f.name: f for f in self.defs["Everything"].fields}
        got = {name: fields[name].default.to_json() for name in
               ("flag0", "i8", "u16", "i32", "u32", "u64", "f", "d", "s",
                "closed", "gapped", "nested", "qualified_nested", "shade",
                "point", "open_in_3")}
        self.assertEqual(got, {
            "flag0": True, "i8": -128, "u16": 0xffff, "i32": -1, "u32": 16,
            "u64": 2 ** 64 - 1, "f": 1.0, "d": 1500.0, "s": "text",
            "closed": "wirram_test.features.Closed.kTwo",
            "gapped": "wirram_test.features.Gapped.kTen",
            "nested": "wirram_test.features.Everything.Nested.kOut",
            "qualified_nested": "wirram_test.features.Everything.Nested.kIn",
            "shade": "wirram_test.common.Shade.kDark",
            "point": "default",
            "open_in_3": "wirram_test.features.Open.kKnown"})
        consts = {c.name: c.value.to_json() for c in self.module.constants}
        self.assertEqual(consts["kGreeting"], "hi\tthere\n")
        self.assertEqual(consts["kLimit"], 16)

    def test_types_resolve_across_imports(self):
        fields = {f.name: f.type for f in self.defs["Everything"].fields}
        self.assertEqual(fields["points"].spec(),
                         "map<string, wirram_test.common.Point>")
        self.assertEqual(fields["nested_arrays"].spec(),
                         "array<array<int32>?>")
        self.assertEqual(fields["fixed"].length, 16)
        self.assertEqual(fields["assoc_remote"].interface.full_name,
                         "wirram_test.common.Sink")
        self.assertEqual(fields["consumer"].handle_kind, "data_pipe_consumer")

    def test_interfaces(self):
        widget = self.defs["Widget"]
        self.assertTrue(widget.ordinal_message_names)
        self.assertEqual(widget.uuid, "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9")
        self.assertEqual(widget.version, 1)
        self.assertEqual([(m.name, m.ordinal, m.message_name)
                          for m in widget.methods],
                         [("Reset", 0, 0), ("Configure", 1, 1), ("Query", 2, 2),
                          ("Flush", 5, 5), ("Later", 7, 7), ("Bind", 8, 8)])
        flush = widget.methods[3]
        self.assertEqual((flush.sync_request_flags, flush.request_flags), (13, 1))
        later = layout.params_layout(widget.methods[4])
        self.assertEqual(later.versions, [(0, 8), (1, 16)])

        submitter = self.defs["Submitter"]
        self.assertFalse(submitter.ordinal_message_names)
        self.assertEqual(submitter.methods[0].creation_flags, 1)
        self.assertEqual(len({m.message_name for m in submitter.methods}), 3)
        ask = layout.params_layout(submitter.methods[2])
        self.assertEqual([(f.name, f.offset) for f in ask.packed_order()],
                         [("a", 8), ("c", 12), ("b", 16)])

    def test_field_ordinals_set_packing_order(self):
        record = layout.struct_layout(self.defs["WithOrdinals"])
        self.assertEqual([(f.name, f.field.index, f.offset, f.bit)
                          for f in record.fields],
                         [("second", 1, 16, None), ("first", 2, 8, None),
                          ("third", 3, 9, 0)])

    def test_union_members(self):
        choice = self.defs["Choice"]
        self.assertEqual(choice.default_member.name, "number")
        wires = [(m.tag, layout.union_member_encoding(m.type)[2])
                 for m in choice.members]
        self.assertEqual(wires, [(0, "value"), (1, "bit"), (2, "pointer"),
                                 (3, "pointer"), (4, "pointer"), (5, "pointer"),
                                 (6, "pointer"), (7, "handle"),
                                 (8, "interface"), (9, "enum"), (10, "pointer")])


if __name__ == "__main__":
    unittest.main()

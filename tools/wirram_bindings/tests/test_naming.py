"""Message names and IPC hashes."""

import unittest

from wirram_idl import naming
from wirram_idl.errors import DiagnosticSink
from tests.support import compile_snippet

IDL = """module zell.wirram;
interface CompositorFrameSink {
  SetNeedsBeginFrame(bool needs_begin_frame);
  SubmitCompositorFrame();
  [Sync] SubmitCompositorFrameSync() => ();
};
interface Other { SetNeedsBeginFrame(bool needs_begin_frame); };
"""


class NamingTest(unittest.TestCase):
    def test_names_follow_the_full_method_name_and_salts(self):
        module = compile_snippet(IDL)
        sink, other = module.interfaces
        m = sink.methods[0]
        self.assertEqual(m.full_name,
                         "zell.wirram.CompositorFrameSink.SetNeedsBeginFrame")
        self.assertEqual(m.message_name, naming.message_name(m.full_name))
        self.assertEqual(m.ipc_hash, naming.ipc_hash(m.full_name))
        self.assertNotEqual(m.message_name, m.ipc_hash)
        # Same method name, other interface: other identifiers.
        self.assertNotEqual(other.methods[0].message_name, m.message_name)
        # Stable across runs: both ends of a pipe compute the same values.
        again = compile_snippet(IDL).interfaces[0].methods
        self.assertEqual([(x.message_name, x.ipc_hash) for x in again],
                         [(x.message_name, x.ipc_hash) for x in sink.methods])
        self.assertTrue(all(0 <= x.message_name < 2 ** 32 for x in again))

    def test_collisions_are_errors(self):
        interface = compile_snippet(IDL).interfaces[0]
        sink = DiagnosticSink()
        naming.assign(interface, sink, derive_name=lambda full: 7)
        self.assertEqual(
            [d.message for d in sink.diagnostics],
            ["message name 0x00000007 of method 'SubmitCompositorFrame' "
             "collides with method 'SetNeedsBeginFrame' of interface "
             "'CompositorFrameSink'; rename one of them",
             "message name 0x00000007 of method 'SubmitCompositorFrameSync' "
             "collides with method 'SetNeedsBeginFrame' of interface "
             "'CompositorFrameSink'; rename one of them"])
        sink = DiagnosticSink()
        naming.assign(interface, sink, derive_hash=lambda full: 9)
        self.assertEqual(len(sink.diagnostics), 2)
        self.assertIn("IPC hash 0x00000009", sink.diagnostics[0].message)

    def test_stable_interfaces_use_ordinals(self):
        module = compile_snippet("module m;\n[Stable] interface I {\n"
                                 "  A@2(); B(); C@0();\n};\n")
        self.assertEqual([(x.name, x.message_name) for x in
                          module.interfaces[0].methods],
                         [("A", 2), ("B", 3), ("C", 0)])


if __name__ == "__main__":
    unittest.main()

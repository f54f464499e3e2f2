"""The command line: exit codes, diagnostics on stderr, layout JSON."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

from tests.support import DATA, MANIFEST

DRIVER = os.path.join(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))), "wirram_bindings.py")


def run(*args):
    return subprocess.run([sys.executable, DRIVER] + list(args),
                          capture_output=True, text=True)


class DriverTest(unittest.TestCase):
    def test_check_accepts_good_files(self):
        r = run("check", "-I", DATA, os.path.join(DATA, "feature_test.wirram"))
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))

    def test_check_reports_every_error_and_fails(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "bad.wirram")
            with open(path, "w") as fh:
                fh.write("module m;\nstruct S { Nope a; Nope b; };\n")
            r = run("check", path)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.splitlines(),
                         ["%s:2:12: error: unknown type 'Nope'" % path,
                          "%s:2:20: error: unknown type 'Nope'" % path])

    def test_layout_prints_records_and_methods(self):
        r = run("layout", "-I", MANIFEST,
                os.path.join(MANIFEST, "frame_sink_manager.wirram"))
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertEqual(out["module"], "zell.wirram")
        records = {x["name"]: x for x in out["records"]}
        params = records["RootCompositorFrameSinkParams"]
        self.assertEqual((params["size"], params["versions"]),
                         (64, [{"version": 0, "size": 64}]))
        self.assertEqual(params["fields"][2],
                         {"name": "gpu_compositing", "index": 3, "ordinal": 2,
                          "offset": 24, "bit": 0, "size": 0, "wire": "bit",
                          "type": "bool", "nullable": False, "min_version": 0})
        manager = next(i for i in out["interfaces"]
                       if i["name"] == "FrameSinkManager")
        destroy = manager["methods"][6]
        self.assertEqual((destroy["name"], destroy["sync_request_flags"],
                          destroy["request"]["size"],
                          destroy["response"]["size"]),
                         ("DestroyCompositorFrameSink", 13, 16, 8))

    def test_generate_refuses_what_the_cpp_generator_lacks(self):
        with tempfile.TemporaryDirectory() as d:
            r = run("generate", "--generator", "cpp", "--out", d, "-I", DATA,
                    os.path.join(DATA, "feature_test.wirram"))
            self.assertEqual(os.listdir(d), [])
        self.assertEqual(r.returncode, 1)
        self.assertIn("not supported yet", r.stderr)


    def test_export_list_must_name_definitions_of_the_files(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "m.wirram")
            with open(path, "w") as fh:
                fh.write("module m;\nstruct S { int32 a; };\n")
            base = ["generate", "--generator", "cpp", "--out", d, "--root", d, path]
            r = run(*base, "--export-only", "S")
            self.assertIn("needs --export-macro", r.stderr)
            r = run(*base, "--export-macro", "M", "--export-header", "m.h",
                    "--export-only", "S", "--export-only", "Nope")
            self.assertEqual((r.returncode, r.stderr.strip()),
                             (1, "error: --export-only names no definition of the files: Nope"))
            r = run(*base, "--export-macro", "M", "--export-header", "m.h", "--export-only", "S")
            self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    unittest.main()

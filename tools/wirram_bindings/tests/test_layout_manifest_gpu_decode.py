"""Computed layouts of the demuxer stream and GPU accelerated video decoder
modules against the offset tables of their descriptions.

Same entries as test_layout_manifest: record -> (byte size, None for
unversioned, {field: (offset, bit or None, 1-based field index)});
methods -> (request, reply or None).
"""

import os
import unittest

import tests.test_layout_manifest as base
from tests.support import load

ROOT = base.ROOT
U = None
MEDIA = "media/wirra/wirram/"


def f(offset, index, bit=None):
    return (offset, bit, index)


def m(size, fields=None):
    return (size, fields or {})


CONFIGS = {"audio_config": f(16, 3), "video_config": f(24, 4)}

METHODS = {
    MEDIA + "demuxer_stream.wirram": {
        ("DemuxerStream", "Initialize"):
            (m(8), m(32, dict(CONFIGS, type=f(8, 1), pipe=f(12, 2)))),
        ("DemuxerStream", "Read"):
            (m(8), m(40, {"status": f(8, 1), "buffer": f(16, 2), "audio_config": f(24, 3),
                          "video_config": f(32, 4)})),
        ("DemuxerStream", "EnableBitstreamConverter"): (m(8), None),
    },
}


class GpuDecodeLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables

    def test_method_records_and_flags(self):
        self.check_method_tables([(load(os.path.join(ROOT, path), [ROOT]), t)
                                  for path, t in METHODS.items()], reply_flags=True)


if __name__ == "__main__":
    unittest.main()

"""Typemap files: parsing, checking and attaching to definitions."""

import json
import unittest

from wirram_idl import typemap
from wirram_idl.errors import CompileError
from tests.support import compile_snippet

IDL = """module media.wirram;
struct VideoFrame { int32 id; };
struct Size { int32 width; int32 height; };
enum Codec { kUnknown, kH264 };
interface Decoder { Decode(VideoFrame? frame); };
"""

GOOD = {"types": [
    {"wirram": "media.wirram.VideoFrame",
     "cpp": "scoped_refptr<media::VideoFrame>",
     "headers": ["media/base/video_frame.h"],
     "traits_headers": ["media/wirra/wirram/video_frame_wirram_traits.h"],
     "nullable_is_same_type": True, "copyable_pass_by_value": True},
    {"wirram": "media.wirram.Size", "cpp": "gfx::Size"},
    {"wirram": "media.wirram.Codec", "cpp": "media::VideoCodec"},
]}


def symbols(module):
    return module.symbols


class TypemapTest(unittest.TestCase):
    def test_good_typemap_attaches_to_definitions(self):
        module = compile_snippet(IDL)
        maps = typemap.parse_typemap(json.dumps(GOOD, indent=1), "maps.json")
        typemap.apply(maps, symbols(module))
        frame, size = module.structs
        self.assertEqual(frame.typemap.field_type(True),
                         "scoped_refptr<media::VideoFrame>")
        self.assertEqual(size.typemap.field_type(True),
                         "std::optional<gfx::Size>")
        self.assertEqual(size.typemap.field_type(False), "gfx::Size")
        self.assertTrue(size.typemap.default_constructible)
        self.assertFalse(size.typemap.move_only)
        self.assertEqual(set(module.typemaps),
                         {"media.wirram.VideoFrame", "media.wirram.Size",
                          "media.wirram.Codec"})

    def test_bad_typemaps(self):
        cases = [
            ('{"types": [', "maps.json:1:12: error: invalid JSON: Expecting "
                            "value"),
            ('{"types": {}}', 'maps.json:1:1: error: a typemap file is an '
                              'object with one key, "types", holding a list'),
            ('{"types": [\n {"wirram": "media.wirram.Size", "cpp": "X",\n'
             '  "moveonly": true}]}',
             "maps.json:2:1: error: types[0]: unknown key 'moveonly'"),
            ('{"types": [{"wirram": "media.wirram.Size"}]}',
             'maps.json:1:1: error: types[0]: "cpp" must be a C++ type'),
            ('{"types": [{"wirram": "media.wirram.Size", "cpp": "X", '
             '"move_only": true, "copyable_pass_by_value": true}]}',
             "maps.json:1:1: error: types[0]: a move-only type cannot be "
             "copyable_pass_by_value"),
            ('{"types": [{"wirram": "media.wirram.Size", "cpp": "X", '
             '"hashable": "yes"}]}',
             'maps.json:1:1: error: types[0]: "hashable" must be true or false'),
            ('{"types": [\n{"wirram": "media.wirram.Nope", "cpp": "X"}]}',
             "maps.json:2:1: error: typemap for unknown type "
             "'media.wirram.Nope'"),
            ('{"types": [{"wirram": "media.wirram.Decoder", "cpp": "X"}]}',
             "maps.json:1:1: error: 'media.wirram.Decoder' is an interface; "
             "only structs, unions and enums can be typemapped"),
            ('{"types": [{"wirram": "media.wirram.Codec", "cpp": "X", '
             '"move_only": true}]}',
             "maps.json:1:1: error: enum 'media.wirram.Codec' cannot be "
             "move_only or nullable_is_same_type"),
            ('{"types": [{"wirram": "media.wirram.Size", "cpp": "X"},\n'
             '{"wirram": "media.wirram.Size", "cpp": "Y"}]}',
             "maps.json:1:1: error: duplicate typemap for 'media.wirram.Size' "
             "(first at maps.json:1:1)"),
        ]
        module = compile_snippet(IDL)
        for text, expected in cases:
            with self.subTest(text=text):
                with self.assertRaises(CompileError) as cm:
                    typemap.apply(typemap.parse_typemap(text, "maps.json"),
                                  symbols(module))
                self.assertEqual(str(cm.exception), expected)

    def test_imported_maps_of_one_native_type(self):
        # Two imported modules mapping one type to the same C++ type give one
        # mapping with both header lists; to different types, an error.
        module = compile_snippet(IDL)
        first = typemap.parse_typemap(
            '{"types": [{"wirram": "media.wirram.Size", "cpp": "gfx::Size", '
            '"headers": ["a.h"]}]}', "first.json")
        same = typemap.parse_typemap(
            '{"types": [{"wirram": "media.wirram.Size", "cpp": "gfx::Size", '
            '"headers": ["b.h", "a.h"], "move_only": true}]}', "same.json")
        typemap.apply([], symbols(module), if_loaded=first + same)
        size = module.structs[1]
        self.assertEqual(size.typemap.headers, ["a.h", "b.h"])
        self.assertFalse(size.typemap.move_only)

        other = typemap.parse_typemap(
            '{"types": [{"wirram": "media.wirram.Size", "cpp": "gfx::SizeF"}]}',
            "other.json")
        with self.assertRaises(CompileError) as cm:
            typemap.apply([], symbols(compile_snippet(IDL)),
                          if_loaded=typemap.parse_typemap(
                              '{"types": [{"wirram": "media.wirram.Size", '
                              '"cpp": "gfx::Size"}]}', "first.json") + other)
        self.assertIn("duplicate typemap for 'media.wirram.Size'", str(cm.exception))


if __name__ == "__main__":
    unittest.main()

"""Computed layouts of the demuxer stream, GPU accelerated video decoder and
GPU channel modules (with the run-time named associated receiver the
channel carries) against the offset tables of their descriptions.

Same entries as test_layout_manifest: record -> (byte size, None for
unversioned, {field: (offset, bit or None, 1-based field index)});
methods -> (request, reply or None).
"""

import os
import unittest

import tests.test_layout_manifest as base
from tests.test_layout_manifest import f, m
from tests.support import load

ROOT = base.ROOT
U = None
MEDIA = "media/wirra/wirram/"
GPU_CHANNEL = "platform/gpu/ipc/common/gpu_channel.wirram"
GENERIC_RECEIVER = "platform/wirra/public/wirram/base/generic_pending_associated_receiver.wirram"


STRUCTS = {
    GENERIC_RECEIVER: {
        "GenericPendingAssociatedReceiver": (24, U, {"interface_name": f(8, 1),
                                                     "receiver": f(16, 2)}),
    },
    MEDIA + "gpu_accelerated_video_decoder.wirram": {
        "PictureBufferAssignment": (24, U, {"buffer_id": f(8, 1), "texture_ids": f(16, 2)}),
        "Picture": (40, U, {
            "picture_buffer_id": f(8, 1), "bitstream_buffer_id": f(12, 2),
            "visible_rect": f(16, 3), "color_space": f(24, 4),
            "allow_overlay": f(32, 5, 0), "read_lock_fences_enabled": f(32, 6, 1),
            "size_changed": f(32, 7, 2), "surface_texture": f(32, 8, 3),
            "wants_promotion_hint": f(32, 9, 4)}),
    },
}

CONFIGS = {"audio_config": f(16, 3), "video_config": f(24, 4)}

METHODS = {
    GPU_CHANNEL: {
        ("CommandBuffer", "CreateTexture"):
            (m(32, {"client_texture_id": f(8, 1), "target": f(12, 2),
                    "internal_format": f(16, 3), "width": f(20, 4), "height": f(24, 5)}), None),
        ("CommandBuffer", "ReadTexture"):
            (m(24, {"client_texture_id": f(8, 1), "width": f(12, 2), "height": f(16, 3)}),
             m(16, {"texels": f(8, 1)})),
        ("CommandBuffer", "BindMediaReceiver"): (m(16, {"receiver": f(8, 1)}), None),
        ("GpuChannel", "CreateCommandBuffer"):
            (m(16, {"route_id": f(8, 1), "receiver": f(12, 2)}), m(16, {"created": f(8, 1, 0)})),
        ("GpuChannel", "DestroyCommandBuffer"): (m(16, {"route_id": f(8, 1)}), m(8)),
    },
    MEDIA + "demuxer_stream.wirram": {
        ("DemuxerStream", "Initialize"):
            (m(8), m(32, dict(CONFIGS, type=f(8, 1), pipe=f(12, 2)))),
        ("DemuxerStream", "Read"):
            (m(8), m(40, {"status": f(8, 1), "buffer": f(16, 2), "audio_config": f(24, 3),
                          "video_config": f(32, 4)})),
        ("DemuxerStream", "EnableBitstreamConverter"): (m(8), None),
    },
    MEDIA + "gpu_accelerated_video_decoder.wirram": {
        ("GpuAcceleratedVideoDecoderProvider", "CreateAcceleratedVideoDecoder"):
            (m(32, {"config": f(8, 1), "receiver": f(16, 2), "client": f(20, 3)}),
             m(16, {"created": f(8, 1, 0)})),
        ("GpuAcceleratedVideoDecoder", "Decode"): (m(16, {"buffer": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoder", "AssignPictureBuffers"):
            (m(16, {"assignments": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoder", "ReusePictureBuffer"):
            (m(16, {"picture_buffer_id": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoder", "Flush"): (m(8), m(8)),
        ("GpuAcceleratedVideoDecoder", "Reset"): (m(8), m(8)),
        ("GpuAcceleratedVideoDecoder", "SetOverlayInfo"): (m(16, {"overlay_info": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoderClient", "NotifyInitializationDone"):
            (m(16, {"success": f(8, 1, 0)}), None),
        ("GpuAcceleratedVideoDecoderClient", "NotifyEndOfBitstreamBuffer"):
            (m(16, {"bitstream_buffer_id": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoderClient", "ProvidePictureBuffers"):
            (m(32, {"requested_num_of_buffers": f(8, 1), "format": f(12, 2),
                    "textures_per_buffer": f(16, 3), "dimensions": f(24, 4),
                    "texture_target": f(20, 5)}), None),
        ("GpuAcceleratedVideoDecoderClient", "PictureReady"): (m(16, {"picture": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoderClient", "DismissPictureBuffer"):
            (m(16, {"picture_buffer_id": f(8, 1)}), None),
        ("GpuAcceleratedVideoDecoderClient", "NotifyError"): (m(16, {"error": f(8, 1)}), None),
    },
}


class GpuDecodeLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables

    def test_struct_records(self):
        self.check_struct_tables([(load(os.path.join(ROOT, path), [ROOT]), t)
                                  for path, t in STRUCTS.items()])

    def test_method_records_and_flags(self):
        self.check_method_tables([(load(os.path.join(ROOT, path), [ROOT]), t)
                                  for path, t in METHODS.items()], reply_flags=True)


if __name__ == "__main__":
    unittest.main()

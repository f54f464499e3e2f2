"""Computed layouts of the media types and video capture modules against the
offset tables of their descriptions.

Same entries as test_layout_manifest: record -> (byte size, None for
unversioned or the version table, {field: (offset, bit or None, 1-based
field index)}); methods -> (request, reply or None). Fields that the tables
count but do not name are the modules' `reserved_<index>` fields.
"""

import os
import unittest

import tests.test_layout_manifest as base
from tests.test_layout_manifest import f, m
from tests.support import load

ROOT = base.ROOT
U = None
MEDIA = "media/wirra/wirram/"
CAPTURE = "media/capture/wirram/"


STRUCTS = {
    MEDIA + "media_types.wirram": {
        "VideoTransformation": (16, U, {"rotation": f(8, 1), "mirrored": f(12, 2, 0)}),
        "VideoColorSpace": (24, U, {"primaries": f(8, 1), "transfer": f(12, 2),
                                    "matrix": f(16, 3), "range": f(20, 4)}),
        "VideoFrameMetadata": (192, U, {
            "allow_overlay": f(8, 1, 0), "capture_begin_time": f(16, 2),
            "capture_end_time": f(24, 3), "has_capture_counter": f(8, 4, 1),
            "capture_counter": f(12, 5), "capture_update_rect": f(32, 6),
            "source_size": f(40, 7), "region_capture_rect": f(48, 8), "crop_version": f(56, 9),
            "copy_required": f(8, 10, 2), "end_of_stream": f(8, 11, 3),
            "frame_duration": f(64, 12), "has_frame_rate": f(8, 13, 4), "frame_rate": f(72, 14),
            "interactive_content": f(8, 15, 5), "reference_time": f(80, 16),
            "read_lock_fences_enabled": f(8, 17, 6), "transformation": f(88, 18),
            "texture_owner": f(8, 19, 7), "wants_promotion_hint": f(9, 20, 0),
            "hw_protected": f(9, 21, 1), "reserved_22": f(9, 22, 2),
            "is_webgpu_compatible": f(9, 23, 3), "overlay_plane_id": f(96, 24),
            "power_efficient": f(9, 25, 4), "texture_origin_is_top_left": f(9, 26, 5),
            "has_device_scale_factor": f(9, 27, 6), "device_scale_factor": f(104, 28),
            "has_page_scale_factor": f(9, 29, 7), "page_scale_factor": f(112, 30),
            "has_root_scroll_offset_x": f(10, 31, 0), "root_scroll_offset_x": f(120, 32),
            "has_root_scroll_offset_y": f(10, 33, 1), "root_scroll_offset_y": f(128, 34),
            "has_top_controls_visible_height": f(10, 35, 2),
            "top_controls_visible_height": f(136, 36), "decode_begin_time": f(144, 37),
            "decode_end_time": f(152, 38), "processing_time": f(160, 39),
            "has_rtp_timestamp": f(10, 40, 3), "rtp_timestamp": f(168, 41),
            "receive_time": f(176, 42), "wallclock_frame_duration": f(184, 43)}),
        "VideoFrame": (88, U, {
            "format": f(8, 1), "coded_size": f(16, 2), "visible_rect": f(24, 3),
            "natural_size": f(32, 4), "timestamp": f(40, 5), "data": f(48, 6),
            "metadata": f(64, 7), "color_space": f(72, 8), "hdr_metadata": f(80, 9)}),
        "EosVideoFrameData": (8, U, {}),
        "SharedMemoryVideoFrameData": (32, U, {"frame_data": f(8, 1), "strides": f(16, 2),
                                               "offsets": f(24, 3)}),
        "GpuMemoryBufferVideoFrameData": (24, U, {"gpu_memory_buffer_handle": f(8, 1),
                                                  "mailbox_holder": f(16, 2)}),
        "MailboxVideoFrameData": (24, U, {"mailbox_holder": f(8, 1), "ycbcr_data": f(16, 2)}),
        "AudioDecoderConfig": (72, U, {
            "codec": f(8, 1), "sample_format": f(12, 2), "channel_layout": f(16, 3),
            "samples_per_second": f(20, 4), "extra_data": f(24, 5), "reserved_6": f(32, 6),
            "seek_preroll": f(40, 7), "codec_delay": f(36, 8), "profile": f(48, 9),
            "target_output_channel_layout": f(52, 10), "target_output_sample_format": f(56, 11),
            "should_discard_decoder_delay": f(60, 12, 0), "aac_extra_data": f(64, 13)}),
        "VideoDecoderConfig": (88, U, {
            "codec": f(8, 1), "profile": f(12, 2), "level": f(16, 3), "has_alpha": f(20, 4, 0),
            "transformation": f(24, 5), "coded_size": f(32, 6), "visible_rect": f(40, 7),
            "natural_size": f(48, 8), "extra_data": f(56, 9), "reserved_10": f(64, 10),
            "color_space_info": f(72, 11), "hdr_metadata": f(80, 12)}),
        "DecoderBuffer": (64, U, {
            "timestamp": f(8, 1), "duration": f(16, 2), "is_end_of_stream": f(24, 3, 0),
            "data_size": f(28, 4), "is_key_frame": f(24, 5, 1), "side_data": f(32, 6),
            "reserved_7": f(40, 7), "front_discard": f(48, 8), "back_discard": f(56, 9)}),
        "AudioBuffer": (48, U, {
            "sample_format": f(8, 1), "channel_layout": f(12, 2), "channel_count": f(16, 3),
            "sample_rate": f(20, 4), "frame_count": f(24, 5), "end_of_stream": f(28, 6, 0),
            "timestamp": f(32, 7), "data": f(40, 8)}),
        "PipelineStatistics": (48, U, {
            "audio_bytes_decoded": f(8, 1), "video_bytes_decoded": f(16, 2),
            "video_frames_decoded": f(24, 3), "video_frames_dropped": f(28, 4),
            "audio_memory_usage": f(32, 5), "video_memory_usage": f(40, 6)}),
        "PredictionFeatures": (40, U, {
            "profile": f(8, 1), "video_size": f(16, 2), "frames_per_sec": f(24, 3),
            "reserved_4": f(32, 4), "reserved_5": f(12, 5, 0)}),
        "PredictionTargets": (24, U, {"frames_decoded": f(8, 1), "frames_dropped": f(12, 2),
                                      "frames_power_efficient": f(16, 3)}),
        "AudioPipelineInfo": (24, U, {"decoder_type": f(8, 1), "is_platform_decoder": f(12, 2, 0),
                                      "reserved_3": f(12, 3, 1), "reserved_4": f(16, 4)}),
        "VideoPipelineInfo": (24, U, {"decoder_type": f(8, 1), "is_platform_decoder": f(12, 2, 0),
                                      "reserved_3": f(12, 3, 1), "reserved_4": f(16, 4)}),
        "StatusData": (72, U, {
            "group": f(8, 1), "code": f(16, 2), "message": f(24, 3), "frames": f(32, 4),
            "cause": f(40, 5), "data": f(48, 6), "packed_root_cause": f(64, 7)}),
        "EncoderStatus": (16, U, {"internal": f(8, 1)}),
        "DecoderStatus": (16, U, {"internal": f(8, 1)}),
        "PipelineStatus": (16, U, {"internal": f(8, 1)}),
    },
    MEDIA + "audio_processing.wirram": {
        "AudioProcessingStats": (32, U, {
            "has_echo_return_loss": f(8, 1, 0), "has_echo_return_loss_enhancement": f(8, 2, 1),
            "echo_return_loss": f(16, 3), "echo_return_loss_enhancement": f(24, 4)}),
        "AudioProcessingSettings": (16, U, {
            name: f(8, i + 1, i) for i, name in enumerate([
                "echo_cancellation", "noise_suppression", "transient_noise_suppression",
                "automatic_gain_control", "high_pass_filter", "multi_channel_capture_processing",
                "stereo_mirroring", "force_apm_creation"])}),
    },
    MEDIA + "supported_video_decoder_config.wirram": {
        "SupportedVideoDecoderConfig": (40, U, {
            "profile_min": f(8, 1), "profile_max": f(12, 2), "coded_size_min": f(16, 3),
            "coded_size_max": f(24, 4), "reserved_5": f(32, 5, 0), "reserved_6": f(32, 6, 1)}),
    },
    MEDIA + "audio_encoder.wirram": {
        "AudioEncoderConfig": (24, U, {"codec": f(8, 1), "channel_count": f(12, 2),
                                       "sample_rate": f(16, 3), "bitrate": f(20, 4)}),
        "EncodedAudioBuffer": (40, U, {"params": f(8, 1), "timestamp": f(16, 2),
                                       "duration": f(24, 3), "data": f(32, 4)}),
    },
    CAPTURE + "video_capture_types.wirram": {
        "VideoCaptureControlSupport": (16, U, {"pan": f(8, 1, 0), "tilt": f(8, 2, 1),
                                               "zoom": f(8, 3, 2)}),
        "VideoCaptureFormat": (24, U, {"frame_size": f(8, 1), "frame_rate": f(16, 2),
                                       "pixel_format": f(20, 3)}),
        "VideoCaptureParams": (32, U, {
            "requested_format": f(8, 1), "buffer_type": f(16, 2),
            "resolution_change_policy": f(20, 3), "power_line_frequency": f(24, 4),
            "enable_face_detection": f(28, 5, 0)}),
        "VideoCaptureFeedback": (40, [(0, 32), (1, 40), (2, 40)], {
            "resource_utilization": f(8, 1), "max_framerate_fps": f(16, 2),
            "max_pixels": f(20, 3), "require_mapped_frame": f(24, 4, 0),
            "mapped_sizes": f(32, 5), "frame_id": f(28, 6), "has_frame_id": f(24, 7, 1)}),
        "PlaneStrides": (16, U, {"stride_by_plane": f(8, 1)}),
        "VideoCaptureDeviceDescriptor": (56, U, {
            "display_name": f(8, 1), "device_id": f(16, 2), "model_id": f(24, 3),
            "facing_mode": f(32, 4), "capture_api": f(36, 5), "control_support": f(40, 6),
            "transport_type": f(48, 7)}),
        "VideoCaptureDeviceInfo": (24, U, {"descriptor": f(8, 1),
                                           "supported_formats": f(16, 2)}),
    },
    CAPTURE + "video_capture_buffer.wirram": {
        "VideoFrameInfo": (64, U, {
            "timestamp": f(8, 1), "metadata": f(16, 2), "pixel_format": f(24, 3),
            "coded_size": f(32, 4), "visible_rect": f(40, 5), "is_premapped": f(28, 6, 0),
            "color_space": f(48, 7), "strides": f(56, 8)}),
        "ReadyBuffer": (24, U, {"buffer_id": f(8, 1), "info": f(16, 2)}),
        "MailboxBufferHandleSet": (16, U, {"mailbox_holder": f(8, 1)}),
    },
}

TOKEN_PAIR = {"device_id": f(8, 1), "session_id": f(16, 2)}

METHODS = {
    CAPTURE + "video_capture.wirram": {
        ("VideoCaptureObserver", "Method0"): (m(24, {"result": f(8, 1)}), None),
        ("VideoCaptureObserver", "Method1"):
            (m(32, {"buffer_id": f(8, 1), "buffer_handle": f(16, 2)}), None),
        ("VideoCaptureObserver", "Method2"):
            (m(24, {"buffer": f(8, 1), "scaled_buffers": f(16, 2)}), None),
        ("VideoCaptureObserver", "Method3"): (m(16, {"buffer_id": f(8, 1)}), None),
        ("VideoCaptureObserver", "Method4"): (m(16, {"value": f(8, 1)}), None),
        ("VideoCaptureHost", "Method0"):
            (m(40, dict(TOKEN_PAIR, params=f(24, 3), observer=f(32, 4))), None),
        ("VideoCaptureHost", "Method1"): (m(16, {"device_id": f(8, 1)}), None),
        ("VideoCaptureHost", "Method2"): (m(16, {"device_id": f(8, 1)}), None),
        ("VideoCaptureHost", "Method3"): (m(32, dict(TOKEN_PAIR, params=f(24, 3))), None),
        ("VideoCaptureHost", "Method4"): (m(16, {"device_id": f(8, 1)}), None),
        ("VideoCaptureHost", "Method5"):
            (m(32, {"device_id": f(8, 1), "buffer_id": f(16, 2), "feedback": f(24, 3)}), None),
        ("VideoCaptureHost", "GetDeviceSupportedFormats"):
            (m(24, TOKEN_PAIR), m(16, {"formats_supported": f(8, 1)})),
        ("VideoCaptureHost", "GetDeviceFormatsInUse"):
            (m(24, TOKEN_PAIR), m(16, {"formats_in_use": f(8, 1)})),
        ("VideoCaptureHost", "Method8"): (m(24, {"device_id": f(8, 1), "reason": f(16, 2)}), None),
        ("VideoCaptureHost", "Method9"):
            (m(24, {"device_id": f(8, 1), "message": f(16, 2)}), None),
    },
}

UNIONS = [
    (MEDIA + "media_types.wirram", "VideoFrameData",
     ["eos_data", "shared_memory_data", "gpu_memory_buffer_data", "mailbox_data"]),
    (CAPTURE + "video_capture_buffer.wirram", "VideoBufferHandle",
     ["unsafe_shmem_region", "read_only_shmem_region", "mailbox_handles",
      "gpu_memory_buffer_handle"]),
    (CAPTURE + "video_capture.wirram", "VideoCaptureResult", ["state", "error_code"]),
]


class MediaLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    def test_struct_records(self):
        self.check_struct_tables([(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in STRUCTS.items()])

    def test_method_records_and_flags(self):
        self.check_method_tables([(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in METHODS.items()], reply_flags=True)

    def test_union_tags(self):
        self.check_union_tags(UNIONS)


if __name__ == "__main__":
    unittest.main()

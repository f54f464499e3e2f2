"""Computed layouts of the media decoding modules (audio and video decoders,
capture handles, the frame interface factory, playback events, decode
statistics, the renderer and its extensions, the interface factory, the
media service and the stable decoder modules) against the offset tables of
their descriptions.

Same entries as test_layout_manifest: record -> (byte size, None for
unversioned, {field: (offset, bit or None, 1-based field index)}); methods ->
(request, reply or None). Fields that the tables count but do not name are
the modules' `reserved_<index>` fields.
"""

import os
import unittest

import tests.test_layout_manifest as base
from tests.test_layout_manifest import f, m
from tests.support import load

ROOT = base.ROOT
U = None
MEDIA = "media/wirra/wirram/"
STABLE = MEDIA + "stable/"


def pointer_at_8(name):
    return m(16, {name: f(8, 1)})


STRUCTS = {
    MEDIA + "video_decoder.wirram": {
        "CommandBufferId": (24, U, {"channel_token": f(8, 1), "route_id": f(16, 2)}),
    },
    MEDIA + "audio_processing.wirram": {
        "AudioProcessingConfig": (24, U, {"controls_receiver": f(8, 1), "settings": f(16, 2)}),
    },
    MEDIA + "capture_handle.wirram": {
        "CaptureHandle": (24, U, {"origin": f(8, 1), "capture_handle": f(16, 2)}),
    },
    MEDIA + "display_media_information.wirram": {
        "DisplayMediaInformation": (32, U, {
            "display_surface": f(8, 1), "logical_surface": f(12, 2, 0), "cursor": f(16, 3),
            "capture_handle": f(24, 4)}),
    },
    MEDIA + "renderer.wirram": {
        "MediaUrlParams": (40, U, {"media_url": f(8, 1), "site_for_cookies": f(16, 2),
                                   "top_frame_origin": f(24, 3), "allow_credentials": f(32, 4, 0),
                                   "is_hls": f(32, 5, 1)}),
    },
    MEDIA + "renderer_extensions.wirram": {
        "FrameTextureDescriptor": (24, U, {"texture_handle": f(8, 1), "token": f(16, 2)}),
        "FrameTexturePoolParams": (24, U, {"frame_textures": f(8, 1), "texture_size": f(16, 2)}),
    },
    STABLE + "native_pixmap_handle.wirram": {
        "NativePixmapPlane": (32, U, {"stride": f(8, 1), "offset": f(16, 2), "size": f(24, 3),
                                      "buffer_handle": f(12, 4)}),
        "NativePixmapHandle": (24, U, {"planes": f(8, 1), "modifier": f(16, 2)}),
    },
    STABLE + "stable_video_decoder_types.wirram": {
        "ColorVolumeMetadata": (48, U, {
            "primary_r": f(8, 1), "primary_g": f(16, 2), "primary_b": f(24, 3),
            "white_point": f(32, 4), "luminance_max": f(40, 5), "luminance_min": f(44, 6)}),
        "HDRMetadata": (24, U, {"color_volume_metadata": f(8, 1),
                                "max_content_light_level": f(16, 2),
                                "max_frame_average_light_level": f(20, 3)}),
        "VideoDecoderConfig": (80, U, {
            "codec": f(8, 1), "profile": f(12, 2), "level": f(16, 3), "has_alpha": f(20, 4, 0),
            "coded_size": f(24, 5), "visible_rect": f(32, 6), "natural_size": f(40, 7),
            "extra_data": f(48, 8), "reserved_9": f(56, 9), "color_space_info": f(64, 10),
            "hdr_metadata": f(72, 11)}),
        "SupportedVideoDecoderConfig": (40, U, {
            "profile_min": f(8, 1), "profile_max": f(12, 2), "coded_size_min": f(16, 3),
            "coded_size_max": f(24, 4), "reserved_5": f(32, 5, 0), "reserved_6": f(32, 6, 1)}),
        "StatusData": (64, U, {
            "group": f(8, 1), "code": f(16, 2), "message": f(24, 3), "frames": f(32, 4),
            "cause": f(40, 5), "data": f(48, 6)}),
        "Status": (16, U, {"internal": f(8, 1)}),
        "DecoderBuffer": (64, U, {
            "timestamp": f(8, 1), "duration": f(16, 2), "is_end_of_stream": f(24, 3, 0),
            "data_size": f(28, 4), "is_key_frame": f(24, 5, 1), "side_data": f(32, 6),
            "reserved_7": f(40, 7), "front_discard": f(48, 8), "back_discard": f(56, 9)}),
        "ColorSpace": (40, U, {
            "primaries": f(8, 1), "transfer": f(12, 2), "matrix": f(16, 3), "range": f(20, 4),
            "custom_primary_matrix": f(24, 5), "transfer_params": f(32, 6)}),
        "EosVideoFrameData": (8, U, {}),
        "NativeGpuMemoryBufferHandle": (24, U, {"id": f(8, 1), "platform_handle": f(16, 2)}),
        "GpuMemoryBufferVideoFrameData": (16, U, {"gpu_memory_buffer_handle": f(8, 1)}),
        "VideoFrameMetadata": (16, U, {
            "allow_overlay": f(8, 1, 0), "end_of_stream": f(8, 2, 1),
            "read_lock_fences_enabled": f(8, 3, 2), "power_efficient": f(8, 6, 5)}),
        "VideoFrame": (88, U, {
            "format": f(8, 1), "coded_size": f(16, 2), "visible_rect": f(24, 3),
            "natural_size": f(32, 4), "timestamp": f(40, 5), "data": f(48, 6),
            "metadata": f(64, 7), "color_space": f(72, 8), "hdr_metadata": f(80, 9)}),
        "MediaLogRecord": (32, U, {"id": f(8, 1), "type": f(12, 2), "params": f(16, 3),
                                   "time": f(24, 4)}),
    },
}

INITIALIZE_REPLY = m(32, {"status": f(8, 1), "needs_bitstream_conversion": f(16, 2, 0),
                          "max_decode_requests": f(20, 3), "decoder_type": f(24, 4)})
SUPPORTED_REPLY = m(24, {"supported_configs": f(8, 1), "decoder_type": f(16, 2)})

METHODS = {
    MEDIA + "audio_decoder.wirram": {
        ("AudioDecoder", "Connect"): (m(16, {"client": f(8, 1)}), None),
        ("AudioDecoder", "Initialize"):
            (m(24, {"config": f(8, 1), "reserved_2": f(16, 2)}),
             m(24, {"success": f(8, 1), "needs_bitstream_conversion": f(16, 2, 0),
                    "decoder_type": f(20, 3)})),
        ("AudioDecoder", "SetDataPipe"): (m(16, {"receive_pipe": f(8, 1)}), None),
        ("AudioDecoder", "Decode"): (pointer_at_8("buffer"), pointer_at_8("status")),
        ("AudioDecoder", "Reset"): (m(8), m(8)),
        ("AudioDecoderClient", "OnDecodedBuffer"): (pointer_at_8("buffer"), None),
        ("AudioDecoderClient", "OnWaiting"): (m(16, {"reason": f(8, 1)}), None),
    },
    MEDIA + "audio_encoder.wirram": {
        ("AudioEncoder", "Initialize"):
            (m(24, {"client": f(8, 1), "config": f(16, 2)}), pointer_at_8("status")),
        ("AudioEncoder", "Encode"): (pointer_at_8("buffer"), pointer_at_8("status")),
        ("AudioEncoder", "Flush"): (m(8), pointer_at_8("status")),
        ("AudioEncoderClient", "OnEncodedBuffer"):
            (m(24, {"buffer": f(8, 1), "description": f(16, 2)}), None),
    },
    MEDIA + "audio_processing.wirram": {
        ("AudioProcessorControls", "GetStats"): (m(8), pointer_at_8("stats")),
        ("AudioProcessorControls", "SetValue"): (m(16, {"value": f(8, 1)}), None),
    },
    MEDIA + "video_decode_perf_history.wirram": {
        ("VideoDecodePerfHistory", "GetPerfInfo"):
            (pointer_at_8("features"),
             m(16, {"is_smooth": f(8, 1, 0), "is_power_efficient": f(8, 2, 1)})),
    },
    MEDIA + "video_decode_stats_recorder.wirram": {
        ("VideoDecodeStatsRecorder", "SetPredictionFeatures"): (pointer_at_8("features"), None),
        ("VideoDecodeStatsRecorder", "SetPredictionTargets"): (pointer_at_8("targets"), None),
    },
    MEDIA + "video_decoder.wirram": {
        ("VideoFrameHandleReleaser", "ReleaseFrameHandle"):
            (m(24, {"release_token": f(8, 1), "release_sync_token": f(16, 2)}), None),
        ("VideoDecoder", "GetSupportedConfigs"): (m(8), SUPPORTED_REPLY),
        ("VideoDecoder", "Connect"):
            (m(48, {"client": f(8, 1), "media_log": f(16, 2),
                    "video_frame_handle_releaser": f(24, 3), "decoder_buffer_pipe": f(28, 4),
                    "command_buffer_id": f(32, 5), "target_color_space": f(40, 6)}), None),
        ("VideoDecoder", "Initialize"):
            (m(32, {"config": f(8, 1), "low_delay": f(16, 2, 0), "reserved_3": f(24, 3)}),
             INITIALIZE_REPLY),
        ("VideoDecoder", "Decode"): (pointer_at_8("buffer"), pointer_at_8("status")),
        ("VideoDecoder", "Reset"): (m(8), m(8)),
        ("VideoDecoder", "SetOverlayInfo"): (pointer_at_8("overlay_info"), None),
        ("VideoDecoderClient", "OnVideoFrameDecoded"):
            (m(32, {"frame": f(8, 1), "can_read_without_stalling": f(16, 2, 0),
                    "release_token": f(24, 3)}), None),
        ("VideoDecoderClient", "OnWaiting"): (m(16, {"reason": f(8, 1)}), None),
        ("VideoDecoderClient", "RequestOverlayInfo"):
            (m(16, {"restart_for_transitions": f(8, 1, 0)}), None),
    },
    MEDIA + "frame_interface_factory.wirram": {
        ("MuteStateObserver", "NotifyMuteState"): (m(16, {"muted": f(8, 1, 0)}), None),
        ("FrameInterfaceFactory", "RegisterMuteStateObserver"):
            (m(16, {"observer": f(8, 1)}), None),
        ("FrameInterfaceFactory", "BindDCOMPSurfaceRegistry"):
            (m(16, {"registry": f(8, 1)}), None),
        ("FrameInterfaceFactory", "BindGenericReceiver"): (pointer_at_8("receiver"), None),
    },
    MEDIA + "playback_events_recorder.wirram": {
        **{("PlaybackEventsRecorder", "OnEvent" + x): (m(8), None) for x in "ABCDEF"},
        ("PlaybackEventsRecorder", "OnStatus"): (pointer_at_8("status"), None),
        ("PlaybackEventsRecorder", "OnSize"): (pointer_at_8("size"), None),
        ("PlaybackEventsRecorder", "OnStatistics"): (pointer_at_8("stats"), None)},
    MEDIA + "renderer.wirram": {
        ("Renderer", "Initialize"):
            (m(32, {"client": f(8, 1), "streams": f(16, 2), "media_url_params": f(24, 3)}),
             m(16, {"success": f(8, 1, 0)})),
        ("Renderer", "Flush"): (m(8), m(8)),
        ("Renderer", "StartPlayingAt"): (pointer_at_8("time"), None),
        ("Renderer", "SetPlaybackRate"): (m(16, {"playback_rate": f(8, 1)}), None),
        ("Renderer", "SetVolume"): (m(16, {"volume": f(8, 1)}), None),
        ("RendererClient", "OnMediaTimeUpdate"):
            (m(32, {"time": f(8, 1), "max_time": f(16, 2), "capture_time": f(24, 3)}), None),
        ("RendererClient", "OnBufferingStateChange"):
            (m(16, {"state": f(8, 1), "reason": f(12, 2)}), None),
        ("RendererClient", "OnEnded"): (m(8), None),
        ("RendererClient", "OnError"): (pointer_at_8("status"), None),
        ("RendererClient", "OnAudioConfigChange"): (pointer_at_8("config"), None),
        ("RendererClient", "OnVideoConfigChange"): (pointer_at_8("config"), None),
        ("RendererClient", "OnVideoNaturalSizeChange"): (pointer_at_8("size"), None),
        ("RendererClient", "OnVideoOpacityChange"): (m(16, {"opaque": f(8, 1, 0)}), None),
        ("RendererClient", "OnStatisticsUpdate"): (pointer_at_8("stats"), None),
        ("RendererClient", "OnWaiting"): (m(16, {"reason": f(8, 1)}), None),
    },
    MEDIA + "interface_factory.wirram": {
        ("InterfaceFactory", "CreateAudioDecoder"): (m(16, {"audio_decoder": f(8, 1)}), None),
        ("InterfaceFactory", "CreateVideoDecoder"):
            (m(24, {"video_decoder": f(8, 1), "dst_video_decoder": f(12, 2)}), None),
        ("InterfaceFactory", "CreateAudioEncoder"): (m(16, {"audio_encoder": f(8, 1)}), None),
        ("InterfaceFactory", "CreateRenderer"):
            (m(24, {"audio_device_id": f(8, 1), "renderer": f(16, 2)}), None),
        ("InterfaceFactory", "CreateMediaFoundationRenderer"):
            (m(32, {"media_log": f(8, 1), "renderer": f(16, 2), "renderer_extension": f(20, 3),
                    "client_extension_remote": f(24, 4)}), None),
    },
    MEDIA + "media_service.wirram": {
        ("MediaService", "BindInterfaceFactory"):
            (m(24, {"factory": f(8, 1), "frame_interfaces": f(12, 2)}), None),
    },
    MEDIA + "renderer_extensions.wirram": {
        ("MediaPlayerRendererClientExtension", "OnVideoSizeChange"): (pointer_at_8("size"), None),
        ("MediaPlayerRendererClientExtension", "OnDurationChange"):
            (pointer_at_8("duration"), None),
        ("MediaPlayerRendererExtension", "InitiateScopedSurfaceRequest"):
            (m(8), pointer_at_8("request_token")),
        ("FlingingRendererClientExtension", "OnRemotePlaybackStateChange"):
            (m(16, {"state": f(8, 1)}), None),
        ("MediaFoundationRendererClientExtension", "InitializeFrameTexturePool"):
            (pointer_at_8("pool_info"), None),
        ("MediaFoundationRendererClientExtension", "OnFrameTextureReady"):
            (m(32, {"frame_token": f(8, 1), "frame_size": f(16, 2), "frame_timestamp": f(24, 3)}),
             None),
        ("MediaFoundationRendererExtension", "GetDCOMPSurface"):
            (m(8), m(24, {"token": f(8, 1), "error": f(16, 2)})),
        ("MediaFoundationRendererExtension", "SetVideoStreamActive"):
            (m(16, {"is_active": f(8, 1, 0)}), None),
        ("MediaFoundationRendererExtension", "SetOutputRect"):
            (pointer_at_8("rect"), m(16, {"success": f(8, 1, 0)})),
        ("MediaFoundationRendererExtension", "ReleaseFrame"): (pointer_at_8("frame_token"), None),
        ("MediaFoundationRendererExtension", "RequestFrame"): (m(8), None),
        ("MediaFoundationRendererExtension", "SetRenderingMode"): (m(16, {"mode": f(8, 1)}), None),
        ("MediaFoundationRendererNotifier", "NotifyRendererCreated"):
            (m(16, {"observer": f(8, 1)}), None),
    },
    STABLE + "stable_video_decoder.wirram": {
        ("MediaLog", "AddLogRecord"): (pointer_at_8("event"), None),
        ("VideoFrameHandleReleaser", "ReleaseFrameHandle"):
            (pointer_at_8("release_token"), None),
        ("VideoDecoderClient", "OnVideoFrameDecoded"):
            (m(32, {"frame": f(8, 1), "can_read_without_stalling": f(16, 2, 0),
                    "release_token": f(24, 3)}), None),
        ("VideoDecoderClient", "OnWaiting"): (m(16, {"reason": f(8, 1)}), None),
        ("StableVideoDecoder", "GetSupportedConfigs"): (m(8), SUPPORTED_REPLY),
        ("StableVideoDecoder", "Connect"):
            (m(40, {"client": f(8, 1), "media_log": f(16, 2),
                    "video_frame_handle_releaser": f(24, 3), "decoder_buffer_pipe": f(28, 4),
                    "target_color_space": f(32, 5)}), None),
        ("StableVideoDecoder", "Initialize"):
            (m(32, {"config": f(8, 1), "low_delay": f(16, 2, 0), "reserved_3": f(24, 3)}),
             INITIALIZE_REPLY),
        ("StableVideoDecoder", "Decode"): (pointer_at_8("buffer"), pointer_at_8("status")),
        ("StableVideoDecoder", "Reset"): (m(8), m(8)),
        ("StableVideoDecoderFactory", "CreateStableVideoDecoder"):
            (m(16, {"receiver": f(8, 1)}), None),
    },
}

UNIONS = [
    (STABLE + "stable_video_decoder_types.wirram", "VideoFrameData",
     ["eos_data", "gpu_memory_buffer_data"]),
]

# Interfaces whose message names are their methods' positions.
ORDINAL_INTERFACES = {
    STABLE + "stable_video_decoder.wirram": {
        "MediaLog": 1, "VideoFrameHandleReleaser": 1, "VideoDecoderClient": 2,
        "StableVideoDecoder": 5, "StableVideoDecoderFactory": 1},
}


def _load(path):
    return load(os.path.join(ROOT, path), [ROOT])


class MediaDecodeLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    def test_struct_records(self):
        self.check_struct_tables([(_load(path), t) for path, t in STRUCTS.items()])

    def test_method_records_and_flags(self):
        self.check_method_tables([(_load(path), t) for path, t in METHODS.items()],
                                 reply_flags=True)

    def test_union_tags(self):
        self.check_union_tags(UNIONS)

    def test_stable_interfaces_name_messages_by_position(self):
        for path, interfaces in ORDINAL_INTERFACES.items():
            module = {i.name: i for i in _load(path).interfaces}
            for name, count in interfaces.items():
                with self.subTest(interface=name):
                    interface = module[name]
                    self.assertTrue(interface.ordinal_message_names)
                    self.assertEqual([x.message_name for x in interface.methods],
                                     list(range(count)))


if __name__ == "__main__":
    unittest.main()

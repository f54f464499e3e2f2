"""Computed layouts of the media session, audio focus and media controller
modules, and of the media log, metrics, player, watch time and real-time
video performance modules, against the offset tables of their descriptions.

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
SESSION = "services/media_session/public/wirram/"
MEDIA = "media/wirra/wirram/"


EMPTY = m(8)
DELTA = m(16, {"delta": f(8, 1)})
TOKEN = {"request_id": f(8, 1)}

STRUCTS = {
    SESSION + "media_session.wirram": {
        "MediaImage": (32, U, {"src": f(8, 1), "type": f(16, 2), "sizes": f(24, 3)}),
        "MediaMetadata": (40, U, {"title": f(8, 1), "artist": f(16, 2), "album": f(24, 3),
                                  "source_title": f(32, 4)}),
        "MediaImageBitmap": (32, [(0, 24), (5, 32)], {
            "width": f(8, 1), "height": f(12, 2), "pixel_data": f(16, 3),
            "color_type": f(24, 4)}),
        "MediaPosition": (48, [(0, 40), (13, 48)], {
            "playback_rate": f(8, 1), "duration": f(16, 2), "position": f(24, 3),
            "last_updated_time": f(32, 4), "end_of_media": f(40, 5, 0)}),
        "RemotePlaybackMetadata": (40, [(0, 32), (17, 40)], {
            "video_codec": f(8, 1), "audio_codec": f(16, 2),
            "remote_playback_disabled": f(24, 3, 0), "remote_playback_started": f(24, 4, 1),
            "remoting_device_friendly_name": f(32, 5)}),
        "MediaSessionInfo": (64, [(0, 16), (1, 24), (2, 24), (4, 24), (6, 24), (7, 24),
                                  (8, 32), (9, 40), (10, 48), (11, 56), (12, 56), (14, 56),
                                  (15, 64)], {
            "state": f(8, 1), "force_duck": f(12, 2, 0), "playback_state": f(16, 3),
            "is_controllable": f(12, 4, 1), "prefer_stop_for_gain_focus_loss": f(12, 5, 2),
            "is_sensitive": f(12, 6, 3), "picture_in_picture_state": f(20, 7),
            "deprecated_audio_video_state": f(24, 8), "audio_sink_id": f(32, 9),
            "audio_video_states": f(40, 10), "microphone_state": f(28, 11),
            "camera_state": f(48, 12), "muted": f(12, 13, 4), "has_presentation": f(12, 14, 5),
            "remote_playback_metadata": f(56, 15)}),
        "MediaSessionDebugInfo": (32, U, {"name": f(8, 1), "owner": f(16, 2),
                                          "state": f(24, 3)}),
    },
    SESSION + "audio_focus.wirram": {
        "AudioFocusRequestState": (40, [(0, 24), (2, 32), (3, 40)], {
            "session_info": f(8, 1), "audio_focus_type": f(16, 2), "source_name": f(24, 3),
            "request_id": f(32, 4)}),
    },
    MEDIA + "watch_time_recorder.wirram": {
        "PlaybackProperties": (16, U, {
            "has_audio": f(8, 1, 0), "has_video": f(8, 2, 1), "is_background": f(8, 3, 2),
            "is_muted": f(8, 4, 3), "is_mse": f(8, 5, 4), "reserved_6": f(8, 6, 5),
            "is_embedded_media_experience": f(8, 7, 6), "media_stream_type": f(12, 8)}),
        "SecondaryPlaybackProperties": (48, U, {
            "audio_codec": f(8, 1), "video_codec": f(12, 2), "audio_codec_profile": f(16, 3),
            "video_codec_profile": f(20, 4), "audio_decoder": f(24, 5),
            "video_decoder": f(28, 6), "reserved_7": f(32, 7), "reserved_8": f(36, 8),
            "natural_size": f(40, 9)}),
    },
    MEDIA + "webrtc_video_perf.wirram": {
        "WebrtcVideoStreamKey": (24, U, {
            "is_decode_stats": f(8, 1, 0), "profile": f(12, 2), "video_pixels": f(16, 3),
            "hardware_accelerated": f(8, 4, 1)}),
        "WebrtcVideoStreamStats": (24, U, {
            "frames_processed": f(8, 1), "key_frames_processed": f(12, 2),
            "p99_processing_time_ms": f(16, 3)}),
    },
}

METHODS = {
    SESSION + "media_session.wirram": dict(
        [(("MediaSessionObserver", "Method%d" % i), (m(16, {name: f(8, 1)}), None))
         for i, name in enumerate(["info", "metadata", "actions", "images", "position"])] +
        [(("MediaSession", "Method%d" % i), (EMPTY, None))
         for i in (2, 3, 7, 8, 11, 15, 16, 18, 19, 20, 21, 23, 24, 25)] +
        [(("MediaSession", "Method%d" % i), (m(16, {"value": f(8, 1)}), None))
         for i in (4, 5, 10)] +
        [(("MediaSession", "Method%d" % i), (DELTA, None)) for i in (9, 13, 14)] + [
            (("MediaSession", "GetMediaSessionInfo"), (EMPTY, m(16, {"info": f(8, 1)}))),
            (("MediaSession", "GetDebugInfo"), (EMPTY, m(16, {"info": f(8, 1)}))),
            (("MediaSession", "Method6"), (m(16, {"observer": f(8, 1)}), None)),
            (("MediaSession", "GetMediaImageBitmap"),
             (m(24, {"image": f(8, 1), "minimum_size_px": f(16, 2),
                     "desired_size_px": f(20, 3)}), m(16, {"image": f(8, 1)}))),
            (("MediaSession", "Method17"), (m(16, {"id": f(8, 1)}), None)),
            (("MediaSession", "Method22"), (m(16, {"value": f(8, 1, 0)}), None)),
        ]),
    SESSION + "audio_focus.wirram": {
        ("AudioFocusObserver", "Method0"): (m(16, {"state": f(8, 1)}), None),
        ("AudioFocusObserver", "Method1"): (m(16, {"state": f(8, 1)}), None),
        ("AudioFocusObserver", "Method2"): (m(16, TOKEN), None),
        ("AudioFocusRequestClient", "RequestAudioFocus"):
            (m(24, {"session_info": f(8, 1), "type": f(16, 2)}), EMPTY),
        ("AudioFocusRequestClient", "Method1"): (EMPTY, None),
        ("AudioFocusRequestClient", "Method2"): (m(16, {"session_info": f(8, 1)}), None),
        ("AudioFocusManager", "RequestAudioFocus"):
            (m(32, {"client": f(8, 1), "session": f(12, 2), "session_info": f(24, 3),
                    "type": f(20, 4)}), m(16, TOKEN)),
        ("AudioFocusManager", "RequestGroupedAudioFocus"):
            (m(48, {"request_id": f(8, 1), "client": f(16, 2), "session": f(20, 3),
                    "session_info": f(32, 4), "type": f(28, 5), "group_id": f(40, 6)}),
             m(16, {"success": f(8, 1, 0)})),
        ("AudioFocusManager", "GetFocusRequests"): (EMPTY, m(16, {"requests": f(8, 1)})),
        ("AudioFocusManager", "Method3"): (m(16, {"observer": f(8, 1)}), None),
        ("AudioFocusManager", "Method4"): (m(24, {"request_id": f(8, 1), "name": f(16, 2)}),
                                           None),
        ("AudioFocusManager", "Method5"): (m(16, {"mode": f(8, 1)}), None),
        ("AudioFocusManager", "Method6"): (m(24, {"group_id": f(8, 1), "observer": f(16, 2)}),
                                           None),
        ("AudioFocusManager", "GetSourceFocusRequests"):
            (m(16, {"source_id": f(8, 1)}), m(16, {"requests": f(8, 1)})),
        ("AudioFocusManager", "Method8"): (m(16, {"source_id": f(8, 1)}), None),
        ("AudioFocusManagerDebug", "GetDebugInfoForRequest"):
            (m(16, TOKEN), m(16, {"debug_info": f(8, 1)})),
    },
    SESSION + "media_controller.wirram": dict(
        [(("MediaController", "Method%d" % i), (EMPTY, None))
         for i in (0, 1, 2, 3, 5, 6, 11, 12, 14, 15, 16, 17, 19)] +
        [(("MediaController", "Method%d" % i), (DELTA, None)) for i in (7, 9, 10)] + [
            (("MediaControllerManager", "Method0"),
             (m(24, {"receiver": f(8, 1), "request_id": f(16, 2)}), None)),
            (("MediaControllerManager", "Method1"), (m(16, {"receiver": f(8, 1)}), None)),
            (("MediaControllerManager", "Method2"), (EMPTY, None)),
            (("MediaController", "Method4"), (m(16, {"observer": f(8, 1)}), None)),
            (("MediaController", "Method8"),
             (m(32, {"value1": f(8, 1), "value2": f(12, 2), "value3": f(16, 3),
                     "observer": f(20, 4)}), None)),
            (("MediaController", "Method13"), (m(16, {"id": f(8, 1)}), None)),
            (("MediaController", "Method18"), (m(16, {"value": f(8, 1, 0)}), None)),
            (("MediaControllerObserver", "Method0"), (m(16, {"info": f(8, 1)}), None)),
            (("MediaControllerObserver", "Method1"), (m(16, {"metadata": f(8, 1)}), None)),
            (("MediaControllerObserver", "Method2"), (m(16, {"actions": f(8, 1)}), None)),
            (("MediaControllerObserver", "Method3"), (m(16, TOKEN), None)),
            (("MediaControllerObserver", "Method4"), (m(16, {"position": f(8, 1)}), None)),
            (("MediaControllerImageObserver", "Method0"),
             (m(24, {"value": f(8, 1), "image": f(16, 2)}), None)),
        ]),
    MEDIA + "media_log.wirram": {
        ("MediaLog", "AddLogRecord"): (m(16, {"event": f(8, 1)}), None),
    },
    MEDIA + "media_metrics_provider.wirram": dict(
        [(("MediaMetricsProvider", n), (EMPTY, None))
         for n in ("MarkEventA", "MarkEventB", "MarkEventC", "MarkEventD")] +
        [(("MediaMetricsProvider", n), (m(16, {"duration": f(8, 1)}), None))
         for n in ("SetDurationA", "SetDurationB", "SetDurationC")] +
        [(("MediaMetricsProvider", n), (m(16, {"status": f(8, 1)}), None))
         for n in ("SetStatusA", "SetStatusB")] +
        [(("MediaMetricsProvider", n), (m(16, {"receiver": f(8, 1)}), None))
         for n in ("BindReceiverA", "BindReceiverB")] +
        [(("MediaMetricsProvider", n), (m(16, {"codec": f(8, 1)}), None))
         for n in ("SetAudioCodec", "SetVideoCodec")] +
        [(("MediaMetricsProvider", n), (m(16, {"info": f(8, 1)}), None))
         for n in ("SetVideoPipelineInfo", "SetAudioPipelineInfo")] + [
            (("MediaMetricsProvider", "SetSourceInfo"),
             (m(24, {"is_top_frame": f(8, 1, 0), "url_scheme": f(12, 2),
                     "media_stream_type": f(16, 3)}), None)),
            (("MediaMetricsProvider", "SetRendererType"),
             (m(16, {"renderer_type": f(8, 1)}), None)),
            (("MediaMetricsProvider", "SetText"), (m(16, {"text": f(8, 1)}), None)),
            (("MediaMetricsProvider", "SetContainerName"),
             (m(16, {"container_name": f(8, 1)}), None)),
            (("MediaMetricsProvider", "BindWatchTimeRecorder"),
             (m(24, {"properties": f(8, 1), "recorder": f(16, 2)}), None)),
            (("MediaMetricsProvider", "BindReceiverWithText"),
             (m(24, {"text": f(8, 1), "receiver": f(16, 2)}), None)),
        ]),
    MEDIA + "watch_time_recorder.wirram": {
        ("WatchTimeRecorder", "RecordWatchTime"):
            (m(24, {"key": f(8, 1), "watch_time": f(16, 2)}), None),
        ("WatchTimeRecorder", "SubmitKeys"): (m(16, {"keys": f(8, 1)}), None),
        ("WatchTimeRecorder", "SetStatus"): (m(16, {"status": f(8, 1)}), None),
        ("WatchTimeRecorder", "SetSecondaryProperties"):
            (m(16, {"secondary_properties": f(8, 1)}), None),
        ("WatchTimeRecorder", "SetFlag"): (m(16, {"value": f(8, 1, 0)}), None),
        ("WatchTimeRecorder", "SetDurationA"): (m(16, {"duration": f(8, 1)}), None),
        ("WatchTimeRecorder", "SetNumberPair"):
            (m(16, {"first": f(8, 1), "second": f(12, 2)}), None),
        ("WatchTimeRecorder", "SetNumber"): (m(16, {"value": f(8, 1)}), None),
        ("WatchTimeRecorder", "SetNumberAndDuration"):
            (m(24, {"value": f(8, 1), "duration": f(16, 2)}), None),
        ("WatchTimeRecorder", "SetDurationB"): (m(16, {"duration": f(8, 1)}), None),
    },
    MEDIA + "webrtc_video_perf.wirram": {
        ("WebrtcVideoPerfRecorder", "RecordStats"):
            (m(24, {"features": f(8, 1), "video_stats": f(16, 2)}), None),
        ("WebrtcVideoPerfHistory", "GetPerfInfo"):
            (m(24, {"features": f(8, 1), "frames_per_second": f(16, 2)}),
             m(16, {"is_smooth": f(8, 1, 0)})),
    },
    MEDIA + "media_player.wirram": dict(
        [(("MediaPlayer", n), (EMPTY, None))
         for n in ("RequestA", "RequestB", "RequestC", "RequestD", "RequestE")] +
        [(("MediaPlayer", n), (m(16, {"value": f(8, 1, 0)}), None))
         for n in ("RequestWithFlagA", "RequestWithFlagB", "RequestWithFlagC",
                   "RequestWithFlagD")] +
        [(("MediaPlayer", n), (m(16, {"duration": f(8, 1)}), None))
         for n in ("RequestWithDurationA", "RequestWithDurationB", "RequestWithDurationC")] +
        [(("MediaPlayerObserver", n), (EMPTY, None)) for n in ("OnEventA", "OnEventB")] +
        [(("MediaPlayerObserver", n), (m(16, {"value": f(8, 1, 0)}), None))
         for n in ("OnFlagA", "OnFlagB", "OnFlagC", "OnFlagD")] + [
            (("MediaPlayer", "RequestWithValue"), (m(16, {"value": f(8, 1)}), None)),
            (("MediaPlayer", "RequestWithText"), (m(16, {"text": f(8, 1)}), None)),
            (("MediaPlayerObserverClient", "GetHasPlayedBefore"),
             (EMPTY, m(16, {"has_played_before": f(8, 1, 0)}))),
            (("MediaPlayerObserver", "OnFlagsAndContentType"),
             (m(16, {"first": f(8, 1, 0), "second": f(8, 2, 1), "content_type": f(12, 3)}),
              None)),
            (("MediaPlayerObserver", "OnMediaPosition"), (m(16, {"position": f(8, 1)}), None)),
            (("MediaPlayerObserver", "OnStatusChanged"), (m(16, {"status": f(8, 1)}), None)),
            (("MediaPlayerObserver", "OnSize"), (m(16, {"size": f(8, 1)}), None)),
            (("MediaPlayerObserver", "OnText"), (m(16, {"text": f(8, 1)}), None)),
            (("MediaPlayerObserver", "OnRemotePlaybackMetadata"),
             (m(16, {"metadata": f(8, 1)}), None)),
            (("MediaPlayerHost", "BindPlayer"),
             (m(24, {"player": f(8, 1), "observer": f(16, 2), "player_id": f(20, 3)}), None)),
        ]),
}

# Fixed ordinals of the audio focus manager, by declaration; ordinal 3 is
# no method.
FOCUS_ORDINALS = [("RequestAudioFocus", 0), ("RequestGroupedAudioFocus", 4),
                  ("GetFocusRequests", 1), ("Method3", 2), ("Method4", 6), ("Method5", 5),
                  ("Method6", 7), ("GetSourceFocusRequests", 8), ("Method8", 9)]


class MediaSessionLayoutManifestTest(unittest.TestCase):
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

    def test_session_modules_name_messages_by_ordinal(self):
        for path in ("media_session.wirram", "audio_focus.wirram", "media_controller.wirram"):
            for interface in load(os.path.join(ROOT, SESSION + path), [ROOT]).interfaces:
                with self.subTest(interface=interface.name):
                    self.assertTrue(interface.ordinal_message_names)
        focus = {i.name: i for i in load(os.path.join(ROOT, SESSION + "audio_focus.wirram"),
                                         [ROOT]).interfaces}["AudioFocusManager"]
        self.assertEqual([(x.name, x.ordinal, x.message_name) for x in focus.methods],
                         [(n, o, o) for n, o in FOCUS_ORDINALS])
        self.assertIsNone(focus.method_for_ordinal(3))
        # The media modules name their messages by hash.
        player = load(os.path.join(ROOT, MEDIA + "media_player.wirram"), [ROOT])
        self.assertFalse(any(i.ordinal_message_names for i in player.interfaces))


if __name__ == "__main__":
    unittest.main()

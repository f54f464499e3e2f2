"""Computed layouts of the audio stream, data pipe, log and stream factory
modules, the audio data, speech recognition, surface registry, media service
broker, learning and video encoder modules against the offset tables of
their descriptions.

Same entries as test_layout_manifest: record -> (byte size, None for
unversioned or the version table, {field: (offset, bit or None, 1-based
field index)}); methods -> (request, reply or None).
"""

import os
import unittest

import tests.test_layout_manifest as base
from tests.test_layout_manifest import f, m
from tests.support import load

ROOT = base.ROOT
U = None
MEDIA = "media/wirra/wirram/"
GPU = "media/gpu/wirram/"
LEARNING = "media/learning/wirra/public/wirram/"


EMPTY = m(8)
PIPE = {"shared_memory": f(8, 1), "socket": f(16, 2)}

STRUCTS = {
    MEDIA + "audio_data_pipe.wirram": {
        "ReadWriteAudioDataPipe": (24, U, PIPE),
        "ReadOnlyAudioDataPipe": (24, U, PIPE),
    },
    MEDIA + "audio_processing.wirram": {
        "AudioProcessingConfig": (24, U, {"controls_receiver": f(8, 1), "settings": f(16, 2)}),
    },
    MEDIA + "audio_data.wirram": {
        "AudioData": (32, U, {"channel_count": f(8, 1), "sample_rate": f(12, 2),
                              "frame_count": f(16, 3), "data": f(24, 4)}),
    },
    MEDIA + "speech_recognition.wirram": {
        "SpeechRecognitionSequence": (16, U, {"seq": f(8, 1)}),
        "HypothesisParts": (24, U, {"text": f(8, 1), "hypothesis_part_offset": f(16, 2)}),
        "TimingInformation": (32, U, {"audio_start_time": f(8, 1), "audio_end_time": f(16, 2),
                                      "hypothesis_parts": f(24, 3)}),
        "SpeechRecognitionResult": (32, U, {"transcription": f(8, 1), "is_final": f(16, 2, 0),
                                            "timing_information": f(24, 3)}),
        "LanguageIdentificationEvent": (24, U, {"language": f(8, 1),
                                                "confidence_level": f(16, 2)}),
        "SpeechRecognitionOptions": (32, [(0, 24), (1, 32)], {
            "recognition_mode": f(8, 1), "enable_formatting": f(12, 2, 0), "language": f(16, 3),
            "is_server_based": f(12, 4, 1), "recognizer_client_type": f(24, 5)}),
    },
    LEARNING + "learning_types.wirram": {
        "FeatureValue": (16, U, {"value": f(8, 1)}),
        "TargetValue": (16, U, {"value": f(8, 1)}),
        "LabelledExample": (24, U, {"features": f(8, 1), "target_value": f(16, 2)}),
        "ObservationCompletion": (24, U, {"target_value": f(8, 1), "weight": f(16, 2)}),
        "TargetHistogramPair": (24, U, {"target_value": f(8, 1), "count": f(16, 2)}),
        "TargetHistogram": (16, U, {"pairs": f(8, 1)}),
    },
    GPU + "video_encode_accelerator.wirram": {
        "VideoEncodeAcceleratorSupportedProfile": (56, U, {
            "profile": f(8, 1), "min_resolution": f(16, 2), "max_resolution": f(24, 3),
            "max_framerate_numerator": f(12, 4), "max_framerate_denominator": f(32, 5),
            "rate_control_modes": f(40, 6), "scalability_modes": f(48, 7)}),
        "VariableBitratePeak": (16, U, {"bps": f(8, 1)}),
        "VideoBitrateAllocation": (24, U, {"bitrates": f(8, 1), "variable_bitrate_peak": f(16, 2)}),
        "SpatialLayer": (32, U, {"width": f(8, 1), "height": f(12, 2), "bitrate_bps": f(16, 3),
                                 "framerate": f(20, 4), "max_qp": f(24, 5),
                                 "num_of_temporal_layers": f(25, 6)}),
        "ConstantBitrate": (16, U, {"target_bps": f(8, 1)}),
        "VariableBitrate": (16, U, {"target_bps": f(8, 1), "peak_bps": f(12, 2)}),
        "VideoEncodeAcceleratorConfig": (80, U, {
            "input_format": f(8, 1), "input_visible_size": f(16, 2), "output_profile": f(12, 3),
            "bitrate": f(24, 4), "initial_framerate": f(40, 5),
            "has_initial_framerate": f(44, 6, 0), "gop_length": f(48, 7),
            "has_gop_length": f(44, 8, 1), "h264_output_level": f(45, 9),
            "has_h264_output_level": f(44, 10, 2), "is_constrained_h264": f(44, 11, 3),
            "storage_type": f(52, 12), "has_storage_type": f(44, 13, 4),
            "content_type": f(56, 14), "spatial_layers": f(64, 15), "inter_layer_pred": f(60, 16),
            "require_low_delay": f(44, 17, 5), "required_encoder_type": f(72, 18)}),
        "H264Metadata": (16, U, {"temporal_idx": f(8, 1), "layer_sync": f(9, 2, 0)}),
        "H265Metadata": (16, U, {"temporal_idx": f(8, 1), "spatial_idx": f(9, 2),
                                 "layer_sync": f(10, 3, 0)}),
        "Vp8Metadata": (16, U, {"non_reference": f(8, 1, 0), "temporal_idx": f(9, 2),
                                "layer_sync": f(8, 3, 1)}),
        "Vp9Metadata": (32, U, {
            "inter_pic_predicted": f(8, 1, 0), "temporal_up_switch": f(8, 2, 1),
            "referenced_by_upper_spatial_layers": f(8, 3, 2),
            "reference_lower_spatial_layers": f(8, 4, 3), "end_of_picture": f(8, 5, 4),
            "temporal_idx": f(9, 6), "spatial_idx": f(10, 7),
            "spatial_layer_resolutions": f(16, 8), "p_diffs": f(24, 9)}),
        "Av1Metadata": (32, U, {
            "inter_pic_predicted": f(8, 1, 0), "switch_frame": f(8, 2, 1),
            "end_of_picture": f(8, 3, 2), "temporal_idx": f(9, 4), "spatial_idx": f(10, 5),
            "spatial_layer_resolutions": f(16, 6), "f_diffs": f(24, 7)}),
        "BitstreamBufferMetadata": (48, U, {
            "payload_size_bytes": f(8, 1), "key_frame": f(12, 2, 0), "timestamp": f(16, 3),
            "qp": f(24, 4), "codec_metadata": f(32, 5)}),
    },
    GPU + "video_encoder_info.wirram": {
        "ResolutionBitrateLimit": (32, U, {
            "frame_size": f(8, 1), "min_start_bitrate_bps": f(16, 2),
            "min_bitrate_bps": f(20, 3), "max_bitrate_bps": f(24, 4)}),
        "VideoEncoderInfo": (40, U, {
            "implementation_name": f(8, 1), "supports_native_handle": f(16, 2, 0),
            "has_trusted_rate_controller": f(16, 3, 1), "is_hardware_accelerated": f(16, 4, 2),
            "supports_simulcast": f(16, 5, 3), "reports_average_qp": f(16, 6, 4),
            "requested_resolution_alignment": f(20, 7),
            "apply_alignment_to_all_simulcast_layers": f(16, 8, 5),
            "fps_allocation": f(24, 9), "resolution_bitrate_limits": f(32, 10)}),
    },
}

TOKEN = {"token": f(8, 1)}

METHODS = {
    MEDIA + "audio_input_stream.wirram": {
        ("AudioInputStream", "Start"): (EMPTY, None),
        ("AudioInputStream", "SetVolume"): (m(16, {"volume": f(8, 1)}), None),
        ("AudioInputStreamClient", "ReportError"): (m(16, {"code": f(8, 1)}), None),
        ("AudioInputStreamClient", "OnFlagChanged"): (m(16, {"value": f(8, 1, 0)}), None),
        ("AudioInputStreamObserver", "OnEvent"): (EMPTY, None),
    },
    MEDIA + "audio_output_stream.wirram": {
        ("AudioOutputStream", "Command0"): (EMPTY, None),
        ("AudioOutputStream", "Command1"): (EMPTY, None),
        ("AudioOutputStream", "Command2"): (EMPTY, None),
        ("AudioOutputStream", "SetVolume"): (m(16, {"volume": f(8, 1)}), None),
        ("AudioOutputStreamObserver", "OnEvent0"): (EMPTY, None),
        ("AudioOutputStreamObserver", "OnEvent1"): (EMPTY, None),
        ("AudioOutputStreamObserver", "OnFlagChanged"): (m(16, {"value": f(8, 1, 0)}), None),
        ("AudioOutputStreamProvider", "RequestStream"):
            (m(24, {"params": f(8, 1), "client": f(16, 2)}), None),
        ("AudioOutputStreamProviderClient", "DeliverStream"):
            (m(24, {"stream": f(8, 1), "data_pipe": f(16, 2)}), None),
    },
    MEDIA + "audio_logging.wirram": {
        ("AudioLog", "LogParameters"): (m(24, {"params": f(8, 1), "text": f(16, 2)}), None),
        ("AudioLog", "LogEvent1"): (EMPTY, None),
        ("AudioLog", "LogEvent4"): (EMPTY, None),
        ("AudioLog", "LogVolume"): (m(16, {"volume": f(8, 1)}), None),
        ("AudioLog", "LogText1"): (m(16, {"text": f(8, 1)}), None),
        ("AudioLog", "LogText2"): (m(16, {"text": f(8, 1)}), None),
        ("AudioLogFactory", "CreateLog"):
            (m(24, {"component": f(8, 1), "component_id": f(12, 2), "receiver": f(16, 3)}), None),
    },
    MEDIA + "audio_stream_factory.wirram": {
        ("AudioStreamFactory", "CreateInputStream"): (
            m(80, {"stream": f(8, 1), "client": f(12, 2), "observer": f(20, 3), "log": f(28, 4),
                   "text": f(40, 5), "params": f(48, 6), "value": f(36, 7), "flag": f(56, 8, 0),
                   "region": f(64, 9), "processing_config": f(72, 10)}),
            m(32, {"data_pipe": f(8, 1), "flag": f(16, 2, 0), "token": f(24, 3)})),
        ("AudioStreamFactory", "AssociateToken"):
            (m(24, {"token": f(8, 1), "text": f(16, 2)}), None),
        ("AudioStreamFactory", "CreateOutputStream"): (
            m(56, {"stream": f(8, 1), "observer": f(12, 2), "log": f(20, 3), "text": f(32, 4),
                   "params": f(40, 5), "token": f(48, 6)}),
            m(16, {"data_pipe": f(8, 1)})),
        ("AudioStreamFactory", "BindLocalMuter"):
            (m(24, {"receiver": f(8, 1), "token": f(16, 2)}), None),
        ("AudioStreamFactory", "CreateLoopbackStream"): (
            m(48, {"receiver": f(8, 1), "client": f(12, 2), "observer": f(20, 3),
                   "params": f(32, 4), "value": f(28, 5), "token": f(40, 6)}),
            m(16, {"data_pipe": f(8, 1)})),
    },
    MEDIA + "audio_processing.wirram": {
        ("AudioProcessorControls", "GetStats"): (EMPTY, m(16, {"stats": f(8, 1)})),
        ("AudioProcessorControls", "SetValue"): (m(16, {"value": f(8, 1)}), None),
    },
    MEDIA + "speech_recognition.wirram": {
        ("SpeechRecognitionContext", "BindRecognizer"): (
            m(32, {"receiver": f(8, 1), "client": f(12, 2), "options": f(24, 3)}),
            m(16, {"value": f(8, 1, 0)})),
        ("SpeechRecognitionRecognizer", "Method0"): (m(16, {"buffer": f(8, 1)}), None),
        ("SpeechRecognitionRecognizer", "Method1"): (EMPTY, None),
        ("SpeechRecognitionRecognizer", "Method2"): (m(16, {"text": f(8, 1)}), None),
        ("SpeechRecognitionRecognizerClient", "OnSpeechRecognitionRecognitionEvent"):
            (m(16, {"result": f(8, 1)}), m(16, {"value": f(8, 1, 0)})),
        ("SpeechRecognitionRecognizerClient", "Method1"): (EMPTY, None),
        ("SpeechRecognitionRecognizerClient", "Method2"): (EMPTY, None),
        ("SpeechRecognitionRecognizerClient", "Method3"): (m(16, {"event": f(8, 1)}), None),
        ("SpeechRecognitionBrowserObserver", "Method0"): (m(16, {"value": f(8, 1, 0)}), None),
        ("SpeechRecognitionBrowserObserver", "Method1"): (m(16, {"text": f(8, 1)}), None),
        ("SpeechRecognitionClientBrowserInterface", "Method0"): (m(16, {"remote": f(8, 1)}), None),
    },
    MEDIA + "speech_recognition_service.wirram": {
        ("SpeechRecognitionService", "BindSpeechRecognitionContext"):
            (m(16, {"context": f(8, 1)}), None),
        ("SpeechRecognitionService", "BindAudioSourceSpeechRecognitionContext"):
            (m(16, {"context": f(8, 1)}), None),
        ("SpeechRecognitionService", "SetRecognitionPaths"):
            (m(32, {"path": f(8, 1), "named_paths": f(16, 2), "text": f(24, 3)}), None),
        ("AudioSourceSpeechRecognitionContext", "BindAudioSourceFetcher"): (
            m(32, {"fetcher": f(8, 1), "client": f(12, 2), "options": f(24, 3)}),
            m(16, {"value": f(8, 1, 0)})),
        ("AudioSourceFetcher", "Start"):
            (m(32, {"factory": f(8, 1), "text": f(16, 2), "params": f(24, 3)}), None),
        ("AudioSourceFetcher", "Stop"): (EMPTY, None),
    },
    MEDIA + "dcomp_surface_registry.wirram": {
        ("DCOMPSurfaceRegistry", "RegisterDCOMPSurfaceHandle"):
            (m(16, {"surface_handle": f(8, 1)}), m(16, TOKEN)),
        ("DCOMPSurfaceRegistry", "UnregisterDCOMPSurfaceHandle"): (m(16, TOKEN), None),
    },
    MEDIA + "media_foundation_service.wirram": {
        ("GpuInfoObserver", "OnGpuInfoChanged"): (m(16, {"gpu_info": f(8, 1)}), None),
        ("MediaFoundationService", "BindInterfaceFactory"):
            (m(24, {"receiver": f(8, 1), "remote": f(12, 2)}), None),
        ("MediaFoundationServiceBroker", "UpdateGpuInfo"):
            (m(16, {"gpu_info": f(8, 1)}), m(16, {"observer": f(8, 1)})),
        ("MediaFoundationServiceBroker", "GetServiceForPath"):
            (m(24, {"path": f(8, 1), "receiver": f(16, 2)}), None),
    },
    LEARNING + "learning_task_controller.wirram": {
        ("LearningTaskController", "StartObservation"):
            (m(32, {"id": f(8, 1), "features": f(16, 2), "default_target": f(24, 3)}), None),
        ("LearningTaskController", "FinishObservation"):
            (m(24, {"id": f(8, 1), "completion": f(16, 2)}), None),
        ("LearningTaskController", "AbandonObservation"): (m(16, {"id": f(8, 1)}), None),
        ("LearningTaskController", "UpdateObservationTarget"):
            (m(24, {"id": f(8, 1), "default_target": f(16, 2)}), None),
        ("LearningTaskController", "PredictDistribution"):
            (m(16, {"features": f(8, 1)}), m(16, {"predicted": f(8, 1)})),
    },
    GPU + "video_encode_accelerator.wirram": {
        ("VideoEncodeAcceleratorProvider", "CreateVideoEncodeAccelerator"):
            (m(16, {"receiver": f(8, 1)}), None),
        ("VideoEncodeAcceleratorProvider", "GetVideoEncodeAcceleratorSupportedProfiles"):
            (EMPTY, m(16, {"profiles": f(8, 1)})),
        ("VideoEncodeAccelerator", "Initialize"): (
            m(32, {"config": f(8, 1), "client": f(16, 2), "media_log": f(24, 3)}),
            m(16, {"result": f(8, 1, 0)})),
        ("VideoEncodeAccelerator", "Encode"):
            (m(24, {"frame": f(8, 1), "force_keyframe": f(16, 2, 0)}), EMPTY),
        ("VideoEncodeAccelerator", "ProvideOutputBitstreamBuffer"):
            (m(24, {"bitstream_buffer_id": f(8, 1), "buffer": f(16, 2)}), None),
        ("VideoEncodeAccelerator", "SetBitrateAllocationAndFramerate"):
            (m(24, {"bitrate_allocation": f(8, 1), "framerate": f(16, 2)}), None),
        ("VideoEncodeAccelerator", "SetBitrateAndFramerate"):
            (m(32, {"bitrate": f(8, 1), "framerate": f(24, 2)}), None),
        ("VideoEncodeAccelerator", "IsFlushSupported"): (EMPTY, m(16, {"result": f(8, 1, 0)})),
        ("VideoEncodeAccelerator", "Flush"): (EMPTY, m(16, {"result": f(8, 1, 0)})),
        ("VideoEncodeAcceleratorClient", "NotifyBufferRequirements"): (
            m(24, {"input_count": f(8, 1), "input_coded_size": f(16, 2),
                   "output_buffer_size": f(12, 3)}), None),
        ("VideoEncodeAcceleratorClient", "NotifyOutputBufferReady"):
            (m(24, {"bitstream_buffer_id": f(8, 1), "metadata": f(16, 2)}), None),
        ("VideoEncodeAcceleratorClient", "ReportError"): (m(16, {"error": f(8, 1)}), None),
        ("VideoEncodeAcceleratorClient", "ReportEncoderInfo"): (m(16, {"info": f(8, 1)}), None),
    },
}

UNIONS = [
    (GPU + "video_encode_accelerator.wirram", "Bitrate", ["constant", "variable"]),
    (GPU + "video_encode_accelerator.wirram", "CodecMetadata", ["h264", "h265", "vp8", "vp9", "av1"]),
]

# Request flags (asynchronous form, synchronous form): with a reply 1,
# [Sync] 5, one-way 0.
FLAGS = {
    (GPU + "video_encode_accelerator.wirram", "VideoEncodeAccelerator"):
        {"Initialize": (1, 5), "Encode": (1, None), "ProvideOutputBitstreamBuffer": (0, None),
         "IsFlushSupported": (1, 5), "Flush": (1, None)},
    (MEDIA + "speech_recognition.wirram", "SpeechRecognitionRecognizerClient"):
        {"OnSpeechRecognitionRecognitionEvent": (1, None), "Method1": (0, None)},
}

# Interfaces that number their messages by position.
ORDINAL_NAMED = [
    (MEDIA + "speech_recognition.wirram",
     ["SpeechRecognitionContext", "SpeechRecognitionRecognizer",
      "SpeechRecognitionRecognizerClient", "SpeechRecognitionBrowserObserver",
      "SpeechRecognitionClientBrowserInterface"]),
]


class MediaAudioLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    @staticmethod
    def module(path):
        return load(os.path.join(ROOT, path), [ROOT])

    def test_struct_records(self):
        self.check_struct_tables([(self.module(p), t) for p, t in STRUCTS.items()])

    def test_method_records(self):
        self.check_method_tables([(self.module(p), t) for p, t in METHODS.items()])

    def test_union_tags(self):
        self.check_union_tags(UNIONS)

    def test_request_flags(self):
        for (path, iname), methods in FLAGS.items():
            interface = next(i for i in self.module(path).interfaces if i.name == iname)
            got = {x.name: (x.request_flags, x.sync_request_flags)
                   for x in interface.methods if x.name in methods}
            self.assertEqual(got, methods, iname)

    def test_ordinal_named_interfaces(self):
        for path, names in ORDINAL_NAMED:
            interfaces = {i.name: i for i in self.module(path).interfaces}
            for name in names:
                self.assertTrue(interfaces[name].ordinal_message_names, name)

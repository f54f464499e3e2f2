"""Computed layouts against the record tables of the module descriptions.

Each entry: record -> (byte size, version table or None when unversioned,
{field: (offset, bit or None, 1-based field index)}). Fields a table does not
list are not checked; a table that gives a full declaration lists them all.
"""

import os
import unittest

from wirram_idl import layout
from tests.support import MANIFEST, load

U = None  # unversioned

STRUCTS = {
    "compositing.wirram": {
        "FrameSinkId": (16, U, {"client_id": (8, None, 1),
                                "sink_id": (12, None, 2)}),
        "LocalSurfaceId": (24, U, {"parent_sequence_number": (8, None, 1),
                                   "child_sequence_number": (12, None, 2),
                                   "embed_token": (16, None, 3)}),
        "BeginFrameArgs": (72, U, {
            "frame_time": (8, None, 1), "deadline": (16, None, 2),
            "interval": (24, None, 3), "source_id": (32, None, 4),
            "sequence_number": (40, None, 5),
            "frames_throttled_since_last": (48, None, 6),
            "trace_id": (56, None, 7), "type": (64, None, 8),
            "on_critical_path": (68, 0, 9), "animate_only": (68, 1, 10)}),
        "BeginFrameAck": (40, U, {"source_id": (8, None, 1),
                                  "sequence_number": (16, None, 2),
                                  "trace_id": (24, None, 3),
                                  "has_damage": (32, 0, 4)}),
        "MultiplanarFormat": (24, U, {"plane_config": (8, None, 1),
                                      "subsampling": (12, None, 2),
                                      "channel_format": (16, None, 3)}),
        "BundledFrameSubmission": (32, U, {"sink_id": (8, None, 1),
                                           "data": (16, None, 2)}),
        "BundledCompositorFrame": (40, U, {
            "local_surface_id": (8, None, 1), "frame": (16, None, 2),
            "hit_test_region_list": (24, None, 3),
            "submit_time": (32, None, 4)}),
        "BundledReturnedResources": (24, U, {"sink_id": (8, None, 1),
                                             "resources": (16, None, 2)}),
        "BeginFrameInfo": (32, U, {"sink_id": (8, None, 1),
                                   "args": (16, None, 2),
                                   "details": (24, None, 3)}),
    },
    "frame_sink_manager.wirram": {
        "SurfaceId": (24, U, {"frame_sink_id": (8, None, 1),
                              "local_surface_id": (16, None, 2)}),
        "SurfaceInfo": (32, U, {"surface_id": (8, None, 1),
                                "device_scale_factor": (16, None, 2),
                                "size_in_pixels": (24, None, 3)}),
        "AggregatedHitTestRegion": (48, U, {
            "frame_sink_id": (8, None, 1), "flags": (16, None, 2),
            "async_hit_test_reasons": (20, None, 3), "rect": (24, None, 4),
            "child_count": (32, None, 5), "transform": (40, None, 6)}),
        "CopyOutputRequest": (64, U, {
            "result_format": (8, None, 1), "result_destination": (12, None, 2),
            "scale_from": (16, None, 3), "scale_to": (24, None, 4),
            "source": (32, None, 5), "area": (40, None, 6),
            "result_selection": (48, None, 7), "result_sender": (56, None, 8)}),
        # Packed bools, associated receivers and remotes aligned to 4.
        "RootCompositorFrameSinkParams": (64, U, {
            "frame_sink_id": (8, None, 1), "widget": (16, None, 2),
            "gpu_compositing": (24, 0, 3), "renderer_settings": (32, None, 4),
            "send_swap_size_notifications": (24, 1, 5),
            "disable_frame_rate_limit": (24, 2, 6),
            "set_present_duration_allowed": (24, 3, 7),
            "compositor_frame_sink": (28, None, 8),
            "compositor_frame_sink_client": (40, None, 9),
            "display_private": (48, None, 10), "display_client": (52, None, 11),
            "external_begin_frame_controller": (60, None, 12)}),
        "FrameCountingData": (16, U, {"per_sink_data": (8, None, 1)}),
        "PerSinkFrameCount": (24, U, {"type": (8, None, 1),
                                      "is_root": (12, 0, 2),
                                      "presented_frames": (16, None, 3)}),
    },
    "gfx.wirram": {
        "GpuMemoryBufferHandle": (40, U, {"id": (8, None, 1),
                                          "offset": (16, None, 2),
                                          "stride": (20, None, 3),
                                          "platform_handle": (24, None, 4)}),
        "DXGIHandle": (32, U, {"buffer_handle": (8, None, 1),
                               "token": (16, None, 2),
                               "shared_memory_handle": (24, None, 3)}),
        "DXGIHandleToken": (16, U, {"value": (8, None, 1)}),
        "Size": (16, U, {"width": (8, None, 1), "height": (12, None, 2)}),
        "Rect": (24, U, {"x": (8, None, 1), "y": (12, None, 2),
                         "width": (16, None, 3), "height": (20, None, 4)}),
        "Transform": (16, U, {"matrix": (8, None, 1)}),
    },
    "gpu.wirram": {
        "SyncToken": (32, U, {"verified_flush": (8, 0, 1),
                              "namespace_id": (12, None, 2),
                              "command_buffer_id": (16, None, 3),
                              "release_count": (24, None, 4)}),
        "Mailbox": (16, U, {"name": (8, None, 1)}),
    },
    "media_session.wirram": {
        "MediaImageBitmap": (32, [(0, 24), (5, 32)], {
            "width": (8, None, 1), "height": (12, None, 2),
            "pixel_data": (16, None, 3), "color_type": (24, None, 4)}),
        "MediaPosition": (48, [(0, 40), (13, 48)], {
            "playback_rate": (8, None, 1), "duration": (16, None, 2),
            "position": (24, None, 3), "last_updated_time": (32, None, 4),
            "end_of_media": (40, 0, 5)}),
        "RemotePlaybackMetadata": (40, [(0, 32), (17, 40)], {
            "video_codec": (8, None, 1), "audio_codec": (16, None, 2),
            "remote_playback_disabled": (24, 0, 3),
            "remote_playback_started": (24, 1, 4),
            "remoting_device_friendly_name": (32, None, 5)}),
        "MediaSessionInfo": (64, [
            (0, 16), (1, 24), (2, 24), (4, 24), (6, 24), (7, 24), (8, 32),
            (9, 40), (10, 48), (11, 56), (12, 56), (14, 56), (15, 64)], {
                "state": (8, None, 1), "force_duck": (12, 0, 2),
                "playback_state": (16, None, 3),
                "is_controllable": (12, 1, 4),
                "prefer_stop_for_gain_focus_loss": (12, 2, 5),
                "is_sensitive": (12, 3, 6),
                "picture_in_picture_state": (20, None, 7),
                "deprecated_audio_video_state": (24, None, 8),
                "audio_sink_id": (32, None, 9),
                "audio_video_states": (40, None, 10),
                "microphone_state": (28, None, 11),
                "camera_state": (48, None, 12), "muted": (12, 4, 13),
                "has_presentation": (12, 5, 14),
                "remote_playback_metadata": (56, None, 15)}),
        "MediaSessionDebugInfo": (32, U, {"name": (8, None, 1),
                                          "owner": (16, None, 2),
                                          "state": (24, None, 3)}),
        "AudioFocusRequestState": (40, [(0, 24), (2, 32), (3, 40)], {
            "session_info": (8, None, 1), "audio_focus_type": (16, None, 2),
            "source_name": (24, None, 3), "request_id": (32, None, 4)}),
    },
    # Only sizes are given for these records.
    "stable_video_decoder_types.wirram": {
        "ColorVolumeMetadata": (48, U, {}),
        "HDRMetadata": (24, U, {}),
        "VideoDecoderConfig": (72, U, {}),
        "StatusData": (64, U, {}),
        "DecoderBuffer": (56, U, {}),
        "ColorSpace": (40, U, {}),
        "EosVideoFrameData": (8, U, {}),
        "NativeGpuMemoryBufferHandle": (24, U, {}),
        "GpuMemoryBufferVideoFrameData": (16, U, {}),
        "VideoFrameMetadata": (16, U, {"allow_overlay": (8, 0, 1),
                                       "end_of_stream": (8, 1, 2),
                                       "read_lock_fences_enabled": (8, 2, 3),
                                       "power_efficient": (8, 3, 4)}),
        "VideoFrame": (88, U, {"data": (48, None, 6)}),
        "MediaLogRecord": (32, U, {}),
    },
}
# Records of the IPC library's base module (the real files) where the
# descriptions give their layout.
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
BASE = os.path.join(ROOT, "platform", "wirra", "public", "wirram", "base")
BASE_STRUCTS = {
    "file.wirram": {
        "File": (16, U, {"fd": (8, None, 1), "async": (12, 0, 2)}),
        "ReadOnlyFile": (16, U, {"fd": (8, None, 1), "async": (12, 0, 2)}),
    },
    "read_only_buffer.wirram": {
        "ReadOnlyBuffer": (16, U, {"buffer": (8, None, 1)}),
    },
    "time.wirram": {
        "Time": (16, U, {"internal_value": (8, None, 1)}),
        "TimeDelta": (16, U, {"microseconds": (8, None, 1)}),
        "TimeTicks": (16, U, {"internal_value": (8, None, 1)}),
    },
    "unguessable_token.wirram": {
        "UnguessableToken": (24, U, {"high": (8, None, 1), "low": (16, None, 2)}),
    },
    "byte_string.wirram": {"ByteString": (16, U, {"data": (8, None, 1)})},
}
# Records of the small IDL support libraries and the network and URL records
# they reach (the real files, by path from the source root).
SOURCE_STRUCTS = {
    "storage/indexed_db/wirram/indexed_db_internals.wirram": {
        "IdbPartitionMetadata": (24, U, {"partition_path": (8, None, 1),
                                         "origin_list": (16, None, 2)}),
        "IdbOriginEntry": (24, U, {"origin": (8, None, 1), "sites": (16, None, 2)}),
        "IdbSiteEntry": (32, U, {"site": (8, None, 1), "serialized_site": (16, None, 2),
                                 "buckets": (24, None, 3)}),
        "IdbBucketEntry": (64, U, {
            "location": (8, None, 1), "name": (16, None, 2), "size": (24, None, 3),
            "last_modified": (32, None, 4), "paths": (40, None, 5),
            "connection_count": (48, None, 6), "databases": (56, None, 7)}),
        "IdbBucketLocation": (32, U, {"bucket": (8, None, 1), "storage_key": (16, None, 2),
                                      "type": (24, None, 3)}),
        "IdbBucketRef": (16, U, {"id": (8, None, 1)}),
        "IdbDatabaseEntry": (48, U, {"name": (8, None, 1), "size": (16, None, 2),
                                     "connection_count": (24, None, 3),
                                     "active_open_delete": (32, None, 4),
                                     "transactions": (40, None, 5)}),
        "IdbTransactionEntry": (64, U, {"mode": (8, None, 1), "state": (12, None, 2),
                                        "tid": (16, None, 3), "age": (24, None, 4),
                                        "runtime": (32, None, 5),
                                        "tasks_scheduled": (40, None, 6),
                                        "tasks_completed": (48, None, 7),
                                        "scope": (56, None, 8)}),
        "IdbTextRecord": (16, U, {"text": (8, None, 1)}),
    },
    "services/network/public/wirram/structured_headers.wirram": {
        "StructuredHeadersParameter": (32, U, {"key": (8, None, 1), "item": (16, None, 2)}),
        "StructuredHeadersParameterizedItem": (32, U, {"item": (8, None, 1),
                                                       "parameters": (24, None, 2)}),
    },
    "services/network/public/wirram/schemeful_site.wirram": {
        "SchemefulSite": (16, U, {"site_as_origin": (8, None, 1)}),
    },
    "url/wirram/origin.wirram": {
        "Origin": (40, U, {"scheme": (8, None, 1), "host": (16, None, 2),
                           "port": (24, None, 3), "nonce_if_opaque": (32, None, 4)}),
    },
    "content_settings/wirram/content_settings.wirram": {
        "PatternParts": (48, U, {"scheme": (8, None, 1), "is_scheme_wildcard": (16, 0, 2),
                                 "host": (24, None, 3), "has_domain_wildcard": (16, 1, 4),
                                 "port": (32, None, 5), "is_port_wildcard": (16, 2, 6),
                                 "path": (40, None, 7), "is_path_wildcard": (16, 3, 8)}),
        "ContentSettingsPattern": (24, U, {"parts": (8, None, 1), "is_valid": (16, 0, 2)}),
        "ContentSettingPatternSource": (64, U, {
            "primary_pattern": (8, None, 1), "secondary_pattern": (16, None, 2),
            "setting_value": (24, None, 3), "expiration": (40, None, 4),
            "source": (48, None, 5), "incognito": (56, 0, 6)}),
        "RendererContentSettingRules": (48, U, {
            "image_rules": (8, None, 1), "script_rules": (16, None, 2),
            "popup_redirect_rules": (24, None, 3), "mixed_content_rules": (32, None, 4),
            "auto_dark_content_rules": (40, None, 5)}),
    },
    "services/network/public/wirram/first_party_sets.wirram": {
        "SiteIndex": (16, U, {"value": (8, None, 1)}),
        "FirstPartySetEntry": (32, U, {"primary": (8, None, 1), "site_type": (16, None, 2),
                                       "site_index": (24, None, 3)}),
        "SamePartyContext": (16, U, {"context_type": (8, None, 1)}),
        "FirstPartySetRequestMetadata": (32, U, {"context": (8, None, 1),
                                                 "frame_entry": (16, None, 2),
                                                 "top_frame_entry": (24, None, 3)}),
        "FirstPartySetEntryOverride": (16, U, {"entry": (8, None, 1)}),
        "FirstPartySetsContextConfig": (16, U, {"customizations": (8, None, 1)}),
        "FirstPartySetsCacheFilter": (24, U, {"filter": (8, None, 1),
                                              "browser_run_id": (16, None, 2)}),
        "GlobalFirstPartySets": (40, U, {"public_sets_version": (8, None, 1),
                                         "sets": (16, None, 2), "aliases": (24, None, 3),
                                         "manual_config": (32, None, 4)}),
    },
    "services/network/public/wirram/site_for_cookies.wirram": {
        "SiteForCookies": (24, U, {"site": (8, None, 1), "schemefully_same": (16, 0, 2)}),
    },
    "services/network/public/wirram/ip_address.wirram": {
        "IPAddress": (16, U, {"address_bytes": (8, None, 1)}),
    },
    "services/network/public/wirram/ip_endpoint.wirram": {
        "IPEndPoint": (24, U, {"address": (8, None, 1), "port": (16, None, 2)}),
    },
    "services/network/public/wirram/address_list.wirram": {
        "AddressList": (24, U, {"addresses": (8, None, 1), "dns_aliases": (16, None, 2)}),
    },
    "services/network/public/wirram/connection_endpoint_metadata.wirram": {
        "ConnectionEndpointMetadata": (32, U, {"supported_protocol_alpns": (8, None, 1),
                                               "ech_config_list": (16, None, 2),
                                               "target_name": (24, None, 3)}),
    },
    "services/network/public/wirram/host_resolver_endpoint_result.wirram": {
        "HostResolverEndpointResult": (24, U, {"ip_endpoints": (8, None, 1),
                                               "metadata": (16, None, 2)}),
    },
    "services/network/public/wirram/network_anonymization_key.wirram": {
        "NetworkAnonymizationKey": (40, U, {"top_frame_site": (8, None, 1),
                                            "frame_site": (16, None, 2),
                                            "is_cross_site": (24, 0, 3),
                                            "nonce": (32, None, 4)}),
    },
    "services/network/public/wirram/network_isolation_key.wirram": {
        "NetworkIsolationKey": (32, U, {"top_frame_site": (8, None, 1),
                                        "frame_site": (16, None, 2), "nonce": (24, None, 3)}),
    },
    "services/network/public/wirram/network_param.wirram": {
        "AuthChallengeInfo": (56, U, {"is_proxy": (8, 0, 1), "challenger": (16, None, 2),
                                      "scheme": (24, None, 3), "realm": (32, None, 4),
                                      "challenge": (40, None, 5), "path": (48, None, 6)}),
        "HttpVersion": (16, U, {"major_value": (8, None, 1), "minor_value": (10, None, 2)}),
        "ResolveErrorInfo": (16, U, {"error": (8, None, 1),
                                     "is_secure_network_error": (12, 0, 2)}),
    },
    "url/wirram/scheme_host_port.wirram": {
        "SchemeHostPort": (32, U, {"scheme": (8, None, 1), "host": (16, None, 2),
                                   "port": (24, None, 3)}),
    },
    "services/network/public/wirram/traffic_annotation_tag.wirram": {
        "TrafficAnnotationTag": (16, U, {"unique_id_hash_code": (8, None, 1)}),
    },
    "services/network/public/wirram/partial_traffic_annotation_tag.wirram": {
        "PartialTrafficAnnotationTag": (16, U, {"unique_id_hash_code": (8, None, 1),
                                                "completing_id_hash_code": (12, None, 2)}),
    },
    "services/network/public/wirram/cors_origin_pattern.wirram": {
        "CorsOriginPattern": (40, U, {"protocol": (8, None, 1), "domain": (16, None, 2),
                                      "port": (24, None, 3), "domain_match_mode": (28, None, 4),
                                      "port_match_mode": (32, None, 5),
                                      "priority": (36, None, 6)}),
        "CorsOriginAccessPatterns": (32, U, {"source_origin": (8, None, 1),
                                             "allow_patterns": (16, None, 2),
                                             "block_patterns": (24, None, 3)}),
    },
    "services/network/public/wirram/digitally_signed.wirram": {
        "DigitallySigned": (24, U, {"hash_algorithm": (8, None, 1),
                                    "signature_algorithm": (12, None, 2),
                                    "signature": (16, None, 3)}),
    },
    "services/network/public/wirram/key_pinning.wirram": {
        "PinSet": (40, U, {"name": (8, None, 1), "static_spki_hashes": (16, None, 2),
                           "bad_static_spki_hashes": (24, None, 3), "report_uri": (32, None, 4)}),
        "PinSetInfo": (32, U, {"hostname": (8, None, 1), "pinset_name": (16, None, 2),
                               "include_subdomains": (24, 0, 3)}),
        "PinList": (24, U, {"pinsets": (8, None, 1), "host_pins": (16, None, 2)}),
    },
    "url/wirram/url.wirram": {"Url": (16, U, {"url": (8, None, 1)})},
    "services/network/public/wirram/first_party_sets_access_delegate.wirram": {
        "FirstPartySetsAccessDelegateParams": (16, U, {"enabled": (8, 0, 1)}),
        "FirstPartySetsDelegateUpdate": (24, U, {"config": (8, None, 1),
                                                 "cache_filter": (16, None, 2)}),
    },
    "services/network/public/wirram/isolation_info.wirram": {
        "IsolationInfo": (56, U, {"request_type": (8, None, 1), "top_frame_origin": (16, None, 2),
                                  "frame_origin": (24, None, 3), "nonce": (32, None, 4),
                                  "site_for_cookies": (40, None, 5),
                                  "party_context": (48, None, 6)}),
    },
    "services/network/public/wirram/network_interface.wirram": {
        "NetworkInterface": (56, U, {"name": (8, None, 1), "friendly_name": (16, None, 2),
                                     "interface_index": (24, None, 3), "type": (28, None, 4),
                                     "address": (32, None, 5), "prefix_length": (40, None, 6),
                                     "ip_address_attributes": (44, None, 7),
                                     "mac_address": (48, None, 8)}),
    },
    "services/network/public/wirram/http_raw_headers.wirram": {
        "HttpRawHeaderPair": (24, U, {"key": (8, None, 1), "value": (16, None, 2)}),
    },
    "services/network/public/wirram/http_request_headers.wirram": {
        "HttpRequestHeaderKeyValuePair": (24, U, {"key": (8, None, 1), "value": (16, None, 2)}),
        "HttpRequestHeaders": (16, U, {"headers": (8, None, 1)}),
    },
    "services/network/public/wirram/no_vary_search.wirram": {
        "NoVarySearch": (32, U, {"search_variance": (8, None, 1),
                                     "vary_on_key_order": (24, 0, 2)}),
    },
    "services/network/public/wirram/supports_loading_mode.wirram": {
        "SupportsLoadingMode": (16, U, {"supported_modes": (8, None, 1)}),
    },
    "services/network/public/wirram/variants_header.wirram": {
        "VariantsHeader": (24, U, {"name": (8, None, 1), "available_values": (16, None, 2)}),
    },
    "services/network/public/wirram/cross_origin_embedder_policy.wirram": {
        "CrossOriginEmbedderPolicy": (32, U, {
            "value": (8, None, 1), "reporting_endpoint": (16, None, 2),
            "report_only_value": (12, None, 3),
            "report_only_reporting_endpoint": (24, None, 4)}),
    },
    "services/network/public/wirram/cross_origin_opener_policy.wirram": {
        "CrossOriginOpenerPolicy": (40, U, {
            "value": (8, None, 1), "reporting_endpoint": (16, None, 2),
            "report_only_value": (12, None, 3),
            "report_only_reporting_endpoint": (24, None, 4),
            "soap_by_default_value": (32, None, 5)}),
        "CrossOriginOpenerPolicyReporterParams": (32, U, {
            "report_type": (8, None, 1), "reporter": (12, None, 2),
            "endpoint_defined": (20, 0, 3), "reported_window_url": (24, None, 4)}),
    },
    "services/network/public/wirram/client_security_state.wirram": {
        "ClientSecurityState": (32, U, {
            "cross_origin_embedder_policy": (8, None, 1),
            "is_web_secure_context": (16, 0, 2), "ip_address_space": (20, None, 3),
            "private_network_request_policy": (24, None, 4)}),
    },
    "services/network/public/wirram/cors.wirram": {
        "CorsErrorStatus": (40, U, {
            "cors_error": (8, None, 1), "failed_parameter": (16, None, 2),
            "target_address_space": (12, None, 3), "resource_address_space": (24, None, 4),
            "has_authorization_covered_by_wildcard_on_preflight": (28, 0, 5),
            "issue_id": (32, None, 6)}),
    },
    "services/network/public/wirram/source_location.wirram": {
        "SourceLocation": (24, U, {"url": (8, None, 1), "line": (16, None, 2),
                                   "column": (20, None, 3)}),
    },
    "services/network/public/wirram/content_security_policy.wirram": {
        "ContentSecurityPolicyHeader": (24, U, {"header_value": (8, None, 1),
                                                "type": (16, None, 2),
                                                "source": (20, None, 3)}),
        "CSPSource": (40, U, {"scheme": (8, None, 1), "host": (16, None, 2),
                              "port": (24, None, 3), "path": (32, None, 4),
                              "is_host_wildcard": (28, 0, 5),
                              "is_port_wildcard": (28, 1, 6)}),
        "CSPHashSource": (24, U, {"algorithm": (8, None, 1), "value": (16, None, 2)}),
        "CSPSourceList": (40, U, {
            "sources": (8, None, 1), "nonces": (16, None, 2), "hashes": (24, None, 3),
            "allow_self": (32, 0, 4), "allow_star": (32, 1, 5),
            "allow_response_redirects": (32, 2, 6), "allow_inline": (32, 3, 7),
            "allow_inline_speculation_rules": (32, 4, 8), "allow_eval": (32, 5, 9),
            "allow_wasm_eval": (32, 6, 10), "allow_wasm_unsafe_eval": (32, 7, 11),
            "allow_dynamic": (33, 0, 12), "allow_unsafe_hashes": (33, 1, 13),
            "report_sample": (33, 2, 14)}),
        "CSPTrustedTypes": (24, U, {"list": (8, None, 1), "allow_any": (16, 0, 2),
                                    "allow_duplicates": (16, 1, 3)}),
        "ContentSecurityPolicy": (80, U, {
            "self_origin": (8, None, 1), "raw_directives": (16, None, 2),
            "directives": (24, None, 3), "upgrade_insecure_requests": (32, 0, 4),
            "treat_as_public_address": (32, 1, 5), "block_all_mixed_content": (32, 2, 6),
            "sandbox": (36, None, 7), "header": (40, None, 8),
            "use_reporting_api": (32, 3, 9), "report_endpoints": (48, None, 10),
            "require_trusted_types_for": (56, None, 11), "trusted_types": (64, None, 12),
            "parsing_errors": (72, None, 13)}),
        "CSPViolation": (72, U, {
            "directive": (8, None, 1), "effective_directive": (16, None, 2),
            "console_message": (24, None, 3), "blocked_url": (32, None, 4),
            "report_endpoints": (40, None, 5), "use_reporting_api": (48, 0, 6),
            "header": (56, None, 7), "type": (52, None, 8),
            "source_location": (64, None, 9)}),
    },
}
SOURCE_METHODS = {
    "storage/indexed_db/wirram/indexed_db_internals.wirram": {
        ("IdbInternalsHandler", "GetAllBucketsAcrossAllStorageKeys"):
            ((8, {}), (24, {"error": (8, None, 1), "partitions": (16, None, 2)})),
        ("IdbInternalsHandler", "DownloadBucketData"):
            ((16, {"bucket": (8, None, 1)}),
             (24, {"error": (8, None, 1), "connection_count": (16, None, 2)})),
        ("IdbInternalsHandler", "ForceClose"):
            ((16, {"bucket": (8, None, 1)}),
             (24, {"error": (8, None, 1), "connection_count": (16, None, 2)})),
    },
    "services/network/public/wirram/first_party_sets_access_delegate.wirram": {
        ("FirstPartySetsAccessDelegate", "ApplyUpdate"): ((16, {"update": (8, None, 1)}), None),
        ("FirstPartySetsAccessDelegate", "SetEnabled"): ((16, {"enabled": (8, 0, 1)}), None),
    },
    "services/network/public/wirram/accept_ch_frame_observer.wirram": {
        ("AcceptCHFrameObserver", "OnAcceptCHFrameReceived"):
            ((24, {"origin": (8, None, 1), "accept_ch_frame": (16, None, 2)}),
             (16, {"result": (8, None, 1)})),
        ("AcceptCHFrameObserver", "AddReceiver"): ((16, {"receiver": (8, None, 1)}), None),
    },
    "services/network/public/wirram/cross_origin_opener_policy.wirram": {
        ("CrossOriginOpenerPolicyReporter", "ReportAccess"):
            ((40, {"report_type": (8, None, 1), "access_detail": (16, None, 2),
                   "source_location": (24, None, 3),
                   "reported_window_url": (32, None, 4)}), None),
    },
}
# Records of the system's own modules (the real files, by path from the
# source root) with the tables of their descriptions.
ZELL = "services/zell/public/wirram/compositing/"
GFX = "ui/gfx/wirram/"
SYSTEM_STRUCTS = {
    ZELL + "frame_sink_id.wirram": {
        "FrameSinkId": (16, U, {"client_id": (8, None, 1), "sink_id": (12, None, 2)}),
    },
    ZELL + "frame_sink_bundle_id.wirram": {
        "FrameSinkBundleId": (16, U, {"client_id": (8, None, 1),
                                      "bundle_id": (12, None, 2)}),
    },
    ZELL + "local_surface_id.wirram": {
        "LocalSurfaceId": (24, U, {"parent_sequence_number": (8, None, 1),
                                   "child_sequence_number": (12, None, 2),
                                   "embed_token": (16, None, 3)}),
    },
    ZELL + "frame_timing_details.wirram": {
        "FrameTimingDetails": (40, U, {
            "received_compositor_frame_timestamp": (8, None, 1),
            "draw_start_timestamp": (16, None, 2), "swap_timings": (24, None, 3),
            "presentation_feedback": (32, None, 4)}),
    },
    ZELL + "paint_filter.wirram": {"PaintFilter": (16, U, {"data": (8, None, 1)})},
    ZELL + "begin_frame_args.wirram": {
        "BeginFrameArgs": (72, U, {
            "frame_time": (8, None, 1), "deadline": (16, None, 2),
            "interval": (24, None, 3), "source_id": (32, None, 4),
            "sequence_number": (40, None, 5),
            "frames_throttled_since_last": (48, None, 6),
            "trace_id": (56, None, 7), "type": (64, None, 8),
            "on_critical_path": (68, 0, 9), "animate_only": (68, 1, 10)}),
        "BeginFrameAck": (40, U, {"source_id": (8, None, 1),
                                  "sequence_number": (16, None, 2),
                                  "trace_id": (24, None, 3),
                                  "has_damage": (32, 0, 4)}),
    },
    ZELL + "resource_id.wirram": {"ResourceId": (16, U, {"value": (8, None, 1)})},
    ZELL + "resource_settings.wirram": {
        "ResourceSettings": (16, U, {"use_gpu_memory_buffer_resources": (8, 0, 1)}),
    },
    ZELL + "subtree_capture_id.wirram": {
        "SubtreeCaptureId": (16, U, {"subtree_id": (8, None, 1)}),
    },
    ZELL + "view_transition_element_resource_id.wirram": {
        "ViewTransitionElementResourceId": (16, U, {"id": (8, None, 1)}),
    },
    ZELL + "surface_id.wirram": {
        "SurfaceId": (24, U, {"frame_sink_id": (8, None, 1),
                              "local_surface_id": (16, None, 2)}),
    },
    ZELL + "surface_info.wirram": {
        "SurfaceInfo": (32, U, {"surface_id": (8, None, 1),
                                "device_scale_factor": (16, None, 2),
                                "size_in_pixels": (24, None, 3)}),
    },
    ZELL + "surface_range.wirram": {
        "SurfaceRange": (24, U, {"start": (8, None, 1), "end": (16, None, 2)}),
    },
    ZELL + "shared_image_format.wirram": {
        "MultiplanarFormat": (24, U, {"plane_config": (8, None, 1),
                                      "subsampling": (12, None, 2),
                                      "channel_format": (16, None, 3)}),
    },
    ZELL + "selection.wirram": {
        "Selection": (24, U, {"start": (8, None, 1), "end": (16, None, 2)}),
    },
    ZELL + "region_capture_bounds.wirram": {
        "CropIdAndBounds": (24, U, {"crop_id": (8, None, 1), "bounds": (16, None, 2)}),
        "RegionCaptureBounds": (16, U, {"bounds": (8, None, 1)}),
    },
    ZELL + "returned_resource.wirram": {
        "ReturnedResource": (40, U, {"id": (8, None, 1), "sync_token": (16, None, 2),
                                     "release_fence": (24, None, 3), "count": (32, None, 4),
                                     "lost": (36, 0, 5)}),
    },
    ZELL + "shared_quad_state.wirram": {
        "SharedQuadState": (64, U, {
            "quad_to_target_transform": (8, None, 1), "quad_layer_rect": (16, None, 2),
            "visible_quad_layer_rect": (24, None, 3), "mask_filter_info": (32, None, 4),
            "clip_rect": (40, None, 5), "are_contents_opaque": (48, 0, 6),
            "opacity": (52, None, 7), "blend_mode": (56, None, 8),
            "sorting_context_id": (60, None, 9), "is_fast_rounded_corner": (48, 1, 10)}),
    },
    ZELL + "transferable_resource.wirram": {
        "TransferableResource": (96, U, {
            "id": (8, None, 1), "format": (16, None, 2), "filter": (32, None, 3),
            "size": (40, None, 4), "mailbox_holder": (48, None, 5),
            "synchronization_type": (36, None, 6), "is_software": (56, 0, 7),
            "is_overlay_candidate": (56, 1, 8), "is_backed_by_surface_texture": (56, 2, 9),
            "wants_promotion_hint": (56, 3, 10), "color_space": (64, None, 11),
            "color_space_when_sampled": (72, None, 12), "hdr_metadata": (80, None, 13),
            "ycbcr_info": (88, None, 14)}),
    },
    "platform/gpu/wirram/sync_token.wirram": {
        "SyncToken": (32, U, {"verified_flush": (8, 0, 1), "namespace_id": (12, None, 2),
                              "command_buffer_id": (16, None, 3),
                              "release_count": (24, None, 4)}),
    },
    "platform/gpu/wirram/mailbox.wirram": {"Mailbox": (16, U, {"name": (8, None, 1)})},
    "platform/gpu/wirram/mailbox_holder.wirram": {
        "MailboxHolder": (32, U, {"mailbox": (8, None, 1), "sync_token": (16, None, 2),
                                  "texture_target": (24, None, 3)}),
    },
    ZELL + "filter_operation.wirram": {
        "FilterOperation": (72, U, {
            "type": (8, None, 1), "amount": (12, None, 2), "outer_threshold": (16, None, 3),
            "offset": (24, None, 4), "drop_shadow_color": (32, None, 5),
            "image_filter": (40, None, 6), "matrix": (48, None, 7),
            "zoom_inset": (20, None, 8), "blur_tile_mode": (56, None, 9),
            "shape": (64, None, 10)}),
    },
    ZELL + "filter_operations.wirram": {
        "FilterOperations": (16, U, {"operations": (8, None, 1)}),
    },
    ZELL + "frame_deadline.wirram": {
        "FrameDeadline": (32, U, {"frame_start_time": (8, None, 1),
                                  "deadline_in_frames": (16, None, 2),
                                  "frame_interval": (24, None, 3),
                                  "use_default_lower_bound_deadline": (20, 0, 4)}),
    },
    ZELL + "compositor_render_pass_id.wirram": {
        "CompositorRenderPassId": (16, U, {"value": (8, None, 1)}),
    },
    ZELL + "quads.wirram": {
        "DrawQuad": (56, U, {"rect": (8, None, 1), "visible_rect": (16, None, 2),
                             "needs_blending": (24, 0, 3), "sqs": (32, None, 4),
                             "draw_quad_state": (40, None, 5)}),
        "DebugBorderQuadState": (24, U, {"color": (8, None, 1), "width": (16, None, 2)}),
        "RenderPassQuadState": (72, U, {
            "render_pass_id": (8, None, 1), "mask_resource_id": (16, None, 2),
            "mask_uv_rect": (24, None, 3), "mask_texture_size": (32, None, 4),
            "filters_scale": (40, None, 5), "filters_origin": (48, None, 6),
            "tex_coord_rect": (56, None, 7), "force_anti_aliasing_off": (64, 0, 8),
            "backdrop_filter_quality": (68, None, 9),
            "intersects_damage_under": (64, 1, 10)}),
        "SolidColorQuadState": (24, U, {"color": (8, None, 1),
                                        "force_anti_aliasing_off": (16, 0, 2)}),
        "SurfaceQuadState": (32, U, {"surface_range": (8, None, 1),
                                     "default_background_color": (16, None, 2),
                                     "stretch_content_to_fill_bounds": (24, 0, 3),
                                     "is_reflection": (24, 1, 4), "allow_merge": (24, 2, 5)}),
        "TextureQuadState": (88, U, {
            "resource_id": (8, None, 1), "resource_size_in_pixels": (16, None, 2),
            "premultiplied_alpha": (24, 0, 3), "uv_top_left": (32, None, 4),
            "uv_bottom_right": (40, None, 5), "background_color": (48, None, 6),
            "vertex_opacity": (56, None, 7), "y_flipped": (24, 1, 8),
            "nearest_neighbor": (24, 2, 9), "secure_output_only": (24, 3, 10),
            "is_stream_video": (24, 4, 11), "is_video_frame": (24, 5, 12),
            "protected_video_type": (28, None, 13), "hdr_mode": (64, None, 14),
            "hdr_metadata": (72, None, 15), "damage_rect": (80, None, 16),
            "overlay_priority_hint": (68, None, 17)}),
        "TileQuadState": (40, U, {"tex_coord_rect": (8, None, 1), "texture_size": (16, None, 2),
                                  "is_premultiplied": (24, 0, 3), "resource_id": (32, None, 4),
                                  "nearest_neighbor": (24, 1, 5),
                                  "force_anti_aliasing_off": (24, 2, 6)}),
        "YUVVideoQuadState": (104, U, {
            "coded_size": (8, None, 1), "video_visible_rect": (16, None, 2),
            "u_scale": (24, None, 3), "v_scale": (25, None, 4),
            "y_plane_resource_id": (32, None, 5), "u_plane_resource_id": (40, None, 6),
            "v_plane_resource_id": (48, None, 7), "a_plane_resource_id": (56, None, 8),
            "resource_offset": (28, None, 9), "resource_multiplier": (64, None, 10),
            "bits_per_channel": (68, None, 11), "video_color_space": (72, None, 12),
            "protected_video_type": (80, None, 13), "hdr_metadata": (88, None, 14),
            "damage_rect": (96, None, 15)}),
        "VideoHoleQuadState": (16, U, {"overlay_plane_id": (8, None, 1)}),
        "SharedElementQuadState": (16, U, {"resource_id": (8, None, 1)}),
    },
    ZELL + "bitmap_in_shared_memory.wirram": {
        "BitmapInSharedMemory": (32, U, {"image_info": (8, None, 1), "row_bytes": (16, None, 2),
                                         "pixels": (24, None, 3)}),
    },
    ZELL + "copy_output_request.wirram": {
        "CopyOutputRequest": (64, U, {
            "result_format": (8, None, 1), "result_destination": (12, None, 2),
            "scale_from": (16, None, 3), "scale_to": (24, None, 4), "source": (32, None, 5),
            "area": (40, None, 6), "result_selection": (48, None, 7),
            "result_sender": (56, None, 8)}),
    },
    ZELL + "copy_output_result.wirram": {
        "CopyOutputResult": (64, U, {
            "format": (8, None, 1), "destination": (12, None, 2), "rect": (16, None, 3),
            "bitmap": (24, None, 4), "mailbox": (32, None, 5), "sync_token": (40, None, 6),
            "color_space": (48, None, 7), "releaser": (56, None, 8)}),
    },
    ZELL + "compositor_render_pass.wirram": {
        "CompositorRenderPass": (112, U, {
            "id": (8, None, 1), "output_rect": (16, None, 2), "damage_rect": (24, None, 3),
            "transform_to_root_target": (32, None, 4), "filters": (40, None, 5),
            "backdrop_filters": (48, None, 6), "backdrop_filter_bounds": (56, None, 7),
            "subtree_capture_id": (64, None, 8), "subtree_size": (72, None, 9),
            "view_transition_element_resource_id": (80, None, 10),
            "has_transparent_background": (88, 0, 11), "cache_render_pass": (88, 1, 12),
            "has_damage_from_contributing_content": (88, 2, 13),
            "generate_mipmap": (88, 3, 14), "copy_requests": (96, None, 15),
            "quad_list": (104, None, 16), "has_per_quad_damage": (88, 4, 17)}),
    },
    ZELL + "compositor_frame_transition_directive.wirram": {
        "CompositorFrameTransitionDirectiveSharedElement": (24, U, {
            "render_pass_id": (8, None, 1),
            "view_transition_element_resource_id": (16, None, 2)}),
        "CompositorFrameTransitionDirective": (32, U, {
            "navigation_id": (8, None, 1), "sequence_id": (16, None, 2), "type": (20, None, 3),
            "shared_elements": (24, None, 4)}),
    },
    ZELL + "compositor_frame.wirram": {
        "CompositorFrame": (32, U, {"metadata": (8, None, 1), "resources": (16, None, 2),
                                    "passes": (24, None, 3)}),
    },
    ZELL + "compositor_frame_metadata.wirram": {
        "CompositorFrameMetadata": (136, U, {
            "device_scale_factor": (8, None, 1), "root_scroll_offset": (16, None, 2),
            "page_scale_factor": (12, None, 3), "scrollable_viewport_size": (24, None, 4),
            "content_color_usage": (32, None, 5), "may_contain_video": (36, 0, 6),
            "may_throttle_if_undrawn_frames": (36, 1, 7),
            "is_resourceless_software_draw_with_scroll_or_animation": (36, 2, 8),
            "root_background_color": (40, None, 9), "latency_info": (48, None, 10),
            "referenced_surfaces": (56, None, 11), "deadline": (64, None, 12),
            "activation_dependencies": (72, None, 13), "begin_frame_ack": (80, None, 14),
            "frame_token": (88, None, 15), "send_frame_token_to_embedder": (36, 3, 16),
            "top_controls_visible_height_set": (36, 4, 17),
            "top_controls_visible_height": (92, None, 18),
            "min_page_scale_factor": (96, None, 19), "preferred_frame_interval": (104, None, 20),
            "display_transform_hint": (100, None, 21), "delegated_ink_metadata": (112, None, 22),
            "transition_directives": (120, None, 23), "capture_bounds": (128, None, 24),
            "has_shared_element_resources": (36, 5, 25)}),
    },
    GFX + "delegated_ink.wirram": {
        "DelegatedInkMetadata": (64, U, {
            "point": (8, None, 1), "diameter": (16, None, 2), "color": (24, None, 3),
            "timestamp": (32, None, 4), "presentation_area": (40, None, 5),
            "frame_time": (48, None, 6), "is_hovering": (56, 0, 7)}),
        "DelegatedInkPoint": (32, U, {"point": (8, None, 1), "timestamp": (16, None, 2),
                                      "pointer_id": (24, None, 3)}),
    },
    "ui/latency/wirram/latency_info.wirram": {
        "LatencyInfo": (56, U, {
            "latency_components": (8, None, 1), "trace_id": (16, None, 2),
            "ukm_source_id": (24, None, 3), "coalesced": (32, 0, 4), "began": (32, 1, 5),
            "terminated": (32, 2, 6), "source_event_type": (36, None, 7),
            "gesture_scroll_id": (40, None, 8), "touch_trace_id": (48, None, 9)}),
    },
    "services/zell/public/wirram/hit_test/hit_test_region_list.wirram": {
        "HitTestRegion": (40, U, {"flags": (8, None, 1), "async_hit_test_reasons": (12, None, 2),
                                  "frame_sink_id": (16, None, 3), "rect": (24, None, 4),
                                  "transform": (32, None, 5)}),
        "HitTestRegionList": (40, U, {"flags": (8, None, 1),
                                      "async_hit_test_reasons": (12, None, 2),
                                      "bounds": (16, None, 3), "transform": (24, None, 4),
                                      "regions": (32, None, 5)}),
        "AggregatedHitTestRegion": (48, U, {
            "frame_sink_id": (8, None, 1), "flags": (16, None, 2),
            "async_hit_test_reasons": (20, None, 3), "rect": (24, None, 4),
            "child_count": (32, None, 5), "transform": (40, None, 6)}),
    },
    ZELL + "frame_sink_bundle.wirram": {
        "BundledFrameSubmission": (32, U, {"sink_id": (8, None, 1), "data": (16, None, 2)}),
        "BundledCompositorFrame": (40, U, {
            "local_surface_id": (8, None, 1), "frame": (16, None, 2),
            "hit_test_region_list": (24, None, 3), "submit_time": (32, None, 4)}),
        "BundledReturnedResources": (24, U, {"sink_id": (8, None, 1),
                                             "resources": (16, None, 2)}),
        "BeginFrameInfo": (32, U, {"sink_id": (8, None, 1), "args": (16, None, 2),
                                   "details": (24, None, 3)}),
    },
    "kelvar/public/wirram/image_info.wirram": {
        "ImageInfo": (40, U, {"color_type": (8, None, 1), "alpha_type": (12, None, 2),
                              "width": (16, None, 3), "height": (20, None, 4),
                              "color_transfer_function": (24, None, 5),
                              "color_to_xyz_matrix": (32, None, 6)}),
    },
    "kelvar/public/wirram/color.wirram": {
        "KvColor": (16, U, {"value": (8, None, 1)}),
        "KvColor4f": (24, U, {"r": (8, None, 1), "g": (12, None, 2), "b": (16, None, 3),
                              "a": (20, None, 4)}),
    },
    "kelvar/public/wirram/color_space_primaries.wirram": {
        "KvColorSpacePrimaries": (40, U, {"rX": (8, None, 1), "rY": (12, None, 2),
                                          "gX": (16, None, 3), "gY": (20, None, 4),
                                          "bX": (24, None, 5), "bY": (28, None, 6),
                                          "wX": (32, None, 7), "wY": (36, None, 8)}),
    },
    GFX + "hdr_metadata.wirram": {
        "DisplayColorSpaces": (40, U, {"color_spaces": (8, None, 1),
                                       "buffer_formats": (16, None, 2),
                                       "primaries": (24, None, 3),
                                       "sdr_max_luminance_nits": (32, None, 4),
                                       "hdr_max_luminance_relative": (36, None, 5)}),
        "ColorVolumeMetadata": (24, U, {"primaries": (8, None, 1),
                                        "luminance_max": (16, None, 2),
                                        "luminance_min": (20, None, 3)}),
        "HDRMetadata": (24, U, {"color_volume_metadata": (8, None, 1),
                                "max_content_light_level": (16, None, 2),
                                "max_frame_average_light_level": (20, None, 3)}),
        "HDRLuminanceRange": (24, U, {"max": (8, None, 1), "max_avg": (12, None, 2),
                                      "min": (16, None, 3)}),
    },
    GFX + "geometry.wirram": {
        "Point": (16, U, {"x": (8, None, 1), "y": (12, None, 2)}),
        "PointF": (16, U, {"x": (8, None, 1), "y": (12, None, 2)}),
        "Point3F": (24, U, {"x": (8, None, 1), "y": (12, None, 2), "z": (16, None, 3)}),
        "Size": (16, U, {"width": (8, None, 1), "height": (12, None, 2)}),
        "SizeF": (16, U, {"width": (8, None, 1), "height": (12, None, 2)}),
        "Rect": (24, U, {"x": (8, None, 1), "y": (12, None, 2),
                         "width": (16, None, 3), "height": (20, None, 4)}),
        "RectF": (24, U, {"x": (8, None, 1), "y": (12, None, 2),
                          "width": (16, None, 3), "height": (20, None, 4)}),
        "Insets": (24, U, {"top": (8, None, 1), "left": (12, None, 2),
                           "bottom": (16, None, 3), "right": (20, None, 4)}),
        "InsetsF": (24, U, {"top": (8, None, 1), "left": (12, None, 2),
                            "bottom": (16, None, 3), "right": (20, None, 4)}),
        "Vector2d": (16, U, {"x": (8, None, 1), "y": (12, None, 2)}),
        "Vector2dF": (16, U, {"x": (8, None, 1), "y": (12, None, 2)}),
        "Vector3dF": (24, U, {"x": (8, None, 1), "y": (12, None, 2), "z": (16, None, 3)}),
        "Vector4Double": (40, U, {"x": (8, None, 1), "y": (16, None, 2),
                                  "z": (24, None, 3), "w": (32, None, 4)}),
        "WidgetHandle": (16, U, {"widget": (8, None, 1)}),
    },
    GFX + "presentation_feedback.wirram": {
        "PresentationFeedback": (64, U, {
            "timestamp": (8, None, 1), "interval": (16, None, 2),
            "flags": (24, None, 3), "available_timestamp": (32, None, 4),
            "ready_timestamp": (40, None, 5), "latch_timestamp": (48, None, 6),
            "writes_done_timestamp": (56, None, 7)}),
        "SwapTimings": (24, U, {"swap_start": (8, None, 1), "swap_end": (16, None, 2)}),
    },
    GFX + "gpu_fence_handle.wirram": {
        "GpuFenceHandle": (16, U, {"native_handle": (8, None, 1)}),
    },
    GFX + "gpu_extra_info.wirram": {
        "SLANTFeature": (56, U, {"name": (8, None, 1), "category": (16, None, 2),
                                 "description": (24, None, 3), "bug": (32, None, 4),
                                 "status": (40, None, 5), "condition": (48, None, 6)}),
        "GpuExtraInfo": (16, U, {"slant_features": (8, None, 1)}),
    },
    GFX + "color_space.wirram": {
        "ColorSpace": (40, U, {"primaries": (8, None, 1), "transfer": (12, None, 2),
                               "matrix": (16, None, 3), "range": (20, None, 4),
                               "custom_primary_matrix": (24, None, 5),
                               "transfer_params": (32, None, 6)}),
    },
    GFX + "buffer_types.wirram": {
        "BufferUsageFormat": (16, U, {"usage": (8, None, 1), "format": (12, None, 2)}),
        "GpuMemoryBufferId": (16, U, {"id": (8, None, 1)}),
    },
    GFX + "native_handle_types.wirram": {
        "DXGIHandle": (32, U, {"buffer_handle": (8, None, 1), "token": (16, None, 2),
                               "shared_memory_handle": (24, None, 3)}),
        "DXGIHandleToken": (16, U, {"value": (8, None, 1)}),
    },
    GFX + "gpu_memory_buffer_handle.wirram": {
        "GpuMemoryBufferHandle": (40, U, {"id": (8, None, 1), "offset": (16, None, 2),
                                          "stride": (20, None, 3),
                                          "platform_handle": (24, None, 4)}),
    },
    GFX + "ca_layer_params.wirram": {
        "CALayerParams": (40, U, {"is_empty": (8, 0, 1), "content": (16, None, 2),
                                  "pixel_size": (32, None, 3), "scale_factor": (12, None, 4)}),
    },
    GFX + "dxgi_info.wirram": {
        "DXGIOutputDesc": (40, U, {"device_name": (8, None, 1), "hdr_enabled": (16, 0, 2),
                                   "primaries": (24, None, 3), "min_luminance": (20, None, 4),
                                   "max_luminance": (32, None, 5),
                                   "max_full_frame_luminance": (36, None, 6)}),
        "DXGIInfo": (16, U, {"output_descs": (8, None, 1)}),
    },
    GFX + "transform.wirram": {"Transform": (16, U, {"matrix": (8, None, 1)})},
    GFX + "mask_filter_info.wirram": {
        "RRectF": (56, U, {"type": (8, None, 1), "rect": (16, None, 2),
                           "upper_left": (24, None, 3), "upper_right": (32, None, 4),
                           "lower_right": (40, None, 5), "lower_left": (48, None, 6)}),
        "LinearGradientStep": (16, U, {"fraction": (8, None, 1), "alpha": (12, None, 2)}),
        "LinearGradient": (24, U, {"angle": (8, None, 1), "step_count": (10, None, 2),
                                   "steps": (16, None, 3)}),
        "MaskFilterInfo": (24, U, {"rounded_corner_bounds": (8, None, 1),
                                   "gradient_mask": (16, None, 2)}),
    },
    GFX + "selection_bound.wirram": {
        "SelectionBound": (48, U, {"type": (8, None, 1), "edge_start": (16, None, 2),
                                   "edge_end": (24, None, 3),
                                   "visible_edge_start": (32, None, 4),
                                   "visible_edge_end": (40, None, 5),
                                   "visible": (12, 0, 6)}),
    },
}
# (interface, method) -> (request record, reply record or None), each as
# (size, {parameter: (offset, bit, index)}).
METHODS = {
    "compositing.wirram": {
        ("CompositorFrameSink", "SetNeedsBeginFrame"):
            ((16, {"needs_begin_frame": (8, 0, 1)}), None),
        ("CompositorFrameSink", "SetWantsAnimateOnlyBeginFrames"):
            ((8, {}), None),
        ("CompositorFrameSink", "SubmitCompositorFrame"):
            ((40, {"local_surface_id": (8, None, 1), "frame": (16, None, 2),
                   "hit_test_region_list": (24, None, 3),
                   "submit_time": (32, None, 4)}), None),
        ("CompositorFrameSink", "SubmitCompositorFrameSync"):
            ((40, {"local_surface_id": (8, None, 1), "frame": (16, None, 2),
                   "hit_test_region_list": (24, None, 3),
                   "submit_time": (32, None, 4)}),
             (16, {"resources": (8, None, 1)})),
        ("CompositorFrameSink", "DidNotProduceFrame"):
            ((16, {"ack": (8, None, 1)}), None),
        ("CompositorFrameSink", "DidAllocateSharedBitmap"):
            ((24, {"region": (8, None, 1), "id": (16, None, 2)}), None),
        ("CompositorFrameSink", "DidDeleteSharedBitmap"):
            ((16, {"id": (8, None, 1)}), None),
        ("CompositorFrameSink", "InitializeCompositorFrameSinkType"):
            ((16, {"type": (8, None, 1)}), None),
        ("CompositorFrameSinkClient", "OnBeginFrame"):
            ((24, {"args": (8, None, 1), "details": (16, None, 2)}), None),
        ("CompositorFrameSinkClient", "OnBeginFramePausedChanged"):
            ((16, {"paused": (8, 0, 1)}), None),
        ("CompositorFrameSinkClient",
         "OnCompositorFrameTransitionDirectiveProcessed"):
            ((16, {"sequence_id": (8, None, 1)}), None),
        ("FrameSinkBundle", "InitializeCompositorFrameSinkType"):
            ((16, {"sink_id": (8, None, 1), "type": (12, None, 2)}), None),
        ("FrameSinkBundle", "SetNeedsBeginFrame"):
            ((16, {"sink_id": (8, None, 1),
                   "needs_begin_frame": (12, 0, 2)}), None),
        ("FrameSinkBundle", "Submit"):
            ((16, {"submissions": (8, None, 1)}), None),
        ("FrameSinkBundle", "DidAllocateSharedBitmap"):
            ((32, {"sink_id": (8, None, 1), "region": (16, None, 2),
                   "id": (24, None, 3)}), None),
        ("FrameSinkBundleClient", "FlushNotifications"):
            ((32, {"acks": (8, None, 1), "begin_frames": (16, None, 2),
                   "reclaimed_resources": (24, None, 3)}), None),
        ("FrameSinkBundleClient",
         "OnCompositorFrameTransitionDirectiveProcessed"):
            ((16, {"sink_id": (8, None, 1), "sequence_id": (12, None, 2)}),
             None),
    },
    "frame_sink_manager.wirram": {
        ("FrameSinkManager", "RegisterFrameSinkId"):
            ((24, {"frame_sink_id": (8, None, 1),
                   "report_first_activation": (16, 0, 2)}), None),
        ("FrameSinkManager", "SetFrameSinkDebugLabel"):
            ((24, {"frame_sink_id": (8, None, 1),
                   "debug_label": (16, None, 2)}), None),
        ("FrameSinkManager", "CreateFrameSinkBundle"):
            ((32, {"bundle_id": (8, None, 1), "receiver": (16, None, 2),
                   "client": (20, None, 3)}), None),
        ("FrameSinkManager", "CreateCompositorFrameSink"):
            ((40, {"frame_sink_id": (8, None, 1), "bundle_id": (16, None, 2),
                   "receiver": (24, None, 3), "client": (28, None, 4)}), None),
        ("FrameSinkManager", "DestroyCompositorFrameSink"):
            ((16, {"frame_sink_id": (8, None, 1)}), (8, {})),
        ("FrameSinkManager", "Throttle"):
            ((24, {"frame_sink_ids": (8, None, 1), "interval": (16, None, 2)}),
             None),
        ("FrameSinkManager", "StopThrottlingAllFrameSinks"): ((8, {}), None),
        ("FrameSinkManager", "CacheBackBuffer"):
            ((24, {"cache_id": (8, None, 1),
                   "root_frame_sink_id": (16, None, 2)}), None),
        ("FrameSinkManager", "EvictBackBuffer"):
            ((16, {"cache_id": (8, None, 1)}), (8, {})),
        ("FrameSinkManager", "StopFrameCountingForTest"):
            ((8, {}), (16, {"data": (8, None, 1)})),
        ("FrameSinkManagerClient", "OnFrameTokenChanged"):
            ((32, {"frame_sink_id": (8, None, 1), "frame_token": (16, None, 2),
                   "token_change_time": (24, None, 3)}), None),
    },
    "gpu_service.wirram": {
        ("GpuService", "EstablishGpuChannel"):
            ((24, {"client_id": (8, None, 1), "client_tag": (16, None, 2),
                   "channel_flag": (12, 0, 3)}),
             (32, {"channel_handle": (8, None, 1), "gpu_info": (16, None, 2),
                   "gpu_feature_info": (24, None, 3)})),
        ("GpuService", "SetChannelClientPid"):
            ((24, {"client_id": (8, None, 1), "client_pid": (16, None, 2)}),
             None),
        ("GpuService", "SetChannelDiskCacheHandle"):
            ((32, {"client_id": (8, None, 1), "cache_handle": (16, None, 2)}),
             None),
        ("GpuService", "OnDiskCacheHandleDestoyed"):
            ((24, {"cache_handle": (8, None, 1)}), None),
        ("GpuService", "RegisterDCOMPSurfaceHandle"):
            ((16, {"surface_handle": (8, None, 1)}),
             (16, {"token": (8, None, 1)})),
        ("GpuService", "CreateGpuMemoryBuffer"):
            ((48, {"id": (8, None, 1), "size": (16, None, 2),
                   "format": (24, None, 3), "usage": (28, None, 4),
                   "client_id": (32, None, 5), "surface_handle": (40, None, 6)}),
             (16, {"buffer_handle": (8, None, 1)})),
        ("GpuService", "DestroyGpuMemoryBuffer"):
            ((32, {"id": (8, None, 1), "client_id": (16, None, 2),
                   "sync_token": (24, None, 3)}), None),
        ("GpuService", "CopyGpuMemoryBuffer"):
            ((24, {"buffer_handle": (8, None, 1),
                   "shared_memory": (16, None, 2)}),
             (16, {"success": (8, 0, 1)})),
        ("GpuService", "GetPeakMemoryUsage"):
            ((16, {"sequence_number": (8, None, 1)}),
             (24, {"peak_memory": (8, None, 1),
                   "peak_memory_per_source": (16, None, 2)})),
        ("GpuService", "LoadedBlob"):
            ((40, {"cache_handle": (8, None, 1), "key": (24, None, 2),
                   "data": (32, None, 3)}), None),
    },
    "media_session.wirram": {
        ("AudioFocusManager", "RequestAudioFocus"):
            ((32, {"client": (8, None, 1), "session": (12, None, 2),
                   "session_info": (24, None, 3), "type": (20, None, 4)}),
             (16, {"request_id": (8, None, 1)})),
        ("AudioFocusManager", "RequestGroupedAudioFocus"):
            ((48, {"request_id": (8, None, 1), "client": (16, None, 2),
                   "session": (20, None, 3), "session_info": (32, None, 4),
                   "type": (28, None, 5), "group_id": (40, None, 6)}),
             (16, {"success": (8, 0, 1)})),
        ("AudioFocusManager", "Method4"):
            ((24, {"request_id": (8, None, 1), "name": (16, None, 2)}), None),
        ("AudioFocusManager", "Method6"):
            ((24, {"request_id": (8, None, 1), "observer": (16, None, 2)}),
             None),
        ("AudioFocusRequestClient", "RequestAudioFocus"):
            ((24, {"session_info": (8, None, 1), "type": (16, None, 2)}),
             (8, {})),
    },
}


# Parameter records of the system's own interfaces, as METHODS.
SYSTEM_METHODS = {
    ZELL + "texture_releaser.wirram": {
        ("TextureReleaser", "Release"):
            ((24, {"sync_token": (8, None, 1), "is_lost": (16, 0, 2)}), None),
    },
    ZELL + "video_detector_observer.wirram": {
        ("VideoDetectorObserver", "OnVideoActivityStarted"): ((8, {}), None),
        ("VideoDetectorObserver", "OnVideoActivityEnded"): ((8, {}), None),
    },
    ZELL + "copy_output_request.wirram": {
        ("CopyOutputResultSender", "SendResult"): ((16, {"result": (8, None, 1)}), None),
    },
    "services/zell/public/wirram/hit_test/input_target_client.wirram": {
        ("InputTargetClient", "FrameSinkIdAt"):
            ((24, {"point": (8, None, 1), "trace_id": (16, None, 2)}),
             (24, {"id": (8, None, 1), "local_point": (16, None, 2)})),
    },
    ZELL + "compositor_frame_sink.wirram": {
        ("CompositorFrameSink", "SetNeedsBeginFrame"):
            ((16, {"needs_begin_frame": (8, 0, 1)}), None),
        ("CompositorFrameSink", "SetWantsAnimateOnlyBeginFrames"): ((8, {}), None),
        ("CompositorFrameSink", "SubmitCompositorFrame"):
            ((40, {"local_surface_id": (8, None, 1), "frame": (16, None, 2),
                   "hit_test_region_list": (24, None, 3), "submit_time": (32, None, 4)}), None),
        ("CompositorFrameSink", "SubmitCompositorFrameSync"):
            ((40, {"local_surface_id": (8, None, 1), "frame": (16, None, 2),
                   "hit_test_region_list": (24, None, 3), "submit_time": (32, None, 4)}),
             (16, {"resources": (8, None, 1)})),
        ("CompositorFrameSink", "DidNotProduceFrame"): ((16, {"ack": (8, None, 1)}), None),
        ("CompositorFrameSink", "DidAllocateSharedBitmap"):
            ((24, {"region": (8, None, 1), "id": (16, None, 2)}), None),
        ("CompositorFrameSink", "DidDeleteSharedBitmap"): ((16, {"id": (8, None, 1)}), None),
        ("CompositorFrameSink", "InitializeCompositorFrameSinkType"):
            ((16, {"type": (8, None, 1)}), None),
        ("CompositorFrameSinkClient", "DidReceiveCompositorFrameAck"):
            ((16, {"resources": (8, None, 1)}), None),
        ("CompositorFrameSinkClient", "OnBeginFrame"):
            ((24, {"args": (8, None, 1), "details": (16, None, 2)}), None),
        ("CompositorFrameSinkClient", "OnBeginFramePausedChanged"):
            ((16, {"paused": (8, 0, 1)}), None),
        ("CompositorFrameSinkClient", "ReclaimResources"):
            ((16, {"resources": (8, None, 1)}), None),
        ("CompositorFrameSinkClient", "OnCompositorFrameTransitionDirectiveProcessed"):
            ((16, {"sequence_id": (8, None, 1)}), None),
    },
    ZELL + "frame_sink_bundle.wirram": {
        ("FrameSinkBundle", "InitializeCompositorFrameSinkType"):
            ((16, {"sink_id": (8, None, 1), "type": (12, None, 2)}), None),
        ("FrameSinkBundle", "SetNeedsBeginFrame"):
            ((16, {"sink_id": (8, None, 1), "needs_begin_frame": (12, 0, 2)}), None),
        ("FrameSinkBundle", "Submit"): ((16, {"submissions": (8, None, 1)}), None),
        ("FrameSinkBundle", "DidAllocateSharedBitmap"):
            ((32, {"sink_id": (8, None, 1), "region": (16, None, 2), "id": (24, None, 3)}), None),
        ("FrameSinkBundleClient", "FlushNotifications"):
            ((32, {"acks": (8, None, 1), "begin_frames": (16, None, 2),
                   "reclaimed_resources": (24, None, 3)}), None),
        ("FrameSinkBundleClient", "OnBeginFramePausedChanged"):
            ((16, {"sink_id": (8, None, 1), "paused": (12, 0, 2)}), None),
        ("FrameSinkBundleClient", "OnCompositorFrameTransitionDirectiveProcessed"):
            ((16, {"sink_id": (8, None, 1), "sequence_id": (12, None, 2)}), None),
    },
    ZELL + "compositing_mode_watcher.wirram": {
        ("CompositingModeWatcher", "OnCompositingModeChanged"): ((8, {}), None),
        ("CompositingModeReporter", "RegisterWatcher"): ((16, {"watcher": (8, None, 1)}), None),
    },
    GFX + "delegated_ink.wirram": {
        ("DelegatedInkPointRenderer", "StoreDelegatedInkPoint"):
            ((16, {"point": (8, None, 1)}), None),
        ("DelegatedInkPointRenderer", "ResetPrediction"): ((8, {}), None),
    },
}


def _versions(record):
    return record.versions if record.versioned else U


def f(offset, index, bit=None):
    """A field entry of the tables: (offset, bit or None, 1-based index)."""
    return (offset, bit, index)


def m(size, fields=None):
    """A method record entry: (byte size, {field: entry})."""
    return (size, fields or {})


class LayoutManifestTest(unittest.TestCase):
    maxDiff = None

    def module(self, name):
        return load(os.path.join(MANIFEST, name), [MANIFEST])

    def check_record(self, where, record, size, versions, fields):
        self.assertEqual(record.size, size, where)
        self.assertEqual(_versions(record), versions, where)
        got = {f.name: (f.offset, f.bit, f.field.index) for f in record.fields}
        self.assertEqual({k: got.get(k) for k in fields}, fields, where)

    def test_struct_records(self):
        tables = [(self.module(f), t) for f, t in STRUCTS.items()]
        tables += [(load(os.path.join(BASE, f), [ROOT]), t) for f, t in BASE_STRUCTS.items()]
        tables += [(load(os.path.join(ROOT, f), [ROOT]), t) for f, t in SOURCE_STRUCTS.items()]
        tables += [(load(os.path.join(ROOT, f), [ROOT]), t) for f, t in SYSTEM_STRUCTS.items()]
        self.check_struct_tables(tables)

    def check_struct_tables(self, tables):
        """Each (module, {name: (size, versions, fields)}) against the layouts."""
        for module, table in tables:
            structs = {s.name: s for s in module.structs}
            for name, (size, versions, fields) in table.items():
                with self.subTest(record=name):
                    self.check_record(name, layout.struct_layout(structs[name]),
                                      size, versions, fields)

    def check_method_tables(self, tables, reply_flags=False):
        """Each (module, {(interface, method): (request, reply)}); with
        |reply_flags|, a method with a reply also has request flag 1."""
        for module, table in tables:
            interfaces = {i.name: i for i in module.interfaces}
            for (iname, mname), (request, reply) in table.items():
                method = next(m for m in interfaces[iname].methods
                              if m.name == mname)
                with self.subTest(method="%s.%s" % (iname, mname)):
                    self.check_record(method.params_record_name,
                                      layout.params_layout(method),
                                      request[0], U, request[1])
                    response = layout.response_layout(method)
                    if reply is None:
                        self.assertIsNone(response)
                        if reply_flags:
                            self.assertEqual(method.request_flags, 0)
                    else:
                        self.check_record(method.response_record_name,
                                          response, reply[0], U, reply[1])
                        if reply_flags:
                            self.assertEqual(method.request_flags, 1)

    def check_union_tags(self, cases):
        """Each (path below the root, union, member names in tag order)."""
        for path, name, members in cases:
            with self.subTest(union=name):
                unions = {u.name: u for u in load(os.path.join(ROOT, path), [ROOT]).unions}
                self.assertEqual([(x.name, x.tag) for x in unions[name].members],
                                 [(n, i) for i, n in enumerate(members)])

    def test_method_records(self):
        tables = [(self.module(f), t) for f, t in METHODS.items()]
        tables += [(load(os.path.join(ROOT, f), [ROOT]), t) for f, t in SOURCE_METHODS.items()]
        tables += [(load(os.path.join(ROOT, f), [ROOT]), t) for f, t in SYSTEM_METHODS.items()]
        self.check_method_tables(tables)

    def test_unions_are_sixteen_bytes_with_tags_in_declaration_order(self):
        module = self.module("compositing.wirram")
        unions = {u.name: u for u in module.unions}
        self.assertEqual(
            [(m.name, m.tag, layout.union_member_encoding(m.type)[2])
             for m in unions["SharedImageFormat"].members],
            [("resource_format", 0, "enum"),
             ("multiplanar_format", 1, "pointer")])
        self.assertEqual(
            [(m.name, m.tag, m.index) for m in
             unions["BundledFrameSubmissionData"].members],
            [("frame", 0, 1), ("did_not_produce_frame", 1, 2),
             ("did_delete_shared_bitmap", 2, 3)])
        # A union member that is itself a union is held out of line.
        foundation = self.module("foundation.wirram")
        value = next(u for u in foundation.unions if u.name == "Value")
        list_member = value.members[-1]
        self.assertEqual(layout.element_width(list_member.type.element), 16)

    def test_structured_header_item_tags_are_type_numbers(self):
        module = load(os.path.join(ROOT, "services/network/public/wirram/structured_headers.wirram"),
                      [ROOT])
        item = next(u for u in module.unions if u.name == "StructuredHeadersItem")
        self.assertEqual(
            [(m.name, m.tag, m.index, layout.union_member_encoding(m.type)[2])
             for m in item.members],
            [("null_value", 0, 1, "value"), ("integer_value", 1, 2, "value"),
             ("decimal_value", 2, 3, "value"), ("string_value", 3, 4, "pointer"),
             ("token_value", 4, 5, "pointer"), ("byte_sequence_value", 5, 6, "pointer"),
             ("boolean_value", 6, 7, "bit")])

    def test_sync_and_ordinal_metadata(self):
        fsm = {i.name: i for i in self.module("frame_sink_manager.wirram")
               .interfaces}["FrameSinkManager"]
        flags = {m.name: (m.request_flags, m.sync_request_flags)
                 for m in fsm.methods if m.has_reply}
        self.assertEqual(flags, {"DestroyCompositorFrameSink": (1, 13),
                                 "EvictBackBuffer": (1, 5),
                                 "StopFrameCountingForTest": (1, None)})
        self.assertEqual(len(fsm.methods), 21)
        self.assertEqual([m.name for m in fsm.sync_methods],
                         ["DestroyCompositorFrameSink", "EvictBackBuffer"])

        sink = {i.name: i for i in self.module("compositing.wirram")
                .interfaces}
        self.assertEqual({m.name: m.creation_flags for m in
                          sink["CompositorFrameSink"].methods
                          if m.creation_flags is not None},
                         {"SubmitCompositorFrame": 1})

        focus = {i.name: i for i in self.module("media_session.wirram")
                 .interfaces}["AudioFocusManager"]
        self.assertTrue(focus.ordinal_message_names)
        self.assertEqual([(m.index, m.ordinal, m.message_name)
                          for m in focus.methods],
                         [(0, 0, 0), (1, 4, 4), (2, 1, 1), (3, 2, 2),
                          (4, 6, 6), (5, 5, 5), (6, 7, 7), (7, 8, 8),
                          (8, 9, 9)])
        self.assertIsNone(focus.method_for_ordinal(3))

    def test_network_header_union_tags(self):
        self.check_union_tags([
            ("services/network/public/wirram/no_vary_search.wirram", "SearchParamsVariance",
             ["no_vary_params", "vary_params"]),
            ("services/network/public/wirram/timing_allow_origin.wirram", "TimingAllowOrigin",
             ["serialized_origins", "all"]),
        ])

    def test_network_union_tags(self):
        self.check_union_tags([
            ("services/network/public/wirram/content_security_policy.wirram",
             "AllowCSPFromHeaderValue", ["allow_star", "origin", "error_message"]),
        ])


if __name__ == "__main__":
    unittest.main()

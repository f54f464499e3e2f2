"""Computed layouts of the URL request, data-pipe getter, trust-token and
load timing modules against the offset tables of their descriptions.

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
NET = "services/network/public/wirram/"


def f(offset, index, bit=None):
    return (offset, bit, index)


def m(size, fields=None):
    return (size, fields or {})


URL_REQUEST_FIELDS = [
    ("method", 8, None), ("url", 16, None), ("site_for_cookies", 24, None),
    ("update_first_party_url_on_redirect", 32, 0), ("request_initiator", 40, None),
    ("navigation_redirect_chain", 48, None), ("isolated_world_origin", 56, None),
    ("referrer", 64, None), ("referrer_policy", 36, None), ("headers", 72, None),
    ("cors_exempt_headers", 80, None), ("load_flags", 88, None), ("resource_type", 92, None),
    ("priority", 96, None), ("cors_preflight_policy", 100, None),
    ("originated_from_service_worker", 32, 1), ("skip_service_worker", 32, 2),
    ("corb_detachable", 32, 3), ("mode", 104, None), ("credentials_mode", 108, None),
    ("redirect_mode", 112, None), ("fetch_integrity", 120, None), ("destination", 116, None),
    ("request_body", 128, None), ("keepalive", 32, 4), ("browsing_topics", 32, 5),
    ("has_user_gesture", 32, 6), ("enable_load_timing", 32, 7),
    ("enable_upload_progress", 33, 0), ("do_not_prompt_for_login", 33, 1),
    ("is_outermost_main_frame", 33, 2), ("transition_type", 136, None),
    ("previews_state", 140, None), ("upgrade_if_insecure", 33, 3), ("is_revalidating", 33, 4),
    ("throttling_profile_id", 144, None), ("fetch_window_id", 152, None),
    ("devtools_request_id", 160, None), ("devtools_stack_id", 168, None),
    ("is_fetch_like_api", 33, 5), ("is_favicon", 33, 6), ("original_destination", 176, None),
    ("trusted_params", 184, None), ("recursive_prefetch_token", 192, None),
    ("trust_token_params", 200, None), ("web_bundle_token_params", 208, None),
    ("devtools_accepted_stream_types", 216, None), ("net_log_create_info", 224, None),
    ("net_log_reference_info", 232, None), ("target_ip_address_space", 180, None),
]

STRUCTS = {
    NET + "url_request.wirram": {
        "URLRequest": (240, U, {name: f(off, i + 1, bit)
                                for i, (name, off, bit) in enumerate(URL_REQUEST_FIELDS)}),
        "TrustedUrlRequestParams": (64, U, {
            "isolation_info": f(8, 1), "disable_secure_dns": f(16, 2, 0),
            "has_user_activation": f(16, 3, 1), "allow_cookies_from_browser": f(16, 4, 2),
            "cookie_observer": f(20, 5), "url_loader_network_observer": f(28, 6),
            "devtools_observer": f(36, 7), "client_security_state": f(48, 8),
            "accept_ch_frame_observer": f(56, 9)}),
        "WebBundleTokenParams": (40, U, {"bundle_url": f(8, 1), "token": f(16, 2),
                                         "web_bundle_handle": f(24, 3),
                                         "render_process_id": f(32, 4)}),
        "NetLogSource": (24, U, {"source_type": f(8, 1), "source_id": f(12, 2),
                                 "start_time": f(16, 3)}),
        "URLRequestBody": (32, U, {"elements": f(8, 1), "identifier": f(16, 2),
                                   "contains_sensitive_info": f(24, 3, 0),
                                   "allow_http1_for_streaming_upload": f(24, 4, 1)}),
        "DataElementBytes": (24, U, {"data": f(8, 1)}),
        "DataElementFile": (40, U, {"path": f(8, 1), "offset": f(16, 2), "length": f(24, 3),
                                    "expected_modification_time": f(32, 4)}),
        "DataElementDataPipe": (16, U, {"data_pipe_getter": f(8, 1)}),
        "DataElementChunkedDataPipe": (24, U, {"data_pipe_getter": f(8, 1),
                                               "read_only_once": f(16, 2, 0)}),
    },
    NET + "trust_tokens.wirram": {
        "TrustTokenParams": (64, U, {
            "type": f(8, 1), "refresh_policy": f(12, 2), "custom_key_commitment": f(16, 3),
            "custom_issuer": f(24, 4), "sign_request_data": f(32, 5),
            "include_timestamp_header": f(36, 6, 0), "issuers": f(40, 7),
            "additional_signed_headers": f(48, 8),
            "possibly_unsafe_additional_signing_data": f(56, 9)}),
        "HasTrustTokensResult": (16, U, {"status": f(8, 1), "has_trust_tokens": f(12, 2, 0)}),
        "HasRedemptionRecordResult": (16, U, {"status": f(8, 1),
                                              "has_redemption_record": f(12, 2, 0)}),
        "TrustTokenVerificationKey": (24, U, {"body": f(8, 1), "expiry": f(16, 2)}),
        "TrustTokenKeyCommitmentResult": (40, U, {
            "protocol_version": f(8, 1), "id": f(12, 2), "batch_size": f(16, 3),
            "keys": f(24, 4), "request_issuance_locally_on": f(32, 5),
            "unavailable_local_operation_fallback": f(20, 6)}),
        "FulfillTrustTokenIssuanceRequest": (24, U, {"issuer": f(8, 1), "request": f(16, 2)}),
        "FulfillTrustTokenIssuanceAnswer": (24, U, {"status": f(8, 1), "response": f(16, 2)}),
        "TrustTokenOperationResult": (40, U, {
            "type": f(8, 1), "status": f(12, 2), "issuer": f(16, 3),
            "top_level_origin": f(24, 4), "issued_token_count": f(32, 5)}),
        "StoredTrustTokensForIssuer": (24, U, {"issuer": f(8, 1), "count": f(16, 2)}),
    },
    NET + "load_timing_info.wirram": {
        "LoadTimingInfoConnectTiming": (56, U, {name: f(8 + 8 * i, i + 1) for i, name in enumerate(
            ["domain_lookup_start", "domain_lookup_end", "connect_start", "connect_end",
             "ssl_start", "ssl_end"])}),
        "LoadTimingInfo": (152, U, dict(
            {"socket_reused": f(8, 1, 0), "socket_log_id": f(12, 2)},
            **{name: f(16 + 8 * i, i + 3) for i, name in enumerate(
                ["request_start_time", "request_start", "proxy_resolve_start",
                 "proxy_resolve_end", "connect_timing", "send_start", "send_end",
                 "receive_headers_start", "receive_headers_end",
                 "receive_non_informational_headers_start", "first_early_hints_time",
                 "push_start", "push_end", "service_worker_start_time",
                 "service_worker_ready_time", "service_worker_fetch_start",
                 "service_worker_respond_with_settled"])})),
    },
    NET + "trust_token_access_observer.wirram": {
        "TrustTokenAccessDetails": (24, U, {"origin": f(8, 1), "blocked": f(16, 2, 0)}),
    },
}

METHODS = {
    NET + "chunked_data_pipe_getter.wirram": {
        ("ChunkedDataPipeGetter", "GetSize"): (m(8), m(24, {"status": f(8, 1), "size": f(16, 2)})),
        ("ChunkedDataPipeGetter", "WriteToPipe"): (m(16, {"pipe": f(8, 1)}), None),
    },
    NET + "data_pipe_getter.wirram": {
        ("DataPipeGetter", "Read"): (m(16, {"pipe": f(8, 1)}),
                                     m(24, {"status": f(8, 1), "size": f(16, 2)})),
        ("DataPipeGetter", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
    },
    NET + "web_bundle_handle.wirram": {
        ("WebBundleHandle", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
        ("WebBundleHandle", "OnWebBundleError"): (m(24, {"type": f(8, 1), "message": f(16, 2)}),
                                                  None),
        ("WebBundleHandle", "OnWebBundleLoadFinished"): (m(16, {"success": f(8, 1, 0)}), None),
    },
    NET + "trust_tokens.wirram": {
        ("TrustTokenQueryAnswerer", "HasTrustTokens"): (m(16, {"issuer": f(8, 1)}),
                                                        m(16, {"result": f(8, 1)})),
        ("TrustTokenQueryAnswerer", "HasRedemptionRecord"): (m(16, {"issuer": f(8, 1)}),
                                                             m(16, {"result": f(8, 1)})),
    },
    NET + "trust_token_access_observer.wirram": {
        ("TrustTokenAccessObserver", "OnTrustTokenAccess"): (m(16, {"details": f(8, 1)}), None),
        ("TrustTokenAccessObserver", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
    },
}

UNIONS = [
    (NET + "url_request.wirram", "DataElement",
     ["bytes", "file", "data_pipe", "chunked_data_pipe"]),
]


class NetUrlLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    def test_struct_records(self):
        self.check_struct_tables([(load(os.path.join(ROOT, path), [ROOT]), t)
                                  for path, t in STRUCTS.items()])

    def test_method_records_and_flags(self):
        self.check_method_tables([(load(os.path.join(ROOT, path), [ROOT]), t)
                                  for path, t in METHODS.items()], reply_flags=True)

    def test_union_tags(self):
        self.check_union_tags(UNIONS)


if __name__ == "__main__":
    unittest.main()

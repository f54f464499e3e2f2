"""Computed layouts of the URL request and response, URL loader, data-pipe
getter, trust-token, proxy resolver, web transport, WebSocket, load
observer, devtools observer and embedder policy reporter modules
against the offset tables of their descriptions.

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
NET = "services/network/public/wirram/"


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

RESPONSE_HEAD_FIELDS = [
    ("request_time", 8, None), ("response_time", 16, None), ("headers", 24, None),
    ("mime_type", 32, None), ("charset", 40, None), ("ct_policy_compliance", 48, None),
    ("content_length", 56, None), ("encoded_data_length", 64, None),
    ("encoded_body_length", 72, None), ("network_accessed", 52, 0), ("load_timing", 80, None),
    ("emitted_extra_info", 52, 1), ("was_fetched_via_spdy", 52, 2),
    ("was_alpn_negotiated", 52, 3), ("was_alternate_protocol_available", 52, 4),
    ("connection_info", 88, None), ("alpn_negotiated_protocol", 96, None),
    ("alternate_protocol_usage", 92, None), ("remote_endpoint", 104, None),
    ("client_address_space", 112, None), ("response_address_space", 116, None),
    ("is_validated", 52, 5), ("was_fetched_via_cache", 52, 6),
    ("navigation_delivery_type", 120, None), ("proxy_server", 128, None),
    ("was_fetched_via_service_worker", 52, 7), ("service_worker_response_source", 124, None),
    ("url_list_via_service_worker", 136, None), ("response_type", 144, None),
    ("padding", 152, None), ("cache_storage_cache_name", 160, None), ("cert_status", 148, None),
    ("ssl_info", 168, None), ("cors_exposed_header_names", 176, None),
    ("did_service_worker_navigation_preload", 53, 0), ("should_report_corb_blocking", 53, 1),
    ("async_revalidation_requested", 53, 2), ("did_mime_sniff", 53, 3),
    ("is_signed_exchange_inner_response", 53, 4), ("was_in_prefetch_cache", 53, 5),
    ("was_cookie_in_request", 53, 6), ("intercepted_by_plugin", 53, 7),
    ("is_legacy_tls_version", 54, 0), ("has_range_requested", 54, 1),
    ("timing_allow_passed", 54, 2), ("auth_challenge_info", 184, None),
    ("request_start", 192, None), ("response_start", 200, None), ("parsed_headers", 208, None),
    ("recursive_prefetch_token", 216, None), ("dns_aliases", 224, None),
    ("web_bundle_url", 232, None), ("has_authorization_covered_by_wildcard_on_preflight", 54, 3),
    ("request_include_credentials", 54, 4),
]


def table(fields):
    return {name: f(off, i + 1, bit) for i, (name, off, bit) in enumerate(fields)}


STRUCTS = {
    "tressle/public/wirram/tokens.wirram": {
        name: (16, U, {"value": f(8, 1)}) for name in [
            "DocumentToken", "LocalFrameToken", "RemoteFrameToken", "DedicatedWorkerToken",
            "ServiceWorkerToken", "SharedWorkerToken", "AnimationWorkletToken",
            "AudioWorkletToken", "LayoutWorkletToken", "PaintWorkletToken", "ShadowRealmToken",
            "AttributionSrcToken", "ClipboardSequenceNumberToken", "PortalToken",
            "TasqContextToken"]},
    NET + "url_request.wirram": {
        "URLRequest": (240, U, table(URL_REQUEST_FIELDS)),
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
    NET + "url_response_head.wirram": {
        "URLResponseHead": (240, U, table(RESPONSE_HEAD_FIELDS)),
    },
    NET + "parsed_headers.wirram": {
        "ParsedHeaders": (136, U, table([
            ("content_security_policy", 8, None), ("allow_csp_from", 16, None),
            ("cross_origin_embedder_policy", 32, None), ("cross_origin_opener_policy", 40, None),
            ("origin_agent_cluster", 48, None), ("accept_ch", 56, None), ("critical_ch", 64, None),
            ("xfo", 52, None), ("link_headers", 72, None), ("timing_allow_origin", 80, None),
            ("supports_loading_mode", 96, None), ("reporting_endpoints", 104, None),
            ("variants_headers", 112, None), ("content_language", 120, None),
            ("no_vary_search", 128, None)])),
    },
    NET + "link_header.wirram": {
        "LinkHeader": (40, U, {"href": f(8, 1), "rel": f(16, 2), "as": f(20, 3),
                               "cross_origin": f(24, 4), "mime_type": f(32, 5)}),
    },
    NET + "early_hints.wirram": {
        "EarlyHints": (24, U, {"headers": f(8, 1), "referrer_policy": f(16, 2),
                               "ip_address_space": f(20, 3)}),
    },
    NET + "url_loader_completion_status.wirram": {
        "BlockedByResponseReasonWrapper": (16, U, {"reason": f(8, 1)}),
        "URLLoaderCompletionStatus": (96, U, table([
            ("error_code", 8, None), ("extended_error_code", 12, None),
            ("exists_in_cache", 16, 0), ("exists_in_memory_cache", 16, 1),
            ("completion_time", 24, None), ("encoded_data_length", 32, None),
            ("encoded_body_length", 40, None), ("decoded_body_length", 48, None),
            ("cors_error_status", 56, None), ("trust_token_operation_status", 20, None),
            ("ssl_info", 64, None), ("blocked_by_response_reason", 72, None),
            ("should_report_corb_blocking", 16, 2), ("proxy_server", 80, None),
            ("resolve_error_info", 88, None), ("should_collapse_initiator", 16, 3),
            ("pervasive_payload_requested", 16, 4)])),
    },
    NET + "url_loader.wirram": {
        "URLLoaderEndpoints": (24, U, {"url_loader": f(8, 1), "url_loader_client": f(16, 2)}),
    },
    NET + "proxy_resolver.wirram": {
        "ProxyServer": (24, U, {"scheme": f(8, 1), "host": f(16, 2), "port": f(12, 3)}),
        "ProxyInfo": (16, U, {"proxy_servers": f(8, 1)}),
    },
    NET + "web_transport.wirram": {
        "WebTransportError": (32, U, {"net_error": f(8, 1), "quic_error": f(12, 2),
                                      "details": f(16, 3), "safe_to_report_details": f(24, 4, 0)}),
        "WebTransportCertificateFingerprint": (24, U, {"algorithm": f(8, 1),
                                                       "fingerprint": f(16, 2)}),
        "WebTransportCloseInfo": (24, U, {"code": f(8, 1), "reason": f(16, 2)}),
    },
    NET + "websocket.wirram": {
        "HttpHeader": (24, U, {"name": f(8, 1), "value": f(16, 2)}),
        "WebSocketHandshakeRequest": (32, U, {"url": f(8, 1), "headers": f(16, 2),
                                              "headers_text": f(24, 3)}),
        "WebSocketHandshakeResponse": (80, U, table([
            ("url", 8, None), ("http_version", 16, None), ("status_code", 24, None),
            ("status_text", 32, None), ("remote_endpoint", 40, None), ("headers", 48, None),
            ("headers_text", 56, None), ("selected_protocol", 64, None),
            ("extensions", 72, None)])),
    },
    NET + "url_loader_network_service_observer.wirram": {
        "LoadInfo": (56, U, table([
            ("timestamp", 8, None), ("host", 16, None), ("load_state", 24, None),
            ("state_param", 32, None), ("upload_position", 40, None), ("upload_size", 48, None)])),
    },
    NET + "devtools_observer.wirram": {
        "URLRequestDevToolsInfo": (48, U, table([
            ("method", 8, None), ("url", 16, None), ("priority", 24, None),
            ("referrer_policy", 28, None), ("trust_token_params", 32, None),
            ("has_user_gesture", 40, 0), ("resource_type", 44, None)])),
        "URLResponseHeadDevToolsInfo": (96, U, table([
            ("response_time", 8, None), ("headers", 16, None), ("mime_type", 24, None),
            ("load_timing", 32, None), ("cert_status", 40, None),
            ("encoded_data_length", 48, None), ("was_in_prefetch_cache", 44, 0),
            ("was_fetched_via_service_worker", 44, 1), ("cache_storage_cache_name", 56, None),
            ("alpn_negotiated_protocol", 64, None), ("alternate_protocol_usage", 72, None),
            ("was_fetched_via_spdy", 44, 2), ("service_worker_response_source", 76, None),
            ("ssl_info", 80, None), ("remote_endpoint", 88, None),
            ("emitted_extra_info", 44, 3)])),
        "CookiePartitionPresence": (16, U, {"site_has_cookie_in_other_partition": f(8, 1, 0)}),
    },
    NET + "http_raw_headers.wirram": {
        "HttpRawHeaderPair": (24, U, {"key": f(8, 1), "value": f(16, 2)}),
    },
    NET + "http_request_headers.wirram": {
        "HttpRequestHeaderKeyValuePair": (24, U, {"key": f(8, 1), "value": f(16, 2)}),
        "HttpRequestHeaders": (16, U, {"headers": f(8, 1)}),
    },
    NET + "proxy_config.wirram": {
        "ProxyBypassRules": (16, U, {"rules": f(8, 1)}),
        "ProxyList": (16, U, {"proxies": f(8, 1)}),
        "ProxyRules": (64, U, table([
            ("bypass_rules", 8, None), ("reverse_bypass", 16, 0), ("type", 20, None),
            ("single_proxies", 24, None), ("proxies_for_http", 32, None),
            ("proxies_for_https", 40, None), ("proxies_for_ftp", 48, None),
            ("fallback_proxies", 56, None)])),
        "ProxyConfig": (32, U, {"auto_detect": f(8, 1, 0), "from_system": f(8, 2, 1),
                                "pac_url": f(16, 3), "pac_mandatory": f(8, 4, 2),
                                "proxy_rules": f(24, 5)}),
    },
    NET + "proxy_config_with_annotation.wirram": {
        "ProxyConfigWithAnnotation": (24, U, {"value": f(8, 1), "traffic_annotation": f(16, 2)}),
    },
    NET + "trust_token_access_observer.wirram": {
        "TrustTokenAccessDetails": (24, U, {"origin": f(8, 1), "blocked": f(16, 2, 0)}),
    },
}

RESOLVE_DNS = m(40, {"hostname": f(8, 1), "operation": f(16, 2),
                     "network_anonymization_key": f(24, 3), "client": f(32, 4)})

METHODS = {
    NET + "url_loader.wirram": {
        ("URLLoader", "ApplyRequestChanges"): (m(40, {
            "removed_header_names": f(8, 1), "modified_headers": f(16, 2),
            "extra_modified_headers": f(24, 3), "new_url": f(32, 4)}), None),
        ("URLLoader", "SetPriority"): (m(16, {"priority": f(8, 1), "sub_priority": f(12, 2)}),
                                       None),
        ("URLLoader", "SignalFirst"): (m(8), None),
        ("URLLoader", "SignalSecond"): (m(8), None),
        ("URLLoaderClient", "OnReceiveEarlyHints"): (m(16, {"early_hints": f(8, 1)}), None),
        ("URLLoaderClient", "OnReceiveResponse"): (m(40, {"head": f(8, 1), "body": f(16, 2),
                                                          "metadata": f(24, 3)}), None),
        ("URLLoaderClient", "OnReceiveRedirect"): (m(24, {"redirect_info": f(8, 1),
                                                          "head": f(16, 2)}), None),
        ("URLLoaderClient", "OnUploadProgress"): (m(24, {"position": f(8, 1), "total": f(16, 2)}),
                                                  m(8)),
        ("URLLoaderClient", "OnTransferSizeUpdated"): (m(16, {"size_delta": f(8, 1)}), None),
        ("URLLoaderClient", "OnComplete"): (m(16, {"status": f(8, 1)}), None),
    },
    NET + "proxy_resolver.wirram": {
        ("HostResolverRequestClient", "ReportResult"): (m(24, {"error": f(8, 1),
                                                               "result": f(16, 2)}), None),
        ("ProxyResolver", "GetProxyForUrl"): (m(32, {"url": f(8, 1),
                                                     "network_anonymization_key": f(16, 2),
                                                     "client": f(24, 3)}), None),
        ("ProxyResolverRequestClient", "ReportResult"): (m(24, {"error": f(8, 1),
                                                                "proxy_info": f(16, 2)}), None),
        ("ProxyResolverRequestClient", "Alert"): (m(16, {"error": f(8, 1)}), None),
        ("ProxyResolverRequestClient", "OnError"): (m(24, {"line_number": f(8, 1),
                                                           "error": f(16, 2)}), None),
        ("ProxyResolverRequestClient", "ResolveDns"): (RESOLVE_DNS, None),
        ("ProxyResolverFactoryRequestClient", "ReportResult"): (m(16, {"error": f(8, 1)}), None),
        ("ProxyResolverFactoryRequestClient", "ResolveDns"): (RESOLVE_DNS, None),
        ("ProxyResolverFactory", "CreateResolver"): (m(32, {"pac_script": f(8, 1),
                                                            "receiver": f(16, 2),
                                                            "client": f(20, 3)}), None),
    },
    NET + "network_change_manager.wirram": {
        ("NetworkChangeManagerClient", "OnInitialConnectionType"): (m(16, {"type": f(8, 1)}), None),
        ("NetworkChangeManagerClient", "OnNetworkChanged"): (m(16, {"type": f(8, 1)}), None),
        ("NetworkChangeManager", "RegisterClient"): (m(16, {"client": f(8, 1)}), None),
    },
    NET + "web_transport.wirram": {
        ("WebTransport", "SendDatagram"): (m(16, {"data": f(8, 1)}), m(16, {"result": f(8, 1, 0)})),
        ("WebTransport", "CreateStream"): (m(16, {"readable": f(8, 1), "writable": f(12, 2)}),
                                           m(16, {"succeeded": f(8, 1, 0), "stream_id": f(12, 2)})),
        ("WebTransport", "AcceptBidirectionalStream"): (
            m(8), m(24, {"stream_id": f(8, 1), "readable": f(12, 2), "writable": f(16, 3)})),
        ("WebTransport", "AcceptUnidirectionalStream"): (
            m(8), m(16, {"stream_id": f(8, 1), "readable": f(12, 2)})),
        ("WebTransport", "SendStreamCode"): (m(16, {"stream_id": f(8, 1), "code": f(12, 2)}),
                                             None),
        ("WebTransport", "SetDuration"): (m(16, {"duration": f(8, 1)}), None),
        ("WebTransport", "Close"): (m(16, {"close_info": f(8, 1)}), None),
        ("WebTransportClient", "OnStreamFlag"): (m(16, {"stream_id": f(8, 1),
                                                        "flag": f(12, 2, 0)}), None),
        ("WebTransportHandshakeClient", "OnEstablished"): (m(32, {
            "transport": f(8, 1), "client_receiver": f(16, 2), "response_headers": f(24, 3)}),
            None),
        ("WebTransportHandshakeClient", "OnFailed"): (m(16, {"error": f(8, 1)}), None),
    },
    NET + "url_loader_network_service_observer.wirram": {
        ("SSLPrivateKey", "Sign"): (m(24, {"algorithm": f(8, 1), "input": f(16, 2)}),
                                    m(24, {"error": f(8, 1), "signature": f(16, 2)})),
        ("ClientCertificateResponder", "SelectCertificate"): (m(40, {
            "certificate": f(8, 1), "label": f(16, 2), "algorithm_preferences": f(24, 3),
            "private_key": f(32, 4)}), None),
        ("ClientCertificateResponder", "SignalFirst"): (m(8), None),
        ("AuthChallengeResponder", "ProvideCredentials"): (m(16, {"credentials": f(8, 1)}), None),
        ("URLLoaderNetworkServiceObserver", "OnSSLCertificateError"): (m(32, {
            "url": f(8, 1), "net_error": f(16, 2), "ssl_info": f(24, 3), "is_fatal": f(20, 4, 0)}),
            m(16, {"net_error": f(8, 1)})),
        ("URLLoaderNetworkServiceObserver", "OnClientCertificateRequest"): (m(32, {
            "context_token": f(8, 1), "cert_request_info": f(16, 2), "responder": f(24, 3)}),
            None),
        ("URLLoaderNetworkServiceObserver", "OnAuthChallenge"): (m(56, {
            "context_token": f(8, 1), "request_id": f(16, 2), "url": f(24, 3),
            "first_attempt": f(20, 4, 0), "challenge": f(32, 5), "response_headers": f(40, 6),
            "responder": f(48, 7)}), None),
        ("URLLoaderNetworkServiceObserver", "OnClearSiteData"): (m(40, {
            "url": f(8, 1), "header_value": f(16, 2), "flags": f(24, 3),
            "partition_key": f(32, 4)}), m(8)),
        ("URLLoaderNetworkServiceObserver", "OnLoadingStateUpdate"): (m(16, {"info": f(8, 1)}),
                                                                      m(8)),
        ("URLLoaderNetworkServiceObserver", "ReportCodeAndAmounts"): (m(32, {
            "code": f(8, 1), "first_amount": f(16, 2), "second_amount": f(24, 3)}), None),
        ("URLLoaderNetworkServiceObserver", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
    },
    NET + "devtools_observer.wirram": {
        ("DevToolsObserver", "ReportRawRequestDetails"): (m(56, {
            "request_id": f(8, 1), "cookies": f(16, 2), "headers": f(24, 3),
            "timestamp": f(32, 4), "client_security_state": f(40, 5),
            "partition_presence": f(48, 6)}), None),
        ("DevToolsObserver", "ReportRawResponseDetails"): (m(48, {
            "request_id": f(8, 1), "cookies": f(16, 2), "headers": f(24, 3),
            "raw_headers_text": f(32, 4), "category": f(40, 5), "code": f(44, 6)}), None),
        ("DevToolsObserver", "ReportClientSecurityState"): (m(40, {
            "request_id": f(8, 1), "url": f(16, 2), "flag": f(24, 3, 0), "category": f(28, 4),
            "client_security_state": f(32, 5)}), None),
        ("DevToolsObserver", "ReportRequestByToken"): (m(48, {
            "token": f(8, 1), "request_headers": f(16, 2), "request_info": f(24, 3),
            "context_url": f(32, 4), "context_id": f(40, 5)}), None),
        ("DevToolsObserver", "ReportResponseByToken"): (m(32, {
            "token": f(8, 1), "url": f(16, 2), "response_info": f(24, 3)}), None),
        ("DevToolsObserver", "ReportCompletionByToken"): (m(24, {
            "token": f(8, 1), "status": f(16, 2)}), None),
        ("DevToolsObserver", "ReportTrustTokenOperation"): (m(24, {
            "request_id": f(8, 1), "result": f(16, 2)}), None),
        ("DevToolsObserver", "ReportCorsError"): (m(56, {
            "request_id": f(8, 1), "origin": f(16, 2), "client_security_state": f(24, 3),
            "url": f(32, 4), "status": f(40, 5), "flag": f(48, 6, 0)}), None),
        ("DevToolsObserver", "ReportUrlList"): (m(24, {"request_id": f(8, 1), "urls": f(16, 2)}),
                                                None),
        ("DevToolsObserver", "ReportIdPair"): (m(24, {"first_id": f(8, 1),
                                                      "second_id": f(16, 2)}), None),
        ("DevToolsObserver", "ReportUrlText"): (m(32, {
            "request_id": f(8, 1), "url": f(16, 2), "text": f(24, 3)}), None),
        ("DevToolsObserver", "ReportUrlTexts"): (m(40, {
            "request_id": f(8, 1), "url": f(16, 2), "text": f(24, 3), "extra_text": f(32, 4)}),
            None),
        ("DevToolsObserver", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
    },
    NET + "cross_origin_embedder_policy_reporter.wirram": {
        ("CrossOriginEmbedderPolicyReporter", "ReportViolation"): (m(24, {
            "blocked_url": f(8, 1), "destination": f(16, 2), "report_only": f(20, 3, 0)}), None),
        ("CrossOriginEmbedderPolicyReporter", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
    },
    NET + "proxy_config_with_annotation.wirram": {
        ("ProxyConfigClient", "OnProxyConfigReceived"): (m(16, {"proxy_config": f(8, 1)}), None),
        ("ProxyConfigClient", "FlushProxyConfig"): (m(8), m(8)),
        ("ProxyConfigPollerClient", "OnProxyConfigPoll"): (m(8), None),
        ("ProxyErrorClient", "OnProxyErrorText"): (m(24, {"value": f(8, 1), "text": f(16, 2)}),
                                                   None),
        ("ProxyErrorClient", "OnProxyErrorValue"): (m(16, {"value": f(8, 1)}), None),
    },
    NET + "proxy_resolver_win.wirram": {
        ("WindowsSystemProxyResolver", "GetProxyForUrl"): (
            m(16, {"url": f(8, 1)}),
            m(24, {"proxy_list": f(8, 1), "status": f(16, 2), "windows_error": f(20, 3)})),
    },
    NET + "websocket.wirram": {
        ("WebSocketAuthenticationHandler", "OnAuthRequired"): (
            m(32, {"auth_info": f(8, 1), "headers": f(16, 2), "remote_endpoint": f(24, 3)}),
            m(16, {"credentials": f(8, 1)})),
        ("WebSocketHandshakeClient", "OnOpeningHandshake"): (m(16, {"request": f(8, 1)}), None),
        ("WebSocketHandshakeClient", "OnFailed"): (m(24, {"message": f(8, 1),
                                                          "first_code": f(16, 2),
                                                          "second_code": f(20, 3)}), None),
        ("WebSocketHandshakeClient", "OnEstablished"): (m(40, {
            "socket": f(8, 1), "client_receiver": f(16, 2), "response": f(24, 3),
            "readable": f(20, 4), "writable": f(32, 5)}), None),
        ("WebSocketClient", "OnFrame"): (m(24, {"fin": f(8, 1, 0), "type": f(12, 2),
                                                "data_length": f(16, 3)}), None),
        ("WebSocketClient", "OnClosed"): (m(24, {"was_clean": f(8, 1, 0), "code": f(10, 2),
                                                 "reason": f(16, 3)}), None),
        ("WebSocketClient", "OnSignal"): (m(8), None),
        ("WebSocket", "SendMessage"): (m(24, {"type": f(8, 1), "data_length": f(16, 2)}), None),
        ("WebSocket", "Close"): (m(24, {"code": f(8, 1), "reason": f(16, 2)}), None),
    },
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

TOKENS = "tressle/public/wirram/tokens.wirram"

UNIONS = [
    (TOKENS, "FrameToken", ["local_frame_token", "remote_frame_token"]),
    (TOKENS, "WorkerToken", ["dedicated_worker_token", "service_worker_token",
                             "shared_worker_token"]),
    (TOKENS, "WorkletToken", ["animation_worklet_token", "audio_worklet_token",
                              "layout_worklet_token", "paint_worklet_token"]),
    (TOKENS, "ExecutionContextToken", [
        "local_frame_token", "dedicated_worker_token", "service_worker_token",
        "shared_worker_token", "animation_worklet_token", "audio_worklet_token",
        "layout_worklet_token", "paint_worklet_token", "shadow_realm_token"]),
    (TOKENS, "WebGPUExecutionContextToken", ["document_token", "dedicated_worker_token"]),
    (NET + "timing_allow_origin.wirram", "TimingAllowOrigin", ["serialized_origins", "all"]),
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

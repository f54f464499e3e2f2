"""Computed layouts of the network context's parameters, its factory records,
the proxy clients, the interface that drives it and the URL loader factory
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


# The parameters: 53 fields, the 22 bools in the bytes at 24, 25 and 26.
_PARAMS = [
    ("user_agent", 8), ("accept_language", 16), ("enable_brotli", (24, 0)),
    ("quic_user_agent_id", 32), ("enable_referrers", (24, 1)), ("enable_preconnect", (24, 2)),
    ("validate_referrer_policy_on_initial_request", (24, 3)), ("proxy_resolver_factory", 40),
    ("windows_system_proxy_resolver", 48), ("enable_encrypted_cookies", (24, 4)),
    ("restore_old_session_cookies", (24, 5)), ("persist_session_cookies", (24, 6)),
    ("http_cache_enabled", (24, 7)), ("http_cache_max_size", 28), ("http_cache_directory", 56),
    ("http_cache_file_operations_factory", 72),
    ("disable_idle_sockets_close_on_memory_pressure", (25, 0)), ("initial_ssl_config", 80),
    ("ssl_config_client_receiver", 88), ("initial_proxy_config", 96),
    ("proxy_config_client_receiver", 92), ("initial_custom_proxy_config", 104),
    ("custom_proxy_config_client_receiver", 112),
    ("custom_proxy_connection_observer_remote", 116), ("proxy_config_poller_client", 124),
    ("proxy_error_client", 132), ("socket_broker", 140), ("pac_quick_check_enabled", (25, 1)),
    ("enable_certificate_reporting", (25, 2)), ("enforce_ostrel_ct_policy", (25, 3)),
    ("sct_auditing_mode", 148), ("ct_policy", 152), ("cert_verifier_params", 160),
    ("cookie_manager_params", 168), ("enable_domain_reliability", (25, 4)),
    ("domain_reliability_upload_reporter", 176), ("discard_domain_reliablity_uploads", (25, 5)),
    ("reporting_delivery_interval", 184), ("skip_reporting_send_permission_check", (25, 6)),
    ("cors_origin_access_list", 192), ("cors_exempt_header_list", 200),
    ("allow_any_cors_exempt_header_for_browser", (25, 7)), ("hsts_policy_bypass_list", 208),
    ("http_auth_static_network_context_params", 216), ("reset_http_cache_backend", (26, 0)),
    ("split_auth_cache_by_network_anonymization_key", (26, 1)),
    ("require_network_isolation_key", (26, 2)), ("win_permissions_set", (26, 3)),
    ("file_paths", 224), ("block_trust_tokens", (26, 4)),
    ("first_party_sets_access_delegate_params", 232),
    ("first_party_sets_access_delegate_receiver", 240), ("acam_preflight_spec_conformant", (26, 5)),
]
PARAMS = {name: f(at[0], i, at[1]) if isinstance(at, tuple) else f(at, i)
          for i, (name, at) in enumerate(_PARAMS, 1)}
assert len(PARAMS) == 53

_PATHS = ["unsandboxed_data_path", "cookie_database_name", "trust_token_database_name",
          "http_server_properties_file_name", "transport_security_persister_file_name",
          "reporting_and_nel_store_database_name", "sct_auditing_pending_reports_file_name"]

STRUCTS = {
    NET + "network_context.wirram": {
        "URLLoaderFactoryOverride": (24, U, {
            "overriding_factory": f(8, 1), "overridden_factory_receiver": f(16, 2),
            "skip_cors_enabled_scheme_check": f(20, 3, 0)}),
        "URLLoaderFactoryParams": (112, U, {
            "process_id": f(8, 1), "request_initiator_origin_lock": f(16, 2),
            "is_corb_enabled": f(12, 3, 0), "ignore_isolated_world_origin": f(12, 4, 1),
            "unsafe_non_webby_initiator": f(12, 5, 2), "disable_web_security": f(12, 6, 3),
            "header_client": f(24, 7), "isolation_info": f(32, 8),
            "disable_secure_dns": f(12, 9, 4), "is_trusted": f(12, 10, 5),
            "automatically_assign_isolation_info": f(12, 11, 6),
            "provide_loading_state_updates": f(12, 12, 7), "top_frame_id": f(40, 13),
            "factory_override": f(48, 14), "client_security_state": f(56, 15),
            "coep_reporter": f(64, 16), "cookie_observer": f(72, 17),
            "url_loader_network_observer": f(80, 18), "devtools_observer": f(88, 19),
            "trust_token_redemption_policy": f(96, 20), "debug_tag": f(104, 21)}),
        "CustomProxyConfig": (32, U, {
            "rules": f(8, 1), "should_override_existing_config": f(16, 2, 0),
            "allow_non_idempotent_methods": f(16, 3, 1), "should_replace_direct": f(16, 4, 2),
            "connect_tunnel_headers": f(24, 5)}),
        "CertVerifierParams": (16, U, {"cert_verifier_service": f(8, 1)}),
        "HttpAuthStaticNetworkContextParams": (16, U, {"allow_default_credentials": f(8, 1)}),
        "CTPolicy": (40, U, {"required_hosts": f(8, 1), "excluded_hosts": f(16, 2),
                             "excluded_spkis": f(24, 3), "excluded_legacy_spkis": f(32, 4)}),
        "NetworkContextFilePaths": (88, U, dict(
            {"data_directory": f(8, 1), "trigger_migration": f(80, 9, 0)},
            **{name: f(24 + 8 * i, i + 2) for i, name in enumerate(_PATHS)})),
        "NetworkContextParams": (248, U, PARAMS),
    },
    NET + "trust_tokens.wirram": {
        "IssuerTokenCount": (24, U, {"issuer": f(8, 1), "count": f(16, 2)}),
    },
}

FILTER = {"filter": f(8, 1)}
TIMES = {"start_time": f(8, 1), "end_time": f(16, 2)}
RECEIVER = {"receiver": f(8, 1)}
VALUE = {"value": f(8, 1, 0)}
HOST = {"host": f(8, 1)}
RESULT = {"result": f(8, 1, 0)}
ADDR_OUT = {"result": f(8, 1), "local_addr_out": f(16, 2)}

NC = "NetworkContext"
_CONTEXT = {
    "SetRemote0": (m(16, {"remote": f(8, 1)}), None),
    "CreateURLLoaderFactory": (m(24, {"receiver": f(8, 1), "params": f(16, 2)}), None),
    "Signal2": (m(8), None),
    "StartObliviousHttpRequest": (m(24, {"request": f(8, 1), "client": f(16, 2)}), None),
    "BindReceiver4": (m(16, RECEIVER), None),
    "CreateRestrictedCookieManager":
        (m(40, {"receiver": f(8, 1), "role": f(12, 2), "origin": f(16, 3),
                "isolation_info": f(24, 4), "cookie_observer": f(32, 5)}), None),
    "BindReceiverForOrigin6": (m(24, {"receiver": f(8, 1), "origin": f(16, 2)}), None),
    "ClearTrustTokenData": (m(16, FILTER), m(8)),
    "GetStoredTrustTokenCounts": (m(8), m(16, {"counts": f(8, 1)})),
    "DeleteStoredTrustTokens": (m(16, {"issuer": f(8, 1)}), m(16, {"status": f(8, 1)})),
    "SetFlag10": (m(16, VALUE), None),
    "ClearNetworkingHistoryBetween": (m(24, TIMES), m(8)),
    "ClearHttpCache": (m(32, dict(TIMES, filter=f(24, 3))), m(8)),
    "ComputeHttpCacheSize": (m(24, TIMES), m(24, {"flag": f(8, 1, 0), "size": f(16, 2)})),
    "PassUrlRecord14":
        (m(40, {"url": f(8, 1), "text": f(16, 2), "network_isolation_key": f(24, 3),
                "first_flag": f(32, 4, 0), "second_flag": f(32, 5, 1)}), None),
    "ClearHostCache": (m(16, FILTER), m(8)),
    "ClearHttpAuthCache": (m(24, TIMES), m(8)),
    "ClearReportingCacheReports": (m(16, FILTER), m(8)),
    "ClearReportingCacheClients": (m(16, FILTER), m(8)),
    "ClearNetworkErrorLogging": (m(16, FILTER), m(8)),
    "ClearDomainReliability": (m(24, {"filter": f(8, 1), "mode": f(16, 2)}), m(8)),
    "SetReportingEndpoints":
        (m(40, {"reporting_source": f(8, 1), "origin": f(16, 2), "isolation_info": f(24, 3),
                "endpoints": f(32, 4)}), None),
    "ReleaseReportingSource": (m(16, {"reporting_source": f(8, 1)}), None),
    "QueueReport":
        (m(64, {"first_label": f(8, 1), "second_label": f(16, 2), "url": f(24, 3),
                "reporting_source": f(32, 4), "network_anonymization_key": f(40, 5),
                "extra_label": f(48, 6), "body": f(56, 7)}), None),
    "QueueSignedExchangeReport":
        (m(24, {"report": f(8, 1), "network_anonymization_key": f(16, 2)}), None),
    "CloseAllConnections": (m(8), m(8)),
    "CloseIdleConnections": (m(8), m(8)),
    "SetNetworkConditions": (m(24, {"throttling_profile_id": f(8, 1), "conditions": f(16, 2)}),
                             None),
    "SetText28": (m(16, {"text": f(8, 1)}), None),
    "SetFlag29": (m(16, VALUE), None),
    "SetFlag30": (m(16, VALUE), None),
    "SetCTPolicy": (m(16, {"policy": f(8, 1)}), None),
    "BindReceiverWithRemote32": (m(24, {"receiver": f(8, 1), "remote": f(12, 2)}), None),
    "CreateTCPServerSocket":
        (m(32, {"local_addr": f(8, 1), "backlog": f(16, 2), "traffic_annotation": f(24, 3),
                "socket": f(20, 4)}), m(24, ADDR_OUT)),
    "CreateTCPConnectedSocket":
        (m(56, {"local_addr": f(8, 1), "remote_addr_list": f(16, 2), "options": f(24, 3),
                "traffic_annotation": f(32, 4), "socket": f(40, 5), "observer": f(44, 6)}),
         m(40, {"result": f(8, 1), "local_addr": f(16, 2), "peer_addr": f(24, 3),
                "receive_stream": f(12, 4), "send_stream": f(32, 5)})),
    "CreateTCPBoundSocket":
        (m(32, {"local_addr": f(8, 1), "traffic_annotation": f(16, 2), "socket": f(24, 3)}),
         m(24, ADDR_OUT)),
    "BindReceiver36": (m(16, RECEIVER), None),
    "PassUrlWithClient37":
        (m(32, {"url": f(8, 1), "network_anonymization_key": f(16, 2), "client": f(24, 3)}),
         None),
    "ForceReloadProxyConfig": (m(8), m(8)),
    "ClearBadProxiesCache": (m(8), m(8)),
    "CreateWebSocket":
        (m(112, {"url": f(8, 1), "requested_protocols": f(16, 2), "site_for_cookies": f(24, 3),
                 "isolation_info": f(32, 4), "additional_headers": f(40, 5),
                 "process_id": f(48, 6), "origin": f(56, 7), "options": f(52, 8),
                 "traffic_annotation": f(64, 9), "handshake_client": f(72, 10),
                 "url_loader_network_observer": f(80, 11), "first_optional_client": f(88, 12),
                 "second_optional_client": f(96, 13), "throttling_profile_id": f(104, 14)}),
         None),
    "CreateWebTransport":
        (m(48, {"url": f(8, 1), "origin": f(16, 2), "network_anonymization_key": f(24, 3),
                "fingerprints": f(32, 4), "handshake_client": f(40, 5)}), None),
    "BindReceiver42": (m(16, RECEIVER), None),
    "PassCountForUrl43":
        (m(32, {"count": f(8, 1), "url": f(16, 2), "flag": f(12, 3, 0),
                "network_anonymization_key": f(24, 4)}), None),
    "BindReceiverPair44":
        (m(32, {"network_anonymization_key": f(8, 1), "client": f(16, 2),
                "first_receiver": f(24, 3), "second_receiver": f(28, 4)}), None),
    "BindReceiver45": (m(16, RECEIVER), None),
    "ResolveHost":
        (m(48, {"host": f(8, 1), "anonymization_key": f(24, 2), "parameters": f(32, 3),
                "client": f(40, 4)}), None),
    "CreateHostResolver": (m(24, {"config_overrides": f(8, 1), "receiver": f(16, 2)}), None),
    "VerifyCertForSignedExchange":
        (m(48, {"certificate": f(8, 1), "url": f(16, 2), "network_anonymization_key": f(24, 3),
                "ocsp_response": f(32, 4), "sct_list": f(40, 5)}),
         m(32, {"error_code": f(8, 1), "verify_result": f(16, 2), "flag": f(12, 3, 0),
                "text": f(24, 4)})),
    "AddHSTS": (m(32, {"host": f(8, 1), "expiry": f(16, 2), "include_subdomains": f(24, 3, 0)}),
                m(8)),
    "IsHSTSActiveForHost": (m(16, HOST), m(16, RESULT)),
    "GetHSTSState": (m(16, HOST), m(16, {"state": f(8, 1)})),
    "SetCorsOriginAccessListsForOrigin":
        (m(32, {"source_origin": f(8, 1), "allow_patterns": f(16, 2),
                "block_patterns": f(24, 3)}), m(8)),
    "DeleteDynamicDataForHost": (m(16, HOST), m(16, RESULT)),
    "SetFlag54": (m(16, VALUE), None),
    "SaveHttpAuthCacheProxyEntries": (m(8), m(16, {"cache_key": f(8, 1)})),
    "LoadHttpAuthCacheProxyEntries": (m(16, {"cache_key": f(8, 1)}), m(8)),
    "AddAuthCacheEntry":
        (m(32, {"challenge": f(8, 1), "network_anonymization_key": f(16, 2),
                "credentials": f(24, 3)}), m(8)),
    "SetFlag58": (m(16, VALUE), None),
    "LookupServerBasicAuthCredentials":
        (m(24, {"url": f(8, 1), "network_anonymization_key": f(16, 2)}),
         m(16, {"credentials": f(8, 1)})),
    "EnableStaticKeyPinningForTesting": (m(8), m(8)),
    "VerifyCertificateForTesting":
        (m(40, {"certificate": f(8, 1), "hostname": f(16, 2), "ocsp_response": f(24, 3),
                "sct_list": f(32, 4)}), m(16, {"error_code": f(8, 1)})),
    "AddDomainReliabilityContextForTesting":
        (m(24, {"origin": f(8, 1), "upload_url": f(16, 2)}), m(8)),
    "ForceDomainReliabilityUploadsForTesting": (m(8), m(8)),
    "Signal64": (m(8), None),
    "SetSCTAuditingMode": (m(16, {"mode": f(8, 1)}), None),
    "SetRemote66": (m(16, {"remote": f(8, 1)}), None),
}

METHODS = {
    NET + "network_context.wirram": {
        ("TrustedURLLoaderHeaderClient", "BindHeaderClientForRequest"):
            (m(24, {"request": f(8, 1), "header_client": f(16, 2)}), None),
        ("CustomProxyConnectionObserver", "OnProxyConnectionResult"):
            (m(24, {"proxy_server": f(8, 1), "result": f(16, 2)}), None),
        ("CustomProxyConnectionObserver", "OnProxyResponseHeaders"):
            (m(24, {"proxy_server": f(8, 1), "response_headers": f(16, 2)}), None),
        ("CustomProxyConfigClient", "OnCustomProxyConfigUpdated"):
            (m(16, {"proxy_config": f(8, 1)}), m(8)),
        ("CustomProxyConfigClient", "MarkProxiesAsBad"):
            (m(24, {"duration": f(8, 1), "proxies": f(16, 2)}), m(8)),
        ("CustomProxyConfigClient", "OnProxyConfigSignal"): (m(8), None),
        **{(NC, name): entry for name, entry in _CONTEXT.items()},
    },
    NET + "url_loader_factory.wirram": {
        ("URLLoaderFactory", "StartLoader"):
            (m(48, {"loader": f(8, 1), "request_id": f(12, 2), "options": f(16, 3),
                    "request": f(24, 4), "loader_client": f(32, 5),
                    "traffic_annotation": f(40, 6)}), None),
        ("URLLoaderFactory", "Clone"): (m(16, {"receiver": f(8, 1)}), None),
    },
}


class NetContextLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables

    @staticmethod
    def modules(tables):
        return [(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in tables.items()]

    def test_struct_records(self):
        self.check_struct_tables(self.modules(STRUCTS))

    def test_method_records_and_flags(self):
        self.check_method_tables(self.modules(METHODS), reply_flags=True)
        module = load(os.path.join(ROOT, NET + "network_context.wirram"), [ROOT])
        context, = [i for i in module.interfaces if i.name == NC]
        self.assertEqual([(mt.name, mt.sync_request_flags) for mt in context.methods
                          if mt.sync_request_flags],
                         [("EnableStaticKeyPinningForTesting", 5),
                          ("AddDomainReliabilityContextForTesting", 5),
                          ("ForceDomainReliabilityUploadsForTesting", 5)])


if __name__ == "__main__":
    unittest.main()

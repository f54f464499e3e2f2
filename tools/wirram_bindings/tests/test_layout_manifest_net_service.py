"""Computed layouts of the network service's socket, host resolver,
certificate verifier and service modules against the offset tables of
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
NET = "services/network/public/wirram/"


STRUCTS = {
    NET + "tcp_socket.wirram": {
        "TCPKeepAliveOptions": (16, U, {"enable": f(8, 1, 0), "delay": f(10, 2)}),
        "TCPConnectedSocketOptions": (32, U, {
            "send_buffer_size": f(8, 1), "receive_buffer_size": f(12, 2),
            "no_delay": f(16, 3, 0), "keep_alive_options": f(24, 4)}),
    },
    NET + "tls_socket.wirram": {
        "TLSClientSocketOptions": (24, U, {
            "version_min": f(8, 1), "version_max": f(12, 2), "send_ssl_info": f(16, 3, 0),
            "unsafely_skip_cert_verification": f(16, 4, 1)}),
    },
    NET + "transferable_socket.wirram": {
        "TransferableSocket": (16, U, {"protocol_info": f(8, 1)}),
    },
    NET + "udp_socket.wirram": {
        "UDPSocketOptions": (32, U, {
            "allow_address_reuse": f(8, 1, 0), "allow_broadcast": f(8, 2, 1),
            "allow_address_sharing_for_multicast": f(8, 3, 2), "multicast_interface": f(12, 4),
            "multicast_time_to_live": f(16, 5), "multicast_loopback_mode": f(8, 6, 3),
            "send_buffer_size": f(20, 7), "receive_buffer_size": f(24, 8)}),
    },
    NET + "ssl_config.wirram": {
        "SSLConfig": (40, U, {
            "rev_checking_enabled": f(8, 1, 0), "rev_checking_required_local_anchors": f(8, 2, 1),
            "sha1_local_anchors_enabled": f(8, 3, 2), "symantec_enforcement_disabled": f(8, 4, 3),
            "version_min": f(12, 5), "version_max": f(16, 6), "disabled_cipher_suites": f(24, 7),
            "client_cert_pooling_policy": f(32, 8), "cecpq2_enabled": f(8, 9, 4),
            "ech_enabled": f(8, 10, 5)}),
    },
    NET + "oblivious_http_request.wirram": {
        "ObliviousHttpRequestBody": (24, U, {"content": f(8, 1), "content_type": f(16, 2)}),
        "ObliviousHttpPaddingParameters": (16, U, {
            "add_exponential_pad": f(8, 1, 0), "exponential_mean": f(10, 2),
            "pad_to_next_power_of_two": f(8, 3, 1)}),
        "ObliviousHttpRequest": (72, U, {
            "relay_url": f(8, 1), "traffic_annotation": f(16, 2), "key_config": f(24, 3),
            "resource_url": f(32, 4), "method": f(40, 5), "request_body": f(48, 6),
            "trust_token_params": f(56, 7), "padding_params": f(64, 8)}),
    },
    NET + "network_service_test.wirram": {
        "Rule": (40, U, {
            "resolver_type": f(8, 1), "host_pattern": f(16, 2), "replacement": f(24, 3),
            "host_resolver_flags": f(12, 4), "dns_aliases": f(32, 5)}),
    },
    NET + "host_resolver.wirram": {
        "DnsOverHttpsServerConfig": (24, U, {"server_template": f(8, 1), "endpoints": f(16, 2)}),
        "DnsOverHttpsConfig": (16, U, {"servers": f(8, 1)}),
        "DnsConfigOverrides": (72, U, {
            "nameservers": f(8, 1), "search": f(16, 2), "append_to_multi_label_name": f(24, 3),
            "ndots": f(28, 4), "fallback_period": f(32, 5), "attempts": f(40, 6),
            "rotate": f(44, 7), "use_local_ipv6": f(48, 8), "dns_over_https_config": f(56, 9),
            "secure_dns_mode": f(52, 10), "allow_dns_over_https_upgrade": f(64, 11),
            "clear_hosts": f(29, 12, 0)}),
        "ResolveHostParameters": (40, U, {
            "dns_query_type": f(8, 1), "initial_priority": f(12, 2), "source": f(16, 3),
            "cache_usage": f(20, 4), "control_handle": f(24, 5),
            "include_canonical_name": f(28, 6, 0), "loopback_only": f(28, 7, 1),
            "is_speculative": f(28, 8, 2), "secure_dns_policy": f(32, 9), "purpose": f(36, 10)}),
    },
    NET + "cert_verifier.wirram": {
        "RequestParams": (48, U, {
            "certificate": f(8, 1), "hostname": f(16, 2), "flags": f(24, 3),
            "ocsp_response": f(32, 4), "sct_list": f(40, 5)}),
        "CertVerifierConfig": (48, U, {
            "enable_rev_checking": f(8, 1, 0), "require_rev_checking_local_anchors": f(8, 2, 1),
            "enable_sha1_local_anchors": f(8, 3, 2), "disable_symantec_enforcement": f(8, 4, 3),
            "crl_set": f(16, 5), "additional_trust_anchors": f(32, 6),
            "additional_untrusted_authorities": f(40, 7)}),
    },
    NET + "ct_log_info.wirram": {
        "PreviousOperator": (24, U, {"name": f(8, 1), "end_time": f(16, 2)}),
        "CtLogEntry": (72, U, {
            "id": f(8, 1), "public_key": f(16, 2), "name": f(24, 3),
            "operated_by_quorrel": f(32, 4, 0), "disqualified_at": f(40, 5), "mmd": f(48, 6),
            "current_operator": f(56, 7), "previous_operators": f(64, 8)}),
    },
    NET + "http_cache_backend_file_operations.wirram": {
        "FileEnumerationEntry": (40, U, {"path": f(8, 1), "size": f(16, 2),
                                         "last_accessed": f(24, 3), "last_modified": f(32, 4)}),
    },
    NET + "reporting_api.wirram": {
        "ReportingApiReport": (72, U, {
            "id": f(8, 1), "url": f(16, 2), "group": f(24, 3), "type": f(32, 4),
            "timestamp": f(40, 5), "depth": f(48, 6), "attempts": f(52, 7), "body": f(56, 8),
            "status": f(64, 9)}),
        "ReportingApiEndpoint": (72, U, {
            "url": f(8, 1), "attempted_uploads": f(16, 2), "successful_uploads": f(20, 3),
            "attempted_reports": f(24, 4), "successful_reports": f(28, 5), "priority": f(32, 6),
            "weight": f(36, 7), "origin": f(40, 8), "group_name": f(48, 9),
            "network_anonymization_key": f(56, 10), "reporting_source": f(64, 11)}),
    },
    NET + "proxy_resolving_socket.wirram": {
        "ProxyResolvingSocketOptions": (16, U, {"use_tls": f(8, 1, 0),
                                                "fake_tls_handshake": f(8, 2, 1)}),
    },
    NET + "network_service.wirram": {
        "GssapiLibraryParams": (16, U, {"gssapi_library_name": f(8, 1)}),
        "HttpAuthPreferences": (56, U, {
            "allowed_schemes": f(8, 1), "patterns_allowed_to_use_all_schemes": f(16, 2),
            "server_allowlist": f(24, 3), "delegate_allowlist": f(32, 4),
            "delegate_by_kdc_policy": f(40, 5, 0), "negotiate_disable_cname_lookup": f(40, 6, 1),
            "enable_negotiate_port": f(40, 7, 2), "ntlm_v2_enabled": f(40, 8, 3),
            "kestrix_negotiate_account_type": f(48, 9), "allow_gssapi_library_load": f(40, 10, 4),
            "basic_over_http_enabled": f(40, 11, 5)}),
        "EnvironmentVariable": (24, U, {"name": f(8, 1), "value": f(16, 2)}),
        "NetworkServiceParams": (48, U, {
            "initial_connection_type": f(8, 1), "initial_connection_subtype": f(12, 2),
            "environment": f(16, 3), "default_observer": f(24, 4),
            "first_party_sets_enabled": f(32, 5, 0), "system_dns_resolver": f(36, 6)}),
        "SCTAuditingConfiguration": (64, U, {
            "sampling_rate": f(8, 1), "log_expected_ingestion_delay": f(16, 2),
            "log_max_ingestion_random_delay": f(24, 3), "report_uri": f(32, 4),
            "tormesk_lookup_uri": f(40, 5), "traffic_annotation": f(48, 6),
            "tormesk_traffic_annotation": f(56, 7)}),
    },
    NET + "network_service_test.wirram": {
        "SimpleCacheOpenEntryResult": (32, U, {"error": f(8, 1), "key": f(16, 2), "entry": f(24, 3)}),
    },
}

METHODS = {
    NET + "tcp_socket.wirram": {
        ("TCPBoundSocket", "Listen"): (m(16, {"backlog": f(8, 1), "socket": f(12, 2)}),
                                       m(16, {"result": f(8, 1)})),
        ("TCPBoundSocket", "Connect"): (
            m(40, {"remote_addr_list": f(8, 1), "options": f(16, 2), "socket": f(24, 3),
                   "observer": f(28, 4)}),
            m(40, {"result": f(8, 1), "local_addr": f(16, 2), "peer_addr": f(24, 3),
                   "receive_stream": f(12, 4), "send_stream": f(32, 5)})),
        ("TCPConnectedSocket", "UpgradeToTLS"): (
            m(48, {"host_port_pair": f(8, 1), "options": f(16, 2), "traffic_annotation": f(24, 3),
                   "receiver": f(32, 4), "observer": f(36, 5)}),
            m(32, {"result": f(8, 1), "receive_stream": f(12, 2), "send_stream": f(16, 3),
                   "ssl_info": f(24, 4)})),
        ("TCPConnectedSocket", "SetSendBufferSize"): (m(16, {"send_buffer_size": f(8, 1)}),
                                                      m(16, {"result": f(8, 1)})),
        ("TCPConnectedSocket", "SetNoDelay"): (m(16, {"no_delay": f(8, 1, 0)}),
                                               m(16, {"success": f(8, 1, 0)})),
        ("TCPConnectedSocket", "SetKeepAlive"): (m(16, {"enable": f(8, 1, 0), "delay": f(12, 2)}),
                                                 m(16, {"success": f(8, 1, 0)})),
        ("SocketObserver", "OnFirstCode"): (m(16, {"code": f(8, 1)}), None),
        ("TCPServerSocket", "Accept"): (
            m(16, {"observer": f(8, 1)}),
            m(40, {"result": f(8, 1), "remote_addr": f(16, 2), "connected_socket": f(24, 3),
                   "receive_stream": f(12, 4), "send_stream": f(32, 5)})),
    },
    NET + "udp_socket.wirram": {
        ("UDPSocket", "Bind"): (m(24, {"local_addr": f(8, 1), "options": f(16, 2)}),
                                m(24, {"result": f(8, 1), "local_addr_out": f(16, 2)})),
        ("UDPSocket", "PostIntegerPair"): (m(16, {"value": f(8, 1), "second_value": f(12, 2)}),
                                           None),
        ("UDPSocket", "SendTo"): (
            m(32, {"dest_addr": f(8, 1), "data": f(16, 2), "traffic_annotation": f(24, 3)}),
            m(16, {"result": f(8, 1)})),
        ("UDPSocket", "Send"): (m(24, {"data": f(8, 1), "traffic_annotation": f(16, 2)}),
                                m(16, {"result": f(8, 1)})),
        ("UDPSocket", "PostSignal"): (m(8), None),
        ("UDPSocketListener", "OnDatagramReceived"): (
            m(32, {"result": f(8, 1), "src_addr": f(16, 2), "data": f(24, 3)}), None),
    },
    NET + "ssl_config.wirram": {
        ("SSLConfigClient", "OnSSLConfigUpdated"): (m(16, {"ssl_config": f(8, 1)}), None),
    },
    NET + "p2p.wirram": {
        ("P2PNetworkNotificationClient", "NetworkListUpdated"): (
            m(32, {"networks": f(8, 1), "first_address": f(16, 2), "second_address": f(24, 3)}),
            None),
        ("P2PSocketManager", "GetHostAddressWithFamily"): (
            m(24, {"host_name": f(8, 1), "address_family": f(16, 2), "lookup_flag": f(20, 3, 0)}),
            m(16, {"addresses": f(8, 1)})),
        ("P2PSocketManager", "CreateSocket"): (
            m(56, {"type": f(8, 1), "endpoint": f(16, 2), "port_range": f(24, 3),
                   "host_and_endpoint": f(32, 4), "traffic_annotation": f(40, 5),
                   "socket_client": f(48, 6), "socket": f(12, 7)}), None),
        ("P2PSocket", "SendPacket"): (m(24, {"data": f(8, 1), "packet_info": f(16, 2)}), None),
        ("P2PSocket", "SetSocketOption"): (m(16, {"option": f(8, 1), "value": f(12, 2)}), None),
        ("P2PSocketClient", "DataReceived"): (
            m(32, {"address": f(8, 1), "data": f(16, 2), "timestamp": f(24, 3)}), None),
        ("P2PTrustedSocketManagerClient", "ReportBytes"): (
            m(32, {"bytes": f(8, 1), "length": f(16, 2), "flag": f(24, 3, 0)}), None),
        ("P2PTrustedSocketManager", "SetFirstFlagPair"): (
            m(16, {"first_flag": f(8, 1, 0), "second_flag": f(8, 2, 1)}), None),
        ("P2PTrustedSocketManager", "SendSecondSignal"): (m(8), None),
    },
    NET + "host_resolver.wirram": {
        ("ResolveHostHandle", "CancelRequest"): (m(16, {"result": f(8, 1)}), None),
        ("ResolveHostClient", "ReportCompletion"): (
            m(40, {"result": f(8, 1), "error_info": f(16, 2), "addresses": f(24, 3),
                   "endpoint_results": f(32, 4)}), None),
        ("ResolveHostClient", "ReportHostnames"): (m(16, {"hosts": f(8, 1)}), None),
        ("MdnsListenClient", "ReportAddressUpdate"): (
            m(24, {"update_type": f(8, 1), "query_type": f(12, 2), "address": f(16, 3)}), None),
        ("MdnsListenClient", "ReportUnhandledUpdate"): (
            m(16, {"update_type": f(8, 1), "query_type": f(12, 2)}), None),
        ("HostResolver", "ResolveHost"): (
            m(48, {"host": f(8, 1), "anonymization_key": f(24, 2), "parameters": f(32, 3),
                   "client": f(40, 4)}), None),
        ("HostResolver", "MdnsListen"): (
            m(32, {"host": f(8, 1), "query_type": f(16, 2), "client": f(20, 3)}),
            m(16, {"result": f(8, 1)})),
        ("DnsConfigChangeManagerClient", "DnsConfigChanged"): (m(8), None),
        ("DnsConfigChangeManager", "AddClient"): (m(16, {"client": f(8, 1)}), None),
    },
    NET + "cert_verifier.wirram": {
        ("URLLoaderFactoryConnector", "ConnectURLLoaderFactory"): (
            m(16, {"url_loader_factory": f(8, 1)}), None),
        ("CertVerifierService", "SetURLLoaderFactory"): (
            m(24, {"url_loader_factory": f(8, 1), "factory_connector": f(16, 2)}), None),
        ("CertVerifierService", "VerifyCertificate"): (
            m(40, {"params": f(8, 1), "net_log_source_type": f(16, 2),
                   "net_log_source_id": f(20, 3), "net_log_source_start_time": f(24, 4),
                   "cert_verifier_request": f(32, 5)}), None),
        ("CertVerifierService", "UpdateConfig"): (m(16, {"config": f(8, 1)}), None),
        ("CertVerifierRequest", "ReportResult"): (
            m(24, {"result": f(8, 1), "error_code": f(16, 2)}), None),
    },
    NET + "mdns_responder.wirram": {
        ("MdnsResponder", "CreateNameForAddress"): (m(16, {"address": f(8, 1)}),
                                                    m(24, {"name": f(8, 1), "name_flag": f(16, 2, 0)})),
        ("MdnsResponder", "RemoveNameForAddress"): (
            m(16, {"address": f(8, 1)}),
            m(16, {"first_flag": f(8, 1, 0), "second_flag": f(8, 2, 1)})),
    },
    NET + "net_log.wirram": {
        ("NetLogExporter", "Start"): (
            m(40, {"file": f(8, 1), "constants": f(16, 2), "capture_mode": f(24, 3),
                   "size_limit": f(32, 4)}),
            m(16, {"result": f(8, 1)})),
        ("NetLogExporter", "Stop"): (m(16, {"values": f(8, 1)}), m(16, {"result": f(8, 1)})),
        ("NetLogProxySource", "SetCaptureModes"): (m(16, {"modes": f(8, 1)}), None),
        ("NetLogProxySink", "ReportEntry"): (
            m(56, {"event_type": f(8, 1), "source_type": f(12, 2), "source_id": f(16, 3),
                   "source_start_time": f(24, 4), "phase": f(20, 5), "time": f(32, 6),
                   "params": f(40, 7)}), None),
    },
    NET + "http_cache_backend_file_operations.wirram": {
        ("FileEnumerator", "GetNext"): (
            m(16, {"count": f(8, 1)}),
            m(24, {"entries": f(8, 1), "first_flag": f(16, 2, 0), "second_flag": f(16, 3, 1)})),
        ("HttpCacheBackendFileOperations", "OpenFile"): (
            m(24, {"path": f(8, 1), "flags": f(16, 2)}), m(24, {"file": f(8, 1), "error": f(16, 2)})),
        ("HttpCacheBackendFileOperations", "DeleteFile"): (
            m(24, {"path": f(8, 1), "mode": f(16, 2)}), m(16, {"result": f(8, 1, 0)})),
        ("HttpCacheBackendFileOperations", "RenameFile"): (
            m(24, {"from_path": f(8, 1), "to_path": f(16, 2)}), m(16, {"error": f(8, 1)})),
        ("HttpCacheBackendFileOperations", "GetFileInfo"): (m(16, {"path": f(8, 1)}),
                                                            m(16, {"info": f(8, 1)})),
        ("HttpCacheBackendFileOperations", "StartFileEnumeration"): (
            m(24, {"path": f(8, 1), "enumerator": f(16, 2)}), None),
        ("HttpCacheBackendFileOperations", "CleanupDirectory"): (m(16, {"path": f(8, 1)}),
                                                                 m(16, {"result": f(8, 1, 0)})),
        ("HttpCacheBackendFileOperationsFactory", "BindFileOperations"): (
            m(16, {"receiver": f(8, 1)}), None),
    },
    NET + "network_quality_estimator_manager.wirram": {
        ("NetworkQualityEstimatorManagerClient", "OnNetworkQualityEstimate"): (
            m(32, {"effective_connection_type": f(8, 1), "first_duration_estimate": f(16, 2),
                   "second_duration_estimate": f(24, 3), "integer_estimate": f(12, 4)}), None),
        ("NetworkQualityEstimatorManager", "RegisterClient"): (m(16, {"client": f(8, 1)}), None),
    },
    NET + "socket_broker.wirram": {
        ("SocketBroker", "CreateTcpSocket"): (m(16, {"address_family": f(8, 1)}),
                                              m(24, {"socket": f(8, 1), "result": f(16, 2)})),
    },
    NET + "system_dns_resolution.wirram": {
        ("SystemDnsResolver", "Resolve"): (
            m(32, {"hostname": f(8, 1), "address_family": f(16, 2), "flags": f(20, 3),
                   "network": f(24, 4)}),
            m(24, {"addresses": f(8, 1), "os_error": f(16, 2), "net_error": f(20, 3)})),
    },
    NET + "reporting_api.wirram": {
        ("ReportingApiObserver", "OnReportAdded"): (m(16, {"report": f(8, 1)}), None),
        ("ReportingApiObserver", "OnEndpointsUpdated"): (m(16, {"endpoints": f(8, 1)}), None),
    },
    NET + "oblivious_http_request.wirram": {
        ("ObliviousHttpClient", "OnCompleted"): (
            m(24, {"response": f(8, 1), "net_error": f(16, 2)}), None),
    },
    NET + "proxy_lookup_client.wirram": {
        ("ProxyLookupClient", "OnProxyLookupComplete"): (
            m(24, {"net_error": f(8, 1), "proxy_info": f(16, 2)}), None),
    },
    NET + "network_service.wirram": {
        ("NetworkService", "SetServiceParams"): (m(16, {"params": f(8, 1)}), None),
        ("NetworkService", "StartNetLogToFile"): (
            m(32, {"file": f(8, 1), "capture_mode": f(16, 2), "values": f(24, 3)}), None),
        ("NetworkService", "AttachEndpointPair"): (m(24, {"remote": f(8, 1), "receiver": f(16, 2)}), None),
        ("NetworkService", "CreateNetworkContext"): (m(24, {"context": f(8, 1), "params": f(16, 2)}), None),
        ("NetworkService", "ConfigureDns"): (
            m(24, {"first_flag": f(8, 1, 0), "secure_dns_mode": f(12, 2),
                   "dns_over_https_config": f(16, 3), "second_flag": f(8, 4, 1)}), None),
        ("NetworkService", "SignalFirst"): (m(8), None),
        ("NetworkService", "SetOriginsForKey"): (m(24, {"key": f(8, 1), "origins": f(16, 2)}), None),
        ("NetworkService", "BindFirstReceiver"): (m(16, {"receiver": f(8, 1)}), None),
        ("NetworkService", "GetNetworkList"): (m(16, {"options": f(8, 1)}), m(16, {"networks": f(8, 1)})),
        ("NetworkService", "UpdateCRLSet"): (m(16, {"crl_set": f(8, 1)}), m(8)),
        ("NetworkService", "NotifyMemoryPressure"): (m(16, {"level": f(8, 1)}), None),
        ("NetworkService", "SetTrustTokenKeyCommitments"): (m(16, {"commitments": f(8, 1)}), m(8)),
        ("NetworkService", "UpdateCtLogList"): (
            m(24, {"log_list": f(8, 1), "update_time": f(16, 2)}), m(8)),
        ("NetworkService", "UpdateCtKnownPopularSCTs"): (m(16, {"sct_hashes": f(8, 1)}), m(8)),
        ("NetworkService", "SetCtEnforcementEnabled"): (m(16, {"enabled": f(8, 1, 0)}), m(8)),
        ("NetworkService", "UpdatePinList"): (m(24, {"pin_list": f(8, 1), "update_time": f(16, 2)}), None),
        ("NetworkService", "BindFourthReceiver"): (m(16, {"receiver": f(8, 1)}), None),
        ("NetworkService", "SetUint16List"): (m(16, {"values": f(8, 1)}), None),
        ("NetworkService", "ParseHeaders"): (
            m(24, {"url": f(8, 1), "headers": f(16, 2)}), m(16, {"parsed_headers": f(8, 1)})),
    },
    NET + "proxy_resolving_socket.wirram": {
        ("ProxyResolvingSocket", "UpgradeToTLS"): (
            m(40, {"host_port_pair": f(8, 1), "traffic_annotation": f(16, 2), "receiver": f(24, 3),
                   "observer": f(28, 4)}),
            m(24, {"result": f(8, 1), "receive_stream": f(12, 2), "send_stream": f(16, 3)})),
        ("ProxyResolvingSocketFactory", "CreateProxyResolvingSocket"): (
            m(56, {"url": f(8, 1), "network_anonymization_key": f(16, 2), "options": f(24, 3),
                   "traffic_annotation": f(32, 4), "socket": f(40, 5), "observer": f(44, 6)}),
            m(40, {"result": f(8, 1), "local_addr": f(16, 2), "peer_addr": f(24, 3),
                   "receive_stream": f(12, 4), "send_stream": f(32, 5)})),
    },
    NET + "network_service_test.wirram": {
        ("NetworkServiceTest", "AddRules"): (m(16, {"rules": f(8, 1)}), m(8)),
        ("NetworkServiceTest", "SimulateNetworkQualityChange"): (
            m(16, {"effective_connection_type": f(8, 1)}), m(8)),
        ("NetworkServiceTest", "TriggerTestHook"): (m(8), None),
        ("NetworkServiceTest", "MockCertVerifierAddResultForCertAndHost"): (
            m(40, {"cert": f(8, 1), "host": f(16, 2), "verify_result": f(24, 3),
                   "result_code": f(32, 4)}), m(8)),
        ("NetworkServiceTest", "SetTransportSecurityStateSource"): (m(16, {"port": f(8, 1)}), m(8)),
        ("NetworkServiceTest", "SetTestDohConfig"): (
            m(24, {"secure_dns_mode": f(8, 1), "doh_config": f(16, 2)}), m(8)),
        ("NetworkServiceTest", "GetLatestMemoryPressureLevel"): (m(8), m(16, {"level": f(8, 1)})),
        ("NetworkServiceTest", "SetSCTAuditingRetryDelay"): (m(16, {"delay": f(8, 1)}), m(8)),
        ("NetworkServiceTest", "EnumerateFiles"): (
            m(24, {"path": f(8, 1), "factory": f(16, 2)}),
            m(24, {"entries": f(8, 1), "error": f(16, 2, 0)})),
        ("NetworkServiceTest", "CreateSimpleCache"): (
            m(32, {"factory": f(8, 1), "path": f(16, 2), "reset": f(24, 3, 0)}),
            m(16, {"cache": f(8, 1)})),
        ("NetworkServiceTest", "MakeRequestToServer"): (
            m(24, {"socket": f(8, 1), "endpoint": f(16, 2)}), m(16, {"success": f(8, 1, 0)})),
        ("NetworkServiceTest", "ResolveOwnHostnameWithSystemDns"): (
            m(8), m(24, {"address_list": f(8, 1), "os_error": f(16, 2), "net_error": f(20, 3)})),
        ("SimpleCacheEntry", "WriteData"): (
            m(32, {"index": f(8, 1), "offset": f(12, 2), "data": f(16, 3), "truncate": f(24, 4, 0)}),
            m(16, {"result": f(8, 1)})),
        ("SimpleCacheEntry", "ReadData"): (
            m(24, {"index": f(8, 1), "offset": f(12, 2), "length": f(16, 3)}),
            m(24, {"data": f(8, 1), "result": f(16, 2)})),
        ("SimpleCacheEntry", "ReadSparseData"): (m(16, {"offset": f(8, 1), "length": f(12, 2)}),
                                                 m(24, {"data": f(8, 1), "result": f(16, 2)})),
        ("SimpleCacheEntry", "Close"): (m(8), m(8)),
        ("SimpleCacheEntryEnumerator", "GetNext"): (m(8), m(16, {"result": f(8, 1)})),
        ("SimpleCache", "CreateEntry"): (m(16, {"key": f(8, 1)}),
                                         m(24, {"entry": f(8, 1), "error": f(16, 2)})),
        ("SimpleCache", "EnumerateEntries"): (m(16, {"receiver": f(8, 1)}), None),
        ("SimpleCache", "Detach"): (m(8), m(8)),
    },
}

UNIONS = [

    (NET + "transferable_directory.wirram", "TransferableDirectory", ["handle_for_ipc", "path"]),
    (NET + "host_resolver.wirram", "HostResolverHost", ["scheme_host_port", "host_port_pair"]),
]


class NetServiceLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    def test_struct_records(self):
        self.check_struct_tables(
            [(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in STRUCTS.items()])

    def test_method_records_and_flags(self):
        self.check_method_tables(
            [(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in METHODS.items()],
            reply_flags=True)

    def test_union_tags(self):
        self.check_union_tags(UNIONS)


if __name__ == "__main__":
    unittest.main()

"""Computed layouts of the cookie modules (partition keys, cookie manager,
cookie access observer, restricted cookie manager) and of the network
context's call records and client interfaces against the offset tables of
their descriptions.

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


STRUCTS = {
    NET + "cookie_partition_key.wirram": {
        "CookiePartitionKey": (32, U, {"site": f(8, 1), "from_script": f(16, 2, 0),
                                       "nonce": f(24, 3)}),
        "CookiePartitionKeyCollection": (24, U, {"contains_all_partitions": f(8, 1, 0),
                                                 "keys": f(16, 2)}),
    },
    NET + "cookie_manager.wirram": {
        "CookieManagerParams": (64, U, {
            "block_third_party_cookies": f(8, 1, 0), "settings": f(16, 2),
            "secure_origin_cookies_allowed_schemes": f(24, 3),
            "matching_scheme_cookies_allowed_schemes": f(32, 4),
            "third_party_cookies_allowed_schemes": f(40, 5),
            "allow_file_scheme_cookies": f(8, 6, 1),
            "settings_for_legacy_cookie_access": f(48, 7),
            "settings_for_storage_access": f(56, 8), "cookie_access_delegate_type": f(12, 9)}),
        "CookieSameSiteContextMetadata": (24, U, {
            "cross_site_redirect_downgrade": f(8, 1), "redirect_type_bug_1221316": f(12, 2),
            "http_method_bug_1221316": f(16, 3)}),
        "CookieSameSiteContext": (32, U, {"context": f(8, 1), "schemeful_context": f(12, 2),
                                          "metadata": f(16, 3), "schemeful_metadata": f(24, 4)}),
        "CookieOptions": (32, U, {
            "exclude_httponly": f(8, 1, 0), "same_site_cookie_context": f(16, 2),
            "update_access_time": f(8, 3, 1), "return_excluded_cookies": f(8, 4, 2),
            "same_party_context": f(24, 5), "full_party_context_size": f(12, 6),
            "is_in_nontrivial_first_party_set": f(8, 7, 3)}),
        "CanonicalCookie": (104, U, {
            "name": f(8, 1), "value": f(16, 2), "domain": f(24, 3), "path": f(32, 4),
            "creation": f(40, 5), "expiry": f(48, 6), "last_access": f(56, 7),
            "last_update": f(64, 8), "secure": f(72, 9, 0), "httponly": f(72, 10, 1),
            "site_restrictions": f(76, 11), "priority": f(80, 12), "source_scheme": f(84, 13),
            "same_party": f(72, 14, 2), "partition_key": f(88, 15), "source_port": f(96, 16)}),
        "CookieInclusionStatus": (16, U, {"exclusion_reasons": f(8, 1),
                                          "warning_reasons": f(12, 2)}),
        "CookieAndLineWithAccessResult": (32, U, {"cookie": f(8, 1), "cookie_string": f(16, 2),
                                                  "access_result": f(24, 3)}),
        "CookieOrLineWithAccessResult": (32, U, {"cookie_or_line": f(8, 1),
                                                 "access_result": f(24, 2)}),
        "CookieAccessResult": (32, U, {
            "effective_same_site": f(8, 1), "access_semantics": f(12, 2), "status": f(16, 3),
            "is_allowed_to_access_secure_cookies": f(24, 4, 0)}),
        "CookieWithAccessResult": (24, U, {"cookie": f(8, 1), "access_result": f(16, 2)}),
        "CookieChangeInfo": (32, U, {"cookie": f(8, 1), "access_result": f(16, 2),
                                     "cause": f(24, 3)}),
        "CookieDeletionFilter": (80, U, {
            "created_after_time": f(8, 1), "created_before_time": f(16, 2),
            "excluding_domains": f(24, 3), "including_domains": f(32, 4),
            "cookie_name": f(40, 5), "host_name": f(48, 6), "url": f(56, 7),
            "session_control": f(64, 8), "cookie_partition_key_collection": f(72, 9)}),
    },
    NET + "cookie_access_observer.wirram": {
        "CookieAccessDetails": (48, U, {
            "type": f(8, 1), "url": f(16, 2), "site_for_cookies": f(24, 3),
            "cookie_list": f(32, 4), "devtools_request_id": f(40, 5)}),
    },
    NET + "restricted_cookie_manager.wirram": {
        "CookieManagerGetOptions": (24, U, {"name": f(8, 1), "match_type": f(16, 2)}),
    },
    NET + "network_context.wirram": {
        "NetworkConditions": (40, U, {"offline": f(8, 1, 0), "latency": f(16, 2),
                                      "download_throughput": f(24, 3),
                                      "upload_throughput": f(32, 4)}),
        "ClearDataFilter": (32, U, {"type": f(8, 1), "domains": f(16, 2), "origins": f(24, 3)}),
        "SignedExchangeReport": (88, U, {
            "success": f(8, 1, 0), "type": f(16, 2), "outer_url": f(24, 3),
            "inner_url": f(32, 4), "cert_url": f(40, 5), "referrer": f(48, 6),
            "server_ip_address": f(56, 7), "protocol": f(64, 8), "method": f(72, 9),
            "status_code": f(12, 10), "elapsed_time": f(80, 11)}),
    },
}

RULES = {"rules": f(8, 1)}
SITE = {"url": f(8, 1), "site_for_cookies": f(16, 2), "origin": f(24, 3)}

METHODS = {
    NET + "cookie_manager.wirram": {
        ("CookieChangeListener", "NotifyCookieChange"): (m(16, {"change": f(8, 1)}), None),
        ("CookieManager", "GetAllCookies"): (m(8), m(16, {"cookies": f(8, 1)})),
        ("CookieManager", "GetAllCookiesWithAccessSemantics"):
            (m(8), m(24, {"cookies": f(8, 1), "semantics": f(16, 2)})),
        ("CookieManager", "GetCookieList"):
            (m(32, {"url": f(8, 1), "cookie_options": f(16, 2),
                    "cookie_partition_key_collection": f(24, 3)}),
             m(24, {"included_cookies": f(8, 1), "excluded_cookies": f(16, 2)})),
        ("CookieManager", "SetCanonicalCookie"):
            (m(32, {"cookie": f(8, 1), "source_url": f(16, 2), "cookie_options": f(24, 3)}),
             m(16, {"access_result": f(8, 1)})),
        ("CookieManager", "DeleteCanonicalCookie"):
            (m(16, {"cookie": f(8, 1)}), m(16, {"deleted": f(8, 1, 0)})),
        ("CookieManager", "DeleteCookies"):
            (m(16, {"filter": f(8, 1)}), m(16, {"deleted_count": f(8, 1)})),
        ("CookieManager", "DeleteSessionOnlyCookies"): (m(8), m(16, {"deleted_count": f(8, 1)})),
        ("CookieManager", "AddUrlChangeListener"):
            (m(32, {"url": f(8, 1), "name": f(16, 2), "listener": f(24, 3)}), None),
        ("CookieManager", "AddAllChangesListener"): (m(16, {"listener": f(8, 1)}), None),
        ("CookieManager", "BindAdditionalReceiver"): (m(16, {"receiver": f(8, 1)}), None),
        ("CookieManager", "FlushCookieStore"): (m(8), m(8)),
        ("CookieManager", "AllowFileSchemeCookies"):
            (m(16, {"allow": f(8, 1, 0)}), m(16, {"result": f(8, 1, 0)})),
        ("CookieManager", "SetCookieSettingRules"): (m(16, RULES), None),
        ("CookieManager", "SignalManager"): (m(8), None),
        ("CookieManager", "SetBlockThirdPartyCookies"): (m(16, {"block": f(8, 1, 0)}), None),
        ("CookieManager", "SetLegacyAccessSettingRules"): (m(16, RULES), None),
        ("CookieManager", "SetStorageAccessGrantSettings"): (m(16, RULES), m(8)),
    },
    NET + "cookie_access_observer.wirram": {
        ("CookieAccessObserver", "NotifyCookieAccess"): (m(16, {"details": f(8, 1)}), None),
        ("CookieAccessObserver", "BindAdditionalReceiver"): (m(16, {"receiver": f(8, 1)}), None),
    },
    NET + "network_context.wirram": {
        ("TrustedHeaderClient", "OnBeforeSendHeaders"):
            (m(16, {"headers": f(8, 1)}), m(24, {"result": f(8, 1), "headers": f(16, 2)})),
        ("TrustedHeaderClient", "OnHeadersReceived"):
            (m(24, {"headers": f(8, 1), "remote_endpoint": f(16, 2)}),
             m(32, {"result": f(8, 1), "headers": f(16, 2), "url": f(24, 3)})),
        ("TrustedURLLoaderHeaderClient", "BindHeaderClientForId"):
            (m(16, {"request_id": f(8, 1), "header_client": f(12, 2)}), None),
        ("NetworkContextClient", "OnFileUploadRequested"):
            (m(32, {"requester_id": f(8, 1), "upload_flag": f(12, 2, 0), "file_paths": f(16, 3),
                    "url": f(24, 4)}), m(24, {"result": f(8, 1), "files": f(16, 2)})),
        ("NetworkContextClient", "OnCanSendReportingReports"):
            (m(16, {"origins": f(8, 1)}), m(16, {"origins": f(8, 1)})),
        ("NetworkContextClient", "OnCanSendDomainReliabilityUpload"):
            (m(16, {"origin": f(8, 1)}), m(16, {"allowed": f(8, 1, 0)})),
        ("NetworkContextClient", "OnCanSendSCTAuditingReport"):
            (m(8), m(16, {"allowed": f(8, 1, 0)})),
        ("NetworkContextClient", "OnClientSignal"): (m(8), None),
    },
}

# The restricted cookie manager's last three methods are synchronous (flags 5).
SYNC_METHODS = {
    NET + "restricted_cookie_manager.wirram": {
        ("RestrictedCookieManager", "GetAllForUrl"):
            (m(40, dict(SITE, options=f(32, 4))), m(16, {"cookies": f(8, 1)})),
        ("RestrictedCookieManager", "SetCanonicalCookie"):
            (m(48, {"cookie": f(8, 1), "url": f(16, 2), "site_for_cookies": f(24, 3),
                    "origin": f(32, 4), "status": f(40, 5)}), m(16, {"result": f(8, 1, 0)})),
        ("RestrictedCookieManager", "AddChangeListener"):
            (m(40, dict(SITE, listener=f(32, 4))), m(8)),
        ("RestrictedCookieManager", "SetCookieFromString"):
            (m(40, dict(SITE, cookie_line=f(32, 4))),
             m(16, {"first_flag": f(8, 1, 0), "second_flag": f(8, 2, 1)})),
        ("RestrictedCookieManager", "GetCookiesString"): (m(32, SITE), m(16, {"cookies": f(8, 1)})),
        ("RestrictedCookieManager", "CookiesEnabledFor"):
            (m(32, SITE), m(16, {"enabled": f(8, 1, 0)})),
    },
}

UNIONS = [
    (NET + "cookie_manager.wirram", "CookieOrLine", ["cookie", "cookie_string"]),
]


class NetCookiesLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    @staticmethod
    def modules(tables):
        return [(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in tables.items()]

    def test_struct_records(self):
        self.check_struct_tables(self.modules(STRUCTS))

    def test_method_records_and_flags(self):
        self.check_method_tables(self.modules(METHODS), reply_flags=True)
        self.check_method_tables(self.modules(SYNC_METHODS), reply_flags=True)
        (module, table), = self.modules(SYNC_METHODS)
        methods = {m.name: m for m in module.interfaces[0].methods}
        self.assertEqual([methods[name].sync_request_flags for _, name in table],
                         [None, None, None, 5, 5, 5])

    def test_union_tags(self):
        self.check_union_tags(UNIONS)


if __name__ == "__main__":
    unittest.main()

// Writes the seed corpus of network_service_messages_fuzzer: well-formed
// requests of each interface as the proxies write them, into the directory
// NETWORK_SERVICE_SEED_DIR names. Run by hand when the modules change.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/callback_helpers.h"
#include "base/path_service.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "net/base/network_anonymization_key.h"
#include "net/base/proxy_server.h"
#include "net/dns/dns_over_https_config.h"
#include "services/network/public/cpp/message_fuzz_seeds.h"
#include "services/network/public/wirram/cert_verifier.wirram.h"
#include "services/network/public/wirram/host_resolver.wirram.h"
#include "services/network/public/wirram/http_cache_backend_file_operations.wirram.h"
#include "services/network/public/wirram/mdns_responder.wirram.h"
#include "services/network/public/wirram/net_log.wirram.h"
#include "services/network/public/wirram/network_quality_estimator_manager.wirram.h"
#include "services/network/public/wirram/network_service.wirram.h"
#include "services/network/public/wirram/network_service_test.wirram.h"
#include "services/network/public/wirram/oblivious_http_request.wirram.h"
#include "services/network/public/wirram/proxy_lookup_client.wirram.h"
#include "services/network/public/wirram/system_dns_resolution.wirram.h"
#include "services/network/public/wirram/p2p.wirram.h"
#include "services/network/public/wirram/tcp_socket.wirram.h"
#include "services/network/public/wirram/udp_socket.wirram.h"
#include "url/scheme_host_port.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace network::wirram {
namespace {

using Seeds = ::network::test::MessageSeeds;

// Makes one sample per interface by calling its methods on a proxy that the seed writer hands to
// each lambda. The two helpers supply pipe ends for calls that pass an interface along. Replies
// are of no interest, so callbacks are base::DoNothing(). The interface numbers run from 0 to 26
// without gaps or repeats, each with its own name, and a new interface needs an unused pair.
// Loopback, the byte array and the certificate are shared by several lambdas, which capture them
// by reference.
template <typename Interface>
wirra::PendingReceiver<Interface> Receiver() {
  // The remote is destroyed on return and closes its end; the receiver still holds a valid handle,
  // which is all that a message needs.
  wirra::PendingRemote<Interface> remote;
  return remote.InitWithNewPipeAndPassReceiver();
}

// Gives up the receiving end without closing it, so the returned remote does not see its peer go
// away. That handle stays open for the rest of the process, which is acceptable in a short run by
// hand.
template <typename Interface>
wirra::PendingRemote<Interface> Remote() {
  wirra::PendingRemote<Interface> remote;
  (void)remote.InitWithNewPipeAndPassReceiver().PassPipe().release();
  return remote;
}

// The DISABLED_ prefix keeps this out of normal runs; gtest runs it only with
// --gtest_also_run_disabled_tests.
TEST(NetworkServiceSeeds, DISABLED_WriteFuzzSeeds) {
  const char* dir = getenv("NETWORK_SERVICE_SEED_DIR");
  // Stops here when the variable is unset, because a null pointer must not reach the seed writer.
  ASSERT_TRUE(dir);
  // Has to exist before the first pipe or proxy is made and to outlive them all.
  base::test::TaskEnvironment env;
  Seeds seeds(dir);
  const net::IPEndPoint loopback(net::IPAddress::IPv4Localhost(), 443);
  const uint8_t bytes[] = {1, 2, 3, 4};

  seeds.Write<TCPBoundSocket>(0, "tcp_bound", [&](auto& p) {
    p.Listen(5, Receiver<TCPServerSocket>(), base::DoNothing());
    p.Connect(net::AddressList(loopback),
              TCPConnectedSocketOptions::New(1, 2, true, TCPKeepAliveOptions::New(true, 9)),
              Receiver<TCPConnectedSocket>(), Remote<SocketObserver>(), base::DoNothing());
  });
  seeds.Write<TCPConnectedSocket>(1, "tcp_connected", [&](auto& p) {
    // The observer is a default PendingRemote, hence absent, while the Connect call above passes a
    // real one; the corpus so holds both forms.
    p.UpgradeToTLS(net::HostPortPair("tls.example", 443), ::network::TLSClientSocketOptions(),
                   TrafficAnnotationTag::New(1), Receiver<TLSClientSocket>(),
                   wirra::PendingRemote<SocketObserver>(), base::DoNothing());
    p.SetKeepAlive(true, 30, base::DoNothing());
  });
  seeds.Write<TCPServerSocket>(2, "tcp_server", [&](auto& p) {
    p.Accept(Remote<SocketObserver>(), base::DoNothing());
  });
  seeds.Write<UDPSocket>(3, "udp", [&](auto& p) {
    p.Bind(loopback, UDPSocketOptions::New(), base::DoNothing());
    p.SendTo(loopback, bytes, TrafficAnnotationTag::New(2), base::DoNothing());
    // The address is an IPv4 multicast group, as joining a group requires.
    p.JoinGroup(net::IPAddress(224, 0, 0, 251), base::DoNothing());
  });
  seeds.Write<UDPSocketListener>(4, "udp_listener", [&](auto& p) {
    // Result 0 is net::OK, the case in which a sender and data go together.
    p.OnDatagramReceived(0, loopback, base::span<const uint8_t>(bytes));
  });
  seeds.Write<P2PSocketManager>(5, "p2p_manager", [&](auto& p) {
    p.GetHostAddress("stun.example", true, base::DoNothing());
    p.CreateSocket(P2PSocketType::kUdp, loopback, P2PPortRange{1000, 2000},
                   P2PHostAndIPEndPoint{"stun.example", loopback}, TrafficAnnotationTag::New(3),
                   Remote<P2PSocketClient>(), Receiver<P2PSocket>());
  });
  seeds.Write<P2PSocket>(6, "p2p_socket", [&](auto& p) {
    P2PPacketInfo info;
    info.destination = loopback;
    p.SendPacket(bytes, info);
    // DSCP is a six-bit field, so 46 lies within its range of 0 to 63.
    p.SetSocketOption(P2PSocketOption::kDscp, 46);
  });
  seeds.Write<P2PSocketClient>(7, "p2p_client", [&](auto& p) {
    p.PacketSent(P2PSendPacketMetrics());
    // A default TimeTicks, here and in later seeds, keeps the clock out of the output.
    p.DataReceived(loopback, bytes, base::TimeTicks());
  });
  seeds.Write<P2PTrustedSocketManagerClient>(8, "p2p_trusted_client", [&](auto& p) {
    // The first call sends three bytes and the matching length 3; the second sends an empty list
    // with length 4096, so the list and the number can vary apart.
    p.ReportBytes({1, 2, 3}, 3, true);
    p.ReportBytes({}, 4096, false);
  });
  seeds.Write<HostResolver>(9, "host_resolver", [&](auto& p) {
    auto parameters = ResolveHostParameters::New();
    // Set by hand so that the seed carries a handle nested inside a struct, not only handles
    // passed as arguments.
    parameters->control_handle = Receiver<ResolveHostHandle>();
    p.ResolveHost(HostResolverHost::NewSchemeHostPort(url::SchemeHostPort("https", "a.test", 443)),
                  net::NetworkAnonymizationKey(), std::move(parameters), Remote<ResolveHostClient>());
    p.MdnsListen(net::HostPortPair("printer.local", 631), net::DnsQueryType::kHTTPS,
                 Remote<MdnsListenClient>(), base::DoNothing());
  });
  seeds.Write<ResolveHostClient>(10, "resolve_client", [&](auto& p) {
    p.ReportCompletion(0, net::ResolveErrorInfo(), net::AddressList(loopback), std::nullopt);
    p.ReportHostnames({net::HostPortPair("a.test", 1)});
  });
  seeds.Write<MdnsListenClient>(11, "mdns_client", [&](auto& p) {
    p.ReportTextUpdate(net::MdnsListenerUpdateType::kChanged, net::DnsQueryType::kTXT, {"v=1"});
  });

  std::string leaf;
  // Both certificate seeds depend on this file, so the test ends here if it cannot be read; the
  // seeds above are already written by then.
  ASSERT_TRUE(base::ReadFileToString(
      base::PathService::CheckedGet(base::DIR_SRC_TEST_DATA_ROOT)
          .AppendASCII("services/network/public/cpp/cert_verifier/test_data/leaf.der"),
      &leaf));
  auto certificate = net::X509Certificate::CreateFromDER(leaf);
  seeds.Write<cert_verifier::wirram::CertVerifierService>(12, "cert_verifier", [&](auto& p) {
    net::CertVerifier::Config config;
    config.additional_trust_anchors = {certificate};
    // Serialises a small set, one 32-byte key with a single entry, and parses it back, since the
    // config holds a parsed CRLSet. A failed ASSERT inside a lambda leaves only that lambda, so
    // the interfaces after this one are still written.
    ASSERT_TRUE(net::CRLSet::ParseAndStoreUnparsedData(
        net::CRLSet::Serialize(1, {{std::string(32, 'h'), {"\x01"}}}), &config.crl_set));
    p.UpdateConfig(config);
    p.VerifyCertificate(net::CertVerifier::RequestParams(certificate, "www.example.test", 0, "", ""),
                        1, 2, base::TimeTicks(), Remote<cert_verifier::wirram::CertVerifierRequest>());
  });
  seeds.Write<cert_verifier::wirram::CertVerifierRequest>(13, "cert_result", [&](auto& p) {
    net::CertVerifyResult result;
    result.verified_cert = certificate;
    // 32 bytes is the length of a SHA-256 digest.
    result.public_key_hashes = {std::string(32, 'k')};
    p.ReportResult(result, 0);
  });
  seeds.Write<SSLConfigClient>(14, "ssl_config", [&](auto& p) {
    ::network::SSLConfig config;
    config.disabled_cipher_suites = {0xc02f};
    p.OnSSLConfigUpdated(config);
  });
  seeds.Write<MdnsResponder>(15, "mdns_responder", [&](auto& p) {
    p.CreateNameForAddress(net::IPAddress(192, 0, 2, 1), base::DoNothing());
  });
  seeds.Write<NetLogExporter>(16, "net_log_exporter", [&](auto& p) {
    // base::Value::Dict can be moved but not copied implicitly, so it is built first and then
    // moved into the call.
    base::Value::Dict values;
    values.Set("k", "v");
    p.Stop(std::move(values), base::DoNothing());
  });
  seeds.Write<NetLogProxySink>(17, "net_log_sink", [&](auto& p) {
    p.ReportEntry(1, 2, 3, base::TimeTicks(), net::NetLogEventPhase::BEGIN, base::TimeTicks(),
                  base::Value("params"));
  });
  seeds.Write<HttpCacheBackendFileOperations>(18, "cache_file_operations", [&](auto& p) {
    // The literal macro gives the path the character type of the platform, which is wide on
    // Windows.
    p.OpenFile(base::FilePath(FILE_PATH_LITERAL("/cache/entry")), HttpCacheBackendOpenFileFlags::kOpenAndRead,
               base::DoNothing());
    p.RenameFile(base::FilePath(FILE_PATH_LITERAL("/cache/a")), base::FilePath(FILE_PATH_LITERAL("/cache/b")), base::DoNothing());
  });
  seeds.Write<SystemDnsResolver>(19, "system_dns", [&](auto& p) {
    p.Resolve("a.test", net::ADDRESS_FAMILY_IPV4, 0, 0, base::DoNothing());
  });
  seeds.Write<NetworkQualityEstimatorManagerClient>(20, "network_quality", [&](auto& p) {
    p.OnNetworkQualityEstimate(net::EFFECTIVE_CONNECTION_TYPE_4G, base::Milliseconds(50),
                               base::Milliseconds(20), 9000);
  });
  seeds.Write<SimpleCache>(21, "simple_cache", [&](auto& p) {
    p.CreateEntry("https://a.test/", base::DoNothing());
    p.EnumerateEntries(Receiver<SimpleCacheEntryEnumerator>());
  });
  seeds.Write<SimpleCacheEntry>(22, "simple_cache_entry", [&](auto& p) {
    p.WriteData(1, 0, {1, 2, 3}, true, base::DoNothing());
    // Repeats the first two arguments of the write and asks for 3 bytes, the number just written,
    // so the two requests match.
    p.ReadData(1, 0, 3, base::DoNothing());
  });
  seeds.Write<NetworkService>(23, "network_service", [&](auto& p) {
    auto params = NetworkContextParams::New();
    // Must be set before the struct is moved into the call below.
    params->cert_verifier_params = CertVerifierParams::New();
    p.CreateNetworkContext(Receiver<NetworkContext>(), std::move(params));
    // FromString returns an optional that is dereferenced directly, so the text must be a valid
    // template. The dns variable in it selects GET; the test config in the next seed has none and
    // so stands for POST.
    p.ConfigureDns(true, net::SecureDnsMode::kSecure,
                   *net::DnsOverHttpsConfig::FromString("https://dns.test/dns-query{?dns}"), false);
    p.UpdateCRLSet(std::vector<uint8_t>{0x30, 0x00}, base::DoNothing());
    p.SetUint16List({443});
    p.GetNetworkList(1, base::DoNothing());
  });
  seeds.Write<NetworkServiceTest>(24, "network_service_test", [&](auto& p) {
    // RulePtr is move-only, so the vector is filled with push_back, as an initializer list would
    // need copies.
    std::vector<RulePtr> rules;
    rules.push_back(Rule::New(ResolverType::kResolverTypeIPLiteral, "*.test", "127.0.0.1", 0,
                              std::vector<std::string>{"alias.test"}));
    p.AddRules(std::move(rules), base::DoNothing());
    p.SimulateNetworkChange(ConnectionType::CONNECTION_WIFI, base::DoNothing());
    p.SetTestDohConfig(net::SecureDnsMode::kAutomatic,
                       *net::DnsOverHttpsConfig::FromString("https://dns.test/q"), base::DoNothing());
    // Sends the delay as absent, which is distinct from a delay of zero.
    p.SetSCTAuditingRetryDelay(std::nullopt, base::DoNothing());
  });
  seeds.Write<ObliviousHttpClient>(25, "oblivious_http_client", [&](auto& p) {
    p.OnCompleted(std::string("HTTP/1.1 200\r\n\r\n"), 0);
    // The failure form: no response and a negative result, next to the success above with a body
    // and 0.
    p.OnCompleted(std::nullopt, -2);
  });
  seeds.Write<ProxyLookupClient>(26, "proxy_lookup_client", [&](auto& p) {
    net::ProxyList list;
    list.AddProxyServer(net::ProxyServer(net::ProxyServer::SCHEME_HTTPS, net::HostPortPair("p.test", 443)));
    // Order matters in a proxy list: the HTTPS proxy is tried first and the direct connection is
    // the fallback.
    list.AddProxyServer(net::ProxyServer::Direct());
    net::ProxyInfo info;
    info.UseProxyList(list);
    p.OnProxyLookupComplete(0, info);
    // A failed lookup carries an error and no proxy info, so the optional is absent here and
    // present in the call above.
    p.OnProxyLookupComplete(-130, std::nullopt);
  });
}

}  // namespace
}  // namespace network::wirram

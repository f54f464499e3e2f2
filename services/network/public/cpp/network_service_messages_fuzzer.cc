// Feeds arbitrary messages to receivers of the socket, P2P, host resolver,
// certificate verifier, SSL configuration, multicast-DNS responder, net log,
// cache file operation, system DNS, network quality, simple cache, network
// service, its test controls, oblivious HTTP and proxy lookup interfaces,
// through the pipe,
// validators, readers and stubs, as a hostile peer would. Input: one byte
// choosing the interface (see Run), then the messages of
// wirra::test::ParseFuzzMessages.

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/network/public/cpp/p2p_trusted_socket_manager_client.h"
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
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace w = ::network::wirram;
namespace cv = ::cert_verifier::wirram;

// Implementations that answer what they can and keep a count of what they
// were given, so that the readers' results are used.
class Sockets : public w::TCPBoundSocket,
                public w::TCPConnectedSocket,
                public w::TCPServerSocket,
                public w::UDPSocket,
                public w::UDPSocketListener {
 public:
  // Nothing is bound to the receiver that came with the request, so no listening socket exists
  // after the reply. TCPServerSocket messages get to this class only when Run picks that interface
  // itself, as target 2.
  void Listen(int32_t, wirra::PendingReceiver<w::TCPServerSocket>, ListenCallback cb) override {
    // std::move is needed because a once-callback runs as an rvalue and is used up by it. Methods
    // in these classes that take a callback run it before they return, so no reply stays pending
    // and no callback is stored.
    std::move(cb).Run(-1);
  }
  // Two Connect overloads live here, told apart by their first parameter: this one takes an
  // address list for TCP, the later one a single end point for UDP. ConnectCallback has to be
  // qualified in both, since each base declares that name and plain lookup from this class would
  // be ambiguous.
  void Connect(const net::AddressList& list, wirra::StructPtr<w::TCPConnectedSocketOptions>,
               wirra::PendingReceiver<w::TCPConnectedSocket>,
               wirra::PendingRemote<w::SocketObserver>, w::TCPBoundSocket::ConnectCallback cb) override {
    seen += list.size();
    // The failure code goes with absent addresses and default-constructed values in the remaining
    // places, so the reply writer is run with its optional parts missing.
    std::move(cb).Run(-1, std::nullopt, std::nullopt, {}, {});
  }
  void UpgradeToTLS(const net::HostPortPair& host, const std::optional<network::TLSClientSocketOptions>&,
                    const wirra::InlinedStructPtr<w::TrafficAnnotationTag>&,
                    wirra::PendingReceiver<w::TLSClientSocket>, wirra::PendingRemote<w::SocketObserver>,
                    UpgradeToTLSCallback cb) override {
    // Only the length of the host name is used. The TLS options and the annotation have been read
    // by the time this runs, but their contents are ignored.
    seen += host.host().size();
    std::move(cb).Run(-1, {}, {}, std::nullopt);
  }
  // The TCP and UDP setters share one form.
  void SetSendBufferSize(int32_t, w::TCPConnectedSocket::SetSendBufferSizeCallback cb) override {
    std::move(cb).Run(0);
  }
  // One function overrides the virtual of this signature in both the TCP and the UDP base. That
  // works only while the two interfaces agree on the parameters and the callback type; if one
  // changed, the class would need a second override. The callback is named through the TCP
  // interface because both bases declare it.
  void SetReceiveBufferSize(int32_t, w::TCPConnectedSocket::SetReceiveBufferSizeCallback cb) override {
    std::move(cb).Run(0);
  }
  // This setter and the keep-alive one report success as a bool, so true is the good answer, while
  // the buffer size, broadcast and group calls answer with an integer 0.
  void SetNoDelay(bool, SetNoDelayCallback cb) override { std::move(cb).Run(true); }
  void SetKeepAlive(bool, int32_t, SetKeepAliveCallback cb) override { std::move(cb).Run(true); }
  void Accept(wirra::PendingRemote<w::SocketObserver>, AcceptCallback cb) override {
    std::move(cb).Run(-1, std::nullopt, {}, {}, {});
  }
  void Bind(const net::IPEndPoint&, const wirra::InlinedStructPtr<w::UDPSocketOptions>&,
            BindCallback cb) override {
    // Bind and the UDP Connect fail with no local address. Later calls such as SendTo do not look
    // at that, because the class keeps no record of a socket's state and accepts calls in whatever
    // order the messages bring them.
    std::move(cb).Run(-1, std::nullopt);
  }
  void Connect(const net::IPEndPoint&, const wirra::InlinedStructPtr<w::UDPSocketOptions>&,
               w::UDPSocket::ConnectCallback cb) override {
    std::move(cb).Run(-1, std::nullopt);
  }
  void SetBroadcast(bool, SetBroadcastCallback cb) override { std::move(cb).Run(0); }
  void JoinGroup(const net::IPAddress&, JoinGroupCallback cb) override { std::move(cb).Run(0); }
  void LeaveGroup(const net::IPAddress&, LeaveGroupCallback cb) override { std::move(cb).Run(0); }
  // No callback is passed, so there is nothing to answer and an empty body is a complete
  // implementation. The same holds for the other empty overrides in these classes.
  void PostInteger(uint32_t) override {}
  void PostIntegerPair(uint32_t, uint32_t) override {}
  // The span only borrows its bytes, so the method reads the size during the call and keeps no
  // reference to them.
  void SendTo(const net::IPEndPoint&, base::span<const uint8_t> data,
              const wirra::InlinedStructPtr<w::TrafficAnnotationTag>&, SendToCallback cb) override {
    seen += data.size();
    std::move(cb).Run(0);
  }
  void Send(base::span<const uint8_t> data, const wirra::InlinedStructPtr<w::TrafficAnnotationTag>&,
            SendCallback cb) override {
    seen += data.size();
    std::move(cb).Run(0);
  }
  void PostSignal() override {}
  void OnDatagramReceived(int32_t, const std::optional<net::IPEndPoint>&,
                          std::optional<base::span<const uint8_t>> data) override {
    // The optional must be tested before it is dereferenced, because an error report can come
    // without a payload. An absent payload and an empty one both add 0; a 5-byte one adds 5.
    seen += data ? data->size() : 0;
  }
  // A running total over whatever calls the object receives. It is unsigned, so a sum that grows
  // too large wraps with defined behaviour, which a signed counter would not do.
  size_t seen = 0;
};

// Holds both directions of the P2P traffic, the manager and socket side as well as the client
// side, for targets 5 to 8. The trusted client interface is inherited through
// network::CheckedP2PTrustedSocketManagerClient rather than directly, and Run still feeds this
// class as w::P2PTrustedSocketManagerClient.
class P2P : public w::P2PSocketManager,
            public w::P2PSocket,
            public w::P2PSocketClient,
            public network::CheckedP2PTrustedSocketManagerClient {
 public:
  void RegisterNetworkNotificationClient(wirra::PendingRemote<w::P2PNetworkNotificationClient>) override {}
  void GetHostAddress(const std::string& host, bool, GetHostAddressCallback cb) override {
    std::move(cb).Run({});
  }
  void GetHostAddressWithFamily(const std::string&, int32_t, bool,
                                GetHostAddressWithFamilyCallback cb) override {
    std::move(cb).Run({});
  }
  // The client and socket ends are left unbound, so a created socket never carries traffic.
  // P2PSocket messages are covered by choosing that interface as target 6. The host name length is
  // the only part of the request that is used.
  void CreateSocket(network::P2PSocketType, const net::IPEndPoint&, const network::P2PPortRange&,
                    const network::P2PHostAndIPEndPoint& host,
                    const wirra::InlinedStructPtr<w::TrafficAnnotationTag>&,
                    wirra::PendingRemote<w::P2PSocketClient>, wirra::PendingReceiver<w::P2PSocket>) override {
    seen += host.hostname.size();
  }
  void SendPacket(base::span<const uint8_t> data, const network::P2PPacketInfo&) override {
    seen += data.size();
  }
  void SetSocketOption(network::P2PSocketOption, int32_t) override {}
  void ReportAddresses(const net::IPEndPoint&, const net::IPEndPoint&) override {}
  void PacketSent(const network::P2PSendPacketMetrics&) override {}
  // The receiving counterpart of SendPacket. As there, the span is valid only for the call and
  // just its length is added.
  void DataReceived(const net::IPEndPoint&, base::span<const uint8_t> data, base::TimeTicks) override {
    seen += data.size();
  }
  void SendSignal() override {}
  void OnBytesReported(const std::vector<uint8_t>& bytes, bool) override { seen += bytes.size(); }
  size_t seen = 0;
};

// Covers the request side and the two client interfaces that results come back on, for targets 9
// to 11. The three are not connected here: ResolveHost does not call the client it is given, and
// the Report methods run only when such messages are fed in directly.
class Resolver : public w::HostResolver, public w::ResolveHostClient, public w::MdnsListenClient {
 public:
  void ResolveHost(w::HostResolverHostPtr host, const net::NetworkAnonymizationKey&,
                   w::ResolveHostParametersPtr, wirra::PendingRemote<w::ResolveHostClient>) override {
    // The bool adds 1 when the host is a host and port pair and 0 otherwise. The pointer is
    // dereferenced without a test, so the method depends on host being non-null when it is called.
    seen += host->is_host_port_pair();
  }
  void MdnsListen(const net::HostPortPair&, net::DnsQueryType, wirra::PendingRemote<w::MdnsListenClient>,
                  MdnsListenCallback cb) override {
    std::move(cb).Run(0);
  }
  void ReportCompletion(int32_t, const net::ResolveErrorInfo&, const std::optional<net::AddressList>& a,
                        const std::optional<std::vector<net::HostResolverEndpointResult>>&) override {
    // Only the address list is counted, and an absent one adds 0. The endpoint results have been
    // read from the message too but are not looked at.
    seen += a ? a->size() : 0;
  }
  void ReportTextRecords(const std::vector<std::string>& t) override { seen += t.size(); }
  void ReportHostnames(const std::vector<net::HostPortPair>& h) override { seen += h.size(); }
  void ReportAddressUpdate(net::MdnsListenerUpdateType, net::DnsQueryType, const net::IPEndPoint&) override {}
  void ReportTextUpdate(net::MdnsListenerUpdateType, net::DnsQueryType,
                        const std::vector<std::string>& t) override {
    seen += t.size();
  }
  void ReportHostnameUpdate(net::MdnsListenerUpdateType, net::DnsQueryType, const net::HostPortPair&) override {}
  void ReportUnhandledUpdate(net::MdnsListenerUpdateType, net::DnsQueryType) override {}
  size_t seen = 0;
};

// The interfaces come from two namespaces, cv for the verifier service and its request, w for the
// SSL configuration client, and are fed as targets 12 to 14.
class Verifier : public cv::CertVerifierService, public cv::CertVerifierRequest, public w::SSLConfigClient {
 public:
  void SetURLLoaderFactory(wirra::PendingRemote<wirra::UntypedInterface>,
                           wirra::PendingRemote<cv::URLLoaderFactoryConnector>) override {}
  void VerifyCertificate(const net::CertVerifier::RequestParams& p, uint32_t, uint32_t, base::TimeTicks,
                         wirra::PendingRemote<cv::CertVerifierRequest>) override {
    seen += p.hostname().size();
  }
  void UpdateConfig(const net::CertVerifier::Config& c) override {
    // Reads one list and one nullable pointer from the configuration. With two additional anchors
    // and a CRL set present it adds 3; without the CRL set it adds 2.
    seen += c.additional_trust_anchors.size() + (c.crl_set ? 1 : 0);
  }
  // The status is a set of flag bits, added here as a plain number, so a status of 0x4 raises the
  // total by 4. The total is therefore a use of the values and not a count of items.
  void ReportResult(const net::CertVerifyResult& r, int32_t) override { seen += r.cert_status; }
  void OnSSLConfigUpdated(const network::SSLConfig& config) override {
    seen += config.disabled_cipher_suites.size();
  }
  size_t seen = 0;
};

// Answers without touching the file system.
class Services : public w::MdnsResponder,
                 public w::NetLogExporter,
                 public w::NetLogProxySink,
                 public w::HttpCacheBackendFileOperations,
                 public w::SystemDnsResolver,
                 public w::NetworkQualityEstimatorManagerClient {
 public:
  void CreateNameForAddress(const net::IPAddress&, CreateNameForAddressCallback cb) override {
    std::move(cb).Run("", false);
  }
  void RemoveNameForAddress(const net::IPAddress&, RemoveNameForAddressCallback cb) override {
    std::move(cb).Run(false, false);
  }
  // The file is taken by value and left unnamed, so its handle is closed when the parameter is
  // destroyed and nothing is written to it. Of the two dictionaries that Start and Stop receive,
  // only the number of top-level keys is used.
  void Start(base::File, base::Value::Dict constants, net::NetLogCaptureMode, uint64_t,
             StartCallback cb) override {
    seen += constants.size();
    std::move(cb).Run(0);
  }
  void Stop(base::Value::Dict values, StopCallback cb) override {
    seen += values.size();
    std::move(cb).Run(0);
  }
  void ReportEntry(uint32_t, uint32_t, uint32_t, base::TimeTicks, net::NetLogEventPhase, base::TimeTicks,
                   base::Value) override {}
  void CreateDirectory(const base::FilePath&, CreateDirectoryCallback cb) override { std::move(cb).Run(false); }
  void PathExists(const base::FilePath&, PathExistsCallback cb) override { std::move(cb).Run(false); }
  void DirectoryExists(const base::FilePath&, DirectoryExistsCallback cb) override {
    std::move(cb).Run(false);
  }
  // A default-constructed base::File is invalid, and it is paired with an error code so that the
  // two halves of the reply agree. Service has a method of the same name for another interface,
  // which answers with a bare bool.
  void OpenFile(const base::FilePath&, w::HttpCacheBackendOpenFileFlags, OpenFileCallback cb) override {
    std::move(cb).Run(base::File(), base::File::FILE_ERROR_ACCESS_DENIED);
  }
  void DeleteFile(const base::FilePath&, w::HttpCacheBackendDeleteFileMode, DeleteFileCallback cb) override {
    std::move(cb).Run(false);
  }
  void RenameFile(const base::FilePath&, const base::FilePath&, RenameFileCallback cb) override {
    std::move(cb).Run(base::File::FILE_ERROR_ACCESS_DENIED);
  }
  void GetFileInfo(const base::FilePath&, GetFileInfoCallback cb) override { std::move(cb).Run(std::nullopt); }
  // The receiver is not bound, so no enumerator ever answers on it.
  void StartFileEnumeration(const base::FilePath&, wirra::PendingReceiver<w::FileEnumerator>) override {}
  void CleanupDirectory(const base::FilePath&, CleanupDirectoryCallback cb) override { std::move(cb).Run(false); }
  void Resolve(const std::optional<std::string>& host, net::AddressFamily, int32_t, int64_t,
               ResolveCallback cb) override {
    seen += host ? host->size() : 0;
    // The reply is an empty address list and a non-zero last value, the same three values that
    // Service::ResolveOwnHostnameWithSystemDns sends.
    std::move(cb).Run(net::AddressList(), 0, -105);
  }
  void OnNetworkQualityEstimate(net::EffectiveConnectionType, base::TimeDelta, base::TimeDelta,
                                int32_t) override {}
  size_t seen = 0;
};

// Unlike the other classes this one has no state at all. Creating or opening an entry fails, so a
// peer never gets a SimpleCacheEntry from a SimpleCache; the entry methods are reached by choosing
// target 22.
class Cache : public w::SimpleCache, public w::SimpleCacheEntry {
 public:
  void CreateEntry(const std::string&, CreateEntryCallback cb) override { std::move(cb).Run({}, -2); }
  void OpenEntry(const std::string&, OpenEntryCallback cb) override { std::move(cb).Run({}, -2); }
  void DoomEntry(const std::string&, DoomEntryCallback cb) override { std::move(cb).Run(-2); }
  void DoomAllEntries(DoomAllEntriesCallback cb) override { std::move(cb).Run(0); }
  void EnumerateEntries(wirra::PendingReceiver<w::SimpleCacheEntryEnumerator>) override {}
  void Detach(DetachCallback cb) override { std::move(cb).Run(); }
  void WriteData(int32_t, int32_t, const std::vector<uint8_t>& data, bool, WriteDataCallback cb) override {
    // Answers as if the whole buffer had been written: 3 bytes of data give a reply of 3, whatever
    // the offset. Nothing is stored, so a later ReadData still returns no bytes. The cast narrows
    // size_t to the reply's int32_t and keeps the value for sizes up to 2147483647.
    std::move(cb).Run(static_cast<int32_t>(data.size()));
  }
  void ReadData(int32_t, int32_t, int32_t, ReadDataCallback cb) override { std::move(cb).Run({}, 0); }
  void WriteSparseData(int32_t, const std::vector<uint8_t>&, WriteSparseDataCallback cb) override {
    std::move(cb).Run(-2);
  }
  void ReadSparseData(int32_t, int32_t, ReadSparseDataCallback cb) override { std::move(cb).Run({}, -2); }
  void Close(CloseCallback cb) override { std::move(cb).Run(); }
};

// The network service's control and test interfaces and the clients of its
// oblivious HTTP and proxy lookups; replies carry nothing.
class Service : public w::NetworkService,
                public w::NetworkServiceTest,
                public w::ObliviousHttpClient,
                public w::ProxyLookupClient {
 public:
  // The parameters are dereferenced without a test, here and in CreateNetworkContext, so both need
  // a non-null pointer from the caller. The other record pointers passed to this class are left
  // untouched.
  void SetServiceParams(w::NetworkServiceParamsPtr p) override { seen += p->environment.size(); }
  void StartNetLogToFile(base::File, net::NetLogCaptureMode, base::Value::Dict v) override { seen += v.size(); }
  void AttachEndpointPair(wirra::PendingRemote<wirra::UntypedInterface>,
                          wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void AttachFile(base::File) override {}
  void CreateNetworkContext(wirra::PendingReceiver<w::NetworkContext>, w::NetworkContextParamsPtr p) override {
    seen += p->user_agent.size();
  }
  void ConfigureDns(bool, net::SecureDnsMode, const net::DnsOverHttpsConfig& c, bool) override {
    seen += c.servers().size();
  }
  void SignalFirst() override {}
  void SetGssapiLibraryParams(w::GssapiLibraryParamsPtr) override {}
  void SetHttpAuthPreferences(w::HttpAuthPreferencesPtr) override {}
  void SetOriginsForKey(int32_t, const std::vector<url::Origin>& o) override { seen += o.size(); }
  void SetFirstInteger(int32_t) override {}
  void BindFirstReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void BindSecondReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void BindThirdReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  // Replies with an absent list, which is a different value on the wire from a list with no
  // elements.
  void GetNetworkList(int32_t, GetNetworkListCallback cb) override { std::move(cb).Run(std::nullopt); }
  void UpdateCRLSet(base::span<const uint8_t> b, UpdateCRLSetCallback cb) override {
    // The bytes are counted and not parsed, so their content has no effect here.
    seen += b.size();
    std::move(cb).Run();
  }
  void SignalSecond() override {}
  void SetByteString(const std::string& b) override { seen += b.size(); }
  void NotifyMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel) override {}
  void SetSecondInteger(int32_t) override {}
  void SetEnvironment(std::vector<w::EnvironmentVariablePtr> e) override { seen += e.size(); }
  void SetTrustTokenKeyCommitments(const std::string&, SetTrustTokenKeyCommitmentsCallback cb) override {
    std::move(cb).Run();
  }
  void SignalThird() override {}
  void ConfigureSCTAuditing(w::SCTAuditingConfigurationPtr) override {}
  void UpdateCtLogList(std::vector<w::CtLogEntryPtr>, base::Time, UpdateCtLogListCallback cb) override {
    std::move(cb).Run();
  }
  void UpdateCtKnownPopularSCTs(const std::vector<std::vector<uint8_t>>& h,
                                UpdateCtKnownPopularSCTsCallback cb) override {
    // Counts the outer vector only: two entries of 32 bytes each add 2, not 64.
    seen += h.size();
    std::move(cb).Run();
  }
  void SetCtEnforcementEnabled(bool, SetCtEnforcementEnabledCallback cb) override { std::move(cb).Run(); }
  void UpdatePinList(w::PinListPtr, base::Time) override {}
  void BindFourthReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void SetGlobalFirstPartySets(const net::GlobalFirstPartySets&) override {}
  void SetUint16List(const std::vector<uint16_t>& v) override { seen += v.size(); }
  void ParseHeaders(const GURL&, scoped_refptr<net::HttpResponseHeaders>, ParseHeadersCallback cb) override {
    // Sends a default record rather than a null pointer, so the writer has a whole ParsedHeaders
    // to serialize.
    std::move(cb).Run(w::ParsedHeaders::New());
  }

  void AddRules(std::vector<w::RulePtr> r, AddRulesCallback cb) override {
    // Uses the length of the list and does not look into the rules, so their nested strings are
    // read from the message but not counted.
    seen += r.size();
    std::move(cb).Run();
  }
  void SimulateNetworkChange(w::ConnectionType, SimulateNetworkChangeCallback cb) override { std::move(cb).Run(); }
  void SimulateNetworkQualityChange(net::EffectiveConnectionType, SimulateNetworkQualityChangeCallback cb) override {
    std::move(cb).Run();
  }
  void ForceNetworkQualityEstimatorReportWifiAsSlow2G(
      ForceNetworkQualityEstimatorReportWifiAsSlow2GCallback cb) override {
    std::move(cb).Run();
  }
  void TriggerTestHook() override {}
  void MockCertVerifierSetDefaultResult(int32_t, MockCertVerifierSetDefaultResultCallback cb) override {
    std::move(cb).Run();
  }
  void MockCertVerifierAddResultForCertAndHost(scoped_refptr<net::X509Certificate>, const std::string& h,
                                               const net::CertVerifyResult&, int32_t,
                                               MockCertVerifierAddResultForCertAndHostCallback cb) override {
    seen += h.size();
    std::move(cb).Run();
  }
  void SetRequireCT(w::NetworkServiceTest_RequireCT, SetRequireCTCallback cb) override { std::move(cb).Run(); }
  void SetTransportSecurityStateSource(uint16_t, SetTransportSecurityStateSourceCallback cb) override {
    std::move(cb).Run();
  }
  void SetAllowNetworkAccessToHostResolutions(SetAllowNetworkAccessToHostResolutionsCallback cb) override {
    std::move(cb).Run();
  }
  void ReplaceSystemDnsConfig(ReplaceSystemDnsConfigCallback cb) override { std::move(cb).Run(); }
  void SetTestDohConfig(net::SecureDnsMode, const net::DnsOverHttpsConfig& c, SetTestDohConfigCallback cb) override {
    seen += c.servers().size();
    std::move(cb).Run();
  }
  void TriggerTestHookWithText(const std::string&) override {}
  void TriggerOtherTestHook() override {}
  void GetLatestMemoryPressureLevel(GetLatestMemoryPressureLevelCallback cb) override {
    std::move(cb).Run(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE);
  }
  void GetPeerToPeerConnectionsCountChange(GetPeerToPeerConnectionsCountChangeCallback cb) override {
    std::move(cb).Run(0);
  }
  void GetEnvironmentVariableValue(const std::string&, GetEnvironmentVariableValueCallback cb) override {
    std::move(cb).Run("");
  }
  void Log(const std::string&, LogCallback cb) override { std::move(cb).Run(); }
  void TriggerOtherTestHookWithText(const std::string&) override {}
  void SetSCTAuditingRetryDelay(std::optional<base::TimeDelta>, SetSCTAuditingRetryDelayCallback cb) override {
    std::move(cb).Run();
  }
  void OpenFile(const base::FilePath&, OpenFileCallback cb) override { std::move(cb).Run(false); }
  void EnumerateFiles(const base::FilePath&, wirra::PendingRemote<w::HttpCacheBackendFileOperationsFactory>,
                      EnumerateFilesCallback cb) override {
    std::move(cb).Run({}, true);
  }
  void CreateSimpleCache(wirra::PendingRemote<w::HttpCacheBackendFileOperationsFactory>, const base::FilePath&,
                         bool, CreateSimpleCacheCallback cb) override {
    // The empty value stands for having no cache to hand out.
    std::move(cb).Run({});
  }
  void MakeRequestToServer(w::TransferableSocketPtr, const net::IPEndPoint&, MakeRequestToServerCallback cb) override {
    std::move(cb).Run(false);
  }
  void ResolveOwnHostnameWithSystemDns(ResolveOwnHostnameWithSystemDnsCallback cb) override {
    std::move(cb).Run(net::AddressList(), 0, -105);
  }

  void OnCompleted(const std::optional<std::string>& r, int32_t) override { seen += r ? r->size() : 0; }
  void OnProxyLookupComplete(int32_t, const std::optional<net::ProxyInfo>& i) override {
    // Counts the entries of the proxy list when proxy information is present, and adds 0 for a
    // lookup that ended without any.
    seen += i ? i->proxy_list().GetAll().size() : 0;
  }
  size_t seen = 0;
};

// The modulus folds 256 byte values onto 27 targets: 3 and 30 both give UDPSocket, and 255 gives
// 12, the verifier service. Targets 0 to 12 have ten byte values each and the rest nine. A new
// interface needs both a new case and a larger modulus, or it is never reached; changing the
// modulus or the numbering also changes what already saved inputs exercise.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  using wirra::test::FeedNewReceiver;
  // The first template argument names the interface whose messages are fed, the second the class
  // that implements it. Exactly one case runs, so messages is moved from once.
  switch (target % 27) {
    case 0: return FeedNewReceiver<w::TCPBoundSocket, Sockets>(std::move(messages));
    case 1: return FeedNewReceiver<w::TCPConnectedSocket, Sockets>(std::move(messages));
    case 2: return FeedNewReceiver<w::TCPServerSocket, Sockets>(std::move(messages));
    case 3: return FeedNewReceiver<w::UDPSocket, Sockets>(std::move(messages));
    case 4: return FeedNewReceiver<w::UDPSocketListener, Sockets>(std::move(messages));
    case 5: return FeedNewReceiver<w::P2PSocketManager, P2P>(std::move(messages));
    case 6: return FeedNewReceiver<w::P2PSocket, P2P>(std::move(messages));
    case 7: return FeedNewReceiver<w::P2PSocketClient, P2P>(std::move(messages));
    case 8: return FeedNewReceiver<w::P2PTrustedSocketManagerClient, P2P>(std::move(messages));
    case 9: return FeedNewReceiver<w::HostResolver, Resolver>(std::move(messages));
    case 10: return FeedNewReceiver<w::ResolveHostClient, Resolver>(std::move(messages));
    case 11: return FeedNewReceiver<w::MdnsListenClient, Resolver>(std::move(messages));
    case 12: return FeedNewReceiver<cv::CertVerifierService, Verifier>(std::move(messages));
    case 13: return FeedNewReceiver<cv::CertVerifierRequest, Verifier>(std::move(messages));
    case 14: return FeedNewReceiver<w::SSLConfigClient, Verifier>(std::move(messages));
    case 15: return FeedNewReceiver<w::MdnsResponder, Services>(std::move(messages));
    case 16: return FeedNewReceiver<w::NetLogExporter, Services>(std::move(messages));
    case 17: return FeedNewReceiver<w::NetLogProxySink, Services>(std::move(messages));
    case 18: return FeedNewReceiver<w::HttpCacheBackendFileOperations, Services>(std::move(messages));
    case 19: return FeedNewReceiver<w::SystemDnsResolver, Services>(std::move(messages));
    case 20:
      return FeedNewReceiver<w::NetworkQualityEstimatorManagerClient, Services>(std::move(messages));
    case 21: return FeedNewReceiver<w::SimpleCache, Cache>(std::move(messages));
    case 22: return FeedNewReceiver<w::SimpleCacheEntry, Cache>(std::move(messages));
    case 23: return FeedNewReceiver<w::NetworkService, Service>(std::move(messages));
    case 24: return FeedNewReceiver<w::NetworkServiceTest, Service>(std::move(messages));
    case 25: return FeedNewReceiver<w::ObliviousHttpClient, Service>(std::move(messages));
    // Remainder 26 is the only one that gets here, since 0 to 25 have their own cases.
    default: return FeedNewReceiver<w::ProxyLookupClient, Service>(std::move(messages));
  }
}

}  // namespace

// The entry point libFuzzer calls again and again in one process. C linkage keeps the name
// unmangled so that the fuzzer's own main can link to it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Run is passed as a function pointer, so its parameters, the chosen byte and the decoded
  // messages, have to match what RunFuzzInput calls it with.
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}

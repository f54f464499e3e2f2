// Host resolution and DNS configuration over real pipes: requests with
// either form of host, their parameters and control handles, results and
// multicast-DNS updates; DNS configuration overrides with DNS-over-HTTPS
// templates; and the values each reader or validator refuses.

#include <stdint.h>
#include <string.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "net/base/network_anonymization_key.h"
#include "net/dns/dns_config_overrides.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/host_resolver.wirram.h"
#include "url/scheme_host_port.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;

// Resolves address literals and "localhost" itself; every other name fails.
class Resolver : public HostResolver, public ResolveHostHandle {
 public:
  // Records the request and answers at once through a local remote. That remote closes its pipe on
  // return, but the replies already sent are still delivered.
  void ResolveHost(HostResolverHostPtr host, const net::NetworkAnonymizationKey&,
                   ResolveHostParametersPtr parameters,
                   wirra::PendingRemote<ResolveHostClient> client) override {
    // Name and port have to be read before the host is moved into the list below, which leaves the
    // pointer empty.
    const std::string name = host->is_scheme_host_port() ? host->get_scheme_host_port().host()
                                                         : host->get_host_port_pair().host();
    const uint16_t port = host->is_scheme_host_port() ? host->get_scheme_host_port().port()
                                                      : host->get_host_port_pair().port();
    hosts.push_back(std::move(host));
    // The parameters may be null, so they are tested first. The control handle is taken out before
    // they are stored, so the recorded parameters no longer hold it.
    if (parameters && parameters->control_handle.is_valid())
      handles.Add(this, std::move(parameters->control_handle));
    // Null parameters are recorded too, which keeps the indices of params and hosts in step.
    params.push_back(std::move(parameters));
    wirra::Remote<ResolveHostClient> remote(std::move(client));
    net::IPAddress address;
    // When parsing fails the address is reset to an invalid one, so the single IsValid check below
    // decides between success and failure.
    if (name == "localhost")
      address = net::IPAddress::IPv4Localhost();
    else if (!net::IPAddress::FromIPLiteral(name, &address))
      address = net::IPAddress();
    if (!address.IsValid()) {
      // A failure sends absent addresses and endpoints, not empty ones, and returns before any
      // hostnames are reported.
      remote->ReportCompletion(-105, net::ResolveErrorInfo(-105), std::nullopt, std::nullopt);
      return;
    }
    // The address list and the endpoint result are built from the same address and port, so the
    // client can check both forms against one expected value.
    net::AddressList list(net::IPEndPoint(address, port));
    net::HostResolverEndpointResult result;
    result.ip_endpoints = {net::IPEndPoint(address, port)};
    remote->ReportCompletion(0, net::ResolveErrorInfo(), list, std::vector{result});
    remote->ReportHostnames({net::HostPortPair(name, port)});
  }

  // Sends one address update and one hostname update, both with the query type it received. The
  // type thus crosses the pipe in each direction before the client sees it.
  void MdnsListen(const net::HostPortPair& host, net::DnsQueryType query_type,
                  wirra::PendingRemote<MdnsListenClient> client,
                  MdnsListenCallback callback) override {
    wirra::Remote<MdnsListenClient> remote(std::move(client));
    remote->ReportAddressUpdate(net::MdnsListenerUpdateType::kAdded, query_type,
                                net::IPEndPoint(net::IPAddress(192, 0, 2, 5), host.port()));
    remote->ReportHostnameUpdate(net::MdnsListenerUpdateType::kRemoved, query_type, host);
    std::move(callback).Run(0);
  }

  void CancelRequest(int32_t result) override { cancels.push_back(result); }

  std::vector<HostResolverHostPtr> hosts;
  std::vector<ResolveHostParametersPtr> params;
  std::vector<int32_t> cancels;
  // Keeps the control pipes bound after ResolveHost has returned. Otherwise the receiver would be
  // destroyed with the parameters and a later CancelRequest would have nowhere to go.
  wirra::ReceiverSet<ResolveHostHandle> handles;
};

// Records what arrives on both client interfaces, in order of arrival, so one object can stand
// behind several pipes. Both the resolve replies and the multicast-DNS updates append to
// hostnames.
class Client : public ResolveHostClient, public MdnsListenClient {
 public:
  void ReportCompletion(int32_t result, const net::ResolveErrorInfo& error_info,
                        const std::optional<net::AddressList>& addresses,
                        const std::optional<std::vector<net::HostResolverEndpointResult>>&
                            endpoint_results) override {
    // Each completion adds one element to results, addresses and endpoints, absent values
    // included, so one index means the same completion in the three vectors.
    results.push_back(result);
    // The parameter hides the member of the same name, hence the explicit this.
    this->addresses.push_back(addresses);
    endpoints.push_back(endpoint_results);
  }
  void ReportTextRecords(const std::vector<std::string>&) override {}
  void ReportHostnames(const std::vector<net::HostPortPair>& hosts) override {
    hostnames.push_back(hosts);
  }
  void ReportAddressUpdate(net::MdnsListenerUpdateType type, net::DnsQueryType query_type,
                           const net::IPEndPoint& address) override {
    updates.emplace_back(type, query_type);
    update_addresses.push_back(address);
  }
  void ReportTextUpdate(net::MdnsListenerUpdateType, net::DnsQueryType,
                        const std::vector<std::string>&) override {}
  void ReportHostnameUpdate(net::MdnsListenerUpdateType type, net::DnsQueryType query_type,
                            const net::HostPortPair& host) override {
    // Address and hostname updates share this list, which lets a test check their relative order.
    updates.emplace_back(type, query_type);
    hostnames.push_back({host});
  }
  void ReportUnhandledUpdate(net::MdnsListenerUpdateType, net::DnsQueryType) override {}

  std::vector<int32_t> results;
  std::vector<std::optional<net::AddressList>> addresses;
  std::vector<std::optional<std::vector<net::HostResolverEndpointResult>>> endpoints;
  std::vector<std::vector<net::HostPortPair>> hostnames;
  std::vector<std::pair<net::MdnsListenerUpdateType, net::DnsQueryType>> updates;
  std::vector<net::IPEndPoint> update_addresses;
};

// Supplies the task environment that the pipes need. As a fixture member it exists before the test
// body binds its first remote and outlives the locals of that body.
class HostResolverTest : public testing::Test {
 protected:
  // Calls over a pipe are delivered as tasks, so a test sees no effect of them until it has called
  // this.
  void Run() { task_environment_.RunUntilIdle(); }
  base::test::TaskEnvironment task_environment_;
};

TEST_F(HostResolverTest, RequestsAndResultsCrossThePipe) {
  Resolver resolver;
  wirra::Remote<HostResolver> remote;
  wirra::Receiver<HostResolver> receiver(&resolver, remote.BindNewPipeAndPassReceiver());
  Client client;
  // Holds a receiver per request, all leading to the same client object.
  wirra::ReceiverSet<ResolveHostClient> clients;

  // Scheme, host and port, with parameters and a control handle.
  wirra::Remote<ResolveHostHandle> handle;
  auto parameters = ResolveHostParameters::New();
  // HTTPS is one of the types mapped by name and not by a cast, so this also exercises the special
  // case of the enum traits.
  parameters->dns_query_type = net::DnsQueryType::kHTTPS;
  parameters->initial_priority = net::HIGHEST;
  parameters->source = net::HostResolverSource::kLocalOnly;
  // The test keeps the remote end of this pipe and uses it further down to cancel.
  parameters->control_handle = handle.BindNewPipeAndPassReceiver();
  parameters->is_speculative = true;
  parameters->purpose = ResolveHostParameters_Purpose::kPreconnect;
  wirra::PendingRemote<ResolveHostClient> first;
  clients.Add(&client, first.InitWithNewPipeAndPassReceiver());
  remote->ResolveHost(HostResolverHost::NewSchemeHostPort(url::SchemeHostPort("https", "localhost", 8443)),
                      net::NetworkAnonymizationKey(), std::move(parameters), std::move(first));
  // A host-port pair without parameters.
  wirra::PendingRemote<ResolveHostClient> second;
  clients.Add(&client, second.InitWithNewPipeAndPassReceiver());
  // A host-port pair holds the IPv6 literal without brackets, which is the form the resolver's
  // literal parser accepts.
  remote->ResolveHost(HostResolverHost::NewHostPortPair(net::HostPortPair("2001:db8::7", 53)),
                      net::NetworkAnonymizationKey(), nullptr, std::move(second));
  // A name that does not resolve.
  wirra::PendingRemote<ResolveHostClient> third;
  clients.Add(&client, third.InitWithNewPipeAndPassReceiver());
  remote->ResolveHost(HostResolverHost::NewHostPortPair(net::HostPortPair("unknown.invalid", 80)),
                      net::NetworkAnonymizationKey(), nullptr, std::move(third));
  Run();

  // The indices below follow the order of the calls: 0 is localhost, 1 the IPv6 literal, 2 the
  // unknown name.
  ASSERT_EQ(resolver.params.size(), 3u);
  ASSERT_TRUE(resolver.params[0]);
  EXPECT_EQ(resolver.params[0]->dns_query_type, net::DnsQueryType::kHTTPS);
  EXPECT_EQ(resolver.params[0]->initial_priority, net::HIGHEST);
  EXPECT_EQ(resolver.params[0]->source, net::HostResolverSource::kLocalOnly);
  EXPECT_TRUE(resolver.params[0]->is_speculative);
  EXPECT_EQ(resolver.params[0]->purpose, ResolveHostParameters_Purpose::kPreconnect);
  EXPECT_FALSE(resolver.params[1]);  // absent, not defaults
  EXPECT_TRUE(resolver.hosts[1]->is_host_port_pair());

  net::IPAddress v6;
  ASSERT_TRUE(net::IPAddress::FromIPLiteral("2001:db8::7", &v6));
  EXPECT_EQ(client.results, (std::vector<int32_t>{0, 0, -105}));
  // Both optionals are checked before the lines below dereference them.
  ASSERT_TRUE(client.addresses[0] && client.addresses[1]);
  EXPECT_EQ(client.addresses[0]->front(), net::IPEndPoint(net::IPAddress::IPv4Localhost(), 8443));
  EXPECT_EQ(client.addresses[1]->front(), net::IPEndPoint(v6, 53));
  ASSERT_TRUE(client.endpoints[1]);
  EXPECT_EQ(client.endpoints[1]->front().ip_endpoints, std::vector{net::IPEndPoint(v6, 53)});
  EXPECT_FALSE(client.addresses[2]);
  EXPECT_FALSE(client.endpoints[2]);
  // Three requests but two reports: the resolver sends no hostnames for a name it could not
  // resolve.
  EXPECT_EQ(client.hostnames.size(), 2u);

  // The control handle reaches the resolver.
  handle->CancelRequest(-3);
  Run();
  EXPECT_EQ(resolver.cancels, std::vector<int32_t>{-3});

  // Multicast-DNS listening: HTTPS travels as its wire value and comes back
  // as the library's.
  wirra::ReceiverSet<MdnsListenClient> mdns_clients;
  wirra::PendingRemote<MdnsListenClient> mdns;
  mdns_clients.Add(&client, mdns.InitWithNewPipeAndPassReceiver());
  // Starts empty, so a callback that never ran cannot be mistaken for the result 0.
  std::optional<int32_t> listen_result;
  remote->MdnsListen(net::HostPortPair("printer.local", 631), net::DnsQueryType::kHTTPS,
                     std::move(mdns),
                     base::BindOnce([](std::optional<int32_t>* o, int32_t r) { *o = r; },
                                    &listen_result));
  Run();
  EXPECT_EQ(listen_result, 0);
  using Update = std::pair<net::MdnsListenerUpdateType, net::DnsQueryType>;
  EXPECT_EQ(client.updates, (std::vector<Update>{
                                {net::MdnsListenerUpdateType::kAdded, net::DnsQueryType::kHTTPS},
                                {net::MdnsListenerUpdateType::kRemoved, net::DnsQueryType::kHTTPS}}));
  // The same client already holds the hostnames of the two resolved requests, so the multicast-DNS
  // one is the last element, not the first.
  EXPECT_EQ(client.hostnames.back(), std::vector{net::HostPortPair("printer.local", 631)});
}

TEST_F(HostResolverTest, LocalOnlyQueryTypeTravelsAsUnspecified) {
  // The third column is needed because the way back is not always the inverse: kExperimental goes
  // out as UNSPECIFIED and returns as kUnspecified. In the other rows the outer columns agree.
  const struct {
    net::DnsQueryType native;
    DnsQueryType wire;
    net::DnsQueryType back;
  } cases[] = {
      {net::DnsQueryType::kA, DnsQueryType::A, net::DnsQueryType::kA},
      {net::DnsQueryType::kSRV, DnsQueryType::SRV, net::DnsQueryType::kSRV},
      {net::DnsQueryType::kExperimental, DnsQueryType::UNSPECIFIED, net::DnsQueryType::kUnspecified},
      {net::DnsQueryType::kHTTPS, DnsQueryType::HTTPS, net::DnsQueryType::kHTTPS},
  };
  using Traits = wirra::EnumTraits<DnsQueryType, net::DnsQueryType>;
  for (const auto& c : cases) {
    EXPECT_EQ(Traits::ToWirram(c.native), c.wire);
    net::DnsQueryType back;
    ASSERT_TRUE(Traits::FromWirram(c.wire, &back));
    EXPECT_EQ(back, c.back);
  }
}

TEST_F(HostResolverTest, ResolveRequestsRefusedWithTheirCodes) {
  using Params = internal::HostResolver_ResolveHost_Params_Data;
  // Captures the message a proxy would send, so it can be edited before dispatch. The client gets
  // a real pipe end and the parameters are present, which leaves the edit of each case as the only
  // defect and gives the parameter edits a record to change.
  auto request = [](HostResolverHostPtr host) {
    wirra::Remote<ResolveHostClient> unused;
    return wirra::test::CaptureMessage<HostResolver>([&](auto& proxy) {
      proxy.ResolveHost(std::move(host), net::NetworkAnonymizationKey(),
                        ResolveHostParameters::New(),
                        wirra::PendingRemote<ResolveHostClient>(
                            unused.BindNewPipeAndPassReceiver().PassPipe(), 0));
    });
  };
  // A function and not a value, because the request takes ownership of the host and each case
  // needs a new one.
  auto pair = [] { return HostResolverHost::NewHostPortPair(net::HostPortPair("a.test", 1)); };
  // An empty text means that only the error code is compared.
  struct Case {
    const char* name;
    std::function<void(Params*)> edit;
    ValidationError code;
    std::string text;
  } cases[] = {
      {"unknown host tag", [](Params* p) { p->host.tag = 2; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in HostResolverHost"},
      {"null host", [](Params* p) { p->host.size = 0; },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, ""},
      {"null anonymization key", [](Params* p) { p->anonymization_key.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, ""},
      {"priority above the highest", [](Params* p) { p->parameters.Get()->initial_priority = 6; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"query type above HTTPS", [](Params* p) { p->parameters.Get()->dns_query_type = 7; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"pickled port beyond 16 bits",
       [](Params* p) {
         // The port fills the last four bytes of the pickled pair, so writing there leaves the
         // host name as it was.
         auto* bytes = p->host.data.f_host_port_pair.Get()->data.Get();
         // One more than 65535, the largest 16-bit port. Cut down to 16 bits it would pass as port
         // 0, so the range must be checked on the wider number.
         const int32_t port = 65536;
         memcpy(bytes->storage() + bytes->size() - 4, &port, 4);
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new resolver for each case, so the check that no host arrived concerns this message alone.
    Resolver resolver;
    wirra::test::ScopedValidationReportCapture capture;
    wirra::Message message = wirra::test::Edit<Params>(request(pair()), c.edit);
    // Refusal has to happen before the implementation is called; the empty host list at the end of
    // the loop confirms it.
    EXPECT_FALSE(wirra::test::Dispatch<HostResolver>(&resolver, message));
    EXPECT_EQ(capture.last_code(), c.code);
    if (!c.text.empty()) {
      // Looks for the phrase inside the report, which may contain more text around it.
      EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
    }
    EXPECT_TRUE(resolver.hosts.empty());
  }
}

// --- DNS configuration overrides ----------------------------------------

using OverridesData = test::RecordData<DnsConfigOverridesDataView, net::DnsConfigOverrides>;

// Takes the written message and not the value, so a test can inspect the wire fields first.
// Validation comes before reading, and a refusal by either gives nullopt, which compares unequal
// to any expected overrides.
std::optional<net::DnsConfigOverrides> RoundTrip(wirra::Message& message) {
  if (!test::ValidateRecord<OverridesData>(message))
    return std::nullopt;
  net::DnsConfigOverrides out;
  if (!test::ReadRecord<DnsConfigOverridesDataView>(message, &out))
    return std::nullopt;
  return out;
}

// A refused template fails the test here but still returns a default server, so the caller does
// not dereference an empty optional.
net::DnsOverHttpsServerConfig Server(std::string server_template,
                                     net::DnsOverHttpsServerConfig::Endpoints endpoints = {}) {
  std::optional<net::DnsOverHttpsServerConfig> server =
      net::DnsOverHttpsServerConfig::FromString(std::move(server_template), std::move(endpoints));
  EXPECT_TRUE(server);
  return server.value_or(net::DnsOverHttpsServerConfig());
}

TEST_F(HostResolverTest, OverridesRoundTripWithDnsOverHttpsServers) {
  // Nothing set: the unset wire values, and back to nothing set.
  {
    // Pins down the wire form of "unset" itself. A round trip alone would also pass if the writer
    // and the reader agreed on different reserved values.
    wirra::Message message = test::WriteRecord<DnsConfigOverridesDataView>(net::DnsConfigOverrides());
    OverridesData* data = test::EditRecord<OverridesData>(message);
    EXPECT_EQ(data->ndots, -1);
    EXPECT_EQ(data->attempts, -1);
    EXPECT_TRUE(data->nameservers.is_null());
    EXPECT_TRUE(data->dns_over_https_config.is_null());
    EXPECT_EQ(data->secure_dns_mode, 0);
    EXPECT_EQ(RoundTrip(message), net::DnsConfigOverrides());
  }

  net::DnsConfigOverrides overrides;
  overrides.nameservers = std::vector<net::IPEndPoint>{};  // set, though empty
  overrides.search = std::vector<std::string>{"corp.example", "example"};
  overrides.append_to_multi_label_name = false;
  // 0 lies right next to the reserved -1, so a reader that took zero for unset would lose this
  // value. The attempts below test the same edge.
  overrides.ndots = 0;
  overrides.fallback_period = base::Milliseconds(1500);
  overrides.attempts = 0;
  overrides.rotate = true;
  // kOff has the number 0, the mode that would be lost if the shift by one were missing on either
  // side.
  overrides.secure_dns_mode = net::SecureDnsMode::kOff;
  overrides.clear_hosts = true;
  net::IPAddress v6;
  ASSERT_TRUE(net::IPAddress::FromIPLiteral("2001:db8::53", &v6));
  // The first server has two endpoint groups, one with an IPv4 and an IPv6 address and one empty;
  // the second has no groups. Both kinds of emptiness must survive the trip.
  overrides.dns_over_https_config = net::DnsOverHttpsConfig(
      {Server("https://dns.example/dns-query{?dns}",
              {{net::IPAddress(192, 0, 2, 53), v6}, {}}),
       Server("https://doh.example:8443/resolve")});
  // The first template contains the dns variable and so does not use POST; the second has none and
  // does.
  EXPECT_FALSE(overrides.dns_over_https_config->servers()[0].use_post());
  EXPECT_TRUE(overrides.dns_over_https_config->servers()[1].use_post());

  wirra::Message message = test::WriteRecord<DnsConfigOverridesDataView>(overrides);
  OverridesData* data = test::EditRecord<OverridesData>(message);
  EXPECT_EQ(data->secure_dns_mode, 1);  // OFF, not NO_OVERRIDE
  // 2 is the wire value for false, while the untouched use_local_ipv6 below goes out as 0. False
  // and unset therefore stay distinct.
  EXPECT_EQ(data->append_to_multi_label_name, 2);
  EXPECT_EQ(data->use_local_ipv6, 0);
  EXPECT_EQ(RoundTrip(message), overrides);
}

TEST_F(HostResolverTest, OverridesRefusedWithTheirCodes) {
  net::DnsConfigOverrides valid;
  // Sets only the server configuration; the remaining fields keep their defaults, so whatever is
  // refused below comes from the edit.
  valid.dns_over_https_config = net::DnsOverHttpsConfig({Server("https://dns.example/q{?dns}")});
  // Builds an edit that overwrites the template of the first server. It keeps just the pointer to
  // the text, which is enough for the string literals passed below.
  auto set_template = [](const char* text) {
    return [text](OverridesData* d) {
      auto* servers = d->dns_over_https_config.Get()->servers.Get();
      auto* server = servers->at(0).Get();
      // Same length as the valid template, so the string record stays intact.
      auto* chars = server->server_template.Get();
      // The valid template has 27 characters, and so must each replacement: "http" is one letter
      // shorter than "https", so that case has "/qq" instead of "/q". A failed assertion leaves
      // only this lambda, not the test, and skips the copy.
      ASSERT_EQ(strlen(text), chars->size());
      memcpy(chars->storage(), text, chars->size());
    };
  };
  struct Case {
    const char* name;
    std::function<void(OverridesData*)> edit;
    std::optional<ValidationError> code;  // none: validates, refused on reading
  } cases[] = {
      {"ndots below -1", [](OverridesData* d) { d->ndots = -2; }, std::nullopt},
      {"attempts below -1", [](OverridesData* d) { d->attempts = -2; }, std::nullopt},
      {"template not https", set_template("http://dns.example/qq{?dns}"), std::nullopt},
      {"template with another variable", set_template("https://dns.example/qq{?dn}"), std::nullopt},
      {"template without a host", set_template("https://{?dns}/dns.example/"), std::nullopt},
      {"template with a space", set_template("https://dns.exam le/q{?dns}"), std::nullopt},
      {"secure DNS mode above SECURE", [](OverridesData* d) { d->secure_dns_mode = 4; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"tristate above TRISTATE_FALSE", [](OverridesData* d) { d->rotate = 3; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null server template",
       [](OverridesData* d) {
         // The path exists because the valid overrides contain exactly one server.
         d->dns_over_https_config.Get()->servers.Get()->at(0).Get()->server_template.Set(nullptr);
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null endpoints",
       [](OverridesData* d) {
         // An empty endpoint list is fine, as the valid record itself has one; a null pointer in
         // its place is not.
         d->dns_over_https_config.Get()->servers.Get()->at(0).Get()->endpoints.Set(nullptr);
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = test::WriteRecord<DnsConfigOverridesDataView>(valid);
    c.edit(test::EditRecord<OverridesData>(message));
    // Set up right before validation, so the code it holds comes from this record.
    wirra::test::ScopedValidationReportCapture capture;
    const bool valid_record = test::ValidateRecord<OverridesData>(message);
    // Cases with a code end at validation. Reading such a record is not attempted, since the
    // readers count on validated input.
    if (c.code) {
      EXPECT_FALSE(valid_record);
      EXPECT_EQ(capture.last_code(), *c.code);
      continue;
    }
    ASSERT_TRUE(valid_record);
    net::DnsConfigOverrides out;
    // Serves as a marker: the record carries false here, so an output that was reset or partly
    // filled by the failed read would differ from the expected value below.
    out.clear_hosts = true;
    EXPECT_FALSE(test::ReadRecord<DnsConfigOverridesDataView>(message, &out));
    // A refused read leaves the output as it was.
    net::DnsConfigOverrides untouched;
    untouched.clear_hosts = true;
    EXPECT_EQ(out, untouched);
  }
}

TEST_F(HostResolverTest, DnsOverHttpsTemplates) {
  // Without a variable a template is accepted and uses POST. Repeating the variable, writing it
  // without the question mark, using http or omitting the scheme gets it refused. For refused rows
  // the last column has no meaning and is not compared.
  const struct {
    const char* text;
    bool accepted;
    bool use_post;
  } cases[] = {
      {"https://dns.example/dns-query{?dns}", true, false},
      {"https://dns.example:8443/dns-query", true, true},
      {"https://192.0.2.1/q{?dns}", true, false},
      {"http://dns.example/dns-query{?dns}", false, false},
      {"https://dns.example/q{?dns}{?dns}", false, false},
      {"https://dns.example/q{dns}", false, false},
      {"dns.example/dns-query", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<net::DnsOverHttpsServerConfig> server =
        net::DnsOverHttpsServerConfig::FromString(c.text);
    ASSERT_EQ(server.has_value(), c.accepted);
    if (server) {
      EXPECT_EQ(server->use_post(), c.use_post);
    }
  }
  // The template is acceptable by itself; the refusal comes from the default-constructed address,
  // which is not a valid one.
  EXPECT_FALSE(net::DnsOverHttpsServerConfig::FromString(
      "https://dns.example/q", {{net::IPAddress()}}));
  // The prefix has 20 characters, so the text exceeds the maximum length by 20 although its form
  // is otherwise that of a valid template.
  EXPECT_FALSE(net::DnsOverHttpsServerConfig::FromString(
      std::string("https://dns.example/") +
      std::string(net::DnsOverHttpsServerConfig::kMaxTemplateLength, 'a')));

  // Blanks and line breaks both separate servers, and those at the ends are ignored. ToString
  // joins with single spaces, so its text can differ from the input.
  std::optional<net::DnsOverHttpsConfig> config =
      net::DnsOverHttpsConfig::FromString("  https://a.example/q{?dns}\nhttps://b.example/p ");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->ToString(), "https://a.example/q{?dns} https://b.example/p");
  // One refused template rejects the whole text, even though the first server alone would be
  // accepted.
  EXPECT_FALSE(net::DnsOverHttpsConfig::FromString("https://a.example/q http://b.example/p"));
}

}  // namespace
}  // namespace network::wirram

// System DNS resolution through the system's own resolver across a real
// pipe, the socket broker, network quality estimates with their pickled
// connection type, and certificate-transparency log entries; with the
// values each refuses.

#include <netdb.h>
#include <string.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/ct_log_info.wirram.h"
#include "services/network/public/wirram/network_quality_estimator_manager.wirram.h"
#include "services/network/public/wirram/socket_broker.wirram.h"
#include "services/network/public/wirram/system_dns_resolution.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;

// Resolves through getaddrinfo, numeric hosts only, so that the test needs
// no name service.
class SystemResolver : public SystemDnsResolver {
 public:
  // The answer is given before this returns: the name is recorded, looked up in place, and the
  // callback run with whatever was found. The flags and network arguments play no part in the
  // lookup.
  void Resolve(const std::optional<std::string>& hostname, net::AddressFamily family, int32_t flags,
               int64_t network, ResolveCallback callback) override {
    // Recorded before anything can fail, so the size of this list counts the calls that got
    // through, including those that resolve nothing.
    hostnames.push_back(hostname);
    net::AddressList list;
    addrinfo hints = {};
    // A family other than IPv4 or IPv6 leaves the choice to getaddrinfo.
    hints.ai_family = family == net::ADDRESS_FAMILY_IPV4   ? AF_INET
                      : family == net::ADDRESS_FAMILY_IPV6 ? AF_INET6
                                                           : AF_UNSPEC;
    // With this flag a host that is not a literal address fails at once instead of going out to a
    // name server.
    hints.ai_flags = AI_NUMERICHOST;
    // Without a socket type, getaddrinfo may return the same address once for each type it
    // supports, and the tests expect exactly one entry for a literal.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    // An absent name never reaches getaddrinfo. It takes the same error as an unknown name, and
    // result stays null, so the loop below adds nothing.
    const int os_error = hostname ? getaddrinfo(hostname->c_str(), nullptr, &hints, &result) : EAI_NONAME;
    for (addrinfo* ai = result; ai; ai = ai->ai_next) {
      // Points into the memory that getaddrinfo allocated, so the bytes have to be copied into an
      // address before the list is freed. IPv4 gives 4 bytes and IPv6 gives 16, both already in
      // network order.
      const uint8_t* bytes =
          ai->ai_family == AF_INET
              ? reinterpret_cast<const uint8_t*>(&reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr)
              : reinterpret_cast<const uint8_t*>(&reinterpret_cast<sockaddr_in6*>(ai->ai_addr)->sin6_addr);
      net::IPAddress address;
      ASSERT_TRUE(net::IPAddress::FromBytes(
          base::span<const uint8_t>(bytes, ai->ai_family == AF_INET ? 4u : 16u), &address));
      // The port is 0 because no service was asked for.
      list.push_back(net::IPEndPoint(address, 0));
    }
    // A failed or skipped lookup leaves result null, and POSIX does not define freeaddrinfo for a
    // null pointer.
    if (result)
      freeaddrinfo(result);
    // Any system error is reported as net error -105 beside the raw code, and success gives 0 for
    // both. The list is empty on failure.
    std::move(callback).Run(list, os_error, os_error ? -105 : 0);
  }
  std::vector<std::optional<std::string>> hostnames;
};

class ValuesTest : public testing::Test {
 protected:
  // Calls and replies cross the pipe as posted tasks, so neither the implementation's records nor
  // the reply can be checked until this has run.
  void Run() { task_environment_.RunUntilIdle(); }
  base::test::TaskEnvironment task_environment_;
};

TEST_F(ValuesTest, SystemResolutionAcrossThePipe) {
  SystemResolver resolver;
  wirra::Remote<SystemDnsResolver> remote;
  // The receiver is given the resolver's address, so the resolver is declared first and therefore
  // destroyed after it.
  wirra::Receiver<SystemDnsResolver> receiver(&resolver, remote.BindNewPipeAndPassReceiver());
  struct Reply {
    net::AddressList addresses;
    // Both codes start at 1, which the resolver never gives as a net error, so a reply that never
    // arrived would fail the checks on 0 and -105.
    int32_t os_error = 1, net_error = 1;
  };
  // Makes one call look synchronous. The callback writes into the local reply through a raw
  // pointer, so Run() must deliver the answer before the lambda returns.
  auto resolve = [&](std::optional<std::string> host, net::AddressFamily family) {
    Reply reply;
    remote->Resolve(host, family, 0, -1,
                    base::BindOnce(
                        [](Reply* out, const net::AddressList& list, int32_t os, int32_t net_error) {
                          *out = {list, os, net_error};
                        },
                        &reply));
    Run();
    return reply;
  };
  Reply v4 = resolve("127.0.0.1", net::ADDRESS_FAMILY_IPV4);
  EXPECT_EQ(v4.net_error, 0);
  ASSERT_EQ(v4.addresses.size(), 1u);
  EXPECT_EQ(v4.addresses.front().address(), net::IPAddress::IPv4Localhost());
  Reply v6 = resolve("::1", net::ADDRESS_FAMILY_IPV6);
  ASSERT_EQ(v6.addresses.size(), 1u);
  EXPECT_EQ(v6.addresses.front().address(), net::IPAddress::IPv6Localhost());
  // No name: an absent one reaches the resolver, and an empty list comes back.
  Reply none = resolve(std::nullopt, net::ADDRESS_FAMILY_UNSPECIFIED);
  // Comparing with nullopt tells an absent name from an empty string, which would also have found
  // no address.
  EXPECT_EQ(resolver.hostnames.back(), std::nullopt);
  EXPECT_EQ(none.addresses.size(), 0u);
  EXPECT_EQ(none.net_error, -105);

  using Params = internal::SystemDnsResolver_Resolve_Params_Data;
  // The typed proxy writes a well-formed request first, then a single field is overwritten in its
  // wire form. That leaves the family, 3, as the only thing to refuse.
  wirra::Message message = wirra::test::Edit<Params>(
      wirra::test::CaptureMessage<SystemDnsResolver>([](auto& proxy) {
        proxy.Resolve("a", net::ADDRESS_FAMILY_IPV4, 0, 0, base::DoNothing());
      }),
      [](Params* p) { p->address_family = 3; });
  // The capture has to be in place before the dispatch whose report it is to hold.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<SystemDnsResolver>(&resolver, message));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  // The three entries come from the IPv4, IPv6 and nameless lookups above. A fourth would mean
  // that the refused request had reached Resolve.
  EXPECT_EQ(resolver.hostnames.size(), 3u);
}

class Broker : public SocketBroker {
 public:
  // Replies at once with a socket that has no bytes and with result 0, which is enough to follow
  // the family in and the reply out.
  void CreateTcpSocket(net::AddressFamily family, CreateTcpSocketCallback callback) override {
    families.push_back(family);
    std::move(callback).Run(TransferableSocket::New(std::vector<uint8_t>{}), 0);
  }
  std::vector<net::AddressFamily> families;
};

TEST_F(ValuesTest, SocketBrokerRefusesUnknownFamilies) {
  Broker broker;
  wirra::Remote<SocketBroker> remote;
  wirra::Receiver<SocketBroker> receiver(&broker, remote.BindNewPipeAndPassReceiver());
  // Empty until the callback runs, so a result of 0 cannot be confused with no reply at all.
  std::optional<int32_t> result;
  remote->CreateTcpSocket(net::ADDRESS_FAMILY_IPV6,
                          base::BindOnce(
                              [](std::optional<int32_t>* o, TransferableSocketPtr socket, int32_t r) {
                                // The pointer is tested first, so a null socket fails the
                                // expectation instead of being dereferenced. The empty byte list
                                // must arrive as an empty list inside a real socket.
                                EXPECT_TRUE(socket && socket->protocol_info.empty());
                                *o = r;
                              },
                              &result));
  Run();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(broker.families, std::vector{net::ADDRESS_FAMILY_IPV6});

  using Params = internal::SocketBroker_CreateTcpSocket_Params_Data;
  wirra::Message message = wirra::test::Edit<Params>(
      wirra::test::CaptureMessage<SocketBroker>(
          [](auto& proxy) { proxy.CreateTcpSocket(net::ADDRESS_FAMILY_IPV4, base::DoNothing()); }),
      [](Params* p) { p->address_family = 3; });
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<SocketBroker>(&broker, message));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  // Still the one IPv6 request from the pipe; the edited one added nothing.
  EXPECT_EQ(broker.families.size(), 1u);
}

class QualityClient : public NetworkQualityEstimatorManagerClient {
 public:
  // Each call appends to all three lists, so entries at the same index belong to the same
  // estimate.
  void OnNetworkQualityEstimate(net::EffectiveConnectionType type, base::TimeDelta first,
                                base::TimeDelta second, int32_t integer) override {
    types.push_back(type);
    durations.emplace_back(first, second);
    integers.push_back(integer);
  }
  std::vector<net::EffectiveConnectionType> types;
  std::vector<std::pair<base::TimeDelta, base::TimeDelta>> durations;
  std::vector<int32_t> integers;
};

TEST_F(ValuesTest, QualityEstimatesCarryTheirPickledType) {
  QualityClient client;
  wirra::Remote<NetworkQualityEstimatorManagerClient> remote;
  wirra::Receiver<NetworkQualityEstimatorManagerClient> receiver(&client,
                                                                 remote.BindNewPipeAndPassReceiver());
  // The two durations differ, so exchanging them on the way would fail the check on the pair.
  remote->OnNetworkQualityEstimate(net::EFFECTIVE_CONNECTION_TYPE_3G, base::Milliseconds(250),
                                   base::Milliseconds(90), 1600);
  Run();
  EXPECT_EQ(client.types, std::vector{net::EFFECTIVE_CONNECTION_TYPE_3G});
  EXPECT_EQ(client.durations.back(), std::pair(base::Milliseconds(250), base::Milliseconds(90)));
  EXPECT_EQ(client.integers, std::vector<int32_t>{1600});

  using Params = internal::NetworkQualityEstimatorManagerClient_OnNetworkQualityEstimate_Params_Data;
  // Gives every case a fresh valid message, so one edit cannot carry over into the next.
  auto estimate = [] {
    return wirra::test::CaptureMessage<NetworkQualityEstimatorManagerClient>([](auto& proxy) {
      proxy.OnNetworkQualityEstimate(net::EFFECTIVE_CONNECTION_TYPE_4G, base::TimeDelta(),
                                     base::TimeDelta(), 0);
    });
  };
  // Both values are reported as failed deserialization, not as an unknown enum value like the
  // address family above, because this type travels in its pickled form.
  for (int32_t slot : {6, -1}) {
    SCOPED_TRACE(slot);
    wirra::Message message = wirra::test::Edit<Params>(
        estimate(), [slot](Params* p) { p->effective_connection_type = slot; });
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<NetworkQualityEstimatorManagerClient>(&client, message));
    EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  }
  // Here the connection type is left valid and only a duration is removed, so the report changes
  // to a null pointer.
  wirra::Message message =
      wirra::test::Edit<Params>(estimate(), [](Params* p) { p->second_duration_estimate.Set(nullptr); });
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<NetworkQualityEstimatorManagerClient>(&client, message));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // One entry from the pipe, and none from the three refused messages.
  EXPECT_EQ(client.types.size(), 1u);
}

// Writes, validates and reads a log entry as a record by itself, with no interface or pipe
// involved.
TEST_F(ValuesTest, CtLogEntriesRoundTrip) {
  using Data = test::RecordData<CtLogEntryDataView, CtLogEntry>;
  std::vector<PreviousOperatorPtr> previous;
  previous.push_back(PreviousOperator::New("Former Operator", base::Time::FromTimeT(1700000000)));
  // The key is bytes, not text, so its length of 2 is given explicitly. The nullopt is the
  // disqualification time, which must come back absent.
  auto entry = CtLogEntry::New("log-id", std::string("\x30\x59", 2), "Example Log", true, std::nullopt,
                               base::Hours(24), "Example Operator", std::move(previous));
  wirra::Message message = test::WriteRecord<CtLogEntryDataView>(*entry);
  // Validation precedes reading, and the assertion ends the test if the record is refused, so the
  // checks below apply only to a record that passed.
  ASSERT_TRUE(test::ValidateRecord<Data>(message));
  CtLogEntry out;
  ASSERT_TRUE(test::ReadRecord<CtLogEntryDataView>(message, &out));
  EXPECT_EQ(out.id, "log-id");
  EXPECT_EQ(out.public_key, entry->public_key);
  EXPECT_TRUE(out.operated_by_quorrel);
  EXPECT_FALSE(out.disqualified_at);
  EXPECT_EQ(out.mmd, base::Hours(24));
  ASSERT_EQ(out.previous_operators.size(), 1u);
  EXPECT_EQ(out.previous_operators[0]->name, "Former Operator");
  EXPECT_EQ(out.previous_operators[0]->end_time, base::Time::FromTimeT(1700000000));

  const struct {
    const char* name;
    // A plain function pointer is enough, as none of the edits captures anything.
    void (*edit)(Data*);
  } cases[] = {
      {"null previous operator", [](Data* d) { d->previous_operators.Get()->at(0).Set(nullptr); }},
      {"null operator end time",
       [](Data* d) { d->previous_operators.Get()->at(0).Get()->end_time.Set(nullptr); }},
      {"null mmd", [](Data* d) { d->mmd.Set(nullptr); }},
      {"null id", [](Data* d) { d->id.Set(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again from the same entry for each case, so every record has exactly one field
    // missing.
    wirra::Message bad = test::WriteRecord<CtLogEntryDataView>(*entry);
    // The edit changes the message's own bytes, which the validation below then sees.
    c.edit(test::EditRecord<Data>(bad));
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(test::ValidateRecord<Data>(bad));
    // The same code is expected at every depth: a field of the entry, an element of its array, and
    // a field of that element.
    EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
}

}  // namespace
}  // namespace network::wirram

// The network service's start-up parameters through a real pipe: the
// untyped default observer and the system DNS resolver endpoint travel in
// the record, and the resolver answers through the endpoint that arrived.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/network_service.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

class LoopbackResolver : public SystemDnsResolver {
 public:
  void Resolve(const std::optional<std::string>& hostname, net::AddressFamily, int32_t, int64_t,
               ResolveCallback callback) override {
    names.push_back(hostname.value_or(""));
    std::move(callback).Run(net::AddressList(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0)),
                            0, 0);
  }
  std::vector<std::string> names;
};

using ParamsData = test::RecordData<NetworkServiceParamsDataView, NetworkServiceParams>;

TEST(NetworkServiceParamsTest, EndpointsTravelInTheParameters) {
  base::test::TaskEnvironment task_environment;
  LoopbackResolver resolver;
  wirra::PendingRemote<SystemDnsResolver> resolver_remote;
  // The receiver keeps one end of the pipe while resolver_remote holds the other, ready to be
  // moved into the parameters below.
  wirra::Receiver<SystemDnsResolver> resolver_receiver(
      &resolver, resolver_remote.InitWithNewPipeAndPassReceiver());
  wirra::PendingRemote<wirra::UntypedInterface> observer;
  // Held in a local so that the far end of the observer's pipe stays open while the parameters
  // travel.
  wirra::PendingReceiver<wirra::UntypedInterface> observer_end =
      observer.InitWithNewPipeAndPassReceiver();

  NetworkServiceParams params;
  params.initial_connection_type = ConnectionType::CONNECTION_WIFI;
  params.environment.push_back(EnvironmentVariable::New("HOME", "/home/user"));
  params.default_observer = std::move(observer);
  params.first_party_sets_enabled = true;
  params.system_dns_resolver = std::move(resolver_remote);
  wirra::Message message = test::WriteRecord<NetworkServiceParamsDataView>(params);
  // One handle for the observer and one for the resolver; the remaining fields are plain data.
  EXPECT_EQ(message.handles().size(), 2u);
  // Validation comes before reading, and a failure ends the test here, because the reader expects
  // a message that has already been checked.
  ASSERT_TRUE(test::ValidateRecord<ParamsData>(message));
  NetworkServiceParams out;
  ASSERT_TRUE(test::ReadRecord<NetworkServiceParamsDataView>(message, &out));
  EXPECT_EQ(out.initial_connection_type, ConnectionType::CONNECTION_WIFI);
  ASSERT_EQ(out.environment.size(), 1u);
  EXPECT_EQ(out.environment[0]->value, "/home/user");
  EXPECT_TRUE(out.first_party_sets_enabled);
  EXPECT_TRUE(out.default_observer.is_valid());

  // The resolver endpoint that arrived reaches the resolver.
  wirra::Remote<SystemDnsResolver> remote(std::move(out.system_dns_resolver));
  std::optional<size_t> count;
  remote->Resolve("service.test", net::ADDRESS_FAMILY_IPV4, 0, 0,
                  base::BindOnce([](std::optional<size_t>* o, const net::AddressList& list, int32_t,
                                    int32_t) { *o = list.size(); },
                                 &count));
  // Both the call and its reply are asynchronous, so count stays empty until the loop has run. The
  // callback holds a raw pointer to count, which must therefore outlive this line.
  task_environment.RunUntilIdle();
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(resolver.names, std::vector<std::string>{"service.test"});

  // The default observer is required; the resolver is not.
  NetworkServiceParams without;
  // Both endpoints are missing from this record, yet the error expected below concerns a required
  // handle, so it can only come from the observer.
  without.default_observer = wirra::PendingRemote<wirra::UntypedInterface>();
  wirra::Message bad = test::WriteRecord<NetworkServiceParamsDataView>(without);
  // Has to be in place before ValidateRecord runs, since it records the code reported there.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(test::ValidateRecord<ParamsData>(bad));
  EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
}

TEST(NetworkServiceParamsTest, AuthPreferencesKeepAbsentApartFromEmpty) {
  using Data = test::RecordData<HttpAuthPreferencesDataView, HttpAuthPreferences>;
  HttpAuthPreferences defaults;
  EXPECT_TRUE(defaults.ntlm_v2_enabled && defaults.allow_gssapi_library_load &&
              defaults.basic_over_http_enabled);
  // Runs once with no list and once with a list of no elements. Optionals compare unequal when
  // just one of them has a value, so the last check would fail if the round trip turned either
  // form into the other.
  for (const std::optional<std::vector<std::string>>& schemes :
       {std::optional<std::vector<std::string>>(), std::optional(std::vector<std::string>{})}) {
    HttpAuthPreferences prefs;
    prefs.allowed_schemes = schemes;
    wirra::Message message = test::WriteRecord<HttpAuthPreferencesDataView>(prefs);
    ASSERT_TRUE(test::ValidateRecord<Data>(message));
    HttpAuthPreferences out;
    ASSERT_TRUE(test::ReadRecord<HttpAuthPreferencesDataView>(message, &out));
    EXPECT_EQ(out.allowed_schemes, schemes);
  }
}

}  // namespace
}  // namespace network::wirram

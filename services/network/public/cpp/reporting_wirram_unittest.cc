// The reporting observer and the proxy-resolving socket factory over real
// pipes: reports and endpoints reach the observer whole, and a socket made
// through the factory is a real connection to a loopback peer. Then what
// each refuses.

#include <stdint.h>
#include <sys/socket.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_file.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "net/base/network_anonymization_key.h"
#include "services/network/public/cpp/loopback_test_sockets.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/proxy_resolving_socket.wirram.h"
#include "services/network/public/wirram/reporting_api.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;

// Keeps what arrives so that the test can inspect it. Reports pile up in order, while each
// endpoint update replaces the list before it.
class Observer : public ReportingApiObserver {
 public:
  void OnReportAdded(ReportingApiReportPtr report) override { added.push_back(std::move(report)); }
  void OnReportUpdated(ReportingApiReportPtr report) override { updated.push_back(std::move(report)); }
  void OnEndpointsUpdated(std::vector<ReportingApiEndpointPtr> list) override {
    endpoints = std::move(list);
  }
  std::vector<ReportingApiReportPtr> added, updated;
  std::vector<ReportingApiEndpointPtr> endpoints;
};

// Builds a report that differs from call to call only in its random id and the given status, so a
// test can compare the other fields with fixed values.
ReportingApiReportPtr Report(ReportingApiReportStatus status) {
  base::Value::Dict body;
  body.Set("reason", "deprecation");
  return ReportingApiReport::New(base::UnguessableToken::Create(),
                                 url::wirram::Url::New("https://a.test/page"), "default",
                                 "deprecation", base::TimeTicks() + base::Seconds(3), 1, 2,
                                 std::move(body), status);
}

class ReportingTest : public testing::Test {
 protected:
  // Calls on a remote only queue a message; the receiving side runs as a task. Nothing reaches an
  // observer or a reply callback until this has run.
  void Run() { task_environment_.RunUntilIdle(); }
  // As a fixture member it exists before the test body binds its first pipe and outlives every
  // remote and receiver made there.
  base::test::TaskEnvironment task_environment_;
};

TEST_F(ReportingTest, ReportsAndEndpointsReachTheObserver) {
  Observer observer;
  wirra::Remote<ReportingApiObserver> remote;
  // The receiver keeps a plain pointer to the observer, so the observer is declared first and
  // destroyed after it.
  wirra::Receiver<ReportingApiObserver> receiver(&observer, remote.BindNewPipeAndPassReceiver());
  ReportingApiReportPtr report = Report(ReportingApiReportStatus::kPending);
  // Copied now because the report is moved away on the next line.
  const base::UnguessableToken id = report->id;
  remote->OnReportAdded(std::move(report));
  remote->OnReportUpdated(Report(ReportingApiReportStatus::kSuccess));
  std::vector<ReportingApiEndpointPtr> endpoints;
  const url::Origin origin = url::Origin::Create(GURL("https://a.test"));
  // The two endpoints cover both states of the optional reporting source: none here, a token in
  // the second. The leading 4 is the attempted_uploads value checked below.
  endpoints.push_back(ReportingApiEndpoint::New(url::wirram::Url::New("https://r.test/up"), 4, 3,
                                                2, 1, 10, 5, origin, "group",
                                                net::NetworkAnonymizationKey(), std::nullopt));
  const base::UnguessableToken source = base::UnguessableToken::Create();
  endpoints.push_back(ReportingApiEndpoint::New(url::wirram::Url::New("https://r.test/b"), 0, 0, 0,
                                                0, 1, 1, origin, "", net::NetworkAnonymizationKey(),
                                                source));
  remote->OnEndpointsUpdated(std::move(endpoints));
  Run();
  // Stops the test if the report never came, since the lines below index into the vector.
  ASSERT_EQ(observer.added.size(), 1u);
  EXPECT_EQ(observer.added[0]->id, id);
  EXPECT_EQ(observer.added[0]->url->url, "https://a.test/page");
  EXPECT_EQ(observer.added[0]->status, ReportingApiReportStatus::kPending);
  EXPECT_EQ(*observer.added[0]->body.FindString("reason"), "deprecation");
  EXPECT_EQ(observer.updated[0]->status, ReportingApiReportStatus::kSuccess);
  ASSERT_EQ(observer.endpoints.size(), 2u);
  EXPECT_EQ(observer.endpoints[0]->attempted_uploads, 4);
  EXPECT_EQ(observer.endpoints[0]->origin, origin);
  EXPECT_FALSE(observer.endpoints[0]->reporting_source);
  EXPECT_EQ(observer.endpoints[1]->reporting_source, source);

  using AddedParams = internal::ReportingApiObserver_OnReportAdded_Params_Data;
  using EndpointsParams = internal::ReportingApiObserver_OnEndpointsUpdated_Params_Data;
  // Each case takes a message the proxy really wrote and spoils one field, so the expected code
  // can only stem from that edit. make runs inside the loop and gives each case its own message.
  const struct {
    const char* name;
    std::function<wirra::Message()> make;
    ValidationError code;
  } cases[] = {
      {"status above kSuccess",
       [] {
         // The status is written as a raw number in the captured bytes. 4 lies above kSuccess, so
         // validation must reject it as an unknown enum value.
         return wirra::test::Edit<AddedParams>(
             wirra::test::CaptureMessage<ReportingApiObserver>(
                 [](auto& p) { p.OnReportAdded(Report(ReportingApiReportStatus::kQueued)); }),
             [](AddedParams* p) { p->report.Get()->status = 4; });
       },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"report without a body",
       [] {
         // The body is a required field: clearing its pointer must fail validation instead of
         // delivering a report with an empty dictionary.
         return wirra::test::Edit<AddedParams>(
             wirra::test::CaptureMessage<ReportingApiObserver>(
                 [](auto& p) { p.OnReportAdded(Report(ReportingApiReportStatus::kQueued)); }),
             [](AddedParams* p) { p->report.Get()->body.Set(nullptr); });
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null endpoint",
       [&] {
         std::vector<ReportingApiEndpointPtr> list;
         list.push_back(ReportingApiEndpoint::New(url::wirram::Url::New("https://r.test"), 0, 0, 0,
                                                  0, 0, 0, origin, "", net::NetworkAnonymizationKey(),
                                                  std::nullopt));
         // Clears the first element and leaves the array itself in place, which shows that
         // validation looks at the elements as well as at the array pointer.
         return wirra::test::Edit<EndpointsParams>(
             wirra::test::CaptureMessage<ReportingApiObserver>(
                 [&](auto& p) { p.OnEndpointsUpdated(std::move(list)); }),
             [](EndpointsParams* p) { p->endpoints.Get()->at(0).Set(nullptr); });
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Observer fresh;
    wirra::Message message = c.make();
    // Has to be in place before Dispatch, as it records the reports made while it is alive.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<ReportingApiObserver>(&fresh, message));
    EXPECT_EQ(capture.last_code(), c.code);
    // Validation comes before the call, so a refused message must leave the observer untouched. No
    // case sends OnReportUpdated, hence only these two lists are checked.
    EXPECT_TRUE(fresh.added.empty() && fresh.endpoints.empty());
  }
}

// Connects to the URL's host and port directly: the resolved proxy is
// "direct" for loopback.
class Factory : public ProxyResolvingSocketFactory {
 public:
  void CreateProxyResolvingSocket(url::wirram::UrlPtr url, const net::NetworkAnonymizationKey&,
                                  const wirra::InlinedStructPtr<ProxyResolvingSocketOptions>& options,
                                  const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
                                  wirra::PendingReceiver<ProxyResolvingSocket>,
                                  wirra::PendingRemote<SocketObserver>,
                                  CreateProxyResolvingSocketCallback callback) override {
    // Noted before anything can fail, so an empty options_seen proves that the method was never
    // entered. Absent options are kept as nullopt, distinct from use_tls being false.
    options_seen.push_back(options ? std::optional(options->use_tls) : std::nullopt);
    const GURL gurl(url->url);
    net::IPAddress address;
    // Accepts only a literal address such as 127.0.0.1. A host name gets a negative result and no
    // endpoints, without any lookup.
    if (!net::IPAddress::FromIPLiteral(gurl.host(), &address)) {
      std::move(callback).Run(-105, std::nullopt, std::nullopt, {}, {});
      return;
    }
    // Held in a member so that the connection stays open after the reply, while the test compares
    // both of its ends.
    fd.reset(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in in = test::ToSockAddr(net::IPEndPoint(address, static_cast<uint16_t>(gurl.EffectiveIntPort())));
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&in), sizeof(in)) != 0) {
      std::move(callback).Run(-102, std::nullopt, std::nullopt, {}, {});
      return;
    }
    // The first endpoint is the socket's own address and the second its peer's. Both pipe handles
    // are left empty.
    std::move(callback).Run(0, test::Name(fd.get()), test::Name(fd.get(), getpeername), {}, {});
  }
  std::vector<std::optional<bool>> options_seen;
  base::ScopedFD fd;
};

TEST_F(ReportingTest, ProxyResolvingSocketConnectsToTheUrlsHost) {
  base::ScopedFD listener = test::BoundLoopback(SOCK_STREAM);
  // Listening must start before the request. The kernel then completes the connection in the
  // backlog, so the blocking connect in Factory returns although this same thread calls accept
  // only later.
  ASSERT_EQ(listen(listener.get(), 1), 0);
  // The bound address supplies the port for the URL and is later the peer the factory should
  // report.
  const net::IPEndPoint target = test::Name(listener.get());

  Factory factory;
  wirra::Remote<ProxyResolvingSocketFactory> remote;
  wirra::Receiver<ProxyResolvingSocketFactory> receiver(&factory, remote.BindNewPipeAndPassReceiver());
  struct Reply {
    // Starts at 1, which Factory never sends, so a reply that never arrives can't pass for the 0
    // of success.
    int32_t result = 1;
    std::optional<net::IPEndPoint> local, peer;
  } reply;
  wirra::Remote<ProxyResolvingSocket> socket;
  // The options are null on purpose; the nullopt expected in options_seen below checks that
  // absence survives the pipe.
  remote->CreateProxyResolvingSocket(
      url::wirram::Url::New("http://127.0.0.1:" + std::to_string(target.port()) + "/"),
      net::NetworkAnonymizationKey(), nullptr, TrafficAnnotationTag::New(4),
      socket.BindNewPipeAndPassReceiver(), wirra::PendingRemote<SocketObserver>(),
      base::BindOnce(
          [](Reply* out, int32_t result, const std::optional<net::IPEndPoint>& local,
             const std::optional<net::IPEndPoint>& peer, wirra::ScopedDataPipeConsumerHandle,
             wirra::ScopedDataPipeProducerHandle) { *out = {result, local, peer}; },
          &reply));
  Run();
  // Must stop the test on failure: without a finished connection the accept below would block.
  ASSERT_EQ(reply.result, 0);
  EXPECT_EQ(reply.peer, target);
  base::ScopedFD accepted(accept(listener.get(), nullptr, nullptr));
  ASSERT_TRUE(accepted.is_valid());
  // The accepted socket's peer is the local end that the factory reported, so both sides describe
  // one and the same connection.
  EXPECT_EQ(test::Name(accepted.get(), getpeername), reply.local);
  EXPECT_EQ(factory.options_seen, std::vector<std::optional<bool>>{std::nullopt});

  using Params = internal::ProxyResolvingSocketFactory_CreateProxyResolvingSocket_Params_Data;
  // Builds a fresh valid request on each call, since Edit takes its message over. The unused
  // remote is there to supply a real socket receiver; the observer may stay empty, as the request
  // above shows.
  auto request = [] {
    wirra::Remote<ProxyResolvingSocket> unused;
    return wirra::test::CaptureMessage<ProxyResolvingSocketFactory>([&](auto& p) {
      p.CreateProxyResolvingSocket(url::wirram::Url::New("https://a.test"),
                                   net::NetworkAnonymizationKey(),
                                   ProxyResolvingSocketOptions::New(true, false),
                                   TrafficAnnotationTag::New(1), unused.BindNewPipeAndPassReceiver(),
                                   wirra::PendingRemote<SocketObserver>(), base::DoNothing());
    });
  };
  wirra::Message written = request();
  // Pins the written size of the options record, so a change in its layout shows up here.
  EXPECT_EQ(test::EditRecord<Params>(written)->options.Get()->header_.num_bytes, 16u);
  const struct {
    const char* name;
    std::function<void(Params*)> edit;
    ValidationError code;
  } cases[] = {
      {"invalid socket handle", [](Params* p) { p->socket.value = UINT32_MAX; },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
      {"null url", [](Params* p) { p->url.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null traffic annotation", [](Params* p) { p->traffic_annotation.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Factory fresh;
    // request() is valid as written, so c.edit alone accounts for the refusal.
    wirra::Message message = wirra::test::Edit<Params>(request(), c.edit);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<ProxyResolvingSocketFactory>(&fresh, message));
    EXPECT_EQ(capture.last_code(), c.code);
    // Shows that the refused request never reached CreateProxyResolvingSocket.
    EXPECT_TRUE(fresh.options_seen.empty());
  }
}

}  // namespace
}  // namespace network::wirram

// The network context's call records and client interfaces: records carry
// their defaults and refuse what their tables refuse; the clients answer
// over real pipes, optional replies stay absent, files cross as handles.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "net/base/ip_address.h"
#include "net/base/ip_endpoint.h"
#include "services/network/public/cpp/record_validation.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/wirram/network_context.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using ::network::test::EditRecord;
using ::network::test::ReadRecord;
using ::network::test::ValidateRecord;
using ::network::test::WriteRecord;

// Drives the records and client interfaces at two levels. Record tests write a value to a wire
// message, check it, then patch the encoded bytes in place and look at the code the validator
// gives, so each refusal differs from an accepted message by one edit. Client tests bind a local
// implementation to a pipe and call it through an async waiter, which turns a reply callback into
// return values or out parameters. Calls without a reply have nothing to wait on, so the task
// environment must be run until idle before their effect is checked.
TEST(NetworkContextRecordsTest, DefaultsLayoutAndRefusals) {
  // A zero latency still travels as a record.
  wirra::Message message = WriteRecord<NetworkConditionsDataView>(NetworkConditions());
  EXPECT_FALSE(EditRecord<internal::NetworkConditions_Data>(message)->latency.is_null());
  EXPECT_EQ(::network::test::FirstValidationCode<internal::NetworkConditions_Data>(message), wi::VALIDATION_ERROR_NONE);

  // Empty lists are written, not left null; the type is closed.
  ClearDataFilter keep(ClearDataFilter::Type::KEEP_MATCHES, {}, {});
  message = WriteRecord<ClearDataFilterDataView>(keep);
  auto* filter = EditRecord<internal::ClearDataFilter_Data>(message);
  EXPECT_FALSE(filter->domains.is_null() || filter->origins.is_null());
  EXPECT_EQ(::network::test::FirstValidationCode<internal::ClearDataFilter_Data>(message), wi::VALIDATION_ERROR_NONE);
  // This edits the encoded value directly, so the validator meets an enum number that is not one
  // of the known values.
  filter->type = 2;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::ClearDataFilter_Data>(message),
            wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  // A known value has to go back first, so that the null list is the only fault left for the
  // validator to find.
  filter->type = 1;
  filter->origins.offset = 0;
  std::string text;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::ClearDataFilter_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // The error code alone does not tell which field was null; the text pins it to the list zeroed
  // above.
  EXPECT_EQ(text, "null in field 3");

  // The status code sits right after the bit byte, before the pointers.
  SignedExchangeReport report;
  report.success = true;
  report.type = "sxg";
  report.outer_url = GURL("https://a.example/outer");
  report.inner_url = GURL("https://a.example/inner");
  report.cert_url = GURL("https://a.example/cert");
  report.server_ip_address = net::IPAddress(192, 0, 2, 1);
  // A negative code shows that the field keeps its sign on the wire and through the read.
  report.status_code = -404;
  report.elapsed_time = base::Milliseconds(12);
  message = WriteRecord<SignedExchangeReportDataView>(report);
  EXPECT_EQ(EditRecord<internal::SignedExchangeReport_Data>(message)->status_code, -404);
  // Index 3 of the int32 view is bytes 12 to 15 of the payload. The check above would follow the
  // field if it moved in the struct; this one fixes its place on the wire.
  EXPECT_EQ(reinterpret_cast<const int32_t*>(message.payload())[3], -404);
  ASSERT_EQ(::network::test::FirstValidationCode<internal::SignedExchangeReport_Data>(message), wi::VALIDATION_ERROR_NONE);
  SignedExchangeReport read;
  ASSERT_TRUE(ReadRecord<SignedExchangeReportDataView>(message, &read));
  EXPECT_EQ(read.inner_url, report.inner_url);
  EXPECT_EQ(read.server_ip_address, report.server_ip_address);
  EXPECT_EQ(read.elapsed_time, report.elapsed_time);
  // An offset of 0 encodes null. The message was valid up to here, so the refusal comes from the
  // missing elapsed time alone.
  EditRecord<internal::SignedExchangeReport_Data>(message)->elapsed_time.offset = 0;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::SignedExchangeReport_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 11");
}

// Computes its answers from the arguments, so a test can tell from the reply that they crossed the
// pipe intact.
class Client : public NetworkContextClient {
 public:
  // Opens the paths in order, once per entry, so a repeated path gives two separate files. A path
  // that cannot be opened still adds an invalid File, which keeps the list as long as file_paths.
  // The flag shows in the sign of the result: id 7 answers 7 when it is set and -7 when it is not.
  void OnFileUploadRequested(int32_t requester_id,
                             bool upload_flag,
                             const std::vector<base::FilePath>& file_paths,
                             const GURL& url,
                             OnFileUploadRequestedCallback callback) override {
    std::vector<base::File> files;
    for (const base::FilePath& path : file_paths)
      files.emplace_back(path, base::File::FLAG_OPEN | base::File::FLAG_READ);
    std::move(callback).Run(upload_flag ? requester_id : -requester_id, std::move(files));
  }
  void OnCanSendReportingReports(const std::vector<url::Origin>& origins,
                                 OnCanSendReportingReportsCallback callback) override {
    // Order and duplicates are kept: {blocked, a, a} gives {a, a}.
    std::vector<url::Origin> allowed;
    for (const url::Origin& origin : origins) {
      if (origin.host() != "blocked.example")
        allowed.push_back(origin);
    }
    std::move(callback).Run(allowed);
  }
  void OnCanSendDomainReliabilityUpload(
      const url::Origin& origin,
      OnCanSendDomainReliabilityUploadCallback callback) override {
    // Only the host is compared; scheme and port play no part in the answer.
    std::move(callback).Run(origin.host() == "a.example");
  }
  void OnCanSendSCTAuditingReport(OnCanSendSCTAuditingReportCallback callback) override {
    std::move(callback).Run(true);
  }
  // There is no callback here, so the counter is the only trace of the call.
  void OnClientSignal() override { ++signals; }

  int signals = 0;
};

class HeaderClient : public TrustedHeaderClient {
 public:
  // An empty list is answered with -2 and no headers; otherwise one header is appended and the
  // same object is moved into the reply with result 0. The incoming pointer must not be null,
  // since it is dereferenced at once.
  void OnBeforeSendHeaders(HttpRequestHeadersPtr headers,
                           OnBeforeSendHeadersCallback callback) override {
    if (headers->headers.empty()) {
      std::move(callback).Run(-2, nullptr);
      return;
    }
    headers->headers.push_back(HttpRequestHeaderKeyValuePair::New("X-Seen", "1"));
    std::move(callback).Run(0, std::move(headers));
  }
  void OnHeadersReceived(const std::string& headers,
                         const net::IPEndPoint& remote_endpoint,
                         OnHeadersReceivedCallback callback) override {
    // Recorded ahead of the branch, so calls with empty headers are counted as well.
    endpoints.push_back(remote_endpoint);
    // Both optionals are left out together for empty headers, which lets the test tell an absent
    // value from an empty string or URL.
    if (headers.empty())
      std::move(callback).Run(0, std::nullopt, std::nullopt);
    else
      std::move(callback).Run(1, headers + "\r\nX-Changed: 1", GURL("https://a.example/moved"));
  }
  std::vector<net::IPEndPoint> endpoints;
};

class NetworkContextClientsTest : public testing::Test {
 protected:
  // As a fixture member it is built before the remotes and receivers in the test bodies and
  // outlives them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Bounds each run loop, so a reply that never arrives fails the test instead of hanging it.
  base::test::ScopedRunLoopTimeout timeout_{FROM_HERE, base::Minutes(1)};
};

TEST_F(NetworkContextClientsTest, ClientAnswersOverAPipe) {
  Client client;
  wirra::Remote<NetworkContextClient> remote;
  // The receiver keeps a plain pointer to the client. Declaring it after the client means it is
  // destroyed first and never points to a dead object.
  wirra::Receiver<NetworkContextClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  NetworkContextClientAsyncWaiter waiter(remote.get());

  base::FilePath path;
  ASSERT_TRUE(base::CreateTemporaryFile(&path));
  int32_t result = 0;
  std::vector<base::File> files;
  // The same path is passed twice to show that two handles come back, not one.
  waiter.OnFileUploadRequested(7, true, {path, path}, GURL("https://a.example/up"), &result,
                               &files);
  EXPECT_EQ(result, 7);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].IsValid() && files[1].IsValid());
  // Closes the handles before the deletion, because an open file can keep its path from being
  // deleted on platforms such as Windows.
  files.clear();
  base::DeleteFile(path);

  const url::Origin a = url::Origin::Create(GURL("https://a.example"));
  const url::Origin blocked = url::Origin::Create(GURL("https://blocked.example"));
  EXPECT_EQ(waiter.OnCanSendReportingReports({blocked, a, a}), (std::vector<url::Origin>{a, a}));
  EXPECT_TRUE(waiter.OnCanSendDomainReliabilityUpload(a));
  EXPECT_FALSE(waiter.OnCanSendDomainReliabilityUpload(blocked));
  EXPECT_TRUE(waiter.OnCanSendSCTAuditingReport());
  remote->OnClientSignal();
  // Delivers the signal; without this the counter would still be 0.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client.signals, 1);
}

TEST_F(NetworkContextClientsTest, HeaderClientsAndAbsentReplies) {
  HeaderClient header_client;
  wirra::Remote<TrustedHeaderClient> remote;
  wirra::Receiver<TrustedHeaderClient> receiver(&header_client,
                                                remote.BindNewPipeAndPassReceiver());
  TrustedHeaderClientAsyncWaiter waiter(remote.get());

  // Changed headers come back; none come back absent.
  int32_t result = 1;
  HttpRequestHeadersPtr headers;
  std::vector<HttpRequestHeaderKeyValuePairPtr> sent;
  sent.push_back(HttpRequestHeaderKeyValuePair::New("Accept", "*/*"));
  waiter.OnBeforeSendHeaders(HttpRequestHeaders::New(std::move(sent)), &result, &headers);
  // The variable started at 1, so a 0 must have come from the reply.
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(headers);
  ASSERT_EQ(headers->headers.size(), 2u);
  // The client appends, so its own header follows the one that was sent.
  EXPECT_EQ(headers->headers[1]->key, "X-Seen");
  // The pointer still holds the earlier reply here, so finding it null afterwards shows that the
  // absent value replaced it.
  waiter.OnBeforeSendHeaders(HttpRequestHeaders::New(), &result, &headers);
  EXPECT_EQ(result, -2);
  EXPECT_FALSE(headers);

  const net::IPEndPoint endpoint(net::IPAddress(192, 0, 2, 7), 443);
  std::optional<std::string> changed;
  std::optional<GURL> url;
  waiter.OnHeadersReceived("HTTP/1.1 200 OK", endpoint, &result, &changed, &url);
  EXPECT_EQ(changed, "HTTP/1.1 200 OK\r\nX-Changed: 1");
  EXPECT_EQ(url, GURL("https://a.example/moved"));
  // Both optionals hold values from the call before, so this also shows that they are cleared.
  waiter.OnHeadersReceived("", endpoint, &result, &changed, &url);
  EXPECT_FALSE(changed || url);
  EXPECT_EQ(header_client.endpoints, (std::vector<net::IPEndPoint>{endpoint, endpoint}));

  // A header client handed out per request id; a missing receiver is refused.
  class Binder : public TrustedURLLoaderHeaderClient {
   public:
    void BindHeaderClientForId(int32_t request_id,
                               wirra::PendingReceiver<TrustedHeaderClient> receiver) override {
      ids.push_back(request_id);
      // Holding the receiver keeps its end of the pipe open; dropping it would disconnect the
      // remote.
      receivers.push_back(std::move(receiver));
    }
    void BindHeaderClientForRequest(ResourceRequest request,
                                    wirra::PendingReceiver<TrustedHeaderClient> receiver) override {
      receivers.push_back(std::move(receiver));
    }
    std::vector<int32_t> ids;
    std::vector<wirra::PendingReceiver<TrustedHeaderClient>> receivers;
  } binder;
  wirra::Remote<TrustedURLLoaderHeaderClient> loader;
  wirra::Receiver<TrustedURLLoaderHeaderClient> loader_receiver(
      &binder, loader.BindNewPipeAndPassReceiver());
  wirra::Remote<TrustedHeaderClient> per_request;
  loader->BindHeaderClientForId(42, per_request.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(binder.ids, std::vector<int32_t>{42});
  // Must exist before the bad call is delivered, or the report would be missed.
  wirra::test::ScopedValidationReportCapture capture;
  // A default PendingReceiver carries no pipe. The call is refused before it reaches the binder,
  // so 43 is not added to the ids.
  loader->BindHeaderClientForId(43, wirra::PendingReceiver<TrustedHeaderClient>());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(binder.ids, std::vector<int32_t>{42});
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
}

}  // namespace
}  // namespace network::wirram

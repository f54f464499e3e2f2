// The observers of a load and the embedder policy reporter over real pipes:
// what arrives, what the answers carry, and what the receiving side refuses
// before any implementation runs.

#include <stdint.h>

#include <stdlib.h>

#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/ssl/ssl_cert_request_info.h"
#include "services/network/public/cpp/url_observers_test_util.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using test::RecordingDevToolsObserver;
using test::RecordingNetworkServiceObserver;

// An endpoint whose peer is dropped: enough for a message to carry.
template <typename Interface>
wirra::PendingRemote<Interface> LooseRemote() {
  // The receiving end returned by the next call is a temporary, destroyed at the end of that
  // statement. The remote keeps its own end, which is enough to fill a parameter that needs an
  // endpoint.
  wirra::PendingRemote<Interface> remote;
  (void)remote.InitWithNewPipeAndPassReceiver();
  return remote;
}

// Builds the same value on each call, so a test can send one copy and compare what arrived with
// another.
net::AuthChallengeInfo Challenge() {
  net::AuthChallengeInfo challenge;
  challenge.challenger = url::SchemeHostPort(GURL("https://a.test"));
  challenge.scheme = "basic";
  challenge.realm = "realm";
  return challenge;
}

// Only the load state varies. The other values are fixed and differ from one another (3 seconds,
// 10, 20), so swapped fields would show up in the checks.
LoadInfoPtr Info(uint32_t load_state) {
  return LoadInfo::New(base::TimeTicks() + base::Seconds(3), "a.test", load_state,
                       std::u16string(), 10, 20);
}

class UrlObserversTest : public testing::Test {
 protected:
  // Remotes and receivers need a task runner to bind to. As a fixture member it is built before
  // the test body and outlives the endpoints declared there.
  base::test::TaskEnvironment task_environment_;
};

// Sends each kind of event over one pipe, lets the queue drain once, then checks both what the
// observer stored and what came back to the callbacks.
TEST_F(UrlObserversTest, NetworkServiceObserverHearsEveryEventAndAnswers) {
  RecordingNetworkServiceObserver observer;
  wirra::Remote<URLLoaderNetworkServiceObserver> remote;
  // Declared after the observer, so it is destroyed first and cannot dispatch into an observer
  // that is gone.
  wirra::Receiver<URLLoaderNetworkServiceObserver> receiver(&observer,
                                                            remote.BindNewPipeAndPassReceiver());
  const GURL url("https://a.test/x");

  // An optional, so that a callback that did not run stays distinct from one that ran with some
  // error.
  std::optional<int32_t> answer;
  remote->OnSSLCertificateError(url, -202, net::SSLInfo(), true,
                                base::BindOnce([](std::optional<int32_t>* out,
                                                  int32_t error) { *out = error; },
                                               &answer));

  auto request = base::MakeRefCounted<net::SSLCertRequestInfo>();
  request->host_and_port = net::HostPortPair("a.test", 443);
  request->is_proxy = true;
  // The empty second authority checks that a zero-length entry is carried and not skipped.
  request->cert_authorities = {"ca-one", ""};
  // 0xffff is the largest uint16_t, the upper end of what an algorithm may hold.
  request->signature_algorithms = {0x0804, 0xffff};
  remote->OnClientCertificateRequest(std::nullopt, request,
                                     LooseRemote<ClientCertificateResponder>());

  // The first challenge leaves out the token and the headers; the second sends both, with a
  // negative request id. Together they cover the absent and present form of each optional.
  remote->OnAuthChallenge(std::nullopt, 7, url, true, Challenge(), std::nullopt,
                          LooseRemote<AuthChallengeResponder>());
  // Deserialize returns an optional, since not every pair of numbers makes a token; 1 and 2 do, so
  // it can be dereferenced directly.
  const base::UnguessableToken token = *base::UnguessableToken::Deserialize(1, 2);
  remote->OnAuthChallenge(token, -1, url, false, Challenge(),
                          net::HttpResponseHeaders::TryParse("HTTP/1.1 401 Unauthorized"),
                          LooseRemote<AuthChallengeResponder>());

  int replies = 0;
  // A repeating callback, because three calls share it: two OnClearSiteData and one
  // OnLoadingStateUpdate. That is where the expected 3 replies come from.
  auto count = base::BindRepeating([](int* n) { ++*n; }, &replies);
  remote->OnClearSiteData(url, "\"cookies\"", 3, std::nullopt, count);
  // The token serves as the nonce of the key, so the comparison further down covers a key with a
  // nonce as well as a site.
  const net::CookiePartitionKey key = net::CookiePartitionKey::FromUrlForTesting(
      GURL("https://top.test"), token);
  remote->OnClearSiteData(url, "", 0, key, count);
  // The largest uint32_t would come out as -1 if it passed through a signed 32-bit field and were
  // compared as such.
  remote->OnLoadingStateUpdate(Info(std::numeric_limits<uint32_t>::max()), count);
  // The two ends of the int64_t range show that neither amount is cut to 32 bits or changes sign.
  remote->ReportCodeAndAmounts(-3, std::numeric_limits<int64_t>::min(),
                               std::numeric_limits<int64_t>::max());
  wirra::PendingRemote<URLLoaderNetworkServiceObserver> clone;
  remote->Clone(clone.InitWithNewPipeAndPassReceiver());
  // The calls above only queue messages. This delivers them and brings the replies back, so no
  // result may be checked before it.
  task_environment_.RunUntilIdle();

  // Comparing the optional itself also fails if no answer came.
  EXPECT_EQ(answer, -202);
  // The size is asserted, not just expected, before an element is read: a failed ASSERT leaves the
  // test, so the index below cannot run past the end.
  ASSERT_EQ(observer.certificate_errors.size(), 1u);
  EXPECT_EQ(observer.certificate_errors[0], std::make_pair(url, -202));

  ASSERT_EQ(observer.cert_requests.size(), 1u);
  const net::SSLCertRequestInfo& got = *observer.cert_requests[0];
  EXPECT_EQ(got.host_and_port, net::HostPortPair("a.test", 443));
  EXPECT_TRUE(got.is_proxy);
  EXPECT_EQ(got.cert_authorities, request->cert_authorities);
  EXPECT_EQ(got.signature_algorithms, request->signature_algorithms);

  ASSERT_EQ(observer.auth_challenges.size(), 2u);
  EXPECT_FALSE(observer.auth_challenges[0].context_token);
  // No headers were sent, and the observer stores that as a null pointer.
  EXPECT_FALSE(observer.auth_challenges[0].headers);
  EXPECT_EQ(observer.auth_challenges[0].request_id, 7);
  EXPECT_TRUE(observer.auth_challenges[0].first_attempt);
  EXPECT_EQ(observer.auth_challenges[0].challenge, Challenge());
  EXPECT_EQ(observer.auth_challenges[1].context_token, token);
  ASSERT_TRUE(observer.auth_challenges[1].headers);
  EXPECT_EQ(observer.auth_challenges[1].headers->response_code(), 401);

  EXPECT_EQ(replies, 3);
  ASSERT_EQ(observer.cleared.size(), 2u);
  EXPECT_EQ(observer.cleared[0].first, "\"cookies\"");
  EXPECT_FALSE(observer.cleared[0].second);
  // Full equality, so the nonce has to survive the trip along with the site.
  EXPECT_EQ(observer.cleared[1].second, key);
  ASSERT_EQ(observer.load_infos.size(), 1u);
  const LoadInfo& info = *observer.load_infos[0];
  EXPECT_EQ(info.timestamp, base::TimeTicks() + base::Seconds(3));
  EXPECT_EQ(info.host, "a.test");
  EXPECT_EQ(info.load_state, std::numeric_limits<uint32_t>::max());
  EXPECT_TRUE(info.state_param.empty());
  EXPECT_EQ(info.upload_position, 10u);
  EXPECT_EQ(info.upload_size, 20u);
  // One inner vector means one call; its first element is the code, widened to 64 bits.
  EXPECT_EQ(observer.amounts,
            (std::vector<std::vector<int64_t>>{{-3, std::numeric_limits<int64_t>::min(),
                                                std::numeric_limits<int64_t>::max()}}));
  EXPECT_EQ(observer.clones, 1);
}

// The certificate error's answer is the int32 at 8 of a 16-byte record.
TEST_F(UrlObserversTest, CertificateErrorAnswerLayout) {
  RecordingNetworkServiceObserver observer;
  // The capture yields the request as a message, without a pipe. The callback is a placeholder, as
  // the reply is read as raw bytes below.
  wirra::Message request =
      wirra::test::CaptureMessage<URLLoaderNetworkServiceObserver>([](auto& proxy) {
        proxy.OnSSLCertificateError(GURL("https://a.test"), -207, net::SSLInfo(), false,
                                    base::DoNothing());
      });
  // The observer answers inside the call, so the reply is ready when the dispatch returns and no
  // task loop has to run.
  wirra::Message reply = wirra::test::DispatchForReply<URLLoaderNetworkServiceObserver>(&observer, request);
  // The error fills bytes 8 to 11, which leaves 4 more bytes up to 16.
  ASSERT_EQ(reply.payload_num_bytes(), 16u);
  int32_t error = 0;
  // Copying the bytes avoids reading an int32_t through a pointer to untyped storage.
  memcpy(&error, static_cast<const uint8_t*>(reply.payload()) + 8, sizeof(error));
  EXPECT_EQ(error, -207);
}

// One object implements all three interfaces, so three pipes end at the same responder. Each
// interface writes to its own fields, and the checks therefore do not depend on the order between
// pipes.
TEST_F(UrlObserversTest, ResponderAnswersArrive) {
  RecordingNetworkServiceObserver responder;
  wirra::Remote<ClientCertificateResponder> certificates;
  wirra::Receiver<ClientCertificateResponder> certificates_receiver(
      &responder, certificates.BindNewPipeAndPassReceiver());
  wirra::Remote<AuthChallengeResponder> auth;
  wirra::Receiver<AuthChallengeResponder> auth_receiver(&responder,
                                                        auth.BindNewPipeAndPassReceiver());
  wirra::Remote<SSLPrivateKey> key;
  wirra::Receiver<SSLPrivateKey> key_receiver(&responder, key.BindNewPipeAndPassReceiver());

  // The emptiest call the interface takes: null certificate, empty label, empty list. It has to
  // arrive, not be refused.
  certificates->SelectCertificate(nullptr, "", {}, LooseRemote<SSLPrivateKey>());
  certificates->SignalFirst();
  certificates->SignalSecond();
  auth->ProvideCredentials(std::nullopt);
  auth->ProvideCredentials(net::AuthCredentials(u"user", u"secret"));
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> signatures;
  // Repeating, as both Sign calls use it. It copies the signature, because the reference it gets
  // is good only during the callback.
  auto keep = base::BindRepeating(
      [](std::vector<std::pair<int32_t, std::vector<uint8_t>>>* out, int32_t error,
         const std::vector<uint8_t>& signature) { out->emplace_back(error, signature); },
      &signatures);
  // An empty input first, then three bytes. Both go over one pipe, so the replies are expected in
  // the same order.
  key->Sign(0x0804, {}, keep);
  key->Sign(0x0804, {1, 2, 3}, keep);
  task_environment_.RunUntilIdle();

  // The braces hold one empty list, not nothing: a single call without preferences.
  EXPECT_EQ(responder.preferences, std::vector<std::vector<uint16_t>>{{}});
  EXPECT_EQ(responder.signals, 2);
  EXPECT_EQ(responder.credentials_given, (std::vector<bool>{false, true}));
  // Error 0 in both, and the second input comes back reversed, which shows that the bytes went
  // through Sign.
  EXPECT_EQ(signatures, (std::vector<std::pair<int32_t, std::vector<uint8_t>>>{
                            {0, {}}, {0, {3, 2, 1}}}));
}

// A signature that does not read is a bad reply: the caller's callback
// never runs.
TEST_F(UrlObserversTest, SignReplyWithoutSignatureIsRefused) {
  RecordingNetworkServiceObserver key;
  // A valid request is dispatched to the real implementation first, so the reply broken below is a
  // genuine one with a single change.
  wirra::Message request = wirra::test::CaptureMessage<SSLPrivateKey>(
      [](auto& proxy) { proxy.Sign(1, {9}, base::DoNothing()); });
  wirra::Message reply = wirra::test::DispatchForReply<SSLPrivateKey>(&key, request);
  ASSERT_FALSE(reply.IsNull());
  // The validator that a reply meets before the caller's callback; it is run directly here, with
  // no pipe.
  SSLPrivateKey::ResponseValidator_ validator;
  // Edits the reply in its wire form, where the signature is a pointer that can be set to null. An
  // empty vector would not do: it is a valid signature.
  wirra::Message bad = wirra::test::Edit<internal::SSLPrivateKey_Sign_ResponseParams_Data>(
      std::move(reply), [](auto* p) { p->signature.Set(nullptr); });
  // In place before Accept, so that the report made by the refusal lands in it.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(validator.Accept(&bad));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // The signature is the second value of the reply, after the error; the report names the field by
  // that position.
  EXPECT_NE(capture.last_text().find("2"), std::string::npos) << capture.last_text();
}

// One message that must be refused. The message is held as a function, so it is built when its
// case runs, and dispatch decides which interface receives it. The code must match exactly, the
// text only as a part of the report.
struct BadCase {
  const char* name;
  std::function<wirra::Message()> message;
  // Returns false when the message is refused.
  std::function<bool(wirra::Message&)> dispatch;
  wi::ValidationError code;
  // For a null field this is its position counted from 1: "5" for the challenge, the fifth
  // argument of OnAuthChallenge. An empty text is found in any report, so those cases check the
  // code alone.
  std::string text;
};

// Builds, dispatches and checks the cases one after another. A failed expectation does not stop
// the loop, so the remaining cases still run.
void ExpectRefused(const std::vector<BadCase>& cases) {
  for (const BadCase& c : cases) {
    // Adds the case name to failure messages, which would otherwise all point at the same lines.
    SCOPED_TRACE(c.name);
    wirra::Message message = c.message();
    // A new capture for each case, opened once the message is built, so a code left by an earlier
    // case cannot satisfy this one.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(c.dispatch(message));
    EXPECT_EQ(capture.last_code(), c.code);
    EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
  }
}

// The lambdas first build a valid message of each kind; the cases then spoil one thing apiece.
// That way the reported code belongs to that one change.
TEST_F(UrlObserversTest, NetworkServiceObserverRequestsRefusedWithTheirCodes) {
  namespace in = internal;
  // Shared by all cases and by both interfaces, so the checks at the end cover the whole list.
  RecordingNetworkServiceObserver impl;
  auto observer = [&](wirra::Message& m) { return wirra::test::Dispatch<URLLoaderNetworkServiceObserver>(&impl, m); };
  auto certificates = [&](wirra::Message& m) { return wirra::test::Dispatch<ClientCertificateResponder>(&impl, m); };
  auto challenge = [] {
    return wirra::test::CaptureMessage<URLLoaderNetworkServiceObserver>([](auto& proxy) {
      proxy.OnAuthChallenge(std::nullopt, 1, GURL("https://a.test"), true, Challenge(),
                            std::nullopt, LooseRemote<AuthChallengeResponder>());
    });
  };
  // Takes the request information as an argument because two cases go wrong in the value itself,
  // null or too long, and not in an edit of the bytes.
  auto cert_request = [](scoped_refptr<net::SSLCertRequestInfo> info) {
    return wirra::test::CaptureMessage<URLLoaderNetworkServiceObserver>([&](auto& proxy) {
      proxy.OnClientCertificateRequest(std::nullopt, info,
                                       LooseRemote<ClientCertificateResponder>());
    });
  };
  auto loading = [] {
    return wirra::test::CaptureMessage<URLLoaderNetworkServiceObserver>(
        [](auto& proxy) { proxy.OnLoadingStateUpdate(Info(1), base::DoNothing()); });
  };
  auto clear = [] {
    return wirra::test::CaptureMessage<URLLoaderNetworkServiceObserver>([](auto& proxy) {
      proxy.OnClearSiteData(GURL("https://a.test"), "x", 0, std::nullopt, base::DoNothing());
    });
  };
  auto select = [] {
    return wirra::test::CaptureMessage<ClientCertificateResponder>([](auto& proxy) {
      proxy.SelectCertificate(nullptr, "l", {1}, LooseRemote<SSLPrivateKey>());
    });
  };
  ExpectRefused({
      {"challenge absent",
       [&] {
         return wirra::test::Edit<in::URLLoaderNetworkServiceObserver_OnAuthChallenge_Params_Data>(
             challenge(), [](auto* p) { p->challenge.Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "5"},
      {"certificate request of no request",
       [&] { return cert_request(nullptr); }, observer,
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, ""},
      {"certificate request naming too many authorities",
       [&] {
         // The proxy writes all 257 names without complaint; it is the reading side that refuses
         // them, hence a deserialization code and not a pointer or header one.
         auto info = base::MakeRefCounted<net::SSLCertRequestInfo>();
         info->cert_authorities.assign(257, "ca");
         return cert_request(info);
       },
       observer, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, ""},
      {"certificate request with a 17-bit algorithm",
       [&] {
         // A single algorithm is set so that the pickled data ends with it. The edit relies on
         // that: it overwrites the last 4 bytes.
         auto info = base::MakeRefCounted<net::SSLCertRequestInfo>();
         info->signature_algorithms = {1};
         return wirra::test::Edit<
             in::URLLoaderNetworkServiceObserver_OnClientCertificateRequest_Params_Data>(
             cert_request(info), [](auto* p) {
               auto* bytes = p->cert_request_info.Get()->data.Get();
               // 0x10000 is 0xffff + 1, the first value that does not fit a uint16_t. Cut to 16
               // bits it would turn into 0, so it has to be refused before any narrowing.
               const int32_t algorithm = 0x10000;
               memcpy(bytes->storage() + bytes->size() - 4, &algorithm, 4);
             });
       },
       observer, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, ""},
      {"load info without a host",
       [&] {
         // The info record itself stays valid; the null is one level down, in its second field, so
         // nested records are checked as well.
         return wirra::test::Edit<
             in::URLLoaderNetworkServiceObserver_OnLoadingStateUpdate_Params_Data>(
             loading(), [](auto* p) { p->info.Get()->host.Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "2"},
      {"clear-site-data without its header value",
       [&] {
         return wirra::test::Edit<in::URLLoaderNetworkServiceObserver_OnClearSiteData_Params_Data>(
             clear(), [](auto* p) { p->header_value.Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "2"},
      {"clear-site-data sent one-way",
       [&] {
         // OnClearSiteData expects a reply. The copy has the same name and payload but no flags,
         // so its header no longer says that a reply is wanted, and that alone is the error.
         wirra::Message m = clear();
         wirra::Message one_way(m.name(), 0, 0, 0, nullptr);
         // The space must be allocated before mutable_payload can be written to.
         one_way.payload_buffer()->Allocate(m.payload_num_bytes());
         memcpy(one_way.mutable_payload(), m.payload(), m.payload_num_bytes());
         return one_way;
       },
       observer, wi::VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, ""},
      {"preferences absent",
       [&] {
         // The list is the third argument. An empty list is accepted, as ResponderAnswersArrive
         // shows; an absent one is not.
         return wirra::test::Edit<in::ClientCertificateResponder_SelectCertificate_Params_Data>(
             select(), [](auto* p) { p->algorithm_preferences.Set(nullptr); });
       },
       certificates, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "3"},
  });
  // Empty lists prove that the refusals came before the implementation was called, not from it.
  EXPECT_TRUE(impl.auth_challenges.empty());
  EXPECT_TRUE(impl.cert_requests.empty());
  EXPECT_TRUE(impl.load_infos.empty());
  EXPECT_TRUE(impl.cleared.empty());
  EXPECT_TRUE(impl.preferences.empty());
}

network::ClientSecurityState SecurityState() {
  network::ClientSecurityState state;
  state.is_web_secure_context = true;
  return state;
}

// A response that passes validation, with the service worker source at its highest declared value,
// so the accepted case touches the top of that range. ssl_info is left unset, which the observer
// reports as false.
URLResponseHeadDevToolsInfoPtr ResponseInfo() {
  auto info = URLResponseHeadDevToolsInfo::New();
  info->headers = net::HttpResponseHeaders::TryParse("HTTP/1.1 200 OK");
  info->mime_type = "text/html";
  info->alternate_protocol_usage = net::ALTERNATE_PROTOCOL_USAGE_MAX;
  info->service_worker_response_source = FetchResponseSource::kMaxValue;
  return info;
}

// Priority and referrer policy hold declared values, so the refusal cases can spoil either one on
// its own.
URLRequestDevToolsInfoPtr RequestInfo() {
  auto info = URLRequestDevToolsInfo::New();
  info->method = "POST";
  info->url = GURL("https://a.test/form");
  info->priority = net::HIGHEST;
  info->referrer_policy = net::ReferrerPolicy::kNoReferrer;
  return info;
}

// Sends reports over two pipes to one observer. It drains the queue twice, since the second raw
// request overwrites what the first one left behind.
TEST_F(UrlObserversTest, DevToolsReportsArrive) {
  RecordingDevToolsObserver observer;
  wirra::Remote<DevToolsObserver> remote;
  wirra::Receiver<DevToolsObserver> receiver(&observer, remote.BindNewPipeAndPassReceiver());
  wirra::Remote<CrossOriginEmbedderPolicyReporter> reporter;
  wirra::Receiver<CrossOriginEmbedderPolicyReporter> reporter_receiver(
      &observer, reporter.BindNewPipeAndPassReceiver());
  const GURL url("https://a.test/");
  const auto token = *base::UnguessableToken::Deserialize(3, 4);

  std::vector<HttpRawHeaderPairPtr> headers;
  // A pair with an empty name and value must still be counted, hence the size of 2 below.
  headers.push_back(HttpRawHeaderPair::New("", ""));
  headers.push_back(HttpRawHeaderPair::New("cookie", "a=b"));
  remote->ReportRawRequestDetails("r1", {}, std::move(headers), base::TimeTicks(), std::nullopt,
                                  nullptr);
  // Needed here: "r2" resets the headers, the security state flag and the presence, so the results
  // of "r1" have to be read first.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(observer.had_security_state);
  // This tests for no value at all; a presence holding false would fail here.
  EXPECT_FALSE(observer.presence);
  ASSERT_EQ(observer.raw_headers.size(), 2u);
  EXPECT_EQ(observer.raw_headers[1]->value, "a=b");

  // A presence that holds false is still a present record.
  remote->ReportRawRequestDetails("r2", {}, {}, base::TimeTicks(), SecurityState(),
                                  CookiePartitionPresence::New(false));
  // A negative code shows up with its sign in the report, as "raw response r3 -9".
  remote->ReportRawResponseDetails("r3", {}, {}, std::nullopt, IPAddressSpace::kUnknown, -9);
  remote->ReportClientSecurityState(std::nullopt, url, true, IPAddressSpace::kPublic,
                                    SecurityState());
  remote->ReportRequestByToken(token, HttpRequestHeaders::New(), RequestInfo(), url, "ctx");
  remote->ReportResponseByToken(token, url, ResponseInfo());
  // Only the error code is set, as the observer records nothing else of a completion.
  network::URLLoaderCompletionStatus status;
  status.error_code = -2;
  remote->ReportCompletionByToken(token, status);
  remote->ReportTrustTokenOperation("r4", TrustTokenOperationResult::New());
  // The three optionals are all absent, which is allowed; the url and the status are not optional
  // here.
  remote->ReportCorsError(std::nullopt, std::nullopt, std::nullopt, url,
                          network::CorsErrorStatus(), false);
  remote->ReportUrlList("r5", {url, GURL("https://b.test/")});
  // Empty ids are valid; the brackets in the report show that both came.
  remote->ReportIdPair("", "");
  remote->ReportUrlText("r6", url, std::nullopt);
  remote->ReportUrlTexts("r7", url, "t", "e");
  wirra::PendingRemote<DevToolsObserver> clone;
  remote->Clone(clone.InitWithNewPipeAndPassReceiver());
  reporter->ReportViolation(url, RequestDestination::kWebIdentity, true);
  // A URL that does not parse still arrives, as the text it was sent as.
  reporter->ReportViolation(GURL("http://a.test:99999/"), RequestDestination::kEmpty, false);
  task_environment_.RunUntilIdle();

  // Set by "r2"; it was false after "r1".
  EXPECT_TRUE(observer.had_security_state);
  // Equal to false only if a value is present, so this tells "no record" from "a record that says
  // no", unlike the check after "r1".
  EXPECT_EQ(observer.presence, false);
  EXPECT_FALSE(observer.had_ssl_info);
  // The whole list is compared, so a missing, doubled or reordered report fails. The two "corp"
  // entries come from the reporter pipe and are the last calls made.
  EXPECT_EQ(observer.reports,
            (std::vector<std::string>{"raw request r1", "raw request r2", "raw response r3 -9",
                                      "security state", "request POST", "response text/html",
                                      "completion -2", "trust token r4", "cors error", "urls 2",
                                      "ids [][]", "url text", "url texts", "clone",
                                      "corp https://a.test/", "corp http://a.test:99999/"}));
}

// Works like the refusal test of the network observer: valid messages, one change in each, then a
// check that nothing was recorded.
TEST_F(UrlObserversTest, DevToolsReportsRefusedWithTheirCodes) {
  namespace in = internal;
  RecordingDevToolsObserver impl;
  auto observer = [&](wirra::Message& m) { return wirra::test::Dispatch<DevToolsObserver>(&impl, m); };
  auto reporter = [&](wirra::Message& m) {
    return wirra::test::Dispatch<CrossOriginEmbedderPolicyReporter>(&impl, m);
  };
  const GURL url("https://a.test/");
  const auto token = *base::UnguessableToken::Deserialize(3, 4);
  // Carries one header pair and a presence record, because the edits below reach into both and
  // need something there to change.
  auto raw_request = [] {
    return wirra::test::CaptureMessage<DevToolsObserver>([](auto& proxy) {
      std::vector<HttpRawHeaderPairPtr> headers;
      headers.push_back(HttpRawHeaderPair::New("k", "v"));
      proxy.ReportRawRequestDetails("r", {}, std::move(headers), base::TimeTicks(),
                                    std::nullopt, CookiePartitionPresence::New(true));
    });
  };
  auto raw_response = [] {
    return wirra::test::CaptureMessage<DevToolsObserver>([](auto& proxy) {
      proxy.ReportRawResponseDetails("r", {}, {}, std::nullopt, IPAddressSpace::kUnknown, 0);
    });
  };
  auto by_token = [&] {
    return wirra::test::CaptureMessage<DevToolsObserver>([&](auto& proxy) {
      proxy.ReportRequestByToken(token, HttpRequestHeaders::New(), RequestInfo(), url, "c");
    });
  };
  auto response = [&] {
    return wirra::test::CaptureMessage<DevToolsObserver>(
        [&](auto& proxy) { proxy.ReportResponseByToken(token, url, ResponseInfo()); });
  };
  auto cors = [&] {
    return wirra::test::CaptureMessage<DevToolsObserver>([&](auto& proxy) {
      proxy.ReportCorsError("r", std::nullopt, std::nullopt, url, network::CorsErrorStatus(),
                            true);
    });
  };
  auto corp = [&] {
    return wirra::test::CaptureMessage<CrossOriginEmbedderPolicyReporter>([&](auto& proxy) {
      proxy.ReportViolation(url, RequestDestination::kEmpty, false);
    });
  };
  using RawRequest = in::DevToolsObserver_ReportRawRequestDetails_Params_Data;
  using Response = in::DevToolsObserver_ReportResponseByToken_Params_Data;
  ExpectRefused({
      {"no request id",
       [&] { return wirra::test::Edit<RawRequest>(raw_request(), [](auto* p) { p->request_id.Set(nullptr); }); },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "1"},
      {"no timestamp",
       [&] { return wirra::test::Edit<RawRequest>(raw_request(), [](auto* p) { p->timestamp.Set(nullptr); }); },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "4"},
      {"null header pair",
       [&] {
         // The array is present and its first element is null, which is reported with a text of
         // its own in place of a field position.
         return wirra::test::Edit<RawRequest>(raw_request(),
                                              [](auto* p) { p->headers.Get()->at(0).Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "null in array expecting valid pointers"},
      {"header pair without a value",
       [&] {
         // Two levels down: the pair is there, but its second field is null.
         return wirra::test::Edit<RawRequest>(
             raw_request(), [](auto* p) { p->headers.Get()->at(0).Get()->value.Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "2"},
      {"presence claiming 24 bytes",
       [&] {
         // Only the claimed size changes, not the record, so the size in the header is what gets
         // it refused.
         return wirra::test::Edit<RawRequest>(
             raw_request(), [](auto* p) { p->partition_presence.Get()->header_.num_bytes = 24; });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, ""},
      {"response category 4",
       [&] {
         // On the wire the category is a plain integer, so the edit can store a number that the
         // C++ enum could not express by name.
         return wirra::test::Edit<in::DevToolsObserver_ReportRawResponseDetails_Params_Data>(
             raw_response(), [](auto* p) { p->category = 4; });
       },
       observer, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"request referrer policy 8",
       [&] {
         return wirra::test::Edit<in::DevToolsObserver_ReportRequestByToken_Params_Data>(
             by_token(), [](auto* p) { p->request_info.Get()->referrer_policy = 8; });
       },
       observer, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"request priority -1",
       [&] {
         // Covers the lower end: a check against the largest value alone would let -1 through.
         return wirra::test::Edit<in::DevToolsObserver_ReportRequestByToken_Params_Data>(
             by_token(), [](auto* p) { p->request_info.Get()->priority = -1; });
       },
       observer, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"response without headers",
       [&] {
         return wirra::test::Edit<Response>(response(),
                                            [](auto* p) { p->response_info.Get()->headers.Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "2"},
      {"response alternate protocol usage 8",
       [&] {
         return wirra::test::Edit<Response>(
             response(), [](auto* p) { p->response_info.Get()->alternate_protocol_usage = 8; });
       },
       observer, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"response service worker source 4",
       [&] {
         // Past the top of the range; the highest declared value is accepted in
         // DevToolsReportsArrive.
         return wirra::test::Edit<Response>(
             response(), [](auto* p) { p->response_info.Get()->service_worker_response_source = 4; });
       },
       observer, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"cors error without its status",
       [&] {
         // The status is the fifth argument and required, unlike the request id, origin and
         // security state before it.
         return wirra::test::Edit<in::DevToolsObserver_ReportCorsError_Params_Data>(
             cors(), [](auto* p) { p->status.Set(nullptr); });
       },
       observer, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "5"},
      {"cors error 30",
       [&] {
         // The status is present here, so validation gets as far as the error number inside it.
         return wirra::test::Edit<in::DevToolsObserver_ReportCorsError_Params_Data>(
             cors(), [](auto* p) { p->status.Get()->cors_error = 30; });
       },
       observer, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"destination 24",
       [&] {
         // Goes to the reporter interface, hence the other dispatcher.
         return wirra::test::Edit<in::CrossOriginEmbedderPolicyReporter_ReportViolation_Params_Data>(
             corp(), [](auto* p) { p->destination = 24; });
       },
       reporter, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
  });
  // Both interfaces write to this list, so one check covers all the cases above.
  EXPECT_TRUE(impl.reports.empty());
}

// Writes the seeds of url_observer_records_fuzzer into URL_OBSERVER_SEED_DIR:
// requests as the proxies write them, each for the receiver its first byte
// chooses. Run by hand when the modules change.
TEST_F(UrlObserversTest, DISABLED_WriteFuzzSeeds) {
  // Read from the environment, and the assertion ends the test before any file is written if it is
  // not set. The DISABLED_ prefix keeps the test out of normal runs.
  const char* dir = getenv("URL_OBSERVER_SEED_DIR");
  ASSERT_TRUE(dir);
  // X appears in no parameter, so it cannot be deduced; that is why the calls below spell out
  // operator()<...>.
  auto seed = [&]<typename X>(uint8_t target, const char* name, auto send) {
    // Collects the messages the proxy writes, in place of a pipe. One send may make several calls,
    // and all of them go into the same seed in order.
    wirra::test::MessageCapture capture;
    typename X::Proxy_ proxy(&capture);
    send(proxy);
    const std::vector<uint8_t> bytes = wirra::test::WriteFuzzInput(target, capture.messages);
    // Binary mode, so that no byte is changed as a line ending.
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  const GURL url("https://a.test/x");
  const base::UnguessableToken token = *base::UnguessableToken::Deserialize(1, 2);
  // The numbers 0 to 5 must agree with the switch in the fuzzer's Run; with a wrong one the
  // messages would go to a receiver of another interface.
  seed.operator()<URLLoaderNetworkServiceObserver>(0, "network_observer", [&](auto& o) {
    o.OnSSLCertificateError(url, -202, net::SSLInfo(), true, base::DoNothing());
    auto request = base::MakeRefCounted<net::SSLCertRequestInfo>();
    request->host_and_port = net::HostPortPair("a.test", 443);
    request->cert_authorities = {"ca"};
    request->signature_algorithms = {0x0804};
    o.OnClientCertificateRequest(token, request, LooseRemote<ClientCertificateResponder>());
    // Leaves out the token but sends headers, while the certificate request above has a token, so
    // the seed holds both forms of the optional.
    o.OnAuthChallenge(std::nullopt, 7, url, true, Challenge(),
                      net::HttpResponseHeaders::TryParse("HTTP/1.1 401 Unauthorized"),
                      LooseRemote<AuthChallengeResponder>());
    o.OnClearSiteData(url, "\"cookies\"", 3,
                      net::CookiePartitionKey::FromUrlForTesting(GURL("https://top.test")),
                      base::DoNothing());
    o.OnLoadingStateUpdate(Info(4), base::DoNothing());
    o.ReportCodeAndAmounts(1, 2, 3);
  });
  seed.operator()<ClientCertificateResponder>(1, "certificate_responder", [&](auto& r) {
    r.SelectCertificate(nullptr, "label", {0x0804}, LooseRemote<SSLPrivateKey>());
    r.SignalFirst();
    r.SignalSecond();
  });
  // One answer with credentials and one without, to give the fuzzer both shapes.
  seed.operator()<AuthChallengeResponder>(2, "auth_responder", [&](auto& r) {
    r.ProvideCredentials(net::AuthCredentials(u"user", u"secret"));
    r.ProvideCredentials(std::nullopt);
  });
  seed.operator()<SSLPrivateKey>(3, "private_key",
                                 [&](auto& k) { k.Sign(0x0804, {1, 2, 3}, base::DoNothing()); });
  // A few of the reports, mainly those with nested records, lists and enums, where there is most
  // to validate.
  seed.operator()<DevToolsObserver>(4, "devtools_observer", [&](auto& o) {
    std::vector<HttpRawHeaderPairPtr> headers;
    headers.push_back(HttpRawHeaderPair::New("accept", "*/*"));
    o.ReportRawRequestDetails("r", {}, std::move(headers), base::TimeTicks(), SecurityState(),
                              CookiePartitionPresence::New(true));
    o.ReportRawResponseDetails("r", {}, {}, "HTTP/1.1 200 OK", IPAddressSpace::kPublic, 200);
    o.ReportRequestByToken(token, HttpRequestHeaders::New(), RequestInfo(), url, "c");
    o.ReportResponseByToken(token, url, ResponseInfo());
    o.ReportCorsError("r", url::Origin::Create(url), std::nullopt, url,
                      network::CorsErrorStatus(), true);
    o.ReportUrlTexts("r", url, "t", std::nullopt);
  });
  // 5 is the highest value of target % 6 and falls to the default branch of Run.
  seed.operator()<CrossOriginEmbedderPolicyReporter>(5, "embedder_policy_reporter", [&](auto& r) {
    r.ReportViolation(url, RequestDestination::kImage, false);
  });
}

}  // namespace
}  // namespace network::wirram

// The URL request through its traits: a request with every body element
// kind, trusted parameters and observers over a real pipe; a chunked body
// streamed through its getter over a real data pipe; refused records with
// their codes; and what a second write of the same request sends.

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/url_observers_test_util.h"
#include "services/network/public/cpp/url_request_test.wirram.h"
#include "services/network/public/cpp/url_request_wirram_traits.h"
#include "services/network/public/wirram/load_timing_info.wirram.h"
#include "services/network/public/wirram/url_request.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/data_pipe.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

namespace wi = ::wirra::internal;
namespace wd = ::network::wirram::internal;
using test::EditRecord;
using test::ReadRecord;
using test::ValidateRecord;
using test::WriteRecord;

// Sends network requests through their traits and checks what arrives, either over a real pipe
// into a recording sink or by writing, validating and reading a single record. Patterned bodies
// are served by small getter implementations that share a pipe writer, and the fixture drains the
// consumer end while it runs the task loop. A full request built with fixed values serves both as
// the thing sent and as the thing expected. The refusal tests first prove that a record is valid,
// then edit it in place and look at the captured validation report. The getters and observers that
// answer over pipes are locals of each test, so they must stay alive until its last drain.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  // The low byte of i * 131 runs through all 256 values, and the shifted part changes it every 512
  // bytes, so a lost or repeated block shows up. Index 1 gives 131; index 513 has the same low
  // byte, 131, but is combined with 1 and gives 130. The whole pattern repeats after 128 KiB.
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>((i * 131) ^ (i >> 9));
  return bytes;
}

// Writes |body| into each pipe it is given, as the pipe has room, and
// closes the pipe at the end.
class PipeWriter {
 public:
  explicit PipeWriter(std::vector<uint8_t> body) : body_(std::move(body)) {}

  // Each start sends the body from its first byte, and a new producer replaces the one before. One
  // writer therefore serves one pipe at a time.
  void Start(wirra::ScopedDataPipeProducerHandle producer) {
    producer_ = std::move(producer);
    written_ = 0;
    // The watch holds a bare pointer to this writer, so the writer has to outlive it. It calls
    // Write again when the pipe has room.
    wirra::WatchDataPipe(producer_.get(), base::SequencedTaskRunner::GetCurrentDefault(),
                         base::BindRepeating(&PipeWriter::Write, base::Unretained(this)));
    // The first write is made directly, without waiting for the watch. An empty body is finished
    // here at once: nothing is written and the pipe is closed.
    Write();
  }

 private:
  void Write() {
    // Fills the pipe until it refuses more or the body is used up; the position lives in written_,
    // so the next call goes on where this one stopped.
    while (producer_.is_valid() && written_ < body_.size()) {
      // On the way in this is the number of bytes left, on the way out the number the pipe took.
      // If 4096 of 20000 bytes are taken, the next round offers 15904.
      uint32_t n = static_cast<uint32_t>(body_.size() - written_);
      if (wirra::WriteData(producer_.get(), body_.data() + written_, &n,
                           wirra::kWriteDataFlagNone) != wirra::WirraResult::kOk) {
        // The usual way out for a long body: the pipe is full, the producer stays open and the
        // watch brings the next call.
        return;
      }
      written_ += n;
    }
    // The producer is tested again because a call may find it already closed, with nothing left to
    // do.
    if (producer_.is_valid() && written_ == body_.size()) {
      // The watch is removed while the handle it was set on is still valid. Closing the handle
      // afterwards is what tells the reader that the body has ended.
      wirra::WatchDataPipe(producer_.get(), nullptr, base::RepeatingClosure());
      producer_.reset();
    }
  }

  std::vector<uint8_t> body_;
  wirra::ScopedDataPipeProducerHandle producer_;
  // Counts the bytes of body_ that the current pipe has accepted, from 0 up to body_.size().
  size_t written_ = 0;
};

// Serves a body of known size. All its connections share one writer, so a second Read before the
// first stream has ended would take the writer away from it.
class DataPipeGetterImpl : public wirram::DataPipeGetter {
 public:
  explicit DataPipeGetterImpl(std::vector<uint8_t> body)
      : size_(body.size()), writer_(std::move(body)) {}

  // Replies at once with status 0 and the full size, whether or not the bytes have gone through
  // yet; the stream continues from the pipe watch.
  void Read(wirra::ScopedDataPipeProducerHandle pipe, ReadCallback callback) override {
    writer_.Start(std::move(pipe));
    std::move(callback).Run(0, size_);
  }
  // A clone is one more receiver on this same object, with the same body and writer.
  void Clone(wirra::PendingReceiver<wirram::DataPipeGetter> receiver) override {
    receivers.Add(this, std::move(receiver));
  }

  // Public so that a test can bind the first connection itself.
  wirra::ReceiverSet<wirram::DataPipeGetter> receivers;

 private:
  // Declared before writer_ and so initialised first: the size has to be read before the body is
  // moved into the writer.
  uint64_t size_;
  PipeWriter writer_;
};

// Serves a body whose size is asked for separately. The reported status and size are set by the
// test and have no link to the bytes that are streamed.
class ChunkedGetterImpl : public wirram::ChunkedDataPipeGetter {
 public:
  explicit ChunkedGetterImpl(std::vector<uint8_t> body) : writer_(std::move(body)) {}

  void GetSize(GetSizeCallback callback) override { std::move(callback).Run(status, size); }
  void WriteToPipe(wirra::ScopedDataPipeProducerHandle pipe) override {
    writer_.Start(std::move(pipe));
  }

  int32_t status = 0;
  uint64_t size = 0;

 private:
  PipeWriter writer_;
};

class Sink : public test::wirram::RequestSink {
 public:
  // Keeps the whole request, so the endpoints that came with it stay open until a test takes them
  // out.
  void Take(ResourceRequest request) override { taken.push_back(std::move(request)); }
  std::vector<ResourceRequest> taken;
};

class UrlRequestTraitsTest : public testing::Test {
 protected:
  // Both ends live in this process, but a call on sink_ still passes through a pipe, so the
  // request is written, validated and read by its traits.
  UrlRequestTraitsTest() { sink_receiver_.Bind(sink_.BindNewPipeAndPassReceiver()); }

  // Everything the consumer end yields until the producer closes it.
  std::vector<uint8_t> Drain(wirra::ScopedDataPipeConsumerHandle consumer) {
    std::vector<uint8_t> out;
    // Each turn lets the writer run and then takes at most 4096 bytes, so 1 MiB needs at least 256
    // successful reads. The limit on turns ends the loop with what has arrived if the producer is
    // never closed.
    for (int turn = 0; turn < 100000; ++turn) {
      task_environment_.RunUntilIdle();
      uint8_t buffer[4096];
      uint32_t n = sizeof(buffer);
      wirra::WirraResult result =
          wirra::ReadData(consumer.get(), buffer, &n, wirra::kReadDataFlagNone);
      // An empty pipe that is still open reports kShouldWait and gets another turn. Any other
      // failure, such as a closed producer with nothing left to read, ends the loop.
      if (result == wirra::WirraResult::kOk)
        out.insert(out.end(), buffer, buffer + n);
      else if (result != wirra::WirraResult::kShouldWait)
        break;
    }
    return out;
  }

  std::vector<uint8_t> ReadThrough(wirra::PendingRemote<wirram::DataPipeGetter> pending,
                                   uint64_t* size) {
    // Kept in a local until the drain returns, so the connection stays up while the call and its
    // reply travel.
    wirra::Remote<wirram::DataPipeGetter> getter(std::move(pending));
    wirra::ScopedDataPipeProducerHandle producer;
    wirra::ScopedDataPipeConsumerHandle consumer;
    EXPECT_EQ(wirra::CreateDataPipe(4096, producer, consumer), wirra::WirraResult::kOk);
    // The reply is delivered while Drain runs the loop, so the size is set by the time this method
    // returns. Without a reply the caller's value stays as it was.
    getter->Read(std::move(producer),
                 base::BindOnce([](uint64_t* out, int32_t, uint64_t s) { *out = s; }, size));
    return Drain(std::move(consumer));
  }

  // Declared first, so it exists before the pipes below are bound and is destroyed after them.
  base::test::TaskEnvironment task_environment_;
  Sink sink_impl_;
  wirra::Remote<test::wirram::RequestSink> sink_;
  // Points at sink_impl_ and is declared after it, so it is gone before the sink is.
  wirra::Receiver<test::wirram::RequestSink> sink_receiver_{&sink_impl_};
};

base::UnguessableToken Token(uint64_t high, uint64_t low) {
  // Dereferences the result without a check, so callers must pass a pair of numbers that
  // Deserialize accepts.
  return *base::UnguessableToken::Deserialize(high, low);
}

// A request with no endpoints, every optional present.
ResourceRequest FullRequest() {
  // Has to give equal requests on each call, as one is sent and another is kept to compare with;
  // hence the fixed tokens and times. The body, trusted parameters and web bundle parameters are
  // left for the tests to add.
  ResourceRequest r;
  r.method = "POST";
  r.url = GURL("https://a.test/upload?x=1");
  r.site_for_cookies = net::SiteForCookies::FromUrl(GURL("https://a.test/"));
  r.update_first_party_url_on_redirect = true;
  r.request_initiator = url::Origin::Create(GURL("https://b.test"));
  r.navigation_redirect_chain = {GURL("https://c.test/1"), GURL("https://a.test/upload?x=1")};
  r.isolated_world_origin = url::Origin::Create(GURL("https://ext.test"));
  r.referrer = GURL("https://b.test/page");
  r.referrer_policy = net::ReferrerPolicy::kNoReferrer;
  r.headers.SetHeader("Content-Type", "text/plain");
  r.headers.SetHeader("X-Two", "2");
  r.cors_exempt_headers.SetHeader("Purpose", "prefetch");
  r.load_flags = 0x41;
  r.resource_type = 7;
  r.priority = net::HIGHEST;
  r.cors_preflight_policy = wirram::CorsPreflightPolicy::kPreventPreflight;
  r.skip_service_worker = true;
  r.mode = wirram::RequestMode::kNavigate;
  r.credentials_mode = wirram::CredentialsMode::kOmitBug_775438_Workaround;
  r.redirect_mode = wirram::RedirectMode::kManual;
  r.fetch_integrity = "sha256-abc";
  r.destination = wirram::RequestDestination::kIframe;
  r.keepalive = true;
  r.is_outermost_main_frame = true;
  r.transition_type = 3;
  // Negative on purpose to show that the sign survives.
  r.previews_state = -2;
  r.is_revalidating = true;
  r.throttling_profile_id = Token(1, 2);
  r.fetch_window_id = Token(3, 4);
  r.devtools_request_id = "req-1";
  r.devtools_stack_id = "";
  r.is_favicon = true;
  r.original_destination = wirram::RequestDestination::kDocument;
  r.recursive_prefetch_token = Token(5, 6);
  auto trust = wirram::TrustTokenParams::New();
  trust->type = wirram::TrustTokenOperationType::kSigning;
  trust->issuers = {url::Origin::Create(GURL("https://issuer.test"))};
  trust->additional_signed_headers = {"sec-time"};
  r.trust_token_params = std::move(trust);
  // Two entries are needed: a refusal case below overwrites the one at index 1.
  r.devtools_accepted_stream_types = {{wirram::SourceType::kBrotli, wirram::SourceType::kUnknown}};
  // The two log sources differ in type, id and time, so a mix-up of the create and reference
  // fields would fail the comparison.
  r.net_log_create_info = net::NetLogSource(3, 99, base::TimeTicks() + base::Microseconds(5));
  r.net_log_reference_info = net::NetLogSource(4, 100, base::TimeTicks() + base::Seconds(1));
  r.target_ip_address_space = wirram::IPAddressSpace::kPrivate;
  return r;
}

// Compares the values that can be read without using anything up. Body, trusted parameters and web
// bundle parameters are left out and checked by the test that sends them.
void ExpectSameScalars(const ResourceRequest& a, const ResourceRequest& b) {
  EXPECT_EQ(a.method, b.method);
  EXPECT_EQ(a.url, b.url);
  // Compared by debug text, so a difference counts only if that text shows it.
  EXPECT_EQ(a.site_for_cookies.ToDebugString(), b.site_for_cookies.ToDebugString());
  EXPECT_EQ(a.update_first_party_url_on_redirect, b.update_first_party_url_on_redirect);
  EXPECT_EQ(a.request_initiator, b.request_initiator);
  EXPECT_EQ(a.navigation_redirect_chain, b.navigation_redirect_chain);
  EXPECT_EQ(a.isolated_world_origin, b.isolated_world_origin);
  EXPECT_EQ(a.referrer, b.referrer);
  EXPECT_EQ(a.referrer_policy, b.referrer_policy);
  EXPECT_EQ(a.headers, b.headers);
  EXPECT_EQ(a.cors_exempt_headers, b.cors_exempt_headers);
  EXPECT_EQ(a.load_flags, b.load_flags);
  EXPECT_EQ(a.resource_type, b.resource_type);
  EXPECT_EQ(a.priority, b.priority);
  EXPECT_EQ(a.cors_preflight_policy, b.cors_preflight_policy);
  EXPECT_EQ(a.skip_service_worker, b.skip_service_worker);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.credentials_mode, b.credentials_mode);
  EXPECT_EQ(a.redirect_mode, b.redirect_mode);
  EXPECT_EQ(a.fetch_integrity, b.fetch_integrity);
  EXPECT_EQ(a.destination, b.destination);
  EXPECT_EQ(a.keepalive, b.keepalive);
  EXPECT_EQ(a.is_outermost_main_frame, b.is_outermost_main_frame);
  EXPECT_EQ(a.transition_type, b.transition_type);
  EXPECT_EQ(a.previews_state, b.previews_state);
  EXPECT_EQ(a.is_revalidating, b.is_revalidating);
  EXPECT_EQ(a.throttling_profile_id, b.throttling_profile_id);
  EXPECT_EQ(a.fetch_window_id, b.fetch_window_id);
  EXPECT_EQ(a.devtools_request_id, b.devtools_request_id);
  EXPECT_EQ(a.devtools_stack_id, b.devtools_stack_id);
  EXPECT_EQ(a.is_favicon, b.is_favicon);
  EXPECT_EQ(a.original_destination, b.original_destination);
  EXPECT_EQ(a.recursive_prefetch_token, b.recursive_prefetch_token);
  // Both pointers must be null or both set before they are followed. A failure here leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(!a.trust_token_params, !b.trust_token_params);
  if (a.trust_token_params) {
    EXPECT_EQ(a.trust_token_params->type, b.trust_token_params->type);
    EXPECT_EQ(a.trust_token_params->issuers, b.trust_token_params->issuers);
    EXPECT_EQ(a.trust_token_params->additional_signed_headers,
              b.trust_token_params->additional_signed_headers);
    // Not set by FullRequest, so this checks that the default arrives unchanged.
    EXPECT_EQ(a.trust_token_params->custom_issuer, b.trust_token_params->custom_issuer);
  }
  EXPECT_EQ(a.devtools_accepted_stream_types, b.devtools_accepted_stream_types);
  EXPECT_EQ(a.net_log_create_info, b.net_log_create_info);
  EXPECT_EQ(a.net_log_reference_info, b.net_log_reference_info);
  EXPECT_EQ(a.target_ip_address_space, b.target_ip_address_space);
}

// Answers each frame with 17, a number the test can recognise as having come from this object.
class AcceptCH : public wirram::AcceptCHFrameObserver {
 public:
  void OnAcceptCHFrameReceived(const url::Origin&, const std::vector<wirram::WebClientHintsType>&,
                               OnAcceptCHFrameReceivedCallback callback) override {
    std::move(callback).Run(17);
  }
  // The offered receiver is dropped, as no test here clones the observer.
  void AddReceiver(wirra::PendingReceiver<wirram::AcceptCHFrameObserver>) override {}
};

TEST_F(UrlRequestTraitsTest, RequestWithEveryElementKindCrossesARealPipe) {
  const std::vector<uint8_t> inline_bytes = Pattern(100);
  // Past the inline limit: the bytes go by shared memory.
  const std::vector<uint8_t> large_bytes = Pattern(200 * 1024);
  // Both piped bodies are longer than the pipes that will carry them, so they arrive in several
  // pieces.
  const std::vector<uint8_t> pipe_body = Pattern(20000);
  const std::vector<uint8_t> chunked_body = Pattern(30000);
  // The getters and observers stay in locals of the test because the request carries only remotes
  // to them; each must still be there when the received end calls back.
  DataPipeGetterImpl pipe_getter(pipe_body);
  ChunkedGetterImpl chunked_getter(chunked_body);
  wirra::Receiver<wirram::ChunkedDataPipeGetter> chunked_receiver(&chunked_getter);
  AcceptCH accept_ch;
  wirra::Receiver<wirram::AcceptCHFrameObserver> accept_ch_receiver(&accept_ch);

  ResourceRequest request = FullRequest();
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendBytes(inline_bytes);
  body->AppendBytes(large_bytes);
  const base::FilePath path(FILE_PATH_LITERAL("/tmp/upload.bin"));
  const base::Time mtime = base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(13000000000));
  body->AppendFileRange(path, 10, 4096, mtime);
  wirra::PendingRemote<wirram::DataPipeGetter> pipe_remote;
  // The call fills pipe_remote with one end and gives the other to the getter, so the remote can
  // then be moved into the body.
  pipe_getter.receivers.Add(&pipe_getter, pipe_remote.InitWithNewPipeAndPassReceiver());
  body->AppendDataPipe(std::move(pipe_remote));
  // Added straight to the element list as the fifth and last element, after the plain data pipe.
  body->elements_mutable()->emplace_back(DataElementChunkedDataPipe(
      chunked_receiver.BindNewPipeAndPassRemote(),
      DataElementChunkedDataPipe::ReadOnlyOnce::kReadOnlyOnce));
  // All eight bytes differ, so a value cut to 32 bits or with its halves swapped would be noticed.
  body->set_identifier(0x1122334455667788u);
  body->set_contains_sensitive_info(true);
  // Set opposite to the flag above, so that exchanging the two would fail the checks.
  body->set_allow_http1_for_streaming_upload(false);
  request.request_body = body;

  ResourceRequest::TrustedParams trusted;
  trusted.isolation_info->request_type = wirram::IsolationInfoRequestType::kSubFrame;
  trusted.isolation_info->top_frame_origin = url::Origin::Create(GURL("https://top.test"));
  trusted.has_user_activation = true;
  // The receiving end is held but not bound; the test only asks whether the observer arrived as a
  // valid remote.
  wirra::PendingReceiver<wirram::CookieAccessObserver> cookie_end =
      trusted.cookie_observer.InitWithNewPipeAndPassReceiver();
  test::RecordingNetworkServiceObserver network_observer;
  wirra::Receiver<wirram::URLLoaderNetworkServiceObserver> network_receiver(
      &network_observer, trusted.url_loader_network_observer.InitWithNewPipeAndPassReceiver());
  trusted.client_security_state.emplace();
  trusted.client_security_state->is_web_secure_context = true;
  trusted.accept_ch_frame_observer = accept_ch_receiver.BindNewPipeAndPassRemote();
  request.trusted_params = std::move(trusted);
  wirra::Remote<wirram::WebBundleHandle> bundle_peer;
  // The handle is left empty to show that the bundle parameters can cross without one.
  request.web_bundle_token_params.emplace(GURL("https://a.test/b.wbn"), Token(7, 8),
                                          wirra::PendingRemote<wirram::WebBundleHandle>());
  request.web_bundle_token_params->render_process_id = 12;

  // Built anew because the request that is sent gets moved away and loses its endpoints.
  const ResourceRequest expected = FullRequest();
  sink_->Take(std::move(request));
  // Delivery takes place only while the loop runs; before this the sink has received nothing.
  task_environment_.RunUntilIdle();
  ASSERT_EQ(sink_impl_.taken.size(), 1u);
  // A mutable reference, since the checks below take the observers and getters out of the received
  // request.
  ResourceRequest& got = sink_impl_.taken[0];
  ExpectSameScalars(got, expected);

  ASSERT_TRUE(got.trusted_params);
  EXPECT_EQ(got.trusted_params->isolation_info->request_type,
            wirram::IsolationInfoRequestType::kSubFrame);
  EXPECT_EQ(got.trusted_params->isolation_info->top_frame_origin,
            url::Origin::Create(GURL("https://top.test")));
  EXPECT_TRUE(got.trusted_params->has_user_activation);
  EXPECT_FALSE(got.trusted_params->disable_secure_dns);
  EXPECT_TRUE(got.trusted_params->cookie_observer.is_valid());
  // This observer was never set, so its absence has to arrive as an invalid remote and not as a
  // refusal.
  EXPECT_FALSE(got.trusted_params->devtools_observer.is_valid());
  // The network-service observer arrives as its interface and reaches the
  // client's observer.
  wirra::Remote<wirram::URLLoaderNetworkServiceObserver> network_remote(
      std::move(got.trusted_params->url_loader_network_observer));
  network_remote->ReportCodeAndAmounts(1, 2, 3);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(network_observer.amounts, (std::vector<std::vector<int64_t>>{{1, 2, 3}}));
  ASSERT_TRUE(got.trusted_params->client_security_state);
  EXPECT_TRUE(got.trusted_params->client_security_state->is_web_secure_context);
  ASSERT_TRUE(got.web_bundle_token_params);
  EXPECT_EQ(got.web_bundle_token_params->bundle_url, GURL("https://a.test/b.wbn"));
  EXPECT_EQ(got.web_bundle_token_params->token, Token(7, 8));
  EXPECT_FALSE(got.web_bundle_token_params->handle.is_valid());
  EXPECT_EQ(got.web_bundle_token_params->render_process_id, 12);

  // The observer that arrived reaches the one that was sent.
  wirra::Remote<wirram::AcceptCHFrameObserver> observer(
      std::move(got.trusted_params->accept_ch_frame_observer));
  // Starts at a value the observer does not answer with, so 17 can come only from its reply.
  int32_t result = 0;
  observer->OnAcceptCHFrameReceived(
      url::Origin(), {}, base::BindOnce([](int32_t* out, int32_t r) { *out = r; }, &result));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(result, 17);

  ASSERT_TRUE(got.request_body);
  EXPECT_EQ(got.request_body->identifier(), 0x1122334455667788u);
  EXPECT_TRUE(got.request_body->contains_sensitive_info());
  EXPECT_FALSE(got.request_body->allow_http1_for_streaming_upload());
  auto& elements = *got.request_body->elements_mutable();
  // Guards the indexed access below. The elements keep the order in which they were appended: two
  // of bytes, a file, a data pipe and a chunked pipe.
  ASSERT_EQ(elements.size(), 5u);
  ASSERT_EQ(elements[0].type(), DataElement::Tag::kBytes);
  EXPECT_EQ(elements[0].As<DataElementBytes>().bytes(), inline_bytes);
  ASSERT_EQ(elements[1].type(), DataElement::Tag::kBytes);
  // The receiver sees the same element kind for the large body as for the small one; the transport
  // leaves no trace in the record.
  EXPECT_EQ(elements[1].As<DataElementBytes>().bytes(), large_bytes);
  ASSERT_EQ(elements[2].type(), DataElement::Tag::kFile);
  EXPECT_EQ(elements[2].As<DataElementFile>().path(), path);
  EXPECT_EQ(elements[2].As<DataElementFile>().offset(), 10u);
  EXPECT_EQ(elements[2].As<DataElementFile>().length(), 4096u);
  EXPECT_EQ(elements[2].As<DataElementFile>().expected_modification_time(), mtime);
  ASSERT_EQ(elements[3].type(), DataElement::Tag::kDataPipe);
  ASSERT_EQ(elements[4].type(), DataElement::Tag::kChunkedDataPipe);
  EXPECT_EQ(elements[4].As<DataElementChunkedDataPipe>().read_only_once(),
            DataElementChunkedDataPipe::ReadOnlyOnce::kReadOnlyOnce);

  // The getters that arrived reach the sources: the bodies come through.
  uint64_t size = 0;
  // Releasing takes the getter out of the received element, so this body can be fetched this way
  // just once.
  EXPECT_EQ(ReadThrough(elements[3].As<DataElementDataPipe>().ReleaseDataPipeGetter(), &size),
            pipe_body);
  // The size comes from the getter's reply and the bytes from the pipe, so the two are checked
  // separately.
  EXPECT_EQ(size, pipe_body.size());

  wirra::Remote<wirram::ChunkedDataPipeGetter> chunked(
      elements[4].As<DataElementChunkedDataPipe>().ReleaseChunkedDataPipeGetter());
  wirra::ScopedDataPipeProducerHandle producer;
  wirra::ScopedDataPipeConsumerHandle consumer;
  // At 1024 bytes a time the body of 30000 needs at least 30 fills, which makes the writer go
  // through its wait for room.
  ASSERT_EQ(wirra::CreateDataPipe(1024, producer, consumer), wirra::WirraResult::kOk);
  chunked->WriteToPipe(std::move(producer));
  // The handle went into the message. If the test still held it, the pipe would not close and the
  // drain could not see the end.
  EXPECT_FALSE(producer.is_valid());
  EXPECT_EQ(Drain(std::move(consumer)), chunked_body);
}

TEST_F(UrlRequestTraitsTest, ChunkedBodyStreamsByteExactAndSizesKeepAllBits) {
  // Larger than the pipe many times over, so the writer waits for room.
  const std::vector<uint8_t> body = Pattern(1 << 20);
  ChunkedGetterImpl impl(body);
  wirra::Remote<wirram::ChunkedDataPipeGetter> getter;
  wirra::Receiver<wirram::ChunkedDataPipeGetter> receiver(&impl,
                                                          getter.BindNewPipeAndPassReceiver());

  struct Case {
    int32_t status;
    // The middle case is 5 * 2^32 + 3, or 21474836483. Cut to 32 bits it would read as 3, so the
    // upper half is shown to cross as well.
    uint64_t size;
  } const cases[] = {{0, 0}, {-2, (uint64_t{5} << 32) + 3}, {INT32_MIN, UINT64_MAX}};
  for (const Case& c : cases) {
    impl.status = c.status;
    impl.size = c.size;
    // Made new for each case, so a reply left from the case before cannot pass, and an answer of 0
    // and 0 differs from no answer.
    std::optional<std::pair<int32_t, uint64_t>> reply;
    getter->GetSize(base::BindOnce(
        [](std::optional<std::pair<int32_t, uint64_t>>* out, int32_t s, uint64_t n) {
          *out = std::make_pair(s, n);
        },
        &reply));
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->first, c.status);
    EXPECT_EQ(reply->second, c.size);
  }

  wirra::ScopedDataPipeProducerHandle producer;
  wirra::ScopedDataPipeConsumerHandle consumer;
  // The size calls above and this stream use the same getter connection, one after the other.
  ASSERT_EQ(wirra::CreateDataPipe(4096, producer, consumer), wirra::WirraResult::kOk);
  getter->WriteToPipe(std::move(producer));
  EXPECT_EQ(Drain(std::move(consumer)), body);
}

TEST_F(UrlRequestTraitsTest, BodilessRequestReadsWithAbsentOptionals) {
  ResourceRequest request;
  request.url = GURL("https://a.test/");
  // Writes the record directly instead of sending it through the sink. The request holds no
  // endpoints, so it can be written again further down.
  wirra::Message message = WriteRecord<wirram::URLRequestDataView>(request);
  ASSERT_TRUE(ValidateRecord<wd::URLRequest_Data>(message));
  ResourceRequest got;
  // The target is filled beforehand so that the checks below prove that absent fields are cleared
  // and not merely skipped.
  got.request_body = ResourceRequestBody::CreateFromBytes({1});
  got.devtools_accepted_stream_types.emplace();
  ASSERT_TRUE((ReadRecord<wirram::URLRequestDataView>(message, &got)));
  EXPECT_FALSE(got.request_body);
  EXPECT_FALSE(got.request_initiator);
  EXPECT_FALSE(got.trusted_params);
  EXPECT_FALSE(got.net_log_create_info);
  EXPECT_FALSE(got.trust_token_params);
  EXPECT_FALSE(got.devtools_accepted_stream_types);
  // The chain has no absent form: the empty one was sent as an array of no entries.
  EXPECT_TRUE(got.navigation_redirect_chain.empty());

  // Now present but empty, which has to read back differently from the absent list above.
  request.devtools_accepted_stream_types.emplace();
  message = WriteRecord<wirram::URLRequestDataView>(request);
  ASSERT_TRUE(ValidateRecord<wd::URLRequest_Data>(message));
  ASSERT_TRUE((ReadRecord<wirram::URLRequestDataView>(message, &got)));
  ASSERT_TRUE(got.devtools_accepted_stream_types);
  EXPECT_TRUE(got.devtools_accepted_stream_types->empty());
}

// Edits of a valid request (with a bytes and a file element) that the
// validator refuses, with the code and, for nulls, the text it reports.
TEST_F(UrlRequestTraitsTest, RefusedRequestsReportTheirCodes) {
  using Edit = void (*)(wd::URLRequest_Data*);
  struct Case {
    const char* name;
    Edit edit;
    wi::ValidationError code;
    // A piece of text that the report has to contain. For a null member it is the member's
    // position in its record, and for a union or array it is the message itself.
    const char* text;
  } const cases[] = {
      {"mode 5", [](wd::URLRequest_Data* d) { d->mode = 5; }, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"preflight 2", [](wd::URLRequest_Data* d) { d->cors_preflight_policy = 2; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"referrer policy 8", [](wd::URLRequest_Data* d) { d->referrer_policy = 8; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"destination 24", [](wd::URLRequest_Data* d) { d->original_destination = 24; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"address space 4", [](wd::URLRequest_Data* d) { d->target_ip_address_space = 4; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"stream type 5",
       [](wd::URLRequest_Data* d) { d->devtools_accepted_stream_types.Get()->at(1) = 5; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"no fetch integrity", [](wd::URLRequest_Data* d) { d->fetch_integrity.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "22"},
      {"no redirect chain", [](wd::URLRequest_Data* d) { d->navigation_redirect_chain.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "6"},
      {"no start time",
       [](wd::URLRequest_Data* d) { d->net_log_create_info.Get()->start_time.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "3"},
      {"element tag 4",
       [](wd::URLRequest_Data* d) { d->request_body.Get()->elements.Get()->at(1).tag = 4; },
       wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in DataElement"},
      {"null element",
       [](wd::URLRequest_Data* d) { d->request_body.Get()->elements.Get()->at(1).size = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in array expecting valid unions"},
      {"null member",
       [](wd::URLRequest_Data* d) {
         // The union's data is read as a file here, which holds only because the element at index
         // 1 is the file appended in the loop below.
         d->request_body.Get()->elements.Get()->at(1).data.f_file.Set(nullptr);
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "2"},
      {"file without time",
       [](wd::URLRequest_Data* d) {
         // Follows the file record to its time and clears only that, so the validator has to go
         // through body, array, union and file to find it.
         d->request_body.Get()->elements.Get()->at(1).data.f_file.Get()->expected_modification_time.Set(
             nullptr);
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new request, so one edit cannot affect the next. The edits also rely
    // on the log source and the two stream types that FullRequest sets.
    ResourceRequest request = FullRequest();
    // Puts the bytes at index 0 and, with the next call, the file at index 1, where the element
    // edits expect it.
    request.request_body = ResourceRequestBody::CreateFromBytes({1, 2, 3});
    request.request_body->AppendFileRange(base::FilePath(FILE_PATH_LITERAL("f")), 0, 1,
                                          base::Time());
    wirra::Message message = WriteRecord<wirram::URLRequestDataView>(request);
    // The untouched record has to pass first; otherwise a refusal below would say nothing about
    // the edit.
    ASSERT_TRUE(ValidateRecord<wd::URLRequest_Data>(message));
    // Changes the message's own memory, so the same message is validated a second time with the
    // edit in it.
    c.edit(EditRecord<wd::URLRequest_Data>(message));
    // Starts after the valid pass, so the report it holds belongs to the edited record.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(ValidateRecord<wd::URLRequest_Data>(message));
    EXPECT_EQ(capture.last_code(), c.code);
    EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
  }
}

// Header lines that cannot be sent as such are refused on reading.
TEST_F(UrlRequestTraitsTest, HeadersKeepOrderAndRefuseBrokenLines) {
  struct Case {
    const char* key;
    const char* value;
    // Says whether reading succeeds. Writing and validation are expected to succeed for all the
    // cases, good or bad.
    bool accepted;
  } const cases[] = {{"X-A", "1", true},      {"X-B", "", true},     {"", "v", false},
                     {"X A", "v", false},     {"X-C", "a\r\nb", false}, {"X:D", "v", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    net::HttpRequestHeaders headers;
    headers.SetHeader("First", "f");
    // Set without a check, as the point is to get such a line onto the wire. A value such as
    // "a\r\nb" would otherwise break into a second header line.
    headers.SetHeader(c.key, c.value);
    wirra::Message message = WriteRecord<wirram::HttpRequestHeadersDataView>(headers);
    // Validation looks at the record's shape only, so even the broken lines pass here and the
    // refusal is left to Read.
    ASSERT_TRUE(ValidateRecord<wd::HttpRequestHeaders_Data>(message));
    net::HttpRequestHeaders got;
    EXPECT_EQ((ReadRecord<wirram::HttpRequestHeadersDataView>(message, &got)), c.accepted);
    if (c.accepted) {
      // Compared with the headers that were sent, with "First" still ahead of the line under test.
      EXPECT_EQ(got, headers);
    }
  }
}

// An element with no kind is written as null instead of failing the
// writer, and a second write of the same request carries no spent
// endpoints: in both cases the receiver refuses the message.
TEST_F(UrlRequestTraitsTest, ElementsWithNothingToSendAreRefusedNotFatal) {
  ResourceRequest kindless = FullRequest();
  kindless.request_body = ResourceRequestBody::CreateFromBytes({9});
  // Appends a default element after the good one, so the array holds one valid entry and one that
  // is written as null.
  kindless.request_body->elements_mutable()->emplace_back();
  {
    // Kept in its own block so that this capture ends before the later one in this test begins.
    wirra::test::ScopedValidationReportCapture capture;
    sink_->Take(std::move(kindless));
    task_environment_.RunUntilIdle();
    // The whole request is refused for its one null element; no partial request reaches the sink.
    EXPECT_TRUE(sink_impl_.taken.empty());
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find("null in array expecting valid unions"), std::string::npos);
  }

  // Sending one request twice: the body is shared, its getter goes with the
  // first message; the observers go too and are absent from the second.
  wirra::Remote<test::wirram::RequestSink> sink;
  // The second half uses its own sink and pipe, so it does not depend on the connection that has
  // just refused a message.
  Sink impl;
  wirra::Receiver<test::wirram::RequestSink> receiver(&impl, sink.BindNewPipeAndPassReceiver());
  DataPipeGetterImpl getter(Pattern(10));
  wirra::PendingRemote<wirram::DataPipeGetter> remote;
  getter.receivers.Add(&getter, remote.InitWithNewPipeAndPassReceiver());
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendDataPipe(std::move(remote));
  AcceptCH accept_ch;
  wirra::Receiver<wirram::AcceptCHFrameObserver> accept_ch_receiver(&accept_ch);

  // Each request gets new trusted parameters but the same body object, so whatever one write takes
  // from the body is missing for the next.
  auto make = [&] {
    ResourceRequest r = FullRequest();
    r.request_body = body;
    r.trusted_params.emplace();
    return r;
  };
  ResourceRequest first = make();
  // Only the first request is given an observer; the second carries trusted parameters without
  // any.
  first.trusted_params->accept_ch_frame_observer = accept_ch_receiver.BindNewPipeAndPassRemote();
  sink->Take(std::move(first));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(impl.taken.size(), 1u);
  EXPECT_TRUE(impl.taken[0].trusted_params->accept_ch_frame_observer.is_valid());
  // Seen through the test's own pointer to the body: the write released the getter in the shared
  // element, not in a copy.
  EXPECT_FALSE(body->elements()[0].IsWritable());

  wirra::test::ScopedValidationReportCapture capture;
  // Differs from the first request in having a spent element and no observer. The element is now
  // written as null, as the one with no kind was.
  sink->Take(make());
  task_environment_.RunUntilIdle();
  // Still the one request from before, so the second never reached the sink.
  EXPECT_EQ(impl.taken.size(), 1u);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in array expecting valid unions"), std::string::npos);
}

// Every time survives, and a missing one is refused with its position.
TEST_F(UrlRequestTraitsTest, LoadTimingRoundTripsAndNeedsEveryTime) {
  // Counts from the default time ticks, so small distinct numbers give times that are easy to tell
  // apart.
  auto ticks = [](int64_t us) { return base::TimeTicks() + base::Microseconds(us); };
  net::LoadTimingInfo timing;
  timing.socket_reused = true;
  // The largest value the field can hold, to show that no bits are lost.
  timing.socket_log_id = UINT32_MAX;
  timing.request_start_time = base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(1));
  timing.request_start = ticks(1);
  // Six different times in a row, so any two that change places in the nested record make the
  // comparison fail.
  timing.connect_timing = {ticks(2), ticks(3), ticks(4), ticks(5), ticks(6), ticks(7)};
  timing.service_worker_respond_with_settled = ticks(99);
  wirra::Message message = WriteRecord<wirram::LoadTimingInfoDataView>(timing);
  // Many times were left at their defaults and the record still passes: an unset time is sent as a
  // value, not left out.
  ASSERT_TRUE(ValidateRecord<wd::LoadTimingInfo_Data>(message));
  net::LoadTimingInfo got;
  ASSERT_TRUE((ReadRecord<wirram::LoadTimingInfoDataView>(message, &got)));
  EXPECT_EQ(got, timing);

  struct Case {
    void (*edit)(wd::LoadTimingInfo_Data*);
    // The position of the cleared member as the report gives it. The last case clears a time
    // inside the nested connect record, so the validator has to descend to find it.
    const char* position;
  } const cases[] = {
      {[](wd::LoadTimingInfo_Data* d) { d->connect_timing.Set(nullptr); }, "7"},
      {[](wd::LoadTimingInfo_Data* d) { d->request_start_time.Set(nullptr); }, "3"},
      {[](wd::LoadTimingInfo_Data* d) { d->service_worker_respond_with_settled.Set(nullptr); },
       "19"},
      {[](wd::LoadTimingInfo_Data* d) { d->connect_timing.Get()->ssl_end.Set(nullptr); }, "6"},
  };
  for (const Case& c : cases) {
    // Written anew from the same timing for each case, since the edit damages the message and not
    // the source.
    wirra::Message bad = WriteRecord<wirram::LoadTimingInfoDataView>(timing);
    c.edit(EditRecord<wd::LoadTimingInfo_Data>(bad));
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(ValidateRecord<wd::LoadTimingInfo_Data>(bad));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find(c.position), std::string::npos) << capture.last_text();
  }
}

}  // namespace
}  // namespace network

// The Accept-CH frame observer over real pipes: the hints and the reply
// pass unchanged, further receivers reach the same observer, unknown hints
// are refused before the observer sees them.

#include <stdint.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/wirram/accept_ch_frame_observer.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using Hints = std::vector<WebClientHintsType>;

// Records each call and answers it at once with a preset result, so a test can compare what
// arrived with what it sent. Entry i of origins and entry i of frames come from the same call.
class Observer : public AcceptCHFrameObserver {
 public:
  void OnAcceptCHFrameReceived(const url::Origin& origin,
                               const Hints& accept_ch_frame,
                               OnAcceptCHFrameReceivedCallback callback) override {
    origins.push_back(origin);
    frames.push_back(accept_ch_frame);
    std::move(callback).Run(result);
  }
  void AddReceiver(wirra::PendingReceiver<AcceptCHFrameObserver> receiver) override {
    // The set is given a plain pointer to this observer. As the set is also its member, the
    // bindings end with the observer.
    receivers.Add(this, std::move(receiver));
  }

  // Read when a call is dispatched, so a test sets it before sending.
  int32_t result = 0;
  std::vector<url::Origin> origins;
  std::vector<Hints> frames;
  wirra::ReceiverSet<AcceptCHFrameObserver> receivers;
};

class AcceptCHFrameObserverTest : public testing::Test {
 protected:
  // Sends |hints| through |remote|; the reply, if one came.
  std::optional<int32_t> Send(wirra::Remote<AcceptCHFrameObserver>& remote, const Hints& hints) {
    // Stays empty if no reply comes, which keeps a missing reply distinct from a result of 0.
    std::optional<int32_t> reply;
    remote->OnAcceptCHFrameReceived(
        origin_, hints,
        base::BindOnce([](std::optional<int32_t>* out, int32_t result) { *out = result; },
                       &reply));
    // The reply callback writes through a pointer to the local above, so the loop has to run
    // before the value is read.
    task_environment_.RunUntilIdle();
    return reply;
  }

  base::test::TaskEnvironment task_environment_;
  // The port is not the https default, so it has to survive the trip for the origins to compare
  // equal.
  const url::Origin origin_ = url::Origin::Create(GURL("https://a.test:8443"));
};

TEST_F(AcceptCHFrameObserverTest, HintsAndResultsPassUnchanged) {
  Observer observer;
  wirra::Remote<AcceptCHFrameObserver> remote;
  observer.receivers.Add(&observer, remote.BindNewPipeAndPassReceiver());

  // An empty list, then one with kUA both second and last: order and duplicates must both be kept.
  const Hints cases[] = {
      {},
      {WebClientHintsType::kDeviceMemory_DEPRECATED, WebClientHintsType::kEct_DEPRECATED,
       WebClientHintsType::kUA, WebClientHintsType::kUAWoW64, WebClientHintsType::kSaveData,
       WebClientHintsType::kPrefersReducedMotion, WebClientHintsType::kUA},
  };
  // Paired with cases by index; negative values check that the sign survives.
  const int32_t results[] = {INT32_MIN, -1};
  for (size_t i = 0; i < std::size(cases); ++i) {
    observer.result = results[i];
    EXPECT_EQ(Send(remote, cases[i]), results[i]);
  }
  EXPECT_EQ(observer.frames, (std::vector<Hints>(std::begin(cases), std::end(cases))));
  EXPECT_EQ(observer.origins, std::vector<url::Origin>(2, origin_));

  // A receiver handed over reaches the same observer.
  wirra::Remote<AcceptCHFrameObserver> second;
  remote->AddReceiver(second.BindNewPipeAndPassReceiver());
  // AddReceiver has no reply to wait for; running the loop delivers the new receiver to the
  // observer.
  task_environment_.RunUntilIdle();
  observer.result = INT32_MAX;
  EXPECT_EQ(Send(second, {WebClientHintsType::kDpr}), INT32_MAX);
  EXPECT_EQ(observer.frames.back(), Hints{WebClientHintsType::kDpr});
}

TEST_F(AcceptCHFrameObserverTest, UnknownHintsAreRefused) {
  for (int32_t bad : {7, 26, 29, -1}) {
    SCOPED_TRACE(bad);
    // A fresh observer and pipe for each value keep one refusal from affecting the next.
    Observer observer;
    wirra::Remote<AcceptCHFrameObserver> remote;
    observer.receivers.Add(&observer, remote.BindNewPipeAndPassReceiver());
    wirra::test::ScopedValidationReportCapture capture;
    // The first hint is valid, so a single bad element must cost the whole call its reply.
    EXPECT_FALSE(Send(remote, {WebClientHintsType::kUA, static_cast<WebClientHintsType>(bad)}));
    EXPECT_TRUE(observer.frames.empty());
    // Fatal, because front() below needs at least one report.
    ASSERT_FALSE(capture.reports().empty());
    EXPECT_EQ(capture.reports().front().code, wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
}

}  // namespace
}  // namespace network::wirram

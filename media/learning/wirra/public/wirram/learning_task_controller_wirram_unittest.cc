/*
 * Checks the learning task controller's wire interface from both ends. The first test sends calls
 * through a bound remote and receiver into ControllerImpl, which records the arguments it gets,
 * and compares the records with what was sent. The second works on encoded messages: it captures
 * requests and replies, overwrites chosen bytes in their payloads and runs the validators on them
 * directly, comparing the verdict and the reported error.
 */
#include <stdint.h>
#include <string.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "media/learning/wirra/public/wirram/learning_task_controller.wirram.h"
#include "media/wirra/wirram/test/wire_bytes.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::learning::wirram {
namespace {

namespace wi = ::wirra::internal;
using media::learning::FeatureVector;
using media::learning::Value;
using media::test::Follow;
using media::test::Poke;
using wirra::test::ScopedValidationReportCapture;

// Receiving end for both tests. Each vector keeps its entries in order of arrival; targets is
// filled by StartObservation and UpdateObservationTarget alike. Of the tokens, only the one given
// to AbandonObservation is kept.
class ControllerImpl : public LearningTaskController {
 public:
  void StartObservation(base::UnguessableToken id,
                        const FeatureVector& features,
                        std::optional<Value> default_target) override {
    started.push_back(features);
    targets.push_back(default_target);
  }
  void FinishObservation(base::UnguessableToken id,
                         const media::learning::ObservationCompletion& completion) override {
    completions.push_back(completion);
  }
  void AbandonObservation(base::UnguessableToken id) override { abandoned.push_back(id); }
  void UpdateObservationTarget(base::UnguessableToken id,
                               std::optional<Value> default_target) override {
    targets.push_back(default_target);
  }
  void PredictDistribution(const FeatureVector& features,
                           PredictDistributionCallback callback) override {
    // Empty features give an absent histogram rather than an empty one, which lets the tests reach
    // both forms of the reply. Otherwise each feature counts once as a target: {1, 2, 1} gives 1 a
    // count of 2 and 2 a count of 1.
    if (features.empty()) {
      std::move(callback).Run(std::nullopt);
      return;
    }
    media::learning::TargetHistogram histogram;
    for (const Value& feature : features)
      histogram.Add(feature, 1);
    std::move(callback).Run(histogram);
  }

  std::vector<FeatureVector> started;
  std::vector<std::optional<Value>> targets;
  std::vector<media::learning::ObservationCompletion> completions;
  std::vector<base::UnguessableToken> abandoned;
};

TEST(LearningTaskControllerWirramTest, ObservationsAndPredictionsTravel) {
  base::test::TaskEnvironment env;
  ControllerImpl impl;
  wirra::Remote<LearningTaskController> remote;
  wirra::Receiver<LearningTaskController> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  const base::UnguessableToken id = base::UnguessableToken::Create();
  remote->StartObservation(id, {Value(1.5), Value(-2)}, std::nullopt);
  remote->UpdateObservationTarget(id, std::nullopt);
  remote->UpdateObservationTarget(id, Value(7));
  // A completion built without a weight goes out with weight 1.
  remote->FinishObservation(id, media::learning::ObservationCompletion(Value(3)));
  remote->AbandonObservation(id);
  // Calls on the remote only queue messages, and the receiver handles them as tasks on this
  // thread, so the vectors stay empty until the loop has been drained.
  env.RunUntilIdle();
  ASSERT_EQ(impl.started.size(), 1u);
  EXPECT_EQ(impl.started[0], (FeatureVector{Value(1.5), Value(-2)}));
  // The first entry comes from StartObservation and the other two from the updates, so both an
  // absent and a present target make the trip.
  EXPECT_EQ(impl.targets, (std::vector<std::optional<Value>>{std::nullopt, std::nullopt, Value(7)}));
  ASSERT_EQ(impl.completions.size(), 1u);
  EXPECT_EQ(impl.completions[0].weight, 1u);
  EXPECT_EQ(impl.completions[0].target_value, Value(3));
  EXPECT_EQ(impl.abandoned, std::vector{id});

  LearningTaskControllerAsyncWaiter waiter(remote.get());
  EXPECT_FALSE(waiter.PredictDistribution({}).has_value());
  std::optional<media::learning::TargetHistogram> predicted =
      waiter.PredictDistribution({Value(1), Value(2), Value(1)});
  ASSERT_TRUE(predicted.has_value());
  EXPECT_EQ((*predicted)[Value(1)], 2);
  EXPECT_EQ((*predicted)[Value(2)], 1);
  EXPECT_EQ(predicted->size(), 2u);
}

// Encodes one StartObservation call without a pipe: the proxy writes into the capture, which hands
// the message over. The default target is set, so the case that nulls it really changes the
// message.
wirra::Message StartMessage(FeatureVector features) {
  wirra::test::MessageCapture capture;
  LearningTaskControllerProxy(&capture).StartObservation(base::UnguessableToken::Create(),
                                                         features, Value(1));
  return capture.Take();
}

TEST(LearningTaskControllerWirramTest, ValidatorRefusesWithItsCodes) {
  // Offsets count from the start of the payload, where an 8-byte header precedes the fields: the
  // token pointer is at 8, the feature array pointer at 16, the default target at 24. An array has
  // an 8-byte header too, so its third element is at 8 + 2 * 8. The first case nulls two fields
  // and expects field 1 in the report, which pins the order of checking. A null text leaves the
  // report's wording uncompared.
  const struct {
    const char* desc;
    std::function<void(wirra::Message&)> patch;
    wi::ValidationError code;
    const char* text;
  } cases[] = {
      {"null token before a null feature array",
       [](wirra::Message& m) {
         Poke<uint64_t>(m.mutable_payload() + 8, 0);
         Poke<uint64_t>(m.mutable_payload() + 16, 0);
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"null feature array",
       [](wirra::Message& m) { Poke<uint64_t>(m.mutable_payload() + 16, 0); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 2"},
      {"null third feature",
       [](wirra::Message& m) { Poke<uint64_t>(Follow(m.mutable_payload() + 16) + 8 + 16, 0); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in array expecting valid pointers"},
      {"feature record claiming 24 bytes",
       [](wirra::Message& m) {
         Poke<uint32_t>(Follow(Follow(m.mutable_payload() + 16) + 8), 24);
       },
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"null default target", [](wirra::Message& m) { Poke<uint64_t>(m.mutable_payload() + 24, 0); },
       wi::VALIDATION_ERROR_NONE, nullptr},
  };
  // Each round builds a new message, so a patch can't carry over into the next case, and opens its
  // capture before validating so that the report is caught.
  for (const auto& c : cases) {
    ScopedValidationReportCapture capture;
    wirra::Message message = StartMessage({Value(1), Value(2), Value(3)});
    c.patch(message);
    EXPECT_EQ(LearningTaskControllerRequestValidator().Accept(&message),
              c.code == wi::VALIDATION_ERROR_NONE)
        << c.desc;
    EXPECT_EQ(capture.last_code(), c.code) << c.desc;
    if (c.text) {
      EXPECT_NE(capture.last_text().find(c.text), std::string::npos)
          << c.desc << ": " << capture.last_text();
    }
  }
  // No features at all is valid.
  wirra::Message empty = StartMessage({});
  EXPECT_TRUE(LearningTaskControllerRequestValidator().Accept(&empty));

  // A reply's histogram may be absent, but not its pairs.
  ControllerImpl impl;
  for (bool with_histogram : {false, true}) {
    wirra::Message request = wirra::test::CaptureMessage<LearningTaskController>(
        [&](LearningTaskController& c) {
          c.PredictDistribution(with_histogram ? FeatureVector{Value(1)} : FeatureVector{},
                                base::DoNothing());
        });
    wirra::Message reply = wirra::test::DispatchForReply(&impl, request);
    ScopedValidationReportCapture capture;
    // Only a present histogram can be followed: the reply's pointer at 8 leads to the histogram
    // record, whose own pointer at 8 leads to the pairs. Nulling that one must fail, while the
    // unpatched reply without a histogram must pass.
    if (with_histogram)
      Poke<uint64_t>(Follow(reply.mutable_payload() + 8) + 8, 0);
    EXPECT_EQ(LearningTaskControllerResponseValidator().Accept(&reply), !with_histogram);
    if (with_histogram) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
      EXPECT_NE(capture.last_text().find("null in field 1"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace media::learning::wirram

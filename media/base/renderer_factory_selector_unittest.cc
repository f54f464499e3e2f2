/*
 * Tests how the selector resolves a type and its factory, and what the Renderer base class does by
 * default. Factories carry an integer tag, so a test can tell which registered object came back
 * and not just which type was chosen. The predicates read local bools through pointers, which lets
 * a test flip a condition between two lookups without registering anything again.
 */
#include "media/base/renderer_factory_selector.h"

#include <gtest/gtest.h>

#include "base/functional/bind.h"

namespace media {
namespace {

// BuildRenderer can return null because the selector hands out factories without asking them to
// build.
class TaggedFactory : public RendererFactory {
 public:
  explicit TaggedFactory(int tag) : tag(tag) {}
  std::unique_ptr<Renderer> BuildRenderer() override { return nullptr; }
  const int tag;
};

// The static_cast holds only while each factory registered in these tests is a TaggedFactory. -1
// stands for "no factory", so it must not be used as a tag.
int TagOf(RendererFactorySelector& s) {
  auto* f = static_cast<TaggedFactory*>(s.GetCurrentFactory());
  return f ? f->tag : -1;
}

TEST(RendererFactorySelectorTest, ConditionalTypesWinInAscendingOrderOverTheBase) {
  RendererFactorySelector selector;
  bool remoting = false;
  bool courier = false;
  bool streaming = false;
  selector.AddBaseFactory(RendererType::kRendererImpl, std::make_unique<TaggedFactory>(0));
  selector.AddConditionalFactory(RendererType::kRemoting, std::make_unique<TaggedFactory>(8),
                                 base::BindRepeating([](bool* b) { return *b; }, &remoting));
  EXPECT_EQ(selector.GetCurrentRendererType(), RendererType::kRendererImpl);
  remoting = true;  // predicates run anew at every call
  EXPECT_EQ(selector.GetCurrentRendererType(), RendererType::kRemoting);
  EXPECT_EQ(TagOf(selector), 8);

  selector.AddConditionalFactory(RendererType::kBeamlyStreaming, std::make_unique<TaggedFactory>(9),
                                 base::BindRepeating([](bool* b) { return *b; }, &streaming));
  selector.AddConditionalFactory(RendererType::kCourier, std::make_unique<TaggedFactory>(3),
                                 base::BindRepeating([](bool* b) { return *b; }, &courier));
  // All three predicates are now true. kCourier was registered last and still wins, because the
  // choice follows the enum value and not the order of registration.
  streaming = courier = true;
  EXPECT_EQ(selector.GetCurrentRendererType(), RendererType::kCourier);

  // A second registration keeps the first predicate and the second factory.
  selector.AddConditionalFactory(RendererType::kCourier, std::make_unique<TaggedFactory>(33),
                                 base::BindRepeating([] { return false; }));
  EXPECT_EQ(selector.GetCurrentRendererType(), RendererType::kCourier);
  EXPECT_EQ(TagOf(selector), 33);

  // With the predicates all false the lookup falls to the new base type. The factory of
  // kRendererImpl is still registered, but it is no substitute for the one kFlinging lacks, so the
  // result is null.
  remoting = courier = streaming = false;
  selector.SetBaseRendererType(RendererType::kFlinging);  // no factory for it
  EXPECT_EQ(selector.GetCurrentFactory(), nullptr);
}

TEST(RendererFactorySelectorTest, GetCurrentFactoryFollowsAnOverriddenType) {
  // No base type is set here, so the inherited GetCurrentRendererType would hit its fatal check.
  // The lookup succeeds only because GetCurrentFactory calls the virtual method and gets the
  // overridden type.
  class Fixed : public RendererFactorySelector {
   public:
    RendererType GetCurrentRendererType() override { return RendererType::kTest; }
  } selector;
  selector.AddFactory(RendererType::kTest, std::make_unique<TaggedFactory>(11));
  EXPECT_EQ(TagOf(selector), 11);
  // TaggedFactory does not override this method, so the answer is the RendererFactory default.
  EXPECT_EQ(selector.GetCurrentFactory()->GetRequiredMediaResourceType(), MediaResource::STREAM);
}

TEST(RendererFactorySelectorDeathTest, UseBeforeTheBaseTypeIsSetIsFatal) {
  RendererFactorySelector selector;
  EXPECT_DEATH(selector.GetCurrentRendererType(), "base renderer type must be set");
}

TEST(RendererTest, NamesAndBaseDefaults) {
  EXPECT_EQ(GetRendererName(RendererType::kRendererImpl), "RendererImpl");
  EXPECT_EQ(GetRendererName(RendererType::kRemoting), "RemotingRenderer");
  EXPECT_EQ(GetRendererName(RendererType::kTest), "Media Renderer Implementation For Testing");

  // The methods called on `minimal` below are left without an override, so those calls reach the
  // inherited implementations.
  class Minimal : public Renderer, public RendererClient {
   public:
    void Initialize(MediaResource*, RendererClient*, PipelineStatusCallback) override {}
    void SetLatencyHint(std::optional<base::TimeDelta>) override {}
    void Flush(base::OnceClosure) override {}
    void StartPlaybackAt(base::TimeDelta) override {}
    void SetPlaybackRate(double) override {}
    void SetVolume(float) override {}
    base::TimeDelta GetMediaTime() override { return {}; }
    RendererType GetRendererType() override { return RendererType::kTest; }
    void OnError(PipelineStatus) override {}
    void OnFallback(PipelineStatus) override {}
    void OnEnded() override {}
    void OnStatisticsUpdate(const PipelineStatistics&) override {}
    void OnBufferingStateChange(BufferingState, BufferingStateChangeReason) override {}
    void OnWaiting(WaitingReason) override {}
    void OnAudioConfigChange(const AudioDecoderConfig&) override {}
    void OnVideoConfigChange(const VideoDecoderConfig&) override {}
    void OnVideoNaturalSizeChange(const gfx::Size&) override {}
    void OnVideoOpacityChange(bool) override {}
    void OnVideoFrameRateChange(std::optional<int>) override {}
  } minimal;
  int completed = 0;
  // Nothing here runs posted tasks, so the count reaches 2 only if both defaults run their
  // completion before they return. A default that dropped it would leave a caller waiting for the
  // track change.
  minimal.OnSelectedVideoTracksChanged({}, base::BindOnce([](int* c) { ++*c; }, &completed));
  minimal.OnEnabledAudioTracksChanged({}, base::BindOnce([](int* c) { ++*c; }, &completed));
  EXPECT_EQ(completed, 2);
  minimal.SetPreservesPitch(false);
  minimal.SetWasPlayedWithUserActivation(true);
  minimal.OnExternalVideoFrameRequest();
  EXPECT_TRUE(minimal.IsVideoStreamAvailable());
}

}  // namespace
}  // namespace media

/*
 * Tests stream lookup, the printed names and the URL demuxer, with small fakes in place of real
 * streams and a real host. The URL demuxer test runs on a task environment whose queue it drains
 * by hand, which lets it tell posted completions from immediate ones.
 */
#include "media/base/media_url_demuxer.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"

namespace media {
namespace {

// Has a type and nothing else: Read drops its callback without running it, so no test may wait for
// a buffer from it.
class FakeStream : public DemuxerStream {
 public:
  explicit FakeStream(Type type) : type_(type) {}
  ~FakeStream() override = default;
  void Read(ReadCB) override {}
  AudioDecoderConfig audio_decoder_config() override { return {}; }
  VideoDecoderConfig video_decoder_config() override { return {}; }
  Type type() const override { return type_; }

 private:
  Type type_;
};

// Lists whatever the test puts in `streams`, in that order. The pointers are not owned, so the
// streams must outlive their use.
class ListResource : public MediaResource {
 public:
  std::vector<DemuxerStream*> GetAllStreams() override { return streams; }
  std::vector<DemuxerStream*> streams;
};

// Records durations only; buffered ranges and errors are discarded.
class RecordingHost : public DemuxerHost {
 public:
  void OnBufferedRangesChanged(const Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta duration) override { durations.push_back(duration); }
  void OnDemuxerError(PipelineStatus) override {}
  std::vector<base::TimeDelta> durations;
};

TEST(DemuxerTest, GetFirstStreamTakesTheFirstOfItsTypeInListedOrder) {
  FakeStream video(DemuxerStream::VIDEO), audio1(DemuxerStream::AUDIO),
      audio2(DemuxerStream::AUDIO);
  ListResource resource;
  EXPECT_EQ(resource.GetFirstStream(DemuxerStream::AUDIO), nullptr);
  // Video comes first, so finding audio means skipping a stream, and the second audio stream shows
  // that the search stops at the first match.
  resource.streams = {&video, &audio1, &audio2};
  EXPECT_EQ(resource.GetFirstStream(DemuxerStream::AUDIO), &audio1);
  EXPECT_EQ(resource.GetFirstStream(DemuxerStream::VIDEO), &video);
  EXPECT_EQ(resource.GetFirstStream(DemuxerStream::TEXT), nullptr);
  EXPECT_EQ(resource.GetType(), MediaResource::STREAM);
  // One process-wide default, made once.
  EXPECT_EQ(&resource.GetMediaUrlParams(), &ListResource().GetMediaUrlParams());
  // The default parameters hold an invalid URL and an opaque origin, so they cannot pass for a
  // real source.
  EXPECT_FALSE(resource.GetMediaUrlParams().media_url.is_valid());
  EXPECT_TRUE(resource.GetMediaUrlParams().top_frame_origin.opaque());
}

TEST(DemuxerTest, PrintedNames) {
  EXPECT_STREQ(DemuxerStream::GetTypeName(DemuxerStream::TEXT), "text");
  EXPECT_STREQ(DemuxerStream::GetStatusName(DemuxerStream::kConfigChanged), "config_changed");
  EXPECT_STREQ(GetStreamLivenessName(StreamLiveness::kLive), "live");
  // 5 is not an enumerator; the cast checks the fallback name.
  EXPECT_STREQ(GetStreamLivenessName(static_cast<StreamLiveness>(5)), "unknown");
  FakeStream stream(DemuxerStream::AUDIO);
  EXPECT_EQ(stream.liveness(), StreamLiveness::kUnknown);
}

TEST(DemuxerTest, UrlDemuxerCompletesLaterWithOkAndForwardsDuration) {
  base::test::SingleThreadTaskEnvironment env;
  MediaUrlDemuxer demuxer(env.GetMainThreadTaskRunner(), GURL("https://example.com/a.webm"),
                          net::SiteForCookies(), url::Origin(), true, false);
  RecordingHost host;
  std::vector<bool> results;
  // The callbacks write through a raw pointer to `results`, which stays alive until the queue has
  // been drained below.
  demuxer.Initialize(&host, base::BindOnce([](std::vector<bool>* r,
                                              PipelineStatus s) { r->push_back(s.is_ok()); },
                                           &results));
  demuxer.Seek(base::Seconds(1),
               base::BindOnce([](std::vector<bool>* r, PipelineStatus s) { r->push_back(s.is_ok()); },
                              &results));
  // Neither completion has run yet: both calls post their status instead of calling back from
  // inside.
  EXPECT_TRUE(results.empty());
  env.RunUntilIdle();
  // One entry for Initialize and one for Seek, both OK.
  EXPECT_EQ(results, (std::vector<bool>{true, true}));

  EXPECT_EQ(demuxer.GetType(), MediaResource::URL);
  EXPECT_TRUE(demuxer.GetAllStreams().empty());
  EXPECT_EQ(demuxer.GetDisplayName(), "MediaUrlDemuxer");
  EXPECT_EQ(demuxer.GetDemuxerType(), DemuxerType::kMediaUrlDemuxer);
  EXPECT_TRUE(demuxer.GetMediaUrlParams().allow_credentials);
  // Reaches the host handed to Initialize, so that call has to come first.
  demuxer.ForwardDurationChangeToDemuxerHost(base::Seconds(7));
  EXPECT_EQ(host.durations, (std::vector<base::TimeDelta>{base::Seconds(7)}));

  // Starts at a value the callback is not expected to report, so the check below also proves that
  // the callback ran.
  DemuxerStream::Type reported = DemuxerStream::UNKNOWN;
  demuxer.OnSelectedVideoTrackChanged(
      {"1"}, base::TimeDelta(),
      base::BindOnce([](DemuxerStream::Type* out, DemuxerStream::Type type,
                        const std::vector<DemuxerStream*>& streams) {
        *out = type;
        EXPECT_TRUE(streams.empty());
      },
                     &reported));
  // Nothing drains the queue in between, so the track change completed inside the call, with an
  // empty stream list.
  EXPECT_EQ(reported, DemuxerStream::VIDEO);
}

}  // namespace
}  // namespace media

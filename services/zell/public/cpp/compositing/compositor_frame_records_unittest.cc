// A heavy compositor frame (50 passes, 5,000 quads of every material, 500
// resources, filters, copy requests, latency records) written, validated,
// read and written again to the same bytes.

#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "zell_common/quads/draw_quad.h"

namespace zell {
namespace {

using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using FrameView = wirram::CompositorFrameDataView;

std::vector<uint8_t> Bytes(const wirra::Message& message) {
  const auto* p = static_cast<const uint8_t*>(message.payload());
  return std::vector<uint8_t>(p, p + message.payload_num_bytes());
}

TEST(CompositorFrameRecordTest, HeavyFrameReadsBackToTheSameBytes) {
  base::test::TaskEnvironment task_environment;
  {
    wirra::Message message = WriteRecord<FrameView>(test::MakeFrame(test::FrameShape()));
    EXPECT_EQ(message.handles().size(), 50u);  // one sender endpoint per copy request
    const std::vector<uint8_t> sent = Bytes(message);

    CompositorFrame frame;
    Outcome outcome = Receive<FrameView>(message, &frame);
    ASSERT_TRUE(outcome.read);
    ASSERT_EQ(frame.render_pass_list.size(), 50u);
    size_t quads = 0;
    for (const auto& pass : frame.render_pass_list)
      quads += pass->quad_list.size();
    EXPECT_EQ(quads, 5000u);
    EXPECT_EQ(frame.resource_list.size(), 500u);
    EXPECT_EQ(frame.render_pass_list[0]->copy_requests.size(), 1u);
    EXPECT_EQ(frame.metadata.latency_info.size(), 20u);
    CompositorFrame expected = test::MakeFrame(test::FrameShape());
    EXPECT_TRUE(test::FramesEqual(frame, expected));
    // The comparison sees a quad's own fields and the state it uses.
    DrawQuad* quad = *(expected.render_pass_list[7]->quad_list.begin() + 13);
    quad->needs_blending = !quad->needs_blending;
    EXPECT_FALSE(test::FramesEqual(frame, expected));
    quad->needs_blending = !quad->needs_blending;
    quad->shared_quad_state = *expected.render_pass_list[7]->shared_quad_state_list.begin();
    EXPECT_FALSE(test::FramesEqual(frame, expected));

    wirra::Message again = WriteRecord<FrameView>(std::move(frame));
    EXPECT_EQ(Bytes(again), sent);
  }
  // The copy requests' endpoints close on their sequences.
  task_environment.RunUntilIdle();
}

void WriteSeed(const char* path, uint8_t form, const std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path, "wb");
  ASSERT_TRUE(file);
  fwrite(&form, 1, 1, file);
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

// The fuzzer's seeds: a smaller frame of the same builder, without copy
// requests (their endpoints cannot be carried in a file), as a record and
// as a SubmitCompositorFrame message. Written when ZELL_WRITE_FRAME_SEED
// names a file (the message seed goes beside it, with ".submit" added).
TEST(CompositorFrameRecordTest, SeedFrameIsValid) {
  test::FrameShape shape;
  shape.passes = 3;
  shape.quads = 27;
  shape.resources = 4;
  shape.copy_requests = false;
  shape.latency_infos = 2;
  wirra::Message message = WriteRecord<FrameView>(test::MakeFrame(shape));
  EXPECT_TRUE(wirra_base::test::ValidateRecord<FrameView>(message));

  test::MessageCapture capture;
  wirram::CompositorFrameSinkProxy proxy(&capture);
  proxy.SubmitCompositorFrame(LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(1, 2)),
                              test::MakeFrame(shape), std::nullopt, 5);
  wirram::CompositorFrameSinkRequestValidator validator;
  EXPECT_TRUE(validator.Accept(&capture.captured));

  if (const char* path = getenv("ZELL_WRITE_FRAME_SEED")) {
    WriteSeed(path, 0, Bytes(message));
    WriteSeed((std::string(path) + ".submit").c_str(), 1, Bytes(capture.captured));
  }
}

}  // namespace
}  // namespace zell

// Aggregates small surface trees built from the input: up to four surfaces of
// up to four passes each, whose quads embed other surfaces (cycles and
// fallbacks included), draw other passes (also later or unknown ones) and
// name resources the frames may not bring, under arbitrary transforms,
// opacities, clips and aggregator settings.

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/test/fuzzer_flags.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/display/test/surface_aggregator_test_support.h"
#include "components/zell/service/frame_sinks/test/fuzz_reader.h"
#include "gfx/geometry/transform.h"
#include "gfx/overlay_transform.h"
#include "kelvar/core/kv_color.h"
#include "lamc/paint/filter_operation.h"
#include "zell_common/quads/compositor_render_pass.h"

namespace {

using Reader = zell::FuzzReader;

// One of six kinds of transform, from the identity to perspective. Small(n) has to stay below n,
// since its result also indexes the surface ids further down.
gfx::Transform ReadTransform(Reader& reader) {
  gfx::Transform transform;
  switch (reader.Small(6)) {
    case 0:
      break;
    case 1: {
      // Offsets of -32 to 31. Reading into named locals fixes the order of the reads; inside one
      // argument list C++ leaves it open, and the same input could then build different trees
      // under different compilers.
      const int dx = reader.Small(64) - 32, dy = reader.Small(64) - 32;
      transform.Translate(dx, dy);
      break;
    }
    case 2: {
      // Quarter steps from 0.25 to 2: a read of 0 gives 1 / 4 and a read of 7 gives 8 / 4, so this
      // case does not produce a zero scale.
      const float sx = (reader.Small(8) + 1) / 4.0f, sy = (reader.Small(8) + 1) / 4.0f;
      transform.Scale(sx, sy);
      break;
    }
    case 3:
      transform.Rotate(reader.Small(360));
      break;
    case 4:
      // With x flattened to 0, a surface quad can reach the prewalk's branch that has no inverse
      // to map damage with.
      transform.Scale(0, reader.Small(3));  // not invertible
      break;
    default:
      // The added 1 keeps the depth from being 0. Turned about the y axis under so short a depth
      // (1 to 50), corners can fall behind the viewer, where mapping has to clip.
      transform.ApplyPerspectiveDepth(reader.Small(50) + 1);
      transform.RotateAboutYAxis(reader.Small(180));
      break;
  }
  return transform;
}

// Origins run from -8 to 23 and sizes from 0 to 63, so a rectangle may be empty, start left of or
// above the origin, or reach as far as 86.
gfx::Rect ReadRect(Reader& reader) {
  const int x = reader.Small(32) - 8, y = reader.Small(32) - 8;
  const int width = reader.Small(64), height = reader.Small(64);
  return gfx::Rect(x, y, width, height);
}

}  // namespace

// libFuzzer's rare-feature bookkeeping (entropic) took three quarters of
// the time of each input; five-minute runs without it reached more coverage
// (cov and ft higher in two runs of each). `-entropic=1` turns it back on.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::test::PrependFuzzerFlags(argc, argv, {"-entropic=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zell;
  Reader reader(data, size);
  test::AggregatorTestEnvironment env;

  const bool skip = reader.Bool();
  const bool collect = reader.Bool();
  const auto option = static_cast<SurfaceAggregator::ExtraPassForReadbackOption>(reader.Small(3));
  auto aggregator = env.MakeAggregator(skip, collect, option);
  // The limit, 0 to 39, can be smaller than a root pass, whose side is 8 to 63.
  if (reader.Bool())
    aggregator->SetMaxRenderTargetSize(reader.Small(40));

  constexpr int kSurfaces = 4;
  std::vector<SurfaceId> ids;
  // The first number of the frame sink differs for each surface, which keeps the four ids distinct
  // whatever the last argument reads.
  for (int i = 0; i < kSurfaces; ++i)
    ids.push_back(env.MakeSurfaceId(FrameSinkId(i + 1, 1), 1 + reader.Small(2)));

  // The second round gives the same ids new frames while the aggregator keeps its state, which
  // reaches the code that compares a frame with the last aggregation. The end of the input is
  // checked only here, so reads inside a round have to yield values in range even once the data
  // has run out.
  for (int round = 0; round < 2 && !reader.empty(); ++round) {
    for (int s = 0; s < kSurfaces; ++s) {
      CompositorRenderPassList passes;
      const int pass_count = 1 + reader.Small(4);
      const int size = 8 + reader.Small(56);
      for (int p = 0; p < pass_count; ++p) {
        const bool is_root = p + 1 == pass_count;
        // Read without regard to the other passes, so ids may repeat within a frame, and a pass
        // quad, which also names 1 to 5, may name the very pass it lies in.
        const int pass_id = 1 + reader.Small(5);
        CompositorRenderPass* pass = test::AddPass(
            passes, pass_id,
            is_root ? gfx::Rect(0, 0, size, size) : gfx::Rect(0, 0, reader.Small(64) + 1, 16));
        pass->damage_rect = ReadRect(reader);
        // Keeps the damage inside the pass: in a root of 8 by 8, damage starting at (20, 20)
        // becomes empty.
        pass->damage_rect.Intersect(pass->output_rect);
        pass->cache_render_pass = reader.Small(8) == 0;
        pass->has_per_quad_damage = reader.Bool();
        if (reader.Small(6) == 0)
          pass->filters.Append(lamc::FilterOperation::CreateBlurFilter(reader.Small(4)));
        if (reader.Small(6) == 0)
          pass->backdrop_filters.Append(lamc::FilterOperation::CreateBlurFilter(1));
        const int quad_count = reader.Small(5);
        for (int q = 0; q < quad_count; ++q) {
          std::optional<gfx::Rect> clip;
          if (reader.Bool())
            clip = ReadRect(reader);
          const float opacity = reader.Small(3) == 0 ? 0.5f : 1.0f;
          const gfx::Rect layer_rect = ReadRect(reader);
          const gfx::Transform transform = ReadTransform(reader);
          SharedQuadState* sqs = test::AddSqs(pass, layer_rect, transform, opacity, clip);
          const gfx::Rect rect = ReadRect(reader);
          switch (reader.Small(4)) {
            case 0:
              test::AddSolid(pass, sqs, rect, KvColors::kRed);
              break;
            case 1: {
              // Both ends come from the same four ids, so a surface may embed itself or one of its
              // embedders, and the start may equal the end or belong to another frame sink.
              const SurfaceId& end = ids[reader.Small(kSurfaces)];
              std::optional<SurfaceId> start;
              if (reader.Bool())
                start = ids[reader.Small(kSurfaces)];
              const KvColor4f background =
                  reader.Bool() ? KvColors::kBlack : KvColors::kTransparent;
              test::AddSurfaceQuad(pass, sqs, rect, SurfaceRange(start, end), background,
                                   reader.Bool());
              break;
            }
            case 2:
              test::AddPassQuad(pass, sqs, rect, 1 + reader.Small(5));
              break;
            default:
              test::AddTexture(pass, sqs, rect, 1 + reader.Small(4));
              break;
          }
        }
      }
      std::vector<uint32_t> resources;
      for (uint32_t r = 1; r <= 4; ++r) {
        if (reader.Bool())
          resources.push_back(r);
      }
      std::vector<SurfaceRange> referenced;
      if (reader.Bool())
        referenced.push_back(SurfaceRange(std::nullopt, ids[reader.Small(kSurfaces)]));
      const float scale = reader.Bool() ? 2.0f : 1.0f;
      env.Submit(ids[s], std::move(passes), scale, resources, referenced,
                 reader.Bool() ? KvColors::kWhite : KvColors::kTransparent);
      if (reader.Small(4) == 0)
        env.RequestCopyOfRoot(ids[s]);
    }
    const auto transform = static_cast<gfx::OverlayTransform>(reader.Small(7));
    // No frame is submitted between the two calls, so the second works on frames the first may
    // already have seen, and may start from a surface that was embedded before.
    aggregator->Aggregate(ids[0], base::TimeTicks(), transform, ReadRect(reader), 1);
    aggregator->Aggregate(ids[reader.Small(kSurfaces)], base::TimeTicks(), transform, gfx::Rect(),
                          2);
  }
  return 0;
}

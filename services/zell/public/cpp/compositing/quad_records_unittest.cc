// Draw quad records: the material union, its tags and members, and the
// shared quad state that a run of quads carries.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/geometry/rect.h"
#include "gtest/gtest.h"
#include "kelvar/core/kv_blend_mode.h"
#include "services/zell/public/cpp/compositing/quads_wirram_traits.h"
#include "services/zell/public/cpp/compositing/shared_quad_state_wirram_traits.h"
#include "services/zell/public/wirram/compositing/quads.wirram.h"
#include "services/zell/public/wirram/compositing/shared_quad_state.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell {
namespace {

using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG;
using wirra::internal::ValidationError;
using wirra_base::test::MutableRecord;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using QuadView = wirram::DrawQuadDataView;
using QuadData = wirram::internal::DrawQuad_Data;

// The round-trip test compares the blend mode, clip rect and rounded-corner flag it reads back
// with the values set here, so a change to any of them has to be made in that test too.
SharedQuadState SomeState() {
  SharedQuadState sqs;
  sqs.quad_layer_rect = gfx::Rect(0, 0, 100, 50);
  sqs.visible_quad_layer_rect = gfx::Rect(0, 0, 90, 50);
  sqs.clip_rect = gfx::Rect(1, 1, 10, 10);
  sqs.opacity = 0.5f;
  sqs.blend_mode = KvBlendMode::kLuminosity;
  sqs.sorting_context_id = 3;
  sqs.is_fast_rounded_corner = true;
  return sqs;
}

// Builds the valid quad that each test in this file starts from. The refusal rows change one value
// in its written form, so it must pass validation and reading by itself, and it must hold a
// texture state because several rows reach straight into that union member. The HDR metadata is
// left unset, and the round trip expects it to come back empty.
wirram::DrawQuad TextureQuad() {
  wirram::DrawQuad quad;
  quad.rect = gfx::Rect(0, 0, 10, 10);
  quad.visible_rect = gfx::Rect(0, 0, 5, 5);
  quad.needs_blending = true;
  quad.sqs = SomeState();
  auto texture = wirram::TextureQuadState::New();
  texture->resource_id = ResourceId::FromUnsafeValue(9);
  texture->background_color = KvColor4f{1, 0, 0, 1};
  // Exactly four entries are needed: the last test swaps in three and the message is refused.
  texture->vertex_opacity = {1, 1, 0.5f, 0.5f};
  texture->protected_video_type = gfx::ProtectedVideoType::kHardwareProtected;
  texture->damage_rect = gfx::Rect(1, 1, 2, 2);
  quad.draw_quad_state = wirram::DrawQuadState::NewTextureQuadState(std::move(texture));
  return quad;
}

TEST(DrawQuadRecordTest, TextureQuadWithItsStateRoundTrips) {
  wirra::Message message = WriteRecord<QuadView>(TextureQuad());
  // Pins the size of the quad's own struct only. The texture state and the shared state are
  // separate objects reached through offsets, so growth in those does not change this number.
  EXPECT_EQ(MutableRecord<QuadView>(message)->header_.num_bytes, 56u);
  wirram::DrawQuad read;
  ASSERT_TRUE(Receive<QuadView>(message, &read).read);
  ASSERT_TRUE(read.sqs);
  EXPECT_EQ(read.sqs->blend_mode, KvBlendMode::kLuminosity);
  EXPECT_EQ(read.sqs->clip_rect, gfx::Rect(1, 1, 10, 10));
  EXPECT_TRUE(read.sqs->is_fast_rounded_corner);
  ASSERT_TRUE(read.draw_quad_state->is_texture_quad_state());
  const auto& texture = read.draw_quad_state->get_texture_quad_state();
  EXPECT_EQ(texture->resource_id, ResourceId::FromUnsafeValue(9));
  EXPECT_EQ(texture->vertex_opacity, (std::vector<float>{1, 1, 0.5f, 0.5f}));
  EXPECT_EQ(texture->protected_video_type, gfx::ProtectedVideoType::kHardwareProtected);
  EXPECT_EQ(texture->damage_rect, gfx::Rect(1, 1, 2, 2));
  EXPECT_FALSE(texture->hdr_metadata);
}

// Each row breaks one part of a valid texture quad.
TEST(DrawQuadRecordTest, RefusalTable) {
  using TexData = wirram::internal::TextureQuadState_Data;
  // A refusal can come from two stages. `code` is what validation reports, and `read` is whether
  // the quad can then be deserialized. A row with VALIDATION_ERROR_NONE and `read` false, such as
  // blend mode 29, has a well-formed message whose value is turned down only during
  // deserialization. The null sqs row passes both stages, so a quad may arrive without shared
  // state.
  struct Case {
    const char* desc;
    void (*mutate)(QuadData*);
    ValidationError code;
    const char* text;
    bool read;
  } cases[] = {
      {"tag 9", [](QuadData* d) { d->draw_quad_state.tag = 9; }, VALIDATION_ERROR_UNKNOWN_UNION_TAG,
       "unknown tag in DrawQuadState", false},
      {"null union", [](QuadData* d) { d->draw_quad_state.size = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 5", false},
      {"null member", [](QuadData* d) { d->draw_quad_state.data.f_texture_quad_state.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 5", false},
      {"protected video 3",
       [](QuadData* d) {
         // The texture state is a separate object behind an offset and Get() gives a const
         // pointer, so the cast is needed to alter the message in place.
         const_cast<TexData*>(d->draw_quad_state.data.f_texture_quad_state.Get())
             ->protected_video_type = 3;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr, false},
      {"overlay priority 3",
       [](QuadData* d) {
         const_cast<TexData*>(d->draw_quad_state.data.f_texture_quad_state.Get())
             ->overlay_priority_hint = 3;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr, false},
      {"blend mode 29",
       [](QuadData* d) {
         // Unlike the two enum rows above, an out-of-range blend mode gets past validation, so
         // only the deserialize step below can show that it is refused.
         const_cast<wirram::internal::SharedQuadState_Data*>(d->sqs.Get())->blend_mode = 29;
       },
       VALIDATION_ERROR_NONE, nullptr, false},
      {"blend mode 1000",
       [](QuadData* d) {
         const_cast<wirram::internal::SharedQuadState_Data*>(d->sqs.Get())->blend_mode = 1000;
       },
       VALIDATION_ERROR_NONE, nullptr, false},
      {"null sqs", [](QuadData* d) { d->sqs.offset = 0; }, VALIDATION_ERROR_NONE, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // A fresh message for each row keeps one row's damage from reaching the next.
    wirra::Message message = WriteRecord<QuadView>(TextureQuad());
    c.mutate(MutableRecord<QuadView>(message));
    // Must exist before validation runs, since the code and text checked below are taken from it.
    wirra::test::ScopedValidationReportCapture capture;
    const bool valid = wirra_base::test::ValidateRecord<QuadView>(message);
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.text) {
      EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
    }
    // Deserializing casts the raw payload and follows its offsets, so it is tried only on a
    // message that validation accepted.
    if (valid) {
      wirram::DrawQuad read;
      // The extra parentheses keep the macro from splitting its arguments at the comma inside the
      // template argument list.
      EXPECT_EQ((wirra::internal::Serializer<QuadView, wirram::DrawQuad>::Deserialize(
                    reinterpret_cast<const QuadData*>(message.payload()), &read, &message)),
                c.read);
    } else {
      EXPECT_FALSE(c.read);
    }
  }
}

TEST(DrawQuadRecordTest, VertexOpacityHoldsFourFloats) {
  wirram::DrawQuad quad = TextureQuad();
  // Writing three floats goes through; it is the receiving side that reports the wrong element
  // count, as an array header error.
  quad.draw_quad_state->get_texture_quad_state()->vertex_opacity = {1, 1, 1};
  wirra::Message message = WriteRecord<QuadView>(std::move(quad));
  wirram::DrawQuad read;
  EXPECT_EQ(Receive<QuadView>(message, &read).code, VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
  EXPECT_EQ(wirram::ToString(static_cast<wirram::ProtectedVideoState>(3)),
            "Unknown ProtectedVideoState value: 3");
}

}  // namespace
}  // namespace zell

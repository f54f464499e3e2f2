/*
 * Checks how client and aggregated render passes build, copy, replace, trace and validate their
 * contents. Each test drives a pass directly: it appends a shared quad state to the pass's list,
 * appends quads that point at that state, and then reads back the lists, the text form or the
 * trace form. The recurring rule is that a quad's state pointer must lead into the state list of
 * the same pass, so a state goes in before its quads and a copy has to relink them. Broken
 * preconditions are covered by death tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/trace_event/traced_value.h"
#include "lamc/paint/filter_operation.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {
namespace {

// Wraps a chosen number as an id without a generator, so that tests can compare against fixed
// values.
CompositorRenderPassId PassId(uint64_t value) {
  return CompositorRenderPassId::FromUnsafeValue(value);
}

// The callback drops its result, because the tests only count the requests held by a pass.
std::unique_ptr<CopyOutputRequest> MakeRequest() {
  return std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce([](std::unique_ptr<CopyOutputResult>) {}));
}

// Derives the translation from the opacity, so states with different opacities differ in their
// transform too: 0.1 moves by 1 and 0.5 by 5. That lets a field comparison tell the states apart.
// The pass owns the returned state, so the pointer must not be used after the pass is gone.
SharedQuadState* AddState(RenderPassInternal* pass, float opacity) {
  SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  state->SetAll(gfx::Transform::MakeTranslation(opacity * 10, 0), gfx::Rect(100, 100),
                gfx::Rect(100, 100), gfx::MaskFilterInfo(), gfx::Rect(50, 50), true, opacity,
                KvBlendMode::kSrcOver, 0, false);
  return state;
}

// The state must belong to the same pass, or StateIndices will not find it. Red is opaque, so
// SetNew leaves blending off. Tests space the quads by stepping x in tens, the width of one quad.
void AddSolid(CompositorRenderPass* pass, const SharedQuadState* state, int x) {
  auto* quad = pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  quad->SetNew(state, gfx::Rect(x, 0, 10, 10), gfx::Rect(x, 0, 10, 10), KvColors::kRed, false);
}

// For each quad, the index of its state in its pass's state list.
std::vector<size_t> StateIndices(const RenderPassInternal& pass) {
  std::vector<size_t> indices;
  for (const DrawQuad* quad : pass.quad_list) {
    size_t index = 0;
    for (const SharedQuadState* state : pass.shared_quad_state_list) {
      // Compares addresses, not fields. A copied quad that still pointed into the original pass
      // would match nothing here, even though the two states hold equal values.
      if (state == quad->shared_quad_state)
        break;
      ++index;
    }
    indices.push_back(index);  // The list size when the state is not the pass's.
  }
  return indices;
}

// The trace lists every state and quad in order, each quad naming its state
// by the id the state list gives it.
TEST(CompositorRenderPassTest, TraceFormListsStatesAndQuads) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(PassId(9), gfx::Rect(100, 100), gfx::Rect(10, 10), gfx::Transform());
  pass->filters.Append(lamc::FilterOperation::CreateOpacityFilter(0.5f));
  SharedQuadState* first = AddState(pass.get(), 1.f);
  AddSolid(pass.get(), first, 0);
  SharedQuadState* second = AddState(pass.get(), 0.5f);
  // An empty display list is enough, since the trace is checked for the picture quad's material,
  // state and scale, not for painted content.
  auto list = base::MakeRefCounted<lamc::DisplayItemList>();
  list->Finalize();
  pass->CreateAndAppendDrawQuad<PictureDrawQuad>()->SetNew(
      second, gfx::Rect(20, 20), gfx::Rect(20, 20), true, gfx::RectF(20, 20), gfx::Size(20, 20),
      false, gfx::Rect(20, 20), 2.f, {}, list);
  AddSolid(pass.get(), second, 30);

  base::trace_event::TracedValue value;
  pass->AsValueInto(&value);
  // Goes through JSON text and back so that the fields can be looked up by key. The assertion
  // after it ends the test on a parse failure, because the later lines dereference the result.
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(value.ToJSON());
  ASSERT_TRUE(dict) << value.ToJSON();
  EXPECT_EQ(*dict->FindString("id"), "9");
  ASSERT_TRUE(dict->FindList("filters"));
  EXPECT_EQ(dict->FindList("filters")->size(), 1u);
  const base::Value::List* states = dict->FindList("shared_quad_state_list");
  const base::Value::List* quads = dict->FindList("quad_list");
  ASSERT_TRUE(states && quads);
  ASSERT_EQ(states->size(), 2u);
  ASSERT_EQ(quads->size(), 3u);
  // 0.5 has an exact binary form, so the float survives the trip through JSON and can be compared
  // with ==.
  EXPECT_EQ(*(*states)[1].GetDict().FindDouble("opacity"), 0.5);
  const std::vector<std::string> materials = {"kSolidColor", "kPictureContent", "kSolidColor"};
  // Quads 1 and 2 were both appended with the second state, so both expect entry 1 of the state
  // list.
  const std::vector<size_t> state_of_quad = {0, 1, 1};
  for (size_t i = 0; i < quads->size(); ++i) {
    const base::Value::Dict& quad = (*quads)[i].GetDict();
    EXPECT_EQ(*quad.FindString("material"), materials[i]);
    // The state's id has no fixed value to test against. What matters is that the quad's text
    // equals the id written by the expected entry of the state list.
    EXPECT_EQ(*quad.FindString("shared_state"),
              *(*states)[state_of_quad[i]].GetDict().FindString("id"));
  }
  EXPECT_EQ(*(*quads)[1].GetDict().FindDouble("contents_scale"), 2.0);
}

// Both kinds name themselves in their text form and add their own fields,
// then |has_per_quad_damage|, to the trace form.
TEST(RenderPassTest, TextAndTraceFormsOfEachKind) {
  auto client = CompositorRenderPass::Create();
  client->SetNew(PassId(7), gfx::Rect(20, 10), gfx::Rect(5, 5), gfx::Transform());
  AddSolid(client.get(), AddState(client.get(), 1.f), 0);
  client->subtree_capture_id = SubtreeCaptureId(3);
  EXPECT_EQ(client->ToString(),
            "CompositorRenderPass(id: 7, output: 0,0 20x10, damage: 0,0 5x5, quads: 1)");

  AggregatedRenderPass aggregated;
  // The empty damage rect must still be printed in full, as 0,0 0x0.
  aggregated.SetNew(AggregatedRenderPassId::FromUnsafeValue(8), gfx::Rect(30, 40), gfx::Rect(),
                    gfx::Transform());
  aggregated.content_color_usage = gfx::ContentColorUsage::kHDR;
  aggregated.has_per_quad_damage = true;
  EXPECT_EQ(aggregated.ToString(),
            "AggregatedRenderPass(id: 8, output: 0,0 30x40, damage: 0,0 0x0, quads: 0)");

  base::trace_event::TracedValue client_value;
  client->AsValueInto(&client_value);
  std::optional<base::Value::Dict> client_dict =
      base::JSONReader::ReadDict(client_value.ToJSON());
  ASSERT_TRUE(client_dict);
  EXPECT_EQ(*client_dict->FindString("subtree_capture_id"), "3");
  // FindBool returns an optional, so comparing with false also fails when the key is missing. A
  // plain EXPECT_FALSE on the optional would instead test for absence.
  EXPECT_EQ(client_dict->FindBool("has_per_quad_damage"), false);
  // A field that belongs to the other kind of pass must be absent, not merely zero. The aggregated
  // half makes the same check for subtree_capture_id.
  EXPECT_FALSE(client_dict->Find("content_color_usage"));

  base::trace_event::TracedValue aggregated_value;
  aggregated.AsValueInto(&aggregated_value);
  std::optional<base::Value::Dict> aggregated_dict =
      base::JSONReader::ReadDict(aggregated_value.ToJSON());
  ASSERT_TRUE(aggregated_dict);
  EXPECT_EQ(*aggregated_dict->FindString("id"), "8");
  EXPECT_EQ(aggregated_dict->FindInt("content_color_usage"),
            static_cast<int>(gfx::ContentColorUsage::kHDR));
  EXPECT_EQ(aggregated_dict->FindBool("has_per_quad_damage"), true);
  EXPECT_FALSE(aggregated_dict->Find("subtree_capture_id"));
}

// Gives the pass a distinctive value for nearly every property, then checks that the deep copy
// matches them and that its quads point at its own states in the same pattern.
TEST(CompositorRenderPassTest, DeepCopyKeepsQuadToStateLinks) {
  auto pass = CompositorRenderPass::Create();
  lamc::FilterOperations filters;
  filters.Append(lamc::FilterOperation::CreateBlurFilter(2.0f));
  // The five flags at the end are read back below, in one tuple, as false, true, true, true, true.
  pass->SetAll(PassId(3), gfx::Rect(0, 0, 100, 80), gfx::Rect(10, 10, 5, 5),
               gfx::Transform::MakeScale(2), filters, lamc::FilterOperations(),
               gfx::RRectF(0, 0, 10, 10, 3), SubtreeCaptureId(4), gfx::Size(50, 40),
               ViewTransitionElementResourceId(6), false, true, true, true, true);
  pass->copy_requests.push_back(MakeRequest());
  // States A, B, C, D; quads use A A B A C, and D is used by no quad.
  SharedQuadState* a = AddState(pass.get(), 0.1f);
  SharedQuadState* b = AddState(pass.get(), 0.2f);
  SharedQuadState* c = AddState(pass.get(), 0.3f);
  AddState(pass.get(), 0.4f);
  AddSolid(pass.get(), a, 0);
  AddSolid(pass.get(), a, 10);
  AddSolid(pass.get(), b, 20);
  // Returning to A after B means the copy cannot pair quads with states by only stepping forward
  // through the state list.
  AddSolid(pass.get(), a, 30);
  AddSolid(pass.get(), c, 40);

  std::unique_ptr<CompositorRenderPass> copy = pass->DeepCopy();

  EXPECT_EQ(copy->id, pass->id);
  EXPECT_EQ(copy->output_rect, pass->output_rect);
  EXPECT_EQ(copy->damage_rect, pass->damage_rect);
  EXPECT_EQ(copy->transform_to_root_target, pass->transform_to_root_target);
  EXPECT_EQ(copy->filters, pass->filters);
  EXPECT_EQ(copy->backdrop_filter_bounds, pass->backdrop_filter_bounds);
  EXPECT_EQ(copy->subtree_capture_id, pass->subtree_capture_id);
  EXPECT_EQ(copy->subtree_size, pass->subtree_size);
  EXPECT_EQ(copy->view_transition_element_resource_id, pass->view_transition_element_resource_id);
  EXPECT_EQ(std::make_tuple(copy->has_transparent_background, copy->cache_render_pass,
                            copy->has_damage_from_contributing_content, copy->generate_mipmap,
                            copy->has_per_quad_damage),
            std::make_tuple(false, true, true, true, true));
  // A request holds a callback that can run only once, so it is not duplicated: the copy starts
  // with none and the original still has its one.
  EXPECT_TRUE(copy->copy_requests.empty());
  EXPECT_EQ(pass->copy_requests.size(), 1u);

  // Four, not three: D is copied although no quad uses it, which keeps the positions in both state
  // lists aligned.
  ASSERT_EQ(copy->shared_quad_state_list.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Each copied state must be a separate object with equal fields, hence the address check
    // beside Equals.
    EXPECT_NE(copy->shared_quad_state_list.ElementAt(i), pass->shared_quad_state_list.ElementAt(i));
    EXPECT_TRUE(copy->shared_quad_state_list.ElementAt(i)->Equals(
        *pass->shared_quad_state_list.ElementAt(i)));
  }
  // Quads A A B A C become positions 0 0 1 0 2. A quad still linked to the original pass would
  // show up as 4, the size of the list.
  EXPECT_EQ(StateIndices(*copy), (std::vector<size_t>{0, 0, 1, 0, 2}));
  ASSERT_EQ(copy->quad_list.size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(copy->quad_list.ElementAt(i)->BaseFieldsEqual(*pass->quad_list.ElementAt(i)));

  // The copy does not depend on the original.
  pass.reset();
  EXPECT_EQ(StateIndices(*copy), (std::vector<size_t>{0, 0, 1, 0, 2}));
}

// Copy, unlike DeepCopy, takes a new id and carries over the pass's properties but leaves both
// lists empty, even though the source holds one quad and one state.
TEST(CompositorRenderPassTest, CopyTakesNoQuads) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(PassId(1), gfx::Rect(20, 20), gfx::Rect(5, 5), gfx::Transform());
  AddSolid(pass.get(), AddState(pass.get(), 1.0f), 0);
  auto copy = pass->Copy(PassId(9));
  EXPECT_EQ(copy->id, PassId(9));
  EXPECT_EQ(copy->output_rect, pass->output_rect);
  EXPECT_TRUE(copy->quad_list.empty());
  EXPECT_TRUE(copy->shared_quad_state_list.empty());
}

// CopyFromAndAppendDrawQuad takes no state argument. It links the new quad to the state appended
// last to the destination, so the caller has to copy the state first.
TEST(CompositorRenderPassTest, CopyFromAndAppendAttachesToTheLastState) {
  auto source = CompositorRenderPass::Create();
  SharedQuadState* state = AddState(source.get(), 0.5f);
  auto* tile = source->CreateAndAppendDrawQuad<TileDrawQuad>();
  tile->SetNew(state, gfx::Rect(8, 8), gfx::Rect(8, 8), false, ResourceId::FromUnsafeValue(5),
               gfx::RectF(8, 8), gfx::Size(8, 8), true, false, false);

  auto dest = CompositorRenderPass::Create();
  const SharedQuadState* copied_state = dest->CopyAndAppendSharedQuadState(state);
  const DrawQuad* copy = dest->CopyFromAndAppendDrawQuad(tile);
  EXPECT_EQ(copy->shared_quad_state, copied_state);
  // The cast and the resource id show that the copy kept the tile type and its own fields, not
  // just the base ones.
  EXPECT_EQ(TileDrawQuad::MaterialCast(copy)->resource_id(), ResourceId::FromUnsafeValue(5));

  auto empty = CompositorRenderPass::Create();
  // With no state appended there is nothing to link to, so the call must die. The death test runs
  // the statement in a child process, leaving this one unharmed.
  EXPECT_DEATH(empty->CopyFromAndAppendDrawQuad(tile), "no shared quad state");
}

// Replaces the first of two quads that share a state. The replacement may reuse that state only if
// the blend mode matches; otherwise editing it in place would also change how the second quad
// blends.
TEST(RenderPassInternalTest, ReplaceExistingQuadWithSolidColor) {
  struct Case {
    const char* name;
    KvBlendMode blend_mode;
    bool new_state;
  } cases[] = {
      {"same blend mode reuses the state", KvBlendMode::kSrcOver, false},
      {"other blend mode gets a copy of the state", KvBlendMode::kDstOut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AggregatedRenderPass pass;
    SharedQuadState* state = AddState(&pass, 1.0f);
    auto* texture = pass.CreateAndAppendDrawQuad<TextureDrawQuad>();
    // Starts with blending on and one resource, so the checks below can show that the replacement
    // carries over neither.
    texture->SetNew(state, gfx::Rect(0, 0, 30, 30), gfx::Rect(5, 5, 10, 10), true,
                    ResourceId::FromUnsafeValue(3), true, gfx::PointF(), gfx::PointF(1, 1),
                    KvColors::kTransparent, {1, 1, 1, 1}, false, false, false,
                    gfx::ProtectedVideoType::kClear);
    auto* after = pass.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
    after->SetNew(state, gfx::Rect(4, 4), gfx::Rect(4, 4), KvColors::kRed, false);

    // The returned iterator points at the replacement, which takes the old quad's place in the
    // list.
    auto it = pass.ReplaceExistingQuadWithSolidColor(pass.quad_list.begin(), KvColors::kBlack,
                                                     c.blend_mode);
    ASSERT_EQ(pass.quad_list.size(), 2u);
    // An address check: replacing the first quad must not move or recreate the second.
    EXPECT_EQ(pass.quad_list.ElementAt(1), after);
    const auto* solid = SolidColorDrawQuad::MaterialCast(*it);
    EXPECT_EQ(solid->rect, gfx::Rect(0, 0, 30, 30));
    EXPECT_EQ(solid->visible_rect, gfx::Rect(5, 5, 10, 10));
    EXPECT_EQ(solid->color, KvColors::kBlack);
    // Black is opaque, so the blending flag follows the new colour and not the replaced quad's
    // true.
    EXPECT_FALSE(solid->needs_blending);
    EXPECT_TRUE(solid->force_anti_aliasing_off);
    EXPECT_EQ(solid->resources.count, 0u);
    EXPECT_EQ(solid->shared_quad_state->blend_mode, c.blend_mode);
    EXPECT_EQ(solid->shared_quad_state != state, c.new_state);
    // The source-over case stays at one state. The destination-out case appends a copy that holds
    // the new mode, giving two.
    EXPECT_EQ(pass.shared_quad_state_list.size(), c.new_state ? 2u : 1u);
    // The other quad keeps its state untouched.
    EXPECT_EQ(after->shared_quad_state, state);
    EXPECT_EQ(state->blend_mode, KvBlendMode::kSrcOver);
  }
}

// Copies a client render pass quad into an aggregated pass. The caller supplies the aggregated id,
// here 2 in place of the client's 7, while the geometry, resources and remaining render pass
// fields carry over.
TEST(AggregatedRenderPassTest, RenderPassQuadsCarryTheAggregatedId) {
  auto client = CompositorRenderPass::Create();
  SharedQuadState* state = AddState(client.get(), 1.0f);
  auto* rpdq = client->CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>();
  rpdq->SetAll(state, gfx::Rect(40, 40), gfx::Rect(40, 40), true, PassId(7),
               ResourceId::FromUnsafeValue(12), gfx::RectF(0, 0, 1, 1), gfx::Size(40, 40),
               gfx::Vector2dF(1, 2), gfx::PointF(3, 4), gfx::RectF(40, 40), true, 0.5f, false);

  AggregatedRenderPass pass;
  pass.SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(40, 40), gfx::Rect(40, 40),
              gfx::Transform());
  // Has to precede the quad copy, which links to the state appended last.
  const SharedQuadState* copied_state = pass.CopyAndAppendSharedQuadState(state);
  const auto* copy =
      pass.CopyFromAndAppendRenderPassDrawQuad(rpdq, AggregatedRenderPassId::FromUnsafeValue(2));
  EXPECT_EQ(copy->material, DrawQuad::Material::kAggregatedRenderPass);
  EXPECT_EQ(copy->render_pass_id, AggregatedRenderPassId::FromUnsafeValue(2));
  EXPECT_EQ(copy->shared_quad_state, copied_state);
  EXPECT_FALSE(copy->BaseFieldsEqual(*rpdq));  // The material differs.
  EXPECT_EQ(copy->rect, rpdq->rect);
  EXPECT_EQ(copy->resources, rpdq->resources);
  EXPECT_TRUE(copy->RenderPassFieldsEqual(*rpdq));

  // The general copy call has no parameter for the aggregated id this quad needs, so it must
  // refuse a render pass quad instead of storing one with a client id.
  EXPECT_DEATH(pass.CopyFromAndAppendDrawQuad(rpdq), "aggregated pass id");

  // A deep copy keeps the aggregated fields.
  pass.content_color_usage = gfx::ContentColorUsage::kHDR;
  pass.performs_color_conversion = true;
  auto deep = pass.DeepCopy();
  EXPECT_EQ(deep->id, pass.id);
  EXPECT_EQ(deep->content_color_usage, gfx::ContentColorUsage::kHDR);
  EXPECT_TRUE(deep->performs_color_conversion);
  ASSERT_EQ(deep->quad_list.size(), 1u);
  EXPECT_EQ(AggregatedRenderPassDrawQuad::MaterialCast(deep->quad_list.front())->render_pass_id,
            AggregatedRenderPassId::FromUnsafeValue(2));
  // The deep copy's quad is linked to the deep copy's own state, as with client passes.
  EXPECT_EQ(deep->quad_list.front()->shared_quad_state, deep->shared_quad_state_list.front());
}

// A default-constructed id counts as invalid, while 1 and the largest 64-bit value are valid. The
// generator hands out 1 first, then 2, so its ids start in the valid range.
TEST(RenderPassIdTest, Validity) {
  EXPECT_FALSE(CompositorRenderPassId());
  EXPECT_TRUE(PassId(1));
  EXPECT_TRUE(PassId(UINT64_MAX));
  AggregatedRenderPassId::Generator generator;
  EXPECT_EQ(generator.GenerateNextId(), AggregatedRenderPassId::FromUnsafeValue(1));
  EXPECT_EQ(generator.GenerateNextId(), AggregatedRenderPassId::FromUnsafeValue(2));

  auto pass = CompositorRenderPass::Create();
  // SetNew must reject an invalid id in both kinds of pass.
  EXPECT_DEATH(
      pass->SetNew(CompositorRenderPassId(), gfx::Rect(4, 4), gfx::Rect(), gfx::Transform()), "");
  AggregatedRenderPass aggregated;
  EXPECT_DEATH(
      aggregated.SetNew(AggregatedRenderPassId(), gfx::Rect(4, 4), gfx::Rect(), gfx::Transform()),
      "");
}

}  // namespace
}  // namespace zell

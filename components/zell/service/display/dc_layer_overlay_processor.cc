/*
 * Picks quads of the root pass that can be shown as separate DirectComposition layers, and takes
 * them out of the main surface and, where possible, out of its damage. Process first tests the
 * quads one by one and gathers candidate indexes, then decides for each candidate whether it goes
 * in front of or behind the main surface. UpdateDCLayerOverlays builds the layer and edits the
 * quad list, and UpdateRootDamageRect recomputes the damage at the end. The previous frame's
 * overlay rects, display rect and opacity are kept as members, because damage is dropped only
 * where they still match.
 */
#include "components/zell/service/display/dc_layer_overlay_processor.h"

#include <algorithm>
#include <utility>

#include "base/feature_list.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/overlay_candidate.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/gl/overlay_state_service.h"
#include "gfx/geometry/rect_conversions.h"
#include "gpu/gpu_features.h"
#include "lamc/base/math_util.h"
#include "zell_common/display/filter_damage.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {

namespace {

// Reports no overlay support: the platform outside Windows.
class NoDCLayerPlatform : public DCLayerPlatform {
 public:
  bool OverlaysSupported() override { return false; }
  bool SystemHDREnabled() override { return false; }
  uint32_t GetOverlaySupportFlags(uint32_t dxgi_format) override { return 0; }
  bool SupportMediaFoundationClearPlayback() override { return false; }
  // Observers can be ignored because the answers of this platform are constants and never change.
  void AddObserver(Observer* observer) override {}
  void RemoveObserver(Observer* observer) override {}
};

bool IsVideo(const DrawQuad* quad) {
  return quad->material == DrawQuad::Material::kYuvVideoContent;
}

bool IsTexture(const DrawQuad* quad) {
  return quad->material == DrawQuad::Material::kTextureContent;
}

// The material is tested first, since the cast is valid only for a texture quad.
bool IsStreamVideo(const DrawQuad* quad) {
  return IsTexture(quad) && TextureDrawQuad::MaterialCast(quad)->is_stream_video;
}

// The quad's rect in the pass's target space, cut to its clip rect.
gfx::Rect ClippedQuadRect(const DrawQuad* quad) {
  const SharedQuadState* state = quad->shared_quad_state;
  // Mapping yields the enclosing integer rect, so a quad at fractional coordinates grows outward
  // to whole pixels.
  gfx::Rect rect =
      lamc::MathUtil::MapEnclosingClippedRect(state->quad_to_target_transform, quad->rect);
  if (state->clip_rect)
    rect.Intersect(*state->clip_rect);
  return rect;
}

bool HasComplexRoundedCorners(const DrawQuad* quad) {
  // Bounds that are empty or a plain rect need no rounding, so they don't count as complex.
  const gfx::RRectF::Type type =
      quad->shared_quad_state->mask_filter_info.rounded_corner_bounds().GetType();
  return type != gfx::RRectF::Type::kEmpty && type != gfx::RRectF::Type::kRect;
}

// Records why a quad was or wasn't promoted, in a histogram chosen by its kind. Unsupported quads
// are dropped here, so callers can pass any result without filtering.
void RecordDCLayerResult(DCLayerResult result, const DrawQuad* quad) {
  if (result == kDCLayerUnsupportedQuad)
    return;
  const char* name = nullptr;
  if (IsTexture(quad)) {
    name = TextureDrawQuad::MaterialCast(quad)->is_stream_video
               ? "GPU.DirectComposition.DCLayerResult.StreamVideo"
               : "GPU.DirectComposition.DCLayerResult.Texture";
  } else if (IsVideo(quad)) {
    name = "GPU.DirectComposition.DCLayerResult.Video.Clear";
  } else {
    return;
  }
  // Looked up by name on each call because the name varies by quad, whereas the histogram macros
  // cache a single histogram per call site.
  base::LinearHistogram::FactoryGet(name, 1, 19, 20,
                                    base::HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(result);
}

// Unused resource slots are skipped, so a quad with no valid resource returns false.
bool AnyResourceNotCandidate(const DisplayResourceProvider* provider, const DrawQuad* quad) {
  for (ResourceId id : quad->resources) {
    if (id != kInvalidResourceId && !provider->IsOverlayCandidate(id))
      return true;
  }
  return false;
}

bool IntersectsAny(const gfx::Rect& rect, const std::vector<gfx::Rect>& rects) {
  return std::any_of(rects.begin(), rects.end(),
                     [&](const gfx::Rect& other) { return rect.Intersects(other); });
}

}  // namespace

// static
DCLayerPlatform*& internal::DCLayerPlatformOverride() {
  // Returning a reference to this pointer lets a caller install a platform by assigning through
  // it; null selects the default.
  static DCLayerPlatform* platform = nullptr;
  return platform;
}

// The override is read on each call, so one installed later takes effect from the next call on.
DCLayerPlatform* DCLayerPlatform::Get() {
  static NoDCLayerPlatform default_platform;
  DCLayerPlatform* platform = internal::DCLayerPlatformOverride();
  return platform ? platform : &default_platform;
}

// With initialization skipped, hardware overlay support is taken as present, the HDR status isn't
// queried and no observer is registered.
DCLayerOverlayProcessor::DCLayerOverlayProcessor(const DebugRendererSettings* debug_settings,
                                                 int allowed_yuv_overlay_count,
                                                 bool skip_initialization_for_testing)
    : has_hw_overlay_support_(skip_initialization_for_testing),
      allowed_yuv_overlay_count_(allowed_yuv_overlay_count),
      debug_settings_(debug_settings),
      no_undamaged_overlay_promotion_(
          base::FeatureList::IsEnabled(features::kNoUndamagedOverlayPromotion)) {
  DCLayerPlatform* platform = DCLayerPlatform::Get();
  if (!skip_initialization_for_testing) {
    UpdateHasHwOverlaySupport();
    UpdateSystemHDRStatus();
    platform->AddObserver(this);
    registered_ = true;
  }
  // Queried in both modes and not refreshed by OnOverlayCapsChanged, so the value holds for the
  // life of the processor.
  has_mf_clear_playback_support_ = platform->SupportMediaFoundationClearPlayback();
}

// Unregisters only what the constructor registered. The platform is looked up again here, so it
// must still be the one the observer was added to.
DCLayerOverlayProcessor::~DCLayerOverlayProcessor() {
  if (registered_)
    DCLayerPlatform::Get()->RemoveObserver(this);
}

void DCLayerOverlayProcessor::OnOverlayCapsChanged() {
  UpdateHasHwOverlaySupport();
  UpdateSystemHDRStatus();
}

void DCLayerOverlayProcessor::UpdateHasHwOverlaySupport() {
  has_hw_overlay_support_ = DCLayerPlatform::Get()->OverlaysSupported();
}

void DCLayerOverlayProcessor::UpdateSystemHDRStatus() {
  system_hdr_enabled_ = DCLayerPlatform::Get()->SystemHDREnabled();
}

// Forgetting the rects makes the next frame's layers count as changed, so its damage isn't reduced
// on the strength of stale state.
void DCLayerOverlayProcessor::ClearOverlayState() {
  previous_frame_overlay_rects_.clear();
  previous_frame_underlay_is_opaque_ = true;
}

// Gives the bounding box of the rects kept from the last processed frame, which can cover area
// between them; it is empty if there were none.
gfx::Rect DCLayerOverlayProcessor::PreviousFrameOverlayDamageContribution() const {
  gfx::Rect rects;
  for (const OverlayRect& overlay : previous_frame_overlay_rects_)
    rects.Union(overlay.rect);
  return rects;
}

void DCLayerOverlayProcessor::Process(DisplayResourceProvider* resource_provider,
                                      const gfx::RectF& display_rect,
                                      const FilterOperationsMap& render_pass_filters,
                                      const FilterOperationsMap& render_pass_backdrop_filters,
                                      AggregatedRenderPass* root_render_pass,
                                      gfx::Rect* damage_rect,
                                      std::vector<gfx::Rect> surface_damage_rect_list,
                                      DCLayerOverlayList* dc_layer_overlays,
                                      bool is_video_capture_enabled,
                                      bool is_page_fullscreen_mode) {
  processed_yuv_overlay_count_ = 0;
  // Kept as a member because the helpers index into it and ProcessForUnderlay appends to it.
  surface_damage_rect_list_ = std::move(surface_damage_rect_list);

  if (ShouldSkipOverlay(root_render_pass, is_video_capture_enabled)) {
    // Content that was shown in layers now goes back to the main surface, so the areas those
    // layers covered must be redrawn.
    for (const OverlayRect& overlay : previous_frame_overlay_rects_)
      damage_rect->Union(overlay.rect);
    previous_frame_overlay_rects_.clear();
    previous_frame_underlay_is_opaque_ = true;
    return;
  }

  // A quad's own damage; a quad without a valid damage index counts as
  // damaged.
  const auto own_damage = [this](const DrawQuad* quad) -> std::optional<gfx::Rect> {
    const std::optional<size_t>& index = quad->shared_quad_state->damage_list_index;
    if (!index || *index >= surface_damage_rect_list_.size())
      return std::nullopt;
    return surface_damage_rect_list_[*index];
  };

  QuadList* quad_list = &root_render_pass->quad_list;
  std::vector<gfx::Rect> backdrop_filter_rects;
  std::vector<size_t> candidates;
  int yuv_quads_in_frame = 0;
  int damaged_yuv_quads_in_frame = 0;
  bool has_texture_candidate = false;
  // The list runs front to back, so the backdrop filter rects gathered so far belong to quads in
  // front of the current one. A render pass quad is never a candidate itself.
  for (size_t i = 0; i < quad_list->size(); ++i) {
    const DrawQuad* quad = quad_list->ElementAt(i);
    DCLayerResult result = kDCLayerUnsupportedQuad;
    if (quad->material == DrawQuad::Material::kAggregatedRenderPass) {
      const auto* rpdq = AggregatedRenderPassDrawQuad::MaterialCast(quad);
      if (render_pass_backdrop_filters.contains(rpdq->render_pass_id))
        backdrop_filter_rects.push_back(ClippedQuadRect(quad));
      continue;
    }
    const SharedQuadState* state = quad->shared_quad_state;
    if (IsTexture(quad)) {
      const auto* texture = TextureDrawQuad::MaterialCast(quad);
      // Stream video is accepted without the resource, blend, transform and backdrop tests that
      // other textures go through.
      if (texture->is_stream_video) {
        result = kDCLayerSuccess;
      } else if (AnyResourceNotCandidate(resource_provider, quad)) {
        result = kDCLayerNotCandidate;
      } else if (state->blend_mode != KvBlendMode::kSrcOver) {
        result = kDCLayerBlendMode;
      } else if (!state->quad_to_target_transform.Preserves2dAxisAlignment()) {
        result = kDCLayerComplexTransform;
      } else if (IntersectsAny(ClippedQuadRect(quad), backdrop_filter_rects)) {
        result = kDCLayerBackdropFilters;
      } else {
        result = kDCLayerSuccess;
      }
      // Tell the producer of a texture that asked whether it was promoted.
      if (!texture->is_stream_video && has_mf_clear_playback_support_ &&
          resource_provider->DoesResourceWantPromotionHint(texture->resource_id())) {
        OverlayStateService::GetInstance()->SetPromotionHint(
            resource_provider->GetMailbox(texture->resource_id()), result == kDCLayerSuccess);
      }
    } else if (IsVideo(quad)) {
      const auto* video = YUVVideoDrawQuad::MaterialCast(quad);
      // Without hardware support the result stays unsupported and goes unrecorded, yet the video
      // still counts towards the frame's total.
      if (has_hw_overlay_support_) {
        if (AnyResourceNotCandidate(resource_provider, quad)) {
          result = kDCLayerNotCandidate;
        } else if (state->blend_mode != KvBlendMode::kSrcOver) {
          result = kDCLayerBlendMode;
        } else if (!state->quad_to_target_transform.Preserves2dAxisAlignment()) {
          // The limit applies to videos accepted so far: with a limit of 1, the first good video
          // raises the count to 1 and the second is turned down.
          result = kDCLayerComplexTransform;
        } else if (processed_yuv_overlay_count_ >= allowed_yuv_overlay_count_) {
          result = kDCLayerTooManyOverlays;
        } else if (IntersectsAny(ClippedQuadRect(quad), backdrop_filter_rects)) {
          result = kDCLayerBackdropFilters;
        } else if (video->video_color_space.IsHDR() && !video->hdr_metadata) {
          result = kDCLayerHdrMetadataMissing;
        } else {
          result = kDCLayerSuccess;
        }
      }
      ++yuv_quads_in_frame;
      if (!no_undamaged_overlay_promotion_) {
        if (result == kDCLayerSuccess)
          ++processed_yuv_overlay_count_;
      } else {
        // In this mode only damaged videos use up the limit. An undamaged one can pass the tests
        // here without being counted and is dealt with in the second loop.
        const std::optional<gfx::Rect> damage = own_damage(quad);
        if (!damage || !damage->IsEmpty()) {
          ++damaged_yuv_quads_in_frame;
          if (result == kDCLayerSuccess)
            ++processed_yuv_overlay_count_;
        }
      }
    }
    if (result != kDCLayerSuccess) {
      RecordDCLayerResult(result, quad);
      continue;
    }
    candidates.push_back(i);
    if (IsTexture(quad))
      has_texture_candidate = true;
  }

  bool reject_all_videos = false;
  // With several videos and no texture candidate, videos are promoted as a group or not at all.
  // For example, two videos with a limit of 1 give a count of 1 against 2, so both are rejected
  // and neither switches in and out alone.
  if (yuv_quads_in_frame >= 2 && !has_texture_candidate) {
    if (!no_undamaged_overlay_promotion_) {
      reject_all_videos = processed_yuv_overlay_count_ != yuv_quads_in_frame;
    } else if (processed_yuv_overlay_count_ == damaged_yuv_quads_in_frame) {
      // The damaged videos must all qualify in six such frames before promotion starts: the count
      // runs 1 to 5 with rejection, and at 6 the test 6 < 6 fails. A frame where they don't all
      // qualify starts the count again.
      ++frames_since_last_qualified_multi_overlays_;
      reject_all_videos = frames_since_last_qualified_multi_overlays_ < 6;
    } else {
      frames_since_last_qualified_multi_overlays_ = 0;
      reject_all_videos = true;
    }
  }
  // The counter changes meaning here: until now it counted videos that qualified, and from here on
  // it counts videos actually turned into layers.
  processed_yuv_overlay_count_ = 0;

  if (base::FeatureList::IsEnabled(features::kDisableVideoOverlayIfMoving))
    RemoveClearVideoQuadCandidatesIfMoving(quad_list, &candidates);

  bool has_occluding_damage = false;
  size_t removed_quads = 0;
  for (size_t candidate : candidates) {
    // Each promoted overlay is erased from the list and moves later quads down by one. With
    // candidates 2 and 5, erasing 2 puts the other at 4. Underlays are replaced in place and cause
    // no shift.
    const size_t index = candidate - removed_quads;
    const DrawQuad* quad = quad_list->ElementAt(index);
    if (reject_all_videos && IsVideo(quad)) {
      RecordDCLayerResult(kDCLayerTooManyOverlays, quad);
      continue;
    }
    // When there are more videos than allowed layers, an undamaged video gives way. A missing
    // damage index counts as damaged and keeps the candidate.
    if (IsVideo(quad) && yuv_quads_in_frame > allowed_yuv_overlay_count_ &&
        !has_texture_candidate && no_undamaged_overlay_promotion_) {
      const std::optional<gfx::Rect> damage = own_damage(quad);
      if (damage && damage->IsEmpty()) {
        RecordDCLayerResult(kDCLayerNotDamaged, quad);
        continue;
      }
    }

    const gfx::Rect quad_rect = ClippedQuadRect(quad);
    bool is_overlay = true;
    // The layer struct has no field for corner radii, so a quad with rounded corners goes behind
    // the main surface, even with nothing on top of it.
    if (HasComplexRoundedCorners(quad)) {
      is_overlay = false;
    } else {
      // Any visible quad in front that overlaps the candidate has to stay on top of it, which only
      // works if the layer lies below the main surface.
      for (size_t front = 0; front < index && is_overlay; ++front) {
        const DrawQuad* above = quad_list->ElementAt(front);
        if (OverlayCandidate::IsInvisibleQuad(above))
          continue;
        gfx::Rect above_rect;
        const lamc::FilterOperations* filters = nullptr;
        if (above->material == DrawQuad::Material::kAggregatedRenderPass) {
          auto it = render_pass_filters.find(
              AggregatedRenderPassDrawQuad::MaterialCast(above)->render_pass_id);
          if (it != render_pass_filters.end())
            filters = it->second;
        }
        // A filter that moves pixels, such as a blur, can draw outside the quad's own bounds, so
        // the expanded rect is the one to test.
        above_rect = filters ? GetExpandedRectWithPixelMovingForegroundFilter(*above, *filters)
                             : ClippedQuadRect(above);
        if (above_rect.Intersects(quad_rect))
          is_overlay = false;
      }
    }

    // An occluded translucent quad is normally left to the main surface. Rounded corners and
    // stream video are let through, and ProcessForUnderlay handles their blending.
    if (!is_overlay && !OverlayCandidate::IsPlainlyOpaque(quad) && !HasComplexRoundedCorners(quad) &&
        !IsStreamVideo(quad)) {
      RecordDCLayerResult(kDCLayerTransparent, quad);
      continue;
    }

    if (!is_overlay) {
      // Lower damage indexes lie in front, so damage on top of the quad is the union of the
      // entries before its own. Without an index the whole quad counts as occluded by damage. The
      // result feeds only the histogram below.
      gfx::Rect occluding_damage = quad_rect;
      const std::optional<size_t>& damage_index = quad->shared_quad_state->damage_list_index;
      if (damage_index) {
        occluding_damage = gfx::Rect();
        const size_t end = std::min(*damage_index, surface_damage_rect_list_.size());
        for (size_t i = 0; i < end; ++i)
          occluding_damage.Union(surface_damage_rect_list_[i]);
        occluding_damage.Intersect(quad_rect);
      }
      if (!occluding_damage.IsEmpty())
        has_occluding_damage = true;
    }

    if (UpdateDCLayerOverlays(display_rect, root_render_pass, index, quad_rect, is_overlay,
                              damage_rect, dc_layer_overlays, is_page_fullscreen_mode)) {
      ++removed_quads;
    }
  }

  // Must run before the swap and the display rect update below, as it compares this frame's values
  // with the previous ones.
  UpdateRootDamageRect(display_rect, damage_rect);

  // This frame's rects become the reference for the next one, and the current list starts out
  // empty.
  previous_frame_overlay_rects_.swap(current_frame_overlay_rects_);
  current_frame_overlay_rects_.clear();
  previous_display_rect_ = display_rect;

  if (processed_yuv_overlay_count_ > 0) {
    UMA_HISTOGRAM_EXACT_LINEAR("GPU.DirectComposition.DCLayer.YUVOverlayCount",
                               processed_yuv_overlay_count_, 10);
    const bool all_overlays =
        std::all_of(dc_layer_overlays->begin(), dc_layer_overlays->end(),
                    [](const DCLayerOverlay& layer) { return layer.z_order == 1; });
    OverlayProcessorInterface::RecordOverlayDamageRectHistograms(
        all_overlays, has_occluding_damage,
        damage_rect->width() == 0 || damage_rect->height() == 0);
  }

  // Comes last: it puts quads at the front of the list, which would shift candidate indexes, and
  // it widens the damage after the histograms have read it.
  if (debug_settings_ && debug_settings_->show_dc_layer_debug_borders)
    InsertDebugBorderDrawQuad(dc_layer_overlays, root_render_pass, display_rect, damage_rect);
}

// Returns true if the whole frame must be drawn without layers. The reason is recorded once,
// against the frontmost video or texture quad, and not at all if there is none.
bool DCLayerOverlayProcessor::ShouldSkipOverlay(AggregatedRenderPass* root_render_pass,
                                                bool is_video_capture_enabled) {
  const QuadList& quad_list = root_render_pass->quad_list;
  const auto first_layer_quad = [&]() -> const DrawQuad* {
    for (const DrawQuad* quad : quad_list) {
      if (IsVideo(quad) || IsTexture(quad))
        return quad;
    }
    return nullptr;
  };

  // A copy or capture reads the main surface, and content moved into a layer would be absent from
  // it.
  if (root_render_pass->HasCopyOutputRequests() || is_video_capture_enabled) {
    if (const DrawQuad* quad = first_layer_quad()) {
      RecordDCLayerResult(is_video_capture_enabled ? kDCLayerVideoCapture : kDCLayerCopyRequests,
                          quad);
    }
    return true;
  }

  if (root_render_pass->content_color_usage != gfx::ContentColorUsage::kHDR)
    return false;
  // A single stream video anywhere in the list keeps layers enabled in an HDR frame, whatever the
  // platform supports.
  for (const DrawQuad* quad : quad_list) {
    if (IsStreamVideo(quad))
      return false;
  }
  const DrawQuad* quad = first_layer_quad();
  if (!quad)
    return false;
  // HDR content keeps its layers only if the 10-bit format is supported and system HDR is on. The
  // two ways of failing are recorded as different results.
  if (DCLayerPlatform::Get()->GetOverlaySupportFlags(DCLayerPlatform::kFormatR10G10B10A2) != 0) {
    if (system_hdr_enabled_)
      return false;
    RecordDCLayerResult(kDCLayerHdrDisabled, quad);
    return true;
  }
  RecordDCLayerResult(kDCLayerOutputHdr, quad);
  return true;
}

void DCLayerOverlayProcessor::RemoveClearVideoQuadCandidatesIfMoving(
    const QuadList* quad_list,
    std::vector<size_t>* candidates) {
  std::vector<gfx::Rect> video_rects;
  for (size_t index : *candidates) {
    const DrawQuad* quad = quad_list->ElementAt(index);
    if (IsVideo(quad))
      video_rects.push_back(ClippedQuadRect(quad));
  }

  // The rects are compared as a list, so a video that moves, appears, goes away or changes order
  // counts as movement.
  if (video_rects == previous_frame_video_rects_) {
    // The test reads the counter before raising it. After a frame with movement sets it to 0, five
    // unchanged frames read 0 to 4 and still lose their videos; the sixth reads 5 and keeps them.
    if (frames_with_unchanged_video_rects_++ >= 5)
      return;
  } else {
    frames_with_unchanged_video_rects_ = 0;
    previous_frame_video_rects_ = std::move(video_rects);
  }

  // Erasing keeps the remaining indexes in ascending order, which the index shift in Process
  // relies on.
  std::erase_if(*candidates, [&](size_t index) {
    const DrawQuad* quad = quad_list->ElementAt(index);
    if (!IsVideo(quad))
      return false;
    RecordDCLayerResult(kDCLayerVideoMoving, quad);
    return true;
  });
}

// Builds the layer for one candidate and returns true if its quad was erased from the list, which
// the caller needs to correct later indexes.
bool DCLayerOverlayProcessor::UpdateDCLayerOverlays(const gfx::RectF& display_rect,
                                                    AggregatedRenderPass* root_render_pass,
                                                    size_t quad_index,
                                                    const gfx::Rect& quad_rect,
                                                    bool is_overlay,
                                                    gfx::Rect* damage_rect,
                                                    DCLayerOverlayList* dc_layer_overlays,
                                                    bool is_page_fullscreen_mode) {
  QuadList* quad_list = &root_render_pass->quad_list;
  const DrawQuad* quad = quad_list->ElementAt(quad_index);
  RecordDCLayerResult(kDCLayerSuccess, quad);
  DCLayerOverlay dc_layer;

  // Looks only at the quad directly behind the candidate, so it must run while the candidate is
  // still in the list. The bound check covers a candidate that is the last quad.
  if (is_page_fullscreen_mode && quad_index + 1 < quad_list->size()) {
    const DrawQuad* behind = quad_list->ElementAt(quad_index + 1);
    const gfx::Rect behind_rect = ClippedQuadRect(behind);
    const gfx::Rect display = gfx::ToEnclosingRect(display_rect);
    if (behind->material == DrawQuad::Material::kSolidColor) {
      const KvColor4f color = SolidColorDrawQuad::MaterialCast(behind)->color;
      dc_layer.is_video_fullscreen_letterboxing = color.fA == 1.0f && color.fR == 0.0f &&
                                                  color.fG == 0.0f && color.fB == 0.0f &&
                                                  gfx::RectF(behind_rect) == display_rect;
    } else if (behind->material == DrawQuad::Material::kTiledContent) {
      // Tiles need only start at the display's origin and span one dimension: on a 1920x1080
      // display, a 1920x140 strip at the top left passes by its width.
      dc_layer.is_video_fullscreen_letterboxing =
          behind_rect.origin() == display.origin() &&
          (behind_rect.width() == display.width() || behind_rect.height() == display.height());
    }
  }

  const SharedQuadState* state = quad->shared_quad_state;
  gfx::Transform transform;
  if (IsTexture(quad)) {
    const auto* texture = TextureDrawQuad::MaterialCast(quad);
    dc_layer.resources[0] = texture->resource_id();
    dc_layer.content_rect = gfx::Rect(texture->resource_size_in_pixels);
    if (texture->y_flipped) {
      // Scaling applies before the translation, so y becomes height - y: with a height of 100, 0
      // maps to 100 and 100 to 0.
      transform.Translate(0, dc_layer.content_rect.height());
      transform.Scale(1, -1);
    }
    dc_layer.color_space =
        texture->is_stream_video
            ? gfx::ColorSpace(gfx::ColorSpace::PrimaryID::BT709,
                              gfx::ColorSpace::TransferID::BT709)
            : gfx::ColorSpace::CreateSRGB();
  } else {
    const auto* video = YUVVideoDrawQuad::MaterialCast(quad);
    dc_layer.resources[0] = video->y_plane_resource_id();
    dc_layer.resources[1] = video->u_plane_resource_id();
    dc_layer.content_rect = video->video_visible_rect;
    dc_layer.color_space = video->video_color_space;
    if (video->hdr_metadata)
      dc_layer.hdr_metadata = *video->hdr_metadata;
    ++processed_yuv_overlay_count_;
  }
  dc_layer.quad_rect = quad->rect;
  // The order matters: the flip happens in the quad's own space, then the quad moves into the pass
  // and finally into the root target.
  transform.PostConcat(state->quad_to_target_transform);
  transform.PostConcat(root_render_pass->transform_to_root_target);
  transform.FlattenTo2d();
  dc_layer.transform = transform;
  // The clip is given in the pass's space, so it is mapped to the root target to match the layer's
  // transform.
  if (state->clip_rect) {
    dc_layer.clip_rect = lamc::MathUtil::MapEnclosingClippedRect(
        root_render_pass->transform_to_root_target, *state->clip_rect);
  }

  // Added before the overlay or underlay step, because ProcessForUnderlay takes this entry's
  // position to be the last one in the list.
  current_frame_overlay_rects_.push_back(
      {lamc::MathUtil::MapEnclosingClippedRect(root_render_pass->transform_to_root_target,
                                               quad_rect),
       is_overlay});
  if (is_overlay) {
    // This call erases the quad, so anything needed from it or its shared state must have been
    // read by now.
    ProcessForOverlay(display_rect, root_render_pass, quad_index);
  } else {
    ProcessForUnderlay(display_rect, root_render_pass, quad_rect, quad_index,
                       static_cast<int>(dc_layer_overlays->size()), damage_rect, &dc_layer);
  }
  dc_layer_overlays->push_back(dc_layer);
  UMA_HISTOGRAM_BOOLEAN("GPU.DirectComposition.IsUnderlay", !is_overlay);
  return is_overlay;
}

void DCLayerOverlayProcessor::ProcessForOverlay(const gfx::RectF& display_rect,
                                                AggregatedRenderPass* root_render_pass,
                                                size_t quad_index) {
  QuadList* quad_list = &root_render_pass->quad_list;
  const DrawQuad* quad = quad_list->ElementAt(quad_index);
  // An opaque, axis-aligned overlay fully hides its rect, so its damage needs no redraw of the
  // main surface. If the display rect changed, the damage stays. The index is noted before the
  // erase below invalidates the quad.
  if (display_rect == previous_display_rect_ && OverlayCandidate::IsPlainlyOpaque(quad) &&
      quad->shared_quad_state->quad_to_target_transform.Preserves2dAxisAlignment()) {
    RemoveOverlayDamageRect(quad);
  }
  quad_list->EraseAndInvalidateAllPointers(quad_list->begin() + quad_index);
}

void DCLayerOverlayProcessor::ProcessForUnderlay(const gfx::RectF& display_rect,
                                                 AggregatedRenderPass* root_render_pass,
                                                 const gfx::Rect& quad_rect,
                                                 size_t quad_index,
                                                 int layer_index,
                                                 gfx::Rect* damage_rect,
                                                 DCLayerOverlay* dc_layer) {
  // Candidates arrive front to back, so later underlays get lower values: layer index 0 gives -1
  // and index 2 gives -3. Overlays use up indexes too, which can leave gaps.
  dc_layer->z_order = -1 - layer_index;

  QuadList* quad_list = &root_render_pass->quad_list;
  const DrawQuad* quad = quad_list->ElementAt(quad_index);
  const bool preserves_axis_alignment =
      quad->shared_quad_state->quad_to_target_transform.Preserves2dAxisAlignment();
  const bool is_unchanged =
      IsPreviousFrameUnderlayRect(quad_rect, current_frame_overlay_rects_.size() - 1);
  // A translucent quad punches the main surface transparent where the layer
  // shows through; an opaque one leaves a transparent quad in its place.
  const bool is_opaque =
      OverlayCandidate::IsPlainlyOpaque(quad) || quad->shared_quad_state->blend_mode != KvBlendMode::kSrcOver;
  // If the same underlay sat here last frame, the main surface already has the right hole, and a
  // new video frame alone doesn't require redrawing it.
  if (is_opaque == previous_frame_underlay_is_opaque_ && is_unchanged &&
      preserves_axis_alignment && display_rect == previous_display_rect_) {
    RemoveOverlayDamageRect(quad);
  } else {
    // The rect goes to both places because UpdateRootDamageRect may discard the incoming damage
    // and rebuild it from the list.
    damage_rect->Union(quad_rect);
    surface_damage_rect_list_.push_back(quad_rect);
  }
  // kDstOut scales what is already drawn by one minus the source alpha, so a translucent quad
  // leaves a partial hole through which the layer shows in proportion.
  root_render_pass->ReplaceExistingQuadWithSolidColor(
      quad_list->begin() + quad_index, is_opaque ? KvColors::kTransparent : KvColors::kBlack,
      is_opaque ? KvBlendMode::kSrcOver : KvBlendMode::kDstOut);
  previous_frame_underlay_is_opaque_ = is_opaque;
}

// Compares by position in the layer order, so a layer added or removed further in front makes the
// ones after it count as changed.
bool DCLayerOverlayProcessor::IsPreviousFrameUnderlayRect(const gfx::Rect& quad_rect,
                                                          size_t index) const {
  return index < previous_frame_overlay_rects_.size() &&
         previous_frame_overlay_rects_[index].rect == quad_rect &&
         !previous_frame_overlay_rects_[index].is_overlay;
}

// Only notes the index. The entry is left out later, and only if the frame's overlays as a whole
// are unchanged.
void DCLayerOverlayProcessor::RemoveOverlayDamageRect(const DrawQuad* quad) {
  const std::optional<size_t>& index = quad->shared_quad_state->damage_list_index;
  if (index && *index < surface_damage_rect_list_.size())
    damages_to_be_removed_.push_back(*index);
}

void DCLayerOverlayProcessor::UpdateRootDamageRect(const gfx::RectF& display_rect,
                                                   gfx::Rect* damage_rect) {
  // Damage can be reduced only if the same rects, in the same order and roles, were layers last
  // frame on the same display rect. Otherwise the main surface may lack the right content
  // underneath.
  if (!current_frame_overlay_rects_.empty() &&
      current_frame_overlay_rects_ == previous_frame_overlay_rects_ &&
      display_rect == previous_display_rect_) {
    gfx::Rect root_damage;
    for (size_t i = 0; i < surface_damage_rect_list_.size(); ++i) {
      if (std::find(damages_to_be_removed_.begin(), damages_to_be_removed_.end(), i) !=
          damages_to_be_removed_.end()) {
        continue;
      }
      gfx::Rect entry = surface_damage_rect_list_[i];
      // Damage behind a removed entry is hidden by that layer, so the overlap is cut away: (0, 0,
      // 200x100) minus (0, 0, 100x100) leaves (100, 0, 100x100). An overlap that would leave a
      // non-rectangular rest can't be cut out of a single rect.
      for (size_t removed : damages_to_be_removed_) {
        if (removed < i)
          entry.Subtract(surface_damage_rect_list_[removed]);
      }
      root_damage.Union(entry);
    }
    *damage_rect = root_damage;
  } else {
    // Areas that layers covered last frame may now show the main surface, so they are added to the
    // incoming damage.
    for (const OverlayRect& overlay : previous_frame_overlay_rects_)
      damage_rect->Union(overlay.rect);
  }
  damage_rect->Intersect(gfx::ToEnclosingRect(display_rect));
  // The indexes refer to this frame's damage list and would point at unrelated entries in the
  // next.
  damages_to_be_removed_.clear();
}

void DCLayerOverlayProcessor::InsertDebugBorderDrawQuad(const DCLayerOverlayList* dc_layer_overlays,
                                                        AggregatedRenderPass* root_render_pass,
                                                        const gfx::RectF& display_rect,
                                                        gfx::Rect* damage_rect) {
  const SharedQuadState* state = root_render_pass->CreateAndAppendSharedQuadState();
  constexpr int kBorderWidth = 4;
  QuadList* quad_list = &root_render_pass->quad_list;
  // One slot for the damage border plus one per layer, so two layers give three quads. The loop
  // below steps forward before each use and ends on the last slot.
  auto it = quad_list->InsertBeforeAndInvalidateAllPointers<DebugBorderDrawQuad>(
      quad_list->begin(), 1 + dc_layer_overlays->size());

  // Copied before the damage is widened at the end, so the green border shows the real damage.
  gfx::Rect damage_border = *damage_rect;
  damage_border.Outset(kBorderWidth / 2);
  DebugBorderDrawQuad::MaterialCast(*it)->SetNew(state, damage_border, damage_border,
                                                 KvColors::kGreen, kBorderWidth);
  for (const DCLayerOverlay& layer : *dc_layer_overlays) {
    ++it;
    gfx::Rect rect = gfx::ToEnclosingRect(layer.transform.MapRect(gfx::RectF(layer.quad_rect)));
    if (layer.clip_rect)
      rect.Intersect(*layer.clip_rect);
    rect.Outset(kBorderWidth / 2);
    DebugBorderDrawQuad::MaterialCast(*it)->SetNew(
        state, rect, rect, layer.z_order > 0 ? KvColors::kRed : KvColors::kBlue, kBorderWidth);
  }
  // Borders from the previous frame may lie anywhere on the display, so all of it is redrawn.
  damage_rect->Union(gfx::ToEnclosingRect(display_rect));
}

}  // namespace zell

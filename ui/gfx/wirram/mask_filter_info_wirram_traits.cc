#include "ui/gfx/wirram/mask_filter_info_wirram_traits.h"

#include "ui/gfx/wirram/mask_filter_info.wirram.h"

namespace wirra {

// static
bool StructTraits<gfx::wirram::RRectFDataView, gfx::RRectF>::Read(gfx::wirram::RRectFDataView data,
                                                                  gfx::RRectF* out) {
  gfx::RectF rect;
  if (!data.ReadRect(&rect))
    return false;
  gfx::RRectFBuilder builder;
  builder.set_rect(rect);
  switch (data.type()) {
    case gfx::wirram::RRectFType::kSingle:
    case gfx::wirram::RRectFType::kSimple: {
      gfx::Vector2dF radii;
      if (!data.ReadUpperLeft(&radii))
        return false;
      builder.set_radius(radii.x(), radii.y());
      break;
    }
    case gfx::wirram::RRectFType::kOval:
    case gfx::wirram::RRectFType::kComplex: {
      gfx::Vector2dF corners[4];
      if (!data.ReadUpperLeft(&corners[0]) || !data.ReadUpperRight(&corners[1]) ||
          !data.ReadLowerRight(&corners[2]) || !data.ReadLowerLeft(&corners[3])) {
        return false;
      }
      builder.set_upper_left(corners[0].x(), corners[0].y())
          .set_upper_right(corners[1].x(), corners[1].y())
          .set_lower_right(corners[2].x(), corners[2].y())
          .set_lower_left(corners[3].x(), corners[3].y());
      break;
    }
    default:
      break;
  }
  *out = builder.Build();
  return true;
}

// static
std::vector<wirra::InlinedStructPtr<gfx::wirram::LinearGradientStep>>
StructTraits<gfx::wirram::LinearGradientDataView, gfx::LinearGradient>::steps(
    const gfx::LinearGradient& g) {
  std::vector<wirra::InlinedStructPtr<gfx::wirram::LinearGradientStep>> steps;
  steps.reserve(gfx::LinearGradient::kMaxStepCount);
  for (const gfx::LinearGradient::Step& step : g.steps())
    steps.push_back(gfx::wirram::LinearGradientStep::New(step.fraction, step.alpha));
  return steps;
}

// static
bool StructTraits<gfx::wirram::LinearGradientDataView, gfx::LinearGradient>::Read(
    gfx::wirram::LinearGradientDataView data,
    gfx::LinearGradient* out) {
  gfx::LinearGradient::StepArray steps{};
  ArrayDataView<gfx::wirram::LinearGradientStepDataView> step_views;
  data.GetStepsDataView(&step_views);
  if (!step_views.is_null()) {
    if (step_views.size() != gfx::LinearGradient::kMaxStepCount)
      return false;
    for (size_t i = 0; i < steps.size(); ++i) {
      gfx::wirram::LinearGradientStepDataView step = step_views[i];
      if (!step.is_null())
        steps[i] = {step.fraction(), step.alpha()};
    }
  }
  if (data.step_count() > gfx::LinearGradient::kMaxStepCount)
    return false;
  gfx::LinearGradient gradient(data.angle());
  for (size_t i = 0; i < data.step_count(); ++i)
    gradient.AddStep(steps[i].fraction, steps[i].alpha);
  *out = gradient;
  return true;
}

// static
bool StructTraits<gfx::wirram::MaskFilterInfoDataView, gfx::MaskFilterInfo>::Read(
    gfx::wirram::MaskFilterInfoDataView data,
    gfx::MaskFilterInfo* out) {
  gfx::RRectF bounds;
  if (!data.ReadRoundedCornerBounds(&bounds))
    return false;
  std::optional<gfx::LinearGradient> gradient;
  if (!data.ReadGradientMask(&gradient))
    return false;
  if (gradient && !gradient->IsEmpty())
    *out = gfx::MaskFilterInfo(bounds, *gradient);
  else
    *out = gfx::MaskFilterInfo(bounds);
  return true;
}

}  // namespace wirra

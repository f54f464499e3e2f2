/*
 * Rebuilds completions, histogram pairs and histograms from their wire views, and flattens a
 * histogram into pairs for sending. A histogram's Read goes through the Read of its pairs, and
 * that through the Read of the target value, so a failure at the bottom makes each level return
 * false. Outputs are assigned only after the nested read has succeeded, so a failed Read leaves
 * them as they were.
 */
#include "media/learning/wirra/public/wirram/learning_types_wirram_traits.h"

#include "media/learning/wirra/public/wirram/learning_types.wirram.h"

namespace wirra {

bool StructTraits<media::learning::wirram::ObservationCompletionDataView,
                  media::learning::ObservationCompletion>::Read(
    media::learning::wirram::ObservationCompletionDataView data,
    C* out) {
  media::learning::TargetValue target_value;
  if (!data.ReadTargetValue(&target_value))
    return false;
  out->target_value = target_value;
  out->weight = data.weight();
  return true;
}

bool StructTraits<media::learning::wirram::TargetHistogramPairDataView,
                  media::learning::TargetHistogramPair>::Read(
    media::learning::wirram::TargetHistogramPairDataView data,
    P* out) {
  media::learning::TargetValue target_value;
  if (!data.ReadTargetValue(&target_value))
    return false;
  out->target_value = target_value;
  out->count = data.count();
  return true;
}

std::vector<media::learning::TargetHistogramPair>
StructTraits<media::learning::wirram::TargetHistogramDataView,
             media::learning::TargetHistogram>::pairs(const media::learning::TargetHistogram& h) {
  std::vector<media::learning::TargetHistogramPair> pairs;
  for (const auto& [value, count] : h.counts())
    pairs.push_back({value, count});
  return pairs;
}

bool StructTraits<media::learning::wirram::TargetHistogramDataView,
                  media::learning::TargetHistogram>::Read(
    media::learning::wirram::TargetHistogramDataView data,
    media::learning::TargetHistogram* out) {
  std::vector<media::learning::TargetHistogramPair> pairs;
  if (!data.ReadPairs(&pairs))
    return false;
  // Counts are added up in a fresh histogram, so whatever *out held before is replaced, not
  // merged. Pairs {1, 2} and {1, 3} end as one target 1 with count 5.
  media::learning::TargetHistogram histogram;
  for (const media::learning::TargetHistogramPair& pair : pairs)
    histogram.Add(pair.target_value, pair.count);
  *out = histogram;
  return true;
}

}  // namespace wirra

/*
 * Maps the learning value types to their wire records and back. The static getters supply the
 * fields when a message is written, and Read fills a C++ object from the view of a received
 * record. The larger types nest the smaller: a histogram travels as pairs, and a pair or a
 * completion carries a target value that goes through the TargetValue traits.
 */
#ifndef MEDIA_LEARNING_WIRRA_PUBLIC_WIRRAM_LEARNING_TYPES_WIRRAM_TRAITS_H_
#define MEDIA_LEARNING_WIRRA_PUBLIC_WIRRAM_LEARNING_TYPES_WIRRAM_TRAITS_H_

#include <vector>

#include "learning/target_histogram.h"
#include "learning/value.h"
#include "media/learning/wirra/public/wirram/learning_types.wirram-shared.h"
#include "media/wirra/wirram/media_wirram_export.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Features and targets are the same C++ type but two different wire records, so each record needs
// its own specialization. Read has no failing case: whatever double arrives becomes a Value.
template <>
struct StructTraits<media::learning::wirram::FeatureValueDataView, media::learning::Value> {
  static double value(const media::learning::Value& v) { return v.value(); }
  static bool Read(media::learning::wirram::FeatureValueDataView data,
                   media::learning::Value* out) {
    *out = media::learning::Value(data.value());
    return true;
  }
};

template <>
struct StructTraits<media::learning::wirram::TargetValueDataView, media::learning::Value> {
  static double value(const media::learning::Value& v) { return v.value(); }
  static bool Read(media::learning::wirram::TargetValueDataView data,
                   media::learning::Value* out) {
    *out = media::learning::Value(data.value());
    return true;
  }
};

template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::learning::wirram::ObservationCompletionDataView,
                                        media::learning::ObservationCompletion> {
  using C = media::learning::ObservationCompletion;
  // Returns a reference into the completion, so the completion must outlive the use of the result.
  static const media::learning::Value& target_value(const C& c) { return c.target_value; }
  static uint64_t weight(const C& c) { return c.weight; }
  static bool Read(media::learning::wirram::ObservationCompletionDataView data, C* out);
};

template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::learning::wirram::TargetHistogramPairDataView,
                                        media::learning::TargetHistogramPair> {
  using P = media::learning::TargetHistogramPair;
  // The same holds here: the reference is valid only as long as the pair it was taken from.
  static const media::learning::Value& target_value(const P& p) { return p.target_value; }
  static double count(const P& p) { return p.count; }
  static bool Read(media::learning::wirram::TargetHistogramPairDataView data, P* out);
};

// One pair per counted target, in target order; a target that arrives
// twice adds both counts.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::learning::wirram::TargetHistogramDataView,
                                        media::learning::TargetHistogram> {
  // Builds a new vector on each call and returns it by value, so the result doesn't depend on the
  // histogram staying alive.
  static std::vector<media::learning::TargetHistogramPair> pairs(
      const media::learning::TargetHistogram& h);
  static bool Read(media::learning::wirram::TargetHistogramDataView data,
                   media::learning::TargetHistogram* out);
};

}  // namespace wirra

#endif  // MEDIA_LEARNING_WIRRA_PUBLIC_WIRRAM_LEARNING_TYPES_WIRRAM_TRAITS_H_

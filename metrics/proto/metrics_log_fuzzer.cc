// Any bytes a log parses from serialize to a form that parses again into a
// log of the same size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "metrics/proto/ostrel_user_metrics_extension.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  metrics::OstrelUserMetricsExtension log;
  if (!log.ParseFromArray(data, static_cast<int>(size)))
    return 0;
  const std::string once = log.SerializeAsString();
  CHECK_EQ(once.size(), log.ByteSizeLong());
  metrics::OstrelUserMetricsExtension again;
  CHECK(again.ParseFromString(once));
  // Map elements may come out in another order, never in another size.
  CHECK_EQ(again.SerializeAsString().size(), once.size());
  return 0;
}

// Any bytes a log parses from serialize to a form that parses to the same
// log again (map elements in key order, so the comparison is exact).
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "google/protobuf/io/coded_stream.h"
#include "google/protobuf/io/zero_copy_stream_impl_lite.h"
#include "metrics/proto/ostrel_user_metrics_extension.pb.h"

namespace {

std::string Serialize(const metrics::OstrelUserMetricsExtension& log) {
  std::string bytes;
  {
    google::protobuf::io::StringOutputStream stream(&bytes);
    google::protobuf::io::CodedOutputStream out(&stream);
    out.SetSerializationDeterministic(true);
    CHECK(log.SerializeToCodedStream(&out));
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  metrics::OstrelUserMetricsExtension log;
  if (!log.ParseFromArray(data, static_cast<int>(size)))
    return 0;
  const std::string once = Serialize(log);
  CHECK_EQ(once.size(), log.ByteSizeLong());
  metrics::OstrelUserMetricsExtension again;
  CHECK(again.ParseFromString(once));
  CHECK_EQ(Serialize(again), once);
  return 0;
}

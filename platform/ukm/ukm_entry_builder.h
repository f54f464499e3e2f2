#ifndef UKM_UKM_ENTRY_BUILDER_H_
#define UKM_UKM_ENTRY_BUILDER_H_

#include <stdint.h>

#include <memory>
#include <string_view>

#include "ukm/ukm_recorder.h"

namespace ukm {

// Builds one entry of `event_name` for `source_id`; `Record` hands it to a
// recorder (and leaves the builder empty).
class UkmEntryBuilder {
 public:
  UkmEntryBuilder(SourceId source_id, std::string_view event_name);
  UkmEntryBuilder(const UkmEntryBuilder&) = delete;
  UkmEntryBuilder& operator=(const UkmEntryBuilder&) = delete;
  ~UkmEntryBuilder();

  // Sets (or replaces) metric `name`.
  void SetMetric(std::string_view name, int64_t value);
  void Record(UkmRecorder* recorder);

 private:
  std::unique_ptr<UkmEntry> entry_;
};

}  // namespace ukm

#endif  // UKM_UKM_ENTRY_BUILDER_H_

#ifndef UKM_UKM_RECORDER_H_
#define UKM_UKM_RECORDER_H_

#include <stdint.h>

#include <memory>
#include <string>

#include "base/containers/flat_map.h"

namespace ukm {

// The URL-keyed source an entry belongs to; 0 is none.
using SourceId = int64_t;
inline constexpr SourceId kInvalidSourceId = 0;

// One recorded event: its source, its name and its metrics by name.
struct UkmEntry {
  UkmEntry();
  UkmEntry(const UkmEntry&);
  UkmEntry& operator=(const UkmEntry&);
  ~UkmEntry();

  SourceId source_id = kInvalidSourceId;
  std::string event_name;
  base::flat_map<std::string, int64_t> metrics;
};

// Takes URL-keyed metrics entries. The process has at most one recorder,
// installed by its embedder (or a test); without one nothing is recorded.
class UkmRecorder {
 public:
  UkmRecorder();
  UkmRecorder(const UkmRecorder&) = delete;
  UkmRecorder& operator=(const UkmRecorder&) = delete;
  virtual ~UkmRecorder();

  // The process's recorder, or null.
  static UkmRecorder* Get();
  // Installs `recorder` (null removes it); returns the previous one.
  static UkmRecorder* Set(UkmRecorder* recorder);

  virtual void AddEntry(std::unique_ptr<UkmEntry> entry) = 0;
};

}  // namespace ukm

#endif  // UKM_UKM_RECORDER_H_

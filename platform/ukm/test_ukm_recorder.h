#ifndef UKM_TEST_UKM_RECORDER_H_
#define UKM_TEST_UKM_RECORDER_H_

#include <memory>
#include <string_view>
#include <vector>

#include "ukm/ukm_recorder.h"

namespace ukm {

// Keeps every entry; the process's recorder while it lives.
class TestUkmRecorder : public UkmRecorder {
 public:
  TestUkmRecorder();
  ~TestUkmRecorder() override;

  void AddEntry(std::unique_ptr<UkmEntry> entry) override;

  const std::vector<UkmEntry>& entries() const { return entries_; }
  // The entries named `event_name`, in the order they came.
  std::vector<UkmEntry> GetEntriesByName(std::string_view event_name) const;

 private:
  UkmRecorder* previous_;
  std::vector<UkmEntry> entries_;
};

}  // namespace ukm

#endif  // UKM_TEST_UKM_RECORDER_H_

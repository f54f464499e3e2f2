/*
 * Installs itself as the process's recorder and stores entries for tests to inspect.
 */
#include "ukm/test_ukm_recorder.h"

#include <utility>

namespace ukm {

TestUkmRecorder::TestUkmRecorder() : previous_(UkmRecorder::Set(this)) {}

TestUkmRecorder::~TestUkmRecorder() {
  // Puts back the recorder found at construction, so nested instances must be destroyed in reverse
  // order.
  UkmRecorder::Set(previous_);
}

void TestUkmRecorder::AddEntry(std::unique_ptr<UkmEntry> entry) {
  entries_.push_back(std::move(*entry));
}

std::vector<UkmEntry> TestUkmRecorder::GetEntriesByName(std::string_view event_name) const {
  std::vector<UkmEntry> found;
  for (const UkmEntry& entry : entries_) {
    if (entry.event_name == event_name)
      found.push_back(entry);
  }
  return found;
}

}  // namespace ukm

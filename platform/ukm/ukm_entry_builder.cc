/*
 * Fills an entry and gives it up on the first Record.
 */
#include "ukm/ukm_entry_builder.h"

#include <string>
#include <utility>

namespace ukm {

UkmEntryBuilder::UkmEntryBuilder(SourceId source_id, std::string_view event_name)
    : entry_(std::make_unique<UkmEntry>()) {
  entry_->source_id = source_id;
  entry_->event_name = std::string(event_name);
}

UkmEntryBuilder::~UkmEntryBuilder() = default;

void UkmEntryBuilder::SetMetric(std::string_view name, int64_t value) {
  // After Record the entry is gone, and further metrics are ignored.
  if (entry_)
    entry_->metrics.insert_or_assign(std::string(name), value);
}

void UkmEntryBuilder::Record(UkmRecorder* recorder) {
  if (recorder && entry_)
    recorder->AddEntry(std::move(entry_));
  // With a null recorder the entry is discarded here, not kept for another try.
  entry_.reset();
}

}  // namespace ukm

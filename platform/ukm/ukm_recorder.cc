/*
 * Holds the process-wide recorder pointer, without owning it.
 */
#include "ukm/ukm_recorder.h"

#include <atomic>

namespace ukm {

namespace {

std::atomic<UkmRecorder*> g_recorder{nullptr};

}  // namespace

UkmEntry::UkmEntry() = default;
UkmEntry::UkmEntry(const UkmEntry&) = default;
UkmEntry& UkmEntry::operator=(const UkmEntry&) = default;
UkmEntry::~UkmEntry() = default;

UkmRecorder::UkmRecorder() = default;
UkmRecorder::~UkmRecorder() = default;

// static
UkmRecorder* UkmRecorder::Get() {
  // Pairs with the release in Set, so a reader sees what the installing thread wrote before the
  // call.
  return g_recorder.load(std::memory_order_acquire);
}

// static
UkmRecorder* UkmRecorder::Set(UkmRecorder* recorder) {
  return g_recorder.exchange(recorder, std::memory_order_acq_rel);
}

}  // namespace ukm

/*
 * Keeps a stack of name-to-histogram maps under one lock; registration and lookup use the top map.
 * The histograms themselves belong to a separate list that lasts as long as the process, so the
 * maps can hold plain pointers. The first registration creates the bottom registry if there is
 * none; before that, queries return null, zero or an empty list. A temporary registry pushes
 * itself in its constructor and pops itself in its destructor. Both steps raise a generation
 * counter that is read without the lock.
 */
#include "base/metrics/statistics_recorder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <utility>

#include "base/check_op.h"
#include "base/metrics/histogram_snapshot_manager.h"
#include "base/synchronization/lock.h"

namespace base {

namespace {

// Both live for the whole process (reachable, so never reported as leaks).
Lock& GetLock() {
  static Lock* lock = new Lock();
  return *lock;
}

// Owns every histogram ever registered, in any registry.
std::vector<std::unique_ptr<HistogramBase>>& AllHistograms() {
  static auto* all = new std::vector<std::unique_ptr<HistogramBase>>();
  return *all;
}

// Guarded by GetLock(). Null until the first registration or temporary registry.
StatisticsRecorder* g_top = nullptr;
std::atomic<uint32_t> g_generation{1};

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                        [](char a, char b) {
                          // The cast matters: std::tolower is undefined for a negative char, which
                          // a byte above 127 can be.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                        });
  // With an empty needle std::search returns begin(), which equals end() when the haystack is
  // empty too, hence the separate test.
  return it != haystack.end() || needle.empty();
}

}  // namespace

StatisticsRecorder::StatisticsRecorder() {
  // The lock is asserted, not taken, because both places that construct a recorder already hold
  // it.
  GetLock().AssertAcquired();
  previous_ = g_top;
  g_top = this;
  // The release store pairs with the acquire load in generation().
  g_generation.fetch_add(1, std::memory_order_release);
}

StatisticsRecorder::~StatisticsRecorder() {
  AutoLock guard(GetLock());
  // Popping from the middle of the stack would also drop the registries above this one.
  CHECK_EQ(g_top, this) << "temporary statistics recorders must end in reverse order";
  g_top = previous_;
  g_generation.fetch_add(1, std::memory_order_release);
}

// static
std::unique_ptr<StatisticsRecorder> StatisticsRecorder::CreateTemporaryForTesting() {
  AutoLock guard(GetLock());
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<StatisticsRecorder>(new StatisticsRecorder());
}

// static
HistogramBase* StatisticsRecorder::RegisterOrDeleteDuplicate(HistogramBase* histogram) {
  CHECK(histogram);
  // Declared before the guard so that it is destroyed after it: a duplicate is deleted once the
  // lock has been released. Callers must go on with the returned pointer, as their own may be
  // gone.
  std::unique_ptr<HistogramBase> owned(histogram);
  AutoLock guard(GetLock());
  if (!g_top)
    (void)new StatisticsRecorder();  // The process-wide registry, never destroyed.
  auto it = g_top->histograms_.find(std::string_view(histogram->histogram_name()));
  if (it != g_top->histograms_.end())
    return it->second;  // `owned` deletes the duplicate.
  // The key is a view of the histogram's own name, not a copy, so it relies on the histogram
  // outliving the map entry.
  g_top->histograms_.emplace(std::string_view(histogram->histogram_name()), histogram);
  AllHistograms().push_back(std::move(owned));
  return histogram;
}

// static
HistogramBase* StatisticsRecorder::FindHistogram(std::string_view name) {
  AutoLock guard(GetLock());
  if (!g_top)
    return nullptr;
  auto it = g_top->histograms_.find(name);
  return it == g_top->histograms_.end() ? nullptr : it->second;
}

// static
StatisticsRecorder::Histograms StatisticsRecorder::GetHistograms(bool include_persistent) {
  Histograms result;
  AutoLock guard(GetLock());
  if (!g_top)
    return result;
  result.reserve(g_top->histograms_.size());
  for (const auto& [name, histogram] : g_top->histograms_) {
    if (include_persistent || !(histogram->flags() & HistogramBase::kIsPersistent))
      result.push_back(histogram);
  }
  return result;  // The map keeps them sorted by name.
}

// static
StatisticsRecorder::Histograms StatisticsRecorder::GetSnapshot(std::string_view prefix) {
  Histograms result;
  AutoLock guard(GetLock());
  if (!g_top)
    return result;
  // Names sharing a prefix are adjacent in the sorted map. With "Mem.A", "Net.A", "Net.B" and
  // "Page", the prefix "Net." starts at "Net.A" and stops at "Page". An empty prefix matches every
  // name.
  for (auto it = g_top->histograms_.lower_bound(prefix);
       it != g_top->histograms_.end() && it->first.substr(0, prefix.size()) == prefix; ++it) {
    result.push_back(it->second);
  }
  return result;
}

// static
StatisticsRecorder::Histograms StatisticsRecorder::WithName(Histograms histograms,
                                                            std::string_view query,
                                                            bool case_sensitive) {
  // Works on the caller's own list, so it takes no lock. The order is kept, and an empty query
  // removes nothing.
  std::erase_if(histograms, [query, case_sensitive](const HistogramBase* h) {
    std::string_view name = h->histogram_name();
    return case_sensitive ? name.find(query) == std::string_view::npos
                          : !ContainsIgnoringCase(name, query);
  });
  return histograms;
}

// static
StatisticsRecorder::Histograms StatisticsRecorder::Sort(Histograms histograms) {
  std::sort(histograms.begin(), histograms.end(), [](const HistogramBase* a, const HistogramBase* b) {
    // Compares bytes, so "Z" sorts before "a".
    return std::string_view(a->histogram_name()) < std::string_view(b->histogram_name());
  });
  return histograms;
}

// static
size_t StatisticsRecorder::GetHistogramCount() {
  AutoLock guard(GetLock());
  return g_top ? g_top->histograms_.size() : 0;
}

// static
void StatisticsRecorder::PrepareDeltas(bool include_persistent,
                                       int32_t flags_to_set,
                                       int32_t required_flags,
                                       HistogramSnapshotManager* snapshot_manager) {
  CHECK(snapshot_manager);
  // The histograms never go away, so the lock is not needed while the
  // deltas are taken.
  snapshot_manager->PrepareDeltas(GetHistograms(include_persistent), flags_to_set,
                                  required_flags);
}

// static
uint32_t StatisticsRecorder::generation() {
  return g_generation.load(std::memory_order_acquire);
}

// static
void StatisticsRecorder::ForgetHistogramForTesting(std::string_view name) {
  // Affects the top registry only. AllHistograms() still owns the object, and an unknown name is
  // ignored.
  AutoLock guard(GetLock());
  if (g_top)
    g_top->histograms_.erase(name);
}

}  // namespace base

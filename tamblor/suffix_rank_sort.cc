#include "tamblor/suffix_sort_internal.h"

#include <string.h>

#include <algorithm>

namespace tamblor {
namespace suffix_sort {
namespace {

// The budget for sorting groups deeper than a round's own offset: entries
// are paid from |remain|, and each of the |chances| refills it by |units|.
struct SortBudget {
  bool Check(int32_t size) {
    if (size <= remain) {
      remain -= size;
      return true;
    }
    if (chances == 0)
      return false;
    remain += units - size;
    --chances;
    return true;
  }

  int32_t chances;
  int32_t remain;
  int32_t units;
};

// An entry of a rank group with its key, gathered for sorting.
struct KeyedEntry {
  int32_t key;
  int32_t entry;
};

// Parts of a rank group up to this size are sorted on their keys gathered
// into a fixed array, so that each key is read from the scattered ranks once.
constexpr int32_t kGatherSize = 8192;

// Reads the entries of |first|[0, size) (at most kGatherSize) with their
// keys into |items|; |prefetch| as for Partition3.
template <typename Key, typename Prefetch>
void GatherKeys(PagedIntCursor first,
                int32_t size,
                const Key& key,
                const Prefetch& prefetch,
                KeyedEntry* items) {
  for (int32_t i = 0; i < size; ++i) {
    if (i + kPrefetchDistance < size)
      prefetch(first[i + kPrefetchDistance]);
    items[i].entry = first[i];
    items[i].key = key(items[i].entry);
  }
}

void SortGathered(KeyedEntry* items, int32_t size) {
  KeyIntrosort<16>(
      items, size, [](KeyedEntry*, int32_t) { return false; }, [](KeyedEntry*, int32_t) {});
}

// An introsort over three-way partitions on integer keys: parts of at most
// kGatherSize entries, and parts past the depth limit of floor(log2 size),
// go to |sort_small|(part, count); |partition|(part, count, &lt, &gt) splits
// a larger part around its pivot key. |Cursor| is any position that can be
// advanced by a count of entries.
template <typename Cursor, typename Partition, typename SortSmall>
void IntrosortByKey(Cursor first,
                    int32_t size,
                    const Partition& partition,
                    const SortSmall& sort_small) {
  struct Frame {
    Cursor first;
    int32_t size;
    int limit;
  };
  constexpr int kStackSize = 64;
  Frame stack[kStackSize];
  int top = 0;
  auto sort_part = [&sort_small](const Frame& part, bool) { sort_small(part.first, part.size); };
  Frame current = {first, size, Log2(size)};
  for (;;) {
    bool done = true;
    if (current.size <= kGatherSize || current.limit-- == 0) {
      sort_part(current, false);
    } else {
      int32_t lt;
      int32_t gt;
      partition(current.first, current.size, &lt, &gt);
      Frame parts[3] = {{current.first, lt, current.limit},
                        {current.first + lt, 0, 0},
                        {current.first + gt, current.size - gt, current.limit}};
      done = !ContinueWithSmallestPart(parts, stack, top, current, sort_part);
    }
    if (done) {
      if (top == 0)
        return;
      current = stack[--top];
    }
  }
}

// Sorts the entries of |first|[0, size) by an integer key; |prefetch| as for
// Partition3. Parts too large to gather go by heap sort in place.
template <typename Key, typename Prefetch>
void SortByKey(PagedIntCursor first, int32_t size, const Key& key, const Prefetch& prefetch) {
  IntrosortByKey(
      first, size,
      [&](PagedIntCursor part, int32_t count, int32_t* lt, int32_t* gt) {
        const int pivot = key(part[ChoosePivot(part, count, key)]);
        Partition3(part, count, pivot, key, prefetch, lt, gt);
      },
      [&](PagedIntCursor part, int32_t count) {
        if (count > kGatherSize) {
          HeapSort(part, count, [&key](int32_t a, int32_t b) { return key(a) < key(b); });
          return;
        }
        KeyedEntry items[kGatherSize];
        GatherKeys(part, count, key, prefetch, items);
        SortGathered(items, count);
        for (int32_t i = 0; i < count; ++i)
          part[i] = items[i].entry;
      });
}

// (key, entry) pairs of a rank group laid out in free entries of the suffix
// array, two entries a pair.
class KeyedRun {
 public:
  KeyedRun() = default;
  explicit KeyedRun(PagedIntCursor base) : base_(base) {}

  int32_t& key(ptrdiff_t j) const { return base_[2 * j]; }
  int32_t& entry(ptrdiff_t j) const { return base_[2 * j + 1]; }
  void Swap(ptrdiff_t a, ptrdiff_t b) const {
    std::swap(key(a), key(b));
    std::swap(entry(a), entry(b));
  }
  KeyedRun operator+(ptrdiff_t j) const { return KeyedRun(base_ + 2 * j); }

 private:
  PagedIntCursor base_;
};

void HeapSortRun(const KeyedRun& run, int32_t size) {
  auto sift_down = [&run](int32_t root, int32_t end) {
    for (;;) {
      int32_t child = 2 * root + 1;
      if (child >= end)
        return;
      if (child + 1 < end && run.key(child) < run.key(child + 1))
        ++child;
      if (run.key(root) >= run.key(child))
        return;
      run.Swap(root, child);
      root = child;
    }
  };
  for (int32_t i = size / 2 - 1; i >= 0; --i)
    sift_down(i, size);
  for (int32_t end = size - 1; end > 0; --end) {
    run.Swap(0, end);
    sift_down(0, end);
  }
}

// Sorts the pairs [0, size) of |run| by key, down to parts of kGatherSize
// that are sorted in a fixed array.
void SortRun(const KeyedRun& run, int32_t size) {
  IntrosortByKey(
      run, size,
      [](const KeyedRun& p, int32_t n, int32_t* lt_out, int32_t* gt_out) {
        const int32_t middle = n / 2;
        const int32_t e = n / 8;
        const int32_t last = n - 1;
        const int32_t pivot =
            MedianKey(MedianKey(p.key(0), p.key(e), p.key(2 * e)),
                      MedianKey(p.key(middle - e), p.key(middle), p.key(middle + e)),
                      MedianKey(p.key(last - 2 * e), p.key(last - e), p.key(last)));
        int32_t lt = 0;
        int32_t i = 0;
        int32_t gt = n;
        while (i < gt) {
          const int32_t k = p.key(i);
          if (k < pivot)
            p.Swap(lt++, i++);
          else if (k > pivot)
            p.Swap(i, --gt);
          else
            ++i;
        }
        *lt_out = lt;
        *gt_out = gt;
      },
      [](const KeyedRun& part, int32_t count) {
        if (count > kGatherSize) {
          HeapSortRun(part, count);
          return;
        }
        KeyedEntry items[kGatherSize];
        for (int32_t i = 0; i < count; ++i)
          items[i] = {part.key(i), part.entry(i)};
        SortGathered(items, count);
        for (int32_t i = 0; i < count; ++i) {
          part.key(i) = items[i].key;
          part.entry(i) = items[i].entry;
        }
      });
}

// What the last rounds of the rank sort found about groups whose keys at a
// round's own offset were all one: "every member of group x, that offset
// on, lies in group y". Kept for x's rank in a hash table in free entries of
// the suffix array, with the time of each link and of each group's last
// split; a link holds while neither group is split. When x was so linked to
// y in the last round and y to z, x's keys at this round's offset (twice the
// last) all name z, and need not be read.
class GroupLinks {
 public:
  static constexpr int kFields = 6;

  GroupLinks() = default;
  // kFields entries per slot from |base|; |capacity| slots, a power of two.
  GroupLinks(PagedIntCursor base, int32_t capacity) : base_(base), capacity_(capacity) {
    for (int32_t slot = 0; slot < capacity_; ++slot)
      Field(slot, kRank) = -1;
  }

  void StartRound() {
    ++round_;
    previous_start_ = round_start_;
    round_start_ = Tick();
  }

  // In this round, group |rank| lies, the round's offset on, in |target|.
  void Link(int32_t rank, int32_t target) {
    const int32_t slot = Insert(rank);
    if (slot < 0 || Insert(target) < 0)
      return;
    Field(slot, kTarget + 2 * (round_ & 1)) = target;
    Field(slot, kTime + 2 * (round_ & 1)) = Tick();
  }

  // Group |rank| was split.
  void Split(int32_t rank) {
    if (count_ == 0)
      return;
    const int32_t slot = Find(rank);
    if (slot >= 0)
      Field(slot, kSplit) = Tick();
  }

  // The key all entries of group |rank| have at this round's offset, from
  // two links of the last round; -1 when not known so.
  int32_t KnownKey(int32_t rank) const {
    if (count_ == 0 || worn_out_)
      return -1;
    const int32_t z = LastTarget(LastTarget(Find(rank)));
    return z < 0 ? -1 : Field(z, kRank);
  }

 private:
  enum FieldIndex { kRank, kSplit, kTarget, kTime };

  int32_t& Field(int32_t slot, int field) const {
    return base_[static_cast<ptrdiff_t>(slot) * kFields + field];
  }
  int LastParity() const { return 2 * ((round_ - 1) & 1); }
  // The next time; once the clock runs out no link is trusted again.
  int32_t Tick() {
    if (clock_ == INT32_MAX)
      worn_out_ = true;
    else
      ++clock_;
    return clock_;
  }
  int32_t Home(int32_t rank) const {
    return static_cast<int32_t>((static_cast<uint32_t>(rank) * 0x9E3779B1u) & (capacity_ - 1));
  }
  int32_t Find(int32_t rank) const {
    for (int32_t slot = Home(rank);; slot = (slot + 1) & (capacity_ - 1)) {
      const int32_t r = Field(slot, kRank);
      if (r == rank)
        return slot;
      if (r < 0)
        return -1;
    }
  }
  // The slot of |rank|, added if new; -1 once the table is three quarters
  // full.
  int32_t Insert(int32_t rank) {
    if (capacity_ == 0)
      return -1;
    for (int32_t slot = Home(rank);; slot = (slot + 1) & (capacity_ - 1)) {
      const int32_t r = Field(slot, kRank);
      if (r == rank)
        return slot;
      if (r < 0) {
        if (4 * (count_ + 1) > 3 * capacity_)
          return -1;
        ++count_;
        Field(slot, kRank) = rank;
        Field(slot, kSplit) = 0;
        Field(slot, kTime) = 0;
        Field(slot, kTime + 2) = 0;
        return slot;
      }
    }
  }
  // The slot of the group that the group in |slot| was linked to in the last
  // round, when that link holds; -1 otherwise.
  int32_t LastTarget(int32_t slot) const {
    if (slot < 0)
      return -1;
    const int32_t time = Field(slot, kTime + LastParity());
    if (time < previous_start_ || time >= round_start_ || time <= Field(slot, kSplit))
      return -1;
    const int32_t target = Find(Field(slot, kTarget + LastParity()));
    if (target < 0 || Field(target, kSplit) > time)
      return -1;
    return target;
  }

  PagedIntCursor base_;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t round_ = 0;
  int32_t clock_ = 0;
  int32_t previous_start_ = 0;
  int32_t round_start_ = 0;
  bool worn_out_ = false;
};

// Stretches of the rank string that repeat with one period, for the rank
// sort; see RankSorter::StretchesOf.
struct PeriodStretches {
  static constexpr int32_t kCapacity = 256;
  int32_t period = 0;
  int32_t count = 0;
  int32_t start[kCapacity];
  int32_t end[kCapacity];
};

// The state of one run of SortRanks.
class RankSorter {
 public:
  // [spare, spare + spare_size) is free for the rank sort to use.
  RankSorter(PagedIntCursor sa,
             PagedIntCursor isa,
             int32_t t,
             PagedIntCursor spare,
             ptrdiff_t spare_size)
      : sa_(sa),
        isa_(isa),
        t_(t),
        spare_(spare),
        spare_pairs_(spare_size / 8),
        budget_{Log2(t) * 2 / 3, t, t},
        scan_budget_(4 * int64_t{t}) {
    // The last three quarters of the spare entries hold the group links,
    // in at most as many slots as there are suffixes.
    const ptrdiff_t links_size = spare_size - spare_size / 4;
    int32_t capacity = 0;
    for (ptrdiff_t c = 64; c * GroupLinks::kFields <= links_size && c <= t; c *= 2)
      capacity = static_cast<int32_t>(c);
    if (capacity != 0)
      links_ = GroupLinks(spare + spare_size / 4, capacity);
  }

  void Sort() {
    for (int64_t step = 1;; step *= 2) {
      links_.StartRound();
      bool unsorted = false;
      int32_t i = 0;
      int32_t sorted_start = -1;
      while (i < t_) {
        if (i + kPrefetchDistance < t_) {
          // The rank of an entry ahead, and the one its group is split by.
          const int32_t ahead = sa_[i + kPrefetchDistance];
          FetchRank(ahead);
          if (ahead >= 0)
            FetchRank(ahead + step);
        }
        const int32_t s = sa_[i];
        if (s < 0 || isa_[s] == i) {
          if (sorted_start < 0)
            sorted_start = i;
          i += s < 0 ? -s : 1;
          continue;
        }
        if (sorted_start >= 0) {
          sa_[sorted_start] = -(i - sorted_start);
          sorted_start = -1;
        }
        const int32_t last = isa_[s];
        // The next group's first rank and key are on their way meanwhile.
        if (last + 1 < t_) {
          const int32_t next = sa_[last + 1];
          FetchRank(next);
          if (next >= 0)
            FetchRank(next + step);
        }
        if (SortGroup(i, last + 1, step))
          unsorted = true;
        i = last + 1;
      }
      if (sorted_start >= 0)
        sa_[sorted_start] = -(t_ - sorted_start);
      if (!unsorted)
        return;
    }
  }

 private:
  // Sorts the group [begin, end) at offset |step| and its parts deeper; true
  // when unsorted groups are left for the next round.
  bool SortGroup(int32_t begin, int32_t end, int64_t step) {
    struct Frame {
      int32_t begin;
      int32_t end;
      int64_t offset;
    };
    constexpr int kStackSize = 64;
    Frame stack[kStackSize];
    int top = 0;
    stack[top++] = {begin, end, step};
    bool unsorted = false;
    while (top > 0) {
      const Frame frame = stack[--top];
      // Finds the next unsorted group of the frame.
      int32_t i = frame.begin;
      while (i < frame.end && isa_[sa_[i]] == i) {
        if (i + kPrefetchDistance < frame.end)
          FetchRank(sa_[i + kPrefetchDistance]);
        ++i;
      }
      if (i >= frame.end)
        continue;
      const int32_t last = isa_[sa_[i]];
      if (last + 1 < frame.end)
        stack[top++] = {last + 1, frame.end, frame.offset};
      const int32_t size = last + 1 - i;
      if (frame.offset != step && !budget_.Check(size)) {
        unsorted = true;
        continue;
      }
      // At the round's own offset, the links of the last round may tell
      // that all keys are one without reading them. A group whose keys are
      // all one may still be ordered at once from a period of its members.
      int32_t key = frame.offset == step ? links_.KnownKey(last) : -1;
      if (key >= 0 || !SplitGroup(i, last + 1, frame.offset, &key)) {
        if (OrderPeriodic(i, last + 1))
          continue;
        if (frame.offset == step)
          links_.Link(last, key);
      }
      if (top < kStackSize)
        stack[top++] = {i, last + 1, frame.offset + step};
      else
        unsorted = true;
    }
    return unsorted;
  }

  // Orders the group [begin, end) when its members are x, x + p, ...,
  // x + (k - 1)p and the ranks repeat at period p from x up to the last
  // member: each member is then one block of p ranks followed by the next
  // member (the last by the suffix p after it), so the members are that
  // block repeated more or fewer times before one tail. They ascend by
  // position when the suffix where the repeat ends is smaller than the one
  // p further, and descend otherwise. True when so ordered.
  bool OrderPeriodic(int32_t begin, int32_t end) {
    const int32_t size = end - begin;
    if (size < 3)
      return false;
    int32_t low = INT32_MAX;
    int32_t high = -1;
    for (int32_t p = begin; p < end;) {
      const int32_t* entry = &sa_[p];
      const int32_t chunk =
          static_cast<int32_t>(std::min<ptrdiff_t>(end - p, EntriesToPageEnd(sa_ + p)));
      for (int32_t j = 0; j < chunk; ++j) {
        low = std::min(low, entry[j]);
        high = std::max(high, entry[j]);
      }
      p += chunk;
    }
    if ((high - low) % (size - 1) != 0)
      return false;
    // Distinct members that all lie on the grid low + j * period, j < size,
    // are all of it.
    const int32_t period = (high - low) / (size - 1);
    for (int32_t p = begin; p < end; ++p) {
      if ((sa_[p] - low) % period != 0)
        return false;
    }
    const PeriodStretches* stretches = StretchesOf(period, size);
    if (!stretches)
      return false;
    const int32_t* first = stretches->start;
    const int32_t found =
        static_cast<int32_t>(std::upper_bound(first, first + stretches->count, low) - first) - 1;
    // The repeat must run from the first member through the one before
    // the last; a stretch left out of a full list fails here too, as the
    // one found ends before it.
    if (found < 0 || high - period >= stretches->end[found])
      return false;
    const int32_t past = stretches->end[found];
    const bool ascending = past + period < t_ && isa_[past] < isa_[past + period];
    links_.Split(end - 1);
    for (int32_t j = 0; j < size; ++j) {
      const int32_t s = ascending ? low + j * period : high - j * period;
      sa_[begin + j] = s;
      isa_[s] = begin + j;
    }
    return true;
  }

  // Stretches [start, end) of positions x whose rank equals that of x +
  // |period|, longer than the period, as the ranks stood when scanned. Ranks
  // only refine, so a stretch keeps its bytes equal and the ranks at its end
  // keep their order. A period is scanned once groups of |size| members
  // that lie that period apart have asked for it with t/32 members in all,
  // while the scans have read fewer than 4t ranks; null before.
  const PeriodStretches* StretchesOf(int32_t period, int32_t size) {
    for (const PeriodStretches& s : stretches_) {
      if (s.period == period)
        return &s;
    }
    PeriodDemand* demand = &demands_[0];
    for (PeriodDemand& d : demands_) {
      if (d.period == period) {
        demand = &d;
        break;
      }
      if (d.members < demand->members)
        demand = &d;
    }
    if (demand->period != period)
      *demand = {period, 0};
    demand->members += size;
    const int32_t limit = t_ - period;
    if (demand->members < t_ / 32 || scan_budget_ < limit)
      return nullptr;
    scan_budget_ -= limit;
    *demand = {0, 0};
    PeriodStretches& s = stretches_[next_stretches_++ % kPeriods];
    s.period = period;
    s.count = 0;
    auto add = [&s, period](int32_t start, int32_t end) {
      if (end - start <= period)
        return true;
      if (s.count == PeriodStretches::kCapacity)
        return false;
      s.start[s.count] = start;
      s.end[s.count++] = end;
      return true;
    };
    int32_t run_start = 0;
    for (int32_t x = 0; x < limit;) {
      const PagedIntCursor a = isa_ + x;
      const PagedIntCursor b = isa_ + (x + period);
      const int32_t chunk = static_cast<int32_t>(
          std::min<ptrdiff_t>({limit - x, EntriesToPageEnd(a), EntriesToPageEnd(b)}));
      const int32_t* ra = &*a;
      const int32_t* rb = &*b;
      for (int32_t j = 0; j < chunk; ++j) {
        if (ra[j] != rb[j]) {
          if (!add(run_start, x + j))
            return &s;
          run_start = x + j + 1;
        }
      }
      x += chunk;
    }
    add(run_start, limit);
    return &s;
  }

  // Sorts the group [begin, end) by the rank |offset| places on and gives
  // each part its rank. False, with that rank in *key_out, when all entries
  // have one key.
  bool SplitGroup(int32_t begin, int32_t end, int64_t offset, int32_t* key_out) {
    const int32_t rank = end - 1;
    auto key = [this, offset](int32_t k) { return isa_[static_cast<ptrdiff_t>(k + offset)]; };
    auto prefetch = [this, offset](int32_t k) {
      __builtin_prefetch(&isa_[static_cast<ptrdiff_t>(k + offset)]);
    };
    // A group whose entries all have one key keeps its order and ranks (its
    // tandem part, if any, is all of it), so it is left as it is.
    {
      // The keys of the first entries are asked for together.
      for (int32_t p = begin; p < end && p < begin + kPrefetchDistance; ++p)
        prefetch(sa_[p]);
      const int32_t first_key = key(sa_[begin]);
      int32_t p = begin + 1;
      for (; p < end; ++p) {
        if (p + kPrefetchDistance < end)
          FetchRank(sa_[p + kPrefetchDistance] + offset);
        if (key(sa_[p]) != first_key)
          break;
      }
      if (p == end) {
        *key_out = first_key;
        return false;
      }
    }
    links_.Split(rank);
    if (end - begin <= kGatherSize) {
      SplitGathered(begin, end, offset, key, prefetch);
      return true;
    }
    if (end - begin <= spare_pairs_) {
      const KeyedRun run(spare_);
      for (int32_t i = 0; i < end - begin; ++i) {
        if (begin + i + kPrefetchDistance < end)
          prefetch(sa_[begin + i + kPrefetchDistance]);
        const int32_t entry = sa_[begin + i];
        run.key(i) = key(entry);
        run.entry(i) = entry;
      }
      SortRun(run, end - begin);
      AssignParts(begin, end, offset, run);
      return true;
    }
    SortByKey(sa_ + begin, end - begin, key, prefetch);
    // Marks the first entry of each part before any rank changes, since the
    // tandem entries' keys are ranks of this group.
    int32_t equal_begin = end;
    int32_t equal_end = end;
    {
      int32_t next_key = key(sa_[end - 1]);
      if (next_key == rank)
        equal_begin = end - 1;
      for (int32_t p = end - 1; p > begin; --p) {
        if (p - 1 - kPrefetchDistance >= begin)
          FetchRank(sa_[p - 1 - kPrefetchDistance] + offset);
        const int32_t k = key(sa_[p - 1]);
        if (k == rank) {
          if (equal_begin == equal_end)
            equal_end = p;
          equal_begin = p - 1;
        }
        if (k != next_key)
          sa_[p] = ~sa_[p];
        next_key = k;
      }
    }
    int32_t part_last = end - 1;
    for (int32_t p = end - 1; p >= begin; --p) {
      if (p - kPrefetchDistance >= begin)
        FetchRank(sa_[p - kPrefetchDistance] < 0 ? ~sa_[p - kPrefetchDistance]
                                                 : sa_[p - kPrefetchDistance]);
      const bool starts_part = p == begin || sa_[p] < 0;
      if (sa_[p] < 0)
        sa_[p] = ~sa_[p];
      isa_[sa_[p]] = part_last;
      if (starts_part)
        part_last = p - 1;
    }
    if (equal_begin < equal_end)
      CopyTandemOrder(begin, equal_begin, equal_end, end, offset);
    return true;
  }

  // The rest of SplitGroup for a group of at most kGatherSize entries whose
  // keys differ: the keys are read once more, before any rank changes, and
  // the parts are told from them. Larger groups do the same in the spare
  // entries when they fit.
  template <typename Key, typename Prefetch>
  void SplitGathered(int32_t begin,
                     int32_t end,
                     int64_t offset,
                     const Key& key,
                     const Prefetch& prefetch) {
    const int32_t size = end - begin;
    KeyedEntry items[kGatherSize];
    GatherKeys(sa_ + begin, size, key, prefetch, items);
    SortGathered(items, size);
    struct {
      const KeyedEntry* items;
      int32_t key(int32_t i) const { return items[i].key; }
      int32_t entry(int32_t i) const { return items[i].entry; }
    } sorted{items};
    AssignParts(begin, end, offset, sorted);
  }

  // Writes the entries of the group [begin, end), sorted with their keys in
  // |sorted| (key(i), entry(i)), back in order, gives each part its rank and
  // orders the tandem part.
  template <typename Sorted>
  void AssignParts(int32_t begin, int32_t end, int64_t offset, const Sorted& sorted) {
    const int32_t size = end - begin;
    const int32_t rank = end - 1;
    int32_t equal_begin = end;
    int32_t equal_end = end;
    int32_t part_last = end - 1;
    int32_t next_key = 0;
    for (int32_t i = size - 1; i >= 0; --i) {
      const int32_t p = begin + i;
      const int32_t k = sorted.key(i);
      if (i + 1 < size && k != next_key)
        part_last = p;
      next_key = k;
      if (k == rank) {
        if (equal_begin == equal_end)
          equal_end = p + 1;
        equal_begin = p;
      }
      const int32_t entry = sorted.entry(i);
      sa_[p] = entry;
      isa_[entry] = part_last;
    }
    if (equal_begin < equal_end)
      CopyTandemOrder(begin, equal_begin, equal_end, end, offset);
  }

  // Orders the tandem part [equal_begin, equal_end) of a group [begin, end):
  // an entry s - offset of it comes right after its peers whose suffix
  // s comes earlier in the group. Scanning from the left places the entries
  // whose repeats end in the smaller part, scanning from the right those
  // ending in the greater part. Entries placed from one group of the scan
  // form one group.
  void CopyTandemOrder(int32_t begin,
                       int32_t equal_begin,
                       int32_t equal_end,
                       int32_t end,
                       int64_t offset) {
    const int32_t tandem_rank = equal_end - 1;
    int32_t placed = equal_begin - 1;
    int32_t group_start = equal_begin;
    int32_t scanned_rank = -1;
    auto close_group = [&] {
      for (int32_t p = group_start; p <= placed; ++p)
        isa_[sa_[p]] = placed;
      group_start = placed + 1;
    };
    for (int32_t c = begin; c <= placed; ++c) {
      // Entries ahead may not be placed yet; FetchRank checks the range.
      if (c + kPrefetchDistance < end) {
        const int32_t ahead = sa_[c + kPrefetchDistance];
        FetchRank(ahead);
        FetchRank(ahead - offset);
      }
      const int32_t s = sa_[c];
      if (isa_[s] != scanned_rank) {
        close_group();
        scanned_rank = isa_[s];
      }
      const int64_t before = s - offset;
      if (before >= 0 && isa_[static_cast<ptrdiff_t>(before)] == tandem_rank)
        sa_[++placed] = static_cast<int32_t>(before);
    }
    close_group();
    int32_t free_end = equal_end;
    int32_t group_top = -1;
    scanned_rank = -1;
    for (int32_t c = end - 1; placed + 1 < free_end && c >= free_end; --c) {
      const int32_t s = sa_[c];
      if (isa_[s] != scanned_rank) {
        scanned_rank = isa_[s];
        group_top = -1;
      }
      const int64_t before = s - offset;
      if (before >= 0 && isa_[static_cast<ptrdiff_t>(before)] == tandem_rank) {
        sa_[--free_end] = static_cast<int32_t>(before);
        if (group_top < 0)
          group_top = free_end;
        isa_[static_cast<ptrdiff_t>(before)] = group_top;
      }
    }
  }

  // Asks for the rank of suffix |s| ahead of its use, when there is one.
  void FetchRank(int64_t s) const {
    if (s >= 0 && s < t_)
      __builtin_prefetch(&isa_[static_cast<ptrdiff_t>(s)]);
  }

  PagedIntCursor sa_;
  PagedIntCursor isa_;
  int32_t t_;
  PagedIntCursor spare_;
  ptrdiff_t spare_pairs_;
  SortBudget budget_;
  GroupLinks links_;
  static constexpr int kPeriods = 4;
  PeriodStretches stretches_[kPeriods];
  // Members of groups asking for periods not yet scanned.
  struct PeriodDemand {
    int32_t period;
    int64_t members;
  };
  PeriodDemand demands_[kPeriods] = {};
  int next_stretches_ = 0;
  int64_t scan_budget_;
};

}  // namespace

void SortRanks(PagedIntCursor sa,
               PagedIntCursor isa,
               int32_t t,
               PagedIntCursor spare,
               ptrdiff_t spare_size) {
  RankSorter(sa, isa, t, spare, spare_size).Sort();
}

}  // namespace suffix_sort
}  // namespace tamblor

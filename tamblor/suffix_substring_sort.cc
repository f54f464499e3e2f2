#include "tamblor/suffix_sort_internal.h"

#include <string.h>

#include <algorithm>
#include <array>

namespace tamblor {
namespace suffix_sort {
namespace {

// floor(16 * sqrt(i)).
constexpr std::array<uint8_t, 256> kSqrtTable = [] {
  std::array<uint8_t, 256> table{};
  int root = 0;
  for (int i = 0; i < 256; ++i) {
    while ((root + 1) * (root + 1) <= 256 * i)
      ++root;
    table[i] = static_cast<uint8_t>(root);
  }
  return table;
}();
// floor(sqrt(x)) for x >= 0: a table estimate from the leading bits, refined.
int32_t IntegerSqrt(int32_t x) {
  if (x < 256)
    return kSqrtTable[static_cast<size_t>(x)] >> 4;
  const int shift = (Log2(x) - 6) & ~1;
  int64_t y = (int64_t{kSqrtTable[static_cast<size_t>(x >> shift)]} << (shift / 2)) >> 4;
  y = (y + 1 + x / (y + 1)) / 2;
  while (y * y > x)
    --y;
  while ((y + 1) * (y + 1) <= x)
    ++y;
  return static_cast<int32_t>(y);
}

// A substring of a block being sorted, with the key of its bytes at the
// current depth.
struct KeyedSubstring {
  uint64_t key;
  int32_t index;
  int32_t next;  // Text position of the bytes after the key.
  int32_t end;
  int32_t equal;  // Whether it equals the entry before it, once sorted.
};

constexpr int32_t kBlockSize = 1024;

// Sorts up to a block of substrings that agree on their first |depth| bytes:
// a multikey introsort whose keys are the substrings' next seven bytes, so
// that each byte of a shared prefix is read once per substring; equal keys
// that do not end their substrings go one chunk deeper. Equal keys that end
// them are equal substrings; with |mark_equal| each substring that equals
// its predecessor is complemented.
void SortSubstringBlock(PagedIntCursor first,
                        int32_t size,
                        int32_t depth,
                        const SubstringLess& less,
                        bool mark_equal = false) {
  KeyedSubstring items[kBlockSize];
  const uint8_t* text = less.text();
  const int32_t n = less.n();
  // In three passes, so that the scattered positions and text bytes are
  // fetched together instead of one after the other.
  for (int32_t i = 0; i < size; ++i) {
    items[i].index = first[i];
    less.PrefetchPosition(items[i].index);
  }
  for (int32_t i = 0; i < size; ++i) {
    const int32_t k = items[i].index;
    items[i].next = less.Start(k) + depth;
    items[i].end = less.End(k);
    items[i].equal = 0;
    __builtin_prefetch(text + items[i].next);
  }
  for (int32_t i = 0; i < size; ++i)
    items[i].key = ChunkKey(text, n, items[i].next, items[i].end);
  KeyIntrosort<16>(
      items, size,
      [text, n](KeyedSubstring* run, int32_t count) {
        if ((run[0].key & 0xFF) != kChunkGoesOn) {
          for (int32_t i = 1; i < count; ++i)
            run[i].equal = 1;
          return false;
        }
        for (int32_t i = 0; i < count; ++i) {
          run[i].next += kChunkBytes;
          run[i].key = ChunkKey(text, n, run[i].next, run[i].end);
        }
        return true;
      },
      [&less, depth](KeyedSubstring* run, int32_t count) {
        std::sort(run, run + count,
                  [&less, depth](const KeyedSubstring& a, const KeyedSubstring& b) {
                    return less.CompareFrom(a.index, b.index, depth) < 0;
                  });
        for (int32_t i = 1; i < count; ++i)
          run[i].equal = less.EqualFrom(run[i - 1].index, run[i].index, depth);
      });
  for (int32_t i = 0; i < size; ++i)
    first[i] = mark_equal && items[i].equal ? ~items[i].index : items[i].index;
}

// After this many entries in a row from one side, a merge finds the length
// of that side's stretch by exponential search. Runs of equal substrings are
// common, so long stretches cost a few comparisons instead of one per entry.
constexpr int kGallopAfter = 7;

// The number of leading entries run[0], run[step], ... (at most |size|) for
// which |pred| holds, when it holds for run[0] and, once false, stays false.
template <typename Pred>
ptrdiff_t CountLeading(PagedIntCursor run, ptrdiff_t step, ptrdiff_t size, const Pred& pred) {
  ptrdiff_t low = 1;
  ptrdiff_t reach = 1;
  while (low + reach - 1 < size && pred(run[(low + reach - 1) * step])) {
    low += reach;
    reach *= 2;
  }
  ptrdiff_t high = std::min(size, low + reach - 1);
  while (low < high) {
    const ptrdiff_t mid = low + (high - low) / 2;
    if (pred(run[mid * step]))
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// Swaps the entries of a[0, count) and b[0, count), which do not overlap, a
// page at a time.
void SwapEntries(PagedIntCursor a, PagedIntCursor b, ptrdiff_t count) {
  while (count > 0) {
    const ptrdiff_t chunk = std::min({count, EntriesToPageEnd(a), EntriesToPageEnd(b)});
    std::swap_ranges(&*a, &*a + chunk, &*b);
    a += chunk;
    b += chunk;
    count -= chunk;
  }
}

// Orders substrings that agree on their first |depth| bytes. Merges compare
// the keys of their next seven bytes, read once per entry that reaches the
// head of a run, and the rest only when those keys agree.
class SubstringOrder {
 public:
  SubstringOrder(const SubstringLess& less, int32_t depth) : less_(less), depth_(depth) {}

  bool operator()(int32_t a, int32_t b) const { return less_.CompareFrom(a, b, depth_) < 0; }
  uint64_t Key(int32_t k) const {
    return ChunkKey(less_.text(), less_.n(), less_.Start(k) + depth_, less_.End(k));
  }
  bool Less(int32_t a, uint64_t key_a, int32_t b, uint64_t key_b) const {
    if (key_a != key_b)
      return key_a < key_b;
    return less_.CompareFrom(a, b, depth_ + kChunkBytes) < 0;
  }
  // Asks for what Key reads: a run's entry two distances ahead of its head
  // for the position, one distance ahead for the text.
  template <ptrdiff_t kStep>
  void FetchAhead(PagedIntCursor head, ptrdiff_t size) const {
    if (size > 2 * kPrefetchDistance) {
      less_.PrefetchPosition(head[2 * kPrefetchDistance * kStep]);
      __builtin_prefetch(less_.text() + less_.Start(head[kPrefetchDistance * kStep]) + depth_);
    }
  }

 private:
  const SubstringLess& less_;
  int32_t depth_;
};

// Merges the sorted sequences |a| (a_size entries) and |b| (b_size) into the
// slots from |out| on, all walked forward or, with |kBackward|, backward;
// each entry moves by a swap with its slot. On a tie a's entry goes first
// (last, walking backward). The slots run up to b's entries, so b's rest
// stays where it is.
template <bool kBackward>
void GallopMerge(PagedIntCursor out,
                 PagedIntCursor a,
                 ptrdiff_t a_size,
                 PagedIntCursor b,
                 ptrdiff_t b_size,
                 const SubstringOrder& order) {
  constexpr ptrdiff_t kStep = kBackward ? -1 : 1;
  // Whether b's entry x goes before a's entry y in the walk.
  auto b_first = [&order](int32_t x, uint64_t key_x, int32_t y, uint64_t key_y) {
    return kBackward ? order.Less(y, key_y, x, key_x) : order.Less(x, key_x, y, key_y);
  };
  int a_streak = 0;
  int b_streak = 0;
  bool gallop = false;
  auto move = [&out](PagedIntCursor& from, ptrdiff_t& size, ptrdiff_t count) {
    size -= count;
    for (; count > 0; --count, out += kStep, from += kStep)
      std::swap(*out, *from);
  };
  uint64_t key_a = a_size > 0 ? order.Key(*a) : 0;
  uint64_t key_b = b_size > 0 ? order.Key(*b) : 0;
  while (a_size > 0 && b_size > 0) {
    const int32_t head_a = *a;
    const int32_t head_b = *b;
    ptrdiff_t count = 1;
    if (b_first(head_b, key_b, head_a, key_a)) {
      a_streak = 0;
      if (gallop || ++b_streak >= kGallopAfter) {
        count = CountLeading(b, kStep, b_size,
                             [&](int32_t x) { return b_first(x, order.Key(x), head_a, key_a); });
        gallop = count >= kGallopAfter;
        b_streak = 0;
      }
      move(b, b_size, count);
      order.FetchAhead<kStep>(b, b_size);
      if (b_size > 0)
        key_b = order.Key(*b);
    } else {
      b_streak = 0;
      if (gallop || ++a_streak >= kGallopAfter) {
        count = CountLeading(a, kStep, a_size,
                             [&](int32_t x) { return !b_first(head_b, key_b, x, order.Key(x)); });
        gallop = count >= kGallopAfter;
        a_streak = 0;
      }
      move(a, a_size, count);
      order.FetchAhead<kStep>(a, a_size);
      if (a_size > 0)
        key_a = order.Key(*a);
    }
  }
  move(a, a_size, a_size);
}

// Merges the sorted runs [first, middle) and [middle, last) with the help of
// |buffer|, which holds at least middle - first entries and whose contents
// are kept (in some order).
void MergeForward(PagedIntCursor first,
                  PagedIntCursor middle,
                  PagedIntCursor last,
                  PagedIntCursor buffer,
                  const SubstringOrder& order) {
  SwapEntries(first, buffer, middle - first);
  GallopMerge<false>(first, buffer, middle - first, middle, last - middle, order);
}

// As MergeForward, with a buffer of at least last - middle entries, from the
// back.
void MergeBackward(PagedIntCursor first,
                   PagedIntCursor middle,
                   PagedIntCursor last,
                   PagedIntCursor buffer,
                   const SubstringOrder& order) {
  const ptrdiff_t right = last - middle;
  SwapEntries(middle, buffer, right);
  GallopMerge<true>(last - 1, buffer + (right - 1), right, middle - 1, middle - first, order);
}

// Merges two adjacent sorted runs without a buffer: the last entry of the
// right run is placed by a binary search in the left run and a rotation, one
// entry at a time. Meant for a short right run.
template <typename Less>
void InplaceMerge(PagedIntCursor first,
                  PagedIntCursor middle,
                  PagedIntCursor last,
                  const Less& less) {
  while (first < middle && middle < last) {
    const int32_t value = last[-1];
    PagedIntCursor low = first;
    ptrdiff_t count = middle - first;
    while (count > 0) {
      const ptrdiff_t half = count / 2;
      if (less(low[half], value)) {
        low += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    if (low < middle) {
      std::rotate(low, middle, last);
      last -= middle - low;
      middle = low;
    }
    --last;
  }
}

// Merges the sorted runs [first, middle) and [middle, last) in place: runs
// that fit |buffer| are merged through it, larger ones are split by a block
// swap into two independent merges, the larger one deferred.
void SwapMerge(PagedIntCursor first,
               PagedIntCursor middle,
               PagedIntCursor last,
               PagedIntCursor buffer,
               ptrdiff_t buffer_size,
               const SubstringOrder& less) {
  struct Frame {
    PagedIntCursor first, middle, last;
  };
  constexpr int kStackSize = 32;
  Frame stack[kStackSize];
  int top = 0;
  Frame current = {first, middle, last};
  for (;;) {
    const auto [f, mid, l] = current;
    const ptrdiff_t left = mid - f;
    const ptrdiff_t right = l - mid;
    bool done = true;
    if (left == 0 || right == 0 || !less(*mid, mid[-1])) {
      // Already in order.
    } else if (right <= buffer_size && right <= left) {
      MergeBackward(f, mid, l, buffer, less);
    } else if (left <= buffer_size) {
      MergeForward(f, mid, l, buffer, less);
    } else if (buffer_size == 0 || top == kStackSize) {
      InplaceMerge(f, mid, l, less);
    } else {
      // The smallest m for which left[left - 1 - m] <= right[m]; swapping the
      // last m entries of the left run with the first m of the right run
      // leaves every entry before the swapped blocks' seam no greater than
      // every entry after it.
      ptrdiff_t low = 0;
      ptrdiff_t high = std::min(left, right);
      while (low < high) {
        const ptrdiff_t m = (low + high) / 2;
        if (less(mid[m], mid[-1 - m]))
          low = m + 1;
        else
          high = m;
      }
      SwapEntries(mid - low, mid, low);
      Frame a = {f, mid - low, mid};
      Frame b = {mid, mid + low, l};
      if (a.last - a.first < b.last - b.first)
        std::swap(a, b);
      stack[top++] = a;
      current = b;
      done = false;
    }
    if (done) {
      if (top == 0)
        return;
      current = stack[--top];
    }
  }
}

// Sorts the substrings [first, last), which agree on their first |depth|
// bytes, in blocks of kBlockSize merged in place. A range of at most a block
// is sorted at once, with each substring that equals its predecessor
// complemented; true then.
bool SortSubstringBlocks(PagedIntCursor first,
                         PagedIntCursor last,
                         PagedIntCursor buffer,
                         ptrdiff_t buffer_size,
                         int32_t depth,
                         const SubstringLess& less) {
  const int32_t length = static_cast<int32_t>(last - first);
  if (length <= kBlockSize) {
    SortSubstringBlock(first, length, depth, less, true);
    return true;
  }
  const SubstringOrder by_depth(less, depth);
  PagedIntCursor middle = last;
  int32_t tail = 0;
  if (buffer_size < kBlockSize && buffer_size < length) {
    const int32_t root = IntegerSqrt(length);
    if (buffer_size < root) {
      tail = std::min(root, kBlockSize);
      middle = last - tail;
      buffer = middle;
      buffer_size = tail;
    }
  }
  PagedIntCursor block = first;
  uint32_t blocks = 0;
  for (; middle - block > kBlockSize; block += kBlockSize, ++blocks) {
    SortSubstringBlock(block, kBlockSize, depth, less);
    PagedIntCursor merge_buffer = block + kBlockSize;
    ptrdiff_t merge_buffer_size = last - merge_buffer;
    if (merge_buffer_size <= buffer_size) {
      merge_buffer = buffer;
      merge_buffer_size = buffer_size;
    }
    PagedIntCursor run = block;
    ptrdiff_t run_size = kBlockSize;
    for (uint32_t carry = blocks; carry & 1; carry >>= 1) {
      SwapMerge(run - run_size, run, run + run_size, merge_buffer, merge_buffer_size, by_depth);
      run -= run_size;
      run_size *= 2;
    }
  }
  SortSubstringBlock(block, static_cast<int32_t>(middle - block), depth, less);
  for (ptrdiff_t run_size = kBlockSize; blocks != 0; run_size *= 2, blocks >>= 1) {
    if (blocks & 1) {
      SwapMerge(block - run_size, block, middle, buffer, buffer_size, by_depth);
      block -= run_size;
    }
  }
  if (tail != 0) {
    SortSubstringBlock(middle, tail, depth, less);
    InplaceMerge(first, middle, last, by_depth);
  }
  return false;
}

}  // namespace

// Complements each of the sorted substrings first[0, size), which agree on
// their first |depth| bytes, that equals its predecessor. Positions are
// fetched two distances ahead, their text one.
void MarkEqualSubstrings(PagedIntCursor first,
                         int32_t size,
                         int32_t depth,
                         const SubstringLess& less) {
  for (int32_t i = size - 1; i > 0; --i) {
    if (i - 2 * kPrefetchDistance > 0)
      less.PrefetchPosition(first[i - 2 * kPrefetchDistance]);
    if (i - kPrefetchDistance > 0)
      __builtin_prefetch(less.text() + less.Start(first[i - kPrefetchDistance]) + depth);
    if (less.EqualFrom(first[i - 1], first[i], depth))
      first[i] = ~first[i];
  }
}

namespace {

// Ranges of more than a block are first sorted on the keys of their next
// seven bytes, gathered into the work buffer when it holds kPresortEntries
// entries for each substring.
constexpr int32_t kPresortSize = kBlockSize + 1;
constexpr ptrdiff_t kPresortEntries = 8;

// A gathered key and its substring: four entries of the suffix array that
// lie in one page.
class PresortItems {
 public:
  // Items from the first entry of |buffer| on whose index is a multiple of 4.
  explicit PresortItems(PagedIntCursor buffer) : base_(buffer + ((-buffer.index()) & 3)) {}

  uint64_t key(ptrdiff_t i) const {
    uint64_t key;
    memcpy(&key, &base_[4 * i], sizeof(key));
    return key;
  }
  int32_t index(ptrdiff_t i) const { return base_[4 * i + 2]; }
  void Set(ptrdiff_t i, uint64_t key, int32_t index) const {
    int32_t* item = &base_[4 * i];
    memcpy(item, &key, sizeof(key));
    item[2] = index;
  }

 private:
  PagedIntCursor base_;
};

// Sorts the substrings first[0, size), which agree on their first |depth|
// bytes, and complements each that equals its predecessor. Their keys of the
// next seven bytes are gathered into |buffer| (kPresortEntries * size + 8
// entries) and sorted there by a radix sort of their eight bytes, low byte
// first, skipping bytes all keys share; equal keys that end their substrings
// are equal substrings, and runs of equal keys that go on are sorted further
// in blocks, with the other half of the buffer as work space.
void PresortByChunk(PagedIntCursor first,
                    int32_t size,
                    PagedIntCursor buffer,
                    int32_t depth,
                    const SubstringLess& less) {
  const uint8_t* text = less.text();
  const int32_t n = less.n();
  const PagedIntCursor second = buffer + 4 * static_cast<ptrdiff_t>(size) + 4;
  PresortItems from(buffer);
  PresortItems to(second);
  bool from_second = false;
  uint32_t counts[8][256] = {};
  for (int32_t i = 0; i < size; ++i) {
    if (i + 2 * kPrefetchDistance < size)
      less.PrefetchPosition(first[i + 2 * kPrefetchDistance]);
    if (i + kPrefetchDistance < size)
      __builtin_prefetch(text + less.Start(first[i + kPrefetchDistance]) + depth);
    const int32_t k = first[i];
    const uint64_t key = ChunkKey(text, n, less.Start(k) + depth, less.End(k));
    from.Set(i, key, k);
    for (int d = 0; d < 8; ++d)
      ++counts[d][(key >> (8 * d)) & 0xFF];
  }
  for (int d = 0; d < 8; ++d) {
    uint32_t* count = counts[d];
    if (count[(from.key(0) >> (8 * d)) & 0xFF] == static_cast<uint32_t>(size))
      continue;
    uint32_t start = 0;
    for (int v = 0; v < 256; ++v) {
      const uint32_t c = count[v];
      count[v] = start;
      start += c;
    }
    for (int32_t i = 0; i < size; ++i) {
      const uint64_t key = from.key(i);
      to.Set(count[(key >> (8 * d)) & 0xFF]++, key, from.index(i));
    }
    std::swap(from, to);
    from_second = !from_second;
  }
  const PagedIntCursor work = from_second ? buffer : second;
  const ptrdiff_t work_size = 4 * static_cast<ptrdiff_t>(size) + 4;
  for (int32_t i = 0; i < size;) {
    const uint64_t key = from.key(i);
    int32_t j = i + 1;
    while (j < size && from.key(j) == key)
      ++j;
    for (int32_t k = i; k < j; ++k)
      first[k] = from.index(k);
    if (j - i > 1 && (key & 0xFF) == kChunkGoesOn) {
      if (!SortSubstringBlocks(first + i, first + j, work, work_size, depth + kChunkBytes, less))
        MarkEqualSubstrings(first + i, j - i, depth + kChunkBytes, less);
    } else {
      for (int32_t k = i + 1; k < j; ++k)
        first[k] = ~first[k];
    }
    i = j;
  }
}

// Sorts the substrings first[0, size) (at most kKeyedBucketSize), which agree
// on their first |depth| bytes, on their short keys of the next three bytes
// in keys[0, size), and complements each that equals its predecessor. Equal
// keys that end their substrings are equal substrings; runs of equal keys
// that go on are sorted further in blocks, with |buffer| as work space.
void SortByShortKeys(PagedIntCursor first,
                     int32_t size,
                     PagedIntCursor keys,
                     PagedIntCursor buffer,
                     ptrdiff_t buffer_size,
                     int32_t depth,
                     const SubstringLess& less) {
  uint64_t items[kKeyedBucketSize];
  for (int32_t i = 0; i < size; ++i)
    items[i] = uint64_t{static_cast<uint32_t>(keys[i])} << 32 | static_cast<uint32_t>(first[i]);
  std::sort(items, items + size);
  for (int32_t i = 0; i < size;) {
    const uint32_t key = static_cast<uint32_t>(items[i] >> 32);
    int32_t j = i + 1;
    while (j < size && static_cast<uint32_t>(items[j] >> 32) == key)
      ++j;
    const bool goes_on = (key & 0xFF) == kShortChunkGoesOn;
    for (int32_t k = i; k < j; ++k) {
      const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(items[k]));
      first[k] = k == i || goes_on ? index : ~index;
    }
    if (goes_on && j - i > 1) {
      if (!SortSubstringBlocks(first + i, first + j, buffer, buffer_size, depth + 3, less))
        MarkEqualSubstrings(first + i, j - i, depth + 3, less);
    }
    i = j;
  }
}

}  // namespace

bool SortSubstringRange(PagedIntCursor first,
                        PagedIntCursor last,
                        PagedIntCursor buffer,
                        ptrdiff_t buffer_size,
                        int32_t depth,
                        const SubstringLess& less,
                        bool last_suffix,
                        PagedIntCursor keys) {
  if (last_suffix) {
    ++first;
    if (!keys.is_null())
      ++keys;
  }
  const int32_t length = static_cast<int32_t>(last - first);
  bool marked = true;
  if (!keys.is_null() && length <= kKeyedBucketSize)
    SortByShortKeys(first, length, keys, buffer, buffer_size, depth, less);
  else if (length >= kPresortSize && buffer_size >= kPresortEntries * length + 8)
    PresortByChunk(first, length, buffer, depth, less);
  else
    marked = SortSubstringBlocks(first, last, buffer, buffer_size, depth, less);
  if (last_suffix) {
    // The last substring equals none of the others; it goes before the
    // first one it is not greater than, which starts a run of equals.
    const int32_t suffix = first[-1];
    PagedIntCursor p = first;
    for (; p < last && less.CompareFrom(*p < 0 ? ~*p : *p, suffix, depth) < 0; ++p)
      p[-1] = *p;
    p[-1] = suffix;
  }
  return marked;
}

}  // namespace suffix_sort
}  // namespace tamblor

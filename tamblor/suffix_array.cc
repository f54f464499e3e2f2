#include "tamblor/suffix_array.h"

#include <string.h>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>

#include "base/process/memory.h"

namespace tamblor {
namespace {

constexpr int kAlphabet = 256;

inline int32_t& PairCell(int32_t* b, int first, int second) {
  return b[(first << 8) | second];
}

// floor(log2 i), -1 at 0.
constexpr std::array<int8_t, 256> kLog2Table = [] {
  std::array<int8_t, 256> table{};
  table[0] = -1;
  for (int i = 1; i < 256; ++i)
    table[i] = static_cast<int8_t>(table[i / 2] + 1);
  return table;
}();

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

int Log2(int32_t n) {
  const uint32_t u = static_cast<uint32_t>(n);
  if (u >> 16)
    return u >> 24 ? 24 + kLog2Table[u >> 24] : 16 + kLog2Table[(u >> 16) & 0xFF];
  return u >> 8 ? 8 + kLog2Table[(u >> 8) & 0xFF] : kLog2Table[u & 0xFF];
}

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

// Compares |length| bytes of |a| and |b| as unsigned bytes, eight at a time.
inline int CompareBytes(const uint8_t* a, const uint8_t* b, int32_t length) {
  for (; length >= 8; a += 8, b += 8, length -= 8) {
    uint64_t x;
    uint64_t y;
    memcpy(&x, a, 8);
    memcpy(&y, b, 8);
    if (x != y) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
      return x < y ? -1 : 1;
    }
  }
  for (int32_t i = 0; i < length; ++i) {
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// Orders the B* substrings T[p_k, p_{k+1} + 2) (the last one runs to the end
// of the text) as byte strings, a proper prefix first. The last substring
// comes before any equal one: its suffix is a prefix of theirs.
class SubstringLess {
 public:
  SubstringLess(const uint8_t* text, int32_t n, PagedIntCursor positions, int32_t count)
      : text_(text), n_(n), positions_(positions), count_(count) {}

  // Compares two substrings that agree on their first |depth| bytes.
  int CompareFrom(int32_t a, int32_t b, int32_t depth) const {
    const int32_t start_a = positions_[a];
    const int32_t start_b = positions_[b];
    const int32_t length_a = End(a) - start_a;
    const int32_t length_b = End(b) - start_b;
    const int32_t common = std::min(length_a, length_b) - depth;
    if (common > 0) {
      const int r = CompareBytes(text_ + start_a + depth, text_ + start_b + depth, common);
      if (r != 0)
        return r;
    }
    if (length_a != length_b)
      return length_a < length_b ? -1 : 1;
    if (a == b)
      return 0;
    if (a == count_ - 1)
      return -1;
    return b == count_ - 1 ? 1 : 0;
  }
  // Whether two substrings that agree on their first |depth| bytes are equal:
  // lengths first, bytes only when those agree.
  bool EqualFrom(int32_t a, int32_t b, int32_t depth) const {
    const int32_t start_a = positions_[a];
    const int32_t start_b = positions_[b];
    const int32_t length = End(a) - start_a;
    if (End(b) - start_b != length || a == count_ - 1 || b == count_ - 1)
      return false;
    return length <= depth ||
           CompareBytes(text_ + start_a + depth, text_ + start_b + depth, length - depth) == 0;
  }
  // The byte at |depth|, or -1 past the end of the substring.
  int Key(int32_t k, int32_t depth) const {
    const int32_t start = positions_[k];
    return depth < End(k) - start ? text_[start + depth] : -1;
  }
  int32_t Start(int32_t k) const { return positions_[k]; }
  void PrefetchPosition(int32_t k) const { __builtin_prefetch(&positions_[k]); }
  int32_t End(int32_t k) const { return k + 1 < count_ ? positions_[k + 1] + 2 : n_; }
  const uint8_t* text() const { return text_; }
  int32_t n() const { return n_; }

 private:

  const uint8_t* text_;
  int32_t n_;
  PagedIntCursor positions_;
  int32_t count_;
};

template <typename Less>
void HeapSort(PagedIntCursor first, int32_t size, const Less& less) {
  auto sift_down = [&](int32_t root, int32_t end) {
    const int32_t value = first[root];
    for (;;) {
      int32_t child = 2 * root + 1;
      if (child >= end)
        break;
      if (child + 1 < end && less(first[child], first[child + 1]))
        ++child;
      if (!less(value, first[child]))
        break;
      first[root] = first[child];
      root = child;
    }
    first[root] = value;
  };
  for (int32_t i = size / 2 - 1; i >= 0; --i)
    sift_down(i, size);
  for (int32_t end = size - 1; end > 0; --end) {
    std::swap(first[0], first[end]);
    sift_down(0, end);
  }
}

// The index of the entry with the median key of three entries.
template <typename Key>
int32_t MedianOf3(PagedIntCursor first, int32_t a, int32_t b, int32_t c, const Key& key) {
  const int ka = key(first[a]);
  const int kb = key(first[b]);
  const int kc = key(first[c]);
  if (ka > kb)
    return kb > kc ? b : (ka > kc ? c : a);
  return ka > kc ? a : (kb > kc ? c : b);
}

// The pivot of a range of more than 8 entries: the median of 3 up to 32
// entries, of 5 up to 512, and the median of three medians of 3 above.
template <typename Key>
int32_t ChoosePivot(PagedIntCursor first, int32_t size, const Key& key) {
  const int32_t middle = size / 2;
  const int32_t last = size - 1;
  if (size <= 32)
    return MedianOf3(first, 0, middle, last, key);
  if (size <= 512) {
    const int32_t q = size / 4;
    int32_t index[5] = {0, q, middle, last - q, last};
    int key_of[5];
    for (int i = 0; i < 5; ++i)
      key_of[i] = key(first[index[i]]);
    for (int i = 1; i < 5; ++i) {
      for (int j = i; j > 0 && key_of[j] < key_of[j - 1]; --j) {
        std::swap(key_of[j], key_of[j - 1]);
        std::swap(index[j], index[j - 1]);
      }
    }
    return index[2];
  }
  const int32_t e = size / 8;
  const int32_t low = MedianOf3(first, 0, e, 2 * e, key);
  const int32_t mid = MedianOf3(first, middle - e, middle, middle + e, key);
  const int32_t high = MedianOf3(first, last - 2 * e, last - e, last, key);
  int32_t index[3] = {low, mid, high};
  const int k0 = key(first[low]);
  const int k1 = key(first[mid]);
  const int k2 = key(first[high]);
  if (k0 > k1)
    return k1 > k2 ? index[1] : (k0 > k2 ? index[2] : index[0]);
  return k0 > k2 ? index[0] : (k1 > k2 ? index[2] : index[1]);
}

// How far ahead of a scan over entries the memory they lead to is fetched.
constexpr int32_t kPrefetchDistance = 16;

// The same for the induction passes, whose steps are short.
constexpr int32_t kInduceDistance = 64;

// Three-way partition of |first|[0, size) around |pivot|: on return
// [0, *lt) has smaller keys, [*lt, *gt) equal keys and [*gt, size) greater.
// |prefetch|(entry) asks for the memory of an entry's key ahead of its turn.
template <typename Key, typename Prefetch>
void Partition3(PagedIntCursor first,
                int32_t size,
                int pivot,
                const Key& key,
                const Prefetch& prefetch,
                int32_t* lt,
                int32_t* gt) {
  int32_t low = 0;
  int32_t i = 0;
  int32_t high = size;
  while (i < high) {
    // Both ends feed the scan: entries from the top move down to i.
    if (high - i > 2 * kPrefetchDistance) {
      prefetch(first[i + kPrefetchDistance]);
      prefetch(first[high - 1 - kPrefetchDistance]);
    }
    const int k = key(first[i]);
    if (k < pivot) {
      std::swap(first[low++], first[i++]);
    } else if (k > pivot) {
      std::swap(first[i], first[--high]);
    } else {
      ++i;
    }
  }
  *lt = low;
  *gt = high;
}

// After a three-way partition: the larger parts of two or more entries wait
// on |stack| (sorted at once by |sort_small| when it is full) and the
// smallest goes on as |current|. False when no part has two entries.
template <typename Frame, int kStackSize, typename SortSmall>
bool ContinueWithSmallestPart(Frame (&parts)[3],
                              Frame (&stack)[kStackSize],
                              int& top,
                              Frame& current,
                              const SortSmall& sort_small) {
  std::sort(parts, parts + 3, [](const Frame& x, const Frame& y) { return x.size > y.size; });
  int count = 0;
  while (count < 3 && parts[count].size > 1)
    ++count;
  for (int i = 0; i + 1 < count; ++i) {
    if (top < kStackSize)
      stack[top++] = parts[i];
    else
      sort_small(parts[i], true);
  }
  if (count == 0)
    return false;
  current = parts[count - 1];
  return true;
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

constexpr int kChunkBytes = 7;
constexpr uint64_t kChunkGoesOn = kChunkBytes + 1;

// Seven bytes of the substring text[p, end), big-endian in the high bytes
// (zero past its end), and in the low byte how many of them belong to it, or
// kChunkGoesOn when more follow. Keys order as the substrings' next seven
// bytes do, a proper prefix first. |n| is the length of the text.
inline uint64_t ChunkKey(const uint8_t* text, int32_t n, int32_t p, int32_t end) {
  const int32_t left = end - p;
  if (left <= 0)
    return 0;
  if (p + 8 <= n) {
    uint64_t word;
    memcpy(&word, text + p, 8);
    word = __builtin_bswap64(word);
    if (left > kChunkBytes)
      return (word & ~uint64_t{0xFF}) | kChunkGoesOn;
    return (word & (~uint64_t{0} << (64 - 8 * left))) | static_cast<uint64_t>(left);
  }
  uint64_t key = 0;
  for (int32_t i = 0; i < left; ++i)
    key |= uint64_t{text[p + i]} << (56 - 8 * i);
  return key | static_cast<uint64_t>(left > 0 ? left : 0);
}

// The next three bytes of the substring text[p, end) in the high bytes of a
// 32-bit key, and in its low byte how many of them belong to it, or 4 when
// more follow; ordered as ChunkKey orders.
inline uint32_t ShortChunkKey(const uint8_t* text, int32_t n, int32_t p, int32_t end) {
  const int32_t left = end - p;
  const uint32_t bytes = static_cast<uint32_t>(ChunkKey(text, n, p, end) >> 32) & ~uint32_t{0xFF};
  return bytes | static_cast<uint32_t>(std::clamp(left, 0, 4));
}

constexpr uint32_t kShortChunkGoesOn = 4;

template <typename Item>
void InsertionSortKeys(Item* first, int32_t size) {
  for (int32_t i = 1; i < size; ++i) {
    const Item value = first[i];
    int32_t j = i;
    for (; j > 0 && value.key < first[j - 1].key; --j)
      first[j] = first[j - 1];
    first[j] = value;
  }
}

template <typename Key>
Key MedianKey(Key a, Key b, Key c) {
  if (a > b)
    std::swap(a, b);
  return c <= a ? a : (c >= b ? b : c);
}

// The pivot key of a range of more than 8 entries: the median of 3 up to 32,
// of 5 up to 512, and the median of three medians of 3 above.
template <typename Item>
auto PivotKey(const Item* first, int32_t size) {
  const int32_t middle = size / 2;
  const int32_t last = size - 1;
  if (size <= 32)
    return MedianKey(first[0].key, first[middle].key, first[last].key);
  if (size <= 512) {
    const int32_t q = size / 4;
    decltype(first[0].key) k[5] = {first[0].key, first[q].key, first[middle].key,
                                   first[last - q].key, first[last].key};
    std::sort(k, k + 5);
    return k[2];
  }
  const int32_t e = size / 8;
  return MedianKey(MedianKey(first[0].key, first[e].key, first[2 * e].key),
                   MedianKey(first[middle - e].key, first[middle].key, first[middle + e].key),
                   MedianKey(first[last - 2 * e].key, first[last - e].key, first[last].key));
}

// An introsort of |items| by their keys over a three-way partition: ranges
// of at most 8 entries go by insertion, ranges past the depth limit of
// floor(log2 size) by heap sort. |deepen|(items, count) gives a run of equal
// keys the keys of the next depth and answers whether that run needs sorting
// again; |fallback|(items, count) sorts such a run when the stack is full.
template <int kStackSize, typename Item, typename Deepen, typename Fallback>
void KeyIntrosort(Item* items, int32_t size, const Deepen& deepen, const Fallback& fallback) {
  struct Frame {
    int32_t begin;
    int32_t size;
    int limit;
  };
  Frame stack[kStackSize];
  int top = 0;
  auto by_key = [](const Item& a, const Item& b) { return a.key < b.key; };
  // Sorts a range by its keys alone and sends each run of equal keys deeper.
  auto sort_small = [&](const Frame& part, bool heap) {
    Item* p = items + part.begin;
    if (heap) {
      std::make_heap(p, p + part.size, by_key);
      std::sort_heap(p, p + part.size, by_key);
    } else {
      InsertionSortKeys(p, part.size);
    }
    for (int32_t i = 0; i < part.size;) {
      int32_t j = i + 1;
      while (j < part.size && p[j].key == p[i].key)
        ++j;
      if (j - i > 1 && deepen(p + i, j - i)) {
        if (top < kStackSize)
          stack[top++] = {part.begin + i, j - i, Log2(j - i)};
        else
          fallback(p + i, j - i);
      }
      i = j;
    }
  };
  Frame current = {0, size, Log2(size)};
  for (;;) {
    bool done = true;
    if (current.size <= 8) {
      sort_small(current, false);
    } else if (current.limit-- == 0) {
      sort_small(current, true);
    } else {
      Item* p = items + current.begin;
      const auto pivot = PivotKey(p, current.size);
      int32_t lt = 0;
      int32_t i = 0;
      int32_t gt = current.size;
      while (i < gt) {
        const auto k = p[i].key;
        if (k < pivot)
          std::swap(p[lt++], p[i++]);
        else if (k > pivot)
          std::swap(p[i], p[--gt]);
        else
          ++i;
      }
      const bool deeper = gt - lt > 1 && deepen(p + lt, gt - lt);
      Frame parts[3] = {{current.begin, lt, current.limit},
                        {current.begin + lt, deeper ? gt - lt : 0, Log2(gt - lt)},
                        {current.begin + gt, current.size - gt, current.limit}};
      done = !ContinueWithSmallestPart(parts, stack, top, current, sort_small);
    }
    if (done) {
      if (top == 0)
        return;
      current = stack[--top];
    }
  }
}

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
        std::sort(run, run + count, [&less, depth](const KeyedSubstring& a, const KeyedSubstring& b) {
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

// The entries from |c| to the end of its page, which lie at one address.
ptrdiff_t EntriesToPageEnd(PagedIntCursor c) {
  return static_cast<ptrdiff_t>(kPagedIntArrayPageSize) -
         (c.index() & static_cast<ptrdiff_t>(kPagedIntArrayPageMask));
}

// The entries from the start of the page of |c| up to and including |c|.
int32_t EntriesFromPageStart(PagedIntCursor c) {
  return static_cast<int32_t>(c.index() & static_cast<ptrdiff_t>(kPagedIntArrayPageMask)) + 1;
}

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
        count = CountLeading(b, kStep, b_size, [&](int32_t x) {
          return b_first(x, order.Key(x), head_a, key_a);
        });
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
        count = CountLeading(a, kStep, a_size, [&](int32_t x) {
          return !b_first(head_b, key_b, x, order.Key(x));
        });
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

// Buckets up to this size are sorted on short keys gathered with them.
constexpr int32_t kKeyedBucketSize = 8192;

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

// Sorts the B* substrings of one bucket range [first, last), which agree on
// their first |depth| bytes, with [buffer, buffer + buffer_size) as work
// space. When |keys| is not null it holds the short keys of the range's
// substrings from |depth| on, and a range of at most kKeyedBucketSize is
// sorted on them. With |last_suffix| the range starts with the last B*
// substring of the text, which is sorted in afterwards. True when the
// substrings that equal their predecessor are complemented, as the sort on
// short keys, PresortByChunk (for a large range, when the buffer allows) and
// the sort of a single block do.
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

// Sorts the suffixes of the rank string isa[0, t) into sa[0, t) by prefix
// doubling. An unsorted group is a range of sa whose entries all have its
// last index as rank; ranks are only ever refined. A group sorted by the
// rank |offset| places further splits into the entries that precede it, its
// equal key, and the entries that follow. When the equal key is the group's
// own rank the suffixes are tandem repeats: their order follows from the
// order of the suffixes |offset| places on, which the other two parts
// provide. Within a round the parts are sorted further (at offsets growing
// by the round's step) while the budget lasts. A group whose keys stay one
// and whose members lie one period apart inside a repeat of that period is
// ordered by position at once. Ends with isa holding each suffix's final
// index; sa is left in pieces.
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
    auto key = [this, offset](int32_t k) {
      return isa_[static_cast<ptrdiff_t>(k + offset)];
    };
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

// Sorts the t B* suffixes whose positions lie in text order at the end of
// |sa|; leaves them sorted in sa[0, t). |bucket_b| holds the B* counts in
// its transposed cells and holds them again on return.
void SortBStarSuffixes(const uint8_t* text,
                       PagedIntCursor sa,
                       int32_t n,
                       int32_t t,
                       int32_t* bucket_b) {
  PagedIntCursor pab = sa + (n - t);
  PagedIntCursor sab = sa;
  PagedIntCursor isab = sa + t;
  // Places the B* indices into their two-byte buckets (cells become starts).
  // When the free middle of the array holds an entry for each, the short
  // keys of their next three bytes are placed beside them, read here in text
  // order rather than at random when the buckets are sorted. Buckets too
  // large for those keys are then sorted first, with all of the free middle
  // as work space, and the keys of the others are placed after them.
  int32_t largest = 0;
  {
    int32_t end = 0;
    for (int c0 = 0; c0 < kAlphabet; ++c0) {
      for (int c1 = c0 + 1; c1 < kAlphabet; ++c1) {
        largest = std::max(largest, PairCell(bucket_b, c1, c0));
        end += PairCell(bucket_b, c1, c0);
        PairCell(bucket_b, c1, c0) = end;
      }
    }
  }
  const ptrdiff_t free_size = n - 2 * static_cast<ptrdiff_t>(t);
  const bool keyed = free_size >= t;
  const bool large_first = keyed && largest > kKeyedBucketSize;
  const PagedIntCursor keys = sa + t;
  // Places the B* indices or, with |place_keys|, the keys of the buckets
  // that |keyed_cell| accepts; the last B* index goes in last, so that it
  // starts its bucket.
  auto place = [&](bool place_indices, bool place_keys, const auto& keyed_cell) {
    for (int32_t k = t - 2; k >= -1; --k) {
      const int32_t index = k >= 0 ? k : t - 1;
      const int32_t p = pab[index];
      const int cell = (text[p + 1] << 8) | text[p];
      const int32_t slot = --bucket_b[cell];
      if (place_indices)
        sab[slot] = index;
      if (place_keys && keyed_cell(cell)) {
        const int32_t end = index + 1 < t ? pab[index + 1] + 2 : n;
        keys[slot] = static_cast<int32_t>(ShortChunkKey(text, n, p + 2, end));
      }
    }
  };
  // Calls |visit|(cell, start, end) for each bucket in order.
  auto for_each_bucket = [&](const auto& visit) {
    int32_t* previous = nullptr;
    for (int c0 = 0; c0 < kAlphabet; ++c0) {
      for (int c1 = c0 + 1; c1 < kAlphabet; ++c1) {
        int32_t* cell = &PairCell(bucket_b, c1, c0);
        if (previous)
          visit(previous, *previous, *cell);
        previous = cell;
      }
    }
    visit(previous, *previous, t);
  };
  const SubstringLess less(text, n, pab, t);
  // Sorts a bucket past its two shared bytes. Entries equal to their
  // predecessor are complemented, while the bucket's substrings are at hand;
  // equal ones share a bucket.
  auto sort_bucket = [&](int32_t start, int32_t end, PagedIntCursor buffer, ptrdiff_t buffer_size,
                         PagedIntCursor bucket_keys) {
    if (end - start > 1 && !SortSubstringRange(sab + start, sab + end, buffer, buffer_size, 2, less,
                                               sab[start] == t - 1, bucket_keys)) {
      MarkEqualSubstrings(sab + start, end - start, 2, less);
    }
  };
  if (large_first) {
    place(true, false, [](int) { return false; });
    uint64_t large[kAlphabet * kAlphabet / 64] = {};
    for_each_bucket([&](int32_t* cell, int32_t start, int32_t end) {
      if (end - start > kKeyedBucketSize) {
        sort_bucket(start, end, sa + t, free_size, PagedIntCursor());
        const auto index = static_cast<size_t>(cell - bucket_b);
        large[index / 64] |= uint64_t{1} << (index % 64);
      }
    });
    // Cells back to ends, and again to starts while the keys are placed.
    for_each_bucket([](int32_t* cell, int32_t, int32_t end) { *cell = end; });
    place(false, true, [&large](int cell) { return !(large[cell / 64] >> (cell % 64) & 1); });
  } else {
    place(true, keyed, [](int) { return true; });
  }
  // Sorts the buckets not yet sorted, and turns starts back into counts. The
  // free middle of the array, past any keys, is the work buffer.
  {
    const PagedIntCursor buffer = keyed ? sa + 2 * static_cast<ptrdiff_t>(t) : sa + t;
    const ptrdiff_t buffer_size = keyed ? free_size - t : free_size;
    for_each_bucket([&](int32_t* cell, int32_t start, int32_t end) {
      if (!large_first || end - start <= kKeyedBucketSize)
        sort_bucket(start, end, buffer, buffer_size, keyed ? keys + start : PagedIntCursor());
      *cell = end - start;
    });
  }
  // Ranks of the substrings; from here on pab may be overwritten. Runs of
  // substrings that are unique are marked as sorted (their first entry holds
  // minus the run's length), so that the rank sort passes them without
  // looking at their ranks.
  int32_t run_end = t;
  for (int32_t i = t - 1; i >= 0;) {
    int32_t first = i;
    while (first > 0 && sab[first] < 0)
      --first;
    for (int32_t p = first; p <= i; ++p) {
      if (sab[p] < 0)
        sab[p] = ~sab[p];
      isab[sab[p]] = i;
    }
    if (first < i) {
      if (i + 1 < run_end)
        sab[i + 1] = -(run_end - (i + 1));
      run_end = first;
    }
    i = first - 1;
  }
  if (run_end > 0)
    sab[0] = -run_end;
  RankSorter(sab, isab, t, sa + 2 * static_cast<ptrdiff_t>(t), n - 2 * static_cast<ptrdiff_t>(t))
      .Sort();
  // Finds the B* positions again, right to left, and puts each at its rank.
  int32_t k = t;
  int32_t i = n - 1;
  uint8_t c0 = text[n - 1];
  while (i >= 0) {
    uint8_t c1;
    do {
      c1 = c0;
    } while (--i >= 0 && (c0 = text[i]) >= c1);
    if (i >= 0) {
      sa[isab[--k]] = i;
      for (--i, c1 = c0; i >= 0 && (c0 = text[i]) <= c1; --i, c1 = c0) {
      }
    }
  }
}

}  // namespace

int32_t DivSufSort(const uint8_t* text, PagedIntCursor sa, int32_t n) {
  if (!text || sa.is_null() || n < 0)
    return -1;
  if (n == 0)
    return 0;
  if (n == 1) {
    sa[0] = 0;
    return 0;
  }
  if (n == 2) {
    const bool ascending = text[0] < text[1];
    sa[0] = ascending ? 0 : 1;
    sa[1] = ascending ? 1 : 0;
    return 0;
  }

  void* a_memory = nullptr;
  void* b_memory = nullptr;
  if (!base::UncheckedCalloc(kAlphabet, sizeof(int32_t), &a_memory) ||
      !base::UncheckedCalloc(kAlphabet * kAlphabet, sizeof(int32_t), &b_memory)) {
    base::UncheckedFree(a_memory);
    base::UncheckedFree(b_memory);
    return -2;
  }
  int32_t* bucket_a = static_cast<int32_t*>(a_memory);
  int32_t* bucket_b = static_cast<int32_t*>(b_memory);

  // Classes the suffixes right to left: type A is greater than its successor,
  // type B smaller, B* is type B followed by type A. Counts type A by first
  // byte, type B by (byte, next byte) and B* in the transposed cell, and
  // stores the B* positions at the end of the array in text order.
  int32_t m = n;
  {
    int32_t i = n - 1;
    uint8_t c0 = text[n - 1];
    while (i >= 0) {
      uint8_t c1;
      do {
        c1 = c0;
        ++bucket_a[c1];
      } while (--i >= 0 && (c0 = text[i]) >= c1);
      if (i >= 0) {
        ++PairCell(bucket_b, c1, c0);
        sa[--m] = i;
        for (--i, c1 = c0; i >= 0 && (c0 = text[i]) <= c1; --i, c1 = c0)
          ++PairCell(bucket_b, c0, c1);
      }
    }
  }
  const int32_t t = n - m;
  if (t > 0)
    SortBStarSuffixes(text, sa, n, t, bucket_b);

  // Bucket boundaries: per first byte, the type A suffixes, then per second
  // byte the B* suffixes and the other type B ones. Cells turn into ends.
  int32_t a_end[kAlphabet];
  {
    int32_t position = 0;
    for (int c0 = 0; c0 < kAlphabet; ++c0) {
      const int32_t count = bucket_a[c0];
      bucket_a[c0] = position;
      position += count;
      a_end[c0] = position;
      for (int c1 = c0; c1 < kAlphabet; ++c1) {
        if (c1 > c0) {
          position += PairCell(bucket_b, c1, c0);
          PairCell(bucket_b, c1, c0) = position;
        }
        position += PairCell(bucket_b, c0, c1);
        PairCell(bucket_b, c0, c1) = position;
      }
    }
  }

  // Each entry written from here on tells the type of the suffix before it,
  // read while its bytes are at hand: a type B entry is complemented when
  // the suffix before it is type A, a type A entry when the one before it is
  // type A too. Each pass then reads the text only for the entries it
  // induces from, and the type A pass restores the complemented ones.
  auto tagged_b = [text](int32_t p) { return p > 0 && text[p - 1] > text[p] ? ~p : p; };
  auto tagged_a = [text](int32_t p) { return p > 0 && text[p - 1] >= text[p] ? ~p : p; };

  // The sorted B* suffixes move to the ends of their buckets, right to left,
  // a page of entries at a time.
  for (int32_t i = t - 1; i >= 0;) {
    const int32_t* entry = &sa[i];
    const int32_t page_start = std::max(0, i - EntriesFromPageStart(sa + i) + 1);
    for (; i >= page_start; --i, --entry) {
      if (i - kPrefetchDistance >= page_start)
        __builtin_prefetch(text + entry[-kPrefetchDistance]);
      const int32_t p = *entry;
      sa[--PairCell(bucket_b, text[p + 1], text[p])] = tagged_b(p);
    }
  }

  // Type B suffixes, right to left from the B* ones, bucket by bucket, a
  // page of entries at a time as in the type A pass below.
  for (int c0 = kAlphabet - 2; c0 >= 0; --c0) {
    const int32_t region_end = c0 + 1 < kAlphabet ? bucket_a[c0 + 1] : n;
    for (int32_t i = region_end - 1; i >= a_end[c0];) {
      const int32_t* entry = &sa[i];
      const int32_t page_start = std::max(a_end[c0], i - EntriesFromPageStart(sa + i) + 1);
      for (; i >= page_start; --i, --entry) {
        // Entries ahead may not be written yet; only a position is fetched.
        if (i - kInduceDistance >= page_start) {
          const int32_t ahead = entry[-kInduceDistance];
          if (ahead > 1 && ahead < n)
            __builtin_prefetch(text + ahead - 2);
        }
        const int32_t s = *entry;
        if (s > 0)
          sa[--PairCell(bucket_b, text[s - 1], c0)] = tagged_b(s - 1);
      }
    }
  }

  // Type A suffixes, left to right, starting from the last suffix. The scan
  // reads the entries of a page through a plain pointer, without looking up
  // the page for each.
  sa[bucket_a[text[n - 1]]++] = tagged_a(n - 1);
  for (int32_t i = 0; i < n;) {
    int32_t* entry = &sa[i];
    const int32_t page_end =
        static_cast<int32_t>(std::min<ptrdiff_t>(n, i + EntriesToPageEnd(sa + i)));
    for (; i < page_end; ++i, ++entry) {
      // Entries ahead may not be written yet; only a position is fetched.
      if (i + kInduceDistance < page_end) {
        const int32_t ahead = ~entry[kInduceDistance];
        if (ahead > 1 && ahead < n)
          __builtin_prefetch(text + ahead - 2);
      }
      const int32_t s = *entry;
      if (s >= 0)
        continue;
      *entry = ~s;
      sa[bucket_a[text[~s - 1]]++] = tagged_a(~s - 1);
    }
  }

  base::UncheckedFree(a_memory);
  base::UncheckedFree(b_memory);
  return 0;
}

int32_t SuffixSort(const uint8_t* text, PagedIntCursor sa, int32_t n) {
  sa[0] = n;
  return DivSufSort(text, sa + 1, n);
}

namespace {

#if defined(__SSE2__)
// 0 when the 16 bytes at |a| and |b| agree, else a mask with bit k set when
// byte k differs.
inline uint32_t Differ16(const uint8_t* a, const uint8_t* b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) ^ 0xFFFF;
}

__attribute__((target("avx2"))) inline uint32_t Equal32(const uint8_t* a, const uint8_t* b) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)))));
}

// CommonPrefix 64 bytes a step.
__attribute__((target("avx2"))) int32_t LongCommonPrefix(const uint8_t* a,
                                                           const uint8_t* b,
                                                           int32_t i,
                                                           int32_t limit) {
  for (; i + 64 <= limit; i += 64) {
    const uint64_t equal =
        Equal32(a + i, b + i) | (uint64_t{Equal32(a + i + 32, b + i + 32)} << 32);
    if (equal != ~uint64_t{0})
      return i + __builtin_ctzll(~equal);
  }
  for (; i + 16 <= limit; i += 16) {
    if (const uint32_t differ = Differ16(a + i, b + i))
      return i + __builtin_ctz(differ);
  }
  while (i < limit && a[i] == b[i])
    ++i;
  return i;
}

// The CPU model is read here, since this may run before the runtime's own
// initialisation has.
const bool g_has_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

// The number of equal leading bytes of |a| and |b|, at most |limit|, the
// first |start| of them known to be equal.
inline int32_t CommonPrefix(const uint8_t* a, const uint8_t* b, int32_t start, int32_t limit) {
  int32_t i = start;
#if defined(__SSE2__)
  if (g_has_avx2)
    return LongCommonPrefix(a, b, i, limit);
  for (; i + 16 <= limit; i += 16) {
    if (const uint32_t differ = Differ16(a + i, b + i))
      return i + __builtin_ctz(differ);
  }
#endif
  while (i < limit && a[i] == b[i])
    ++i;
  return i;
}

}  // namespace

// Every suffix between the two bounds shares with the key at least the
// shorter of the bounds' common prefixes with it, since the suffixes are in
// order; a step compares only the bytes after that. The bounds start with
// nothing known (0), and each takes the exact common prefix of the suffix it
// moves to, so the steps decide as full comparisons would.
MatchResult FindLongestMatch(const PagedIntArray& sa,
                             const uint8_t* source,
                             int32_t n,
                             const uint8_t* key,
                             int32_t key_length) {
  int32_t lo = 0;
  int32_t hi = n;
  int32_t lo_common = 0;
  int32_t hi_common = 0;
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t offset = sa[static_cast<size_t>(mid)];
    const int32_t suffix_length = n - offset;
    const int32_t limit = std::min(suffix_length, key_length);
    const int32_t known = std::min(lo_common, hi_common);
    int32_t common = 0;
#if defined(__SSE2__)
    // Most suffixes part from the key within their first 16 bytes. Those are
    // compared whatever is known, so that their load waits only for the
    // entry, not for the last step's comparison.
    uint32_t differ = 0;
    if (limit >= 16 && (differ = Differ16(source + offset, key)) != 0)
      common = __builtin_ctz(differ);
    else
      common = CommonPrefix(source + offset, key, limit >= 16 ? std::max(16, known) : known, limit);
#else
    common = CommonPrefix(source + offset, key, known, limit);
#endif
    const bool smaller =
        common < limit ? source[offset + common] < key[common] : suffix_length < key_length;
    if (smaller) {
      lo = mid;
      lo_common = common;
    } else {
      hi = mid;
      hi_common = common;
    }
  }
  const int32_t lo_offset = sa[static_cast<size_t>(lo)];
  const int32_t hi_offset = sa[static_cast<size_t>(hi)];
  const int32_t x =
      CommonPrefix(source + lo_offset, key, lo_common, std::min(n - lo_offset, key_length));
  const int32_t y =
      CommonPrefix(source + hi_offset, key, hi_common, std::min(n - hi_offset, key_length));
  if (x > y)
    return {lo_offset, x};
  return {hi_offset, y};
}

}  // namespace tamblor

#ifndef TAMBLOR_SUFFIX_SORT_INTERNAL_H_
#define TAMBLOR_SUFFIX_SORT_INTERNAL_H_

// What the stages of the suffix sort share: the count table layout, the
// order of B* substrings, the sorting loops both the substring sort and the
// rank sort are built on, and the two stages' entry points.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <array>

#include "tamblor/paged_array.h"

namespace tamblor {
namespace suffix_sort {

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

inline int Log2(int32_t n) {
  const uint32_t u = static_cast<uint32_t>(n);
  if (u >> 16)
    return u >> 24 ? 24 + kLog2Table[u >> 24] : 16 + kLog2Table[(u >> 16) & 0xFF];
  return u >> 8 ? 8 + kLog2Table[(u >> 8) & 0xFF] : kLog2Table[u & 0xFF];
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

// The entries from |c| to the end of its page, which lie at one address.
inline ptrdiff_t EntriesToPageEnd(PagedIntCursor c) {
  return static_cast<ptrdiff_t>(kPagedIntArrayPageSize) -
         (c.index() & static_cast<ptrdiff_t>(kPagedIntArrayPageMask));
}

// The entries from the start of the page of |c| up to and including |c|.
inline int32_t EntriesFromPageStart(PagedIntCursor c) {
  return static_cast<int32_t>(c.index() & static_cast<ptrdiff_t>(kPagedIntArrayPageMask)) + 1;
}

// Buckets up to this size are sorted on short keys gathered with them.
constexpr int32_t kKeyedBucketSize = 8192;

// Complements each of the sorted substrings first[0, size), which agree on
// their first |depth| bytes, that equals its predecessor. Positions are
// fetched two distances ahead, their text one.
void MarkEqualSubstrings(PagedIntCursor first,
                         int32_t size,
                         int32_t depth,
                         const SubstringLess& less);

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
                        PagedIntCursor keys);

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
void SortRanks(PagedIntCursor sa,
               PagedIntCursor isa,
               int32_t t,
               PagedIntCursor spare,
               ptrdiff_t spare_size);

}  // namespace suffix_sort
}  // namespace tamblor

#endif  // TAMBLOR_SUFFIX_SORT_INTERNAL_H_

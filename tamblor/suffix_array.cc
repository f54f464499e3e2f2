#include "tamblor/suffix_array.h"

#include <string.h>

#include <algorithm>

#include "base/process/memory.h"

namespace tamblor {
namespace {

constexpr int kAlphabet = 256;

inline int32_t& PairCell(int32_t* b, int first, int second) {
  return b[(first << 8) | second];
}

// Orders the B* substrings T[p_k, p_{k+1} + 2) (the last one runs to the end
// of the text) as byte strings, a proper prefix first.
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
      const int r = memcmp(text_ + start_a + depth, text_ + start_b + depth,
                           static_cast<size_t>(common));
      if (r != 0)
        return r;
    }
    return (length_a > length_b) - (length_a < length_b);
  }
  int Compare(int32_t a, int32_t b) const { return CompareFrom(a, b, 0); }
  // The byte at |depth|, or -1 past the end of the substring.
  int Key(int32_t k, int32_t depth) const {
    const int32_t start = positions_[k];
    return depth < End(k) - start ? text_[start + depth] : -1;
  }
  bool operator()(int32_t a, int32_t b) const { return Compare(a, b) < 0; }

 private:
  int32_t End(int32_t k) const { return k + 1 < count_ ? positions_[k + 1] + 2 : n_; }

  const uint8_t* text_;
  int32_t n_;
  PagedIntCursor positions_;
  int32_t count_;
};

// Sorts substrings that agree on their first |depth| bytes: three-way
// partitions on the byte at the current depth, going one byte deeper for the
// equal part. Small ranges, and ranges past the recursion budget, are sorted
// by comparison.
void MultikeySort(PagedIntCursor first,
                  int32_t size,
                  int32_t depth,
                  const SubstringLess& less,
                  int budget) {
  while (size > 1) {
    if (size <= 8 || budget <= 0) {
      std::sort(first, first + size,
                [&](int32_t a, int32_t b) { return less.CompareFrom(a, b, depth) < 0; });
      return;
    }
    const int k0 = less.Key(first[0], depth);
    const int k1 = less.Key(first[size / 2], depth);
    const int k2 = less.Key(first[size - 1], depth);
    const int pivot = std::max(std::min(k0, k1), std::min(std::max(k0, k1), k2));
    int32_t lt = 0;
    int32_t i = 0;
    int32_t gt = size;
    while (i < gt) {
      const int key = less.Key(first[i], depth);
      if (key < pivot)
        std::swap(first[lt++], first[i++]);
      else if (key > pivot)
        std::swap(first[i], first[--gt]);
      else
        ++i;
    }
    MultikeySort(first, lt, depth, less, budget - 1);
    MultikeySort(first + gt, size - gt, depth, less, budget - 1);
    if (pivot < 0)
      return;  // The equal part ended together: equal substrings.
    first += lt;
    size = gt - lt;
    ++depth;
  }
}

// Sorts the suffixes of the rank string isa[0, t) into sa[0, t) by prefix
// doubling on groups of equal rank; a rank is the last index of its group.
// Ends with isa holding each suffix's final index.
void SortRankSuffixes(PagedIntCursor sa, PagedIntCursor isa, int32_t t) {
  for (int64_t h = 1;; h *= 2) {
    bool unsorted = false;
    int32_t i = 0;
    while (i < t) {
      const int32_t last = isa[sa[i]];
      if (last == i) {
        ++i;
        continue;
      }
      auto key = [&](int32_t k) -> int32_t {
        return k + h < t ? isa[static_cast<ptrdiff_t>(k + h)] : -1;
      };
      std::sort(sa + i, sa + last + 1, [&](int32_t a, int32_t b) { return key(a) < key(b); });
      // Marks the first entry of every new group, then renumbers right to
      // left, so that no key is read after its rank changed.
      for (int32_t p = last; p > i; --p) {
        const int32_t before = sa[p - 1] < 0 ? ~sa[p - 1] : sa[p - 1];
        if (key(before) != key(sa[p]))
          sa[p] = ~sa[p];
      }
      int32_t group_last = last;
      for (int32_t p = last; p >= i; --p) {
        const bool starts_group = p == i || sa[p] < 0;
        if (sa[p] < 0)
          sa[p] = ~sa[p];
        isa[sa[p]] = group_last;
        if (starts_group) {
          if (group_last != p)
            unsorted = true;
          group_last = p - 1;
        }
      }
      i = last + 1;
    }
    if (!unsorted)
      break;
  }
}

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
  {
    int32_t end = 0;
    for (int c0 = 0; c0 < kAlphabet; ++c0) {
      for (int c1 = c0 + 1; c1 < kAlphabet; ++c1) {
        end += PairCell(bucket_b, c1, c0);
        PairCell(bucket_b, c1, c0) = end;
      }
    }
    for (int32_t k = t - 1; k >= 0; --k) {
      const int32_t p = pab[k];
      sab[--PairCell(bucket_b, text[p + 1], text[p])] = k;
    }
  }
  // Sorts each bucket past its two shared bytes, and turns starts back into
  // counts.
  const SubstringLess less(text, n, pab, t);
  {
    int32_t previous_start = -1;
    int32_t* previous_cell = nullptr;
    auto finish = [&](int32_t end) {
      if (!previous_cell)
        return;
      const int32_t size = end - previous_start;
      if (size > 1) {
        int budget = 0;
        while ((1 << budget) < size)
          ++budget;
        MultikeySort(sab + previous_start, size, 2, less, 2 * budget + 8);
      }
      *previous_cell = end - previous_start;
    };
    for (int c0 = 0; c0 < kAlphabet; ++c0) {
      for (int c1 = c0 + 1; c1 < kAlphabet; ++c1) {
        int32_t* cell = &PairCell(bucket_b, c1, c0);
        finish(*cell);
        previous_start = *cell;
        previous_cell = cell;
      }
    }
    finish(t);
  }
  // Entries equal to their predecessor are complemented.
  for (int32_t i = t - 1; i > 0; --i) {
    if (less.Compare(sab[i - 1], sab[i]) == 0)
      sab[i] = ~sab[i];
  }
  // Ranks of the substrings; from here on pab may be overwritten.
  for (int32_t i = t - 1; i >= 0;) {
    int32_t first = i;
    while (first > 0 && sab[first] < 0)
      --first;
    for (int32_t p = first; p <= i; ++p) {
      if (sab[p] < 0)
        sab[p] = ~sab[p];
      isab[sab[p]] = i;
    }
    i = first - 1;
  }
  SortRankSuffixes(sab, isab, t);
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

  if (t > 0) {
    for (int32_t i = t - 1; i >= 0; --i) {
      const int32_t p = sa[i];
      sa[--PairCell(bucket_b, text[p + 1], text[p])] = p;
    }
  }

  // Type B suffixes, right to left from the B* ones, bucket by bucket.
  for (int c0 = kAlphabet - 2; c0 >= 0; --c0) {
    const int32_t region_end = c0 + 1 < kAlphabet ? bucket_a[c0 + 1] : n;
    for (int32_t i = region_end - 1; i >= a_end[c0]; --i) {
      const int32_t s = sa[i];
      if (s > 0 && text[s - 1] <= c0)
        sa[--PairCell(bucket_b, text[s - 1], c0)] = s - 1;
    }
  }

  // Type A suffixes, left to right, starting from the last suffix.
  sa[bucket_a[text[n - 1]]++] = n - 1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = sa[i];
    if (s <= 0)
      continue;
    const uint8_t c = text[s - 1];
    const uint8_t cs = text[s];
    if (c > cs || (c == cs && i < a_end[cs]))
      sa[bucket_a[c]++] = s - 1;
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

int32_t MatchLength(const uint8_t* a, int32_t a_length, const uint8_t* b, int32_t b_length) {
  const int32_t limit = std::min(a_length, b_length);
  int32_t i = 0;
  while (i < limit && a[i] == b[i])
    ++i;
  return i;
}

}  // namespace

MatchResult FindLongestMatch(const PagedIntArray& sa,
                             const uint8_t* source,
                             int32_t n,
                             const uint8_t* key,
                             int32_t key_length) {
  int32_t lo = 0;
  int32_t hi = n;
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t offset = sa[static_cast<size_t>(mid)];
    const int32_t suffix_length = n - offset;
    const int32_t common = std::min(suffix_length, key_length);
    const int r = memcmp(source + offset, key, static_cast<size_t>(common));
    const bool smaller = r < 0 || (r == 0 && suffix_length < key_length);
    if (smaller)
      lo = mid;
    else
      hi = mid;
  }
  const int32_t lo_offset = sa[static_cast<size_t>(lo)];
  const int32_t hi_offset = sa[static_cast<size_t>(hi)];
  const int32_t x = MatchLength(source + lo_offset, n - lo_offset, key, key_length);
  const int32_t y = MatchLength(source + hi_offset, n - hi_offset, key, key_length);
  if (x > y)
    return {lo_offset, x};
  return {hi_offset, y};
}

}  // namespace tamblor

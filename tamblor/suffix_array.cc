#include "tamblor/suffix_array.h"

#include <string.h>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>

#include "base/process/memory.h"
#include "tamblor/suffix_sort_internal.h"

namespace tamblor {
namespace {

using suffix_sort::EntriesFromPageStart;
using suffix_sort::EntriesToPageEnd;
using suffix_sort::kAlphabet;
using suffix_sort::kInduceDistance;
using suffix_sort::kKeyedBucketSize;
using suffix_sort::kPrefetchDistance;
using suffix_sort::MarkEqualSubstrings;
using suffix_sort::PairCell;
using suffix_sort::ShortChunkKey;
using suffix_sort::SortRanks;
using suffix_sort::SortSubstringRange;
using suffix_sort::SubstringLess;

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
  SortRanks(sab, isab, t, sa + 2 * static_cast<ptrdiff_t>(t), n - 2 * static_cast<ptrdiff_t>(t));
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

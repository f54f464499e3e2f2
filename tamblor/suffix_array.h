#ifndef TAMBLOR_SUFFIX_ARRAY_H_
#define TAMBLOR_SUFFIX_ARRAY_H_

// Suffix sorting and longest-match search for patch creation.

#include <stdint.h>

#include "tamblor/paged_array.h"

namespace tamblor {

// Fills entries 0 to n - 1 of |sa| with the start offsets of the suffixes of
// |text| in ascending order (unsigned bytes; a proper prefix sorts first).
// Two-stage induced sorting: the B* suffixes are sorted first, then all
// others are induced from them. Besides |sa| it uses two count tables of
// 1 KiB and 256 KiB. 0 on success, -1 for a null text or cursor or a
// negative n, -2 when the count tables cannot be allocated.
int32_t DivSufSort(const uint8_t* text, PagedIntCursor sa, int32_t n);

// Writes n (the empty suffix) into entry 0 and the sorted non-empty
// suffixes into entries 1 to n; the result of DivSufSort.
int32_t SuffixSort(const uint8_t* text, PagedIntCursor sa, int32_t n);

struct MatchResult {
  int32_t position = 0;
  int32_t length = 0;
};

// The source suffix sharing the longest prefix with |key|, found by bisection
// over |sa| (n + 1 entries as SuffixSort leaves them); ties go to the upper
// bisection end.
MatchResult FindLongestMatch(const PagedIntArray& sa,
                             const uint8_t* source,
                             int32_t n,
                             const uint8_t* key,
                             int32_t key_length);

}  // namespace tamblor

#endif  // TAMBLOR_SUFFIX_ARRAY_H_

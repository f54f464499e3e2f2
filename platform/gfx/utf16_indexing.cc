/*
 * Looks only at the two code units beside the index, so the cost doesn't grow with the string.
 */
#include "gfx/utf16_indexing.h"

namespace gfx {

bool IsValidCodePointIndex(std::u16string_view s, size_t index) {
  if (index == 0 || index == s.size())
    return true;
  if (index > s.size())
    return false;
  // In D83D DE00, index 1 fails both masks' test; a lone surrogate splits nothing, so both must
  // match.
  const bool lead_before = (s[index - 1] & 0xFC00) == 0xD800;
  const bool trail_here = (s[index] & 0xFC00) == 0xDC00;
  return !(lead_before && trail_here);
}

}  // namespace gfx

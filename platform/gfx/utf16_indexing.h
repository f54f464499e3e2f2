#ifndef GFX_UTF16_INDEXING_H_
#define GFX_UTF16_INDEXING_H_

#include <stddef.h>

#include <string_view>

namespace gfx {

// Whether |index| lies between code points of |s|: not between the two
// halves of a surrogate pair. 0 and s.size() always are; an index beyond
// the end is not.
bool IsValidCodePointIndex(std::u16string_view s, size_t index);

}  // namespace gfx

#endif  // GFX_UTF16_INDEXING_H_

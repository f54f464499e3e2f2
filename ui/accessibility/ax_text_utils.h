#ifndef UI_ACCESSIBILITY_AX_TEXT_UTILS_H_
#define UI_ACCESSIBILITY_AX_TEXT_UTILS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

// The offset (in UTF-16 code units) of the next (|direction| forward) or
// previous (backward) |boundary| from |start_offset| in |text|. Handles
// character (grapheme clusters), word start, word start or end, sentence
// start, paragraph start (after a line feed) and line start, the last from
// |line_breaks|, ascending offsets supplied by the caller (negative ones
// count as 0). Any other boundary runs to the end (forward) or to 0. A
// forward search gives at most the text length; |start_offset| beyond the
// text counts as its length. When the text cannot be segmented the start
// offset comes back.
AX_EXPORT size_t FindAccessibleTextBoundary(const std::u16string& text,
                                            const std::vector<int>& line_breaks,
                                            ax::wirram::TextBoundary boundary,
                                            size_t start_offset,
                                            ax::wirram::MoveDirection direction,
                                            ax::wirram::TextAffinity affinity);

// Offsets where the words (letters, digits, ideographs) of |text| start and
// end, and where its sentences start and end; empty when the text cannot be
// segmented.
AX_EXPORT std::vector<int> GetWordStartOffsets(const std::u16string& text);
AX_EXPORT std::vector<int> GetWordEndOffsets(const std::u16string& text);
AX_EXPORT std::vector<int> GetSentenceStartOffsets(const std::u16string& text);
AX_EXPORT std::vector<int> GetSentenceEndOffsets(const std::u16string& text);

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TEXT_UTILS_H_

#ifndef LANGID_LEXOR_3_CHAR_REFS_H_
#define LANGID_LEXOR_3_CHAR_REFS_H_

#include <cstdint>

namespace ostrel_lang_id {

// The code point of the character reference at text ('&' ...), or -1 when
// it is none. *consumed is the reference's length (1 on failure after '&',
// 0 when text does not start with '&').
int32_t ReadCharacterReference(const char* text, int length, int* consumed);
// Writes the reference's character as UTF-8 (room for 4 bytes); returns the
// bytes produced (0 on failure, with *consumed = 1).
int DecodeCharacterReference(const char* text, int length, char* output, int* consumed);
int32_t LookUpNamedReference(const char* name, int length);
int FindReferenceName(const char* name, int low, int high);
int32_t FixNumericReference(int64_t value);

int EncodeUtf8(char* output, uint32_t code_point);
uint32_t DecodeUtf8(const char* text);

bool IsAsciiDigit(unsigned char c);
bool IsHexDigit(unsigned char c);
bool IsAsciiAlnum(unsigned char c);
int HexDigitValue(unsigned char c);

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_CHAR_REFS_H_

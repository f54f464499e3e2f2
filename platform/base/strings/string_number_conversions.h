#ifndef BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

// Locale-independent conversions between numbers and text.
//
// Text to number: the whole text must be the number. Integers are decimal
// digits after an optional '+' or '-' ('-' is refused for unsigned types).
// Every failure still writes the best available value:
//  - leading ASCII whitespace: the rest is parsed, false is returned;
//  - anything after the number (trailing whitespace too): the value of the
//    digits before it, false;
//  - overflow/underflow: the type's max/min, false;
//  - empty text or a lone sign: 0, false.
// Hex forms accept an optional "0x"/"0X" after the sign.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "absl/numeric/int128.h"
#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/strings/string_piece.h"

namespace base {

// Number to text. Doubles use the shortest form that reads back to the same
// value: fixed notation for decimal exponents in [-6, 12), otherwise
// "d.ddde+XX" style ("1.5e+12", "1e-07" is written "1e-7"); non-finite values
// give "inf", "-inf" and "nan".
BASE_EXPORT std::string NumberToString(int value);
BASE_EXPORT std::u16string NumberToString16(int value);
BASE_EXPORT std::string NumberToString(unsigned int value);
BASE_EXPORT std::u16string NumberToString16(unsigned int value);
BASE_EXPORT std::string NumberToString(long value);
BASE_EXPORT std::u16string NumberToString16(long value);
BASE_EXPORT std::string NumberToString(unsigned long value);
BASE_EXPORT std::u16string NumberToString16(unsigned long value);
BASE_EXPORT std::string NumberToString(long long value);
BASE_EXPORT std::u16string NumberToString16(long long value);
BASE_EXPORT std::string NumberToString(unsigned long long value);
BASE_EXPORT std::u16string NumberToString16(unsigned long long value);
BASE_EXPORT std::string NumberToString(double value);
BASE_EXPORT std::u16string NumberToString16(double value);

BASE_EXPORT bool StringToInt(StringPiece input, int* output);
BASE_EXPORT bool StringToInt(StringPiece16 input, int* output);
BASE_EXPORT bool StringToUint(StringPiece input, unsigned* output);
BASE_EXPORT bool StringToUint(StringPiece16 input, unsigned* output);
BASE_EXPORT bool StringToInt64(StringPiece input, int64_t* output);
BASE_EXPORT bool StringToInt64(StringPiece16 input, int64_t* output);
BASE_EXPORT bool StringToUint64(StringPiece input, uint64_t* output);
BASE_EXPORT bool StringToUint64(StringPiece16 input, uint64_t* output);
BASE_EXPORT bool StringToSizeT(StringPiece input, size_t* output);
BASE_EXPORT bool StringToSizeT(StringPiece16 input, size_t* output);

// Decimal floating point with optional sign, fraction and exponent ("inf",
// "nan" and hex forms are refused). Whitespace at either end returns false
// after writing the value; an out-of-range value writes +-HUGE_VAL (or 0 on
// underflow) and returns false.
BASE_EXPORT bool StringToDouble(StringPiece input, double* output);
BASE_EXPORT bool StringToDouble(StringPiece16 input, double* output);

// Upper-case hexadecimal, two digits per byte.
BASE_EXPORT std::string HexEncode(const void* bytes, size_t size);
BASE_EXPORT std::string HexEncode(span<const uint8_t> bytes);
BASE_EXPORT std::string HexEncode(StringPiece chars);

// Signed hex forms take a leading '-'; values must fit the type.
BASE_EXPORT bool HexStringToInt(StringPiece input, int* output);
BASE_EXPORT bool HexStringToUInt(StringPiece input, uint32_t* output);
BASE_EXPORT bool HexStringToInt64(StringPiece input, int64_t* output);
BASE_EXPORT bool HexStringToUInt64(StringPiece input, uint64_t* output);
BASE_EXPORT bool HexStringToUInt128(StringPiece input, absl::uint128* output);

// Pairs of hex digits (no prefix, no sign) to bytes. An odd length or a
// non-hex character fails; bytes decoded before the failure are kept.
BASE_EXPORT bool HexStringToBytes(StringPiece input, std::vector<uint8_t>* output);
BASE_EXPORT bool HexStringToString(StringPiece input, std::string* output);
// |input| must hold exactly 2 * output.size() digits.
BASE_EXPORT bool HexStringToSpan(StringPiece input, span<uint8_t> output);

}  // namespace base

#endif  // BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

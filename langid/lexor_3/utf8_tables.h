#ifndef LANGID_LEXOR_3_UTF8_TABLES_H_
#define LANGID_LEXOR_3_UTF8_TABLES_H_

#include <cstdint>

namespace ostrel_lang_id {

class OffsetEditMap;

// Result codes of scans and replacements, and the entry values from
// kScanIllegal up that a one-byte table uses as codes.
enum Utf8ScanCode {
  kScanOutputFull = 239,  // the output cannot take the rest of the input
  kScanIllegal = 240,     // malformed UTF-8, or input ended inside a character
  kScanEnd = 241,         // input consumed, ending at a character boundary
  kScanStop = 242,        // the table stops at this character
  kReplaceLastByte = 243,
  kReplaceLastTwoBytes = 244,
  kReplaceLastThreeBytes = 245,
  kShrinkTwoToOne = 246,
  kShrinkThreeToOne = 247,
  kShrinkThreeToTwo = 248,
  kReplaceString = 249,
  kReplaceStringWide = 250,  // replacement entry index of two bytes
  kReplaceAsciiByte = 251,
  kReplaceStringOther = 252,
  kScanResume = 253,  // leave the slow path: continue with the fast path here
};

// A byte-driven state machine over UTF-8. Rows are 2^row_shift entries;
// the initial row, indexed by the first byte of a character, begins at
// initial_state. An entry below kScanIllegal (one-byte entries) or without
// bit 15 (two-byte entries) names the next row, initial_state +
// (entry << row_shift), indexed by the next byte; higher entries are codes.
// In a property table the entry read with a character's last byte is its
// value. A state whose offset from initial_state is below boundary_size is
// between characters.
struct Utf8StateMachine {
  uint32_t initial_state;
  uint32_t boundary_size;
  uint32_t table_size;
  int32_t max_growth;  // largest growth of a replacement's output
  int32_t row_shift;
  int32_t entry_width;  // 1 or 2 (16-bit entries)
  // Each one byte repeated four times: the fast path of Utf8Scan passes
  // 8 bytes at once while (w - fast_low) | (w + fast_high) has no high bit
  // set in either word, and looks at fast_stop otherwise.
  uint32_t fast_low;
  uint32_t fast_high;
  const void* states;
  // Replacement entries of 4 bytes: delete count (bit 7: continue in the
  // row named after the string), add count (bit 7: outside plain text the
  // add count, string and continue flag come from the next entry), and the
  // little-endian offset of the string in replacement_bytes.
  const uint8_t* replacements;
  const uint8_t* replacement_bytes;
  const uint8_t* fast_stop;  // 256 flags, nonzero where the fast skip ends; or null
};

// Stops at '&', '<', '>' and at every letter or mark (any script, Common
// included) and U+309B, U+309C, U+30A0; kScanIllegal at malformed UTF-8.
extern const Utf8StateMachine kLetterScanTable;
// Stops at characters not valid for interchange (and encoded surrogates);
// kScanIllegal at malformed, overlong, out-of-range or cut sequences.
extern const Utf8StateMachine kValidUtf8Table;
// Rewrites each letter with a simple lower-case mapping into that letter,
// and U+0130 into U+0069.
extern const Utf8StateMachine kLowerCaseTable;
// Property over 16-bit entries: the script code of a character.
extern const Utf8StateMachine kScriptTable;

// Runs `table` over text until it stops; *consumed is the bytes passed.
int Utf8Scan(const Utf8StateMachine& table, const char* text, int length, int* consumed);
// Utf8Scan after skipping 8-byte blocks of ASCII that the table passes.
int Utf8ScanFastAscii(const Utf8StateMachine& table, const char* text, int length,
                      int* consumed);

// The bytes that Utf8Scan(kValidUtf8Table, ...) passes: the leading whole
// characters valid for interchange. Printable ASCII is taken sixteen bytes
// at a time and known characters looked up.
int Utf8ValidPrefixLength(const char* text, int length);

// Property value of the character at *cursor; advances past it. A stray
// continuation byte, a byte F8..FF or a cut character has value 0, size 1.
int Utf8Property(const Utf8StateMachine& table, const unsigned char** cursor, int* remaining);
// Whether the whole character at `text` has a nonzero property.
bool Utf8HasProperty(const Utf8StateMachine& table, const unsigned char* text);
// The same over tables whose rows for three- and four-byte characters are
// 16 rows long, the second byte naming a row within them.
int Utf8PropertyWide(const Utf8StateMachine& table, const unsigned char** cursor,
                     int* remaining);
bool Utf8HasPropertyWide(const Utf8StateMachine& table, const unsigned char* text);
// The same over 16-bit entries, the value being the final entry's low byte.
int Utf8Property16(const Utf8StateMachine& table, const unsigned char** cursor, int* remaining);
bool Utf8HasProperty16(const Utf8StateMachine& table, const unsigned char* text);
// The values of every two-byte (lead C0..DF, into two[2048]) and three-byte
// (lead E0..EF, into three[65536]) character of a 16-bit property table,
// indexed by the low bits of the lead and continuation bytes (5 or 4, 6, 6),
// as Utf8Property16 reads them.
void Utf8MultiByteValues16(const Utf8StateMachine& table, uint8_t* two, uint8_t* three);
// Sets the bits, indexed the same way, of the characters at which Utf8Scan
// of a space then that character stops (kScanStop), having passed just the
// space; leaves the others as they are.
void Utf8MultiByteStopsAfterSpace(const Utf8StateMachine& table, uint64_t* two, uint64_t* three);

// The lower-case table's rewrites of characters of the same length, as its
// walk from the initial row back to it gives them: for every two-byte
// character (indexed as above) its output bytes, first in the low byte, or
// 0 where the walk does not give two bytes back at the initial row; and the
// bits of the three-byte characters that it copies unchanged. Returns
// whether a character rewritten so would be rewritten into itself again,
// and ASCII is A..Z lowered and the rest copied (else the rewrites must not
// be applied ahead of the table).
bool Utf8LowerCaseSameLength(uint16_t* two, uint64_t* three_copied);

// Copies input to output, rewriting characters by `table`, and records the
// edits in `map` (optional) with the output as the edited side.
int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length,
                char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                int* bytes_filled, int* chars_changed, OffsetEditMap* map);
int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length,
                char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                int* bytes_filled, int* chars_changed);
int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length,
                char* output, int output_capacity, int* bytes_consumed, int* bytes_filled,
                int* chars_changed);
// The same over 16-bit entries.
int Utf8Replace16(const Utf8StateMachine& table, const char* input, int input_length,
                  char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                  int* bytes_filled, int* chars_changed, OffsetEditMap* map);
int Utf8Replace16(const Utf8StateMachine& table, const char* input, int input_length,
                  char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                  int* bytes_filled, int* chars_changed);
int Utf8Replace16(const Utf8StateMachine& table, const char* input, int input_length,
                  char* output, int output_capacity, int* bytes_consumed, int* bytes_filled,
                  int* chars_changed);

// Decodes one strictly valid UTF-8 character at text (length bytes left).
// Returns its byte length, 0 when malformed or cut; *surrogate is set for
// an encoded surrogate (which is decoded, with its length returned).
int DecodeStrictUtf8(const unsigned char* text, int length, uint32_t* cp, bool* surrogate);

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_UTF8_TABLES_H_

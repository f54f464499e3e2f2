#ifndef LANGID_LEXOR_3_UTF8_TABLES_H_
#define LANGID_LEXOR_3_UTF8_TABLES_H_

#include <cstdint>

namespace ostrel_lang_id {

class OffsetEditMap;

// Result codes of scans and replacements.
enum Utf8ScanCode {
  kScanOutputFull = 239,  // the output cannot take the rest of the input
  kScanIllegal = 240,     // malformed UTF-8, or input ended inside a character
  kScanEnd = 241,         // input consumed, ending at a character boundary
  kScanStop = 242,        // the table stops at this character
  kScanResume = 253,
};

// The four character tables of the text layer, all by Unicode 6.3. Each one
// classifies characters straight from their UTF-8 form.
struct Utf8StateMachine {
  enum class Kind { kLetterScan, kValidUtf8, kLowerCase, kScript };
  Kind kind;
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
// Property: the script code of a character.
extern const Utf8StateMachine kScriptTable;

// Runs `table` over text until it stops; *consumed is the bytes passed.
int Utf8Scan(const Utf8StateMachine& table, const char* text, int length, int* consumed);
// Utf8Scan after skipping 8-byte blocks of ASCII.
int Utf8ScanFastAscii(const Utf8StateMachine& table, const char* text, int length,
                      int* consumed);

// Property value of the character at *cursor; advances past it. A stray
// continuation byte, a byte F8..FF or a cut character has value 0, size 1.
int Utf8Property16(const Utf8StateMachine& table, const unsigned char** cursor, int* remaining);
// Whether the whole character at `text` has a nonzero property.
bool Utf8HasProperty16(const Utf8StateMachine& table, const unsigned char* text);

// Copies input to output, rewriting characters by `table`, and records the
// edits in `map` (optional) with the output as the edited side.
int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length,
                char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                int* bytes_filled, int* chars_changed, OffsetEditMap* map);

// Code-point forms of the same classifications.
int ScriptCodeOfCodePoint(uint32_t cp);
bool IsLetterOrMark(uint32_t cp);
bool IsInterchangeValid(uint32_t cp);
uint32_t ToLowerCase(uint32_t cp);

// Decodes one strictly valid UTF-8 character at text (length bytes left).
// Returns its byte length, 0 when malformed or cut; *surrogate is set for
// an encoded surrogate (which is decoded, with its length returned).
int DecodeStrictUtf8(const unsigned char* text, int length, uint32_t* cp, bool* surrogate);

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_UTF8_TABLES_H_

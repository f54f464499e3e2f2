#ifndef LANGID_LEXOR_3_SCRIPT_SPAN_H_
#define LANGID_LEXOR_3_SCRIPT_SPAN_H_

#include <cstdint>
#include <memory>

#include "langid/lexor_3/offset_edit_map.h"

namespace ostrel_lang_id {

struct MultiByteScripts;

// Script codes of the text layer. Han, Hiragana, Katakana and Hangul share
// kScriptHani; kScriptHangul is only produced by the script feature.
enum ScriptCode : int {
  kScriptNone = 0,
  kScriptLatin = 1,
  kScriptGreek = 2,
  kScriptCyrillic = 3,
  kScriptArmenian = 4,
  kScriptHebrew = 5,
  kScriptArabic = 6,
  kScriptDevanagari = 9,
  kScriptBengali = 10,
  kScriptGurmukhi = 11,
  kScriptGujarati = 12,
  kScriptTamil = 14,
  kScriptTelugu = 15,
  kScriptKannada = 16,
  kScriptMalayalam = 17,
  kScriptSinhala = 18,
  kScriptThai = 19,
  kScriptLao = 20,
  kScriptMyanmar = 22,
  kScriptGeorgian = 23,
  kScriptHani = 24,
  kScriptEthiopic = 25,
  kScriptKhmer = 30,
  kScriptInherited = 40,
  kNumScriptCodes = 102,
  kScriptHangul = 102,
};

inline constexpr int kScriptBufferSize = 40960;
inline constexpr int kLowerBufferSize = 40960 * 3 / 2;
inline constexpr int kMaxSpanBytes = kScriptBufferSize - 32;
inline constexpr int kSoftSpanLimit = kMaxSpanBytes - 32;

// One run of one script. The text (owned by the scanner, overwritten by its
// next call) is a space, then each word followed by one space; text_bytes
// excludes the three spaces and the NUL that follow.
struct ScriptSpan {
  char* text = nullptr;
  int text_bytes = 0;
  int offset = 0;
  int script = 0;
  bool truncated = false;
};

// Bytes per character by lead byte (a stray continuation byte counts 1).
inline int Utf8LeadLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Cuts text into script spans of letters only, or (any-text mode) into
// spans of all text with whitespace collapsed.
class ScriptSpanScanner {
 public:
  ScriptSpanScanner(const char* text, int length, bool plain_text);
  ScriptSpanScanner(const char* text, int length, bool plain_text, bool any_text,
                    bool any_script);
  ScriptSpanScanner(const ScriptSpanScanner&) = delete;
  ScriptSpanScanner& operator=(const ScriptSpanScanner&) = delete;
  ~ScriptSpanScanner();

  bool NextSpan(ScriptSpan* span);
  bool NextSpanLowered(ScriptSpan* span);
  void LowerSpan(ScriptSpan* span);
  // Offset in the last lowered span's text back to a byte offset of the input.
  int MapToInputOffset(int offset);
  // Whether spans record the edits that MapToInputOffset needs (by default
  // they do); a caller that never maps offsets saves that work.
  void set_map_offsets(bool map_offsets) { map_offsets_ = map_offsets; }

  int SkipToLetter(const char* text, int length, int* script);
  bool NextTextSpan(ScriptSpan* span);

 private:
  bool IsSpecial(unsigned char c) const;
  // NextSpan in letters mode; with kLower, see NextSpanLowered.
  template <bool kLower>
  bool NextLetterSpan(ScriptSpan* span, bool* all_lowered);
  // Passes the gap from `take` up to the next letter (spaces, punctuation,
  // digits, character references that decode to no letter, tags), recording
  // it as deleted. Returns where the gap ends; `*script` becomes the script
  // of the letter found there, or 0 once a character of no script has been
  // passed, and is left as it was when the gap runs to the end of the input
  // at once. A reference is decoded into `scratch`, which must have room
  // for one character.
  int PassGap(int take, char* scratch, int* script);
  void MapCopy(int bytes) {
    if (map_offsets_) to_source_.Copy(bytes);
  }
  void MapInsert(int bytes) {
    if (map_offsets_) to_source_.Insert(bytes);
  }
  void MapDelete(int bytes) {
    if (map_offsets_) to_source_.Delete(bytes);
  }

  const char* start_;
  const char* next_;
  int remaining_;
  bool plain_text_;
  std::unique_ptr<char[]> script_buffer_;
  std::unique_ptr<char[]> lower_buffer_;
  bool letters_only_;
  bool one_script_only_;
  int tag_exit_state_;
  const MultiByteScripts* scripts_;
  bool map_offsets_ = true;
  OffsetEditMap to_source_;
  OffsetEditMap to_mixed_case_;
};

// Bytes to skip for the tag at text ('<'); see the tag state machine.
int SkipTag(const char* text, int length, int exit_state);
// Leading bytes that form complete characters valid for interchange.
int ValidUtf8PrefixLength(const char* text, int length);
// Drops chunks that are mostly spaces or mostly predictable, in place.
int SqueezeRepeats(char* text, int length, int chunk_size);
// The bytes that the letter scan passes (Utf8Scan over kLetterScanTable).
int CountLeadingNonLetters(const char* text, int length);
int ScriptOfCharacter(const char* text);
// Up to 8 characters of text with HTML specials escaped, into out (32 bytes).
const char* EscapeForHtml(const char* text, int length, char out[32]);
// Removes a character cut at the end and continuation bytes at the start.
void TrimToWholeCharacters(const char** text, int* length);

// A text reference that yields code points.
class Utf8TextView {
 public:
  class Iterator {
   public:
    explicit Iterator(const char* p) : p_(p) {}
    uint32_t operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return p_ == other.p_; }
    const char* pointer() const { return p_; }

   private:
    const char* p_;
  };

  Utf8TextView() = default;
  Utf8TextView(const Utf8TextView&) = delete;
  Utf8TextView& operator=(const Utf8TextView&) = delete;
  ~Utf8TextView();

  void PointTo(const char* data, int length);
  Iterator begin() const { return Iterator(data_); }
  Iterator end() const { return Iterator(data_ + size_); }
  int size() const { return size_; }

 private:
  const char* data_ = nullptr;
  int size_ = 0;
  int capacity_ = 0;
  bool owned_ = true;
};

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_SCRIPT_SPAN_H_

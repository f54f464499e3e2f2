#include "langid/lexor_3/script_span.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "langid/lexor_3/char_refs.h"
#include "langid/lexor_3/utf8_tables.h"

namespace ostrel_lang_id {

namespace {

bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

bool IsAsciiAlpha(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Script of a one-byte character: the initial row's entry.
int AsciiScript(unsigned char c) {
  return static_cast<const uint16_t*>(kScriptTable.states)[kScriptTable.initial_state + c] & 0xFF;
}

int SlowScriptAt(const unsigned char* p, int length) {
  int left = std::min(length, Utf8LeadLength(p[0]));
  return Utf8Property16(kScriptTable, &p, &left);
}

}  // namespace

// The script table's value for every two-byte (lead C0..DF) and three-byte
// (lead E0..EF) character, indexed by the low bits of its lead and
// continuation bytes, and whether the letter scan stops at it after a
// space: read once from the tables, so that a scan looks a character up
// instead of walking the tables byte by byte.
struct MultiByteScripts {
  uint8_t two[1 << 11];
  uint8_t three[1 << 16];
  uint64_t two_stops[(1 << 11) / 64];
  uint64_t three_stops[(1 << 16) / 64];
  // Whether every ASCII letter, and nothing else of ASCII, is Latin.
  bool ascii_letters_latin;
  // The lower-case table's rewrites of the same length (see
  // Utf8LowerCaseSameLength), and whether they may be applied while spans
  // are copied, ahead of the table.
  // ASCII that the letter scan passes (coming back to its initial row) and
  // at which it stops.
  bool ascii_passes[0x80];
  bool ascii_stops[0x80];
  uint16_t two_lowered[1 << 11];
  uint64_t three_unchanged[(1 << 16) / 64];
  bool lower_while_copying;
};

namespace {

bool TestBit(const uint64_t* bits, uint32_t i) { return (bits[i / 64] >> (i % 64)) & 1; }

const MultiByteScripts* BuildMultiByteScripts() {
  auto* scripts = new MultiByteScripts{};
  Utf8MultiByteValues16(kScriptTable, scripts->two, scripts->three);
  Utf8MultiByteStopsAfterSpace(kLetterScanTable, scripts->two_stops, scripts->three_stops);
  const uint8_t* const letter_scan = static_cast<const uint8_t*>(kLetterScanTable.states);
  for (int b = 0; b < 0x80; ++b) {
    const uint8_t e = letter_scan[kLetterScanTable.initial_state + b];
    scripts->ascii_passes[b] = e == 0;
    scripts->ascii_stops[b] = e >= kScanIllegal && e != kScanResume;
  }
  scripts->lower_while_copying =
      Utf8LowerCaseSameLength(scripts->two_lowered, scripts->three_unchanged);
  scripts->ascii_letters_latin = true;
  for (int b = 0; b < 0x80; ++b) {
    if ((AsciiScript(static_cast<unsigned char>(b)) == kScriptLatin) !=
        IsAsciiAlpha(static_cast<char>(b)))
      scripts->ascii_letters_latin = false;
  }
  return scripts;
}

// Out of line: the guard of the one-time build is checked once a scanner.
[[gnu::noinline]] const MultiByteScripts& TheMultiByteScripts() {
  static const MultiByteScripts* const scripts = BuildMultiByteScripts();
  return *scripts;
}

// Script of the character at text, no more than `length` bytes read; the
// same value as the table walk.
inline int ScriptAt(const MultiByteScripts& scripts, const char* text, int length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return AsciiScript(b0);
  if (b0 >= 0xC0 && b0 < 0xE0) {
    if (length >= 2 && IsCont(p[1])) return scripts.two[((b0 & 0x1F) << 6) | (p[1] & 0x3F)];
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    if (length >= 3 && IsCont(p[1]) && IsCont(p[2]))
      return scripts.three[((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)];
  }
  return SlowScriptAt(p, length);
}

// Bytes of the whole character at t (length bytes left) if it is of
// `script` (ASCII, two or three bytes); 0 otherwise.
inline int LetterOfScript(const MultiByteScripts& scripts, const unsigned char* t, int length,
                          int script) {
  const unsigned char b0 = t[0];
  if (b0 < 0x80) return AsciiScript(b0) == script ? 1 : 0;
  if (b0 >= 0xC0 && b0 < 0xE0) {
    return length >= 2 && IsCont(t[1]) &&
                   scripts.two[((b0 & 0x1F) << 6) | (t[1] & 0x3F)] == script
               ? 2
               : 0;
  }
  if (b0 >= 0xE0 && b0 < 0xF0) {
    return length >= 3 && IsCont(t[1]) && IsCont(t[2]) &&
                   scripts.three[((b0 & 0x0F) << 12) | ((t[1] & 0x3F) << 6) | (t[2] & 0x3F)] ==
                       script
               ? 3
               : 0;
  }
  return 0;
}

// Whether the letter scan, at a space before the character at t (whole,
// of two or three bytes or ASCII), stops at that character.
inline bool LetterScanStopsAfterSpace(const MultiByteScripts& scripts, const unsigned char* t) {
  const unsigned char b0 = t[0];
  if (b0 < 0x80) return IsAsciiAlpha(static_cast<char>(b0));
  if (b0 < 0xE0) return TestBit(scripts.two_stops, ((b0 & 0x1F) << 6) | (t[1] & 0x3F));
  return TestBit(scripts.three_stops, ((b0 & 0x0F) << 12) | ((t[1] & 0x3F) << 6) | (t[2] & 0x3F));
}

// The bytes that the letter scan passes at text (length bytes): ASCII and
// the whole characters at which it stops are looked up, the scan taking
// any other character from there (between characters it takes each alike).
int PassNonLetters(const MultiByteScripts& scripts, const char* text, int length) {
  const unsigned char* const t = reinterpret_cast<const unsigned char*>(text);
  int p = 0;
  while (p < length) {
    const unsigned char b = t[p];
    if (b < 0x80) {
      if (scripts.ascii_passes[b]) {
        ++p;
        continue;
      }
      if (scripts.ascii_stops[b]) return p;
      break;
    }
    if (b >= 0xC0 && b < 0xE0) {
      if (p + 1 < length && IsCont(t[p + 1]) &&
          TestBit(scripts.two_stops, ((b & 0x1F) << 6) | (t[p + 1] & 0x3F)))
        return p;
    } else if (b >= 0xE0 && b < 0xF0) {
      if (p + 2 < length && IsCont(t[p + 1]) && IsCont(t[p + 2]) &&
          TestBit(scripts.three_stops,
                  ((b & 0x0F) << 12) | ((t[p + 1] & 0x3F) << 6) | (t[p + 2] & 0x3F)))
        return p;
    }
    break;
  }
  if (p >= length) return length;
  int consumed;
  Utf8Scan(kLetterScanTable, text + p, length - p, &consumed);
  return p + consumed;
}

// The lower-case table over the one character of n bytes at text, from its
// initial row (where every character starts): in place where it gives as
// many bytes, and the same again for those, so that lowering the text
// after gives the same; false, leaving it, otherwise.
[[gnu::noinline]] bool LowerOtherCharacterInPlace(char* text, int n, bool plain_text) {
  char lowered[16];
  char again[16];
  int consumed, filled, changed;
  if (Utf8Replace(kLowerCaseTable, text, n, lowered, sizeof(lowered), plain_text, &consumed,
                  &filled, &changed) != kScanEnd ||
      consumed != n || filled != n)
    return false;
  if (Utf8Replace(kLowerCaseTable, lowered, n, again, sizeof(again), plain_text, &consumed,
                  &filled, &changed) != kScanEnd ||
      consumed != n || filled != n || std::memcmp(lowered, again, n) != 0)
    return false;
  std::memcpy(text, lowered, n);
  return true;
}

// Lowers the whole character of n bytes at p in place as the lower-case
// table does, where it rewrites it into as many bytes; false, leaving it
// as it is, otherwise. Known characters are looked up.
inline bool LowerCharacterInPlace(const MultiByteScripts& scripts, char* text, int n,
                                  bool plain_text) {
  unsigned char* const p = reinterpret_cast<unsigned char*>(text);
  if (n == 1) {
    if (p[0] >= 0x80) return LowerOtherCharacterInPlace(text, n, plain_text);
    if (p[0] >= 'A' && p[0] <= 'Z') p[0] += 0x20;
    return true;
  }
  if (n == 2 && p[0] >= 0xC0 && p[0] < 0xE0 && IsCont(p[1])) {
    const uint16_t v = scripts.two_lowered[((p[0] & 0x1F) << 6) | (p[1] & 0x3F)];
    if (v != 0) {
      p[0] = static_cast<unsigned char>(v);
      p[1] = static_cast<unsigned char>(v >> 8);
      return true;
    }
  } else if (n == 3 && p[0] >= 0xE0 && p[0] < 0xF0 && IsCont(p[1]) && IsCont(p[2]) &&
             TestBit(scripts.three_unchanged,
                     ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F))) {
    return true;
  }
  return LowerOtherCharacterInPlace(text, n, plain_text);
}

// Copies the run of whole characters of `script` (not 0) that starts text,
// within `length` bytes, to out, taking each character that starts before
// `room` bytes are out; returns the bytes copied. With `space_room` above
// 0, a single space between two words of the script, that the scan would
// pass as a gap, is taken too while fewer than space_room bytes are out.
// ('&', '<' and '>' have no script, so the run holds none of them.) With
// kLower, the characters that the lower-case table rewrites into as many
// bytes are copied lowered, and *all_lowered is cleared if any other is
// copied.
template <bool kLower>
int CopyLettersOfScript(const MultiByteScripts& scripts, const char* text, int length, int room,
                        int space_room, int script, bool plain_text, char* out,
                        bool* all_lowered) {
  const unsigned char* const t = reinterpret_cast<const unsigned char*>(text);
  int n = 0;
  bool after_letter = false;
  const bool blocks = script == kScriptLatin && scripts.ascii_letters_latin;
  while (n < length && n < room) {
#if defined(__SSE2__)
    // Sixteen bytes of ASCII letters and single spaces between them at once.
    if (blocks && n + 16 < length && n + 16 <= space_room) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + n));
      const __m128i from_a =
          _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
      const __m128i alpha = _mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a);
      const uint32_t letters = static_cast<uint32_t>(_mm_movemask_epi8(alpha));
      const uint32_t spaces =
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
      const uint32_t before = (letters << 1) | (after_letter ? 1u : 0u);
      const uint32_t after =
          (letters >> 1) | (IsAsciiAlpha(static_cast<char>(t[n + 16])) ? 0x8000u : 0u);
      // The bytes before the first that is neither a letter nor a space
      // between letters are taken (the others are written again after).
      const uint32_t bad = (~(letters | spaces) | (spaces & ~(before & after))) & 0xFFFF;
      const int k = bad ? __builtin_ctz(bad) : 16;
      if (k > 0) {
        // Letters have bit 0x20 set when lowered; spaces have it already.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n),
                         kLower ? _mm_or_si128(bytes, _mm_and_si128(alpha, _mm_set1_epi8(0x20)))
                                : bytes);
        n += k;
        after_letter = t[n - 1] != ' ';
        if (k == 16) continue;
      }
    }
#endif
    if (t[n] == ' ') {
      if (!after_letter || n >= space_room || n + 1 >= length ||
          LetterOfScript(scripts, t + n + 1, length - n - 1, script) == 0 ||
          !LetterScanStopsAfterSpace(scripts, t + n + 1))
        break;
      out[n++] = ' ';
      after_letter = false;
      continue;
    }
    const int size = LetterOfScript(scripts, t + n, length - n, script);
    if (size == 0) break;
    out[n] = static_cast<char>(t[n]);
    if (size > 1) {
      out[n + 1] = static_cast<char>(t[n + 1]);
      if (size > 2) out[n + 2] = static_cast<char>(t[n + 2]);
    }
    if constexpr (kLower) {
      if (!LowerCharacterInPlace(scripts, out + n, size, plain_text)) *all_lowered = false;
    }
    n += size;
    after_letter = true;
    // More letters of two bytes, or of three, as long as they come (n below
    // `limit` leaves room for the character's bytes and starts it before
    // `room`).
    if (size == 2) {
      const int limit = std::min(length - 1, room);
      while (n < limit) {
        const uint32_t b0 = t[n] - 0xC0u;
        const uint32_t b1 = t[n + 1] ^ 0x80u;
        if (b0 >= 0x20 || b1 >= 0x40) break;
        const uint32_t i = (b0 << 6) | b1;
        if (scripts.two[i] != script) break;
        const uint16_t lowered = kLower ? scripts.two_lowered[i] : 0;
        if (lowered != 0) {
          out[n] = static_cast<char>(lowered);
          out[n + 1] = static_cast<char>(lowered >> 8);
        } else {
          out[n] = static_cast<char>(t[n]);
          out[n + 1] = static_cast<char>(t[n + 1]);
          if constexpr (kLower) {
            if (!LowerOtherCharacterInPlace(out + n, 2, plain_text)) *all_lowered = false;
          }
        }
        n += 2;
      }
    } else if (size == 3) {
      const int limit = std::min(length - 2, room);
      while (n < limit) {
        const uint32_t b0 = t[n] - 0xE0u;
        const uint32_t b1 = t[n + 1] ^ 0x80u;
        const uint32_t b2 = t[n + 2] ^ 0x80u;
        if (b0 >= 0x10 || b1 >= 0x40 || b2 >= 0x40) break;
        const uint32_t i = (b0 << 12) | (b1 << 6) | b2;
        if (scripts.three[i] != script) break;
        out[n] = static_cast<char>(t[n]);
        out[n + 1] = static_cast<char>(t[n + 1]);
        out[n + 2] = static_cast<char>(t[n + 2]);
        if constexpr (kLower) {
          if (!TestBit(scripts.three_unchanged, i) &&
              !LowerOtherCharacterInPlace(out + n, 3, plain_text))
            *all_lowered = false;
        }
        n += 3;
      }
    }
  }
  return n;
}

// Tag state machine: 19 byte classes, 40 states.
enum TagClass {
  kLt, kGt, kBang, kDash, kDq, kAp, kSlash, kS, kC, kR, kI, kP, kT, kY, kL, kE, kNl, kOther,
  kLetterLike, kNumTagClasses
};

constexpr int TagClassOf(unsigned char b) {
  switch (b) {
    case '<': return kLt;
    case '>': return kGt;
    case '!': return kBang;
    case '-': return kDash;
    case '"': return kDq;
    case '\'': return kAp;
    case '/': return kSlash;
    case 0x0A: case 0x0D: return kNl;
    default: break;
  }
  switch (b | 0x20) {
    case 's': return kS;
    case 'c': return kC;
    case 'r': return kR;
    case 'i': return kI;
    case 'p': return kP;
    case 't': return kT;
    case 'y': return kY;
    case 'l': return kL;
    case 'e': return kE;
    default: break;
  }
  if (b == '&' || b == '@' || b == '`' || b >= 0xC0) return kLetterLike;
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return kLetterLike;
  return kOther;
}

struct TagTables {
  unsigned char char_class[256];
  unsigned char state[40][kNumTagClasses];
};

constexpr TagTables BuildTagTables() {
  TagTables t{};
  for (int b = 0; b < 256; ++b) t.char_class[b] = static_cast<unsigned char>(TagClassOf(b));
  auto fill = [&t](int s, int otherwise) {
    for (int c = 0; c < kNumTagClasses; ++c) t.state[s][c] = static_cast<unsigned char>(otherwise);
  };
  auto outside = [&t, &fill](int s) {
    fill(s, 0);
    t.state[s][kLt] = 3;
    for (int c : {kGt, kBang, kDash, kDq, kAp, kSlash, kNl, kOther}) t.state[s][c] = 2;
  };
  auto in_tag = [&t, &fill](int s) {
    fill(s, 9);
    t.state[s][kLt] = 1;
    t.state[s][kGt] = 2;
    t.state[s][kDq] = 10;
    t.state[s][kAp] = 11;
  };
  outside(0);
  fill(1, 1);
  outside(2);
  in_tag(3);
  t.state[3][kBang] = 4;
  t.state[3][kS] = 13;
  in_tag(4);
  t.state[4][kDash] = 5;
  in_tag(5);
  t.state[5][kDash] = 6;
  fill(6, 6);
  t.state[6][kDash] = 7;
  fill(7, 6);
  t.state[7][kDash] = 8;
  fill(8, 6);
  t.state[8][kGt] = 2;
  t.state[8][kDash] = 8;
  in_tag(9);
  fill(10, 10);
  t.state[10][kDq] = 9;
  t.state[10][kNl] = 12;
  fill(11, 11);
  t.state[11][kAp] = 9;
  t.state[11][kNl] = 12;
  fill(12, 12);
  t.state[12][kLt] = 1;
  t.state[12][kGt] = 2;
  in_tag(13);
  t.state[13][kC] = 14;
  t.state[13][kT] = 28;
  const int script_letters[] = {kR, kI, kP, kT};
  for (int i = 0; i < 4; ++i) {
    in_tag(14 + i);
    t.state[14 + i][script_letters[i]] = static_cast<unsigned char>(15 + i);
  }
  in_tag(18);
  for (int c : {kGt, kNl, kOther}) t.state[18][c] = 19;
  fill(19, 19);
  t.state[19][kLt] = 20;
  fill(20, 19);
  t.state[20][kSlash] = 21;
  fill(21, 19);
  t.state[21][kS] = 22;
  t.state[21][kNl] = 21;
  t.state[21][kOther] = 21;
  const int script_tail[] = {kC, kR, kI, kP, kT};
  for (int i = 0; i < 5; ++i) {
    fill(22 + i, 19);
    t.state[22 + i][script_tail[i]] = static_cast<unsigned char>(23 + i);
  }
  fill(27, 19);
  t.state[27][kGt] = 2;
  const int style_letters[] = {kY, kL, kE};
  for (int i = 0; i < 3; ++i) {
    in_tag(28 + i);
    t.state[28 + i][style_letters[i]] = static_cast<unsigned char>(29 + i);
  }
  in_tag(31);
  for (int c : {kGt, kNl, kOther}) t.state[31][c] = 32;
  fill(32, 32);
  t.state[32][kLt] = 33;
  fill(33, 32);
  t.state[33][kSlash] = 34;
  fill(34, 32);
  t.state[34][kS] = 35;
  t.state[34][kNl] = 34;
  t.state[34][kOther] = 34;
  const int style_tail[] = {kT, kY, kL, kE};
  for (int i = 0; i < 4; ++i) {
    fill(35 + i, 32);
    t.state[35 + i][style_tail[i]] = static_cast<unsigned char>(36 + i);
  }
  fill(39, 32);
  t.state[39][kGt] = 2;
  return t;
}

constexpr TagTables kTagTables = BuildTagTables();

}  // namespace

int SkipTag(const char* text, int length, int exit_state) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  int state = 0;
  for (int i = 0; i < length; ++i) {
    state = kTagTables.state[state][kTagTables.char_class[t[i]]];
    if (state <= exit_state) {
      if (state != 1) return i;
      for (int j = i; j >= 2; --j) {
        if (t[j - 1] == '<') return j;
      }
      return 1;
    }
  }
  return length;
}

int ValidUtf8PrefixLength(const char* text, int length) {
  return Utf8ValidPrefixLength(text, length);
}

int CountLeadingNonLetters(const char* text, int length) {
  return length <= 0 ? 0 : PassNonLetters(TheMultiByteScripts(), text, length);
}

int ScriptOfCharacter(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int left = Utf8LeadLength(p[0]);
  return Utf8Property16(kScriptTable, &p, &left);
}

namespace {

// The buffers of the last scanner that ended on this thread, handed to the
// next one, so that a scanner made for each call allocates nothing.
struct SpareSpanBuffers {
  std::unique_ptr<char[]> script;
  std::unique_ptr<char[]> lower;
};

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] SpareSpanBuffers& ThreadSpareBuffers() {
  thread_local SpareSpanBuffers spare;
  return spare;
}

std::unique_ptr<char[]> TakeBuffer(std::unique_ptr<char[]>* spare, int size) {
  if (*spare) return std::move(*spare);
  return std::unique_ptr<char[]>(new char[size]);
}

}  // namespace

ScriptSpanScanner::ScriptSpanScanner(const char* text, int length, bool plain_text)
    : ScriptSpanScanner(text, length, plain_text, false, false) {}

ScriptSpanScanner::ScriptSpanScanner(const char* text, int length, bool plain_text,
                                     bool any_text, bool any_script)
    : start_(text),
      next_(text),
      remaining_(std::max(length, 0)),
      plain_text_(plain_text),
      script_buffer_(TakeBuffer(&ThreadSpareBuffers().script, kScriptBufferSize)),
      lower_buffer_(TakeBuffer(&ThreadSpareBuffers().lower, kLowerBufferSize)),
      letters_only_(!any_text),
      one_script_only_(!any_script),
      tag_exit_state_(any_text ? 2 : 1),
      scripts_(&TheMultiByteScripts()) {}

ScriptSpanScanner::~ScriptSpanScanner() {
  SpareSpanBuffers& spare = ThreadSpareBuffers();
  if (!spare.script) spare.script = std::move(script_buffer_);
  if (!spare.lower) spare.lower = std::move(lower_buffer_);
}

bool ScriptSpanScanner::IsSpecial(unsigned char c) const {
  return !plain_text_ && (c == '&' || c == '<' || c == '>');
}

int ScriptSpanScanner::SkipToLetter(const char* text, int length, int* script) {
  *script = 0;
  if (length <= 0) return 0;
  int pos = 0;
  for (;;) {
    const int n = PassNonLetters(*scripts_, text + pos, length - pos);
    int at = pos + n;
    if (at >= length) return length;
    unsigned char c = static_cast<unsigned char>(text[at]);
    int step;
    if (!IsSpecial(c)) {
      int s = ScriptAt(*scripts_, text + at, length - at);
      if (s != 0) {
        *script = s;
        return at;
      }
      step = std::min(Utf8LeadLength(c), length - at);
    } else if (c == '&') {
      char scratch[4];
      int consumed;
      int produced = DecodeCharacterReference(text + at, length - at, scratch, &consumed);
      if (produced > 0) {
        int s = ScriptAt(*scripts_, scratch, produced);
        if (s != 0) {
          *script = s;
          return at;
        }
      }
      step = consumed;
    } else if (c == '>') {
      step = 1;
    } else {
      step = SkipTag(text + at, length - at, tag_exit_state_);
    }
    pos = at + step;
    if (pos >= length) return pos;
  }
}

bool ScriptSpanScanner::NextSpan(ScriptSpan* span) {
  if (!letters_only_) return NextTextSpan(span);
  return NextLetterSpan<false>(span, nullptr);
}

inline int ScriptSpanScanner::PassGap(int take, char* scratch, int* script) {
  int sc = *script;
  while (take < remaining_) {
    int n;
    if (next_[take] == ' ' && take + 1 < remaining_ && IsAsciiAlpha(next_[take + 1])) {
      n = 1;  // what the letter scan passes before a letter
    } else {
      n = PassNonLetters(*scripts_, next_ + take, remaining_ - take);
    }
    MapDelete(n);
    take += n;
    if (take >= remaining_) break;
    const unsigned char c = static_cast<unsigned char>(next_[take]);
    if (!IsSpecial(c)) {
      const int len = std::min(Utf8LeadLength(c), remaining_ - take);
      sc = ScriptAt(*scripts_, next_ + take, len);
      if (sc != 0) break;
      MapDelete(len);
      take += len;
    } else if (c == '&') {
      int consumed;
      int produced = DecodeCharacterReference(next_ + take, remaining_ - take, scratch, &consumed);
      sc = produced > 0 ? ScriptAt(*scripts_, scratch, produced) : 0;
      if (sc != 0) break;
      MapDelete(consumed);
      take += consumed;
    } else if (c == '>') {
      MapDelete(1);
      take += 1;
    } else {
      const int tag = SkipTag(next_ + take, remaining_ - take, tag_exit_state_);
      MapDelete(tag);
      take += tag;
    }
    sc = 0;
  }
  *script = sc;
  return take;
}

template <bool kLower>
bool ScriptSpanScanner::NextLetterSpan(ScriptSpan* span, bool* all_lowered) {
  char* buf = script_buffer_.get();
  span->text = buf;
  span->text_bytes = 0;
  span->offset = static_cast<int>(next_ - start_);
  span->script = 0;
  span->truncated = false;
  const int soft_limit = (remaining_ >= kMaxSpanBytes && remaining_ < 2 * kMaxSpanBytes)
                             ? remaining_ / 2
                             : kSoftSpanLimit;
  buf[0] = ' ';
  buf[1] = '\0';
  if (map_offsets_) to_source_.Clear();
  MapDelete(span->offset);

  int first_script;
  int skip = SkipToLetter(next_, remaining_, &first_script);
  next_ += skip;
  remaining_ -= skip;
  if (skip == 1) {
    MapCopy(1);
  } else {
    MapDelete(skip);
    MapInsert(1);
  }
  if (remaining_ <= 0) {
    if (map_offsets_) to_source_.Finish();
    return false;
  }

  span->script = first_script;
  int put = 1;
  int take = 0;
  int sc = 0;
  while (take < remaining_) {
    // Letters of one word; runs of copied bytes go to the map at once.
    int copied = 0;
    while (take < remaining_) {
      // Letters of the span's script are copied as they are.
      if (span->script != 0) {
        // Spaces between words are taken along where no offsets are mapped
        // (the gap's edits would be recorded otherwise).
        const int run = CopyLettersOfScript<kLower>(
            *scripts_, next_ + take, remaining_ - take, kMaxSpanBytes - put,
            map_offsets_ ? 0 : soft_limit - put - 1, span->script, plain_text_, buf + put,
            all_lowered);
        if (run > 0) {
          sc = span->script;
          put += run;
          copied += run;
          take += run;
          if (put >= kMaxSpanBytes) {
            span->truncated = true;
            break;
          }
          continue;
        }
      }
      const unsigned char c = static_cast<unsigned char>(next_[take]);
      int consumed;
      int produced;
      if (!IsSpecial(c)) {
        consumed = produced = std::min(Utf8LeadLength(c), remaining_ - take);
        if (consumed == 1) {
          buf[put] = static_cast<char>(c);
        } else {
          std::memcpy(buf + put, next_ + take, consumed);
        }
        sc = ScriptAt(*scripts_, next_ + take, consumed);
      } else if (c == '&') {
        produced = DecodeCharacterReference(next_ + take, remaining_ - take, buf + put, &consumed);
        if (produced > 0) sc = ScriptAt(*scripts_, buf + put, produced);
      } else {
        sc = 0;
        break;
      }
      if (sc == 0) break;
      if (sc != kScriptInherited && sc != span->script) {
        const int after = take + consumed;
        const int following =
            after < remaining_ ? ScriptAt(*scripts_, next_ + after, remaining_ - after) : 0;
        if (following != 0 && following != span->script && one_script_only_) break;
      }
      if constexpr (kLower) {
        if (!LowerCharacterInPlace(*scripts_, buf + put, produced, plain_text_))
          *all_lowered = false;
      }
      put += produced;
      if (produced == consumed) {
        copied += produced;
      } else if (produced > consumed) {
        MapCopy(copied + consumed);
        MapInsert(produced - consumed);
        copied = 0;
      } else {
        MapCopy(copied + produced);
        MapDelete(consumed - produced);
        copied = 0;
      }
      take += consumed;
      if (put >= kMaxSpanBytes) {
        span->truncated = true;
        break;
      }
    }
    MapCopy(copied);
    if (take < remaining_) take = PassGap(take, buf + put, &sc);
    buf[put++] = ' ';
    MapInsert(1);
    if (sc != kScriptInherited && sc != span->script) break;
    if (put >= soft_limit) {
      span->truncated = true;
      break;
    }
  }
  while (take > 0 && take < remaining_ && IsCont(static_cast<unsigned char>(next_[take]))) {
    --take;
    --put;
  }
  next_ += take;
  remaining_ -= take;
  std::memcpy(buf + put, "   ", 4);
  MapInsert(4);
  if (map_offsets_) to_source_.Finish();
  span->text_bytes = put;
  return true;
}

bool ScriptSpanScanner::NextTextSpan(ScriptSpan* span) {
  char* buf = script_buffer_.get();
  span->text = buf;
  span->text_bytes = 0;
  span->offset = static_cast<int>(next_ - start_);
  span->script = 0;
  span->truncated = false;
  const int soft_limit = (remaining_ >= kMaxSpanBytes && remaining_ < 2 * kMaxSpanBytes)
                             ? remaining_ / 2
                             : kSoftSpanLimit;
  buf[0] = ' ';
  buf[1] = '\0';
  if (remaining_ <= 0) return false;
  bool last_was_space = false;
  int put = 1;
  int take = 0;
  auto emit = [&](char c) {
    const bool space = c == '\n' || c == ' ';
    if (!(last_was_space && space)) {
      buf[put++] = c;
      last_was_space = space;
    }
    return space;
  };
  while (take < remaining_) {
    const unsigned char c = static_cast<unsigned char>(next_[take]);
    const unsigned char c2 = c == 0x0D ? 0x0A : c;
    bool was_space;
    if (!IsSpecial(c2)) {
      was_space = emit(static_cast<char>(c2));
      take += 1;
    } else if (c2 == '&') {
      int consumed;
      put += DecodeCharacterReference(next_ + take, remaining_ - take, buf + put, &consumed);
      take += consumed;
      was_space = false;
    } else if (c2 == '>') {
      buf[put++] = '>';
      take += 1;
      was_space = false;
    } else {
      char replacement = ' ';
      const int left = remaining_ - take;
      if (left >= 4) {
        const unsigned char* t = reinterpret_cast<const unsigned char*>(next_ + take);
        const auto low_byte = [](unsigned char b) { return static_cast<signed char>(b) < 0x40; };
        const unsigned char a = t[1] | 0x20;
        const unsigned char b = t[2] | 0x20;
        if (((a == 't' || a == 'b') && b == 'r' && low_byte(t[3])) || (a == 'p' && low_byte(t[2])))
          replacement = '\n';
      }
      take += std::min(SkipTag(next_ + take, left, 2) + 1, left);
      was_space = emit(replacement);
    }
    if ((was_space && put >= soft_limit) || put >= kMaxSpanBytes) {
      span->truncated = true;
      break;
    }
  }
  while (take > 0 && take < remaining_ && IsCont(static_cast<unsigned char>(next_[take]))) {
    --take;
    --put;
  }
  next_ += take;
  remaining_ -= take;
  std::memcpy(buf + put, "   ", 4);
  span->text_bytes = put;
  return true;
}

bool ScriptSpanScanner::NextSpanLowered(ScriptSpan* span) {
  // Where no offsets are mapped, the characters that lower-casing rewrites
  // into as many bytes are lowered as they are copied; the table lowers the
  // span after only if it holds any other (and leaves those as they are).
  if (!letters_only_ || map_offsets_ || !scripts_->lower_while_copying) {
    if (!NextSpan(span)) return false;
    LowerSpan(span);
    return true;
  }
  bool all_lowered = true;
  if (!NextLetterSpan<true>(span, &all_lowered)) return false;
  if (!all_lowered) LowerSpan(span);
  return true;
}

void ScriptSpanScanner::LowerSpan(ScriptSpan* span) {
  to_mixed_case_.Clear();
  OffsetEditMap* const map = map_offsets_ ? &to_mixed_case_ : nullptr;
  char* const lower = lower_buffer_.get();
  const int length = span->text_bytes + 3;
  int take = 0, put = 0;
  for (;;) {
    int consumed, filled, changed;
    const int code = Utf8Replace(kLowerCaseTable, span->text + take, length - take, lower + put,
                                 kLowerBufferSize - put, plain_text_, &consumed, &filled,
                                 &changed, map);
    take += consumed;
    put += filled;
    if (code != kScanIllegal || take >= length) break;
    // A malformed byte (the scan takes any bytes) is kept as it is, and the
    // text after it is lowered too.
    lower[put++] = span->text[take++];
    if (map) map->Copy(1);
  }
  lower[put] = '\0';
  span->text = lower;
  span->text_bytes = put - 3;
  to_mixed_case_.Finish();
}

int ScriptSpanScanner::MapToInputOffset(int offset) {
  return to_source_.ToSource(to_mixed_case_.ToSource(offset));
}

namespace {

// Bytes ' ' among text[0, length).
int CountSpaces(const char* text, int length) {
  int count = 0;
  int i = 0;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i one = _mm_set1_epi8(1);
  __m128i sums = _mm_setzero_si128();
  for (; i + 16 <= length; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(bytes, space), one);
    sums = _mm_add_epi64(sums, _mm_sad_epu8(hits, _mm_setzero_si128()));
  }
  count = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
#endif
  for (; i < length; ++i) count += text[i] == ' ';
  return count;
}

// The squeeze's prediction table, one per thread, so that a call neither
// allocates it nor clears all of it: every call starts and ends with the
// table all zero, and a call notes the entries it makes nonzero so that it
// can clear just those when they are few.
struct PredictionTable {
  static constexpr int kEntries = 4096;

  // Back to all zero after a call that made `written` entries nonzero.
  void Clear(int written) {
    if (written > kEntries / 4) {
      std::memset(entries, 0, sizeof(entries));
    } else {
      for (int i = 0; i < written; ++i) entries[written_slots[i]] = 0;
    }
  }

  int32_t entries[kEntries] = {};
  // The first entries made nonzero by the current call.
  uint16_t written_slots[kEntries];
};

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] PredictionTable& ThreadPredictionTable() {
  thread_local PredictionTable table;
  return table;
}

}  // namespace

namespace {

// The squeeze's predictions over one chunk: the bytes of c[0, chunk) that
// the table predicts, updating the table and the hash as it goes. With
// kTrack, the entries made nonzero are noted (for a text short enough to
// clear them one by one); otherwise the whole table is cleared after.
template <bool kTrack>
int PredictChunk(const unsigned char* c, int chunk, PredictionTable* prediction, uint32_t* hash_io,
                 int* written_io) {
  int32_t* const table = prediction->entries;
  uint32_t hash = *hash_io;
  int written = *written_io;
  int predicted = 0;
  // Predicts the character `key` of n bytes from the hash of those before,
  // leaving the hash as it is.
  const auto look_up = [&](uint32_t key, int n) {
    const int32_t entry = table[hash];
    predicted += entry == static_cast<int32_t>(key) ? n : 0;
    if constexpr (kTrack) {
      if (entry == 0) {
        if (written < PredictionTable::kEntries)
          prediction->written_slots[written] = static_cast<uint16_t>(hash);
        ++written;
      }
    }
    table[hash] = static_cast<int32_t>(key);
  };
  // The same, then the hash with that character.
  const auto predict = [&](uint32_t key, int n) {
    look_up(key, n);
    hash = ((hash << 4) ^ key) & 0xFFF;
  };
  // A chunk all of ASCII (most of them in Latin text) is taken without a
  // test per byte. The hash before a byte is that of the three bytes before
  // it (the shifts push older ones out of its twelve bits), so past the
  // first three the hashes are worked out from the bytes, eight at a time,
  // and the table is read and written off the chain of hash updates.
  uint64_t high_bits = 0;
  int i = 0;
  for (; i + 8 <= chunk; i += 8) {
    uint64_t w;
    std::memcpy(&w, c + i, sizeof(w));
    high_bits |= w;
  }
  for (; i < chunk; ++i) high_bits |= c[i];
  if ((high_bits & 0x8080808080808080ull) == 0) {
    for (i = 0; i < chunk && i < 3; ++i) predict(c[i], 1);
    uint16_t hashes[64];
    for (int base = i; base < chunk; base += 64) {
      const int end = std::min(chunk, base + 64);
      int j = base;
#if defined(__SSE2__)
      const __m128i zero = _mm_setzero_si128();
      const auto widen = [zero](const unsigned char* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
      };
      for (; j + 8 <= end; j += 8) {
        const __m128i h = _mm_xor_si128(
            _mm_xor_si128(widen(c + j - 1), _mm_slli_epi16(widen(c + j - 2), 4)),
            _mm_slli_epi16(widen(c + j - 3), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hashes + (j - base)),
                         _mm_and_si128(h, _mm_set1_epi16(0xFFF)));
      }
#endif
      for (; j < end; ++j) {
        hashes[j - base] =
            static_cast<uint16_t>((c[j - 1] ^ (c[j - 2] << 4) ^ (c[j - 3] << 8)) & 0xFFF);
      }
      for (j = base; j < end; ++j) {
        hash = hashes[j - base];
        look_up(c[j], 1);
      }
    }
    if (chunk > 3) hash = ((hash << 4) ^ c[chunk - 1]) & 0xFFF;
    *hash_io = hash;
    *written_io = written;
    return predicted;
  }
  for (i = 0; i < chunk;) {
    // ASCII as it comes.
    while (i < chunk && c[i] < 0x80) {
      predict(c[i], 1);
      ++i;
    }
    if (i >= chunk) break;
    const unsigned char b = c[i];
    const int n = std::min(b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4, chunk - i);
    uint32_t key;
    if (n == 2) {
      key = (static_cast<uint32_t>(b) << 8) | c[i + 1];
    } else if (n == 3) {
      key = (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(c[i + 1]) << 8) | c[i + 2];
    } else {
      key = 0;
      for (int k = 0; k < n; ++k) key = (key << 8) | c[i + k];
    }
    predict(key, n);
    i += n;
  }
  *hash_io = hash;
  *written_io = written;
  return predicted;
}

}  // namespace

int SqueezeRepeats(char* text, int length, int chunk_size) {
  if (chunk_size <= 0) chunk_size = 48;
  const int space_limit = chunk_size * 30 / 100;
  const int predict_limit = chunk_size * 40 / 100;
  PredictionTable& prediction = ThreadPredictionTable();
  // A text of more bytes than a quarter of the table may make more entries
  // nonzero than are cleared one by one: the table is cleared whole after
  // it, and its entries need not be noted.
  const bool track = length <= PredictionTable::kEntries / 4;
  int written = track ? 0 : PredictionTable::kEntries;
  uint32_t hash = 0;
  char* const end = text + length;
  char* src = text;
  char* dst = text;
  bool skipping = false;
  while (src < end) {
    int chunk = static_cast<int>(std::min<ptrdiff_t>(chunk_size, end - src));
    while (src + chunk < end && IsCont(static_cast<unsigned char>(src[chunk]))) ++chunk;
    const int spaces = CountSpaces(src, chunk & ~3);
    const unsigned char* const c = reinterpret_cast<const unsigned char*>(src);
    const int predicted = track ? PredictChunk<true>(c, chunk, &prediction, &hash, &written)
                                : PredictChunk<false>(c, chunk, &prediction, &hash, &written);
    if (spaces < space_limit && predicted < predict_limit) {
      char* keep = src;
      int keep_len = chunk;
      if (skipping) {
        const int window = std::min(chunk, 32);
        int drop = 0;
        const void* space = std::memchr(keep, ' ', window);
        if (space) {
          drop = static_cast<int>(static_cast<const char*>(space) - keep) + 1;
        } else {
          for (int k = 0; k < window; ++k) {
            if (!IsCont(static_cast<unsigned char>(keep[k]))) {
              drop = k;
              break;
            }
          }
        }
        keep += drop;
        keep_len -= drop;
        skipping = false;
      }
      std::memmove(dst, keep, keep_len);
      dst += keep_len;
    } else if (!skipping) {
      const int window = static_cast<int>(std::min<ptrdiff_t>(dst - text, 32));
      int cut = -1;
      for (int i = 1; i <= window; ++i) {
        if (dst[-i] == ' ') {
          cut = i - 1;
          break;
        }
      }
      if (cut < 0) {
        cut = 0;
        for (int n = 0; n < window; ++n) {
          if (!IsCont(static_cast<unsigned char>(dst[-n]))) {
            cut = n;
            break;
          }
        }
      }
      dst -= cut;
      if (dst == text) {
        text[0] = ' ';
        dst = text + 1;
      }
      skipping = true;
    }
    src += chunk;
  }
  prediction.Clear(written);
  const int new_length = static_cast<int>(dst - text);
  if (new_length < length - 3) {
    std::memcpy(dst, "   ", 4);
  } else if (new_length < length) {
    *dst = ' ';
  }
  return new_length;
}

const char* EscapeForHtml(const char* text, int length, char out[32]) {
  int put = 0;
  int chars = 0;
  int i = 0;
  while (i < length) {
    int n = 1;
    while (i + n < length && IsCont(static_cast<unsigned char>(text[i + n]))) ++n;
    if (chars == 8 || put >= 25) break;
    for (int k = 0; k < n; ++k) {
      const char c = text[i + k];
      const char* escaped = c == '"'    ? "&quot;"
                            : c == '&'  ? "&amp;"
                            : c == '\'' ? "&apos;"
                            : c == '<'  ? "&lt;"
                            : c == '>'  ? "&gt;"
                                        : nullptr;
      if (escaped) {
        const int len = static_cast<int>(std::strlen(escaped));
        std::memcpy(out + put, escaped, len);
        put += len;
      } else {
        out[put++] = c;
      }
    }
    ++chars;
    i += n;
  }
  out[put] = '\0';
  return out;
}

void TrimToWholeCharacters(const char** text, int* length) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(*text);
  int len = *length;
  if (len <= 0) return;
  if (!IsCont(t[0]) && t[len - 1] < 0x80) return;
  int last = len - 1;
  while (last >= 0 && IsCont(t[last])) --last;
  if (last < 0) {
    *length = 0;
    return;
  }
  if (last + Utf8LeadLength(t[last]) > len) len = last;
  int first = 0;
  while (first < len && IsCont(t[first])) ++first;
  *text += first;
  *length = len - first;
}

uint32_t Utf8TextView::Iterator::operator*() const { return DecodeUtf8(p_); }

Utf8TextView::Iterator& Utf8TextView::Iterator::operator++() {
  const unsigned char hi = static_cast<unsigned char>(*p_) >> 4;
  p_ += hi < 0xC ? 1 : hi < 0xE ? 2 : hi == 0xE ? 3 : 4;
  return *this;
}

Utf8TextView::~Utf8TextView() {
  if (owned_) delete[] data_;
}

void Utf8TextView::PointTo(const char* data, int length) {
  if (owned_) delete[] data_;
  data_ = data;
  size_ = capacity_ = length;
  owned_ = false;
}

}  // namespace ostrel_lang_id

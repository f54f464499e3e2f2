#include "langid/lexor_3/utf8_tables.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "langid/lexor_3/offset_edit_map.h"

namespace ostrel_lang_id {

#include "langid/lexor_3/utf8_state_tables.inc"

namespace {

bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Entry access for one-byte and 16-bit tables.
struct ByteEntries {
  using Entry = uint8_t;
  static bool IsCode(Entry e) { return e >= kScanIllegal; }
  static int Code(Entry e) { return e; }
  static uint8_t Low(Entry e) { return e; }
  static uint8_t High(Entry) { return 0; }
};
struct WideEntries {
  using Entry = uint16_t;
  static bool IsCode(Entry e) { return (e & 0x8000) != 0; }
  static int Code(Entry e) { return e - 0x7F10; }
  static uint8_t Low(Entry e) { return static_cast<uint8_t>(e); }
  static uint8_t High(Entry e) { return static_cast<uint8_t>(e >> 8); }
};

uint32_t LoadWord(const unsigned char* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof(w));
  return w;
}

bool AnyFastStop(const uint8_t* stop, const unsigned char* p) {
  return (stop[p[0]] | stop[p[1]] | stop[p[2]] | stop[p[3]]) != 0;
}

// The 8-byte skip of Utf8Scan: returns where the slow path starts.
const unsigned char* FastSkip(const Utf8StateMachine& st, const unsigned char* p,
                              const unsigned char* end) {
  while (end - p >= 8) {
    const uint32_t w1 = LoadWord(p);
    const uint32_t w2 = LoadWord(p + 4);
    if (((((w1 - st.fast_low) | (w1 + st.fast_high)) |
          ((w2 - st.fast_low) | (w2 + st.fast_high))) &
         0x80808080u) == 0) {
      p += 8;
      continue;
    }
    if (AnyFastStop(st.fast_stop, p)) return p;
    if (AnyFastStop(st.fast_stop, p + 4)) return p + 4;
    p += 8;
  }
  return p;
}

// Back from the byte after a partial character to its lead byte.
const unsigned char* BackToLead(const unsigned char* p, const unsigned char* begin) {
  --p;
  while (p > begin && IsCont(*p)) --p;
  return p;
}

}  // namespace

int DecodeStrictUtf8(const unsigned char* t, int length, uint32_t* cp, bool* surrogate) {
  *surrogate = false;
  if (length <= 0) return 0;
  unsigned char b0 = t[0];
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  int n;
  uint32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (length < n) return 0;
  uint32_t v = b0 & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    if (!IsCont(t[i])) return 0;
    v = (v << 6) | (t[i] & 0x3F);
  }
  if (v < min || v > 0x10FFFF) return 0;
  *surrogate = v >= 0xD800 && v <= 0xDFFF;
  *cp = v;
  return n;
}

namespace {

// Two- and three-byte characters that a one-byte table takes from its
// initial row back to it without a code, one bit each, indexed by the low
// bits of the lead and continuation bytes.
struct PassedCharacters {
  uint64_t two[(1 << 11) / 64];
  uint64_t three[(1 << 16) / 64];
  // Whether every row between characters takes the lead bytes C0..EF as
  // the initial row does, so that the characters pass from any of them.
  bool from_any_boundary;
};

void FillPassedCharacters(const Utf8StateMachine& st, PassedCharacters* passed) {
  const uint8_t* const e = static_cast<const uint8_t*>(st.states);
  const uint32_t initial = st.initial_state;
  const int shift = st.row_shift;
  auto row_of = [&](uint8_t entry) { return initial + (static_cast<uint32_t>(entry) << shift); };
  passed->from_any_boundary = true;
  const uint32_t step = 1u << shift;
  for (uint32_t row = initial + step; row - initial < st.boundary_size; row += step) {
    for (uint32_t b = 0xC0; b < 0xF0; ++b) {
      if (e[row + b] != e[initial + b]) passed->from_any_boundary = false;
    }
  }
  for (uint32_t b0 = 0; b0 < 32; ++b0) {
    const uint8_t lead = e[initial + (0xC0 | b0)];
    if (lead >= kScanIllegal) continue;
    for (uint32_t b1 = 0; b1 < 64; ++b1) {
      if (e[row_of(lead) + (0x80 | b1)] == 0) {
        const uint32_t i = (b0 << 6) | b1;
        passed->two[i / 64] |= uint64_t{1} << (i % 64);
      }
    }
  }
  for (uint32_t b0 = 0; b0 < 16; ++b0) {
    const uint8_t lead = e[initial + (0xE0 | b0)];
    if (lead >= kScanIllegal) continue;
    for (uint32_t b1 = 0; b1 < 64; ++b1) {
      const uint8_t second = e[row_of(lead) + (0x80 | b1)];
      if (second >= kScanIllegal) continue;
      const uint32_t row = row_of(second);
      for (uint32_t b2 = 0; b2 < 64; ++b2) {
        if (e[row + (0x80 | b2)] == 0) {
          const uint32_t i = (b0 << 12) | (b1 << 6) | b2;
          passed->three[i / 64] |= uint64_t{1} << (i % 64);
        }
      }
    }
  }
}

const PassedCharacters* BuildPassedCharacters(const Utf8StateMachine& st) {
  auto* passed = new PassedCharacters{};
  FillPassedCharacters(st, passed);
  return passed;
}

// The characters that the validity and letter scans pass, built on first use.
[[gnu::noinline]] const PassedCharacters* PassedBy(const Utf8StateMachine& st) {
  if (&st == &kValidUtf8Table) {
    static const PassedCharacters* const valid = BuildPassedCharacters(kValidUtf8Table);
    return valid;
  }
  if (&st == &kLetterScanTable) {
    static const PassedCharacters* const non_letters = BuildPassedCharacters(kLetterScanTable);
    return non_letters;
  }
  return nullptr;
}

bool TestBit(const uint64_t* bits, uint32_t i) { return (bits[i / 64] >> (i % 64)) & 1; }

// Past the two- and three-byte characters at p that `passed` holds.
const unsigned char* PassCharacters(const PassedCharacters& passed, const unsigned char* p,
                                    const unsigned char* end) {
  while (p < end) {
    const unsigned char b0 = *p;
    if (b0 >= 0xC0 && b0 < 0xE0) {
      if (end - p < 2 || !IsCont(p[1]) || !TestBit(passed.two, ((b0 & 0x1F) << 6) | (p[1] & 0x3F)))
        break;
      p += 2;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
      if (end - p < 3 || !IsCont(p[1]) || !IsCont(p[2]) ||
          !TestBit(passed.three, ((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)))
        break;
      p += 3;
    } else {
      break;
    }
  }
  return p;
}

}  // namespace

int Utf8Scan(const Utf8StateMachine& st, const char* text, int length, int* consumed) {
  *consumed = 0;
  if (length <= 0) return kScanEnd;
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = begin + length;
  const uint8_t* const states = static_cast<const uint8_t*>(st.states);
  const uint32_t initial = st.initial_state;
  const int shift = st.row_shift;
  const PassedCharacters* const passed = PassedBy(st);
  const unsigned char* p = begin;
  for (;;) {
    if (st.fast_stop) p = FastSkip(st, p, end);
    uint32_t state = initial;
    uint8_t e = 0;
    while (p < end) {
      if (passed && *p >= 0xC0 &&
          (state == initial ||
           (passed->from_any_boundary && state - initial < st.boundary_size))) {
        p = PassCharacters(*passed, p, end);
        if (p == end) break;
      }
      e = states[state + *p];
      if (e >= kScanIllegal) break;
      ++p;
      state = initial + (static_cast<uint32_t>(e) << shift);
    }
    const bool at_boundary = state - initial < st.boundary_size;
    if (p == end) {
      if (at_boundary) {
        *consumed = length;
        return kScanEnd;
      }
      *consumed = static_cast<int>(BackToLead(p, begin) - begin);
      return kScanIllegal;
    }
    if (!at_boundary) p = BackToLead(p, begin);
    if (e != kScanResume) {
      *consumed = static_cast<int>(p - begin);
      return e;
    }
  }
}

namespace {

// Whether the validity table passes exactly the two-byte characters from
// U+00A0 (leads C2..DF, not C2 80..9F), so that blocks of them can be
// classified sixteen bytes at once.
bool ValidTwoByteCharactersAreFromA0(const PassedCharacters& passed) {
  for (uint32_t i = 0; i < (1u << 11); ++i) {
    const uint32_t b0 = 0xC0 | (i >> 6);
    const uint32_t b1 = 0x80 | (i & 0x3F);
    const bool from_a0 = b0 >= 0xC2 && !(b0 == 0xC2 && b1 < 0xA0);
    if (TestBit(passed.two, i) != from_a0) return false;
  }
  return true;
}

}  // namespace

int Utf8ValidPrefixLength(const char* text, int length) {
  if (length <= 0) return 0;
  const PassedCharacters& passed = *PassedBy(kValidUtf8Table);
  static const bool two_byte_blocks = ValidTwoByteCharactersAreFromA0(passed);
  if (!passed.from_any_boundary) {
    int consumed;
    Utf8Scan(kValidUtf8Table, text, length, &consumed);
    return consumed;
  }
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = begin + length;
  const unsigned char* p = begin;
  while (p < end) {
#if defined(__SSE2__)
    // Sixteen bytes of 0x20..0x7E (signed, the bytes from 0x80 are below).
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)),
                                              _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(printable));
      if (mask == 0xFFFF) {
        p += 16;
        continue;
      }
      if (two_byte_blocks) {
        // Printable ASCII and valid two-byte characters (signed: leads
        // C2..DF are -62..-33, continuation bytes -128..-65, of which
        // 80..9F are below -96). A lead in the last byte waits for the
        // next block.
        const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC1))),
                          _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE0))))));
        const unsigned conts = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC0)))));
        const unsigned low_conts = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xA0)))));
        const unsigned c2 = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC2)))));
        const unsigned take = (leads & 0x8000) ? 0x7FFF : 0xFFFF;
        const unsigned after_leads = leads << 1;
        if ((after_leads & ~take & 0xFFFF) == 0 && ((mask | leads | conts) & take) == take &&
            (conts & take) == (after_leads & take) && ((c2 << 1) & low_conts & take) == 0) {
          p += take == 0xFFFF ? 16 : 15;
          continue;
        }
      }
      p += __builtin_ctz(~mask);
      break;
    }
#endif
    while (p < end && *p < 0x80) {
      const unsigned char b = *p;
      if (!((b >= 0x20 && b != 0x7F) || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D))
        return static_cast<int>(p - begin);
      ++p;
    }
    if (p >= end) break;
    const unsigned char* const after = PassCharacters(passed, p, end);
    if (after != p) {
      p = after;
      continue;
    }
    // Any other character as the table takes it on its own (from a row
    // between characters the table takes every character alike).
    int size = *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
    if (*p < 0xC0) size = 1;
    if (size > end - p) size = static_cast<int>(end - p);
    int consumed;
    Utf8Scan(kValidUtf8Table, reinterpret_cast<const char*>(p), size, &consumed);
    if (consumed == 0) return static_cast<int>(p - begin);
    p += consumed;
  }
  return length;
}

int Utf8ScanFastAscii(const Utf8StateMachine& table, const char* text, int length,
                      int* consumed) {
  int pos = 0;
  while (length - pos >= 8) {
    bool ascii = true;
    for (int i = 0; i < 8; ++i) ascii &= static_cast<unsigned char>(text[pos + i]) < 0x80;
    if (!ascii) break;
    // Skipping is only sound where no ASCII byte stops the table.
    int inner;
    int code = Utf8Scan(table, text + pos, 8, &inner);
    if (code != kScanEnd) break;
    pos += 8;
  }
  int rest;
  int code = Utf8Scan(table, text + pos, length - pos, &rest);
  *consumed = pos + rest;
  return code;
}

namespace {

// Size of the character at b0 for the property walks: 1 to 4, or 0 for a
// stray continuation byte or F8..FF.
int WalkSize(unsigned char b0) {
  if (b0 < 0x80) return 1;
  if ((b0 & 0xE0) == 0xC0) return 2;
  if ((b0 & 0xF0) == 0xE0) return 3;
  if ((b0 & 0xF8) == 0xF0) return 4;
  return 0;
}

// The entry read with the last byte of the character at t (size bytes).
template <typename Entries>
typename Entries::Entry FinalEntry(const Utf8StateMachine& st, const unsigned char* t, int size) {
  const auto* e = static_cast<const typename Entries::Entry*>(st.states);
  const uint32_t initial = st.initial_state;
  const int shift = st.row_shift;
  uint32_t row = initial;
  for (int i = 0; i < size - 1; ++i) row = initial + (static_cast<uint32_t>(e[row + t[i]]) << shift);
  return e[row + t[size - 1]];
}

uint8_t FinalEntryWide(const Utf8StateMachine& st, const unsigned char* t, int size) {
  const auto* e = static_cast<const uint8_t*>(st.states);
  const uint32_t initial = st.initial_state;
  const int shift = st.row_shift;
  if (size < 3) return FinalEntry<ByteEntries>(st, t, size);
  // The lead byte names a row 16 times longer than the others.
  const uint32_t long_row = initial + (static_cast<uint32_t>(e[initial + t[0]]) << (shift + 4));
  if (size == 3) {
    const uint32_t sub = e[long_row + t[1]];
    return e[long_row + (sub << shift) + t[2]];
  }
  // Four bytes: the second byte names a long row the same way, which the
  // last two bytes walk, the sub-row being a signed byte.
  const uint32_t second = initial + (static_cast<uint32_t>(e[long_row + t[1]]) << (shift + 4));
  const int32_t sub = static_cast<int8_t>(e[second + t[2]]);
  return e[static_cast<uint32_t>(static_cast<int32_t>(second) + sub * (1 << shift)) + t[3]];
}

// Sizes the character at *cursor for a value lookup; 0 when it has none.
int ValueSize(const unsigned char* t, int left, bool wide) {
  const int size = WalkSize(t[0]);
  if (size == 0) return 0;
  if (wide && size >= 3) return left > size - 1 ? size : 0;
  return left >= size ? size : 0;
}

void Advance(const unsigned char** cursor, int* remaining, int size) {
  *cursor += size;
  *remaining -= size;
}

}  // namespace

int Utf8Property(const Utf8StateMachine& table, const unsigned char** cursor, int* remaining) {
  if (*remaining <= 0) return 0;
  const int size = ValueSize(*cursor, *remaining, false);
  if (size == 0) {
    Advance(cursor, remaining, 1);
    return 0;
  }
  const int value = FinalEntry<ByteEntries>(table, *cursor, size);
  Advance(cursor, remaining, size);
  return value;
}

bool Utf8HasProperty(const Utf8StateMachine& table, const unsigned char* text) {
  const int size = WalkSize(text[0]);
  return size != 0 && FinalEntry<ByteEntries>(table, text, size) != 0;
}

int Utf8PropertyWide(const Utf8StateMachine& table, const unsigned char** cursor,
                     int* remaining) {
  if (*remaining <= 0) return 0;
  const int size = ValueSize(*cursor, *remaining, true);
  if (size == 0) {
    Advance(cursor, remaining, 1);
    return 0;
  }
  const int value = FinalEntryWide(table, *cursor, size);
  Advance(cursor, remaining, size);
  return value;
}

bool Utf8HasPropertyWide(const Utf8StateMachine& table, const unsigned char* text) {
  const int size = WalkSize(text[0]);
  return size != 0 && FinalEntryWide(table, text, size) != 0;
}

int Utf8Property16(const Utf8StateMachine& table, const unsigned char** cursor, int* remaining) {
  if (*remaining <= 0) return 0;
  const unsigned char* t = *cursor;
  // ASCII straight from the initial row.
  if (t[0] < 0x80) {
    Advance(cursor, remaining, 1);
    return static_cast<const uint16_t*>(table.states)[table.initial_state + t[0]] & 0xFF;
  }
  const int size = ValueSize(t, *remaining, false);
  if (size == 0) {
    Advance(cursor, remaining, 1);
    return 0;
  }
  const int value = WideEntries::Low(FinalEntry<WideEntries>(table, t, size));
  Advance(cursor, remaining, size);
  return value;
}

bool Utf8HasProperty16(const Utf8StateMachine& table, const unsigned char* text) {
  const int size = WalkSize(text[0]);
  return size != 0 && FinalEntry<WideEntries>(table, text, size) != 0;
}

void Utf8MultiByteValues16(const Utf8StateMachine& table, uint8_t* two, uint8_t* three) {
  const auto* e = static_cast<const uint16_t*>(table.states);
  const uint32_t initial = table.initial_state;
  const int shift = table.row_shift;
  for (uint32_t b0 = 0; b0 < 32; ++b0) {
    const uint32_t row = initial + (static_cast<uint32_t>(e[initial + (0xC0 | b0)]) << shift);
    for (uint32_t b1 = 0; b1 < 64; ++b1)
      two[(b0 << 6) | b1] = WideEntries::Low(e[row + (0x80 | b1)]);
  }
  for (uint32_t b0 = 0; b0 < 16; ++b0) {
    const uint32_t row1 = initial + (static_cast<uint32_t>(e[initial + (0xE0 | b0)]) << shift);
    for (uint32_t b1 = 0; b1 < 64; ++b1) {
      const uint32_t row2 = initial + (static_cast<uint32_t>(e[row1 + (0x80 | b1)]) << shift);
      for (uint32_t b2 = 0; b2 < 64; ++b2)
        three[(b0 << 12) | (b1 << 6) | b2] = WideEntries::Low(e[row2 + (0x80 | b2)]);
    }
  }
}

void Utf8MultiByteStopsAfterSpace(const Utf8StateMachine& table, uint64_t* two,
                                  uint64_t* three) {
  const auto* e = static_cast<const uint8_t*>(table.states);
  const uint32_t initial = table.initial_state;
  const int shift = table.row_shift;
  // The space must take the scan back to a row between characters, and the
  // fast skip must not pass the lead byte (it looks at fast_stop there).
  const uint8_t space = e[initial + ' '];
  if (space >= kScanIllegal) return;
  const uint32_t after_space = initial + (static_cast<uint32_t>(space) << shift);
  if (after_space - initial >= table.boundary_size) return;
  // A code read within the character stops the scan there; backing to the
  // lead, it has passed just the space where the code is read with the lead
  // byte (from the row after the space) or from a row inside the character.
  auto stop_at = [&](uint8_t entry, uint32_t row, bool lead) {
    return entry == kScanStop && (lead || row - initial >= table.boundary_size);
  };
  auto row_of = [&](uint8_t entry) { return initial + (static_cast<uint32_t>(entry) << shift); };
  auto set = [](uint64_t* bits, uint32_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); };
  for (uint32_t b0 = 0; b0 < 32; ++b0) {
    if (table.fast_stop && !table.fast_stop[0xC0 | b0]) continue;
    const uint8_t lead = e[after_space + (0xC0 | b0)];
    for (uint32_t b1 = 0; b1 < 64; ++b1) {
      if (lead >= kScanIllegal ? stop_at(lead, after_space, true)
                               : stop_at(e[row_of(lead) + (0x80 | b1)], row_of(lead), false))
        set(two, (b0 << 6) | b1);
    }
  }
  for (uint32_t b0 = 0; b0 < 16; ++b0) {
    if (table.fast_stop && !table.fast_stop[0xE0 | b0]) continue;
    const uint8_t lead = e[after_space + (0xE0 | b0)];
    for (uint32_t b1 = 0; b1 < 64; ++b1) {
      const uint8_t second = lead >= kScanIllegal ? 0 : e[row_of(lead) + (0x80 | b1)];
      for (uint32_t b2 = 0; b2 < 64; ++b2) {
        bool stops;
        if (lead >= kScanIllegal) {
          stops = stop_at(lead, after_space, true);
        } else if (second >= kScanIllegal) {
          stops = stop_at(second, row_of(lead), false);
        } else {
          stops = stop_at(e[row_of(second) + (0x80 | b2)], row_of(second), false);
        }
        if (stops) set(three, (b0 << 12) | (b1 << 6) | b2);
      }
    }
  }
}

namespace {

// Two- and three-byte characters that a one-byte replacement table takes
// from its initial row back to it with output of the same length (copied,
// or rewritten in place), read once from the table so that a replacement
// need not walk it byte by byte. Indexed by the low bits of the lead and
// continuation bytes.
struct SameLengthReplacements {
  // Two-byte characters: output bytes (first in the low byte), kTwoKnown
  // where the entry holds, kTwoChanged where the character is rewritten.
  static constexpr uint32_t kTwoKnown = 1u << 16;
  static constexpr uint32_t kTwoChanged = 1u << 17;
  uint32_t two[1 << 11];
  // Three-byte characters copied unchanged, one bit each.
  uint64_t three_copied[(1 << 16) / 64];
  // Whether the table rewrites A..Z into a..z and copies the rest of ASCII.
  bool ascii_lowered;
};

const SameLengthReplacements* BuildSameLengthReplacements(const Utf8StateMachine& st) {
  auto* r = new SameLengthReplacements{};
  const uint8_t* const e = static_cast<const uint8_t*>(st.states);
  const uint32_t initial = st.initial_state;
  const int shift = st.row_shift;
  const uint32_t R = 1u << shift;
  auto next_row = [&](uint32_t row, unsigned char b, uint32_t* out) {
    const uint8_t entry = e[row + b];
    if (ByteEntries::IsCode(entry)) return false;
    *out = initial + (static_cast<uint32_t>(entry) << shift);
    return true;
  };
  for (uint32_t i = 0; i < (1u << 11); ++i) {
    const unsigned char b0 = static_cast<unsigned char>(0xC0 | (i >> 6));
    const unsigned char b1 = static_cast<unsigned char>(0x80 | (i & 0x3F));
    uint32_t row;
    if (!next_row(initial, b0, &row)) continue;
    const uint8_t entry = e[row + b1];
    if (entry == 0) {
      r->two[i] = SameLengthReplacements::kTwoKnown | b0 | (b1 << 8);
    } else if (entry == kReplaceLastByte) {
      r->two[i] = SameLengthReplacements::kTwoKnown | SameLengthReplacements::kTwoChanged | b0 |
                  (static_cast<uint32_t>(e[row + R + b1]) << 8);
    } else if (entry == kReplaceLastTwoBytes) {
      r->two[i] = SameLengthReplacements::kTwoKnown | SameLengthReplacements::kTwoChanged |
                  e[row + 2 * R + b1] | (static_cast<uint32_t>(e[row + R + b1]) << 8);
    }
  }
  r->ascii_lowered = true;
  for (uint32_t b = 0; b < 0x80; ++b) {
    const uint8_t entry = e[initial + b];
    const bool upper = b >= 'A' && b <= 'Z';
    if (upper ? !(entry == kReplaceAsciiByte && e[initial + 256 + b] == b + 0x20) : entry != 0)
      r->ascii_lowered = false;
  }
  PassedCharacters copied{};
  FillPassedCharacters(st, &copied);
  std::memcpy(r->three_copied, copied.three, sizeof(r->three_copied));
  return r;
}

// Out of line: the guard of the one-time build is checked once a call.
[[gnu::noinline]] const SameLengthReplacements& LowerCaseReplacements() {
  static const SameLengthReplacements* const r = BuildSameLengthReplacements(kLowerCaseTable);
  return *r;
}

// Passes the characters at in[take, length) that `r` knows (and ASCII
// where the table only lowers A..Z), as the table walk would from its
// initial row; stops before any other character.
void PassKnownCharacters(const SameLengthReplacements& r, const unsigned char* in, int length,
                         unsigned char* out, int* take_io, int* put_io, int* changes_io) {
  int take = *take_io, put = *put_io, changes = *changes_io;
  while (take < length) {
    const unsigned char b0 = in[take];
    if (b0 < 0x80) {
      // ASCII between the characters, as the initial row takes it.
      if (!r.ascii_lowered) break;
#if defined(__SSE2__)
      // Sixteen bytes at once, of which those up to the first non-ASCII one
      // count (the output has room for the rest of the input, the same
      // length, and the others are written again after).
      if (length - take >= 16 && in[take + 1] < 0x80) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + take));
        const __m128i from_a = _mm_sub_epi8(bytes, _mm_set1_epi8('A'));
        const __m128i upper = _mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put),
                         _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
        const unsigned non_ascii = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        const int k = non_ascii ? __builtin_ctz(non_ascii) : 16;
        changes += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(upper)) &
                                      ((1u << k) - 1));
        take += k;
        put += k;
        continue;
      }
#endif
      const bool upper = b0 >= 'A' && b0 <= 'Z';
      out[put++] = upper ? static_cast<unsigned char>(b0 + 0x20) : b0;
      changes += upper;
      ++take;
    } else if (b0 >= 0xC0 && b0 < 0xE0) {
      if (length - take < 2 || !IsCont(in[take + 1])) break;
      const uint32_t v = r.two[((b0 & 0x1F) << 6) | (in[take + 1] & 0x3F)];
      if (!(v & SameLengthReplacements::kTwoKnown)) break;
      out[put] = static_cast<unsigned char>(v);
      out[put + 1] = static_cast<unsigned char>(v >> 8);
      changes += (v & SameLengthReplacements::kTwoChanged) != 0;
      take += 2;
      put += 2;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
      if (length - take < 3 || !IsCont(in[take + 1]) || !IsCont(in[take + 2])) break;
      const uint32_t i = ((b0 & 0x0F) << 12) | ((in[take + 1] & 0x3F) << 6) | (in[take + 2] & 0x3F);
      if (!TestBit(r.three_copied, i)) break;
      out[put] = b0;
      out[put + 1] = in[take + 1];
      out[put + 2] = in[take + 2];
      take += 3;
      put += 3;
    } else {
      break;
    }
  }
  *take_io = take;
  *put_io = put;
  *changes_io = changes;
}

// A replacement of the last bytes of the output by as many, as the
// kReplaceLast*Bytes or kReplaceAsciiByte code |kCode| of byte |o| in |row|
// gives them; |out_end| is the end of the output so far.
template <typename Entries, int kCode>
[[gnu::always_inline]] inline void RewriteLastBytes(const typename Entries::Entry* e,
                                                    uint32_t row,
                                                    uint32_t R,
                                                    uint32_t o,
                                                    unsigned char* out_end) {
  constexpr bool kWide = sizeof(typename Entries::Entry) == 2;
  if constexpr (kCode == kReplaceAsciiByte) {
    out_end[-1] = Entries::Low(e[row + 256 + o]);
    return;
  } else if constexpr (kCode == kReplaceLastThreeBytes) {
    if constexpr (kWide) {
      out_end[-3] = Entries::Low(e[row + 2 * R + o]);
      out_end[-2] = Entries::High(e[row + R + o]);
    } else {
      out_end[-3] = Entries::Low(e[row + 3 * R + o]);
      out_end[-2] = Entries::Low(e[row + 2 * R + o]);
    }
  } else if constexpr (kCode == kReplaceLastTwoBytes) {
    if constexpr (kWide) {
      out_end[-2] = Entries::High(e[row + R + o]);
    } else {
      out_end[-2] = Entries::Low(e[row + 2 * R + o]);
    }
  }
  out_end[-1] = Entries::Low(e[row + R + o]);
}

// The string that a kReplaceString* code of byte |o| in |row| names: how
// many output bytes it removes, the bytes it puts in their place, and
// whether the walk goes on in the row named after them.
struct ReplacementString {
  int remove;
  int add;
  const uint8_t* text;
  bool go_on;
};

template <typename Entries>
[[gnu::always_inline]] inline ReplacementString FindReplacementString(const Utf8StateMachine& st,
                                                                      uint32_t row,
                                                                      uint32_t o,
                                                                      bool in_boundary,
                                                                      int code,
                                                                      bool plain_text) {
  using Entry = typename Entries::Entry;
  const Entry* const e = static_cast<const Entry*>(st.states);
  const uint32_t R = 1u << st.row_shift;
  uint32_t index;
  if constexpr (sizeof(Entry) == 2) {
    const Entry at = e[in_boundary ? row + 256 + o : row + R + o];
    index = Entries::Low(at);
    if (code == kReplaceStringWide)
      index += Entries::High(at) * 256u;
  } else {
    const uint32_t X = (in_boundary || R == 256) ? 256 : R;
    index = e[row + X + o];
    if (code == kReplaceStringWide)
      index += e[row + 2 * X + o] * 256u;
  }
  const uint8_t* rep = st.replacements + 4 * index;
  const int remove = rep[0] & 0x7F;
  if ((rep[1] & 0x80) && !plain_text)
    rep += 4;
  return {remove, rep[1] & 0x7F, st.replacement_bytes + (rep[2] | (rep[3] << 8)),
          (rep[0] & 0x80) != 0};
}

// Records in |map| that the last |copied| input bytes became |add| output
// bytes where their last |remove| were.
inline void RecordLengthChange(OffsetEditMap* map, int copied, int remove, int add) {
  if (add > remove) {
    map->Copy(copied);
    map->Insert(add - remove);
  } else {
    map->Copy(copied - remove + add);
    map->Delete(remove - add);
  }
}

// How far a walk that stopped past the lead byte of a character of two or
// more bytes, ending at in[take], goes back to that character's start (but
// not before |copy_start|).
inline int BytesBackToCharacter(const unsigned char* in, int copy_start, int take) {
  int back = 2;
  while (take - back > copy_start && IsCont(in[take - back]))
    ++back;
  return back;
}

template <typename Entries>
int Replace(const Utf8StateMachine& st, const char* input, int input_length, char* output,
            int output_capacity, bool plain_text, int* bytes_consumed, int* bytes_filled,
            int* chars_changed, OffsetEditMap* map, const SameLengthReplacements* known) {
  using Entry = typename Entries::Entry;
  constexpr bool kWide = sizeof(Entry) == 2;
  const Entry* const e = static_cast<const Entry*>(st.states);
  const unsigned char* const in = reinterpret_cast<const unsigned char*>(input);
  unsigned char* const out = reinterpret_cast<unsigned char*>(output);
  const uint32_t initial = st.initial_state;
  const int shift = st.row_shift;
  const uint32_t R = 1u << shift;
  int take = 0, put = 0, changed = 0;
  int code;
  for (;;) {
    if (input_length - take > output_capacity - put) {
      code = kScanOutputFull;
      break;
    }
    uint32_t state = initial;
    int copy_start = take;
    int changes = 0;
    for (;;) {
      if (state == initial) {
        // Characters known to come back to the initial row, then one-byte
        // characters that stay in it or replace their byte, as the steps
        // below would take them.
        if (known) PassKnownCharacters(*known, in, input_length, out, &take, &put, &changes);
        while (take < input_length && in[take] < 0x80) {
          const unsigned char b = in[take];
          const Entry entry = e[initial + b];
          if (entry == 0) {
            out[put++] = b;
          } else if (Entries::IsCode(entry) && Entries::Code(entry) == kReplaceAsciiByte) {
            out[put++] = Entries::Low(e[initial + 256 + b]);
            ++changes;
          } else {
            break;
          }
          ++take;
        }
      }
      if (take >= input_length) {
        if (state - initial < st.boundary_size) {
          code = kScanEnd;
        } else {
          code = kScanIllegal;
          do {
            --take;
            --put;
          } while (take > copy_start && IsCont(in[take]));
        }
        break;
      }
      const unsigned char b = in[take++];
      out[put++] = b;
      const Entry entry = e[state + b];
      if (!Entries::IsCode(entry)) {
        state = initial + (static_cast<uint32_t>(entry) << shift);
        continue;
      }
      code = Entries::Code(entry);
      const uint32_t row = state;
      const bool in_boundary = row - initial < st.boundary_size;
      const uint32_t o = b;
      uint32_t next = initial;
      switch (code) {
        case kReplaceLastByte:
          RewriteLastBytes<Entries, kReplaceLastByte>(e, row, R, o, out + put);
          break;
        case kReplaceLastTwoBytes:
          RewriteLastBytes<Entries, kReplaceLastTwoBytes>(e, row, R, o, out + put);
          break;
        case kReplaceLastThreeBytes:
          RewriteLastBytes<Entries, kReplaceLastThreeBytes>(e, row, R, o, out + put);
          break;
        case kReplaceAsciiByte:
          RewriteLastBytes<Entries, kReplaceAsciiByte>(e, row, R, o, out + put);
          break;
        case kShrinkTwoToOne:
        case kShrinkThreeToOne:
        case kShrinkThreeToTwo: {
          const int removed = code == kShrinkThreeToOne ? 2 : 1;
          put -= removed;
          if (code == kShrinkThreeToTwo) {
            out[put - 2] = kWide ? Entries::High(e[row + R + o]) : Entries::Low(e[row + 2 * R + o]);
          }
          out[put - 1] = Entries::Low(e[row + R + o]);
          if (map)
            RecordLengthChange(map, take - copy_start, removed, 0);
          copy_start = take;
          break;
        }
        case kReplaceString:
        case kReplaceStringWide:
        case kReplaceStringOther: {
          const ReplacementString r =
              FindReplacementString<Entries>(st, row, o, in_boundary, code, plain_text);
          if (output_capacity - (put - r.remove + r.add) < input_length - take) {
            code = kScanOutputFull;
            break;
          }
          put -= r.remove;
          std::memcpy(out + put, r.text, r.add);
          put += r.add;
          if (map && r.add != r.remove) {
            RecordLengthChange(map, take - copy_start, r.remove, r.add);
            copy_start = take;
          }
          if (r.go_on) {
            const uint32_t named = kWide ? (r.text[r.add] << 8) | r.text[r.add + 1] : r.text[r.add];
            next = initial + (named << shift);
          }
          break;
        }
        default:
          break;
      }
      if (code >= kReplaceLastByte && code <= kReplaceStringOther) {
        ++changes;
        state = next;
        continue;
      }
      // Any other code stops here, before the character that produced it.
      const int back = in_boundary ? 1 : BytesBackToCharacter(in, copy_start, take);
      take -= back;
      put -= back;
      break;
    }
    if (map && take > copy_start) map->Copy(take - copy_start);
    changed += changes;
    if (code != kScanResume) break;
  }
  *bytes_consumed = take;
  *bytes_filled = put;
  *chars_changed = changed;
  return code;
}

}  // namespace

namespace {

const SameLengthReplacements* KnownReplacements(const Utf8StateMachine& table) {
  return &table == &kLowerCaseTable ? &LowerCaseReplacements() : nullptr;
}

}  // namespace

bool Utf8LowerCaseSameLength(uint16_t* two, uint64_t* three_copied) {
  const SameLengthReplacements& r = LowerCaseReplacements();
  constexpr uint32_t kKnown = SameLengthReplacements::kTwoKnown;
  bool idempotent = r.ascii_lowered;
  for (uint32_t i = 0; i < (1u << 11); ++i) {
    const uint32_t v = r.two[i];
    two[i] = (v & kKnown) ? static_cast<uint16_t>(v) : 0;
    if (!(v & kKnown)) continue;
    const unsigned char o0 = static_cast<unsigned char>(v);
    const unsigned char o1 = static_cast<unsigned char>(v >> 8);
    if (o0 < 0xC0 || o0 >= 0xE0 || !IsCont(o1)) {
      idempotent = false;
      continue;
    }
    const uint32_t again = r.two[((o0 & 0x1F) << 6) | (o1 & 0x3F)];
    if (!(again & kKnown) || (again & 0xFFFF) != (v & 0xFFFF)) idempotent = false;
  }
  std::memcpy(three_copied, r.three_copied, sizeof(r.three_copied));
  return idempotent;
}

int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length, char* output,
                int output_capacity, bool plain_text, int* bytes_consumed, int* bytes_filled,
                int* chars_changed, OffsetEditMap* map) {
  return Replace<ByteEntries>(table, input, input_length, output, output_capacity, plain_text,
                              bytes_consumed, bytes_filled, chars_changed, map,
                              KnownReplacements(table));
}

int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length, char* output,
                int output_capacity, bool plain_text, int* bytes_consumed, int* bytes_filled,
                int* chars_changed) {
  return Replace<ByteEntries>(table, input, input_length, output, output_capacity, plain_text,
                              bytes_consumed, bytes_filled, chars_changed, nullptr,
                              KnownReplacements(table));
}

int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length, char* output,
                int output_capacity, int* bytes_consumed, int* bytes_filled, int* chars_changed) {
  return Replace<ByteEntries>(table, input, input_length, output, output_capacity, false,
                              bytes_consumed, bytes_filled, chars_changed, nullptr,
                              KnownReplacements(table));
}

int Utf8Replace16(const Utf8StateMachine& table, const char* input, int input_length,
                  char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                  int* bytes_filled, int* chars_changed, OffsetEditMap* map) {
  return Replace<WideEntries>(table, input, input_length, output, output_capacity, plain_text,
                              bytes_consumed, bytes_filled, chars_changed, map, nullptr);
}

int Utf8Replace16(const Utf8StateMachine& table, const char* input, int input_length,
                  char* output, int output_capacity, bool plain_text, int* bytes_consumed,
                  int* bytes_filled, int* chars_changed) {
  return Replace<WideEntries>(table, input, input_length, output, output_capacity, plain_text,
                              bytes_consumed, bytes_filled, chars_changed, nullptr, nullptr);
}

int Utf8Replace16(const Utf8StateMachine& table, const char* input, int input_length,
                  char* output, int output_capacity, int* bytes_consumed, int* bytes_filled,
                  int* chars_changed) {
  return Replace<WideEntries>(table, input, input_length, output, output_capacity, false,
                              bytes_consumed, bytes_filled, chars_changed, nullptr, nullptr);
}

}  // namespace ostrel_lang_id

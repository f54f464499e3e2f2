#include "langid/lexor_3/utf8_tables.h"

#include <algorithm>
#include <cstring>

#include "langid/lexor_3/offset_edit_map.h"
#include "langid/lexor_3/unicode_data.h"

namespace ostrel_lang_id {

const Utf8StateMachine kLetterScanTable{Utf8StateMachine::Kind::kLetterScan};
const Utf8StateMachine kValidUtf8Table{Utf8StateMachine::Kind::kValidUtf8};
const Utf8StateMachine kLowerCaseTable{Utf8StateMachine::Kind::kLowerCase};
const Utf8StateMachine kScriptTable{Utf8StateMachine::Kind::kScript};

namespace {

bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

template <typename T, size_t N>
const T* FindRange(const T (&table)[N], uint32_t cp) {
  const T* it = std::upper_bound(table, table + N, cp,
                                 [](uint32_t v, const T& r) { return v < r.first; });
  if (it == table) return nullptr;
  --it;
  return cp <= it->last ? it : nullptr;
}

// True when the character stops the scan of `kind` (ASCII fast test first).
bool Stops(Utf8StateMachine::Kind kind, uint32_t cp, bool surrogate) {
  if (kind == Utf8StateMachine::Kind::kValidUtf8) return surrogate || !IsInterchangeValid(cp);
  if (kind == Utf8StateMachine::Kind::kLetterScan) {
    if (cp == '&' || cp == '<' || cp == '>') return true;
    return IsLetterOrMark(cp);
  }
  return false;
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

int ScriptCodeOfCodePoint(uint32_t cp) {
  const CodePointRange* r = FindRange(kScriptRanges, cp);
  return r ? r->value : 0;
}

bool IsLetterOrMark(uint32_t cp) {
  if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
  return FindRange(kLetterRanges, cp) != nullptr;
}

bool IsInterchangeValid(uint32_t cp) {
  if (cp == 0x09 || cp == 0x0A || cp == 0x0C || cp == 0x0D) return true;
  if (cp >= 0x20 && cp <= 0x7E) return true;
  if (cp >= 0xA0 && cp <= 0xD7FF) return true;
  if (cp >= 0xE000 && cp <= 0xFDCF) return true;
  if (cp >= 0xFDF0 && cp <= 0xFFFD) return true;
  return cp >= 0x10000 && cp <= 0x10FFFF && (cp & 0xFFFE) != 0xFFFE;
}

uint32_t ToLowerCase(uint32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  const LowerCasePair* it =
      std::lower_bound(std::begin(kLowerCasePairs), std::end(kLowerCasePairs), cp,
                       [](const LowerCasePair& p, uint32_t v) { return p.from < v; });
  return (it != std::end(kLowerCasePairs) && it->from == cp) ? it->to : cp;
}

int Utf8Scan(const Utf8StateMachine& table, const char* text, int length, int* consumed) {
  *consumed = 0;
  if (length <= 0) return kScanEnd;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  int pos = 0;
  while (pos < length) {
    uint32_t cp;
    bool surrogate;
    int n = DecodeStrictUtf8(t + pos, length - pos, &cp, &surrogate);
    if (n == 0) {
      *consumed = pos;
      return kScanIllegal;
    }
    if (table.kind == Utf8StateMachine::Kind::kLetterScan && surrogate) {
      *consumed = pos;
      return kScanIllegal;
    }
    if (Stops(table.kind, cp, surrogate)) {
      *consumed = pos;
      return kScanStop;
    }
    pos += n;
  }
  *consumed = length;
  return kScanEnd;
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

int Utf8Property16(const Utf8StateMachine& table, const unsigned char** cursor, int* remaining) {
  const unsigned char* t = *cursor;
  int left = *remaining;
  uint32_t cp;
  int size;
  if (left <= 0) return 0;
  unsigned char b0 = t[0];
  if (b0 < 0x80) {
    cp = b0;
    size = 1;
  } else if ((b0 & 0xE0) == 0xC0 && left >= 2) {
    cp = ((b0 & 0x1Fu) << 6) | (t[1] & 0x3Fu);
    size = 2;
  } else if ((b0 & 0xF0) == 0xE0 && left >= 3) {
    cp = ((b0 & 0x0Fu) << 12) | ((t[1] & 0x3Fu) << 6) | (t[2] & 0x3Fu);
    size = 3;
  } else if ((b0 & 0xF8) == 0xF0 && left >= 4) {
    cp = ((b0 & 0x07u) << 18) | ((t[1] & 0x3Fu) << 12) | ((t[2] & 0x3Fu) << 6) | (t[3] & 0x3Fu);
    size = 4;
  } else {
    *cursor += 1;
    *remaining -= 1;
    return 0;
  }
  *cursor += size;
  *remaining -= size;
  return table.kind == Utf8StateMachine::Kind::kScript ? ScriptCodeOfCodePoint(cp) : 0;
}

bool Utf8HasProperty16(const Utf8StateMachine& table, const unsigned char* text) {
  int remaining = 4;
  return Utf8Property16(table, &text, &remaining) != 0;
}

int Utf8Replace(const Utf8StateMachine& table, const char* input, int input_length, char* output,
                int output_capacity, bool /*plain_text*/, int* bytes_consumed, int* bytes_filled,
                int* chars_changed, OffsetEditMap* map) {
  *bytes_consumed = *bytes_filled = *chars_changed = 0;
  if (input_length > output_capacity) return kScanOutputFull;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(input);
  int take = 0, put = 0, copy_start = 0, changed = 0;
  int code = kScanEnd;
  while (take < input_length) {
    uint32_t cp;
    bool surrogate;
    int n = DecodeStrictUtf8(in + take, input_length - take, &cp, &surrogate);
    if (n == 0) {
      code = kScanIllegal;
      break;
    }
    uint32_t lc = table.kind == Utf8StateMachine::Kind::kLowerCase ? ToLowerCase(cp) : cp;
    if (lc == cp) {
      std::memcpy(output + put, in + take, n);
      put += n;
      take += n;
      continue;
    }
    char buf[4];
    int m = 0;
    if (lc < 0x80) {
      buf[m++] = static_cast<char>(lc);
    } else if (lc < 0x800) {
      buf[m++] = static_cast<char>(0xC0 | (lc >> 6));
      buf[m++] = static_cast<char>(0x80 | (lc & 0x3F));
    } else if (lc < 0x10000) {
      buf[m++] = static_cast<char>(0xE0 | (lc >> 12));
      buf[m++] = static_cast<char>(0x80 | ((lc >> 6) & 0x3F));
      buf[m++] = static_cast<char>(0x80 | (lc & 0x3F));
    } else {
      buf[m++] = static_cast<char>(0xF0 | (lc >> 18));
      buf[m++] = static_cast<char>(0x80 | ((lc >> 12) & 0x3F));
      buf[m++] = static_cast<char>(0x80 | ((lc >> 6) & 0x3F));
      buf[m++] = static_cast<char>(0x80 | (lc & 0x3F));
    }
    if (output_capacity - (put + m) < input_length - (take + n)) {
      code = kScanOutputFull;
      break;
    }
    std::memcpy(output + put, buf, m);
    put += m;
    take += n;
    ++changed;
    if (map && m != n) {
      int since = take - copy_start;
      if (m > n) {
        map->Copy(since);
        map->Insert(m - n);
      } else {
        map->Copy(since - (n - m));
        map->Delete(n - m);
      }
      copy_start = take;
    }
  }
  if (map && take > copy_start) map->Copy(take - copy_start);
  *bytes_consumed = take;
  *bytes_filled = put;
  *chars_changed = changed;
  return code;
}

}  // namespace ostrel_lang_id

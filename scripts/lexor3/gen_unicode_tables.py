#!/usr/bin/env python3
"""Writes the character tables of the language identifier's text layer.

The letter scan, interchange validity, lower-casing and script classes
become byte-driven state tables (rows of 256 entries indexed by the next
byte); the named character references become a sorted list.

Unicode 6.3 properties are taken from the Unicode data files of Debian's
unicode-data package (a later Unicode version) restricted to the code
points that DerivedAge.txt gives to 6.3 or earlier. Comparing the result
with the Unicode 6.3 data itself (npm unicode-6.3.0) showed one change of
property since 6.3 among those code points: U+0953 and U+0954 moved from
Devanagari to Inherited. They are restored below.

Usage: gen_unicode_tables.py UNICODE_DIR REFERENCES_OUTPUT TABLES_OUTPUT
"""
import html.entities
import sys

SCRIPT_CODES = {
    'Latin': 1, 'Greek': 2, 'Cyrillic': 3, 'Armenian': 4, 'Hebrew': 5, 'Arabic': 6,
    'Syriac': 7, 'Thaana': 8, 'Devanagari': 9, 'Bengali': 10, 'Gurmukhi': 11,
    'Gujarati': 12, 'Oriya': 13, 'Tamil': 14, 'Telugu': 15, 'Kannada': 16,
    'Malayalam': 17, 'Sinhala': 18, 'Thai': 19, 'Lao': 20, 'Tibetan': 21,
    'Myanmar': 22, 'Georgian': 23, 'Han': 24, 'Hiragana': 24, 'Katakana': 24,
    'Hangul': 24, 'Ethiopic': 25, 'Cherokee': 26, 'Canadian_Aboriginal': 27,
    'Ogham': 28, 'Runic': 29, 'Khmer': 30, 'Mongolian': 31, 'Bopomofo': 34,
    'Yi': 36, 'Old_Italic': 37, 'Gothic': 38, 'Deseret': 39, 'Inherited': 40,
    'Tagalog': 41, 'Hanunoo': 42, 'Buhid': 43, 'Tagbanwa': 44, 'Limbu': 45,
    'Tai_Le': 46, 'Linear_B': 47, 'Ugaritic': 48, 'Shavian': 49, 'Osmanya': 50,
    'Cypriot': 51, 'Buginese': 53, 'Coptic': 54, 'New_Tai_Lue': 55,
    'Glagolitic': 56, 'Tifinagh': 57, 'Syloti_Nagri': 58, 'Old_Persian': 59,
    'Kharoshthi': 60, 'Balinese': 61, 'Cuneiform': 62, 'Phoenician': 63,
    'Phags_Pa': 64, 'Nko': 65, 'Sundanese': 66, 'Lepcha': 67, 'Ol_Chiki': 68,
    'Vai': 69, 'Saurashtra': 70, 'Kayah_Li': 71, 'Rejang': 72, 'Lycian': 73,
    'Carian': 74, 'Lydian': 75, 'Cham': 76, 'Tai_Tham': 77, 'Tai_Viet': 78,
    'Avestan': 79, 'Egyptian_Hieroglyphs': 80, 'Samaritan': 81, 'Lisu': 82,
    'Bamum': 83, 'Javanese': 84, 'Meetei_Mayek': 85, 'Imperial_Aramaic': 86,
    'Old_South_Arabian': 87, 'Inscriptional_Parthian': 88,
    'Inscriptional_Pahlavi': 89, 'Old_Turkic': 90, 'Kaithi': 91, 'Batak': 92,
    'Brahmi': 93, 'Mandaic': 94, 'Chakma': 95, 'Meroitic_Cursive': 96,
    'Meroitic_Hieroglyphs': 97, 'Miao': 98, 'Sharada': 99, 'Sora_Sompeng': 100,
    'Takri': 101,
}
SCRIPT_FIXES = {0x0953: 'Devanagari', 0x0954: 'Devanagari'}
KANA_MARKS = (0x309B, 0x309C, 0x30A0)  # Common, yet letters of script 24
EXTRA_REFERENCES = {
    'AMP': 0x26, 'GT': 0x3E, 'LT': 0x3C, 'QUOT': 0x22, 'apos': 0x27,
    'Ccaron': 0x10C, 'ccaron': 0x10D, 'Ecaron': 0x11A, 'ecaron': 0x11B,
    'Rcaron': 0x158, 'rcaron': 0x159, 'emdash': 0x2014, 'endash': 0x2013,
}


def ranges(path):
    for line in open(path, encoding='utf-8'):
        line = line.split('#')[0].strip()
        if not line:
            continue
        fields = [f.strip() for f in line.split(';')]
        lo, _, hi = fields[0].partition('..')
        yield int(lo, 16), int(hi or lo, 16), fields[1]


def load(udir):
    assigned = set()
    for lo, hi, v in ranges(udir + '/DerivedAge.txt'):
        if tuple(map(int, v.split('.'))) <= (6, 3):
            assigned.update(range(lo, hi + 1))
    category, lower = {}, {}
    first = None
    for line in open(udir + '/UnicodeData.txt', encoding='utf-8'):
        f = line.split(';')
        cp = int(f[0], 16)
        if f[1].endswith('First>'):
            first = cp
            continue
        for c in range(first, cp + 1) if f[1].endswith('Last>') else (cp,):
            category[c] = f[2]
        if f[13]:
            lower[cp] = int(f[13], 16)
    script = {}
    for lo, hi, v in ranges(udir + '/Scripts.txt'):
        for c in range(lo, hi + 1):
            script[c] = v
    script.update(SCRIPT_FIXES)
    return assigned, category, lower, script



ILLEGAL, STOP, RESUME = 240, 242, 253
REPLACE_1, REPLACE_2, REPLACE_3 = 243, 244, 245
SHRINK_2_1, SHRINK_3_1, SHRINK_3_2 = 246, 247, 248
REPLACE_STRING, REPLACE_ASCII = 249, 251


def boundary(k=0):
    return ('b', k)


class Table:
    """Rows of 256 cells. A cell is a final int (value or code), a pointer
    ('r', i) to an interned row or ('b', k) to boundary row k. A row may
    carry data rows: data[k][byte] is read at row + (k + 1) * 256 + byte."""

    def __init__(self):
        self.rows, self.index = [], {}
        self.boundary = []

    def intern(self, cells, data=()):
        key = (tuple(cells), tuple(tuple(d) for d in data))
        i = self.index.get(key)
        if i is None:
            i = self.index[key] = len(self.rows)
            self.rows.append(key)
        return ('r', i)

    def layout(self):
        """Physical row numbers: boundary rows first, each followed by its
        data rows. Returns (row numbers of interned rows, boundary numbers,
        total rows)."""
        phys, at = [], 0
        bnum = []
        for cells, data in self.boundary:
            bnum.append(at)
            at += 1 + len(data)
        for cells, data in self.rows:
            phys.append(at)
            at += 1 + len(data)
        return phys, bnum, at

    def entries(self, code_base=0):
        phys, bnum, total = self.layout()
        out = [0] * (total * 256)
        every = [(bnum[k], row) for k, row in enumerate(self.boundary)]
        every += [(phys[i], row) for i, row in enumerate(self.rows)]
        for start, (cells, data) in every:
            for b, c in enumerate(cells):
                if isinstance(c, tuple):
                    c = phys[c[1]] if c[0] == 'r' else bnum[c[1]]
                elif c >= ILLEGAL:
                    c += code_base
                out[start * 256 + b] = c
            for k, d in enumerate(data):
                for b, v in enumerate(d):
                    if v is not None:
                        out[(start + k + 1) * 256 + b] = v
        return out, max(phys + bnum)


def seq_limits(lead, prefix_len, surrogates):
    """Allowed range of the byte after `prefix_len` bytes of a character
    whose lead byte is `lead` (strict UTF-8)."""
    if prefix_len == 1:
        if lead == 0xE0:
            return 0xA0, 0xBF
        if lead == 0xED and not surrogates:
            return 0x80, 0x9F
        if lead == 0xF0:
            return 0x90, 0xBF
        if lead == 0xF4:
            return 0x80, 0x8F
    return 0x80, 0xBF


def char_length(lead):
    if 0xC2 <= lead <= 0xDF:
        return 2
    if 0xE0 <= lead <= 0xEF:
        return 3
    if 0xF0 <= lead <= 0xF4:
        return 4
    return 0


def decode(seq):
    n = len(seq)
    v = seq[0] & (0x7F >> n)
    for b in seq[1:]:
        v = (v << 6) | (b & 0x3F)
    return v


def strict_rows(table, final, surrogates, ascii_cell):
    """Rows of a validating table: `final(cp, last_byte)` gives the cell read
    with a character's last byte; `ascii_cell(b)` the initial cell of an
    ASCII byte. Returns the initial row's cells."""
    memo = {}

    def row(prefix):
        lead, n = prefix[0], char_length(prefix[0])
        key = tuple(prefix)
        if key in memo:
            return memo[key]
        lo, hi = seq_limits(lead, len(prefix), surrogates)
        cells = [ILLEGAL] * 256
        data = []
        for b in range(lo, hi + 1):
            seq = prefix + [b]
            if len(seq) == n:
                cell, extra = final(decode(seq), seq)
                cells[b] = cell
                for k, v in enumerate(extra):
                    while len(data) <= k:
                        data.append([None] * 256)
                    data[k][b] = v
            else:
                cells[b] = row(seq)
        memo[key] = r = table.intern(cells, data)
        return r

    cells = [ILLEGAL] * 256
    for b in range(256):
        if b < 0x80:
            cells[b] = ascii_cell(b)
        elif char_length(b):
            cells[b] = row([b])
    return cells


def letter_scan_table(letters):
    t = Table()

    def final(cp, seq):
        if 0xD800 <= cp <= 0xDFFF:
            return ILLEGAL, ()
        return (STOP if cp in letters else boundary()), ()

    def ascii_cell(b):
        return STOP if b in b'&<>' or b in letters else boundary()

    t.boundary.append((tuple(strict_rows(t, final, False, ascii_cell)), ()))
    return t


def interchange_valid(cp):
    if cp in (0x09, 0x0A, 0x0C, 0x0D) or 0x20 <= cp <= 0x7E:
        return True
    if 0xA0 <= cp <= 0xD7FF or 0xE000 <= cp <= 0xFDCF or 0xFDF0 <= cp <= 0xFFFD:
        return True
    return 0x10000 <= cp <= 0x10FFFF and (cp & 0xFFFE) != 0xFFFE


def valid_utf8_table():
    t = Table()

    def final(cp, seq):
        return (boundary() if interchange_valid(cp) else STOP), ()

    rows = []
    for k in range(4):
        def ascii_cell(b, k=k):
            if not interchange_valid(b):
                return STOP
            return boundary(k + 1) if k < 3 else RESUME
        rows.append(strict_rows(t, final, True, ascii_cell))
    t.boundary = [(tuple(r), ()) for r in rows]
    return t


def lower_case_table(lowered):
    t = Table()
    strings = []  # (delete, add, bytes)

    def string_entry(delete, add):
        item = (delete, add)
        if item not in strings:
            strings.append(item)
        return strings.index(item)

    def final(cp, seq):
        if cp not in lowered:
            return boundary(), ()
        src, dst = bytes(seq), chr(lowered[cp]).encode()
        n, m = len(src), len(dst)
        same = 0
        while same < min(n, m) and src[same] == dst[same]:
            same += 1
        if n == m and n - same <= 3:
            changed = n - same
            return REPLACE_1 + changed - 1, tuple(dst[-k] for k in range(1, changed + 1))
        if m == n - 1 and same >= n - 2:
            return SHRINK_2_1, (dst[-1],)
        if m == n - 2 and same >= n - 3:
            return SHRINK_3_1, (dst[-1],)
        if m == n - 1 and same >= n - 3:
            return SHRINK_3_2, (dst[-1], dst[-2])
        return REPLACE_STRING, (string_entry(n - same, dst[same:]),)

    def ascii_cell(b):
        return REPLACE_ASCII if b in lowered else boundary()

    cells = strict_rows(t, final, True, ascii_cell)
    data = [None] * 256
    for b in range(0x80):
        if b in lowered:
            data[b] = lowered[b]
    t.boundary.append((tuple(cells), (tuple(data),)))
    if len(strings) > 256:
        sys.exit('too many replacement strings')
    return t, strings


def script_table(codes):
    """Property table over 16-bit entries. Like a decoder that does not look
    at the high bits of continuation bytes, every byte after a lead byte is
    taken by its low six bits."""
    t = Table()
    leaf_memo, mid_memo = {}, {}

    def leaf(base):
        if base not in leaf_memo:
            values = [codes.get(base + i, 0) if base + i <= 0x10FFFF else 0 for i in range(64)]
            leaf_memo[base] = t.intern(values * 4)
        return leaf_memo[base]

    def mid(base, shift):
        """Row whose byte b leads to the characters base + ((b & 63) << shift)."""
        key = (base, shift)
        if key not in mid_memo:
            below = [(leaf(base + (i << 6)) if shift == 6 else mid(base + (i << shift), shift - 6))
                     for i in range(64)]
            mid_memo[key] = t.intern(below * 4)
        return mid_memo[key]

    cells = [0] * 256
    for b in range(256):
        if b < 0x80:
            cells[b] = codes.get(b, 0)
        elif 0xC0 <= b <= 0xDF:
            cells[b] = leaf((b & 0x1F) << 6)
        elif 0xE0 <= b <= 0xEF:
            cells[b] = mid((b & 0x0F) << 12, 6)
        elif 0xF0 <= b <= 0xF7:
            cells[b] = mid((b & 0x07) << 18, 12)
    t.boundary.append((tuple(cells), ()))
    return t


def c_array(ctype, name, values, per_line=24):
    out = ['constexpr %s %s[] = {' % (ctype, name)]
    for i in range(0, len(values), per_line):
        out.append('    ' + ','.join(str(v) for v in values[i:i + per_line]) + ',')
    out.append('};')
    return out


def fast_path(stop_bytes):
    return [1 if b in stop_bytes else 0 for b in range(256)]


def word(byte):
    return '0x%02X%02X%02X%02Xu' % (byte, byte, byte, byte)


def machine(name, states, boundary_size, rows, growth, width, fast=None, low=0, high=0,
            replacements='nullptr', pool='nullptr'):
    fast_name = 'nullptr'
    return [
        'const Utf8StateMachine %s = {' % name,
        '    0, %du, %du, %d, 8, %d,' % (boundary_size, rows * 256, growth, width),
        '    %s, %s,' % (word(low), word(high)),
        '    %s, %s, %s, %s};' % (states, replacements, pool, fast or fast_name),
    ]


def state_tables(letters, codes, lowered):
    out = []
    t = letter_scan_table(letters)
    entries, top = t.entries()
    if top >= ILLEGAL:
        sys.exit('letter scan table: too many rows')
    out += c_array('uint8_t', 'kLetterScanStates', entries)
    stops = set(b'&<>') | set(range(ord('A'), ord('Z') + 1)) | set(range(ord('a'), ord('z') + 1))
    out += c_array('uint8_t', 'kLetterScanFastStop', fast_path(stops | set(range(0x80, 0x100))))
    out += machine('kLetterScanTable', 'kLetterScanStates', 256, len(entries) // 256, 0, 1,
                   'kLetterScanFastStop', 0x27, 0x44)

    t = valid_utf8_table()
    entries, top = t.entries()
    if top >= ILLEGAL:
        sys.exit('validity table: too many rows')
    out += c_array('uint8_t', 'kValidUtf8States', entries)
    stops = set(range(0x00, 0x09)) | {0x0B} | set(range(0x0E, 0x20)) | set(range(0x7F, 0x100))
    out += c_array('uint8_t', 'kValidUtf8FastStop', fast_path(stops))
    out += machine('kValidUtf8Table', 'kValidUtf8States', 1024, len(entries) // 256, 0, 1,
                   'kValidUtf8FastStop', 0x20, 0x01)

    t, strings = lower_case_table(lowered)
    entries, top = t.entries()
    if top >= ILLEGAL:
        sys.exit('lower-case table: too many rows')
    out += c_array('uint8_t', 'kLowerCaseStates', entries)
    pool, records = [], []
    for delete, add in strings:
        records += [delete, len(add), len(pool) & 0xFF, len(pool) >> 8]
        pool += list(add)
    out += c_array('uint8_t', 'kLowerCaseReplacements', records or [0, 0, 0, 0])
    out += c_array('uint8_t', 'kLowerCaseReplacementBytes', pool or [0])
    out += machine('kLowerCaseTable', 'kLowerCaseStates', 256, len(entries) // 256, 12, 1,
                   None, 0x5B, 0x00, 'kLowerCaseReplacements', 'kLowerCaseReplacementBytes')

    t = script_table(codes)
    entries, top = t.entries()
    if top >= 0x8000:
        sys.exit('script table: too many rows')
    out += c_array('uint16_t', 'kScriptStates', entries)
    out += machine('kScriptTable', 'kScriptStates', 256, len(entries) // 256, 0, 2)
    return out


def main():
    udir, refs_output, tables_output = sys.argv[1], sys.argv[2], sys.argv[3]
    assigned, category, lower, script = load(udir)
    letters, codes = set(), {}
    for cp in assigned:
        if category.get(cp, 'Cn')[0] in 'LM':
            letters.add(cp)
            name = script.get(cp, 'Unknown')
            if name != 'Common':
                if name not in SCRIPT_CODES:
                    sys.exit('no code for script %s (U+%04X)' % (name, cp))
                codes[cp] = SCRIPT_CODES[name]
    for cp in KANA_MARKS:
        letters.add(cp)
        codes[cp] = 24
    lowered = {cp: lc for cp, lc in lower.items()
               if cp in assigned and lc in assigned and category[cp][0] == 'L'}
    if len(lowered) != 1001:
        sys.exit('expected 1001 lower-case mappings, found %d' % len(lowered))
    refs = dict(html.entities.name2codepoint)
    if len(refs) != 252:
        sys.exit('expected the 252 HTML 4.01 references')
    refs.update(EXTRA_REFERENCES)
    header = '// Generated by scripts/lexor3/gen_unicode_tables.py; do not edit.'
    out = [header, 'constexpr NamedReference kNamedReferences[] = {']
    for name in sorted(refs, key=lambda n: n.encode()):
        out.append('    {"%s", %d},' % (name, refs[name]))
    out.append('};')
    with open(refs_output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    with open(tables_output, 'w', encoding='utf-8') as f:
        f.write('\n'.join([header] + state_tables(letters, codes, lowered)) + '\n')


if __name__ == '__main__':
    main()

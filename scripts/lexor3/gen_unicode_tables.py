#!/usr/bin/env python3
"""Writes the character tables of the language identifier's text layer.

Unicode 6.3 properties are taken from the Unicode data files of Debian's
unicode-data package (a later Unicode version) restricted to the code
points that DerivedAge.txt gives to 6.3 or earlier. Comparing the result
with the Unicode 6.3 data itself (npm unicode-6.3.0) showed one change of
property since 6.3 among those code points: U+0953 and U+0954 moved from
Devanagari to Inherited. They are restored below.

Usage: gen_unicode_tables.py UNICODE_DIR OUTPUT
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


def runs(values):
    """(start, end, value) runs of a dict code point -> nonzero value."""
    out = []
    for cp in sorted(values):
        v = values[cp]
        if out and out[-1][1] == cp - 1 and out[-1][2] == v:
            out[-1][1] = cp
        else:
            out.append([cp, cp, v])
    return out


def main():
    udir, output = sys.argv[1], sys.argv[2]
    assigned, category, lower, script = load(udir)
    letters, codes = {}, {}
    for cp in assigned:
        if category.get(cp, 'Cn')[0] in 'LM':
            letters[cp] = 1
            name = script.get(cp, 'Unknown')
            if name != 'Common':
                if name not in SCRIPT_CODES:
                    sys.exit('no code for script %s (U+%04X)' % (name, cp))
                codes[cp] = SCRIPT_CODES[name]
    for cp in KANA_MARKS:
        letters[cp] = 1
        codes[cp] = 24
    lowered = {cp: lc for cp, lc in lower.items()
               if cp in assigned and lc in assigned and category[cp][0] == 'L'}
    if len(lowered) != 1001:
        sys.exit('expected 1001 lower-case mappings, found %d' % len(lowered))
    refs = dict(html.entities.name2codepoint)
    if len(refs) != 252:
        sys.exit('expected the 252 HTML 4.01 references')
    refs.update(EXTRA_REFERENCES)
    out = ['// Generated by scripts/lexor3/gen_unicode_tables.py; do not edit.']
    out.append('constexpr CodePointRange kLetterRanges[] = {')
    out += ['    {0x%X, 0x%X, 1},' % (a, b) for a, b, _ in runs(letters)]
    out.append('};')
    out.append('constexpr CodePointRange kScriptRanges[] = {')
    out += ['    {0x%X, 0x%X, %d},' % tuple(r) for r in runs(codes)]
    out.append('};')
    out.append('constexpr LowerCasePair kLowerCasePairs[] = {')
    out += ['    {0x%X, 0x%X},' % (a, lowered[a]) for a in sorted(lowered)]
    out.append('};')
    out.append('constexpr NamedReference kNamedReferences[] = {')
    for name in sorted(refs, key=lambda n: n.encode()):
        out.append('    {"%s", %d},' % (name, refs[name]))
    out.append('};')
    with open(output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()

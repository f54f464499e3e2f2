#!/bin/sh
# Compares the letter/mark classes and scripts that gen_unicode_tables.py
# derives from Debian's unicode-data (a later Unicode restricted to the
# code points of 6.3) with the Unicode 6.3 data itself (npm unicode-6.3.0),
# and prints every code point where they differ. The differences found
# (U+0953, U+0954) are restored in the generator.
set -eu
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
(cd "$WORK" && npm install --no-audit --no-fund --no-save unicode-6.3.0@0.7.5 >/dev/null)
cat > "$WORK/dump.js" <<'JS'
const base = process.argv[2] + '/node_modules/unicode-6.3.0/';
const fs = require('fs');
const gc = {}, sc = {};
for (const c of ['Uppercase_Letter', 'Lowercase_Letter', 'Titlecase_Letter', 'Modifier_Letter',
                 'Other_Letter', 'Nonspacing_Mark', 'Spacing_Mark', 'Enclosing_Mark'])
  for (const cp of require(base + 'General_Category/' + c + '/code-points.js')) gc[cp] = 1;
for (const s of fs.readdirSync(base + 'Script'))
  if (fs.existsSync(base + 'Script/' + s + '/code-points.js'))
    for (const cp of require(base + 'Script/' + s + '/code-points.js')) sc[cp] = s;
const out = [];
for (const cp in gc) out.push(Number(cp).toString(16) + ' ' + sc[cp]);
fs.writeFileSync(process.argv[2] + '/lm63.txt', out.join('\n') + '\n');
JS
node "$WORK/dump.js" "$WORK"
python3 - "$WORK/lm63.txt" /usr/share/unicode <<'PY'
import sys
lm63 = dict(line.split() for line in open(sys.argv[1]))
lm63 = {int(k, 16): v for k, v in lm63.items()}
udir = sys.argv[2]
def ranges(path):
    for line in open(path, encoding='utf-8'):
        line = line.split('#')[0].strip()
        if line:
            f = [x.strip() for x in line.split(';')]
            lo, _, hi = f[0].partition('..')
            yield int(lo, 16), int(hi or lo, 16), f[1]
assigned = set()
for lo, hi, v in ranges(udir + '/DerivedAge.txt'):
    if tuple(map(int, v.split('.'))) <= (6, 3):
        assigned.update(range(lo, hi + 1))
category, first = {}, None
for line in open(udir + '/UnicodeData.txt', encoding='utf-8'):
    f = line.split(';'); cp = int(f[0], 16)
    if f[1].endswith('First>'):
        first = cp; continue
    for c in (range(first, cp + 1) if f[1].endswith('Last>') else (cp,)):
        category[c] = f[2]
script = {}
for lo, hi, v in ranges(udir + '/Scripts.txt'):
    for c in range(lo, hi + 1):
        script[c] = v
for cp in range(0x110000):
    later = cp in assigned and category.get(cp, 'Cn')[0] in 'LM'
    if later != (cp in lm63) or (later and script.get(cp) != lm63[cp]):
        print('U+%04X: 6.3 %s, derived %s' % (cp, lm63.get(cp), script.get(cp) if later else None))
PY

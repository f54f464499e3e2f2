#!/usr/bin/env python3
"""Scores the identifier and the npm peers on the same held-out pieces.

Input: answer lines "identifier<TAB>bucket<TAB>code<TAB>source<TAB>answer
<TAB>microseconds[<TAB>reliable]" from lexor3_eval and run_peers.mjs, and
the corpus builder's sources.tsv (to find the languages with the most
held-out text). Peer answers are mapped to the table's codes (ISO 639-3
through the corpus builder's table, ISO 639-1 directly); a language a peer
does not know counts as an error. Pieces whose source is "timing" (long
texts) count in the time table only. Prints Markdown.

Usage: score_eval.py SOURCES.tsv ANSWERS.tsv...
"""
import collections
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', '..', 'scripts', 'lexor3'))
from build_corpus import BUCKETS, UDHR_CODES  # noqa: E402

ISO1 = {'he': 'iw', 'nb': 'no', 'tl': 'fil', 'jw': 'jv', 'zh-cn': 'zh', 'zh-tw': 'zh'}
COMMON = 13


def to_table(answer):
    answer = answer.lower()
    if answer in UDHR_CODES:
        return UDHR_CODES[answer]
    return ISO1.get(answer, answer)


def pct(good, total):
    return '%.1f%%' % (100.0 * good / total) if total else '-'


def main():
    heldout_bytes = collections.Counter()
    for line in open(sys.argv[1], encoding='utf-8'):
        code, side, _, _, size = line.rstrip('\n').split('\t')
        if side == 'heldout':
            heldout_bytes[code] += int(size)
    rows = collections.defaultdict(list)  # identifier -> rows
    for path in sys.argv[2:]:
        for line in open(path, encoding='utf-8'):
            f = line.rstrip('\n').split('\t')
            if len(f) < 6:
                continue
            rows[f[0]].append((int(f[1]), f[2], f[3], to_table(f[4]), float(f[5]),
                               f[6] == '1' if len(f) > 6 else None))
    names = ['lexor3'] + sorted(n for n in rows if n != 'lexor3')
    langs = sorted({r[1] for r in rows['lexor3']})
    common = [c for c, _ in heldout_bytes.most_common() if c in langs][:COMMON]

    def acc(name, bucket, only=None):
        sel = [r for r in rows[name] if r[0] == bucket and (only is None or r[1] in only) and
               r[2] != 'timing']
        return sum(r[1] == r[3] for r in sel), len(sel)

    print('Languages of the evaluation: %d; the %d with the most held-out text: %s.\n' % (
        len(langs), COMMON, ', '.join(common)))
    for title, only in (('The %d most common languages' % COMMON, set(common)),
                        ('All %d languages' % len(langs), None)):
        print('### %s\n' % title)
        print('| identifier | ' + ' | '.join('%d B' % b for b in BUCKETS) + ' |')
        print('|---|' + '---|' * len(BUCKETS))
        for name in names:
            print('| %s | %s |' % (name, ' | '.join(pct(*acc(name, b, only)) for b in BUCKETS)))
        print()

    print('### Time per identification (median per bucket, microseconds; the time of the '
          'identifier in brackets as a multiple of this one\'s)\n')
    timed = sorted({r[0] for r in rows['lexor3']})
    print('| identifier | ' + ' | '.join('%d B' % b for b in timed) + ' |')
    print('|---|' + '---|' * len(timed))
    medians = {name: {b: statistics.median([r[4] for r in rows[name] if r[0] == b] or [0])
                      for b in timed} for name in names}
    for name in names:
        cells = []
        for b in timed:
            ratio = medians[name][b] / medians['lexor3'][b] if medians['lexor3'][b] else 0
            cells.append('%.1f' % medians[name][b] + ('' if name == 'lexor3' else
                                                      ' (%.1f x)' % ratio))
        print('| %s | %s |' % (name, ' | '.join(cells)))
    print()

    print('### Reliable flag of this identifier\n')
    print('| bucket | reliable share | precision of reliable | accuracy of the rest |')
    print('|---|---|---|---|')
    for b in BUCKETS:
        sel = [r for r in rows['lexor3'] if r[0] == b and r[2] != 'timing']
        rel = [r for r in sel if r[5]]
        rest = [r for r in sel if not r[5]]
        print('| %d B | %s | %s | %s |' % (b, pct(len(rel), len(sel)),
                                          pct(sum(r[1] == r[3] for r in rel), len(rel)),
                                          pct(sum(r[1] == r[3] for r in rest), len(rest))))
    print()

    print('### Per language (this identifier; best peer at 140 B in brackets)\n')
    print('| language | texts | ' + ' | '.join('%d B' % b for b in BUCKETS) + ' | best peer 140 B |')
    print('|---|---|' + '---|' * len(BUCKETS) + '---|')
    for code in langs:
        cells = [pct(*acc('lexor3', b, {code})) for b in BUCKETS]
        best = max(((acc(n, 140, {code}), n) for n in names[1:]),
                   key=lambda x: x[0][0], default=((0, 0), '-'))
        total = sum(acc('lexor3', b, {code})[1] for b in BUCKETS)
        print('| %s | %d | %s | %s %s |' % (code, total, ' | '.join(cells), best[1],
                                            pct(*best[0])))
    print()

    print('### Confusion pairs of this identifier (all buckets, most frequent 30)\n')
    pairs = collections.Counter((r[1], r[3]) for r in rows['lexor3']
                                if r[1] != r[3] and r[2] != 'timing')
    print('| true | answered | texts | of which at 20 B / 40 B / 140 B / 700 B |')
    print('|---|---|---|---|')
    for (true, answer), n in pairs.most_common(30):
        per = [sum(1 for r in rows['lexor3'] if r[0] == b and r[1] == true and r[3] == answer)
               for b in BUCKETS]
        print('| %s | %s | %d | %s |' % (true, answer, n, ' / '.join(map(str, per))))


if __name__ == '__main__':
    main()

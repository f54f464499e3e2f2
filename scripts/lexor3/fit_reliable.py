#!/usr/bin/env python3
"""Fits the thresholds of the language identifier's reliable flag on the
tuning pieces (tune.tsv of build_corpus.py, cut from validation strings
that training never sees; never on the held-out pieces).

An answer is reliable when its probability reaches the threshold of its
cell: the band of letters the answer was found on, and whether the
answered language has a close neighbour in the table (CLOSE below) or
not. Each cell's threshold is the lowest of GRID at which the tuning
answers of the cell that reach it are right at least TARGET of the time
(as a lower confidence bound, so that a cell of few answers needs more);
thresholds do not rise with more letters, and never fall below the
identifier's base thresholds (0.7; 0.5 for hr and bs). A cell that reaches
the target at no threshold is never reliable.

Usage: fit_reliable.py TUNE_ANSWERS [TARGET (default 0.993)]
TUNE_ANSWERS: lexor3_eval's output on tune.tsv (probability and letters in
its last two columns). Prints each cell's threshold, share and precision,
and the table for language_identifier.cc.
"""
import math
import os
import re
import sys

# Lower ends of the letter bands (the last is open).
BANDS = (0, 2, 10, 15, 20, 30, 50, 100)
# Languages of the table with a close neighbour, as the identifier lists them.
IDENTIFIER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'langid',
                          'lexor_3', 'language_identifier.cc')
CLOSE = set(re.findall(r'"([a-z-]+)"', re.search(
    r'kCloseNeighbourLanguages\[\] = \{(.*?)\};', open(IDENTIFIER).read(), re.S).group(1)))
GRID = [x / 1000 for x in range(500, 1000, 5)]
# A cell whose answers reach the target at no threshold of GRID is never
# reliable (no probability reaches this).
NEVER = 2.0


def wilson_lower(good, n, z=1.64):
    if n == 0:
        return 0.0
    p = good / n
    d = 1 + z * z / n
    centre = p + z * z / (2 * n)
    spread = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n))
    return (centre - spread) / d


def base(language):
    return 0.5 if language in ('hr', 'bs') else 0.7


def band_of(letters):
    return max(i for i, lo in enumerate(BANDS) if letters >= lo)


def main():
    target = float(sys.argv[2]) if len(sys.argv) > 2 else 0.993
    rows = []
    for line in open(sys.argv[1], encoding='utf-8'):
        f = line.rstrip('\n').split('\t')
        if len(f) < 9 or f[4] == 'und':
            continue
        rows.append((f[2], f[4], float(f[7]), int(f[8])))
    table = {}
    for close in (True, False):
        # From the most letters down: a band's threshold is at least the next's.
        following = 0.0
        for b in reversed(range(len(BANDS))):
            cell = [r for r in rows if band_of(r[3]) == b and (r[1] in CLOSE) == close]
            chosen = NEVER
            for t in GRID:
                rel = [r for r in cell if r[2] >= max(t, base(r[1]))]
                if wilson_lower(sum(r[0] == r[1] for r in rel), len(rel)) >= target:
                    chosen = t
                    break
            chosen = max(chosen, following)
            following = chosen
            rel = [r for r in cell if r[2] >= max(chosen, base(r[1]))]
            table[(close, b)] = chosen
            print('%s letters %d+: %d answers, threshold %.3f, reliable %.1f%%, right %.2f%%' % (
                'close' if close else 'other', BANDS[b], len(cell), chosen,
                100 * len(rel) / max(1, len(cell)),
                100 * sum(r[0] == r[1] for r in rel) / max(1, len(rel))), file=sys.stderr)
    print('// letters from, threshold with a close neighbour, threshold otherwise')
    for b, lo in enumerate(BANDS):
        print('{%d, %.3ff, %.3ff},' % (lo, table[(True, b)], table[(False, b)]))


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Scores the output of run_peers.mjs: accuracy per bucket and median time.

Answers are mapped to the language table's codes: ISO 639-3 through the
corpus builder's table, ISO 639-1 directly (he->iw, nb->no, tl->fil).
Usage: score_peers.py PEERS.tsv
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', '..', 'scripts', 'lexor3'))
from build_corpus import UDHR_CODES  # noqa: E402

ISO1 = {'he': 'iw', 'nb': 'no', 'tl': 'fil', 'jw': 'jv'}


def to_table(answer):
    if answer in UDHR_CODES:
        return UDHR_CODES[answer]
    return ISO1.get(answer, answer)


def main():
    results = {}
    for line in open(sys.argv[1], encoding='utf-8'):
        peer, bucket, code, answer, micros = line.rstrip('\n').split('\t')
        r = results.setdefault(peer, {}).setdefault(int(bucket), [0, 0, []])
        r[0] += to_table(answer) == code
        r[1] += 1
        r[2].append(float(micros))
    print('| peer | 20 B | 140 B | 700 B | median time per identification (us) |')
    print('|---|---|---|---|---|')
    for peer, buckets in results.items():
        times = [t for b in buckets.values() for t in b[2]]
        cells = ['%.1f%%' % (100.0 * buckets[b][0] / buckets[b][1]) for b in (20, 140, 700)]
        print('| %s | %s | %.0f |' % (peer, ' | '.join(cells), statistics.median(times)))


if __name__ == '__main__':
    main()

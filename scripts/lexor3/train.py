#!/usr/bin/python3
"""Trains the language identifier's network on features from lexor3_features.

Network: per-space weighted sums of embeddings (80 values), 208 ReLU units,
109 outputs. Softmax temperature is fitted on the validation split so that
probabilities are calibrated; embeddings are then quantised per row to
8 bits with a bfloat16 scale and accuracy is measured again.

Usage: train.py TRAIN.feat VALID.feat MODEL.bin REPORT.txt
Deterministic: fixed seed, one BLAS thread.
"""
import os
os.environ['OPENBLAS_NUM_THREADS'] = '1'
os.environ['OMP_NUM_THREADS'] = '1'
import struct  # noqa: E402
import sys  # noqa: E402

import numpy as np  # noqa: E402

LANGS = ('eo co eu ta de mt ps te su uz zh-Latn ne nl sw sq hmn ja no mn so ko kk sl ig mr '
         'th zu ml hr bs lo sd cy hy uk pt lv iw cs vi jv be km mk tr fy am zh da sv fi ht af '
         'la id fil sm ca el ka sr it sk ru ru-Latn bg ny fa haw gl et ms gd bg-Latn ha is ur '
         'mi hi bn hi-Latn fr yi hu xh my tg ro ar lb el-Latn st ceb kn az si ky mg en gu es '
         'pl ja-Latn ga lt sn yo pa ku').split()
ROWS = [1000, 5000, 12, 103, 5000, 100]
DIMS = [16, 16, 8, 8, 16, 16]
OFFSETS = [0, 16, 32, 40, 48, 64]
HIDDEN = 208
EPOCHS = 6
BATCH = 256
SMOOTHING = 0.05


class Features:
    def __init__(self, path):
        index = {code: i for i, code in enumerate(LANGS)}
        labels = []
        ids = [[] for _ in ROWS]
        weights = [[] for _ in ROWS]
        counts = [[] for _ in ROWS]
        with open(path) as f:
            for line in f:
                fields = line.rstrip('\n').split('\t')
                labels.append(index[fields[0]])
                for s in range(6):
                    items = fields[1 + s].split(' ') if fields[1 + s] else []
                    counts[s].append(len(items))
                    for item in items:
                        i, w = item.split(':')
                        ids[s].append(int(i))
                        weights[s].append(float(w))
        self.labels = np.array(labels, dtype=np.int64)
        self.ids = [np.array(x, dtype=np.int64) for x in ids]
        self.weights = [np.array(x, dtype=np.float32) for x in weights]
        self.indptr = [np.concatenate([[0], np.cumsum(c)]).astype(np.int64) for c in counts]

    def __len__(self):
        return len(self.labels)

    def batch(self, rows):
        """Per space: (sample index, id, weight) of the chosen rows."""
        out = []
        for s in range(6):
            starts, ends = self.indptr[s][rows], self.indptr[s][rows + 1]
            lengths = ends - starts
            sample = np.repeat(np.arange(len(rows)), lengths)
            offsets = np.repeat(starts - np.cumsum(np.concatenate([[0], lengths[:-1]])), lengths)
            flat = np.arange(lengths.sum()) + offsets
            out.append((sample, self.ids[s][flat], self.weights[s][flat]))
        return out


def concat(params, batch, n):
    c = np.zeros((n, 80), dtype=np.float32)
    for s, (sample, ids, w) in enumerate(batch):
        part = np.zeros((n, DIMS[s]), dtype=np.float32)
        np.add.at(part, sample, params['E%d' % s][ids] * w[:, None])
        c[:, OFFSETS[s]:OFFSETS[s] + DIMS[s]] = part
    return c


def forward(params, batch, n):
    c = concat(params, batch, n)
    h = np.maximum(c @ params['W1'] + params['b1'], 0)
    return c, h, h @ params['W2'] + params['b2']


def softmax(z):
    z = z - z.max(axis=1, keepdims=True)
    e = np.exp(z)
    return e / e.sum(axis=1, keepdims=True)


def logits_of(params, data):
    out = []
    for start in range(0, len(data), 1024):
        rows = np.arange(start, min(start + 1024, len(data)))
        out.append(forward(params, data.batch(rows), len(rows))[2])
    return np.concatenate(out)


def train(data, rng):
    params = {'E%d' % s: rng.normal(0, 0.5, (ROWS[s], DIMS[s])).astype(np.float32)
              for s in range(6)}
    params['W1'] = (rng.normal(0, 1, (80, HIDDEN)) / np.sqrt(80)).astype(np.float32)
    params['b1'] = np.full(HIDDEN, 0.05, dtype=np.float32)
    params['W2'] = (rng.normal(0, 1, (HIDDEN, len(LANGS))) / np.sqrt(HIDDEN)).astype(np.float32)
    params['b2'] = np.zeros(len(LANGS), dtype=np.float32)
    m = {k: np.zeros_like(v) for k, v in params.items()}
    v = {k: np.zeros_like(x) for k, x in params.items()}
    step = 0
    for epoch in range(EPOCHS):
        order = rng.permutation(len(data))
        lr = 0.004 * (0.7 ** epoch)
        total = 0.0
        for start in range(0, len(order), BATCH):
            rows = order[start:start + BATCH]
            n = len(rows)
            batch = data.batch(rows)
            c, h, z = forward(params, batch, n)
            p = softmax(z)
            target = np.full((n, len(LANGS)), SMOOTHING / len(LANGS), dtype=np.float32)
            target[np.arange(n), data.labels[rows]] += 1 - SMOOTHING
            total += float(-(target * np.log(p + 1e-9)).sum())
            dz = (p - target) / n
            grads = {'W2': h.T @ dz, 'b2': dz.sum(0)}
            dh = (dz @ params['W2'].T) * (h > 0)
            grads['W1'] = c.T @ dh
            grads['b1'] = dh.sum(0)
            dc = dh @ params['W1'].T
            for s, (sample, ids, w) in enumerate(batch):
                g = np.zeros_like(params['E%d' % s])
                np.add.at(g, ids, dc[sample, OFFSETS[s]:OFFSETS[s] + DIMS[s]] * w[:, None])
                grads['E%d' % s] = g
            step += 1
            for k, g in grads.items():
                m[k] = 0.9 * m[k] + 0.1 * g
                v[k] = 0.999 * v[k] + 0.001 * g * g
                mh = m[k] / (1 - 0.9 ** step)
                vh = v[k] / (1 - 0.999 ** step)
                params[k] -= (lr * mh / (np.sqrt(vh) + 1e-8)).astype(np.float32)
        print('epoch %d loss %.4f' % (epoch, total / len(order)), file=sys.stderr)
    return params


def fit_temperature(logits, labels):
    best = (1e9, 1.0)
    for t in np.arange(0.3, 3.01, 0.02):
        p = softmax(logits / t)
        nll = float(-np.log(p[np.arange(len(labels)), labels] + 1e-12).mean())
        best = min(best, (nll, float(t)))
    return best[1]


def to_bf16_ceil(x):
    bits = np.frombuffer(np.float32(x).tobytes(), dtype=np.uint32)[0]
    high = bits >> 16
    if bits & 0xFFFF:
        high += 1
    return int(high)


def quantise(table):
    weights = np.zeros(table.shape, dtype=np.uint8)
    scales = np.zeros(table.shape[0], dtype=np.uint16)
    for r in range(table.shape[0]):
        peak = float(np.abs(table[r]).max())
        if peak == 0:
            weights[r] = 128
            continue
        scales[r] = to_bf16_ceil(peak / 127.0)
        scale = np.frombuffer(struct.pack('<I', int(scales[r]) << 16), dtype=np.float32)[0]
        weights[r] = np.clip(np.round(table[r] / scale) + 128, 0, 255).astype(np.uint8)
    return weights, scales


def dequantise(weights, scales):
    s = (scales.astype(np.uint32) << 16).view(np.float32)
    return (weights.astype(np.float32) - 128.0) * s[:, None]


def report_lines(name, logits, labels):
    p = softmax(logits)
    best = p.argmax(1)
    prob = p.max(1)
    reliable = np.array([prob[i] >= (0.5 if LANGS[best[i]] in ('hr', 'bs') else 0.7)
                         for i in range(len(best))])
    acc = float((best == labels).mean())
    prec = float((best[reliable] == labels[reliable]).mean()) if reliable.any() else 0.0
    return ['%s: accuracy %.4f, reliable share %.4f, precision of reliable %.4f' % (
        name, acc, float(reliable.mean()), prec)]


def main():
    train_path, valid_path, model_path, report_path = sys.argv[1:5]
    rng = np.random.default_rng(20261227)
    data = Features(train_path)
    valid = Features(valid_path)
    params = train(data, rng)
    logits = logits_of(params, valid)
    lines = report_lines('validation, float, before calibration', logits, valid.labels)
    t = fit_temperature(logits, valid.labels)
    params['W2'] /= t
    params['b2'] /= t
    lines.append('softmax temperature %.2f folded into the output layer' % t)
    lines += report_lines('validation, float, calibrated', logits_of(params, valid), valid.labels)
    blob = bytearray()
    for s in range(6):
        w, sc = quantise(params['E%d' % s])
        params['E%d' % s] = dequantise(w, sc)
        blob += w.tobytes() + sc.astype('<u2').tobytes()
    lines += report_lines('validation, quantised', logits_of(params, valid), valid.labels)
    for k in ('W1', 'b1', 'W2', 'b2'):
        blob += params[k].astype('<f4').tobytes()
    assert len(blob) == 359466
    with open(model_path, 'wb') as f:
        f.write(bytes(blob))
    with open(report_path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('\n'.join(lines))


if __name__ == '__main__':
    main()

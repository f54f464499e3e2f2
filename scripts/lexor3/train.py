#!/usr/bin/python3
"""Trains the language identifier's network on features from lexor3_features.

Network: per-space weighted sums of embeddings (80 values), 208 ReLU units,
109 outputs. Adam with decoupled weight decay, a warm-up then cosine decay of
the learning rate, dropout on the hidden units and label smoothing; the
weights written are an exponential moving average of those after each step
(decay 0.9997 a step). The softmax temperature is fitted on the validation split (texts of the training
sources that training never sees) so that the identifier's fixed "reliable"
thresholds are calibrated; embeddings are then quantised per row to 8 bits
with a bfloat16 scale and accuracy is measured again.

Usage: train.py TRAIN_FEATURES_DIR VALID_FEATURES_DIR MODEL.txt REPORT.txt [EPOCHS]
LEXOR3_PEAK_RATE and LEXOR3_DROPOUT (environment) replace the peak learning
rate (0.003) and the hidden units' dropout (0.1) for trial runs, LEXOR3_SEED
the seed (20261227) of the initial weights, the order and the dropout, to
tell a change from the spread between runs. LEXOR3_FINAL_RATE replaces the
share of the peak rate that the cosine decay ends at (0.002). LEXOR3_AVERAGE
replaces the average written (ema:0.9997): "ema:DECAY" (an exponential moving
average, DECAY per step), "last:EPOCHS" (the mean of the weights after every
step of the last EPOCHS epochs) or empty (the last weights).
LEXOR3_SHORT_WEIGHT weighs the loss of texts of at most 24 bytes (prepared)
that many times the others' (1).
Deterministic: fixed seed, one BLAS thread.
"""
import os
os.environ['OPENBLAS_NUM_THREADS'] = '1'
os.environ['OMP_NUM_THREADS'] = '1'
import math  # noqa: E402
import struct  # noqa: E402
import sys  # noqa: E402

import numpy as np  # noqa: E402

import model_text  # noqa: E402

LANGS = ('eo co eu ta de mt ps te su uz zh-Latn ne nl sw sq hmn ja no mn so ko kk sl ig mr '
         'th zu ml hr bs lo sd cy hy uk pt lv iw cs vi jv be km mk tr fy am zh da sv fi ht af '
         'la id fil sm ca el ka sr it sk ru ru-Latn bg ny fa haw gl et ms gd bg-Latn ha is ur '
         'mi hi bn hi-Latn fr yi hu xh my tg ro ar lb el-Latn st ceb kn az si ky mg en gu es '
         'pl ja-Latn ga lt sn yo pa ku').split()
ROWS = [1000, 5000, 12, 103, 5000, 100]
DIMS = [16, 16, 8, 8, 16, 16]
OFFSETS = [0, 16, 32, 40, 48, 64]
HIDDEN = 208
EPOCHS = 16
BATCH = 256
SMOOTHING = 0.05
PEAK_RATE = float(os.environ.get('LEXOR3_PEAK_RATE', '0.003'))
WARMUP_STEPS = 500
WEIGHT_DECAY = 0.01  # decoupled (AdamW), on the two weight matrices
HIDDEN_DROPOUT = float(os.environ.get('LEXOR3_DROPOUT', '0.1'))
FINAL_SHARE = float(os.environ.get('LEXOR3_FINAL_RATE', '0.002'))
SHORT_WEIGHT = float(os.environ.get('LEXOR3_SHORT_WEIGHT', '1'))
SHORT_BYTES = 24


class Features:
    """The feature folder written by lexor3_features."""

    def __init__(self, folder):
        index = {code: i for i, code in enumerate(LANGS)}
        with open(os.path.join(folder, 'labels.txt')) as f:
            self.labels = np.array([index[line.rstrip('\n')] for line in f], dtype=np.int64)
        self.lengths = np.fromfile(os.path.join(folder, 'lengths.i32'), dtype='<i4')
        assert len(self.lengths) == len(self.labels)
        counts = np.fromfile(os.path.join(folder, 'counts.i32'), dtype='<i4').reshape(-1, 6)
        assert len(counts) == len(self.labels)
        self.ids, self.weights, self.indptr = [], [], []
        for s in range(6):
            items = np.fromfile(os.path.join(folder, 'items%d.bin' % s), dtype='<u4').reshape(-1, 2)
            self.ids.append(items[:, 0].astype(np.int32))
            self.weights.append(items[:, 1].copy().view(np.float32))
            self.indptr.append(np.concatenate([[0], np.cumsum(counts[:, s])]).astype(np.int64))
            assert self.indptr[s][-1] == len(items)

    def __len__(self):
        return len(self.labels)

    def batch(self, rows):
        """Per space: (sample index, id, weight, bounds) of the chosen rows;
        sample i's values are [bounds[i], bounds[i + 1])."""
        out = []
        for s in range(6):
            starts, ends = self.indptr[s][rows], self.indptr[s][rows + 1]
            lengths = ends - starts
            bounds = np.concatenate([[0], np.cumsum(lengths)])
            sample = np.repeat(np.arange(len(rows)), lengths)
            offsets = np.repeat(starts - bounds[:-1], lengths)
            flat = np.arange(lengths.sum()) + offsets
            out.append((sample, self.ids[s][flat], self.weights[s][flat], bounds))
        return out


def concat(params, batch, n):
    c = np.zeros((n, 80), dtype=np.float32)
    for s, (sample, ids, w, bounds) in enumerate(batch):
        sums = np.zeros((len(ids) + 1, DIMS[s]), dtype=np.float64)
        np.cumsum(params['E%d' % s][ids] * w[:, None], axis=0, out=sums[1:])
        c[:, OFFSETS[s]:OFFSETS[s] + DIMS[s]] = sums[bounds[1:]] - sums[bounds[:-1]]
    return c


def forward(params, batch, n, keep=None):
    c = concat(params, batch, n)
    h = np.maximum(c @ params['W1'] + params['b1'], 0)
    if keep is not None:
        h *= keep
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


def rate_at(step, total):
    if step < WARMUP_STEPS:
        return PEAK_RATE * (step + 1) / WARMUP_STEPS
    done = (step - WARMUP_STEPS) / max(1, total - WARMUP_STEPS)
    return PEAK_RATE * (FINAL_SHARE + (1 - FINAL_SHARE) * 0.5 * (1 + math.cos(math.pi * done)))


class WeightAverage:
    """An average of the weights over training, from a spec "ema:DECAY" or
    "last:EPOCHS" (LEXOR3_AVERAGE)."""

    def __init__(self, spec, epochs, steps_per_epoch):
        kind, _, value = spec.partition(':')
        if kind == 'ema':
            self.decay = float(value)
            self.first_step = 1
            if not 0 < self.decay < 1:
                raise ValueError('decay out of (0, 1): %s' % spec)
        elif kind == 'last':
            self.decay = None
            if not 0 < int(value) <= epochs:
                raise ValueError('epochs out of 1..%d: %s' % (epochs, spec))
            self.first_step = (epochs - int(value)) * steps_per_epoch + 1
        else:
            raise ValueError('unknown average: %s' % spec)
        self.spec = spec
        self.sums = None
        self.count = 0

    def update(self, params, step):
        """Takes the weights after update number `step` (from 1)."""
        if step < self.first_step:
            return
        self.count += 1
        if self.sums is None:
            self.sums = {k: p.astype(np.float64) for k, p in params.items()}
        elif self.decay is None:
            for k, p in params.items():
                self.sums[k] += p
        else:
            for k, p in params.items():
                self.sums[k] *= self.decay
                self.sums[k] += (1 - self.decay) * p

    def weights(self):
        scale = 1.0 / self.count if self.decay is None else 1.0
        return {k: (s * scale).astype(np.float32) for k, s in self.sums.items()}


def train(data, rng, epochs, valid, averages=()):
    params = {'E%d' % s: rng.normal(0, 0.5, (ROWS[s], DIMS[s])).astype(np.float32)
              for s in range(6)}
    params['W1'] = (rng.normal(0, 1, (80, HIDDEN)) / np.sqrt(80)).astype(np.float32)
    params['b1'] = np.full(HIDDEN, 0.05, dtype=np.float32)
    params['W2'] = (rng.normal(0, 1, (HIDDEN, len(LANGS))) / np.sqrt(HIDDEN)).astype(np.float32)
    params['b2'] = np.zeros(len(LANGS), dtype=np.float32)
    m = {k: np.zeros_like(v) for k, v in params.items()}
    v = {k: np.zeros_like(x) for k, x in params.items()}
    step = 0
    total_steps = epochs * steps_per_epoch(data)
    for epoch in range(epochs):
        order = rng.permutation(len(data))
        total = 0.0
        for start in range(0, len(order), BATCH):
            rows = order[start:start + BATCH]
            n = len(rows)
            lr = rate_at(step, total_steps)
            batch = data.batch(rows)
            keep = (rng.random((n, HIDDEN)) >= HIDDEN_DROPOUT).astype(np.float32) / (
                1 - HIDDEN_DROPOUT)
            c, h, z = forward(params, batch, n, keep)
            p = softmax(z)
            target = np.full((n, len(LANGS)), SMOOTHING / len(LANGS), dtype=np.float32)
            target[np.arange(n), data.labels[rows]] += 1 - SMOOTHING
            total += float(-(target * np.log(p + 1e-9)).sum())
            if SHORT_WEIGHT == 1:
                dz = (p - target) / n
            else:
                w = np.where(data.lengths[rows] <= SHORT_BYTES, SHORT_WEIGHT, 1.0)
                dz = (p - target) * (w / w.sum()).astype(np.float32)[:, None]
            grads = {'W2': h.T @ dz, 'b2': dz.sum(0)}
            dh = (dz @ params['W2'].T) * (h > 0) * keep
            grads['W1'] = c.T @ dh
            grads['b1'] = dh.sum(0)
            dc = dh @ params['W1'].T
            for s, (sample, ids, w, _) in enumerate(batch):
                part = dc[sample, OFFSETS[s]:OFFSETS[s] + DIMS[s]] * w[:, None]
                g = np.empty_like(params['E%d' % s])
                for d in range(DIMS[s]):
                    g[:, d] = np.bincount(ids, weights=part[:, d], minlength=ROWS[s])
                grads['E%d' % s] = g
            step += 1
            for k, g in grads.items():
                m[k] = 0.9 * m[k] + 0.1 * g
                v[k] = 0.999 * v[k] + 0.001 * g * g
                mh = m[k] / (1 - 0.9 ** step)
                vh = v[k] / (1 - 0.999 ** step)
                params[k] -= (lr * mh / (np.sqrt(vh) + 1e-8)).astype(np.float32)
                if k in ('W1', 'W2'):
                    params[k] *= np.float32(1 - WEIGHT_DECAY * lr)
            for average in averages:
                average.update(params, step)
        accuracy = float((logits_of(params, valid).argmax(1) == valid.labels).mean())
        print('epoch %d loss %.4f validation accuracy %.4f' % (
            epoch, total / len(order), accuracy), file=sys.stderr, flush=True)
    return params


def steps_per_epoch(data):
    return (len(data) + BATCH - 1) // BATCH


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


def write_model(params, valid, model_path, report_path, lines=()):
    """Calibrates and quantises the trained weights (changed in place) and
    writes the model file and the report."""
    lines = list(lines)
    logits = logits_of(params, valid)
    lines += report_lines('validation, float, before calibration', logits, valid.labels)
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
    with open(model_path, 'w', encoding='ascii') as f:
        f.write(model_text.encode(bytes(blob)))
    with open(report_path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('\n'.join(lines))


def main():
    train_path, valid_path, model_path, report_path = sys.argv[1:5]
    epochs = int(sys.argv[5]) if len(sys.argv) > 5 else EPOCHS
    rng = np.random.default_rng(int(os.environ.get('LEXOR3_SEED', '20261227')))
    data = Features(train_path)
    valid = Features(valid_path)
    spec = os.environ.get('LEXOR3_AVERAGE', 'ema:0.9997')
    averages = [WeightAverage(spec, epochs, steps_per_epoch(data))] if spec else []
    params = train(data, rng, epochs, valid, averages)
    lines = []
    if averages:
        params = averages[0].weights()
        lines.append('weights: average %s' % spec)
    write_model(params, valid, model_path, report_path, lines)


if __name__ == '__main__':
    main()

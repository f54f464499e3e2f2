"""The model file's text form: every byte as three decimal digits, 40 bytes
a line. Digits only, so the committed file holds no runs of letters."""

BYTES_PER_LINE = 40


def encode(blob):
    lines = []
    for i in range(0, len(blob), BYTES_PER_LINE):
        lines.append(''.join('%03d' % b for b in blob[i:i + BYTES_PER_LINE]))
    return '\n'.join(lines) + '\n'


def decode(text):
    blob = bytearray()
    for number, line in enumerate(text.splitlines(), 1):
        if len(line) % 3 or not line.isdigit() or not line.isascii():
            raise ValueError('model file line %d is not three-digit bytes' % number)
        for i in range(0, len(line), 3):
            value = int(line[i:i + 3])
            if value > 255:
                raise ValueError('model file line %d holds %d, not a byte' % (number, value))
            blob.append(value)
    return bytes(blob)

#!/bin/sh
# Makes the small VP9 streams of the accelerated decode tests, and their
# packet indexes, with Debian's vpxenc (apt-get install vpx-tools). Run
# once; the outputs are committed. Each stream is the frames of one or
# more IVF files laid end to end; the index (the format of
# media/base/test/data/make_playback_media.sh) points at each frame's
# payload, so the same packets can be dropped, cut or damaged by index.
#   odd_161x99        odd width and height
#   resize            160x120, 320x240 then 96x64, changing at key frames
#   grow_early        one 96x64 key frame, then 320x240 from a key frame on
#   corrupt           a packet in the middle with its bytes scrambled
#   dropped           an inter packet left out
#   truncated         the last packet cut to half its size
#   no_key_frame      the first (key) packet left out
#   profile2          10-bit profile 2 (labelled profile 0 by the index)
#   full_hd_1920x1080 three 1920x1080 frames
#   empty             no bytes and no packets
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A moving gradient: frames <name> <width> <height> <count>, I420.
frames() {
  python3 - "$2" "$3" "$4" "$tmp/$1.yuv" <<'PY'
import sys
w, h, n, out = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
cw, ch = (w + 1) // 2, (h + 1) // 2
with open(out, "wb") as f:
    for i in range(n):
        f.write(bytes((x * 3 + y * 2 + i * 7) & 255 for y in range(h) for x in range(w)))
        f.write(bytes((x * 5 + i * 3 + 64) & 255 for y in range(ch) for x in range(cw)))
        f.write(bytes((y * 5 + i * 11 + 128) & 255 for y in range(ch) for x in range(cw)))
PY
}

# Encodes raw frames to IVF.
encode() {
  name=$1 w=$2 h=$3
  shift 3
  vpxenc --quiet --ivf --codec=vp9 --width="$w" --height="$h" --fps=15/1 --kf-max-dist=8 \
    --target-bitrate=100 --cpu-used=8 --good --lag-in-frames=0 --threads=1 "$@" \
    -o "$tmp/$name.ivf" "$tmp/$name.yuv"
}

# Writes `out` (the IVF files end to end) and its index; `edit` (a python
# expression over the list of [offset, size, key] packets and the bytes)
# changes them first.
stream() {
  out=$1 width=$2 height=$3 edit=$4
  shift 4
  python3 - "$out" "$width" "$height" "$edit" "$@" <<'PY'
import struct, sys
out, width, height, edit = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
data = bytearray()
packets = []
for path in sys.argv[5:]:
    ivf = open(path, "rb").read()
    base = len(data)
    data += ivf
    pos = struct.unpack("<H", ivf[6:8])[0]
    while pos + 12 <= len(ivf):
        size = struct.unpack("<I", ivf[pos:pos + 4])[0]
        payload = ivf[pos + 12:pos + 12 + size]
        # A VP9 key frame: frame marker, profile bits, then show_existing 0
        # and frame type 0 in the first byte's low bits.
        key = 1 if (payload[0] & 0x0C if (payload[0] >> 4) & 0x3 == 0 else payload[0] & 0x06) == 0 else 0
        packets.append([base + pos + 12, size, key])
        pos += 12 + size
exec(edit)
frame_us = 1000000 // 15
with open(out, "wb") as f:
    f.write(data)
with open(out + ".index", "w") as f:
    f.write("#duration,%d\n" % (frame_us * len(packets)))
    f.write("#stream,0,video,vp9,%s,%s,\n" % (width, height))
    for i, (offset, size, key) in enumerate(packets):
        f.write("0,%d,%d,%d,%d,%d,%d\n" % (i * frame_us, i * frame_us, frame_us, offset, size, key))
PY
}

frames a 161 99 12; encode a 161 99
frames b 160 120 16; encode b 160 120
frames c 320 240 8; encode c 320 240
frames d 96 64 6; encode d 96 64
frames e 160 120 8; encode e 160 120 --profile=2 --bit-depth=10 --input-bit-depth=8
frames f 1920 1080 3; encode f 1920 1080

stream odd_161x99.ivf 161 99 "" "$tmp/a.ivf"
stream resize.ivf 160 120 "packets = packets[:8] + packets[16:]" "$tmp/b.ivf" "$tmp/c.ivf" "$tmp/d.ivf"
stream grow_early.ivf 96 64 "packets = packets[:1] + packets[6:]" "$tmp/d.ivf" "$tmp/c.ivf"
stream corrupt.ivf 160 120 "
o, s, k = packets[6]
for j in range(o + 2, o + s):
    data[j] = (data[j] * 73 + 41) & 255" "$tmp/b.ivf"
stream dropped.ivf 160 120 "del packets[5]" "$tmp/b.ivf"
stream truncated.ivf 160 120 "packets[-1][1] //= 2" "$tmp/b.ivf"
stream no_key_frame.ivf 160 120 "packets = packets[1:]" "$tmp/b.ivf"
stream profile2.ivf 160 120 "" "$tmp/e.ivf"
stream full_hd_1920x1080.ivf 1920 1080 "" "$tmp/f.ivf"
: > empty.ivf
printf '#duration,0\n#stream,0,video,vp9,160,120,\n' > empty.ivf.index

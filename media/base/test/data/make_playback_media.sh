#!/bin/sh
# Makes the small playback files of the pipeline tests and their packet
# indexes with Debian's ffmpeg (apt-get install ffmpeg). Run once; the
# outputs are committed. Each index line is
#   stream,pts_us,dts_us,duration_us,offset,size,key
# and each stream line
#   #stream,index,type,codec,width_or_rate,height_or_channels,extradata_hex
# and the first line is #duration,<container duration in us>.
set -eu
cd "$(dirname "$0")"

ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc=size=160x120:rate=15:duration=2" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=2" \
  -c:v libvpx-vp9 -b:v 60k -g 15 -pix_fmt yuv420p -deadline realtime -cpu-used 8 \
  -c:a libopus -b:a 24k -ac 1 -map_metadata -1 -fflags +bitexact \
  playback_vp9_opus.webm

ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc=size=160x120:rate=15:duration=2" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
  -c:v libx264 -profile:v baseline -preset veryfast -b:v 60k -g 15 -pix_fmt yuv420p \
  -c:a aac -b:a 32k -ac 1 -map_metadata -1 -fflags +bitexact -movflags +faststart \
  playback_h264_aac.mp4

index() {
  ffprobe -v error -show_entries format=duration -of csv=p=0 "$1" |
    python3 -c 'import sys; print("#duration,%d" % round(float(sys.stdin.read()) * 1000000))'
  ffprobe -v error -show_streams -show_data -of json "$1" | python3 -c '
import json, sys
for s in json.load(sys.stdin)["streams"]:
    data = s.get("extradata", "")
    hexed = "".join(line.split(":", 1)[1][:40].replace(" ", "") for line in data.splitlines() if ":" in line)
    if s["codec_type"] == "video":
        a, b = s["width"], s["height"]
    else:
        a, b = s["sample_rate"], s["channels"]
    print("#stream,%d,%s,%s,%s,%s,%s" % (s["index"], s["codec_type"], s["codec_name"], a, b, hexed))
'
  ffprobe -v error -show_entries stream=index,time_base -of csv=p=0 "$1" > /tmp/tb.$$
  ffprobe -v error -show_entries packet=stream_index,pts,dts,duration,pos,size,flags \
    -of csv=p=0 "$1" | SKIP="${2:-0}" python3 -c '
import os, sys
# Bytes between the position of a packet and its payload: a WebM block starts
# with its track number, timecode and flags (4 bytes for tracks below 127).
skip = int(os.environ["SKIP"])
tb = {}
for line in open(sys.argv[1]):
    i, t = line.strip().split(",")
    n, d = t.split("/")
    tb[int(i)] = (int(n), int(d))
def us(v, i):
    n, d = tb[i]
    return int(v) * 1000000 * n // d
for line in sys.stdin:
    f = line.strip().split(",")
    if len(f) < 7 or not f[0]:
        continue  # side-data lines
    # stream_index,pts,dts,duration,size,pos,flags
    i = int(f[0]); pts, dts, dur, size, pos, flags = f[1], f[2], f[3], f[4], f[5], f[6]
    if dts == "N/A": dts = pts
    print("%d,%d,%d,%d,%s,%s,%d" % (i, us(pts, i), us(dts, i), us(dur, i), int(pos) + skip, size, 1 if "K" in flags else 0))
' /tmp/tb.$$
  rm -f /tmp/tb.$$
}

index playback_vp9_opus.webm 4 > playback_vp9_opus.webm.index
index playback_h264_aac.mp4 > playback_h264_aac.mp4.index

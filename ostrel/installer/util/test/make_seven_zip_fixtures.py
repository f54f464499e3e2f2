#!/usr/bin/env python3
"""Makes the 7z archives the archive tests read, with the system's 7z program.

Each archive is made from a small tree written next to it; the big tree is
kept (tree/) so that tests compare what they unpack with it. The list of
method archives goes into methods.txt, one "<file> <description>" a line.
Everything is written at build time, so the tests run the same on Linux and
under wine, where the 7z program cannot be started.
"""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys

# Copy, LZMA, LZMA2, BCJ, BCJ2, Delta and the other branch filters, solid
# and not, header compression off; and the program's own choice of filters
# (Delta for the WAV file) with no switches at all.
METHODS = [
    ("copy", "copy", ["-m0=Copy"]),
    ("lzma", "lzma", ["-m0=LZMA"]),
    ("lzma2", "lzma2", ["-m0=LZMA2"]),
    ("lzma2_not_solid", "lzma2 not solid", ["-m0=LZMA2", "-ms=off"]),
    ("lzma2_header_uncompressed", "lzma2 header uncompressed", ["-m0=LZMA2", "-mhc=off"]),
    ("lzma2_small_chunks", "lzma2 small chunks", ["-m0=LZMA2:d=64k", "-mx=1"]),
    ("bcj_lzma", "bcj lzma", ["-m0=BCJ", "-m1=LZMA"]),
    ("bcj_lzma2_not_solid", "bcj lzma2 not solid", ["-m0=BCJ", "-m1=LZMA2", "-ms=off"]),
    ("bcj2", "bcj2",
     ["-m0=BCJ2", "-m1=LZMA", "-m2=LZMA", "-m3=LZMA", "-mb0s0:1", "-mb0s1:2", "-mb0s2:3"]),
    ("bcj2_lzma2", "bcj2 lzma2", ["-m0=BCJ2", "-m1=LZMA2"]),
    ("ordinary", "ordinary switches", []),
    ("delta_lzma2", "delta lzma2", ["-m0=Delta:4", "-m1=LZMA2"]),
    ("arm", "arm", ["-mf=ARM"]),
    ("armt", "arm thumb", ["-mf=ARMT"]),
    ("arm64", "arm64", ["-mf=ARM64"]),
    ("ppc", "ppc", ["-mf=PPC"]),
    ("sparc", "sparc", ["-mf=SPARC"]),
    ("ia64", "ia64", ["-mf=IA64"]),
]

TWO_FILES = {"a.txt": b"a" * 5000, "b.txt": b"second"}
# More than the small volume of the full-volume test holds: the first file
# fits, the second does not.
OVER_A_SMALL_VOLUME = {"a.txt": b"first file", "b.txt": b"b" * (4 << 20), "c.txt": b"third"}

# name: (tree, switches)
SMALL = {
    "damage_stored": (TWO_FILES, ["-m0=Copy", "-mhc=off"]),
    "damage_solid": (TWO_FILES, ["-m0=LZMA2"]),
    "damage_encoded": (TWO_FILES, ["-m0=LZMA", "-ms=off"]),
    "full_not_solid": (TWO_FILES, ["-m0=LZMA2", "-ms=off"]),
    "full_solid": (TWO_FILES, ["-m0=LZMA2"]),
    "full_volume_not_solid": (OVER_A_SMALL_VOLUME, ["-m0=LZMA2", "-ms=off"]),
    "full_volume_solid": (OVER_A_SMALL_VOLUME, ["-m0=LZMA2"]),
    "unsupported_ppmd": ({"a.txt": b"a" * 3000}, ["-m0=PPMd"]),
    "unsupported_riscv": ({"a.txt": b"a" * 3000}, ["-mf=RISCV"]),
    # Test data only: the password protects nothing.
    "unsupported_encrypted": ({"a.txt": b"a" * 3000}, ["-m0=LZMA2", "-psecret"]),
    "unsupported_encrypted_header":
        ({"a.txt": b"a" * 3000}, ["-m0=LZMA2", "-psecret", "-mhe=on"]),
    "hostile": ({"ABCDEFGHIJKLMNOP": b"payload"}, ["-m0=Copy", "-mhc=off", "-mtm=off"]),
    "one_file": ({"a.txt": b"a"}, ["-m0=LZMA2"]),
    "reader_solid": ({"a": b"first file", "b": b"second", "c": b"third one", "d/": b"",
                      "e": b""}, ["-m0=LZMA2", "-ms=on"]),
    "reader_stored": ({"only": b"payload"}, ["-m0=Copy"]),
    "reader_three": ({"a": b"1", "b": b"2", "c": b"3"}, ["-m0=LZMA", "-ms=off"]),
}

TIMED_STAMP = 1500000000


def big_tree():
    """Text, incompressible bytes (beyond one LZMA2 chunk), x86-like code with
    many call instructions, an empty file and nested folders."""
    rng = random.Random(42)
    tree = {}
    tree["docs/readme.txt"] = "".join(
        "line %d of a text file\n" % i for i in range(3000)).encode()
    tree["random.bin"] = bytes(rng.getrandbits(8) for _ in range(150000))
    code = bytearray()
    while len(code) < 60000:
        roll = rng.randrange(45)
        if roll % 5 == 0:
            code.append(0xE8 if rng.getrandbits(1) else 0xE9)
            code += (rng.randrange(10000) - 5000).to_bytes(4, "little", signed=True)
        elif roll % 9 == 0:
            code += b"\x0f\x85" + bytes([rng.getrandbits(8), rng.getrandbits(8), 0, 0])
        else:
            code.append(rng.randrange(48))
    tree["bin/code.exe"] = bytes(code)
    tree["bin/branches.bin"] = branch_code(rng)
    tree["media/tone.wav"] = wav_file()
    tree["bin/empty.dat"] = b""
    tree["docs/deeper/small.txt"] = b"small"
    tree["docs/empty_folder/"] = b""
    return tree


def branch_code(rng):
    """Words that each branch filter converts (ARM, ARM Thumb, ARM64 "bl" and
    "adrp", PowerPC, SPARC) among random ones, then IA-64 bundles whose
    branch slots hold IP-relative branches."""
    code = bytearray()
    while len(code) < 48000:
        roll = rng.randrange(8)
        word = rng.getrandbits(32)
        if roll == 0:  # ARM bl
            code += (0xEB000000 | (word & 0xFFFFFF)).to_bytes(4, "little")
        elif roll == 1:  # Thumb bl pair
            code += bytes([word & 0xFF, 0xF0 | (word >> 8) & 7,
                           (word >> 16) & 0xFF, 0xF8 | (word >> 24) & 7])
        elif roll == 2:  # ARM64 bl
            code += (0x94000000 | (word & 0x3FFFFFF)).to_bytes(4, "little")
        elif roll == 3:  # ARM64 adrp, small page displacement either way
            imm = rng.randrange(-4096, 4096) & 0x1FFFFF
            value = 0x90000000 | ((imm & 3) << 29) | ((imm >> 2) << 5) | (word & 0x1F)
            code += value.to_bytes(4, "little")
        elif roll == 4:  # PowerPC bl
            code += (0x48000001 | (word & 0x03FFFFFC)).to_bytes(4, "big")
        elif roll == 5:  # SPARC call, positive or negative displacement
            prefix = 0x40000000 if word & 1 else 0x7FC00000
            code += (prefix | (word & 0x3FFFFF)).to_bytes(4, "big")
        else:
            code += word.to_bytes(4, "little")
    for _ in range(1000):
        bundle = rng.getrandbits(128) & ~0x1F | rng.choice([0x10, 0x12, 0x16, 0x18])
        for slot in range(3):
            if rng.getrandbits(1):
                base = 5 + 41 * slot
                bundle &= ~(0xF << (base + 37)) & ~(0x7 << (base + 9))
                bundle |= 0x5 << (base + 37)
        code += bundle.to_bytes(16, "little")
    return bytes(code)


def wav_file():
    """A 16-bit stereo PCM WAV file of two tones."""
    samples = bytearray()
    for i in range(20000):
        left = int(8000 * math.sin(i / 20.0))
        right = int(6000 * math.cos(i / 31.0))
        samples += left.to_bytes(2, "little", signed=True)
        samples += right.to_bytes(2, "little", signed=True)
    fmt = (16).to_bytes(4, "little") + (1).to_bytes(2, "little") + (2).to_bytes(2, "little")
    fmt += (44100).to_bytes(4, "little") + (44100 * 4).to_bytes(4, "little")
    fmt += (4).to_bytes(2, "little") + (16).to_bytes(2, "little")
    body = b"WAVE" + b"fmt " + fmt + b"data" + len(samples).to_bytes(4, "little") + samples
    return b"RIFF" + len(body).to_bytes(4, "little") + body


def write_tree(tree, root):
    os.makedirs(root, exist_ok=True)
    for path, content in tree.items():
        full = os.path.join(root, *path.rstrip("/").split("/"))
        if path.endswith("/"):
            os.makedirs(full, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(content)


def make_archive(program, root, archive, switches):
    if os.path.exists(archive):
        os.remove(archive)
    subprocess.run([program, "a", "-bd", "-y", archive] + switches + ["."], cwd=root,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seven-zip", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    if os.path.exists(out):
        shutil.rmtree(out)
    work = os.path.join(out, "work")
    os.makedirs(work)

    tree_root = os.path.join(out, "tree")
    write_tree(big_tree(), tree_root)
    with open(os.path.join(out, "methods.txt"), "w") as listing:
        for name, description, switches in METHODS:
            make_archive(args.seven_zip, tree_root, os.path.join(out, name + ".7z"), switches)
            listing.write("%s.7z %s\n" % (name, description))

    for name, (tree, switches) in SMALL.items():
        root = os.path.join(work, name)
        write_tree(tree, root)
        make_archive(args.seven_zip, root, os.path.join(out, name + ".7z"), switches)

    timed = os.path.join(work, "timed")
    write_tree({"one.txt": b"content"}, timed)
    os.utime(os.path.join(timed, "one.txt"), (TIMED_STAMP, TIMED_STAMP))
    make_archive(args.seven_zip, timed, os.path.join(out, "timed.7z"), ["-m0=LZMA2"])

    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())

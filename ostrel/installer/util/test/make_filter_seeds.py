#!/usr/bin/env python3
"""Makes the filter seeds of the sz_archive_fuzzer corpus (filter_*), small
archives of one file through each in-place filter and LZMA2, with the
system's 7z program. Run by hand when the seeds should change:

  make_filter_seeds.py --seven-zip 7zz --out ../seven_zip/corpus/sz_archive_fuzzer
"""

import argparse
import os
import random
import subprocess
import tempfile

FILTERS = ["Delta:2", "ARM", "ARMT", "ARM64", "PPC", "SPARC", "IA64"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seven-zip", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(5)
    data = bytes(0xEB if i % 4 == 3 else rng.getrandbits(8) for i in range(256))
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "a.bin"), "wb") as f:
            f.write(data)
        for name in FILTERS:
            archive = os.path.join(work, "seed.7z")
            subprocess.run([args.seven_zip, "a", "-bd", "-mhc=off", "-m0=" + name, "-m1=LZMA2",
                            archive, "a.bin"], cwd=work, check=True, stdout=subprocess.DEVNULL)
            seed = "filter_" + name.replace(":", "").lower()
            os.replace(archive, os.path.join(os.path.abspath(args.out), seed))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes each file's Brotli and gzip forms beside it, for a server that sends them precompressed.

usage: compress-site.py ZOPFLI FILE...

FILE.br at Brotli's best quality and FILE.gz by the program ZOPFLI (zopfli, whose gzip streams
are some 5 % smaller than gzip's level 9, with no name or time in the header), so that the same
file always gives the same bytes. A form that would not be smaller than the file (a PNG) is not
written, and an earlier one is removed.
"""
import os
import subprocess
import sys

import brotli


def write(path, data, original):
    if len(data) < len(original):
        with open(path, "wb") as out:
            out.write(data)
    elif os.path.exists(path):
        os.remove(path)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[2])
    zopfli = sys.argv[1]
    for name in sys.argv[2:]:
        with open(name, "rb") as file:
            data = file.read()
        write(name + ".br", brotli.compress(data, quality=11), data)
        write(name + ".gz", subprocess.run([zopfli, "-c", name], stdout=subprocess.PIPE,
                                           check=True).stdout, data)


if __name__ == "__main__":
    main()

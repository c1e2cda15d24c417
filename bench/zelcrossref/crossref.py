#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The cross-reference job done plainly in Python, as a baseline for zelcrossref.

usage: crossref.py SOURCE

Writes the same listing, "crossref-result.txt" beside SOURCE, and prints the
same block.
"""
import bisect
import os
import re
import sys

SYMBOLS = b"!#$%&()*+,-/:;<=>@[\\]^_`{|}~"
LETTERS = b"".join(bytes([lower, upper]) for lower, upper in
                   zip(b"abcdefghijklmnopqrstuvwxyz", b"ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
# The token order, lowest first; see zelcrossref/entries/token_order.cpp.
ORDER = (bytes(range(32)) + b"\x7f" + b"'" + b" " + b'"' + SYMBOLS + b"." + b"?" + b"0123456789" +
         LETTERS + bytes(range(128, 256)))
RANK = bytes(ORDER.index(bytes([byte])) for byte in range(256))
TOKEN = re.compile(rb'"[^"]*(?:"|\Z)|[A-Za-z\'?]+|[0-9.]+')


def main():
    source = sys.argv[1]
    with open(source, "rb") as f:
        lines = f.read().splitlines()
    text = b"".join(line + b"\r\n" for line in lines) + b" "
    line_feeds = [match.start() for match in re.finditer(b"\n", text)]
    table = {}
    for match in TOKEN.finditer(text):
        token = match.group()
        if token[0] == 0x22 and (len(token) == 1 or token[-1] != 0x22):
            break  # a string left open runs to the end
        line = bisect.bisect_left(line_feeds, match.end()) + 1
        table.setdefault(token, []).append(line)
    block = b"".join(
        token + b"  :  " + str(numbers[0]).encode() + b" " +
        b"".join(b", " + str(number).encode() for number in numbers[1:]) + b"\r\n"
        for token, numbers in sorted(table.items(), key=lambda item: item[0].translate(RANK)))
    numbered = b"".join(str(number).encode() + b"  " + line + b"\r\n"
                        for number, line in enumerate(lines, 1))
    listing = (b"Cross-reference of: " + os.fsencode(source) + b"\r\n\r\n" + block + b"\r\n" +
               b"----------------Input File ----------------------------------------------\r\n" +
               numbered + b"\r\n")
    with open(os.path.join(os.path.dirname(source), "crossref-result.txt"), "wb") as f:
        f.write(listing)
    sys.stdout.buffer.write(block + b"\r\n")


if __name__ == "__main__":
    main()

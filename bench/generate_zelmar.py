#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a large Zelmar-like program for the benchmarks.

usage: generate_zelmar.py OUT SIZE_MB [--seed N] [--lines N --frequent WORD | --one-line]
                          [--shape SHAPE]

The text mixes what real programs hold: assignments of values, sums and
products, printed values and blocks in brackets (some over several indented
lines), strings (a few spanning lines), ";;" comments, numbers, many distinct
names and now and then a very long line.

With --lines the program has exactly that many lines of about equal length,
and every other line assigns to a name made of WORD, so WORD occurs as a whole
word on half the lines (the editor benchmark replaces it).

--shape makes an extreme input instead, and its twin with the same bytes in
short lines:
  long-line    expressions without comments on one line
  short-lines  the same expressions, a line end for every tenth blank
  a-lines      "a" on each of SIZE_MB * 500,000 lines
  a-blanks     "a " repeated SIZE_MB * 500,000 times on one line
  a-short      the same, a line end for every fortieth blank
and the inputs on which the cross-referencer needs the most memory for the
bytes it reads:
  token-per-byte  "a1" repeated on one line: a word and a number at every
                  other byte, nothing between them
  taking-turns    "a1ab12ac13" on each line: tokens that begin alike, take
                  turns and have nothing between them
  distinct-lines  a different word on each line
  odd-prefixes    "10 110 1110", then a different number beginning "1111" on
                  each line: each of the first three is the only one to part
                  from the rest at its byte
  line-end-string one string of nothing but line ends, each of which the
                  listing holds as CR LF

With --one-line the whole program is a single line of assignments, numbers,
strings and prints of values and blocks, with a comment at its end.
"""
import argparse
import itertools
import random
import string

WORDS = ("apple river stone cloud green quick seven table music light north paper "
         "glass smile tiger ocean bread chair dance earth field honey lemon maple "
         "olive pearl quiet sugar window yellow").split()
NAMES = ("count", "item", "total", "name", "value", "row", "acc")


def identifier(rng):
    # Roughly a million distinct names over a 100 MB file, in letters only.
    number = rng.randrange(200_000)
    suffix = ""
    while number:
        number, letter = divmod(number, 26)
        suffix += chr(ord("a") + letter)
    return rng.choice(NAMES) + suffix


def value(rng):
    kind = rng.randrange(7)
    if kind < 3:
        return identifier(rng)
    if kind < 5:
        return str(rng.randrange(10_000)) if rng.randrange(3) else f"{rng.random():.3f}"
    return '"' + " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 5))) + '"'


def expression(rng):
    """A value, or a sum and product of values."""
    if rng.randrange(3):
        return value(rng)
    def operand():
        return identifier(rng) if rng.randrange(2) else str(rng.randrange(1000))
    return " ".join(operand() + " " + rng.choice("+*") for _ in range(rng.randrange(1, 4))) + \
        " " + operand()


def block(rng, depth=0):
    items = [block(rng, depth + 1) if depth < 2 and rng.randrange(5) == 0 else value(rng)
             for _ in range(rng.randrange(1, 5))]
    return "[" + " ".join(items) + "]"


def comment(rng, least, most):
    return ";; " + " ".join(rng.choice(WORDS) for _ in range(rng.randrange(least, most)))


def line(rng):
    kind = rng.randrange(20)
    if kind == 0:
        return comment(rng, 2, 10)
    if kind == 1:
        return identifier(rng) + ': "first part of a text\n  that goes on"'
    if kind < 6:
        statement = "print " + (block(rng) if kind < 5 else value(rng))
    else:
        statement = identifier(rng) + ": " + expression(rng)
    if kind == 2:
        statement += "  " + comment(rng, 1, 2)
    return statement


def printed_block(rng):
    """A block printed over several lines, its values indented."""
    lines = ["print ["]
    for _ in range(rng.randrange(2, 12)):
        lines.append("    " + " ".join(value(rng) for _ in range(rng.randrange(1, 5))))
    lines.append("]")
    return lines


def long_line(rng):
    return "print [" + " ".join(value(rng) for _ in range(rng.randrange(1000, 4000))) + "]"


def fixed_lines(rng, out, target, lines, word):
    """Exactly `lines` lines adding up to about `target` bytes; `word` on every other one."""
    elsewhere = "acc" if word != "acc" else "row"
    written = 0
    for number in range(lines):
        statement = identifier(rng) + ": " + expression(rng)
        text = "    " + statement.replace(word, elsewhere)
        if number % 2 == 0:
            text = f"    {word}" + text[text.index(":"):]
        behind = target * (number + 1) // lines - written - len(text) - 1
        if behind > 4:
            text += "  ;; " + " ".join(rng.choice(WORDS) for _ in range(behind // 6))
        text += "\n"
        out.write(text)
        written += len(text)


def expressions(rng, target):
    """Expressions without comments or line ends, about `target` bytes with a separator
    after each: drawn from a pool, which is far faster than making each anew."""
    pool = [rng.choice((value, block))(rng) for _ in range(50_000)]
    written = 0
    while written < target:
        text = rng.choice(pool)
        written += len(text) + 1
        yield text


def joined(items, out, every):
    """Writes items separated by blanks, a line end instead of every `every`-th (0: none)."""
    batch = []
    for number, item in enumerate(items, 1):
        batch.append(item)
        batch.append("\n" if every and number % every == 0 else " ")
        if len(batch) >= 20000:
            out.write("".join(batch))
            batch = []
    out.write("".join(batch))
    out.write("\n")


MEMORY_SHAPES = ("token-per-byte", "taking-turns", "distinct-lines", "odd-prefixes",
                 "line-end-string")


def repeated(unit, out, target):
    """`unit` over and over, up to about `target` bytes."""
    block = unit * max(1, 1_000_000 // len(unit))
    for _ in range(target // len(block)):
        out.write(block)
    out.write(unit * (target % len(block) // len(unit)))


def lines_of(words, out, target):
    """One of `words` on each line, up to about `target` bytes."""
    written = 0
    batch = []
    for word in words:
        batch.append(word)
        written += len(word) + 1
        if len(batch) >= 100_000 or written >= target:
            out.write("\n".join(batch) + "\n")
            batch = []
        if written >= target:
            return


def memory_extreme(shape, out, target):
    if shape == "token-per-byte":
        repeated("a1", out, target)
    elif shape == "taking-turns":
        repeated("a1ab12ac13\n", out, target)
    elif shape == "distinct-lines":
        lines_of(("".join(letters) for size in itertools.count(4)
                  for letters in itertools.product(string.ascii_letters, repeat=size)),
                 out, target)
    elif shape == "odd-prefixes":
        out.write("10 110 1110\n")
        lines_of((f"1111{number}" for number in itertools.count()), out, target - 12)
    else:
        out.write('"' + "\n" * (target - 2) + '"')


def extreme(shape, rng, out, target):
    if shape in MEMORY_SHAPES:
        memory_extreme(shape, out, target)
        return
    if shape in ("long-line", "short-lines"):
        joined(expressions(rng, target), out, 10 if shape == "short-lines" else 0)
        return
    # "a" and a line end or a blank, `count` times, in blocks of `unit` items.
    count = target // 2
    unit = {"a-lines": "a\n", "a-blanks": "a ", "a-short": "a " * 39 + "a\n"}[shape]
    items = len(unit) // 2
    block = unit * (1_000_000 // items)
    for _ in range(count // (len(block) // 2)):
        out.write(block)
    out.write(unit * (count % (len(block) // 2) // items))
    out.write("a " * (count % items))


def one_line_statement(rng):
    name = identifier(rng)
    kind = rng.randrange(4)
    if kind == 0:
        return f"{name}: {rng.randrange(10_000)}"
    if kind == 1:
        return f'{name}: "' + " ".join(rng.choice(("some", "text", "here", "and", "more"))
                                       for _ in range(rng.randrange(1, 4))) + '"'
    if kind == 2:
        return f"print {name}"
    return f"print [{name}: {rng.randrange(100)} print {name}]"


def one_line(rng, out, target):
    """About `target` bytes on one line, ended by a line break."""
    written = 0
    while written < target:
        text = one_line_statement(rng) + " "
        out.write(text)
        written += len(text)
    out.write("; the end\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("size_mb", type=float)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--lines", type=int)
    parser.add_argument("--frequent", default="value")
    parser.add_argument("--one-line", action="store_true")
    parser.add_argument("--shape", choices=("long-line", "short-lines", "a-lines", "a-blanks",
                                            "a-short") + MEMORY_SHAPES)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    target = int(args.size_mb * 1_000_000)
    written = 0
    with open(args.out, "w", encoding="ascii", newline="\n") as out:
        if args.lines:
            fixed_lines(rng, out, target, args.lines, args.frequent)
            return
        if args.shape:
            extreme(args.shape, rng, out, target)
            return
        if args.one_line:
            one_line(rng, out, target)
            return
        while written < target:
            lines = [comment(rng, 2, 6)]
            for _ in range(rng.randrange(3, 30)):
                lines.append(line(rng))
            if rng.randrange(4) == 0:
                lines.extend(printed_block(rng))
            if rng.randrange(200) == 0:
                lines.append(long_line(rng))
            text = "\n".join(lines) + "\n"
            out.write(text)
            written += len(text)

if __name__ == "__main__":
    main()

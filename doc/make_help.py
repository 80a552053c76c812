#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds Help.dat (code page 932, CR LF) from doc/Help.txt (UTF-8, LF).

In the source a tab separates columns; the lines of one block (consecutive
lines holding tabs) are padded so that their columns line up in the
fixed-pitch font of the help window, where a full-width character takes two
cells.  Run from the repository root: python3 doc/make_help.py
"""
import sys

GAP = 2


def cells(text):
    return len(text.encode('cp932'))


def pad(text, width):
    n = width - cells(text)
    return text + '\u3000' * (n // 2) + ' ' * (n % 2)


def align(block):
    rows = [line.split('\t') for line in block]
    columns = max(len(r) for r in rows)
    widths = []
    for k in range(columns - 1):
        widths.append(max(cells(r[k]) for r in rows if len(r) > k + 1) + GAP)
    out = []
    for r in rows:
        out.append(''.join(pad(f, widths[k]) for k, f in enumerate(r[:-1])) + r[-1])
    return out


def main():
    lines = open('doc/Help.txt', encoding='utf-8').read().split('\n')
    result, block = [], []
    for line in lines + ['']:
        if '\t' in line:
            block.append(line)
            continue
        if block:
            result += align(block)
            block = []
        result.append(line)
    text = '\n'.join(result[:-1])
    if not text.endswith('\n'):
        text += '\n'
    for n, line in enumerate(text.split('\n'), 1):
        shown = line.split('","', 1)[-1] if line.startswith('"') else line
        if cells(shown) > 80:
            sys.exit('line %d is too long for the help window: %s' % (n, line))
    open('Help.dat', 'wb').write(text.replace('\n', '\r\n').encode('cp932'))


if __name__ == '__main__':
    main()

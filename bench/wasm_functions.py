#!/usr/bin/env python3
"""Lists the largest functions of a WebAssembly module linked with names (emcc
--profiling-funcs): each body's size in the code section, by the name section's name, after the
code and data sections' sizes raw and deflated at level 9. Used by bench/wasm.sh.

usage: wasm_functions.py MODULE.wasm [COUNT]
"""
import sys
import zlib

SHOWN = {10: 'code', 11: 'data'}


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def skip_import(data, at):
    for _ in range(2):  # module and field names
        length, at = leb(data, at)
        at += length
    kind = data[at]
    at += 1
    if kind == 0:  # function: its type
        return leb(data, at)[1], True
    if kind in (1, 2):  # table (element type first) or memory: flags, minimum, maximum
        at += kind == 1
        flags = data[at]
        at = leb(data, at + 1)[1]
        return (leb(data, at)[1] if flags & 1 else at), False
    if kind == 3:  # global: type and mutability
        return at + 2, False
    return leb(data, at + 1)[1], False  # tag: attribute and type


def main():
    data = open(sys.argv[1], 'rb').read()
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    imported = 0
    bodies = []
    names = {}
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        end = at + size
        if kind == 0:
            length, inner = leb(data, at)
            title = data[inner:inner + length].decode()
            inner += length
            while title == 'name' and inner < end:
                sub = data[inner]
                length, inner = leb(data, inner + 1)
                if sub == 1:
                    entries, pos = leb(data, inner)
                    for _ in range(entries):
                        index, pos = leb(data, pos)
                        length_, pos = leb(data, pos)
                        names[index] = data[pos:pos + length_].decode(errors='replace')
                        pos += length_
                inner += length
        else:
            if kind in SHOWN:
                print(f'{SHOWN[kind]} section: {size} bytes, '
                      f'{len(zlib.compress(data[at:end], 9))} deflated')
            if kind == 2:
                entries, pos = leb(data, at)
                for _ in range(entries):
                    pos, function = skip_import(data, pos)
                    imported += function
            elif kind == 10:
                entries, pos = leb(data, at)
                for index in range(imported, imported + entries):
                    length, pos = leb(data, pos)
                    bodies.append((length, index))
                    pos += length
        at = end
    for length, index in sorted(bodies, reverse=True)[:count]:
        print(f'{length:6} {names.get(index, f"function {index}")[:120]}')


if __name__ == '__main__':
    main()

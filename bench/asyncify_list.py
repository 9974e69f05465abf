#!/usr/bin/env python3
"""Prints the functions of a WebAssembly module (as wasm-dis prints it) that may be on the stack
when the game waits: the functions that call one of the waiting imports, and, to a fixed point,
every function that calls one of them directly, through an `invoke_*` import (Emscripten's
JavaScript exceptions; the target is any function of the table with the import's signature) or
through `call_indirect` (any function of the table of that type). One name a line, as Asyncify's
lists take them.

usage: asyncify_list.py MODULE.wat IMPORT,IMPORT,...
"""
import re
import sys

KINDS = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def signature(text):
    params = [t for m in re.finditer(r"\(param (?:\$\S+ )?([^)]*)\)", text) for t in m.group(1).split()]
    results = [t for m in re.finditer(r"\(result ([^)]*)\)", text) for t in m.group(1).split()]
    return tuple(params), tuple(results)


def invoke_target(name):
    """The signature an invoke_* import calls through the table, e.g. invoke_vii: (i32 i32) -> ()."""
    found = re.match(r"(?:legalimport\$)?invoke_([vijfd])([ijfd]*)$", name)
    if not found:
        return None
    result = () if found.group(1) == "v" else (KINDS[found.group(1)],)
    return tuple(KINDS[c] for c in found.group(2)), result


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    waits = set(sys.argv[2].split(","))
    types, signatures, calls, indirect, table = {}, {}, {}, {}, []
    current = None
    for line in open(sys.argv[1]):
        if m := re.match(r"^ \(type \$(\S+) \(func(.*)\)\)$", line):
            types[m.group(1)] = signature(m.group(2))
        elif m := re.match(r"^ \(func \$(\S+)(.*)$", line):
            current = m.group(1)
            signatures[current] = signature(m.group(2).split(" (local")[0])
            calls[current], indirect[current] = set(), set()
        elif line.startswith(" (elem"):
            table += re.findall(r"\$(\S+?)(?= \$|\)$)", line[line.index(")") + 1:].rstrip())
        elif current:
            calls[current].update(re.findall(r"\(call \$(\S+)", line))
            indirect[current].update(types[t] for t in re.findall(r"\(call_indirect (?:\$\S+ )?\(type \$(\S+?)\)", line))
    in_table = {}
    for name in set(table) & signatures.keys():
        in_table.setdefault(signatures[name], set()).add(name)
    reaching = set()

    def reaches(name):
        for callee in calls[name]:
            target = invoke_target(callee)
            if callee in waits or callee in reaching or (target and in_table.get(target, set()) & reaching):
                return True
        return any(in_table.get(t, set()) & reaching for t in indirect[name])

    grew = True
    while grew:
        grew = False
        for name in signatures:
            if name not in reaching and reaches(name):
                reaching.add(name)
                grew = True
    for name in sorted(reaching):
        print(unescape(name))
    print(f"{len(reaching)} of {len(signatures)} functions", file=sys.stderr)


if __name__ == "__main__":
    main()

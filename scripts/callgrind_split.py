#!/usr/bin/env python3
"""Splits a callgrind profile (taken with --compress-strings=no) into the program's own instructions
and raylib's: raylib's are the inclusive costs of the calls that code outside raylib makes into the
raylib library; the program's own are the rest (its functions and the C library calls they make).

    callgrind_split.py PROFILE   prints: total raylib own
"""
import sys


def split(path, lib="libraylib"):
    total = 0
    into_raylib = 0
    ob = ""
    call_ob = None
    pending_call = False
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("ob="):
                ob = line[3:].strip()
            elif line.startswith("cob="):
                call_ob = line[4:].strip()
            elif line.startswith("calls="):
                pending_call = True
            elif line.startswith(("totals:", "summary:")):
                total = max(total, int(line.split()[1]))
            elif line[:1].isdigit() or line[:1] in "+-*":
                if pending_call:
                    callee = call_ob if call_ob is not None else ob
                    if lib in callee and lib not in ob:
                        parts = line.split()
                        into_raylib += int(parts[1]) if len(parts) > 1 else 0
                    pending_call = False
                    call_ob = None
            elif line.startswith("fn="):
                call_ob = None
    return total, into_raylib, total - into_raylib


if __name__ == "__main__":
    t, r, o = split(sys.argv[1])
    print(t, r, o)

#!/usr/bin/env python3
"""Writes routines for the demo character whose marks end today: twelve weeks of a few practices, for
the Routines view's screenshot (marks kept in docs/demo would age out of its grid).
    scripts/demo-routines.py DATA_FOLDER"""
import datetime
import random
import sys

ROUTINES = [
    # name, note, rule, xp, cp, chance a due day is done, chance it is skipped, days ago of a time away
    ("Morning run", "Around the park, 5 km", "Mon Wed Fri", 60, 10, 0.85, 0.08, None),
    ("\u5bdd\u308b\u524d\u306e\u8aad\u66f8", "", "every day", 20, 2, 0.9, 0.03, (66, 24)),  # 寝る前の読書: read before bed
    ("Guitar practice", "Scales first", "3 times a week", 40, 5, 0.5, 0.05, None),
    ("\ud654\ubd84\uc5d0 \ubb3c \uc8fc\uae30", "", "every 3 days", 10, 1, 0.95, 0.0, None),  # 화분에 물 주기: water the plants
]


def ranges(days):
    out, run = [], []
    for d in sorted(days):
        if run and d - run[-1] == datetime.timedelta(days=1):
            run.append(d)
            continue
        if run:
            out.append(run)
        run = [d]
    if run:
        out.append(run)
    return [f"{r[0]}..{r[-1]}" if len(r) > 1 else f"{r[0]}" for r in out]


def main(folder):
    rng = random.Random(11)
    today = datetime.date.today()
    start = today - datetime.timedelta(days=90)
    blocks = ["# Kestovar Routines\n\n"]
    for name, note, rule, xp, cp, done_p, skip_p, away in ROUTINES:
        done, skipped = [], []
        day = start
        while day < today:  # today is left for the user
            if away and away[1] <= (today - day).days <= away[0]:
                pass
            elif rule == "Mon Wed Fri" and day.weekday() not in (0, 2, 4):
                pass
            elif rule == "every 3 days" and (day - start).days % 3:
                pass
            else:
                x = rng.random()
                if x < done_p:
                    done.append(day)
                elif x < done_p + skip_p:
                    skipped.append(day)
            day += datetime.timedelta(days=1)
        lines = [f"ROUTINE\nname={name}\nnote={note}\nrule={rule}\nxp={xp}\ncp={cp}\nstart={start}\n"]
        for key, days in (("done", done), ("skipped", skipped)):
            tokens = ranges(days)
            for i in range(0, len(tokens), 8):
                lines.append(f"{key}=" + " ".join(tokens[i:i + 8]) + "\n")
        lines.append("---\n")
        blocks.append("".join(lines))
    with open(f"{folder}/saves/routines.txt", "w", encoding="utf-8") as f:
        f.write("".join(blocks))


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Writes a change log for the demo character that ends today: a month of XP, levels and quests, for
the History view's screenshot (a log kept in docs/demo would age out of the view's 30 days).
    scripts/demo-history.py DATA_FOLDER"""
import datetime
import random
import sys

QUESTS = ["Morning run", "Read two chapters", "Fix the bike", "Call grandma", "Write the report",
          "Clean the garage"]


def main(folder):
    rng = random.Random(7)
    now = datetime.datetime.now().replace(microsecond=0)
    # Backwards from the demo sheet's level 12 and 7340 XP, so the view ends where the header is.
    events, xp, level = [], 7340, 12
    for back in range(34):
        day = (now - datetime.timedelta(days=back)).replace(hour=21, minute=0, second=0)
        if back and rng.random() < 0.25:
            continue
        for _ in range(rng.randint(1, 4)):
            day -= datetime.timedelta(minutes=rng.randint(30, 150))
            if day > now:
                continue
            pick = rng.random()
            if pick < 0.04:
                # Now and then a correction: XP given back.
                loss = rng.randint(60, 260)
                events.append((day, f"xp\tfrom={xp + loss}\tto={xp}"))
                xp += loss
            elif pick < 0.5 and xp > 400:
                gain = rng.randint(40, 380)
                if level > 9 and rng.random() < 0.12:
                    events.append((day, f"level\tfrom={level - 1}\tto={level}"))
                    level -= 1
                events.append((day, f"xp\tfrom={xp - gain}\tto={xp}"))
                xp -= gain
            elif pick < 0.75:
                events.append((day, f"quest_completed\tindex={rng.randint(0, 9)}\tname={rng.choice(QUESTS)}"))
            else:
                to = rng.randint(10, 14)
                events.append((day, f"stat\tindex=2\tname=STRENGTH\tfrom={to - 1}\tto={to}"))
    events.sort(key=lambda e: e[0])
    with open(f"{folder}/saves/history.txt", "w", encoding="utf-8") as f:
        for when, rest in events:
            # Local time with its offset from UTC, as the program writes it.
            f.write(f"{when.astimezone().isoformat(timespec='seconds')}\t{rest}\n")


if __name__ == "__main__":
    main(sys.argv[1])

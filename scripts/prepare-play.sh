#!/bin/sh
# Makes a ready data folder (default play/): the four folders the program reads and writes, and a
# starter level table when there is none. The program itself never creates folders.
set -eu
dir=${1:-play}
mkdir -p "$dir/saves" "$dir/levels" "$dir/quests" "$dir/data"
if [ ! -f "$dir/levels/levels.txt" ]; then
    # XP to go from level L to L + 1: 1000 + 250 L + 25 L^2, from 1000 at level 0 to 276000 at 100.
    awk 'BEGIN { for (L = 0; L <= 100; L++) print 1000 + 250 * L + 25 * L * L }' > "$dir/levels/levels.txt"
fi

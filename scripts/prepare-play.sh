#!/bin/sh
# Makes a ready data folder (default play/): the four folders the program reads and writes, a
# starter level table when there is none, and for a new folder the settings of a game that pays:
# progress earned. A folder already in use is never switched: without a settings file its progress
# stays by hand until its player chooses otherwise in Settings. The program itself never creates
# folders.
set -eu
dir=${1:-play}
new=false
[ -d "$dir/saves" ] && [ -n "$(ls -A "$dir/saves")" ] || new=true
mkdir -p "$dir/saves" "$dir/levels" "$dir/quests" "$dir/data"
if $new && [ ! -e "$dir/saves/settings.txt" ]; then
    # The same bytes the program writes for these settings.
    printf '# Kestovar Settings\n\nprogress=earned\nname=ORSIND\nhandle=N_Hale\nweek_starts=Monday\n' \
        > "$dir/saves/settings.txt.new"
    mv "$dir/saves/settings.txt.new" "$dir/saves/settings.txt"
fi
if [ ! -f "$dir/levels/levels.txt" ]; then
    # XP to go from level L to L + 1: 1000 + 250 L + 25 L^2, from 1000 at level 0 to 276000 at 100.
    awk 'BEGIN { for (L = 0; L <= 100; L++) print 1000 + 250 * L + 25 * L * L }' > "$dir/levels/levels.txt"
fi

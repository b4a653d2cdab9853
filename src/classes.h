// classes: player class records, their level files and the class save file.
// Depends on: storage. No raylib.
#pragma once

void LoadClassState(void);
// Writes saves/rpg_save.dat; false when it could not be written (the old file stays).
bool SaveClassState(void);
// Works out the character's lifetime XP: xp plus the level-table entries below level.
void UpdateTotalXP(int level, int xp, const int *levelTable);

// tab_achievements: the Achievements page (on the Abilities tab) and the toast when one is earned.
//
// Owns: the achievements earned whose toast has not been shown yet. The page lists every milestone
// in two columns: a filled medal and the day it was earned (from the log line that earned it), or a
// hollow ring and its progress ("37 / 50 quests") with a bar. Nothing is stored: the page and the
// toast draw from what achievement_watch judged from the log and the files. Depends on: common (the
// kit), achievement_watch, achievements (the table and its words), char_sheet and classes (the level
// and lifetime XP judged), routines (dates), clock (today).
#pragma once

#include "char_sheet.h"

// The page's rows: row r of the column c at the page's origin (x, y).
constexpr int ACHIEVEMENT_ROWS = 11;
constexpr int ACHIEVEMENT_COL_W = 316, ACHIEVEMENT_COL_GAP = 8;
constexpr int ACHIEVEMENT_ROW_TOP = 40, ACHIEVEMENT_ROW_PITCH = 37, ACHIEVEMENT_ROW_H = 33;

// The page at the content origin (x, y).
void DrawTabAchievements(int x, int y, const CharacterSheet *sheet);
// Once a frame, after everything in it that may change something: the achievements judged again when
// anything changed, and a toast for those newly earned ("Achievement: 30-day streak"), after what the
// change itself said. The first frame only starts the watch: the log is read from the second.
void ShowEarnedAchievements(const CharacterSheet *sheet);
// Nothing waiting to be told.
void AchievementsTabReset(void);

// tab_achievements: the Achievements page's layout and drawing, and the toast of those earned.
#include "tab_achievements.h"

#include "achievement_watch.h"
#include "classes.h"
#include "clock.h"
#include "common.h"
#include "routines.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static unsigned untold; // earned, a bit each (1u << id), toast not shown yet

void AchievementsTabReset(void) { untold = 0; }

// Judged again when anything changed; what that earned waits for its toast.
static void Judge(const CharacterSheet *sheet) {
    AchievementWatchRead();
    if (!AchievementWatchPending()) return;
    UpdateTotalXP(sheet->level, sheet->xp, sheet->levelTable);
    untold |= AchievementWatchJudge(sheet->level, cls_totalXP, LocalDay(ClockWall()));
}

// ---------------------------------------------------------------------------------------------
// The toast
// ---------------------------------------------------------------------------------------------

void ShowEarnedAchievements(const CharacterSheet *sheet) {
    if (!AchievementWatchStarted()) {
        AchievementWatchStart();
        WantNextFrame(); // the frame that reads the log
        return;
    }
    Judge(sheet);
    const Achievement *table = AchievementWatchTable();
    for (int i = 0; i < ACH_COUNT; i++)
        if (!table[i].earned) untold &= ~(1u << i); // taken back (an undo) before it was told
    // A failure's words stay until they are read.
    if (!untold || (NotifIsError() && NotifTimeLeft() > 0.0f)) return;
    char words[NOTIF_CAP];
    int count = __builtin_popcount(untold);
    size_t o = (size_t)snprintf(words, sizeof words, "%s", count == 1 ? "Achievement: " : "Achievements: ");
    for (int i = 0, k = 0; i < ACH_COUNT && o < sizeof words; i++) {
        if (!((untold >> i) & 1u)) continue;
        o += (size_t)snprintf(words + o, sizeof words - o, "%s%s", k++ ? ", " : "",
                              AchievementRowOf((AchievementId)i).title);
    }
    untold = 0;
    // A toast set in this frame (not drawn yet, its time whole) is the change's own: both show.
    const char *said = NotifText();
    size_t n = strlen(said);
    if (!NotifIsError() && n > 0 && NotifTimeLeft() >= 2.5f)
        ShowNotifF("%s%s %s", said, said[n - 1] == '.' || said[n - 1] == '!' ? "" : ".", words);
    else ShowNotif(words);
}

// ---------------------------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------------------------

// An earned one's medal is a filled disc with a ring; one still to earn, a hollow ring.
static void Medal(int cx, int cy, bool earned) {
    if (earned) {
        DrawCircle(cx, cy, 10.0f, C_GOLD);
        DrawCircle(cx, cy, 5.0f, C_GOLD_L);
    } else {
        DrawCircleLines(cx, cy, 9.0f, C_BORDER);
    }
}

static void DrawRow(int x, int y, AchievementId id, const Achievement *a) {
    const AchievementRow &row = AchievementRowOf(id);
    Panel(Rect(x, y, ACHIEVEMENT_COL_W, ACHIEVEMENT_ROW_H), a->earned ? C_DONE_FILL : C_LIFT,
          a->earned ? C_DONE_OUTLINE : C_BORDER);
    Medal(x + 18, y + ACHIEVEMENT_ROW_H / 2, a->earned);
    DrawFitText(row.title, x + 36, y + 4, 14, ACHIEVEMENT_COL_W - 44, a->earned ? C_TEXT : C_MUTED);
    char line[64];
    if (a->earned) {
        char day[16];
        if (a->day == ACHIEVEMENT_NO_DAY) safe_strncpy(line, "Earned (no day in the log)", sizeof line);
        else FormatDay(a->day, day, sizeof day), snprintf(line, sizeof line, "Earned %s", day);
        DrawUiText(line, x + 36, y + 20, 11, C_GREEN_L);
        return;
    }
    AchievementProgressText(id, a, line, sizeof line);
    DrawUiText(line, x + 36, y + 20, 11, C_MUTED);
    float share = row.goal > 0 ? (float)((double)a->progress / (double)row.goal) : 0.0f;
    ProgBar(Rect(x + ACHIEVEMENT_COL_W - 110, y + 23, 96, 5), share, C_GOLD);
}

void DrawTabAchievements(int x, int y, const CharacterSheet *sheet) {
    if (!AchievementWatchHasRead()) { // shown before the log's first reading: it is read now
        AchievementWatchStart();
        Judge(sheet);
    }
    const Achievement *table = AchievementWatchTable();
    DrawUiText("Achievements", x, y, 22, C_GOLD_L);
    int earned = 0;
    for (int i = 0; i < ACH_COUNT; i++) earned += table[i].earned;
    char count[48];
    snprintf(count, sizeof count, "%d of %d earned", earned, ACH_COUNT);
    DrawUiText(count, x + 640 - MeasureUiText(count, 14), y + 6, 14, C_MUTED);
    HDivider(x, y + 28, 640);
    for (int i = 0; i < ACH_COUNT; i++) {
        int column = i / ACHIEVEMENT_ROWS, row = i % ACHIEVEMENT_ROWS;
        DrawRow(x + (ACHIEVEMENT_COL_W + ACHIEVEMENT_COL_GAP) * column,
                y + ACHIEVEMENT_ROW_TOP + ACHIEVEMENT_ROW_PITCH * row, (AchievementId)i, &table[i]);
    }
}

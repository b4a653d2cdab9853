// achievements: milestones judged from the change log and the files as they stand, never stored.
//
// Owns: the table of achievements (what each measures, its goal, its words), AchievementLog (what
// the log says, folded in line by line: an undo line takes its change back, a redo line does it
// again), and the judging of each against the log and the files (the quest journal, the chains, the
// guilds, the routines, the rewards bought, the character's level and XP). Since nothing is kept but what the files and the log
// say, an undone change takes back what it earned, and a file edited by hand is judged as it is.
// Depends on: history, history_stats (what counts as a change), log_lines, change_trail,
// change_kinds, quest_journal, chains, guild_register, routines, rewards. No raylib.
//
// An achievement is earned on the day of the log line that reached its goal. One the files reach
// without such a line (a file edited by hand, a log begun after the files) is earned with no day.
#pragma once

#include "change_trail.h"
#include "log_lines.h"

#include <climits>
#include <cstddef>

enum AchievementMeasure {
    MEASURE_QUESTS,  // quests completed less those reopened, at its most; or completed in the journal now
    MEASURE_STREAK,  // the best streak of any routine in days (a week of N times a week counts 7)
    MEASURE_LEVEL,   // the highest level the log reached; or the level now
    MEASURE_CHAINS,  // chains with every step completed, in the chain file or deleted so
    MEASURE_GUILDS,  // guilds founded; or held in the register now
    MEASURE_REWARDS, // rewards bought
    MEASURE_XP,      // XP earned: every rise of the character's XP (a fall, such as XP spent, takes none back);
                     // or the character's lifetime XP now
    MEASURE_DAYS,    // days with a change on them (undo and redo lines, files read again, are no change)
    MEASURE_COUNT
};

enum AchievementId {
    ACH_QUEST_1,
    ACH_QUESTS_10,
    ACH_QUESTS_50,
    ACH_QUESTS_100,
    ACH_QUESTS_500,
    ACH_STREAK_7,
    ACH_STREAK_30,
    ACH_STREAK_100,
    ACH_STREAK_365,
    ACH_LEVEL_5,
    ACH_LEVEL_10,
    ACH_LEVEL_25,
    ACH_LEVEL_50,
    ACH_LEVEL_100,
    ACH_CHAIN_1,
    ACH_GUILD_1,
    ACH_REWARD_1,
    ACH_XP_10K,
    ACH_XP_100K,
    ACH_XP_1M,
    ACH_DAYS_100,
    ACH_DAYS_365,
    ACH_COUNT
};

struct AchievementRow {
    AchievementId id;
    AchievementMeasure measure;
    long long goal;
    const char *title; // as the view and the toast name it: "30-day streak"
};

const AchievementRow &AchievementRowOf(AchievementId id);

constexpr long ACHIEVEMENT_NO_DAY = LONG_MIN;

struct Achievement {
    bool earned;
    long day;           // the day of the line that earned it; ACHIEVEMENT_NO_DAY when the files alone did
    long long progress; // where its measure stands now (the highest it reached, for the log's measures)
};

// Where an unearned one stands, in words: "37 / 50 quests", "level 4 / 5", "7,340 / 10,000 XP".
void AchievementProgressText(AchievementId id, const Achievement *a, char *out, size_t cap);

// ---------------------------------------------------------------------------------------------
// The log's part
// ---------------------------------------------------------------------------------------------

// What one change adds, kept until no undo can reach it any more.
struct AchievementChange {
    long day;
    int effect;      // what it moves (a private list)
    long long value; // by how much
    unsigned name;   // a chain's name, hashed
};

// The chains whose steps were completed last, by name: when each one's last step was.
constexpr int ACHIEVEMENT_CHAIN_NAMES = 64;
struct AchievementChainDone {
    unsigned name;
    long day, order;
};

// What the changes no undo can reach any more add up to.
struct AchievementTally {
    long long value[MEASURE_COUNT], peak[MEASURE_COUNT];
    long long next[MEASURE_COUNT]; // the smallest goal of each measure not earned yet
    long day[ACH_COUNT];           // earned on, by the log; ACHIEVEMENT_NO_DAY while not
    long chainDay;                 // the first chain deleted with every step completed: when it was completed
    AchievementChainDone chains[ACHIEVEMENT_CHAIN_NAMES];
    long chainOrder;
};

// Days from 0000-01-01 to 9999-12-31.
constexpr long ACHIEVEMENT_FIRST_DAY = -719528;
constexpr long ACHIEVEMENT_DAY_SPAN = 3652425;

struct AchievementLog {
    AchievementTally tally;
    // The newest changes, which an undo line may still take back: slot for slot with the trail.
    ChangeTrail trail;
    AchievementChange recent[CHANGE_TRAIL_MAX];
    unsigned char daysWithChange[ACHIEVEMENT_DAY_SPAN / 8 + 1]; // of the tallied changes, one bit a day
    long lines, skipped;                                        // lines read, blank ones aside; of those unreadable
};

// Nothing read.
void AchievementLogClear(AchievementLog *a);
// One line of the log, in the log's order (without its line break): a line appended after a change
// is folded in on its own, without reading the log again.
void AchievementLogTake(AchievementLog *a, const char *line, size_t len);
// Clears, then folds in every line of the source.
void AchievementLogScan(AchievementLog *a, LogLines *log);
// AchievementLogScan of the logs of folder (every machine's, merged by time); their state (no log is
// no change at all).
ReadState AchievementLogRead(AchievementLog *a, const char *folder);

// ---------------------------------------------------------------------------------------------
// Judging
// ---------------------------------------------------------------------------------------------

// Every achievement as the log and the files stand: the quest journal, the chains, the guilds and the
// routines as loaded, the character's level and lifetime XP now (its XP and the level table's entries
// below its level), and today (for the streaks).
void AchievementsJudge(const AchievementLog *a, int currentLevel, long long lifetimeXp, long today,
                       Achievement out[ACH_COUNT]);

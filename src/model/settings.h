// settings: the player's own choices, kept in saves/settings.txt.
//
// Owns: the Settings record `settings` (how progress is kept, the character's name and handle, the
// week's first day, how the quest lists are ordered and whether they show completed quests, and the lines of the file
// this version does not know, kept as they were), its file's reader (of its bytes) and writer, and the words the file
// and the screens use for each choice. Depends on: storage (the reading and the safe writer), text. No raylib.
//
// A folder without the file keeps every default: progress by hand, "ORSIND", "N_Hale", weeks from
// Monday. The file is written only once a setting is changed; a file that holds no setting reads as
// none, so the writer writes nothing for a record that was never present.
#pragma once

#include <cstddef>

#define PATH_SETTINGS "saves/settings.txt"

constexpr int SETTINGS_NAME_CAP = 32;   // the character's name and handle: 31 bytes of UTF-8
constexpr int SETTINGS_KEPT_CAP = 2048; // the lines of no setting this version knows, kept as they are
constexpr int SETTINGS_LINE_CAP = 512;  // a line of the file
constexpr const char *DEFAULT_NAME = "ORSIND";
constexpr const char *DEFAULT_HANDLE = "N_Hale";

enum ProgressMode {
    PROGRESS_BY_HAND, // XP, CP and the level are the player's to set (routines still pay)
    PROGRESS_EARNED,  // quests and chain steps pay their rewards, and the level follows XP
};

// The week's first day, as a weekday (0 Monday .. 6 Sunday): one of these two.
constexpr int WEEK_FROM_MONDAY = 0;
constexpr int WEEK_FROM_SUNDAY = 6;

// The order of the quest lists: as the journal keeps them (the default), the newest first (the last
// added), by name (case folded), or by reward (most XP, then most CP, first).
enum QuestSort { QUEST_SORT_KEPT, QUEST_SORT_NEWEST, QUEST_SORT_NAME, QUEST_SORT_REWARD, QUEST_SORT_COUNT };

struct Settings {
    bool present; // the file holds a setting: the choices below are the player's, not the defaults
    ProgressMode progress;
    char name[SETTINGS_NAME_CAP];
    char handle[SETTINGS_NAME_CAP];
    int weekFirst; // WEEK_FROM_MONDAY or WEEK_FROM_SUNDAY
    // Lines of the file that name no setting of this version (a later version's, a sync tool's),
    // each with its line end, written back after the settings in their order.
    char kept[SETTINGS_KEPT_CAP];
    int keptLen;
    // The quest lists' view; written only when not the default, so older files read back as they were.
    QuestSort questSort;
    bool hideDone;
};

extern Settings settings;

void SettingsDefaults(Settings *s);
// Replaces `settings` with what the file's bytes hold; a choice they do not hold keeps its default.
// False when some of them could not be taken (a value of no choice, a name past 31 bytes, more
// unknown lines than are kept, an overlong line): the next save would lose them, so the first keeps
// the original as a backup.
bool SettingsRead(const char *data, size_t len);
// SettingsRead of saves/settings.txt; a missing file leaves the defaults.
void SettingsLoad(void);
struct SafeWriter;
// The file as this record is: nothing at all while no setting is present.
void SettingsWrite(SafeWriter *w);

bool ProgressEarned(void);
// "earned" or "by hand": the file's and the history's word.
const char *ProgressWord(ProgressMode mode);
// "Monday" or "Sunday".
const char *WeekFirstWord(int weekFirst);
// The file's word of an order: "kept", "newest", "name", "reward".
const char *QuestSortWord(QuestSort sort);

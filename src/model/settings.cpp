// settings: the settings record, its file's reader and writer.
#include "settings.h"

#include "storage.h"
#include "text.h"

#include <cctype>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

Settings settings = {false, PROGRESS_BY_HAND, "ORSIND", "N_Hale", WEEK_FROM_MONDAY, {}, 0, QUEST_SORT_KEPT, false};

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// The value with the white space around it left out (a stray carriage return too), into out; false
// when it does not fit.
static bool Trimmed(const char *v, char *out, size_t cap) {
    while (IsSpace(*v)) v++;
    size_t n = strlen(v);
    while (n > 0 && IsSpace(v[n - 1])) n--;
    // Room for the terminator is part of the test: with a cap of 32, a value of 31 bytes fits and
    // one of 32 is refused before out is touched.
    if (n >= cap) return false;
    memcpy(out, v, n);
    out[n] = 0;
    return true;
}

// Whether the value, blanks around it aside, is the word in any case.
static bool IsWord(const char *v, const char *word) {
    // Longer than the words compared here, so a value that does not fit could not have matched
    // anyway.
    char t[32];
    if (!Trimmed(v, t, sizeof t) || strlen(t) != strlen(word)) return false;
    // The lengths are equal by now, so one index stays inside both strings.
    for (size_t i = 0; t[i]; i++)
        if (tolower((unsigned char)t[i]) != tolower((unsigned char)word[i])) return false;
    return true;
}

// Like the readers below, writes *out only on a match, so a refused value leaves the default or
// what an earlier line set.
static bool ReadProgress(const char *v, ProgressMode *out) {
    if (IsWord(v, "earned")) *out = PROGRESS_EARNED;
    else if (IsWord(v, "by hand")) *out = PROGRESS_BY_HAND;
    else return false;
    return true;
}

static bool ReadWeekFirst(const char *v, int *out) {
    if (IsWord(v, "Monday")) *out = WEEK_FROM_MONDAY;
    else if (IsWord(v, "Sunday")) *out = WEEK_FROM_SUNDAY;
    else return false;
    return true;
}

// Indexed by QuestSort for reading and writing alike, so the order here must follow the enum.
static const char *const SORT_WORDS[QUEST_SORT_COUNT] = {"kept", "newest", "name", "reward"};

static bool ReadQuestSort(const char *v, QuestSort *out) {
    for (int i = 0; i < QUEST_SORT_COUNT; i++)
        if (IsWord(v, SORT_WORDS[i])) {
            *out = (QuestSort)i;
            return true;
        }
    return false;
}

static bool ReadDoneShown(const char *v, bool *hide) {
    if (IsWord(v, "hidden")) *hide = true;
    else if (IsWord(v, "shown")) *hide = false;
    else return false;
    return true;
}

// A name or handle, blanks around it left out; a blank one is none and keeps what stands.
static bool ReadName(const char *v, char *out) {
    char t[SETTINGS_LINE_CAP];
    if (!Trimmed(v, t, sizeof t) || !t[0]) return false;
    // Filled aside first, so a name that does not fit leaves out as it was.
    char taken[SETTINGS_NAME_CAP];
    if (!CopyWhole(taken, t, sizeof taken)) return false;
    memcpy(out, taken, sizeof taken);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void SettingsDefaults(Settings *s) {
    // Zero already stands for the fields not set below: present is false, nothing is kept, the
    // order is QUEST_SORT_KEPT and completed quests show.
    memset(s, 0, sizeof *s);
    s->progress = PROGRESS_BY_HAND;
    safe_strncpy(s->name, DEFAULT_NAME, sizeof s->name);
    safe_strncpy(s->handle, DEFAULT_HANDLE, sizeof s->handle);
    s->weekFirst = WEEK_FROM_MONDAY;
}

bool SettingsRead(const char *data, size_t len) {
    // Being static, it still holds the last call's values, so the defaults must be set again
    // before each read.
    static Settings s;
    SettingsDefaults(&s);
    ByteStream in = StreamOf(data, len);
    static char line[SETTINGS_LINE_CAP];
    bool cut, dropped = false;
    while (ReadTextLine(&in, line, sizeof line, &cut)) {
        // A cut line counts as a loss even when its shortened value is accepted below.
        dropped = dropped || cut;
        size_t n = strlen(line);
        while (n > 0 && line[n - 1] == '\r') line[--n] = 0;
        // Skipped without counting as dropped, so comments and blank lines are not written back.
        if (line[0] == '#' || IsBlankLine(line)) continue;
        const char *v;
        bool taken;
        // A known key with a bad value is dropped, not kept as an unknown line. When a key comes
        // twice, the last accepted value stands.
        if ((v = After(line, "progress="))) taken = ReadProgress(v, &s.progress);
        else if ((v = After(line, "name="))) taken = ReadName(v, s.name);
        else if ((v = After(line, "handle="))) taken = ReadName(v, s.handle);
        else if ((v = After(line, "week_starts="))) taken = ReadWeekFirst(v, &s.weekFirst);
        else if ((v = After(line, "quest_sort="))) taken = ReadQuestSort(v, &s.questSort);
        else if ((v = After(line, "quest_done="))) taken = ReadDoneShown(v, &s.hideDone);
        else taken = !cut && KeepLine(s.kept, sizeof s.kept, &s.keptLen, line);
        dropped = dropped || !taken;
        // An unknown line that was kept counts too; otherwise SettingsWrite would return early and
        // lose it.
        s.present = s.present || taken;
    }
    // Replaced even when something was dropped: false reports a loss, not a refusal.
    settings = s;
    return !dropped;
}

void SettingsLoad(void) {
    SettingsDefaults(&settings);
    StorageLoad(PATH_SETTINGS, SettingsRead);
}

void SettingsWrite(SafeWriter *w) {
    const Settings &s = settings;
    // Whatever changes a setting must also set present, or the change is never written.
    if (!s.present) return;
    SafeWriterPrintf(w, "# Kestovar Settings\n\nprogress=%s\nname=%s\nhandle=%s\nweek_starts=%s\n",
                     ProgressWord(s.progress), s.name, s.handle, WeekFirstWord(s.weekFirst));
    // Leaving a default out is enough, since SettingsRead starts from the defaults.
    if (s.questSort != QUEST_SORT_KEPT) SafeWriterPrintf(w, "quest_sort=%s\n", QuestSortWord(s.questSort));
    if (s.hideDone) SafeWriterPrintf(w, "quest_done=hidden\n");
    // Written as bytes, not through a format, so a percent sign in a kept line stays plain text.
    SafeWriterWrite(w, s.kept, (size_t)s.keptLen);
}

bool ProgressEarned(void) { return settings.progress == PROGRESS_EARNED; }

const char *ProgressWord(ProgressMode mode) { return mode == PROGRESS_EARNED ? "earned" : "by hand"; }

// A value outside the enum gives "kept" instead of reading past the table.
const char *QuestSortWord(QuestSort sort) { return SORT_WORDS[sort >= 0 && sort < QUEST_SORT_COUNT ? sort : 0]; }

const char *WeekFirstWord(int weekFirst) { return weekFirst == WEEK_FROM_SUNDAY ? "Sunday" : "Monday"; }

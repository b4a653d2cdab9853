// settings_actions: one setting changed, saved, logged and undoable.
#include "settings_actions.h"

#include "commit.h"
#include "routines.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// One setting's change: its word in the line, its name in the undo toast, and its texts before and
// after.
struct SettingChange {
    const char *word, *label;
    // The texts are copies, not pointers: the line is written after the settings have been
    // replaced, when the old name could no longer be read from them.
    char was[SETTINGS_NAME_CAP], now[SETTINGS_NAME_CAP];
};

// The settings become `next`, the file with them, in one commit; done with `words`.
static ActionOutcome Apply(const Settings &next, const SettingChange &ch, const char *words) {
    return Commit(FileBit(TF_SETTINGS), [&](Change &c) {
        // Whether anything changed is decided by the two texts alone, so a caller must give
        // different texts for different values.
        if (strcmp(ch.was, ch.now) == 0) return ActionIgnored();
        settings = next;
        settings.present = true;
        // The routines are told the first day of the week after every change of a setting,
        // whichever it was, so no caller has to do it.
        RoutinesSetWeekStart(settings.weekFirst);
        HistoryLine *h = c.Line(CK_SETTINGS_CHANGED, ch.label, ch.now);
        HistoryText(h, "setting", ch.word);
        HistoryText(h, "was", ch.was);
        HistoryText(h, "now", ch.now);
        return ActionDoneF("%s", words);
    });
}

static SettingChange Texts(const char *word, const char *label, const char *was, const char *now) {
    SettingChange ch = {word, label, {}, {}};
    CopyUtf8(ch.was, was, sizeof ch.was);
    CopyUtf8(ch.now, now, sizeof ch.now);
    return ch;
}

// A name as typed, blanks around it left out and cut at a character boundary; false when blank.
static bool Tidied(const char *typed, char *out) {
    while (IsBlank(*typed)) typed++;
    char t[SETTINGS_NAME_CAP];
    // Blanks in front are skipped before the cut, so they use up none of the room. Blanks at the
    // end are removed after it, so a cut that falls just behind a space leaves no space at the
    // end.
    CopyUtf8(t, typed, sizeof t);
    size_t n = strlen(t);
    while (n > 0 && IsBlank(t[n - 1])) t[--n] = 0;
    // The whole buffer is copied, so out must have room for SETTINGS_NAME_CAP bytes.
    memcpy(out, t, sizeof t);
    return n > 0;
}

static ActionOutcome SetName(bool handle, const char *typed) {
    Settings next = settings;
    char *field = handle ? next.handle : next.name;
    // The field lies in the copy, so a refused name leaves the settings as they were.
    if (!Tidied(typed, field))
        return ActionRefused(handle ? "Give the character a handle." : "Give the character a name.");
    const SettingChange ch = handle ? Texts("handle", "the handle", settings.handle, next.handle)
                                    : Texts("name", "the name", settings.name, next.name);
    return Apply(next, ch, handle ? "Handle saved." : "Name saved.");
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActSetProgress(ProgressMode mode) {
    Settings next = settings;
    next.progress = mode;
    // The mode's words serve as the texts before and after, so choosing the mode already in use
    // changes nothing.
    return Apply(next, Texts("progress", "progress", ProgressWord(settings.progress), ProgressWord(mode)),
                 mode == PROGRESS_EARNED ? "Progress is earned: quests and chain steps pay, and XP raises the level."
                                         : "Progress by hand: the level is yours to set again.");
}

ActionOutcome ActSetCharacterName(const char *name) { return SetName(false, name); }
ActionOutcome ActSetCharacterHandle(const char *handle) { return SetName(true, handle); }

ActionOutcome ActSetWeekStart(int weekFirst) {
    Settings next = settings;
    // Every value other than WEEK_FROM_SUNDAY is taken as Monday.
    next.weekFirst = weekFirst == WEEK_FROM_SUNDAY ? WEEK_FROM_SUNDAY : WEEK_FROM_MONDAY;
    return Apply(
        next,
        Texts("week_starts", "the week's first day", WeekFirstWord(settings.weekFirst), WeekFirstWord(next.weekFirst)),
        next.weekFirst == WEEK_FROM_SUNDAY ? "Weeks start on Sunday." : "Weeks start on Monday.");
}

ActionOutcome ActSetQuestSort(QuestSort sort) {
    // The words are indexed by the order chosen, so they must stay in the sequence of the
    // QuestSort values.
    static const char *const WORDS[QUEST_SORT_COUNT] = {"Quests listed as the journal keeps them.",
                                                        "Quests listed newest first.", "Quests listed by name.",
                                                        "Quests listed by reward, the most XP first."};
    Settings next = settings;
    // An order out of range becomes QUEST_SORT_KEPT, which also keeps the index into the words
    // inside the table.
    next.questSort = sort >= 0 && sort < QUEST_SORT_COUNT ? sort : QUEST_SORT_KEPT;
    return Apply(
        next,
        Texts("quest_sort", "the quests' order", QuestSortWord(settings.questSort), QuestSortWord(next.questSort)),
        WORDS[next.questSort]);
}

ActionOutcome ActSetHideDone(bool hide) {
    Settings next = settings;
    next.hideDone = hide;
    // The setting is a flag, but the line and the undo toast need texts, so it is given as
    // "hidden" or "shown".
    return Apply(
        next,
        Texts("quest_done", "the completed quests", settings.hideDone ? "hidden" : "shown", hide ? "hidden" : "shown"),
        hide ? "Completed quests are hidden." : "Completed quests are shown.");
}

// quest_journal: the journal array, its reader and writer, append and delete.
#include "quest_journal.h"

#include "storage.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

// A longer line arrives in pieces, each read as a line of its own.
constexpr int JOURNAL_LINE_CAP = 512;

// Records 0..questCount-1 are in use and have no gaps. Pointers to them are only good until a
// delete shifts the records.
Quest quests[MAX_QUESTS];
int questCount = 0;

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The rest of the line after `key` when the line starts with it, else nullptr.
static const char *After(const char *line, const char *key) {
    size_t n = strlen(key);
    // An empty value still counts as found: "name=" returns a pointer to the terminator, not
    // nullptr, so the field is set to empty.
    return strncmp(line, key, n) == 0 ? line + n : nullptr;
}

// "o<index><letter>=<value>": the letter is the last character before the first '=' that is
// neither a digit nor 'o', so "o1t=" and "o1ot=" both name objective 1's type.
static void ApplyObjectiveLine(Quest *q, const char *line) {
    // The first '=' ends the key, so a value may contain more of them.
    const char *eq = strchr(line, '=');
    if (!eq) return;
    // Skips the 'o' and reads the digits: "o2g=Cave" gives index 2, letter g and value "Cave".
    int index = ParseLeadingInt(line + 1, nullptr);
    char letter = 0;
    for (const char *p = line; p < eq; p++)
        if (!IsDigit(*p) && *p != 'o') letter = *p;
    // Checked against the array size, not objectiveCount, so objective lines are accepted whether
    // or not "objs=" has been read yet.
    if (index < 0 || index >= MAX_QUEST_OBJECTIVES) return;
    QuestObjective *o = &q->objectives[index];
    const char *v = eq + 1;
    switch (letter) {
    case 't': safe_strncpy(o->typeName, v, sizeof o->typeName); break;
    case 'g': safe_strncpy(o->target, v, sizeof o->target); break;
    case 'a': o->amount = ParseLeadingInt(v, nullptr); break;
    case 'p': o->progress = ParseLeadingInt(v, nullptr); break;
    case 'c': safe_strncpy(o->customText, v, sizeof o->customText); break;
    default: break;
    }
}

static void ApplyRewardLine(Quest *q, const char *line) {
    const char *eq = strchr(line, '=');
    if (!eq) return;
    int index = ParseLeadingInt(line + 1, nullptr);
    if (index < 0 || index >= MAX_QUEST_REWARD_ITEMS) return;
    safe_strncpy(q->rewardItems[index], eq + 1, sizeof q->rewardItems[index]);
}

static void ApplyLine(Quest *q, const char *line) {
    const char *v;
    // Each key is tested with its '=', so "type=" cannot match a longer key. Counts and difficulty
    // are clamped because other code uses them as bounds or factors. A line matching nothing is
    // ignored.
    if ((v = After(line, "name="))) safe_strncpy(q->name, v, sizeof q->name);
    else if ((v = After(line, "desc="))) safe_strncpy(q->desc, v, sizeof q->desc);
    else if ((v = After(line, "cp="))) q->cp = ParseLeadingInt(v, nullptr);
    else if ((v = After(line, "xp="))) q->xp = ParseLeadingInt(v, nullptr);
    else if ((v = After(line, "type="))) q->type = ParseLeadingInt(v, nullptr);
    else if ((v = After(line, "lvl="))) q->lvl = ParseLeadingInt(v, nullptr);
    else if ((v = After(line, "diff="))) q->diff = Clamp(ParseLeadingInt(v, nullptr), 0, QUEST_DIFF_MAX);
    else if ((v = After(line, "done="))) q->done = ParseLeadingInt(v, nullptr) == 1;
    else if ((v = After(line, "gen="))) q->gen = ParseLeadingInt(v, nullptr) == 1;
    else if ((v = After(line, "objs=")))
        q->objectiveCount = Clamp(ParseLeadingInt(v, nullptr), 0, MAX_QUEST_OBJECTIVES);
    else if ((v = After(line, "ritems=")))
        q->rewardItemCount = Clamp(ParseLeadingInt(v, nullptr), 0, MAX_QUEST_REWARD_ITEMS);
    else if (line[0] == 'o' && IsDigit(line[1])) ApplyObjectiveLine(q, line);
    else if (line[0] == 'r' && IsDigit(line[1])) ApplyRewardLine(q, line);
}

void QuestLoad(void) {
    // Reset before the file is opened, so a missing file means an empty journal and a second load
    // replaces the first.
    questCount = 0;
    FILE *f = fopen(PATH_QUESTS, "r");
    if (!f) return;
    char line[JOURNAL_LINE_CAP];
    Quest *current = nullptr;
    while (fgets(line, sizeof line, f)) {
        // Strips both line-end characters, so files with Windows line ends still match "QUEST" and
        // "---" exactly.
        size_t len = strlen(line);
        while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
        if (strcmp(line, "QUEST") == 0) {
            // Past the 200th block the current record stays none, so its lines apply to nothing.
            Quest *q = QuestAppend();
            if (q) current = q;
        } else if (!current) {
            // Lines outside a block, such as the file's header, are skipped.
            continue;
        } else if (strcmp(line, "---") == 0) {
            current = nullptr;
        } else {
            ApplyLine(current, line);
        }
    }
    fclose(f);
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

bool QuestSave(void) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, PATH_QUESTS)) return false;
    // The header's numbers are totals of nothing: always 0, never read back.
    SafeWriterPrintf(&w, "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n");
    for (int k = 0; k < questCount; k++) {
        const Quest *q = &quests[k];
        // The clamped count is used both for the "objs=" line and for the loop, so the two agree
        // and the loop stays within the array.
        int objs = Clamp(q->objectiveCount, 0, MAX_QUEST_OBJECTIVES);
        int items = Clamp(q->rewardItemCount, 0, MAX_QUEST_REWARD_ITEMS);
        SafeWriterPrintf(
            &w, "QUEST\nname=%s\ndesc=%s\ncp=%d\nxp=%d\ndone=%d\ntype=%d\ngen=%d\nlvl=%d\ndiff=%d\nobjs=%d\n", q->name,
            q->desc, q->cp, q->xp, q->done ? 1 : 0, q->type, q->gen ? 1 : 0, q->lvl, q->diff, objs);
        for (int i = 0; i < objs; i++) {
            const QuestObjective *o = &q->objectives[i];
            // The keys carry the index and the letters ApplyObjectiveLine switches on; a letter
            // changed here must change there too.
            SafeWriterPrintf(&w, "o%dt=%s\no%dg=%s\no%da=%d\no%dp=%d\no%dc=%s\n", i, o->typeName, i, o->target, i,
                             o->amount, i, o->progress, i, o->customText);
        }
        SafeWriterPrintf(&w, "ritems=%d\n", items);
        for (int i = 0; i < items; i++) SafeWriterPrintf(&w, "r%d=%s\n", i, q->rewardItems[i]);
        SafeWriterPrintf(&w, "---\n");
    }
    return SafeWriterCommit(&w);
}

// ---------------------------------------------------------------------------------------------
// Append and delete
// ---------------------------------------------------------------------------------------------

Quest *QuestAppend(void) {
    if (questCount >= MAX_QUESTS) return nullptr;
    Quest *q = &quests[questCount++];
    // The slot may still hold a quest left behind by QuestDelete, and callers and the reader set
    // only some of the fields.
    memset(q, 0, sizeof *q);
    return q;
}

bool QuestDelete(int k) {
    if (k < 0 || k >= questCount) return false;
    // The ranges overlap, hence memmove. With 5 quests and k = 1, three records move down; for the
    // last quest the size is 0. The old last slot keeps its bytes until QuestAppend clears it.
    memmove(&quests[k], &quests[k + 1], (size_t)(questCount - k - 1) * sizeof quests[0]);
    questCount--;
    return true;
}

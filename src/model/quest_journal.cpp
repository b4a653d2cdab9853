// quest_journal: the journal array, its reader and writer, append and delete.
#include "quest_journal.h"

#include "storage.h"
#include "text_match.h"
#include "text.h"

#include <climits>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

// A longer line arrives in pieces, each read as a line of its own.
constexpr int JOURNAL_LINE_CAP = 512;

Quest quests[MAX_QUESTS];
int questCount = 0;

const char *const difficultyNames[DIFFICULTY_COUNT] = {"Easy", "Normal", "Hard", "Elite", "Legendary"};

const char *DifficultyName(int diff) {
    if (diff < 0) diff = 0;
    if (diff >= DIFFICULTY_COUNT) diff = DIFFICULTY_COUNT - 1;
    return difficultyNames[diff];
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Flags of a number field: taken whole, and within [lo, hi] (else clamped into it).
static bool TakeNumber(const char *v, int *field, int lo, int hi) {
    int n;
    bool whole = ParseWholeInt(v, &n);
    *field = Clamp(n, lo, hi);
    return whole && n == *field;
}

static bool TakeFlag(const char *v, bool *field) {
    int n;
    bool whole = ParseWholeInt(v, &n);
    *field = n == 1;
    return whole && (n == 0 || n == 1);
}

// "o<index><letter>=<value>": the letter is the last character before the first '=' that is
// neither a digit nor 'o', so "o1t=" and "o1ot=" both name objective 1's type. False when the line
// was not taken whole.
static bool ApplyObjectiveLine(Quest *q, const char *line) {
    const char *eq = strchr(line, '=');
    if (!eq) return false;
    int index = ParseLeadingInt(line + 1, nullptr);
    char letter = 0;
    for (const char *p = line; p < eq; p++)
        if (!IsDigit(*p) && *p != 'o') letter = *p;
    if (index < 0 || index >= MAX_QUEST_OBJECTIVES) return false;
    QuestObjective *o = &q->objectives[index];
    const char *v = eq + 1;
    switch (letter) {
    case 't': return CopyWhole(o->typeName, v, sizeof o->typeName);
    case 'g': return CopyWhole(o->target, v, sizeof o->target);
    case 'a': return TakeNumber(v, &o->amount, INT_MIN, INT_MAX);
    case 'p': return TakeNumber(v, &o->progress, INT_MIN, INT_MAX);
    case 'c': return CopyWhole(o->customText, v, sizeof o->customText);
    default: return false;
    }
}

static bool ApplyRewardLine(Quest *q, const char *line) {
    const char *eq = strchr(line, '=');
    if (!eq) return false;
    int index = ParseLeadingInt(line + 1, nullptr);
    if (index < 0 || index >= MAX_QUEST_REWARD_ITEMS) return false;
    return CopyWhole(q->rewardItems[index], eq + 1, sizeof q->rewardItems[index]);
}

// One line of a quest block. False when some of it was not taken into the record: an unknown line,
// a text cut at its field's capacity, a number that is not one or was clamped.
static bool ApplyLine(Quest *q, const char *line) {
    const char *v;
    if ((v = After(line, "name="))) return CopyWhole(q->name, v, sizeof q->name);
    if ((v = After(line, "id="))) return RecordIdTake(v, q->id);
    if ((v = After(line, "desc="))) return CopyWhole(q->desc, v, sizeof q->desc);
    if ((v = After(line, "cp="))) return TakeNumber(v, &q->cp, INT_MIN, INT_MAX);
    if ((v = After(line, "xp="))) return TakeNumber(v, &q->xp, INT_MIN, INT_MAX);
    if ((v = After(line, "type="))) return TakeNumber(v, &q->type, INT_MIN, INT_MAX);
    if ((v = After(line, "lvl="))) return TakeNumber(v, &q->lvl, INT_MIN, INT_MAX);
    if ((v = After(line, "diff="))) return TakeNumber(v, &q->diff, 0, QUEST_DIFF_MAX);
    if ((v = After(line, "done="))) return TakeFlag(v, &q->done);
    if ((v = After(line, "gen="))) return TakeFlag(v, &q->gen);
    if ((v = After(line, "objs="))) return TakeNumber(v, &q->objectiveCount, 0, MAX_QUEST_OBJECTIVES);
    if ((v = After(line, "ritems="))) return TakeNumber(v, &q->rewardItemCount, 0, MAX_QUEST_REWARD_ITEMS);
    if (line[0] == 'o' && IsDigit(line[1])) return ApplyObjectiveLine(q, line);
    if (line[0] == 'r' && IsDigit(line[1])) return ApplyRewardLine(q, line);
    return line[0] == '#' || IsBlankLine(line);
}

// Lines outside a quest block that hold nothing the next save would lose: the writer's own header
// (its totals are always written as 0), comments and blank lines.
static bool HeaderLine(const char *line) {
    return line[0] == '#' || IsBlankLine(line) || After(line, "earned_cp=") || After(line, "earned_xp=") ||
           After(line, "total_cp=");
}

// Objectives and reward items given in the file past the counts their quest keeps are not written.
static bool CountsKeepWhatWasGiven(const Quest *q) {
    for (int i = q->objectiveCount; i < MAX_QUEST_OBJECTIVES; i++) {
        const QuestObjective *o = &q->objectives[i];
        if (o->typeName[0] || o->target[0] || o->customText[0] || o->amount || o->progress) return false;
    }
    for (int i = q->rewardItemCount; i < MAX_QUEST_REWARD_ITEMS; i++)
        if (q->rewardItems[i][0]) return false;
    return true;
}

bool QuestRead(const char *data, size_t size) {
    questCount = 0;
    ByteStream in = StreamOf(data, size);
    char line[JOURNAL_LINE_CAP];
    Quest *current = nullptr;
    bool dropped = false;
    while (StreamGets(&in, line, sizeof line)) {
        size_t len = strlen(line);
        // A longer line arrives in pieces; its first piece keeps the start of what it held.
        if (len > 0 && line[len - 1] != '\n' && !in.eof) dropped = true;
        while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
        if (strcmp(line, "QUEST") == 0) {
            // Past the 200th block the current record stays none, so its lines apply to nothing.
            Quest *q = QuestAppend();
            if (q) current = q;
            else dropped = true;
        } else if (!current) {
            if (!HeaderLine(line)) dropped = true;
        } else if (strcmp(line, "---") == 0) {
            current = nullptr;
        } else if (!ApplyLine(current, line)) {
            dropped = true;
        }
    }
    for (int k = 0; k < questCount && !dropped; k++) dropped = !CountsKeepWhatWasGiven(&quests[k]);
    return !dropped;
}

void QuestLoad(void) {
    questCount = 0;
    StorageLoad(PATH_QUESTS, QuestRead);
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void QuestWriteBlock(SafeWriter *w, const Quest *q) {
    int objs = Clamp(q->objectiveCount, 0, MAX_QUEST_OBJECTIVES);
    int items = Clamp(q->rewardItemCount, 0, MAX_QUEST_REWARD_ITEMS);
    SafeWriterPrintf(w, "QUEST\n");
    RecordIdWrite(w, q->id);
    SafeWriterPrintf(w, "name=%s\ndesc=%s\ncp=%d\nxp=%d\ndone=%d\ntype=%d\ngen=%d\nlvl=%d\ndiff=%d\nobjs=%d\n", q->name,
                     q->desc, q->cp, q->xp, q->done ? 1 : 0, q->type, q->gen ? 1 : 0, q->lvl, q->diff, objs);
    for (int i = 0; i < objs; i++) {
        const QuestObjective *o = &q->objectives[i];
        SafeWriterPrintf(w, "o%dt=%s\no%dg=%s\no%da=%d\no%dp=%d\no%dc=%s\n", i, o->typeName, i, o->target, i, o->amount,
                         i, o->progress, i, o->customText);
    }
    SafeWriterPrintf(w, "ritems=%d\n", items);
    for (int i = 0; i < items; i++) SafeWriterPrintf(w, "r%d=%s\n", i, q->rewardItems[i]);
    SafeWriterPrintf(w, "---\n");
}

void QuestWrite(SafeWriter *w) {
    // The header's numbers are totals of nothing: always 0, never read back.
    SafeWriterPrintf(w, "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n");
    for (int k = 0; k < questCount; k++) QuestWriteBlock(w, &quests[k]);
}

bool QuestSave(void) { return SaveWith(PATH_QUESTS, QuestWrite); }

// ---------------------------------------------------------------------------------------------
// Append and delete
// ---------------------------------------------------------------------------------------------

Quest *QuestAppend(void) {
    if (questCount >= MAX_QUESTS) return nullptr;
    Quest *q = &quests[questCount++];
    memset(q, 0, sizeof *q);
    return q;
}

Quest *QuestAppendNew(void) {
    Quest *q = QuestAppend();
    if (q) RecordIdNew(q->id);
    return q;
}

bool QuestDelete(int k) {
    if (k < 0 || k >= questCount) return false;
    memmove(&quests[k], &quests[k + 1], (size_t)(questCount - k - 1) * sizeof quests[0]);
    questCount--;
    return true;
}

// Whether quest a comes before quest b in the order (ties keep the journal's order).
static bool Before(const Quest &a, const Quest &b, QuestSort sort) {
    switch (sort) {
    case QUEST_SORT_NAME: return CompareFolded(a.name, b.name) < 0;
    case QUEST_SORT_REWARD: return a.xp != b.xp ? a.xp > b.xp : a.cp > b.cp;
    default: return false;
    }
}

int QuestListRows(int type, QuestSort sort, bool hideDone, int *rows) {
    int n = 0;
    for (int k = 0; k < questCount; k++)
        if (quests[k].type == type && !(hideDone && quests[k].done)) rows[n++] = k;
    if (sort == QUEST_SORT_NEWEST) {
        for (int i = 0, j = n - 1; i < j; i++, j--) {
            int t = rows[i];
            rows[i] = rows[j], rows[j] = t;
        }
        return n;
    }
    // An insertion sort: stable, and 200 quests at most.
    for (int i = 1; i < n; i++) {
        int r = rows[i], j = i;
        for (; j > 0 && Before(quests[r], quests[rows[j - 1]], sort); j--) rows[j] = rows[j - 1];
        rows[j] = r;
    }
    return n;
}

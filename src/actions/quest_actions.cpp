// quest_actions: the journal's and the word lists' changes.
#include "quest_actions.h"

#include "outside.h"
#include "quest_builder.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "text.h"
#include "undo.h"

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidQuest(int index) { return index >= 0 && index < questCount; }

// The history line and undo step of a change of quest `index`, with its whole block when asked.
static void Record(ChangeKind kind, int index, const Quest *q, bool withRecord) {
    HistoryLine *h = ChangeBegin(kind);
    HistoryInt(h, "index", index);
    HistoryText(h, "name", q->name);
    if (withRecord) HistoryText(h, "record", QuestRecord(q));
    ChangeEnd(FileBit(TF_QUESTS), q->name);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActQuestCreate(const char *name, const char *desc, const char *cp, const char *xp, int type) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_QUESTS), &stale)) return stale;
    if (name[0] == 0) return ActionRefused("Please enter a quest name!");
    Quest *q = QuestAppend();
    if (!q) return ActionIgnored(); // a full journal: the modal stays open
    safe_strncpy(q->name, name, sizeof q->name);
    safe_strncpy(q->desc, desc, sizeof q->desc);
    q->cp = ParseLeadingInt(cp, nullptr);
    q->xp = ParseLeadingInt(xp, nullptr);
    q->type = type;
    ActionOutcome o = ActionSaveF(TF_QUESTS, "Quest created!");
    Record(CK_QUEST_CREATED, questCount - 1, q, true);
    return o;
}

ActionOutcome ActQuestBuild(QuestBuilder *qb) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_QUESTS), &stale)) return stale;
    Quest *q;
    switch (QBCreateQuest(qb, &q)) {
    case QB_CREATE_NO_OBJECTIVES: return ActionRefused("Add at least one objective.");
    case QB_CREATE_LOG_FULL: return ActionRefused("Quest log is full.");
    case QB_CREATED: break;
    }
    ActionOutcome o = ActionSaveF(TF_QUESTS, "Quest created: %s", q->name);
    Record(CK_QUEST_CREATED, questCount - 1, q, true);
    return o;
}

ActionOutcome ActQuestGenerate(int playerLevel) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_QUESTS), &stale)) return stale;
    Quest *q = GenerateQuest(playerLevel);
    if (!q) return ActionRefused("Quest log is full.");
    ActionOutcome o = ActionSaveF(TF_QUESTS, "Generated: %s (Lv %d, %s)", q->name, q->lvl, DifficultyName(q->diff));
    Record(CK_QUEST_GENERATED, questCount - 1, q, true);
    return o;
}

ActionOutcome ActQuestToggleDone(int index, QuestPlace from) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_QUESTS), &stale)) return stale;
    if (!ValidQuest(index)) return ActionIgnored();
    Quest *q = &quests[index];
    q->done = !q->done;
    ActionOutcome o = from == QUEST_FROM_LIST ? ActionSaveF(TF_QUESTS, q->done ? "Quest completed!" : "Quest reopened.")
                                              : ActionSaveF(TF_QUESTS, q->done ? "Quest completed" : "Quest reopened");
    Record(q->done ? CK_QUEST_COMPLETED : CK_QUEST_REOPENED, index, q, false);
    return o;
}

ActionOutcome ActQuestDelete(int index) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_QUESTS), &stale)) return stale;
    if (!ValidQuest(index)) return ActionIgnored();
    const Quest gone = quests[index];
    QuestDelete(index);
    ActionOutcome o = ActionSaveF(TF_QUESTS, "Quest deleted.");
    Record(CK_QUEST_DELETED, index, &gone, true);
    return o;
}

ActionOutcome ActQuestCompleteObjective(int index, int objective) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_QUESTS), &stale)) return stale;
    if (!ValidQuest(index) || objective < 0 || objective >= quests[index].objectiveCount) return ActionIgnored();
    Quest *q = &quests[index];
    QuestObjective *ob = &q->objectives[objective];
    int from = ob->progress;
    ob->progress = ob->amount;
    ActionOutcome o = ActionSave(TF_QUESTS);
    HistoryLine *h = ChangeBegin(CK_OBJECTIVE_COMPLETED);
    HistoryInt(h, "index", index);
    HistoryText(h, "name", q->name);
    HistoryInt(h, "objective", objective);
    HistoryInt(h, "from", from);
    HistoryInt(h, "to", ob->progress);
    ChangeEnd(FileBit(TF_QUESTS), q->name);
    return o;
}

ActionOutcome ActListAddEntry(QuestBuilder *qb) {
    const char *path = QBListFilePath(qb);
    if (path) UndoWatchList(path);
    char entry[QUEST_WORD_CAP];
    safe_strncpy(entry, qb->newTargetName, sizeof entry);
    switch (QBAddListEntry(qb)) {
    case QB_ENTRY_EMPTY: return ActionRefused("Enter a name first.");
    case QB_ENTRY_REFUSED: return ActionRefused("Could not add that entry.");
    case QB_ENTRY_ADDED: break;
    }
    HistoryLine *h = ChangeBegin(CK_LIST_ENTRY_ADDED);
    HistoryText(h, "file", path);
    HistoryText(h, "entry", entry);
    ChangeEnd(FileBit(TF_LIST), entry, path);
    return ActionDoneF("Added to the list.");
}

// quest_actions: the journal's and the word lists' changes.
#include "quest_actions.h"

#include "commit.h"
#include "history_log.h"
#include "payments.h"
#include "quest_builder.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "settings.h"
#include "text.h"

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidQuest(int index) { return index >= 0 && index < questCount; }

// The history line of a change of quest `index`, with its whole block when asked.
static HistoryLine *QuestLine(Change &c, ChangeKind kind, int index, const Quest *q, bool withRecord) {
    // Takes q apart from index because a deleted quest is passed as a copy, when its slot can no
    // longer be read for it.
    HistoryLine *h = c.Line(kind, q->name);
    HistoryInt(h, "index", index);
    HistoryText(h, "name", q->name);
    if (withRecord) HistoryText(h, "record", QuestRecord(q));
    return h;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActQuestCreate(const char *name, const char *desc, const char *cp, const char *xp, int type) {
    return Commit(FileBit(TF_QUESTS), [&](Change &c) {
        // Checked before QuestAppendNew, so a refused name leaves no blank quest in the journal.
        if (name[0] == 0) return ActionRefused("Please enter a quest name!");
        Quest *q = QuestAppendNew();
        if (!q) return ActionIgnored(); // a full journal: the modal stays open
        safe_strncpy(q->name, name, sizeof q->name);
        safe_strncpy(q->desc, desc, sizeof q->desc);
        q->cp = ParseLeadingInt(cp, nullptr);
        q->xp = ParseLeadingInt(xp, nullptr);
        q->type = type;
        // The new quest was appended, so it stands last; the record is taken once every field is
        // set, or it would miss some.
        QuestLine(c, CK_QUEST_CREATED, questCount - 1, q, true);
        return ActionDoneF("Quest created!");
    });
}

ActionOutcome ActQuestBuild(QuestBuilder *qb) {
    return Commit(FileBit(TF_QUESTS), [&](Change &c) {
        Quest *q;
        // q has no value until the builder succeeds, so both refusals must return before it is
        // read.
        switch (QBCreateQuest(qb, &q)) {
        case QB_CREATE_NO_OBJECTIVES: return ActionRefused("Add at least one objective.");
        case QB_CREATE_LOG_FULL: return ActionRefused("Quest log is full.");
        case QB_CREATED: break;
        }
        QuestLine(c, CK_QUEST_CREATED, questCount - 1, q, true);
        return ActionDoneF("Quest created: %s", q->name);
    });
}

ActionOutcome ActQuestGenerate(int playerLevel) {
    return Commit(FileBit(TF_QUESTS), [&](Change &c) {
        Quest *q = GenerateQuest(playerLevel);
        if (!q) return ActionRefused("Quest log is full.");
        QuestLine(c, CK_QUEST_GENERATED, questCount - 1, q, true);
        return ActionDoneF("Generated: %s (Lv %d, %s)", q->name, q->lvl, DifficultyName(q->diff));
    });
}

ActionOutcome ActQuestToggleDone(int index, QuestPlace from) {
    // Where progress is earned, completing pays the quest's reward and reopening takes it back.
    const bool pays = ProgressEarned() && TrackedSheet();
    // The player's file joins the change only when the toggle pays; PayInChange drops it again if
    // the payment moved nothing.
    return Commit(FileBit(TF_QUESTS) | (pays ? FileBit(TF_PLAYER) : 0), [&](Change &c) {
        if (!ValidQuest(index)) return ActionIgnored();
        Quest *q = &quests[index];
        // Flipped first: the line's kind, the words and the sign of the payment below all read the
        // new state.
        q->done = !q->done;
        HistoryLine *h = QuestLine(c, q->done ? CK_QUEST_COMPLETED : CK_QUEST_REOPENED, index, q, false);
        const char *words = from == QUEST_FROM_LIST ? (q->done ? "Quest completed!" : "Quest reopened.")
                                                    : (q->done ? "Quest completed" : "Quest reopened");
        if (!pays) return ActionDoneF("%s", words);
        // Completing a quest worth 150 XP and 30 CP passes 150 and 30; reopening it passes -150
        // and -30. The wide type makes both products long long.
        const long long sign = q->done ? 1 : -1;
        Payment p = PayInChange(c, sign * q->xp, sign * q->cp);
        // Added to the line already begun above, so completing and paying stand in the history as
        // one entry.
        PaymentFields(h, p);
        char paid[64];
        PaymentWords(p, paid, sizeof paid);
        return ActionDoneF("%s%s", words, paid);
    });
}

ActionOutcome ActQuestDelete(int index) {
    return Commit(FileBit(TF_QUESTS), [&](Change &c) {
        if (!ValidQuest(index)) return ActionIgnored();
        // A full copy, not a pointer: QuestDelete takes the quest out of the journal, and the line
        // still needs its name and whole record.
        const Quest gone = quests[index];
        QuestDelete(index);
        // index is the place the quest held before it was removed.
        QuestLine(c, CK_QUEST_DELETED, index, &gone, true);
        return ActionDoneF("Quest deleted.");
    });
}

ActionOutcome ActQuestCompleteObjective(int index, int objective) {
    return Commit(FileBit(TF_QUESTS), [&](Change &c) {
        // The order matters: index is proved valid before quests[index] is read for its objective
        // count.
        if (!ValidQuest(index) || objective < 0 || objective >= quests[index].objectiveCount) return ActionIgnored();
        Quest *q = &quests[index];
        QuestObjective *ob = &q->objectives[objective];
        // Kept before it is overwritten, so the line can tell both ends: 2 of 5 gives from 2 and
        // to 5.
        int from = ob->progress;
        ob->progress = ob->amount;
        HistoryLine *h = QuestLine(c, CK_OBJECTIVE_COMPLETED, index, q, false);
        HistoryInt(h, "objective", objective);
        HistoryInt(h, "from", from);
        HistoryInt(h, "to", ob->progress);
        // Only the objective moves; the quest's done flag stays as it was even when this was the
        // last one open, and no reward is paid here.
        return ActionDone();
    });
}

ActionOutcome ActListAddEntry(QuestBuilder *qb) {
    return Commit(FileBit(TF_LIST), [&](Change &c) {
        const char *path = QBListFilePath(qb);
        // TF_LIST alone does not say which word list is meant, so the change is given its path,
        // and before QBAddListEntry touches the list.
        if (path) c.WatchList(path);
        char entry[QUEST_WORD_CAP];
        // Copied before the add, so the history line names what was typed whatever the builder
        // then does with its field.
        safe_strncpy(entry, qb->newTargetName, sizeof entry);
        // Both refusals return before c.Line, so a line is begun only for an entry that was added.
        switch (QBAddListEntry(qb)) {
        case QB_ENTRY_EMPTY: return ActionRefused("Enter a name first.");
        case QB_ENTRY_REFUSED: return ActionRefused("Could not add that entry.");
        case QB_ENTRY_ADDED: break;
        }
        HistoryLine *h = c.Line(CK_LIST_ENTRY_ADDED, entry, path);
        HistoryText(h, "file", path);
        HistoryText(h, "entry", entry);
        return ActionDoneF("Added to the list.");
    });
}

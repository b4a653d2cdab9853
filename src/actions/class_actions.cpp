// class_actions: the class list's changes.
#include "class_actions.h"

#include "classes.h"
#include "commit.h"
#include "history_log.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidClass(int index) { return index >= 0 && index < classCount; }

// The history line of a change of class `index`: its whole line, or its XP's ends.
static void ClassLine(Change &ch, ChangeKind kind, int index, const ClassEntry *c, bool withRecord, int from, int to) {
    HistoryLine *h = ch.Line(kind, c->name);
    HistoryInt(h, "index", index);
    HistoryText(h, "name", c->name);
    if (withRecord) {
        HistoryText(h, "record", ClassRecord(c));
    } else {
        HistoryInt(h, "from", from);
        HistoryInt(h, "to", to);
    }
}

static ActionOutcome MoveXP(int index, const char *amountText, bool give) {
    return Commit(FileBit(TF_CLASSES), [&](Change &ch) {
        if (!ValidClass(index)) return ActionIgnored();
        int amount = ParseLeadingInt(amountText, nullptr);
        if (amount < 1) return ActionIgnored();
        ClassEntry *c = &classes[index];
        int from = c->xp, moved = amount;
        if (give) moved = ClassGiveXP(c, amount);
        else ClassTakeXP(c, amount);
        ClassLine(ch, give ? CK_CLASS_XP_GIVEN : CK_CLASS_XP_TAKEN, index, c, false, from, c->xp);
        return give ? ActionDoneF("Added %d XP to %s.", moved, c->name)
                    : ActionDoneF("Removed %d XP from %s.", moved, c->name);
    });
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActClassAdd(const char *typed, int cap) {
    return Commit(FileBit(TF_CLASSES), [&](Change &ch) {
        // Blanks before a name would be read back as part of the space after "CLASS".
        const char *name = typed;
        while (IsBlank(*name)) name++;
        if (name[0] == 0) return ActionRefused("Please enter a class name first.");
        if (classCount >= MAX_CLASSES) return ActionRefused("Class list is full.");
        // The save file separates its fields with '|': such a name would come back as another class.
        if (strchr(name, '|')) return ActionRefused("A class name cannot contain '|'.");
        // Names that differ only in case, or in a space against an underscore, name one level file: each
        // class keeps its own.
        char path[CLASS_PATH_CAP], other[CLASS_PATH_CAP];
        ClassLevelPath(name, path, sizeof path);
        for (int i = 0; i < classCount; i++) {
            ClassLevelPath(classes[i].name, other, sizeof other);
            if (strcmp(path, other) == 0)
                return ActionRefusedF("Class '%s' keeps its levels in %s: choose another name.", classes[i].name, path);
        }
        if (!AppendClass(name, cap)) return ActionIgnored();
        ClassEntry *c = &classes[classCount - 1];
        bool fileOk = CreateClassLevelFile(c);
        // What the next start reads: the starter table, or the numbers of a file that was there already.
        ReloadClassLevels(c);
        ClassLine(ch, CK_CLASS_ADDED, classCount - 1, c, true, 0, 0);
        ClassLevelPath(c->name, path, sizeof path); // of the name as kept, which may have been cut
        if (fileOk) return ActionDoneF("'%s' added! Edit %s and click Reload.", c->name, path);
        return ActionWarningF("'%s' added, but %s could not be created.", c->name, path);
    });
}

ActionOutcome ActClassGiveXP(int index, const char *amountText) { return MoveXP(index, amountText, true); }
ActionOutcome ActClassTakeXP(int index, const char *amountText) { return MoveXP(index, amountText, false); }

ActionOutcome ActClassReload(int index) {
    if (!ValidClass(index)) return ActionIgnored();
    ReloadClassLevels(&classes[index]);
    return ActionDoneF("Reloaded requirements for %s.", classes[index].name);
}

ActionOutcome ActClassDelete(int index) {
    return Commit(FileBit(TF_CLASSES), [&](Change &ch) {
        if (!ValidClass(index)) return ActionIgnored();
        const ClassEntry gone = classes[index];
        DeleteClassAt(index);
        ClassLine(ch, CK_CLASS_DELETED, index, &gone, true, 0, 0);
        return ActionDoneF("Class deleted.");
    });
}

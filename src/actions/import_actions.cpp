// import_actions: the merge saved and recorded.
#include "import_actions.h"

#include "actions.h"
#include "undo.h"

ActionOutcome ActImport(const ImportPlan *plan, const char *file, ImportResult *result) {
    if (plan->error[0]) return ActionRefused(plan->error);
    if (!ImportMerge(plan, result, false)) return ActionRefused(result->error);
    if (!ImportChangesAnything(result))
        return ActionRefusedF("Nothing new in %s: everything it holds is here already.", file);
    ImportMerge(plan, result, true);
    unsigned files = 0;
    if (result->routinesAdded || result->marksAdded) files |= FileBit(TF_ROUTINES);
    if (result->questsAdded || result->questsCompleted) files |= FileBit(TF_QUESTS);
    if (result->chainsAdded) files |= FileBit(TF_CHAINS);
    ActionOutcome o = ActionDoneF("Imported %s: %d routines, %d marks, %d quests, %d chains.", file,
                                  result->routinesAdded, result->marksAdded, result->questsAdded, result->chainsAdded);
    for (TrackedFile f : {TF_ROUTINES, TF_QUESTS, TF_CHAINS}) {
        if (!(files & FileBit(f))) continue;
        ActionOutcome saved = ActionSave(f);
        if (saved.result != ACTION_DONE && o.result == ACTION_DONE) o = saved;
    }
    int left = 0;
    for (int i = 0; i < plan->noteCount; i++) left += plan->notes[i].kind == NOTE_LEFT_OUT;
    HistoryLine *h = ChangeBegin(CK_IMPORTED);
    HistoryText(h, "file", file);
    HistoryText(h, "format", ImportFormatWord(plan->format));
    HistoryInt(h, "routines", result->routinesAdded);
    HistoryInt(h, "joined", result->routinesJoined);
    HistoryInt(h, "marks", result->marksAdded);
    HistoryInt(h, "quests", result->questsAdded);
    HistoryInt(h, "completed", result->questsCompleted);
    HistoryInt(h, "chains", result->chainsAdded);
    HistoryInt(h, "left", left + plan->notesUntold);
    ChangeEnd(files, file);
    return o;
}

// import_actions: the merge saved and recorded.
#include "import_actions.h"

#include "commit.h"

// Joins an import plan to the data folder in one Commit. ImportMerge runs twice: with false it
// only fills result's counts, so a refusal leaves the model as it was, and with true it applies
// the merge. Those counts then decide which files are saved and fill the history line and the
// closing words.
ActionOutcome ActImport(const ImportPlan *plan, const char *file, ImportResult *result) {
    if (plan->error[0]) return ActionRefused(plan->error);
    return Commit(FileBit(TF_ROUTINES) | FileBit(TF_QUESTS) | FileBit(TF_CHAINS), [&](Change &c) {
        // Worked out on what the files hold now (the step has just read any changed outside again).
        if (!ImportMerge(plan, result, false)) return ActionRefused(result->error);
        if (!ImportChangesAnything(result))
            return ActionRefusedF("Nothing new in %s: everything it holds is here already.", file);
        // Must come after both refusals, since from here on the model is changed.
        ImportMerge(plan, result, true);
        // Commit was given all three files to check; the set is rebuilt so that only changed ones
        // are saved. With 2 marks added and no quests or chains, only TF_ROUTINES remains.
        c.files = 0;
        if (result->routinesAdded || result->marksAdded) c.files |= FileBit(TF_ROUTINES);
        if (result->questsAdded || result->questsCompleted) c.files |= FileBit(TF_QUESTS);
        if (result->chainsAdded) c.files |= FileBit(TF_CHAINS);
        int left = 0;
        for (int i = 0; i < plan->noteCount; i++) left += plan->notes[i].kind == NOTE_LEFT_OUT;
        HistoryLine *h = c.Line(CK_IMPORTED, file);
        HistoryText(h, "file", file);
        HistoryText(h, "format", ImportFormatWord(plan->format));
        HistoryInt(h, "routines", result->routinesAdded);
        HistoryInt(h, "joined", result->routinesJoined);
        HistoryInt(h, "marks", result->marksAdded);
        HistoryInt(h, "quests", result->questsAdded);
        HistoryInt(h, "completed", result->questsCompleted);
        HistoryInt(h, "chains", result->chainsAdded);
        HistoryInt(h, "left", left + plan->notesUntold);
        return ActionDoneF("Imported %s: %d routines, %d marks, %d quests, %d chains.", file, result->routinesAdded,
                           result->marksAdded, result->questsAdded, result->chainsAdded);
    });
}

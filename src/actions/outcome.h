// outcome: what became of a user's change, for the screen to show.
//
// Owns: ActionOutcome and the functions that make one. Depends on: text (a cut that keeps whole
// characters). No raylib.
#pragma once

#include <cstdarg>

// What became of an action.
enum ActionResult {
    ACTION_DONE,    // changed, saved and recorded
    ACTION_REFUSED, // its rule said no: nothing changed (the words say why; none: nothing to say)
    ACTION_FAILED,  // changed in memory only: its file could not be saved (the words say which), so the
                    // change is neither logged nor undoable
};

constexpr int ACTION_WORDS_CAP = 256; // the toast's capacity

struct ActionOutcome {
    ActionResult result;
    bool warning;                 // done, but its words tell of a part that failed (shown as an error)
    char words[ACTION_WORDS_CAP]; // what to tell the user; empty: nothing
};

// Whether the model changed: done, or changed but not saved.
inline bool ActionChanged(const ActionOutcome &o) { return o.result != ACTION_REFUSED; }

// Outcomes. Words are cut at a character boundary to fit.
// Done with nothing to say (a change whose result the screen shows itself).
ActionOutcome ActionDone(void);
ActionOutcome ActionDoneF(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
ActionOutcome ActionWarningF(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
ActionOutcome ActionDoneV(const char *fmt, va_list ap) __attribute__((format(printf, 1, 0)));
ActionOutcome ActionRefused(const char *words);
ActionOutcome ActionRefusedF(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Refused with nothing to say (a button that cannot act now).
ActionOutcome ActionIgnored(void);

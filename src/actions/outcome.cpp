// outcome: the makers of an ActionOutcome.
#include "outcome.h"

#include "text.h"

#include <cstdarg>
#include <cstdio>

// Builds the ActionOutcome values that actions return, with the words held inside the struct so
// nothing needs freeing. The formatted makers pass through Outcome, which differs only in result
// and warning flag, while ActionRefused copies plain text.
__attribute__((format(printf, 3, 0))) static ActionOutcome Outcome(ActionResult result, bool warning, const char *fmt,
                                                                   va_list ap) {
    ActionOutcome o = {result, warning, {}};
    vsnprintf(o.words, sizeof o.words, fmt, ap);
    // vsnprintf cuts by bytes: a two-byte character starting at byte 254 would keep only its first
    // half, so the end moves back to a whole character.
    o.words[Utf8Fit(o.words, sizeof o.words - 1)] = 0;
    return o;
}

ActionOutcome ActionDoneF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ActionOutcome o = Outcome(ACTION_DONE, false, fmt, ap);
    va_end(ap);
    return o;
}

ActionOutcome ActionDone(void) { return ActionOutcome{ACTION_DONE, false, {}}; }

ActionOutcome ActionDoneV(const char *fmt, va_list ap) { return Outcome(ACTION_DONE, false, fmt, ap); }

ActionOutcome ActionWarningF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ActionOutcome o = Outcome(ACTION_DONE, true, fmt, ap);
    va_end(ap);
    return o;
}

// The words are copied, not used as a format, so a percent sign in them stays as written.
ActionOutcome ActionRefused(const char *words) {
    ActionOutcome o = {ACTION_REFUSED, false, {}};
    CopyUtf8(o.words, words, sizeof o.words);
    return o;
}

ActionOutcome ActionRefusedF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ActionOutcome o = Outcome(ACTION_REFUSED, false, fmt, ap);
    va_end(ap);
    return o;
}

ActionOutcome ActionIgnored(void) { return ActionOutcome{ACTION_REFUSED, false, {}}; }

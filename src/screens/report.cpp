// report: outcomes in the toast.
#include "report.h"

#include "common.h"

void ShowOutcome(const ActionOutcome &o) {
    if (o.words[0] == 0) return;
    if (o.result == ACTION_DONE && !o.warning) ShowNotif(o.words);
    else ShowError(o.words);
}

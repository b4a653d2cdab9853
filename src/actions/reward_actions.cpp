// reward_actions: the rewards' changes and purchases.
#include "reward_actions.h"

#include "commit.h"
#include "history_log.h"
#include "payments.h"
#include "routines.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidReward(int index) { return index >= 0 && index < rewardCount; }

// The form's fields checked and put on r; refused with the words that say what to mend.
static bool FromForm(const RewardForm *f, Reward *r, ActionOutcome *refused) {
    const char *name = f->name;
    while (IsBlank(*name)) name++;
    // A name of blanks alone is refused here. Blanks in front of a real name are left out, because
    // the copy below starts from the moved pointer.
    if (!*name) {
        *refused = ActionRefused("Give the reward a name.");
        return false;
    }
    int price;
    // The parse comes first in the chain, so price is read only once it holds a number. A blank or
    // unreadable field gets the same words as a price out of range.
    if (!ParseWholeInt(f->price, &price) || price < REWARD_PRICE_MIN || price > REWARD_PRICE_MAX) {
        *refused = ActionRefused("The price is a whole number of CP from 1 to 1,000,000.");
        return false;
    }
    // Only a day, week or month limit reads the times field, so a bad number left in the form
    // cannot refuse a reward without a limit or with a limit of once.
    bool counted = f->limit == LIMIT_DAY || f->limit == LIMIT_WEEK || f->limit == LIMIT_MONTH;
    if (f->limit < LIMIT_NONE || f->limit >= LIMIT_COUNT ||
        (counted && (f->times < 1 || f->times > REWARD_TIMES_MAX))) {
        *refused = ActionRefusedF("A limit is 1 to %d times.", REWARD_TIMES_MAX);
        return false;
    }
    // Nothing is written to r until every check has passed.
    CopyUtf8(r->name, name, sizeof r->name);
    CopyUtf8(r->note, f->note, sizeof r->note);
    r->price = price;
    r->limit = f->limit;
    // Limits that count no times store 1 whatever the form holds, so a leftover number there is
    // not taken for a change when the reward is saved again.
    r->times = counted ? f->times : 1;
    return true;
}

static HistoryLine *RewardLine(Change &c, ChangeKind kind, int index, const Reward *r, bool withRecord) {
    HistoryLine *h = c.Line(kind, r->name);
    HistoryInt(h, "index", index);
    HistoryText(h, "name", r->name);
    // The whole record goes with a creation, change or deletion; a purchase leaves it out and adds
    // its own fields instead.
    if (withRecord) HistoryText(h, "record", RewardRecord(r));
    return h;
}

// "once", "twice", "3 times".
static void TimesWords(int n, char *out, size_t cap) {
    if (n == 1) safe_strncpy(out, "once", cap);
    else if (n == 2) safe_strncpy(out, "twice", cap);
    else snprintf(out, cap, "%d times", n);
}

// Why the limit refuses a purchase on today.
static ActionOutcome LimitReached(const Reward *r, long today) {
    if (r->limit == LIMIT_ONCE) return ActionRefused("Already bought: the limit is once.");
    // Both tables are indexed by the limit itself. The two blank entries are never printed, as a
    // limit of once has returned above. Three purchases under a limit of 3 a week read "Already
    // bought 3 times this week: the limit is 3 a week."
    static const char *const WHEN[LIMIT_COUNT] = {"", "", "today", "this week", "this month"};
    static const char *const PER[LIMIT_COUNT] = {"", "", "day", "week", "month"};
    char times[24];
    TimesWords(RewardBoughtInPeriod(r, today), times, sizeof times);
    return ActionRefusedF("Already bought %s %s: the limit is %d a %s.", times, WHEN[r->limit], r->times,
                          PER[r->limit]);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void RewardFormFrom(int i, RewardForm *f) {
    memset(f, 0, sizeof *f);
    // These defaults stand when the index is outside the register, which is how the form for a new
    // reward is filled.
    f->limit = LIMIT_NONE;
    f->times = 1;
    if (!ValidReward(i)) return;
    const Reward *r = &rewards[i];
    safe_strncpy(f->name, r->name, sizeof f->name);
    safe_strncpy(f->note, r->note, sizeof f->note);
    snprintf(f->price, sizeof f->price, "%d", r->price);
    f->limit = r->limit;
    f->times = r->times;
}

ActionOutcome ActRewardCreate(const RewardForm *f) {
    return Commit(FileBit(TF_REWARDS), [&](Change &c) {
        if (rewardCount >= MAX_REWARDS) return ActionRefusedF("At most %d rewards.", MAX_REWARDS);
        static Reward tried;
        // The static copy keeps its bytes from the last call, so it is cleared before the form is
        // put on it.
        memset(&tried, 0, sizeof tried);
        ActionOutcome refused;
        // The form is checked before the append, so a refusal leaves no empty reward in the
        // register.
        if (!FromForm(f, &tried, &refused)) return refused;
        Reward *r = RewardAppend();
        *r = tried;
        // The id is made after the copy, which would otherwise overwrite it with zeros.
        RecordIdNew(r->id);
        RewardLine(c, CK_REWARD_CREATED, rewardCount - 1, r, true);
        return ActionDoneF("Reward added.");
    });
}

ActionOutcome ActRewardChange(int index, const RewardForm *f) {
    return Commit(FileBit(TF_REWARDS), [&](Change &c) {
        if (!ValidReward(index)) return ActionIgnored();
        Reward *r = &rewards[index];
        // Checked on a copy: a refusal changes nothing. What the form does not hold (purchases, the
        // lines of later versions) stays.
        static Reward tried;
        tried = *r;
        ActionOutcome refused;
        if (!FromForm(f, &tried, &refused)) return refused;
        if (memcmp(&tried, r, sizeof tried) == 0) return ActionIgnored();
        // The line is written while r still holds the old values, so its record is the reward as
        // it was before the change.
        RewardLine(c, CK_REWARD_CHANGED, index, r, true);
        *r = tried;
        return ActionDoneF("Reward saved.");
    });
}

ActionOutcome ActRewardDelete(int index) {
    return Commit(FileBit(TF_REWARDS), [&](Change &c) {
        if (!ValidReward(index)) return ActionIgnored();
        // The line reads the name and record from the register, so it must come before the
        // deletion.
        RewardLine(c, CK_REWARD_DELETED, index, &rewards[index], true);
        RewardDelete(index);
        return ActionDoneF("Reward deleted.");
    });
}

ActionOutcome ActRewardBuy(int index, long today) {
    CharacterSheet *sheet = TrackedSheet();
    if (!ValidReward(index) || !sheet) return ActionIgnored();
    return Commit(FileBit(TF_REWARDS) | FileBit(TF_PLAYER), [&](Change &c) {
        if (!ValidReward(index)) return ActionIgnored(); // the file was read again meanwhile
        Reward *r = &rewards[index];
        // The limit is looked at before the price: a player who is also short of CP hears about
        // the limit first.
        if (RewardLeft(r, today) == 0) return LimitReached(r, today);
        // CP below 0 counts as 0. At a price of 50, 30 CP leaves 20 missing, and -20 CP leaves 50
        // missing, not 70.
        long long missing = (long long)r->price - (sheet->cp > 0 ? sheet->cp : 0);
        if (missing > 0) return ActionRefusedF("Not enough CP: %lld more needed.", missing);
        // The price goes in as negative CP with no XP. Payment and purchase both come after the
        // last refusal, so a refused purchase touches neither the sheet nor the reward.
        const Payment p = PayInChange(c, 0, -(long long)r->price);
        RewardBuy(r, today);
        char date[16];
        FormatDay(today, date, sizeof date);
        HistoryLine *h = RewardLine(c, CK_REWARD_BOUGHT, index, r, false);
        HistoryInt(h, "price", r->price);
        HistoryInt(h, "from", p.cpFrom);
        HistoryInt(h, "to", p.cpTo);
        HistoryText(h, "day", date);
        return ActionDoneF("Bought '%s' for %d CP.", r->name, r->price);
    });
}

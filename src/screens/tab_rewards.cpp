// tab_rewards: the Rewards page's layout, drawing and input, and its form.
#include "tab_rewards.h"

#include "clock.h"
#include "report.h"
#include "reward_actions.h"
#include "routines.h"
#include "settings.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle LIST = REWARDS_LIST;
constexpr int CARD_W = 624;
// Columns inside a card, from its left edge: the text ends at 308, the price column runs from 320
// to 468, and Buy starts at 474. Widening one means moving the next.
constexpr int TEXT_X = 12, TEXT_W = 296, PRICE_X = 320, FACTS_W = 148;
// The form.
constexpr Rectangle FORM = {190, 64, 520, 472};
constexpr Rectangle FORM_BAND = {190, 64, 520, 44};
constexpr Rectangle FORM_CLOSE = {670, 71, 30, 30};
// The boxes keep 24 units from the form's sides: 190 + 24 = 214 on the left, and 214 + 472 = 686
// against the form's edge at 710.
constexpr Rectangle NAME_BOX = {214, 140, 472, 34};
constexpr Rectangle NOTE_BOX = {214, 202, 472, 34};
constexpr Rectangle PRICE_BOX = {214, 264, 140, 34};
constexpr int LIMIT_Y = 330, DETAIL_Y = 372;
constexpr Rectangle SAVE_BUTTON = {214, 482, 200, 38};
constexpr Rectangle CANCEL_BUTTON = {486, 482, 200, 38};

static const char *const LIMIT_NAMES[LIMIT_COUNT] = {"No limit", "Once", "A day", "A week", "A month"};
// Indexed by RewardLimit like LIMIT_NAMES, so both follow the enum's order. The two empty entries
// go unused, as TimesStepper runs only for limits that count.
static const char *const PERIOD_WORDS[LIMIT_COUNT] = {"", "", "a day", "a week", "a month"};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static struct {
    float scroll;
    int confirmDelete; // the reward whose deletion is asked about, -1 for none
    RewardFormState form;
} rp;

RewardFormState *RewardsFormState(void) { return &rp.form; }

bool RewardsPageShown(void) { return settings.present || rewardCount > 0; }

// Needed before the first draw: zeroed state alone would leave confirmDelete at 0, which asks
// about the first reward.
void RewardsPageReset(void) {
    memset(&rp, 0, sizeof rp);
    rp.confirmDelete = -1;
}

bool RewardsFormOpen(void) { return rp.form.open; }

// Undoes one layer per call. With a form box active, the first call only stops the typing, the
// second closes the form, and a third drops a deletion's question.
void RewardsPageEscape(void) {
    RewardFormState *f = &rp.form;
    if (f->open) {
        bool typing = f->name.active || f->note.active || f->price.active;
        f->name.active = f->note.active = f->price.active = false;
        if (!typing) f->open = false;
    } else {
        rp.confirmDelete = -1;
    }
}

// The scroll and the field texts stay; OpenForm refills the fields before the form shows again.
void RewardsPageLetGo(void) {
    rp.confirmDelete = -1;
    rp.form.open = false;
}

// Drawing places the cards with this too. At scroll 0, card 2 starts at 164 + 66 * 2 = 296; the
// scroll's fraction is cut so that cards sit on whole units.
int RewardCardTop(int i) { return (int)LIST.y + REWARD_CARD_PITCH * i - (int)rp.scroll; }

// ---------------------------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------------------------

static void OpenForm(int index) {
    RewardForm from;
    RewardFormFrom(index, &from);
    // The whole state is cleared before it is filled, so no cursor or active box of an earlier
    // form carries over.
    RewardFormState *f = &rp.form;
    *f = RewardFormState{};
    f->open = true;
    f->index = index;
    safe_strncpy(f->name.text, from.name, sizeof f->name.text);
    safe_strncpy(f->note.text, from.note, sizeof f->note.text);
    // Only a new reward gets the suggested price; an existing one shows its own.
    safe_strncpy(f->price.text, index >= 0 ? from.price : "100", sizeof f->price.text);
    f->name.active = true; // the form starts with its name
    f->limit = from.limit;
    f->times = from.times;
    rp.confirmDelete = -1;
    // The press that opened the form is used up here, so that it does not also act on a form
    // control at the same spot.
    UiSwallowPress();
}

static void SaveForm(void) {
    RewardFormState *f = &rp.form;
    RewardForm out;
    // Starts from the values of a new reward, then lays the form's fields over them, even when an
    // existing reward is being changed.
    RewardFormFrom(-1, &out);
    safe_strncpy(out.name, f->name.text, sizeof out.name);
    safe_strncpy(out.note, f->note.text, sizeof out.note);
    safe_strncpy(out.price, f->price.text, sizeof out.price);
    out.limit = f->limit;
    out.times = f->times;
    ActionOutcome o = f->index < 0 ? ActRewardCreate(&out) : ActRewardChange(f->index, &out);
    ShowOutcome(o);
    // An outcome without change and without words is no refusal, so it closes the form just as a
    // success does.
    if (!ActionChanged(o) && o.words[0]) return; // a refusal says what to mend; the form stays
    f->open = false;
    // Only a new reward moves the list; after a change or an empty outcome the scroll stays where
    // it was.
    if (f->index < 0 && ActionChanged(o))
        rp.scroll = (float)(REWARD_CARD_PITCH * MAX_REWARDS); // the list's clamp brings it to the new card
}

// "at most - N + times a day", for a limit that counts.
static void TimesStepper(RewardFormState *f) {
    int x = 214;
    DrawUiText("at most", x, DETAIL_Y + 6, 14, C_TEXT);
    x += MeasureUiText("at most", 14) + 10;
    bool minus = SmallBtn(Rect(x, DETAIL_Y, 30, 26), "-", C_VIOLET, C_TEXT);
    char text[16];
    snprintf(text, sizeof text, "%d", f->times);
    // Centres the number in a 44-unit slot between the buttons, from x + 36 to x + 80, so they
    // stay put as the digits grow.
    DrawUiText(text, x + 36 + (44 - MeasureUiText(text, 16)) / 2, DETAIL_Y + 5, 16, C_GOLD_L);
    bool plus = SmallBtn(Rect(x + 86, DETAIL_Y, 30, 26), "+", C_VIOLET, C_TEXT);
    char after[32];
    snprintf(after, sizeof after, "%s %s", f->times == 1 ? "time" : "times", PERIOD_WORDS[f->limit]);
    DrawUiText(after, x + 126, DETAIL_Y + 6, 14, C_TEXT);
    int step = UiShiftDown() ? 10 : 1;
    // With Shift held, 5 - 10 stops at 1, not below. The number was drawn above, so a step shows
    // in the next frame.
    if (minus) f->times = Clamp(f->times - step, 1, REWARD_TIMES_MAX);
    if (plus) f->times = Clamp(f->times + step, 1, REWARD_TIMES_MAX);
}

void DrawRewardForm(void) {
    RewardFormState *f = &rp.form;
    if (!f->open) return;
    // The list may have shrunk while the form was open, and its index would then point past the
    // end. A new reward's -1 passes this test.
    if (f->index >= rewardCount) {
        f->open = false;
        return;
    }
    bool closed = ModalFrame(FORM, {.glow = 40,
                                    .band = FORM_BAND,
                                    .title = f->index < 0 ? "New Reward" : "Change Reward",
                                    .titleX = (int)FORM.x + 20,
                                    .titleY = (int)FORM_BAND.y + 13,
                                    .close = FORM_CLOSE});
    DrawUiText("NAME", 214, 124, 12, C_MUTED);
    // One less than the capacity leaves room for the terminating zero; the note does the same.
    TBoxField(&f->name, NAME_BOX, "e.g.  Movie night,  A new book ...", REWARD_NAME_CAP - 1);
    DrawUiText("NOTE (optional)", 214, 186, 12, C_MUTED);
    TBoxField(&f->note, NOTE_BOX, "What it is, where, with whom ...", REWARD_NOTE_CAP - 1);
    DrawUiText("PRICE", 214, 248, 12, C_MUTED);
    // Seven characters are enough for the highest price, 1000000, typed without separators.
    TBoxField(&f->price, PRICE_BOX, "100", 7);
    DrawUiText("CP", (int)(PRICE_BOX.x + PRICE_BOX.width) + 10, (int)PRICE_BOX.y + 9, 16, Q_CP);
    DrawUiText("1 to 1,000,000", (int)(PRICE_BOX.x + PRICE_BOX.width) + 40, (int)PRICE_BOX.y + 11, 12, C_MUTED);

    DrawUiText("HOW OFTEN", 214, LIMIT_Y - 16, 12, C_MUTED);
    // Five buttons, 96 apart and 88 wide: the last runs from 598 to 686, flush with the boxes
    // above.
    for (int k = 0; k < LIMIT_COUNT; k++) {
        bool chosen = f->limit == k;
        if (SmallBtn(Rect(214 + 96 * k, LIMIT_Y, 88, 26), LIMIT_NAMES[k], chosen ? C_GOLD_D : C_VIOLET,
                     chosen ? C_GOLD_L : C_MUTED))
            f->limit = (RewardLimit)k;
    }
    // Reads the limit after the buttons, so a press changes this line in the same frame, while the
    // button colours follow in the next.
    if (f->limit == LIMIT_NONE) DrawUiText("As often as your CP allows.", 214, DETAIL_Y + 6, 14, C_TEXT);
    else if (f->limit == LIMIT_ONCE) DrawUiText("Once, and never again.", 214, DETAIL_Y + 6, 14, C_TEXT);
    else TimesStepper(f);
    DrawUiText(settings.weekFirst == WEEK_FROM_SUNDAY ? "A week starts on Sunday, a month on its first day."
                                                      : "A week starts on Monday, a month on its first day.",
               214, DETAIL_Y + 44, 12, C_MUTED);
    DrawUiText("Buying takes the price from your CP; undo gives it back.", 214, DETAIL_Y + 62, 12, C_MUTED);

    bool save = Btn(SAVE_BUTTON, f->index < 0 ? "Add Reward" : "Save", C_GOLD, C_INK);
    bool cancel = Btn(CANCEL_BUTTON, "Cancel", C_VIOLET, C_TEXT);
    // Enter saves from anywhere but the note box. SaveForm may leave the form open, so nothing
    // here closes it after a save.
    if (save || (UiKeyPressed(KEY_ENTER) && !f->note.active)) SaveForm();
    else if (cancel || closed) f->open = false;
    // The form is gone after this, so the press is used up lest the page beneath take it too.
    if (closed || cancel) UiSwallowPress();
}

// ---------------------------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------------------------

enum CardAction { CARD_NONE, CARD_BUY, CARD_EDIT, CARD_DELETE_ASK, CARD_DELETE_YES, CARD_DELETE_NO };

// Only draws and reports what was pressed. ActOnCard does the work after the loop, because a
// deletion halfway through would change the list being drawn.
static CardAction DrawCard(int i, int x, int top, int cp, long today) {
    const Reward *r = &rewards[i];
    Panel(Rect(x, top, CARD_W, REWARD_CARD_H), C_LIFT, C_BORDER);
    DrawFitText(r->name, x + TEXT_X, top + 10, 16, TEXT_W, C_TEXT);
    DrawFitText(r->note, x + TEXT_X, top + 36, 12, TEXT_W, C_MUTED);
    // The price and how often it was bought; below them, what the limit still allows.
    char text[64], n[16];
    FormatCompact(r->price, n, sizeof n);
    snprintf(text, sizeof text, "%s CP", n);
    Badge(x + PRICE_X, top + 8, text, Q_CP_DIM, Q_CP);
    // The badge's width, taken as its text plus 16, decides where the count begins and how much
    // room is left. A text 40 wide gives 56, leaving 148 - 56 - 8 = 84 units.
    const int badgeW = MeasureUiText(text, 12) + 16;
    FormatCompact(r->bought, n, sizeof n);
    snprintf(text, sizeof text, "bought %s", n);
    DrawFitText(text, x + PRICE_X + badgeW + 8, top + 12, 12, FACTS_W - badgeW - 8, C_MUTED);
    RewardLeftText(r, today, text, sizeof text);
    // Only exactly 0 counts as used up and turns red; the Buy button's test below reads the value
    // the same way.
    DrawFitText(text, x + PRICE_X, top + 36, 12, FACTS_W, RewardLeft(r, today) == 0 ? C_RED_L : C_MUTED);

    CardAction act = CARD_NONE;
    if (rp.confirmDelete == i) {
        // The question takes the place of Buy, Edit and Delete, so while it stands this card can
        // only be answered.
        ConfirmAnswer a = DeleteConfirm(x + CARD_W - 6, top + REWARD_BUTTON_Y);
        if (a == CONFIRM_YES) act = CARD_DELETE_YES;
        if (a == CONFIRM_NO) act = CARD_DELETE_NO;
        return act;
    }
    // What cannot be bought now still takes the press: its refusal says why.
    bool can = cp >= r->price && RewardLeft(r, today) != 0;
    // The check picks the colours only; ActRewardBuy gives the actual answer.
    if (SmallBtn(Rect(x + REWARD_BUY_X, top + REWARD_BUTTON_Y, 48, 26), "Buy", can ? C_OK_FILL : C_VIOLET,
                 can ? C_GREEN_L : C_MUTED))
        act = CARD_BUY;
    if (SmallBtn(Rect(x + REWARD_EDIT_X, top + REWARD_BUTTON_Y, 42, 26), "Edit", C_VIOLET, C_TEXT)) act = CARD_EDIT;
    if (SmallBtn(Rect(x + REWARD_DELETE_X, top + REWARD_BUTTON_Y, 46, 26), "Delete", C_CANCEL_FILL, C_RED_L))
        act = CARD_DELETE_ASK;
    return act;
}

static void ActOnCard(int i, CardAction act, long today) {
    switch (act) {
    case CARD_BUY: ShowOutcome(ActRewardBuy(i, today)); break;
    case CARD_EDIT: OpenForm(i); break;
    // One index holds the question, so asking about another reward drops the earlier one.
    case CARD_DELETE_ASK: rp.confirmDelete = i; break;
    case CARD_DELETE_YES:
        // Cleared before the deletion, since the index may afterwards belong to a different
        // reward.
        rp.confirmDelete = -1;
        ShowOutcome(ActRewardDelete(i));
        break;
    case CARD_DELETE_NO: rp.confirmDelete = -1; break;
    case CARD_NONE: break;
    }
}

void DrawTabRewards(int x, int y, int cp) {
    // Read once per frame, so that all cards and a purchase made in this frame agree on the day,
    // even around midnight.
    const long today = LocalDay(ClockWall());
    // The list can shrink between frames; an index past its end must not wait there for a later
    // reward.
    if (rp.confirmDelete >= rewardCount) rp.confirmDelete = -1;
    DrawUiText("REWARDS", x, y, 22, C_GOLD_L);
    char line[64], n[32];
    FormatThousands(cp, n, sizeof n);
    snprintf(line, sizeof line, "%s CP to spend", n);
    DrawUiText(line, x + 130, y + 6, 14, Q_CP);
    bool add = QButton(REWARDS_NEW_BUTTON, "+ New Reward", C_OK_FILL, C_GREEN);
    HDivider(x, y + 28, 640);

    float content = (float)(REWARD_CARD_PITCH * rewardCount);
    // Runs before any card is placed, because RewardCardTop uses the scroll. Ten cards make 660
    // units of content against a view of 402.
    rp.scroll = ScrollBy(rp.scroll, LIST, 44.0f, content, LIST.height);
    if (rewardCount == 0) {
        const char *empty = "No rewards yet: treat yourself with the CP your quests earn.";
        const char *empty2 = "+ New Reward sets one: its name, its price in CP and how often it may be bought.";
        DrawUiText(empty, x + (640 - MeasureUiText(empty, 14)) / 2, y + 180, 14, C_MUTED);
        DrawUiText(empty2, x + (640 - MeasureUiText(empty2, 14)) / 2, y + 202, 14, C_MUTED);
    }
    int acted = -1;
    CardAction act = CARD_NONE;
    // Two units of margin: a card's outline lies on its edge.
    BeginClip((int)LIST.x - 2, (int)LIST.y - 2, (int)LIST.width + 4, (int)LIST.height + 4);
    for (int i = 0; i < rewardCount; i++) {
        int top = RewardCardTop(i);
        // Skips cards wholly outside the view, which then take no presses either; those partly
        // inside are drawn and clipped.
        if (top + REWARD_CARD_H < LIST.y || top > LIST.y + LIST.height) continue;
        CardAction a = DrawCard(i, (int)LIST.x, top, cp, today);
        // At most one action is kept per frame; if two cards reported one, the later would win.
        if (a != CARD_NONE) act = a, acted = i;
    }
    EndClip();
    DrawScrollThumb(Rect((int)LIST.x + CARD_W + THUMB_GAP, (int)LIST.y, THUMB_W, (int)LIST.height), rp.scroll, content,
                    THUMB_MIN);

    if (acted >= 0) ActOnCard(acted, act, today);
    if (add) {
        // A full list is refused before the form opens, so the player does not fill it in for
        // nothing.
        if (rewardCount >= MAX_REWARDS) ShowOutcome(ActionRefusedF("At most %d rewards.", MAX_REWARDS));
        else OpenForm(-1);
    }
}

// rewards: the register of rewards, their limits, and saves/rewards.txt.
#include "rewards.h"

#include "history.h"
#include "routines.h"
#include "storage.h"
#include "text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Keeps the rewards in one fixed array, of which the first rewardCount entries are in use, and
// turns them into text blocks and back. Limits have no counter to reset: what was bought in a day,
// week or month is counted afresh from the days stored with the reward. Purchases and the reader
// both put those days in through KeepDay, which holds them sorted and within their number. The
// reader fills an appended entry line by line and EndBlock then settles it. A pointer to an entry
// may mean another reward after RewardDelete, which moves the later ones forward.
Reward rewards[MAX_REWARDS];
int rewardCount = 0;

// A full line is 5 + 8 * 10 + 7 = 92 characters. All 100 days on one line would pass
// REWARD_LINE_CAP and be cut when read back.
constexpr int DAYS_PER_LINE = 8; // dates on one days= line

// Indexed by RewardLimit, so the words follow the enum's order here and in PERIOD_THIS. The first
// two have no period, and the code deals with them before it looks a word up.
static const char *const PERIOD_WORDS[LIMIT_COUNT] = {nullptr, nullptr, "day", "week", "month"};
static const char *const PERIOD_THIS[LIMIT_COUNT] = {nullptr, nullptr, "today", "this week", "this month"};

// ---------------------------------------------------------------------------------------------
// The register
// ---------------------------------------------------------------------------------------------

Reward *RewardAppend(void) {
    if (rewardCount >= MAX_REWARDS) return nullptr;
    Reward *r = &rewards[rewardCount++];
    // The slot may still hold an earlier reward, since clearing and deleting only lower the count.
    memset(r, 0, sizeof *r);
    r->price = REWARD_PRICE_MIN;
    r->limit = LIMIT_NONE;
    r->times = 1;
    return r;
}

bool RewardDelete(int i) {
    if (i < 0 || i >= rewardCount) return false;
    // Of 5 rewards, deleting number 1 moves 5 - 1 - 1 = 3; deleting the last moves none.
    memmove(&rewards[i], &rewards[i + 1], sizeof rewards[0] * (size_t)(rewardCount - 1 - i));
    rewardCount--;
    return true;
}

void RewardsClear(void) { rewardCount = 0; }

// ---------------------------------------------------------------------------------------------
// Limits
// ---------------------------------------------------------------------------------------------

static bool SameMonth(long a, long b) {
    int ya, ma, da, yb, mb, db;
    HistoryDate(a, &ya, &ma, &da);
    HistoryDate(b, &yb, &mb, &db);
    // The year counts too, or this December would take in last December's purchases.
    return ya == yb && ma == mb;
}

int RewardBoughtInPeriod(const Reward *r, long today) {
    if (r->limit == LIMIT_NONE) return 0;
    // The total, not the days: a reward may have been bought more often than it has days stored.
    if (r->limit == LIMIT_ONCE) return r->bought;
    int n = 0;
    for (int i = 0; i < r->dayCount; i++) {
        long d = r->days[i];
        n += r->limit == LIMIT_DAY    ? d == today
             : r->limit == LIMIT_WEEK ? WeekStart(d) == WeekStart(today)
                                      : SameMonth(d, today);
    }
    return n;
}

int RewardLeft(const Reward *r, long today) {
    if (r->limit == LIMIT_NONE) return -1;
    int allowed = r->limit == LIMIT_ONCE ? 1 : r->times;
    int left = allowed - RewardBoughtInPeriod(r, today);
    // Buying does not check the limit and the limit can be changed later, so 3 bought under "2 a
    // day" gives -1 here. It is raised to 0, as -1 is the answer for no limit.
    return left > 0 ? left : 0;
}

// Keeps the day among the newest purchases, in order. False when a day went for it: the oldest of a
// full list, or this one when it is older still.
static bool KeepDay(Reward *r, long day) {
    bool full = r->dayCount == REWARD_DAYS_KEPT;
    if (full) {
        // A day equal to the oldest is still taken, and one of the two equal days goes.
        if (day < r->days[0]) return false;
        memmove(r->days, r->days + 1, sizeof r->days[0] * (size_t)(REWARD_DAYS_KEPT - 1));
        r->dayCount--;
    }
    // Searched from the end, since a new purchase is mostly the newest. Adding 5 to 3, 5, 9 stops
    // at place 2, after its equal; the 9 moves up and the list is 3, 5, 5, 9.
    int at = r->dayCount;
    while (at > 0 && r->days[at - 1] > day) at--;
    memmove(r->days + at + 1, r->days + at, sizeof r->days[0] * (size_t)(r->dayCount - at));
    r->days[at] = day;
    r->dayCount++;
    return !full;
}

void RewardBuy(Reward *r, long day) {
    // Neither the limit nor the price is looked at here; the caller asks RewardLeft first. At the
    // largest int the count stays put instead of overflowing.
    r->bought = SaturatingAdd(r->bought, 1);
    (void)KeepDay(r, day); // the oldest day goes: the limits count only the newest
}

void RewardLimitText(const Reward *r, char *out, size_t cap) {
    if (r->limit == LIMIT_NONE) safe_strncpy(out, "none", cap);
    else if (r->limit == LIMIT_ONCE) safe_strncpy(out, "once", cap);
    else snprintf(out, cap, "%d a %s", r->times, PERIOD_WORDS[r->limit]);
}

// Splits the text into at most three lower-case words and then matches them: "Once A Week" becomes
// once, a, week, and so 1 a week. The reward is changed only when the whole text makes sense, so a
// refused text leaves its old limit standing.
bool RewardParseLimit(const char *text, Reward *r) {
    char words[3][16];
    int n = 0;
    for (const char *p = text;;) {
        while (IsBlank(*p)) p++;
        if (!*p) break;
        if (n == 3) return false;
        size_t len = 0;
        while (p[len] && !IsBlank(p[len])) len++;
        // The word needs a place for its terminator, so 15 characters is the longest taken.
        if (len >= sizeof words[0]) return false;
        for (size_t i = 0; i < len; i++) words[n][i] = (char)tolower((unsigned char)p[i]);
        words[n++][len] = 0;
        p += len;
    }
    if (n == 1 && (!strcmp(words[0], "none") || !strcmp(words[0], "once"))) {
        // The second letter tells the two apart: o in none, n in once.
        r->limit = words[0][1] == 'o' ? LIMIT_NONE : LIMIT_ONCE;
        r->times = 1;
        return true;
    }
    if (n != 3 || strcmp(words[1], "a") != 0) return false;
    int times;
    if (!strcmp(words[0], "once")) times = 1;
    else if (!ParseWholeInt(words[0], &times) || times < 1 || times > REWARD_TIMES_MAX) return false;
    for (int k = LIMIT_DAY; k < LIMIT_COUNT; k++)
        if (!strcmp(words[2], PERIOD_WORDS[k])) {
            r->limit = (RewardLimit)k;
            r->times = times;
            return true;
        }
    return false;
}

void RewardLeftText(const Reward *r, long today, char *out, size_t cap) {
    int left = RewardLeft(r, today);
    if (r->limit == LIMIT_NONE) safe_strncpy(out, "no limit", cap);
    else if (r->limit == LIMIT_ONCE) safe_strncpy(out, left > 0 ? "once only" : "once: bought", cap);
    else if (left == 0) snprintf(out, cap, "none left %s", PERIOD_THIS[r->limit]);
    else snprintf(out, cap, "%d of %d left %s", left, r->times, PERIOD_THIS[r->limit]);
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// The dates of a days= line, each a purchase. False when some of them could not be taken.
static bool ReadDays(Reward *r, const char *v) {
    bool whole = true;
    for (const char *p = v;;) {
        while (IsBlank(*p)) p++;
        if (!*p) break;
        long day;
        const char *end;
        if (ParseDay(p, &day, &end) && (!*end || IsBlank(*end))) {
            // KeepDay stands on the left so that it runs for each date; the other way round, the
            // dates after a first failure would be skipped.
            whole = KeepDay(r, day) && whole;
            p = end;
        } else {
            // Only this word is passed over; the dates after it are still read.
            whole = false;
            while (*p && !IsBlank(*p)) p++;
        }
    }
    return whole;
}

// A whole number in lo .. hi; one outside is brought inside, and noted.
static bool ReadNumber(const char *v, int lo, int hi, int *out) {
    int n;
    // Text that is no number leaves the field as it was, so a new reward keeps its default. A
    // price of 0, by contrast, is stored as 1 and reported.
    if (!ParseWholeInt(v, &n)) return false;
    *out = Clamp(n, lo, hi);
    return *out == n;
}

// One line of a block, applied to the reward being read; false when it could not be wholly taken.
static bool BlockLine(Reward *r, const char *line, bool cut) {
    const char *v;
    if ((v = After(line, "id="))) return RecordIdTake(v, r->id);
    if ((v = After(line, "name="))) return CopyWhole(r->name, v, sizeof r->name);
    if ((v = After(line, "note="))) return CopyWhole(r->note, v, sizeof r->note);
    if ((v = After(line, "price="))) return ReadNumber(v, REWARD_PRICE_MIN, REWARD_PRICE_MAX, &r->price);
    if ((v = After(line, "limit="))) return RewardParseLimit(v, r);
    if ((v = After(line, "bought="))) return ReadNumber(v, 0, 2147483647, &r->bought);
    if ((v = After(line, "days="))) return ReadDays(r, v);
    // A cut line is not kept, since saving would write back only a part of it as if it were whole.
    return !cut && KeepLine(r->kept, sizeof r->kept, &r->keptLen,
                            line); // a field of a later version, or another tool's: kept as it is
}

// A block ends: a reward without a name cannot be told apart, and it was bought at least as often
// as it has days.
static void EndBlock(Reward *r) {
    if (!r->name[0]) safe_strncpy(r->name, "Reward", sizeof r->name);
    // Done at the block's end, so the order of the bought= and days= lines does not matter. With
    // bought=2 and 5 days it becomes 5; with bought=40 and 3 days it stays 40.
    if (r->bought < r->dayCount) r->bought = r->dayCount;
}

bool RewardsRead(const char *data, size_t len) {
    RewardsClear();
    ByteStream in = StreamOf(data, len);
    Reward *cur = nullptr;
    // inBlock with no cur means a block the register had no room for: its lines are passed over,
    // and reported, up to its --- or the next REWARD.
    bool inBlock = false, dropped = false, cut;
    static char line[REWARD_LINE_CAP];
    while (ReadTextLine(&in, line, sizeof line, &cut)) {
        dropped = dropped || cut;
        size_t n = strlen(line);
        while (n > 0 && line[n - 1] == '\r') line[--n] = 0;
        if (line[0] == '#') continue;
        bool whole = true;
        if (strcmp(line, "REWARD") == 0) {
            // A REWARD also ends a block that lacks its ---.
            if (cur) EndBlock(cur);
            cur = RewardAppend();
            inBlock = true;
            if (!cur) whole = false; // a 65th
        } else if (!inBlock || IsBlankLine(line)) {
            // Blank lines are fine anywhere; other text outside a block is lost, and so reported.
            whole = IsBlankLine(line);
        } else if (strcmp(line, "---") == 0) {
            if (cur) EndBlock(cur);
            cur = nullptr;
            inBlock = false;
        } else if (cur) {
            whole = BlockLine(cur, line, cut);
        } else {
            whole = false; // a line of a reward past the register's end
        }
        // One loss anywhere settles the answer, but reading goes on so that the rest is still
        // taken.
        dropped = dropped || !whole;
    }
    // The last block may end with the file instead of a ---.
    if (cur) EndBlock(cur);
    return !dropped;
}

void RewardsLoad(void) {
    RewardsClear();
    StorageLoad(PATH_REWARDS, RewardsRead);
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void RewardWriteBlock(SafeWriter *w, const Reward *r) {
    char limit[32];
    RewardLimitText(r, limit, sizeof limit);
    SafeWriterPrintf(w, "REWARD\n");
    RecordIdWrite(w, r->id);
    SafeWriterPrintf(w, "name=%s\nprice=%d\nnote=%s\nlimit=%s\nbought=%d\n", r->name, r->price, r->note, limit,
                     r->bought);
    for (int i = 0; i < r->dayCount; i++) {
        char date[16];
        FormatDay(r->days[i], date, sizeof date);
        // With 10 days, 0 and 8 open a line and 7 and 9 close one, so no line is left open before
        // the kept lines.
        bool first = i % DAYS_PER_LINE == 0, last = i % DAYS_PER_LINE == DAYS_PER_LINE - 1 || i == r->dayCount - 1;
        SafeWriterPrintf(w, "%s%s%s", first ? "days=" : " ", date, last ? "\n" : "");
    }
    // These carry their own line ends, so none is added.
    SafeWriterWrite(w, r->kept, (size_t)r->keptLen);
    SafeWriterPrintf(w, "---\n");
}

void RewardsWrite(SafeWriter *w) {
    SafeWriterPrintf(w, "# Kestovar Rewards\n\n");
    for (int i = 0; i < rewardCount; i++) {
        if (i > 0) SafeWriterPrintf(w, "\n");
        RewardWriteBlock(w, &rewards[i]);
    }
}

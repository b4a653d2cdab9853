// rewards: what the player buys with CP, kept in saves/rewards.txt.
//
// Owns: the Reward record (its id, name, price, note, limit, how often it was bought and the days of
// its newest purchases) and the register `rewards` with its count; the limits (once, or at most N times a
// day, a week or a month) and what they still allow on a day; the file's reader (of its bytes) and
// writer. A block's lines this version does not know are kept with it, in their order. Depends on:
// routines (the calendar: days, weeks from the week's first day, dates), history (months), record_id,
// storage, text. No raylib.
#pragma once

#include "record_id.h"

#include <cstddef>

#define PATH_REWARDS "saves/rewards.txt"

constexpr int MAX_REWARDS = 64;
constexpr int REWARD_NAME_CAP = 64;  // 63 bytes of UTF-8 and the terminator
constexpr int REWARD_NOTE_CAP = 128; // 127 bytes
constexpr int REWARD_PRICE_MIN = 1, REWARD_PRICE_MAX = 1000000;
constexpr int REWARD_TIMES_MAX = 100; // N of "N times a day, week or month"
// Purchases whose days are kept: enough for any limit to count the period it is about.
constexpr int REWARD_DAYS_KEPT = REWARD_TIMES_MAX;
constexpr int REWARD_KEPT_CAP = 512; // a block's lines of no field this version knows
constexpr int REWARD_LINE_CAP = 512;

enum RewardLimit {
    LIMIT_NONE,  // bought as often as CP allows
    LIMIT_ONCE,  // bought once, ever
    LIMIT_DAY,   // at most `times` a day
    LIMIT_WEEK,  // ... a week (from the week's first day)
    LIMIT_MONTH, // ... a calendar month
    LIMIT_COUNT
};

struct Reward {
    char id[RECORD_ID_CAP]; // "" in an older or hand-written file
    char name[REWARD_NAME_CAP];
    char note[REWARD_NOTE_CAP];
    int price; // CP, REWARD_PRICE_MIN .. REWARD_PRICE_MAX
    RewardLimit limit;
    int times;    // LIMIT_DAY, LIMIT_WEEK, LIMIT_MONTH: 1 .. REWARD_TIMES_MAX
    int bought;   // times bought in all
    int dayCount; // days[0 .. dayCount): the days of the newest purchases, oldest first, one per purchase
    long days[REWARD_DAYS_KEPT];
    char kept[REWARD_KEPT_CAP]; // each with its line end
    int keptLen;
};

extern Reward rewards[MAX_REWARDS];
extern int rewardCount;

// A new reward at the end, unlimited, priced at the least, never bought; null when the register is full.
Reward *RewardAppend(void);
// Removes reward i; the later ones move forward. False for an index outside the register.
bool RewardDelete(int i);
void RewardsClear(void);

// Purchases the limit counts on `today`: in all for once, that day's, that week's or that month's;
// 0 without a limit.
int RewardBoughtInPeriod(const Reward *r, long today);
// How many more the limit allows on `today`; -1 without a limit.
int RewardLeft(const Reward *r, long today);
// One more purchase, on day.
void RewardBuy(Reward *r, long day);
// The limit in the words the file and the form use: "none", "once", "2 a day", "1 a week", "3 a month".
void RewardLimitText(const Reward *r, char *out, size_t cap);
// A limit from those words (case and blanks as typed by hand). False for words of no limit.
bool RewardParseLimit(const char *text, Reward *r);
// What the limit still allows on today, as the page shows it: "no limit", "1 left today", "none left
// this week", "once: bought".
void RewardLeftText(const Reward *r, long today, char *out, size_t cap);

// Replaces the register with the rewards of a rewards file's bytes. False when some of them could not
// be taken (a line of no meaning outside a block, a value out of its range, a cut text, a 65th
// reward, more purchase days than are kept): the next save would lose them, so the first keeps the
// original as a backup.
bool RewardsRead(const char *data, size_t len);
// RewardsRead of saves/rewards.txt; a missing file is no reward.
void RewardsLoad(void);
struct SafeWriter;
void RewardsWrite(SafeWriter *w);
// One reward's block, from REWARD to ---: a history line's record.
void RewardWriteBlock(SafeWriter *w, const Reward *r);

// The rewards reader: any bytes. What it reads keeps the register's bounds, prices and limits in
// their ranges and the purchase days in order, and once written and read back the register is
// stable: writing it again gives the same bytes.
#include "fuzz_support.h"
#include "rewards.h"

#include <cstdlib>
#include <cstring>

static void CheckBounds(void) {
    if (rewardCount < 0 || rewardCount > MAX_REWARDS) abort();
    for (int i = 0; i < rewardCount; i++) {
        const Reward *r = &rewards[i];
        if (strnlen(r->name, REWARD_NAME_CAP) >= REWARD_NAME_CAP || !r->name[0]) abort();
        if (strnlen(r->note, REWARD_NOTE_CAP) >= REWARD_NOTE_CAP) abort();
        if (r->price < REWARD_PRICE_MIN || r->price > REWARD_PRICE_MAX) abort();
        if (r->limit < LIMIT_NONE || r->limit >= LIMIT_COUNT || r->times < 1 || r->times > REWARD_TIMES_MAX) abort();
        if (r->dayCount < 0 || r->dayCount > REWARD_DAYS_KEPT || r->bought < r->dayCount) abort();
        for (int d = 1; d < r->dayCount; d++)
            if (r->days[d] < r->days[d - 1]) abort();
        if (r->keptLen < 0 || r->keptLen >= REWARD_KEPT_CAP || (size_t)r->keptLen != strlen(r->kept)) abort();
        int left = RewardLeft(r, r->dayCount ? r->days[r->dayCount - 1] : 0);
        if (left < -1 || left > REWARD_TIMES_MAX) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRoundTrip(data, size, RewardsRead, RewardsWrite, CheckBounds);
    return 0;
}

// reward_actions: every change of the rewards, and buying one.
//
// Owns: the form's reward checked and made, changed or deleted, and a purchase: the price taken from
// the character's CP by the payments' rule, the day counted against the reward's limit, refused with
// words when CP falls short or the limit is reached. Each is one history line and one undo step.
// Depends on: commit, payments, rewards, history_log (records), tracked_files (the sheet in use). No
// raylib.
#pragma once

#include "actions.h"
#include "rewards.h"

// A reward as the form holds it: the price as typed.
struct RewardForm {
    char name[REWARD_NAME_CAP];
    char note[REWARD_NOTE_CAP];
    char price[16];
    RewardLimit limit;
    int times; // for a limit a day, a week or a month
};

// The form of reward i (a new one's for an index outside the register).
void RewardFormFrom(int i, RewardForm *f);
ActionOutcome ActRewardCreate(const RewardForm *f);
ActionOutcome ActRewardChange(int index, const RewardForm *f);
ActionOutcome ActRewardDelete(int index);
// Reward `index` bought on day `today`.
ActionOutcome ActRewardBuy(int index, long today);

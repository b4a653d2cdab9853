// tab_rewards: the Gear tab's Rewards page and the form that makes or changes a reward.
//
// Owns: the page's state (the list's scroll, a deletion being asked about, the form and its fields).
// The page lists the rewards with their price, how often each was bought and what its limit still
// allows today, with Buy, Edit and Delete (which asks first), and + New Reward; it is the Gear tab's
// page once the player has settings or rewards, and before that the tab stays as it was. Depends on:
// common (the kit), text_field (the form's boxes), rewards, reward_actions, settings, routines (today),
// report, clock.
#pragma once

#include "common.h"
#include "rewards.h"
#include "text_field.h"

// The page, in canvas units at the content origin (200, 122).
constexpr Rectangle REWARDS_LIST = {200, 164, 628, 402};
constexpr int REWARD_CARD_PITCH = 66, REWARD_CARD_H = 60;
constexpr Rectangle REWARDS_NEW_BUTTON = {678, 120, 150, 26};
// Inside a card, from its left edge: Buy, Edit, Delete.
constexpr int REWARD_BUY_X = 474, REWARD_EDIT_X = 528, REWARD_DELETE_X = 576, REWARD_BUTTON_Y = 17;

// The form's fields.
struct RewardFormState {
    bool open;
    int index; // the reward it changes, -1 for a new one
    TextBox name, note, price;
    RewardLimit limit;
    int times;
};
RewardFormState *RewardsFormState(void);

// Whether the Gear tab shows the Rewards page: once saves/settings.txt holds a setting, or rewards exist.
bool RewardsPageShown(void);
void RewardsPageReset(void);
bool RewardsFormOpen(void);
// Escape: a text box of the form lets go first, then the form, then a deletion's question.
void RewardsPageEscape(void);
// Another tab is shown, or the rewards file was read again: the form and the question go.
void RewardsPageLetGo(void);
// Top of reward i's card, at the list's present scroll.
int RewardCardTop(int i);

void DrawTabRewards(int x, int y, int cp);
void DrawRewardForm(void);

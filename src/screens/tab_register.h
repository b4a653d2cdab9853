// tab_register: the Register card with six registered skills. Display only.
//
// Owns: which six skills the card shows and their level rule; the card names the player's handle.
// Depends on: common, settings.
#pragma once

constexpr int REGISTER_SKILL_COUNT = 6;

extern const char *const register_skill_names[REGISTER_SKILL_COUNT];
extern const int register_indices[REGISTER_SKILL_COUNT];

// The mean of the six registered skills, truncated toward zero.
int RegisterLevel(const int *skills);

void DrawTabRegister(int x, int y, const int *skills);

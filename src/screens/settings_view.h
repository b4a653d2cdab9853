// settings_view: the Settings modal (S, or the header's Settings button).
//
// Owns: the view's state (open, the name and handle as they are being typed). The view shows how
// progress is kept, the character's name and handle, and the week's first day; a click on a choice,
// or Enter or a click elsewhere after typing a name, changes it at once (saved, one history line and
// one undo step); Escape in a box puts back what was there. Depends on: common (the kit), text_field
// (the boxes), settings, settings_actions, report.
#pragma once

#include "common.h"
#include "text_field.h"

// The view, in canvas units.
constexpr Rectangle SETTINGS_PANEL = {190, 84, 520, 432};
constexpr Rectangle SETTINGS_NAME_BOX = {214, 274, 228, 34};
constexpr Rectangle SETTINGS_HANDLE_BOX = {458, 274, 228, 34};
// The choices' buttons, left to right: progress earned, by hand; weeks from Monday, from Sunday.
constexpr Rectangle SETTINGS_EARNED = {214, 164, 130, 28};
constexpr Rectangle SETTINGS_BY_HAND = {352, 164, 130, 28};
constexpr Rectangle SETTINGS_MONDAY = {214, 378, 130, 28};
constexpr Rectangle SETTINGS_SUNDAY = {352, 378, 130, 28};

struct SettingsViewState {
    bool open;
    TextBox name, handle;
};
SettingsViewState *SettingsViewStateOf(void);

void SettingsViewReset(void);
void SettingsViewOpen(void);
bool SettingsViewIsOpen(void);
// Escape: a box being typed in puts back the saved text and lets go first; then the view closes.
void SettingsViewEscape(void);
// While open, S closes it again unless a box takes the letter.
void SettingsViewKeys(void);
// The settings were read again or rewritten by an undo: the boxes show them.
void SettingsViewOnReload(void);

void DrawSettingsView(void);
// The header's "Settings" button at r: true when pressed.
bool DrawSettingsButton(Rectangle r);

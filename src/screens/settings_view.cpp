// settings_view: the Settings modal's layout, drawing and input.
#include "settings_view.h"

#include "report.h"
#include "settings.h"
#include "settings_actions.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = SETTINGS_PANEL;
// Shares the panel's left edge, top and width (190, 84, 520), so moving or resizing the panel
// means changing this too.
constexpr Rectangle BAND = {190, 84, 520, 44};
constexpr Rectangle CLOSE = {670, 91, 30, 30};
// The right edge, 586 + 100 = 686, lines up with the handle box's, 458 + 228.
constexpr Rectangle DONE_BUTTON = {586, 464, 100, 36};
constexpr int LEFT = 214;

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static SettingsViewState sv;

SettingsViewState *SettingsViewStateOf(void) { return &sv; }

// The boxes show the saved name and handle.
static void FillBoxes(void) {
    // A fresh TextBox drops the typing state along with the text; Escape relies on this to let go
    // of the box.
    sv.name = TextBox{};
    sv.handle = TextBox{};
    safe_strncpy(sv.name.text, settings.name, sizeof sv.name.text);
    safe_strncpy(sv.handle.text, settings.handle, sizeof sv.handle.text);
}

// All zero bytes mean closed, with both boxes empty and inactive.
void SettingsViewReset(void) { memset(&sv, 0, sizeof sv); }

// Refills on each opening, so text left over from an earlier visit never shows in place of the
// saved values.
void SettingsViewOpen(void) {
    sv.open = true;
    FillBoxes();
}

bool SettingsViewIsOpen(void) { return sv.open; }

void SettingsViewEscape(void) {
    // Refilling ends the typing outside NameBox, so its next call finds the box inactive and saves
    // nothing. A second Escape then closes the view.
    if (sv.name.active || sv.handle.active) FillBoxes();
    else sv.open = false;
}

void SettingsViewKeys(void) {
    // Without the focus test, an "s" typed into a name would close the view.
    if (IsKeyPressed(KEY_S) && !UiTextFocused()) sv.open = false;
}

void SettingsViewOnReload(void) {
    // A closed view can skip this, since opening it fills the boxes anyway.
    if (sv.open) FillBoxes();
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

// A choice's button: gold while chosen.
static bool Choice(Rectangle r, const char *label, bool chosen) {
    // A press on the choice already in force is reported too; the caller's action gets it like any
    // other.
    return SmallBtn(r, label, chosen ? C_GOLD_D : C_VIOLET, chosen ? C_GOLD_L : C_MUTED);
}

// A box whose typing ended (Enter, or a click elsewhere) saves what it holds; a refusal puts the
// saved text back.
static void NameBox(TextBox *box, Rectangle r, const char *placeholder, bool handle) {
    // Taken before TBoxField, which may end the typing itself; comparing before and after finds
    // the one frame in which it ended.
    bool was = box->active;
    TBoxField(box, r, placeholder, SETTINGS_NAME_CAP - 1);
    if (box->active && UiKeyPressed(KEY_ENTER)) box->active = false;
    if (!was || box->active) return;
    ShowOutcome(handle ? ActSetCharacterHandle(box->text) : ActSetCharacterName(box->text));
    // Runs after success and refusal alike: the box takes whatever the settings now hold.
    safe_strncpy(box->text, handle ? settings.handle : settings.name, sizeof box->text);
}

void DrawSettingsView(void) {
    if (!sv.open) return;
    // The close button's result is only kept here. The view stays open to the end of the frame, so
    // the boxes below still save typing that this same click ended.
    bool closed = ModalFrame(PANEL, {.glow = 40,
                                     .band = BAND,
                                     .title = "Settings",
                                     .titleX = (int)PANEL.x + 20,
                                     .titleY = (int)BAND.y + 13,
                                     .close = CLOSE});

    DrawUiText("PROGRESS", LEFT, 144, 12, C_MUTED);
    // Read once, so both buttons show the same choice in this frame; the line of text below asks
    // again and already follows a click.
    const bool earned = ProgressEarned();
    if (Choice(SETTINGS_EARNED, "Earned", earned)) ShowOutcome(ActSetProgress(PROGRESS_EARNED));
    if (Choice(SETTINGS_BY_HAND, "By hand", !earned)) ShowOutcome(ActSetProgress(PROGRESS_BY_HAND));
    DrawUiText(ProgressEarned() ? "Quests and chain steps pay their XP and CP, and XP raises the level."
                                : "Only routines pay; the level is yours to set (O, then the level).",
               LEFT, 202, 12, C_TEXT);
    DrawUiText("Routines pay either way; undo takes any payment back.", LEFT, 220, 12, C_MUTED);

    DrawUiText("NAME", LEFT, 256, 12, C_MUTED);
    DrawUiText("HANDLE", (int)SETTINGS_HANDLE_BOX.x, 256, 12, C_MUTED);
    NameBox(&sv.name, SETTINGS_NAME_BOX, "Your character's name", false);
    NameBox(&sv.handle, SETTINGS_HANDLE_BOX, "Your handle", true);
    DrawUiText("Enter or a click elsewhere keeps it; Escape puts it back.", LEFT, 318, 12, C_MUTED);

    DrawUiText("THE WEEK STARTS ON", LEFT, 358, 12, C_MUTED);
    const bool sunday = settings.weekFirst == WEEK_FROM_SUNDAY;
    if (Choice(SETTINGS_MONDAY, "Monday", !sunday)) ShowOutcome(ActSetWeekStart(WEEK_FROM_MONDAY));
    if (Choice(SETTINGS_SUNDAY, "Sunday", sunday)) ShowOutcome(ActSetWeekStart(WEEK_FROM_SUNDAY));
    DrawUiText("The routines' weeks, \"N times a week\" and the grids follow it.", LEFT, 416, 12, C_MUTED);

    bool done = Btn(DONE_BUTTON, "Done", C_GOLD, C_INK);
    if (closed || done) {
        sv.open = false;
        // Uses up the closing press, so nothing handled after the view takes it as its own click.
        UiSwallowPress();
    }
}

bool DrawSettingsButton(Rectangle r) { return HeaderBtn(r, "Settings"); }

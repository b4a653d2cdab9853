// common: the UI kit every screen draws with.
//
// Owns: the palette, the input gate (which controls may take the pointer this frame, and whether a
// text field has the keyboard), the immediate-mode widgets (panel, badges, buttons,
// progress bar, divider, X mark, modal frame, close box), clips, fitted text, the scroll clamp and
// thumb, the notification toast, and the frame's wanted next frame. Depends on: raylib, ui_text,
// text, clock (the frame clock), frame_loop (its time constants). The toast's timeline and layout are plain functions
// so that tests can check them without a window; the text field is text_field's.
//
// A control is written with the kit's calls alone: UiHover(r) for its look, UiPressed(r) for its
// action. Whatever a modal covers is drawn at UI_DISABLED, so it neither lights up nor acts, and a
// press that opens something calls UiSwallowPress so that nothing drawn after it takes the same press.
#pragma once

#include "frame_loop.h"
#include "ui_text.h"

#include "raylib.h"

// ---------------------------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------------------------

constexpr Color C_HEADER = {14, 14, 28, 255};
constexpr Color C_PANEL = {18, 18, 34, 255};
constexpr Color C_BORDER = {40, 40, 68, 255};
constexpr Color C_MUTED = {118, 113, 98, 255};
constexpr Color C_TEXT = {224, 218, 196, 255};
constexpr Color C_GOLD = {178, 138, 42, 255};
constexpr Color C_GOLD_L = {232, 188, 72, 255};
constexpr Color C_GOLD_D = {90, 66, 14, 255};
constexpr Color C_GREEN = {62, 148, 58, 255};
constexpr Color C_GREEN_L = {175, 238, 170, 255};
constexpr Color C_RED = {182, 56, 56, 255};
constexpr Color C_RED_L = {240, 140, 140, 255};
constexpr Color C_BLUE_L = {140, 185, 240, 255};
constexpr Color Q_GDIM = {90, 72, 15, 255};
constexpr Color Q_GPALE = {235, 200, 110, 255};
constexpr Color Q_TDARK = {50, 45, 35, 255};
constexpr Color Q_TDIM = {110, 100, 80, 255};
constexpr Color Q_OVERLAY = {3, 2, 10, 230};
constexpr Color Q_CP_DIM = {85, 62, 10, 255};
constexpr Color Q_CP = {255, 200, 50, 255};
constexpr Color Q_XP_DIM = {20, 55, 95, 255};
constexpr Color Q_XP = {80, 175, 255, 255};
constexpr Color Q_BORDER2 = {80, 60, 130, 255};
// The two unnamed values that recur on many screens.
constexpr Color C_VIOLET = {33, 33, 57, 255}; // dark violet: bar tracks, selected rows, header badges
constexpr Color C_LIFT = {24, 24, 44, 255};   // panel lift: hovered rows, striped rows, plain panels
constexpr Color C_INK = {10, 10, 20, 255};    // labels on gold buttons

// The quest and guild screens' modals and cards, by role.
constexpr Color C_MODAL_FILL = {15, 11, 32, 255};  // a modal's body
constexpr Color C_MODAL_BAND = {25, 18, 50, 255};  // a modal's title band
constexpr Color C_PAGE_BUTTON = C_MODAL_BAND;      // the wide buttons under the quest and chain lists
constexpr Color C_PICKER_FILL = {14, 11, 30, 255}; // body of the target picker, the quest view, the add-step modal
constexpr Color C_PICKER_BAND = {22, 17, 48, 255}; // ... and their title band
constexpr Color C_FIELD_FILL = {7, 5, 14, 255};    // text fields and check boxes
constexpr Color C_CLOSE_HOT = {60, 20, 20, 255};   // a close box or delete cross under the pointer
constexpr Color C_OK_FILL = {20, 45, 20, 255};     // create, add and complete buttons
constexpr Color C_CANCEL_FILL = {40, 10, 10, 255}; // cancel, remove and delete buttons
constexpr Color C_CARD_HOT = {35, 27, 65, 255};    // a quest or chain card under the pointer
constexpr Color C_DONE_FILL = {10, 35, 18, 255};   // a completed quest or chain card
constexpr Color C_DONE_OUTLINE = {20, 80, 40, 255};
constexpr Color C_DONE_BOX = {20, 45, 24, 255}; // a completed chain step, the "Joined" box

inline Color WithAlpha(Color c, unsigned char a) { return Color{c.r, c.g, c.b, a}; }

// A value's colour by its sign: positive green, negative red, zero muted.
Color SignColor(int value);

// ---------------------------------------------------------------------------------------------
// Input gate
// ---------------------------------------------------------------------------------------------

// Whether the controls drawn next take the pointer: live, or disabled (they neither light up nor take
// a press: a page under its open modal). A control lights up only where a press would act.
enum UiLevel { UI_LIVE, UI_DISABLED };

// Starts a frame: everything live, and a press swallowed earlier forgotten once the button is up.
// What a held key repeats by, the caret's blink and the toast's time come from the frame clock.
void UiBeginFrame(void);
// Sets the level of the controls drawn after it; returns the level it replaces.
UiLevel UiSetLevel(UiLevel level);
// The controls drawn next take presses (UI_LIVE).
bool UiLive(void);
// This frame's press opened something: no control drawn after this call takes it, and the button
// drags nothing until it is let go.
void UiSwallowPress(void);
// The pointer is over r, inside the clip set by BeginClip, and the controls are not disabled.
bool UiHover(Rectangle r);
// UiHover, live, and the left button went down this frame (a press nothing swallowed); or Enter or
// Space on it while it has the keyboard's focus. Every live control that asks registers with the
// focus (focus.h) in the order drawn, so Tab reaches it: ask every frame it is shown, whatever else
// holds (never only while hovered).
bool UiPressed(Rectangle r);
// A press over r that UiPressed would take, for a control that registers otherwise (a text field).
bool UiPressedOver(Rectangle r);
// A text field registers with the focus: whether it has the keyboard (FocusField); what its form
// wants when the controls are not live.
bool UiFocusField(Rectangle r, bool wants, bool pressed);
// The controls drawn between these two are one list or grid for the arrows (a scrolled list's clip
// makes one by itself).
void UiBeginGroup(void);
void UiEndGroup(void);
// A key pressed in this frame that the focus did not take (Tab, Enter, Space, the arrows in a list,
// the page keys, a confirmation's Enter and Escape): read Enter, Escape and the page keys only so.
// UiEnterPressed is either Enter key.
bool UiKeyPressed(int key);
bool UiEnterPressed(void);
// A press this frame that a live control may still take, wherever the pointer is.
bool UiPress(void);
// The left button is held, live, by a press nothing swallowed.
bool UiHeld(void);
// This frame's wheel movement when the controls are live and the pointer is over r (strictly inside
// when asked), else 0.
float UiWheel(Rectangle r, bool strictlyInside = false);
// Whether either Shift key, or either Control key, is held.
bool UiShiftDown(void);
bool UiCtrlDown(void);
// A text field takes the keyboard in this frame.
void UiTakeTextFocus(void);
// Whether a text field took the keyboard in the last frame: keys that are also letters (H, Ctrl+Z)
// are then the field's.
bool UiTextFocused(void);
// This frame's typed characters, taken from raylib's queue as the frame begins: the next one not yet
// taken (0 when none is left), and whether one of them is c (a look that takes nothing).
int UiTakeTyped(void);
bool UiTyped(int c);
// Narrows the clip the pointer is tested against, up to EndClip, where a list's pointer area is
// smaller than its drawing.
void UiNarrowClip(Rectangle r);
// Between these two, drawing, clips and pointer tests are shifted by (dx, dy): a screen laid out
// for one origin is drawn at another.
void UiBeginOffset(int dx, int dy);
void UiEndOffset(void);

// ---------------------------------------------------------------------------------------------
// Wanted frames
// ---------------------------------------------------------------------------------------------

// What moves on screen without input asks for the frame that shows it, so that an idle program can
// sleep until then: an animation wants the next frame, a blinking caret the time of its next blink
// (on the loop's clock, ClockNow). The shell starts each frame afresh and asks afterwards.
void ResetWantedFrame(void);
void WantNextFrame(void);
void WantFrameAt(double t);
// The caret blinks every half second: wants the frame of its next blink.
void WantBlinkFrame(void);
// The earliest time asked for in this frame: 0 for the next frame, NO_TIMED_CHANGE when none.
double WantedFrame(void);

// ---------------------------------------------------------------------------------------------
// Widgets
// ---------------------------------------------------------------------------------------------

inline Rectangle Rect(int x, int y, int w, int h) { return Rectangle{(float)x, (float)y, (float)w, (float)h}; }
Color Brighten(Color c, float f);
void Panel(Rectangle r, Color fill, Color border);
void Badge(int x, int y, const char *text, Color fill, Color textColor);
void ClsBadge(int x, int y, const char *text, Color fill, Color textColor);
// Push buttons: they light up under the pointer at every level (a modal's veil dims them), and report
// UiPressed.
bool Btn(Rectangle r, const char *label, Color fill, Color labelColor);
bool SmallBtn(Rectangle r, const char *label, Color fill, Color labelColor);
// A button of the header's right (History, Routines): violet, lit gold under the pointer.
bool HeaderBtn(Rectangle r, const char *label);
// The quest screens' outlined button: the fill (lifted under the pointer) inside a rounded outline,
// the label in the accent colour. Reports UiPressed.
bool QButton(Rectangle r, const char *label, Color fill, Color accent);
// QButton's fill: a hot button is lifted by (20, 15, 30).
Color QButtonFill(Color fill, bool hot);

// The confirmation of a deletion: "Delete?" with Yes and No, 22 high from `top`, ending at `right`;
// Enter answers yes and Escape no (UiConfirmKeys).
enum ConfirmAnswer { CONFIRM_WAITING, CONFIRM_YES, CONFIRM_NO };
ConfirmAnswer DeleteConfirm(int right, int top);
// A confirmation drawn live in this frame: the answer Enter (yes) or Escape (no) gave it, which it
// asks for each frame it shows; those keys then go to nothing else.
ConfirmAnswer UiConfirmKeys(void);
void ProgBar(Rectangle r, float t, Color fill);
// The width of ProgBar's fill: none at all for t of 0.001 or less, capped at the full width.
float ProgBarFillWidth(float width, float t);
void HDivider(int x, int y, int w);
// A filled rounded box with an outline border units thick (none when border is 0).
void RoundedBox(Rectangle r, float roundness, int segments, Color fill, float border, Color borderColor);
void DrawXMark(Rectangle r, float thickness, Color color);
// Clipped drawing for scrolled areas: the window pixels the canvas rectangle covers (canvas_view).
// The clip is also the pointer's: UiHover honours it.
void BeginClip(int x, int y, int w, int h);
void EndClip(void);

// Text fitted to maxWidth units at a font size: the whole text when it fits, else as much of it as
// fits followed by "...", cut at a character boundary. out holds cap bytes; width measures text at a
// size (MeasureText, or a stand-in in tests).
constexpr int FIT_CAP = 512;
typedef int (*TextWidthFn)(const char *text, int fontSize);
void FitTextWith(const char *text, int size, int maxWidth, char *out, int cap, TextWidthFn width);
void FitText(const char *text, int size, int maxWidth, char *out, int cap);
// Draws text fitted to maxWidth at (x, y); returns the width drawn.
int DrawFitText(const char *text, int x, int y, int size, int maxWidth, Color color);

// The scroll offset kept within 0 .. content - view (0 when everything fits).
float ScrollClamp(float scroll, float content, float view);
// A list's offset after this frame's wheel over area (UiWheel), `step` units a notch, and the page keys
// when they are its (FocusListKeys: Page Up and Page Down a view's height, Home and End to the ends),
// moved so that a control the keys focused in it is in sight, then clamped.
float ScrollBy(float scroll, Rectangle area, float step, float content, float view, bool strictlyInside = false);
// A list's scroll thumb in Q_BORDER2, along the track's long side (the view) and as thick as its
// short one, at least minLen long; nothing when the content fits the view. No track is drawn.
void DrawScrollThumb(Rectangle track, float scroll, float content, float minLen);
// A list's thumb sits this far right of its rows (never over their buttons), this wide, at least
// THUMB_MIN long.
constexpr int THUMB_GAP = 3;
constexpr int THUMB_W = 4;
constexpr float THUMB_MIN = 24.0f;

// A modal's frame. The veil covers the canvas, then the panel is drawn with its outline (and a gold
// glow line 2 units outside it when glow > 0; a panel 9 units or less across, early in an opening
// animation, is left out); with contents, the title band, the title and the close box follow.
struct ModalLook {
    Color veil = Q_OVERLAY;
    Color fill = C_MODAL_FILL;
    Color outline = Q_BORDER2;
    float roundness = 0.06f;
    unsigned char glow = 0;  // the glow line's alpha
    Rectangle band = {};     // none when its height is 0
    float bandRoundness = 0; // 0: the panel's
    Color bandFill = C_MODAL_BAND;
    const char *title = nullptr;
    int titleX = 0, titleY = 0, titleSize = 18;
    Color titleColor = Q_GPALE;
    Rectangle close = {}; // none when its width is 0
};
// True when the close box was pressed.
bool ModalFrame(Rectangle panel, const ModalLook &look, bool contents = true);
// A close box: panel lift, C_CLOSE_HOT under the pointer, a red X. True when pressed.
bool CloseBox(Rectangle r);

// ---------------------------------------------------------------------------------------------
// Notification toast
// ---------------------------------------------------------------------------------------------

// Room for the longest message the program builds: two 63-byte class names' worth and more.
constexpr int NOTIF_CAP = 256;
// A line of the toast takes at most this width; a longer message takes two lines.
constexpr int TOAST_LINE_MAX_W = 846;

// A result: shown on green.
void ShowNotif(const char *text);
// ShowNotif of a formatted message, cut to the toast's capacity (never inside a UTF-8 character).
void ShowNotifF(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A failure or a refusal: shown on red, so it never reads as success.
void ShowError(const char *text);
void ShowErrorF(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void DrawNotifToast(void);
// No toast: the start state.
void HideNotif(void);
// What the toast shows now, for tests: the message and the time left (0 or less when hidden).
const char *NotifText(void);
float NotifTimeLeft(void);
bool NotifIsError(void);

// Where and how opaque the toast is with t seconds left, for a message of `lines` lines (1 or 2) whose
// widest is tw units: a second line grows the box upward, its right edge stays put.
struct ToastLook {
    int x, y, w, h;
    unsigned char boxAlpha, textAlpha;
};
ToastLook NotifLook(float t, int tw, int lines = 1);

// The message as the toast shows it: one line when it fits TOAST_LINE_MAX_W at size 14, else broken
// at the last space that lets the first line fit (or inside a word that does not), the second line
// fitted with "...".
struct ToastLines {
    char line[2][NOTIF_CAP];
    int count;
    int width; // of the wider line
};
void ToastSplit(const char *msg, TextWidthFn width, ToastLines *out);

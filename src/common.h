// common: the UI kit every screen draws with.
//
// Owns: the palette, the immediate-mode widgets (panel, badges, buttons, progress bar, divider,
// X mark), the single-line text box, the notification toast, and the frame's wanted next frame.
// Depends on: raylib, storage.
// The text box's character rules and the toast's timeline are plain functions so that tests can
// check them without a window.
#pragma once

#include "frame_loop.h"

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

// A value's colour by its sign: positive green, negative red, zero muted.
Color SignColor(int value);

// ---------------------------------------------------------------------------------------------
// Wanted frames
// ---------------------------------------------------------------------------------------------

// What moves on screen without input asks for the frame that shows it, so that an idle program can
// sleep until then: an animation wants the next frame, a blinking caret the time of its next blink
// (raylib's GetTime). The shell starts each frame afresh and asks afterwards.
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
bool Btn(Rectangle r, const char *label, Color fill, Color labelColor);
bool SmallBtn(Rectangle r, const char *label, Color fill, Color labelColor);
void ProgBar(Rectangle r, float t, Color fill);
// The width of ProgBar's fill: none at all for t of 0.001 or less, capped at the full width.
float ProgBarFillWidth(float width, float t);
void HDivider(int x, int y, int w);
// A filled rounded box with an outline border units thick (none when border is 0).
void RoundedBox(Rectangle r, float roundness, int segments, Color fill, float border, Color borderColor);
void DrawXMark(Rectangle r, float thickness, Color color);
// Clipped drawing for scrolled areas: raylib's scissor mode, except on raylib's software renderer
// (the headless test build), which reads the scissor rectangle top-down where raylib hands it over
// bottom-up, so the clip would come out mirrored.
void BeginClip(int x, int y, int w, int h);
void EndClip(void);

// ---------------------------------------------------------------------------------------------
// Text box
// ---------------------------------------------------------------------------------------------

constexpr int TEXTBOX_CAP = 128; // 127 bytes of text and the terminator

struct TextBox {
    char text[TEXTBOX_CAP];
    bool active;
};

// Character rules, apart from raylib's queues: a code below 32 is ignored, anything else is stored as
// its low eight bits while there is room. Returns whether the text changed.
bool TBoxTypeChar(TextBox *box, int codepoint);
bool TBoxBackspace(TextBox *box);

void TBoxTick(TextBox *box, Rectangle r);
void TBoxDraw(const TextBox *box, Rectangle r, const char *placeholder);

// ---------------------------------------------------------------------------------------------
// Notification toast
// ---------------------------------------------------------------------------------------------

constexpr int NOTIF_CAP = 128;

void ShowNotif(const char *text);
// ShowNotif of a formatted message, cut to the toast's capacity.
void ShowNotifF(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void DrawNotifToast(float dt);
// What the toast shows now, for tests: the message and the time left (0 or less when hidden).
const char *NotifText(void);
float NotifTimeLeft(void);

// Where and how opaque the toast is with t seconds left, for a message tw units wide.
struct ToastLook {
    int x, y, w;
    unsigned char boxAlpha, textAlpha;
};
ToastLook NotifLook(float t, int tw);

// common: the input gate, widgets, clips, fitted text, scrolling and the toast.
#include "common.h"

#include "clock.h"
#include "canvas_view.h"
#include "focus.h"
#include "text.h"

#include "rlgl.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

constexpr int TOAST_LINE_STEP = 18; // a second line of the toast sits this much lower
// Keeps its text after the toast has faded, until the next message or HideNotif; the timer tells
// whether it still shows.
static char notifMsg[NOTIF_CAP];
// Seconds left, 2.5 at the start. DrawNotifToast counts it down, so it stands still while the
// toast is not being drawn.
static float notifTimer = 0.0f;
static bool notifError = false;
static ToastLines notifLines; // notifMsg as the toast lays it out
static bool notifLaidOut = false;
// The earliest time at which something on screen will change: 0 is at once, NO_TIMED_CHANGE is no
// request.
static double wantedFrame = NO_TIMED_CHANGE;

// ---------------------------------------------------------------------------------------------
// Wanted frames
// ---------------------------------------------------------------------------------------------

void ResetWantedFrame(void) { wantedFrame = NO_TIMED_CHANGE; }
// Zero is earlier than a running clock's times, so a later WantFrameAt cannot postpone the frame.
void WantNextFrame(void) { wantedFrame = 0.0; }
void WantFrameAt(double t) {
    // The earliest request wins: 5.0, 3.5 and then 4.0 leave 3.5.
    if (t < wantedFrame) wantedFrame = t;
}
// The caret turns every half second of the frame clock; the wake is asked in the loop's own clock.
void WantBlinkFrame(void) {
    double t = ClockFrameTime();
    // At t = 1.3 the next half second is (floor(2.6) + 1) / 2 = 1.5, so the wake is 0.2 s from
    // now. At exactly 1.5 it is 2.0, not the present moment.
    WantFrameAt(ClockNow() + (floor(2.0 * t) + 1.0) / 2.0 - t);
}
double WantedFrame(void) { return wantedFrame; }

// The input gate.
static UiLevel uiLevel = UI_LIVE;
static bool uiSwallowed = false; // this press is taken; held, it drags nothing
// UiNarrowClip can switch this on without a BeginClip, so it may be true while clipDepth is 0.
static bool uiClipped = false;   // the pointer is tested against uiClip too
static Rectangle uiClip;
static Vector2 uiOffset = {0, 0}; // UiBeginOffset's shift
constexpr int CLIP_DEPTH = 4;
static Rectangle clipStack[CLIP_DEPTH]; // BeginClip's open clips, innermost last
static int clipDepth = 0;
static int clipsPastDepth = 0; // clips opened beyond CLIP_DEPTH: each keeps the innermost kept one
// The list or grid the controls drawn now belong to, for the arrows: one a screen names
// (UiBeginGroup), else the clip they are drawn in (a scrolled list), else none.
static int clipSerial = 0, clipGroup = 0; // every clip of a frame has a number of its own
// The number each kept clip was given, so that EndClip can return the outer list to its own group.
static int clipGroups[CLIP_DEPTH];
static int groupNamed = 0, groupsNamed = 0;

// ---------------------------------------------------------------------------------------------
// Input gate
// ---------------------------------------------------------------------------------------------

static bool textFocusNow = false, textFocusLast = false;
// raylib's queue holds 16 a frame; what a frame does not take is gone with it, as in raylib's own.
constexpr int TYPED_CAP = 64;
// Entries from typedTaken up to typedCount are this frame's characters that nobody has taken yet.
static int typed[TYPED_CAP];
static int typedCount = 0, typedTaken = 0;

// Answers for the frame before: a field claims the focus while it is drawn, which may be after the
// caller asks.
bool UiTextFocused(void) { return textFocusLast; }
void UiTakeTextFocus(void) { textFocusNow = true; }

// Hands out the characters in order, each once; 0 means there are no more.
int UiTakeTyped(void) { return typedTaken < typedCount ? typed[typedTaken++] : 0; }

// Looks without taking, and does not find a character that has been taken already.
bool UiTyped(int c) {
    for (int i = typedTaken; i < typedCount; i++)
        if (typed[i] == c) return true;
    return false;
}

// Has to run before the frame's first control. It turns last frame's focus claim into the answer
// of UiTextFocused, collects the typed characters, and resets level, clips and groups so that
// nothing left open carries over.
void UiBeginFrame(void) {
    textFocusLast = textFocusNow;
    textFocusNow = false;
    typedCount = typedTaken = 0;
    // Room is tested before GetCharPressed, so no character is fetched that could not be stored.
    for (int c; typedCount < TYPED_CAP && (c = GetCharPressed()) != 0;) typed[typedCount++] = c;
    uiLevel = UI_LIVE;
    uiClipped = false;
    clipDepth = clipsPastDepth = 0;
    clipSerial = clipGroup = groupNamed = groupsNamed = 0;
    // Lifted once the button is up; until then a swallowed press stays swallowed over as many
    // frames as it is held.
    if (!IsMouseButtonDown(MOUSE_BUTTON_LEFT)) uiSwallowed = false;
    FocusBeginFrame();
}

// Returns the old level so that a caller can restore it after drawing its part.
UiLevel UiSetLevel(UiLevel level) {
    UiLevel was = uiLevel;
    uiLevel = level;
    return was;
}

bool UiLive(void) { return uiLevel == UI_LIVE; }

void UiSwallowPress(void) { uiSwallowed = true; }

static Rectangle Intersect(Rectangle a, Rectangle b) {
    float x0 = fmaxf(a.x, b.x), y0 = fmaxf(a.y, b.y);
    float x1 = fminf(a.x + a.width, b.x + b.width), y1 = fminf(a.y + a.height, b.y + b.height);
    // Spans 0..100 and 60..150 give 60..100. Rectangles that do not meet get a size of 0 rather
    // than a negative one.
    return Rectangle{x0, y0, fmaxf(x1 - x0, 0.0f), fmaxf(y1 - y0, 0.0f)};
}

// The pointer in the coordinates controls are laid out in.
static Vector2 UiMouse(void) {
    Vector2 m = GetMousePosition();
    // Undoes UiBeginOffset: a part drawn 30 lower is hit 30 lower, while its rectangles keep their
    // numbers.
    return Vector2{m.x - uiOffset.x, m.y - uiOffset.y};
}

// Over r and inside the clip, whatever the level.
static bool UiOver(Rectangle r) {
    Vector2 m = UiMouse();
    return CheckCollisionPointRec(m, r) && (!uiClipped || CheckCollisionPointRec(m, uiClip));
}

// Hover needs just a level other than UI_DISABLED, while a press needs UI_LIVE, so the two can
// differ.
bool UiHover(Rectangle r) { return uiLevel != UI_DISABLED && UiOver(r); }

bool UiPress(void) { return uiLevel == UI_LIVE && !uiSwallowed && IsMouseButtonPressed(MOUSE_BUTTON_LEFT); }

// The reverse of UiMouse: the focus is given rectangles where they appear on the canvas.
static Rectangle Shifted(Rectangle r) { return Rectangle{r.x + uiOffset.x, r.y + uiOffset.y, r.width, r.height}; }

// Named groups are positive and clips negative, so group 1 and clip 1 stay apart. A named group
// wins over the clip around it.
static int Group(void) { return groupNamed ? groupNamed : uiClipped ? -clipGroup : 0; }

// Every control that takes a press is one the keyboard reaches: it registers with the focus here.
bool UiPressed(Rectangle r) {
    // Returning before FocusControl also keeps the control unregistered, so the keys cannot reach
    // what lies behind the live part.
    if (uiLevel != UI_LIVE) return false;
    const bool pressed = !uiSwallowed && IsMouseButtonPressed(MOUSE_BUTTON_LEFT) && UiOver(r);
    // Called even after a mouse press, since the call is the registration as well; folding it into
    // the || below would skip it.
    const bool key = FocusControl(Shifted(r), pressed, uiClipped, Shifted(uiClip), Group());
    return pressed || key;
}

// For the mouse alone: unlike UiPressed, it registers nothing with the focus.
bool UiPressedOver(Rectangle r) { return UiPress() && UiOver(r); }

bool UiFocusField(Rectangle r, bool wants, bool pressed) {
    // Off the live level the caller's wish comes back unchanged and the focus is not told.
    if (uiLevel != UI_LIVE) return wants;
    return FocusField(Shifted(r), wants, pressed, uiClipped, Shifted(uiClip), Group());
}

// Counted up first, so groups start at 1 and 0 stays free for none. They do not nest: UiEndGroup
// drops the name altogether.
void UiBeginGroup(void) { groupNamed = ++groupsNamed; }
void UiEndGroup(void) { groupNamed = 0; }

// A key the focus has used is hidden here, so one Enter does not act on a focused control and on
// the screen as well.
bool UiKeyPressed(int key) { return IsKeyPressed(key) && !FocusTook(key); }
bool UiEnterPressed(void) { return UiKeyPressed(KEY_ENTER) || UiKeyPressed(KEY_KP_ENTER); }

// Takes no rectangle, so a drag can go on when the pointer leaves its control.
bool UiHeld(void) { return uiLevel == UI_LIVE && !uiSwallowed && IsMouseButtonDown(MOUSE_BUTTON_LEFT); }

float UiWheel(Rectangle r, bool strictlyInside) {
    if (uiLevel != UI_LIVE) return 0.0f;
    Vector2 m = UiMouse();
    // CheckCollisionPointRec counts the left and top edges as inside; the strict test leaves them
    // out.
    bool in = strictlyInside ? m.x > r.x && m.x < r.x + r.width && m.y > r.y && m.y < r.y + r.height
                             : CheckCollisionPointRec(m, r);
    return in ? GetMouseWheelMove() : 0.0f;
}

bool UiShiftDown(void) { return IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT); }
bool UiCtrlDown(void) { return IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_RIGHT_CONTROL); }

void UiBeginOffset(int dx, int dy) {
    // The pointer, the canvas shift and rlgl's matrix have to move together, or drawing and
    // clicking would part. The offset is set, not added, so one pair must end before the next
    // begins.
    uiOffset = Vector2{(float)dx, (float)dy};
    CanvasViewShift(uiOffset.x, uiOffset.y);
    rlPushMatrix();
    rlTranslatef((float)dx, (float)dy, 0.0f);
}

void UiEndOffset(void) {
    rlPopMatrix();
    // Uses the stored offset to take the shift back, so it has to come before the reset below.
    CanvasViewShift(-uiOffset.x, -uiOffset.y);
    uiOffset = Vector2{0, 0};
}

// Narrows where controls respond, not what is drawn, as no scissor is set. The innermost kept clip
// is narrowed with it, so clips opened inside start from the smaller area, and closing them
// returns to it.
void UiNarrowClip(Rectangle r) {
    if (!uiClipped) clipGroup = ++clipSerial;
    uiClip = uiClipped ? Intersect(uiClip, r) : r;
    uiClipped = true;
    if (clipDepth > 0) clipStack[clipDepth - 1] = uiClip;
}

// ---------------------------------------------------------------------------------------------
// Widgets
// ---------------------------------------------------------------------------------------------

Color SignColor(int value) { return value > 0 ? C_GREEN_L : value < 0 ? C_RED_L : C_MUTED; }

Color Brighten(Color c, float f) {
    // 220 * 1.28 is over 281, which an unsigned char cannot hold, hence the cap before the cast. A
    // factor below 1 darkens.
    auto ch = [f](unsigned char v) { return (unsigned char)fminf((float)v * f, 255.0f); };
    return Color{ch(c.r), ch(c.g), ch(c.b), c.a};
}

void Panel(Rectangle r, Color fill, Color border) {
    DrawRectangleRounded(r, 0.06f, 8, fill);
    DrawRectangleRoundedLinesEx(r, 0.06f, 8, 1.5f, border);
}

static void PillBadge(int x, int y, const char *text, Color fill, Color textColor, int size, int height) {
    int w = MeasureUiText(text, size) + 16;
    DrawRectangleRounded(Rectangle{(float)x, (float)y, (float)w, (float)height}, 0.5f, 8, fill);
    DrawUiText(text, x + 8, y + 4, size, textColor);
}

void Badge(int x, int y, const char *text, Color fill, Color textColor) {
    PillBadge(x, y, text, fill, textColor, 12, 20);
}

void ClsBadge(int x, int y, const char *text, Color fill, Color textColor) {
    PillBadge(x, y, text, fill, textColor, 13, 22);
}

// The two push buttons differ only in their pressed shade, roundness and label size.
static bool PushButton(Rectangle r, const char *label, Color fill, Color labelColor, bool pressedShade, float roundness,
                       int size) {
    // UiOver ignores the level, so the button lights up under the pointer even where UiPressed
    // would not answer.
    bool hover = UiOver(r);
    Color draw = fill;
    if (hover)
        draw = (pressedShade && IsMouseButtonDown(MOUSE_BUTTON_LEFT)) ? Brighten(fill, 0.78f) : Brighten(fill, 1.28f);
    DrawRectangleRounded(r, roundness, 8, draw);
    int tx = (int)(r.x + (r.width - (float)MeasureUiText(label, size)) * 0.5f);
    int ty = (int)(r.y + (r.height - (float)size) * 0.5f);
    DrawUiText(label, tx, ty, size, labelColor);
    return UiPressed(r);
}

bool Btn(Rectangle r, const char *label, Color fill, Color labelColor) {
    return PushButton(r, label, fill, labelColor, true, 0.18f, 16);
}

bool SmallBtn(Rectangle r, const char *label, Color fill, Color labelColor) {
    return PushButton(r, label, fill, labelColor, false, 0.2f, 13);
}

bool HeaderBtn(Rectangle r, const char *label) {
    bool hot = UiHover(r);
    RoundedBox(r, 0.3f, 6, hot ? C_CARD_HOT : C_VIOLET, 1.0f, hot ? C_GOLD : Q_BORDER2);
    DrawUiText(label, (int)(r.x + (r.width - (float)MeasureUiText(label, 14)) / 2), (int)(r.y + (r.height - 14) / 2),
               14, hot ? C_GOLD_L : C_TEXT);
    return UiPressed(r);
}

// The sum is an int: 250 + 20 = 270 becomes 255, where a bare cast would wrap round to 14.
static unsigned char Lift(unsigned char v, int by) { return (unsigned char)(v + by > 255 ? 255 : v + by); }

Color QButtonFill(Color fill, bool hot) {
    if (!hot) return fill;
    return Color{Lift(fill.r, 20), Lift(fill.g, 15), Lift(fill.b, 30), fill.a};
}

bool QButton(Rectangle r, const char *label, Color fill, Color accent) {
    DrawRectangleRounded(r, 0.35f, 6, QButtonFill(fill, UiHover(r)));
    DrawRectangleRoundedLinesEx(r, 0.35f, 6, 1.0f, accent);
    int tx = (int)(r.x + r.width / 2 - (float)(MeasureUiText(label, 12) / 2));
    int ty = (int)(r.y + r.height / 2 - 6);
    DrawUiText(label, tx, ty, 12, accent);
    return UiPressed(r);
}

ConfirmAnswer UiConfirmKeys(void) {
    if (uiLevel != UI_LIVE) return CONFIRM_WAITING;
    // The sign carries the answer: above 0 is yes, below 0 is no, and 0 is no key.
    const int a = FocusConfirmKeys();
    return a > 0 ? CONFIRM_YES : a < 0 ? CONFIRM_NO : CONFIRM_WAITING;
}

// Laid out leftwards from right: "No" is 28 wide, then a gap of 4, "Yes", a gap of 8, and the
// question ending at right - 68.
ConfirmAnswer DeleteConfirm(int right, int top) {
    DrawUiText("Delete?", right - 68 - MeasureUiText("Delete?", 12), top + 3, 12, C_RED_L);
    bool yes = SmallBtn(Rectangle{(float)(right - 60), (float)top, 28, 22}, "Yes", C_RED, C_TEXT);
    bool no = SmallBtn(Rectangle{(float)(right - 28), (float)top, 28, 22}, "No", C_VIOLET, C_TEXT);
    // Both buttons and the keys are asked before an answer is chosen, so both buttons are drawn
    // and registered every time. A pressed button outranks the keys.
    const ConfirmAnswer key = UiConfirmKeys();
    return yes ? CONFIRM_YES : no ? CONFIRM_NO : key;
}

// A width of 200 at 0.35 fills 70. Above 1 the bar is simply full; at 0.001 or less, negatives
// included, it is empty.
float ProgBarFillWidth(float width, float t) { return t > 0.001f ? width * fminf(t, 1.0f) : 0.0f; }

void ProgBar(Rectangle r, float t, Color fill) {
    DrawRectangleRounded(r, 0.5f, 8, C_VIOLET);
    if (t > 0.001f) DrawRectangleRounded(Rectangle{r.x, r.y, ProgBarFillWidth(r.width, t), r.height}, 0.5f, 8, fill);
}

void RoundedBox(Rectangle r, float roundness, int segments, Color fill, float border, Color borderColor) {
    DrawRectangleRounded(r, roundness, segments, fill);
    if (border > 0.0f) DrawRectangleRoundedLinesEx(r, roundness, segments, border, borderColor);
}

void HDivider(int x, int y, int w) {
    DrawLineEx(Vector2{(float)x, (float)y}, Vector2{(float)(x + w), (float)y}, 1.0f, C_BORDER);
}

void DrawXMark(Rectangle r, float thickness, Color color) {
    // The width sets the margin on both axes, so the cross is even in a square box: 20 wide leaves
    // 5.6 on each side.
    float m = 0.28f * r.width;
    DrawLineEx(Vector2{r.x + m, r.y + m}, Vector2{r.x + r.width - m, r.y + r.height - m}, thickness, color);
    DrawLineEx(Vector2{r.x + m, r.y + r.height - m}, Vector2{r.x + r.width - m, r.y + m}, thickness, color);
}

// The scissor box is moved by the drawing offset, and lies on the window's pixels.
static void Scissor(Rectangle r) { CanvasScissor(r); }

void BeginClip(int x, int y, int w, int h) {
    // A clip inside another (a text box in a scrolled list) is the part of it inside the outer one.
    Rectangle r = Rect(x, y, w, h);
    if (clipDepth > 0) r = Intersect(r, clipStack[clipDepth - 1]);
    if (clipDepth == CLIP_DEPTH) {
        // Too deep to keep: it clips as the innermost kept one, and its EndClip pops nothing.
        clipsPastDepth++;
        return;
    }
    // Group, pointer area and scissor are set together, so what is cut from sight cannot be
    // clicked either.
    clipGroups[clipDepth] = clipGroup = ++clipSerial;
    clipStack[clipDepth++] = r;
    uiClip = r;
    uiClipped = true;
    Scissor(r);
}

void EndClip(void) {
    // The clips beyond the depth were opened last and so close first, before the stack is touched.
    if (clipsPastDepth > 0) {
        clipsPastDepth--;
        return;
    }
    if (clipDepth > 0) clipDepth--;
    if (clipDepth > 0) {
        uiClip = clipStack[clipDepth - 1];
        clipGroup = clipGroups[clipDepth - 1];
        // Scissors do not stack in raylib, so the outer clip has to be set again.
        Scissor(uiClip);
        return;
    }
    uiClipped = false;
    EndScissorMode();
}

void FitTextWith(const char *text, int size, int maxWidth, char *out, int cap, TextWidthFn width) {
    if (cap <= 0) return;
    CopyUtf8(out, text, (size_t)cap);
    size_t len = strlen(out);
    // Equal lengths show that cap cut nothing; the text goes without dots just when it fits in
    // width as well.
    if (len == strlen(text) && width(out, size) <= maxWidth) return;
    // Room for the dots, then characters off the end until the rest and the dots fit.
    len = Utf8Fit(out, cap >= 4 ? (size_t)cap - 4 : 0);
    for (;;) {
        // Four bytes are the dots and their terminator. They overwrite what follows len, so the
        // text before it stays whole for a further cut.
        memcpy(out + len, "...", 4);
        // At length 0 the dots stand alone, even if too wide, which is what ends the loop for a
        // tiny maxWidth.
        if (len == 0 || width(out, size) <= maxWidth) return;
        len = Utf8Fit(out, len - 1);
    }
}

void FitText(const char *text, int size, int maxWidth, char *out, int cap) {
    FitTextWith(text, size, maxWidth, out, cap, MeasureUiText);
}

int DrawFitText(const char *text, int x, int y, int size, int maxWidth, Color color) {
    char shown[FIT_CAP];
    FitText(text, size, maxWidth, shown, (int)sizeof shown);
    DrawUiText(shown, x, y, size, color);
    // The width of what was drawn, dots included, so a caller can place something after it.
    return MeasureUiText(shown, size);
}

float ScrollClamp(float scroll, float content, float view) {
    // Content of 500 in a view of 300 scrolls from 0 to 200; content that fits stays at 0.
    float most = content - view > 0.0f ? content - view : 0.0f;
    return scroll < 0.0f ? 0.0f : scroll > most ? most : scroll;
}

// The wheel comes first, then the list keys, then the control the focus moved to. Steps after the
// wheel may overshoot because the last clamp corrects them: End asks for the full content and
// lands on the last page.
float ScrollBy(float scroll, Rectangle area, float step, float content, float view, bool strictlyInside) {
    scroll = ScrollClamp(scroll - step * UiWheel(area, strictlyInside), content, view);
    if (uiLevel != UI_LIVE) return scroll;
    const Rectangle at = Shifted(area);
    switch (FocusListKeys(at, content > view, UiOver(area))) {
    case KEY_PAGE_UP: scroll -= view; break;
    case KEY_PAGE_DOWN: scroll += view; break;
    case KEY_HOME: scroll = 0.0f; break;
    case KEY_END: scroll = content; break;
    default: break;
    }
    // A control the keys moved to comes into sight, whole where it fits.
    Rectangle r;
    if (FocusMovedInto(at, &r)) {
        const float top = r.y - at.y, bottom = top + r.height;
        // A top of -30 scrolls back by 30. Below the view, the smaller distance wins: a control
        // 120 high at 40 in a view of 100 sticks out by 60 but moves by 40, so its top stays in
        // sight.
        if (top < 0.0f) scroll += top;
        else if (bottom > view) scroll += fminf(bottom - view, top);
    }
    return ScrollClamp(scroll, content, view);
}

void DrawScrollThumb(Rectangle track, float scroll, float content, float minLen) {
    bool across = track.width > track.height;
    float view = across ? track.width : track.height;
    // Also keeps the divisor content - view above zero further down.
    if (content <= view) return;
    // A view of 400 over 1000 gives a thumb of 160; at the last scroll, 600, it starts at 240 and
    // ends at 400.
    float len = view / content * view;
    if (len < minLen) len = minLen;
    // A thumb made longer than its share still ends at the track's end.
    float at = scroll / (content - view) * (view - len);
    Rectangle thumb = across ? Rectangle{track.x + at, track.y, len, track.height}
                             : Rectangle{track.x, track.y + at, track.width, len};
    DrawRectangleRounded(thumb, 0.5f, 4, Q_BORDER2);
}

bool CloseBox(Rectangle r) {
    DrawRectangleRounded(r, 0.3f, 4, UiHover(r) ? C_CLOSE_HOT : C_LIFT);
    DrawXMark(r, 2.0f, C_RED);
    return UiPressed(r);
}

// True just when the close box was pressed. Without contents it draws the veil and the panel and
// takes no press, which suits a panel that is still growing.
bool ModalFrame(Rectangle panel, const ModalLook &look, bool contents) {
    DrawRectangle(0, 0, 900, 600, look.veil);
    if ((int)panel.width > 9 && (int)panel.height > 9) {
        DrawRectangleRounded(panel, look.roundness, 8, look.fill);
        DrawRectangleRoundedLinesEx(panel, look.roundness, 8, 1.5f, look.outline);
        if (look.glow > 0) {
            Rectangle glow = {panel.x - 2, panel.y - 2, panel.width + 4, panel.height + 4};
            DrawRectangleRoundedLinesEx(glow, look.roundness, 8, 1.0f, WithAlpha(C_GOLD, look.glow));
        }
    }
    if (!contents) return false;
    if (look.band.height > 0)
        DrawRectangleRounded(look.band, look.bandRoundness > 0 ? look.bandRoundness : look.roundness, 6, look.bandFill);
    if (look.title) DrawUiText(look.title, look.titleX, look.titleY, look.titleSize, look.titleColor);
    // A width of 0 means no close box; the && then keeps it from being drawn or registered.
    return look.close.width > 0 && CloseBox(look.close);
}

// ---------------------------------------------------------------------------------------------
// Notification toast
// ---------------------------------------------------------------------------------------------

static void Show(const char *text, bool error) {
    // There is no queue: a new message replaces the old one at once and gets the full time.
    CopyUtf8(notifMsg, text, sizeof notifMsg);
    notifTimer = 2.5f;
    notifError = error;
    notifLaidOut = false;
}

void ShowNotif(const char *text) { Show(text, false); }
void ShowError(const char *text) { Show(text, true); }

static void ShowV(bool error, const char *fmt, va_list ap) {
    // Twice the toast's size, so that vsnprintf's cut by bytes falls beyond the one CopyUtf8
    // makes.
    char msg[NOTIF_CAP * 2];
    if (vsnprintf(msg, sizeof msg, fmt, ap) < 0) msg[0] = 0;
    Show(msg, error);
}

void ShowNotifF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ShowV(false, fmt, ap);
    va_end(ap);
}

void ShowErrorF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ShowV(true, fmt, ap);
    va_end(ap);
}

void HideNotif(void) {
    notifMsg[0] = 0;
    notifTimer = 0.0f;
    notifError = false;
}

const char *NotifText(void) { return notifMsg; }
float NotifTimeLeft(void) { return notifTimer; }
bool NotifIsError(void) { return notifError; }

ToastLook NotifLook(float t, int tw, int lines) {
    // Fades over the last 0.4 s: 0.1 s left gives a quarter of the opacity. Below zero it stays at
    // 0.
    float a = t > 0.4f ? 1.0f : fmaxf(t / 0.4f, 0.0f);
    // Slides in over the first 0.3 s: with 2.35 s left p is 0.5, which puts a single line at 558 -
    // 22 = 536.
    float p = t > 2.2f ? fmaxf(0.0f, (2.5f - t) / 0.3f) : 1.0f;
    ToastLook look;
    look.w = tw + 26;
    look.x = 886 - look.w;
    look.h = 34 + TOAST_LINE_STEP * (lines - 1);
    // Extra lines grow the box upwards. At rest one line spans 514 to 548 and two span 496 to 548.
    look.y = (int)(558.0f - 44.0f * p) - TOAST_LINE_STEP * (lines - 1);
    look.boxAlpha = (unsigned char)(165.0f * a);
    look.textAlpha = (unsigned char)(255.0f * a);
    return look;
}

void ToastSplit(const char *msg, TextWidthFn width, ToastLines *out) {
    out->count = 1;
    out->line[1][0] = 0;
    CopyUtf8(out->line[0], msg, sizeof out->line[0]);
    out->width = width(out->line[0], 14);
    if (out->width <= TOAST_LINE_MAX_W) return;
    // The longest start that fits, then back to its last space when there is one.
    size_t len = strlen(out->line[0]);
    // The whole text is known to be too wide, so a character goes before the first test.
    do len = Utf8Fit(out->line[0], len - 1), out->line[0][len] = 0;
    while (len > 0 && width(out->line[0], 14) > TOAST_LINE_MAX_W);
    size_t cut = len;
    const char *space = strrchr(out->line[0], ' ');
    // A space at the very start does not count, as it would leave the first line empty. A single
    // long word is cut where it stops fitting.
    if (space && space > out->line[0]) cut = (size_t)(space - out->line[0]);
    out->line[0][cut] = 0;
    // Read from msg rather than the copy, which has just been cut; the offset is the same in both.
    const char *rest = msg + cut;
    while (*rest == ' ') rest++;
    // The second line takes all that is left and ends in dots if that is too wide, so there is no
    // third.
    FitTextWith(rest, 14, TOAST_LINE_MAX_W, out->line[1], (int)sizeof out->line[1], width);
    out->count = 2;
    int w0 = width(out->line[0], 14), w1 = width(out->line[1], 14);
    out->width = w0 > w1 ? w0 : w1;
}

void DrawNotifToast(void) {
    if (notifTimer <= 0.0f) return;
    // Also the frame after the last one drawn, which shows the toast gone.
    WantNextFrame();
    // Counted down before drawing, so the last draw may see a time below zero; NotifLook then
    // gives it no opacity.
    notifTimer -= ClockFrameDelta();
    // Laid out once per message: measuring it is the costly part.
    if (!notifLaidOut) ToastSplit(notifMsg, MeasureUiText, &notifLines);
    notifLaidOut = true;
    const ToastLines &lines = notifLines;
    ToastLook look = NotifLook(notifTimer, lines.width, lines.count);
    Color box = notifError ? C_RED : Color{40, 170, 80, 255};
    DrawRectangleRounded(Rectangle{(float)look.x, (float)look.y, (float)look.w, (float)look.h}, 0.35f, 6,
                         WithAlpha(box, look.boxAlpha));
    for (int i = 0; i < lines.count; i++)
        DrawUiText(lines.line[i], look.x + 13, look.y + 9 + TOAST_LINE_STEP * i, 14,
                   Color{255, 255, 255, look.textAlpha});
}

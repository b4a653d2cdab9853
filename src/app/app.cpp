// app: start-up, the frame, the chrome (header, sidebar, content panel, footer) and shutdown.
#include "app.h"

#include "actions.h"
#include "app_window.h"
#include "canvas_view.h"
#include "classes.h"
#include "clock.h"
#include "common.h"
#include "copy_merge.h"
#include "device.h"
#include "focus.h"
#include "folder_lock.h"
#include "find_bar.h"
#include "folder_watch.h"
#include "history.h"
#include "import_view.h"
#include "outside.h"
#include "payments.h"
#include "remind_actions.h"
#include "report.h"
#include "rng.h"
#include "screen_table.h"
#include "settings.h"
#include "sheet_actions.h"
#include "storage.h"
#include "tab_achievements.h"

#include "raylib.h"
#include "rlgl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

static const char *const WINDOW_TITLE = "Kestovar \u2014 Character Menu";
constexpr int WINDOW_W = 1440;
constexpr int WINDOW_H = 960;
constexpr int WINDOW_MIN_W = 720;
constexpr int WINDOW_MIN_H = 480;
constexpr Color CANVAS_CLEAR = {10, 10, 20, 255};
constexpr Color WINDOW_CLEAR = {4, 4, 10, 255};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static CharacterSheet sheet;
static KeyModes keys;
// At the canvas's own size the picture is drawn into a 900 x 600 texture and copied into the window,
// as it always was, pixel for pixel; at any other size it is drawn straight onto the window's pixels.
// The bench also stretches the texture into a larger window, as earlier versions did, to compare.
static RenderTexture2D canvas;
static bool stretched = false;
static bool throughCanvas = false; // this frame's picture goes through the texture
// Another window holds the data folder: this one has read nothing and writes nothing until it goes.
static bool waitingForFolder = false;
static double nextLockTry = 0.0;
// Without a folder watch the files are looked at once a second instead.
static bool watching = false;
static double nextFileLook = 0.0;
constexpr double LOCK_TRY_EVERY = 1.0;
constexpr double FILE_LOOK_EVERY = 1.0;

// A level the character rose to shows beside the level for this long.
constexpr double LEVEL_RISE_SECONDS = 3.0, LEVEL_RISE_FADE = 0.5;
static int risenTo = 0;
static double riseEnds = 0.0; // on the frame clock

static const char *const DATA_FOLDERS[] = {"saves", "levels", "quests", "data"};
constexpr int DATA_FOLDER_COUNT = (int)(sizeof DATA_FOLDERS / sizeof DATA_FOLDERS[0]);

// ---------------------------------------------------------------------------------------------
// Canvas and window
// ---------------------------------------------------------------------------------------------

CanvasFit FitCanvas(float sw, float sh) {
    CanvasFit fit;
    fit.s = fmaxf(0.1f, fminf(sw / (float)CANVAS_W, sh / (float)CANVAS_H));
    fit.ox = (sw - (float)CANVAS_W * fit.s) * 0.5f;
    fit.oy = (sh - (float)CANVAS_H * fit.s) * 0.5f;
    return fit;
}

// ---------------------------------------------------------------------------------------------
// The screens, through their rows
// ---------------------------------------------------------------------------------------------

// A row's yes-or-no question; a row without it answers no.
static bool Is(bool (*f)(void)) { return f && f(); }

static const ScreenRow &ShownTab(void) { return SCREENS[activeTab]; }

// The view open over everything, if any.
static const ScreenRow *OpenView(void) {
    for (int i = TAB_COUNT; i < SCREEN_COUNT; i++)
        if (SCREENS[i].isOpen()) return &SCREENS[i];
    return nullptr;
}

// What the screens draw from in this frame.
static ScreenFrame FrameFor(float dt) { return ScreenFrame{CONTENT_X, CONTENT_Y, &sheet, &keys, dt}; }

// A file read again or rewritten by an undo: the screens let go of what they held by index in it, at
// once, before anything draws from it.
static void LetGoOfRewrittenFiles(void) {
    unsigned files = ActionsTakeReloaded();
    if (!files) return;
    for (int i = 0; i < SCREEN_COUNT; i++)
        if (files & SCREENS[i].rereadFiles) SCREENS[i].afterReread(files);
}

// The tab moves by one, wrapping around the sidebar.
static void StepTab(int by) { ShowTab(((activeTab + by) % TAB_COUNT + TAB_COUNT) % TAB_COUNT); }

// ---------------------------------------------------------------------------------------------
// Keyboard step
// ---------------------------------------------------------------------------------------------

// Escape goes to the shown tab's open dialog or page; a tab that holds the keyboard keeps the edit
// keys and the sidebar from acting in this frame, even when this Escape closed its last dialog.
static bool RouteEscape(bool escape) {
    const ScreenRow &tab = ShownTab();
    bool held = Is(tab.holdsKeys);
    if (escape && tab.escape) tab.escape();
    return held;
}

static KeyInput ReadKeys(void) {
    KeyInput in;
    // O and P typed into a text field are letters.
    in.oPressed = IsKeyPressed(KEY_O) && !UiTextFocused();
    in.pPressed = IsKeyPressed(KEY_P) && !UiTextFocused();
    // Arrows that moved the focus within a list move nothing else; Left and Right move a text field's caret.
    const bool field = UiTextFocused();
    in.upPressed = UiKeyPressed(KEY_UP);
    in.downPressed = UiKeyPressed(KEY_DOWN);
    in.leftPressed = UiKeyPressed(KEY_LEFT) && !field;
    in.rightPressed = UiKeyPressed(KEY_RIGHT) && !field;
    in.leftDown = IsKeyDown(KEY_LEFT) && !field;
    in.rightDown = IsKeyDown(KEY_RIGHT) && !field;
    in.shift = UiShiftDown();
    in.ctrl = UiCtrlDown();
    return in;
}

// An open view holds the keyboard: Escape closes the innermost thing it has open, and it takes its own
// keys. With none open, a view's letter opens it, when no dialog is open and no text field took the
// last frame's keys (the letter was typed then).
static bool ViewKeys(const ScreenFrame &f) {
    if (const ScreenRow *view = OpenView()) {
        if (UiKeyPressed(KEY_ESCAPE)) view->escape();
        else if (view->ownKeys) view->ownKeys();
        return true;
    }
    if (UiTextFocused() || Is(ShownTab().dialogOpen)) return false;
    for (int i = TAB_COUNT; i < SCREEN_COUNT; i++) {
        const bool byKey = SCREENS[i].key && IsKeyPressed(SCREENS[i].key);
        if (!byKey && !(SCREENS[i].typed && UiTyped(SCREENS[i].typed))) continue;
        SCREENS[i].show(&f);
        return true;
    }
    return false;
}

// Ctrl+Z undoes this run's last change, Ctrl+Shift+Z and Ctrl+Y do it again, on every page, under
// the views and under every dialog that takes no text; the toast says what was undone, on whichever
// tab it was. In a form they only say why they wait.
static void UndoKeys(const ScreenFrame &f) {
    if (!UiCtrlDown()) return;
    bool shift = UiShiftDown();
    bool undo = IsKeyPressed(KEY_Z) && !shift, redo = (IsKeyPressed(KEY_Z) && shift) || IsKeyPressed(KEY_Y);
    if (!undo && !redo) return;
    // In a text field they are the field's own (text_field says when it has nothing to undo).
    if (UiTextFocused()) return;
    // Under a view, only the view's own form counts: the tab beneath keeps what it holds.
    const ScreenRow *view = OpenView();
    const ScreenRow &top = view ? *view : ShownTab();
    if (Is(top.formOpen)) {
        ShowOutcome(ActionRefused(top.undoWaits));
        return;
    }
    ShowOutcome(undo ? ActUndo() : ActRedo());
    LetGoOfRewrittenFiles();
    // A view that shows what changed shows the undo at once.
    view = OpenView();
    if (view && view->afterUndo) view->afterUndo(&f);
}

// Returns whether the sidebar takes clicks in this frame.
static bool KeyboardStep(const ScreenFrame &f) {
    // The focus first: Tab, a confirmation's answer, and the arrows in a list while no edit mode has them.
    FocusKeys(!keys.playerEdit && !keys.tabEdit, UiTextFocused());
    UndoKeys(f);
    if (FindKeys()) return false;
    if (ViewKeys(f)) return false;
    if (RouteEscape(UiKeyPressed(KEY_ESCAPE))) return false;
    KeyInput in = ReadKeys();
    SheetStep step = ActSheetKeys(&keys, &in, f.dt, ShownTab().edits);
    ShowOutcome(step.outcome);
    if (step.keys.tabUp) StepTab(-1);
    if (step.keys.tabDown) StepTab(1);
    return step.keys.clicksAllowed;
}

// ---------------------------------------------------------------------------------------------
// Chrome
// ---------------------------------------------------------------------------------------------

// The character's name and handle, each fitted to the room left of the level.
constexpr int NAME_ROOM = 168;
static void DrawCharacterName(void) { DrawFitText(settings.name, 22, 14, 28, NAME_ROOM, C_GOLD_L); }

// "Level 12!" beside the level badge, for a few seconds after a payment raised it, fading at the end.
static void DrawLevelRise(int x) {
    if (int level = PaymentsTakeRise()) risenTo = level, riseEnds = ClockFrameTime() + LEVEL_RISE_SECONDS;
    const double left = riseEnds - ClockFrameTime();
    if (left <= 0.0) return;
    WantNextFrame();
    const unsigned char a = left >= LEVEL_RISE_FADE ? 255 : (unsigned char)(255.0 * left / LEVEL_RISE_FADE);
    char text[24];
    snprintf(text, sizeof text, "Level %d!", risenTo);
    ClsBadge(x, 17, text, WithAlpha(C_GOLD_D, a), WithAlpha(C_GOLD_L, a));
}

static void DrawHeader(void) {
    CanvasFillOpaque(Rect(0, 0, 900, 108), C_HEADER);
    DrawLine(0, 108, 900, 108, C_BORDER);
    DrawRectangle(0, 0, 4, 108, C_GOLD);
    DrawCharacterName();
    // The handle in its quotes: a long one is cut inside them.
    char fitted[FIT_CAP], handle[FIT_CAP + 2];
    FitText(settings.handle, 14, NAME_ROOM - 2 * MeasureUiText("\"", 14), fitted, (int)sizeof fitted);
    snprintf(handle, sizeof handle, "\"%s\"", fitted);
    DrawUiText(handle, 22, 46, 14, C_MUTED);

    char buf[32];
    bool lvlHi = keys.playerEdit && keys.playerField == FIELD_LEVEL;
    snprintf(buf, sizeof buf, "LEVEL  %d", sheet.level);
    Badge(200, 18, buf, lvlHi ? C_GOLD_D : C_VIOLET, lvlHi ? C_GOLD_L : C_TEXT);
    DrawLevelRise(200 + MeasureUiText(buf, 12) + 16 + 12);

    int need = LevelRequirement(&sheet, sheet.level);
    if (need < 0) need = 0;
    snprintf(buf, sizeof buf, "XP  %d / %d", sheet.xp, need);
    DrawUiText(buf, 200, 46, 14, (keys.playerEdit && keys.playerField == FIELD_XP) ? C_GOLD_L : C_TEXT);
    float frac = need > 0 ? (float)sheet.xp / (float)need : 0.0f;
    ProgBar(Rectangle{200, 68, 340, 8}, frac, C_GOLD);

    bool cpHi = keys.playerEdit && keys.playerField == FIELD_CP;
    snprintf(buf, sizeof buf, "CP  %d", sheet.cp);
    Badge(580, 18, buf, cpHi ? C_GOLD_D : C_VIOLET, cpHi ? C_GOLD_L : C_TEXT);
}

// The views' buttons, in their rows' order: two down the header's right, then one under the
// character's name (which it lets the player change).
static constexpr Rectangle HEADER_BUTTONS[] = {{770, 18, 110, 28}, {770, 54, 110, 28}, {22, 72, 100, 26}};
constexpr int HEADER_BUTTON_COUNT = (int)(sizeof HEADER_BUTTONS / sizeof HEADER_BUTTONS[0]);

// The views' buttons: under any open dialog or view they neither light up nor act. Returns the view
// open after them.
static const ScreenRow *DrawHeaderButtons(const ScreenFrame &f, const ScreenRow *view) {
    UiLevel was = UiSetLevel(view || Is(ShownTab().dialogOpen) ? UI_DISABLED : UI_LIVE);
    // Rows without a button (a view opened otherwise) take no place.
    int slot = 0;
    for (int i = TAB_COUNT; i < SCREEN_COUNT && slot < HEADER_BUTTON_COUNT; i++) {
        if (!SCREENS[i].headerButton) continue;
        const Rectangle r = HEADER_BUTTONS[slot++];
        if (!SCREENS[i].headerButton(r)) continue;
        SCREENS[i].show(&f);
        UiSwallowPress();
        view = &SCREENS[i];
    }
    UiSetLevel(was);
    return view;
}

static void DrawSidebar(void) {
    CanvasFillOpaque(Rect(0, 110, 192, 490), C_PANEL);
    DrawLine(192, 110, 192, 600, C_BORDER);
    bool editing = keys.playerEdit || keys.tabEdit;
    for (int i = 0; i < TAB_COUNT; i++) {
        int top = 118 + 46 * i;
        Rectangle row = {0, (float)top, 192, 38};
        int ly = 128 + 46 * i;
        if (i == activeTab) {
            DrawRectangleRec(row, C_VIOLET);
            DrawRectangle(0, top, 4, 38, C_GOLD);
            if (editing) DrawRectangle(188, top, 4, 38, C_GOLD);
            DrawUiText(SCREENS[i].name, 18, ly, 18, C_GOLD_L);
            if (keys.tabEdit) Badge(26 + MeasureUiText(SCREENS[i].name, 18), ly - 1, "EDIT", C_GOLD_D, C_GOLD_L);
            (void)UiPressed(row); // a control too: the focus a click or Enter gave it stays on it
            continue;
        }
        DrawRectangleRec(row, UiHover(row) ? C_LIFT : C_PANEL);
        DrawUiText(SCREENS[i].name, 18, ly, 18, C_TEXT);
        if (UiPressed(row)) ShowTab(i);
    }
}

static void DrawContentPanel(void) {
    CanvasFillOpaque(Rect(193, 109, 707, 463), C_PANEL);
    DrawLine(193, 109, 193, 572, C_BORDER);
    DrawLine(193, 572, 900, 572, C_BORDER);
}

static void DrawFooter(void) {
    CanvasFillOpaque(Rect(0, 572, 900, 28), C_HEADER);
    DrawLine(0, 572, 900, 572, C_BORDER);
    const char *hint = keys.playerEdit ? "[ p ] TAB EDIT   |   [ O ] EXIT PLAYER EDIT   |   [ F11 ] FULLSCREEN"
                       : keys.tabEdit  ? "[ P ] EXIT TAB EDIT   |   [ O ] PLAYER EDIT   |   [ F11 ] FULLSCREEN"
                                       : "[ P ] TAB EDIT   |   [ O ] PLAYER EDIT   |   [ F11 ] FULLSCREEN";
    DrawUiText(hint, 14, 578, 13, C_MUTED);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void AppOpenWindow(void) {
    // No multisampling: it never touched the picture while that was a texture copied into the window,
    // and drawn at the window's resolution it would triple a software GL's frame for rounder corners.
    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    WindowOpenAsLeft(WindowLook{WINDOW_W, WINDOW_H, WINDOW_MIN_W, WINDOW_MIN_H, WINDOW_TITLE});
    ClockStart(); // beside raylib's timer, which InitWindow started
    SetExitKey(KEY_NULL);
    SetTargetFPS(APP_FPS);
}

void AppCloseWindow(void) {
    WindowKeepPlace();
    CloseWindow();
}

void AppDrawStretched(bool on) { stretched = on; }

// One toast at start-up for what the user must know about their files, the gravest first; the last
// is what merging the sync tools' conflict copies brought in.
static void ReportFiles(const ActionOutcome &merged) {
    const char *path;
    if ((path = StorageFirstUnreadable())) {
        ShowErrorF("ERROR: Could not read %s; it will not be changed.", path);
    } else if (!FolderExists("saves")) {
        ShowError("No saves folder here: changes will not be kept.");
    } else if ((path = StorageFirstDropped())) {
        const char *backup = StorageBackupName(path);
        const char *slash = backup ? strrchr(backup, '/') : nullptr;
        const char *name = slash ? slash + 1 : backup ? backup : "a backup";
        int more = StorageCountDropped() - 1;
        char what[256] = "";
        if (const char *w = StorageDroppedWhat(path)) snprintf(what, sizeof what, " (%s)", w);
        if (more > 0)
            ShowErrorF(
                "Some of %s%s and %d more file%s could not be read; the originals are kept beside them (%s, ...).",
                path, what, more, more > 1 ? "s" : "", name);
        else ShowErrorF("Some of %s could not be read%s; the original is kept as %s.", path, what, name);
    } else {
        ShowOutcome(merged);
    }
}

void AppResetScreens(void) {
    KeyModesReset(&keys);
    FocusReset();
    activeTab = TAB_STATS;
    HideNotif();
    (void)PaymentsTakeRise();
    riseEnds = 0.0;
    FindReset();
    for (int i = 0; i < SCREEN_COUNT; i++)
        if (SCREENS[i].reset) SCREENS[i].reset();
}

// Every file read, in start-up order, and the screens in their start state.
static void LoadFolder(void) {
    // The machine's id is made at its first start, so its log's name stands from then on.
    (void)DeviceId();
    ActionsLoadFolder(&sheet);
    RemindersReset();
    AppResetScreens();
    CopyMergeReset();
    ReportFiles(ActMergeCopies());
    watching = FolderWatchStart(DATA_FOLDERS, DATA_FOLDER_COUNT);
    nextFileLook = ClockNow() + FILE_LOOK_EVERY;
}

void AppStart(void) {
    UiTextStart();
    RandomSeed((unsigned)ClockWall());
    canvas = LoadRenderTexture(CANVAS_W, CANVAS_H);
    SetTextureFilter(canvas.texture, TEXTURE_FILTER_BILINEAR);
    waitingForFolder = FolderLockTake() == LOCK_BUSY;
    if (waitingForFolder) {
        // Only the character's name is read: the header shows whose folder waits.
        StorageForget();
        SettingsLoad();
        StorageForget();
        CharacterSheetDefaults(&sheet);
        AppResetScreens();
        nextLockTry = ClockNow() + LOCK_TRY_EVERY;
        char here[1024];
        fprintf(stderr,
                "kestovar: %s is open in another Kestovar window; this one writes nothing and opens the folder "
                "once that window closes\n",
                getcwd(here, sizeof here) ? here : "the data folder");
        return;
    }
    LoadFolder();
}

// A file dropped onto the window opens the preview of its import, over everything, unless a dialog,
// a form or a text field is open that it would cover: then it says so. One file at a time; none while
// another window holds the folder. A path comes as the window system gave it (the prefix of a file://
// URI, from a raylib that keeps it, goes).
void AppFilesDropped(const char *const *paths, int count) {
    if (waitingForFolder || count <= 0) return;
    const char *path = paths[0];
    if (strncmp(path, "file://", 7) == 0) path = strchr(path + 7, '/') ? strchr(path + 7, '/') : "";
    if (path[0] != '/') return;
    const ScreenRow *view = OpenView();
    if (count > 1) {
        ShowOutcome(ActionRefused("Drop one file at a time to import it."));
    } else if (UiTextFocused() || Is(ShownTab().dialogOpen) || (view && Is(view->formOpen))) {
        ShowOutcome(ActionRefused("Close what is open, then drop the file again to import it."));
    } else {
        if (view && view->reset) view->reset();
        ImportViewOpenFile(path);
    }
}

// Taken before anything else in the frame, so that the files changed outside are read again after
// it, and the preview worked out again with them.
static void TakeDroppedFiles(void) {
    if (!IsFileDropped()) return;
    FilePathList dropped = LoadDroppedFiles();
    AppFilesDropped(dropped.paths, (int)dropped.count);
    UnloadDroppedFiles(dropped);
}

// Files others changed are read again before this frame's keys and clicks act on them; the screens
// let go of what they held by index in a file read again.
static void NoticeOutsideChanges(void) {
    bool look = FolderWatchDrain();
    if (!watching && ClockNow() >= nextFileLook) {
        look = true;
        nextFileLook = ClockNow() + FILE_LOOK_EVERY;
    }
    if (look) {
        // A sync tool's new file is read again first; a conflict copy it left is merged into that.
        ActionOutcome reread = ActionsNoticeOutside(), merged = ActMergeCopies();
        ShowOutcome(reread);
        ShowOutcome(merged);
    }
    LetGoOfRewrittenFiles();
    if (!watching) WantFrameAt(nextFileLook);
}

// The desktop's reminders: its answers marked as a click in the Routines view marks a day, and the
// window woken at the next reminder time, also while it sleeps.
static void RemindStep(void) {
    ShowOutcome(RemindersStep());
    double in = RemindersNextIn();
    if (in >= 0.0) WantFrameAt(ClockNow() + in + 0.05);
}

// While another window holds the folder: the lock is asked for once a second, and once it is free the
// folder is read and this window becomes the one that writes. True while still waiting.
static bool StillWaitingForFolder(void) {
    if (!waitingForFolder) return false;
    if (ClockNow() >= nextLockTry) {
        nextLockTry = ClockNow() + LOCK_TRY_EVERY;
        if (FolderLockTake() == LOCK_HELD) {
            waitingForFolder = false;
            LoadFolder();
            return false;
        }
    }
    WantFrameAt(nextLockTry);
    return true;
}

static void DrawWaitingForFolder(void) {
    DrawRectangle(0, 0, 900, 108, C_HEADER);
    DrawLine(0, 108, 900, 108, C_BORDER);
    DrawRectangle(0, 0, 4, 108, C_GOLD);
    DrawCharacterName();
    Panel(Rect(150, 190, 600, 200), C_PANEL, C_BORDER);
    DrawUiText("This folder is open in another Kestovar window", 176, 216, 20, C_GOLD_L);
    const char *lines[] = {"Two windows on one folder would write over each other's changes,",
                           "so this one shows and writes nothing while the other one is open.",
                           "It opens the folder by itself as soon as that window closes."};
    for (int i = 0; i < 3; i++) DrawUiText(lines[i], 176, 262 + 24 * i, 14, C_TEXT);
    char here[1024], shown[FIT_CAP];
    FitText(getcwd(here, sizeof here) ? here : "", 14, 548, shown, (int)sizeof shown);
    DrawUiText(shown, 176, 352, 14, C_MUTED);
}

// Larger than the canvas, the frame is drawn straight onto the window's pixels, the canvas laid over
// them: every shape and glyph is rasterised at the window's own resolution.
static void BeginCanvas(CanvasFit fit) {
    throughCanvas = stretched || fit.s == 1.0f;
    if (throughCanvas) {
        BeginTextureMode(canvas);
        ClearBackground(CANVAS_CLEAR);
        return;
    }
    BeginDrawing();
    ClearBackground(CANVAS_CLEAR);
    CanvasViewBegin(fit.s, (int)fit.ox, (int)fit.oy, GetRenderWidth(), GetRenderHeight());
}

// The letterbox bars go over whatever was drawn past the canvas's edges.
static void DrawBars(CanvasFit fit) {
    const float w = (float)GetRenderWidth(), h = (float)GetRenderHeight();
    const float x0 = (float)(int)fit.ox, y0 = (float)(int)fit.oy;
    const float x1 = x0 + (float)CANVAS_W * fit.s, y1 = y0 + (float)CANVAS_H * fit.s;
    if (x0 > 0) DrawRectangleRec(Rectangle{0, 0, x0, h}, WINDOW_CLEAR);
    if (x1 < w) DrawRectangleRec(Rectangle{x1, 0, w - x1, h}, WINDOW_CLEAR);
    if (y0 > 0) DrawRectangleRec(Rectangle{0, 0, w, y0}, WINDOW_CLEAR);
    if (y1 < h) DrawRectangleRec(Rectangle{0, y1, w, h - y1}, WINDOW_CLEAR);
}

// The canvas texture, scaled and centred, into the window.
static void PresentCanvas(CanvasFit fit) {
    BeginDrawing();
    ClearBackground(WINDOW_CLEAR);
    // The canvas is an opaque picture: translucent shapes have already been blended into it, but they
    // also lowered its alpha, which would let the window's clear colour darken them a second time.
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    DrawTexturePro(canvas.texture, Rectangle{0, 0, (float)CANVAS_W, -(float)CANVAS_H},
                   Rectangle{fit.ox, fit.oy, (float)CANVAS_W * fit.s, (float)CANVAS_H * fit.s}, Vector2{0, 0}, 0.0f,
                   WHITE);
    EndBlendMode();
    EndDrawing();
}

static void EndCanvas(CanvasFit fit) {
    if (throughCanvas) {
        EndTextureMode();
        PresentCanvas(fit);
        return;
    }
    CanvasViewEnd();
    DrawBars(fit);
    EndDrawing();
}

// The canvas fitted into the window's pixels (its framebuffer's, which on some systems has more
// pixels than the window has units), and the mouse mapped back into canvas units.
static CanvasFit FitIntoWindow(void) {
    const int sw = GetScreenWidth() > 0 ? GetScreenWidth() : 1, sh = GetScreenHeight() > 0 ? GetScreenHeight() : 1;
    CanvasFit fit = FitCanvas((float)GetRenderWidth(), (float)GetRenderHeight());
    const float rx = (float)GetRenderWidth() / (float)sw, ry = (float)GetRenderHeight() / (float)sh;
    SetMouseOffset(-(int)((float)(int)fit.ox / rx), -(int)((float)(int)fit.oy / ry));
    SetMouseScale(rx / fit.s, ry / fit.s);
    return fit;
}

void AppFrame(float dt) {
    ClockFrame(dt);
    UiBeginFrame();
    ResetWantedFrame();
    WindowFullscreenKey();
    CanvasFit fit = FitIntoWindow();
    TakeDroppedFiles();
    if (StillWaitingForFolder()) {
        BeginCanvas(fit);
        DrawWaitingForFolder();
        EndCanvas(fit);
        return;
    }
    NoticeOutsideChanges();
    RemindStep();
    RecomputeStats(&sheet);
    UpdateTotalXP(sheet.level, sheet.xp, sheet.levelTable);
    const ScreenFrame f = FrameFor(dt);
    bool clicksAllowed = KeyboardStep(f);
    ActionsTick();
    // The frame after a held key's two seconds writes its line, also while the window sleeps.
    double due = ActionsLineDueIn();
    if (due >= 0.0) WantFrameAt(ClockNow() + due + 0.01);
    // An open view that changes by itself (the Routines view's day turns at midnight) gets the frame
    // just after, also while the window sleeps.
    const ScreenRow *view = OpenView();
    double in = view && view->nextChangeIn ? view->nextChangeIn() : -1.0;
    if (in >= 0.0) WantFrameAt(ClockNow() + in + 0.5);

    BeginCanvas(fit);
    DrawHeader();
    view = DrawHeaderButtons(f, view);
    // Where the sidebar takes no click (player edit, a dialog or a page that holds the keyboard, a
    // view over everything) it does not light up either: hover shows only what a click would do.
    // (Nothing drawn from here to the view opens or closes one.)
    UiSetLevel(view || !clicksAllowed ? UI_DISABLED : UI_LIVE);
    DrawSidebar();
    UiSetLevel(UI_LIVE);
    DrawContentPanel();
    // The page of the tab shown (a click on the sidebar shows the new one at once), which its dialog
    // or a view covers; then its dialogs over the footer, and an open view over everything.
    const ScreenRow &tab = ShownTab();
    UiSetLevel(view || Is(tab.dialogOpen) ? UI_DISABLED : UI_LIVE);
    tab.draw(&f);
    KeyModesChoose(&keys, tab.edits, TakeSheetRowPressed());
    UiSetLevel(UI_LIVE);
    DrawFooter();
    if (tab.drawDialogs) tab.drawDialogs(&f);
    if (view) view->draw(&f);
    DrawFocusRing();
    // A failed save's own message goes first; the log's waits until it has been read.
    if (ActionsHistoryUntold() && !(NotifIsError() && NotifTimeLeft() > 0)) {
        ActionsHistoryTold();
        ShowErrorF("ERROR: Could not write %s!", HistoryOwnPath());
    }
    ShowEarnedAchievements(&sheet);
    DrawNotifToast();
    EndCanvas(fit);
}

void AppExitSaves(void) {
    if (!waitingForFolder) ActionsExitSave();
}

void AppStop(void) {
    AppExitSaves();
    UiTextStop();
    UnloadRenderTexture(canvas);
}

// Held keys repeat and held buttons press widgets frame by frame: while any is down, every frame counts.
static bool AnyInputHeld(void) {
    for (int k = 1; k <= KEY_KB_MENU; k++)
        if (IsKeyDown(k)) return true;
    for (int b = MOUSE_BUTTON_LEFT; b <= MOUSE_BUTTON_BACK; b++)
        if (IsMouseButtonDown(b)) return true;
    return false;
}

double AppNextChange(void) { return AnyInputHeld() ? 0.0 : WantedFrame(); }

bool AppInputChanged(void) {
    for (int k = 1; k <= KEY_KB_MENU; k++)
        if (IsKeyPressed(k) || IsKeyReleased(k)) return true;
    for (int b = MOUSE_BUTTON_LEFT; b <= MOUSE_BUTTON_BACK; b++)
        if (IsMouseButtonPressed(b) || IsMouseButtonReleased(b)) return true;
    Vector2 move = GetMouseDelta(), wheel = GetMouseWheelMoveV();
    return move.x != 0.0f || move.y != 0.0f || wheel.x != 0.0f || wheel.y != 0.0f || IsWindowResized() ||
           IsFileDropped();
}

CharacterSheet *AppSheet(void) { return &sheet; }
KeyModes *AppKeys(void) { return &keys; }

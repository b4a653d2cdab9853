// app: start-up, the frame, the chrome (header, sidebar, content panel, footer) and shutdown.
#include "app.h"

#include "actions.h"
#include "chains.h"
#include "classes.h"
#include "common.h"
#include "folder_lock.h"
#include "folder_watch.h"
#include "guild_register.h"
#include "history.h"
#include "history_view.h"
#include "routines_view.h"
#include "quest_journal.h"
#include "outside.h"
#include "report.h"
#include "rng.h"
#include "routines.h"
#include "sheet_actions.h"
#include "storage.h"
#include "tab_attributes.h"
#include "tab_classes.h"
#include "tab_comingsoon.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"
#include "tab_register.h"
#include "tab_skills.h"
#include "tab_stats.h"

#include "raylib.h"
#include "rlgl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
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
static RenderTexture2D canvas;
static int rememberedW = WINDOW_W;
static int rememberedH = WINDOW_H;
// Another window holds the data folder: this one has read nothing and writes nothing until it goes.
static bool waitingForFolder = false;
static double nextLockTry = 0.0;
// Without a folder watch the files are looked at once a second instead.
static bool watching = false;
static double nextFileLook = 0.0;
constexpr double LOCK_TRY_EVERY = 1.0;
constexpr double FILE_LOOK_EVERY = 1.0;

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

static void HandleFullscreenKey(void) {
    if (!IsKeyPressed(KEY_F11)) return;
    if (IsWindowFullscreen()) {
        ToggleFullscreen();
        SetWindowSize(rememberedW, rememberedH);
    } else {
        rememberedW = GetScreenWidth();
        rememberedH = GetScreenHeight();
        int m = GetCurrentMonitor();
        SetWindowSize(GetMonitorWidth(m), GetMonitorHeight(m));
        ToggleFullscreen();
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard step
// ---------------------------------------------------------------------------------------------

// Quest modals never stay open behind another tab.
static void CloseQuestModals(void) {
    quest_create = false;
    quest_view = -1;
}

// Escape goes to the active tab's open modal or page; a tab that holds the keyboard keeps the edit
// keys and the sidebar from acting in this frame, even when this Escape closed its last modal.
static bool RouteEscape(int tab, bool escape) {
    bool held = false;
    switch (tab) {
    case TAB_CLASSES:
        held = showModal;
        if (escape && showModal) CancelClassModal();
        break;
    case TAB_QUESTS:
        held = quest_create || quest_view >= 0 || ChainModalOpen();
        if (!escape) break;
        // Escape in the target picker closes the picker only: the build stays.
        if (quest_create && !(quest_tab == SUBTAB_QUESTS && QuestBuilderClosePicker())) quest_create = false;
        else if (quest_view >= 0) quest_view = -1;
        else if (ChainModalOpen()) ChainHandleEscape();
        break;
    case TAB_GUILD:
        held = guild_view != GUILD_MENU;
        if (!escape) break;
        if (guild_req_modal >= 0) guild_req_modal = -1;
        else if (guild_view != GUILD_MENU) GuildHandleEscape();
        break;
    default: break;
    }
    return held;
}

static KeyInput ReadKeys(void) {
    KeyInput in;
    // O and P typed into a text field are letters.
    in.oPressed = IsKeyPressed(KEY_O) && !UiTextFocused();
    in.pPressed = IsKeyPressed(KEY_P) && !UiTextFocused();
    in.upPressed = IsKeyPressed(KEY_UP);
    in.downPressed = IsKeyPressed(KEY_DOWN);
    in.leftPressed = IsKeyPressed(KEY_LEFT);
    in.rightPressed = IsKeyPressed(KEY_RIGHT);
    in.leftDown = IsKeyDown(KEY_LEFT);
    in.rightDown = IsKeyDown(KEY_RIGHT);
    in.shift = UiShiftDown();
    in.ctrl = UiCtrlDown();
    return in;
}

static bool ActiveTabModalOpen(void);

// The view reads the log: a held key's line still waiting for its run to end is written first.
static void OpenHistory(void) {
    ActionsFlushHistory();
    HistoryViewOpen(sheet.level);
}

// The History and the Routines views hold the keyboard while open: Escape closes the innermost thing
// (the Routines form's text box, the form, a deletion's question, the view), R closes the Routines
// view again. H and R open them when no modal is open and no text field took the last frame's keys
// (the letter was typed then).
static bool ViewKeys(void) {
    if (HistoryViewIsOpen()) {
        if (IsKeyPressed(KEY_ESCAPE)) HistoryViewClose();
        return true;
    }
    if (RoutinesViewIsOpen()) {
        if (IsKeyPressed(KEY_ESCAPE)) RoutinesViewEscape();
        else if (IsKeyPressed(KEY_R) && !UiTextFocused() && !RoutinesFormOpen()) RoutinesViewClose();
        return true;
    }
    if (UiTextFocused() || ActiveTabModalOpen()) return false;
    if (IsKeyPressed(KEY_H)) OpenHistory();
    else if (IsKeyPressed(KEY_R)) RoutinesViewOpen();
    else return false;
    return true;
}

static bool AViewIsOpen(void) { return HistoryViewIsOpen() || RoutinesViewIsOpen(); }

// A file read again or rewritten by an undo: the screens let go of what they held by index in it, at
// once, before anything draws from it.
static void LetGoOfRewrittenFiles(void) {
    unsigned files = ActionsTakeReloaded();
    if (files & FileBit(TF_QUESTS)) QuestTabOnReload();
    if (files & FileBit(TF_CHAINS)) ChainPageOnReload();
    if (files & FileBit(TF_CLASSES)) ClassTabOnReload();
    if (files & FileBit(TF_GUILDS)) GuildScreenOnReload();
    if (files & FileBit(TF_ROUTINES)) RoutinesViewOnReload();
}

// A form the user is filling in (a new class, quest, chain, step or guild): it may name what an undo
// would take away, so undo waits until it is closed.
static bool ActiveTabFormOpen(void) {
    switch (keys.activeTab) {
    case TAB_CLASSES: return showModal;
    case TAB_QUESTS: return quest_create || ChainModalOpen();
    case TAB_GUILD: return guild_view == GUILD_CREATE;
    default: return false;
    }
}

// Ctrl+Z undoes this run's last change, Ctrl+Shift+Z and Ctrl+Y do it again, on every page, under
// the History view and under every dialog that takes no text; the toast says what was undone, on
// whichever tab it was. In a text field or a form they only say why they wait.
static void UndoKeys(void) {
    if (!UiCtrlDown()) return;
    bool shift = UiShiftDown();
    bool undo = IsKeyPressed(KEY_Z) && !shift, redo = (IsKeyPressed(KEY_Z) && shift) || IsKeyPressed(KEY_Y);
    if (!undo && !redo) return;
    if (UiTextFocused()) {
        ShowOutcome(ActionRefused("Click outside the text box to undo or redo."));
        return;
    }
    // Under a view, only the view's own form counts: the tab beneath keeps what it holds.
    bool form = RoutinesViewIsOpen() ? RoutinesFormOpen() : !HistoryViewIsOpen() && ActiveTabFormOpen();
    if (form) {
        ShowOutcome(ActionRefused("Close this form to undo or redo."));
        return;
    }
    ShowOutcome(undo ? ActUndo() : ActRedo());
    LetGoOfRewrittenFiles();
    if (HistoryViewIsOpen()) OpenHistory(); // its list and chart show the undo at once
}

// Returns whether the sidebar takes clicks in this frame.
static bool KeyboardStep(float dt) {
    UndoKeys();
    if (ViewKeys()) return false;
    if (RouteEscape(keys.activeTab, IsKeyPressed(KEY_ESCAPE))) return false;
    KeyInput in = ReadKeys();
    SheetStep step = ActSheetKeys(&keys, &in, dt);
    ShowOutcome(step.outcome);
    if (step.keys.closeQuestModals) CloseQuestModals();
    return step.keys.clicksAllowed;
}

// ---------------------------------------------------------------------------------------------
// Chrome
// ---------------------------------------------------------------------------------------------

static void DrawHeader(void) {
    DrawRectangle(0, 0, 900, 108, C_HEADER);
    DrawLine(0, 108, 900, 108, C_BORDER);
    DrawRectangle(0, 0, 4, 108, C_GOLD);
    DrawUiText("ORSIND", 22, 14, 28, C_GOLD_L);
    DrawUiText("\"N_Hale\"", 22, 46, 14, C_MUTED);

    char buf[32];
    bool lvlHi = keys.playerEdit && keys.playerField == FIELD_LEVEL;
    snprintf(buf, sizeof buf, "LEVEL  %d", sheet.level);
    Badge(200, 18, buf, lvlHi ? C_GOLD_D : C_VIOLET, lvlHi ? C_GOLD_L : C_TEXT);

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

// The header's History and Routines buttons: under any open modal or view they neither light up nor
// act.
static void DrawHeaderButtons(void) {
    UiLevel was = UiSetLevel(AViewIsOpen() || ActiveTabModalOpen() ? UI_DISABLED : UI_LIVE);
    if (DrawHistoryButton(Rect(770, 18, 110, 28))) {
        OpenHistory();
        UiSwallowPress();
    }
    if (DrawRoutinesButton(Rect(770, 54, 110, 28))) {
        RoutinesViewOpen();
        UiSwallowPress();
    }
    UiSetLevel(was);
}

static void DrawSidebar(void) {
    DrawRectangle(0, 110, 192, 490, C_PANEL);
    DrawLine(192, 110, 192, 600, C_BORDER);
    bool editing = keys.playerEdit || keys.tabEdit;
    for (int i = 0; i < TAB_COUNT; i++) {
        int top = 118 + 46 * i;
        Rectangle row = {0, (float)top, 192, 38};
        int ly = 128 + 46 * i;
        if (i == keys.activeTab) {
            DrawRectangleRec(row, C_VIOLET);
            DrawRectangle(0, top, 4, 38, C_GOLD);
            if (editing) DrawRectangle(188, top, 4, 38, C_GOLD);
            DrawUiText(tab_names[i], 18, ly, 18, C_GOLD_L);
            if (keys.tabEdit) Badge(26 + MeasureUiText(tab_names[i], 18), ly - 1, "EDIT", C_GOLD_D, C_GOLD_L);
            continue;
        }
        DrawRectangleRec(row, UiHover(row) ? C_LIFT : C_PANEL);
        DrawUiText(tab_names[i], 18, ly, 18, C_TEXT);
        if (UiPressed(row)) {
            keys.activeTab = i;
            if (i != TAB_QUESTS) CloseQuestModals();
        }
    }
}

static void DrawContentPanel(void) {
    DrawRectangle(193, 109, 707, 463, C_PANEL);
    DrawLine(193, 109, 193, 572, C_BORDER);
    DrawLine(193, 572, 900, 572, C_BORDER);
}

static void DrawFooter(void) {
    DrawRectangle(0, 572, 900, 28, C_HEADER);
    DrawLine(0, 572, 900, 572, C_BORDER);
    const char *hint = keys.playerEdit ? "[ p ] TAB EDIT   |   [ O ] EXIT PLAYER EDIT   |   [ F11 ] FULLSCREEN"
                       : keys.tabEdit  ? "[ P ] EXIT TAB EDIT   |   [ O ] PLAYER EDIT   |   [ F11 ] FULLSCREEN"
                                       : "[ P ] TAB EDIT   |   [ O ] PLAYER EDIT   |   [ F11 ] FULLSCREEN";
    DrawUiText(hint, 14, 578, 13, C_MUTED);
}

// ---------------------------------------------------------------------------------------------
// Tab dispatch
// ---------------------------------------------------------------------------------------------

static void DrawActiveTab(float dt) {
    const int x = CONTENT_X, y = CONTENT_Y;
    switch (keys.activeTab) {
    case TAB_STATS: DrawTabStats(x, y, sheet.stats, sheet.gearStats, keys.statSel, keys.tabEdit); break;
    case TAB_ATTRIBUTES: DrawTabAttributes(x, y, sheet.attributes, keys.attrSel, keys.tabEdit); break;
    case TAB_SKILLS: DrawTabSkills(x, y, sheet.skills, keys.skillSel, keys.tabEdit); break;
    case TAB_CLASSES: DrawTabClasses(x, y); break;
    case TAB_QUESTS: DrawTabQuests(x, y, dt, sheet.level); break;
    case TAB_GUILD: DrawTabGuild(x, y, sheet.attributes, sheet.skills, sheet.totalStats); break;
    case TAB_REGISTER: DrawTabRegister(x, y, sheet.skills); break;
    default: DrawComingSoon(x, y, keys.activeTab); break;
    }
}

// A modal of the active tab covers its page: the page neither lights up nor acts beneath it.
static bool ActiveTabModalOpen(void) {
    switch (keys.activeTab) {
    case TAB_CLASSES: return showModal;
    case TAB_QUESTS: return quest_create || quest_view >= 0 || ChainModalOpen();
    case TAB_GUILD: return guild_req_modal >= 0 && guild_req_modal < guildCount;
    default: return false;
    }
}

static void DrawActiveModals(float dt) {
    switch (keys.activeTab) {
    case TAB_CLASSES:
        if (showModal) DrawClassModal();
        break;
    case TAB_QUESTS:
        if (quest_create) {
            if (quest_tab == SUBTAB_QUESTS) DrawQuestBuilderModal(dt);
            else DrawQuestCreateModal(QUEST_TYPE_STORY, dt);
        }
        if (quest_view >= 0) DrawQuestViewModal();
        if (ChainModalOpen()) DrawChainModals(dt);
        break;
    case TAB_GUILD:
        if (guild_req_modal >= 0) DrawGuildReqModal(sheet.attributes, sheet.skills, sheet.totalStats);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void AppOpenWindow(void) {
    SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT);
    InitWindow(WINDOW_W, WINDOW_H, WINDOW_TITLE);
    SetWindowMinSize(WINDOW_MIN_W, WINDOW_MIN_H);
    SetExitKey(KEY_NULL);
    SetTargetFPS(APP_FPS);
}

// One toast at start-up for what the user must know about their files, the gravest first.
static void ReportFiles(void) {
    const char *path;
    char conflict[512];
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
    } else if (StorageFindConflictCopy(DATA_FOLDERS, DATA_FOLDER_COUNT, conflict, sizeof conflict)) {
        ShowErrorF("%s holds changes made elsewhere (a sync conflict copy): Kestovar does not read it.", conflict);
    }
}

void AppResetScreens(void) {
    KeyModesReset(&keys);
    HideNotif();
    ResetClassTab();
    QuestTabReset();
    QuestBuilderReset();
    ChainPageReset();
    GuildScreenReset();
    HistoryViewReset();
    RoutinesViewReset();
}

// Every file read, in start-up order, and the screens in their start state.
static void LoadFolder(void) {
    ActionsLoadFolder(&sheet);
    AppResetScreens();
    ReportFiles();
    watching = FolderWatchStart(DATA_FOLDERS, DATA_FOLDER_COUNT);
    nextFileLook = GetTime() + FILE_LOOK_EVERY;
}

void AppStart(void) {
    UiTextStart();
    RandomSeed((unsigned)time(nullptr));
    canvas = LoadRenderTexture(CANVAS_W, CANVAS_H);
    SetTextureFilter(canvas.texture, TEXTURE_FILTER_BILINEAR);
    rememberedW = WINDOW_W;
    rememberedH = WINDOW_H;
    waitingForFolder = FolderLockTake() == LOCK_BUSY;
    if (waitingForFolder) {
        StorageForget();
        CharacterSheetDefaults(&sheet);
        AppResetScreens();
        nextLockTry = GetTime() + LOCK_TRY_EVERY;
        char here[1024];
        fprintf(stderr,
                "kestovar: %s is open in another Kestovar window; this one writes nothing and opens the folder "
                "once that window closes\n",
                getcwd(here, sizeof here) ? here : "the data folder");
        return;
    }
    LoadFolder();
}

// Files others changed are read again before this frame's keys and clicks act on them; the screens
// let go of what they held by index in a file read again.
static void NoticeOutsideChanges(void) {
    bool look = FolderWatchDrain();
    if (!watching && GetTime() >= nextFileLook) {
        look = true;
        nextFileLook = GetTime() + FILE_LOOK_EVERY;
    }
    if (look) ShowOutcome(ActionsNoticeOutside());
    LetGoOfRewrittenFiles();
    if (!watching) WantFrameAt(nextFileLook);
}

// While another window holds the folder: the lock is asked for once a second, and once it is free the
// folder is read and this window becomes the one that writes. True while still waiting.
static bool StillWaitingForFolder(void) {
    if (!waitingForFolder) return false;
    if (GetTime() >= nextLockTry) {
        nextLockTry = GetTime() + LOCK_TRY_EVERY;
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
    DrawUiText("ORSIND", 22, 14, 28, C_GOLD_L);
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

// The canvas, scaled and centred, into the window.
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

void AppFrame(float dt) {
    UiBeginFrame();
    ResetWantedFrame();
    HandleFullscreenKey();
    CanvasFit fit = FitCanvas((float)GetScreenWidth(), (float)GetScreenHeight());
    SetMouseOffset(-(int)fit.ox, -(int)fit.oy);
    SetMouseScale(1.0f / fit.s, 1.0f / fit.s);
    if (StillWaitingForFolder()) {
        BeginTextureMode(canvas);
        ClearBackground(CANVAS_CLEAR);
        DrawWaitingForFolder();
        EndTextureMode();
        PresentCanvas(fit);
        return;
    }
    NoticeOutsideChanges();
    RecomputeStats(&sheet);
    UpdateTotalXP(sheet.level, sheet.xp, sheet.levelTable);
    bool clicksAllowed = KeyboardStep(dt);
    ActionsTick();
    // The frame after a held key's two seconds writes its line, also while the window sleeps.
    double due = ActionsLineDueIn();
    if (due >= 0.0) WantFrameAt(GetTime() + due + 0.01);
    // The Routines view turns its day at midnight, also while the window sleeps.
    double turn = RoutinesViewNextDayIn();
    if (turn >= 0.0) WantFrameAt(GetTime() + turn + 0.5);

    BeginTextureMode(canvas);
    ClearBackground(CANVAS_CLEAR);
    DrawHeader();
    DrawHeaderButtons();
    // While an edit mode or a modal holds the keyboard the sidebar still lights up, but takes no click;
    // under the History view, which covers everything, it does neither.
    UiSetLevel(AViewIsOpen() ? UI_DISABLED : clicksAllowed ? UI_LIVE : UI_LOCKED);
    DrawSidebar();
    UiSetLevel(UI_LIVE);
    DrawContentPanel();
    UiSetLevel(ActiveTabModalOpen() || AViewIsOpen() ? UI_DISABLED : UI_LIVE);
    DrawActiveTab(dt);
    UiSetLevel(UI_LIVE);
    DrawFooter();
    DrawActiveModals(dt);
    DrawHistoryView();
    DrawRoutinesView();
    // A failed save's own message goes first; the log's waits until it has been read.
    if (ActionsHistoryUntold() && !(NotifIsError() && NotifTimeLeft() > 0)) {
        ActionsHistoryTold();
        ShowErrorF("ERROR: Could not write %s!", PATH_HISTORY);
    }
    DrawNotifToast(dt);
    EndTextureMode();
    PresentCanvas(fit);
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
    return move.x != 0.0f || move.y != 0.0f || wheel.x != 0.0f || wheel.y != 0.0f || IsWindowResized();
}

CharacterSheet *AppSheet(void) { return &sheet; }
KeyModes *AppKeys(void) { return &keys; }

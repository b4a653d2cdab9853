// Frame bench: one screen or modal of the real program, with every list at capacity, for a fixed
// number of frames. Run under callgrind with --toggle-collect=BenchFrames, so only those frames
// are counted; scripts/bench.py splits the count into the program's own work and raylib's. Also the
// time the views of the long-range figures take to open on ten years of daily use.
//
//   kv_bench_frames fixture DIR          writes the capacity data into DIR
//   kv_bench_frames SCENARIO FRAMES DIR  runs a scenario on that data (a copy: frames may save)
//   kv_bench_frames open DIR             times the opening of the views on ten years in DIR (a copy),
//                                        a RESULT line each
#include "achievement_watch.h"
#include "app.h"
#include "chains.h"
#include "classes.h"
#include "common.h"
#include "fixture.h"
#include "history.h"
#include "export_actions.h"
#include "history_view.h"
#include "import_view.h"
#include "keys_view.h"
#include "routine_page.h"
#include "routines.h"
#include "routines_view.h"
#include "screen_table.h"
#include "storage.h"
#include "quest_builder.h"
#include "quest_journal.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"

#include "raylib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

static RenderTexture2D floorCanvas;

// The least a frame can do: clear the canvas and present it.
static void FloorFrame(float) {
    BeginTextureMode(floorCanvas);
    ClearBackground(Color{10, 10, 20, 255});
    EndTextureMode();
    BeginDrawing();
    ClearBackground(Color{4, 4, 10, 255});
    DrawTexturePro(floorCanvas.texture, Rectangle{0, 0, 900, -600}, Rectangle{0, 0, 900, 600}, Vector2{0, 0}, 0, WHITE);
    EndDrawing();
}

// The counted region: callgrind collects only inside this function.
extern "C" __attribute__((noinline)) void BenchFrames(void (*frame)(float), int n) {
    for (int i = 0; i < n; i++) frame(1.0f / 60.0f);
}

struct Scenario {
    const char *name;
    int tab;
    void (*setUp)(void);
};

static void Tabs(void) {}
static void StatsEditing(void) { AppKeys()->tabEdit = true; }
static void ClassSelected(void) { clsTab.selectedCls = 0; }
static void ClassModal(void) { showModal = true; }
static void QuestList(void) { quest_tab = SUBTAB_QUESTS; }
static void FewQuests(void) {
    quest_tab = SUBTAB_QUESTS;
    questCount = 6;
}
static void QuestView(void) { quest_view = 0; }
static void QuestCreate(void) {
    quest_tab = SUBTAB_STORY;
    quest_create = true;
}
static void Builder(void) {
    quest_tab = SUBTAB_QUESTS;
    OpenQuestBuilder(42);
    QuestBuilder *b = QuestBuilderState();
    for (int i = 0; i < MAX_QUEST_OBJECTIVES; i++) QBAddObjective(b);
}
static void Picker(void) {
    Builder();
    QuestBuilderState()->targetPickerOpen = true;
}
static void ChainList(void) { quest_tab = SUBTAB_CHAINS; }
static void ChainGraph(void) {
    quest_tab = SUBTAB_CHAINS;
    chainView = 0;
}
static void ChainCreate(void) {
    quest_tab = SUBTAB_CHAINS;
    OpenChainCreate();
}
static void AddNode(void) {
    ChainGraph();
    AddNodeForm *f = AddNodeFormState();
    f->open = true;
    f->parentCount = 2;
    f->parents[0] = 20;
    f->parents[1] = 23;
}
static void TreeQuests(void) { quest_tab = SUBTAB_TREE; }
static void OnGuildPage(GuildPage page) { guild_view = page; }
static void GuildMenu(void) { OnGuildPage(GUILD_MENU); }
static void GuildYours(void) { OnGuildPage(GUILD_YOURS); }
static void GuildJoin(void) { OnGuildPage(GUILD_JOIN); }
static void GuildCreate(void) { OnGuildPage(GUILD_CREATE); }
static void GuildReqModal(void) {
    OnGuildPage(GUILD_JOIN);
    guild_req_modal = 0;
}
// The History view over a log of a month's XP and more changes than its list keeps, the pointer on a
// day (its value shown).
static void History(void) {
    static HistoryLine l;
    time_t now = time(nullptr);
    for (int i = 0; i < 3 * HISTORY_CHANGES_MAX; i++) {
        HistoryBegin(&l, now - (time_t)(3 * HISTORY_CHANGES_MAX - i) * 4000, i % 4 ? "xp" : "quest_deleted");
        if (i % 4) {
            HistoryInt(&l, "from", 100000 - 50 * i);
            HistoryInt(&l, "to", 100050 - 50 * i);
        } else {
            HistoryText(&l, "name", "Quest 2: Crystal Recovery and the Long Road Home Through the Valley");
        }
        HistoryAppend(&l);
    }
    HistoryViewOpen(AppSheet()->level);
}
static void HistoryWeeks(void) {
    History();
    HistoryViewShowRange(HISTORY_RANGE_WEEKS);
}
// All years at their most bars: a log of forty years, a change a week.
static void HistoryMonths(void) {
    static HistoryLine l;
    std::string log;
    const time_t now = time(nullptr), step = 7 * 86400;
    for (time_t when = now - (time_t)40 * 365 * 86400; when <= now; when += step) {
        HistoryBegin(&l, when, "xp");
        HistoryInt(&l, "from", (long long)(when / step) * 10);
        HistoryInt(&l, "to", (long long)(when / step) * 10 + 35 + (long long)(when / step) % 40);
        log.append(l.text, l.len);
        log += '\n';
    }
    if (!SaveFileSafely(PATH_HISTORY, log.data(), log.size())) abort();
    HistoryViewOpen(AppSheet()->level);
    HistoryViewShowRange(HISTORY_RANGE_MONTHS);
}

// The pointer at a canvas point (the window is the canvas's size).
static void PointAt(int x, int y) {
    AutomationEvent move = {};
    move.type = 7; // INPUT_MOUSE_POSITION, which raylib keeps private to rcore.c
    move.params[0] = x;
    move.params[1] = y;
    PlayAutomationEvent(move);
}

// A daily routine's page after ten years of marks, the pointer on a day of its grid.
static void RoutinePageOfTenYears(void) {
    FillTenYearsOfRoutines(LocalDay(time(nullptr)));
    MixRoutineRules();
    RoutinePageOpen(0);
    PointAt(300, 200);
}
// The achievements judged from sixty-four routines of ten years each.
static void Achievements(void) {
    FillTenYearsOfRoutines(LocalDay(time(nullptr)));
    MixRoutineRules();
}

// The Routines view over as many routines as it holds, ten years of marks each, the pointer on a card.
static void RoutinesAtCapacity(void) {
    static const char *const RULES[] = {"every day", "Mon Wed Fri", "every 3 days", "3 times a week"};
    const long today = LocalDay(time(nullptr)), first = today - 3652;
    RoutinesClear();
    unsigned seed = 7;
    for (int i = 0; i < MAX_ROUTINES; i++) {
        Routine *r = RoutineAppend(first);
        snprintf(r->name, sizeof r->name, "Routine %d, kept for ten years and then some", i + 1);
        snprintf(r->note, sizeof r->note, "A note that runs on for longer than its line leaves room for");
        RoutineParseRule(RULES[i % 4], r);
        r->xp = 2000000, r->cp = 150;
        for (long d = first; d <= today; d++) {
            seed = seed * 1103515245u + 12345u;
            unsigned x = (seed >> 16) % 100;
            RoutineSetMark(r, d, x < 85 ? MARK_DONE : x < 90 ? MARK_SKIP : MARK_NONE);
        }
    }
    RoutinesViewOpen();
}

// The preview of an import that brings as much as the registers hold: Kestovar's own export of the
// capacity data and ten years of 64 routines, read back into emptied registers, so that every
// routine, quest and chain of it is new.
static void ImportPreview(void) {
    FillTenYearsOfRoutines(LocalDay(time(nullptr)));
    char words[1024];
    if (!ExportIntoFolder("bench-export", "bench-export", AppSheet(), time(nullptr), words, sizeof words)) {
        fprintf(stderr, "%s\n", words);
        exit(2);
    }
    RoutinesClear();
    questCount = 0;
    chainCount = 0;
    ImportViewOpenFile("bench-export/kestovar.json");
}
static void Keys(void) { KeysViewOpen(); }

static const Scenario scenarios[] = {
    {"stats", 0, StatsEditing},
    {"attributes", 1, Tabs},
    {"skills", 2, Tabs},
    {"classes", 3, ClassSelected},
    {"class_modal", 3, ClassModal},
    {"quests", 4, QuestList},
    {"quests_few", 4, FewQuests},
    {"quest_view", 4, QuestView},
    {"quest_create", 4, QuestCreate},
    {"quest_builder", 4, Builder},
    {"target_picker", 4, Picker},
    {"chain_list", 4, ChainList},
    {"chain_graph", 4, ChainGraph},
    {"chain_create", 4, ChainCreate},
    {"add_node", 4, AddNode},
    {"tree_quests", 4, TreeQuests},
    {"guild_menu", 5, GuildMenu},
    {"guild_yours", 5, GuildYours},
    {"guild_join", 5, GuildJoin},
    {"guild_create", 5, GuildCreate},
    {"guild_req_modal", 5, GuildReqModal},
    {"achievements", 6, Achievements},
    {"register", 9, Tabs},
    {"history", 0, History},
    {"history_weeks", 0, HistoryWeeks},
    {"history_months", 0, HistoryMonths},
    {"routines", 0, RoutinesAtCapacity},
    {"import_preview", 0, ImportPreview},
    {"keys", 0, Keys},
    {"routine_page", 0, RoutinePageOfTenYears},
};

// ---------------------------------------------------------------------------------------------
// Opening the views on ten years of daily use
// ---------------------------------------------------------------------------------------------

// The CPU time a call takes, in ms: a busy machine's waits for a core left out.
static double CpuMs(void) {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

template <class F> static double MedianMs(int reps, F f) {
    std::vector<double> ms;
    for (int i = 0; i < reps; i++) {
        double t0 = CpuMs();
        f();
        ms.push_back(CpuMs() - t0);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

static void Result(const char *figure, double ms) {
    printf("RESULT\t%s\t%.1f ms of CPU time (median of 5)\tunder 100 ms\t%d\n", figure, ms, ms < 100.0);
}

// A 500,000-line log and 64 routines marked every day for ten years (of each rule in turn): what the
// History view in each range, each routine's page and the Achievements page do as they open, up to
// the frame that shows them (whose own work the frame scenarios count; the headless renderer's
// rasterising is left out, which a window's GL does).
static int OpenOnTenYears(void) {
    const int LINES = 500000;
    const time_t now = time(nullptr);
    std::string log = TenYearLog(now, LINES);
    if (!SaveFileSafely(PATH_HISTORY, log.data(), log.size())) return 1;
    FillTenYearsOfRoutines(LocalDay(now));
    MixRoutineRules();
    if (!RoutinesSave()) return 1;
    AppStart();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 3; i++) AppFrame(dt); // start-up, and the log's first reading behind it
    const CharacterSheet *sheet = AppSheet();
    static const char *const RANGES[HISTORY_RANGE_COUNT] = {"the last 30 days", "the last 12 months", "all years"};
    char figure[200];
    for (int r = 0; r < HISTORY_RANGE_COUNT; r++) {
        double ms = MedianMs(5, [&] {
            if (r == HISTORY_RANGE_DAYS) HistoryViewOpen(sheet->level); // as H opens it
            else HistoryViewShowRange((HistoryRange)r);                 // as its button shows it
        });
        bool whole = HistoryViewState()->stats.lines == LINES && HistoryViewState()->stats.skipped == 0;
        snprintf(figure, sizeof figure,
                 "the History view opening in %s on ten years of daily use (%d changes, %.1f MB): the log read%s",
                 RANGES[r], LINES, (double)log.size() / 1e6, whole ? "" : " (NOT READ WHOLE)");
        Result(figure, whole ? ms : 1e9);
    }
    HistoryViewClose();
    double worst = 0;
    for (int i = 0; i < 4; i++) worst = std::max(worst, MedianMs(5, [&] { RoutinePageOpen(i); }));
    RoutinePageClose();
    Result("a routine's page opening with ten years of daily marks: worked out, for the slowest of the four rules",
           worst);
    double ms = MedianMs(5, [&] {
        AchievementWatchReset(); // nothing read yet, as after start-up
        AchievementWatchStart();
        AchievementWatchRead();
        UpdateTotalXP(sheet->level, sheet->xp, sheet->levelTable);
        AchievementWatchJudge(sheet->level, cls_totalXP, LocalDay(now));
    });
    Result("the Achievements page opening on ten years of daily use: the log read, every one judged", ms);
    return 0;
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "fixture") == 0) {
        WriteCapacityData(argv[2]);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "list") == 0) {
        puts("floor");
        for (const Scenario &s : scenarios) puts(s.name);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "open") == 0) {
        if (chdir(argv[2]) != 0) return 2;
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(900, 600, "Kestovar bench");
        SetExitKey(KEY_NULL);
        int rc = OpenOnTenYears();
        CloseWindow();
        return rc;
    }
    if (argc != 4) {
        fprintf(stderr, "usage: %s fixture DIR | list | open DIR | SCENARIO FRAMES DIR\n", argv[0]);
        return 2;
    }
    int frames = atoi(argv[2]);
    if (chdir(argv[3]) != 0) return 2;
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(900, 600, "Kestovar bench");
    SetExitKey(KEY_NULL);
    // A pointer over the content, as when the user reads a list.
    PointAt(520, 300);

    void (*frame)(float) = AppFrame;
    if (strcmp(argv[1], "floor") == 0) {
        floorCanvas = LoadRenderTexture(900, 600);
        frame = FloorFrame;
    } else {
        const Scenario *found = nullptr;
        for (const Scenario &s : scenarios)
            if (strcmp(s.name, argv[1]) == 0) found = &s;
        if (!found) {
            fprintf(stderr, "no scenario %s\n", argv[1]);
            return 2;
        }
        AppStart();
        activeTab = found->tab;
        found->setUp();
    }
    // Warm-up frames, long ones: opening animations finish and every first-frame set-up happens
    // outside the count.
    for (int i = 0; i < 8; i++) frame(0.25f);
    BenchFrames(frame, frames);
    CloseWindow();
    return 0;
}

// Save and tidy-up bench, side by side in one run:
//  - each writer at capacity against writing the same bytes the same safe way with one write call,
//    which leaves the cost of the formatting;
//  - what one safe save costs here, against the 16.7 ms of a frame at 60 fps;
//  - the tidy-up of a 2048-entry list with repeats against the plain quadratic de-duplication;
//  - what the History view reads when it opens, on a log of 100,000 changes, against its 100 ms;
//  - ten years of daily use (a log of 500,000 changes, 64 routines marked every day): the History
//    view in each of its ranges, a routine's page and the achievements, each against its 100 ms.
//
//   kv_bench_io DATA_DIR TMPFS_DIR   (DATA_DIR: a copy of the fixture; TMPFS_DIR: memory-backed)
// Prints "RESULT<TAB>figure<TAB>value<TAB>goal<TAB>met" and "INFO<TAB>text" lines.
#include "chains.h"
#include "achievements.h"
#include "char_sheet.h"
#include "classes.h"
#include "fixture.h"
#include "guild_register.h"
#include "history.h"
#include "history_stats.h"
#include "list_tidy.h"
#include "quest_journal.h"
#include "routines.h"
#include "storage.h"
#include "text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

static double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Two ways of doing the same thing, timed in turn so that both see the same state of the disk.
template <class A, class B> static void TimePair(int reps, A a, B b, double *ma, double *mb) {
    std::vector<double> ta, tb;
    a(), b(); // warm
    for (int i = 0; i < reps; i++) {
        double t0 = NowMs();
        a();
        double t1 = NowMs();
        b();
        ta.push_back(t1 - t0);
        tb.push_back(NowMs() - t1);
    }
    *ma = Median(ta);
    *mb = Median(tb);
}

template <class F> static double TimeMedian(int reps, F f) {
    std::vector<double> t;
    f(); // warm
    for (int i = 0; i < reps; i++) {
        double t0 = NowMs();
        f();
        t.push_back(NowMs() - t0);
    }
    return Median(t);
}

static std::string Slurp(const char *path) {
    std::string s;
    FILE *f = fopen(path, "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

static void Result(const char *figure, const char *value, const char *goal, bool met) {
    printf("RESULT\t%s\t%s\t%s\t%d\n", figure, value, goal, met ? 1 : 0);
}

static CharacterSheet sheet;

static bool SaveSheet() {
    bool a = SaveData(sheet.attributes, sheet.skills, sheet.stats);
    return SavePlayerStats(sheet.level, sheet.xp, sheet.cp) && a;
}

struct Writer {
    const char *name;
    bool (*save)();
    std::vector<const char *> files;
};

static void BenchSaves(int reps) {
    const Writer writers[] = {
        {"journal (200 quests)", [] { return QuestSave(); }, {PATH_QUESTS}},
        {"chains (30 x 24 nodes)", [] { return ChainSave(); }, {PATH_CHAINS}},
        {"guilds (64 x 40 reqs x 50 members)", [] { return GuildSave(); }, {PATH_GUILDS}},
        {"classes (32, cap 20)", [] { return SaveClassState(); }, {PATH_CLASS_SAVE}},
        {"character sheet (4 files)", SaveSheet, {PATH_SKILLS, PATH_ATTRIBUTES, PATH_STATS, PATH_PLAYER}},
    };
    for (const Writer &w : writers) {
        if (!w.save()) {
            printf("INFO\t%s: the save failed\n", w.name);
            continue;
        }
        std::vector<std::string> bytes;
        for (const char *p : w.files) bytes.push_back(Slurp(p));
        double ours, base;
        TimePair(
            reps, [&] { w.save(); },
            [&] {
                for (size_t i = 0; i < w.files.size(); i++)
                    SaveFileSafely(w.files[i], bytes[i].data(), bytes[i].size());
            },
            &ours, &base);
        size_t total = 0;
        for (auto &b : bytes) total += b.size();
        char figure[160], value[96];
        snprintf(figure, sizeof figure, "save %s, %zu bytes, against one write of the same bytes", w.name, total);
        snprintf(value, sizeof value, "%.2fx (%.2f ms against %.2f ms)", ours / base, ours, base);
        Result(figure, value, "at most 1.5x", ours / base <= 1.5);
    }

    double one = TimeMedian(reps * 3, [] { SavePlayerStats(sheet.level, sheet.xp, sheet.cp); });
    char value[128];
    snprintf(value, sizeof value, "%.2f ms per safe save: %.0f%% of a 16.7 ms frame", one, one / (1000.0 / 60) * 100);
    Result("a held arrow in player-edit mode saves every frame (60 per second)", value,
           "one save within a frame, leaving most of it to drawing (at most 50%)", one <= 1000.0 / 60 / 2);
}

// The plain de-duplication the tidy-up's rules describe: every entry compared with every entry
// kept so far, then sorted and written back the same safe way.
static char naiveLines[TIDY_MAX_ENTRIES][TIDY_ENTRY_CAP];
static char naiveUnique[TIDY_MAX_ENTRIES][TIDY_ENTRY_CAP];

static void NaiveTidy(const char *path) {
    FILE *f = fopen(path, "r");
    if (!f) return;
    char header[TIDY_HEADER_CAP] = "";
    size_t headerLen = 0;
    int n = 0;
    bool inHeader = true;
    char line[TIDY_LINE_CAP];
    while (fgets(line, sizeof line, f)) {
        char *p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (inHeader && (*p == 0 || *p == '\n' || *p == '\r' || *p == '#')) {
            size_t len = strlen(line);
            if (headerLen + len < sizeof header) {
                memcpy(header + headerLen, line, len + 1);
                headerLen += len;
            }
            continue;
        }
        inHeader = false;
        size_t e = strlen(p);
        while (e > 0 && strchr(" \t\r\n", p[e - 1])) e--;
        p[e] = 0;
        if (*p && n < TIDY_MAX_ENTRIES) safe_strncpy(naiveLines[n++], p, TIDY_ENTRY_CAP);
    }
    fclose(f);
    int u = 0;
    for (int i = 0; i < n; i++) {
        bool seen = false;
        for (int j = 0; j < u && !seen; j++) seen = DedupeSortStrCmpCI(naiveLines[i], naiveUnique[j]) == 0;
        if (!seen) memcpy(naiveUnique[u++], naiveLines[i], TIDY_ENTRY_CAP);
    }
    qsort(naiveUnique, (size_t)u, TIDY_ENTRY_CAP, DedupeSortRowCmp);
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return;
    SafeWriterWrite(&w, header, headerLen);
    for (int i = 0; i < u; i++) SafeWriterPrintf(&w, "%s\n", naiveUnique[i]);
    SafeWriterCommit(&w);
}

static void BenchTidy(const char *tmpfs, int reps) {
    if (chdir(tmpfs) != 0) abort();
    // 2048 entries, about a third of them repeats in other letter case.
    std::string text = "# Names\n#\n";
    for (int i = 0; i < TIDY_MAX_ENTRIES; i++) {
        int k = (i * 7919) % 1400;
        text += std::string(i % 3 ? "name" : "NAME") + std::to_string(k) + "son of the long valley\n";
    }
    auto run = [&](void (*tidy)(const char *)) {
        std::vector<double> t;
        for (int i = 0; i < reps; i++) {
            SaveFileSafely("list.txt", text.data(), text.size());
            double t0 = NowMs();
            tidy("list.txt");
            t.push_back(NowMs() - t0);
        }
        return Median(t);
    };
    double ours = run([](const char *p) { DedupeSortTextFile(p); });
    std::string oursOut = Slurp("list.txt");
    double naive = run(NaiveTidy);
    bool same = Slurp("list.txt") == oursOut;
    char value[128];
    snprintf(value, sizeof value, "%.3fx (%.2f ms against %.2f ms)%s", ours / naive, ours, naive,
             same ? "" : " OUTPUTS DIFFER");
    Result("tidy-up of a 2048-entry list with repeats, against the quadratic de-duplication (memory-backed folder)",
           value, "at most 0.25x", same && ours / naive <= 0.25);
}

// A log of 100,000 changes over the last 400 days, as a year of use leaves it: mostly held keys on
// the character's values, with quests (their whole record when deleted), classes, chains, guilds and
// undos among them.
static std::string HistoryLog(time_t now, int lines) {
    static HistoryLine l;
    std::string record =
        "QUEST\nname=Quest 2: Crystal Recovery\ndesc=Recover the crystal from the old mine\ntype=0\n"
        "cp=120\nxp=300\ndone=0\nobjective=Collect|Crystal Shard|5|2|\nobjective=Defeat|Cave Troll|1|0|\n"
        "reward=Lantern\n---\n";
    std::string log;
    int xp = 0, level = 1;
    for (int i = 0; i < lines; i++) {
        time_t when = now - (time_t)(lines - i) * (400 * 86400 / lines);
        int kind = i % 20;
        if (kind < 8) {
            HistoryBegin(&l, when, "xp");
            HistoryInt(&l, "from", xp);
            xp += 37 + i % 50;
            HistoryInt(&l, "to", xp);
        } else if (kind == 8) {
            HistoryBegin(&l, when, "level");
            HistoryInt(&l, "from", level);
            HistoryInt(&l, "to", ++level);
        } else if (kind < 11) {
            HistoryBegin(&l, when, "cp");
            HistoryInt(&l, "from", i);
            HistoryInt(&l, "to", i + 5);
        } else if (kind < 15) {
            HistoryBegin(&l, when, kind == 11 ? "stat" : kind == 12 ? "attribute" : "skill");
            HistoryInt(&l, "index", kind);
            HistoryText(&l, "name", kind == 14 ? "Mining" : "STRENGTH");
            HistoryInt(&l, "from", 10);
            HistoryInt(&l, "to", 11);
        } else if (kind < 18) {
            static const char *const kinds[] = {"quest_created", "quest_completed", "quest_deleted"};
            HistoryBegin(&l, when, kinds[kind - 15]);
            HistoryInt(&l, "index", i % 200);
            HistoryText(&l, "name", "Quest 2: Crystal Recovery");
            if (kind != 16) HistoryText(&l, "record", record.c_str());
        } else if (kind == 18) {
            HistoryBegin(&l, when, "guild_joined");
            HistoryText(&l, "name", "Iron Hall");
            HistoryInt(&l, "from", -1);
            HistoryInt(&l, "to", 3);
        } else {
            HistoryBegin(&l, when, "undo");
            HistoryText(&l, "kind", "quest_deleted");
            HistoryText(&l, "name", "Quest 2: Crystal Recovery");
            HistoryText(&l, "at", "2026-12-15T14:03:07");
        }
        log.append(l.text, l.len);
        log += '\n';
    }
    return log;
}

static void BenchHistoryView(int reps) {
    const int LINES = 100000;
    time_t now = time(nullptr);
    std::string log = HistoryLog(now, LINES);
    if (!SaveFileSafely(PATH_HISTORY, log.data(), log.size())) {
        printf("INFO\tthe history log could not be written\n");
        return;
    }
    struct tm t;
    localtime_r(&now, &t);
    static HistoryStats stats;
    double ms = TimeMedian(
        reps, [&] { HistoryStatsRead(&stats, HISTORY_FOLDER, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 1); });
    bool whole = stats.lines == LINES && stats.skipped == 0 && stats.changeCount == HISTORY_CHANGES_MAX;
    char figure[160], value[128];
    snprintf(figure, sizeof figure, "the History view opening on a log of %d changes (%.1f MB)", LINES,
             (double)log.size() / 1e6);
    snprintf(value, sizeof value, "%.1f ms to read it%s", ms, whole ? "" : " (NOT READ WHOLE)");
    Result(figure, value, "under 100 ms", whole && ms < 100.0);
}

// Ten years of daily use of 64 routines: most days done, some skipped, some missed. Opening is reading
// the file and working out every routine's streaks, as the view does when it opens.
static void BenchRoutines(int reps) {
    const long today = LocalDay(time(nullptr));
    FillTenYearsOfRoutines(today);
    if (!RoutinesSave()) {
        printf("INFO\tthe routines could not be written\n");
        return;
    }
    size_t bytes = Slurp(PATH_ROUTINES).size();
    static RoutineStreak streaks[MAX_ROUTINES];
    double ms = TimeMedian(reps, [&] {
        RoutinesClear();
        RoutinesLoad();
        for (int i = 0; i < routineCount; i++) streaks[i] = RoutineStreaks(&routines[i], today);
    });
    const char *dropped = StorageFirstDropped();
    bool whole = routineCount == MAX_ROUTINES && !(dropped && strcmp(dropped, PATH_ROUTINES) == 0);
    char figure[160], value[128];
    snprintf(figure, sizeof figure, "opening ten years of daily marks of %d routines (%.2f MB)", MAX_ROUTINES,
             (double)bytes / 1e6);
    snprintf(value, sizeof value, "%.1f ms to read them and work out their streaks%s", ms,
             whole ? "" : " (NOT READ WHOLE)");
    Result(figure, value, "under 50 ms", whole && ms < 50.0);
}

// The achievements after one more change on ten years of daily use: its line taken in, every one
// judged again. (Opening the views on those ten years is the frame bench's: kv_bench_frames open.)
static void BenchTenYears(int reps) {
    const int LINES = 500000;
    time_t now = time(nullptr);
    const long today = LocalDay(now);
    std::string log = TenYearLog(now, LINES);
    if (!SaveFileSafely(PATH_HISTORY, log.data(), log.size())) {
        printf("INFO\tthe history log could not be written\n");
        return;
    }
    FillTenYearsOfRoutines(today);
    MixRoutineRules();
    static AchievementLog achieved;
    static Achievement judged[ACH_COUNT];
    UpdateTotalXP(sheet.level, sheet.xp, sheet.levelTable);
    AchievementLogRead(&achieved, HISTORY_FOLDER);
    static HistoryLine l;
    HistoryBegin(&l, now, "quest_completed");
    HistoryInt(&l, "index", 0);
    HistoryText(&l, "name", "Quest 2: Crystal Recovery");
    double ms = TimeMedian(reps, [&] {
        AchievementLogTake(&achieved, l.text, l.len);
        AchievementsJudge(&achieved, sheet.level, cls_totalXP, today, judged);
    });
    char value[160];
    snprintf(value, sizeof value, "%.2f ms to take its line and judge them all again", ms);
    Result("the achievements after one more change, on ten years of daily use (500,000 changes, 64 routines)", value,
           "within a frame (16.7 ms)", ms < 16.7);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s DATA_DIR TMPFS_DIR\n", argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) return 2;
    CharacterSheetDefaults(&sheet);
    LoadCharacterSheet(&sheet);
    QuestLoad();
    ChainLoad();
    LoadClassState();
    GuildLoad();
    printf("INFO\tloaded %d quests, %d chains, %d guilds, %d classes\n", questCount, chainCount, guildCount,
           classCount);
    BenchSaves(31);
    BenchHistoryView(15);
    BenchRoutines(15);
    BenchTenYears(7);
    BenchTidy(argv[2], 15);
    return 0;
}

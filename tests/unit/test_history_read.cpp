// Reading the change log: a line round-trips through the writer and the parser, a damaged log is
// skipped line by line, and the 30 days' figures and the list of changes the History view shows.
#include "change_kinds.h"
#include "history.h"
#include "history_stats.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The view's "today" in these tests, and the time of day every line is written at unless given.
constexpr int TODAY_Y = 2026, TODAY_M = 12, TODAY_D = 15;

// Local noon (or the given time) daysAgo days before today.
time_t DaysAgo(int daysAgo, int hour = 12, int minute = 0) {
    // Dates are built by letting mktime carry an out-of-range day into other months and years. The
    // day field is 15 - daysAgo, so 29 gives day -14 of December, which becomes 16 November, and
    // -1 gives tomorrow, the 16th.
    struct tm t = {};
    t.tm_year = TODAY_Y - 1900;
    t.tm_mon = TODAY_M - 1;
    t.tm_mday = TODAY_D - daysAgo;
    t.tm_hour = hour;
    t.tm_min = minute;
    // -1 leaves it to mktime whether daylight saving applies on that date. A fixed 0 would move
    // the hour of a summer date by one in zones that have it, and a line would no longer be
    // stamped at the hour asked for.
    t.tm_isdst = -1;
    return mktime(&t);
}

// One key=value pair of a log line. Numbers are passed as text too, since Line() writes every
// field through HistoryText.
struct Field {
    const char *key;
    std::string value;
};

// Builds a line with the program's own writer, so the reading tests follow the real format and its
// escapes. The writer leaves the line break out, so it is added here. The text is copied out of
// the static buffer, so several calls can be joined in one expression.
std::string Line(time_t when, const char *kind, const std::vector<Field> &fields) {
    static HistoryLine l;
    HistoryBegin(&l, when, kind);
    for (const Field &f : fields) HistoryText(&l, f.key, f.value.c_str());
    return std::string(l.text, l.len) + "\n";
}

// A line that moves a number. Change(3, "xp", 0, 500) is stamped at noon on 2026-12-12 and carries
// from=0 and to=500, a rise of 500. Changes made for the same day share one stamp, so their place
// in the log alone tells which came later.
std::string Change(int daysAgo, const char *kind, long long from, long long to) {
    return Line(DaysAgo(daysAgo), kind, {{"from", std::to_string(from)}, {"to", std::to_string(to)}});
}

// Writes the log and reads the 30 days ending today. The result sits in a static that the next
// call overwrites, so a test must finish with one result before it reads again. The default level
// 7 differs from the levels the level tests expect from log lines, so a 7 in a result shows that
// the current level was used.
HistoryStats *Read(const std::string &log, int currentLevel = 7) {
    static HistoryStats s;
    WriteFile(PATH_HISTORY, log);
    HistoryStatsRead(&s, HISTORY_FOLDER, TODAY_Y, TODAY_M, TODAY_D, currentLevel);
    return &s;
}

// Like Read(), but for a chosen range ending on day number lastDay. listLater asks for lines dated
// after lastDay to be listed as well. It keeps its own static, apart from Read()'s, and that too
// is overwritten by the next call.
HistoryStats *ReadRange(const std::string &log, HistoryRange range, long lastDay, int currentLevel = 7,
                        bool listLater = false) {
    static HistoryStats s;
    WriteFile(PATH_HISTORY, log);
    HistoryStatsReadRange(&s, HISTORY_FOLDER, range, lastDay, currentLevel, listLater);
    return &s;
}

// Day numbers run on by one a day, so Today() - 30 is the day 30 days back, whatever the months
// between.
long Today() { return HistoryDayNumber(TODAY_Y, TODAY_M, TODAY_D); }

// Collects the sentences in the order the view gets them, index 0 being the newest change.
// HistoryStatsChange returns null past the last one, which ends the loop. The texts are copied, so
// they outlive the next read.
std::vector<std::string> Texts(const HistoryStats *s) {
    std::vector<std::string> out;
    for (int i = 0; const HistoryChange *c = HistoryStatsChange(s, i); i++) out.push_back(c->text);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Round trip
// ---------------------------------------------------------------------------------------------

TEST(HistoryLine, RoundTripsThroughTheParser) {
    // The values aim at the bytes the format itself uses: the tab between fields, the line break
    // between lines, the '=' after a key and the backslash of the escapes. The empty value must
    // come back as a present but empty field, not as a missing one.
    const std::string values[] = {
        "",
        "plain",
        "Quest 2: Crystal Recovery",
        "a\\b\tc\nd\re",          // every escaped byte
        "\\t is not a tab",       // a backslash before a letter the escapes use
        "ends in a backslash \\", //
        "key=value=more",         // '=' inside a value
        "caf\xc3\xa9 \xe2\x80\x94 ok",
        "QUEST\nname=Q\ndesc=two\tcolumns\n---\n", // a whole record
    };
    // 14:03:07 gives hour, minute and second three different values, so a mix-up of two of them in
    // the parser shows. The expected date is taken from localtime_r, because the line is stamped
    // in local time.
    time_t when = DaysAgo(3, 14, 3) + 7;
    struct tm local;
    localtime_r(&when, &local);
    for (const std::string &v : values) {
        HistoryLine l;
        HistoryBegin(&l, when, "quest_deleted");
        HistoryText(&l, "name", v.c_str());
        HistoryInt(&l, "index", -12);
        ASSERT_FALSE(l.overflow);
        // The log is read line by line, so a raw line break inside a value would split one change
        // into two broken lines. The search goes by length, so it also covers what might follow a
        // zero byte.
        EXPECT_EQ(memchr(l.text, '\n', l.len), nullptr) << "one change, one line: " << v;

        HistoryRecord r;
        ASSERT_TRUE(HistoryParse(l.text, l.len, &r)) << l.text;
        EXPECT_STREQ(r.kind, "quest_deleted");
        EXPECT_EQ(r.year, local.tm_year + 1900);
        EXPECT_EQ(r.month, local.tm_mon + 1);
        EXPECT_EQ(r.day, local.tm_mday);
        EXPECT_EQ(r.hour, 14);
        EXPECT_EQ(r.minute, 3);
        EXPECT_EQ(r.second, 7);
        char back[256];
        ASSERT_TRUE(HistoryGet(&r, "name", back, sizeof back));
        EXPECT_EQ(std::string(back), v);
        // The number is negative so that the sign has to survive the trip as well.
        long long index;
        ASSERT_TRUE(HistoryGetInt(&r, "index", &index));
        EXPECT_EQ(index, -12);
        EXPECT_FALSE(HistoryGet(&r, "nam", back, sizeof back)) << "a key is matched whole";
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged logs
// ---------------------------------------------------------------------------------------------

// Each case is a line worth 1000 XP today if it were read, between two good lines worth 10 each.
TEST(HistoryRead, SkipsDamagedLinesOneByOne) {
    // The three lines are read together, so a case also shows that the damage does not spread to
    // the good line after it.
    TempDir dir;
    const std::string good = Change(0, "xp", 0, 1000);
    // The first 19 characters are the date and time without the offset, "2026-12-15T12:00:00". The
    // cases put an offset of their own, or none, between stamp and change. good.substr(19) is the
    // other half: the offset and the rest of the line.
    const std::string stamp = good.substr(0, 19), change = "\txp\tfrom=0\tto=1000\n";
    // Strings holding zero bytes are given with their length, as they would otherwise end at the
    // first zero. The "ELF" stands in a literal of its own because "\x7fE" would be taken as one
    // longer hex escape.
    const struct {
        const char *what;
        std::string line;
        // Whether the line is expected to count. Damage anywhere drops the whole line: the one
        // with a stray "junk" field loses its 1000 XP even though from and to are fine.
        bool read;
    } cases[] = {
        {"a good line", good, true},
        {"ended by CR LF", good.substr(0, good.size() - 1) + "\r\n", true},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\xff\xfe",
                     11) +
             "\n",
         false},
        {"binary after a good start", stamp + "\txp\tfrom=0\tto=1" + std::string("\0\xff", 2) + "000\n", false},
        {"longer than any line", stamp + "\txp\tfrom=0\tto=1000\tpad=" + std::string(HISTORY_LINE_CAP, 'p') + "\n",
         false},
        {"a field without '='", stamp + "\txp\tfrom=0\tto=1000\tjunk\n", false},
        {"a field without a key", stamp + "\txp\t=0\tfrom=0\tto=1000\n", false},
        {"missing its field", stamp + "\txp\tfrom=0\n", false},
        {"a field that is no number", stamp + "\txp\tfrom=zero\tto=1000\n", false},
        {"no kind", stamp + "\t\tfrom=0\tto=1000\n", false},
        {"a kind in capitals", stamp + "\tXP\tfrom=0\tto=1000\n", false},
        {"month 13", "2026-13-15T12:00:00" + good.substr(19), false},
        {"30 February", "2026-02-30T12:00:00" + good.substr(19), false},
        {"hour 24", "2026-12-15T24:00:00" + good.substr(19), false},
        {"a space for the T", "2026-12-15 12:00:00" + good.substr(19), false},
        {"no time at all", "xp\tfrom=0\tto=1000\n", false},
        // The offset from UTC after the time: older lines have none.
        {"no offset, as older lines", stamp + change, true},
        {"an offset behind UTC", stamp + "-09:30" + change, true},
        {"UTC as Z", stamp + "Z" + change, true},
        {"an offset without its colon", stamp + "+0530" + change, false},
        {"an offset of one digit", stamp + "+5:30" + change, false},
        {"an offset of 60 minutes", stamp + "+05:60" + change, false},
        {"an offset of 19 hours", stamp + "+19:00" + change, false},
        {"an offset and no kind", stamp + "+01:00\t\n", false},
    };
    const std::string ten = Change(0, "xp", 0, 10);
    for (const auto &c : cases) {
        HistoryStats *s = Read(ten + c.line + ten);
        // The last column is today. With the middle line read it holds 10 + 1000 + 10 = 1020,
        // without it 10 + 10 = 20.
        EXPECT_EQ(s->xp[HISTORY_DAYS - 1], c.read ? 1020 : 20) << c.what;
        EXPECT_EQ(s->changeCount, c.read ? 3 : 2) << c.what;
        // A skipped line still counts as a line, so the total stays 3 in both outcomes. Zero bytes
        // or excess length must not make one line count as several.
        EXPECT_EQ(s->lines, 3) << c.what;
        EXPECT_EQ(s->skipped, c.read ? 0 : 1) << c.what;
    }
}

// Each of the 40 rounds adds one good line and three bad ones: a huge line, three control bytes,
// and a deletion without a name. The empty line between them is not counted as skipped, which is
// why the total is 40 * 3, plus 1 for the torn line at the end.
TEST(HistoryRead, KeepsTheGoodLinesOfALogFullOfDamage) {
    TempDir dir;
    std::string log;
    for (int i = 0; i < 40; i++) {
        log += Change(0, "xp", 0, 1);
        // The filler is 0xff in even rounds and zero bytes in odd ones. The length grows by one a
        // round, so the end of the huge line does not fall at the same distance from its start
        // each time.
        log += std::string(3 * HISTORY_LINE_CAP + i, (char)(i % 2 ? 0 : 0xff)); // huge, without a break
        log += "\n\n\x01\x02\x03\n";
        log += Line(DaysAgo(1), "quest_deleted", {}); // without the name its sentence needs
    }
    // 25 characters are the 19 of the time and the 6 of the offset, so the cut falls just before
    // the kind. The line also lacks its line break, so the reader has to deal with a last line
    // that simply stops.
    log += Change(0, "xp", 0, 1).substr(0, 25); // cut off by a crash mid-line
    HistoryStats *s = Read(log);
    EXPECT_EQ(s->xp[HISTORY_DAYS - 1], 40);
    EXPECT_EQ(s->changeCount, 40);
    EXPECT_EQ(s->skipped, 40 * 3 + 1);
    // Damage inside the log is told by the skipped count alone; the state stays READ_OK as long as
    // the file itself could be read.
    EXPECT_EQ(s->state, READ_OK);
}

TEST(HistoryRead, AMissingOrUnreadableLogShowsNothingAndTheCurrentLevel) {
    TempDir dir;
    // Read() would create the log, so this test calls the reader itself, with level 9 to tell the
    // passed level from Read()'s default.
    HistoryStats s;
    HistoryStatsRead(&s, HISTORY_FOLDER, TODAY_Y, TODAY_M, TODAY_D, 9);
    EXPECT_EQ(s.state, READ_MISSING);
    EXPECT_EQ(s.changeCount, 0);
    // With no log to go by, the level line is flat: the first and the last column both hold the
    // level passed in.
    EXPECT_EQ(s.level[0], 9);
    EXPECT_EQ(s.level[HISTORY_DAYS - 1], 9);

    // A directory in the log's place exists but cannot be read as a file. Unlike a file without
    // read permission, this also holds when the tests run as root.
    mkdir(PATH_HISTORY, 0755);
    HistoryStatsRead(&s, HISTORY_FOLDER, TODAY_Y, TODAY_M, TODAY_D, 9);
    EXPECT_EQ(s.state, READ_UNREADABLE);
    EXPECT_EQ(s.changeCount, 0);
    EXPECT_EQ(s.xp[HISTORY_DAYS - 1], 0);
}

// ---------------------------------------------------------------------------------------------
// The 30 days
// ---------------------------------------------------------------------------------------------

TEST(HistoryRead, XpPerDayIsTheRisesLessTheFalls) {
    TempDir dir;
    // The window is 30 days with today included, so a change made n days ago lands in column 29 -
    // n. 29 days ago is column 0, 10 days ago column 19 and today column 29, while 30 days ago and
    // tomorrow fall outside on either side.
    HistoryStats *s = Read(Change(30, "xp", 0, 5000) +  // the day before the window
                           Change(29, "xp", 100, 250) + // the window's first day
                           Change(10, "xp", 250, 300) + //
                           Change(10, "xp", 300, 100) + // a fall counts down
                           Change(10, "xp", 100, 130) + //
                           Change(10, "cp", 0, 999) +   // CP is no XP
                           Change(0, "xp", 130, 1130) + // today
                           Change(-1, "xp", 0, 7777));  // tomorrow (a clock set back since)
    std::vector<long long> want(HISTORY_DAYS, 0);
    want[0] = 150;
    // A day may end below zero: 250 to 300, 300 to 100 and 100 to 130 make 50 - 200 + 30 = -120.
    want[19] = 50 - 200 + 30;
    want[29] = 1000;
    EXPECT_EQ(std::vector<long long>(s->xp, s->xp + HISTORY_DAYS), want);
    int y, m, d;
    HistoryDate(s->firstDay, &y, &m, &d);
    // The date is packed into one number, so a single check covers year, month and day: 16
    // November 2026 reads as 20261116.
    EXPECT_EQ(y * 10000 + m * 100 + d, 20261116) << "column 0 is 29 days before today";
}

TEST(HistoryRead, HugeValuesStopAtTheTopInsteadOfWrapping) {
    TempDir dir;
    std::string log;
    for (int i = 0; i < 12; i++) log += Change(0, "xp", -999999999999999999LL, 999999999999999999LL);
    HistoryStats *s = Read(log);
    EXPECT_GT(s->xp[HISTORY_DAYS - 1], 0);
}

TEST(HistoryRead, LevelAtTheEndOfEachDayIsAStepLine) {
    TempDir dir;
    // In the third case the columns before the first change inside the window take that change's
    // 'from', 4, although an older line ended at 2. 20 days ago is column 9, where the later of
    // two changes leaves 6. 5 days ago is column 24, back at 4. The 99 dated after today has no
    // effect.
    const struct {
        const char *what;
        std::string log;
        std::vector<std::pair<int, int>> steps; // (first column, level) from there on
    } cases[] = {
        {"no level change: the current level", Change(3, "xp", 0, 10), {{0, 7}}},
        {"only before the window: the current level", Change(40, "level", 2, 3), {{0, 7}}},
        {"before the first change its 'from', then each day's last",
         Change(40, "level", 1, 2) + Change(20, "level", 4, 5) + Change(20, "level", 5, 6) + Change(5, "level", 6, 4) +
             Change(-2, "level", 4, 99),
         {{0, 4}, {9, 6}, {24, 4}}},
        {"a change today", Change(0, "level", 3, 8), {{0, 3}, {29, 8}}},
    };
    for (const auto &c : cases) {
        HistoryStats *s = Read(c.log);
        std::vector<int> want(HISTORY_DAYS);
        // Each step fills from its column to the end and the next one overwrites the rest. {0, 4},
        // {9, 6}, {24, 4} gives 4 in columns 0 to 8, 6 in 9 to 23 and 4 from 24 on.
        for (size_t k = 0; k < c.steps.size(); k++)
            for (int i = c.steps[k].first; i < HISTORY_DAYS; i++) want[(size_t)i] = c.steps[k].second;
        EXPECT_EQ(std::vector<int>(s->level, s->level + HISTORY_DAYS), want) << c.what;
    }
}

// An undone change is no change: an undo line points back at the line by its time.
TEST(HistoryRead, UndoneChangesDoNotCount) {
    TempDir dir;
    // Both changes are made at noon on the same day and so share one stamp. Only the kind in the
    // undo line tells which of the two is meant.
    std::string xpLine = Change(3, "xp", 0, 500), levelLine = Change(3, "level", 4, 5);
    // Cut to 19 characters, the times carry no offset, while the lines they point at do. An undo
    // written that way still has to find its change.
    std::string xpAt = xpLine.substr(0, 19), levelAt = levelLine.substr(0, 19);
    // Undo lines are stamped at 13:00, an hour after the changes, so an undo made on the same day
    // still comes later than what it undoes.
    auto undo = [](const char *kind, int daysAgo, const char *name, const std::string &at, bool redo = false) {
        return Line(DaysAgo(daysAgo, 13), redo ? "redo" : "undo", {{"kind", kind}, {"name", name}, {"at", at}});
    };
    // A match needs both kind and time. An undo for 00:00:01 on the right day leaves the 500 XP
    // standing, and so does a "cp" undo with the right time. An undone level change must give 4,
    // the level before it, not the current level 7, which shows where the log holds no level line.
    const struct {
        const char *what;
        std::string log;
        long long xp3; // XP 3 days ago
        int level2;    // the level 2 days ago
    } cases[] = {
        {"done", xpLine + levelLine, 500, 5},
        {"undone the next day", xpLine + levelLine + undo("level", 2, "Level", levelAt) + undo("xp", 2, "XP", xpAt), 0,
         4},
        {"undone, then done again",
         xpLine + undo("xp", 3, "XP", xpAt) + undo("xp", 3, "XP", xpAt, true) + levelLine +
             undo("level", 3, "Level", levelAt) + undo("level", 2, "Level", levelAt, true),
         500, 5},
        {"an undo of a time with no such change", xpLine + undo("xp", 2, "XP", "2026-12-12T00:00:01"), 500, 7},
        {"an undo of another kind", xpLine + undo("cp", 2, "CP", xpAt), 500, 7},
        {"a fall", Change(3, "xp", 500, 200), -300, 7},
        {"a fall undone", Change(3, "xp", 500, 200) + undo("xp", 2, "XP", xpAt), 0, 7},
    };
    for (const auto &c : cases) {
        HistoryStats *s = Read(c.log);
        // Today is column HISTORY_DAYS - 1, so three days ago is HISTORY_DAYS - 4 and two days ago
        // HISTORY_DAYS - 3. The XP is checked on the day of the change even if the undo came a day
        // later: undoing clears the original bar and adds no fall on the later day.
        EXPECT_EQ(s->xp[HISTORY_DAYS - 4], c.xp3) << c.what;
        EXPECT_EQ(s->level[HISTORY_DAYS - 3], c.level2) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// The list of changes
// ---------------------------------------------------------------------------------------------

TEST(HistoryRead, ChangesReadAsSentencesWithTheirTime) {
    TempDir dir;
    // "quest_renamed" shows what happens to a kind without a sentence of its own: the word is read
    // with spaces for its underscores, followed by the quoted name. Line breaks and tabs inside a
    // name turn into spaces, so a change stays on one row, and a name of 200 characters is cut to
    // 127.
    const struct {
        std::string line, text;
    } cases[] = {
        {Change(0, "xp", 1200, 1350), "XP from 1200 to 1350"},
        {Change(0, "level", 4, 5), "Level from 4 to 5"},
        {Line(DaysAgo(0), "skill", {{"index", "3"}, {"name", "Mining"}, {"from", "150"}, {"to", "151"}}),
         "Skill Mining from 150 to 151"},
        {Line(DaysAgo(0), "quest_deleted", {{"index", "1"}, {"name", "Quest 2: Crystal Recovery"}, {"record", "Q"}}),
         "Deleted quest 'Quest 2: Crystal Recovery'"},
        {Line(DaysAgo(0), "guild_roster", {{"name", "Iron"}, {"from", "3"}, {"to", "4"}}),
         "Roster of guild 'Iron' from 3 to 4 members"},
        {Line(DaysAgo(0), "list_entry_added", {{"file", "quests/targets.txt"}, {"entry", "Goblin"}}),
         "Added 'Goblin' to quests/targets.txt"},
        {Line(DaysAgo(0), "undo",
              {{"kind", "quest_deleted"}, {"name", "deleted quest 'Quest 2'"}, {"at", "2026-12-15T12:00:00"}}),
         "Undid: deleted quest 'Quest 2'"},
        {Line(DaysAgo(0), "redo", {{"kind", "xp"}, {"name", "XP from 1 to 2"}, {"at", "2026-12-15T12:00:00"}}),
         "Redid: XP from 1 to 2"},
        {Line(DaysAgo(0), "undo", {{"kind", "quest_renamed"}, {"name", "Q"}}), "Undid: quest renamed 'Q'"},
        {Line(DaysAgo(0), "quest_renamed", {{"name", "Q"}}), "Quest renamed 'Q'"},
        {Line(DaysAgo(0), "class_added", {{"name", "two\nlines\tand a tab"}}), "Added class 'two lines and a tab'"},
        {Line(DaysAgo(0), "class_added", {{"name", std::string(200, 'n')}}),
         "Added class '" + std::string(127, 'n') + "'"},
    };
    for (const auto &c : cases) {
        HistoryStats *s = Read(c.line);
        // This has to stop the test on failure: with no change in the list, HistoryStatsChange(s,
        // 0) would be null and the next line would read through it.
        ASSERT_EQ(s->changeCount, 1) << c.line;
        EXPECT_EQ(std::string(HistoryStatsChange(s, 0)->text), c.text);
    }
    // 59 seconds past 14:03 still shows 14:03, so seconds are dropped, not rounded. The first 17
    // characters end at the blank before the offset, which depends on the machine's time zone and
    // is left out of the comparison.
    HistoryStats *s = Read(Line(DaysAgo(0, 14, 3) + 59, "quest_completed", {{"name", "Q"}}));
    EXPECT_EQ(std::string(HistoryStatsChange(s, 0)->when).substr(0, 17), "2026-12-15 14:03 ") << "and its offset";
    // A log an editor saved with a byte-order mark reads as the same sentences.
    s = Read("\xEF\xBB\xBF" + cases[0].line + cases[1].line);
    // Both lines have the same time, so the later one in the log counts as the newer and comes
    // first. Were the mark taken as part of the first line, that line would be skipped and
    // cases[0] would be missing here.
    EXPECT_EQ(Texts(s), (std::vector<std::string>{cases[1].text, cases[0].text}));
}

// New lines carry their offset from UTC, so that the hour the clocks go back through reads twice
// apart, and an undo names the right one of two changes made at the same local time. Older lines,
// without one, read as before.
TEST(HistoryRead, TimesSayTheirOffsetAcrossTheAutumnChange) {
    TempDir dir;
    ZoneScope zone("Europe/Berlin");
    // Without zone data the local times below could not come out as expected, so the test is
    // skipped, not failed.
    if (!zone.Ready()) GTEST_SKIP() << "no time zone data (tzdata)";
    const time_t firstPass = 1792889940;        // 2026-10-25 00:59:00 UTC: 02:59 summer time
    const time_t secondPass = firstPass + 3600; // an hour on: 02:59 again, in winter time
    char a[HISTORY_STAMP_LEN + 1], b[HISTORY_STAMP_LEN + 1];
    HistoryStamp(firstPass, a);
    HistoryStamp(secondPass, b);
    // The two stamps agree in their first 19 characters and differ in the offset alone, so the
    // undo below needs the full stamp to name one of them.
    EXPECT_STREQ(a, "2026-10-25T02:59:00+02:00");
    EXPECT_STREQ(b, "2026-10-25T02:59:00+01:00");

    // +10 XP in the first 02:59, +100 in the second, and the first one undone: 100 stays.
    const std::string log = Line(firstPass, "xp", {{"from", "0"}, {"to", "10"}}) +
                            Line(secondPass, "xp", {{"from", "10"}, {"to", "110"}}) +
                            Line(secondPass + 5, "undo", {{"kind", "xp"}, {"name", "XP from 0 to 10"}, {"at", a}}) +
                            "2026-10-25T03:10:00\txp\tfrom=110\tto=111\n"; // an older version's line
    static HistoryStats s;
    WriteFile(PATH_HISTORY, log);
    // "Today" is 26 October here, the day after the clocks changed, so the 25th is column
    // HISTORY_DAYS - 2.
    HistoryStatsRead(&s, HISTORY_FOLDER, 2026, 10, 26, 1);
    // 100 from the second change and 1 from the line without an offset. Undoing the second change
    // by mistake would leave 10 + 1 = 11, and undoing both would leave 1.
    EXPECT_EQ(s.xp[HISTORY_DAYS - 2], 101) << "the second 02:59 counts, and the older line";
    std::vector<std::string> when;
    for (int i = 0; const HistoryChange *c = HistoryStatsChange(&s, i); i++) when.push_back(c->when);
    // Newest first: the line without an offset, the undo made 5 seconds after the second change,
    // the second change and the first. The undone change stays in the list; only its XP is gone. A
    // line without an offset shows none.
    EXPECT_EQ(when, (std::vector<std::string>{"2026-10-25 03:10", "2026-10-25 02:59 +01:00", "2026-10-25 02:59 +01:00",
                                              "2026-10-25 02:59 +02:00"}));

    // Half-hour zones and UTC.
    for (const auto &z : {std::pair{"Asia/Kolkata", "+05:30"}, {"America/St_Johns", "-02:30"}, {"UTC", "+00:00"}}) {
        ZoneScope other(z.first);
        // The buffer can be reused, as its former text has already gone into the log. The instant
        // is the same for all three zones; in October St. John's is still on summer time, hence
        // -02:30.
        HistoryStamp(firstPass, a);
        EXPECT_EQ(std::string(a).substr(19), z.second) << z.first;
    }
}

// Every kind reads as one sentence: done, undone and done again. The undo and redo lines are made as
// the program makes them, with the change's label as their name.
TEST(HistoryRead, EveryKindReadsAsOneSentencePlainUndoneAndRedone) {
    TempDir dir;
    const struct {
        ChangeKind kind;
        const char *name, *detail; // the change's texts, as the action gives them
        // plain is the sentence of the change itself. undone is what follows "Undid: " and "Redid:
        // ", and so the text ChangeLabel has to produce.
        const char *plain, *undone;
        const char *undid = nullptr; // when an undo line tells it otherwise than a redo line
    } cases[] = {
        // A value undone went back the other way.
        {CK_LEVEL, "", "", "Level from 3 to 4", "level from 3 to 4", "level back from 4 to 3"},
        {CK_XP, "", "", "XP from 3 to 4", "XP from 3 to 4", "XP back from 4 to 3"},
        {CK_CP, "", "", "CP from 3 to 4", "CP from 3 to 4", "CP back from 4 to 3"},
        {CK_STAT, "Strength", "", "Stat Strength from 3 to 4", "stat Strength from 3 to 4",
         "stat Strength back from 4 to 3"},
        {CK_ATTRIBUTE, "Wisdom", "", "Attribute Wisdom from 3 to 4", "attribute Wisdom from 3 to 4",
         "attribute Wisdom back from 4 to 3"},
        {CK_SKILL, "Mining", "", "Skill Mining from 3 to 4", "skill Mining from 3 to 4",
         "skill Mining back from 4 to 3"},
        {CK_QUEST_CREATED, "Herbs", "", "Created quest 'Herbs'", "created quest 'Herbs'"},
        {CK_QUEST_GENERATED, "Herbs", "", "Generated quest 'Herbs'", "generated quest 'Herbs'"},
        {CK_QUEST_COMPLETED, "Herbs", "", "Completed quest 'Herbs'", "completed quest 'Herbs'"},
        {CK_QUEST_REOPENED, "Herbs", "", "Reopened quest 'Herbs'", "reopened quest 'Herbs'"},
        {CK_QUEST_DELETED, "Herbs", "", "Deleted quest 'Herbs'", "deleted quest 'Herbs'"},
        {CK_OBJECTIVE_COMPLETED, "Herbs", "", "Objective 'Kill 3 Wolf' of quest 'Herbs' from 3 to 4",
         "completed an objective of quest 'Herbs'"},
        {CK_CLASS_ADDED, "Mage", "", "Added class 'Mage'", "added class 'Mage'"},
        {CK_CLASS_DELETED, "Mage", "", "Deleted class 'Mage'", "deleted class 'Mage'"},
        {CK_CLASS_XP_GIVEN, "Mage", "", "Gave class 'Mage' XP: from 3 to 4", "gave XP to class 'Mage'"},
        {CK_CLASS_XP_TAKEN, "Mage", "", "Took XP from class 'Mage': from 3 to 4", "took XP from class 'Mage'"},
        {CK_CHAIN_CREATED, "Saga", "", "Created chain 'Saga'", "created chain 'Saga'"},
        {CK_CHAIN_DELETED, "Saga", "", "Deleted chain 'Saga'", "deleted chain 'Saga'"},
        {CK_CHAIN_STEP_ADDED, "Saga", "Scout", "Added a step to chain 'Saga'", "added step 'Scout' to chain 'Saga'"},
        {CK_CHAIN_STEP_COMPLETED, "Saga", "Scout", "Completed a step of chain 'Saga'",
         "completed step 'Scout' of chain 'Saga'"},
        {CK_CHAIN_STEP_REOPENED, "Saga", "Scout", "Reopened a step of chain 'Saga'",
         "reopened step 'Scout' of chain 'Saga'"},
        {CK_CHAIN_STEP_DELETED, "Saga", "Scout", "Deleted a step of chain 'Saga'",
         "deleted step 'Scout' of chain 'Saga'"},
        {CK_CHAIN_BRANCH_DELETED, "Saga", "Scout", "Deleted a branch of chain 'Saga'",
         "deleted step 'Scout' and its branch of chain 'Saga'"},
        {CK_GUILD_FOUNDED, "Iron", "", "Founded guild 'Iron'", "founded guild 'Iron'"},
        {CK_GUILD_DISBANDED, "Iron", "", "Disbanded guild 'Iron'", "disbanded guild 'Iron'"},
        {CK_GUILD_JOINED, "Iron", "", "Joined guild 'Iron'", "joined guild 'Iron'"},
        {CK_GUILD_SWITCHED, "Iron", "", "Switched to guild 'Iron'", "switched to guild 'Iron'"},
        {CK_GUILD_LEFT, "Iron", "", "Left guild 'Iron'", "left guild 'Iron'"},
        {CK_GUILD_ROSTER, "Iron", "", "Roster of guild 'Iron' from 3 to 4 members",
         "changed the roster of guild 'Iron'"},
        {CK_GUILD_LEADER, "Iron", "", "Changed the leader of guild 'Iron'", "changed the leader of guild 'Iron'"},
        {CK_LIST_ENTRY_ADDED, "Goblin", "quests/targets.txt", "Added 'Goblin' to quests/targets.txt",
         "added 'Goblin' to quests/targets.txt"},
        {CK_ROUTINE_CREATED, "Run", "", "Created routine 'Run'", "created routine 'Run'"},
        {CK_ROUTINE_CHANGED, "Run", "", "Changed routine 'Run'", "changed routine 'Run'"},
        {CK_ROUTINE_DELETED, "Run", "", "Deleted routine 'Run'", "deleted routine 'Run'"},
        {CK_ROUTINE_DONE, "Run", "2026-12-14", "Did routine 'Run' for 2026-12-14: XP from 3 to 4",
         "marked routine 'Run' done for 2026-12-14"},
        {CK_ROUTINE_SKIPPED, "Run", "2026-12-14", "Skipped routine 'Run' for 2026-12-14",
         "skipped routine 'Run' for 2026-12-14"},
        {CK_ROUTINE_UNMARKED, "Run", "2026-12-14", "Took back the mark of routine 'Run' for 2026-12-14",
         "took back the mark of routine 'Run' for 2026-12-14"},
        {CK_MERGED, "saves/quest_save.txt", "saves/quest_save.txt",
         "Merged another device's copy of saves/quest_save.txt",
         "merged another device's copy of saves/quest_save.txt"},
    };
    // Marks the kinds that have been tried, by their enum value, so that the loop at the end can
    // name one that was left out.
    bool covered[CK_COUNT] = {};
    for (const auto &c : cases) {
        covered[c.kind] = true;
        const char *word = ChangeKindWord(c.kind);
        // One line carries the fields of all the kinds in the table, and a sentence picks those it
        // needs: a routine's takes day, from and to, a list entry's takes entry and file. name
        // doubles as entry, and detail as file and day.
        std::string plain = Line(DaysAgo(0), word,
                                 {{"index", "0"},
                                  {"name", c.name},
                                  {"from", "3"},
                                  {"to", "4"},
                                  {"objective", "Kill 3 Wolf"},
                                  {"entry", c.name},
                                  {"file", c.detail},
                                  {"day", c.detail}});
        char label[256];
        // The label is made once and goes into both the undo and the redo line. The turn from
        // "level from 3 to 4" to "level back from 4 to 3" must therefore happen when the undo line
        // is read.
        ChangeLabel(c.kind, c.name, c.detail, 3, 4, label, sizeof label);
        std::string at = plain.substr(0, 19);
        std::string undo = Line(DaysAgo(0), "undo", {{"kind", word}, {"name", label}, {"at", at}});
        std::string redo = Line(DaysAgo(0), "redo", {{"kind", word}, {"name", label}, {"at", at}});
        // The three lines share one time, so their order in the log decides: redo last written and
        // first listed, then undo, then the change. Where undid is null, the undo reads like the
        // redo.
        std::vector<std::string> want = {std::string("Redid: ") + c.undone,
                                         std::string("Undid: ") + (c.undid ? c.undid : c.undone), c.plain};
        EXPECT_EQ(Texts(Read(plain + undo + redo)), want) << word;
    }
    // An import's line carries its counts.
    covered[CK_IMPORTED] = true;
    std::string imported =
        Line(DaysAgo(0), "imported",
             {{"file", "backup.db"}, {"routines", "2"}, {"marks", "9"}, {"quests", "0"}, {"chains", "1"}});
    // This undo carries no "at", so it points at no line; its sentence needs just the kind and the
    // name.
    std::string undoImport = Line(DaysAgo(0), "undo", {{"kind", "imported"}, {"name", "imported backup.db"}});
    EXPECT_EQ(Texts(Read(imported + undoImport)),
              (std::vector<std::string>{"Undid: imported backup.db",
                                        "Imported backup.db: 2 routines, 9 marks, 0 quests, 1 chains"}));
    // The settings' and the rewards' lines, with the fields their actions give them.
    const struct {
        ChangeKind kind;
        // For a setting, name and detail are the words of the label ("the name", "Ada"). The
        // sentence of the change itself comes from the setting, was and now fields below.
        const char *name, *detail, *plain, *undone;
    } own[] = {
        {CK_SETTINGS_CHANGED, "the name", "Ada", "Changed setting name from 'ORSIND' to 'Ada'",
         "changed the name to 'Ada'"},
        {CK_REWARD_CREATED, "Movie night", "", "Created reward 'Movie night'", "created reward 'Movie night'"},
        {CK_REWARD_CHANGED, "Movie night", "", "Changed reward 'Movie night'", "changed reward 'Movie night'"},
        {CK_REWARD_DELETED, "Movie night", "", "Deleted reward 'Movie night'", "deleted reward 'Movie night'"},
        {CK_REWARD_BOUGHT, "Movie night", "", "Bought 'Movie night' for 500 CP", "bought 'Movie night'"},
    };
    for (const auto &c : own) {
        covered[c.kind] = true;
        const char *word = ChangeKindWord(c.kind);
        std::string plain = Line(DaysAgo(0), word,
                                 {{"index", "0"},
                                  {"name", c.name},
                                  {"setting", "name"},
                                  {"was", "ORSIND"},
                                  {"now", "Ada"},
                                  {"price", "500"},
                                  {"from", "1000"},
                                  {"to", "500"}});
        char label[256];
        // The 0, 0 are fillers for from and to: none of the labels in this table shows them.
        ChangeLabel(c.kind, c.name, c.detail, 0, 0, label, sizeof label);
        std::string undo = Line(DaysAgo(0), "undo", {{"kind", word}, {"name", label}, {"at", plain.substr(0, 19)}});
        EXPECT_EQ(Texts(Read(plain + undo)), (std::vector<std::string>{std::string("Undid: ") + c.undone, c.plain}))
            << word;
    }
    // Kinds that are never undone: a file read again or gone, and the undo and redo lines themselves.
    for (ChangeKind k : {CK_FILE_RELOADED, CK_FILE_DELETED, CK_UNDO, CK_REDO}) covered[k] = true;
    // A kind added to the enum but to none of the tables above fails here, with its number in the
    // message.
    for (int k = 0; k < CK_COUNT; k++) EXPECT_TRUE(covered[k]) << "a new kind needs its sentences here: " << k;
}

TEST(HistoryRead, TheListKeepsTheNewestChangesNewestFirst) {
    TempDir dir;
    // The last two cases fill the list exactly and run 57 over. In the last one Q0 to Q56 must
    // have dropped out, leaving Q57 as the oldest entry.
    const struct {
        int lines, kept;
    } cases[] = {
        {0, 0}, {3, 3}, {HISTORY_CHANGES_MAX, HISTORY_CHANGES_MAX}, {HISTORY_CHANGES_MAX + 57, HISTORY_CHANGES_MAX}};
    for (const auto &c : cases) {
        std::string log;
        // Ten lines go to a day, starting 26 days ago, so the log runs forward in time. Lines of
        // the same day share one stamp, and among them only their place in the log tells the
        // newer.
        for (int i = 0; i < c.lines; i++)
            log += Line(DaysAgo(26 - i / 10), "quest_created", {{"name", "Q" + std::to_string(i)}});
        HistoryStats *s = Read(log);
        std::vector<std::string> want;
        for (int i = c.lines - 1; i >= c.lines - c.kept; i--)
            want.push_back("Created quest 'Q" + std::to_string(i) + "'");
        EXPECT_EQ(Texts(s), want) << c.lines << " lines";
    }
}

// ---------------------------------------------------------------------------------------------
// The ranges
// ---------------------------------------------------------------------------------------------

// Columns that are not 0, as (column, XP).
std::vector<std::pair<int, long long>> Bars(const HistoryStats *s) {
    std::vector<std::pair<int, long long>> out;
    // Goes over the whole array, not just the range's own columns, so XP put beyond the last
    // column would show up as well.
    for (int i = 0; i < HISTORY_COLUMNS_MAX; i++)
        if (s->xp[i] != 0) out.push_back({i, s->xp[i]});
    return out;
}

long D(int y, int m, int d) { return HistoryDayNumber(y, m, d); }

// Today, 2026-12-15, is a Tuesday: the weeks range starts on Monday 2025-12-15.
TEST(HistoryRanges, EachRangeBarsTheSameLogItsOwnWay) {
    TempDir dir;
    // Kept apart because the undo line below needs its stamp. Its 1000 XP would show in the weeks
    // and the months if the undo were not honoured there.
    std::string undone = Change(100, "xp", 0, 1000); // Sunday 2026-09-06
    std::string log = Change(700, "xp", 0, 2) +      // 2025-01-14
                      Change(370, "xp", 2, 32) +     // 2025-12-10, before the weeks
                      Change(360, "xp", 32, 39) +    // 2025-12-20
                      undone +                       //
                      Line(DaysAgo(98), "undo", {{"kind", "xp"}, {"name", "XP"}, {"at", undone.substr(0, 19)}}) +
                      Change(3, "xp", 0, 500) +   // Saturday 2026-12-12
                      Change(3, "level", 4, 5) +  //
                      Change(0, "xp", 100, 40) +  // a loss today
                      Change(-1, "xp", 0, 99999); // tomorrow: in no range ending today
    // The same changes fall into different columns. As weeks, Saturday's 500 is in column 51 and
    // today's loss in column 52, the week begun on Monday the 14th. As months, both are in
    // December 2026, column 23, as 500 - 60 = 440, and December 2025, column 11, holds 30 + 7 =
    // 37.
    const struct {
        HistoryRange range;
        int columns;
        long firstDay;
        std::vector<std::pair<int, long long>> bars;
        // The level change of 12 December shows in the column holding that day: 26 as days, 51 as
        // weeks, 23 as months.
        int levelFrom; // the first column at level 5 (4 before)
    } cases[] = {
        {HISTORY_RANGE_DAYS, 30, D(2026, 11, 16), {{26, 500}, {29, -60}}, 26},
        {HISTORY_RANGE_WEEKS, 53, D(2025, 12, 15), {{0, 7}, {51, 500}, {52, -60}}, 51},
        {HISTORY_RANGE_MONTHS, 24, D(2025, 1, 1), {{0, 2}, {11, 37}, {23, 440}}, 23},
    };
    for (const auto &c : cases) {
        HistoryStats *s = ReadRange(log, c.range, Today());
        EXPECT_EQ(s->columns, c.columns) << c.range;
        EXPECT_EQ(s->firstDay, c.firstDay) << c.range;
        EXPECT_EQ(Bars(s), c.bars) << c.range;
        // The level goes on past the range's last column: the rest of the array holds the final
        // level, 5.
        for (int i = 0; i < HISTORY_COLUMNS_MAX; i++)
            EXPECT_EQ(s->level[i], i < c.levelFrom ? 4 : 5) << c.range << " " << i;
        // These two span the whole log whatever the range: the oldest line is from 14 January
        // 2025, and the last day is tomorrow's, though no bar counts it.
        EXPECT_EQ(s->logFirstDay, D(2025, 1, 14));
        EXPECT_EQ(s->logLastDay, D(2026, 12, 16));
    }
}

TEST(HistoryRanges, StepBackAndForthARangeAtATimeWithTheListFollowing) {
    TempDir dir;
    std::string log;
    // The days sit on both sides of the edges. 29 is the first day of today's 30 and 30 the last
    // of the range before, whose first day is 59, so 60 is in neither. 400 days ago lies in the
    // earlier weeks range. The log is written oldest first.
    for (int ago : {400, 60, 59, 30, 29, 0})
        log += Line(DaysAgo(ago), "quest_created", {{"name", std::to_string(ago)}});
    const struct {
        HistoryRange range;
        long back, firstOfBack; // the range before today's: its last and first day
        std::vector<std::string> now, before;
    } cases[] = {
        {HISTORY_RANGE_DAYS,
         D(2026, 11, 15),
         D(2026, 10, 17),
         {"Created quest '0'", "Created quest '29'"},
         {"Created quest '30'", "Created quest '59'"}},
        {HISTORY_RANGE_WEEKS,
         D(2025, 12, 14),
         D(2024, 12, 9),
         {"Created quest '0'", "Created quest '29'", "Created quest '30'", "Created quest '59'", "Created quest '60'"},
         {"Created quest '400'"}},
    };
    for (const auto &c : cases) {
        HistoryStats *s = ReadRange(log, c.range, Today());
        EXPECT_EQ(Texts(s), c.now) << c.range;
        // Ranges join without gap or overlap: the day before this range's first is the last day of
        // the earlier one. For the weeks that is Sunday 2025-12-14, and 53 whole weeks ending
        // there begin on Monday 2024-12-09.
        EXPECT_EQ(s->firstDay - 1, c.back) << c.range;
        s = ReadRange(log, c.range, c.back);
        EXPECT_EQ(s->firstDay, c.firstOfBack) << c.range;
        EXPECT_EQ(Texts(s), c.before) << c.range;
        s = ReadRange(log, c.range, HistoryRangeLater(c.range, c.back));
        EXPECT_EQ(Texts(s), c.now) << c.range << ": one step later is today's range again";
    }
}

// A line dated after today (a clock set back, a machine a few hours ahead) is listed by every range
// that ends today, counted in no bar, and left to the later range by one that ends earlier.
TEST(HistoryRanges, TheRangeEndingTodayListsTheLinesDatedAfterIt) {
    TempDir dir;
    // The xp line is dated tomorrow at 03:00, as from a clock a few hours ahead, and the last one
    // 200 days ahead, in July 2027.
    const std::string log = Line(DaysAgo(40), "quest_created", {{"name", "old"}}) +
                            Line(DaysAgo(0), "quest_created", {{"name", "today"}}) +
                            Line(DaysAgo(-1, 3), "xp", {{"from", "0"}, {"to", "900"}}) +
                            Line(DaysAgo(-200), "quest_created", {{"name", "next summer"}});
    const std::vector<std::string> listed = {"Created quest 'next summer'", "XP from 0 to 900",
                                             "Created quest 'today'"};
    for (HistoryRange range : {HISTORY_RANGE_DAYS, HISTORY_RANGE_WEEKS, HISTORY_RANGE_MONTHS}) {
        HistoryStats *s = ReadRange(log, range, Today(), 7, true);
        std::vector<std::string> texts = Texts(s);
        // The weeks and the months also reach back to 'old', 40 days ago, which the 30 days do
        // not. Cutting to the first three lets one expectation serve the three ranges. The min
        // keeps a list that came out too short from being padded with empty texts.
        texts.resize(std::min(texts.size(), listed.size()));
        EXPECT_EQ(texts, listed) << range;
        // The sole XP in this log is tomorrow's 900, so a bar anywhere would mean a later day was
        // counted.
        EXPECT_EQ(Bars(s), (std::vector<std::pair<int, long long>>{})) << range << ": no bar for a later day";
    }
    // HistoryStatsRead takes no flag for this; it lists the later lines as a range ending today
    // does.
    EXPECT_EQ(Texts(Read(log)), (std::vector<std::string>{listed[0], listed[1], listed[2]})) << "today's 30 days";
    // The 30 days ending on 15 November include 'old', from 5 November. listLater stays false
    // here, so even today's line is left to the later range.
    HistoryStats *s = ReadRange(log, HISTORY_RANGE_DAYS, Today() - 30);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"Created quest 'old'"})) << "an earlier range";
}

TEST(HistoryRanges, AllYearsBeginAtTheLogsFirstMonthAtMostFortyYearsBack) {
    TempDir dir;
    // Forty years of months are 40 * 12 = 480 columns, January 1987 to December 2026. The line of
    // 1950 is valid but too old to pull the start further back. An empty log still gets one
    // column, for the current month.
    const struct {
        const char *what;
        std::string log;
        int columns;
        long firstDay;
    } cases[] = {
        {"no log: this month alone", "", 1, D(2026, 12, 1)},
        {"a change this month", Change(0, "xp", 0, 1), 1, D(2026, 12, 1)},
        {"a line of 1950 among them", "1950-03-01T10:00:00\txp\tfrom=0\tto=5\n" + Change(0, "xp", 0, 1), 480,
         D(1987, 1, 1)},
    };
    for (const auto &c : cases) {
        HistoryStats *s = ReadRange(c.log, HISTORY_RANGE_MONTHS, Today());
        EXPECT_EQ(s->columns, c.columns) << c.what;
        EXPECT_EQ(s->firstDay, c.firstDay) << c.what;
        // Wherever the range begins, its last column is the month of its last day, and a column's
        // day is the first of its month.
        EXPECT_EQ(HistoryColumnDay(s, s->columns - 1), D(2026, 12, 1)) << c.what;
    }
}

} // namespace

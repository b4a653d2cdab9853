// The quest journal: what the reader takes from hand-edited or damaged journals, the exact bytes the
// writer leaves, round trips of every kind of quest, append, delete and failed saves.
#include "quest_journal.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A block as the writer produces it, for the fixtures below.
std::string Block(const std::string &body) { return "QUEST\n" + body + "---\n"; }

// n must not be negative: the cast to size_t would turn -1 into an enormous length.
std::string Repeat(char c, int n) { return std::string((size_t)n, c); }

int Occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    // The search resumes one byte after each hit, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Compares field by field, because the bytes after a text's terminator may differ between equal
// quests. Objectives and reward items are compared only up to their counts, so whatever lies in
// entries past the count goes unnoticed.
void ExpectSameQuest(const Quest &a, const Quest &b) {
    EXPECT_STREQ(a.name, b.name);
    EXPECT_STREQ(a.desc, b.desc);
    EXPECT_EQ(a.cp, b.cp);
    EXPECT_EQ(a.xp, b.xp);
    EXPECT_EQ(a.done, b.done);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.gen, b.gen);
    EXPECT_EQ(a.lvl, b.lvl);
    EXPECT_EQ(a.diff, b.diff);
    // A differing count ends this helper here, before the loop pairs up entries that do not
    // correspond. ASSERT only returns from the helper, so the calling test carries on with its
    // next quest.
    ASSERT_EQ(a.objectiveCount, b.objectiveCount);
    for (int i = 0; i < a.objectiveCount; i++) {
        EXPECT_STREQ(a.objectives[i].typeName, b.objectives[i].typeName) << "objective " << i;
        EXPECT_STREQ(a.objectives[i].target, b.objectives[i].target) << "objective " << i;
        EXPECT_EQ(a.objectives[i].amount, b.objectives[i].amount) << "objective " << i;
        EXPECT_EQ(a.objectives[i].progress, b.objectives[i].progress) << "objective " << i;
        EXPECT_STREQ(a.objectives[i].customText, b.objectives[i].customText) << "objective " << i;
    }
    ASSERT_EQ(a.rewardItemCount, b.rewardItemCount);
    for (int i = 0; i < a.rewardItemCount; i++) EXPECT_STREQ(a.rewardItems[i], b.rewardItems[i]) << "item " << i;
}

// Fills entry i but leaves objectiveCount alone: the caller sets the count, and without it the
// writer would leave the entry out. Texts longer than their field are cut and still terminated by
// snprintf.
void SetObjective(Quest *q, int i, const char *type, const char *target, int amount, int progress,
                  const char *custom = "") {
    QuestObjective *o = &q->objectives[i];
    snprintf(o->typeName, sizeof o->typeName, "%s", type);
    snprintf(o->target, sizeof o->target, "%s", target);
    o->amount = amount;
    o->progress = progress;
    snprintf(o->customText, sizeof o->customText, "%s", custom);
}

// ---------------------------------------------------------------------------------------------
// Writer and round trips
// ---------------------------------------------------------------------------------------------

TEST(QuestJournal, WritesTheHeaderAndEachBlockExactly) {
    TempDir dir;
    // The journal is global and keeps what earlier tests left in it, so each test that appends
    // first empties it by resetting the count.
    questCount = 0;
    Quest *story = QuestAppend();
    snprintf(story->name, sizeof story->name, "Write the novel");
    snprintf(story->desc, sizeof story->desc, "First draft by June");
    story->cp = 120;
    story->xp = 45;
    story->type = QUEST_TYPE_STORY;
    // The story pointer stays usable after this second append, since records live in the fixed
    // quests array and do not move. The fields not set below, such as cp, xp and desc, rely on
    // QuestAppend handing out a cleared record.
    Quest *gen = QuestAppend();
    snprintf(gen->name, sizeof gen->name, "Quest 1: Dangerous Hunt");
    gen->gen = true;
    gen->done = true;
    gen->lvl = 4;
    gen->diff = 1;
    gen->objectiveCount = 1;
    SetObjective(gen, 0, "Kill", "Goblin", 7, 0);
    ASSERT_TRUE(QuestSave());
    // The whole file is compared, so the order of keys matters as well as their values. Flags are
    // written as 1 or 0, an empty text still gets its line (desc=), and each objective takes five
    // lines carrying its index, o0t to o0c. With objs=0 or ritems=0 no entry lines follow.
    EXPECT_EQ(ReadFile(PATH_QUESTS),
              "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
              "QUEST\nname=Write the novel\ndesc=First draft by June\ncp=120\nxp=45\ndone=0\n"
              "type=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n---\n"
              "QUEST\nname=Quest 1: Dangerous Hunt\ndesc=\ncp=0\nxp=0\ndone=1\ntype=0\ngen=1\n"
              "lvl=4\ndiff=1\nobjs=1\no0t=Kill\no0g=Goblin\no0a=7\no0p=0\no0c=\nritems=0\n---\n");
}

TEST(QuestJournal, StoryBuiltAndGeneratedQuestsSurviveARoundTrip) {
    TempDir dir;
    questCount = 0;
    Quest *story = QuestAppend();
    // 63 characters is the longest name the reader gives back, so this sits right at the limit.
    snprintf(story->name, sizeof story->name, "%s", Repeat('N', 63).c_str());
    // The prefix is 14 characters, which with 285 more makes 299, the longest description that
    // survives loading. The two leading spaces check that texts are not trimmed on the way.
    snprintf(story->desc, sizeof story->desc, "%s", ("  spaces kept " + Repeat('d', 285)).c_str());
    story->cp = -5;
    // The largest 32-bit int, which must come back without being cut or wrapped; the -5 above
    // covers the sign.
    story->xp = 2147483647;
    story->done = true;
    story->type = QUEST_TYPE_STORY;

    Quest *built = QuestAppend();
    snprintf(built->name, sizeof built->name, "Clear the old mine");
    built->gen = true;
    built->lvl = 100;
    built->diff = 4;
    built->objectiveCount = 4;
    SetObjective(built, 0, "Boss", "Stone Titan", 1, 0);
    SetObjective(built, 1, "Defend", "Village", 142, 30);
    // A type name with a space inside: the value runs to the end of the line, not to the first
    // blank.
    SetObjective(built, 2, "Escort to", "Castle", 1, 1);
    SetObjective(built, 3, "Custom", "", 0, 0, Repeat('c', 127).c_str());
    built->rewardItemCount = 3;
    snprintf(built->rewardItems[0], QUEST_WORD_CAP, "Iron Sword");
    snprintf(built->rewardItems[1], QUEST_WORD_CAP, "%s", Repeat('r', 47).c_str());
    // The line becomes r2=a=b, so this only survives if the reader splits at the first equals sign
    // and leaves later ones in the value.
    snprintf(built->rewardItems[2], QUEST_WORD_CAP, "a=b");

    Quest *generated = QuestAppend();
    snprintf(generated->name, sizeof generated->name, "Quest 13: Lost Supplies");
    snprintf(generated->desc, sizeof generated->desc, "Kill 7 Goblin  +  Visit Forest");
    generated->cp = 41;
    generated->xp = 67;
    generated->gen = true;
    generated->lvl = 3;
    generated->diff = 0;
    generated->objectiveCount = 2;
    SetObjective(generated, 0, "Kill", "Goblin", 7, 3);
    SetObjective(generated, 1, "Visit", "Forest", 1, 0);

    Quest saved[3];
    // Texts are arrays inside the record, so a plain byte copy is a full snapshot that the memset
    // and the load below cannot alter.
    memcpy(saved, quests, sizeof saved);
    ASSERT_TRUE(QuestSave());
    std::string first = ReadFile(PATH_QUESTS);
    // Junk in the records makes sure that matching values afterwards came from the file. Without
    // it, a field the reader forgot would still hold the right value from before the save.
    memset(quests, 0x5a, sizeof saved);
    QuestLoad();
    ASSERT_EQ(questCount, 3);
    for (int k = 0; k < 3; k++) {
        // Failures are reported at lines inside ExpectSameQuest, which are the same for all three
        // quests, so the trace adds which one it was.
        SCOPED_TRACE(k);
        ExpectSameQuest(quests[k], saved[k]);
    }
    ASSERT_TRUE(QuestSave());
    EXPECT_EQ(ReadFile(PATH_QUESTS), first) << "a second save writes the same bytes";
}

// ---------------------------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------------------------

struct ReadCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique there and hold only letters, digits and underscores.
    const char *name;
    std::string file;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They look at
    // the global quests and questCount, which the test body has just loaded.
    void (*check)(void);
};

class QuestJournalRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(QuestJournalRead, LoadsWhatTheFileHolds) {
    TempDir dir;
    WriteFile(PATH_QUESTS, GetParam().file);
    questCount = 7; // loading replaces whatever was held
    QuestLoad();
    GetParam().check();
}

// Indexes the arrays directly, without looking at questCount or objectiveCount, so a case can also
// inspect entries that the counts do not cover.
const QuestObjective &Obj(int q, int i) { return quests[q].objectives[i]; }

INSTANTIATE_TEST_SUITE_P(
    Files, QuestJournalRead,
    ::testing::Values(
        ReadCase{"flags_are_on_only_for_the_number_one", Block("done=2\ngen=yes\n") + Block("done=1abc\ngen= +1\n"),
                 [] {
                     // A flag is compared with 1 after being read as a number, so 2 is off
                     // although it is not zero. "1abc" stops at the a and " +1" skips the blank
                     // and the sign, and both give 1.
                     ASSERT_EQ(questCount, 2);
                     EXPECT_FALSE(quests[0].done);
                     EXPECT_FALSE(quests[0].gen);
                     EXPECT_TRUE(quests[1].done);
                     EXPECT_TRUE(quests[1].gen);
                 }},
        ReadCase{"numbers_read_as_leading_integers", Block("cp=12abc\nxp=\nlvl=  -7x\ntype=99999999999\n"),
                 [] {
                     // Blanks before the number are skipped and reading stops at the first
                     // character that does not fit, so "  -7x" is -7. An empty value is 0, and
                     // 99999999999 is held at the largest int instead of wrapping.
                     ASSERT_EQ(questCount, 1);
                     EXPECT_EQ(quests[0].cp, 12);
                     EXPECT_EQ(quests[0].xp, 0);
                     EXPECT_EQ(quests[0].lvl, -7);
                     EXPECT_EQ(quests[0].type, 2147483647);
                 }},
        ReadCase{"objective_and_reward_lines_outside_the_record_are_ignored",
                 Block("objs=4\nritems=3\no4t=Kill\no-1t=Kill\no12a=5\nr3=Sword\nr-1=Axe\no0t\nr0\no0=Bare\n"),
                 [] {
                     // Most lines here name an index that does not exist, such as 4, -1 or 12. The
                     // last three have a valid index but are malformed: o0t and r0 lack the equals
                     // sign, and o0=Bare has no field letter. Every entry is checked, so a value
                     // landing in the wrong slot would show.
                     ASSERT_EQ(questCount, 1);
                     for (int i = 0; i < MAX_QUEST_OBJECTIVES; i++) {
                         EXPECT_STREQ(Obj(0, i).typeName, "") << i;
                         EXPECT_EQ(Obj(0, i).amount, 0) << i;
                     }
                     for (int i = 0; i < MAX_QUEST_REWARD_ITEMS; i++) EXPECT_STREQ(quests[0].rewardItems[i], "") << i;
                 }},
        ReadCase{"objective_field_letter_is_the_last_before_the_equals_sign",
                 Block("o1ot=Kill\no01g=x=y\no3a=9\no2p=4\no0c=free text\no0z=ignored\n"),
                 [] {
                     // In o1ot the index ends at the second o and the field is the t just before
                     // the equals sign. The block has no objs line, so the entries are filled
                     // although objectiveCount is 0: lines and counts are handled independently.
                     EXPECT_STREQ(Obj(0, 1).typeName, "Kill");
                     EXPECT_STREQ(Obj(0, 1).target, "x=y") << "o01g is objective 1, value after the first '='";
                     EXPECT_EQ(Obj(0, 3).amount, 9);
                     EXPECT_EQ(Obj(0, 2).progress, 4);
                     EXPECT_STREQ(Obj(0, 0).customText, "free text");
                 }},
        ReadCase{"counts_without_lines_give_empty_entries", Block("objs=2\nritems=1\n"),
                 [] {
                     // The counts are taken at their word, so the entries they cover must be
                     // cleared on loading, or they would show leftovers of an earlier journal.
                     EXPECT_EQ(quests[0].objectiveCount, 2);
                     EXPECT_EQ(Obj(0, 1).amount, 0);
                     EXPECT_EQ(Obj(0, 1).progress, 0);
                     EXPECT_EQ(quests[0].rewardItemCount, 1);
                     EXPECT_STREQ(quests[0].rewardItems[0], "");
                 }},
        ReadCase{"counts_and_difficulty_are_kept_inside_the_record",
                 Block("objs=9\nritems=7\ndiff=7\n") + Block("objs=-1\nritems=-3\ndiff=-2\n"),
                 [] {
                     // Other code loops up to these counts, so a hand-edited 9 is lowered to the
                     // array size and a negative count raised to 0. Difficulty is held between 0
                     // and QUEST_DIFF_MAX in the same way.
                     EXPECT_EQ(quests[0].objectiveCount, MAX_QUEST_OBJECTIVES);
                     EXPECT_EQ(quests[0].rewardItemCount, MAX_QUEST_REWARD_ITEMS);
                     EXPECT_EQ(quests[0].diff, QUEST_DIFF_MAX);
                     EXPECT_EQ(quests[1].objectiveCount, 0);
                     EXPECT_EQ(quests[1].rewardItemCount, 0);
                     EXPECT_EQ(quests[1].diff, 0);
                 }},
        ReadCase{"last_block_without_its_closing_line_is_loaded_whole",
                 Block("name=First\n") + "QUEST\nname=Second\ncp=5\nobjs=1\no0t=Kill\nr0=Axe",
                 [] {
                     // The second block lacks both the closing dashes and the final line feed, so
                     // its last line, r0=Axe, ends with the file and must still count.
                     ASSERT_EQ(questCount, 2);
                     EXPECT_STREQ(quests[1].name, "Second");
                     EXPECT_EQ(quests[1].cp, 5);
                     EXPECT_STREQ(Obj(1, 0).typeName, "Kill");
                     EXPECT_STREQ(quests[1].rewardItems[0], "Axe");
                 }},
        ReadCase{"keys_are_case_sensitive_and_start_the_line", Block("Name=Foo\n name=Bar\nCP=4\nname=Baz\n"),
                 [] {
                     // Only the last name line matches: "Name" differs in case and " name" starts
                     // with a blank. CP=4 is not cp, so the points stay 0.
                     EXPECT_STREQ(quests[0].name, "Baz");
                     EXPECT_EQ(quests[0].cp, 0);
                 }},
        ReadCase{"later_line_wins_and_texts_keep_their_spaces", Block("name=Old\nname=  New name  \ncp=1\ncp=2\n"),
                 [] {
                     // Leading blanks are part of a text, whereas for numbers they are skipped.
                     EXPECT_STREQ(quests[0].name, "  New name  ");
                     EXPECT_EQ(quests[0].cp, 2);
                 }},
        ReadCase{"texts_are_cut_to_their_capacity",
                 Block("name=" + Repeat('n', 70) + "\ndesc=" + Repeat('d', 400) + "\no0t=" + Repeat('t', 60) +
                       "\no0c=" + Repeat('c', 200) + "\nr2=" + Repeat('r', 50) + "\n"),
                 [] {
                     // Each length is one below the field's capacity, as the terminator takes the
                     // last byte. The longest line here, desc with 405 characters, still fits in
                     // one read, so this is the cut of the field and not that of the line.
                     EXPECT_EQ(strlen(quests[0].name), 63u);
                     EXPECT_EQ(strlen(quests[0].desc), 299u);
                     EXPECT_EQ(strlen(Obj(0, 0).typeName), 47u);
                     EXPECT_EQ(strlen(Obj(0, 0).customText), 127u);
                     EXPECT_EQ(strlen(quests[0].rewardItems[2]), 47u);
                 }},
        ReadCase{"windows_line_ends_and_lines_outside_blocks",
                 "earned_cp=500\r\nname=Outside\r\n\r\nQUEST\r\nname=Inside\r\ncp=3\r\n---\r\nname=After\r\n",
                 [] {
                     // The carriage return has to go before lines are compared, or "QUEST\r" would
                     // open no block and the name would end in one. The name lines before QUEST
                     // and after the dashes belong to no quest.
                     ASSERT_EQ(questCount, 1);
                     EXPECT_STREQ(quests[0].name, "Inside");
                     EXPECT_EQ(quests[0].cp, 3);
                 }},
        // A line longer than 511 characters arrives in pieces, and each piece is read as a line.
        ReadCase{"long_lines_are_read_in_pieces", Block("desc=" + Repeat('x', 506) + "name=Tail\n"),
                 [] {
                     // "desc=" and 506 letters make exactly 511 characters, so the first piece
                     // ends there and the next one starts with name=Tail, which is then read as a
                     // key of its own.
                     EXPECT_EQ(strlen(quests[0].desc), 299u);
                     EXPECT_STREQ(quests[0].name, "Tail");
                 }},
        ReadCase{"empty_file_gives_an_empty_journal", "", [] { EXPECT_EQ(questCount, 0); }}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(QuestJournal, MissingFileGivesAnEmptyJournal) {
    TempDir dir;
    // A count left over from before shows that loading resets it even when there is no file to
    // read.
    questCount = 3;
    QuestLoad();
    EXPECT_EQ(questCount, 0);
}

TEST(QuestJournal, Only200BlocksAreLoadedAndSavedBack) {
    TempDir dir;
    std::string file;
    for (int k = 1; k <= 201; k++) file += Block("name=Q" + std::to_string(k) + "\ncp=" + std::to_string(k) + "\n");
    // A name line after the last block's closing dashes, which must not reach the last loaded
    // quest either.
    file += "name=Stray\n";
    WriteFile(PATH_QUESTS, file);
    QuestLoad();
    ASSERT_EQ(questCount, MAX_QUESTS);
    // Had the surplus block been applied to the last record, this would read Q201 with cp 201.
    EXPECT_STREQ(quests[199].name, "Q200") << "the 201st block's lines apply to nothing";
    EXPECT_EQ(quests[199].cp, 200);
    ASSERT_TRUE(QuestSave());
    std::string saved = ReadFile(PATH_QUESTS);
    // The search is case-sensitive, so "Quest" in the header line is not counted as a block.
    EXPECT_EQ(Occurrences(saved, "QUEST\n"), MAX_QUESTS);
    EXPECT_EQ(saved.find("Q201"), std::string::npos);
}

TEST(QuestJournal, HeaderValuesAreIgnoredAndWrittenAsZero) {
    TempDir dir;
    WriteFile(PATH_QUESTS, "# Kestovar Quest Journal\nearned_cp=500\nearned_xp=7\ntotal_cp=9\n\n" + Block("name=A\n"));
    QuestLoad();
    ASSERT_EQ(questCount, 1);
    ASSERT_TRUE(QuestSave());
    const std::string header = "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n";
    // Only the start of the file is compared, as the exact form of the blocks is checked
    // elsewhere. The values 500, 7 and 9 in the fixture would show up here if the reader passed
    // them through.
    EXPECT_EQ(ReadFile(PATH_QUESTS).substr(0, header.size()), header);
}

TEST(QuestJournal, ObjectiveLinesBeyondTheCountAreNotWrittenBack) {
    TempDir dir;
    WriteFile(PATH_QUESTS, Block("objs=1\no0t=Kill\no1t=Visit\nritems=0\nr0=Axe\n"));
    QuestLoad();
    ASSERT_TRUE(QuestSave());
    std::string saved = ReadFile(PATH_QUESTS);
    // Saving follows the counts: objs=1 writes entry 0 and drops Visit in entry 1, and ritems=0
    // drops Axe although it was loaded.
    EXPECT_NE(saved.find("o0t=Kill\n"), std::string::npos);
    EXPECT_EQ(saved.find("Visit"), std::string::npos);
    EXPECT_EQ(saved.find("Axe"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Append, delete and failed saves
// ---------------------------------------------------------------------------------------------

TEST(QuestJournal, AppendClearsTheRecordAndStopsAt200) {
    questCount = 0;
    // Junk in every record, so that the empty fields checked below can only come from QuestAppend
    // clearing the one it hands out.
    memset(quests, 0x33, sizeof quests);
    for (int k = 0; k < MAX_QUESTS; k++) ASSERT_NE(QuestAppend(), nullptr) << k;
    EXPECT_EQ(questCount, MAX_QUESTS);
    // A full journal yields null and keeps its count, so callers that may reach the limit must
    // check the pointer before writing.
    EXPECT_EQ(QuestAppend(), nullptr);
    EXPECT_EQ(questCount, MAX_QUESTS);
    EXPECT_STREQ(quests[5].name, "");
    EXPECT_EQ(quests[5].objectiveCount, 0);
    EXPECT_FALSE(quests[5].done);
}

TEST(QuestJournal, DeleteMovesTheLaterQuestsForward) {
    questCount = 0;
    // Four appends to an emptied journal cannot reach the limit, so the pointer is used without a
    // check.
    for (const char *name : {"A", "B", "C", "D"}) snprintf(QuestAppend()->name, QUEST_NAME_CAP, "%s", name);
    // Removing B shifts C and D down by one, so an index or pointer kept from before now refers to
    // another quest.
    EXPECT_TRUE(QuestDelete(1));
    ASSERT_EQ(questCount, 3);
    EXPECT_STREQ(quests[0].name, "A");
    EXPECT_STREQ(quests[1].name, "C");
    EXPECT_STREQ(quests[2].name, "D");
    EXPECT_TRUE(QuestDelete(2));
    EXPECT_STREQ(quests[1].name, "C");
    // Two quests are left, so 2 is the first index past the end, and a refused delete must leave
    // the count alone.
    for (int bad : {-1, 2, 200}) EXPECT_FALSE(QuestDelete(bad)) << bad;
    EXPECT_EQ(questCount, 2);
}

TEST(QuestJournal, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    WriteFile(PATH_QUESTS, Block("name=Old\n"));
    QuestLoad();
    snprintf(quests[0].name, QUEST_NAME_CAP, "New");
    std::string why = MakeReadOnly("saves");
    // A non-empty answer is the reason the folder could not be made read-only. The save might then
    // succeed, so the test is skipped instead of failing.
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_FALSE(QuestSave());
    // The fixture has no header, while a save writes one, so even a partial rewrite of the file
    // would be noticed.
    EXPECT_EQ(ReadFile(PATH_QUESTS), Block("name=Old\n"));
    EXPECT_STREQ(quests[0].name, "New") << "the change stays in memory";
}

TEST(QuestJournal, NoSavesFolderMeansNoSave) {
    TempDir dir(false);
    questCount = 0;
    QuestAppend();
    EXPECT_FALSE(QuestSave());
    // The failed save must not have created the folder as a side effect.
    EXPECT_FALSE(FileExists("saves"));
}

} // namespace

// The order a quest list shows: ties keep the journal's order, names fold their case, a type's quests
// only, and completed ones left out when asked.
TEST(QuestJournal, ListRowsInEachOrder) {
    questCount = 0;
    // A quest's position here is its row number in the expected lists below. "story" is row 3 and
    // has another type, so it appears in none of them.
    const struct {
        const char *name;
        int xp, cp, type;
        bool done;
    } journal[] = {{"beta", 5, 0, 0, false},
                   {"Ärger", 20, 9, 0, true},
                   {"Alpha", 20, 1, 0, false},
                   {"story", 99, 0, 1, false},
                   {"alpha", 5, 0, 0, false}};
    for (const auto &q : journal) {
        Quest *r = QuestAppend();
        snprintf(r->name, sizeof r->name, "%s", q.name);
        r->xp = q.xp, r->cp = q.cp, r->type = q.type, r->done = q.done;
    }
    // By name, Alpha and alpha are equal once case is folded and stay as 2, 4, while Ärger comes
    // after beta. By reward, row 1 (xp 20, cp 9) precedes row 2 (xp 20, cp 1), and rows 0 and 4,
    // equal in both, keep the journal's order. Hiding completed quests removes row 1.
    const struct {
        QuestSort sort;
        bool hide;
        std::vector<int> rows;
    } cases[] = {
        {QUEST_SORT_KEPT, false, {0, 1, 2, 4}}, {QUEST_SORT_NEWEST, false, {4, 2, 1, 0}},
        {QUEST_SORT_NAME, false, {2, 4, 0, 1}}, {QUEST_SORT_REWARD, false, {1, 2, 0, 4}},
        {QUEST_SORT_KEPT, true, {0, 2, 4}},     {QUEST_SORT_REWARD, true, {2, 0, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(QuestSortWord(c.sort)) + (c.hide ? ", done hidden" : ""));
        // Room for the whole journal, since a filter may let every quest through. Only the first n
        // entries are filled, so just those are compared.
        int rows[MAX_QUESTS];
        int n = QuestListRows(QUEST_TYPE_ORDINARY, c.sort, c.hide, rows);
        EXPECT_EQ(std::vector<int>(rows, rows + n), c.rows);
    }
    // Leaves the shared journal empty for whichever test runs next.
    questCount = 0;
}

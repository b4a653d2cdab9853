// The quest screens' rules that need no window: typing into a quest field, backspace repeat with
// exact frame times, button and difficulty colours, the list's description line, the scroll after
// a delete, the create modal's opening scale, the view's word wrap and objective texts.
#include "quest_builder.h"
#include "quest_widgets.h"
#include "text_field.h"
#include "tab_quests.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Color is a plain struct without an equality operator, so the channels are compared one by one,
// alpha included.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// ---------------------------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------------------------

TEST(FieldTyping, DigitsFieldKeepsTheDigitsInOrder) {
    char buf[8] = "";
    // Each call offers a single character, and the ones the filter refuses leave the buffer as it
    // was, so the digits close up without gaps.
    for (char c : std::string("1a-2 +3x4")) FieldTypeChar(buf, sizeof buf, FILTER_DIGITS, c);
    EXPECT_STREQ(buf, "1234");
}

TEST(FieldTyping, FullBufferChangesNothing) {
    char buf[8] = "";
    for (int i = 0; i < 10; i++) FieldTypeChar(buf, sizeof buf, FILTER_DIGITS, '5');
    EXPECT_STREQ(buf, "5555555") << "capacity 8 admits 7 digits";
    // FILTER_TEXT is used here so that the refusal comes from the full buffer and not from the
    // digits filter.
    EXPECT_FALSE(FieldTypeChar(buf, sizeof buf, FILTER_TEXT, 'x'));
    EXPECT_STREQ(buf, "5555555");
}

// Holds backspace for `frames` frames of dt (the first is the press) and counts the deletions.
int HeldDeletions(float dt, int frames) {
    char buf[128];
    memset(buf, 'x', 100);
    buf[100] = 0;
    float timer = 0.0f;
    // Only frame 0 reports a fresh press; the later ones just report the key as held. With 100
    // characters to start from, no case runs out of text, so the lost length equals the number of
    // deletions.
    for (int f = 0; f < frames; f++) FieldBackspace(buf, &timer, f == 0, true, dt, true);
    return 100 - (int)strlen(buf);
}

TEST(FieldTyping, HeldBackspaceRepeatsAfterHalfASecond) {
    // The press frame adds no time, so 33 frames of 1/64 s are 32 held ones, exactly 0.5 s, and
    // the limit has to be exceeded. 1/64 is exact in binary, so the sum has no rounding. Five more
    // frames after the first repeat give 0.078 s, six give 0.094 s. A frame deletes at most one
    // character, however long it is.
    struct {
        float dt;
        int frames, deleted;
    } cases[] = {
        {1.0f / 60.0f, 60, 7}, // one second at 60 fps
        {1.0f / 64.0f, 33, 1}, // held exactly half a second: only the press
        {1.0f / 64.0f, 34, 2}, // a little more: the first repeat
        {1.0f / 64.0f, 39, 2}, // repeats need more than a further 0.08 s ...
        {1.0f / 64.0f, 40, 3}, // ... which six frames of 1/64 s give
        {0.6f, 2, 2},          // one long frame repeats at once
        {0.6f, 4, 4},
    };
    for (auto &c : cases) EXPECT_EQ(HeldDeletions(c.dt, c.frames), c.deleted) << c.dt << " x " << c.frames;
}

TEST(FieldTyping, ReleasedBackspaceResetsTheTimer) {
    char buf[8] = "abcdef";
    float timer = 0.0f;
    FieldBackspace(buf, &timer, true, true, 0.1f, true);
    FieldBackspace(buf, &timer, false, true, 0.45f, true);
    // Only the held frame's 0.45 s counts, not the 0.1 s of the press, and it is still below half
    // a second, so nothing has repeated yet.
    EXPECT_FLOAT_EQ(timer, 0.45f);
    FieldBackspace(buf, &timer, false, false, 0.1f, true);
    EXPECT_EQ(timer, 0.0f);
    FieldBackspace(buf, &timer, true, true, 0.1f, true);
    FieldBackspace(buf, &timer, false, true, 0.45f, true);
    // Two presses removed f and e. Had the first 0.45 s carried over, the second hold would have
    // reached 0.9 s and taken the d as well.
    EXPECT_STREQ(buf, "abcd") << "the second hold starts its half second afresh";
    char empty[4] = "";
    FieldBackspace(empty, &timer, true, true, 0.1f, true);
    EXPECT_STREQ(empty, "");
}

// ---------------------------------------------------------------------------------------------
// Colours and names
// ---------------------------------------------------------------------------------------------

TEST(QuestWidgets, DifficultyColoursAndNames) {
    // The last two rows are outside the range. The name goes to the nearest end, so 7 is Legendary
    // and -1 is Easy, while the colour is Q_GPALE for both.
    struct {
        int diff;
        Color color;
        const char *name;
    } cases[] = {
        {0, C_GREEN_L, "Easy"},    {1, C_BLUE_L, "Normal"},   {2, Q_CP, "Hard"},     {3, C_RED_L, "Elite"},
        {4, Q_GPALE, "Legendary"}, {7, Q_GPALE, "Legendary"}, {-1, Q_GPALE, "Easy"},
    };
    for (auto &c : cases) {
        EXPECT_TRUE(Same(DifficultyColor(c.diff), c.color)) << c.diff;
        EXPECT_STREQ(DifficultyName(c.diff), c.name) << c.diff;
    }
}

TEST(QuestWidgets, HotButtonIsLifted) {
    // Hovering adds 20, 15 and 30 to red, green and blue: 24, 24, 44 becomes 44, 39, 74. The last
    // check shows each sum stopping at 255 instead of wrapping, and alpha staying as it was.
    EXPECT_TRUE(Same(QButtonFill(Color{24, 24, 44, 255}, true), (Color{44, 39, 74, 255})));
    EXPECT_TRUE(Same(QButtonFill(Color{24, 24, 44, 255}, false), (Color{24, 24, 44, 255})));
    EXPECT_TRUE(Same(QButtonFill(Color{250, 250, 250, 9}, true), (Color{255, 255, 255, 9})));
}

// ---------------------------------------------------------------------------------------------
// Quests tab rules
// ---------------------------------------------------------------------------------------------

TEST(QuestList, DescriptionLineIsCutAfter44Characters) {
    // The dots come on top of the 44 characters, so a text of 45 is shown as 47. At exactly 44
    // nothing is cut and no dots appear.
    struct {
        int length;
        std::string shown;
    } cases[] = {
        {0, ""},
        {44, std::string(44, 'd')},
        {45, std::string(44, 'd') + "..."},
        {51, std::string(44, 'd') + "..."},
        {299, std::string(44, 'd') + "..."},
    };
    for (auto &c : cases) {
        char out[QUEST_DESC_LINE_CAP];
        QuestListDescLine(std::string((size_t)c.length, 'd').c_str(), out);
        EXPECT_EQ(out, c.shown) << c.length;
    }
    // Characters, not bytes: 50 two-byte letters show 44 of them whole.
    std::string zhe;
    for (int i = 0; i < 50; i++) zhe += "\xd0\xb6";
    char out[QUEST_DESC_LINE_CAP];
    QuestListDescLine(zhe.c_str(), out);
    // 44 letters of two bytes are 88 bytes. A cut counted in bytes would stop after 22 letters.
    EXPECT_EQ(out, zhe.substr(0, 88) + "...");
}

// The step back is 58, and it is taken only from offsets above 58, so the result cannot become
// negative: 59 gives 1, while 58 and below stay put.
TEST(QuestList, DeleteScrollsBackOneRowOnlyPastTheFirst) {
    EXPECT_EQ(QuestScrollAfterDelete(0), 0);
    EXPECT_EQ(QuestScrollAfterDelete(40), 40);
    EXPECT_EQ(QuestScrollAfterDelete(58), 58);
    EXPECT_EQ(QuestScrollAfterDelete(59), 1);
    EXPECT_EQ(QuestScrollAfterDelete(100), 42);
}

TEST(QuestCreateModal, OpensWithASmoothstepInASixthOfASecond) {
    // mscale holds the linear progress, which grows by six times dt and stops at 1; the returned
    // scale is the eased value 3t² - 2t³. For t = 0.7 that is 1.47 - 0.686 = 0.784. A frame of 0.2
    // s would reach 1.2 and is held at 1.
    struct {
        float dt, scale, mscaleAfter;
    } cases[] = {
        {0.7f / 6.0f, 0.784f, 0.7f},
        {0.8f / 6.0f, 0.896f, 0.8f},
        {0.2f, 1.0f, 1.0f},
    };
    for (auto &c : cases) {
        float mscale = 0.0f;
        EXPECT_NEAR(QuestCreateScale(&mscale, c.dt), c.scale, 1e-4) << c.dt;
        EXPECT_NEAR(mscale, c.mscaleAfter, 1e-5);
    }
    float mscale = 0.9f;
    EXPECT_EQ(QuestCreateScale(&mscale, 1.0f / 60.0f), 1.0f) << "past the end it stays at full size";
    EXPECT_EQ(mscale, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Word wrap
// ---------------------------------------------------------------------------------------------

// Ten units a character, whatever the size.
int TenEach(const char *text, int) { return 10 * (int)strlen(text); }

// Copies each line into a string, so the list does not depend on how long the passed pointer stays
// valid. ctx must point to a vector of strings, as Wrap passes it.
void Collect(const char *line, void *ctx) { ((std::vector<std::string> *)ctx)->push_back(line); }

std::vector<std::string> Wrap(const std::string &text, int width) {
    std::vector<std::string> lines;
    // The 14 is the text size handed on to the measuring function, which ignores it here, so only
    // the width decides where lines break.
    WrapDescription(text.c_str(), width, 14, TenEach, Collect, &lines);
    return lines;
}

TEST(WrapDescription, Lines) {
    using Lines = std::vector<std::string>;
    // At ten units a character, width 456 holds 45 characters (450) but not 46, so a word of 63
    // splits into 45 and 18. Width 75 holds "one two" (70) but not the next word.
    struct {
        const char *name;
        std::string text;
        int width;
        // Words are also broken after 63 characters when the line has room, and the pieces are
        // then joined by a space: 130 letters give 63, 63 and 4 on one line.
        Lines lines;
    } cases[] = {
        {"long word broken after 63", std::string(80, 'w'), 1000, {std::string(63, 'w') + " " + std::string(17, 'w')}},
        {"very long word in three",
         std::string(130, 'w'),
         2000,
         {std::string(63, 'w') + " " + std::string(63, 'w') + " wwww"}},
        {"words move to the next line", "one two three", 75, {"one two", "three"}},
        {"a word wider than the line is broken where it stops fitting", "abcdefghij k", 50, {"abcde", "fghij", "k"}},
        {"a 63-character word in a line of 45",
         std::string(63, 'w'),
         456,
         {std::string(45, 'w'), std::string(18, 'w')}},
        {"inner spaces stay, leading ones go", "   a  b", 456, {"a  b"}},
        {"a line feed ends the line", "a\nb", 456, {"a", "b"}},
        {"nothing to draw", "", 456, {}},
    };
    for (auto &c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.name;
}

// Ten units a character, counted as UTF-8 characters.
int TenEachCharacter(const char *text, int) {
    int n = 0;
    // UTF-8 continuation bytes have the top bits 10, so skipping them counts each character once,
    // at its first byte.
    for (const char *p = text; *p; p++) n += ((unsigned char)*p & 0xC0) != 0x80;
    return 10 * n;
}

TEST(WrapDescription, BreaksWordsBetweenCharactersNeverInside) {
    std::string word; // ten two-byte letters
    for (int i = 0; i < 10; i++) word += "\xd0\xb6";
    std::vector<std::string> lines;
    WrapDescription((word + " k").c_str(), 50, 14, TenEachCharacter, Collect, &lines);
    // Width 50 holds five letters, which are ten bytes, so the word splits at byte 10. The second
    // half fills its line completely, and k moves to a third.
    EXPECT_EQ(lines, (std::vector<std::string>{word.substr(0, 10), word.substr(10), "k"}));
}

// ---------------------------------------------------------------------------------------------
// Objective texts
// ---------------------------------------------------------------------------------------------

TEST(ObjectiveText, FirstMatchingRuleWins) {
    TempDir dir; // start-up writes the word lists
    // Has to come after the TempDir, so that the word lists are written inside it.
    QuestGenInit();
    // A Custom objective shows its own text and ignores the target, Boss leaves out the amount of
    // 5, and Defend reads the amount as hours and drops "for"-less gaps when the target is empty.
    struct {
        const char *type, *target;
        int amount;
        const char *custom, *text;
    } cases[] = {
        {"Gather", "Apples", 3, "", "Gather 3 Apples"},
        {"Custom", "ignored", 0, "Call grandma", "Call grandma"},
        {"Boss", "Kraken", 5, "", "Defeat Boss \"Kraken\""},
        {"Kill", "Goblin", 7, "", "Kill 7 Goblin"},
        {"Escort to", "Castle", 1, "", "Escort to Castle"},
        {"Defend", "Village", 48, "", "Defend Village for 48h"},
        {"Defend", "", 48, "", "Defend for 48h"},
        {"kill", "Goblin", 7, "", "kill 7 Goblin"}, // names compare exactly
    };
    for (auto &c : cases) {
        QuestObjective o = {};
        snprintf(o.typeName, sizeof o.typeName, "%s", c.type);
        snprintf(o.target, sizeof o.target, "%s", c.target);
        snprintf(o.customText, sizeof o.customText, "%s", c.custom);
        o.amount = c.amount;
        char out[OBJECTIVE_TEXT_CAP];
        ObjectiveText(&o, out);
        EXPECT_STREQ(out, c.text);
    }
    QuestObjective o = {};
    snprintf(o.typeName, sizeof o.typeName, "Custom");
    // The last byte is left at the zero from the initialiser, so the text is 127 characters long
    // and still terminated when ObjectiveText has to cut it.
    memset(o.customText, 'c', sizeof o.customText - 1);
    char out[OBJECTIVE_TEXT_CAP];
    ObjectiveText(&o, out);
    EXPECT_EQ(strlen(out), 95u) << "cut to 95 characters";
}

} // namespace

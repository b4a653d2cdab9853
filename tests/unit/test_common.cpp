// The UI kit's rules that need no window: colour brightening, the progress bar's threshold, the text
// box's byte rules and the toast's timeline.
#include "common.h"
#include "app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>

namespace {

bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(Brighten, CapsAndTruncatesEachChannel) {
    struct {
        Color in;
        float f;
        Color out;
    } cases[] = {
        {{200, 100, 50, 128}, 1.28f, {255, 128, 64, 128}},
        {{178, 138, 42, 255}, 0.78f, {138, 107, 32, 255}},
        {{10, 20, 30, 40}, 0.0f, {0, 0, 0, 40}},
        {{255, 255, 255, 255}, 1.0f, {255, 255, 255, 255}},
    };
    for (auto &c : cases) {
        Color got = Brighten(c.in, c.f);
        EXPECT_TRUE(Same(got, c.out)) << (int)got.r << "," << (int)got.g << "," << (int)got.b << "," << (int)got.a;
    }
}

TEST(ProgBar, FillAppearsOnlyAboveTheThreshold) {
    EXPECT_EQ(ProgBarFillWidth(1000, 0.001f), 0.0f);
    EXPECT_EQ(ProgBarFillWidth(1000, -2.0f), 0.0f);
    EXPECT_NEAR(ProgBarFillWidth(1000, 0.0011f), 1.1f, 1e-4);
    EXPECT_EQ(ProgBarFillWidth(340, 3.0f), 340.0f);
}

TEST(SignColor, PositiveNegativeZero) {
    EXPECT_TRUE(Same(SignColor(5), C_GREEN_L));
    EXPECT_TRUE(Same(SignColor(-1), C_RED_L));
    EXPECT_TRUE(Same(SignColor(0), C_MUTED));
}

TEST(TextBox, KeepsThe127FirstBytes) {
    TextBox box = {};
    for (int i = 0; i < 130; i++) TBoxTypeChar(&box, 'a' + i % 26);
    EXPECT_EQ(strlen(box.text), 127u);
    EXPECT_EQ(box.text[126], 'a' + 126 % 26);
}

// The byte that is stored decides, not the code: a code whose low byte is a control byte would break
// the line of the file the text is saved in.
TEST(TextBox, StoresTheLowByteUnlessItIsAControlByte) {
    const struct {
        int code;
        int stored; // -1: skipped
    } cases[] = {
        {'\t', -1}, {31, -1},     {' ', ' '},     {'~', '~'},
        {127, -1},  {0xE9, 0xE9}, {0x20AC, 0xAC},              // above 255: the low eight bits
        {266, -1},  {269, -1},    {0x17F, -1},    {0x100, -1}, // U+010A, U+010D, U+017F, U+0100
        {380, '|'}, {291, '#'},   {321, 'A'},                  // U+017C, U+0123, U+0141 store printable bytes
        {-5, -1},
    };
    for (const auto &c : cases) {
        TextBox box = {};
        EXPECT_EQ(TBoxTypeChar(&box, c.code), c.stored >= 0) << "code " << c.code;
        EXPECT_EQ(std::string(box.text), c.stored >= 0 ? std::string(1, (char)c.stored) : "") << "code " << c.code;
    }
}

TEST(TextBox, BackspaceRemovesTheLastByte) {
    TextBox box = {};
    TBoxTypeChar(&box, ' ');
    TBoxTypeChar(&box, 0x20AC);
    EXPECT_TRUE(TBoxBackspace(&box));
    EXPECT_TRUE(TBoxBackspace(&box));
    EXPECT_FALSE(TBoxBackspace(&box)) << "nothing left to remove";
    EXPECT_STREQ(box.text, "");
}

TEST(Toast, HoldsItsCapacityAndNeverCutsInsideACharacter) {
    const struct {
        std::string text, kept;
    } cases[] = {
        {std::string(300, 'x'), std::string(NOTIF_CAP - 1, 'x')},
        {std::string(NOTIF_CAP - 2, 'x') + "\xc3\xa9", std::string(NOTIF_CAP - 2, 'x')}, // "é" would not fit
        {std::string(NOTIF_CAP - 3, 'x') + "\xc3\xa9", std::string(NOTIF_CAP - 3, 'x') + "\xc3\xa9"},
    };
    for (const auto &c : cases) {
        ShowNotif(c.text.c_str());
        EXPECT_EQ(std::string(NotifText()), c.kept);
        EXPECT_FLOAT_EQ(NotifTimeLeft(), 2.5f);
    }
}

TEST(Toast, FailuresAndRefusalsAreMarkedAsErrors) {
    ShowError("ERROR: Could not save quests!");
    EXPECT_TRUE(NotifIsError());
    ShowNotif("Quest created!");
    EXPECT_FALSE(NotifIsError());
    ShowErrorF("%s is full.", "Chain");
    EXPECT_TRUE(NotifIsError());
    EXPECT_STREQ(NotifText(), "Chain is full.");
}

// Every character 10 units wide, so the line limit is 84 characters.
int TenEach(const char *text, int) { return 10 * (int)strlen(text); }

TEST(Toast, AMessageTooWideForOneLineTakesTwo) {
    const std::string word50(50, 'w');
    const struct {
        const char *what;
        std::string msg, first, second;
    } cases[] = {
        {"fits", "Quest created!", "Quest created!", ""},
        {"exactly one line", std::string(84, 'a'), std::string(84, 'a'), ""},
        {"broken at the last space that fits", word50 + " " + word50, word50, word50},
        {"one long word broken inside it", std::string(100, 'b'), std::string(84, 'b'), std::string(16, 'b')},
        {"a second line too long is cut", word50 + " " + std::string(200, 'c'), word50, std::string(81, 'c') + "..."},
    };
    for (const auto &c : cases) {
        ToastLines lines;
        ToastSplit(c.msg.c_str(), TenEach, &lines);
        EXPECT_EQ(lines.count, c.second.empty() ? 1 : 2) << c.what;
        EXPECT_EQ(std::string(lines.line[0]), c.first) << c.what;
        EXPECT_EQ(std::string(lines.line[1]), c.second) << c.what;
        EXPECT_LE(lines.width, TOAST_LINE_MAX_W) << c.what;
    }
}

TEST(Toast, ASecondLineGrowsTheBoxUpward) {
    ToastLook one = NotifLook(1.0f, 300), two = NotifLook(1.0f, 300, 2);
    EXPECT_EQ(two.x + two.w, one.x + one.w) << "the right edge stays";
    EXPECT_EQ(two.y + two.h, one.y + one.h) << "the bottom stays";
    EXPECT_EQ(two.h, one.h + 18);
}

TEST(FitText, CutsWithDotsAtACharacterBoundary) {
    const struct {
        const char *what;
        std::string text;
        int maxWidth, cap;
        std::string shown;
    } cases[] = {
        {"fits", "Mage", 40, 64, "Mage"},
        {"exact fit unchanged", "Mages", 50, 64, "Mages"},
        {"too wide", "Iron Smith of the North", 100, 64, "Iron Sm..."},
        {"nothing but the dots fits", "Wolf", 25, 64, "..."},
        {"UTF-8 kept whole",
         "ab\xc3\xa9\xc3\xa9\xc3\xa9"
         "cd",
         70, 64, "ab\xc3\xa9..."},
        {"longer than the buffer", std::string(80, 'x'), 10000, 64, std::string(60, 'x') + "..."},
    };
    for (const auto &c : cases) {
        char out[512];
        FitTextWith(c.text.c_str(), 14, c.maxWidth, out, c.cap, TenEach);
        EXPECT_EQ(std::string(out), c.shown) << c.what;
        EXPECT_LE(TenEach(out, 14), std::max(c.maxWidth, 30)) << c.what;
    }
}

TEST(Toast, SecondMessageInAFrameWins) {
    ShowNotif("first");
    ShowNotif("second");
    EXPECT_STREQ(NotifText(), "second");
    EXPECT_FLOAT_EQ(NotifTimeLeft(), 2.5f);
}

TEST(Toast, SlidesInThenFades) {
    struct {
        float t;
        int y, boxAlpha, textAlpha;
    } cases[] = {
        {2.5f, 558, 165, 255}, // just shown
        {2.5f - 1.0f / 60.0f, 555, 165, 255},
        {2.2f, 514, 165, 255}, // slid in
        {1.0f, 514, 165, 255},
        {0.2f, 514, 82, 127}, // half faded
        {0.0f, 514, 0, 0},
        {-0.01f, 514, 0, 0},
    };
    for (auto &c : cases) {
        ToastLook look = NotifLook(c.t, 100);
        EXPECT_EQ(look.y, c.y) << "t=" << c.t;
        EXPECT_EQ(look.boxAlpha, c.boxAlpha) << "t=" << c.t;
        EXPECT_EQ(look.textAlpha, c.textAlpha) << "t=" << c.t;
        EXPECT_EQ(look.x, 760) << "the right edge stays at 886";
        EXPECT_EQ(look.w, 126);
    }
}

TEST(CanvasFit, ScalesWithTheAspectKept) {
    struct {
        float w, h, s, ox, oy;
    } cases[] = {
        {1440, 960, 1.6f, 0, 0},   {720, 480, 0.8f, 0, 0}, {2000, 600, 1.0f, 550, 0},
        {900, 1000, 1.0f, 0, 200}, {0, 0, 0.1f, -45, -30},
    };
    for (auto &c : cases) {
        CanvasFit fit = FitCanvas(c.w, c.h);
        EXPECT_NEAR(fit.s, c.s, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.ox, c.ox, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.oy, c.oy, 1e-3) << c.w << "x" << c.h;
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------

TEST(Scroll, StaysWithinItsContent) {
    struct {
        const char *what;
        float step, content, view, wheel, from, after;
    } cases[] = {
        {"editor, 22 skill rows, far down", 36, 36 * 22, 164, -100, 0, 628},
        {"editor, 6 attribute rows: the sixth needs 52", 36, 36 * 6, 164, -3, 0, 52},
        {"editor, 12 stat rows", 36, 36 * 12, 164, -100, 0, 268},
        {"modal, 12 requirements", 32, 32 * 12, 298, -10, 0, 86},
        {"join list, 5 guilds", 46, 116 * 5, 400, -10, 0, 180},
        {"join list, one notch", 46, 116 * 5, 400, -1, 0, 46},
        {"wheel up past the top", 46, 116 * 5, 400, 3, 46, 0},
        {"no wheel keeps a valid offset", 30, 300, 200, 0, 40, 40},
        {"no wheel lowers a stale offset", 30, 60, 200, 0, 90, 0},
    };
    for (auto c : cases) EXPECT_FLOAT_EQ(ScrollClamp(c.from - c.step * c.wheel, c.content, c.view), c.after) << c.what;
}

} // namespace

// The UI kit's rules that need no window: colour brightening, the progress bar's threshold, the text
// box's byte rules and the toast's timeline.
#include "common.h"
#include "text_field.h"
#include "app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <algorithm>
#include <string>

namespace {

// Compares alpha along with the three colours, so a function that changes transparency by accident
// fails here too.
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
        // The channels are cast to int because a byte-sized channel would be streamed as a
        // character, not a number.
        EXPECT_TRUE(Same(got, c.out)) << (int)got.r << "," << (int)got.g << "," << (int)got.b << "," << (int)got.a;
    }
}

TEST(ProgBar, FillAppearsOnlyAboveTheThreshold) {
    // The threshold itself still draws nothing: the fraction must be above 0.001. A negative
    // fraction also gives zero, not a negative width.
    EXPECT_EQ(ProgBarFillWidth(1000, 0.001f), 0.0f);
    EXPECT_EQ(ProgBarFillWidth(1000, -2.0f), 0.0f);
    EXPECT_NEAR(ProgBarFillWidth(1000, 0.0011f), 1.1f, 1e-4);
    // A fraction above 1 is held to the full bar, so the fill cannot run past its 340 units.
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
    // Index 126 is the last byte kept, and 126 % 26 is 22, so it must be 'w'. This shows that the
    // three extra characters were dropped and did not overwrite or shift the earlier ones.
    EXPECT_EQ(box.text[126], 'a' + 126 % 26);
}

// Every text field keeps a typed character as its UTF-8 bytes, whole or not at all, and Backspace
// takes one whole character back: the text box and the quest forms' fields alike.
TEST(TextFields, KeepEachCharacterAsItsUtf8AndBackspaceTakesItWhole) {
    const struct {
        const char *name;
        int code;
        std::string bytes; // empty: refused
    } cases[] = {
        {"ascii", 'a', "a"},
        {"tilde", '~', "~"},
        {"e_acute", 0xE9, "\xc3\xa9"},
        {"cyrillic_zhe", 0x436, "\xd0\xb6"},
        {"cjk", 0x6771, "\xe6\x9d\xb1"},
        {"emoji", 0x1F600, "\xf0\x9f\x98\x80"},
        {"delete", 127, ""},
        {"c1_next_line", 0x85, ""},
        {"tab", '\t', ""},
        {"surrogate", 0xD800, ""},
        {"past_unicode", 0x110000, ""},
    };
    // Each field holds "abc" with room for three bytes more: the emoji's four do not fit whole.
    struct Field {
        const char *name;
        // Both kinds of field are wrapped to edit a std::string in place, so one loop can hold
        // them to the same rules. The result tells whether the character was accepted.
        std::function<bool(std::string &, int)> type;
        std::function<void(std::string &)> backspace;
    };
    const Field fields[] = {
        {"text box",
         [](std::string &t, int c) {
             TextBox box = {};
             snprintf(box.text, sizeof box.text, "%s", t.c_str());
             // The limit of 6 counts text bytes without the terminator: three for "abc" and three
             // free. The quest form's buffer is 7 bytes because its size includes the terminator,
             // so both have the same room.
             bool typed = TBoxTypeChar(&box, c, 6);
             t = box.text;
             return typed;
         },
         [](std::string &t) {
             TextBox box = {};
             snprintf(box.text, sizeof box.text, "%s", t.c_str());
             // The timer starts from zero on each call, so no state carries over from one
             // Backspace to the next.
             float timer = 0;
             FieldBackspace(box.text, &timer, true, true, 0.0f, false);
             t = box.text;
         }},
        {"quest form field",
         [](std::string &t, int c) {
             char buf[7];
             snprintf(buf, sizeof buf, "%s", t.c_str());
             bool typed = FieldTypeChar(buf, sizeof buf, FILTER_TEXT, c);
             t = buf;
             return typed;
         },
         [](std::string &t) {
             char buf[7];
             snprintf(buf, sizeof buf, "%s", t.c_str());
             float timer = 0;
             FieldBackspace(buf, &timer, true, true, 0.0f, true);
             t = buf;
         }},
    };
    for (const Field &f : fields)
        for (const auto &c : cases) {
            std::string text = "abc";
            // An empty byte string means the code is refused whatever the room. The emoji is
            // valid, but 3 + 4 bytes is 7, over the 6 available.
            bool fits = !c.bytes.empty() && c.bytes.size() <= 3;
            EXPECT_EQ(f.type(text, c.code), fits) << f.name << ": " << c.name;
            EXPECT_EQ(text, fits ? "abc" + c.bytes : "abc") << f.name << ": " << c.name;
            f.backspace(text);
            // After an accepted character, one Backspace must remove all its bytes and leave
            // "abc". After a refusal the text is still "abc", so the same key takes the "c".
            EXPECT_EQ(text, fits ? "abc" : "ab") << f.name << ": " << c.name << ", Backspace";
            std::string empty;
            // In an empty field even the four-byte emoji fits, which proves that it was refused
            // above for lack of room and not for its code.
            EXPECT_EQ(f.type(empty, c.code), !c.bytes.empty()) << f.name << ": " << c.name << " in an empty field";
            EXPECT_EQ(empty, c.bytes) << f.name << ": " << c.name << " in an empty field";
        }
    // A digits field takes digits only.
    for (int c : std::initializer_list<int>{'5', 'a', 0xE9, 0x0663 /* an Arabic-Indic three */}) {
        // A new buffer for each character keeps the accepted '5' from affecting the later checks.
        char buf[8] = "";
        EXPECT_EQ(FieldTypeChar(buf, sizeof buf, FILTER_DIGITS, c), c == '5') << c;
    }
}

// NOTIF_CAP includes the terminator, so at most NOTIF_CAP - 1 bytes are kept. In the second case
// the two-byte letter would bring the text to NOTIF_CAP bytes, so it is dropped whole; one 'x'
// fewer and it fits exactly.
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
    // The plain message sits between the two errors on purpose: it must clear the mark, so the
    // last check shows that ShowErrorF sets it by itself.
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
        // An empty second line means that the message is expected to stay on one line.
        std::string msg, first, second;
    } cases[] = {
        {"fits", "Quest created!", "Quest created!", ""},
        {"exactly one line", std::string(84, 'a'), std::string(84, 'a'), ""},
        {"broken at the last space that fits", word50 + " " + word50, word50, word50},
        {"one long word broken inside it", std::string(100, 'b'), std::string(84, 'b'), std::string(16, 'b')},
        {"a second line too long is cut", word50 + " " + std::string(200, 'c'), word50, std::string(81, 'c') + "..."},
    };
    // Two 50-letter words and their space are 101 characters, over the limit of 84, so the break
    // falls at the space, which appears on neither line. An overlong second line keeps 81
    // characters, leaving room for the three dots.
    for (const auto &c : cases) {
        ToastLines lines;
        ToastSplit(c.msg.c_str(), TenEach, &lines);
        EXPECT_EQ(lines.count, c.second.empty() ? 1 : 2) << c.what;
        EXPECT_EQ(std::string(lines.line[0]), c.first) << c.what;
        // The second line must read as an empty string even when the count is 1.
        EXPECT_EQ(std::string(lines.line[1]), c.second) << c.what;
        EXPECT_LE(lines.width, TOAST_LINE_MAX_W) << c.what;
    }
}

TEST(Toast, ASecondLineGrowsTheBoxUpward) {
    // Without a third argument the look is for one line. The second line adds 18 to the height, so
    // y must drop by 18 for the bottom edge to stay.
    ToastLook one = NotifLook(1.0f, 300), two = NotifLook(1.0f, 300, 2);
    EXPECT_EQ(two.x + two.w, one.x + one.w) << "the right edge stays";
    EXPECT_EQ(two.y + two.h, one.y + one.h) << "the bottom stays";
    EXPECT_EQ(two.h, one.h + 18);
}

TEST(FitText, CutsWithDotsAtACharacterBoundary) {
    // Width is counted per byte here, so "é" takes 20 units. At width 70 that leaves four bytes
    // before the dots, "ab" and one whole "é". The UTF-8 literal is split before "cd" because c
    // and d are hex digits and would be read as part of the \xa9 escape.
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
        // The capacity passed is 64 although the array is larger, so it is the argument that
        // limits the text: 60 letters, three dots and the terminator.
        FitTextWith(c.text.c_str(), 14, c.maxWidth, out, c.cap, TenEach);
        EXPECT_EQ(std::string(out), c.shown) << c.what;
        // The dots are 30 units wide and are shown even when the width is only 25, hence the lower
        // bound of 30.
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
        // This is the time left, so the rows run from a new toast down to an expired one. The box
        // slides from 558 up to 514 during the first 0.3 seconds. At 0.2 the alphas are the halves
        // of 165 and 255, cut to 82 and 127.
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
        // The text width of 100 gives a box of 126, and 760 + 126 is 886. Position across and
        // width are checked at every time, as only y and the alphas may change.
        EXPECT_EQ(look.x, 760) << "the right edge stays at 886";
        EXPECT_EQ(look.w, 126);
    }
}

TEST(CanvasFit, ScalesWithTheAspectKept) {
    struct {
        // The expected values follow from a 900 by 600 canvas: the smaller of the two ratios is
        // the scale, and the spare space is halved on each side. For 2000 by 600 the scale is 1
        // and ox is (2000 - 900) / 2 = 550. An empty window gets a scale of 0.1, which makes the
        // offsets negative: (0 - 90) / 2 = -45.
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
        // The furthest offset is the content height less the view: 36 * 22 - 164 = 628. Content
        // shorter than its view allows only 0, which is why the stale offset of 90 falls to 0.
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
    // A negative wheel value scrolls down, so it is subtracted. The step is applied before the
    // clamp: 46 - 46 * 3 is -92, which becomes 0.
    for (auto c : cases) EXPECT_FLOAT_EQ(ScrollClamp(c.from - c.step * c.wheel, c.content, c.view), c.after) << c.what;
}

} // namespace

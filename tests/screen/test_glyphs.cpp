// Every character the program's texts use has a glyph in the font it draws with, and what users write
// draws too: no text shows "?" for a character the font lacks.
#include "harness.h"

#include "common.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The code points of every string literal in a C++ source (comments and character literals skipped).
std::vector<int> LiteralCodepoints(const std::string &src) {
    std::vector<int> out;
    std::string bytes;
    auto flush = [&] {
        for (size_t i = 0; i < bytes.size();) {
            int len = 0;
            out.push_back(GetCodepointNext(bytes.c_str() + i, &len));
            i += len > 0 ? (size_t)len : 1;
        }
        bytes.clear();
    };
    for (size_t i = 0; i < src.size(); i++) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i);
            if (i == std::string::npos) break;
            i++;
        } else if (src[i] == '\'') {
            for (i++; i < src.size() && src[i] != '\''; i++)
                if (src[i] == '\\') i++;
        } else if (src[i] == '"') {
            for (i++; i < src.size() && src[i] != '"'; i++) {
                if (src[i] != '\\') {
                    bytes += src[i];
                    continue;
                }
                char e = src[++i];
                if (e == 'u' || e == 'U') {
                    size_t n = e == 'u' ? 4 : 8;
                    int cp = std::stoi(src.substr(i + 1, n), nullptr, 16);
                    i += n;
                    flush();
                    out.push_back(cp);
                } else if (e == 'x') {
                    size_t start = i + 1;
                    while (isxdigit((unsigned char)src[i + 1])) i++;
                    bytes += (char)std::stoi(src.substr(start, i + 1 - start), nullptr, 16);
                } else if (e == '"' || e == '\\' || e == '\'') {
                    bytes += e;
                } // \n, \t and the like are no glyphs
            }
            flush();
        }
    }
    return out;
}

TEST(GlyphCheck, FindsTheCodepointsOfLiterals) {
    std::vector<int> cps = LiteralCodepoints("// \"no\"\nx = 'a'; f(\"A\\u2014\\\"\", \"\\xc3\\xa9\"); /* \"no\" */");
    EXPECT_EQ(cps, (std::vector<int>{'A', 0x2014, '"', 0xE9}));
}

class Glyphs : public ScreenTest {
  protected:
    // The text as drawn on a black screen.
    std::vector<Color> Shot(const char *text, int size = 20) {
        BeginDrawing();
        ClearBackground(BLACK);
        DrawUiText(text, 100, 100, size, WHITE);
        EndDrawing();
        return Pixels();
    }

    // What DrawUiText draws for a box: an outline with nothing inside, three fifths of the size wide.
    void ExpectBox(const char *text) {
        const int w = MeasureUiText(text, 20);
        EXPECT_EQ(w, 12) << "a box three fifths of the size wide";
        Shot(text);
        EXPECT_TRUE(AnyPixel(101, 101, 1, 18, WHITE, 60)) << "its left side";
        EXPECT_TRUE(AnyPixel(100 + w - 2, 101, 1, 18, WHITE, 60)) << "its right side";
        EXPECT_FALSE(AnyPixel(104, 106, w - 8, 8, WHITE, 60)) << "nothing inside";
    }
};

TEST_F(Glyphs, EveryTextOfTheProgramHasAGlyph) {
    Start();
    Font font = GetFontDefault();
    int files = 0;
    for (const auto &e : std::filesystem::recursive_directory_iterator(KV_SOURCE_DIR)) {
        std::string name = e.path().string();
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        std::ifstream in(name);
        std::stringstream ss;
        ss << in.rdbuf();
        files++;
        for (int cp : LiteralCodepoints(ss.str())) {
            if (cp < 32) continue;
            EXPECT_EQ(font.glyphs[GetGlyphIndex(font, cp)].value, cp) << name << ": U+" << std::hex << cp;
        }
    }
    EXPECT_GT(files, 10) << "the sources were found";
}

// The em dash is drawn as a long hyphen: ink in the hyphen's rows only, and wider than it.
TEST_F(Glyphs, TheEmDashDrawsAsALongHyphen) {
    Start();
    BeginDrawing();
    ClearBackground(BLACK);
    DrawText("-", 100, 100, 20, WHITE);
    DrawText("\u2014", 200, 100, 20, WHITE);
    EndDrawing();
    auto inkRows = [this](int x0) {
        std::string rows;
        for (int y = 96; y < 126; y++) rows += AnyPixel(x0, y, 30, 1, WHITE, 60) ? '#' : '.';
        return rows;
    };
    auto inkWidth = [this](int x0) {
        int w = 0;
        for (int x = x0; x < x0 + 40; x++) w += AnyPixel(x, 96, 1, 30, WHITE, 60) ? 1 : 0;
        return w;
    };
    EXPECT_EQ(inkRows(200), inkRows(100));
    EXPECT_GT(inkWidth(200), inkWidth(100));
}

// Text in any language draws: the built-in font has every letter of Latin Extended-A and -B, Greek
// and Cyrillic.
TEST_F(Glyphs, TheBuiltInFontCoversTheScriptsPeopleWriteIn) {
    Start();
    const int ranges[][2] = {{0x100, 0x17F}, {0x180, 0x24F}, {0x391, 0x3A1},
                             {0x3A3, 0x3A9}, {0x3B1, 0x3C9}, {0x400, 0x4FF}};
    for (const auto &r : ranges)
        for (int c = r[0]; c <= r[1]; c++) EXPECT_TRUE(UiTextHasGlyph(c)) << "U+" << std::hex << c;
}

// Where the pixel font lacks a character, the fonts behind it draw it: a Cyrillic word shows letters,
// not a row of '?'. What no font has draws as a box, and so does a byte that starts no UTF-8
// character, as a file of an earlier version may hold.
TEST_F(Glyphs, LettersNotQuestionMarksAndABoxForTheRest) {
    Start();
    const std::vector<Color> word = Shot("\u041c\u043e\u0441\u043a\u0432\u0430"); // Москва
    const std::vector<Color> marks = Shot("??????");
    EXPECT_GT(DiffersOutside(word, marks, {}), 50) << "letters, not question marks";
    EXPECT_TRUE(AnyPixel(100, 96, MeasureUiText("\u041c\u043e\u0441\u043a\u0432\u0430", 20), 30, WHITE, 60));
    for (const char *text : {"\u0378", "\xE9"}) // no character at all; a lone Latin-1 byte
        ExpectBox(text);
}

// A name in Chinese, Japanese or Korean draws from the system's font: the same characters in another
// order are another picture (as boxes they would be the same one).
TEST_F(Glyphs, CjkNamesDrawFromASystemFont) {
    Start();
    if (!UiTextHasGlyph(0x6771) || !UiTextHasGlyph(0xC11C))
        GTEST_SKIP() << "no font on this system has Chinese and Korean (make test installs fonts-wqy-microhei)";
    const char *const pairs[][2] = {
        {"\u6771\u4eac", "\u4eac\u6771"},             // 東京, 京東
        {"\u30bf\u30ef\u30fc", "\u30ef\u30fc\u30bf"}, // タワー, ワータ
        {"\uc11c\uc6b8", "\uc6b8\uc11c"},             // 서울, 울서
    };
    for (const auto &p : pairs) {
        EXPECT_GT(DiffersOutside(Shot(p[0]), Shot(p[1]), {}), 40) << p[0] << " and " << p[1];
        EXPECT_GT(MeasureUiText(p[0], 20), 2 * 12) << p[0] << ": wider than two boxes";
    }
    EXPECT_GT(UiTextFontsOpen(), 1) << "a font of the system's besides the built-in one";
}

// With no font on the system at all, the program draws what it always drew: the pixel font's text
// pixel for pixel as raylib's, the built-in font's letters, and boxes for the rest.
TEST_F(Glyphs, WithNoSystemFontTheBuiltInOnesStillDraw) {
    WriteFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const std::string conf = dir_.Path() + "/fonts.conf";
    const char *before = getenv("FONTCONFIG_FILE");
    const std::string was = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    UiTextStop(); // the fonts are looked for again, in the empty configuration
    Start();
    ExpectBox("\u6771");
    EXPECT_TRUE(UiTextHasGlyph(0x416)) << "Cyrillic from the built-in font";
    EXPECT_EQ(UiTextFontsOpen(), 1);
    const std::vector<Color> ours = Shot("Quest: Clear the Old Mill");
    BeginDrawing();
    ClearBackground(BLACK);
    DrawText("Quest: Clear the Old Mill", 100, 100, 20, WHITE);
    EndDrawing();
    EXPECT_EQ(DiffersOutside(ours, Pixels(), {}), 0);
    if (before) setenv("FONTCONFIG_FILE", was.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
    UiTextStop();
}

// The pixel font's own "ß" was its "B" with one pixel moved: now it is a letter of its own, whose stem
// reaches below the line as the long s's does.
TEST_F(Glyphs, SharpSIsNoB) {
    Start();
    EXPECT_GT(DiffersOutside(Shot("\u00df"), Shot("B"), {}), 8);
    Shot("\u00df");
    EXPECT_TRUE(AnyPixel(100, 116, 2, 2, WHITE, 60)) << "below the line, where B has nothing";
}

} // namespace

// Every character the program's texts use has a glyph in the font it draws with, and what users write
// draws too: no text shows "?" for a character the font lacks.
#include "harness.h"

#include "common.h"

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

class Glyphs : public ScreenTest {};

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

// Where the default font lacks a character, the second one draws it: a Cyrillic word shows letters, not
// a row of '?'. What neither font has draws as a box (an outline with nothing inside), and so does a
// byte that starts no UTF-8 character, as a file of an earlier version may hold.
TEST_F(Glyphs, LettersNotQuestionMarksAndABoxForTheRest) {
    Start();
    auto shot = [this](const char *text) {
        BeginDrawing();
        ClearBackground(BLACK);
        DrawUiText(text, 100, 100, 20, WHITE);
        EndDrawing();
        return Pixels();
    };
    const std::vector<Color> word = shot("\u041c\u043e\u0441\u043a\u0432\u0430"); // Москва
    const std::vector<Color> marks = shot("??????");
    EXPECT_GT(DiffersOutside(word, marks, {}), 50) << "letters, not question marks";
    EXPECT_TRUE(AnyPixel(100, 96, MeasureUiText("\u041c\u043e\u0441\u043a\u0432\u0430", 20), 30, WHITE, 60));

    for (const char *text : {"\u6771", "\xE9"}) { // 東: in neither font; a lone Latin-1 byte
        const int w = MeasureUiText(text, 20);
        EXPECT_EQ(w, 12) << "a box three fifths of the size wide";
        shot(text);
        EXPECT_TRUE(AnyPixel(101, 101, 1, 18, WHITE, 60)) << "its left side";
        EXPECT_TRUE(AnyPixel(100 + w - 2, 101, 1, 18, WHITE, 60)) << "its right side";
        EXPECT_FALSE(AnyPixel(104, 106, w - 8, 8, WHITE, 60)) << "nothing inside";
    }
}

} // namespace

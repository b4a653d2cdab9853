// quest_widgets: text field, typing, buttons, badges and difficulty colours of the quest screens.
#include "quest_widgets.h"

#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr float BS_FIRST_REPEAT = 0.5f; // a held backspace repeats once held longer than this
constexpr float BS_REPEAT_FROM = 0.42f; // ... and then every 0.08 s
constexpr int FIELD_SHOWN_MAX = 255;

// One timer serves every field: only one is edited at a time.
static float q_bs = 0.0f;

// ---------------------------------------------------------------------------------------------
// Difficulty
// ---------------------------------------------------------------------------------------------

Color DifficultyColor(int diff) {
    switch (diff) {
    case 0: return C_GREEN_L;
    case 1: return C_BLUE_L;
    case 2: return Q_CP;
    case 3: return C_RED_L;
    default: return Q_GPALE;
    }
}

// ---------------------------------------------------------------------------------------------
// Text field
// ---------------------------------------------------------------------------------------------

void QInputBox(Rectangle r, const char *label, const char *text, bool active) {
    DrawUiText(label, (int)r.x, (int)r.y - 16, 12, Q_TDIM);
    DrawRectangleRec(r, C_FIELD_FILL);
    if (active) {
        DrawRectangleLinesEx(r, 1.5f, C_GOLD);
        DrawRectangleLinesEx(Rectangle{r.x - 1, r.y - 1, r.width + 2, r.height + 2}, 1.0f, WithAlpha(C_GOLD, 70));
    } else {
        DrawRectangleLinesEx(r, 1.5f, C_BORDER);
    }
    // The field shows the beginning of its text, as much as fits; while it has the keyboard, the end,
    // where the caret is.
    char shown[FIELD_SHOWN_MAX + 1];
    CopyUtf8(shown, text, sizeof shown);
    size_t len = strlen(shown);
    int room = (int)r.width - 11;
    if (active) {
        size_t from = 0;
        while (from < len && MeasureUiText(shown + from, 14) >= room) {
            int n;
            Utf8Decode(shown + from, &n);
            from += (size_t)n;
        }
        memmove(shown, shown + from, len - from + 1);
        len -= from;
    }
    while (len > 0 && MeasureUiText(shown, 14) >= room) shown[len = Utf8Back(shown, len)] = 0;
    DrawUiText(shown, (int)r.x + 6, (int)(r.y + r.height / 2 - 7), 14, C_TEXT);
    if (active) WantBlinkFrame();
    if (active && ((long long)(GetTime() * 2.0)) % 2 == 0) {
        float cx = r.x + 6 + (float)MeasureUiText(shown, 14);
        DrawLineEx(Vector2{cx, r.y + 5}, Vector2{cx, r.y + r.height - 5}, 1.0f, C_GOLD);
    }
}

bool TypeIntoChar(char *buffer, int capacity, bool digitsOnly, int codepoint) {
    if (capacity < 1 || (digitsOnly && (codepoint < '0' || codepoint > '9'))) return false;
    return Utf8Append(buffer, (size_t)capacity, codepoint);
}

static void RemoveLast(char *buffer) {
    size_t len = strlen(buffer);
    if (len > 0) buffer[Utf8Back(buffer, len)] = 0;
}

void TypeIntoBackspace(char *buffer, float *timer, bool pressed, bool down, float dt) {
    if (pressed) {
        RemoveLast(buffer);
        *timer = 0.0f;
    } else if (down) {
        *timer += dt;
        if (*timer > BS_FIRST_REPEAT) {
            *timer = BS_REPEAT_FROM;
            RemoveLast(buffer);
        }
    } else {
        *timer = 0.0f;
    }
}

void TypeInto(char *buffer, int capacity, bool digitsOnly, float dt) {
    UiTakeTextFocus();
    for (int c = GetCharPressed(); c != 0; c = GetCharPressed()) TypeIntoChar(buffer, capacity, digitsOnly, c);
    TypeIntoBackspace(buffer, &q_bs, IsKeyPressed(KEY_BACKSPACE), IsKeyDown(KEY_BACKSPACE), dt);
}

void QuestFields(const QuestField *fields, int count, FormFocus *focus, bool keys, float dt) {
    for (int i = 0; i < count; i++) {
        if (UiPressed(fields[i].r)) *focus = (FormFocus)i;
        QInputBox(fields[i].r, fields[i].label, fields[i].buffer, keys && *focus == i);
        if (keys && *focus == i) TypeInto(fields[i].buffer, fields[i].capacity, fields[i].digitsOnly, dt);
    }
    if (keys && IsKeyPressed(KEY_TAB)) *focus = (FormFocus)((*focus + 1) % count);
}

float QuestCreateScale(float *mscale, float dt) {
    float t = *mscale + 6.0f * dt;
    if (t > 1.0f) {
        *mscale = 1.0f;
        return 1.0f;
    }
    *mscale = t;
    WantNextFrame(); // still growing
    return (3.0f - 2.0f * t) * t * t;
}

// ---------------------------------------------------------------------------------------------
// Buttons and badges
// ---------------------------------------------------------------------------------------------

static unsigned char Lift(unsigned char v, int by) { return (unsigned char)(v + by > 255 ? 255 : v + by); }

Color QButtonFill(Color fill, bool hot) {
    if (!hot) return fill;
    return Color{Lift(fill.r, 20), Lift(fill.g, 15), Lift(fill.b, 30), fill.a};
}

void QButton(Rectangle r, const char *label, Color fill, Color accent, bool hot) {
    DrawRectangleRounded(r, 0.35f, 6, QButtonFill(fill, hot));
    DrawRectangleRoundedLinesEx(r, 0.35f, 6, 1.0f, accent);
    int tx = (int)(r.x + r.width / 2 - (float)(MeasureUiText(label, 12) / 2));
    int ty = (int)(r.y + r.height / 2 - 6);
    DrawUiText(label, tx, ty, 12, accent);
}

void QBadge(int x, int y, const char *label, int value, Color fill, Color accent) {
    char text[32];
    snprintf(text, sizeof text, "%s %d", label, value);
    Rectangle pill = {(float)x, (float)y, (float)(MeasureUiText(text, 11) + 10), 18.0f};
    DrawRectangleRounded(pill, 0.5f, 6, fill);
    DrawRectangleRoundedLinesEx(pill, 0.5f, 6, 1.0f, accent);
    DrawUiText(text, x + 5, y + 3, 11, accent);
}

void QuestLevelBadges(int x, int y, int lvl, int diff) {
    char level[16];
    snprintf(level, sizeof level, "Lv %d", lvl);
    Badge(x, y, level, C_VIOLET, C_GOLD_L);
    Color c = DifficultyColor(diff);
    Badge(x + MeasureUiText(level, 12) + 22, y, DifficultyName(diff), WithAlpha(c, 40), c);
}

int QuestLevelBadgesWidth(int lvl, int diff) {
    char level[16];
    snprintf(level, sizeof level, "Lv %d", lvl);
    return MeasureUiText(level, 12) + 22 + MeasureUiText(DifficultyName(diff), 12) + 16;
}

void QuestPageButton(Rectangle r, const char *label, Color fill, Color hotOutline, Color hotLabel, bool hot) {
    DrawRectangleRounded(r, 0.2f, 6, fill);
    DrawRectangleRoundedLinesEx(r, 0.2f, 6, 1.0f, hot ? hotOutline : Q_BORDER2);
    int tx = (int)r.x + (int)r.width / 2 - MeasureUiText(label, 15) / 2;
    DrawUiText(label, tx, (int)r.y + 11, 15, hot ? hotLabel : Q_TDIM);
}

// The list of keys on screen: F1 or a typed ? opens it, F1, ? or Escape closes it, and neither opens
// it where a text box takes the keys or a dialog is open.
#include "harness.h"

#include "app.h"
#include "common.h"
#include "keys_view.h"
#include "routines_view.h"
#include "tab_classes.h"

#include <vector>

namespace {

class KeysViewTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Start();
        MoveMouse(5, 595);
        Frames(1);
    }
    // A sample of the keys' column, top to bottom of the panel: what the rows look like there.
    std::vector<unsigned> KeysColumn() {
        std::vector<unsigned> column;
        for (int y = (int)KEYS_PANEL.y + 50; y < (int)(KEYS_PANEL.y + KEYS_PANEL.height); y += 2)
            for (int x = (int)KEYS_PANEL.x + 24; x < (int)KEYS_PANEL.x + 200; x += 10) {
                Color c = Pixel(x, y);
                column.push_back((unsigned)c.r << 16 | (unsigned)c.g << 8 | c.b);
            }
        return column;
    }
    void Type(const char *text) {
        TypeChars(text);
        Frames(1);
    }
};

TEST_F(KeysViewTest, F1OrQuestionMarkOpensItAndF1QuestionMarkOrEscapeCloses) {
    const struct {
        const char *what;
        bool openWithF1;
        int closeKey; // 0: a typed ?
    } cases[] = {{"F1, then F1", true, KEY_F1}, {"?, then Escape", false, KEY_ESCAPE}, {"F1, then ?", true, 0}};
    for (const auto &c : cases) {
        if (c.openWithF1) Tap(KEY_F1);
        else Type("?");
        EXPECT_TRUE(KeysViewIsOpen()) << c.what;
        EXPECT_COLOR(Pixel((int)KEYS_PANEL.x + 300, (int)KEYS_PANEL.y + 22), C_MODAL_BAND) << "the kit's frame";
        Tap(KEY_DOWN);
        EXPECT_EQ(activeTab, TAB_STATS) << "it holds the keys";
        if (c.closeKey) Tap(c.closeKey);
        else Type("?");
        EXPECT_FALSE(KeysViewIsOpen()) << c.what;
    }
}

// More keys than the panel holds: they stay inside it and scroll to the last one, and back.
TEST_F(KeysViewTest, AListLongerThanThePanelScrollsWithinIt) {
    Tap(KEY_F1);
    const int bottom = (int)(KEYS_PANEL.y + KEYS_PANEL.height);
    EXPECT_FALSE(AnyPixel((int)KEYS_PANEL.x + 20, bottom - 42, 200, 42, C_GOLD_L)) << "no key drawn under the list";
    const std::vector<unsigned> top = KeysColumn();
    Tap(KEY_END);
    EXPECT_NE(KeysColumn(), top) << "End shows the last keys";
    EXPECT_FALSE(AnyPixel((int)KEYS_PANEL.x + 20, bottom - 42, 200, 42, C_GOLD_L));
    EXPECT_FALSE(AnyPixel((int)KEYS_PANEL.x + 20, (int)KEYS_PANEL.y + 44, 200, 12, C_GOLD_L)) << "nor over the title";
    Tap(KEY_HOME);
    EXPECT_EQ(KeysColumn(), top) << "Home the first";
    Tap(KEY_PAGE_DOWN);
    EXPECT_NE(KeysColumn(), top);
    Tap(KEY_PAGE_UP);
    EXPECT_EQ(KeysColumn(), top);
}

TEST_F(KeysViewTest, NotWhileATextBoxTakesTheKeysOrADialogIsOpen) {
    ShowTab(TAB_CLASSES);
    showModal = true;
    Frames(1);
    Tap(KEY_F1);
    EXPECT_FALSE(KeysViewIsOpen()) << "under the class dialog";
    showModal = false;
    RoutinesViewOpen();
    RoutineFormState *f = RoutinesFormState();
    f->open = true, f->index = -1;
    f->name.active = true;
    Frames(1);
    Type("?");
    EXPECT_FALSE(KeysViewIsOpen());
    EXPECT_STREQ(f->name.text, "?") << "typed into the box";
}

} // namespace

// The game on screen: the Settings view (S and its header button; a choice saved at once and undone;
// a name typed, kept with Enter, put back with Escape) and the name and handle wherever the
// character is named, fitted with "...", the waiting window's header too; the Gear tab's Rewards page (bought, refused
// with words, deleted after asking, its form) once the player has settings; "Level 5!" beside the level for a few
// seconds after a payment raised it.
#include "harness.h"

#include "actions.h"
#include "app.h"
#include "common.h"
#include "quest_actions.h"
#include "quest_journal.h"
#include "reference.h"
#include "rewards.h"
#include "guild_register.h"
#include "screen_table.h"
#include "settings.h"
#include "settings_view.h"
#include "tab_guild.h"
#include "tab_rewards.h"
#include "text.h"

#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The mouse rests here, outside every region the tests compare, so no hover colour gets into the
// pixels.
constexpr Vector2 AWAY = {450, 590};
constexpr Vector2 SETTINGS_BUTTON = {30, 85}; // the header's, clear of its label

Vector2 Centre(Rectangle r) { return Vector2{r.x + r.width / 2, r.y + r.height / 2}; }

class Game : public ScreenTest {
  protected:
    // Writes the files before Start, which loads them. The player is level 4 with 900 XP and 600
    // CP, and each level asks 1000 XP, so 100 more XP raises the level. A null settingsFile or
    // rewardsFile means that file is not written.
    void StartWith(const char *settingsFile, const char *rewardsFile = nullptr) {
        WriteFile(PATH_PLAYER, "4 900 600");
        std::string levels;
        for (int l = 0; l <= 100; l++) levels += "1000\n";
        WriteFile("levels/levels.txt", levels);
        if (settingsFile) WriteFile(PATH_SETTINGS, settingsFile);
        if (rewardsFile) WriteFile(PATH_REWARDS, rewardsFile);
        Start();
        MoveMouse(AWAY);
        Frames(1);
    }
    // The extra frame lets what the click changed be drawn before a test looks at the screen.
    void ClickAt(Vector2 p) {
        Click(p);
        Frames(1);
    }
    void CtrlTap(int key) {
        KeyDown(KEY_LEFT_CONTROL);
        Tap(key);
        KeyUp(KEY_LEFT_CONTROL);
        Frames(1);
    }
    void ShowGear() {
        activeTab = TAB_GEAR;
        Frames(1);
    }
    // x is the button's offset within the card, such as REWARD_BUY_X; the added 20 and 13 move the
    // point from the button's corner to its inside.
    Vector2 CardButton(int i, int x) {
        return Vector2{REWARDS_LIST.x + (float)x + 20, (float)RewardCardTop(i) + REWARD_BUTTON_Y + 13};
    }
};

const char *const EARNED = "progress=earned\n";

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

TEST_F(Game, SettingsOpenWithSOrTheButtonAndAChoiceIsSavedAtOnceAndUndone) {
    StartWith(nullptr);
    Tap(KEY_S);
    ASSERT_TRUE(SettingsViewIsOpen());
    ClickAt(Centre(SETTINGS_EARNED));
    EXPECT_TRUE(ProgressEarned());
    // The whole file is compared: one choice writes every setting, the untouched ones with their
    // defaults, though no settings file existed at the start.
    EXPECT_EQ(ReadFile(PATH_SETTINGS),
              "# Kestovar Settings\n\nprogress=earned\nname=ORSIND\nhandle=N_Hale\nweek_starts=Monday\n");
    // The view is still open here, so undo has to work beneath it. The message names the change
    // taken back, hence 'earned' although progress is no longer earned.
    CtrlTap(KEY_Z);
    EXPECT_FALSE(ProgressEarned()) << "undone under the view";
    EXPECT_STREQ(NotifText(), "Undone: changed progress to 'earned'");
    Tap(KEY_S);
    EXPECT_FALSE(SettingsViewIsOpen()) << "S again closes it";
    ClickAt(SETTINGS_BUTTON);
    EXPECT_TRUE(SettingsViewIsOpen());
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(SettingsViewIsOpen());
}

TEST_F(Game, ANameIsKeptWithEnterAndPutBackWithEscapeAndShowsFittedInTheHeader) {
    StartWith(EARNED);
    Tap(KEY_S);
    SettingsViewState *sv = SettingsViewStateOf();
    ClickAt(Centre(SETTINGS_NAME_BOX));
    ASSERT_TRUE(sv->name.active);
    // The text goes straight into the box's buffer, in place of typing. settings.name changes only
    // when Enter keeps it.
    safe_strncpy(sv->name.text, "Theodora Wintermoon", sizeof sv->name.text);
    Tap(KEY_ENTER);
    EXPECT_FALSE(sv->name.active);
    EXPECT_STREQ(settings.name, "Theodora Wintermoon");
    EXPECT_STREQ(NotifText(), "Name saved.");

    ClickAt(Centre(SETTINGS_HANDLE_BOX));
    safe_strncpy(sv->handle.text, "nope", sizeof sv->handle.text);
    Tap(KEY_ESCAPE);
    EXPECT_STREQ(sv->handle.text, "N_Hale") << "Escape puts it back";
    EXPECT_TRUE(SettingsViewIsOpen()) << "and lets the box go first";
    Tap(KEY_ESCAPE);
    // The last click left the pointer on the handle box, so it is moved off before pixels are
    // compared.
    MoveMouse(AWAY);
    Frames(2);

    char fitted[FIT_CAP];
    FitText("Theodora Wintermoon", 28, 168, fitted, sizeof fitted);
    // Guards the comparison below: if the name fitted whole in 168 pixels, the header would match
    // without any shortening.
    ASSERT_NE(std::string(fitted), "Theodora Wintermoon") << "too long for its place";
    EXPECT_REGION(22, 14, 170, 28, C_HEADER, [&] { DrawText(fitted, 22, 14, 28, C_GOLD_L); });
}

TEST_F(Game, TheHandleIsOnTheRegisterCardAndTheRoster) {
    // Written before StartWith, since Start reads the guilds along with the other files. The
    // roster needs a guild the player has joined.
    WriteFile(PATH_GUILDS, "JOINED 0\nGUILD\nname=Iron\nleader=0\nmember=Ann Lee\n---\n");
    StartWith("handle=ada_l\n");
    activeTab = TAB_REGISTER;
    Frames(1);
    EXPECT_REGION(216, 174, 280, 24, C_LIFT, [] { DrawText("ada_l", 216, 174, 24, C_GOLD_L); });
    activeTab = TAB_GUILD;
    guild_view = GUILD_YOURS;
    Frames(1);
    // The roster's first row, the player's, below an open charter.
    EXPECT_REGION(206, 328, 300, 17, (Color{30, 36, 26, 255}),
                  [] { DrawText("You  (ada_l)", 212, 329, 15, C_GOLD_L); });
}

// A second window waiting for the folder reads only the settings: the header names whose it is.
TEST_F(Game, TheWindowWaitingForTheFolderNamesItsCharacter) {
    // A flock lock belongs to the open file description, not to the process, so this separate open
    // can play the other window within one process. It must be held before StartWith, or the
    // program would take the folder itself. LOCK_NB makes a lock already held fail the test
    // instead of hanging it.
    int other = open(".kestovar.lock", O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the other window's lock";
    StartWith("name=Ada\n");
    EXPECT_REGION(22, 14, 170, 28, C_HEADER, [] { DrawText("Ada", 22, 14, 28, C_GOLD_L); });
    // Closing the descriptor releases the lock.
    close(other);
}

// ---------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------

const char *const TWO_REWARDS = "# Kestovar Rewards\n\nREWARD\nname=Movie night\nprice=500\nnote=\nlimit=1 a day\n"
                                "bought=0\n---\n\nREWARD\nname=Boat\nprice=900\nnote=\nlimit=none\nbought=0\n---\n";

TEST_F(Game, TheGearTabSellsTheRewardsWithinTheirLimitsAndRefusesWithWords) {
    StartWith(EARNED, TWO_REWARDS);
    ShowGear();
    // Boat costs 900 and the player has 600 CP, so 300 are lacking.
    ClickAt(CardButton(1, REWARD_BUY_X));
    EXPECT_STREQ(NotifText(), "Not enough CP: 300 more needed.");
    EXPECT_TRUE(NotifIsError());
    ClickAt(CardButton(0, REWARD_BUY_X));
    EXPECT_STREQ(NotifText(), "Bought 'Movie night' for 500 CP. Achievement: First reward bought")
        << "the first purchase earns its achievement, told with it";
    EXPECT_EQ(AppSheet()->cp, 100);
    // With 100 CP left the price of 500 is out of reach too, so the message also shows that the
    // limit is checked before the CP.
    ClickAt(CardButton(0, REWARD_BUY_X));
    EXPECT_STREQ(NotifText(), "Already bought once today: the limit is 1 a day.");
    // One undo gives back the 500 CP and the bought count, so the refused attempt in between left
    // no undo step of its own.
    CtrlTap(KEY_Z);
    EXPECT_EQ(AppSheet()->cp, 600);
    EXPECT_EQ(rewards[0].bought, 0);
}

TEST_F(Game, ARewardIsDeletedOnlyAfterAskingAndTheFormTakesEscapeInTurn) {
    StartWith(EARNED, TWO_REWARDS);
    ShowGear();
    ClickAt(CardButton(0, REWARD_DELETE_X));
    ASSERT_EQ(rewardCount, 2) << "asked first";
    // The question's Yes, where DeleteConfirm puts it at the card's right.
    ClickAt(Vector2{REWARDS_LIST.x + 624 - 6 - 60 + 14, (float)RewardCardTop(0) + REWARD_BUTTON_Y + 11});
    // Boat moves down to index 0 once Movie night is gone.
    ASSERT_EQ(rewardCount, 1);
    EXPECT_STREQ(rewards[0].name, "Boat");

    ClickAt(Centre(REWARDS_NEW_BUTTON));
    ASSERT_TRUE(RewardsFormOpen());
    EXPECT_TRUE(RewardsFormState()->name.active) << "a new reward starts with its name";
    Tap(KEY_ESCAPE);
    EXPECT_TRUE(RewardsFormOpen()) << "the box lets go first";
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(RewardsFormOpen());
}

TEST_F(Game, TheDeleteQuestionAnswersEnterAndEscape) {
    const struct {
        int key;
        int rewardsAfter;
    } cases[] = {{KEY_ESCAPE, 2}, {KEY_KP_ENTER, 1}, {KEY_ENTER, 1}};
    // Every case writes the files and starts afresh, then stops at the end, so each key meets two
    // rewards whatever the case before it deleted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        StartWith(EARNED, TWO_REWARDS);
        ShowGear();
        ClickAt(CardButton(0, REWARD_DELETE_X));
        ASSERT_EQ(rewardCount, 2) << "asked first";
        Tap(c.key);
        EXPECT_EQ(rewardCount, c.rewardsAfter);
        // Proves the question is closed. Were it still open, this Enter would delete another
        // reward: 2 would become 1 after Escape, and 1 would become 0 after Enter.
        Tap(KEY_ENTER);
        EXPECT_EQ(rewardCount, c.rewardsAfter) << "answered: the next Enter asks nothing";
        Stop();
    }
}

// ---------------------------------------------------------------------------------------------
// The level's rise
// ---------------------------------------------------------------------------------------------

TEST_F(Game, ARiseShowsBesideTheLevelForAFewSeconds) {
    // 150 XP on top of the player's 900 makes 1050, past the 1000 that level 4 asks, so completing
    // this one quest raises the level to 5.
    WriteFile(PATH_QUESTS, "QUEST\nname=Herbs\ndesc=\ncp=0\nxp=150\ndone=0\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\n"
                           "ritems=0\n---\n");
    StartWith(EARNED);
    const int x = 200 + MeasureText("LEVEL  4", 12) + 16 + 12; // right of the level badge
    // The colour is absent from this spot beforehand, so finding it after the payment can only
    // mean the notice.
    EXPECT_FALSE(AnyPixel(x, 17, 90, 22, C_GOLD_D));
    // The action is called directly, with no click, so the notice has to follow from the payment
    // and not from a button on some tab.
    ASSERT_EQ(ActQuestToggleDone(0, QUEST_FROM_LIST).result, ACTION_DONE);
    Frames(2);
    EXPECT_EQ(AppSheet()->level, 5);
    EXPECT_TRUE(AnyPixel(x, 17, 90, 22, C_GOLD_D)) << "\"Level 5!\"";
    EXPECT_EQ(AppNextChange(), 0.0) << "it fades: every frame counts";
    Frames(2, 2.0f); // four seconds
    EXPECT_FALSE(AnyPixel(x, 17, 90, 22, C_GOLD_D)) << "gone";
    // The undo takes the XP back and the level falls from 5 to 4. A level that merely changed must
    // not bring the notice up again.
    CtrlTap(KEY_Z);
    Frames(2);
    EXPECT_EQ(AppSheet()->level, 4);
    EXPECT_FALSE(AnyPixel(x, 17, 90, 22, C_GOLD_D)) << "an undo is no rise";
}

} // namespace

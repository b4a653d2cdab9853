// Every area that scrolls says so: a thumb beside it once its content is taller than the area, none
// while the content fits, and never over the area's buttons.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "classes.h"
#include "common.h"
#include "gen_lists.h"
#include "guild_register.h"
#include "quest_builder.h"
#include "quest_tab_state.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// One guild's block of the register file, closed by "---". Guild("Iron", 0, 2) gives a block with
// no req lines and the members "M0 Lee" and "M1 Lee".
std::string Guild(const std::string &name, int reqs, int members) {
    std::string s = "GUILD\nname=" + name + "\nleader=-1\n";
    for (int i = 0; i < reqs; i++) s += "req=1 " + std::to_string(i) + " 1\n"; // skill i at 1
    for (int i = 0; i < members; i++) s += "member=M" + std::to_string(i) + " Lee\n";
    return s + "---\n";
}

// The roster case passes 0 for its only block, so that guild is the player's own; the join cases
// pass -1, for no guild.
std::string Guilds(int joined, const std::string &blocks) { return "JOINED " + std::to_string(joined) + "\n" + blocks; }

// A chain of `depth` rows: one step under another.
std::string Chain(int depth) {
    std::string s = "CHAIN\nname=Saga\n";
    // Each step names the one before it as its parent, so the graph grows down and not sideways:
    // depth 3 writes the parents "", "0" and "1".
    for (int i = 0; i < depth; i++)
        s += "NODE\nname=S" + std::to_string(i) +
             "\ndesc=\ncp=0\nxp=0\ndone=0\nparents=" + (i ? std::to_string(i - 1) : "") + "\n---\n";
    return s + "ENDCHAIN\n";
}

// Chains with a name and no steps, since the list needs only one entry for each.
std::string Chains(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "CHAIN\nname=C" + std::to_string(i) + "\nENDCHAIN\n";
    return s;
}

struct Area {
    const char *name;
    Rectangle track;                 // where its thumb goes
    std::function<void(int n)> fill; // files (before the start) with n of the area's items
    std::function<void()> open;      // the page, once started
    // A negative count leaves that half of the check out.
    int fits, taller;                // item counts that fit the area and that do not
};

class ScrollThumbs : public ScreenTest {};

TEST_F(ScrollThumbs, EachScrollingAreaShowsAThumbOnceItsContentIsTaller) {
    const Area areas[] = {
        {"class list", Rect(378, 315, 4, 247),
         [](int n) {
             std::string s = "CLASS_COUNT " + std::to_string(n) + "\n";
             for (int i = 0; i < n; i++) s += "CLASS C" + std::to_string(i) + "|4|0\n";
             WriteFile("saves/rpg_save.dat", s);
         },
         [] { activeTab = TAB_CLASSES; }, 3, 4},
        {"class detail", Rect(890, 126, 4, 442),
         [](int cap) {
             // Here the count is not a number of classes: it goes in as the one class's own
             // figure, and the detail's content grows with it.
             WriteFile("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Ranger|" + std::to_string(cap) + "|0\n");
         },
         [] { activeTab = TAB_CLASSES, clsTab.selectedCls = 0; }, 4, 20},
        {"Your Guild roster", Rect(878, 324, 4, 190),
         [](int n) { WriteFile(PATH_GUILDS, Guilds(0, Guild("Iron", 0, n))); },
         [] { activeTab = TAB_GUILD, guild_view = GUILD_YOURS; }, 5, 6},
        {"Join / Switch cards", Rect(881, 166, 4, 400),
         [](int n) {
             std::string b;
             for (int i = 0; i < n; i++) b += Guild("G" + std::to_string(i), 0, 0);
             WriteFile(PATH_GUILDS, Guilds(-1, b));
         },
         [] { activeTab = TAB_GUILD, guild_view = GUILD_JOIN; }, 3, 4},
        {"Create Guild requirements", Rect(878, 350, 4, 164), [](int) {},
         [] { activeTab = TAB_GUILD, guild_view = GUILD_CREATE; }, -1, 6},
        {"requirements dialog", Rect(718, 164, 4, 298),
         [](int n) { WriteFile(PATH_GUILDS, Guilds(-1, Guild("Iron", n, 0))); },
         [] { activeTab = TAB_GUILD, guild_view = GUILD_JOIN, guild_req_modal = 0; }, 9, 10},
        {"chain list", Rect(863, 196, 4, 328), [](int n) { WriteFile(PATH_CHAINS, Chains(n)); },
         [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_CHAINS; }, 6, 7},
        {"chain graph", Rect(863, 282, 4, 284), [](int n) { WriteFile(PATH_CHAINS, Chain(n)); },
         [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_CHAINS, chainView = 0; }, 2, 3},
        {"target picker", Rect(777, 226, 4, 292),
         [](int n) {
             std::string s;
             // Numbering from 100 keeps the names equally long and in the same order as text and
             // as numbers: 31 of them run from "Mob 100" to "Mob 130".
             for (int i = 0; i < n; i++) s += "Mob " + std::to_string(100 + i) + "\n";
             WriteFile("quests/mobs.txt", s);
         },
         [] {
             activeTab = TAB_QUESTS, quest_tab = SUBTAB_QUESTS;
             // The picker's flag is part of the builder's state, so the builder is opened before
             // the flag is set.
             OpenQuestBuilder(1);
             QuestBuilderState()->targetPickerOpen = true;
         },
         30, 31},
    };
    for (const Area &a : areas) {
        for (int n : {a.fits, a.taller}) {
            if (n < 0) continue; // every category of the editor holds more rows than it shows
            SCOPED_TRACE(std::string(a.name) + " with " + std::to_string(n));
            // A new directory for each count, because cases share paths: the class list and the
            // class detail both write saves/rpg_save.dat.
            TempDir dir;
            a.fill(n);
            Start();
            // Comes after the start because it picks entries by index, such as class 0 or chain 0,
            // out of what was loaded from the files.
            a.open();
            // Parks the pointer clear of the tracks, which start at x 378 or further right and end
            // at y 568 or higher, so no thumb is hovered.
            MoveMouse(5, 595);
            Frames(2);
            // One pixel of the thumb's colour is enough, so the thumb's length and place along the
            // track are not checked.
            bool thumb = AnyPixel((int)a.track.x, (int)a.track.y, (int)a.track.width, (int)a.track.height, Q_BORDER2);
            // Checks both ways at once: a thumb must show for the taller count and must not for
            // the fitting one.
            EXPECT_EQ(thumb, n == a.taller);
            // Stopping writes the exit saves, so it has to happen while this pass's directory
            // still exists.
            Stop();
        }
    }
}

} // namespace

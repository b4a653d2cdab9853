// The window as the user left it: where its file lives, what the file holds, and where a new window
// goes given the screens there are now.
#include "state_dir.h"
#include "test_support.h"
#include "window_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// ---------------------------------------------------------------------------------------------
// The folder
// ---------------------------------------------------------------------------------------------

// Sets (or, with null, unsets) a variable for the test's length.
class Env {
  public:
    // The old value is copied into was_ before setenv or unsetenv runs, because the pointer from
    // getenv may no longer hold it afterwards. The new value is not kept here: setenv makes its
    // own copy, so a temporary string will do for it.
    Env(const char *name, const char *value) : name_(name) {
        const char *was = getenv(name);
        // Kept apart from was_ so that a variable that was set but empty goes back to empty, and
        // one that was unset goes back to unset.
        had_ = was != nullptr;
        if (had_) was_ = was;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Two of these on the same variable must end in the reverse of the order they began, as locals
    // in one scope do: the later one puts back the earlier one's value, then the earlier one puts
    // back the value from before the test.
    ~Env() {
        if (had_) setenv(name_, was_.c_str(), 1);
        else unsetenv(name_);
    }

  private:
    // Only the pointer is held and the destructor uses it again, so the name must outlive the
    // object; the string literals passed here do.
    const char *name_;
    bool had_;
    std::string was_;
};

// In stateHome and home a null means the variable is unset, while "" means it is set and empty;
// both kinds have a case.
struct PathCase {
    const char *name;
    const char *stateHome, *home, *file;
    const char *want; // null: no path
};

// Longer than the 256 bytes the test gives the path.
const std::string LONG_HOME = "/s/" + std::string(250, 'a');
// Points into LONG_HOME, so it must stay below it: objects in one source file are initialised from
// the top down. The text is 3 + 250 = 253 characters and fits 256 bytes by itself;
// "/kestovar/window" adds 16, and 269 with the closing null does not fit.
const char *const LONG_STATE_HOME = LONG_HOME.c_str();

class StatePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StatePath, FollowsTheXdgRule) {
    const PathCase &c = GetParam();
    // Both variables are set or unset in every case, so the result never depends on the
    // environment the tests are run from.
    Env state("XDG_STATE_HOME", c.stateHome), home("HOME", c.home);
    char out[256];
    bool got = StateFilePath(c.file, out, sizeof out, false);
    EXPECT_EQ(got, c.want != nullptr);
    // out is read only after a success, and want only when it is not null; a mismatch between the
    // two has already been reported above.
    if (got && c.want) {
        EXPECT_STREQ(out, c.want);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatePath,
    ::testing::Values(
        PathCase{"state_home", "/s", "/h", "window", "/s/kestovar/window"},
        PathCase{"home_when_state_home_is_unset", nullptr, "/h", "window", "/h/.local/state/kestovar/window"},
        PathCase{"home_when_state_home_is_empty", "", "/h", "window", "/h/.local/state/kestovar/window"},
        PathCase{"a_relative_state_home_is_no_place", "rel", "/h", "window", "/h/.local/state/kestovar/window"},
        PathCase{"neither", nullptr, nullptr, "window", nullptr},
        PathCase{"a_relative_home_is_no_place", nullptr, "h", "window", nullptr},
        PathCase{"a_name_with_a_folder_in_it", "/s", "/h", "../window", nullptr},
        PathCase{"an_empty_name", "/s", "/h", "", nullptr},
        PathCase{"too_long_for_its_buffer", LONG_STATE_HOME, "/h", "window", nullptr}),
    [](const ::testing::TestParamInfo<PathCase> &i) { return std::string(i.param.name); });

TEST(StateFolder, IsMadeOnlyWhenAskedAndOnlyForItsOwner) {
    TempDir dir(false);
    // Two levels that do not exist yet, so the call with makeFolder has to make the parents as
    // well as the last folder.
    const std::string state = dir.Path() + "/not/yet";
    Env env("XDG_STATE_HOME", state.c_str());
    char out[512];
    ASSERT_TRUE(StateFilePath("window", out, sizeof out, false));
    EXPECT_FALSE(FileExists(state)) << "nothing made without makeFolder";
    ASSERT_TRUE(StateFilePath("window", out, sizeof out, true));
    struct stat st;
    ASSERT_EQ(stat((state + "/kestovar").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for the group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteFile(dir.Path() + "/file", "x");
    // Covers the variable set by env until the end of the test. The path now runs through a plain
    // file, so no folder can be made beneath it.
    Env blocked("XDG_STATE_HOME", (dir.Path() + "/file").c_str());
    EXPECT_FALSE(StateFilePath("window", out, sizeof out, true)) << "a file where the folder should be";
}

// ---------------------------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------------------------

TEST(WindowFile, ComesBackAsWritten) {
    TempDir dir;
    // The first state has a negative x, as on a screen to the left of the main one; the second has
    // no position and is full screen, so both flags are seen each way.
    for (WindowState s : {WindowState{1000, 700, true, -1200, 40, false}, WindowState{1440, 960, false, 0, 0, true}}) {
        ASSERT_TRUE(WindowStateWrite("window", &s));
        WindowState back;
        ASSERT_TRUE(WindowStateRead("window", &back));
        EXPECT_EQ(back.w, s.w);
        EXPECT_EQ(back.h, s.h);
        EXPECT_EQ(back.hasPosition, s.hasPosition);
        // Without a position x and y mean nothing, so they are not compared.
        if (s.hasPosition) {
            EXPECT_EQ(back.x, s.x);
            EXPECT_EQ(back.y, s.y);
        }
        EXPECT_EQ(back.fullscreen, s.fullscreen);
    }
}

// want is compared even when read is false; {} there stands for a state with nothing filled in.
struct FileCase {
    const char *name;
    const char *text;
    bool read;
    WindowState want;
};

class WindowFileTable : public ::testing::TestWithParam<FileCase> {};

TEST_P(WindowFileTable, Reads) {
    const FileCase &c = GetParam();
    TempDir dir;
    WriteFile("window", c.text);
    WindowState s;
    // A check that does not stop the test, so the fields below are looked at after a refusal too.
    // With "size 0 500" followed by "position 5 7", the 5 and 7 must not be left behind in s.
    EXPECT_EQ(WindowStateRead("window", &s), c.read);
    EXPECT_EQ(s.w, c.want.w);
    EXPECT_EQ(s.h, c.want.h);
    EXPECT_EQ(s.hasPosition, c.want.hasPosition);
    EXPECT_EQ(s.x, c.want.x);
    EXPECT_EQ(s.y, c.want.y);
    EXPECT_EQ(s.fullscreen, c.want.fullscreen);
}

// A good size line is what makes a file count. A bad position costs only the position, while a bad
// size refuses the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFileTable,
    ::testing::Values(
        FileCase{"every_line_in_any_order",
                 "fullscreen yes\r\nposition 5 -7\r\nsize 800 500\r\n",
                 true,
                 {800, 500, true, 5, -7, true}},
        FileCase{"a_size_alone", "size 800 500", true, {800, 500, false, 0, 0, false}},
        FileCase{"no_size_is_nothing", "position 5 7\nfullscreen yes\n", false, {}},
        FileCase{"a_size_of_nothing", "size 0 500\nposition 5 7\n", false, {}},
        FileCase{"a_size_past_any_screen", "size 99999 500\n", false, {}},
        FileCase{"words_after_the_numbers", "size 800 500 px\n", false, {}},
        FileCase{
            "a_broken_position_is_no_position", "size 800 500\nposition 5\n", true, {800, 500, false, 0, 0, false}},
        FileCase{"other_lines_passed_over", "# mine\nmonitor 2\nsize 800 500\n", true, {800, 500, false, 0, 0, false}},
        FileCase{"an_empty_file", "", false, {}}),
    [](const ::testing::TestParamInfo<FileCase> &i) { return std::string(i.param.name); });

TEST(WindowFile, AMissingFileIsNothing) {
    TempDir dir;
    WindowState s;
    EXPECT_FALSE(WindowStateRead("window", &s));
    EXPECT_EQ(s.w, 0);
}

// ---------------------------------------------------------------------------------------------
// Placing the next window
// ---------------------------------------------------------------------------------------------

const ScreenArea ONE[] = {{0, 0, 1920, 1080}};
// The second screen starts where the first ends, so it covers x from 1920 to 4479.
const ScreenArea TWO[] = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
// Smaller than the default size in LIMITS both ways, so even a first start has to be cut to fit.
const ScreenArea SMALL[] = {{0, 0, 1280, 800}};
// The default width and height, then the least width and height, as the first_start and
// never_below_the_least cases show.
constexpr WindowLimits LIMITS = {1440, 960, 720, 480};

// With known false the test passes null and left is ignored. count must match the array in
// screens.
struct PlaceCase {
    const char *name;
    bool known;
    WindowState left;
    const ScreenArea *screens;
    int count;
    WindowState want;
};

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, PutsTheWindowBackOrAtTheDefault) {
    const PlaceCase &c = GetParam();
    WindowState p = WindowPlace(c.known ? &c.left : nullptr, c.screens, c.count, LIMITS);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
    EXPECT_EQ(p.hasPosition, c.want.hasPosition);
    if (c.want.hasPosition) {
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
    }
    EXPECT_EQ(p.fullscreen, c.want.fullscreen);
}

// Moving inside keeps the size: 1920 - 1000 = 920 and 1080 - 700 = 380. A size with no position
// that has to be cut is centred: 3000 by 700 becomes 1920 by 700 at y (1080 - 700) / 2 = 190, and
// 1000 by 1000 on the small screen becomes 1000 by 800 at x (1280 - 1000) / 2 = 140. A window that
// touches no screen loses its size and full screen too: at y -900 and 700 tall it ends at -200.
// With no screens known, only the size is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placing,
    ::testing::Values(
        PlaceCase{"first_start", false, {}, ONE, 1, {1440, 960, false, 0, 0, false}},
        PlaceCase{
            "back_where_it_was", true, {1000, 700, true, 200, 100, false}, ONE, 1, {1000, 700, true, 200, 100, false}},
        PlaceCase{"on_the_second_screen_full_screen",
                  true,
                  {1200, 800, true, 2500, 300, true},
                  TWO,
                  2,
                  {1200, 800, true, 2500, 300, true}},
        PlaceCase{
            "its_screen_is_gone", true, {1200, 800, true, 2500, 300, true}, ONE, 1, {1440, 960, false, 0, 0, false}},
        PlaceCase{"off_every_screen_above",
                  true,
                  {1000, 700, true, 200, -900, false},
                  TWO,
                  2,
                  {1440, 960, false, 0, 0, false}},
        PlaceCase{"partly_off_its_screen_moved_inside",
                  true,
                  {1000, 700, true, 1200, 600, false},
                  ONE,
                  1,
                  {1000, 700, true, 920, 380, false}},
        PlaceCase{"larger_than_its_screen_now",
                  true,
                  {2560, 1440, true, 0, 0, false},
                  ONE,
                  1,
                  {1920, 1080, true, 0, 0, false}},
        PlaceCase{"a_size_alone_kept_within_the_first_screen",
                  true,
                  {3000, 700, false, 0, 0, false},
                  ONE,
                  1,
                  {1920, 700, true, 0, 190, false}},
        PlaceCase{
            "never_below_the_least", true, {300, 200, true, 10, 10, false}, ONE, 1, {720, 480, true, 10, 10, false}},
        PlaceCase{"no_screens_known_its_size_alone",
                  true,
                  {1000, 700, true, 200, 100, true},
                  nullptr,
                  0,
                  {1000, 700, false, 0, 0, false}},
        PlaceCase{"a_small_first_screen_holds_the_default_on_it", false, {}, SMALL, 1, {1280, 800, true, 0, 0, false}},
        PlaceCase{"a_size_too_tall_for_its_screen_cut_and_put_on_it",
                  true,
                  {1000, 1000, false, 0, 0, false},
                  SMALL,
                  1,
                  {1000, 800, true, 140, 0, false}}),
    [](const ::testing::TestParamInfo<PlaceCase> &i) { return std::string(i.param.name); });

} // namespace

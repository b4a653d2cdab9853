// Names in any language come back as they were written: made through the program's own changes,
// saved, and read again at the next start, byte for byte; and what earlier versions wrote reads and
// saves as before.
#include "actions.h"
#include "chain_actions.h"
#include "chains.h"
#include "char_sheet.h"
#include "class_actions.h"
#include "classes.h"
#include "guild_actions.h"
#include "guild_register.h"
#include "guild_rules.h"
#include "name_pool.h"
#include "quest_actions.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "storage.h"
#include "test_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Latin with marks, Cyrillic, Greek and Japanese, each with a character of every UTF-8 length.
const char *const NAMES[] = {
    "Zo\xc3\xab \xc3\x86r\xc3\xb8sk\xc3\xb8"
    "bing \xc4\x89u",                                                   // Zoë Ærøskøbing ĉu
    "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 ~",               // Москва ~
    "\xce\x9f\xce\xb4\xcf\x8d\xcf\x83\xcf\x83\xce\xb5\xce\xb9\xce\xb1", // Οδύσσεια
    "\xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x97\xbb",                        // 東京 🗻
};

CharacterSheet sheet;

void Restart() { ActionsLoadFolder(&sheet); }

TEST(AnyLanguage, NamesComeBackByteForByteAfterARestart) {
    TempDir dir;
    WriteFile("data/first_names.txt", "Ann\n");
    WriteFile("data/last_names.txt", "Lee\n");
    Restart();
    QuestGenInit();
    EnsureNamePool();
    for (const char *name : NAMES) {
        ASSERT_EQ(ActQuestCreate(name, name, "1", "2", QUEST_TYPE_STORY).result, ACTION_DONE) << name;
        ASSERT_EQ(ActClassAdd(name, 5).result, ACTION_DONE) << name;
        ReqEditor ed;
        ReqEditorClear(&ed);
        ASSERT_EQ(ActGuildFound(name, &ed, 1).result, ACTION_DONE) << name;
        StagedStep step = {};
        CopyUtf8(step.name, name, sizeof step.name);
        ASSERT_EQ(ActChainCreate(name, &step, 1).result, ACTION_DONE) << name;
    }
    const std::string journal = ReadFile(PATH_QUESTS), classFile = ReadFile(PATH_CLASS_SAVE);
    Restart();
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(quests[i].name, NAMES[i]);
        EXPECT_STREQ(quests[i].desc, NAMES[i]);
        EXPECT_STREQ(classes[i].name, NAMES[i]);
        EXPECT_STREQ(guilds[i].name, NAMES[i]);
        EXPECT_STREQ(chains[i].name, NAMES[i]);
        EXPECT_STREQ(chains[i].nodes[0].name, NAMES[i]);
        // The level file is named after the class, in valid UTF-8, and there.
        char path[CLASS_PATH_CAP];
        ClassLevelPath(NAMES[i], path, sizeof path);
        EXPECT_EQ(Utf8Fit(path, sizeof path), strlen(path)) << path;
        EXPECT_TRUE(FileExists(path)) << path;
    }
    ASSERT_TRUE(QuestSave() && SaveClassState());
    EXPECT_EQ(ReadFile(PATH_QUESTS), journal) << "saved again, the same bytes";
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), classFile);
}

// Names that would share one level file are refused, so that each class keeps its own.
TEST(AnyLanguage, TwoClassesNeverShareALevelFile) {
    TempDir dir;
    Restart();
    ASSERT_EQ(ActClassAdd("Dark Knight", 5).result, ACTION_DONE);
    for (const char *same : {"dark knight", "DARK_KNIGHT", "Dark/Knight"}) {
        ActionOutcome o = ActClassAdd(same, 5);
        EXPECT_EQ(o.result, ACTION_REFUSED) << same;
        EXPECT_STREQ(o.words, "Class 'Dark Knight' keeps its levels in levels/dark_knight_levels.txt: choose another "
                              "name.");
    }
    EXPECT_EQ(ActClassAdd("Dark Knights", 5).result, ACTION_DONE);
    EXPECT_EQ(classCount, 2);
}

// An earlier version kept the low byte of each typed character: such a name (a lone Latin-1 byte)
// reads as it was and is saved back byte for byte.
TEST(AnyLanguage, WhatEarlierVersionsWroteIsKept) {
    TempDir dir;
    const std::string old = "CLASS_COUNT 1\nCLASS Zo\xeb|5|10\n";
    WriteFile(PATH_CLASS_SAVE, old);
    Restart();
    ASSERT_EQ(classCount, 1);
    EXPECT_STREQ(classes[0].name, "Zo\xeb");
    EXPECT_EQ(StorageFirstDropped(), nullptr);
    ASSERT_TRUE(SaveClassState());
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), old);
}

} // namespace

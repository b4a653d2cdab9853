// file_transfer: the import and export commands.
#include "file_transfer.h"

#include "actions.h"
#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "export_actions.h"
#include "folder_lock.h"
#include "guild_register.h"
#include "history.h"
#include "import_actions.h"
#include "import_source.h"
#include "log_lines.h"
#include "quest_journal.h"
#include "routines.h"
#include "storage.h"
#include "text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

// The plan and its result are large, so they live here once; the sheet is the one the folder holds.
static ImportPlan plan;
static ImportResult result;
static CharacterSheet sheet;

// The folder's files into the models, this run knowing nothing of them before; `everything` adds the
// classes and guilds, which an import never changes. Nothing is written.
static void LoadFolder(bool everything) {
    StorageForget();
    CharacterSheetDefaults(&sheet);
    LoadCharacterSheet(&sheet);
    QuestLoad();
    ChainLoad();
    RoutinesClear();
    RoutinesLoad();
    if (!everything) return;
    ResetClasses();
    LoadClassState();
    GuildRegisterClear();
    GuildLoad();
}

static bool EnterDataFolder(const char *dataDir) {
    if (dataDir && chdir(dataDir) != 0) {
        fprintf(stderr, "kestovar: cannot use '%s' as the data folder: %s\n", dataDir, strerror(errno));
        return false;
    }
    if (!FolderExists("saves")) {
        fputs("kestovar: the data folder has no saves folder: nothing was done.\n", stderr);
        return false;
    }
    return true;
}

static void PrintLine(const char *text, void *) { printf("%s\n", text); }

int RunImport(const char *dataDir, const char *path) {
    // The file is read where the command was given, before the data folder is entered.
    ImportPlanClear(&plan);
    ImportFromPath(path, LocalDay(time(nullptr)), &plan);
    char name[256];
    safe_strncpy(name, ImportBaseName(path), sizeof name);
    if (plan.error[0]) {
        fprintf(stderr, "kestovar: %s: %s\n", name, plan.error);
        return 1;
    }
    if (!EnterDataFolder(dataDir)) return 1;
    switch (FolderLockTake()) {
    case LOCK_HELD: break;
    case LOCK_BUSY:
        fputs("kestovar: another Kestovar window has this data folder open: close it, then import again. Nothing "
              "was imported.\n",
              stderr);
        return 1;
    case LOCK_UNAVAILABLE:
        fputs("kestovar: the data folder cannot be written (no lock file can be made in it). Nothing was imported.\n",
              stderr);
        return 1;
    }
    LoadFolder(false);
    ActionsStart(&sheet);
    ActionOutcome o = ActImport(&plan, name, &result);
    if (o.result == ACTION_REFUSED && result.error[0]) {
        fprintf(stderr, "kestovar: %s: %s\n", name, result.error);
        return 1;
    }
    ImportReport(&plan, &result, PrintLine, nullptr);
    if (o.result == ACTION_FAILED) {
        fprintf(stderr, "kestovar: %s\n", o.words);
        return 1;
    }
    printf("%s\n", o.words);
    return fflush(stdout) == 0 ? 0 : 1;
}

int RunExport(const char *dataDir, const char *out) {
    std::string folder = out;
    if (out[0] != '/') {
        char here[SAFE_PATH_MAX];
        if (!getcwd(here, sizeof here)) {
            fprintf(stderr, "kestovar: cannot tell where '%s' is: %s\n", out, strerror(errno));
            return 1;
        }
        folder = std::string(here) + "/" + out;
    }
    if (!EnterDataFolder(dataDir)) return 1;
    LoadFolder(true);
    char words[1024];
    if (!ExportIntoFolder(folder.c_str(), out, &sheet, time(nullptr), words, sizeof words)) {
        fprintf(stderr, "kestovar: %s\n", words);
        return 1;
    }
    printf("%s\n", words);
    return fflush(stdout) == 0 ? 0 : 1;
}

// export_actions: the export's files into a folder.
#include "export_actions.h"

#include "actions.h"
#include "chains.h"
#include "classes.h"
#include "clock.h"
#include "export_format.h"
#include "history.h"
#include "log_lines.h"
#include "quest_journal.h"
#include "routines.h"
#include "storage.h"
#include "tracked_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

constexpr const char *EXPORTS_FOLDER = "exports";
// The bare name counts as the first of these, so one minute holds the bare folder and -2 to -99.
// With -99 taken too, n reaches 100 and the export is refused.
constexpr int EXPORT_NAME_TRIES = 99; // exports within one minute

// Every machine's log as one, merged by time, whole (logs are only ever appended to, so a read sees
// whole lines). False, with *unreadable the log, when one cannot be read.
static bool ReadLog(std::string *log, const char **unreadable) {
    LogLines src;
    LogMergedOpen(&src, HISTORY_FOLDER);
    LogLine l;
    // The text comes back without its line end, so one is put back for each line kept. A line
    // marked overlong is left out and does not by itself make the read fail.
    while (src.next(&src, &l))
        if (!l.overlong) log->append(l.text, l.len).push_back('\n');
    // The loop ends the same way whether the lines ran out or a log failed, so the result of the
    // close decides. The culprit's name is asked for after it.
    bool read = LogMergedClose(&src) != READ_UNREADABLE;
    *unreadable = read ? nullptr : LogMergedUnreadable();
    return read;
}

bool ExportIntoFolder(const char *folder, const char *shownAs, const CharacterSheet *sheet, time_t when, char *words,
                      size_t cap) {
    std::string log;
    const char *badLog = nullptr;
    // Both checks come before the folder is made, so a refusal here leaves nothing on disk. The
    // log is read first: if that fails, its name (or PATH_HISTORY when none was given) is the one
    // told, otherwise the first unreadable data file, if there is one.
    bool logRead = ReadLog(&log, &badLog);
    const char *unreadable = logRead ? StorageFirstUnreadable() : badLog ? badLog : PATH_HISTORY;
    if (unreadable) {
        snprintf(words, cap, "%s cannot be read, so the export would miss what it holds. Nothing was exported.",
                 unreadable);
        return false;
    }
    if (!StorageMakeFolder(folder)) {
        snprintf(words, cap, "cannot make the folder '%s': %s. Nothing was exported.", shownAs, strerror(errno));
        return false;
    }
    // The log is handed over as a pointer and a length, so `log` must stay unchanged until the
    // last file is written. One `when` serves all the files, so they agree on the time.
    const ExportData d = {sheet, log.data(), log.size(), when, LocalDay(when)};
    // Counts through the kinds by casting k, so ExportFileKind must run without gaps from 0 to
    // EXPORT_FILE_COUNT - 1.
    for (int k = 0; k < EXPORT_FILE_COUNT; k++) {
        std::string path = std::string(folder) + "/" + ExportFileName((ExportFileKind)k);
        SafeWriter w;
        bool saved = SafeWriterOpen(&w, path.c_str());
        if (saved) {
            ExportWrite((ExportFileKind)k, &w, &d);
            // A file counts as saved once its commit succeeds; having opened it is not enough.
            saved = SafeWriterCommit(&w);
        }
        if (!saved) {
            // Files committed earlier in the loop stay in the folder, which is why these words,
            // unlike the two refusals above, do not say that nothing was exported.
            snprintf(words, cap, "could not write %s/%s: %s", shownAs, ExportFileName((ExportFileKind)k),
                     strerror(errno));
            return false;
        }
    }
    snprintf(words, cap,
             "Exported to %s: %d routines, %d quests, %d chains, %d classes, the character and the history, as CSV "
             "files and kestovar.json.",
             shownAs, routineCount, questCount, chainCount, classCount);
    return true;
}

ActionOutcome ActExport(void) {
    if (!FolderExists("saves")) return ActionRefused("No saves folder here: there is nothing to export.");
    ActionsFlushHistory(); // a held key's line waiting for its run to end belongs in the export
    time_t now = ClockWall();
    struct tm t = {};
    if (!localtime_r(&now, &t)) return ActionRefused("Export failed: the clock gives no date.");
    char words[ACTION_WORDS_CAP];
    if (!StorageMakeFolder(EXPORTS_FOLDER)) {
        return ActionRefusedF("Export failed: cannot make the folder '%s': %s. Nothing was exported.", EXPORTS_FOLDER,
                              strerror(errno));
    }
    char base[64], folder[80];
    // Local time, zero-padded, so names sort by date: 09:05 on 31 January 2025 gives
    // exports/kestovar-2025-01-31-0905. That is 32 characters, and the longest suffix adds three,
    // well inside both buffers.
    snprintf(base, sizeof base, "%s/kestovar-%04d-%02d-%02d-%02d%02d", EXPORTS_FOLDER, t.tm_year + 1900, t.tm_mon + 1,
             t.tm_mday, t.tm_hour, t.tm_min);
    snprintf(folder, sizeof folder, "%s", base);
    // The first free name is taken, because ExportIntoFolder replaces files of the same names in a
    // folder that exists. The suffix is added to `base`, not to the last try, so -3 follows -2 and
    // not -2-3.
    for (int n = 2; PathExists(folder); n++) {
        if (n > EXPORT_NAME_TRIES) return ActionRefused("Export failed: too many exports this minute; try again.");
        snprintf(folder, sizeof folder, "%s-%d", base, n);
    }
    // The path is relative, so it serves both as the folder to write and as the name shown.
    if (!ExportIntoFolder(folder, folder, TrackedSheet(), now, words, sizeof words))
        return ActionRefusedF("Export failed: %s", words);
    return ActionDoneF("%s", words);
}

// options: argv into an action, and the help text.
#include "options.h"

#include "key_list.h"

#include <cstdio>
#include <cstring>

// The same line opens HELP_HEAD below, so a change to the options has to be made in both texts.
const char *const OPTIONS_USAGE =
    "Usage: kestovar [--data DIR] [--verbose] [--import FILE | --export OUT | --remind] | --help | --version\n";

static const char *const HELP_HEAD =
    "Usage: kestovar [--data DIR] [--verbose] [--import FILE | --export OUT | --remind] | --help | --version\n"
    "Keep your progress as an RPG character sheet in one window.\n"
    "\n"
    "  --data DIR     use DIR as the data folder\n"
    "  --verbose      also print raylib's notes on what it found (the display, OpenGL, gamepads);\n"
    "                 without it the terminal shows Kestovar's own messages and raylib's warnings\n"
    "                 and errors only\n"
    "  --import FILE  add what FILE holds to the data folder and say what was added and what was\n"
    "                 left out: a Loop Habit Tracker backup (.db) or CSV export (.zip or its\n"
    "                 folder), a Habitica data export (.json) or a Kestovar export (kestovar.json)\n"
    "  --export OUT   write everything into the folder OUT (made if missing): a CSV file per kind\n"
    "                 and kestovar.json\n"
    "  --remind       show the desktop's reminders of the routines due today, without a window\n"
    "                 (what the systemd user timer kestovar-remind.timer runs)\n"
    "  --help         print this help and exit\n"
    "  --version      print the version, the raylib it runs on, and exit\n"
    "\n"
    "Data folder: every file lives below it, in saves/, levels/, quests/ and data/. Without --data\n"
    "it is the folder the program is started in; the installed launcher (kestovar without options)\n"
    "uses $XDG_DATA_HOME/kestovar, normally ~/.local/share/kestovar, and makes it ready. The program\n"
    "never creates folders: the files of a missing one are not saved.\n"
    "\n"
    "Keys:\n";

// The keys' column: two blanks, the keys, blanks to the words' column; longer keys stand on a line
// of their own.
constexpr int KEYS_AT = 2, WORDS_AT = 16, HELP_WIDTH = 92;

// Everything goes through put, which ends out with a zero after each piece, so the text is a valid
// string wherever it is cut. With a cap of 0 there is no room even for that zero, and out is left
// untouched.
void OptionsHelpText(char *out, size_t cap) {
    if (cap == 0) return;
    size_t len = 0;
    auto put = [&](const char *s, size_t n) {
        // The len + 1 keeps the last byte for the zero: a cap of 4 takes 3 characters, and the
        // rest is dropped without a word.
        for (size_t i = 0; i < n && len + 1 < cap; i++) out[len++] = s[i];
        out[len] = 0;
    };
    auto blanks = [&](int n) {
        for (int i = 0; i < n; i++) put(" ", 1);
    };
    out[0] = 0;
    put(HELP_HEAD, strlen(HELP_HEAD));
    for (int k = 0; k < KEY_LIST_COUNT; k++) {
        const KeyHelp &key = KEY_LIST[k];
        const int keysLen = (int)strlen(key.keys);
        blanks(KEYS_AT);
        put(key.keys, (size_t)keysLen);
        int column = KEYS_AT + keysLen;
        // At least one blank must part the keys from their words. Keys of 13 bytes end at column
        // 15 and stay on the line (15 + 1 = 16); keys of 14 make 17, so the words start on the
        // next line.
        if (column + 1 > WORDS_AT) {
            put("\n", 1);
            column = 0;
        }
        // Word by word, a new line where the next would pass the width.
        bool lineStart = true;
        for (const char *w = key.does; *w;) {
            const char *end = strchr(w, ' ');
            size_t n = end ? (size_t)(end - w) : strlen(w);
            // The 1 is the blank before the word: at column 86 a word of 5 bytes ends at 92 and
            // stays, one of 6 wraps. A word that starts a line is put down however long it is,
            // since a break there would only leave an empty line. Widths are counted in bytes.
            if (!lineStart && column + 1 + (int)n > HELP_WIDTH) {
                put("\n", 1);
                column = 0;
                lineStart = true;
            }
            if (lineStart) {
                // Beside the keys this fills what is left up to WORDS_AT; after a break column is
                // 0, so it indents the whole way.
                blanks(WORDS_AT - column);
                column = WORDS_AT;
            } else {
                put(" ", 1);
                column++;
            }
            put(w, n);
            column += (int)n;
            lineStart = false;
            w += n;
            while (*w == ' ') w++;
        }
        put("\n", 1);
    }
}

// Works on its own copy of o, so what was parsed before the fault stays in the result. An argument
// too long for error is cut by snprintf.
static Options Refuse(Options o, const char *what, const char *arg) {
    o.action = OPTIONS_USAGE_ERROR;
    snprintf(o.error, sizeof o.error, "%s '%s'", what, arg);
    return o;
}

// Goes through argv once, and the first fault returns at once, which is how it wins over a --help
// seen earlier. dataDir and path point into argv, so argv must outlive the result.
Options ParseOptions(int argc, const char *const *argv) {
    Options o = {OPTIONS_RUN, nullptr, nullptr, "", false};
    // --import, --export or --remind: what the run does instead of opening a window.
    OptionsAction transfer = OPTIONS_RUN;
    bool help = false, version = false, optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        // No plain arguments are taken, so whatever follows "--" falls through to the last branch
        // and is refused; "--" at the end is accepted.
        if (!optionsEnded && strcmp(a, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && strcmp(a, "--help") == 0) {
            help = true;
        } else if (!optionsEnded && strcmp(a, "--version") == 0) {
            version = true;
        } else if (!optionsEnded && strcmp(a, "--remind") == 0) {
            if (transfer != OPTIONS_RUN && transfer != OPTIONS_REMIND)
                return Refuse(o, "--import, --export and --remind do not go together:", a);
            transfer = OPTIONS_REMIND;
        } else if (!optionsEnded && strcmp(a, "--verbose") == 0) {
            o.verbose = true;
        } else if (!optionsEnded && strcmp(a, "--data") == 0) {
            // The next argument is taken whatever it looks like: "--data --verbose" names a folder
            // "--verbose".
            if (i + 1 >= argc || argv[i + 1][0] == 0) return Refuse(o, "a folder must follow", a);
            o.dataDir = argv[++i];
        } else if (!optionsEnded && strncmp(a, "--data=", 7) == 0) {
            o.dataDir = a + 7;
            if (o.dataDir[0] == 0) return Refuse(o, "a folder must follow", "--data");
        } else if (!optionsEnded && (strcmp(a, "--import") == 0 || strcmp(a, "--export") == 0 ||
                                     strncmp(a, "--import=", 9) == 0 || strncmp(a, "--export=", 9) == 0)) {
            OptionsAction which = a[2] == 'i' ? OPTIONS_IMPORT : OPTIONS_EXPORT;
            // The same option twice is no fault: the later path replaces the earlier.
            if (transfer != OPTIONS_RUN && transfer != which)
                return Refuse(o, "--import, --export and --remind do not go together:", a);
            transfer = which;
            // "--import" and "--export" are both 8 characters long, so a[8] is either '=', with
            // the path from a + 9, or the end of the string, with the path in the next argument.
            if (a[8] == '=') {
                o.path = a + 9;
            } else {
                if (i + 1 >= argc)
                    return Refuse(o, which == OPTIONS_IMPORT ? "a file must follow" : "a folder must follow", a);
                o.path = argv[++i];
            }
            // Catches "--import=" with nothing after it as well as an empty next argument.
            if (o.path[0] == 0)
                return Refuse(o, which == OPTIONS_IMPORT ? "a file must follow" : "a folder must follow", a);
        } else if (!optionsEnded && a[0] == '-' && a[1] != 0) {
            return Refuse(o, "unknown option", a);
        } else {
            return Refuse(o, "unexpected argument", a);
        }
    }
    // Help and version are weighed only here, after the loop, so their order on the command line
    // does not matter.
    if (help) o.action = OPTIONS_HELP;
    else if (version) o.action = OPTIONS_VERSION;
    else o.action = transfer;
    return o;
}

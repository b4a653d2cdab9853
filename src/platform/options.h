// options: the command line.
//
// Owns: the rules that turn argv into what the program does (run, print help or the version, or
// refuse with usage) and the help text. Depends on key_list (the keys the help lists); main acts on
// the result.
#pragma once

#include <cstddef>

enum OptionsAction {
    OPTIONS_RUN,
    OPTIONS_HELP,
    OPTIONS_VERSION,
    OPTIONS_REMIND,      // --remind: the desktop's reminders of the routines due today, no window
    OPTIONS_USAGE_ERROR, // usage on stderr, exit status 2
    OPTIONS_IMPORT,      // --import FILE into the data folder, without a window
    OPTIONS_EXPORT,      // --export OUT from the data folder, without a window
};

constexpr int OPTIONS_ERROR_CAP = 160;

struct Options {
    OptionsAction action;
    const char *dataDir;           // --data DIR; nullptr for the folder the program is started in
    const char *path;              // --import FILE or --export OUT
    char error[OPTIONS_ERROR_CAP]; // what was wrong, for OPTIONS_USAGE_ERROR
    bool verbose;                  // --verbose: raylib's notes on the terminal as well
};

// GNU style: --data DIR or --data=DIR (the last one counts), --verbose, one of --import FILE,
// --export OUT and --remind, --help, --version, and -- to end the options. Any fault (an unknown
// option, a missing or empty DIR, an argument that is not an option, two of import, export and
// remind) wins over the others; --help wins over --version, and both over the rest.
Options ParseOptions(int argc, const char *const *argv);

// The one-line usage.
extern const char *const OPTIONS_USAGE;
// The full help into out: usage, the options, the data folder rule, and the keys of key_list, each
// one's words wrapped beside it. Cut short only where cap is too small for it.
void OptionsHelpText(char *out, size_t cap);

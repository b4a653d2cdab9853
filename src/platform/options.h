// options: the command line.
//
// Owns: the rules that turn argv into what the program does (run, print help or the version, or
// refuse with usage) and the help text. Depends on nothing; main acts on the result.
#pragma once

enum OptionsAction {
    OPTIONS_RUN,
    OPTIONS_HELP,
    OPTIONS_VERSION,
    OPTIONS_USAGE_ERROR, // usage on stderr, exit status 2
};

constexpr int OPTIONS_ERROR_CAP = 160;

struct Options {
    OptionsAction action;
    const char *dataDir;           // --data DIR; nullptr for the folder the program is started in
    char error[OPTIONS_ERROR_CAP]; // what was wrong, for OPTIONS_USAGE_ERROR
    bool verbose;                  // --verbose: raylib's notes on the terminal as well
};

// GNU style: --data DIR or --data=DIR (the last one counts), --verbose, --help, --version, and -- to end the
// options. Any fault (an unknown option, a missing or empty DIR, an argument that is not an option)
// wins over --help and --version; --help wins over --version.
Options ParseOptions(int argc, const char *const *argv);

// The one-line usage, and the full help (usage, the data folder rule, the keys).
extern const char *const OPTIONS_USAGE;
extern const char *const OPTIONS_HELP_TEXT;

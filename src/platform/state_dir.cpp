// state_dir: the state folder's path, made on demand.
#include "state_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// The folder path, each missing part made 0700 (the user's own state is nobody else's to read).
static bool MakeFolders(char *path) {
    for (char *p = path + 1;; p++) {
        if (*p != '/' && *p != 0) continue;
        char was = *p;
        *p = 0;
        bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        struct stat st;
        made = made && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
        *p = was;
        if (!made) return false;
        if (!was) return true;
    }
}

bool StateFilePath(const char *name, char *out, size_t cap, bool makeFolder) {
    const char *state = getenv("XDG_STATE_HOME"), *home = getenv("HOME");
    char folder[4096];
    int n;
    if (state && state[0] == '/') n = snprintf(folder, sizeof folder, "%s/kestovar", state);
    else if (home && home[0] == '/') n = snprintf(folder, sizeof folder, "%s/.local/state/kestovar", home);
    else return false;
    if (n < 0 || (size_t)n >= sizeof folder) return false;
    if (makeFolder && !MakeFolders(folder)) return false;
    n = snprintf(out, cap, "%s/%s", folder, name);
    return n >= 0 && (size_t)n < cap;
}

// state_dir: the per-machine state folder's path rule.
#include "state_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// Makes every missing folder of path (an absolute path), each 0700 as the XDG rules ask.
static bool MakeFolders(char *path) {
    // Cuts the path at each slash in place and puts the slash back: "/a/b" makes "/a", then
    // "/a/b".
    for (char *p = path + 1;; p++) {
        if (*p != '/' && *p != 0) continue;
        char was = *p;
        *p = 0;
        bool ok = mkdir(path, 0700) == 0 || errno == EEXIST;
        struct stat st;
        // EEXIST only says that the name is taken; a plain file there must fail, while a link to a
        // folder passes.
        ok = ok && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
        *p = was;
        if (!ok) return false;
        if (was == 0) return true;
    }
}

bool StateFilePath(const char *name, char *out, size_t cap, bool makeFolder) {
    if (!name || !*name || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
    const char *state = getenv("XDG_STATE_HOME"), *home = getenv("HOME");
    char folder[4096];
    int n;
    if (state && state[0] == '/') n = snprintf(folder, sizeof folder, "%s/kestovar", state);
    else if (home && *home) n = snprintf(folder, sizeof folder, "%s/.local/state/kestovar", home);
    else return false;
    // HOME was only checked for being non-empty, so a relative one is turned down here.
    if (n < 0 || (size_t)n >= sizeof folder || folder[0] != '/') return false;
    int m = snprintf(out, cap, "%s/%s", folder, name);
    if (m < 0 || (size_t)m >= cap) return false;
    // out is already filled by now, even when making the folders fails.
    return !makeFolder || MakeFolders(folder);
}

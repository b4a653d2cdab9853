// folder_watch: inotify on the data folders.
#include "folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

static int watchFd = -1;

void FolderWatchStop(void) {
    if (watchFd >= 0) close(watchFd);
    watchFd = -1;
}

bool FolderWatchStart(const char *const *folders, int count) {
    FolderWatchStop();
    watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0) return false;
    // A file written in place ends with its close; an editor's or a sync tool's save with a rename.
    const unsigned mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;
    int watched = 0;
    for (int i = 0; i < count; i++) watched += inotify_add_watch(watchFd, folders[i], mask) >= 0;
    if (watched == 0) FolderWatchStop();
    return watchFd >= 0;
}

int FolderWatchFd(void) { return watchFd; }

bool FolderWatchPending(void) {
    if (watchFd < 0) return false;
    pollfd p = {watchFd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool FolderWatchDrain(void) {
    if (watchFd < 0) return false;
    alignas(inotify_event) char buf[4096];
    bool any = false;
    while (read(watchFd, buf, sizeof buf) > 0) any = true;
    return any;
}

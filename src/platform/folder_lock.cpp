// folder_lock: flock on the data folder's lock file.
#include "folder_lock.h"

#include "storage.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static int lockFd = -1;
static dev_t lockDev;
static ino_t lockIno; // the folder the lock is held on

FolderLock FolderLockTake(void) {
    struct stat here;
    bool sameFolder = stat(".", &here) == 0 && here.st_dev == lockDev && here.st_ino == lockIno;
    if (lockFd >= 0 && sameFolder) return LOCK_HELD;
    FolderLockRelease();
    // Where there is no saves/ nothing is kept, and nothing is made: a lock file already there (another
    // window's) is taken all the same.
    int fd = StorageOpenLockFile(PATH_FOLDER_LOCK, FolderExists("saves"));
    if (fd < 0) return LOCK_UNAVAILABLE;
    int r;
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy ? LOCK_BUSY : LOCK_UNAVAILABLE;
    }
    lockFd = fd;
    lockDev = here.st_dev, lockIno = here.st_ino;
    return LOCK_HELD;
}

void FolderLockRelease(void) {
    if (lockFd < 0) return;
    close(lockFd);
    lockFd = -1;
}

bool FolderLockHeldElsewhere(void) {
    if (lockFd >= 0 || !PathExists(PATH_FOLDER_LOCK)) return false; // no window has ever held this folder
    FolderLock l = FolderLockTake();
    if (l == LOCK_HELD) FolderLockRelease();
    return l == LOCK_BUSY;
}

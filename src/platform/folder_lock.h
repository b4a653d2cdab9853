// folder_lock: one writing window per data folder.
//
// Owns: the lock on the data folder, an flock on ".kestovar.lock" in it. The file is never deleted, so
// two windows can never each lock a file of their own, and the kernel lets go of the lock when the
// process ends however it ends (no stale lock after a crash or kill -9). It is made only in a data
// folder (one with saves/ in it): a folder that is not one gets nothing. Depends on: storage (which
// opens the lock file).
#pragma once

#define PATH_FOLDER_LOCK ".kestovar.lock"

enum FolderLock {
    LOCK_HELD,        // this process holds the folder
    LOCK_BUSY,        // another process holds it
    LOCK_UNAVAILABLE, // no lock file can be made here (a read-only folder, or no saves/ in it and no lock
                      // file yet): nothing could be written anyway
};

// Takes the lock of the working folder without waiting (a lock held before, on another folder, is let
// go first); asking again while held is cheap.
FolderLock FolderLockTake(void);
// Lets the lock go (the process's end does too).
void FolderLockRelease(void);
// Whether another process holds the working folder's lock: a look that makes no lock file and holds
// nothing afterwards.
bool FolderLockHeldElsewhere(void);

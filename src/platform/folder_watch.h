// folder_watch: hearing of files changed in the data folders, at no cost while nothing happens.
//
// Owns: an inotify descriptor on the data folders (folders, not files: a save that renames a new file
// over an old one replaces the inode a file watch would follow). It becomes readable when a file in
// them is written, renamed or deleted, so it fits in the same wait as the X connection. Depends on:
// Linux's inotify.
#pragma once

// Watches these folders (those that exist) in place of any watched before. False when no watch
// could be set: the caller then looks at its files from time to time instead.
bool FolderWatchStart(const char *const *folders, int count);
// The descriptor to wait on, or -1 when there is none.
int FolderWatchFd(void);
// Whether events are waiting (without taking them).
bool FolderWatchPending(void);
// Takes every waiting event; true when there was any.
bool FolderWatchDrain(void);
void FolderWatchStop(void);

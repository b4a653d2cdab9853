// state_dir: where the program keeps what belongs to this machine rather than to the data folder.
//
// Owns: the path rule for per-machine state (a window's place and size, say), which must not travel
// with a data folder synced between machines: $XDG_STATE_HOME/kestovar/<name>, else
// $HOME/.local/state/kestovar/<name>. Its files are read and written through storage like any other.
// Depends on: text, POSIX mkdir.
#pragma once

#include <cstddef>

// The path of state file `name` (a plain file name) in out (cap bytes). With makeFolder, the folder
// (and any missing folder above it) is made, 0700, when missing. False when neither variable names a
// place (an XDG_STATE_HOME that is not absolute counts as unset), name is no plain file name, the
// path does not fit, or the folder could not be made.
bool StateFilePath(const char *name, char *out, size_t cap, bool makeFolder);

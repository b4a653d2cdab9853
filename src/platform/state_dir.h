// state_dir: where this machine keeps what Kestovar remembers outside the data folder.
//
// Owns: the rule that names a state file: $XDG_STATE_HOME/kestovar/<name>, else
// $HOME/.local/state/kestovar/<name> (a relative XDG_STATE_HOME is ignored, as the XDG rules say).
// What is kept there belongs to the machine, not to the data folder a sync tool carries to another
// device. Files there are read and written through storage. Depends on: POSIX folder calls.
#pragma once

#include <cstddef>

// The path of state file `name` in out (cap bytes). With makeFolder, the folder (and the missing
// folders above it) is made, each 0700. False when neither variable gives a full path, the path does
// not fit, or the folder cannot be made.
bool StateFilePath(const char *name, char *out, size_t cap, bool makeFolder);

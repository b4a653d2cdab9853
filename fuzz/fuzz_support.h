// Fuzz support: every target works in a private folder with the program's four data folders, and
// hands its input to a reader as the content of one file.
//
// The folder is made before the first input (in memory under /dev/shm where it exists) and removed
// once the fuzzer's process is gone, however it ends. Each input runs with it as the current folder
// and returns to the folder the fuzzer was started in, so corpus folders and inputs named relative
// to that folder keep working; crash and timeout inputs are written there too unless
// -artifact_prefix says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the private folder current for one input; FuzzLeaveFolder goes back. Every target calls
// the pair around its work (FuzzRoundTrip does it itself).
void FuzzEnterFolder(void);
void FuzzLeaveFolder(void);
// Replaces the file at path (relative to the private folder) with the bytes.
void FuzzWriteFile(const char *path, const uint8_t *data, size_t size);
// Reads at most cap bytes of the file at path into buf; aborts when it cannot be opened.
size_t FuzzReadFile(const char *path, char *buf, size_t cap);

// Checks what the first save of a file just read left beside it: "<path>.bak" holding exactly the
// bytes the file held when its reader noted dropped content, and nothing otherwise. Removes it.
void FuzzCheckBackup(const char *path, const uint8_t *data, size_t size);

// The round trip every reader's target checks: the input becomes the file at path and is loaded
// and checked; the first save may still differ from it (cut texts, dropped lines: then the original
// is kept as its .bak), and loading that save may still settle what only a hand-made file can hold,
// but it reads whole, with nothing dropped, and from then on reading and writing are a fixed point:
// saving again writes the same bytes. Aborts otherwise, or when a save fails.
void FuzzRoundTrip(const char *path, const uint8_t *data, size_t size, void (*load)(void), bool (*save)(void),
                   void (*check)(void));

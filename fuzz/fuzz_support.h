// Fuzz support: every target works in a private folder with the program's four data folders, and
// hands its input to a reader as the content of one file.
#pragma once

#include <cstddef>
#include <cstdint>

// Changes into a fresh private folder (once per process) holding saves/, levels/, quests/ and data/.
void FuzzEnterFolder(void);
// Replaces the file at path (relative to that folder) with the bytes.
void FuzzWriteFile(const char *path, const uint8_t *data, size_t size);
// Reads at most cap bytes of the file at path into buf; aborts when it cannot be opened.
size_t FuzzReadFile(const char *path, char *buf, size_t cap);

// The round trip every reader's target checks: the input becomes the file at path and is loaded
// and checked; the first save may still differ from it (cut texts, dropped lines), but from then
// on reading and writing are a fixed point: saving again writes the same bytes. Aborts otherwise,
// or when a save fails.
void FuzzRoundTrip(const char *path, const uint8_t *data, size_t size, void (*load)(void), bool (*save)(void),
                   void (*check)(void));

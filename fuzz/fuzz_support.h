// Fuzz support: every target works in a private folder with the program's four data folders, and
// hands its input to a reader as the bytes of one file (or, for a step that works on files, as one
// file's content).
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

// What write writes, into buf; aborts when it does not fit.
struct SafeWriter;
size_t FuzzWritten(void (*write)(SafeWriter *w), char *buf, size_t cap);

// The round trip every reader's target checks: the input is read as a file's bytes and checked;
// what the writer then writes may still differ from it (cut texts, dropped lines: the reader says so),
// and reading that may still settle what only a hand-made file can hold, but it reads whole, and from
// then on reading and writing are a fixed point: writing again gives the same bytes. Aborts otherwise.
// The private folder is current meanwhile (a reader may read other files).
void FuzzRoundTrip(const uint8_t *data, size_t size, bool (*read)(const char *data, size_t len),
                   void (*write)(SafeWriter *w), void (*check)(void));

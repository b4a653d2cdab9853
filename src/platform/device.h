// device: this machine among the machines that share a data folder, and tokens no other one makes.
//
// Owns: the device id, made once and kept in the per-machine state folder (state_dir's "device"
// file), never in the data folder, so a folder synced between machines tells their writings apart;
// and fresh random tokens (the kernel's getrandom) for whatever must not meet another machine's.
// The id is the host's name tidied and six random characters ("laptop-k3x9qa"); where no state can be
// kept it is the host's name alone, the same every run. Depends on: state_dir, storage, text, POSIX.
#pragma once

#include <cstddef>

// An id is 1 to DEVICE_ID_MAX of [a-z0-9-], so that it can stand in a file name on any file system.
constexpr int DEVICE_ID_MAX = 40;
constexpr int DEVICE_ID_CAP = DEVICE_ID_MAX + 1;

// This machine's id (read, or made and kept, on the first call of a run; the same on every later one).
const char *DeviceId(void);
// The id a kept file's bytes hold (blanks and a line end around it are fine): false for anything else.
bool DeviceIdRead(const char *data, size_t len, char *out, size_t cap);
// The next call of DeviceId reads (or makes) the id afresh: a new run in tests. With renew, the kept
// id is replaced by a new one first (another machine turned out to write under this one's).
void DeviceIdForget(bool renew);

// len characters of [0-9a-z] and a terminator into out, drawn so that no other machine or run makes
// the same (len 12: about 62 bits).
void UniqueToken(char *out, size_t len);

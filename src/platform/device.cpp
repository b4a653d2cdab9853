// device: the machine's id, kept in the per-machine state folder, and unique tokens.
#include "device.h"

#include "clock.h"
#include "state_dir.h"
#include "storage.h"
#include "text.h"

#include <cstring>
#include <sys/random.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

static const char *const ID_FILE = "device";
constexpr size_t HOST_PART_MAX = 24; // and "-" and six random characters: well inside DEVICE_ID_MAX
constexpr size_t RANDOM_PART = 6;

static char id[DEVICE_ID_CAP];
static bool known = false;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool IdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// The host's name as an id may hold it: lower case, every other character a '-', no '-' at either
// end or twice in a row, at most HOST_PART_MAX characters; "device" when nothing is left.
static void HostPart(char *out, size_t cap) {
    char host[256];
    if (gethostname(host, sizeof host) != 0) host[0] = 0;
    host[sizeof host - 1] = 0;
    size_t n = 0;
    for (const char *p = host; *p && n < HOST_PART_MAX && n + 1 < cap; p++) {
        char c = (*p >= 'A' && *p <= 'Z') ? (char)(*p + 32) : *p;
        if (!IdChar(c) || c == '-') c = '-';
        if (c == '-' && (n == 0 || out[n - 1] == '-')) continue;
        out[n++] = c;
    }
    while (n > 0 && out[n - 1] == '-') n--;
    out[n] = 0;
    if (n == 0) safe_strncpy(out, "device", cap);
}

// A new id made and kept at path; false when it could not be kept (the id is still made).
static bool MakeAndKeep(const char *path) {
    char token[RANDOM_PART + 1];
    HostPart(id, sizeof id);
    UniqueToken(token, RANDOM_PART);
    size_t n = strlen(id);
    id[n] = '-';
    safe_strncpy(id + n + 1, token, sizeof id - n - 1);
    char line[DEVICE_ID_CAP + 1];
    size_t len = strlen(id);
    memcpy(line, id, len);
    line[len] = '\n';
    return SaveFileSafely(path, line, len + 1);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

bool DeviceIdRead(const char *data, size_t len, char *out, size_t cap) {
    size_t from = 0, to = len;
    while (from < to && (IsBlank(data[from]) || data[from] == '\n' || data[from] == '\r')) from++;
    while (to > from && (IsBlank(data[to - 1]) || data[to - 1] == '\n' || data[to - 1] == '\r')) to--;
    size_t n = to - from;
    if (n == 0 || n > (size_t)DEVICE_ID_MAX || n + 1 > cap) return false;
    for (size_t i = from; i < to; i++)
        if (!IdChar(data[i])) return false;
    memcpy(out, data + from, n);
    out[n] = 0;
    return true;
}

const char *DeviceId(void) {
    if (known) return id;
    known = true;
    char path[SAFE_PATH_MAX];
    if (StateFilePath(ID_FILE, path, sizeof path, true)) {
        FileBytes b = StoragePeek(path);
        if (b.state == READ_OK && !b.cut && DeviceIdRead(b.data, b.len, id, sizeof id)) return id;
        // An id that could not be kept would change with every run, and with it the machine's log:
        // the host's name, the same every time, stands in.
        if (b.state != READ_UNREADABLE && MakeAndKeep(path)) return id;
    }
    HostPart(id, sizeof id);
    return id;
}

void DeviceIdForget(bool renew) {
    known = false;
    if (!renew) return;
    char path[SAFE_PATH_MAX];
    if (StateFilePath(ID_FILE, path, sizeof path, true) && MakeAndKeep(path)) known = true;
}

void UniqueToken(char *out, size_t len) {
    static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[64];
    if (len > sizeof bytes) len = sizeof bytes;
    size_t got = 0;
    while (got < len) {
        ssize_t n = getrandom(bytes + got, len - got, 0);
        if (n <= 0) break;
        got += (size_t)n;
    }
    if (got < len) {
        // No kernel randomness (a very old kernel, a sandbox): the time, the process and a count, mixed.
        static unsigned long long count = 0;
        unsigned long long x = (unsigned long long)ClockWall() * 1000003ULL ^ (unsigned long long)getpid() << 32 ^
                               (unsigned long long)(ClockNow() * 1e9) ^ ++count * 0x9E3779B97F4A7C15ULL;
        for (size_t i = got; i < len; i++) {
            x += 0x9E3779B97F4A7C15ULL;
            unsigned long long z = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            bytes[i] = (unsigned char)(z ^ (z >> 31));
        }
    }
    for (size_t i = 0; i < len; i++) out[i] = DIGITS[bytes[i] % 36];
    out[len] = 0;
}

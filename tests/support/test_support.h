// Test support: a private temporary working folder per test, small file helpers, and the mounts
// that fault tests need (a read-only folder, a tiny full disk) in a mount namespace of their own.
#pragma once

#include <functional>
#include <string>

// Makes a fresh folder under /tmp, changes into it, and removes it again at the end of the test. Like a
// new run, it starts with nothing noted about any file; the records it makes get the ids t1, t2, ...
class TempDir {
  public:
    // With folders = true, saves/, levels/, quests/ and data/ are made, as `make run` does.
    explicit TempDir(bool folders = true);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &Path() const { return path_; }

  private:
    std::string path_;
    std::string oldCwd_;
};

// A case's words as a test's name: their letters and digits.
std::string TestName(const char *words);
// The day number of a "YYYY-MM-DD" date; the test fails on anything else.
long D(const char *date);
// A routine of the rule (which must read) from the first day start, "YYYY-MM-DD", with no marks.
struct Routine;
Routine RoutineOf(const char *rule, const char *start);

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &content);
bool FileExists(const std::string &path);
// Names in a folder that end in .tmp (leftovers of a save).
std::string TempLeftovers(const std::string &dir);

// Makes the file at `path` (relative, in a folder of the test's own) unreadable and runs `check` in a
// child process that is not root, since root reads every file; the folder stays writable to it. The
// file is made readable again afterwards. Returns 0 when check held, 1 when it did not, and 2 when the
// child could not give up root (the test then skips). `mode` is the file's mode meanwhile: 0222 leaves
// it writable, so that only the rule against replacing an unreadable file keeps it.
int CheckWithUnreadableFile(const std::string &path, const std::function<bool()> &check, unsigned mode = 0);

// Mount helpers: they first move the test process into a private mount namespace so nothing
// outlives it. Each returns an empty string on success or the reason it could not (the test then
// skips with that reason).
std::string MakeReadOnly(const std::string &dir);
std::string MountTinyDisk(const std::string &dir, int kilobytes);
// Takes away what those made (the temporary folder's end does it too).
void UnmountAll();

// Sets the time zone (TZ) for as long as it lives, and puts the earlier one back at its end. Ready()
// is false where the zone's data is not installed: the test then skips.
class ZoneScope {
  public:
    explicit ZoneScope(const char *zone);
    ~ZoneScope();
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;
    bool Ready() const { return ready_; }

  private:
    bool had_, ready_;
    std::string was_;
};

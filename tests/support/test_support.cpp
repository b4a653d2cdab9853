/*
 * Gives each test a throwaway working folder and provokes real file failures with mounts, file
 * modes and a forked child. Much of this acts on the whole process: the working directory, the
 * environment and the mount namespace are shared by all tests in one run. Teardown therefore has
 * an order: mounts come off, the old directory is restored, then the folder is deleted. The mount
 * helpers put what they mounted on a shared list, which UnmountAll empties.
 */
#include "test_support.h"

#include "record_id.h"
#include "routines.h"
#include "storage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Per-machine state (the device id above all) goes to a folder of the test run's own, never to the
// home of whoever runs the tests; a test that wants another sets its own.
static struct StateHome {
    std::string path;
    StateHome() {
        char tmpl[] = "/tmp/kvstate.XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        setenv("XDG_STATE_HOME", tmpl, 1);
    }
    ~StateHome() {
        if (path.empty()) return;
        std::string cmd = "rm -rf '" + path + "'";
        if (system(cmd.c_str()) != 0) {
        }
    }
} stateHome;

TempDir::TempDir(bool folders) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) oldCwd_ = buf;
    char tmpl[] = "/tmp/kvtest.XXXXXX";
    if (!mkdtemp(tmpl)) ADD_FAILURE() << "mkdtemp: " << strerror(errno);
    path_ = tmpl;
    if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "chdir: " << strerror(errno);
    if (folders)
        for (const char *d : {"saves", "levels", "quests", "data"}) mkdir(d, 0755);
    StorageForget();            // what an earlier case noted about its files is not this one's
    RecordIdCountForTest(true); // ids t1, t2, ... in the order the case makes records
}

static std::vector<std::string> mounted;

void UnmountAll() {
    // Newest first, since a later mount may lie on or inside an earlier one; MNT_DETACH works even
    // while a folder is in use.
    for (auto it = mounted.rbegin(); it != mounted.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    mounted.clear();
}

TempDir::~TempDir() {
    // Must precede the rm, which can neither empty a read-only mount nor remove a mount point.
    UnmountAll();
    if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) {
    }
    std::string cmd = "rm -rf '" + path_ + "'";
    if (system(cmd.c_str()) != 0) {
    }
}

std::string TestName(const char *words) {
    std::string n;
    for (const char *p = words; *p; p++)
        if (isalnum((unsigned char)*p)) n += *p;
    return n;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string &path, const std::string &content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool FileExists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string TempLeftovers(const std::string &dir) {
    std::string found;
    DIR *d = opendir(dir.c_str());
    if (!d) return found;
    while (dirent *e = readdir(d)) {
        size_t n = strlen(e->d_name);
        if (n > 4 && strcmp(e->d_name + n - 4, ".tmp") == 0) found += std::string(e->d_name) + " ";
    }
    closedir(d);
    return found;
}

static std::string PrivateMounts() {
    static bool done = false;
    if (done) return "";
    if (unshare(CLONE_NEWNS) != 0) return std::string("no private mount namespace: ") + strerror(errno);
    // A new namespace can still share mount events with the old one; without this the test mounts
    // could show up on the host.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make mounts private: ") + strerror(errno);
    done = true;
    return "";
}

static std::string Absolute(const std::string &dir) {
    if (!dir.empty() && dir[0] == '/') return dir;
    char buf[4096];
    return std::string(getcwd(buf, sizeof buf) ? buf : ".") + "/" + dir;
}

std::string MakeReadOnly(const std::string &dir) {
    std::string why = PrivateMounts();
    if (!why.empty()) return why;
    std::string abs = Absolute(dir);
    if (mount(abs.c_str(), abs.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("bind mount failed: ") + strerror(errno);
    // A bind mount ignores MS_RDONLY when first made, so a second call sets it. Unlike mode bits,
    // a read-only mount stops root too.
    if (mount(nullptr, abs.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("read-only remount failed: ") + strerror(errno);
    mounted.push_back(abs);
    return "";
}

std::string MountTinyDisk(const std::string &dir, int kilobytes) {
    std::string why = PrivateMounts();
    if (!why.empty()) return why;
    std::string abs = Absolute(dir);
    std::string opts = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tmpfs", abs.c_str(), "tmpfs", 0, opts.c_str()) != 0)
        return std::string("tmpfs mount failed: ") + strerror(errno);
    mounted.push_back(abs);
    return "";
}

int CheckWithUnreadableFile(const std::string &path, const std::function<bool()> &check, unsigned mode) {
    // "saves/a.txt" gives "saves/"; with no slash, npos + 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.rfind('/') + 1);
    chmod(path.c_str(), mode);
    // mkdtemp makes the folder 0700, which the child could not enter once it is another user.
    chmod(".", 0755);
    if (!folder.empty()) chmod(folder.c_str(), 0777);
    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        // _exit skips static destructors; a plain exit would have the child delete the state
        // folder its parent still uses.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    chmod(path.c_str(), 0644);
    // A child killed by a signal counts as 1, a failed check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

ZoneScope::ZoneScope(const char *zone) {
    const char *was = getenv("TZ");
    // Unset and empty TZ differ (system zone against UTC), so the destructor needs this flag as
    // well as the text.
    had_ = was != nullptr;
    was_ = was ? was : "";
    ready_ = FileExists(std::string("/usr/share/zoneinfo/") + zone);
    setenv("TZ", zone, 1);
    tzset();
}

ZoneScope::~ZoneScope() {
    if (had_) setenv("TZ", was_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

long D(const char *date) {
    long day = 0;
    EXPECT_TRUE(ParseDay(date, &day, nullptr)) << date;
    return day;
}

Routine RoutineOf(const char *rule, const char *start) {
    Routine r;
    memset(&r, 0, sizeof r);
    EXPECT_TRUE(RoutineParseRule(rule, &r)) << rule;
    r.start = D(start);
    return r;
}

#include "fuzz_support.h"

#include "storage.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static int startFolder = -1;
static char privateFolder[64];

static int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
    remove(path);
    return 0;
}

// A helper process removes the folder once this one is gone: libFuzzer leaves through _Exit after a
// crash, a timeout or Ctrl-C, where no exit handler runs. It waits for the end of a pipe whose
// writing end only this process holds.
static void RemoveFolderWhenGone(void) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) abort();
    pid_t pid = fork();
    if (pid < 0) abort();
    if (pid == 0) {
        // Ctrl-C reaches the whole process group: this process must outlive the fuzzer.
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        // Holding the fuzzer's output open would keep a reader of it waiting.
        for (int fd = 0; fd <= 2; fd++) close(fd);
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) < 0 && errno == EINTR) {
        }
        nftw(privateFolder, RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
        _exit(0);
    }
    close(fds[0]);
}

// Crash and timeout inputs are written while the private folder is current: unless told otherwise,
// write them where libFuzzer would, in the folder it was started in.
static void DefaultArtifactPrefix(int *argc, char ***argv) {
    for (int i = 1; i < *argc; i++)
        if (strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 || strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0)
            return;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return;
    static char flag[PATH_MAX + 32];
    snprintf(flag, sizeof flag, "-artifact_prefix=%s/", cwd);
    // Right after the program name: flags after -ignore_remaining_args=1 would not count.
    static std::vector<char *> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
}

// Every file a reader opens takes a stdio buffer from the heap, and ASan's default 256 MB quarantine
// of freed blocks made each of them land on fresh pages: half of each run went to page faults. The
// program's own code uses no heap; 16 MB still holds the blocks of hundreds of inputs, so a block
// used after it was freed is caught as before. ASAN_OPTIONS still overrides this.
extern "C" const char *__asan_default_options(void) { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startFolder < 0) abort();
    // /dev/shm keeps the per-input file writes in memory where it exists.
    snprintf(privateFolder, sizeof privateFolder, "/dev/shm/kvfuzz.XXXXXX");
    if (!mkdtemp(privateFolder)) {
        snprintf(privateFolder, sizeof privateFolder, "/tmp/kvfuzz.XXXXXX");
        if (!mkdtemp(privateFolder)) abort();
    }
    RemoveFolderWhenGone();
    for (const char *d : {"saves", "levels", "quests", "data"}) {
        char path[sizeof privateFolder + 16];
        snprintf(path, sizeof path, "%s/%s", privateFolder, d);
        if (mkdir(path, 0755) != 0) abort();
    }
    DefaultArtifactPrefix(argc, argv);
    return 0;
}

void FuzzEnterFolder(void) {
    if (chdir(privateFolder) != 0) abort();
    StorageForget(); // each input is a run of its own
}

void FuzzLeaveFolder(void) {
    if (fchdir(startFolder) != 0) abort();
}

void FuzzWriteFile(const char *path, const uint8_t *data, size_t size) {
    FILE *f = fopen(path, "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

size_t FuzzReadFile(const char *path, char *buf, size_t cap) {
    FILE *f = fopen(path, "rb");
    if (!f) abort();
    size_t n = fread(buf, 1, cap, f);
    fclose(f);
    return n;
}

size_t FuzzWritten(void (*write)(SafeWriter *w), char *buf, size_t cap) {
    SafeWriter w;
    SafeWriterOpenMemory(&w, buf, cap);
    write(&w);
    size_t n = SafeWriterMemoryEnd(&w);
    if (n == (size_t)-1) abort();
    return n;
}

void FuzzRoundTrip(const uint8_t *data, size_t size, bool (*read)(const char *data, size_t len),
                   void (*write)(SafeWriter *w), void (*check)(void)) {
    FuzzEnterFolder();
    static char first[1 << 20], second[1 << 20];
    (void)read((const char *)data, size);
    check();
    size_t n1 = FuzzWritten(write, first, sizeof first);
    // What the writer wrote, the reader takes whole.
    if (!read(first, n1)) abort();
    check();
    size_t n2 = FuzzWritten(write, second, sizeof second);
    // The second reading may still have settled something; a third round must then change nothing.
    if (n1 != n2 || memcmp(first, second, n1) != 0) {
        if (!read(second, n2)) abort();
        n1 = FuzzWritten(write, first, sizeof first);
        if (n1 != n2 || memcmp(first, second, n1) != 0) abort();
    }
    FuzzLeaveFolder();
}

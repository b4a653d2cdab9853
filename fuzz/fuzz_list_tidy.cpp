// The list tidy-up: any bytes. What it rewrites must come out tidy, so a second run leaves it alone,
// and must still hold every name it held before (repeats aside); what it finds tidy must be its own
// tidy form.
#include "fuzz_support.h"
#include "list_tidy.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

// Every non-blank line, trimmed and with ASCII capitals folded: what a rewrite may not lose.
static std::set<std::string> Names(const char *data, size_t size) {
    std::set<std::string> names;
    size_t i = 0;
    while (i < size) {
        size_t j = i;
        while (j < size && data[j] != '\n') j++;
        size_t a = i, b = j;
        while (a < b && (data[a] == ' ' || data[a] == '\t' || data[a] == '\r')) a++;
        while (b > a && (data[b - 1] == ' ' || data[b - 1] == '\t' || data[b - 1] == '\r')) b--;
        if (b > a) {
            std::string s(data + a, b - a);
            for (char &c : s)
                if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
            names.insert(s);
        }
        i = j + 1;
    }
    return names;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static char back[1 << 20];
    if (size > sizeof back / 2) return 0;
    const char *text = (const char *)data;
    TidyResult r = TidyListRead(text, size);
    if (r == TIDY_TOO_LARGE) return 0;
    size_t n = FuzzWritten(TidyListWrite, back, sizeof back); // the tidy form
    if (r == TIDY_UNCHANGED) {
        if (n != size || memcmp(back, data, size) != 0) abort(); // tidy already: it is its own tidy form
    } else if (r == TIDY_REWRITTEN) {
        if (Names(text, size) != Names(back, n)) abort();
        if (TidyListRead(back, n) != TIDY_UNCHANGED) abort();
    } else {
        abort();
    }
    return 0;
}

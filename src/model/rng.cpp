// rng: the C library's generator behind one seam.
#include "rng.h"

#include <cstdlib>

// Draws walk the caller's array by position before falling back to rand(); it must outlive the
// script.
static const int *script = nullptr;
static int scriptCount = 0;
static int scriptPos = 0;
static int taken = 0;

void RandomSeed(unsigned seed) { srand(seed); }

int RandomDraw(void) {
    taken++;
    if (scriptPos < scriptCount) return script[scriptPos++];
    return rand();
}

int RandomBelow(int n) {
    if (n <= 0) return 0;
    int d = RandomDraw();
    // Scripted draws may be negative: -7 with n 5 leaves -2, returned as 2.
    return d >= 0 ? d % n : (-(d % n)) % n;
}

void RandomScript(const int *values, int count) {
    script = values;
    scriptCount = count > 0 ? count : 0;
    scriptPos = 0;
    taken = 0;
}

int RandomDrawsTaken(void) { return taken; }

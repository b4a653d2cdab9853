// rng: every random choice of the program draws from here.
//
// The draws are the C library's generator, seeded once at start-up with the current time; a value in
// a range of n is the remainder of a draw divided by n. Tests can hand over a scripted sequence of
// draws to check what is drawn and in which order. No raylib.
#pragma once

void RandomSeed(unsigned seed);
// One raw draw: rand(), or the next scripted value while a script is set.
int RandomDraw(void);
// A draw in 0..n-1 (the remainder of a draw divided by n); 0 when n is 0 or less.
int RandomBelow(int n);

// Tests: the next draws come from values[0..count-1] in order (a script that runs out falls back to
// rand()); count 0 ends the script. RandomDrawsTaken counts the draws since the script was set.
void RandomScript(const int *values, int count);
int RandomDrawsTaken(void);

// change_trail: the ring of the newest changes and the undo and redo lines' matching rule.
#include "change_trail.h"

#include <cstring>

// Keeps the newest changes in a ring and flips one between standing and undone when an undo or
// redo line points at it. Adding writes at next, over the oldest once full; matching walks back
// from the newest. Clearing resets the counters alone: with count 0 no old entry is reached. A
// trail needs this, or zeroed memory, before its first change.
void ChangeTrailClear(ChangeTrail *t) { t->count = t->next = 0, t->undos = 0; }

int ChangeTrailAdd(ChangeTrail *t, int kind, const char *line) {
    int slot = t->next;
    ChangeTrailEntry *e = &t->entries[slot];
    int n = 0;
    while (n < HISTORY_STAMP_LEN && line[n] && line[n] != '\t') n++;
    memcpy(e->stamp, line, (size_t)n);
    e->stampLen = n;
    e->kind = kind;
    e->undone = false;
    e->undoneAt = 0;
    t->next = (t->next + 1) % CHANGE_TRAIL_MAX;
    if (t->count < CHANGE_TRAIL_MAX) t->count++;
    return slot;
}

int ChangeTrailOldest(const ChangeTrail *t) { return t->count == 0 ? -1 : ChangeTrailSlot(t, 0); }

int ChangeTrailSlot(const ChangeTrail *t, int i) {
    // The added multiple keeps % from a negative sum: a full ring with next 3 has its oldest at (3
    // - 512 + 0 + 1024) % 512, slot 3.
    return (t->next - t->count + i + 2 * CHANGE_TRAIL_MAX) % CHANGE_TRAIL_MAX;
}

static bool SameTime(const ChangeTrailEntry *e, const char *at, size_t atLen) {
    if ((size_t)e->stampLen == atLen) return memcmp(e->stamp, at, atLen) == 0;
    return e->stampLen >= HISTORY_LOCAL_STAMP_LEN && atLen >= (size_t)HISTORY_LOCAL_STAMP_LEN &&
           memcmp(e->stamp, at, HISTORY_LOCAL_STAMP_LEN) == 0;
}

int ChangeTrailUndo(ChangeTrail *t, int kind, const char *at, bool redo) {
    size_t atLen = strlen(at);
    if (atLen != (size_t)HISTORY_STAMP_LEN && atLen != (size_t)HISTORY_LOCAL_STAMP_LEN && atLen != HISTORY_LOCAL_STAMP_LEN + 1u)
        return -1;
    int best = -1;
    for (int i = t->count - 1; i >= 0; i--) {
        int slot = ChangeTrailSlot(t, i);
        const ChangeTrailEntry *e = &t->entries[slot];
        if (e->kind != kind || e->undone != redo || !SameTime(e, at, atLen)) continue;
        if (!redo) {
            best = slot;
            break;
        }
        // A redo cannot stop at the first match: the newest change need not be the one undone
        // last.
        if (best < 0 || e->undoneAt > t->entries[best].undoneAt) best = slot;
    }
    if (best < 0) return -1;
    ChangeTrailEntry *e = &t->entries[best];
    e->undone = !redo;
    e->undoneAt = redo ? 0 : ++t->undos;
    return best;
}

// progress: payments of XP and CP, and the level that follows XP.
#include "progress.h"

#include "text.h"

// A value moved by an amount: never below 0, never wrapping.
static int Moved(int value, long long by) {
    int v = SaturatingAdd(value, by);
    return v < 0 ? 0 : v;
}

Payment PayProgress(CharacterSheet *cs, long long xp, long long cp, bool levels) {
    Payment p = {cs->level, cs->level, cs->xp, cs->xp, cs->cp, cs->cp, 0};
    // Wide, so that neither the sum nor the entries taken from it can wrap.
    long long total = (long long)cs->xp + xp;
    int level = cs->level;
    if (levels && xp > 0) {
        for (int need; level < LEVEL_MAX && (need = LevelRequirement(cs, level)) > 0 && total >= need; level++)
            total -= need;
    } else if (levels && xp < 0) {
        for (int need; total < 0 && level > 0 && (need = LevelRequirement(cs, level - 1)) > 0;) {
            level--;
            total += need;
        }
    }
    int newXp = ClampToInt(total);
    cs->level = level;
    cs->xp = newXp < 0 ? 0 : newXp;
    cs->cp = Moved(cs->cp, cp);
    p.levelTo = cs->level, p.xpTo = cs->xp, p.cpTo = cs->cp;
    p.gained = XpAcrossLevels(cs, p.levelFrom, p.xpFrom, p.levelTo, p.xpTo);
    return p;
}

bool PaymentMoved(const Payment &p) { return p.levelFrom != p.levelTo || p.xpFrom != p.xpTo || p.cpFrom != p.cpTo; }

long long XpAcrossLevels(const CharacterSheet *cs, int levelFrom, int xpFrom, int levelTo, int xpTo) {
    long long gained = (long long)xpTo - xpFrom;
    // Only the table's levels have entries: a level far outside it read from a file costs nothing.
    int lo = Clamp(Min(levelFrom, levelTo), 0, LEVEL_TABLE_SIZE),
        hi = Clamp(Max(levelFrom, levelTo), 0, LEVEL_TABLE_SIZE);
    long long passed = 0;
    for (int l = lo; l < hi; l++) passed += LevelRequirement(cs, l);
    return levelTo >= levelFrom ? gained + passed : gained - passed;
}

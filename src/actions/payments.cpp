// payments: paying the character within a change.
#include "payments.h"

#include "settings.h"

#include <cstdio>

// Pays the tracked sheet and remembers the highest level reached until PaymentsTakeRise hands it
// over and clears it.
static int risenTo = 0;

Payment PayInChange(Change &c, long long xp, long long cp) {
    CharacterSheet *sheet = TrackedSheet();
    if (!sheet) return Payment{};
    Payment p = PayProgress(sheet, xp, cp, ProgressEarned());
    if (!PaymentMoved(p)) c.files &= ~FileBit(TF_PLAYER);
    PaymentsNoteRise(p);
    return p;
}

void PaymentFields(HistoryLine *h, const Payment &p) {
    HistoryInt(h, "from", p.xpFrom);
    HistoryInt(h, "to", p.xpTo);
    HistoryInt(h, "cpfrom", p.cpFrom);
    HistoryInt(h, "cpto", p.cpTo);
    // Lines without a level change carry no level fields, so a reader of the line must accept
    // their absence.
    if (p.levelFrom == p.levelTo) return;
    HistoryInt(h, "lvfrom", p.levelFrom);
    HistoryInt(h, "lvto", p.levelTo);
    HistoryInt(h, "gained", p.gained);
}

void PaymentWords(const Payment &p, char *out, size_t cap) {
    snprintf(out, cap, " %+lld XP, %+lld CP", p.gained, (long long)p.cpTo - p.cpFrom);
}

void PaymentsNoteRise(const Payment &p) {
    // Keeps the highest: rises to 5 and then 7 leave 7, and a falling level changes nothing.
    if (p.levelTo > p.levelFrom && p.levelTo > risenTo) risenTo = p.levelTo;
}

int PaymentsTakeRise(void) {
    int level = risenTo;
    risenTo = 0;
    return level;
}

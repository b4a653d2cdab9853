// text_match: whether a list entry's text holds what the user looks for, in any script.
//
// Owns: the simple case fold of the scripts with case that the lists hold (Latin, Greek, Cyrillic,
// Armenian, Georgian's Mtavruli, the fullwidth Latin forms) and the fold-insensitive "holds" test the
// find fields of the lists use. Text in scripts without case is matched as written. Depends on: text.
#pragma once

// The simple lower-case fold of one code point (itself where it has none).
int FoldCase(int codepoint);
// Whether text holds `find` anywhere, case folded; an empty find is held by every text. Invalid
// UTF-8 bytes match only themselves.
bool TextHolds(const char *text, const char *find);
// The order of two texts by their folded code points (negative, 0, positive), as strcmp's.
int CompareFolded(const char *a, const char *b);
// TextHolds of any of count texts (nullptr entries are skipped).
bool AnyTextHolds(const char *const *texts, int count, const char *find);

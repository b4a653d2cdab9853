// record_id: the identity a record carries, so that two versions of a file can tell its records apart.
//
// Owns: the id line's shape. A record made from now on (a quest, a chain, a routine, a reward, any
// record kind that joins the merge) gets a line "id=<token>" right after the line that opens its block
// ("QUEST", "CHAIN", "ROUTINE", "REWARD"), made once when the record is made and kept by its file's
// reader and writer, its undo copies and its history lines; readers that do not know the line pass
// over it. A token is 1 to RECORD_ID_MAX of [0-9A-Za-z_-] (Kestovar makes 12 of [0-9a-z]: device's
// unique tokens). A record without one (an older or hand-written file) has an empty id and is matched
// by its content.
//
// A new record kind takes part with a `char id[RECORD_ID_CAP]` in its record, RecordIdTake in its
// reader, RecordIdWrite after its opening line, RecordIdNew where the user makes one (never in its
// reader), and a row in actions/copy_merge. Depends on: device, storage (the writer). No raylib.
#pragma once

#include <cstddef>

constexpr int RECORD_ID_MAX = 31;
constexpr int RECORD_ID_CAP = RECORD_ID_MAX + 1;
constexpr int RECORD_ID_NEW_LEN = 12;

// A fresh id into id (RECORD_ID_CAP bytes).
void RecordIdNew(char *id);
// The value of an "id=" line (a line end or blanks after it are fine) into id: false, with id empty,
// when it is no token (the reader then counts the line as not taken).
bool RecordIdTake(const char *value, char *id);
struct SafeWriter;
// "id=<id>\n", or nothing for a record without one.
void RecordIdWrite(SafeWriter *w, const char *id);
// Whether a and b are the same record by their ids: both have one, and it is the same.
bool RecordIdSame(const char *a, const char *b);

// Tests: ids "t1", "t2", ... from the next RecordIdNew on, in the order they are made (a file a test
// compares byte for byte); false gives random ones back.
void RecordIdCountForTest(bool on);

// csv: tables as RFC 4180 writes them, both ways.
//
// Owns: a reader of records (fields separated by commas, a field in double quotes may hold commas,
// line breaks and doubled quotes; lines end in CRLF or LF; a UTF-8 byte-order mark is skipped) and the
// writer's fields (quoted only when they hold a comma, a quote or a line break; records end in CRLF).
// Depends on: storage (the writer). No raylib.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CsvReader {
    const char *p, *end;
    bool unclosed; // a quoted field ran to the end of the input
};

void CsvBegin(CsvReader *r, const char *data, size_t len);
// The next record's fields; false at the end of the input. A blank line is a record of one empty field.
bool CsvNext(CsvReader *r, std::vector<std::string> *fields);

struct SafeWriter;
// One field, after a comma unless it is the record's first.
void CsvField(SafeWriter *w, const char *text, bool first = false);
void CsvFieldN(SafeWriter *w, const char *text, size_t len, bool first = false);
void CsvInt(SafeWriter *w, long long v, bool first = false);
void CsvEndRecord(SafeWriter *w);
// A whole record of texts.
void CsvRecord(SafeWriter *w, const char *const *fields, int count);

// csv: the record reader and the field writer.
#include "csv.h"

#include "storage.h"

#include <cstdio>
#include <cstring>

// Keeps pointers into data without copying it, so the bytes must outlive the reader.
void CsvBegin(CsvReader *r, const char *data, size_t len) {
    r->p = data;
    r->end = data + len;
    r->unclosed = false;
    static const char BOM[3] = {'\xEF', '\xBB', '\xBF'};
    if (len >= 3 && memcmp(data, BOM, 3) == 0) r->p += 3;
}

// On return r->p stands at the start of the next record, so input that ends in a line break yields
// no extra empty record. Input that ends right after a comma does yield a last empty field: 'a,'
// gives 'a' and ''.
bool CsvNext(CsvReader *r, std::vector<std::string> *fields) {
    fields->clear();
    if (r->p >= r->end) return false;
    std::string field;
    const char *p = r->p;
    for (;;) {
        if (p < r->end && *p == '"') {
            // Quoted: up to the quote that is not doubled; what follows it up to the separator is kept.
            p++;
            for (;;) {
                const char *q = (const char *)memchr(p, '"', (size_t)(r->end - p));
                if (!q) {
                    field.append(p, (size_t)(r->end - p));
                    p = r->end;
                    r->unclosed = true;
                    break;
                }
                field.append(p, (size_t)(q - p));
                p = q + 1;
                // A quote right after a quote stands for one quote character and the field goes
                // on; any other byte ends the quoted part.
                if (p < r->end && *p == '"') {
                    field.push_back('"');
                    p++;
                    continue;
                }
                break;
            }
        }
        const char *start = p;
        while (p < r->end && *p != ',' && *p != '\n' && *p != '\r') p++;
        field.append(start, (size_t)(p - start));
        fields->push_back(field);
        field.clear();
        if (p < r->end && *p == ',') {
            p++;
            continue;
        }
        // Each of the two is optional, so CRLF, LF and a lone CR end a record alike.
        if (p < r->end && *p == '\r') p++;
        if (p < r->end && *p == '\n') p++;
        break;
    }
    r->p = p;
    return true;
}

void CsvFieldN(SafeWriter *w, const char *text, size_t len, bool first) {
    if (!first) SafeWriterWrite(w, ",", 1);
    bool quote = false;
    for (size_t i = 0; i < len && !quote; i++)
        quote = text[i] == ',' || text[i] == '"' || text[i] == '\n' || text[i] == '\r';
    if (!quote) {
        SafeWriterWrite(w, text, len);
        return;
    }
    SafeWriterWrite(w, "\"", 1);
    // run is the start of the text not yet written. For a"b the loop writes a" and a second quote,
    // then the write after it adds b, so the file holds "a""b".
    size_t run = 0;
    for (size_t i = 0; i < len; i++) {
        if (text[i] != '"') continue;
        SafeWriterWrite(w, text + run, i + 1 - run); // the quote, then its double
        SafeWriterWrite(w, "\"", 1);
        run = i + 1;
    }
    SafeWriterWrite(w, text + run, len - run);
    SafeWriterWrite(w, "\"", 1);
}

void CsvField(SafeWriter *w, const char *text, bool first) { CsvFieldN(w, text, strlen(text), first); }

void CsvInt(SafeWriter *w, long long v, bool first) {
    // The longest value has a sign and 19 digits, so 24 bytes hold it with its terminator.
    char n[24];
    int len = snprintf(n, sizeof n, "%lld", v);
    CsvFieldN(w, n, (size_t)len, first);
}

void CsvEndRecord(SafeWriter *w) { SafeWriterWrite(w, "\r\n", 2); }

void CsvRecord(SafeWriter *w, const char *const *fields, int count) {
    for (int i = 0; i < count; i++) CsvField(w, fields[i], i == 0);
    CsvEndRecord(w);
}

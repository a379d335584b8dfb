/*
 * Parses in one pass with a quoted/unquoted state. Inside quotes every character is taken as is,
 * except a doubled quote (kept as one quote) or a closing quote. Outside quotes a comma ends a
 * field, and CR, LF or CRLF ends a row.
 */
#include "basedata/BaseCsv.h"

QList<QStringList> CBaseCsv::Parse(const QString& input) {
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // ANY marks that the current row has content, and a quote or comma counts. A blank line is
    // therefore dropped, but ",\n" still yields one row of two empty fields.
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row << field;
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // CRLF is consumed as a single break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (any || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Flushes a last row that has no line break after it. An unclosed quote keeps the rest of the
    // text in the last field.
    if (any || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

#pragma once

#include <QList>
#include <QStringList>

// Comma-separated text as spreadsheets write it: quoted fields may hold commas, doubled quotes and line
// breaks; a leading byte-order mark is dropped.
class CBaseCsv {
public:
    static QList<QStringList> Parse(const QString& text);
};

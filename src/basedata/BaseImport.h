#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "basedata/BaseTypes.h"

class CAdoConnection;

// What an import did, row by row.
struct BaseImportResultStruct {
    bool ok = false; // false: nothing was imported (bad file, unknown class or caption)
    QString error;   // why, when not ok
    int added = 0;
    int duplicates = 0;
    int failed = 0;
    QStringList rowMessages; // one line per skipped row
};

// Imports records of one class from CSV text: the header names the category path column first
// ("类别", names separated by "/" or "\"), then field captions of the class, the name among them; a header
// that does not fit imports nothing. Each row's categories are found or made with SaveLevelPath and its
// record is added by the archive under the editor's rules; a row that does not fit the header (count of
// values, empty name, a number or date that does not read) is refused with the reason, duplicates are
// reported and skipped.
class CBaseImport {
public:
    explicit CBaseImport(CAdoConnection* connection = nullptr);
    BaseImportResultStruct ImportCsv(int classId, const QString& text);

private:
    bool ReadHeader(int classId, const QStringList& header, const QString& nameColumn,
                    QList<BaseFieldStruct>& columns, QString& error);
    static QString ReadRow(int classId, const QStringList& row, int headerSize,
                           const QList<BaseFieldStruct>& columns, const QString& nameColumn,
                           QList<BaseValueStruct>& values);

    CAdoConnection* m_connection;
};

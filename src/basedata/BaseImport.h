#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// ("类别", names separated by "/" or "\"), then field captions of the class; each row's categories are
// found or made with SaveLevelPath, its record is added with SaveItem; duplicates are reported and skipped.
class CBaseImport {
public:
    explicit CBaseImport(CAdoConnection* connection = nullptr);
    BaseImportResultStruct ImportCsv(int classId, const QString& text);

private:
    CAdoConnection* m_connection;
};

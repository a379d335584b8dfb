#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One part of a print record or print job: its value as text, and where it sits when it is a field of a
// sub-table (a repeating detail table on the note).
struct PrintPartStruct {
    QString partName;
    int dataType = 0; // 0 text, 1 number code, 2 date, 3 digits, 4 amount
    QString dataValue;
    QString subTableColName;
    int subTableRowNum = 0;
    QString subTableName;
    bool operator==(const PrintPartStruct&) const = default;
};

// The header of a print record (CN_NotePrintInfo) or print job (CN_PrintJobInfo). The printer columns are
// stored for records only, SourceType for jobs only.
struct PrintRecordStruct {
    int id = 0;
    int userId = 0;
    QString userName;
    QString noteId;
    QString noteName;
    QDateTime printTime; // PrintDate is its date part
    QString hostName;
    int isCancel = 0;
    int sourceType = 0;
    QString driverName;
    QString printDevice;
    int printOrient = 0;
    double printX = 0;
    double printY = 0;
    int paperMode = 0;
    int paperSize = 0;
    int paperAlign = 0;
    QString paperName;
    int printType = 0;
    QString templateHash;
    QList<PrintPartStruct> parts;
};

// A value of a filter list: a note, a user or a workstation that has records.
struct PrintListItemStruct {
    QString key; // NoteID, UserID as text, or the host name
    QString name;
    bool operator==(const PrintListItemStruct&) const = default;
};

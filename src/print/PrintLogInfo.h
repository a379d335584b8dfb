#pragma once

#include "print/PrintStoreKind.h"

#include <QDateTime>
#include <QList>
#include <QString>

class CAdoConnection;

// One line of the void log: who voided, restored or deleted which record, when and where.
struct PrintLogStruct {
    enum Action { Void = 1, Unvoid = 2, Delete = 3, Clear = 4 };
    int id = 0;
    bool isJob = false;
    int infoId = 0; // 0 for a clear of the whole note
    QString noteId;
    QString noteName;
    int action = 0;
    int userId = 0;
    QString userName;
    QString hostName;
    QDateTime actTime;
    static QString ActionText(int action);
};

// The void log (CN_NotePrintLog): cashiers account for every spoiled note.
class CPrintLogInfo {
public:
    explicit CPrintLogInfo(CAdoConnection* connection = nullptr);
    bool Add(PrintStoreKind kind, int action, int infoId, const QString& noteId, const QString& noteName);
    // The note's entries, newest first; all notes' with an empty NOTEID.
    QList<PrintLogStruct> List(PrintStoreKind kind, const QString& noteId);

private:
    CAdoConnection* m_conn;
};

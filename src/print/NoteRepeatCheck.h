#pragma once

#include "db/AdoTypes.h"
#include "print/PrintStoreKind.h"

#include <QList>
#include <QString>
#include <QVariantList>

class CAdoConnection;
class CFormex;

// One condition of the repeat check: a flagged part and its stored value.
struct RepeatConditionStruct {
    QString partName;
    int dataType = 0;
    QString value;
};

// The repeat check: is there an earlier note of the same template, not voided, equal in every flagged part
// ("与数据库比较"), among the print records ("打印过") or the print jobs ("进行预置")?
class CNoteRepeatCheck {
public:
    CNoteRepeatCheck(PrintStoreKind kind, CAdoConnection& connection);

    // The flagged parts of the note with a value, auto-numbered parts left out.
    static QList<RepeatConditionStruct> Conditions(const CFormex& formex);
    // The ID of an earlier matching record (the newest), 0 when none matches, -1 when the query failed.
    int FindMatch(const QString& noteId, const QList<RepeatConditionStruct>& conditions);
    // Runs the check with its question: true when printing may go on.
    bool Run(const QString& noteId, const CFormex& formex);
    // Both checks, records then jobs, with their questions, from one query.
    static bool RunBoth(const QString& noteId, const CFormex& formex, CAdoConnection& connection);
    // The newest matching record and job (0 when none) in one query; false when it failed.
    static bool FindBoth(CAdoConnection& connection, const QString& noteId,
                         const QList<RepeatConditionStruct>& conditions, int& record, int& job);
    QString ErrorText() const;

    // The part rows are indexed on (PartName, the first kIndexedPrefix characters of DataValue) and on
    // (PartName, DataValue read as a number); the schema of the record and job tables must agree.
    static constexpr int kIndexedPrefix = 200;

private:
    SqlStatement MatchQuery(const QString& noteId, const QList<RepeatConditionStruct>& conditions) const;
    static bool Failed(CAdoConnection& connection);
    static bool Ask(PrintStoreKind kind, const QList<RepeatConditionStruct>& conditions);
    static bool IsNumber(const RepeatConditionStruct& condition, double* number = nullptr);
    // The condition that drives the statement through an index.
    static int DrivingCondition(const QList<RepeatConditionStruct>& conditions);
    void AppendTerm(QString& sql, QVariantList& params, const QString& alias,
                    const RepeatConditionStruct& condition, bool indexed) const;

    PrintStoreKind m_kind;
    CAdoConnection& m_conn;
};

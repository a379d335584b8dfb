#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class CAdoConnection;

// The column mapping of statement imports remembered per account (CN_BankBillImportMap): a mapping given
// once for a bank's export is used again for the next file with the same headings.
class CBankBillImportMap {
public:
    explicit CBankBillImportMap(CAdoConnection* connection = nullptr);

    // Heading -> field of ACCT; false when it cannot be read.
    bool Load(int acctId, QMap<QString, int>& fields);
    // Replaces the mapping of ACCT by COLUMNS (column index -> field) under HEADINGS; part of the caller's
    // transaction when there is one.
    bool Save(int acctId, const QStringList& headings, const QMap<int, int>& columns);
    // The columns of HEADINGS: a remembered heading gives its field, any other the field it names; empty when
    // no heading is remembered (the headings alone are read then).
    static QMap<int, int> Columns(const QStringList& headings, const QMap<QString, int>& remembered);

    QString ErrorText() const { return m_error; }

private:
    CAdoConnection* m_conn;
    QString m_error;
};

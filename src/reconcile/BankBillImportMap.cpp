/*
 * Keeps, per account, which import field each table heading fed, and rebuilds a column mapping
 * from that for a new table. Save replaces the account's rows in one batch, and Load reads them
 * back as a map from heading to field. Columns matches those headings to a table's columns and
 * fills the gaps from the heading names.
 */
#include "reconcile/BankBillImportMap.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "reconcile/BankBillRowReader.h"

// A null connection falls back to AccountConnection().
CBankBillImportMap::CBankBillImportMap(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CBankBillImportMap::Load(int acctId, QMap<QString, int>& fields) {
    fields.clear();
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(QStringLiteral("SELECT Heading, Field FROM CN_BankBillImportMap WHERE AcctID=? ORDER BY ID"),
                 {acctId})) {
        m_error = m_conn->ErrorText();
        return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
        fields.insert(rs.Value(0).toString().trimmed(), rs.Value(1).toInt());
    return true;
}

bool CBankBillImportMap::Save(int acctId, const QStringList& headings, const QMap<int, int>& columns) {
    // The delete runs first in the same batch, so each save replaces the account's whole mapping.
    QList<SqlStatement> batch{{QStringLiteral("DELETE FROM CN_BankBillImportMap WHERE AcctID=?"), {acctId}}};
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        const QString heading = headings.value(it.key()).trimmed();
        // Columns with a blank heading or the None field are not stored.
        if (heading.isEmpty() || it.value() == BankBillImportStruct::None)
            continue;
        batch << SqlStatement(
            QStringLiteral("INSERT INTO CN_BankBillImportMap (AcctID, Heading, Field) VALUES (?,?,?)"),
            {acctId, heading, it.value()});
    }
    if (m_conn->ExecuteBatch(batch))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

// Example: with remembered {Date: date field} and headings [Date, Amount], column 0 takes the date
// field. Column 1 then takes FieldOf("Amount"), unless that result is None or the date field.
QMap<int, int> CBankBillImportMap::Columns(const QStringList& headings,
                                           const QMap<QString, int>& remembered) {
    QMap<int, int> out;
    QList<int> taken;
    for (int c = 0; c < headings.size(); ++c) {
        const auto it = remembered.constFind(headings[c].trimmed());
        if (it != remembered.constEnd() && it.value() != BankBillImportStruct::None) {
            out.insert(c, it.value());
            taken << it.value();
        }
    }
    // When no heading was remembered, the result stays empty rather than guessing every column
    // from its name.
    if (out.isEmpty())
        return out;
    // The other headings by the fields they name, unless a remembered column holds that field.
    for (int c = 0; c < headings.size(); ++c) {
        // A field held by a remembered column is not given again, but taken is not extended here,
        // so two guessed columns may share one field.
        const int field = CBankBillRowReader::FieldOf(headings[c]);
        if (!out.contains(c) && field != BankBillImportStruct::None && !taken.contains(field))
            out.insert(c, field);
    }
    return out;
}

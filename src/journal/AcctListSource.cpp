/*
 * Supplies the account list's rows. Every cash, bank and fiscal account is read through CAcctInfo
 * and becomes one QVariantList whose cells follow the caller's key order. Type, usage and freeze
 * state are shown as labels, and the currency as its name from CN_CurType.
 */
#include "journal/AcctListSource.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"
#include "journal/AcctInfo.h"

#include <QHash>

CAcctListSource::CAcctListSource(CAdoConnection* connection) : m_conn(connection) {}

bool CAcctListSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    // rows is cleared first, so a failed fetch leaves it empty.
    rows.clear();
    CAcctInfo info(m_conn);
    const QList<AcctInfoStruct> accts =
        info.ListOfTypes({AcctInfoStruct::Cash, AcctInfoStruct::Bank, AcctInfoStruct::Fiscal});
    // The connection's error text, not an empty list, is what tells a failed read apart from
    // having no accounts.
    if (!m_conn->ErrorText().isEmpty()) {
        error = m_conn->ErrorText();
        return false;
    }
    // A currency ID missing from CN_CurType shows as empty text, the default of QHash::value.
    QHash<int, QString> currencies;
    for (const auto& [id, name] :
         ReadRows(m_conn, "SELECT ID, CurTypeName FROM CN_CurType", {}, [](const CAdoRecordSet& rs) {
             return qMakePair(rs.Value(0).toInt(), rs.Value(1).toString());
         }))
        currencies.insert(id, name);
    for (const AcctInfoStruct& a : accts) {
        QVariantList row;
        for (const QString& key : keys) {
            // Keys are matched exactly. An unknown key gets a null cell, so every row keeps one
            // cell per key.
            if (key == "ID")
                row << a.id;
            else if (key == "AcctName")
                row << a.acctName;
            else if (key == "AcctType")
                row << AcctInfoStruct::TypeLabel(a.acctType);
            else if (key == "BankAcct")
                row << a.bankAcct;
            else if (key == "CreateDate")
                row << (a.createDate.isValid() ? QVariant(a.createDate) : QVariant());
            else if (key == "IsUsed")
                row << AcctInfoStruct::UsageLabel(a.isUsed);
            else if (key == "IsFreeze")
                row << (a.isFreeze ? QStringLiteral("冻结") : QString());
            else if (key == "Currency")
                row << currencies.value(a.currencyId);
            else
                row << QVariant();
        }
        rows.push_back(row);
    }
    return true;
}

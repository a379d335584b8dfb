/*
 * Adapts the journal list to the shared list view. Fetch reloads the range set by SetRange and
 * turns each row into values in the order of the requested keys. A key maps to a field number by
 * its position in kKeys, and Value switches on those numbers, so the table and the switch must
 * stay in step. With no account set (ID 0 or below), Fetch returns an empty, successful result
 * without querying.
 */
#include "journal/AcctBookListSource.h"

#include <iterator>

CAcctBookListSource::CAcctBookListSource(CAdoConnection* connection) : m_list(connection) {}

namespace {
// The keys in the order of the fields Value() switches on.
const char* const kKeys[] = {
    "ID",      "Kind",      "AcctDate", "Period",  "CashNo",     "Voucher",   "Summary",    "Mark",   "Debit",
    "Credit",  "Direction", "Balance",  "Rate",    "SettleMode", "SettleID",  "Dept",       "Person", "Unit",
    "Project", "Audited",   "Auditor",  "Cashier", "Signed",     "InOutDate", "VoucherMade"};
} // namespace

// Linear search over the table. An unknown key gives -1, which Value's default case turns into an
// empty variant.
int CAcctBookListSource::FieldOf(const QString& key) {
    for (int f = 0; f < int(std::size(kKeys)); ++f) {
        if (key == QLatin1String(kKeys[f]))
            return f;
    }
    return -1;
}

QVariant CAcctBookListSource::Value(const AcctBookRowStruct& r, const QString& key, bool foreign) {
    return Value(r, FieldOf(key), foreign);
}

QVariant CAcctBookListSource::Value(const AcctBookRowStruct& r, int field, bool foreign) {
    const bool entry = r.kind == AcctBookRowStruct::Entry;
    // Empty text becomes a null variant, so blank cells stay empty rather than holding "".
    auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // An entry shows only its own side; totals show both sums, zero or not.
    auto amount = [&r, entry](double value) {
        // The opening row never shows amounts. An entry hides a zero, so debit 500 with credit 0
        // shows 500 under Debit and leaves Credit empty.
        if (r.kind == AcctBookRowStruct::Opening || (entry && value == 0))
            return QVariant();
        return QVariant(value);
    };
    switch (field) {
    case 0:
        return r.id;
    case 1:
        return r.kind;
    case 2:
        return r.date.isValid() ? QVariant(r.date) : QVariant();
    case 3:
        // Only entries show a period, e.g. period 3 as "第3期".
        return entry ? QVariant(QStringLiteral("第%1期").arg(r.period)) : QVariant();
    case 4:
        return text(r.cashNo);
    case 5:
        return text(r.voucher);
    case 6:
        return text(r.summary);
    case 7:
        return text(r.mark);
    case 8:
        return amount(foreign ? r.fDebit : r.debit);
    case 9:
        return amount(foreign ? r.fCredit : r.credit);
    case 10:
        // Direction and balance are returned on every row kind, including the opening row.
        return foreign ? r.fDirection : r.direction;
    case 11:
        return foreign ? r.fBalance : r.balance;
    case 12:
        return entry ? QVariant(r.rate) : QVariant();
    case 13:
        return text(r.settleMode);
    case 14:
        return text(r.settleId);
    case 15:
        return text(r.dept);
    case 16:
        return text(r.person);
    case 17:
        return text(r.unit);
    case 18:
        return text(r.project);
    case 19:
        // Audited, Signed and VoucherMade are shown as fixed words on entries whose flag is set,
        // and empty otherwise.
        return entry && r.isAudited ? QVariant(QStringLiteral("已过账")) : QVariant();
    case 20:
        return text(r.auditor);
    case 21:
        return text(r.cashier);
    case 22:
        return entry && r.isCashSign ? QVariant(QStringLiteral("已签字")) : QVariant();
    case 23:
        return r.inOutDate.isValid() ? QVariant(r.inOutDate) : QVariant();
    case 24:
        return entry && r.isRegGLVouch ? QVariant(QStringLiteral("已制单")) : QVariant();
    default:
        return {};
    }
}

bool CAcctBookListSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    rows.clear();
    if (m_acctId <= 0)
        return true;
    // Each fetch queries the database again. A failure hands over the list's error text.
    if (!m_list.Load(m_acctId, m_from, m_to)) {
        error = m_list.ErrorText();
        return false;
    }
    // Each key is looked up once, not once per row.
    QList<int> fields;
    for (const QString& key : keys)
        fields << FieldOf(key);
    rows.reserve(m_list.Rows().size());
    for (const AcctBookRowStruct& r : m_list.Rows()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int field : fields)
            row << Value(r, field, m_foreign);
        rows.push_back(std::move(row));
    }
    return true;
}

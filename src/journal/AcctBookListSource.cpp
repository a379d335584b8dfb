#include "journal/AcctBookListSource.h"

CAcctBookListSource::CAcctBookListSource(CAdoConnection* connection) : m_list(connection) {}

QVariant CAcctBookListSource::Value(const AcctBookRowStruct& r, const QString& key, bool foreign) {
    const bool entry = r.kind == AcctBookRowStruct::Entry;
    auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    if (key == "ID")
        return r.id;
    if (key == "Kind")
        return r.kind;
    if (key == "AcctDate")
        return r.date.isValid() ? QVariant(r.date) : QVariant();
    if (key == "Period")
        return entry ? QVariant(QStringLiteral("第%1期").arg(r.period)) : QVariant();
    if (key == "CashNo")
        return text(r.cashNo);
    if (key == "Voucher")
        return text(r.voucher);
    if (key == "Summary")
        return text(r.summary);
    if (key == "Mark")
        return text(r.mark);
    // An entry shows only its own side; totals show both sums, zero or not.
    auto amount = [&r, entry](double value) {
        if (r.kind == AcctBookRowStruct::Opening || (entry && value == 0))
            return QVariant();
        return QVariant(value);
    };
    if (key == "Debit")
        return amount(foreign ? r.fDebit : r.debit);
    if (key == "Credit")
        return amount(foreign ? r.fCredit : r.credit);
    if (key == "Direction")
        return foreign ? r.fDirection : r.direction;
    if (key == "Balance")
        return foreign ? r.fBalance : r.balance;
    if (key == "Rate")
        return entry ? QVariant(r.rate) : QVariant();
    if (key == "SettleMode")
        return text(r.settleMode);
    if (key == "SettleID")
        return text(r.settleId);
    if (key == "Dept")
        return text(r.dept);
    if (key == "Person")
        return text(r.person);
    if (key == "Unit")
        return text(r.unit);
    if (key == "Project")
        return text(r.project);
    if (key == "Audited")
        return entry && r.isAudited ? QVariant(QStringLiteral("已过账")) : QVariant();
    if (key == "Auditor")
        return text(r.auditor);
    if (key == "Cashier")
        return text(r.cashier);
    if (key == "Signed")
        return entry && r.isCashSign ? QVariant(QStringLiteral("已签字")) : QVariant();
    if (key == "InOutDate")
        return r.inOutDate.isValid() ? QVariant(r.inOutDate) : QVariant();
    if (key == "VoucherMade")
        return entry && r.isRegGLVouch ? QVariant(QStringLiteral("已制单")) : QVariant();
    return {};
}

bool CAcctBookListSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    rows.clear();
    if (m_acctId <= 0)
        return true;
    if (!m_list.Load(m_acctId, m_from, m_to)) {
        error = m_list.ErrorText();
        return false;
    }
    rows.reserve(m_list.Rows().size());
    for (const AcctBookRowStruct& r : m_list.Rows()) {
        QVariantList row;
        row.reserve(keys.size());
        for (const QString& key : keys)
            row << Value(r, key, m_foreign);
        rows.push_back(std::move(row));
    }
    return true;
}

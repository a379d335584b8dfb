#include "reconcile/BAReportSource.h"

#include "journal/AcctInfo.h"

QVariant CBAReportSource::Value(int id, const QString& name, const BAFiguresStruct& f, const QString& key) {
    if (key == QLatin1String("ID"))
        return id;
    if (key == QLatin1String("Name"))
        return name;
    const struct {
        const char* key;
        double value;
    } figures[] = {{"BankBalance", f.bankBalance},   {"BankAdd", f.bankAdd},          {"BankSub", f.bankSub},
                   {"BankAdjusted", f.bankAdjusted}, {"BookBalance", f.bookBalance},  {"BookAdd", f.bookAdd},
                   {"BookSub", f.bookSub},           {"BookAdjusted", f.bookAdjusted}};
    for (const auto& fig : figures) {
        if (key == QLatin1String(fig.key))
            return fig.value;
    }
    return {};
}

bool CBAReportSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    rows.clear();
    CAcctBAInfo info(m_conn);
    CAcctInfo accts(m_conn);
    BAFiguresStruct total;
    const auto row = [&keys](int id, const QString& name, const BAFiguresStruct& f) {
        QVariantList values;
        for (const QString& k : keys)
            values << Value(id, name, f, k);
        return values;
    };
    for (int id : m_accts) {
        BAFiguresStruct f;
        if (!info.Compute(id, m_cutoff, f)) {
            error = info.ErrorText();
            rows.clear();
            return false;
        }
        rows.push_back(row(id, accts.Name(id), f));
        total.Add(f);
    }
    rows.push_back(row(0, QStringLiteral("总计"), total));
    return true;
}

/*
 * Fills the shared list view with balance adjustment figures. Columns fixes the captions and
 * widths, and Fetch computes each account's figures in the order given to Set and appends a total
 * row. Value picks the figure that a column key asks for.
 */
#include "reconcile/BAReportSource.h"

#include "journal/AcctInfo.h"

ListColumns CBAReportSource::Columns() {
    ListColumns c;
    auto add = [&c](const char* key, const char* caption, int type, int width) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        // A column's order is its position of addition, so the bank side shows before the book
        // side.
        col.order = int(c.size());
        c << col;
    };
    add("Name", "账户名称", ListText, 140);
    add("BankBalance", "银行账面存款余额", ListAmount, 120);
    add("BankAdd", "加：银行未收账款", ListAmount, 120);
    add("BankSub", "减：银行未付账款", ListAmount, 120);
    add("BankAdjusted", "调整后余额", ListAmount, 120);
    add("BookBalance", "企业账面存款余额", ListAmount, 120);
    add("BookAdd", "加：企业未收账款", ListAmount, 120);
    add("BookSub", "减：企业未付账款", ListAmount, 120);
    add("BookAdjusted", "调整后余额", ListAmount, 120);
    return c;
}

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
    // An unknown key gives an invalid QVariant rather than failing the fetch.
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
    // The first account whose figures cannot be computed ends the fetch with its error and no
    // rows, so the view never shows a partial statement or a total that is missing an account.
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
    // The total row has ID 0 and holds the sum of each account's figures, gathered through
    // BAFiguresStruct::Add.
    rows.push_back(row(0, QStringLiteral("总计"), total));
    return true;
}

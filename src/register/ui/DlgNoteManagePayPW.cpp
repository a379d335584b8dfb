/*
 * Shows each note number of a range beside its payment password and lets the user edit, import or
 * clear the passwords. Fill rewrites every row from a map, Passwords reads the edited column back,
 * and the import and clear buttons both end by refilling the table. OK and Cancel only close the
 * dialog; callers read Passwords afterwards.
 */
#include "register/ui/DlgNoteManagePayPW.h"

#include "platform/Prompt.h"
#include "register/NotePurchaseFlow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgNoteManagePayPW::CDlgNoteManagePayPW(const QStringList& numbers, const QMap<QString, QString>& passwords,
                                         QWidget* parent)
    : QDialog(parent), m_numbers(numbers) {
    setWindowTitle("导入票据支付密码");
    m_table = new QTableWidget(numbers.size(), 2);
    m_table->setHorizontalHeaderLabels({"票据编号", "支付密码"});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    Fill(passwords);
    auto* import = new QPushButton("导入密码");
    auto* clear = new QPushButton("清空密码");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(import, QDialogButtonBox::ActionRole);
    buttons->addButton(clear, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(420, 480);
    connect(import, &QPushButton::clicked, this, [this] {
        const QString path =
            Prompt().ChooseOpenFile("导入票据支付密码", "表格文件 (*.csv *.txt *.xlsx);;所有文件 (*)");
        // An empty path means the file chooser was cancelled, so nothing is imported.
        if (!path.isEmpty())
            ImportFrom(path);
    });
    connect(clear, &QPushButton::clicked, this, &CDlgNoteManagePayPW::Clear);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// There is one row per entry of m_numbers, in that order, and a number missing from the map gets
// an empty password. Example: numbers A, B with {B: "12"} give A blank and B "12". The number
// column is read-only.
void CDlgNoteManagePayPW::Fill(const QMap<QString, QString>& passwords) {
    for (int i = 0; i < m_numbers.size(); ++i) {
        auto* number = new QTableWidgetItem(m_numbers[i]);
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(i, 0, number);
        m_table->setItem(i, 1, new QTableWidgetItem(passwords.value(m_numbers[i])));
    }
}

QMap<QString, QString> CDlgNoteManagePayPW::Passwords() const {
    QMap<QString, QString> out;
    for (int i = 0; i < m_numbers.size(); ++i) {
        const QString pw = m_table->item(i, 1) ? m_table->item(i, 1)->text().trimmed() : QString();
        // Blank or whitespace-only cells are left out, so a cleared row yields no entry.
        if (!pw.isEmpty())
            out[m_numbers[i]] = pw;
    }
    return out;
}

void CDlgNoteManagePayPW::ImportFrom(const QString& path) {
    // Starts from what is typed now; the table is refilled only when the import reports success,
    // otherwise it is left as it is.
    QMap<QString, QString> passwords = Passwords();
    if (CNotePurchaseFlow::ImportPasswords(path, m_numbers, passwords))
        Fill(passwords);
}

void CDlgNoteManagePayPW::Clear() {
    Fill({});
}

/*
 * Loads a template file into the dialog's own CFormex, fills in system values for the current
 * environment, and shows the result in a bill editor in fill mode so test data can be typed. The
 * print button prints on the printer and the PDF button writes to a chosen file. Both go through
 * PrintTo, which ends editing before printing.
 */
#include "note/ui/DlgNoteTestPrint.h"

#include "billform/ui/BillEditor.h"
#include "note/NoteTestPrint.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDlgNoteTestPrint::CDlgNoteTestPrint(CAdoConnection& connection, const QString& noteId, const QString& file,
                                     QWidget* parent)
    : QDialog(parent), m_conn(connection), m_noteId(noteId) {
    setWindowTitle(QStringLiteral("测试打印"));
    // A load failure is only reported; the dialog still opens on whatever the formex holds.
    if (!m_formex.LoadFromFile(file))
        Prompt().Message(m_formex.LastError(), QStringLiteral("提示"), PromptIcon::Error);
    CNoteTestPrint::FillSystemValues(m_formex, CNoteTestPrint::EnvStruct::Current(connection));
    m_editor = new CBillEditor(&m_formex, this);
    m_editor->SetMode(CBillEditor::FillMode);
    m_editor->ApplyDefaultTexts();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* print = buttons->addButton(QStringLiteral("打印"), QDialogButtonBox::ActionRole);
    QPushButton* pdf = buttons->addButton(QStringLiteral("输出PDF..."), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, this, [this] { PrintTo({}); });
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path =
            Prompt().ChooseSaveFile(QStringLiteral("输出PDF"), QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty())
            PrintTo(path.endsWith(".pdf", Qt::CaseInsensitive) ? path : path + ".pdf");
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addWidget(buttons);
    resize(900, 500);
}

bool CDlgNoteTestPrint::PrintTo(const QString& target) {
    // Ends any cell still being edited, so the value being typed is printed too.
    m_formex.EndEdit();
    QString error;
    // Only a return of 1 counts as success; any other value shows the error text.
    if (CNoteTestPrint::Print(m_conn, m_formex, m_noteId, CNoteTestPrint::EnvStruct::Current(m_conn).hostName,
                              target, &error) == 1)
        return true;
    Prompt().Message(error, QStringLiteral("测试打印"), PromptIcon::Error);
    return false;
}

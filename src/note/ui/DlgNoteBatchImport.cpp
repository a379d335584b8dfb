/*
 * Builds a table of template files to import into the given level, one row per file, and hands all
 * rows to the import flow on OK. Browse feeds each chosen path to AddFile. AddFile checks the
 * file, proposes a note name and type, and fills per-row combo boxes; each row's style list
 * follows that row's chosen type. On OK every row becomes a NoteImportStruct. Rows whose files
 * went in are removed and their results gathered in m_imported. Failed rows stay and are listed to
 * the user, and the dialog stays open.
 */
#include "note/ui/DlgNoteBatchImport.h"

#include "app/AppState.h"
#include "billform/Formex.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/ui/NoteUi.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Column order of the table. Accept reads cells back by these indices, so they must match the
// header labels set in the constructor.
enum Column { FileCol, NameCol, TypeCol, StyleCol, LogoCol, CommonCol };
}

CDlgNoteBatchImport::CDlgNoteBatchImport(CNoteInfo& notes, int levelId, QWidget* parent)
    : QDialog(parent), m_notes(notes), m_levelId(levelId) {
    setWindowTitle("批量导入");
    m_table = new QTableWidget(0, 6);
    m_table->setHorizontalHeaderLabels({"文件名称", "票据名称", "票据类型", "票据样式", "票据标志", "常用"});
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* add = new QPushButton("添加文件...");
    auto* remove = new QPushButton("移除");
    auto* ok = new QPushButton("导入");
    auto* cancel = new QPushButton("取消");
    connect(add, &QPushButton::clicked, this, &CDlgNoteBatchImport::Browse);
    connect(remove, &QPushButton::clicked, this, [this] { m_table->removeRow(m_table->currentRow()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(760, 360);
}

void CDlgNoteBatchImport::Browse() {
    for (const QString& path : Prompt().ChooseOpenFiles("批量导入", CNoteImportFlow::FileFilter()))
        AddFile(path);
}

bool CDlgNoteBatchImport::AddFile(const QString& path) {
    CFormex formex;
    // A file the import flow rejects adds no row and returns false.
    if (!CNoteImportFlow::CheckFile(path, formex))
        return false;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* file = new QTableWidgetItem(QFileInfo(path).fileName());
    // The full path rides in the item's user data while only the file name is shown; accept reads
    // the path back from here.
    file->setData(Qt::UserRole, path);
    // Only the file cell is read-only; the proposed note name beside it stays editable.
    file->setFlags(file->flags() & ~Qt::ItemIsEditable);
    m_table->setItem(row, FileCol, file);
    m_table->setItem(row, NameCol, new QTableWidgetItem(formex.BillName()));
    auto* type = new QComboBox;
    NoteUi::FillTypes(type, m_notes.Connection());
    CNoteImportFlow flow(m_notes, CurrentUserID());
    // The proposed type comes from the bill name the file carries.
    NoteUi::SelectData(type, flow.ProposedTypeID(formex.BillName()));
    auto* style = new QComboBox;
    // Refills the style list for whatever type is current and selects the proposed style image for
    // it. The combo pointers are captured by value, so the lambda can run again after the
    // constructor returns.
    auto fillStyle = [this, type, style] {
        NoteUi::FillImages(style, m_notes.Connection(), 0, NoteUi::CurrentData(type));
        NoteUi::SelectData(style, CNoteImportFlow(m_notes, 0).ProposedStyleImage(NoteUi::CurrentData(type)));
    };
    fillStyle();
    // Each type change rebuilds and reselects the style list of this row only.
    connect(type, &QComboBox::currentIndexChanged, this, fillStyle);
    auto* logo = new QComboBox;
    // The logo list is filled once and is not tied to the type.
    NoteUi::FillImages(logo, m_notes.Connection(), 1);
    m_table->setCellWidget(row, TypeCol, type);
    m_table->setCellWidget(row, StyleCol, style);
    m_table->setCellWidget(row, LogoCol, logo);
    m_table->setCellWidget(row, CommonCol, new QCheckBox);
    return true;
}

void CDlgNoteBatchImport::accept() {
    QList<NoteImportStruct> items;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        NoteImportStruct item;
        item.path = m_table->item(row, FileCol)->data(Qt::UserRole).toString();
        item.noteName = m_table->item(row, NameCol)->text();
        item.levelId = m_levelId;
        item.noteTypeId = NoteUi::CurrentData(qobject_cast<QComboBox*>(m_table->cellWidget(row, TypeCol)));
        item.imgTypeId = NoteUi::CurrentData(qobject_cast<QComboBox*>(m_table->cellWidget(row, StyleCol)));
        item.imgLogoId = NoteUi::CurrentData(qobject_cast<QComboBox*>(m_table->cellWidget(row, LogoCol)));
        item.addCommon = qobject_cast<QCheckBox*>(m_table->cellWidget(row, CommonCol))->isChecked();
        items << item;
    }
    // The loop below expects one string per row in table order, where an empty string marks a file
    // that did not go in.
    const QStringList imported = CNoteImportFlow(m_notes, CurrentUserID()).BatchImport(items);
    // The files that went in leave the list; those that failed stay in it and are named.
    QStringList failed;
    // Walking backwards keeps the remaining row indices valid while rows are removed, and prepend
    // keeps the failure list in table order. For example, with rows 0 to 2 and row 1 failing, rows
    // 2 and 0 are removed and only row 1 stays.
    for (int row = imported.size() - 1; row >= 0; --row) {
        if (imported[row].isEmpty()) {
            failed.prepend(m_table->item(row, FileCol)->text());
            continue;
        }
        m_imported << imported[row];
        m_table->removeRow(row);
    }
    // m_imported keeps growing across repeated OKs, so the count in the message includes files
    // imported by earlier attempts.
    if (!failed.isEmpty()) {
        Prompt().Message(
            QString("%1 个文件已导入，以下 %2 个文件没有导入：\n").arg(m_imported.size()).arg(failed.size()) +
                failed.join('\n'),
            IPrompt::DefaultCaption(), PromptIcon::Warning);
        // Staying open lets the user remove or fix the failed rows and press OK again.
        return;
    }
    QDialog::accept();
}

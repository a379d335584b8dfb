/*
 * Two-list picker for notes. Every note goes into the left list with its ID in Qt::UserRole. Notes
 * whose ID is in chosen are copied to the right list, in the order of notes rather than of chosen.
 * Add copies the selected left items while skipping IDs already present, and Remove deletes the
 * selected right items. Chosen reads the IDs back in right-list order, and accept refuses an empty
 * choice.
 */
#include "print/ui/DlgPrintJobChoose.h"

#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDlgPrintJobChoose::CDlgPrintJobChoose(const QList<QPair<QString, QString>>& notes, const QStringList& chosen,
                                       QWidget* parent)
    : QDialog(parent), m_notes(new QListWidget(this)), m_chosen(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("选择"));
    m_notes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto& [id, name] : notes) {
        auto* item = new QListWidgetItem(name, m_notes);
        item->setData(Qt::UserRole, id);
        // A chosen ID that matches none of the notes is dropped.
        if (chosen.contains(id))
            AddNote(id, name);
    }
    auto* add = new QPushButton(QStringLiteral("添加"), this);
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    connect(add, &QPushButton::clicked, this, &CDlgPrintJobChoose::Add);
    connect(remove, &QPushButton::clicked, this, &CDlgPrintJobChoose::Remove);
    connect(m_notes, &QListWidget::itemDoubleClicked, this, &CDlgPrintJobChoose::Add);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &CDlgPrintJobChoose::Remove);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("票据列表"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("待选票据"), this), 0, 2);
    grid->addWidget(m_notes, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_chosen, 1, 2);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CDlgPrintJobChoose::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgPrintJobChoose::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(box);
    resize(520, 360);
}

void CDlgPrintJobChoose::AddNote(const QString& id, const QString& name) {
    auto* item = new QListWidgetItem(name, m_chosen);
    item->setData(Qt::UserRole, id);
}

void CDlgPrintJobChoose::Add() {
    const QList<QListWidgetItem*> picked = m_notes->selectedItems();
    if (picked.isEmpty()) {
        Prompt().Message(QStringLiteral("请至少选择一张票据。"));
        return;
    }
    for (QListWidgetItem* item : picked) {
        const QString id = item->data(Qt::UserRole).toString();
        // Chosen is re-read on each pass, so a repeat is caught whether it was added earlier or
        // earlier in this same pick; each repeat shows its own message.
        if (Chosen().contains(id)) {
            Prompt().Message(QStringLiteral("该票据已经添加。"));
            continue;
        }
        AddNote(id, item->text());
    }
}

void CDlgPrintJobChoose::Remove() {
    // Deleting a QListWidgetItem also takes it out of its list.
    qDeleteAll(m_chosen->selectedItems());
}

QStringList CDlgPrintJobChoose::Chosen() const {
    QStringList ids;
    for (int i = 0; i < m_chosen->count(); ++i)
        ids << m_chosen->item(i)->data(Qt::UserRole).toString();
    return ids;
}

void CDlgPrintJobChoose::accept() {
    if (m_chosen->count() == 0) {
        Prompt().Message(QStringLiteral("请至少选择一张票据。"));
        return;
    }
    QDialog::accept();
}

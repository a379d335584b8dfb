/*
 * Lists every stored copy of one note with its host, last update time and last updating user,
 * under a label showing the note's name. It changes nothing, and OK and Cancel only close it.
 */
#include "note/ui/DlgNoteSynchronize.h"

#include "note/NoteInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgNoteSynchronize::CDlgNoteSynchronize(CNoteInfo& notes, const QString& noteId, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("同步模板");
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({"站点", "最后更新时间", "最后更新用户"});
    // A copy with an empty host name is shown as the server template. Times are shown as
    // year-month-day with a 24-hour clock to the second.
    for (const auto& c : notes.NoteCopies(noteId))
        new QTreeWidgetItem(m_list, {c.hostName.isEmpty() ? QString("服务器模板") : c.hostName,
                                     c.lastUpdateDate.toString("yyyy-MM-dd HH:mm:ss"), c.lastUpdateName});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("票据名称:" + notes.NoteName(noteId)));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

/*
 * Maintains the image records used by notes. The kind combo picks style images (0) or logo images
 * (1), the list shows that kind's images with icons, and the form on the right edits the current
 * one. Selecting a row fills the name, the note type and the preview. New, Save and Delete go
 * through CNoteImgInfo and then rebuild the list with Reload, reselecting the affected id.
 * m_unsavedNew remembers an image created by New until it is saved or deleted, so closing the
 * dialog can ask about it.
 */
#include "note/ui/NoteIconManager.h"

#include "note/NoteImgInfo.h"
#include "note/ui/NoteUi.h"
#include "platform/Prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CNoteIconManager::CNoteIconManager(CAdoConnection& connection, QWidget* parent)
    : QDialog(parent), m_conn(connection) {
    setWindowTitle("图标管理");
    m_kind = new QComboBox;
    m_kind->addItem("样式", 0);
    m_kind->addItem("标志", 1);
    m_type = new QComboBox;
    NoteUi::FillTypes(m_type, connection);
    m_list = new QListWidget;
    m_name = new QLineEdit;
    m_path = new QLineEdit;
    m_preview = new QLabel;
    m_preview->setMinimumSize(96, 96);
    m_preview->setAlignment(Qt::AlignCenter);
    auto* browse = new QPushButton("浏览..");
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow("类型", m_kind);
    form->addRow("票据类型", m_type);
    form->addRow("图标名称", m_name);
    form->addRow("文件路径", pathRow);
    form->addRow(m_preview);
    auto* buttons = new QHBoxLayout;
    for (const auto& [text, slot] :
         {std::pair{"新建", &CNoteIconManager::NewImage}, std::pair{"删除", &CNoteIconManager::DeleteImage},
          std::pair{"保存", &CNoteIconManager::SaveImage}}) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    }
    auto* close = new QPushButton("关闭");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(right, 2);
    connect(browse, &QPushButton::clicked, this, &CNoteIconManager::Browse);
    // The note type combo is only enabled for style images (kind 0). Each change of kind reloads
    // the list with no id to select.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        m_type->setEnabled(NoteUi::CurrentData(m_kind) == 0);
        Reload(0);
    });
    connect(m_list, &QListWidget::currentRowChanged, this, &CNoteIconManager::Selected);
    Reload(0);
}

// Reads the id from the current item's UserRole data. It is 0 when nothing is current, and Save
// and Delete then do nothing.
int CNoteIconManager::CurrentId() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// The blocker keeps clear() and setCurrentItem from calling Selected once per change; Selected
// runs once at the end instead. Only the item whose id equals SELECTID is made current, so 0
// selects nothing.
void CNoteIconManager::Reload(int selectId) {
    const QSignalBlocker block(m_list);
    m_list->clear();
    CNoteImgInfo images(&m_conn);
    for (const auto& i : images.Images(NoteUi::CurrentData(m_kind))) {
        auto* item = new QListWidgetItem(i.description, m_list);
        item->setData(Qt::UserRole, i.id);
        // UserRole+1 holds the image's keyValue, which Selected uses to position the note type
        // combo.
        item->setData(Qt::UserRole + 1, i.keyValue);
        const QImage image = images.Image(i.id);
        if (!image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image)));
        if (i.id == selectId)
            m_list->setCurrentItem(item);
    }
    Selected();
}

// Copies the current item into the form. The path edit is always cleared, so a later Save passes
// only a path browsed to afterwards, or an empty one. The preview is read again from the database
// and scaled to fit 96×96, keeping the aspect ratio.
void CNoteIconManager::Selected() {
    const QListWidgetItem* item = m_list->currentItem();
    m_name->setText(item ? item->text() : QString());
    m_path->clear();
    if (item)
        NoteUi::SelectData(m_type, item->data(Qt::UserRole + 1).toInt());
    const QImage image = item ? CNoteImgInfo(&m_conn).Image(CurrentId()) : QImage();
    m_preview->setPixmap(image.isNull() ? QPixmap()
                                        : QPixmap::fromImage(image.scaled(96, 96, Qt::KeepAspectRatio)));
}

void CNoteIconManager::Browse() {
    const QString path = Prompt().ChooseOpenFile(
        "浏览", "位图文件 (*.bmp);;JPG (*.JPG *.JPEG *.jpg *.jpeg);;GIF (*.GIF *.gif);;所有文件 (*.*)",
        m_path->text());
    if (!path.isEmpty())
        m_path->setText(path);
}

// Adds a record from the form's current values. A returned id of 0 means the add failed, and the
// list is then left as it is. Otherwise the new id is remembered as unsaved and made current.
void CNoteIconManager::NewImage() {
    const int id = CNoteImgInfo(&m_conn).AddImage(m_name->text().trimmed(), NoteUi::CurrentData(m_kind),
                                                  NoteUi::CurrentData(m_type), m_path->text());
    if (id == 0)
        return;
    m_unsavedNew = id;
    Reload(id);
}

void CNoteIconManager::SaveImage() {
    const int id = CurrentId();
    if (id == 0)
        return;
    // A blank name is saved as "图片".
    const QString name = m_name->text().trimmed().isEmpty() ? QString("图片") : m_name->text().trimmed();
    if (CNoteImgInfo(&m_conn).UpdateImage(id, name, NoteUi::CurrentData(m_kind), NoteUi::CurrentData(m_type),
                                          m_path->text())) {
        // Once saved, the new image no longer counts as unsaved.
        if (id == m_unsavedNew)
            m_unsavedNew = 0;
        Reload(id);
    }
}

// Needs a current item and an Ok to the question. After deleting, the list is reloaded with
// nothing selected.
void CNoteIconManager::DeleteImage() {
    const int id = CurrentId();
    if (id == 0 ||
        Prompt().Question("确定要删除该图片吗?", PromptButtons::OkCancel, "确认图片删除") != PromptAnswer::Ok)
        return;
    CNoteImgInfo(&m_conn).DeleteImage(id, NoteUi::CurrentData(m_kind));
    if (id == m_unsavedNew)
        m_unsavedNew = 0;
    Reload(0);
}

// Only asks while the unsaved new image is still the current row. If another row is current, it
// returns at once without asking. It always returns true, so closing is never held back.
bool CNoteIconManager::ConfirmUnsavedNew() {
    if (m_unsavedNew == 0 || CurrentId() != m_unsavedNew)
        return true;
    if (Prompt().Question("是否保存该新建图片?", PromptButtons::OkCancel, "保存") == PromptAnswer::Ok)
        SaveImage();
    m_unsavedNew = 0;
    return true;
}

// Both Escape and the "关闭" button (connected to reject) arrive here, so the unsaved-image question
// comes before the dialog closes.
void CNoteIconManager::reject() {
    ConfirmUnsavedNew();
    QDialog::reject();
}

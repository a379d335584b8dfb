/*
 * Shows every note state with its list colour and saves a new colour for one state at a time. Load
 * reads the states into a table and keeps each state id on the name cell. The 修改颜色 button asks for
 * a colour and SetColor stores it at once, so there is no OK step and the dialog only closes.
 */
#include "register/ui/DlgNoteManageStatePro.h"

#include "platform/Prompt.h"
#include "register/NoteManageInfo.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Colours are stored as 0x00BBGGRR, with red in the low byte. Example: 0x00563412 gives red 0x12,
// green 0x34 and blue 0x56, and ToBgr packs them back the same way.
QColor CDlgNoteManageStatePro::FromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int CDlgNoteManageStatePro::ToBgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bool CDlgNoteManageStatePro::Allowed(const RegisterContext& context) {
    if (context.Can("NOTEMANAGESTATE"))
        return true;
    // A denial is reported to the user here, so callers only need the return value.
    Prompt().Message("您没有设置状态属性的权限。");
    return false;
}

CDlgNoteManageStatePro::CDlgNoteManageStatePro(RegisterContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)) {
    setWindowTitle("状态属性");
    m_table = new QTableWidget(0, 2);
    m_table->setHorizontalHeaderLabels({"状态名称", "状态颜色"});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* change = new QPushButton("修改颜色");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(change, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    Load();
    connect(change, &QPushButton::clicked, this, [this] {
        const int row = m_table->currentRow();
        if (row < 0)
            return;
        // The picker starts at the current colour. It returns an invalid colour when cancelled,
        // which leaves the state unchanged.
        const QColor c =
            QColorDialog::getColor(m_table->item(row, 1)->background().color(), this, "状态颜色");
        if (c.isValid())
            SetColor(row, ToBgr(c));
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgNoteManageStatePro::Load() {
    const QList<StateInfoStruct> states = CNoteManageInfo(&m_ctx.Conn()).States();
    m_table->setRowCount(states.size());
    for (int i = 0; i < states.size(); ++i) {
        auto* name = new QTableWidgetItem(states[i].description);
        name->setData(Qt::UserRole, states[i].id);
        m_table->setItem(i, 0, name);
        auto* colour = new QTableWidgetItem;
        colour->setBackground(FromBgr(states[i].color));
        m_table->setItem(i, 1, colour);
    }
}

bool CDlgNoteManageStatePro::SetColor(int row, int color) {
    CNoteManageInfo info(&m_ctx.Conn());
    // The state id comes from the name cell's user data. The colour cell changes only after the
    // save succeeds, and a failure shows the store's error text.
    if (!info.SetStateColor(m_table->item(row, 0)->data(Qt::UserRole).toInt(), color)) {
        Prompt().Message("保存颜色失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    m_table->item(row, 1)->setBackground(FromBgr(color));
    return true;
}

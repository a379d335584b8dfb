/*
 * Edits a print-query filter: the time scope, the operators and workstations to include, voided
 * records, part conditions and the sort, all seeded from the filter passed in. Each condition row
 * holds four cell widgets: a part combo, an operator combo and two line edits. FillOps refills a
 * row's operators from the chosen part's data type, and AddCondition wires each part combo so that
 * a change refills its row. accept reads the widgets into a copy of the stored filter and checks
 * date order and typed values. It stores the copy only when every check passes, so Filter still
 * returns the seeded filter after Cancel or a failed check.
 */
#include "print/ui/DlgNoteQueryFilter.h"

#include "platform/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The combo index is cast straight to PrintTimeScope and back, both when seeding and in accept, so
// this list must keep the enum's order.
const QStringList kScopes = {QStringLiteral("全部"), QStringLiteral("年度"), QStringLiteral("月份"),
                             QStringLiteral("日期"), QStringLiteral("期间")};
// Parts with dataType 0 get these text operators, and every other dataType gets kRangeOps. Each
// operator is stored as int item data, so FillOps and AddCondition can reselect it with findData.
const QList<QPair<QString, PrintConditionOp>> kTextOps = {
    {QStringLiteral("等于"), PrintConditionOp::Equal},
    {QStringLiteral("不等于"), PrintConditionOp::NotEqual},
    {QStringLiteral("包含"), PrintConditionOp::Contains},
    {QStringLiteral("不包含"), PrintConditionOp::NotContains}};
const QList<QPair<QString, PrintConditionOp>> kRangeOps = {
    {QStringLiteral("大于等于"), PrintConditionOp::From},
    {QStringLiteral("小于等于"), PrintConditionOp::To},
    {QStringLiteral("介于"), PrintConditionOp::Between}};
// The built-in columns a list may be sorted by.
const QList<QPair<QString, QString>> kBuiltInSorts = {
    {QStringLiteral("操作员"), QStringLiteral("UserName")},
    {QStringLiteral("站点名称"), QStringLiteral("HostName")},
    {QStringLiteral("打印时间"), QStringLiteral("PrintTime")}};

// Shared builder for the operator and workstation check lists, capped at 110 pixels high.
QListWidget* checkList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setMaximumHeight(110);
    return list;
}

// The key goes into Qt::UserRole, and accept reads only that back (toInt for users, toString for
// hosts), never the shown text.
void addChecked(QListWidget* list, const QString& text, const QVariant& key, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
} // namespace

CDlgNoteQueryFilter::CDlgNoteQueryFilter(const QList<PrintQueryPartStruct>& parts,
                                         const QList<PrintListItemStruct>& users, const QStringList& hosts,
                                         const PrintQueryFilterStruct& filter, QWidget* parent)
    : QDialog(parent), m_parts(parts), m_filter(filter) {
    setWindowTitle(QStringLiteral("过滤"));
    auto* layout = new QVBoxLayout(this);

    auto* time = new QGroupBox(QStringLiteral("打印日期"), this);
    auto* timeLayout = new QHBoxLayout(time);
    m_scope = new QComboBox(time);
    m_scope->addItems(kScopes);
    m_from = new QDateEdit(time);
    m_to = new QDateEdit(time);
    for (QDateEdit* e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setDate(QDate::currentDate());
    }
    // Both date edits start at today and are overwritten only by valid dates from the filter, so
    // an empty date in the filter leaves today showing.
    m_scope->setCurrentIndex(int(filter.scope));
    if (filter.from.isValid())
        m_from->setDate(filter.from);
    if (filter.to.isValid())
        m_to->setDate(filter.to);
    timeLayout->addWidget(m_scope);
    timeLayout->addWidget(m_from);
    timeLayout->addWidget(new QLabel(QStringLiteral("至"), time));
    timeLayout->addWidget(m_to);
    // From is enabled for every scope but index 0, and To only for Range, the one scope where
    // accept keeps it. The lambda runs once right away so the seeded scope starts with matching
    // edits.
    auto updateDates = [this] {
        m_from->setEnabled(m_scope->currentIndex() != 0);
        m_to->setEnabled(m_scope->currentIndex() == int(PrintTimeScope::Range));
    };
    connect(m_scope, &QComboBox::currentIndexChanged, this, updateDates);
    updateDates();
    layout->addWidget(time);

    auto* who = new QHBoxLayout;
    auto* userBox = new QGroupBox(QStringLiteral("操作员"), this);
    m_users = checkList(userBox);
    (new QVBoxLayout(userBox))->addWidget(m_users);
    // User keys are taken as ints, and a user starts checked when its key is in filter.userIds.
    for (const PrintListItemStruct& u : users)
        addChecked(m_users, u.name, u.key.toInt(), filter.userIds.contains(u.key.toInt()));
    auto* hostBox = new QGroupBox(QStringLiteral("站点名称"), this);
    m_hosts = checkList(hostBox);
    (new QVBoxLayout(hostBox))->addWidget(m_hosts);
    // Hosts use their name as both shown text and key.
    for (const QString& h : hosts)
        addChecked(m_hosts, h, h, filter.hosts.contains(h));
    who->addWidget(userBox);
    who->addWidget(hostBox);
    layout->addLayout(who);

    m_voided = new QCheckBox(QStringLiteral("显示已作废的票据"), this);
    m_voided->setChecked(filter.includeVoided);
    layout->addWidget(m_voided);

    auto* condBox = new QGroupBox(QStringLiteral("部件条件"), this);
    auto* condLayout = new QVBoxLayout(condBox);
    m_conditions = new QTableWidget(0, 4, condBox);
    m_conditions->setHorizontalHeaderLabels(
        {QStringLiteral("部件"), QStringLiteral("比较"), QStringLiteral("值"), QStringLiteral("至")});
    m_conditions->horizontalHeader()->setStretchLastSection(true);
    m_conditions->verticalHeader()->hide();
    condLayout->addWidget(m_conditions);
    auto* condButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("添加"), condBox);
    auto* remove = new QPushButton(QStringLiteral("删除"), condBox);
    condButtons->addWidget(add);
    condButtons->addWidget(remove);
    condButtons->addStretch();
    condLayout->addLayout(condButtons);
    // A new row starts on the first part with Equal and empty values. With no parts the button
    // does nothing, since the row would have no part to pick.
    connect(add, &QPushButton::clicked, this, [this] {
        if (!m_parts.isEmpty())
            AddCondition(Label(m_parts.first()), PrintConditionOp::Equal, QString());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_conditions->currentRow() >= 0)
            m_conditions->removeRow(m_conditions->currentRow());
    });
    layout->addWidget(condBox);
    // Stored conditions are turned into the same "sub-table/part" label that Label builds, so the
    // part combo and PartOf can match them.
    for (const PrintConditionStruct& c : filter.conditions)
        AddCondition(c.subTableName.isEmpty() ? c.partName : c.subTableName + '/' + c.partName, c.op,
                     c.value1, c.value2);

    auto* sortRow = new QFormLayout;
    m_sort = new QComboBox(this);
    // Empty item data stands for no sort, and accept copies the current item's data into sortKey.
    m_sort->addItem(QStringLiteral("（不排序）"), QString());
    for (const auto& s : kBuiltInSorts)
        m_sort->addItem(s.first, s.second);
    // A part's sort key is its label, e.g. "lines/amount" for column amount of sub-table lines.
    for (const PrintQueryPartStruct& p : m_parts)
        m_sort->addItem(Label(p), Label(p));
    // findData gives -1 for a key that is not listed, and qMax turns that into 0, so an unknown
    // key falls back to no sort.
    m_sort->setCurrentIndex(qMax(0, m_sort->findData(filter.sortKey)));
    m_descending = new QCheckBox(QStringLiteral("降序"), this);
    m_descending->setChecked(filter.sortDescending);
    auto* sortLine = new QHBoxLayout;
    sortLine->addWidget(m_sort, 1);
    sortLine->addWidget(m_descending);
    sortRow->addRow(QStringLiteral("排序"), sortLine);
    layout->addLayout(sortRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgNoteQueryFilter::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 560);
}

// A main-table part is just its name, and a sub-table column is "sub-table/part". This label is
// the only link between combo text and m_parts.
QString CDlgNoteQueryFilter::Label(const PrintQueryPartStruct& p) const {
    return p.subTableName.isEmpty() ? p.partName : p.subTableName + '/' + p.partName;
}

// Linear search in which the first part with an equal label wins. It returns null when nothing
// matches. The pointer points into m_parts and stays valid while m_parts is unchanged.
const PrintQueryPartStruct* CDlgNoteQueryFilter::PartOf(const QString& label) const {
    for (const PrintQueryPartStruct& p : m_parts) {
        if (Label(p) == label)
            return &p;
    }
    return nullptr;
}

// Requires cells 0 and 1 of the row to hold the combos that AddCondition sets. An unknown part
// (null) gets text operators. The current operator is kept when the new list has it, and otherwise
// the first one is used; e.g. switching from a numeric part set to Between to a text part lands on
// Equal.
void CDlgNoteQueryFilter::FillOps(int row) {
    auto* part = qobject_cast<QComboBox*>(m_conditions->cellWidget(row, 0));
    auto* op = qobject_cast<QComboBox*>(m_conditions->cellWidget(row, 1));
    const PrintQueryPartStruct* p = PartOf(part->currentText());
    const auto& ops = p && p->dataType != 0 ? kRangeOps : kTextOps;
    const QVariant keep = op->currentData();
    op->clear();
    for (const auto& o : ops)
        op->addItem(o.first, int(o.second));
    op->setCurrentIndex(qMax(0, op->findData(keep)));
}

// The cell widgets must be set before FillOps, which reads them. The requested op is applied
// afterwards, and if the part's list lacks it the first operator stays.
void CDlgNoteQueryFilter::AddCondition(const QString& part, PrintConditionOp op, const QString& value1,
                                       const QString& value2) {
    const int row = m_conditions->rowCount();
    m_conditions->insertRow(row);
    auto* partBox = new QComboBox(m_conditions);
    for (const PrintQueryPartStruct& p : m_parts)
        partBox->addItem(Label(p));
    partBox->setCurrentText(part);
    auto* opBox = new QComboBox(m_conditions);
    m_conditions->setCellWidget(row, 0, partBox);
    m_conditions->setCellWidget(row, 1, opBox);
    m_conditions->setCellWidget(row, 2, new QLineEdit(value1, m_conditions));
    m_conditions->setCellWidget(row, 3, new QLineEdit(value2, m_conditions));
    FillOps(row);
    opBox->setCurrentIndex(qMax(0, opBox->findData(int(op))));
    // The lambda looks the row up by its combo on each change, because removing rows shifts
    // indices and a captured row number would go stale.
    connect(partBox, &QComboBox::currentIndexChanged, this, [this, partBox] {
        for (int r = 0; r < m_conditions->rowCount(); ++r) {
            if (m_conditions->cellWidget(r, 0) == partBox)
                FillOps(r);
        }
    });
}

// Works on a copy; each failed check shows a message and returns before m_filter changes, leaving
// the dialog open.
void CDlgNoteQueryFilter::accept() {
    PrintQueryFilterStruct f = m_filter;
    f.scope = PrintTimeScope(m_scope->currentIndex());
    // From is kept for every scope except None, and To only for Range. For Range, a To date
    // earlier than From stops accept.
    f.from = f.scope == PrintTimeScope::None ? QDate() : m_from->date();
    f.to = f.scope == PrintTimeScope::Range ? m_to->date() : QDate();
    if (f.scope == PrintTimeScope::Range && f.to < f.from) {
        Prompt().Message(QStringLiteral("结束日期不能早于开始日期。"));
        return;
    }
    // The user and host lists are rebuilt from checked items only, so nothing checked gives an
    // empty list.
    f.userIds.clear();
    for (int i = 0; i < m_users->count(); ++i) {
        if (m_users->item(i)->checkState() == Qt::Checked)
            f.userIds << m_users->item(i)->data(Qt::UserRole).toInt();
    }
    f.hosts.clear();
    for (int i = 0; i < m_hosts->count(); ++i) {
        if (m_hosts->item(i)->checkState() == Qt::Checked)
            f.hosts << m_hosts->item(i)->data(Qt::UserRole).toString();
    }
    f.includeVoided = m_voided->isChecked();
    f.conditions.clear();
    for (int r = 0; r < m_conditions->rowCount(); ++r) {
        const QString label = qobject_cast<QComboBox*>(m_conditions->cellWidget(r, 0))->currentText();
        const PrintQueryPartStruct* p = PartOf(label);
        // A row whose label matches no part is dropped without a message.
        if (!p)
            continue;
        PrintConditionStruct c;
        c.partName = p->partName;
        c.subTableName = p->subTableName;
        c.op =
            PrintConditionOp(qobject_cast<QComboBox*>(m_conditions->cellWidget(r, 1))->currentData().toInt());
        c.value1 = qobject_cast<QLineEdit*>(m_conditions->cellWidget(r, 2))->text().trimmed();
        c.value2 = qobject_cast<QLineEdit*>(m_conditions->cellWidget(r, 3))->text().trimmed();
        if (p->dataType != 0) {
            const bool needsTo = c.op == PrintConditionOp::Between;
            bool ok1 = true, ok2 = true;
            if (p->dataType == 2) {
                ok1 = QDate::fromString(c.value1, QStringLiteral("yyyy-MM-dd")).isValid();
                ok2 = !needsTo || QDate::fromString(c.value2, QStringLiteral("yyyy-MM-dd")).isValid();
            } else {
                c.value1.toDouble(&ok1);
                if (needsTo)
                    c.value2.toDouble(&ok2);
            }
            // The first row that fails stops accept with a message naming its label.
            if (!ok1 || !ok2) {
                Prompt().Message(p->dataType == 2
                                     ? QStringLiteral("“%1”的日期格式错误，应为“年-月-日”。").arg(label)
                                     : QStringLiteral("“%1”的值必须是数字。").arg(label));
                return;
            }
        }
        f.conditions << c;
    }
    f.sortKey = m_sort->currentData().toString();
    f.sortDescending = m_descending->isChecked();
    m_filter = f;
    QDialog::accept();
}

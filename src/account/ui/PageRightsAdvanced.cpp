/*
 * Shows the rows for single resources in a table and edits them: add a function with a typed
 * resource, remove the current row, switch a row between allowed and denied, or change a limit's
 * amount in place. The function box lists only functions that take a resource. Each item in the
 * box carries {module id, function id, resource type, function key}. The function cell of each
 * table row carries {module id, function id, row type, is-limit}, which Rows reads back per
 * module. The amount field and the amount column take effect only for the note limit function.
 */
#include "account/ui/PageRightsAdvanced.h"

#include "account/ModuleInfo.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Column { Function, ResType, Resource, Allow, Amount };
const QString kLimitKey = QStringLiteral("NOTELIMIT");
// Indexed by resource type 0 to 4; other types are shown as their number.
const char* const kResTypes[] = {"无", "账户", "票据", "基础资料", "票据账户"};
} // namespace

CPageRightsAdvanced::CPageRightsAdvanced(const QList<ACLStruct>& rows, QWidget* parent)
    : QWidget(parent), m_table(new QTableWidget), m_function(new QComboBox), m_resource(new QLineEdit),
      m_amount(new QLineEdit) {
    CModuleInfo modules;
    for (const ModuleStruct& m : modules.ListModules()) {
        for (const FunctionStruct& f : modules.ListFunctions(m.id)) {
            // Functions with resource type 0 or less are left out, since they have no single
            // resources.
            if (f.resType > 0)
                m_function->addItem(m.moduleName + " - " + f.subModuleName,
                                    QList<QVariant>{f.moduleId, f.subModuleId, f.resType, f.subModuleKey});
        }
    }
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({"功能", "资源类型", "资源", "允许/禁止", "限额"});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(Function, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const ACLStruct& row : rows)
        AddRow(row);
    m_resource->setPlaceholderText("资源");
    m_amount->setPlaceholderText("限额");
    m_amount->setToolTip("票据限额的金额，-1表示不限额");
    auto* add = new QPushButton("添加");
    auto* remove = new QPushButton("删除");
    connect(add, &QPushButton::clicked, this, &CPageRightsAdvanced::AddTyped);
    // Removal works on the current row; with none, currentRow is -1 and nothing is removed.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0)
            m_table->removeRow(m_table->currentRow());
    });
    // The amount field serves only the limit function.
    auto syncAmount = [this] {
        m_amount->setEnabled(m_function->currentData().toList().value(3).toString() == kLimitKey);
    };
    connect(m_function, &QComboBox::currentIndexChanged, this, syncAmount);
    // Calling it once makes the amount field match the function selected first.
    syncAmount();
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_function, 1);
    tools->addWidget(m_resource);
    tools->addWidget(m_amount);
    tools->addWidget(add);
    tools->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_table);
}

void CPageRightsAdvanced::AddTyped() {
    const QList<QVariant> f = m_function->currentData().toList();
    // An empty box gives an empty list, so nothing is added.
    if (f.size() != 4)
        return;
    if (m_resource->text().trimmed().isEmpty()) {
        Prompt().Message("请输入资源。");
        return;
    }
    ACLStruct row;
    row.moduleId = f[0].toInt();
    row.subModuleId = f[1].toInt();
    // The resource is trimmed both for the emptiness check and for the stored text, so "  12 " is
    // stored as "12".
    row.resource = m_resource->text().trimmed();
    // Anything but the limit function is added as allowed; the row's allow box can switch it
    // afterwards.
    row.accCtrl = 1;
    QString error;
    // For the limit, ParseLimit turns the amount text into accCtrl; a refused amount leaves the
    // fields as typed.
    if (f[3].toString() == kLimitKey && !CACLInfo::ParseLimit(m_amount->text(), row.accCtrl, error)) {
        Prompt().Message(error);
        return;
    }
    AddRow(row);
    // The fields are cleared only after a successful add, ready for the next resource.
    m_resource->clear();
    m_amount->clear();
}

void CPageRightsAdvanced::AddRow(const ACLStruct& row) {
    CModuleInfo modules;
    QString name;
    QString key;
    int resType = 0;
    // The name, key and resource type come from the function with the same id in the row's module;
    // if none matches, the name is empty and the type shows as "无".
    for (const FunctionStruct& f : modules.ListFunctions(row.moduleId)) {
        if (f.subModuleId == row.subModuleId) {
            name = f.subModuleName;
            key = f.subModuleKey;
            resType = f.resType;
        }
    }
    const bool isLimit = key == kLimitKey;
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    auto* function = new QTableWidgetItem(name);
    function->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // This list is what Rows reads back: index 2 is the row's own type, not the resource type, and
    // index 3 marks the limit.
    function->setData(Qt::UserRole, QList<QVariant>{row.moduleId, row.subModuleId, row.type, isLimit});
    m_table->setItem(r, Function, function);
    auto* type =
        new QTableWidgetItem(resType >= 0 && resType < 5 ? kResTypes[resType] : QString::number(resType));
    type->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_table->setItem(r, ResType, type);
    auto* resource = new QTableWidgetItem(row.resource);
    resource->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_table->setItem(r, Resource, resource);
    // The allow box lives in a cell widget, and Rows reads its index: 0 allowed, 1 denied.
    auto* allow = new QComboBox;
    allow->addItems({"允许", "禁止"});
    allow->setCurrentIndex(row.accCtrl != 0 ? 0 : 1);
    m_table->setCellWidget(r, Allow, allow);
    // A limit's amount is edited in place; a denied limit keeps the amount shown for when it is allowed again.
    auto* amount = new QTableWidgetItem;
    if (isLimit) {
        // accCtrl 1500 is shown as "1500.00"; a row with accCtrl 0 shows "-1".
        amount->setText(row.accCtrl != 0 ? QString::number(row.accCtrl, 'f', 2) : QStringLiteral("-1"));
        amount->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    } else {
        amount->setFlags(Qt::NoItemFlags);
    }
    m_table->setItem(r, Amount, amount);
}

bool CPageRightsAdvanced::Rows(int moduleId, QList<ACLStruct>& out, QString& error) const {
    out.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QList<QVariant> key = m_table->item(r, Function)->data(Qt::UserRole).toList();
        // Rows of other modules are skipped, so each module page is handed only its own rows.
        if (key.value(0).toInt() != moduleId)
            continue;
        ACLStruct a;
        a.moduleId = moduleId;
        a.subModuleId = key.value(1).toInt();
        a.type = key.value(2).toInt();
        a.resource = m_table->item(r, Resource)->text();
        const bool allowed = static_cast<QComboBox*>(m_table->cellWidget(r, Allow))->currentIndex() == 0;
        // A denied row stores 0 whatever its amount cell says.
        a.accCtrl = allowed ? 1 : 0;
        // Only an allowed limit row has its amount parsed, so a denied limit with text that is not
        // an amount still saves.
        if (allowed && key.value(3).toBool() && !CACLInfo::ParseLimit(m_table->item(r, Amount)->text(), a.accCtrl, error))
            return false;
        out << a;
    }
    return true;
}

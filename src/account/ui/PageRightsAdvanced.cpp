#include "account/ui/PageRightsAdvanced.h"

#include "account/ModuleInfo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Column { Function, ResType, Resource, Allow };
const char* const kResTypes[] = {"无", "账户", "票据", "基础资料", "票据账户"};
} // namespace

CPageRightsAdvanced::CPageRightsAdvanced(const QList<ACLStruct>& rows, QWidget* parent)
    : QWidget(parent), m_table(new QTableWidget), m_function(new QComboBox), m_resource(new QLineEdit) {
    CModuleInfo modules;
    for (const ModuleStruct& m : modules.ListModules()) {
        for (const FunctionStruct& f : modules.ListFunctions(m.id)) {
            if (f.resType > 0)
                m_function->addItem(m.moduleName + " - " + f.subModuleName,
                                    QList<QVariant>{f.moduleId, f.subModuleId, f.resType});
        }
    }
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({"功能", "资源类型", "资源", "允许/禁止"});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(Function, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const ACLStruct& row : rows)
        AddRow(row);
    m_resource->setPlaceholderText("资源");
    auto* add = new QPushButton("添加");
    auto* remove = new QPushButton("删除");
    connect(add, &QPushButton::clicked, this, [this] {
        const QList<QVariant> f = m_function->currentData().toList();
        if (f.size() != 3 || m_resource->text().trimmed().isEmpty())
            return;
        ACLStruct row;
        row.moduleId = f[0].toInt();
        row.subModuleId = f[1].toInt();
        row.resource = m_resource->text().trimmed();
        row.accCtrl = 1;
        AddRow(row);
        m_resource->clear();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0)
            m_table->removeRow(m_table->currentRow());
    });
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_function, 1);
    tools->addWidget(m_resource);
    tools->addWidget(add);
    tools->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_table);
}

void CPageRightsAdvanced::AddRow(const ACLStruct& row) {
    CModuleInfo modules;
    QString name;
    int resType = 0;
    for (const FunctionStruct& f : modules.ListFunctions(row.moduleId)) {
        if (f.subModuleId == row.subModuleId) {
            name = f.subModuleName;
            resType = f.resType;
        }
    }
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    auto* function = new QTableWidgetItem(name);
    function->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    function->setData(Qt::UserRole, QList<QVariant>{row.moduleId, row.subModuleId, row.type});
    m_table->setItem(r, Function, function);
    auto* type =
        new QTableWidgetItem(resType >= 0 && resType < 5 ? kResTypes[resType] : QString::number(resType));
    type->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_table->setItem(r, ResType, type);
    auto* resource = new QTableWidgetItem(row.resource);
    resource->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    resource->setData(Qt::UserRole, row.accCtrl);
    m_table->setItem(r, Resource, resource);
    auto* allow = new QComboBox;
    allow->addItems({"允许", "禁止"});
    allow->setCurrentIndex(row.accCtrl != 0 ? 0 : 1);
    m_table->setCellWidget(r, Allow, allow);
}

QList<ACLStruct> CPageRightsAdvanced::Rows(int moduleId) const {
    QList<ACLStruct> out;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QList<QVariant> key = m_table->item(r, Function)->data(Qt::UserRole).toList();
        if (key.value(0).toInt() != moduleId)
            continue;
        ACLStruct a;
        a.moduleId = moduleId;
        a.subModuleId = key.value(1).toInt();
        a.type = key.value(2).toInt();
        a.resource = m_table->item(r, Resource)->text();
        const bool allowed = static_cast<QComboBox*>(m_table->cellWidget(r, Allow))->currentIndex() == 0;
        const double stored = m_table->item(r, Resource)->data(Qt::UserRole).toDouble();
        // A note limit keeps its amount while allowed.
        a.accCtrl = allowed ? (stored != 0 ? stored : 1) : 0;
        out << a;
    }
    return out;
}

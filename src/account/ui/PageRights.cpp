/*
 * Shows one module's rights as a table with one row per function: its name, an "allowed" check
 * and, for the note limit function only, an editable amount. The constructor merges the user's
 * stored rows into this table. It keeps the rows for single resources aside, and SingleRows hands
 * them to the advanced page. Rows rebuilds the stored rows from the table. The name cell carries
 * the function id and its general resource for that purpose, and the limit cell's flags mark the
 * limit row.
 */
#include "account/ui/PageRights.h"

#include "account/ModuleInfo.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Column { Name, Allowed, Limit };

// A function without resources keeps its row with an empty resource; the others with "-1" (all).
QString generalResource(int resType) {
    // resType 0 gives an empty resource; any other type, even a negative one, gives "-1".
    return resType == 0 ? QString() : QStringLiteral("-1");
}
} // namespace

CPageRights::CPageRights(int userId, const QString& moduleKey, QWidget* parent)
    : QWidget(parent), m_moduleKey(moduleKey), m_table(new QTableWidget) {
    CModuleInfo modules;
    m_moduleId = modules.ModuleID(moduleKey);
    const QList<FunctionStruct> functions = modules.ListFunctions(m_moduleId);
    // The rows of both loads (third argument 0 and 1) are searched together for each function.
    QList<ACLStruct> rows = CACLInfo().LoadRights(userId, m_moduleId, 0);
    rows += CACLInfo().LoadRights(userId, m_moduleId, 1);

    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({"功能", "允许", "限额"});
    m_table->setRowCount(functions.size());
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    for (int r = 0; r < functions.size(); ++r) {
        const FunctionStruct& f = functions[r];
        const QString general = generalResource(f.resType);
        const ACLStruct* row = nullptr;
        // The loop does not stop at a match, so the last matching row in the list decides the
        // function's state.
        for (const ACLStruct& a : rows) {
            // A function without resources may hold the all-resources row an upgrade granted; it is read as
            // the function's own row and saved back as one.
            const bool upgraded = general.isEmpty() && a.resource == QLatin1String("-1");
            if (a.subModuleId == f.subModuleId && (a.resource == general || upgraded))
                row = &a;
        }
        auto* name = new QTableWidgetItem(f.subModuleName);
        name->setFlags(Qt::ItemIsEnabled);
        name->setData(Qt::UserRole, f.subModuleId);
        // The general resource is stored in the name cell so Rows can write it back without
        // recomputing it.
        name->setData(Qt::UserRole + 1, general);
        auto* allowed = new QTableWidgetItem;
        allowed->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        allowed->setCheckState(row && row->accCtrl != 0 ? Qt::Checked : Qt::Unchecked);
        auto* limit = new QTableWidgetItem;
        if (f.subModuleKey == "NOTELIMIT") {
            // An amount of 500 is shown as "500.00"; with no stored row the limit starts at "-1".
            limit->setText(row ? QString::number(row->accCtrl, 'f', 2) : QStringLiteral("-1"));
            // The limit row's check is fixed on and cannot be changed; only its amount can be
            // edited.
            allowed->setFlags(Qt::ItemIsEnabled);
            allowed->setCheckState(Qt::Checked);
        } else {
            // No flags marks a row that has no limit; Rows tells the limit row apart by this.
            limit->setFlags(Qt::NoItemFlags);
        }
        m_table->setItem(r, Name, name);
        m_table->setItem(r, Allowed, allowed);
        m_table->setItem(r, Limit, limit);
    }
    for (const ACLStruct& a : rows) {
        // Only rows with a specific resource count as single rows; empty and "-1" rows belong to
        // the table above.
        if (!a.resource.isEmpty() && a.resource != QLatin1String("-1"))
            m_single << a;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

bool CPageRights::Rows(const QList<ACLStruct>& single, QList<ACLStruct>& out, QString& error) const {
    out.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* limit = m_table->item(r, Limit);
        // The limit row is the only row whose amount cell has flags.
        const bool isLimit = limit->flags() != Qt::NoItemFlags;
        const bool allowed = m_table->item(r, Allowed)->checkState() == Qt::Checked;
        // An unchecked function produces no row at all, so it is stored as having no right.
        if (!isLimit && !allowed)
            continue;
        ACLStruct a;
        a.moduleId = m_moduleId;
        a.subModuleId = m_table->item(r, Name)->data(Qt::UserRole).toInt();
        a.resource = m_table->item(r, Name)->data(Qt::UserRole + 1).toString();
        // An allowed function stores accCtrl 1; for the limit row ParseLimit replaces it with the
        // amount typed.
        a.accCtrl = 1;
        if (isLimit && !CACLInfo::ParseLimit(limit->text(), a.accCtrl, error))
            return false;
        a.type = 0;
        out << a;
    }
    // Single-resource rows are appended unchanged after the table's rows.
    out += single;
    return true;
}

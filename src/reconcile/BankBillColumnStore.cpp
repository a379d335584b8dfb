/*
 * Keeps the statement list's columns in the report-rule store under report type 2 for one account
 * and user. Load first warns if any stored rule names a key that no default column has. It then
 * lets the rule store build the columns.
 */
#include "reconcile/BankBillColumnStore.h"

#include "platform/Prompt.h"

#include <algorithm>

CBankBillColumnStore::CBankBillColumnStore(CAdoConnection* connection, int acctId, int userId)
    : m_rules(connection, kReportType, acctId, userId) {}

ListColumns CBankBillColumnStore::Load(const ListColumns& defaults) {
    for (const AcctReportRuleStruct& rule : m_rules.Read()) {
        const bool known = std::any_of(defaults.begin(), defaults.end(),
                                       [&rule](const ListColumnStruct& c) { return c.key == rule.keyName; });
        if (!known) {
            Prompt().Message(QStringLiteral("没有与关键字对应的列(20071229125606)"),
                             IPrompt::DefaultCaption(), PromptIcon::Warning);
            // A single warning covers all unknown keys; the rest are not examined.
            break;
        }
    }
    return m_rules.Load(defaults);
}

bool CBankBillColumnStore::Save(const ListColumns& columns) {
    return m_rules.Save(columns);
}

bool CBankBillColumnStore::Reset() {
    return m_rules.Reset();
}

/*
 * Implements the unit archive over CN_Unit for one kind. The kind given at construction narrows
 * the category and record filters the base archive uses, sets the flag of new categories and sets
 * the Type of units added by name. For cancelling a category it supplies a statement that deletes
 * the further bank accounts of the category's live units. The other methods are plain queries:
 * finding units by column values, reading and replacing a unit's further accounts in one batch,
 * finding the owner of an account, and reading the province and city lists.
 */
#include "basedata/BaseUnit.h"

#include "basedata/BaseDdl.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

CBaseUnit::CBaseUnit(int kind, CAdoConnection* connection)
    : CBaseArchive(BaseClassID::Unit, QStringLiteral("CN_Unit"), QStringLiteral("UnitName"), connection),
      m_kind(kind) {}

// Neither box ticked gives 3: a unit of no kind, listed only among all units.
int CBaseUnit::TypeOf(bool receive, bool pay) {
    if (receive && pay)
        return 2;
    if (receive)
        return 0;
    if (pay)
        return 1;
    return 3;
}

int CBaseUnit::AddNamed(int levelId, const QString& name, const QString& mCode) {
    // Kinds 0 and 1 give their own Type. Any other kind, the all-units view, gives 2, a unit of
    // both kinds. Only UnitName is marked as a key value.
    const int type = m_kind == 0 || m_kind == 1 ? m_kind : 2;
    return AddItem(levelId, {BaseValueStruct::Text("UnitName", name, true),
                             BaseValueStruct::Text("MCode", mCode), BaseValueStruct::Int("Type", type)});
}

// A category made among all units (or by an import) holds both kinds and is listed under each.
QString CBaseUnit::LevelFilter() const {
    // A kind-0 view hides categories of flag 1 and a kind-1 view hides flag 0. The all-units view
    // uses "1=1" so the text can still be joined with AND.
    if (m_kind == 0)
        return QStringLiteral("(Flag=0 OR Flag=2)");
    if (m_kind == 1)
        return QStringLiteral("(Flag=1 OR Flag=2)");
    return QStringLiteral("1=1");
}

QString CBaseUnit::ItemFilter() const {
    // The same rule applies to a unit's Type. A Type 3 unit (neither box ticked) matches neither
    // kind filter, only the "1=1" of all units.
    if (m_kind == 0)
        return QStringLiteral("(Type=0 OR Type=2)");
    if (m_kind == 1)
        return QStringLiteral("(Type=1 OR Type=2)");
    return QStringLiteral("1=1");
}

int CBaseUnit::NewLevelFlag() const {
    // The two kind views make categories of their own flag. The all-units view makes flag 2, so
    // both kind views list them.
    return m_kind == 0 || m_kind == 1 ? m_kind : kBothKindsFlag;
}

QList<SqlStatement> CBaseUnit::BeforeCancelLevel(int levelId) const {
    // Only accounts of units still live (IsCancel = 0) in the category are deleted. CN_Unit itself
    // is not touched by this statement.
    return {
        SqlStatement("DELETE FROM CN_UnitAcctChild WHERE UnitID IN (SELECT ID FROM CN_Unit WHERE LevelID = ? "
                     "AND IsCancel = 0)",
                     {levelId})};
}

QList<BaseItemStruct> CBaseUnit::ListItemsOfAccount(int levelId, int acctId) {
    // The kind filter is spliced in as text. The level and account IDs are passed as parameters,
    // in the order of their placeholders.
    return ReadItems(
        QStringLiteral("LevelID = ? AND IsCancel = 0 AND %1 AND ID IN (SELECT DISTINCT UnitID FROM "
                       "CN_AcctBook WHERE AcctID = ?)")
            .arg(ItemFilter()),
        {levelId, acctId});
}

QList<int> CBaseUnit::FindUnits(int levelId, const QList<std::pair<QString, QString>>& columns, int type) {
    QList<int> out;
    // Each column name goes through CBaseDdl::Name. An empty result returns the empty list at
    // once, so one unknown column finds nothing instead of being ignored.
    const CBaseDdl ddl(*m_connection);
    QStringList where = {QStringLiteral("IsCancel = 0")};
    QVariantList params;
    if (levelId >= 0) {
        where << QStringLiteral("LevelID = ?");
        params << levelId;
    }
    for (const auto& [column, value] : columns) {
        const QString c = ddl.Name(column);
        if (c.isEmpty())
            return out;
        where << c + QStringLiteral(" = ?");
        params << value;
    }
    // Type -1, the default, adds no condition. Type 2 finds only units of both kinds, not the
    // units of kind 0 or 1 alone.
    if (type >= 0) {
        where << QStringLiteral("Type = ?");
        params << type;
    }
    CAdoRecordSet rs(m_connection);
    if (!rs.Open(QStringLiteral("SELECT ID FROM CN_Unit WHERE %1 ORDER BY ID")
                     .arg(where.join(QStringLiteral(" AND "))),
                 params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue(0, id);
        out << id;
    }
    return out;
}

QList<UnitAcctStruct> CBaseUnit::ListAccounts(int unitId) {
    QList<UnitAcctStruct> out;
    CAdoRecordSet rs(m_connection);
    if (!rs.Open("SELECT * FROM CN_UnitAcctChild WHERE UnitID = ? ORDER BY ID ASC", {unitId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        UnitAcctStruct a;
        rs.GetValue("ID", a.id);
        rs.GetValue("UnitID", a.unitId);
        rs.GetValue("BankName", a.bankName);
        rs.GetValue("Account", a.account);
        out << a;
    }
    return out;
}

bool CBaseUnit::SaveAccounts(int unitId, const QList<UnitAcctStruct>& accounts) {
    QList<SqlStatement> batch;
    // The delete comes first in the batch, so an empty list removes all of the unit's accounts.
    // Rows with a blank account are dropped, and the account is stored trimmed while the bank name
    // is stored as given.
    batch << SqlStatement("DELETE FROM CN_UnitAcctChild WHERE UnitID = ?", {unitId});
    for (const UnitAcctStruct& a : accounts) {
        if (a.account.trimmed().isEmpty())
            continue;
        batch << SqlStatement("INSERT INTO CN_UnitAcctChild (UnitID, BankName, Account) VALUES (?,?,?)",
                              {unitId, a.bankName, a.account.trimmed()});
    }
    return m_connection->ExecuteBatch(batch);
}

int CBaseUnit::FindUnitByAccount(const QString& account) {
    // The rows are ordered by account row ID. When several live units hold the same account, the
    // one with the lowest CN_UnitAcctChild ID is returned.
    return m_connection->QueryLong(
        "SELECT UnitID FROM CN_UnitAcctChild WHERE Account = ? AND UnitID IN (SELECT ID FROM CN_Unit "
        "WHERE IsCancel = 0) ORDER BY ID",
        {account});
}

QStringList CBaseUnit::ListProvinces() {
    QStringList out;
    CAdoRecordSet rs(m_connection);
    if (!rs.Open("SELECT ProviceName FROM CN_Provice ORDER BY ProviceID ASC"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        rs.GetValue(0, name);
        out << name;
    }
    return out;
}

QStringList CBaseUnit::ListCities(const QString& province) {
    QStringList out;
    CAdoRecordSet rs(m_connection);
    // Cities are matched on the province's name text, not on an ID.
    if (!rs.Open("SELECT CityName FROM CN_City WHERE ProviceName = ? ORDER BY CityID ASC", {province}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        rs.GetValue(0, name);
        out << name;
    }
    return out;
}

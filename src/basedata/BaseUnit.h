#pragma once

#include "basedata/BaseArchive.h"

#include <QStringList>

// A further bank account of a unit (CN_UnitAcctChild).
struct UnitAcctStruct {
    int id = 0;
    int unitId = 0;
    QString bankName;
    QString account;
};

// The counterparty units (class 6, CN_Unit) of one kind: 0 and 1 are the two kinds, any other value all
// units. Type 2 marks a unit of both kinds; the editor's two check boxes give the four states.
class CBaseUnit : public CBaseArchive {
public:
    explicit CBaseUnit(int kind = -1, CAdoConnection* connection = nullptr);
    int Kind() const { return m_kind; }

    // Flag of a category that holds units of both kinds (made among all units or by an import).
    static constexpr int kBothKindsFlag = 2;
    // Type of a unit of both kinds, the editor's default.
    static constexpr int kBothKindsType = 2;

    // Unit Type from the editor's check boxes ("收款单位", "付款单位") and back.
    static int TypeOf(bool receive, bool pay);
    static bool IsReceive(int type) { return type == 0 || type == 2; }
    static bool IsPay(int type) { return type == 1 || type == 2; }

    // A unit added by name belongs to the kind of this object (both kinds when it shows all).
    int AddNamed(int levelId, const QString& name, const QString& mCode = QString()) override;

    // Records of a category used in one cash or bank account of the journal.
    QList<BaseItemStruct> ListItemsOfAccount(int levelId, int acctId);

    // Units whose text columns equal the given values (column -> value) and, when TYPE >= 0, of that Type;
    // in one category, or in all with LEVELID < 0. An invalid column name finds nothing.
    QList<int> FindUnits(int levelId, const QList<std::pair<QString, QString>>& columns, int type = -1);

    QList<UnitAcctStruct> ListAccounts(int unitId);
    // Replaces the unit's further accounts (one batch).
    bool SaveAccounts(int unitId, const QList<UnitAcctStruct>& accounts);
    // The unit that owns ACCOUNT among the further accounts; 0 when none.
    int FindUnitByAccount(const QString& account);

    // Address lists of the editor.
    QStringList ListProvinces();
    QStringList ListCities(const QString& province);

protected:
    QString LevelFilter() const override;
    QString ItemFilter() const override;
    int NewLevelFlag() const override;
    QList<SqlStatement> BeforeCancelLevel(int levelId) const override;

private:
    int m_kind;
};

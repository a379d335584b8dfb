#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/DlgBaseEdit.h"

#include <QMap>

class CBaseUnit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

// The unit editor: the unit's columns, the address lists, the two kind check boxes, the user-added columns
// and the further bank accounts. UNITID > 0 edits that unit, else a new one goes into LEVELID.
class CDlgBaseUnit : public CDlgBaseEdit {
    Q_OBJECT
public:
    CDlgBaseUnit(CBaseUnit& units, int levelId, int unitId, QWidget* parent = nullptr);

    QLineEdit* Edit(const QString& column) const { return m_edits.value(column.toLower()); }
    QCheckBox* ReceiveBox() const { return m_receive; }
    QCheckBox* PayBox() const { return m_pay; }
    QComboBox* ProvinceBox() const { return m_province; }
    QComboBox* CityBox() const { return m_city; }
    QTableWidget* AccountTable() const { return m_accounts; }
    void AddAccountRow(const QString& bank = QString(), const QString& account = QString());

protected:
    bool Save() override;

private:
    void Build(const QList<BaseFieldStruct>& fields);
    void Load(int unitId);
    void FillCities(const QString& province);
    QList<BaseValueStruct> Values() const;

    CBaseUnit& m_units;
    int m_levelId;
    int m_unitId;
    QList<BaseFieldStruct> m_userFields;
    QMap<QString, QLineEdit*> m_edits; // by lower-case column
    QComboBox* m_province = nullptr;
    QComboBox* m_city = nullptr;
    QCheckBox* m_receive = nullptr;
    QCheckBox* m_pay = nullptr;
    QTableWidget* m_accounts = nullptr;
};

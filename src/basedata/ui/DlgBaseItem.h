#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/DlgBaseEdit.h"

#include <QList>
#include <functional>

class CBaseArchive;
class QLineEdit;

// The editor of a record of any archive whose columns are plain values: one box per field row. New records
// go into LEVELID; ITEMID > 0 edits that record.
class CDlgBaseItem : public CDlgBaseEdit {
    Q_OBJECT
public:
    // Stores the values: the record's ID, kBaseDuplicate or kBaseFailed.
    using Saver = std::function<int(const QList<BaseValueStruct>&)>;

    CDlgBaseItem(CBaseArchive& archive, const QList<BaseFieldStruct>& fields, int levelId, int itemId,
                 QWidget* parent = nullptr);
    void SetSaver(Saver saver) { m_saver = std::move(saver); }
    QLineEdit* Edit(const QString& fieldName) const;
    QList<BaseValueStruct> Values() const;

protected:
    bool Save() override;

private:
    CBaseArchive& m_archive;
    QList<BaseFieldStruct> m_fields;
    QList<QLineEdit*> m_edits;
    int m_levelId;
    int m_itemId;
    Saver m_saver;
};

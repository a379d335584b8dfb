#pragma once

#include <QDialog>

class CAdoConnection;
class QComboBox;
class QLineEdit;
class QSpinBox;

// "创建常用方式" / "修改常用方式": one frequently used entry of the current user.
class CComPropModify : public QDialog {
    Q_OBJECT
public:
    // ENTRYID 0 creates an entry for NOTEID; otherwise the entry is modified.
    CComPropModify(CAdoConnection& connection, int userId, const QString& noteId, int entryId,
                   QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* ShortNameEdit() const { return m_shortName; }
    QSpinBox* PositionEdit() const { return m_position; }

private:
    CAdoConnection& m_conn;
    int m_userId;
    QString m_noteId;
    int m_entryId;
    QLineEdit* m_shortName;
    QComboBox* m_style;
    QComboBox* m_logo;
    QSpinBox* m_position;
};

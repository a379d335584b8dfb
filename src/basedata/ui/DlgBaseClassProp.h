#pragma once

#include <QDialog>

class CAdoConnection;
class QCheckBox;

// The picker behaviour of an archive class: search by mnemonic code, automatic saving of new values and
// whether to ask first. Stored on OK.
class CDlgBaseClassProp : public QDialog {
    Q_OBJECT
public:
    CDlgBaseClassProp(int classId, CAdoConnection* connection, QWidget* parent = nullptr);
    QCheckBox* UseMCodeBox() const { return m_useMCode; }
    QCheckBox* AutoSaveBox() const { return m_autoSave; }
    QCheckBox* AskBox() const { return m_ask; }

public slots:
    void OnOk();

private:
    int m_classId;
    CAdoConnection* m_connection;
    QCheckBox* m_useMCode;
    QCheckBox* m_autoSave;
    QCheckBox* m_ask;
};

#pragma once

#include <QDialog>

class QLineEdit;

// "账套备份": the account set to back up and the backup's name.
class CDlgAccountBackup : public QDialog {
    Q_OBJECT
public:
    CDlgAccountBackup(int accountId, QWidget* parent = nullptr);
    QString BackupName() const;
    QLineEdit* NameEdit() const { return m_name; }

public slots:
    void accept() override;

private:
    QLineEdit* m_name;
};

#pragma once

#include <QDialog>
#include <QMap>
#include <QStringList>

class QTableWidget;

// "导入票据支付密码": the numbers of the range with their preset passwords; "导入密码" reads a
// "票据编号"/"支付密码" table, "清空密码" empties them.
class CDlgNoteManagePayPW : public QDialog {
    Q_OBJECT
public:
    CDlgNoteManagePayPW(const QStringList& numbers, const QMap<QString, QString>& passwords,
                        QWidget* parent = nullptr);
    QMap<QString, QString> Passwords() const;
    QTableWidget* Table() const { return m_table; }
    void ImportFrom(const QString& path);
    void Clear();

private:
    void Fill(const QMap<QString, QString>& passwords);
    QStringList m_numbers;
    QTableWidget* m_table;
};

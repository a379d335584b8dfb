#pragma once

#include "account/AccountStruct.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

// "账套信息": name, year, company and address of an account set. The year is fixed once created.
class CDlgAccountEdit : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAccountEdit(const AccountStruct& account, bool creating, QWidget* parent = nullptr);
    AccountStruct Account() const;
    // The refusal for empty fields; empty when the fields may be saved.
    static QString Refusal(const QString& name, const QString& year);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* YearEdit() const { return m_year; }

public slots:
    void accept() override;

private:
    AccountStruct m_account;
    QLineEdit* m_name;
    QLineEdit* m_year;
    QLineEdit* m_unit;
    QLineEdit* m_address;
};

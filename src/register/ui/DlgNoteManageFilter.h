#pragma once

#include "register/NoteManageQuery.h"
#include "register/NoteManageStruct.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

// "过滤" of the register list: purchase, use, write-off and verify date ranges, the three users, the print
// status, the states and the templates. It only collects the filter; the register query checks it.
class CDlgNoteManageFilter : public QDialog {
    Q_OBJECT
public:
    CDlgNoteManageFilter(int acctId, const QList<StateInfoStruct>& states,
                         const QList<QPair<QString, QString>>& templates,
                         const NoteManageFilterStruct& current, QWidget* parent = nullptr);
    NoteManageFilterStruct Filter() const;
    void accept() override;

    // The date fields the dialog offers, in its order, with their captions.
    static const QList<QPair<QString, QString>>& DateFields();
    static const QList<QPair<QString, QString>>& UserFields();

private:
    struct DateRow {
        QString field;
        QCheckBox* on;
        QDateEdit* from;
        QDateEdit* to;
    };
    void Show(const NoteManageFilterStruct& filter);

    int m_acctId;
    QList<DateRow> m_dates;
    QList<QPair<QString, QLineEdit*>> m_users;
    QComboBox* m_printed;
    QListWidget* m_states;
    QListWidget* m_templates;
};

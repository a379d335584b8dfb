#pragma once

#include "journal/AcctParam.h"
#include "journal/JournalContext.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;

// "账套参数": the journals' account-set and per-user parameters. OK saves through CAcctSetupFlow (right
// "SETUPPARAM", the closing-together check) and closes only when saved.
class CDlgAcctParamEdit : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAcctParamEdit(const JournalContext& context, QWidget* parent = nullptr);
    QCheckBox* Flag(const QString& key) const { return m_flags.value(key); }
    QComboBox* Choice(const QString& key) const { return m_choices.value(key); }
    void accept() override;

private:
    QCheckBox* AddFlag(const QString& key, const QString& text, unsigned char value);
    QComboBox* AddChoice(const QString& key, const QStringList& texts, int value);
    void Collect();

    JournalContext m_ctx;
    CAcctParam m_param;
    QMap<QString, QCheckBox*> m_flags;
    QMap<QString, QComboBox*> m_choices;
};

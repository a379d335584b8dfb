/*
 * Edits one currency record inside the shared base editor frame. The constructor lays out the
 * name, three symbols, the rate and the mnemonic code, and fills them from the record when the ID
 * is positive; WatchEdits is called after that filling. Save collects the trimmed texts, refuses
 * an empty name and stores the record through SaveCurType. It keeps the returned ID in m_id, which
 * the next Save passes as the record's ID.
 */
#include "basedata/ui/DlgBaseCurType.h"

#include "basedata/BaseCurType.h"
#include "basedata/ui/BaseUiText.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgBaseCurType::CDlgBaseCurType(CBaseCurType& currencies, int id, QWidget* parent)
    : CDlgBaseEdit(QStringLiteral("币种"), parent), m_currencies(currencies), m_id(id) {
    auto* form = new QFormLayout;
    // Helper that makes a line edit with a length limit and adds it to the form under its caption.
    auto line = [this, form](const QString& caption, int length) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(length);
        form->addRow(caption, e);
        return e;
    };
    m_name = line(QStringLiteral("货币名称"), 100);
    m_cSymbol = line(QStringLiteral("中文符号"), 50);
    m_eSymbol = line(QStringLiteral("英文符号"), 50);
    m_sSymbol = line(QStringLiteral("特殊符号"), 50);
    m_rate = new QDoubleSpinBox(this);
    m_rate->setDecimals(6);
    // The rate ranges from 0 to 1e9 with six decimals, and a new currency starts at 1.
    m_rate->setRange(0, 1e9);
    m_rate->setValue(1);
    form->addRow(QStringLiteral("汇率"), m_rate);
    m_mCode = line(QStringLiteral("货币助记码"), 50);
    Body()->addLayout(form);
    BaseItemStruct item;
    // An ID that cannot be read leaves the blank fields of a new currency.
    if (id > 0 && currencies.GetItem(id, item)) {
        const CurTypeStruct c = CBaseCurType::FromItem(item);
        m_name->setText(c.curTypeName);
        m_cSymbol->setText(c.cSymbol);
        m_eSymbol->setText(c.eSymbol);
        m_sSymbol->setText(c.sSymbol);
        m_rate->setValue(c.exchangeRate);
        m_mCode->setText(c.mCode);
    }
    WatchEdits();
}

bool CDlgBaseCurType::Save() {
    CurTypeStruct c;
    c.id = m_id;
    c.curTypeName = m_name->text().trimmed();
    c.cSymbol = m_cSymbol->text().trimmed();
    c.eSymbol = m_eSymbol->text().trimmed();
    c.sSymbol = m_sSymbol->text().trimmed();
    c.exchangeRate = m_rate->value();
    c.mCode = m_mCode->text().trimmed();
    // An empty name is refused before any database call, and the focus moves to the name field.
    if (c.curTypeName.isEmpty()) {
        Prompt().Message(BaseUiText::Empty(QStringLiteral("货币名称")));
        m_name->setFocus();
        return false;
    }
    const int result = m_currencies.SaveCurType(c);
    // This is tested before "result <= 0" because kBaseDuplicate is -1.
    if (result == kBaseDuplicate) {
        Prompt().Message(BaseUiText::Duplicate(c.curTypeName));
        return false;
    }
    if (result <= 0) {
        Prompt().Message(BaseUiText::SaveFailed(m_currencies.Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    // Keeping the new ID means the next save passes it in c.id instead of 0.
    m_id = result;
    SetSavedID(result);
    return true;
}

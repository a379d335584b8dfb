/*
 * Declares the currency editor, a CDlgBaseEdit that keeps a reference to the CBaseCurType store
 * and the ID it edits. Its name, symbol, code and rate widgets are exposed through accessors so
 * callers can reach them, and Save() is the only behaviour it overrides.
 */
#pragma once

#include "basedata/ui/DlgBaseEdit.h"

class CBaseCurType;
class QDoubleSpinBox;
class QLineEdit;

// The currency editor. A name that exists only canceled is taken over and revived on saving.
class CDlgBaseCurType : public CDlgBaseEdit {
    Q_OBJECT
public:
    CDlgBaseCurType(CBaseCurType& currencies, int id, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* CSymbolEdit() const { return m_cSymbol; }
    QLineEdit* ESymbolEdit() const { return m_eSymbol; }
    QLineEdit* SSymbolEdit() const { return m_sSymbol; }
    QLineEdit* MCodeEdit() const { return m_mCode; }
    QDoubleSpinBox* RateBox() const { return m_rate; }

protected:
    bool Save() override;

private:
    CBaseCurType& m_currencies;
    int m_id;
    QLineEdit* m_name;
    QLineEdit* m_cSymbol;
    QLineEdit* m_eSymbol;
    QLineEdit* m_sSymbol;
    QLineEdit* m_mCode;
    QDoubleSpinBox* m_rate;
};

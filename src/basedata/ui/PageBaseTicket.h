#pragma once

#include "basedata/BaseTypes.h"

#include <QWidget>
#include <memory>

class CAdoConnection;
class CBaseTicket;
class CCbxCurType;
class CListView;

// "券别信息": the ticket denominations of the chosen currency, in the shared list view with the page's
// commands in its tool bar.
class CPageBaseTicket : public QWidget {
    Q_OBJECT
public:
    explicit CPageBaseTicket(QWidget* parent = nullptr, CAdoConnection* connection = nullptr);
    ~CPageBaseTicket() override;
    CCbxCurType* CurrencyBox() const { return m_currency; }
    CListView* List() const { return m_list; }

public slots:
    void Refresh();
    void AddTicket();
    void EditTicket();
    void CancelTicket();

private:
    void AddCommand(const QString& text, const QString& icon, void (CPageBaseTicket::*slot)());
    bool AskTicket(QString& name, double& value);
    // Tells the user about a refused or failed add or rename.
    void ReportResult(int result, const QString& name);
    int SelectedID() const;

    std::unique_ptr<CBaseTicket> m_tickets;
    CCbxCurType* m_currency;
    CListView* m_list;
    QList<BaseItemStruct> m_items; // the rows shown, in the model's row order
};

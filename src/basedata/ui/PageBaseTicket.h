#pragma once

#include <QWidget>
#include <memory>

class CAdoConnection;
class CBaseTicket;
class CCbxCurType;
class QTableWidget;

// "券别信息": the ticket denominations of the chosen currency.
class CPageBaseTicket : public QWidget {
    Q_OBJECT
public:
    explicit CPageBaseTicket(QWidget* parent = nullptr, CAdoConnection* connection = nullptr);
    ~CPageBaseTicket() override;
    CCbxCurType* CurrencyBox() const { return m_currency; }
    QTableWidget* Table() const { return m_table; }

public slots:
    void Refresh();
    void AddTicket();
    void EditTicket();
    void CancelTicket();

private:
    bool AskTicket(QString& name, double& value);
    // Tells the user about a refused or failed add or rename.
    void ReportResult(int result, const QString& name);
    int SelectedID() const;

    std::unique_ptr<CBaseTicket> m_tickets;
    CCbxCurType* m_currency;
    QTableWidget* m_table;
};

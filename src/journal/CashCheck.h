#pragma once

#include <QDate>
#include <QList>
#include <QString>

class CAdoConnection;

// One denomination of a cash count.
struct CashCountStruct {
    QString ticketName;
    double ticketVal = 0;
    int ticketNum = 0;
};

// The cash count of a cash account on a day (table CN_CashCheck): one row per denomination and one total row
// (TicketName NULL). Writing a count never touches the rows of another kind: the total is updated only on
// its own row, and inserted when there is none.
class CCashCheck {
public:
    explicit CCashCheck(CAdoConnection* connection = nullptr);
    // Stores the pieces of every denomination and their total in one transaction.
    bool Save(int acctId, const QDate& date, const QList<CashCountStruct>& counts);
    QList<CashCountStruct> Load(int acctId, const QDate& date);
    // The stored total; 0 without a count.
    double Total(int acctId, const QDate& date);
    // The journal balance of the account at the end of DATE (opening balance plus every entry up to it).
    double Balance(int acctId, const QDate& date);
    // Counted total minus the balance, rounded to 8 decimals.
    double Difference(int acctId, const QDate& date);
    // The denominations of CURRENCY that are not canceled (pieces 0), by value from the highest; a
    // currency without any gives those without a currency (0).
    QList<CashCountStruct> Denominations(int currencyId);
    QString ErrorText() const { return m_error; }

private:
    CAdoConnection* m_conn;
    QString m_error;
};

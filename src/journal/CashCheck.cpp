/*
 * Records a day's cash count for an account and compares it with the journal. Save inserts or
 * updates one row per denomination and the single total row in one transaction. Load, Total and
 * Denominations read them back. Balance rebuilds the journal balance from the account's opening
 * balance and CN_AcctBook, and Difference compares it with the counted total.
 */
#include "journal/CashCheck.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctInfo.h"
#include "journal/JournalAmount.h"

CCashCheck::CCashCheck(CAdoConnection* connection) : m_conn(connection ? connection : &AccountConnection()) {}

bool CCashCheck::Save(int acctId, const QDate& date, const QList<CashCountStruct>& counts) {
    const QString day = JournalDayText(date);
    CDbTransaction tx(*m_conn);
    bool ok = tx.IsActive();
    double total = 0;
    for (const CashCountStruct& c : counts) {
        // Value times pieces: 3 notes of 50 add 150. The sum is kept even after a failure but is
        // written only when every step succeeded.
        total += c.ticketVal * c.ticketNum;
        if (!ok)
            break;
        // A denomination is found by account, name and day, so saving the same day again updates
        // its pieces instead of adding rows.
        const int id =
            m_conn->QueryLong("SELECT ID FROM CN_CashCheck WHERE AcctID=? AND TicketName=? AND CheckDate=?",
                              {acctId, c.ticketName, day});
        ok = id > 0 ? m_conn->Execute("UPDATE CN_CashCheck SET TicketVal=?, TicketNum=? WHERE ID=?",
                                      {c.ticketVal, c.ticketNum, id})
                    : m_conn->Execute(
                          "INSERT INTO CN_CashCheck (AcctID,CheckDate,TicketVal,TicketNum,TicketName) "
                          "VALUES (?,?,?,?,?)",
                          {acctId, day, c.ticketVal, c.ticketNum, c.ticketName});
    }
    // The summed doubles pass through CJournalAmount::ToFen before being stored.
    total = CJournalAmount::ToFen(total);
    // Only the total row (no denomination) carries the total.
    const bool hasTotal =
        ok && m_conn->HasRows("SELECT ID FROM CN_CashCheck WHERE AcctID=? AND CheckDate=? AND "
                              "TicketName IS NULL",
                              {acctId, day});
    // With an empty list the total row is still written, with 0.
    ok = ok &&
         (hasTotal ? m_conn->Execute("UPDATE CN_CashCheck SET Total=? WHERE AcctID=? AND CheckDate=? AND "
                                     "TicketName IS NULL",
                                     {total, acctId, day})
                   : m_conn->Execute("INSERT INTO CN_CashCheck (AcctID,CheckDate,Total) VALUES (?,?,?)",
                                     {acctId, day, total}));
    if (ok && tx.Commit())
        return true;
    // Any failure, including a failed Commit, leaves the connection's error text in m_error.
    m_error = m_conn->ErrorText();
    return false;
}

QList<CashCountStruct> CCashCheck::Load(int acctId, const QDate& date) {
    return ReadRows(
        m_conn,
        "SELECT TicketName, TicketVal, TicketNum FROM CN_CashCheck WHERE AcctID=? AND CheckDate=? AND "
        "TicketName IS NOT NULL ORDER BY TicketVal DESC",
        {acctId, JournalDayText(date)}, [](const CAdoRecordSet& rs) {
            return CashCountStruct{rs.Value(0).toString(), rs.Value(1).toDouble(), rs.Value(2).toInt()};
        });
}

double CCashCheck::Total(int acctId, const QDate& date) {
    return m_conn->QueryDouble(
        "SELECT Total FROM CN_CashCheck WHERE AcctID=? AND CheckDate=? AND TicketName IS NULL",
        {acctId, JournalDayText(date)});
}

double CCashCheck::Balance(int acctId, const QDate& date) {
    AcctInfoStruct a;
    // An account that cannot be loaded gives a balance of 0.
    if (!CAcctInfo(m_conn).Load(acctId, a))
        return 0;
    // Entries dated before the start are inside the opening balance already.
    const double moved =
        m_conn->QueryDouble("SELECT COALESCE(SUM(Debit-Credit),0) FROM CN_AcctBook WHERE AcctID=? AND "
                            "AcctType<>2 AND IsDelete<>1 AND "
                            "AcctDate>=? AND AcctDate<=?",
                            {acctId, JournalDayText(a.createDate.date()), JournalDayText(date)});
    // Rows with AcctType 2 or IsDelete 1 are left out of the movement. The sum is rounded through
    // Round8.
    return CJournalAmount::Round8(a.preBalance + moved);
}

double CCashCheck::Difference(int acctId, const QDate& date) {
    return CJournalAmount::Diff(Total(acctId, date), Balance(acctId, date));
}

QList<CashCountStruct> CCashCheck::Denominations(int currencyId) {
    auto read = [this](int currency) {
        return ReadRows(m_conn,
                        "SELECT TicketName, TicketVal FROM CN_TicketInfo WHERE CurrencyID=? AND IsCancel=0 "
                        "ORDER BY TicketVal DESC, ID",
                        {currency}, [](const CAdoRecordSet& rs) {
                            CashCountStruct c;
                            c.ticketName = rs.Value(0).toString();
                            c.ticketVal = rs.Value(1).toDouble();
                            return c;
                        });
    };
    QList<CashCountStruct> out = read(currencyId);
    // A currency with no active denominations falls back to currency 0, and currency 0 itself is
    // read only once. Pieces stay 0 in every returned entry.
    return out.isEmpty() && currencyId != 0 ? read(0) : out;
}

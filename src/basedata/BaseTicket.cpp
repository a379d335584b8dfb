/*
 * Handles ticket denominations in CN_TicketInfo, where a name must be unique per currency among
 * active rows rather than per category. AddTicket revives a canceled row with the same currency
 * and name before it inserts a new one. UpdateTicket reads the currency from the row itself and
 * runs its duplicate test against that currency.
 */
#include "basedata/BaseTicket.h"

#include "db/AdoConnection.h"

CBaseTicket::CBaseTicket(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::Ticket, QStringLiteral("CN_TicketInfo"), QStringLiteral("TicketName"),
                   connection) {}

// Only the active rows of the currency are listed.
QList<BaseItemStruct> CBaseTicket::ListByCurrency(int currencyId) {
    return ReadItems(QStringLiteral("CurrencyID = ? AND IsCancel = 0"), {currencyId});
}

// Names are trimmed first, so " 100 " and "100" collide; an empty name fails.
int CBaseTicket::AddTicket(int currencyId, const QString& rawName, double value) {
    const QString name = rawName.trimmed();
    if (name.isEmpty())
        return kBaseFailed;
    if (m_connection->HasRows(
            "SELECT ID FROM CN_TicketInfo WHERE CurrencyID = ? AND TicketName = ? AND IsCancel = 0",
            {currencyId, name}))
        return kBaseDuplicate;
    // When several canceled rows match, the lowest ID is revived, set active and given the new
    // value.
    const int canceled = m_connection->QueryLong(
        "SELECT ID FROM CN_TicketInfo WHERE CurrencyID = ? AND TicketName = ? AND IsCancel = 1 ORDER BY ID",
        {currencyId, name});
    if (canceled > 0)
        return m_connection->Execute("UPDATE CN_TicketInfo SET TicketVal = ?, IsCancel = 0 WHERE ID = ?",
                                     {value, canceled})
                   ? canceled
                   : kBaseFailed;
    // New rows always get LevelID 0, since tickets have no categories.
    const int id =
        m_connection->QueryLong("INSERT INTO CN_TicketInfo (CurrencyID, TicketVal, TicketName, IsCancel, "
                                "LevelID) VALUES (?,?,?,0,0) RETURNING ID",
                                {currencyId, value, name});
    return id > 0 ? id : kBaseFailed;
}

int CBaseTicket::UpdateTicket(int id, const QString& rawName, double value) {
    const QString name = rawName.trimmed();
    // A canceled or missing ticket reads as currency 0, so the update fails before any write.
    const int currencyId =
        m_connection->QueryLong("SELECT CurrencyID FROM CN_TicketInfo WHERE ID = ? AND IsCancel = 0", {id});
    if (name.isEmpty() || currencyId <= 0)
        return kBaseFailed;
    if (m_connection->HasRows("SELECT ID FROM CN_TicketInfo WHERE CurrencyID = ? AND TicketName = ? AND "
                              "IsCancel = 0 AND ID <> ?",
                              {currencyId, name, id}))
        return kBaseDuplicate;
    return m_connection->Execute(
               "UPDATE CN_TicketInfo SET TicketName = ?, TicketVal = ? WHERE ID = ? AND IsCancel = 0",
               {name, value, id})
               ? 1
               : kBaseFailed;
}

#pragma once

#include "basedata/BaseArchive.h"

// Ticket denominations (class 60000, CN_TicketInfo), listed per currency.
class CBaseTicket : public CBaseArchive {
public:
    explicit CBaseTicket(CAdoConnection* connection = nullptr);
    bool HasLevels() const override { return false; }
    QList<BaseItemStruct> ListByCurrency(int currencyId);
    // ID, kBaseDuplicate (the name exists for the currency) or kBaseFailed.
    int AddTicket(int currencyId, const QString& name, double value);
    // 1, kBaseDuplicate (another denomination of the currency has the name) or kBaseFailed.
    int UpdateTicket(int id, const QString& name, double value);
};

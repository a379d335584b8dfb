#pragma once

#include "journal/AcctBookStruct.h"
#include "journal/AcctInfoStruct.h"
#include "journal/JournalContext.h"

#include <QList>

// Entering, editing, deleting and reversing statement lines: who may, the editor's checks, amounts by the
// account's currency. Refusals and questions go through the prompt interface.
class CBankBillFlow {
public:
    explicit CBankBillFlow(const JournalContext& context);

    // "ACCTBANKBILL" on the account and not frozen.
    bool MayEdit(int acctId);
    // A new line of ACCT dated DATE.
    AcctBookStruct NewLine(int acctId, const QDate& date);
    // The editor's first refusal, empty when the line may be stored.
    QString Check(const AcctBookStruct& line);
    // Amounts by the account's currency: a foreign account's statement amounts are the F columns and its
    // local amounts those times the currency's rate; a local account's F columns equal the local ones.
    void SetAmounts(AcctBookStruct& line);
    // The same with the account's kind and RATE known: a foreign LINE carries its amounts in the F columns.
    static void ApplyRate(AcctBookStruct& line, bool foreign, double rate);
    // The exchange rate of a currency (1 when unknown).
    double Rate(int currencyId);
    // Checks and stores the line (new when its ID is 0); false after a refusal or a failure.
    bool Save(AcctBookStruct& line);
    // Asks once, then deletes the lines that may be changed; the number deleted, -1 when refused or
    // declined.
    int Delete(const QList<int>& ids);
    // The reversing line's ID; 0 when refused or failed.
    int Reverse(int id, const QDate& date, const QString& text);
    bool CancelReversal(int id);

    bool IsForeign(const AcctInfoStruct& acct);

private:
    bool Refuse(const QString& text);
    bool MayEditLine(int id, AcctBookStruct& line);

    JournalContext m_ctx;
};

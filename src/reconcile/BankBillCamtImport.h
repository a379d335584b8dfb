#pragma once

#include "journal/JournalContext.h"
#include "reconcile/BankBillSense.h"
#include "reconcile/Camt053Reader.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Imports a camt.053 statement file into a bank account: the file's account must be the account's number;
// its opening balance is checked against the account's statement balance before the file's first day, its
// closing balance against that balance plus the file's entries (a question when either differs); then the
// entries go through the statement import (bad rows, lines already present, counter-parties).
class CBankBillCamtImport {
public:
    explicit CBankBillCamtImport(const JournalContext& context);

    // The lines stored; -1 when refused, stopped or failed (nothing stored).
    int Run(int acctId, const QByteArray& bytes);

    // The import table of STATEMENT: headings, then one row per entry (a receipt is a debit under the debit
    // balance side, a credit under the credit side).
    static QList<QStringList> Rows(const Camt053StatementStruct& statement, CBankBillSense sense);
    // An account number as compared: spaces and hyphens dropped, letters in upper case.
    static QString AccountKey(const QString& number);

private:
    bool Refuse(const QString& text);
    bool Balances(int acctId, const Camt053StatementStruct& statement, bool& go);

    JournalContext m_ctx;
};

#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One booked entry of a camt.053 statement: the amount (positive), its currency, whether it is a credit to
// the account (a receipt), the booking date, the number (cheque number, else the bank's reference), the
// unstructured remittance text and the other party's name.
struct Camt053EntryStruct {
    double amount = 0;
    QString currency;
    bool credit = false;
    QDate bookingDate;
    QString number;
    QString summary;
    QString party;
};

// A camt.053 bank-to-customer statement (versions 001.02 to 001.08): the account (IBAN or other id), its
// currency, the booked entries in file order and the opening and closing balances (signed: a debit balance
// is negative), each with its date.
struct Camt053StatementStruct {
    QString account;
    QString currency;
    QList<Camt053EntryStruct> entries;
    bool hasOpening = false, hasClosing = false;
    double opening = 0, closing = 0;
    QDate openingDate, closingDate;
};

// Reads a camt.053 document with a streaming XML reader, whatever its version; elements are matched by
// their local names under the statement, so prefixes do not matter. No external entity is resolved.
class CCamt053Reader {
public:
    // False with ERROR when BYTES are not a readable camt.053 statement of a known version, when the
    // statements of the file are of different accounts, or an entry lacks its amount, indicator or date.
    static bool Read(const QByteArray& bytes, Camt053StatementStruct& statement, QString& error);
    // Whether BYTES look like a camt.053 document (its namespace), without reading it whole.
    static bool Looks(const QByteArray& bytes);
    // The version of a camt.053 namespace ("urn:iso:std:iso:20022:tech:xsd:camt.053.001.08" gives 8); 0
    // when it is not one of 2 to 8.
    static int Version(const QString& namespaceUri);
};

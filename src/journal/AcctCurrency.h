#pragma once

#include <QString>

class CAdoConnection;
struct AcctInfoStruct;

// The name of an account's currency for headings: an account without one (0) keeps its books in the
// account set's local currency (NaturalCur, else the first currency, the one the account set starts with).
QString AcctCurrencyName(CAdoConnection& conn, const AcctInfoStruct& acct);

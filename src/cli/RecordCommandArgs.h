#pragma once

#include "print/PrintQueryTypes.h"

#include <QStringList>

// The options of "records query" and "records union" turned into a filter.
namespace RecordCommandArgs {
// Takes every "--NAME VALUE" of ARGS (the option may repeat); the values in order.
QStringList TakeAll(QStringList& args, const QString& name);
// "PART OP V" with OP one of = != ~ !~ >= <= .., and for .. the value "V1..V2". A sub-table column is
// written "sub-table/column". False with ERROR when the text does not parse.
bool ParseCondition(const QString& text, PrintConditionStruct& out, QString& error);
// The time scope, users, hosts, voided, conditions and sort of ARGS; false with ERROR on bad input.
bool TakeFilter(QStringList& args, PrintQueryFilterStruct& filter, QString& error);
} // namespace RecordCommandArgs

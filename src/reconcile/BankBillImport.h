#pragma once

#include "journal/JournalContext.h"
#include "reconcile/BankBillRowReader.h"

// Imports statement lines: every bad row is asked about in row order (skip it, or stop), and a line already
// stored (same date, amounts and number) is offered to be skipped; a stop imports nothing. Counter-parties
// are found by name; unknown ones are offered to the base data by its automatic-adding rule.
class CBankBillImport {
public:
    explicit CBankBillImport(const JournalContext& context);

    // The number of lines stored; -1 when refused, stopped or failed (nothing stored).
    int Run(const BankBillImportStruct& job);

private:
    bool Ask(const QString& problem);
    JournalContext m_ctx;
};

#pragma once

#include "reconcile/AutoMatchWalk.h"
#include "reconcile/BankAutoTest.h"

#include <QList>
#include <functional>

// The automatic reconciliation of the bank journal with the statement in memory (AutoMatchWalk: the same
// result as the walk over all pairs, without its quadratic cost).
class CBankAutoMatcher {
public:
    // Called at each match, before the run goes on; false stops the run as failed.
    using Store =
        std::function<bool(const BankVerifyRowStruct& journal, const BankVerifyRowStruct& statement)>;
    using ResultStruct = AutoMatchResultStruct;

    static ResultStruct Run(const QList<BankVerifyRowStruct>& journal,
                            const QList<BankVerifyRowStruct>& statement, const CBankAutoTest& test,
                            const Store& store = {});
    // The bucket of an amount.
    static qint64 Bucket(double amount) { return AutoMatchBucket(amount); }
};

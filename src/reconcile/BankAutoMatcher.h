#pragma once

#include "reconcile/BankAutoTest.h"

#include <QList>
#include <QPair>
#include <functional>

// The automatic reconciliation over two lists in memory. For each unticked journal row in list order the
// first unticked statement line in list order that passes every test is its match, exactly as a walk over
// all pairs would find it; but only the lines whose amount can agree (and, when the number must agree,
// whose number does) are visited: lines are indexed by book amount in buckets of 0.001 (a match lies in
// the same or a neighbouring bucket) and by number, and the candidates of the buckets are merged back into
// list order. So the same lines win and the same questions come in the same order, without the quadratic
// walk.
class CBankAutoMatcher {
public:
    // Called at each match, before the run goes on; false stops the run as failed.
    using Store =
        std::function<bool(const BankVerifyRowStruct& journal, const BankVerifyRowStruct& statement)>;
    struct ResultStruct {
        QList<QPair<int, int>> pairs; // (journal index, statement index), in the order found
        bool stopped = false;         // the user cancelled
        bool failed = false;          // a match could not be stored
    };

    static ResultStruct Run(const QList<BankVerifyRowStruct>& journal,
                            const QList<BankVerifyRowStruct>& statement, const CBankAutoTest& test,
                            const Store& store = {});
    // The bucket of an amount.
    static qint64 Bucket(double amount);
};

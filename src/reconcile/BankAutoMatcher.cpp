/*
 * Runs AutoMatchWalk over bank journal rows and statement lines, with CBankAutoTest judging each
 * pair and Store recording each match.
 */
#include "reconcile/BankAutoMatcher.h"

CBankAutoMatcher::ResultStruct CBankAutoMatcher::Run(const QList<BankVerifyRowStruct>& journal,
                                                     const QList<BankVerifyRowStruct>& statement,
                                                     const CBankAutoTest& test, const Store& store) {
    return AutoMatchWalk<BankVerifyRowStruct>(journal, statement, test, store);
}

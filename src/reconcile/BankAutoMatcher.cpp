#include "reconcile/BankAutoMatcher.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace {

// Statement lines of one bucket (and number), by list position; HEAD skips lines taken for good.
struct Candidates {
    std::vector<int> rows;
    size_t head = 0;
};

// A bucket and the number's place among the distinct numbers of the lines: the index never hashes a text.
using Key = QPair<qint64, int>;

} // namespace

qint64 CBankAutoMatcher::Bucket(double amount) {
    return std::llround(amount * 1000.0);
}

CBankAutoMatcher::ResultStruct CBankAutoMatcher::Run(const QList<BankVerifyRowStruct>& journal,
                                                     const QList<BankVerifyRowStruct>& statement,
                                                     const CBankAutoTest& test, const Store& store) {
    ResultStruct result;
    const bool byNumber = test.Rule().numberAgree;
    std::vector<char> used(statement.size(), 0);
    QHash<QString, int> numbers; // number key -> its place
    if (byNumber)
        numbers.reserve(statement.size());
    QHash<Key, Candidates> index;
    index.reserve(statement.size());
    for (int k = 0; k < statement.size(); ++k) {
        const BankVerifyRowStruct& s = statement[k];
        if (s.checkFlag != 0) {
            used[k] = 1;
            continue;
        }
        int number = 0;
        if (byNumber) {
            const QString n = test.NumberKey(s.settleId);
            auto it = numbers.find(n);
            if (it == numbers.end())
                it = numbers.insert(n, int(numbers.size()));
            number = it.value();
        }
        index[Key(Bucket(test.BookAmount(s)), number)].rows.push_back(k);
    }

    for (int j = 0; j < journal.size(); ++j) {
        const BankVerifyRowStruct& row = journal[j];
        if (row.checkFlag != 0 || !test.Eligible(row))
            continue;
        const qint64 b = Bucket(row.Amount());
        int number = 0;
        if (byNumber) {
            // A number no line has: no candidate at all.
            const auto n = numbers.constFind(test.NumberKey(row.settleId));
            if (n == numbers.constEnd())
                continue;
            number = n.value();
        }
        // The three buckets' candidates, each from its first line not yet taken.
        std::vector<Candidates*> lists;
        std::vector<size_t> at;
        for (qint64 d = -1; d <= 1; ++d) {
            auto it = index.find(Key(b + d, number));
            if (it == index.end())
                continue;
            Candidates& c = it.value();
            while (c.head < c.rows.size() && used[c.rows[c.head]])
                ++c.head;
            lists.push_back(&c);
            at.push_back(c.head);
        }
        for (;;) {
            // The next candidate in list order among the buckets.
            int best = -1;
            size_t from = 0;
            for (size_t l = 0; l < lists.size(); ++l) {
                const std::vector<int>& rows = lists[l]->rows;
                while (at[l] < rows.size() && used[rows[at[l]]])
                    ++at[l];
                if (at[l] < rows.size() && (best < 0 || rows[at[l]] < best)) {
                    best = rows[at[l]];
                    from = l;
                }
            }
            if (best < 0)
                break;
            const CBankAutoTest::Verdict v = test.Test(row, statement[best]);
            if (v == CBankAutoTest::Stop) {
                result.stopped = true;
                return result;
            }
            if (v == CBankAutoTest::Reject) {
                ++at[from];
                continue;
            }
            used[best] = 1;
            result.pairs << qMakePair(j, best);
            if (store && !store(row, statement[best])) {
                result.failed = true;
                return result;
            }
            break;
        }
    }
    return result;
}

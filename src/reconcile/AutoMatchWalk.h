#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <cmath>
#include <functional>
#include <vector>

// The outcome of an automatic run over two lists.
struct AutoMatchResultStruct {
    QList<QPair<int, int>> pairs; // (journal index, other index), in the order found
    bool stopped = false;         // the user cancelled
    bool failed = false;          // a match could not be stored
};

// The bucket of an amount: a match within 0.0009 lies in the same or a neighbouring bucket.
inline qint64 AutoMatchBucket(double amount) {
    return std::llround(amount * 1000.0);
}

// For each journal row in list order the first free row of the other list, in list order, that passes
// every test is its match, exactly as a walk over all pairs would find it; but only the rows whose amount
// can agree (and, when the number must agree, whose number does) are visited: the other list is indexed by
// amount bucket and number, and the candidates of the three neighbouring buckets are merged back into list
// order. So the same rows win and the same questions come in the same order, without the quadratic walk.
//
// TEST offers: Keyed() (the number must agree), Key(row), Eligible(journal row), OtherAmount(other row),
// JournalAmount(journal row), Test(journal, other) giving TEST::Accept, Reject or Stop. STORE is called at
// each match before the walk goes on; false stops it as failed.
template <class Row, class Test>
AutoMatchResultStruct AutoMatchWalk(const QList<Row>& journal, const QList<Row>& other, const Test& test,
                                    const std::function<bool(const Row&, const Row&)>& store) {
    // Rows of one bucket (and number), by list position; HEAD skips rows taken for good.
    struct Candidates {
        std::vector<int> rows;
        size_t head = 0;
    };
    // A bucket and the number's place among the distinct numbers: the index never hashes a text.
    using Key = QPair<qint64, int>;

    AutoMatchResultStruct result;
    const bool byNumber = test.Keyed();
    std::vector<char> used(other.size(), 0);
    QHash<QString, int> numbers;
    if (byNumber)
        numbers.reserve(other.size());
    QHash<Key, Candidates> index;
    index.reserve(other.size());
    for (int k = 0; k < other.size(); ++k) {
        const Row& s = other[k];
        if (s.checkFlag != 0) {
            used[k] = 1;
            continue;
        }
        int number = 0;
        if (byNumber) {
            const QString n = test.Key(s);
            auto it = numbers.find(n);
            if (it == numbers.end())
                it = numbers.insert(n, int(numbers.size()));
            number = it.value();
        }
        index[Key(AutoMatchBucket(test.OtherAmount(s)), number)].rows.push_back(k);
    }

    for (int j = 0; j < journal.size(); ++j) {
        const Row& row = journal[j];
        if (row.checkFlag != 0 || !test.Eligible(row))
            continue;
        const qint64 b = AutoMatchBucket(test.JournalAmount(row));
        int number = 0;
        if (byNumber) {
            const auto n = numbers.constFind(test.Key(row));
            if (n == numbers.constEnd())
                continue; // a number no row has: no candidate at all
            number = n.value();
        }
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
            const auto verdict = test.Test(row, other[best]);
            if (verdict == Test::Stop) {
                result.stopped = true;
                return result;
            }
            if (verdict == Test::Reject) {
                ++at[from];
                continue;
            }
            used[best] = 1;
            result.pairs << qMakePair(j, best);
            if (store && !store(row, other[best])) {
                result.failed = true;
                return result;
            }
            break;
        }
    }
    return result;
}

#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class CAdoConnection;

// The twelve accounting periods of the account set's year (table CN_AcctPeriod). Periods are contiguous:
// each begins the day after its predecessor ends. Every change that moves a bound also moves the journal
// rows dated in the moved days into their new period, in the same transaction.
class CAcctPeriod {
public:
    using Range = QPair<QDate, QDate>;
    explicit CAcctPeriod(CAdoConnection* connection = nullptr);

    QDate Begin(int period);
    QDate End(int period);
    // The period containing DATE; 0 when none does.
    int PeriodOf(const QDate& date);
    // The twelve natural months of YEAR when the table is empty (true when there was nothing to do).
    bool CreateNatural(int year);
    // Drops every period and makes the twelve natural months of YEAR.
    bool ResetNatural(int year);
    // The end of PERIOD (and the begin of the next one); the begin of PERIOD (and the end of the previous).
    // Refused with "有账户在此期间已经结账，不能修改！" when an account has closed a period that changes.
    bool SetEnd(int period, const QDate& end);
    bool SetBegin(int period, const QDate& begin);
    // Every later period but 12 ends on PERIOD's end day (clamped to its month's length); 12 keeps its end.
    bool AdjustFollowing(int period);
    bool Clear();
    // Replaces every period by RANGES (twelve begin/end pairs, contiguous).
    bool Rebuild(const QList<Range>& ranges);
    // All periods in order; false with "发现会计期间数不为12" when there are not twelve.
    bool LoadAll(QList<Range>& ranges);
    QString ErrorText() const { return m_error; }

    static QString DateText(const QDate& date); // "yyyy-MM-dd 00:00:00", the stored form of a day
    static QList<Range> NaturalMonths(int year);

private:
    bool Fail(const QString& text);
    bool ClosedFrom(int period);
    bool Write(const QList<Range>& ranges);
    bool CheckContiguous(const QList<Range>& ranges);

    CAdoConnection* m_conn;
    QString m_error;
};

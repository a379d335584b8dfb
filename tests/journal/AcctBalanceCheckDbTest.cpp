/*
 * Checks CAcctBalanceCheck against a real database. Journal entries are compared with ledger
 * voucher lines, either grouped by job through CN_CARelate or linked one to one through
 * CN_VARelate. The helpers insert entries, voucher lines and links, and the test reads the
 * disagreeing rows back as text.
 */
#include "JournalFixture.h"
#include "journal/AcctBalanceCheck.h"
#include "journal/AcctBookInfo.h"

namespace {

class AcctBalanceCheckDb : public JournalFixture {
protected:
    // Every entry is dated 2026-03-04 in period 3, so one Run(3, ...) sees them all; returns the
    // new entry ID.
    int Entry(int acct, double debit, double credit) {
        AcctBookStruct e;
        e.acctId = acct;
        e.acctDate = QDate(2026, 3, 4);
        e.period = 3;
        e.debit = debit;
        e.credit = credit;
        e.summary = "收款";
        return CAcctBookInfo(&Conn()).Add(e);
    }
    // Voucher numbers count 1, 2, 3... through m_vouchers; the ID comes back through RETURNING.
    int Voucher(double debit, double credit) {
        return Conn().QueryLong(
            "INSERT INTO CN_GLVouch (IYear,Period,VouchDate,VouchSign,VouchNum,SubjectCode,"
            "Summary,Debit,Credit) VALUES (2026,3,'2026-03-04 00:00:00','记',?,'1002','收款',?,?) "
            "RETURNING ID",
            {++m_vouchers, debit, credit});
    }
    // CN_CARelate stores the voucher as AccountID together with a job; any other table name writes
    // CN_VARelate with AcctBookID and VouchID.
    void Link(const char* table, int acct, int entry, int voucher, int job) {
        const QString sql =
            QString::fromLatin1(table) == "CN_CARelate"
                ? "INSERT INTO CN_CARelate (AcctID,CashID,AccountID,JobID) VALUES (?,?,?,?)"
                : "INSERT INTO CN_VARelate (AcctID,AcctBookID,VouchID,JobID) VALUES (?,?,?,?)";
        ASSERT_TRUE(Conn().Execute(sql, {acct, entry, voucher, job}));
    }
    int m_vouchers = 0;
};

TEST_F(AcctBalanceCheckDb, ListsGroupsThatDisagreeWithTheLedger) {
    const int acct = Acct("工行");
    // Job 1: two entries against one voucher line of their sum: consistent.
    const int e1 = Entry(acct, 100, 0), e2 = Entry(acct, 50.25, 0), v1 = Voucher(150.25, 0);
    Link("CN_CARelate", acct, e1, v1, 1);
    Link("CN_CARelate", acct, e2, v1, 1);
    // Job 2: the voucher line differs by a fen.
    const int e3 = Entry(acct, 0, 80), v2 = Voucher(0, 80.01);
    Link("CN_CARelate", acct, e3, v2, 2);
    // A made voucher whose line is gone, one that differs, and an entry marked as made without any link.
    const int e4 = Entry(acct, 10, 0);
    Link("CN_VARelate", acct, e4, 9999, 0);
    const int e5 = Entry(acct, 20, 0), v3 = Voucher(21, 0);
    Link("CN_VARelate", acct, e5, v3, 0);
    const int e6 = Entry(acct, 30, 0);
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET IsRegGLVouch=1 WHERE ID=?", {e6}));

    QList<AcctBalanceCheckStruct> rows;
    CAcctBalanceCheck check(&Conn());
    // Job 1 is absent from the expected list because 100 + 50.25 equals its voucher line of
    // 150.25.
    ASSERT_TRUE(check.Run(3, 0, rows)) << check.ErrorText().toStdString();
    QStringList got;
    for (const auto& r : rows)
        got << QStringLiteral("%1%2:%3").arg(r.voucher ? "V" : "E").arg(r.id).arg(r.reason);
    // Job mismatches come first, each as the entry then its voucher; then the made-voucher
    // problems: e4 points at a missing voucher 9999, e5's 20 against 21, and e6 flagged
    // IsRegGLVouch with no link at all.
    const QStringList expected{
        QStringLiteral("E%1:金额不相等").arg(e3), QStringLiteral("V%1:金额不相等").arg(v2),
        QStringLiteral("E%1:凭证丢失").arg(e4),   QStringLiteral("E%1:金额不等").arg(e5),
        QStringLiteral("V%1:金额不等").arg(v3),   QStringLiteral("E%1:凭证丢失").arg(e6),
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rows.first().acct, "工行");

    // rows still holds six rows here, so an empty result shows that Run replaces the list rather
    // than appending; period 4 has no entries.
    ASSERT_TRUE(check.Run(4, 0, rows));
    EXPECT_TRUE(rows.isEmpty());
}

} // namespace

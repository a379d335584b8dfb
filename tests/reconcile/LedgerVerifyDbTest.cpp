/*
 * Checks the ledger verification layer against a real test database: the list reader, the flow
 * that ties journal entries to general ledger voucher lines (automatically or by hand) and undoes
 * those ties, per-account rights, and the summary that compares each bound account with its
 * subject. SetUp binds the fixture's bank account to subject 1002, so every test starts with a
 * bound account. Voucher writes CN_GLVouch rows directly. CaFlag and VFlag read back the two tick
 * flags the flow sets. Prompt answers are queued on the scripted prompt before any flow call that
 * asks, and Questions and LastMessage read back what was shown.
 */
#include "ReconcileFixture.h"
#include "reconcile/AcctBookMatch.h"
#include "reconcile/LedgerVerifyFlow.h"
#include "reconcile/LedgerVerifyList.h"
#include "reconcile/LedgerVerifySummary.h"

namespace {

// Its month becomes the period of every row and voucher line made without another date, so rows
// made with it fall in period 3.
const QDate kDay(2026, 3, 5);

// The bank account bound to ledger subject 1002 and the ledger's voucher lines written as the ledger
// interface leaves them.
class LedgerVerifyDb : public ReconcileFixture {
protected:
    void SetUp() override {
        ReconcileFixture::SetUp();
        // The base skips when no engine is available, or fails fatally; binding then would run
        // against a database that was never created.
        if (HasFatalFailure() || IsSkipped())
            return;
        Bind(m_acct, "1002");
    }
    // Passing an empty subject unbinds the account, which the list test uses to provoke the
    // missing-subject error.
    void Bind(int acctId, const char* subject) {
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET SubjectCode=? WHERE ID=?",
                                   {QString::fromLatin1(subject), acctId}));
    }
    // Defaults match the bound account: subject 1002, the fixture's year, the shared day, number 1
    // and no settlement date, so each test sets only the fields it checks.
    struct V {
        QDate date = kDay;
        double debit = 0, credit = 0;
        QString settleId;
        int number = 1;
        QString subject = QStringLiteral("1002");
        int year = 2026;
        int dept = 0;
        QDate settleDate;
    };
    // Period is taken from the date's month and the summary from the number. An invalid settleDate
    // is written as NULL rather than as an empty date.
    int Voucher(const V& v) {
        const int id = Conn().QueryLong(
            "INSERT INTO CN_GLVouch (IYear, Period, VouchDate, VouchSign, VouchNum, SubjectCode, Summary, "
            "Debit, "
            "Credit, SettleID, SettleDate, DeptID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?) RETURNING ID",
            {v.year, v.date.month(), QDateTime(v.date, QTime(0, 0)), QStringLiteral("记"), v.number,
             v.subject, QStringLiteral("凭证%1").arg(v.number), v.debit, v.credit, v.settleId,
             v.settleDate.isValid() ? QVariant(QDateTime(v.settleDate, QTime(0, 0))) : QVariant(), v.dept});
        // EXPECT rather than ASSERT lets the helper return a value; a failed insert is reported
        // and its non-positive id is returned to the test.
        EXPECT_GT(id, 0) << Conn().ErrorText().toStdString();
        return id;
    }
    // Starting from debit 1 keeps the line non-zero unless the change clears it; the lambda then
    // overrides only what the caller needs.
    template <class Change> int Make(Change change) {
        V v;
        v.debit = 1;
        change(v);
        return Voucher(v);
    }
    int Voucher(double debit, double credit, const QString& settleId = {}, int number = 1) {
        V v;
        v.debit = debit;
        v.credit = credit;
        v.settleId = settleId;
        v.number = number;
        return Voucher(v);
    }
    // The default range covers all twelve periods of the year.
    LedgerVerifyScopeStruct Scope(int from = 1, int to = 12) const {
        LedgerVerifyScopeStruct s;
        s.acctId = m_acct;
        s.periodFrom = from;
        s.periodTo = to;
        return s;
    }
    // CACheckFlag is the ledger-matching flag on a journal row, not the CBCheckFlag that the
    // fixture's Flag reads for bank statement matching.
    int CaFlag(int id) { return Conn().QueryLong("SELECT CACheckFlag FROM CN_AcctBook WHERE ID=?", {id}); }
    int VFlag(int id) { return Conn().QueryLong("SELECT CheckFlag FROM CN_GLVouch WHERE ID=?", {id}); }
    // Only Question entries are kept, so plain information messages do not count as confirmations
    // asked.
    QStringList Questions() const {
        QStringList out;
        for (const CScriptedPrompt::Entry& e : m_prompt.Entries())
            if (e.kind == CScriptedPrompt::Entry::Question)
                out << e.text;
        return out;
    }
    // Order is preserved, so the comparisons below also check the sort order of the lists.
    static QList<int> Ids(const QList<BankVerifyRowStruct>& rows) {
        QList<int> out;
        for (const BankVerifyRowStruct& r : rows)
            out << r.id;
        return out;
    }
};

TEST_F(LedgerVerifyDb, ListsReadTheSubjectsLinesOfTheRangeAndYearInVoucherOrder) {
    // e1 falls in period 3 and e2 in period 5, both inside the range 1..5.
    const int e1 = Entry(kDay, 10, 0), e2 = Entry(kDay.addMonths(2), 0, 4);
    Entry(kDay.addMonths(6), 1, 0); // period 9: outside 1..5
    // Dated a day later, this line sorts last although its number is the default 1.
    const int vLate = Make([](V& v) {
        v.date = kDay.addDays(1);
        v.debit = 7;
    });
    const int vEarly = Make([](V& v) {
        v.debit = 8;
        v.number = 9;
    });
    // vSame and vEarly share the date, so number 2 puts vSame before number 9.
    const int vSame = Make([](V& v) {
        v.debit = 9;
        v.number = 2;
    });
    Make([](V& v) { v.subject = QStringLiteral("1001"); }); // another subject
    Make([](V& v) { v.year = 2025; });                      // another year
    Make([](V& v) { v.date = kDay.addMonths(6); });         // another period

    // The year given here excludes the voucher line of the previous year.
    CLedgerVerifyList list(&Conn(), 2026);
    ASSERT_TRUE(list.Load(Scope(1, 5), CLedgerVerifyList::All)) << list.ErrorText().toStdString();
    EXPECT_EQ(Ids(list.Journal()), (QList<int>{e1, e2}));
    // By date, then number, then ID.
    EXPECT_EQ(Ids(list.Vouchers()), (QList<int>{vSame, vEarly, vLate}));
    EXPECT_EQ(list.Heading(), QStringLiteral("总账科目：1002  出纳账户：工行  对账期间：第1~5期"));
    // The difference is journal minus vouchers: 100 − 60.5 = 39.50, each amount shown with two
    // decimals.
    EXPECT_EQ(CLedgerVerifyList::SelectionText(2, 100, 1, 60.5),
              QStringLiteral("当前选中：2条日记账：100.00；1条凭证分录：60.50；差额：39.50"));

    // Status and auxiliary items narrow both sides.
    ASSERT_GT(CAcctBookMatch(&Conn()).MatchLedger(m_acct, "1002", {e1}, {vSame}), 0);
    // Once e1 and vSame are matched, the Unreconciled status drops both of them from their lists.
    ASSERT_TRUE(list.Load(Scope(1, 5), CLedgerVerifyList::Unreconciled));
    EXPECT_EQ(Ids(list.Journal()), (QList<int>{e2}));
    EXPECT_EQ(Ids(list.Vouchers()), (QList<int>{vEarly, vLate}));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET DeptID=4 WHERE ID=?", {e2}));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_GLVouch SET DeptID=4 WHERE ID=?", {vLate}));
    // byAux together with the Dept slot set to 4 keeps only rows tagged with department 4, and it
    // narrows the journal side and the voucher side alike.
    LedgerVerifyScopeStruct byDept = Scope(1, 5);
    byDept.byAux = true;
    byDept.auxOn[LedgerVerifyScopeStruct::Dept] = true;
    byDept.auxId[LedgerVerifyScopeStruct::Dept] = 4;
    ASSERT_TRUE(list.Load(byDept, CLedgerVerifyList::All));
    EXPECT_EQ(Ids(list.Journal()), (QList<int>{e2}));
    EXPECT_EQ(Ids(list.Vouchers()), (QList<int>{vLate}));

    // What cannot be read is said.
    EXPECT_FALSE(list.Load(Scope(5, 1), CLedgerVerifyList::All));
    // A reversed range is rejected, and the error names both periods.
    EXPECT_EQ(list.ErrorText(), QStringLiteral("开始会计期间:5 不能大于 终止会计期间:1"));
    // With the subject cleared, Load fails before reading and names the account.
    Bind(m_acct, "");
    EXPECT_FALSE(list.Load(Scope(), CLedgerVerifyList::All));
    EXPECT_EQ(list.ErrorText(), QStringLiteral("账户“工行”没有对应的总账科目。"));
}

TEST_F(LedgerVerifyDb, AutomaticRunStoresEachMatchAndACancelKeepsThem) {
    // a and b carry settlement numbers; c has none.
    const int a = Entry(kDay, 100, 0, "A1"), b = Entry(kDay, 50, 0, "B2"), c = Entry(kDay, 30, 0);
    // va differs from a by 0.0009, yet the two are matched below, so such a difference counts as
    // equal amounts.
    const int va = Voucher(100.0009, 0, "A1", 1), vb = Voucher(50, 0, "B2", 2), vc = Voucher(30, 0, {}, 3);
    LedgerAutoRuleStruct rule;
    // With confirmEach, each candidate is asked about. Yes keeps the first; Cancel at the second
    // stops the run but keeps what was already stored, so the result is 1 and b stays unticked.
    rule.confirmEach = true;
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    CLedgerVerifyFlow flow(Ctx());
    EXPECT_EQ(flow.Auto(Scope(), rule), 1);
    EXPECT_EQ(LastMessage(), QStringLiteral("自动对账完成，共找到匹配账目1条。"));
    EXPECT_EQ(Questions().size(), 2);
    EXPECT_TRUE(Questions().first().endsWith(QStringLiteral("请确认……")));
    EXPECT_EQ(CaFlag(a), 1);
    EXPECT_EQ(VFlag(va), 1);
    EXPECT_EQ(CaFlag(b), 0);
    // Each stored match also writes a CN_CARelate row that carries the subject code.
    EXPECT_EQ(Conn().QueryString("SELECT SubjectCode FROM CN_CARelate WHERE CashID=?", {a}), "1002");

    // Numbers required: the entry without one stays out; then without the requirement it matches.
    rule.confirmEach = false;
    // numberAgree is still on, so only b and vb, whose numbers agree, match; c has no number and
    // stays out.
    EXPECT_EQ(flow.Auto(Scope(), rule), 1);
    ASSERT_EQ(flow.LastMatches().size(), 1);
    EXPECT_EQ(flow.LastMatches()[0].journalId, b);
    EXPECT_EQ(flow.LastMatches()[0].voucherId, vb);
    EXPECT_EQ(CaFlag(c), 0);
    rule.numberAgree = false;
    // With the number requirement off, c and vc match on their amounts.
    EXPECT_EQ(flow.Auto(Scope(), rule), 1);
    EXPECT_EQ(VFlag(vc), 1);
    // Nothing is left to match: the result is 0 and a message is shown.
    EXPECT_EQ(flow.Auto(Scope(), rule), 0);
    EXPECT_EQ(LastMessage(), QStringLiteral("没有找到匹配的账目。"));
}

TEST_F(LedgerVerifyDb, ManualCancelAndCancelAll) {
    // a + b = 100 balances v, and c's credit of 5 balances w.
    const int a = Entry(kDay, 60, 0), b = Entry(kDay, 40, 0), c = Entry(kDay, 0, 5);
    const int v = Voucher(100, 0), w = Voucher(0, 5, {}, 2);
    CLedgerVerifyFlow flow(Ctx());
    // 60 against 100 does not balance, so nothing is stored and the result is 0.
    EXPECT_EQ(flow.Manual(m_acct, {a}, {v}), 0);
    EXPECT_EQ(LastMessage(), QStringLiteral("账目信息不一致，无法勾对。\n请检查所选账目。"));
    // Manual returns the job id. The job gets one relation row per journal entry, each pointing at
    // v, hence the count of 2.
    const int job = flow.Manual(m_acct, {a, b}, {v});
    ASSERT_GT(job, 0);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CARelate WHERE JobID=? AND AccountID=?", {job, v}),
              2);
    EXPECT_EQ(flow.Manual(m_acct, {a}, {w}), 0); // a row already ticked
    EXPECT_EQ(LastMessage(), QStringLiteral("所选账目中有已勾对的账目。"));

    // Canceling from the voucher side frees the whole job.
    EXPECT_EQ(flow.Cancel(m_acct, {}, {v}), 1);
    // A zero sum shows that a cancel naming only v freed a and b as well.
    EXPECT_EQ(CaFlag(a) + CaFlag(b) + VFlag(v), 0);

    // Two jobs are ticked again so that CancelAll has two to undo.
    ASSERT_GT(flow.Manual(m_acct, {a, b}, {v}), 0);
    ASSERT_GT(flow.Manual(m_acct, {c}, {w}), 0);
    // Another account's match of a voucher of the same subject is not this account's to undo.
    const int other = Acct(QStringLiteral("建行"));
    // The second account is bound to the same subject, so its match shares the voucher side with
    // this account's matches.
    Bind(other, "1002");
    const int x = Row(AcctBookStruct::BankEntry, kDay, 3, 0, {}, other);
    const int vx = Voucher(3, 0, {}, 3);
    ASSERT_GT(CLedgerVerifyFlow(Ctx()).Manual(other, {x}, {vx}), 0);
    // Answering No leaves every tie in place and returns 0.
    m_prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(flow.CancelAll(Scope()), 0);
    EXPECT_EQ(CaFlag(a), 1);
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Yes undoes only this account's two jobs; x and vx keep their flags, so their sum stays 2.
    EXPECT_EQ(flow.CancelAll(Scope()), 2);
    EXPECT_EQ(Questions().last(), CLedgerVerifyFlow::CancelAllQuestion());
    EXPECT_EQ(CaFlag(a) + CaFlag(b) + CaFlag(c) + VFlag(v) + VFlag(w), 0);
    EXPECT_EQ(CaFlag(x) + VFlag(vx), 2);
}

TEST_F(LedgerVerifyDb, RightsPerAccount) {
    const int a = Entry(kDay, 10, 0);
    const int v = Voucher(10, 0);
    // The FUNCTION:ACCT form denies the right for this one account only.
    const QString deny = QStringLiteral("ACCTCAVERIFY:%1").arg(m_acct);
    CLedgerVerifyFlow flow(Ctx({deny}));
    // MayOpen names the account in its message, while Manual uses a general one.
    EXPECT_FALSE(flow.MayOpen(m_acct));
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有对账户‘工行’进行对账的权限。"));
    EXPECT_EQ(flow.Manual(m_acct, {a}, {v}), 0);
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有对该账户进行对账的权限。"));
    // Auto and Cancel return -1 on a refused right, which keeps it apart from 0, meaning nothing
    // was done.
    EXPECT_EQ(flow.Auto(Scope(), {}), -1);
    EXPECT_EQ(flow.Cancel(m_acct, {a}, {}), -1);
    EXPECT_EQ(CaFlag(a), 0);
    // The bank reconciliation's right is another one.
    EXPECT_TRUE(CLedgerVerifyFlow(Ctx({QStringLiteral("ACCTBOOKEDIT")})).MayReconcile(m_acct));
}

TEST_F(LedgerVerifyDb, SummaryComparesEachBoundAccountWithItsSubject) {
    // The second account is bound to 1001; the account without a subject is left out of the
    // summary.
    const int cash = Acct(QStringLiteral("现金户"));
    Bind(cash, "1001");
    Acct(QStringLiteral("未挂科目")); // no subject: not listed
    Entry(kDay, 100, 0);
    Entry(kDay, 0, 30);
    // This entry falls in period 8 and stays out until the range reaches 8.
    Entry(kDay.addMonths(5), 1000, 0); // period 8, outside
    Voucher(100, 0);
    // For 1002: journal 100 − 30 = 70, ledger 100 − 30.00000001. The row is still balanced, so
    // such a tiny gap is ignored.
    Voucher(0, 30.00000001);
    // For 1001 the journal holds 20 and the ledger 25, so difference = journal − ledger = −5.
    Row(AcctBookStruct::BankEntry, kDay, 20, 0, {}, cash);
    Make([](V& v) {
        v.debit = 25;
        v.subject = QStringLiteral("1001");
    });

    QList<LedgerVerifySummaryRowStruct> rows;
    CLedgerVerifySummary summary(&Conn(), 2026);
    ASSERT_TRUE(summary.Compute(1, 6, rows)) << summary.ErrorText().toStdString();
    ASSERT_EQ(rows.size(), 2);
    // Rows come in subject-code order here, 1001 before 1002.
    EXPECT_EQ(rows[0].subjectCode, "1001");
    EXPECT_EQ(rows[0].acctName, QStringLiteral("现金户"));
    EXPECT_DOUBLE_EQ(rows[0].amount, 20);
    EXPECT_DOUBLE_EQ(rows[0].difference, -5);
    EXPECT_EQ(rows[0].ResultText(), QStringLiteral("不平"));
    EXPECT_EQ(rows[1].acctName, QStringLiteral("工行"));
    EXPECT_DOUBLE_EQ(rows[1].amount, 70);
    EXPECT_EQ(rows[1].ResultText(), QStringLiteral("平"));
    // Widening the range to period 8 adds the unmatched 1000 to the journal side only, so 1002 no
    // longer balances.
    ASSERT_TRUE(summary.Compute(1, 8, rows));
    EXPECT_EQ(rows[1].ResultText(), QStringLiteral("不平"));
}

} // namespace

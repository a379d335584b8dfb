// The register's pure rules: number ranges, gaps, the use dialog's lists and state decision, approval status.
#include "register/NoteNumberRange.h"
#include "register/NoteQuotaAuditInfo.h"
#include "register/NoteUseFlow.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteNumberRange, NumbersKeepTheStartsWidth) {
    struct Case {
        const char* prefix;
        const char* start;
        int count;
        QStringList expected;
    } cases[] = {
        {"X", "000123", 3, {"X000123", "X000124", "X000125"}},
        {"", "0099", 2, {"0099", "0100"}},
        {"", "999", 2, {"999", "1000"}}, // outgrows the width
        {"AB-", "7", 1, {"AB-7"}},
        {"", "12a", 2, {}}, // not a number
        {"", "", 1, {}},
        {"", "1", 0, {}},
    };
    for (const Case& c : cases) {
        // EndNumber must equal the last of Numbers, and be empty whenever Numbers gives nothing: a
        // letter in start, an empty start or count 0.
        EXPECT_EQ(CNoteNumberRange::Numbers(c.prefix, c.start, c.count), c.expected) << c.start;
        EXPECT_EQ(CNoteNumberRange::EndNumber(c.prefix, c.start, c.count),
                  c.expected.isEmpty() ? QString() : c.expected.last());
    }
}

TEST(NoteNumberRange, MissingNumbersPerPrefixAndWidth) {
    // Numbers are grouped by prefix and width before gaps are sought: A0001, A0002, A0005, A0006
    // give A0003 to A0004 (count 2), B01 and B03 give B02, and 0099 with 0100 share width 4 and
    // leave no gap. Input order does not matter.
    const auto gaps =
        CNoteNumberRange::Missing({"A0001", "A0005", "A0002", "B01", "B03", "A0006", "0099", "0100"});
    ASSERT_EQ(gaps.size(), 2);
    EXPECT_EQ(gaps[0].first, "A0003");
    EXPECT_EQ(gaps[0].last, "A0004");
    EXPECT_EQ(gaps[0].count, 2);
    EXPECT_EQ(gaps[1].first, "B02");
    EXPECT_EQ(gaps[1].count, 1);
}

TEST(NoteUseRules, CeilingsAndReminders) {
    // Index 0 gives 0, index 1 gives 10 and index 11 gives 1e11, with 12 items offered.
    EXPECT_EQ(CNoteUseFlow::Limitation(0), 0.0);
    EXPECT_EQ(CNoteUseFlow::Limitation(1), 10.0);
    EXPECT_EQ(CNoteUseFlow::Limitation(11), 1e11);
    EXPECT_EQ(CNoteUseFlow::LimitItems().size(), 12);

    const QDate day(2026, 3, 2);
    const auto labels = [](const QList<QPair<QString, int>>& items) {
        QStringList out;
        for (const auto& i : items)
            out << i.first;
        return out;
    };
    // The afternoon reminder is offered only before noon: 11:59 still lists it, 12:00 does not.
    EXPECT_TRUE(labels(CNoteUseFlow::ReminderItems(QDateTime(day, QTime(11, 59)))).contains("下午提醒"));
    EXPECT_FALSE(labels(CNoteUseFlow::ReminderItems(QDateTime(day, QTime(12, 0)))).contains("下午提醒"));
    EXPECT_EQ(CNoteUseFlow::ReminderItems(QDateTime(day, QTime(12, 0))).size(), 11);

    const QDateTime now(day, QTime(9, 30));
    // Worked from 09:30 on 2026-03-02: value 0 gives no date, 5 gives 21:30 the same day, 70 a
    // week later, 300 thirty days later.
    EXPECT_FALSE(CNoteUseFlow::RemindDate(0, now).isValid());
    EXPECT_EQ(CNoteUseFlow::RemindDate(5, now), QDateTime(day, QTime(21, 30)));
    EXPECT_EQ(CNoteUseFlow::RemindDate(70, now), now.addDays(7));
    EXPECT_EQ(CNoteUseFlow::RemindDate(300, now), now.addDays(30));
}

TEST(NoteUseRules, StateRulesInOrder) {
    // Precedence traced by the cases: pre-issue gives 5 whatever else is set; otherwise a
    // write-off date gives 3 even with a ceiling and no party; otherwise a requested write-off, a
    // ceiling above 0, no payee and no payer, or an unprinted note each give 2; a printed note
    // with a party and none of those gives 3.
    struct Case {
        bool needWriteOff;
        double limitation;
        const char* payee;
        const char* payer;
        bool printed;
        bool carriesWriteOff;
        bool preIssue;
        int state;
    } cases[] = {
        {false, 0, "甲", "", true, false, false, 3}, // printed, known party: no write-off needed
        {false, 0, "", "乙", true, false, false, 3},
        {true, 0, "甲", "", true, false, false, 2},    // the journals ask for a write-off
        {false, 100, "甲", "", true, false, false, 2}, // a ceiling
        {false, 0, "", "", true, false, false, 2},     // no party
        {false, 0, "甲", "", false, false, false, 2},  // not printed
        {true, 100, "", "", false, true, false, 3},    // a write-off date given wins over all of those
        {false, 0, "甲", "", true, true, true, 5},     // pre-issue wins over everything
        {true, 0, "", "", false, false, true, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNoteUseFlow::DecideState(c.needWriteOff, c.limitation, c.payee, c.payer, c.printed,
                                            c.carriesWriteOff, c.preIssue),
                  c.state)
            << c.needWriteOff << c.limitation << c.payee << c.payer << c.printed << c.carriesWriteOff
            << c.preIssue;
}

TEST(NoteApprovalRules, StatusOverLevels) {
    // Users 2 and 3 form the first level, user 4 the second. Decisions map a user id to "1" or
    // "-1"; each level needs one approving user, and any "-1" makes the result Rejected.
    const QList<ApproverLevelStruct> levels = {{5000, {2, 3}}, {-1, {4}}};
    using S = CNoteQuotaAuditInfo;
    struct Case {
        QMap<int, QString> decisions;
        S::Status status;
    } cases[] = {
        {{}, S::Pending},
        {{{2, "1"}}, S::Pending},            // one level of two
        {{{3, "1"}, {4, "1"}}, S::Approved}, // one user of a level is enough
        {{{2, "1"}, {3, "1"}, {4, "1"}}, S::Approved},
        {{{2, "1"}, {3, "-1"}, {4, "1"}}, S::Rejected}, // a rejection wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::StatusOf(levels, c.decisions), c.status);
    EXPECT_EQ(S::StatusOf({}, {}), S::Pending); // no approver: never approved by itself
}

} // namespace

#include "register/NoteManageCommands.h"

namespace {

TEST(NoteManageCommands, EnabledForTheSelectedEntry) {
    using C = CNoteManageCommands;
    // Per state 0..5 uncanceled, then canceled: which of the entry commands are enabled.
    struct Case {
        C::Command command;
        QString uncanceled; // one letter per state 0..5
        QString canceled;
    } cases[] = {
        {C::Use, "100000", "000000"},      {C::PreIssue, "100000", "000000"},
        {C::WriteOff, "001001", "000000"}, {C::Verify, "111101", "111101"},
        {C::Unverify, "000010", "000010"}, {C::Cancel, "111111", "000000"},
        {C::Restore, "000000", "111111"},  {C::Book, "010100", "000000"},
        {C::Print, "011111", "000000"},    {C::Delete, "111111", "111111"},
    };
    // Each pattern is built by asking Enabled for states 0 to 5 in turn, uncanceled then canceled;
    // Verify reads 111101 both ways, so it is off only in state 4, and Restore is on only for
    // canceled entries.
    for (const Case& c : cases) {
        for (int cancel = 0; cancel <= 1; ++cancel) {
            QString got;
            for (int state = 0; state <= 5; ++state) {
                ManageNoteInfoStruct e;
                e.stateId = state;
                e.isCancel = cancel;
                got += C::Enabled(c.command, &e) ? '1' : '0';
            }
            EXPECT_EQ(got, cancel ? c.canceled : c.uncanceled) << C::Text(c.command).toStdString();
        }
        // With no entry given, only Delete is enabled.
        EXPECT_EQ(C::Enabled(c.command, nullptr), c.command == C::Delete) << C::Text(c.command).toStdString();
    }
}

} // namespace

/*
 * Checks the print-record query view of one imported note against a second, account-side
 * connection to the same test database. SetUp imports the sample cheque, stores two print records,
 * marks the amount column as summed, and installs an opener that records each request into
 * m_opened instead of showing a printing window. Each test then builds a CViewNoteQuery and reads
 * its list through Captions and Cell, which find columns by header text, so the checks still hold
 * after column order changes. Column order and filter are saved between views, so a second view
 * built on the same note shows what the first left behind.
 */
#include "PrintFixture.h"

#include "billform/Formex.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/NotePartProInfo.h"
#include "print/NotePrintOpener.h"
#include "print/PrintFilterInfo.h"
#include "print/ui/DlgNoteQueryFilter.h"
#include "print/ui/DlgReprintSetup.h"
#include "print/ui/ViewNoteQuery.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace {
// The query view of the sample transfer cheque over the account connection, with a printing window stand-in
// that records what it was asked to open.
class ViewNoteQueryTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        // When the base fixture skipped, no database exists, so nothing below may run.
        if (IsSkipped())
            return;
        const TestServer s = TestServer::Current();
        AccountConnection().CreateConnection();
        // The view reads through the account connection, so it must reach the very database the
        // fixture created.
        ASSERT_TRUE(AccountConnection().OpenSqlServer(s.server, m_db->Name(), s.user, s.password));
        CNoteInfo notes(&Db());
        CNoteImportFlow flow(notes, 0);
        NoteImportStruct item;
        item.path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
        m_note = flow.Import(item);
        ASSERT_FALSE(m_note.isEmpty()) << m_prompt.Messages().join('|').toStdString();
        // Two records whose amounts, 100.5 and 20, make the total row's sum of 120.50.
        for (const auto& [time, payee, amount] : {std::tuple{"2024-02-29 10:00:00", "甲公司", "100.5"},
                                                  std::tuple{"2024-03-01 10:00:00", "乙公司", "20"}}) {
            PrintRecordStruct r = Record(m_note, time);
            r.parts = {Part("收款人", payee), Part("金额", amount, 4), Part("用途", "货款")};
            m_ids << Store().AddRecord(r);
        }
        // The user's columns, with the amount summed.
        CNotePartProInfo props(&Db());
        ASSERT_TRUE(props.InitNotePartProps(m_note, 1, 0));
        // Only the amount column gets isSum; the other user columns keep their stored properties.
        for (CNotePartProInfo::StuPartPro p : props.UserColumns(m_note, 0, 1)) {
            if (p.partName == "金额") {
                p.isSum = true;
                ASSERT_TRUE(props.Write(p));
            }
        }
        // The opener always answers success and echoes the requested record id, so tests judge
        // only what was asked.
        SetNotePrintOpener([this](const NotePrintOpenStruct& r) {
            m_opened << r;
            return NotePrintOutcomeStruct{true, 1, r.recordId};
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it is cleared before the fixture goes away.
        SetNotePrintOpener({});
        AccountConnection().Close(); // before the database is dropped
        PrintFixture::TearDown();
    }
    // Header texts in the model's current column order, which MoveColumn changes.
    static QStringList Captions(const CListView* list) {
        QStringList out;
        for (int c = 0; c < list->Model()->columnCount(); ++c)
            out << list->Model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Looks the column up by caption each time, so a moved column is still found.
    static QString Cell(const CListView* list, int row, const QString& caption) {
        const int c = Captions(list).indexOf(caption);
        return list->Model()->index(row, c).data().toString();
    }
    // Setting the table's current index is how the view learns its current record.
    void SelectRow(CViewNoteQuery& view, int row) {
        view.List()->Table()->setCurrentIndex(view.List()->Table()->model()->index(row, 0));
    }
    QString m_note;
    QList<int> m_ids;
    QList<NotePrintOpenStruct> m_opened;
};

TEST_F(ViewNoteQueryTest, ColumnsInTheUsersOrderAndATotalRow) {
    CViewNoteQuery view(m_note);
    const QStringList captions = Captions(view.List());
    ASSERT_GE(captions.size(), 5);
    // The first three columns are fixed ahead of the user's note columns, and the last one is
    // "作废".
    EXPECT_EQ(captions.mid(0, 3), QStringList({"操作员", "站点名称", "打印时间"}));
    EXPECT_TRUE(captions.contains("收款人"));
    EXPECT_EQ(captions.last(), "作废");
    CListModel* model = view.List()->Model();
    // Two records plus the total row.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(Cell(view.List(), 2, captions.first()), "合计");
    // The total row sums the flagged amount column: 100.5 + 20 gives "120.50", shown with two
    // decimals.
    EXPECT_EQ(Cell(view.List(), 2, "金额"), "120.50");
    EXPECT_EQ(Cell(view.List(), 0, "打印时间"), "2024年02月29日 10:00:00");

    // The amount moved to the front is kept for the next time.
    const int from = captions.indexOf("金额");
    // Moving a column is saved at once; the new view below reads that order back.
    model->MoveColumn(from, 0);
    CViewNoteQuery again(m_note);
    EXPECT_EQ(Captions(again.List()).first(), "金额");
}

TEST_F(ViewNoteQueryTest, FilterIsKeptPerUser) {
    CViewNoteQuery view(m_note);
    PrintQueryFilterStruct f;
    f.conditions = {{"收款人", "", PrintConditionOp::Contains, "乙", ""}};
    view.ApplyFilter(f);
    // Only "乙公司" contains "乙", so one record row is left beside the total.
    EXPECT_EQ(view.List()->Model()->rowCount(), 2); // one record and the total
    CViewNoteQuery again(m_note);
    // The new view starts from the filter the first view saved, not from an empty one.
    EXPECT_TRUE(again.Filter() == f);
    EXPECT_EQ(Cell(again.List(), 0, "收款人"), "乙公司");

    // The dialog gives back what it was opened with, and refuses a malformed amount.
    QList<PrintQueryPartStruct> parts = {{"收款人", "", 0, false}, {"金额", "", 4, true}};
    // The amount part is passed with true and type 4, which makes the dialog check its values as
    // numbers.
    CDlgNoteQueryFilter dialog(parts, {{"0", "系统管理员"}}, {"ws1"}, f);
    dialog.accept();
    EXPECT_TRUE(dialog.Filter() == f);
    // A From condition on the amount with "abc" must fail the numeric check when accepted.
    dialog.AddCondition("金额", PrintConditionOp::From, "abc");
    dialog.accept();
    EXPECT_TRUE(m_prompt.Saw("“金额”的值必须是数字。"));
}

TEST_F(ViewNoteQueryTest, CommandsReachThePrintingWindow) {
    CViewNoteQuery view(m_note);
    // Row 1 is the second stored record, the one paid to "乙公司".
    SelectRow(view, 1);
    ASSERT_EQ(view.CurrentRecord(), m_ids[1]);
    view.ShowRecord();
    ASSERT_EQ(m_opened.size(), 1);
    // Showing a record asks the printing window for mode 5 on that record, with the record's
    // values as content.
    EXPECT_EQ(m_opened[0].mode, 5);
    EXPECT_EQ(m_opened[0].recordId, m_ids[1]);
    EXPECT_TRUE(m_opened[0].content.contains(qMakePair(QString("收款人"), QString("乙公司"))));

    // Reprint: the choice in "重新打印设置" decides whether the record is overwritten.
    for (const bool overwrite : {false, true}) {
        // The zero-delay timer fires once Reprint's modal dialog runs its event loop, then picks a
        // choice and accepts it.
        QTimer::singleShot(0, [overwrite] {
            auto* dialog = qobject_cast<CDlgReprintSetup*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            (overwrite ? dialog->OverwriteButton() : dialog->OnlyButton())->setChecked(true);
            dialog->accept();
        });
        view.Reprint();
        // Each reprint adds one request: two after the first pass, three after the second.
        ASSERT_EQ(m_opened.size(), overwrite ? 3 : 2);
        EXPECT_EQ(m_opened.last().mode, 4);
        // Without overwrite the request carries record id 0; with overwrite it carries the
        // selected record's id.
        EXPECT_EQ(m_opened.last().recordId, overwrite ? m_ids[1] : 0);
    }
    SelectRow(view, 2); // the total row: no record
    EXPECT_EQ(view.CurrentRecord(), 0);
    // The total row has no record, so changing it must not reach the opener; the count stays 3.
    view.ChangeRecord();
    EXPECT_EQ(m_opened.size(), 3);
}

// The view with its "合计" row and the filter dialog render with real data; scripts/screenshot keeps the
// pictures by setting PAVLIN_SCREENSHOT_DIR.
TEST_F(ViewNoteQueryTest, WindowsRenderWithData) {
    CViewNoteQuery view(m_note);
    // A fixed size gives each run the same picture.
    view.resize(960, 420);
    PrintQueryFilterStruct f;
    f.scope = PrintTimeScope::Year;
    f.from = QDate(2024, 1, 1);
    f.conditions = {{"金额", "", PrintConditionOp::Between, "10", "500"}};
    CDlgNoteQueryFilter dialog({{"收款人", "", 0, false}, {"金额", "", 4, true}}, {{"0", "系统管理员"}},
                               {"ws1"}, f);
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    const QList<QPair<QString, QWidget*>> windows = {{"query-view", &view}, {"query-filter", &dialog}};
    for (const auto& [name, widget] : windows) {
        widget->show();
        const QImage shot = widget->grab().toImage();
        // A width over 300 shows the widget was laid out and drawn, not left empty.
        EXPECT_GT(shot.width(), 300) << name.toStdString();
        if (!dir.isEmpty()) {
            // Pictures are written only when the directory variable is set; otherwise the grab is
            // just checked.
            EXPECT_TRUE(shot.save(dir + "/" + name + ".png")) << name.toStdString();
        }
        widget->hide();
    }
}
} // namespace

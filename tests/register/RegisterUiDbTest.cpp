/*
 * Drives the register's dialogs, page and list view against the fixture database, checking what
 * each widget shows and what reaches the tables when it is accepted. Widgets are reached through
 * the accessors the dialogs expose or by object name with findChild, and CRegisterClock is fixed
 * where a list or mark depends on the time. Note() stores a two-part bill template for the scheme
 * editor; the last test only renders screenshots and is skipped unless PAVLIN_SCREENSHOT_DIR is
 * set.
 */
#include "RegisterFixture.h"

#include "billform/BillFileFormat.h"
#include "billform/Formex.h"
#include "billform/ui/BillCanvas.h"
#include "billform/ui/BillEditor.h"
#include "note/NotePartColumnStore.h"
#include "register/NoteAcctRuleInfo.h"
#include "register/NoteManageAssistant.h"
#include "register/ui/DlgNoteManageAdd.h"
#include "register/ui/DlgNoteManageFilter.h"
#include "register/ui/DlgNoteManageUse.h"
#include "register/ui/DlgNoteSchemeEdit.h"
#include "register/ui/NoteAcctRuleDlg.h"
#include "register/ui/PageNoteManage.h"
#include "register/ui/ViewNoteManage.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QFile>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

class RegisterUiTest : public RegisterFixture {
protected:
    // A note whose template has the parts 号码 and 小写金额, bound as the import binds them.
    QString Note() {
        // Only 小写金额 gets a CN_NotePartField binding, to Money; 号码 stays unbound, so the scheme
        // editor proposes one mapping and the test makes the other by clicking.
        CBillDocument doc;
        doc.billId = "B1";
        doc.billName = "转账支票";
        doc.AddPart(1, {100, 100, 500, 200}, "号码");
        doc.AddPart(1, {100, 300, 900, 400}, "小写金额");
        const QString note = "{11111111-2222-3333-4444-555555555555}";
        EXPECT_TRUE(Conn().Execute("INSERT INTO CN_NoteBase (NoteID,NoteName,IsIndividual,NoteData) VALUES "
                                   "(?,'转账支票',0,?)",
                                   {note, CBillFileFormat::Write(doc)}));
        EXPECT_TRUE(
            Conn().Execute("INSERT INTO CN_NotePartField (NoteID,PartName,FldName) VALUES (?,'小写金额',"
                           "'Money')",
                           {note}));
        return note;
    }
};

TEST_F(RegisterUiTest, PurchaseShowsTheEndNumberAsItIsTyped) {
    const int acct = Acct("工行");
    CDlgNoteManageAdd dlg(Ctx(), acct);
    // The dialog opens with the given account already chosen.
    EXPECT_EQ(dlg.AcctBox()->currentData().toInt(), acct);
    QTest::keyClicks(dlg.PrefixEdit(), "X");
    QTest::keyClicks(dlg.StartEdit(), "000123");
    dlg.CountBox()->setValue(3);
    // The end label follows each edit: prefix X, start 000123 and count 3 give X000125, and
    // clearing the start empties it.
    EXPECT_EQ(dlg.EndNumberLabel()->text(), "X000125");
    dlg.StartEdit()->clear();
    EXPECT_EQ(dlg.EndNumberLabel()->text(), "");
    QTest::keyClicks(dlg.StartEdit(), "99a"); // the letter is not taken
    EXPECT_EQ(dlg.StartEdit()->text(), "99");
    // Accepting stores the range; start 99 has width 2, so the numbers become X99, X100 and X101.
    dlg.accept();
    EXPECT_EQ(Info().Numbers(acct), (QStringList{"X99", "X100", "X101"}));
}

TEST_F(RegisterUiTest, UseListsFollowTheClock) {
    const int acct = Acct("工行", 3);
    // offered holds 0001, 0002 and 0003, the numbers the use dialog then lists.
    const auto offered = Info().ListByState(acct, 2, 0);
    const auto labels = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    CRegisterClock::Set(QDateTime(QDate(2026, 3, 2), QTime(11, 59)));
    CDlgNoteManageUse morning(Ctx(), acct, offered, false);
    EXPECT_EQ(labels(morning.NumberBox()), (QStringList{"0001", "0002", "0003"}));
    // The limit box holds the 12 items of CNoteUseFlow::LimitItems.
    EXPECT_EQ(morning.LimitBox()->count(), 12);
    EXPECT_EQ(morning.LimitBox()->itemText(11), "千亿");
    EXPECT_TRUE(labels(morning.RemindBox()).contains("下午提醒"));
    EXPECT_FALSE(morning.PrintBox()->isEnabled()); // no printing window installed
    // The second dialog is built after the clock moves to noon, so its reminder list lacks the
    // afternoon item; its last argument, true here, changes the window title.
    CRegisterClock::Set(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    CDlgNoteManageUse noon(Ctx(), acct, offered, true);
    EXPECT_EQ(noon.windowTitle(), "预开支票");
    EXPECT_FALSE(labels(noon.RemindBox()).contains("下午提醒"));

    // OK goes through the use flow: the refusal keeps the dialog open and the entry blank.
    morning.MoneyBox()->setValue(0);
    // A zero amount with no ceiling is refused by the use flow, and the dialog stays open with
    // result 0.
    morning.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请填写开票金额或选择开票限额。"});
    EXPECT_EQ(morning.result(), 0);
    morning.MoneyBox()->setValue(25);
    morning.NumberBox()->setCurrentIndex(1);
    // Index 1 selects 0002; as an unprinted note it goes to state 2, which is what DecideState
    // gives when printed is false.
    morning.accept();
    EXPECT_EQ(Entry(acct, "0002").stateId, 2);
    EXPECT_EQ(Entry(acct, "0002").money, 25.0);
}

TEST_F(RegisterUiTest, SchemeIsMappedByClickingAPart) {
    const QString note = Note();
    CDlgNoteManageSchemeEdit dlg(Ctx(), note);
    dlg.resize(1200, 700);
    // The dialog is shown and exposed so the canvas has a geometry for mapping part rectangles to
    // pixels.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget* keys = dlg.Keys();
    // The empty scheme is proposed from the bound fields.
    EXPECT_EQ(keys->item(1, 1)->text(), "小写金额");
    keys->setCurrentCell(0, 0); // 票据编号
    CBillEditor* editor = dlg.Editor();
    const CFormex* formex = editor->Formex();
    const int part = formex->FindPartByName("号码");
    // The centre of the 号码 part as drawn, its document rectangle converted to canvas pixels.
    const QPoint at =
        editor->Canvas()->Geometry().ToPixels(formex->Document().Part(part)->Rect()).center().toPoint();
    QTest::mouseClick(editor->Canvas(), Qt::LeftButton, {}, at);
    EXPECT_EQ(keys->item(0, 1)->text(), "号码");
    // Mapping a part fills the current row and moves on to the next one.
    EXPECT_EQ(keys->currentRow(), 1);
    dlg.accept();
    // Accepting saves both mappings for this note, the clicked one and the proposed one.
    EXPECT_EQ(CNoteManageAssistant(&Conn()).List(note),
              (QList<NoteRelateStruct>{{"号码", "NoteNumber"}, {"小写金额", "Money"}}));
    EXPECT_EQ(formex->Document().Part(part)->Rect(), (BillRect{100, 100, 500, 200})); // nothing moved
}

TEST_F(RegisterUiTest, RulesDialogAddsSavesAndRefusesADuplicateName) {
    CNoteAcctRuleDlg dlg(Ctx());
    // Each new rule gets a numbered default name, the second being 规则-2.
    dlg.AddRule();
    dlg.AddRule();
    ASSERT_EQ(dlg.List()->count(), 2);
    EXPECT_EQ(dlg.List()->item(1)->text(), "规则-2");
    dlg.NameEdit()->setText("转账付款");
    // button() looks buttons up by id, and the saved deposit value is that id, 2.
    dlg.CashGroup()->button(0)->setChecked(true);
    dlg.DepositGroup()->button(2)->setChecked(true);
    ASSERT_TRUE(dlg.SaveCurrent());
    NoteAcctRuleStruct saved;
    // List()[1] is the second rule, the one just renamed and saved.
    ASSERT_TRUE(CNoteAcctRuleInfo(&Conn()).Load(CNoteAcctRuleInfo(&Conn()).List()[1].id, saved));
    EXPECT_EQ(saved.ruleName, "转账付款");
    EXPECT_EQ(saved.deposit, 2);
    // 规则-1 is still the first rule's name, so saving the second under it is refused.
    dlg.NameEdit()->setText("规则-1");
    EXPECT_FALSE(dlg.SaveCurrent());
    EXPECT_EQ(m_prompt.Messages().last(), "指定的规则名称与现有规则名称重名，请重新指定规则名称");
}

TEST_F(RegisterUiTest, PageSummaryWithDueMarks) {
    // The clock is fixed at 2026-03-02 10:00, so the remind date of 2026-03-01 09:00 set below is
    // already due.
    CRegisterClock::Set(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    const int acct = Acct("工行支票", 3);
    Acct("农行");
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_NoteManageList SET StateID=2,Money=12.5,RemindDate='2026-03-01 09:00:00' "
                       "WHERE NoteNumber='0001'"));
    CPageNoteManage page(Ctx());
    QTreeWidget* list = page.Summary();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The first row is the account with the due entry: 12.50 taken, 2 in column 2 and 3 in column
    // 7 once one of its three entries was used, a tooltip counting the due entry and a bold name;
    // 农行 has no due entry and is not bold. Each row carries its account id in Qt::UserRole.
    const QTreeWidgetItem* row = list->topLevelItem(0);
    EXPECT_EQ(row->text(0), "工行支票");
    EXPECT_EQ(row->text(1), "12.50元");
    EXPECT_EQ(row->text(2), "2张");
    EXPECT_EQ(row->text(7), "3张");
    EXPECT_EQ(row->toolTip(0), "您有1张到期的待报销票据");
    EXPECT_TRUE(row->font(0).bold());
    EXPECT_FALSE(list->topLevelItem(1)->font(0).bold());
    EXPECT_EQ(list->columnWidth(0), 150);
    EXPECT_EQ(row->data(0, Qt::UserRole).toInt(), acct);
}

TEST_F(RegisterUiTest, ListShowsTheCellTextsColoursAndTotal) {
    const int acct = Acct("工行", 3);
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=2,Money=10.5,Limitation=100,IsPrint=1,"
                               "UseDate='2026-03-02 09:05:00' WHERE NoteNumber='0001'"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET Money=2,IsCancel=1 WHERE NoteNumber='0002'"));
    CViewNoteManage view(Ctx(), acct);
    CListModel* m = view.List()->Model();
    ASSERT_EQ(m->rowCount(), 4); // three entries and "合计"
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    // Looks a cell up by header text, so the checks do not depend on column order.
    const auto cell = [&](int row, const QString& header) {
        return m->data(m->index(row, headers.indexOf(header))).toString();
    };
    EXPECT_FALSE(headers.contains("收款人编号")); // hidden
    EXPECT_EQ(cell(0, "是否打印"), "已打印");
    EXPECT_EQ(cell(0, "领用日期"), "2026年03月02日 09:05:00");
    EXPECT_EQ(cell(0, "状态"), "已领用");
    EXPECT_EQ(cell(1, "是否作废"), "已作废");
    // The total adds 10.5 and 2, the canceled 0002 included; 0003 adds nothing.
    EXPECT_EQ(cell(3, "金额"), "12.50");
    EXPECT_TRUE(headers.contains("支付密码"));

    using C = CNoteManageCommands;
    QTableView* t = view.List()->Table();
    // With 0001 selected, in state 2, WriteOff is enabled and Use is not, as
    // CNoteManageCommands::Enabled gives for state 2.
    t->setCurrentIndex(t->model()->index(0, 0));
    EXPECT_EQ(view.Selected().value(0).noteNumber, "0001");
    EXPECT_TRUE(view.Action(C::WriteOff)->isEnabled());
    EXPECT_FALSE(view.Action(C::Use)->isEnabled());
    EXPECT_FALSE(view.Action(C::Book)->isEnabled()); // state 2, and no journals installed
    // Row 2 is 0003, still blank and uncanceled, so Use is on and Restore is off.
    t->setCurrentIndex(t->model()->index(2, 0));
    EXPECT_TRUE(view.Action(C::Use)->isEnabled());
    EXPECT_FALSE(view.Action(C::Restore)->isEnabled());
}

TEST_F(RegisterUiTest, ColumnSettingsAreKeptPerUserInThePartProperties) {
    const int acct = Acct("工行", 2);
    ListColumns columns;
    {
        CViewNoteManage view(Ctx(), acct);
        // Takes the default columns from a first view, before any settings are saved.
        columns = view.List()->Model()->Columns();
    }
    const auto money = [](ListColumns& cs) -> ListColumnStruct& {
        return *std::find_if(cs.begin(), cs.end(),
                             [](const ListColumnStruct& c) { return c.key == "Money"; });
    };
    EXPECT_TRUE(money(columns).sum);
    money(columns).visible = false;
    money(columns).width = 210;
    // A store for user 0, the id Ctx() gives by default.
    CNotePartColumnStore store(Conn(), CNoteManageQuery::ColumnsKey(), CNotePartProInfo::Register, 0);
    ASSERT_TRUE(store.Save(columns));
    // Saving writes one property row per built-in register column for that user.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_NotePartProperty WHERE NoteID='{NOTEMANAGE}' AND "
                               "UseRegion=4 AND UserID=0"),
              CNotePartProInfo::BuiltIns(CNotePartProInfo::Register).size());

    CViewNoteManage again(Ctx(), acct);
    ListColumns shown = again.List()->Model()->Columns();
    EXPECT_FALSE(money(shown).visible);
    EXPECT_EQ(money(shown).width, 210);
    // Another user keeps the defaults; a reset brings them back, the total included.
    CViewNoteManage other(Ctx({}, 5), acct);
    ListColumns theirs = other.List()->Model()->Columns();
    EXPECT_TRUE(money(theirs).visible);
    ASSERT_TRUE(store.Reset());
    // After Reset, Load returns the defaults, the sum on Money included, although the columns
    // passed in have Money hidden.
    ListColumns reset = store.Load(columns);
    EXPECT_TRUE(money(reset).visible);
    EXPECT_TRUE(money(reset).sum);
}

TEST_F(RegisterUiTest, FilterDialogNarrowsTheListAndRefusesWhatCannotMatch) {
    const int acct = Acct("工行", 3);
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=2,UseUser='张三',IsPrint=1,"
                               "UseDate='2026-03-02 23:59:00' WHERE NoteNumber='0001'"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=2,UseUser='张三',"
                               "UseDate='2026-03-03 00:00:00' WHERE NoteNumber='0002'"));
    CViewNoteManage view(Ctx(), acct);
    int filters = 0;
    // Exactly one visible toolbar action carries the filter text.
    for (QAction* a : view.List()->ToolBar()->actions())
        filters += a->isVisible() && a->text() == "过滤";
    EXPECT_EQ(filters, 1);
    CNoteManageInfo info(&Conn());
    // The dialog starts from view.Filter(), the filter in force.
    CDlgNoteManageFilter dlg(acct, info.States(), info.TemplatesOf(acct), view.Filter());
    dlg.findChild<QCheckBox*>("UseDate")->setChecked(true);
    dlg.findChild<QDateEdit*>("UseDateFrom")->setDate({2026, 3, 1});
    dlg.findChild<QDateEdit*>("UseDateTo")->setDate({2026, 3, 2});
    // The padded name is trimmed, as the second dialog shows below.
    dlg.findChild<QLineEdit*>("UseUser")->setText(" 张三 ");
    view.SetFilter(dlg.Filter());
    // 2026-03-01 to 2026-03-02 keeps 0001, used at 23:59 on the last day, and drops 0002, used at
    // 00:00 the next day.
    ASSERT_EQ(view.List()->Model()->rowCount(), 2); // 0001 and "合计"
    view.List()->Table()->setCurrentIndex(view.List()->Table()->model()->index(0, 0));
    EXPECT_EQ(view.Selected().value(0).noteNumber, "0001");

    // A second dialog shows the filter in force.
    CDlgNoteManageFilter again(acct, info.States(), info.TemplatesOf(acct), view.Filter());
    EXPECT_TRUE(again.findChild<QCheckBox*>("UseDate")->isChecked());
    EXPECT_EQ(again.findChild<QDateEdit*>("UseDateTo")->date(), QDate(2026, 3, 2));
    EXPECT_EQ(again.findChild<QLineEdit*>("UseUser")->text(), "张三");

    // Printed only, then unprinted only.
    auto* printed = again.findChild<QComboBox*>("IsPrint");
    // The IsPrint item whose data is 0 leaves no row, since 0001, the only entry passing the date
    // and user filters, is printed.
    printed->setCurrentIndex(printed->findData(0));
    view.SetFilter(again.Filter());
    EXPECT_EQ(view.List()->Model()->RowShownCount(), 0);

    const struct {
        std::function<void(CDlgNoteManageFilter&)> change;
        const char* message;
    } refusals[] = {
        {[](CDlgNoteManageFilter& d) {
             auto* s = d.findChild<QListWidget*>("states");
             for (int i = 0; i < s->count(); ++i)
                 s->item(i)->setCheckState(Qt::Unchecked);
         },
         "请至少选择一个票据状态。"},
        {[](CDlgNoteManageFilter& d) {
             d.findChild<QCheckBox*>("CreateDate")->setChecked(true);
             d.findChild<QDateEdit*>("CreateDateFrom")->setDate({2026, 5, 2});
             d.findChild<QDateEdit*>("CreateDateTo")->setDate({2026, 5, 1});
         },
         "开始日期不能晚于结束日期。"},
    };
    for (const auto& r : refusals) {
        m_prompt.Clear();
        // Each refusal starts from a fresh dialog with an empty filter, with the prompt cleared so
        // only its own message is compared.
        CDlgNoteManageFilter d(acct, info.States(), info.TemplatesOf(acct), NoteManageFilterStruct());
        r.change(d);
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Rejected) << r.message;
        EXPECT_EQ(m_prompt.Messages(), QStringList({r.message}));
    }
}

// Pictures for scripts/screenshot (only when PAVLIN_SCREENSHOT_DIR is set): the page, the list, the use
// dialog and a scheme editor over the sample transfer cheque.
TEST_F(RegisterUiTest, WindowsRenderWithData) {
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PAVLIN_SCREENSHOT_DIR not set";
    CRegisterClock::Set(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The first account gets 10203040 to 10203051 and the second XJ880001 to XJ880005; the updates
    // below put the first account's entries into several states, one pre-issued and one canceled.
    const int acct = Acct("工商银行转账支票", 12, "10203040");
    Acct("农业银行现金支票", 5, "880001", "XJ");
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_NoteManageList SET StateID=2,Money=3250,Payee='上海华东贸易有限公司',"
                       "UseUser='王芳',UseDate='2026-03-01 09:30:00',RemindDate='2026-03-01 21:30:00' "
                       "WHERE NoteNumber IN ('10203040','10203041')"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=5,Money=12000,Payee='北京远航科技',"
                               "RemitDate='2026-03-02 00:00:00',IsPreInvoice=1 WHERE NoteNumber='10203042'"));
    ASSERT_TRUE(
        Conn().Execute("UPDATE CN_NoteManageList SET StateID=3,Money=860.5,IsPrint=1,Payee='杭州明远' "
                       "WHERE NoteNumber='10203043'"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET StateID=4 WHERE NoteNumber='10203044'"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_NoteManageList SET IsCancel=1 WHERE NoteNumber='10203045'"));
    // Resizes, shows and lets pending events run so the widget is laid out and painted before it
    // is grabbed to a PNG in dir.
    const auto shoot = [&](QWidget& w, const QString& name, QSize size) {
        w.resize(size);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + "/" + name));
        w.hide();
    };
    CPageNoteManage page(Ctx());
    page.Summary()->setCurrentItem(page.Summary()->topLevelItem(0));
    shoot(page, "register-page.png", {1000, 420});
    CViewNoteManage view(Ctx(), acct);
    shoot(view, "register-list.png", {1200, 480});
    CDlgNoteManageUse use(Ctx(), acct, Info().ListByState(acct, 2, 0), false);
    shoot(use, "register-use.png", use.sizeHint());

    // The sample template's bytes are stored as the note data of a new CN_NoteBase row for the
    // scheme editor.
    QFile sample(QStringLiteral(PAVLIN_SOURCE_DIR) + "/samples/transfer-cheque.che");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QString note = "{99999999-2222-3333-4444-555555555555}";
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_NoteBase (NoteID,NoteName,IsIndividual,NoteData) VALUES "
                               "(?,'转账支票',0,?)",
                               {note, sample.readAll()}));
    CDlgNoteManageSchemeEdit scheme(Ctx(), note);
    scheme.Editor()->ZoomWholePage();
    shoot(scheme, "register-scheme.png", {1200, 620});
}

} // namespace

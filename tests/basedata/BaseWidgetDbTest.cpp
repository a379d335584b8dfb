/*
 * Drives the base-data editors, the drop-down and tree pickers, the archive pages and the panel
 * against a test database through the BaseDbTest fixture. Each test checks both what the widgets
 * show and what reaches the tables. Answers and typed texts are queued on the fixture's prompt
 * before the call that asks for them, and prompt.Messages() holds every message shown so far, in
 * order, so each queue must follow the order in which the widgets ask. Several tests change the
 * CN_LevelClass flags with SQL before the picker or page under test acts, since those flags decide
 * mnemonic search, automatic addition and the question before it.
 */
#include "BaseFixture.h"

#include "basedata/BaseClass.h"
#include "basedata/BaseCurType.h"
#include "basedata/BaseCustom.h"
#include "basedata/BaseSummary.h"
#include "basedata/BaseUnit.h"
#include "basedata/ui/CbxSummary.h"
#include "basedata/ui/DlgBaseClassProp.h"
#include "basedata/ui/DlgBaseCurType.h"
#include "basedata/ui/DlgBaseItem.h"
#include "basedata/ui/DlgBasePick.h"
#include "basedata/ui/DlgBaseUnit.h"
#include "basedata/ui/PageBaseArchive.h"
#include "basedata/ui/TbxUnit.h"
#include "basedata/ui/ViewBaseData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
// Compared exactly with prompt.Messages(): the first appears when OnSave meets an editor with
// nothing entered, the second each time reject() meets a modified editor.
const QString kNothingToSave = "没有可保存的信息。";
const QString kSaveChanges = "您需要保存对项目的改动吗?";

// With PAVLIN_SCREENSHOT_DIR set, the window is written there as NAME.png for people to look at.
void screenshot(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    // Without the variable the widget is neither shown nor grabbed, so the tests behave the same
    // with or without it.
    if (dir.isEmpty())
        return;
    // mkpath creates any missing parent directories and succeeds when the directory already
    // exists.
    QDir().mkpath(dir);
    // Shown before grabbing so the image is taken from a laid-out window.
    w.show();
    w.grab().save(dir + "/" + name + ".png");
}
} // namespace

// Widget tests share the database connection, the prompt and count() from BaseDbTest.
class BaseWidgetTest : public BaseDbTest {
protected:
    void TearDown() override {
        // One test runs as user 5, who lacks the right to enter base data. Resetting to 0 before
        // the base teardown keeps later tests running as user 0, whom the other tests need in
        // order to add data.
        CAppState::Instance().currentUserID = 0;
        BaseDbTest::TearDown();
    }
};

TEST_F(BaseWidgetTest, EditorAsksBeforeLeavingAndRefusesEmptySave) {
    CBaseSummary summaries(conn());
    CDlgBaseItem dlg(summaries, CBaseClass(conn()).ListVisibleFields(1), 0, 0);
    // Saving before any input only shows the nothing-to-save message.
    dlg.OnSave();
    EXPECT_EQ(prompt.Messages(), QStringList({kNothingToSave}));
    ASSERT_NE(dlg.Edit("SummaryName"), nullptr);
    dlg.Edit("SummaryName")->setText("办公用品");
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand, as typing
    // would, to mark the editor modified.
    emit dlg.Edit("SummaryName")->textEdited("办公用品");
    ASSERT_TRUE(dlg.IsModified());
    // Cancel keeps the editor open and stores nothing.
    prompt.QueueAnswer(PromptAnswer::Cancel);
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // FindByName returns 0 when no row has the name.
    EXPECT_EQ(summaries.FindByName("办公用品"), 0);
    // Yes saves and closes.
    prompt.QueueAnswer(PromptAnswer::Yes);
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(summaries.FindByName("办公用品"), dlg.SavedID());
    // Two save questions, one for each reject() on the modified editor.
    EXPECT_EQ(prompt.Messages(), QStringList({kNothingToSave, kSaveChanges, kSaveChanges}));
    // A second editor with the same name reports the duplicate and stays modified.
    CDlgBaseItem again(summaries, CBaseClass(conn()).ListVisibleFields(1), 0, 0);
    again.Edit("SummaryName")->setText("办公用品");
    // SetModified stands in for textEdited here, because setText alone leaves the editor
    // unmodified.
    again.SetModified();
    again.OnSave();
    // The duplicate is reported with a message containing "已经存在", and the editor keeps its
    // modified state so the input is not lost.
    EXPECT_TRUE(prompt.Messages().last().contains("已经存在"));
    EXPECT_TRUE(again.IsModified());
}

TEST_F(BaseWidgetTest, UnitEditorRefusesEmptyNameAndStoresKindsAndAccounts) {
    CBaseUnit units(0, conn());
    const int level = units.AddLevel(0, "客户");
    // Id 0 opens the editor for a new unit in the given level.
    CDlgBaseUnit dlg(units, level, 0);
    // A new unit starts with only the receive box ticked.
    EXPECT_TRUE(dlg.ReceiveBox()->isChecked());
    EXPECT_FALSE(dlg.PayBox()->isChecked());
    dlg.SetModified();
    // The empty name is refused before anything is written, so CN_Unit stays at 0 rows.
    dlg.OnSave();
    EXPECT_EQ(prompt.Messages(), QStringList({"单位名称不能为空。"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Unit"), 0);

    dlg.Edit("UnitName")->setText("甲公司");
    dlg.Edit("MCode")->setText("JGS");
    dlg.ProvinceBox()->setCurrentText("广东省");
    // Choosing the province fills the city box with that province's cities.
    EXPECT_GE(dlg.CityBox()->findText("深圳市"), 0);
    dlg.CityBox()->setCurrentText("深圳市");
    dlg.PayBox()->setChecked(true);
    dlg.AddAccountRow("工行", "6222 0001");
    screenshot(dlg, "basedata-unit-editor");
    dlg.OnSave();
    ASSERT_GT(dlg.SavedID(), 0);
    BaseItemStruct unit;
    ASSERT_TRUE(units.GetItem(dlg.SavedID(), unit));
    // With both boxes ticked the stored Type is 2. The tree-picker test stores 0 for receiving and
    // 1 for paying, and unticking both below gives 3.
    EXPECT_EQ(unit.Value("Type").toInt(), 2);
    EXPECT_EQ(unit.levelId, level);
    EXPECT_EQ(unit.Text("City"), "深圳市");
    EXPECT_EQ(units.FindUnitByAccount("6222 0001"), unit.id);

    // Reopened, the editor shows what was stored; unticking both boxes gives a unit of neither kind.
    CDlgBaseUnit edit(units, level, unit.id);
    EXPECT_EQ(edit.Edit("UnitName")->text(), "甲公司");
    EXPECT_TRUE(edit.ReceiveBox()->isChecked() && edit.PayBox()->isChecked());
    EXPECT_EQ(edit.AccountTable()->rowCount(), 1);
    edit.ReceiveBox()->setChecked(false);
    edit.PayBox()->setChecked(false);
    edit.OnSave();
    // Read back through a CBaseUnit made with -1, which sees units of every kind; units, made with
    // 0, no longer lists it in the level once it is of neither kind.
    ASSERT_TRUE(CBaseUnit(-1, conn()).GetItem(unit.id, unit));
    EXPECT_EQ(unit.Value("Type").toInt(), 3);
    EXPECT_TRUE(units.ListItems(level).isEmpty());
}

TEST_F(BaseWidgetTest, CurrencyEditorRevivesCanceledName) {
    CBaseCurType currencies(conn());
    const int id = currencies.SaveCurType({0, "日元", "日元", "JPY", "¥", 0.05, "RY"});
    // The currency is canceled, and its name stays on record.
    ASSERT_TRUE(currencies.CancelItem(id));
    CDlgBaseCurType dlg(currencies, 0);
    dlg.NameEdit()->setText("日元");
    dlg.ESymbolEdit()->setText("JPY2");
    dlg.RateBox()->setValue(0.048);
    // Saving a new currency under the canceled name brings back the old id rather than adding a
    // row, and the dialog's values overwrite the stored ones.
    dlg.OnSave();
    EXPECT_EQ(dlg.SavedID(), id);
    BaseItemStruct item;
    ASSERT_TRUE(currencies.GetItem(id, item));
    EXPECT_EQ(item.Text("ESymbol"), "JPY2");
}

TEST_F(BaseWidgetTest, DropDownPickerEntriesMnemonicSearchAndAutomaticAddition) {
    // The picker's own entries and one summary, without the summaries a new account set starts with.
    ASSERT_TRUE(conn()->Execute("DELETE FROM CN_Summary"));
    CBaseSummary summaries(conn());
    const int travel = summaries.AddNamed(0, "差旅费", "CLF");
    ASSERT_TRUE(conn()->Execute(
        "UPDATE CN_LevelClass SET IsUseMCode = 1, IsAutoSave = 1, IsAsk = 1 WHERE ClassID = 1"));
    CCbxSummary cbx(CCbxBase::StyleNone | CCbxBase::StyleSearch | CCbxBase::StyleAdd, nullptr, conn());
    // The three style entries come first, followed by the single summary: 3 + 1 = 4.
    ASSERT_EQ(cbx.count(), 4);
    EXPECT_EQ(cbx.itemText(0), "(无)");
    EXPECT_EQ(cbx.itemText(1), "(查找)");
    EXPECT_EQ(cbx.itemText(2), "(添加)");
    // The spy records each ItemChanged as an (id, text) argument pair.
    QSignalSpy changed(&cbx, &CCbxBase::ItemChanged);

    EXPECT_TRUE(cbx.SetItemID(travel));
    EXPECT_EQ(cbx.ItemText(), "差旅费");
    cbx.setEditText("clf");
    // Lower-case "clf" finds the summary stored with the code "CLF".
    EXPECT_EQ(cbx.CommitText(), travel) << "found by its mnemonic code";

    // A new text: the question of the class, then the summary is added and chosen.
    cbx.setEditText("招待费");
    // The Yes answers the automatic-addition question that CommitText asks.
    prompt.QueueAnswer(PromptAnswer::Yes);
    const int added = cbx.CommitText();
    ASSERT_GT(added, 0);
    EXPECT_EQ(prompt.Messages().last(),
              "您有新的数据:“招待费”可以自动添加到“常用摘要表” 中。\n是否要自动增加？");
    EXPECT_EQ(summaries.FindByName("招待费"), added);
    EXPECT_EQ(cbx.ItemID(), added);
    // Declined: nothing added, the text stays as typed with no item.
    cbx.setEditText("会议费");
    // No Yes is queued, so the question is declined, nothing is added and CommitText returns 0.
    EXPECT_EQ(cbx.CommitText(), 0);
    EXPECT_EQ(cbx.ItemText(), "会议费");
    EXPECT_EQ(summaries.FindByName("会议费"), 0);
    // Without the question the text is added at once; without automatic saving never.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_LevelClass SET IsAsk = 0 WHERE ClassID = 1"));
    cbx.setEditText("培训费");
    EXPECT_GT(cbx.CommitText(), 0);
    CCbxSummary plain(0, nullptr, conn());
    // Switching automatic saving off makes the next picker never add text it does not know.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_LevelClass SET IsAutoSave = 0 WHERE ClassID = 1"));
    CCbxSummary noAuto(0, nullptr, conn());
    noAuto.setEditText("邮电费");
    EXPECT_EQ(noAuto.CommitText(), 0);
    EXPECT_EQ(summaries.FindByName("邮电费"), 0);
    // At least four changes come from SetItemID, the mnemonic match and the two additions. The
    // last change carries the id and text of "培训费".
    ASSERT_GE(changed.count(), 4);
    EXPECT_GT(changed.last().at(0).toInt(), 0);
    EXPECT_EQ(changed.last().at(1).toString(), "培训费");

    // "(无)" clears the value; "(添加)" asks for a name.
    prompt.QueueText("交通费");
    // Emitting activated(2) acts as if the user chose the entry at index 2, the add entry, which
    // adds and selects the queued name.
    emit cbx.activated(2);
    EXPECT_EQ(cbx.ItemText(), "交通费");
    EXPECT_GT(cbx.ItemID(), 0);
    // Index 0, the none entry, clears both the id and the text.
    emit cbx.activated(0);
    EXPECT_EQ(cbx.ItemID(), 0);
    EXPECT_TRUE(cbx.ItemText().isEmpty());
}

TEST_F(BaseWidgetTest, ClassPropertiesDialogStoresPickerFlags) {
    CDlgBaseClassProp dlg(BaseClassID::Project, conn());
    // For the project class, automatic saving starts off and the ask box is disabled.
    EXPECT_FALSE(dlg.AutoSaveBox()->isChecked());
    EXPECT_FALSE(dlg.AskBox()->isEnabled());
    dlg.UseMCodeBox()->setChecked(true);
    dlg.AutoSaveBox()->setChecked(true);
    // Ticking automatic saving enables the ask box.
    EXPECT_TRUE(dlg.AskBox()->isEnabled());
    dlg.OnOk();
    CBase base(conn());
    EXPECT_TRUE(base.IsUseMCode(BaseClassID::Project));
    EXPECT_TRUE(base.IsAutoSave(BaseClassID::Project));
    // The ask flag stays off because its box was never ticked.
    EXPECT_FALSE(base.IsAsk(BaseClassID::Project));
}

TEST_F(BaseWidgetTest, TreePickerFindsByCodeWithinItsKindAndListsEntries) {
    // Made with -1, the archive sees units of both kinds, so it can add them.
    CBaseUnit all(-1, conn());
    const int level = all.AddLevel(0, "客户");
    // Type 0 marks a receiving unit and Type 1 a paying one.
    const int receive =
        all.AddItem(level, {BaseValueStruct::Text("UnitName", "收款甲", true),
                            BaseValueStruct::Text("MCode", "SKJ"), BaseValueStruct::Int("Type", 0)});
    const int pay =
        all.AddItem(level, {BaseValueStruct::Text("UnitName", "付款乙", true),
                            BaseValueStruct::Text("MCode", "FKY"), BaseValueStruct::Int("Type", 1)});
    // Class 6 is the unit class, and it needs mnemonic search for the code lookups below.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_LevelClass SET IsUseMCode = 1 WHERE ClassID = 6"));
    // The first argument, 0, limits the picker to receiving units.
    CTbxUnit tbx(0, CCbxBase::StyleNone | CCbxBase::StyleAdd, nullptr, conn());
    QSignalSpy changed(&tbx, &CTbxBase::ItemChanged);
    tbx.SetItemText("SKJ");
    EXPECT_EQ(tbx.ItemID(), receive);
    EXPECT_EQ(tbx.ItemText(), "收款甲");
    tbx.SetItemText("FKY");
    EXPECT_EQ(tbx.ItemID(), 0) << "a paying unit is not among the receiving ones";
    EXPECT_TRUE(tbx.SetItemID(receive));
    // Three changes: both SetItemText calls, including the one that found nothing, and SetItemID.
    EXPECT_EQ(changed.count(), 3);
    // A new name typed into a paying-unit picker becomes a paying unit.
    ASSERT_TRUE(conn()->Execute("UPDATE CN_LevelClass SET IsAutoSave = 1, IsAsk = 0 WHERE ClassID = 6"));
    CTbxUnit payPicker(1, 0, nullptr, conn());
    // With automatic saving on and no question, the unknown name is added at once, with the kind
    // of the picker that received it.
    payPicker.SetItemText("新供应商");
    ASSERT_GT(payPicker.ItemID(), 0);
    BaseItemStruct added;
    ASSERT_TRUE(all.GetItem(payPicker.ItemID(), added));
    EXPECT_EQ(added.Value("Type").toInt(), 1);

    // The pick dialog shows the same archive as tbx, with the none and add entries.
    CDlgBasePick pick(tbx.Archive(), CCbxBase::StyleNone | CCbxBase::StyleAdd);
    QTreeWidgetItem* root = pick.Tree()->topLevelItem(0);
    // The root holds the one level made above.
    ASSERT_EQ(root->childCount(), 1);
    pick.Tree()->setCurrentItem(root->child(0));
    // After the two style entries comes only the receiving unit; "付款乙" and "新供应商" are paying
    // units, so they are left out.
    ASSERT_EQ(pick.List()->count(), 3);
    EXPECT_EQ(pick.List()->item(0)->text(), "(无)");
    EXPECT_EQ(pick.List()->item(1)->text(), "(添加)");
    EXPECT_EQ(pick.List()->item(2)->text(), "收款甲");
    // A lower-case search by mnemonic code still gives the same three entries.
    pick.RunSearch("skj");
    EXPECT_EQ(pick.List()->count(), 3);
    (void)pay;
}

TEST_F(BaseWidgetTest, PanelShowsArchivesWithTheirColumns) {
    // The panel's archive captions, in the order in which the panel offers them.
    EXPECT_EQ(CViewBaseData::Captions(),
              QStringList({"常用摘要", "结算方式", "核算项目", "票据用途", "往来单位", "币种", "组织结构",
                           "自定义数据", "券别信息"}));
    CBaseUnit units(-1, conn());
    const int east = units.AddLevel(0, "华东");
    units.AddItem(east,
                  {BaseValueStruct::Text("UnitName", "上海一号", true), BaseValueStruct::Int("Type", 2)});
    CViewBaseData view(nullptr, conn());
    // ShowArchive picks the page by its caption and returns true when the caption is known.
    ASSERT_TRUE(view.ShowArchive("往来单位"));
    auto* page = qobject_cast<CPageBaseArchive*>(view.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ClassID(), 6);
    // The units page shows 12 columns, the first captioned with the unit name.
    EXPECT_EQ(page->Table()->model()->columnCount(), 12);
    EXPECT_EQ(page->Table()->model()->headerData(0, Qt::Horizontal).toString(), "单位名称");
    // Selecting the level limits the table to that level's one unit.
    page->SelectLevel(east);
    EXPECT_EQ(page->Table()->model()->rowCount(), 1);
    screenshot(view, "basedata-panel");
    ASSERT_TRUE(view.ShowArchive("组织结构"));
    page = qobject_cast<CPageBaseArchive*>(view.CurrentPage());
    EXPECT_EQ(page->Table()->model()->headerData(0, Qt::Horizontal).toString(), "姓名");
    ASSERT_TRUE(view.ShowArchive("币种"));
    page = qobject_cast<CPageBaseArchive*>(view.CurrentPage());
    // The currency page hides the tree. Its one row is the local currency, already present before
    // any currency is added.
    EXPECT_TRUE(page->Tree()->isHidden());
    EXPECT_EQ(page->Table()->model()->rowCount(), 1) << "the local currency";
}

TEST_F(BaseWidgetTest, UserClassPageManagesClassesAndColumns) {
    // Class id 0 opens the page for user-defined classes, and with none defined the class box is
    // empty.
    CPageBaseArchive page(0, nullptr, conn());
    EXPECT_EQ(page.ClassBox()->count(), 0);
    prompt.QueueText("车辆档案");
    // NewClass takes the class name from the queued text.
    page.NewClass();
    ASSERT_EQ(page.ClassBox()->count(), 1);
    const int classId = page.ClassID();
    // The new user class gets an id above 7.
    EXPECT_GT(classId, 7);
    page.DropColumn();
    EXPECT_EQ(prompt.Messages().last(), "没有可以删除的列。");
    // AddColumn returns the column's number, which names it in the table CN_Custom<id>: 1 gives
    // Field1 and 2 gives Field2.
    ASSERT_EQ(CBaseCustom(classId, conn()).AddColumn("车牌号", BaseDataType::Text, 20), 1);
    ASSERT_EQ(CBaseCustom(classId, conn()).AddColumn("颜色", BaseDataType::Text, 20), 2);
    page.Refresh();
    // Three columns: the two user columns, with "车牌号" first, and one more.
    ASSERT_EQ(page.Table()->model()->columnCount(), 3);
    ASSERT_EQ(page.Table()->model()->headerData(0, Qt::Horizontal).toString(), "车牌号");
    // Without a chosen user column nothing is dropped, not even the last one added.
    page.DropColumn();
    // Section 2 is not one of the two user columns, so the next drop is refused like the one with
    // nothing chosen.
    emit page.Table()->horizontalHeader()->sectionClicked(2);
    page.DropColumn();
    EXPECT_EQ(prompt.Messages().mid(prompt.Messages().size() - 2),
              QStringList({"请先选中要删除的自定义列。", "请先选中要删除的自定义列。"}));
    // The warning names the chosen column; declining keeps it, agreeing drops that column only.
    emit page.Table()->horizontalHeader()->sectionClicked(0);
    // With section 0 chosen, the warning names "车牌号". No answer is queued, so it is declined and
    // Field1 remains.
    page.DropColumn();
    EXPECT_EQ(prompt.Messages().last(), "删除列“车牌号”：\n删除此列会使此列的数据丢失不可恢复!您确定删除吗?");
    EXPECT_TRUE(conn()->ColumnExists(QString("CN_Custom%1").arg(classId), "Field1"));
    prompt.QueueAnswer(PromptAnswer::Yes);
    // Yes drops only Field1; Field2 remains.
    page.DropColumn();
    EXPECT_FALSE(conn()->ColumnExists(QString("CN_Custom%1").arg(classId), "Field1"));
    EXPECT_TRUE(conn()->ColumnExists(QString("CN_Custom%1").arg(classId), "Field2"));
    prompt.QueueText("小车");
    // AddLevel takes the level name from the queued text.
    page.AddLevel();
    EXPECT_EQ(page.Tree()->topLevelItem(0)->childCount(), 1);
    prompt.QueueAnswer(PromptAnswer::Yes);
    // Deleting the class after a Yes removes it from the box and drops its CN_Custom table.
    page.DeleteClass();
    EXPECT_EQ(page.ClassBox()->count(), 0);
    EXPECT_FALSE(conn()->TableExists(QString("CN_Custom%1").arg(classId)));
}

TEST_F(BaseWidgetTest, CommandsWithoutTheRightAreRefused) {
    CAppState::Instance().currentUserID = 5;
    CPageBaseArchive page(BaseClassID::Summary, nullptr, conn());
    prompt.QueueText("不该有");
    page.AddLevel();
    // The refusal is the only message, and no level is written.
    EXPECT_EQ(prompt.Messages(), QStringList({"您没有录入基础资料的权限。"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_LevelList"), 0);
    const int summaries = count("SELECT COUNT(*) FROM CN_Summary");
    CCbxSummary cbx(CCbxBase::StyleAdd, nullptr, conn());
    prompt.QueueText("也不该有");
    // With StyleAdd alone, index 0 is the add entry, so this tries to add a summary and is refused
    // too.
    emit cbx.activated(0);
    EXPECT_EQ(prompt.Messages().last(), "您没有录入基础资料的权限。");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CN_Summary"), summaries);
}

TEST_F(BaseWidgetTest, SearchSaysWhenNothingIsFoundAndShowsTheFilter) {
    CBaseSummary summaries(conn());
    const int level = summaries.AddLevel(0, "会务");
    ASSERT_GT(summaries.AddNamed(level, "会议费", "HYF"), 0);
    ASSERT_GT(summaries.AddNamed(level, "培训费", "PXF"), 0);
    CPageBaseArchive page(BaseClassID::Summary, nullptr, conn());
    page.SelectLevel(level);
    ASSERT_EQ(page.Table()->model()->rowCount(), 2);
    prompt.QueueText("不存在");
    // A search that finds nothing says so and leaves both the table and the hidden filter label
    // unchanged.
    page.Search();
    EXPECT_EQ(prompt.Messages().last(), "没有找到包含“不存在”的记录。");
    EXPECT_EQ(page.Table()->model()->rowCount(), 2) << "the list stays as it was";
    EXPECT_TRUE(page.FilterLabel()->isHidden());
    prompt.QueueText("hyf");
    // The lower-case mnemonic "hyf" keeps only "会议费" and shows the filter label with the search
    // text.
    page.Search();
    ASSERT_EQ(page.Table()->model()->rowCount(), 1);
    EXPECT_FALSE(page.FilterLabel()->isHidden());
    EXPECT_TRUE(page.FilterLabel()->text().contains("hyf"));
    // Refresh drops the filter, hides the label and lists both rows again.
    page.Refresh();
    EXPECT_TRUE(page.FilterLabel()->isHidden());
    EXPECT_EQ(page.Table()->model()->rowCount(), 2);
}

TEST_F(BaseWidgetTest, UnitsPageFitsA1280PixelScreen) {
    CViewBaseData view(nullptr, conn());
    ASSERT_TRUE(view.ShowArchive("往来单位"));
    // The panel's minimum width with the units page, and below with the custom-data page, must fit
    // within 1280 pixels.
    EXPECT_LE(view.minimumSizeHint().width(), 1280);
    ASSERT_TRUE(view.ShowArchive("自定义数据"));
    EXPECT_LE(view.minimumSizeHint().width(), 1280);
}

// Failures that used to pass without a word.
TEST_F(BaseWidgetTest, FailedRenameDeleteAndAutomaticAdditionAreReported) {
    CBaseSummary summaries(conn());
    const int level = summaries.AddLevel(0, "费用");
    const int item = summaries.AddNamed(level, "资料费");
    ASSERT_GT(item, 0);
    ASSERT_TRUE(conn()->Execute("UPDATE CN_LevelClass SET IsAutoSave = 1, IsAsk = 1 WHERE ClassID = 1"));
    CPageBaseArchive page(BaseClassID::Summary, nullptr, conn());
    page.SelectLevel(level);
    ASSERT_EQ(page.Table()->model()->rowCount(), 1);
    // From here, writes to the level and summary tables fail, so each command below must report
    // its failure.
    refuseWrites("CN_LevelList");
    refuseWrites("CN_Summary");
    prompt.QueueText("新名称");
    // The rename fails, and the message starts with the save-failed text.
    page.EditLevel();
    EXPECT_TRUE(prompt.Messages().last().startsWith("保存失败。")) << prompt.Messages().last().toStdString();
    page.Table()->selectRow(0);
    prompt.QueueAnswer(PromptAnswer::Yes);
    // Canceling the selected row after a Yes reports how many records were not deleted: here 1.
    page.CancelItems();
    EXPECT_TRUE(prompt.Messages().last().startsWith("1 条记录没有删除。"))
        << prompt.Messages().last().toStdString();
    CCbxSummary cbx(0, nullptr, conn());
    cbx.setEditText("招待费");
    prompt.QueueAnswer(PromptAnswer::Yes);
    // The class flags set above make CommitText ask, and after the Yes the failed insert gives 0
    // along with a message that names the text.
    EXPECT_EQ(cbx.CommitText(), 0);
    EXPECT_TRUE(prompt.Messages().last().startsWith("“招待费”没有能够添加。"))
        << prompt.Messages().last().toStdString();
}

TEST_F(BaseWidgetTest, BadDateInUserDateColumnIsRefusedNotDropped) {
    CBaseCustom unitColumns(BaseClassID::Unit, conn());
    // The first user column of the unit class is a date column, stored as Field1.
    ASSERT_EQ(unitColumns.AddColumn("成立日期", BaseDataType::DateTime, 0), 1);
    CBaseUnit units(-1, conn());
    CDlgBaseUnit dlg(units, 0, 0);
    // The editor's fields are found by object name, which matches the column name.
    dlg.findChild<QLineEdit*>("UnitName")->setText("甲公司");
    QLineEdit* date = dlg.findChild<QLineEdit*>("Field1");
    ASSERT_NE(date, nullptr);
    // 30 February does not exist, so saving is refused with a message that names the column and
    // the text, and no unit is stored.
    date->setText("2024-02-30");
    dlg.SetModified();
    dlg.OnSave();
    EXPECT_EQ(prompt.Messages().last(), "成立日期：“2024-02-30”不是日期（年-月-日）。");
    EXPECT_EQ(units.FindByName("甲公司"), 0);
    // 2024 is a leap year, so 29 February is accepted. The stored text may carry more after the
    // date, so only its start is checked.
    date->setText("2024-02-29");
    dlg.SetModified();
    dlg.OnSave();
    const int id = units.FindByName("甲公司");
    ASSERT_GT(id, 0);
    BaseItemStruct item;
    ASSERT_TRUE(units.GetItem(id, item));
    EXPECT_TRUE(item.Text("Field1").startsWith("2024-02-29"));
}

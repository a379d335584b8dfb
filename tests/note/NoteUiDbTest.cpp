/*
 * Drives the note dialogs and pages against the fixture's database by calling their slots and
 * widgets directly, without an event loop. m_prompt receives message boxes and file dialogs:
 * answers and texts are queued before the call that asks for them, and the messages and captions
 * shown are read back afterwards. The tests cover the new-note and import wizards, batch import,
 * the library page, the folder and type dialogs, synchronisation, the frequent-note dialogs, and
 * how failed writes are reported. Every test works as user 0, which SetUp sets.
 */
#include "NoteFixture.h"

#include "note/NoteCatalogFlow.h"
#include "note/NoteComInfo.h"
#include "note/NoteImgInfo.h"
#include "note/NoteImportFlow.h"
#include "note/NoteTypeInfo.h"
#include "note/ui/ComPropModify.h"
#include "note/ui/DlgComNoteManager.h"
#include "note/ui/DlgNewNoteSet.h"
#include "note/ui/DlgNoteBatchImport.h"
#include "note/ui/DlgNoteSynchronize.h"
#include "note/ui/NewNoteAddCom.h"
#include "note/ui/NewNoteWizard.h"
#include "note/ui/NoteImportWizard.h"
#include "note/ui/NoteNewDlg.h"
#include "note/ui/NoteTypeManager.h"
#include "note/ui/PageNotePrint.h"
#include "note/ui/WizPageNI1.h"
#include "note/ui/WizPageNI2.h"
#include "platform/Guid.h"
#include "support/RefuseWrites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class NoteUiDbTest : public NoteFixture {
protected:
    void SetUp() override {
        NoteFixture::SetUp();
        // Set only when the base setup ran; the frequent lists and dialogs below all use user 0.
        if (!IsSkipped())
            CAppState::Instance().currentUserID = 0;
    }
};

TEST_F(NoteUiDbTest, NewNotePageRefusesAndSelectsTheField) {
    CNoteInfo notes = Notes();
    CNewNoteWizard wizard(notes, 0);
    CNoteNewDlg* page = wizard.FirstPage();
    // Defaults before any input: a generated name and a size of 22 by 8.
    EXPECT_TRUE(page->NameEdit()->text().startsWith("未命名-"));
    EXPECT_EQ(page->WidthEdit()->text(), "22.00");
    EXPECT_EQ(page->HeightEdit()->text(), "8.00");
    // Each case breaks one field. After the refusal the field's whole text is selected, and the
    // old text is put back so that the next case fails only on its own field.
    const struct {
        QLineEdit* edit;
        QString text;
        QString message;
    } cases[] = {{page->NameEdit(), "", "请输入票据名称"},
                 {page->WidthEdit(), "abc", "无效的度量单位"},
                 {page->HeightEdit(), "100.01", "请输入一个在1和100厘米之间的一个数字"}};
    for (const auto& c : cases) {
        const QString before = c.edit->text();
        c.edit->setText(c.text);
        m_prompt.Clear();
        EXPECT_FALSE(page->validatePage());
        EXPECT_EQ(m_prompt.Messages(), QStringList{c.message});
        EXPECT_EQ(c.edit->selectedText(), c.text);
        c.edit->setText(before);
    }
    // 100 and 1 are the inclusive ends of the allowed range.
    page->WidthEdit()->setText("100");
    page->HeightEdit()->setText("1");
    EXPECT_TRUE(page->validatePage());

    // Finishing creates the note and, when ticked, the frequently used entry.
    wizard.CommonPage()->CommonCheck()->setChecked(true);
    wizard.CommonPage()->ShortNameEdit()->setText("简称");
    wizard.accept();
    ASSERT_FALSE(wizard.NoteID().isEmpty());
    // The template stores hundredths of a centimetre: 100 entered becomes 10000, and the preset
    // test's 1234 reads as 12.34.
    EXPECT_EQ(Parse(notes.ReadNoteTemplate(wizard.NoteID(), false)).width, 10000);
    EXPECT_EQ(CNoteComInfo(&Conn()).List(0).first().shortName, "简称");
}

TEST_F(NoteUiDbTest, NewNotePagePresetFillsSizeAndColour) {
    CBillDocument preset = Doc("{44444444-2222-3333-4444-555555555555}", "预置");
    preset.width = 1234;
    const QString id = AddNote(preset);
    // Marking the note as a template makes it the one preset listed after （无）.
    Notes().SetTemplet(id, true);
    CNoteInfo notes = Notes();
    CNoteNewDlg page(notes);
    ASSERT_EQ(page.PresetCombo()->count(), 2);
    EXPECT_EQ(page.PresetCombo()->itemText(0), "（无）");
    page.PresetCombo()->setCurrentIndex(1);
    EXPECT_EQ(page.WidthEdit()->text(), "12.34");
    page.PresetCombo()->setCurrentIndex(0);
    // Choosing （无） returns the width to its default.
    EXPECT_EQ(page.WidthEdit()->text(), "22.00");
}

TEST_F(NoteUiDbTest, ImportWizardChecksTheFileAndProposesTheType) {
    CNoteInfo notes = Notes();
    CNoteImportWizard wizard(notes, 0);
    CWizPageNI1* first = wizard.FilePage();
    // An empty path fails first, then a missing file, each with its own message.
    EXPECT_FALSE(first->validatePage());
    first->PathEdit()->setText(m_home.filePath("none.che"));
    EXPECT_FALSE(first->validatePage());
    EXPECT_EQ(m_prompt.Messages(),
              QStringList({"请选择要导入的票据文件。", "找不到该文件。请确认路径和文件名是否正确。"}));
    EXPECT_EQ(m_prompt.Entries().last().caption, "确认选择文件");
    first->PathEdit()->setText(QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che"));
    ASSERT_TRUE(first->validatePage());
    // Called by hand because the wizard is never stepped forward to that page.
    wizard.PropertyPage()->initializePage();
    EXPECT_EQ(wizard.PropertyPage()->TypeCombo()->currentText(), "转账支票");
    wizard.accept();
    ASSERT_FALSE(wizard.NoteID().isEmpty());
    EXPECT_EQ(Notes().NoteTypeID(wizard.NoteID()), CNoteTypeInfo(&Conn()).TypeID("转账支票"));
}

TEST_F(NoteUiDbTest, BatchImportTakesSeveralFilesFromOneChoiceAndRefusesBadOnes) {
    const QString bad = m_home.filePath("bad.che");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a template");
    file.close();
    const QString cheque = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
    // The queued text answers the file dialog with three paths, one per line: the cheque twice,
    // with the bad file between.
    m_prompt.QueueText(cheque + "\n" + bad + "\n" + cheque);
    CNoteInfo notes = Notes();
    CDlgNoteBatchImport dlg(notes, 0);
    dlg.Browse();
    ASSERT_EQ(dlg.Table()->rowCount(), 2);
    // Both copies of the cheque are kept; only the bad file is dropped.
    EXPECT_EQ(dlg.Table()->item(1, 0)->text(), "transfer-cheque.che");
    // One file dialog, then the unreadable file refused once.
    EXPECT_EQ(m_prompt.Messages(),
              QStringList({"批量导入", "程序无法读取该文件。\n无效的模板文件或不支持文件的格式。"}));
    dlg.accept();
    EXPECT_EQ(dlg.Imported().size(), 2);
    // Accepting imports every row and empties the table.
    EXPECT_EQ(dlg.Table()->rowCount(), 0);
}

TEST_F(NoteUiDbTest, LibraryPageReadsAFolderInAFixedNumberOfQueries) {
    CNoteInfo notes = Notes();
    const int small = notes.AddLevel("一张", 0);
    const int large = notes.AddLevel("八张", 0);
    AddNote(Doc("{00000000-2222-3333-4444-555555555555}"), small, "支票0");
    for (int i = 1; i <= 8; ++i)
        AddNote(Doc(QString("{%1-2222-3333-4444-555555555555}").arg(i, 8, 10, QChar('0'))), large,
                QString("支票%1").arg(i));
    CPageNotePrint page(&Conn());
    // Counts the statements run by one ShowLevel call.
    const auto queries = [&](int level) {
        const qint64 before = Conn().StatementCount();
        page.ShowLevel(level);
        return Conn().StatementCount() - before;
    };
    const qint64 one = queries(small);
    EXPECT_EQ(page.Notes()->count(), 1);
    // A folder of eight notes costs no more statements than a folder of one.
    EXPECT_EQ(queries(large), one);
    EXPECT_EQ(page.Notes()->count(), 8);
    EXPECT_LE(one, 6);
}

TEST_F(NoteUiDbTest, LibraryPageShowsFoldersNotesAndFrequentNotes) {
    CNoteInfo notes = Notes();
    const int bank = notes.AddLevel("银行", 0);
    notes.AddLevel("工行", bank);
    const QString id = AddNote(Doc("{55555555-2222-3333-4444-555555555555}"), bank, "工行支票");
    CNoteComInfo(&Conn()).Append(0, id, "常用支票", 0, 0);
    CPageNotePrint page(&Conn());
    EXPECT_EQ(page.Tree()->topLevelItem(0)->text(0), "票据库");
    EXPECT_EQ(page.Tree()->topLevelItem(0)->child(0)->text(0), "银行");
    ASSERT_EQ(page.Common()->count(), 1);
    EXPECT_EQ(page.Common()->item(0)->text(), "常用支票");
    EXPECT_EQ(page.Notes()->count(), 1); // the folder "银行" at the top
    // Inside 银行, the subfolder comes before the note.
    page.ShowLevel(bank);
    ASSERT_EQ(page.Notes()->count(), 2);
    EXPECT_EQ(page.Notes()->item(0)->text(), "工行");
    EXPECT_EQ(page.Notes()->item(1)->text(), "工行支票");
    page.Notes()->setCurrentRow(1);
    EXPECT_EQ(page.SelectedNote(), id);
    // Queued before the delete, so its confirmation is answered Ok.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    page.DeleteNote();
    EXPECT_FALSE(Notes().NoteExists(id));
    EXPECT_EQ(page.Notes()->count(), 1);
    // Deleting the note also drops its frequent entry and leaves only the subfolder.
    EXPECT_EQ(page.Common()->count(), 0);
}

TEST_F(NoteUiDbTest, FolderDialogStaysOpenOnARefusedName) {
    CNoteInfo notes = Notes();
    CNoteCatalogFlow flow(notes, 0);
    notes.AddLevel("现有", 0);
    CDlgNewNoteSet dialog(flow, 0);
    dialog.NameEdit()->setText("现有");
    dialog.accept();
    // A name already in use keeps the dialog open, with its result still Rejected and no folder
    // made.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.NewID(), 0);
    dialog.NameEdit()->setText("新的");
    dialog.accept();
    EXPECT_GT(dialog.NewID(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(NoteUiDbTest, TypeManagerProposesNamesAndRevives) {
    CNoteTypeManager manager(Conn());
    ASSERT_EQ(manager.Types()->count(), 6);
    manager.Types()->setCurrentRow(2);
    EXPECT_EQ(manager.NameEdit()->text(), "银行进账单");
    manager.NewType();
    // NewType fills in a proposed name without saving; SaveType then adds it as the seventh type
    // and selects it.
    EXPECT_EQ(manager.NameEdit()->text(), "类型-3");
    manager.SaveType();
    ASSERT_EQ(manager.Types()->count(), 7);
    EXPECT_EQ(manager.Types()->currentItem()->text(), "类型-3");
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    manager.DeleteType();
    EXPECT_TRUE(m_prompt.Saw("确定要删除该票据类型吗?"));
    EXPECT_EQ(manager.Types()->count(), 6);
    // After the delete, the selection lands on row 5, the last of the six left.
    EXPECT_EQ(manager.Types()->currentRow(), 5);
}

// Cancelled settlement modes are not offered; the seeded cheque types come with their modes ticked.
TEST_F(NoteUiDbTest, TypeManagerOffersActiveSettlementModesOnly) {
    // Mark one settlement mode cancelled before the manager loads its list.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_SettleMode SET IsCancel=1 WHERE SettleModeName='网银'"));
    CNoteTypeManager manager(Conn());
    QStringList offered, ticked;
    for (int i = 0; i < manager.Settles()->count(); ++i)
        offered << manager.Settles()->item(i)->text();
    EXPECT_FALSE(offered.contains("网银"));
    EXPECT_TRUE(offered.contains("电汇"));
    manager.Types()->setCurrentRow(0);
    ASSERT_EQ(manager.Types()->currentItem()->text(), "现金支票");
    for (int i = 0; i < manager.Settles()->count(); ++i)
        if (manager.Settles()->item(i)->checkState() == Qt::Checked)
            ticked << manager.Settles()->item(i)->text();
    // Row 0 is the seeded 现金支票, whose only ticked mode has the same name.
    EXPECT_EQ(ticked, QStringList{"现金支票"});
}

TEST_F(NoteUiDbTest, SynchronisationListNamesTheSharedCopy) {
    const QString id = AddNote(Doc("{66666666-2222-3333-4444-555555555555}"));
    CNoteInfo notes = Notes();
    CDlgNoteSynchronize dialog(notes, id);
    ASSERT_EQ(dialog.List()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(0), "服务器模板");
    // Column 2 shows the user name that every Notes() object sets.
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(2), "出纳");
}
} // namespace

namespace {
// The library page, the new-note wizard and the type manager render with real data; scripts/screenshot
// keeps the pictures by setting PAVLIN_SCREENSHOT_DIR.
TEST_F(NoteUiDbTest, WindowsRenderWithData) {
    CNoteInfo notes = Notes();
    const int bank = notes.AddLevel("银行票据", 0);
    notes.AddLevel("工商银行", bank);
    notes.AddLevel("建设银行", bank);
    CNoteImportFlow flow(notes, 0);
    QImage style(32, 32, QImage::Format_RGB32);
    style.fill(QColor("#2e7d32"));
    const QString stylePath = m_home.filePath("style.bmp");
    ASSERT_TRUE(style.save(stylePath, "BMP"));
    // A 32 by 32 style image that both imports use.
    const int image = CNoteImgInfo(&Conn()).AddImage("绿色", CNoteImgInfo::Style, 2, stylePath);
    for (const char* sample : {"transfer-cheque.che", "deposit-slip.che"}) {
        NoteImportStruct item;
        item.path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/") + sample;
        item.levelId = bank;
        item.noteTypeId = 2;
        item.imgTypeId = image;
        // addCommon also makes each imported note a frequent note.
        item.addCommon = true;
        ASSERT_FALSE(flow.Import(item).isEmpty());
    }
    CPageNotePrint page(&Conn());
    page.resize(900, 560);
    page.ShowLevel(bank);
    // Two subfolders and two imported notes.
    EXPECT_EQ(page.Notes()->count(), 4);
    CNewNoteWizard wizard(notes, bank);
    wizard.resize(620, 460);
    CNoteTypeManager types(Conn());
    const QList<QPair<QString, QWidget*>> windows = {
        {"note-library", &page}, {"new-note-wizard", &wizard}, {"note-type-manager", &types}};
    // An empty or unset variable means no picture files are written.
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    for (const auto& [name, widget] : windows) {
        widget->show();
        const QImage shot = widget->grab().toImage();
        EXPECT_FALSE(shot.isNull()) << name.toStdString();
        // Every grab is checked, whether or not it is saved.
        EXPECT_GT(shot.width(), 300);
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(dir + "/" + name + ".png")) << name.toStdString();
        }
        widget->hide();
    }
}
} // namespace

namespace {
TEST_F(NoteUiDbTest, FrequentNoteDialogs) {
    const QString a = AddNote(Doc("{77777777-2222-3333-4444-555555555555}"), 0, "甲");
    const QString b = AddNote(Doc("{88888888-2222-3333-4444-555555555555}"), 0, "乙");
    CNoteComInfo common(&Conn());
    common.Append(0, a, "甲", 0, 0);

    // Note a already has a frequent entry, so accepting its dialog only reports that.
    CComPropModify twice(Conn(), 0, a, 0);
    twice.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"该票据已设置常用方式"});
    CComPropModify first(Conn(), 0, b, 0);
    EXPECT_EQ(first.ShortNameEdit()->text(), "乙");
    // The proposals are the note's own name and the position after the one existing entry.
    EXPECT_EQ(first.PositionEdit()->value(), 2);
    first.ShortNameEdit()->clear();
    m_prompt.Clear();
    first.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请输入票据简称"});
    first.ShortNameEdit()->setText("乙票");
    first.PositionEdit()->setValue(0); // 0 puts it first
    first.accept();
    EXPECT_EQ(first.result(), QDialog::Accepted);
    ASSERT_EQ(common.List(0).size(), 2);
    EXPECT_EQ(common.List(0).first().shortName, "乙票");

    CDlgComNoteManager manager(Conn(), 0);
    ASSERT_EQ(manager.List()->count(), 2);
    // Row 1 is 甲, which sits after 乙 because the dialog above put 乙 first.
    manager.List()->setCurrentRow(1);
    manager.MoveUp();
    manager.accept();
    // Moving 甲 up and accepting stores the new order.
    EXPECT_EQ(common.List(0).first().shortName, "甲");
    m_prompt.Clear();
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    manager.List()->setCurrentRow(0);
    manager.Remove();
    EXPECT_EQ(m_prompt.Entries().first().caption, "确认票据删除");
    ASSERT_EQ(common.List(0).size(), 1);
    // Removing the first entry renumbers the one left to position 1.
    EXPECT_EQ(common.List(0).first().posIndex, 1);
}

// Removing an entry does not store a reordering the user has not saved; a changed entry is offered for
// saving before it is dropped.
TEST_F(NoteUiDbTest, FrequentNoteManagerAsksForChangedEntries) {
    CNoteComInfo common(&Conn());
    QStringList ids;
    for (const char* name : {"甲", "乙", "丙"}) {
        // NewGuidText gives each template its own bill id.
        ids << AddNote(Doc(NewGuidText()), 0, name);
        common.Append(0, ids.last(), name, 0, 0);
    }
    auto names = [&] {
        QStringList out;
        for (const auto& c : common.List(0))
            out << QString("%1:%2").arg(c.posIndex).arg(c.shortName);
        return out;
    };
    {
        CDlgComNoteManager manager(Conn(), 0);
        manager.List()->setCurrentRow(2);
        manager.MoveUp(); // 甲 丙 乙 on screen
        manager.List()->setCurrentRow(0);
        m_prompt.QueueAnswer(PromptAnswer::Ok);
        // Removing 甲 stores only the removal, so the store keeps 乙 before 丙.
        manager.Remove();
        EXPECT_EQ(names(), QStringList({"1:乙", "2:丙"})) << "the reordering is not stored by the removal";
        m_prompt.Clear();
        m_prompt.QueueAnswer(PromptAnswer::No);
        manager.reject();
        EXPECT_EQ(manager.result(), QDialog::Rejected);
        // 丙's position on screen differs from its stored one, so reject asks about it first; No
        // leaves the store untouched.
        EXPECT_EQ(m_prompt.Messages().first(), "常用票据 \"丙\"属性改变,是否保存?");
        EXPECT_EQ(names(), QStringList({"1:乙", "2:丙"}));
    }
    {
        CDlgComNoteManager manager(Conn(), 0);
        // The new manager lists 乙 and 丙; renaming row 1 makes 丙 a changed entry.
        manager.List()->item(1)->setText("丙票");
        m_prompt.Clear();
        m_prompt.QueueAnswer(PromptAnswer::Yes);
        manager.reject();
        EXPECT_EQ(m_prompt.Messages(), QStringList{"常用票据 \"丙票\"属性改变,是否保存?"});
        // Saving on the Yes answer turns the reject into an accepted result.
        EXPECT_EQ(manager.result(), QDialog::Accepted);
        EXPECT_EQ(names(), QStringList({"1:乙", "2:丙票"}));
    }
}

// Failures the user used to learn nothing about, or that were reported as success.
TEST_F(NoteUiDbTest, FailedWritesAreReportedAndKeepTheWindowOpen) {
    CNoteInfo notes = Notes();
    const QString id = AddNote(Doc("{99999999-2222-3333-4444-555555555555}"), 0, "旧票");
    CNoteImportFlow io(notes, 0);
    // Export to a folder that does not exist.
    EXPECT_FALSE(io.Export(id, m_home.filePath("no/such/folder/x.ch6")));
    // The export fails because the folder is missing, and the last message reports the failed
    // write.
    EXPECT_TRUE(m_prompt.Messages().last().startsWith("无法写入文件："))
        << m_prompt.Messages().last().toStdString();

    // The frequently-used entry fails: the note stands and the user is told.
    ASSERT_TRUE(RefuseWrites(Conn(), "CN_NoteCommonInfo", {"INSERT"}));
    CNewNoteWizard made(notes, 0);
    made.CommonPage()->CommonCheck()->setChecked(true);
    made.accept();
    ASSERT_FALSE(made.NoteID().isEmpty());
    EXPECT_TRUE(m_prompt.Messages().last().startsWith("票据已经建立，但没能设为常用票据。"));

    // With writes to CN_NoteBase refused, the new-note wizard, the import wizard and the catalog
    // delete below all fail and say so.
    ASSERT_TRUE(RefuseWrites(Conn(), "CN_NoteBase"));
    m_prompt.Clear();
    CNewNoteWizard wizard(notes, 0);
    wizard.accept();
    EXPECT_TRUE(wizard.NoteID().isEmpty());
    // The wizard is not accepted, so its window stays open.
    EXPECT_NE(wizard.result(), QDialog::Accepted);
    ASSERT_EQ(m_prompt.Messages().size(), 1);
    EXPECT_TRUE(m_prompt.Messages()[0].startsWith("新建票据失败，没有保存。"));

    CNoteImportWizard import(notes, 0);
    import.FilePage()->PathEdit()->setText(QStringLiteral(PAVLIN_SOURCE_DIR "/samples/deposit-slip.che"));
    ASSERT_TRUE(import.FilePage()->validatePage());
    import.PropertyPage()->initializePage();
    import.accept();
    EXPECT_TRUE(import.NoteID().isEmpty());
    EXPECT_NE(import.result(), QDialog::Accepted);
    EXPECT_TRUE(m_prompt.Messages().last().startsWith("导入失败，没有保存。"));

    CNoteCatalogFlow flow(notes, 0);
    // The delete asks first; Ok lets it go on to the refused write.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    EXPECT_FALSE(flow.DeleteNote(id));
    EXPECT_TRUE(m_prompt.Messages().last().startsWith("操作失败，没有保存。"));
    EXPECT_TRUE(notes.NoteExists(id));

    // A note type and its settlement modes stand or fall together.
    ASSERT_TRUE(RefuseWrites(Conn(), "CN_NSRelate"));
    int typeId = 0;
    // Only writes to CN_NSRelate are refused, yet the call reports kFailed and leaves no type
    // named 本票.
    EXPECT_EQ(CNoteTypeInfo(&Conn()).AddNoteType("本票", {1}, {}, &typeId), CNoteTypeInfo::kFailed);
    EXPECT_EQ(CNoteTypeInfo(&Conn()).TypeID("本票"), 0);
}
} // namespace

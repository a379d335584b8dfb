/*
 * A Google Test suite that drives the note printing window against a real account database. The
 * fixture imports the sample transfer cheque and maps some of its parts to register keys. Each
 * test opens a CNotePrintWnd in one mode through Open, triggers tool bar actions, and checks form
 * parts, stored print records, job rows and prompts. Modal dialogs are handled by OnNextDialog: it
 * queues a callback before the action that blocks on the dialog is triggered, and the callback
 * closes the dialog so that the blocked call returns.
 */
#include "PrintFixture.h"

#include "basedata/ui/DlgBasePick.h"
#include "billform/BillFileFormat.h"
#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "billform/ui/BillEditor.h"
#include "note/NoteDesignCommands.h"
#include "note/NoteDesignDoc.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/PrintParamInfo.h"
#include "note/ui/NoteDesignView.h"
#include "note/ui/NoteDesigner.h"
#include "print/NotePrintOpener.h"
#include "print/NotePrintSeams.h"
#include "print/NoteRelation.h"
#include "print/ui/DlgPrintSetup.h"
#include "print/ui/NotePrintWnd.h"
#include "print/ui/PreviewDlg.h"
#include "print/ui/PrintUiInstall.h"
#include "print/ui/ViewNoteQuery.h"
#include "register/NoteManageInfo.h"
#include "register/NoteRelateExtInfo.h"
#include "register/RegisterSeams.h"
#include "widgets/UiRegistry.h"
#include "widgets/ui/HelpViewer.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ThemeIcon.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

namespace {
// The printing window over the sample transfer cheque on a throwaway account set.
class NotePrintWndTest : public PrintFixture {
protected:
    // Connects the account database, imports the cheque template and saves its register keys; an
    // ASSERT failing here stops the test before its body runs.
    void SetUp() override {
        PrintFixture::SetUp();
        // Returns before any connection or import when the base fixture reports a skip, so
        // TearDown only closes a connection that was never opened.
        if (IsSkipped())
            return;
        const TestServer s = TestServer::Current();
        AccountConnection().CreateConnection();
        ASSERT_TRUE(AccountConnection().OpenSqlServer(s.server, m_db->Name(), s.user, s.password));
        CNoteInfo notes(&Db());
        CNoteImportFlow flow(notes, 0);
        NoteImportStruct item;
        item.path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
        m_note = flow.Import(item);
        // The prompt's collected messages are streamed so that a failed import shows its reason.
        ASSERT_FALSE(m_note.isEmpty()) << m_prompt.Messages().join('|').toStdString();
        // Maps 金额 to Money and 收款人 to Payee, the keys through which register requests carry values
        // into the window.
        ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(m_note, {{"金额", "Money"}, {"收款人", "Payee"}}));
        // The temporary directory holds the PDF targets that the print tests write.
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        // The account connection is closed before the base fixture tears down its database.
        AccountConnection().Close();
        PrintFixture::TearDown();
    }
    // Starts from the environment for this database, then fixes the host name to "ws1". The
    // default printer and driver lookups return empty strings, so results never depend on the
    // printers this machine has.
    NotePrintEnvStruct Env() {
        NotePrintEnvStruct env = NotePrintEnvStruct::Current(&Db());
        env.hostName = "ws1";
        env.defaultPrinter = [] { return QString(); };
        env.driverOf = [](const QString&) { return QString(); };
        return env;
    }
    // Sets the mode on the context before LoadNote and Prepare run. EXPECT rather than ASSERT is
    // used so that a failed load still returns the window to the caller.
    std::unique_ptr<CNotePrintWnd> Open(int mode, NotePrintEnvStruct env) {
        auto w = std::make_unique<CNotePrintWnd>(nullptr, std::move(env));
        w->Context().mode = mode;
        EXPECT_TRUE(w->LoadNote(m_note));
        w->Prepare();
        return w;
    }
    // Collects the texts of the tool bar actions, skipping separators and, when enabledOnly is
    // set, disabled actions; the tests join them with spaces to compare with one string.
    QStringList Captions(CNotePrintWnd& w, bool enabledOnly) {
        QStringList out;
        for (QAction* a : w.ToolBar()->actions())
            if (!a->isSeparator() && (!enabledOnly || a->isEnabled()))
                out << a->text();
        return out;
    }
    // Runs F once the next modal dialog shows.
    void OnNextDialog(std::function<void(QWidget*)> f) {
        // A zero-delay single shot runs on the next turn of the event loop, which happens inside
        // the modal dialog's own loop once the triggering call blocks. If no modal widget is
        // active at that moment, F is never called.
        QTimer::singleShot(0, [f] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal)
                f(modal);
        });
    }

    // Id of the imported cheque template, which every test opens.
    QString m_note;
    QTemporaryDir m_dir;
};

// For each mode, checks the window title, the enabled tool bar captions, whether the tool bar is
// visible and whether the editor is read-only.
TEST_F(NotePrintWndTest, ToolBarAndCaptionByMode) {
    // Every caption of the tool bar in order; in mode 0 all of them are enabled except 凭证开票.
    const QString full = "打印 保存项目 仅打印 预览 参数设置 新开票 预开票 关联票据 转换方式 货币前缀 "
                         "整票参照 凭证开票 已审票据 修改模板 帮助 关闭";
    struct Case {
        int mode;
        const char* title;
        QString enabled;
        bool visible;
        bool readOnly;
    };
    // Each expected caption list is derived by removing words from full. For example, mode 1 drops
    // 凭证开票, 修改模板 and 预开票. Modes 5 to 7 offer only 确定 and 取消, and mode 3 hides the tool bar with
    // nothing enabled.
    const QList<Case> cases = {
        {0, "票据打印", QString(full).remove(" 凭证开票"), true, false},
        {1, "票据打印", QString(full).remove(" 凭证开票").remove(" 修改模板").remove(" 预开票"), true, false},
        {2, "票据打印", QString(full).remove(" 凭证开票").remove(" 新开票 预开票 关联票据"), true, false},
        {4, "票据打印", QString(full).remove(" 凭证开票").remove(" 新开票 预开票"), true, false},
        {5, "浏览已经打印票据", "确定 取消", true, true},
        {6, "浏览已经打印票据", "确定 取消", true, true},
        {7, "修改票据内容", "确定 取消", true, false},
        {3, "票据打印", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto w = Open(c.mode, Env());
        // The window is shown because isVisible on the tool bar is false while its window is
        // hidden.
        w->show();
        EXPECT_EQ(w->windowTitle(), QString(c.title));
        EXPECT_EQ(Captions(*w, true).join(' '), c.enabled);
        EXPECT_EQ(w->ToolBar()->isVisible(), c.visible);
        EXPECT_EQ(w->Editor()->CurrentMode() == CBillEditor::ReadOnlyMode, c.readOnly);
        if (c.mode == 0) {
            // Listing disabled actions too gives the full list, so 凭证开票 exists in mode 0 but stays
            // disabled.
            EXPECT_EQ(Captions(*w, false).join(' '), full);
            EXPECT_EQ(w->Action("打印")->shortcut(), QKeySequence("Ctrl+P"));
            EXPECT_EQ(w->Action("保存项目")->shortcut(), QKeySequence("Ctrl+S"));
            EXPECT_EQ(w->Action("新开票")->shortcut(), QKeySequence("Ctrl+N"));
        }
    }
}

// Filled and printed through the window's tool bar into a PDF, with the setup dialog confirmed; the record
// is found afterwards and the PDF carries the values.
TEST_F(NotePrintWndTest, FillPrintAndFindTheRecord) {
    // The first window has no printSetup in its environment, so printing shows the real setup
    // dialog, which the callback cancels.
    auto w = Open(0, Env());
    CFormex& f = w->Formex();
    f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
    f.SetPartText(f.FindPartByName("金额"), "1234.5");
    w->Context().pdfTarget = m_dir.filePath("cheque.pdf");
    OnNextDialog([](QWidget* dialog) {
        auto* setup = qobject_cast<CDlgPrintSetup*>(dialog);
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->windowTitle(), "打印设置");
        setup->reject(); // Cancel: nothing printed
    });
    w->Action("打印")->trigger();
    // Cancelling yields outcome 0, writes no PDF and stores no print record.
    EXPECT_EQ(w->Outcome(), 0);
    EXPECT_FALSE(QFileInfo::exists(w->Context().pdfTarget));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);

    // Confirmed with a printer named (the list of this machine may be empty: the name is typed in).
    NotePrintEnvStruct env = Env();
    env.printSetup = [](const QString&, PrinterParamStruct& p) {
        p.printerName = "queue";
        return true;
    };
    auto w2 = Open(0, env);
    CFormex& g = w2->Formex();
    g.SetPartText(g.FindPartByName("收款人"), "华东机械有限公司");
    g.SetPartText(g.FindPartByName("金额"), "1234.5");
    w2->Context().pdfTarget = m_dir.filePath("cheque.pdf");
    w2->Action("打印")->trigger();
    // Outcome 1 means the print went through; on failure the prompt messages explain why.
    ASSERT_EQ(w2->Outcome(), 1) << m_prompt.Messages().join('|').toStdString();
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(w2->RecordId(), r));
    EXPECT_EQ(r.printDevice, "queue");
    EXPECT_FALSE(r.templateHash.isEmpty());
    QProcess text;
    // pdftotext writes the PDF's text to standard output ("-"), where the filled values can be
    // searched.
    text.start("pdftotext", {w2->Context().pdfTarget, "-"});
    // Waits up to twenty seconds for the external tool.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("华东机械有限公司")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("收款人")) << "labels of the bank form never go to paper";
}

TEST_F(NotePrintWndTest, DoubleClickOpensWithTheRightChecked) {
    // Clears the registry and installs the print UI so that the default note command is the one
    // this installation provides.
    CUiRegistry::Instance().Clear();
    InstallPrintUi();
    const NoteCommandStruct* open = CUiRegistry::Instance().DefaultNoteCommand();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->caption, "打开票据");
    CAppState::Instance().currentUserID = 42; // a user without rights
    // Running the default command as user 42 must end in the no-rights prompt instead of a window.
    open->run(m_note);
    EXPECT_TRUE(m_prompt.Saw("您没有打开这张票据的权限。"));
    // The user id and the registry are reset so that later tests start from the default state.
    CAppState::Instance().currentUserID = 0;
    CUiRegistry::Instance().Clear();
}

// The two menus: the seven conversions onto the engine's word styles of the words part, and the currency
// archive's symbols onto the amounts (an amount in cells shows it in its own cell).
TEST_F(NotePrintWndTest, ConversionAndCurrencyMenus) {
    // Checks the two menus: the conversion menu setting the words part's style, and the currency
    // menu setting the amount's symbol.
    auto w = Open(0, Env());
    CFormex& f = w->Formex();
    const int words = f.FindPartByName("金额大写");
    const int amount = f.FindPartByName("金额");
    const QList<QAction*> conversions = w->Action("转换方式")->menu()->actions();
    ASSERT_EQ(conversions.size(), 7);
    // The seven menu entries map onto engine styles 0, 1, 2, 3, 5, 6 and 7, so style 4 is never
    // offered.
    const int styles[] = {0, 1, 2, 3, 5, 6, 7};
    for (int i = 0; i < 7; ++i) {
        conversions[i]->trigger();
        EXPECT_EQ(f.GetAmountConvert(words), styles[i]) << conversions[i]->text().toStdString();
    }
    EXPECT_EQ(conversions[1]->text(), "中文大写");

    QStringList captions;
    for (QAction* a : w->Action("货币前缀")->menu()->actions())
        captions << a->text();
    // The currency archive here yields one symbol plus the entry 无 for no symbol.
    EXPECT_EQ(captions, QStringList({"¥ 人民币", "无"}));
    w->Action("货币前缀")->menu()->actions()[0]->trigger();
    EXPECT_EQ(f.GetPartProperty(amount, "currencySymbol").toString(), "¥");
    EXPECT_TRUE(f.GetPartProperty(amount, "showCurrency").toBool());
    w->Action("货币前缀")->menu()->actions()[1]->trigger();
    // Choosing 无 turns showCurrency off on the amount part.
    EXPECT_FALSE(f.GetPartProperty(amount, "showCurrency").toBool());
}

// F2 on a part opens the unit picker; the unit chosen goes into that part.
TEST_F(NotePrintWndTest, UnitPickerFillsThePart) {
    // Adds one unit to CN_Unit so that the picker has an entry to find by its exact name.
    ASSERT_TRUE(Db().Execute("INSERT INTO CN_Unit (LevelID, UnitName, Account, Type, IsCancel) VALUES "
                             "(0, '江南纺织厂', '4100200030004000', 0, 0)"));
    auto w = Open(0, Env());
    const int payee = w->Formex().FindPartByName("收款人");
    OnNextDialog([](QWidget* dialog) {
        auto* pick = qobject_cast<CDlgBasePick*>(dialog);
        ASSERT_NE(pick, nullptr);
        const QList<QListWidgetItem*> found = pick->List()->findItems("江南纺织厂", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        pick->List()->setCurrentItem(found[0]);
        // Emitting itemActivated stands for the user double-clicking the chosen row.
        emit pick->List()->itemActivated(found[0]);
    });
    // PickUnit is called directly on the payee part, which is what F2 reaches.
    w->PickUnit(payee);
    EXPECT_EQ(w->Formex().GetPartText(payee), "江南纺织厂");
}

// "帮助" opens the window's page in the program's help window.
TEST_F(NotePrintWndTest, HelpOpensTheWindowsPage) {
    auto w = Open(0, Env());
    w->Action("帮助")->trigger();
    CHelpViewer* viewer = nullptr;
    // Searches the top-level widgets for a visible help viewer; if several are visible, the last
    // one found is kept.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<CHelpViewer*>(top); v && v->isVisible())
            viewer = v;
    ASSERT_NE(viewer, nullptr) << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(viewer->Browser()->documentTitle(), "票据打印");
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("保存项目"));
    // The viewer is closed so that it does not remain among the top-level widgets for later tests.
    viewer->close();
}

// "关联票据" opens the related note in a second window with the paired values; without a relation it says so.
TEST_F(NotePrintWndTest, RelatedNoteOpensASecondWindow) {
    auto w = Open(0, Env());
    // No relation is stored yet, so the action only prompts.
    w->Action("关联票据")->trigger();
    EXPECT_TRUE(m_prompt.Saw("请检查相关联的票据是否存在？"));

    // Relates the note to itself, pairing 收款人 with 用途 and 金额 with 金额, so the second window shows
    // the payee as its purpose.
    ASSERT_TRUE(CNoteRelation(Db()).Save(m_note, m_note, {{"收款人", "用途", 0}, {"金额", "金额", 0}}));
    w->Formex().SetPartText(w->Formex().FindPartByName("收款人"), "华东机械有限公司");
    w->Formex().SetPartText(w->Formex().FindPartByName("金额"), "88.5");
    QString title, purpose, amount;
    OnNextDialog([&](QWidget* dialog) {
        auto* second = qobject_cast<CNotePrintWnd*>(dialog);
        ASSERT_NE(second, nullptr);
        title = second->windowTitle();
        purpose = second->Formex().GetPartText(second->Formex().FindPartByName("用途"));
        amount = second->Formex().GetPartText(second->Formex().FindPartByName("金额"));
        // Rejecting the second window ends its modal loop and returns control to the trigger call.
        second->reject();
    });
    w->Action("关联票据")->trigger();
    EXPECT_EQ(title, "票据打印");
    EXPECT_EQ(purpose, "华东机械有限公司");
    EXPECT_EQ(amount.toDouble(), 88.5);
}

// "修改模板": the designer over the modal window; once it closes the window shows the saved template and
// keeps what was typed in the parts that are still there.
TEST_F(NotePrintWndTest, ModifyTemplateReloadsAndKeepsWhatWasTyped) {
    auto w = Open(0, Env());
    w->show();
    CFormex& f = w->Formex();
    f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
    f.SetPartText(f.FindPartByName("用途"), "货款");
    f.SetPartText(f.FindPartByName("金额"), "88.5");

    CAppState::Instance().currentUserID = 42; // a user without rights
    w->Action("修改模板")->trigger();
    CAppState::Instance().currentUserID = 0;
    EXPECT_TRUE(m_prompt.Saw("您没有编辑票据模板的权限。"));
    // Without rights, no designer child is created.
    EXPECT_EQ(w->findChild<CNoteDesigner*>(), nullptr);

    // With rights, the designer opens as a child window that is window-modal over the printing
    // window.
    w->Action("修改模板")->trigger();
    auto* designer = w->findChild<CNoteDesigner*>();
    ASSERT_NE(designer, nullptr) << m_prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(designer->isWindow());
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(designer->windowModality(), Qt::WindowModal);
    CFormex& d = designer->View()->Doc().Formex();
    // Renames 用途 to 附言 in the designer's copy of the template, so the old typed value has no part
    // left to go to.
    ASSERT_TRUE(d.SetPartName(d.FindPartByName("用途"), "附言"));
    const int bank = d.FindPartByName("付款行名称");
    ASSERT_EQ(d.GetPartType(bank), PartEdit);
    ASSERT_TRUE(d.SetPartProperty(bank, "defaultText", "工商银行城东支行"));
    // The typed payee must survive even though the template now gives 收款人 a default.
    ASSERT_TRUE(d.SetPartProperty(d.FindPartByName("收款人"), "defaultText", "不该出现"));
    d.SetSelection({d.FindPartByName("附言")});
    // What the cashier sees: the designer over the printing window (scripts/screenshot keeps it).
    w->resize(1000, 620);
    designer->resize(1000, 600);
    QImage shot(1120, 720, QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    {
        QPainter p(&shot);
        p.drawImage(QPoint(0, 0), w->grab().toImage());
        p.drawImage(QPoint(110, 110), designer->grab().toImage());
    }
    if (const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(shot.save(dir + "/designer-from-print.png"));
    }
    // Saving must clear the modified flag before Close, and closing the designer makes the window
    // reload the saved template.
    designer->Dispatch(CNoteDesignCommands::Save);
    ASSERT_FALSE(designer->View()->Doc().IsModified()) << m_prompt.Messages().join('|').toStdString();
    designer->Dispatch(CNoteDesignCommands::Close);

    // FindPartByName returns 0 for a name that is no longer in the template.
    EXPECT_EQ(f.FindPartByName("用途"), 0);
    const int renamed = f.FindPartByName("附言");
    ASSERT_GT(renamed, 0);
    EXPECT_EQ(f.GetPartText(renamed), ""); // a part of another name: nothing typed in it yet
    EXPECT_EQ(f.GetPartText(f.FindPartByName("收款人")), "华东机械有限公司"); // typed wins over a default
    EXPECT_EQ(f.GetPartText(f.FindPartByName("付款行名称")),
              "工商银行城东支行"); // left empty: the new default
    EXPECT_EQ(f.GetPartValue(f.FindPartByName("金额")), 88.5);
    bool listed = false;
    // The window's part list must include the renamed part after the reload.
    for (const CNotePrintWnd::PartInfo& p : w->Parts())
        listed = listed || p.name == "附言";
    EXPECT_TRUE(listed);
}

// The designer's test print opens this window in mode 1 on the working file: unsaved changes show, the
// note can be filled and saved, and nothing is recorded.
TEST_F(NotePrintWndTest, DesignersTestPrintOpensModeOneOnTheWorkingFile) {
    InstallPrintUi();
    CUiRegistry::Instance().Clear();
    // A designer of its own opens the note; the rename is made only on its working file.
    CNoteDesigner designer(&Db());
    ASSERT_TRUE(designer.Open(m_note)) << m_prompt.Messages().join('|').toStdString();
    CFormex& d = designer.View()->Doc().Formex();
    ASSERT_TRUE(d.SetPartName(d.FindPartByName("用途"), "附言"));
    // Sentinels of -1, and modifyOffered starting true, prove that the callback really ran and
    // read each value.
    int mode = -1, outcome = -1;
    bool renamed = false, modifyOffered = true;
    OnNextDialog([&](QWidget* dialog) {
        auto* w = qobject_cast<CNotePrintWnd*>(dialog);
        ASSERT_NE(w, nullptr);
        mode = w->Context().mode;
        CFormex& f = w->Formex();
        renamed = f.FindPartByName("附言") > 0 && f.FindPartByName("用途") == 0;
        modifyOffered = w->Action("修改模板")->isEnabled();
        f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
        f.SetPartText(f.FindPartByName("金额"), "88.5");
        // 保存项目 in mode 1 gives outcome 2.
        w->Action("保存项目")->trigger();
        outcome = w->Outcome();
        w->reject();
    });
    designer.Dispatch(CNoteDesignCommands::TestPrint);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(renamed);
    EXPECT_FALSE(modifyOffered);
    EXPECT_EQ(outcome, 2) << m_prompt.Messages().join('|').toStdString();
    // The test print records nothing in either the print table or the job table.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo"), 0);
    CBillDocument stored;
    // The stored template still has 用途, so the test print used the unsaved working file.
    ASSERT_TRUE(CBillFileFormat::Read(CNoteInfo(&Db()).ReadNoteTemplate(m_note, true), &stored, nullptr));
    EXPECT_GT(stored.FindPartByName("用途"), 0); // the designer's change is not saved
}

// "整票参照" takes every value of a record chosen in the record list.
TEST_F(NotePrintWndTest, WholeNoteReferenceTakesAChosenRecord) {
    // Stores one earlier print record whose values the reference should copy.
    PrintRecordStruct r = Record(m_note, "2026-12-01 08:00:00");
    r.parts = {Part("收款人", "江南纺织厂"), Part("用途", "运费"), Part("金额", "300.00", 4)};
    ASSERT_GT(Store().AddRecord(r), 0);
    auto w = Open(0, Env());
    OnNextDialog([](QWidget* dialog) {
        auto* view = dialog->findChild<CViewNoteQuery*>();
        ASSERT_NE(view, nullptr);
        QTableView* table = view->List()->Table();
        ASSERT_GE(table->model()->rowCount(), 1);
        // Selects the first row and chooses it, as the user would in the record list.
        table->setCurrentIndex(table->model()->index(0, 0));
        view->Choose();
    });
    w->Action("整票参照")->trigger();
    CFormex& f = w->Formex();
    EXPECT_EQ(f.GetPartText(f.FindPartByName("收款人")), "江南纺织厂");
    EXPECT_EQ(f.GetPartText(f.FindPartByName("用途")), "运费");
    EXPECT_EQ(f.GetPartValue(f.FindPartByName("金额")), 300.0);
}

// An approved job loads read-only; printing it marks the job printed (source type 3). Without the
// approval list the window says there is none.
TEST_F(NotePrintWndTest, ApprovedNotePrintsAndFinishesItsJob) {
    NotePrintEnvStruct env = Env();
    env.printSetup = [](const QString&, PrinterParamStruct& p) {
        p.printerName = "queue";
        return true;
    };
    auto w = Open(0, env);
    // With no approvals seam set, the window reports that there are no approved notes.
    w->Action("已审票据")->trigger();
    EXPECT_TRUE(m_prompt.Saw("目前没有已审批通过的票据。"));

    PrintRecordStruct job = Record(m_note, "2026-12-01 08:00:00");
    job.sourceType = 1;
    job.parts = {Part("收款人", "华东机械有限公司"), Part("金额", "50000.00", 4)};
    const int jobId = Store(PrintStoreKind::Jobs).AddRecord(job);
    ASSERT_GT(jobId, 0);
    // A stub approval list that hands back the given job id whatever the note.
    struct Approvals : INotePrintApprovals {
        int id = 0;
        int ChooseApprovedJob(const QString&) override { return id; }
    } approvals;
    approvals.id = jobId;
    CNotePrintSeams::SetApprovals(&approvals);
    w->Action("已审票据")->trigger();
    // The seam is reset at once so that it never points at this stack object after the test.
    CNotePrintSeams::SetApprovals(nullptr);
    CFormex& f = w->Formex();
    EXPECT_EQ(f.GetPartText(f.FindPartByName("收款人")), "华东机械有限公司");
    // The approved job's amount loads read-only, and the context is marked approved.
    EXPECT_TRUE(f.GetPartReadOnly(f.FindPartByName("金额")));
    EXPECT_TRUE(w->Context().approved);

    w->Context().pdfTarget = m_dir.filePath("approved.pdf");
    w->Action("打印")->trigger();
    ASSERT_EQ(w->Outcome(), 1) << m_prompt.Messages().join('|').toStdString();
    // Printing the approved job changes its source type from 1 to 3.
    EXPECT_EQ(Count("SELECT SourceType FROM CN_PrintJobInfo WHERE ID = ?", {jobId}), 3);
    // After printing, the amount part is editable again.
    EXPECT_FALSE(f.GetPartReadOnly(f.FindPartByName("金额")));
}

// "预览" shows the page; its "打印" prints on the printer chosen there, and the record names that printer.
TEST_F(NotePrintWndTest, PreviewPrintsOnTheChosenPrinter) {
    NotePrintEnvStruct env = Env();
    // Returns true without naming a printer, so the device in the record can only come from the
    // preview's choice.
    env.printSetup = [](const QString&, PrinterParamStruct&) { return true; };
    auto w = Open(0, env);
    CFormex& f = w->Formex();
    f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
    f.SetPartText(f.FindPartByName("金额"), "1234.5");
    w->Context().pdfTarget = m_dir.filePath("preview.pdf");
    int shown = 0;
    OnNextDialog([&](QWidget* dialog) {
        auto* preview = qobject_cast<CPreviewDlg*>(dialog);
        ASSERT_NE(preview, nullptr);
        // LastResult of the preview is read as it shows; 1 is expected.
        shown = preview->LastResult();
        // This machine's printers may be none: a listed one is chosen as the user would.
        preview->PrinterBox()->addItem("queue2");
        preview->PrinterBox()->setCurrentText("queue2");
        preview->accept();
    });
    w->Action("预览")->trigger();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(w->Outcome(), 1) << m_prompt.Messages().join('|').toStdString();
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(w->RecordId(), r));
    EXPECT_EQ(r.printDevice, "queue2");
    EXPECT_TRUE(QFileInfo::exists(w->Context().pdfTarget));
    EXPECT_TRUE(w->Context().printer.isEmpty()); // the choice holds for that print only
}

// "预开票": a job with source type 0, the register entry pre-issued and linked, the next number offered.
TEST_F(NotePrintWndTest, PreIssueStoresAJobAndUsesTheNumber) {
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(
        m_note, {{"金额", "Money"}, {"收款人", "Payee"}, {"票据号码", "NoteNumber"}}));
    CNoteManageInfo info(&Db());
    ManageAcctInfoStruct acct;
    // A register account holding this note, with two unused numbers inserted in order.
    acct.manageAcctName = "基本户支票";
    acct.noteIds = {m_note};
    ASSERT_GT(info.AddAcct(acct), 0);
    ASSERT_TRUE(
        info.InsertNumbers(acct.id, {{"00000011", ""}, {"00000012", ""}}, QDateTime::currentDateTime()));
    auto w = Open(0, Env());
    CFormex& f = w->Formex();
    // Opening the window offers the first unused number.
    EXPECT_EQ(f.GetPartText(f.FindPartByName("票据号码")), "00000011");
    f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
    f.SetPartText(f.FindPartByName("金额"), "99");
    w->Action("预开票")->trigger();
    EXPECT_TRUE(m_prompt.Saw("完成。")) << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrintJobInfo WHERE SourceType = 0"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 0);
    const int entry = info.EntryID(acct.id, "00000011");
    ManageNoteInfoStruct e;
    ASSERT_TRUE(info.LoadEntry(entry, e));
    // The register entry for the number is pre-issued (state 5) and linked once in CN_NoteLinkage.
    EXPECT_EQ(e.stateId, 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NoteLinkage WHERE ManageID = ?", {entry}), 1);
    // After pre-issuing, the window moves on to the next number.
    EXPECT_EQ(f.GetPartText(f.FindPartByName("票据号码")), "00000012");
}

// The openers other windows use: the register's (modes 2 and 8, values by register key) and the record
// list's mode 7, whose OK rewrites the job.
TEST_F(NotePrintWndTest, OpenersFromTheRegisterAndTheJobList) {
    ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(m_note, {{"收款人", "Payee"}, {"金额", "Money"}}));
    InstallPrintUi();
    // Opens the window through the register's opener in modes 2 and 8, with values keyed by
    // register key.
    for (int mode : {2, 8}) {
        SCOPED_TRACE(mode);
        int seenMode = -1;
        QString payee;
        QStringList enabled;
        OnNextDialog([&](QWidget* dialog) {
            auto* w = qobject_cast<CNotePrintWnd*>(dialog);
            ASSERT_NE(w, nullptr);
            seenMode = w->Context().mode;
            payee = w->Formex().GetPartText(w->Formex().FindPartByName("收款人"));
            enabled = Captions(*w, true);
            w->reject();
        });
        RegisterPrintRequestStruct request;
        request.mode = mode;
        request.noteId = m_note;
        request.manageId = 5;
        // Payee reaches the 收款人 part through the key mapping saved in the test.
        request.values = {{"Payee", "江南纺织厂"}};
        const RegisterPrintOutcomeStruct out = CRegisterSeams::OpenPrint()(request);
        EXPECT_EQ(seenMode, mode);
        EXPECT_EQ(payee, "江南纺织厂");
        // 新开票 is enabled only in mode 8.
        EXPECT_EQ(enabled.contains("新开票"), mode == 8);
        // The window is rejected, so the register is told nothing was printed.
        EXPECT_FALSE(out.printed);
    }

    PrintRecordStruct job = Record(m_note, "2026-12-01 08:00:00");
    job.parts = {Part("收款人", "华东机械有限公司"), Part("金额", "10.00", 4)};
    const int jobId = Store(PrintStoreKind::Jobs).AddRecord(job);
    // Opens the job list's mode 7 with the job's current content; confirming it must rewrite the
    // stored parts.
    NotePrintOpenStruct request;
    request.mode = 7;
    request.noteId = m_note;
    request.jobId = jobId;
    request.content = {{"收款人", "华东机械有限公司"}, {"金额", "10.00"}};
    OnNextDialog([](QWidget* dialog) {
        auto* w = qobject_cast<CNotePrintWnd*>(dialog);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "修改票据内容");
        w->Formex().SetPartText(w->Formex().FindPartByName("收款人"), "江南纺织厂");
        w->Action("确定")->trigger();
    });
    const NotePrintOutcomeStruct out = OpenNotePrint(request);
    // Confirming with 确定 gives outcome 2.
    EXPECT_EQ(out.outcome, 2);
    bool found = false;
    // Reads the job's stored parts back; the payee must hold the value typed in the window.
    for (const PrintPartStruct& p : Store(PrintStoreKind::Jobs).ReadParts(jobId))
        if (p.partName == "收款人") {
            EXPECT_EQ(p.dataValue, "江南纺织厂");
            found = true;
        }
    EXPECT_TRUE(found);
    CUiRegistry::Instance().Clear();
}

// The filled window, the preview and the setup dialog render; scripts/screenshot keeps the pictures.
TEST_F(NotePrintWndTest, WindowsRenderWithData) {
    InstallIconTheme(); // the tool bar as the program shows it
    auto w = Open(0, Env());
    CFormex& f = w->Formex();
    f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
    f.SetPartText(f.FindPartByName("金额"), "1234.5");
    f.SetPartText(f.FindPartByName("付款行名称"), "工商银行城东支行");
    f.SetPartText(f.FindPartByName("出票人账号"), "6222000011112222");
    f.SetPartText(f.FindPartByName("用途"), "货款");
    f.SetPartText(f.FindPartByName("票据号码"), "10203040");
    w->resize(1100, 620);
    // The preview is built directly over the window's flow and form, with "queue" as both the only
    // printer and the chosen one.
    CPreviewDlg preview(w->Flow(), w->Formex(), {"queue"}, "queue");
    EXPECT_EQ(preview.LastResult(), 1);
    ASSERT_NE(preview.Page()->pixmap().isNull(), true);
    // The setup dialog opens for this note on host ws1 with a reset parameter record.
    CDlgPrintSetup setup(m_note, "ws1", CPrintParamInfo::ResetRecord(), nullptr, &Db());
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    const QList<QPair<QString, QWidget*>> windows = {
        {"print-window", w.get()}, {"print-preview", &preview}, {"print-setup", &setup}};
    for (const auto& [name, widget] : windows) {
        // Each widget is shown before it is grabbed and hidden afterwards, so that only one of
        // them is on screen at a time.
        widget->show();
        const QImage shot = widget->grab().toImage();
        // A width above 200 pixels shows that the widget laid itself out instead of rendering
        // empty.
        EXPECT_GT(shot.width(), 200) << name.toStdString();
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(dir + "/" + name + ".png")) << name.toStdString();
        }
        widget->hide();
    }
}
} // namespace

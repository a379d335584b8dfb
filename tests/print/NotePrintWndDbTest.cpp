#include "PrintFixture.h"

#include "billform/Formex.h"
#include "billform/ui/BillEditor.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/PrintParamInfo.h"
#include "print/ui/DlgPrintSetup.h"
#include "print/ui/NotePrintWnd.h"
#include "print/ui/PreviewDlg.h"
#include "print/ui/PrintUiInstall.h"
#include "register/NoteRelateExtInfo.h"
#include "widgets/UiRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

namespace {
// The printing window over the sample transfer cheque on a throwaway account set.
class NotePrintWndTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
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
        ASSERT_FALSE(m_note.isEmpty()) << m_prompt.Messages().join('|').toStdString();
        ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(m_note, {{"金额", "Money"}, {"收款人", "Payee"}}));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        AccountConnection().Close();
        PrintFixture::TearDown();
    }
    NotePrintEnvStruct Env() {
        NotePrintEnvStruct env = NotePrintEnvStruct::Current(&Db());
        env.hostName = "ws1";
        env.defaultPrinter = [] { return QString(); };
        env.driverOf = [](const QString&) { return QString(); };
        return env;
    }
    std::unique_ptr<CNotePrintWnd> Open(int mode, NotePrintEnvStruct env) {
        auto w = std::make_unique<CNotePrintWnd>(nullptr, std::move(env));
        w->Context().mode = mode;
        EXPECT_TRUE(w->LoadNote(m_note));
        w->Prepare();
        return w;
    }
    QStringList Captions(CNotePrintWnd& w, bool enabledOnly) {
        QStringList out;
        for (QAction* a : w.ToolBar()->actions())
            if (!a->isSeparator() && (!enabledOnly || a->isEnabled()))
                out << a->text();
        return out;
    }
    // Runs F once the next modal dialog shows.
    void OnNextDialog(std::function<void(QWidget*)> f) {
        QTimer::singleShot(0, [f] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal)
                f(modal);
        });
    }

    QString m_note;
    QTemporaryDir m_dir;
};

TEST_F(NotePrintWndTest, ToolBarAndCaptionByMode) {
    const QString full = "打印 保存项目 仅打印 预览 参数设置 新开票 预开票 关联票据 转换方式 货币前缀 "
                         "整票参照 凭证开票 已审票据 帮助 关闭";
    struct Case {
        int mode;
        const char* title;
        QString enabled;
        bool visible;
        bool readOnly;
    };
    const QList<Case> cases = {
        {0, "票据打印", QString(full).remove(" 凭证开票"), true, false},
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
        w->show();
        EXPECT_EQ(w->windowTitle(), QString(c.title));
        EXPECT_EQ(Captions(*w, true).join(' '), c.enabled);
        EXPECT_EQ(w->ToolBar()->isVisible(), c.visible);
        EXPECT_EQ(w->Editor()->CurrentMode() == CBillEditor::ReadOnlyMode, c.readOnly);
        if (c.mode == 0) {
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
    ASSERT_EQ(w2->Outcome(), 1) << m_prompt.Messages().join('|').toStdString();
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(w2->RecordId(), r));
    EXPECT_EQ(r.printDevice, "queue");
    EXPECT_FALSE(r.templateHash.isEmpty());
    QProcess text;
    text.start("pdftotext", {w2->Context().pdfTarget, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("华东机械有限公司")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("收款人")) << "labels of the bank form never go to paper";
}

TEST_F(NotePrintWndTest, DoubleClickOpensWithTheRightChecked) {
    CUiRegistry::Instance().Clear();
    InstallPrintUi();
    const NoteCommandStruct* open = CUiRegistry::Instance().DefaultNoteCommand();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->caption, "打开票据");
    CAppState::Instance().currentUserID = 42; // a user without rights
    open->run(m_note);
    EXPECT_TRUE(m_prompt.Saw("您没有打开这张票据的权限。"));
    CAppState::Instance().currentUserID = 0;
    CUiRegistry::Instance().Clear();
}

// The filled window, the preview and the setup dialog render; scripts/screenshot keeps the pictures.
TEST_F(NotePrintWndTest, WindowsRenderWithData) {
    auto w = Open(0, Env());
    CFormex& f = w->Formex();
    f.SetPartText(f.FindPartByName("收款人"), "华东机械有限公司");
    f.SetPartText(f.FindPartByName("金额"), "1234.5");
    f.SetPartText(f.FindPartByName("付款行名称"), "工商银行城东支行");
    f.SetPartText(f.FindPartByName("出票人账号"), "6222 0000 1111 2222");
    f.SetPartText(f.FindPartByName("用途"), "货款");
    f.SetPartText(f.FindPartByName("票据号码"), "10203040");
    w->resize(1100, 620);
    CPreviewDlg preview(w->Flow(), w->Formex(), {"queue"}, "queue");
    EXPECT_EQ(preview.LastResult(), 1);
    ASSERT_NE(preview.Page()->pixmap().isNull(), true);
    CDlgPrintSetup setup(m_note, "ws1", CPrintParamInfo::ResetRecord(), nullptr, &Db());
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    const QList<QPair<QString, QWidget*>> windows = {
        {"print-window", w.get()}, {"print-preview", &preview}, {"print-setup", &setup}};
    for (const auto& [name, widget] : windows) {
        widget->show();
        const QImage shot = widget->grab().toImage();
        EXPECT_GT(shot.width(), 200) << name.toStdString();
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(dir + "/" + name + ".png")) << name.toStdString();
        }
        widget->hide();
    }
}
} // namespace

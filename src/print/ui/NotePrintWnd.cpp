/*
 * Builds and runs the note printing window: a bill editor over a tool bar that depends on the
 * context's mode. The window owns the formex, the context and the environment. CNotePrintFill and
 * CNotePrintFlow work on those same three objects, so anything a command changes through them
 * shows after m_editor->update(). Openers call LoadNote or LoadWorkingFile, then LoadContent, then
 * exec(). exec() runs Prepare() once to pick the title, the editor mode and the tool bar, and to
 * let the fill set the mode's opening values. ReloadTemplate repeats LoadNote and the fill's
 * opening step, then restores what was typed.
 */
#include "print/ui/NotePrintWnd.h"

#include "basedata/BaseUnit.h"
#include "basedata/ui/CbxBase.h"
#include "basedata/ui/DlgBasePick.h"
#include "billform/BillTypes.h"
#include "billform/ui/BillEditor.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteScratch.h"
#include "note/PrinterInfo.h"
#include "note/ui/NoteDesigner.h"
#include "platform/Prompt.h"
#include "print/NotePartValues.h"
#include "print/NotePasswordStep.h"
#include "print/NotePrintLoader.h"
#include "print/ui/DlgPrintSetup.h"
#include "print/ui/NotePrintRelated.h"
#include "print/ui/PreviewDlg.h"
#include "widgets/ui/HelpViewer.h"
#include "widgets/ui/ThemeIcon.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The conversion menu's entries onto the engine's amount-in-words styles.
const int kConversionStyles[] = {0, 1, 2, 3, 5, 6, 7};
// These are read in parallel with kConversionStyles. Menu entry i shows name i and applies style
// i, so entry 4, the second English style, sets style 5. Both arrays hold the seven entries that
// the loops' bound of 7 expects.
const char* const kConversionNames[] = {"无",
                                        "中文大写",
                                        "英文大写(样式1)",
                                        "美元中文大写",
                                        "英文大写(样式2)",
                                        "英文大写(样式3)",
                                        "美元中文大写(新)"};
} // namespace

// m_fill is initialised from members declared before it, so the formex, context and environment it
// refers to already exist.
CNotePrintWnd::CNotePrintWnd(QWidget* parent, NotePrintEnvStruct env)
    : QDialog(parent), m_env(std::move(env)), m_fill(m_formex, m_ctx, m_env) {
    setWindowTitle(QStringLiteral("票据打印"));
    // The default print-setup callback is installed only when the environment brings none, and
    // before the flow is built from m_env. It writes back into RECORD only when the dialog is
    // accepted.
    if (!m_env.printSetup)
        m_env.printSetup = [this](const QString& noteId, PrinterParamStruct& record) {
            CDlgPrintSetup dlg(noteId, m_env.hostName, record, nullptr, &m_env.Conn(), this);
            dlg.SetNoteDocument(&m_formex.Document());
            if (dlg.exec() != QDialog::Accepted)
                return false;
            record = dlg.Record();
            return true;
        };
    m_flow = std::make_unique<CNotePrintFlow>(m_formex, m_ctx, m_env);
    m_editor = new CBillEditor(&m_formex, this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_editor, 1);
    // Every edit, drop-down choice and base-field choice goes to the fill, which can update the
    // parts that depend on the one changed.
    connect(m_editor, &CBillEditor::ValueChanged, this, [this](int part) { m_fill.OnPartChanged(part); });
    connect(m_editor, &CBillEditor::DropDownRowChosen, this,
            [this](int part, int) { m_fill.OnPartChanged(part); });
    connect(m_editor, &CBillEditor::BaseFieldChosen, this, [this](int part, const QString& field) {
        m_fill.OnBaseFieldChosen(part, field);
        m_editor->update();
    });
    connect(m_editor, &CBillEditor::UnitPicked, this, &CNotePrintWnd::PickUnit);
    resize(1000, 620);
}

CNotePrintWnd::~CNotePrintWnd() = default;

bool CNotePrintWnd::LoadNote(const QString& noteId, const char* scratch) {
    // A null scratch means the default part-list scratch. m_scratch keeps the pointer as given, so
    // ReloadTemplate later loads through the same scratch.
    if (!NotePrintLoader::Load(noteId, scratch ? scratch : NoteScratch::kPartList, m_env, m_ctx, m_formex))
        return false;
    m_scratch = scratch;
    ReadParts();
    return true;
}

bool CNotePrintWnd::LoadWorkingFile(const QString& noteId, const QString& file) {
    // The second scratch: a printing window may be open under the designer.
    if (!LoadNote(noteId, "~pavlin6a.che"))
        return false;
    // The catalogue load above supplies the note's name and type; the designer's working file then
    // replaces the template.
    if (!m_formex.LoadFromFile(file)) {
        Prompt().Message(QStringLiteral("票据模板不能读取：") + m_formex.LastError(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    QByteArray bytes;
    // A failed read leaves templateBytes empty rather than holding the catalogue template's bytes.
    m_ctx.templateBytes = NoteScratch::Read(file, bytes) ? bytes : QByteArray();
    ReadParts();
    return true;
}

void CNotePrintWnd::LoadContent(const QList<QPair<QString, QString>>& content) {
    NotePrintLoader::LoadContent(m_formex, content);
}

// Rebuilds both lists from the current template. m_wordParts holds the parts with a non-zero
// amount conversion: SetConversion changes only these, and SetCurrencyPrefix leaves them out.
void CNotePrintWnd::ReadParts() {
    m_parts.clear();
    m_wordParts.clear();
    for (int id : m_formex.PartIds()) {
        m_parts << PartInfo{id, m_formex.GetPartName(id), m_formex.GetPartType(id),
                            m_formex.GetPartDataType(id)};
        if (m_formex.GetAmountConvert(id) != 0)
            m_wordParts << id;
    }
}

void CNotePrintWnd::Prepare() {
    // The flag makes this idempotent, so an opener that prepared early is not prepared again by
    // exec().
    if (m_prepared)
        return;
    m_prepared = true;
    const int mode = m_ctx.mode;
    if (mode == 5 || mode == 6)
        setWindowTitle(QStringLiteral("浏览已经打印票据"));
    else if (mode == 7)
        setWindowTitle(QStringLiteral("修改票据内容"));
    m_editor->SetMode(mode == 5 || mode == 6 ? CBillEditor::ReadOnlyMode : CBillEditor::FillMode);
    // Mode 3 locks the formex's tools, and BuildToolBar hides the tool bar.
    if (mode == 3)
        m_formex.SetToolMode(CFormex::ToolLocked);
    BuildToolBar();
    // The fill's opening values come last, after the editor mode and tool bar are set.
    m_fill.OnOpen();
}

int CNotePrintWnd::exec() {
    Prepare();
    return QDialog::exec();
}

// A null slot adds the action unconnected; the caller then connects its own lambda.
QAction* CNotePrintWnd::Add(const QString& caption, const QString& icon, void (CNotePrintWnd::*slot)()) {
    QAction* a = m_toolBar->addAction(ThemeIcon(icon), caption);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    return a;
}

// Looks an action up by its caption text and returns the first match, or nullptr when no action
// has that caption.
QAction* CNotePrintWnd::Action(const QString& caption) const {
    for (QAction* a : m_toolBar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void CNotePrintWnd::BuildToolBar() {
    m_toolBar->clear();
    const int mode = m_ctx.mode;
    if (mode == 3) {
        m_toolBar->hide();
        return;
    }
    // The browse and edit modes get only OK and Cancel. OK commits the cell being edited before
    // accepting, so the opener reads the finished content.
    if (mode == 5 || mode == 6 || mode == 7) {
        Add(QStringLiteral("确定"), "dialog-ok", nullptr)->setShortcut(Qt::Key_Return);
        connect(Action(QStringLiteral("确定")), &QAction::triggered, this, [this] {
            m_formex.EndEdit();
            accept();
        });
        QAction* cancel = Add(QStringLiteral("取消"), "dialog-cancel", nullptr);
        connect(cancel, &QAction::triggered, this, &QDialog::reject);
        return;
    }
    QAction* print = Add(QStringLiteral("打印"), "document-print", nullptr);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The three print commands differ only in the command handed to the flow; AfterPrint decides
    // what follows from the result.
    connect(print, &QAction::triggered, this, [this] { AfterPrint(Print(NotePrintCommand::Print)); });
    QAction* save = Add(QStringLiteral("保存项目"), "document-save", nullptr);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { AfterPrint(Print(NotePrintCommand::SaveOnly)); });
    QAction* only = Add(QStringLiteral("仅打印"), "document-print-direct", nullptr);
    connect(only, &QAction::triggered, this, [this] { AfterPrint(Print(NotePrintCommand::PrintOnly)); });
    Add(QStringLiteral("预览"), "document-print-preview", &CNotePrintWnd::Preview);
    Add(QStringLiteral("参数设置"), "document-properties", &CNotePrintWnd::ParamSetup);
    m_toolBar->addSeparator();
    QAction* fresh = Add(QStringLiteral("新开票"), "document-new", &CNotePrintWnd::NewNote);
    fresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* pre = Add(QStringLiteral("预开票"), "appointment-new", &CNotePrintWnd::PreIssue);
    QAction* related = Add(QStringLiteral("关联票据"), "insert-link", &CNotePrintWnd::RelatedNote);
    m_toolBar->addSeparator();
    QAction* conversion = Add(QStringLiteral("转换方式"), "format-text-bold", nullptr);
    conversion->setMenu(ConversionMenu());
    QAction* currency = Add(QStringLiteral("货币前缀"), "format-currency", nullptr);
    currency->setMenu(CurrencyMenu());
    // These actions have no triggered slot, so their buttons open the menu at once instead of
    // showing a split arrow.
    for (QAction* a : {conversion, currency})
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a)))
            button->setPopupMode(QToolButton::InstantPopup);
    Add(QStringLiteral("整票参照"), "edit-copy", &CNotePrintWnd::WholeNoteReference);
    // No general-ledger link exists in this program.
    Add(QStringLiteral("凭证开票"), "view-financial-list", nullptr)->setEnabled(false);
    Add(QStringLiteral("已审票据"), "checkmark", &CNotePrintWnd::ApprovedNotes);
    m_toolBar->addSeparator();
    // The designer itself opens this window in mode 1: a second designer of the note is not offered.
    Add(QStringLiteral("修改模板"), "document-edit", &CNotePrintWnd::ModifyTemplate)->setEnabled(mode != 1);
    Add(QStringLiteral("帮助"), "help-contents", &CNotePrintWnd::Help);
    Add(QStringLiteral("关闭"), "window-close", nullptr);
    connect(Action(QStringLiteral("关闭")), &QAction::triggered, this, &QDialog::reject);
    // Modes 2 and 4 cannot start a new note or pre-issue one, and mode 2 cannot open a related
    // note either.
    if (mode == 2 || mode == 4) {
        fresh->setEnabled(false);
        pre->setEnabled(false);
    }
    if (mode == 2)
        related->setEnabled(false);
    // The designer's test print records nothing: a pre-issued note would be a stored job and a used number.
    if (mode == 1)
        pre->setEnabled(false);
}

// Each entry passes its menu index, not the engine style; SetConversion maps it through
// kConversionStyles.
QMenu* CNotePrintWnd::ConversionMenu() {
    auto* menu = new QMenu(this);
    for (int i = 0; i < 7; ++i)
        connect(menu->addAction(QString::fromUtf8(kConversionNames[i])), &QAction::triggered, this,
                [this, i] { SetConversion(i); });
    return menu;
}

QMenu* CNotePrintWnd::CurrencyMenu() {
    auto* menu = new QMenu(this);
    CAdoRecordSet rs(&m_env.Conn());
    // The special symbol ("¥") is what goes before an amount; the Chinese one ("元") follows it.
    if (rs.Open("SELECT CurTypeName, SSymbol, CSymbol FROM CN_CurType WHERE COALESCE(IsCancel, 0) = 0 "
                "ORDER BY ID")) {
        // Currencies come in table order, skipping cancelled ones. If the query fails, only the
        // "无" entry is left.
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString name, symbol, chinese;
            rs.GetValue(0, name);
            rs.GetValue(1, symbol);
            rs.GetValue(2, chinese);
            // When both symbols are empty, the caption is the name alone and the prefix is empty,
            // which has the same effect as "无".
            if (symbol.isEmpty())
                symbol = chinese;
            connect(menu->addAction(symbol.isEmpty() ? name : QStringLiteral("%1 %2").arg(symbol, name)),
                    &QAction::triggered, this, [this, symbol] { SetCurrencyPrefix(symbol); });
        }
    }
    connect(menu->addAction(QStringLiteral("无")), &QAction::triggered, this,
            [this] { SetCurrencyPrefix({}); });
    return menu;
}

// Out-of-range entries are ignored. For example, entry 6 sets amountConvert to 7 on every word
// part.
void CNotePrintWnd::SetConversion(int entry) {
    if (entry < 0 || entry >= 7)
        return;
    for (int id : m_wordParts)
        m_formex.SetPartProperty(id, "amountConvert", kConversionStyles[entry]);
    m_editor->update();
}

void CNotePrintWnd::SetCurrencyPrefix(const QString& prefix) {
    // The prefix goes only on edit parts with input mode 1 that are not word parts. An empty
    // prefix clears it.
    for (int id : m_formex.PartIds(PartEdit))
        if (m_formex.GetEditInputMode(id) == 1 && !m_wordParts.contains(id))
            m_formex.SetPartProperty(id, "prefix", prefix);
    // An amount in cells shows its currency in the cell before the highest digit.
    for (int id : m_formex.PartIds(PartAmountDetail)) {
        // An empty prefix also turns the cell currency display off.
        m_formex.SetPartProperty(id, "currencySymbol", prefix);
        m_formex.SetPartProperty(id, "showCurrency", !prefix.isEmpty());
    }
    m_editor->update();
}

// Repaints after the flow runs so that whatever the flow wrote into the parts shows.
NotePrintResult CNotePrintWnd::Print(NotePrintCommand command) {
    const NotePrintResult result = m_flow->Run(command);
    m_editor->update();
    return result;
}

void CNotePrintWnd::AfterPrint(NotePrintResult result) {
    // Only printed or saved results count; any other result leaves the window open and unchanged.
    const bool done = result == NotePrintResult::Printed || result == NotePrintResult::Saved;
    if (done && m_ctx.mode == 0)
        m_fill.FillDropDowns(); // rows added to the archives show at once
    // In modes 4 and 8 a finished print closes the window, and the opener reads Outcome() and
    // RecordId() from it.
    if (done && (m_ctx.mode == 4 || m_ctx.mode == 8))
        accept();
}

void CNotePrintWnd::Preview() {
    // Commits the cell being typed in before the password step and the preview read the parts.
    m_formex.EndEdit();
    // Any non-zero result from the password step stops the preview.
    if (CNotePasswordStep(m_formex, m_ctx.noteId, m_ctx.noteTypeName, m_env.Conn()).Run() != 0)
        return;
    QStringList printers;
    for (const CPrinterInfo::PrinterInfoStruct& p : CPrinterInfo().ListPrinters())
        printers << p.printerName;
    PrinterParamStruct current;
    // The empty first argument asks for the stored parameters; their printer is the preview's
    // preselected one.
    m_flow->LookUpParams(QString(), current);
    CPreviewDlg dlg(*m_flow, m_formex, printers, current.printerName, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The printer chosen in the preview is set for this one print and cleared afterwards, so later
    // prints go back to the stored parameters.
    m_ctx.printer = dlg.ChosenPrinter();
    AfterPrint(Print(NotePrintCommand::Print));
    m_ctx.printer.clear();
}

void CNotePrintWnd::ParamSetup() {
    PrinterParamStruct record;
    m_flow->LookUpParams(QString(), record);
    CDlgPrintSetup dlg(m_ctx.noteId, m_env.hostName, record, nullptr, &m_env.Conn(), this);
    dlg.SetNoteDocument(&m_formex.Document());
    dlg.exec();
}

void CNotePrintWnd::NewNote() {
    m_fill.NewNote();
    m_editor->update();
}

void CNotePrintWnd::PreIssue() {
    m_flow->PreIssue();
    m_editor->update();
}

void CNotePrintWnd::RelatedNote() {
    m_formex.EndEdit();
    NotePrintRelated::Open(*this);
}

void CNotePrintWnd::WholeNoteReference() {
    NotePrintRelated::WholeNoteReference(*this);
}

void CNotePrintWnd::ApprovedNotes() {
    NotePrintRelated::ApprovedNotes(*this);
}

void CNotePrintWnd::Help() {
    CHelpViewer::Open(QStringLiteral("票据打印.htm"));
}

void CNotePrintWnd::ModifyTemplate() {
    m_formex.EndEdit();
    // The designer may fail to open and return null; in that case no reload is connected.
    CNoteDesigner* designer = CNoteDesigner::OpenNote(m_ctx.noteId, this);
    if (designer)
        connect(designer, &CNoteDesigner::Closed, this, &CNotePrintWnd::ReloadTemplate);
}

bool CNotePrintWnd::ReloadTemplate() {
    m_formex.EndEdit();
    QList<QPair<QString, QString>> typed;
    // Only stored parts with non-empty text are kept, paired by name, because part ids change when
    // the template is read again.
    for (int id : m_formex.PartIds())
        if (NotePartValues::IsStored(m_formex, id) && !m_formex.GetPartText(id).isEmpty())
            typed << qMakePair(m_formex.GetPartName(id), m_formex.GetPartText(id));
    if (!LoadNote(m_ctx.noteId, m_scratch))
        return false; // the message is shown; the note stays as it was
    // Defaults, lists and numbers follow the new template; what the cashier typed wins over them, and a
    // part left empty takes what the new template proposes.
    m_fill.OnOpen();
    LoadContent(typed);
    m_editor->update();
    return true;
}

void CNotePrintWnd::PickUnit(int part) {
    // Browse modes and read-only parts ignore the picker.
    if (m_ctx.mode == 5 || m_ctx.mode == 6 || m_formex.GetPartReadOnly(part))
        return;
    CBaseUnit units(-1, &m_env.Conn());
    CDlgBasePick pick(units, CCbxBase::StyleNone | CCbxBase::StyleSearch, false, this);
    // A cancelled dialog or a non-positive id leaves the parts as they are.
    if (pick.exec() != QDialog::Accepted || pick.SelectedID() <= 0)
        return;
    m_fill.FillUnit(part, pick.SelectedID());
    m_editor->update();
}

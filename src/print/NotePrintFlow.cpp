/*
 * Runs the printing window's print, print-only, save-only and pre-issue commands as a fixed chain
 * of checks followed by printing and bookkeeping. Run wraps Sequence with committing the edit, the
 * password step and a refresh of the automatic numbers. Sequence checks the right, required parts,
 * amount-in-words agreement, repeats and the quota, then picks the printer, prints and hands the
 * result to CNotePrintBookkeeping, which receives the flow itself. Each entry point holds a
 * SchemeScope so that every nested step reading Scheme() shares one read of the register scheme.
 * The context is shared by reference and changed along the way: askToSave, outcome, approved and
 * approvedId.
 */
#include "print/NotePrintFlow.h"

#include "billform/BillPrinter.h"
#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "note/PrintParamInfo.h"
#include "note/PrinterInfo.h"
#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/NoteAutoNumber.h"
#include "print/NotePartValues.h"
#include "print/NotePasswordStep.h"
#include "print/NotePrintBookkeeping.h"
#include "print/NotePrintFill.h"
#include "print/NotePrintRegister.h"
#include "print/NoteRepeatCheck.h"
#include "register/NoteLinkage.h"
#include "register/PayPwVault.h"

#include <cmath>

namespace {
// Largest gap allowed between two amounts, used both for the words-against-figures check and as
// the allowance over the quota.
constexpr double kTolerance = 0.000001;

// Turns a failing return code of CBillPrinter::PrintBill into the user's message; any code not
// listed gets the generic unknown-error text.
QString printResultText(int rc) {
    switch (rc) {
    case CBillPrinter::BadParameters:
        return QStringLiteral("打印参数错误。\n请检查打印参数设置。");
    case CBillPrinter::PaperNotSupported:
        return QStringLiteral("该打印机不支持当前票据尺寸的自定义纸张，请重新设置打印参数。");
    case CBillPrinter::PrinterError:
        return QStringLiteral("打印机错误。\n如果是网络打印机请检查是否有访问权限。");
    default:
        return QStringLiteral("未知错误。\n请检查打印参数设置。");
    }
}
} // namespace

// Holds the scheme read once for the command that opened it; nested commands share the outer one, and it is
// dropped at the end so that the window's next command sees a scheme changed meanwhile.
class CNotePrintFlow::SchemeScope {
public:
    // Only the outermost scope finds no scheme held and becomes the owner, so Sequence called from
    // Run reuses the scheme Run loaded instead of reading it again.
    explicit SchemeScope(CNotePrintFlow& flow) : m_flow(flow), m_owner(!flow.m_scheme) {
        if (m_owner)
            m_flow.m_scheme = CNoteScheme::Read(m_flow.m_env.Conn(), m_flow.m_ctx.noteId);
    }
    // Only the owner clears the scheme, so an inner scope leaving does not take it away from the
    // outer command still running.
    ~SchemeScope() {
        if (m_owner)
            m_flow.m_scheme.reset();
    }
    SchemeScope(const SchemeScope&) = delete;
    SchemeScope& operator=(const SchemeScope&) = delete;

private:
    CNotePrintFlow& m_flow;
    bool m_owner;
};

CNotePrintFlow::CNotePrintFlow(CFormex& formex, NotePrintContextStruct& context, NotePrintEnvStruct env)
    : m_formex(formex), m_ctx(context), m_env(std::move(env)) {}

// The order is deliberate: EndEdit commits the part being typed into before any check reads
// values, and a nonzero password step stops everything before anything is checked or written.
// PrintOnly clears askToSave only for the length of the sequence; it is set back to 1 whatever the
// result.
NotePrintResult CNotePrintFlow::Run(NotePrintCommand command) {
    const SchemeScope scope(*this);
    m_formex.EndEdit();
    if (CNotePasswordStep(m_formex, m_ctx.noteId, m_ctx.noteTypeName, m_env.Conn()).Run() != 0)
        return NotePrintResult::Stopped;
    if (command == NotePrintCommand::PrintOnly)
        m_ctx.askToSave = 0;
    const NotePrintResult result = Sequence(command == NotePrintCommand::SaveOnly);
    m_ctx.askToSave = 1;
    // After a print or save the automatic numbers are refreshed so the next note starts with new
    // ones; in modes 4 and 8 they are left alone, both here and in Sequence.
    if (m_ctx.mode != 4 && m_ctx.mode != 8 &&
        (result == NotePrintResult::Printed || result == NotePrintResult::Saved))
        CNoteAutoNumber::Refresh(m_formex, m_ctx.noteId, m_env.Conn());
    return result;
}

NotePrintResult CNotePrintFlow::Sequence(bool saveOnly) {
    const SchemeScope scope(*this);
    if (!CheckRight("NOTEPRINT", QStringLiteral("您没有打印票据的权限。")))
        return NotePrintResult::Stopped;
    // Refreshed before the checks so that the required-part and repeat checks see the automatic
    // numbers already filled.
    if (m_ctx.mode != 4 && m_ctx.mode != 8)
        CNoteAutoNumber::Refresh(m_formex, m_ctx.noteId, m_env.Conn());
    // Short-circuited: the first failing check shows its own message and the later ones do not
    // run.
    if (!CheckRequired() || !CheckWordsAgree() || !CheckRepeats())
        return NotePrintResult::Stopped;
    // An already approved note skips the quota check; FinishApproved later clears the flag and
    // settles the approved job or record.
    if (!m_ctx.approved) {
        bool sent = false;
        // A test print of the designer (mode 1) stores nothing, so an amount over the quota is refused there
        // rather than sent for approval.
        if (!CheckQuota(m_ctx.mode != 1, &sent))
            return sent ? NotePrintResult::SentForApproval : NotePrintResult::Stopped;
    }
    if (!saveOnly) {
        // Printed from ChoosePrinter only means a printer and its parameters are settled; any
        // other result is passed straight up with nothing written.
        const NotePrintResult chosen = ChoosePrinter();
        if (chosen != NotePrintResult::Printed)
            return chosen;
        const NotePrintResult printed = PrintNow();
        if (printed != NotePrintResult::Printed)
            return printed;
    } else {
        // Nothing reaches a printer, so nothing about one is looked up: the header names none.
        m_params = CPrintParamInfo::ResetRecord();
    }
    // Written into the shared context before the bookkeeping, which is handed the context: 1
    // printed, 2 saved.
    m_ctx.outcome = saveOnly ? 2 : 1;
    if (m_ctx.approved)
        FinishApproved();
    const bool booked = CNotePrintBookkeeping(*this, m_formex, m_ctx).Run();
    // Failed comes after the print, so the note may already be on paper while its record is
    // missing.
    if (!booked)
        return NotePrintResult::Failed;
    return saveOnly ? NotePrintResult::Saved : NotePrintResult::Printed;
}

// A shorter chain than Sequence: no required-part or words check, and the quota is checked without
// the offer of approval, so an amount over it is refused outright. The note is stored as a job of
// source type 0 and then its number is registered as pre-issued.
int CNotePrintFlow::PreIssue() {
    const SchemeScope scope(*this);
    if (!CheckRight("NOTEPREPRINT", QStringLiteral("您没有预开票的权限。")))
        return 0;
    m_formex.EndEdit();
    if (!CheckRepeats() || !CheckQuota(false))
        return 0;
    if (CNotePasswordStep(m_formex, m_ctx.noteId, m_ctx.noteTypeName, m_env.Conn()).Run() != 0)
        return 0;
    int jobId = 0;
    if (!StoreJob(0, &jobId))
        return 0;
    CAdoConnection& db = m_env.Conn();
    CNotePrintRegister reg(db, m_ctx.noteId);
    reg.UseScheme(Scheme());
    const int manageId =
        reg.Use(m_formex, m_env.userName, m_env.now ? m_env.now() : QDateTime::currentDateTime(), true);
    // Use returns -1 on an error, 0 when the note's number is not in the register (nothing to
    // link) and the entry's ID otherwise.
    if (manageId < 0) {
        Prompt().Message("登记票据领用失败：" + reg.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return 0;
    }
    // The link row ties the register entry just used to the job stored above.
    if (manageId > 0 && CNoteLinkage(&db).Insert({0, manageId, 0, 0, jobId}) <= 0) {
        Prompt().Message("保存票据关联失败：" + db.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return 0;
    }
    if (manageId > 0) {
        // The used number is cleared and the numbers filled again, so the window does not keep
        // offering the number just registered.
        const int part = m_formex.FindPartByName(Scheme().PartFor(QStringLiteral("NoteNumber")));
        if (part > 0) {
            m_formex.SetPartText(part, QString());
            CNotePrintFill(m_formex, m_ctx, m_env).FillNoteNumbers();
        }
    }
    Prompt().Message(QStringLiteral("完成。"));
    return jobId;
}

bool CNotePrintFlow::CheckRight(const QString& function, const QString& refusal) {
    // Without a hasRight callback every right is granted.
    if (!m_env.hasRight || m_env.hasRight("NOTE", function, m_ctx.noteId))
        return true;
    Prompt().Message(refusal);
    return false;
}

bool CNotePrintFlow::CheckRequired() {
    // Only edit and drop-down parts marked required are checked; a value of only spaces counts as
    // empty, and just the first empty part is reported.
    for (int id : m_formex.PartIds()) {
        const int type = m_formex.GetPartType(id);
        if ((type != PartEdit && type != PartDropDown) || !m_formex.GetPartRequired(id))
            continue;
        if (m_formex.GetPartText(id).trimmed().isEmpty()) {
            Prompt().Message(QStringLiteral("部件 \"%1\" 值不能为空。").arg(m_formex.GetPartName(id)));
            return false;
        }
    }
    return true;
}

bool CNotePrintFlow::CheckRepeats() {
    return CNoteRepeatCheck::RunBoth(m_ctx.noteId, m_formex, m_env.Conn());
}

CNoteScheme CNotePrintFlow::Scheme() const {
    // While a command runs this is a copy of the held scheme; outside one every call reads the
    // scheme from the database again.
    return m_scheme ? *m_scheme : CNoteScheme::Read(m_env.Conn(), m_ctx.noteId);
}

bool CNotePrintFlow::Amount(double& amount) const {
    const QString name = Scheme().PartFor(QStringLiteral("Money"));
    // False when the scheme maps no part to Money or the mapped name is not a part of this
    // template.
    const int part = name.isEmpty() ? 0 : m_formex.FindPartByName(name);
    if (part <= 0)
        return false;
    amount = m_formex.GetPartValue(part);
    return true;
}

bool CNotePrintFlow::CheckWordsAgree() {
    const QString name = Scheme().PartFor(QStringLiteral("Money"));
    const int money = name.isEmpty() ? 0 : m_formex.FindPartByName(name);
    // Without an amount part there is nothing to agree with, so the check passes.
    if (money <= 0)
        return true;
    const double amount = m_formex.GetPartValue(money);
    for (int id : m_formex.PartIds()) {
        // Only parts with an amount conversion and a non-empty stored value are compared. Example:
        // amount 100.00 and a words part whose value is 100.01 differ by 0.01, above the
        // tolerance, so printing is refused.
        if (id == money || m_formex.GetAmountConvert(id) == 0 || !NotePartValues::IsStored(m_formex, id) ||
            NotePartValues::Stored(m_formex, id).isEmpty())
            continue;
        if (std::fabs(m_formex.GetPartValue(id) - amount) > kTolerance) {
            Prompt().Message(QStringLiteral("部件 \"%1\" 的大写金额与出票金额 \"%2\" 不一致，不能打印。")
                                 .arg(m_formex.GetPartName(id), name),
                             IPrompt::DefaultCaption(), PromptIcon::Warning);
            return false;
        }
    }
    return true;
}

bool CNotePrintFlow::CheckQuota(bool offerApproval, bool* sent) {
    if (sent)
        *sent = false;
    // A missing noteLimit callback or a negative quota means no limit.
    const double quota = m_env.noteLimit ? m_env.noteLimit(m_ctx.noteId) : -1;
    if (quota < 0)
        return true;
    double amount = 0;
    if (!Amount(amount)) {
        // A quota with nothing to measure it against would let any amount through.
        Prompt().Message(QStringLiteral("没有找到该票据的金额部件，请在管理方案中设置出票金额部件。"));
        return false;
    }
    // Compared in whole nano-yuan: the binary difference of 1234.500001 and 1234.5 is a hair above 0.000001,
    // which would refuse the very amount the tolerance admits.
    if (std::llround((amount - quota) * 1e9) <= std::llround(kTolerance * 1e9))
        return true;
    if (!offerApproval) {
        Prompt().Message(QString::asprintf("您的开票限额为%.2f，请重新填写金额。", quota));
        return false;
    }
    if (Prompt().Question(QString::asprintf("您的开票限额为%.2f，请选择是否需要提交审批。", quota),
                          PromptButtons::YesNo) != PromptAnswer::Yes) {
        Prompt().Message(QStringLiteral("出票操作取消。"));
        return false;
    }
    const QStringList approvers = m_env.approvers ? m_env.approvers(m_ctx.noteId, amount) : QStringList();
    if (approvers.isEmpty()) {
        Prompt().Message(QStringLiteral("没有找到具有足够额度审批权限的用户，请通知管理员设置相关权限。"));
        return false;
    }
    Prompt().Message(QStringLiteral("需提交下列用户进行审批\n") + approvers.join('\n'));
    // SENT turns true only when the job was stored; a failed store has shown its own message and
    // Sequence then returns Stopped. Either way false is returned so the print goes no further.
    if (StoreJob(2) && sent)
        *sent = true;
    return false;
}

// The print type is the one last used for this note on this host, single sheet when there is none.
// The stored setup is looked up with the default printer as fallback; when the caller names a
// different printer, that printer's own parameters are looked up by key, and on a miss the record
// at least names that printer and its driver. The print type is forced onto the record in every
// case.
int CNotePrintFlow::LookUpParams(const QString& printer, PrinterParamStruct& record) {
    CPrintParamInfo params(&m_env.Conn());
    const LastPrintStruct last = params.GetLastPrint(m_ctx.noteId, m_env.hostName);
    const int printType = last.printType < 0 ? int(PrinterParamStruct::SingleSheet) : last.printType;
    const QString fallback = m_env.defaultPrinter ? m_env.defaultPrinter() : QString();
    const QString driver = m_env.driverOf && !fallback.isEmpty() ? m_env.driverOf(fallback) : QString();
    int step =
        params.FindNoteSetupParam(m_ctx.noteId, m_env.hostName, printType, record, fallback, driver, &last);
    if (!printer.isEmpty() && record.printerName != printer) {
        PrinterParamKeyStruct key;
        key.printerName = printer;
        key.driverName = m_env.driverOf ? m_env.driverOf(printer) : QString();
        key.noteId = m_ctx.noteId;
        key.hostName = m_env.hostName;
        key.osVer = CPrinterInfo::GetOSVer();
        key.printType = printType;
        step = params.FindPrinterParam(key, record);
        if (step < 0) {
            record.printerName = key.printerName;
            record.driverName = key.driverName;
        }
    }
    record.printType = printType;
    return step;
}

NotePrintResult CNotePrintFlow::ChoosePrinter() {
    const int step = LookUpParams(m_ctx.printer, m_params);
    const QString fallback = m_env.defaultPrinter ? m_env.defaultPrinter() : QString();
    // Into a PDF the reset parameters serve when there is no printer at all.
    if (m_params.printerName.isEmpty() && fallback.isEmpty() && m_ctx.pdfTarget.isEmpty()) {
        Prompt().Message(QStringLiteral("没有找到默认打印机。\n请检查打印参数设置。"));
        return NotePrintResult::PrinterFailed;
    }
    // A negative step means nothing is stored, so the printSetup callback must supply parameters
    // and be accepted; without the callback the command stops.
    if (step < 0 && (!m_env.printSetup || !m_env.printSetup(m_ctx.noteId, m_params)))
        return NotePrintResult::Stopped;
    return NotePrintResult::Printed;
}

NotePrintResult CNotePrintFlow::PrintNow() {
    PrintParamsStruct p = m_params.ToPrintParams();
    if (!m_ctx.pdfTarget.isEmpty())
        p.printer = m_ctx.pdfTarget;
    // A numbered form is never spent on a partial note: what would not fit is found before paper moves. An
    // amount too large for its cells or an empty required part refuses; other overflow is the user's call.
    bool blocking = false;
    const QStringList problems = m_formex.CheckPrint(&blocking);
    if (!problems.isEmpty() && blocking) {
        Prompt().Message(QStringLiteral("下列部件的内容不能打印：\n") + problems.join('\n'),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
        return NotePrintResult::Stopped;
    }
    if (!problems.isEmpty() &&
        Prompt().Question(QStringLiteral("下列部件的内容超出了部件范围，是否继续打印？\n") +
                              problems.join('\n'),
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return NotePrintResult::Stopped;
    // Through the engine's printer itself: the parameters carry the continuous paper's length adjustment,
    // which the control's own PrintBill arguments have no room for.
    QString error;
    const int rc = CBillPrinter::PrintBill(m_formex.Document(), p, nullptr, &error, CBillRenderer::PrintOnly,
                                           !problems.isEmpty());
    // Any other code shows its message and returns PrinterFailed before the bookkeeping, so
    // nothing is written.
    if (rc == CBillPrinter::Printed)
        return NotePrintResult::Printed;
    Prompt().Message(printResultText(rc), IPrompt::DefaultCaption(), PromptIcon::Error);
    return NotePrintResult::PrinterFailed;
}

PrintRecordStruct CNotePrintFlow::Header() const {
    PrintRecordStruct r;
    r.userId = m_env.userId;
    r.userName = m_env.userName;
    r.noteId = m_ctx.noteId;
    r.noteName = m_ctx.noteName;
    const QDateTime now = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    // Rebuilt from hours, minutes and seconds to drop the milliseconds: 10:15:30.750 is stored as
    // 10:15:30.
    r.printTime = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    r.hostName = m_env.hostName;
    return r;
}

QList<PrintPartStruct> CNotePrintFlow::Parts() const {
    // Values come from NotePartValues::Collect; when the scheme maps no part to PayPw they are
    // returned untouched.
    QList<PrintPartStruct> parts = NotePartValues::Collect(m_formex);
    const QString pw = Scheme().PartFor(QStringLiteral("PayPw"));
    if (pw.isEmpty())
        return parts;
    for (PrintPartStruct& p : parts) {
        // Only the part mapped to PayPw with a non-empty value is replaced, by its sealed form.
        if (p.partName != pw || p.dataValue.isEmpty())
            continue;
        QString sealed;
        // A password is never stored in the clear: without this workstation's key it is not stored at all.
        if (!CPayPwVault(&m_env.Conn()).Seal(p.dataValue, sealed))
            sealed.clear();
        p.dataValue = sealed;
    }
    return parts;
}

bool CNotePrintFlow::StoreJob(int sourceType, int* jobId) {
    PrintRecordStruct job = Header();
    // The callers use source type 0 for a pre-issued note and 2 for one awaiting approval.
    job.sourceType = sourceType;
    job.parts = Parts();
    CBaseOrderQuery jobs(PrintStoreKind::Jobs, &m_env.Conn());
    const int id = jobs.AddRecord(job);
    m_lastJobId = id;
    if (jobId)
        *jobId = id;
    if (id > 0)
        return true;
    Prompt().Message("保存打印任务失败：" + jobs.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return false;
}

// Called only in the sequence, before the bookkeeping: the approval flag is cleared and every part
// made editable again, then the approved job gets source type 3 or the approved record is voided,
// depending on where the approval came from.
void CNotePrintFlow::FinishApproved() {
    m_ctx.approved = false;
    for (int id : m_formex.PartIds())
        m_formex.SetPartReadOnly(id, false);
    if (m_ctx.approvedOrigin == ApprovedOrigin::Job)
        CBaseOrderQuery(PrintStoreKind::Jobs, &m_env.Conn()).SetSourceType(m_ctx.approvedId, 3);
    else
        CBaseOrderQuery(PrintStoreKind::Records, &m_env.Conn()).Void(m_ctx.approvedId);
    m_ctx.approvedId = 0;
}

/*
 * Reads and writes the journal parameters in CN_AcctParam, one row per name and user ID. Keys is
 * the fixed table of known names, with whether each is per user, its default and its description.
 * Value reads one row and falls back to the default; SetValue inserts or updates a row. Load fills
 * the member fields through SetField, and Save writes them back from Fields inside one
 * transaction. Every write stamps its row with pubbrxts set to one more than the table's highest,
 * and Stamp reads that back.
 */
#include "journal/AcctParam.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/SqlDialect.h"

#include <QDateTime>

namespace {

// A default equal to this marker is replaced in Default by the database's current-time expression
// from CSqlDialect.
const char kNow[] = "now";

} // namespace

const QList<CAcctParam::KeyStruct>& CAcctParam::Keys() {
    // A function-local static, built once. Key hands out pointers into it that stay valid for the
    // rest of the program.
    static const QList<KeyStruct> keys = {
        {"BankBillConverse", false, "0", "银行对账单余额方向"},
        {"AcctSynClose", false, "0", "所有账户必须同时结账"},
        {"AcctCloseAudit", false, "0", "结账前必须全部过账"},
        {"MustVerifyGL", false, "0", "结账前总账必须对平"},
        {"AcctSortRule", false, "0", "日记账的排序规则"},
        {"VouchNumType", false, "0", "凭证号类型"},
        {"CashNumType", false, "0", "出纳编号类型"},
        {"NaturalCur", false, "0", "本位币"},
        {"NeedUnitType", false, "0", "日记账往来单位类型为必填项"},
        {"NeedWriteOff", false, "0", "票据必须报销"},
        {"SettleID4", false, "0", "银行对账时只检查后四位结算号"},
        {"AutoRegVouch", false, "0", "日记账自动制单"},
        {"InitSetup", false, "0", "期初数据已设置"},
        {"FinanceSettType", false, "0", "财政备查薄结账时间"},
        {"WhoCashSign", false, "SC", "出纳签字功能在那个模块"},
        {"IsUseCashWord", false, "0", "是否启用出纳类别字"},
        {"CashNumAtuo", true, "0", "出纳编号是否自动增加"},
        {"NeedVoucher", true, "0", "日记账凭证号为必填项"},
        {"NeedTleType", true, "0", "日记账结算方式为必填项"},
        {"NeedTleID", true, "0", "日记账结算号为必填项"},
        {"NeedSummary", true, "0", "日记账摘要为必填项"},
        {"NeedDept", true, "0", "日记账部门为必填项"},
        {"NeedPerson", true, "0", "日记账报销/付款人为必填项"},
        {"NeedOpUnit", true, "0", "日记账往来单位为必填项"},
        {"NeedProject", true, "0", "日记账核算项目为必填项"},
        {"NoteAcctFilter", true, "0", "根据用户权限过滤票据管理账户列表"},
        {"RegAcctBookIsShow", true, "1", "打印记账时是否显示记账对话框"},
        {"NoteBegin", false, kNow, "首次使用时间"},
        {"NoteEnd", false, kNow, "最后使用时间"},
    };
    return keys;
}

const CAcctParam::KeyStruct* CAcctParam::Key(const QString& name) {
    // A linear, case-sensitive search by exact name. nullptr means the name is not a parameter.
    for (const KeyStruct& k : Keys()) {
        if (name == QLatin1String(k.name))
            return &k;
    }
    return nullptr;
}

QString CAcctParam::Default(const QString& name) {
    const KeyStruct* k = Key(name);
    // An unknown name has an empty default.
    if (!k)
        return QString();
    if (qstrcmp(k->defaultValue, kNow) == 0)
        return CSqlDialect::Now();
    return QString::fromUtf8(k->defaultValue);
}

CAcctParam::CAcctParam(CAdoConnection* connection, int userId, bool load)
    : m_conn(connection ? connection : &AccountConnection()), m_userId(userId) {
    // With load true, every parameter is read at construction, which may create per-user rows (see
    // Value).
    if (load)
        Load();
}

bool CAcctParam::CheckStructure() {
    // The pubbrxts column serves as the structure check. Load, Save and
    // CAcctInitialSetting::Needed all stop when it is missing.
    if (m_conn->ColumnExists(QStringLiteral("CN_AcctParam"), QStringLiteral("pubbrxts")))
        return true;
    m_error = QStringLiteral("当前数据库结构不是最新的。");
    return false;
}

QString CAcctParam::Value(const QString& name) {
    const KeyStruct* k = Key(name);
    if (!k)
        return QString();
    // RowUser decides which UserID the row is stored under for this key.
    const int user = RowUser(*k);
    CAdoRecordSet rs(m_conn);
    // When the query fails or finds no row, the default is used.
    if (rs.Open("SELECT ParaValue FROM CN_AcctParam WHERE ParaName=? AND UserID=?", {name, user}) &&
        !rs.IsEOF())
        return rs.Value(0).toString();
    const QString fallback = Default(name);
    // A shared key gets no row on read. ON CONFLICT DO NOTHING keeps an existing row from being
    // overwritten. The insert's result is not checked, and the default is returned either way.
    if (k->perUser) {
        // The user's row is made on first read, so that the parameters dialog finds one to change.
        m_conn->Execute("INSERT INTO CN_AcctParam (ParaName,ParaValue,PF,UserID,pubbrxts) VALUES (?,?,?,?,"
                        "(SELECT COALESCE(MAX(pubbrxts),0)+1 FROM CN_AcctParam)) "
                        "ON CONFLICT (ParaName,UserID) DO NOTHING",
                        {name, fallback, QString::fromUtf8(k->description), user});
    }
    return fallback;
}

bool CAcctParam::SetValue(const QString& name, const QString& value) {
    const KeyStruct* k = Key(name);
    // Names outside Keys are refused, so no unknown row is ever created.
    if (!k) {
        m_error = QStringLiteral("unknown parameter %1").arg(name);
        return false;
    }
    // This inserts a new row or updates an existing one. An update changes only the value and the
    // stamp; the description is written on insert only.
    if (m_conn->Execute("INSERT INTO CN_AcctParam (ParaName,ParaValue,PF,UserID,pubbrxts) VALUES (?,?,?,?,"
                        "(SELECT COALESCE(MAX(pubbrxts),0)+1 FROM CN_AcctParam)) "
                        "ON CONFLICT (ParaName,UserID) DO UPDATE SET ParaValue=excluded.ParaValue,"
                        "pubbrxts=excluded.pubbrxts",
                        {name, value, QString::fromUtf8(k->description), RowUser(*k)}))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

QString CAcctParam::Stamp() {
    // NaturalCur rows are left out, so a write to NaturalCur alone does not change the result. An
    // empty table gives "0".
    return QString::number(
        m_conn->QueryLong("SELECT COALESCE(MAX(pubbrxts),0) FROM CN_AcctParam WHERE ParaName<>'NaturalCur'"));
}

bool CAcctParam::Load() {
    if (!CheckStructure())
        return false;
    // Every known key is read and passed to SetField. A read that fell back to its default still
    // counts as success.
    for (const KeyStruct& k : Keys()) {
        const QString name = QString::fromUtf8(k.name);
        SetField(name, Value(name));
    }
    return true;
}

bool CAcctParam::Save() {
    if (!CheckStructure())
        return false;
    // The fields are taken before the transaction starts. The first failed write returns false
    // with SetValue's error, and the transaction is not committed.
    const QList<QPair<QString, QString>> fields = Fields();
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive()) {
        m_error = m_conn->ErrorText();
        return false;
    }
    for (const auto& [name, value] : fields) {
        if (!SetValue(name, value))
            return false;
    }
    if (tx.Commit())
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

QList<QPair<QString, QString>> CAcctParam::Fields() const {
    // Numeric fields become decimal text (a flag of 1 becomes "1"). WhoCashSign, NoteBegin and
    // NoteEnd are written as the text they hold.
    auto n = [](int v) { return QString::number(v); };
    return {
        {"BankBillConverse", n(bankBillConverse)},
        {"AcctSynClose", n(acctSynClose)},
        {"AcctCloseAudit", n(acctCloseAudit)},
        {"MustVerifyGL", n(mustVerifyGL)},
        {"AcctSortRule", n(acctSortRule)},
        {"VouchNumType", n(vouchNumType)},
        {"CashNumType", n(cashNumType)},
        {"NaturalCur", n(naturalCur)},
        {"NeedUnitType", n(needUnitType)},
        {"NeedWriteOff", n(needWriteOff)},
        {"SettleID4", n(settleID4)},
        {"AutoRegVouch", n(autoRegVouch)},
        {"InitSetup", n(initSetup)},
        {"FinanceSettType", n(financeSettType)},
        {"WhoCashSign", whoCashSign},
        {"IsUseCashWord", n(isUseCashWord)},
        {"CashNumAtuo", n(cashNumAtuo)},
        {"NeedVoucher", n(needVoucher)},
        {"NeedTleType", n(needTleType)},
        {"NeedTleID", n(needTleID)},
        {"NeedSummary", n(needSummary)},
        {"NeedDept", n(needDept)},
        {"NeedPerson", n(needPerson)},
        {"NeedOpUnit", n(needOpUnit)},
        {"NeedProject", n(needProject)},
        {"NoteAcctFilter", n(noteAcctFilter)},
        {"RegAcctBookIsShow", n(regAcctBookIsShow)},
        {"NoteBegin", noteBegin},
        {"NoteEnd", noteEnd},
    };
}

void CAcctParam::SetField(const QString& name, const QString& value) {
    // QString::toInt gives 0 for text that is not a number. Any non-zero value is stored in a flag
    // as 1, so "2" becomes 1.
    const int v = value.toInt();
    const auto b = static_cast<unsigned char>(v != 0);
    struct Flag {
        const char* name;
        unsigned char CAcctParam::*field;
    };
    // Each flag name is paired with a pointer to the member that holds it, so one loop can assign
    // every flag.
    static const Flag flags[] = {
        {"BankBillConverse", &CAcctParam::bankBillConverse},
        {"AcctSynClose", &CAcctParam::acctSynClose},
        {"AcctCloseAudit", &CAcctParam::acctCloseAudit},
        {"MustVerifyGL", &CAcctParam::mustVerifyGL},
        {"NeedUnitType", &CAcctParam::needUnitType},
        {"NeedWriteOff", &CAcctParam::needWriteOff},
        {"SettleID4", &CAcctParam::settleID4},
        {"AutoRegVouch", &CAcctParam::autoRegVouch},
        {"InitSetup", &CAcctParam::initSetup},
        {"IsUseCashWord", &CAcctParam::isUseCashWord},
        {"CashNumAtuo", &CAcctParam::cashNumAtuo},
        {"NeedVoucher", &CAcctParam::needVoucher},
        {"NeedTleType", &CAcctParam::needTleType},
        {"NeedTleID", &CAcctParam::needTleID},
        {"NeedSummary", &CAcctParam::needSummary},
        {"NeedDept", &CAcctParam::needDept},
        {"NeedPerson", &CAcctParam::needPerson},
        {"NeedOpUnit", &CAcctParam::needOpUnit},
        {"NeedProject", &CAcctParam::needProject},
        {"NoteAcctFilter", &CAcctParam::noteAcctFilter},
        {"RegAcctBookIsShow", &CAcctParam::regAcctBookIsShow},
    };
    for (const Flag& f : flags) {
        if (name == QLatin1String(f.name)) {
            this->*f.field = b;
            return;
        }
    }
    // These integer settings keep their full value, and the text settings keep the text unchanged.
    // A name in none of the lists is ignored.
    if (name == "AcctSortRule")
        acctSortRule = v;
    else if (name == "VouchNumType")
        vouchNumType = v;
    else if (name == "CashNumType")
        cashNumType = v;
    else if (name == "NaturalCur")
        naturalCur = v;
    else if (name == "FinanceSettType")
        financeSettType = v;
    else if (name == "WhoCashSign")
        whoCashSign = value;
    else if (name == "NoteBegin")
        noteBegin = value;
    else if (name == "NoteEnd")
        noteEnd = value;
}

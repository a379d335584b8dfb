#include "journal/AcctBookFlow.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctBookInfo.h"
#include "platform/Prompt.h"
#include "register/RegisterSeams.h"

CAcctBookFlow::CAcctBookFlow(const JournalContext& context) : m_ctx(context) {}

bool CAcctBookFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

bool CAcctBookFlow::CancelLinked(int id, const QList<int>& manageIds, const QList<int>& printIds) {
    CDbTransaction tx(m_ctx.Conn());
    bool ok = tx.IsActive() && CAcctBookInfo(&m_ctx.Conn()).SetDeleted(id, true);
    for (int manageId : manageIds)
        ok = ok && m_ctx.Conn().Execute("UPDATE CN_NoteManageList SET IsCancel=1 WHERE ID=?", {manageId});
    const auto& cancelPrint = CRegisterSeams::CancelPrintRecord();
    for (int printId : printIds)
        ok = ok && cancelPrint && cancelPrint(printId, true);
    return ok && tx.Commit();
}

int CAcctBookFlow::Delete(const QList<int>& ids) {
    CAcctBookInfo book(&m_ctx.Conn());
    for (int id : ids) {
        AcctBookStruct e;
        if (!book.Load(id, e))
            return Refuse(book.ErrorText()), 0;
        if (!m_ctx.Can(QStringLiteral("ACCTBOOKDEL"), QString::number(e.acctId)))
            return Refuse(QStringLiteral("您没有删除的权限。")), 0;
    }
    if (ids.size() == 1) {
        if (!book.MayChange(ids.first()))
            return Refuse(QStringLiteral("不能删除已过账、对账或冲账的账目。")), 0;
        if (Prompt().Question(QStringLiteral("确定删除？"), PromptButtons::YesNo) != PromptAnswer::Yes)
            return 0;
    }
    const bool hasLinks = m_ctx.Conn().TableExists(QStringLiteral("CN_NoteLinkage"));
    int done = 0;
    for (int id : ids) {
        if (!book.MayChange(id))
            continue;
        auto linked = [&](const char* column) {
            if (!hasLinks)
                return QList<int>();
            return ReadRows(&m_ctx.Conn(),
                            QStringLiteral("SELECT %1 FROM CN_NoteLinkage WHERE AcctBookID=? AND %1>0")
                                .arg(QLatin1String(column)),
                            {id}, [](const CAdoRecordSet& rs) { return rs.Value(0).toInt(); });
        };
        const QList<int> manageIds = linked("ManageID"), printIds = linked("PrintInfoID");
        bool ok = false;
        if (manageIds.isEmpty() && printIds.isEmpty()) {
            ok = book.Remove(id);
        } else {
            Prompt().Message(!manageIds.isEmpty() && !printIds.isEmpty()
                                 ? QStringLiteral("删除日记账将自动作废关联的票据管理记录与票据打印记录。")
                             : manageIds.isEmpty()
                                 ? QStringLiteral("删除日记账将自动作废关联的票据打印记录。")
                                 : QStringLiteral("删除日记账将自动作废关联的票据管理记录。"));
            ok = CancelLinked(id, manageIds, printIds);
        }
        if (!ok)
            return Refuse(m_ctx.Conn().ErrorText()), done;
        ++done;
    }
    if (ids.size() > 1)
        Prompt().Message(
            QStringLiteral("共删除账目%1条，由于已过账、对账、冲账的账目不能被删除，有%2条未能删除。")
                .arg(done)
                .arg(ids.size() - done));
    return done;
}

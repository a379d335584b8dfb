/*
 * Clears the closed year's printed approvals on the successor connection as a single batch.
 */
#include "print/PrintJobYearEnd.h"

#include "account/YearClose.h"
#include "db/AdoConnection.h"
#include "print/PrintJobInfo.h"

bool PrintJobYearEndStep(const YearCloseContextStruct& context, QString& error) {
    CAdoConnection& db = *context.successor;
    // The same subquery drives the link clearing and the row deletion, so both run before the
    // headers it looks up are deleted.
    const char* printed = "SELECT ID FROM CN_PrintJobInfo WHERE SourceType = ?";
    const QVariantList type{int(CPrintJobInfo::ApprovedPrinted)};
    if (db.ExecuteBatch(QList<SqlStatement>{
            {QStringLiteral("UPDATE CN_NoteLinkage SET PrintJobInfoID = 0 WHERE PrintJobInfoID IN (%1)")
                 .arg(QLatin1String(printed)),
             type},
            {QStringLiteral("DELETE FROM CN_PrintJobList WHERE InfoID IN (%1)").arg(QLatin1String(printed)),
             type},
            {"DELETE FROM CN_PrintJobInfo WHERE SourceType = ?", type}}))
        return true;
    // The connection's error text is handed back to the closing.
    error = db.ErrorText();
    return false;
}

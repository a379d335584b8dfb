/*
 * Prepares and prints a template without recording anything. Current collects the station, user
 * and account-set names. FillSystemValues puts those names into the parts that are marked with a
 * system value. Print takes the note's single-sheet printer parameters for the given host, or the
 * PDF path, and prints through the form control.
 */
#include "note/NoteTestPrint.h"

#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "billform/BillPrinter.h"
#include "billform/BillPropertyTable.h"
#include "billform/Formex.h"
#include "note/PrintParamInfo.h"
#include "platform/HostName.h"

CNoteTestPrint::EnvStruct CNoteTestPrint::EnvStruct::Current(CAdoConnection& connection) {
    EnvStruct env;
    env.hostName = PavlinHostName();
    env.userName = CUserInfo(&connection).UserName(CurrentUserID());
    AccountStruct account;
    // The account name stays empty when there is no current account set or when GetAccount returns
    // non-zero.
    if (CurrentAccountID() > 0 && CAccountInfo().GetAccount(CurrentAccountID(), account) == 0)
        env.accountName = account.acctName;
    return env;
}

void CNoteTestPrint::FillSystemValues(CFormex& formex, const EnvStruct& env) {
    for (int id : formex.PartIds()) {
        switch (formex.GetPartSystemValue(id)) {
        case CBillPropertyTable::kSysAccountName:
            formex.SetPartText(id, env.accountName);
            break;
        case CBillPropertyTable::kSysUserName:
            formex.SetPartText(id, env.userName);
            break;
        case CBillPropertyTable::kSysHostName:
        // Code 4 is printed as the station name too.
        case 4: // older templates' code for the station
            formex.SetPartText(id, env.hostName);
            break;
        default:
            break;
        }
    }
}

int CNoteTestPrint::Print(CAdoConnection& connection, CFormex& formex, const QString& noteId,
                          const QString& hostName, const QString& target, QString* error) {
    // Defaults come from ResetRecord. For a PDF target only the printer name is replaced, so
    // orientation, offsets and paper keep those defaults.
    PrinterParamStruct params = CPrintParamInfo::ResetRecord();
    if (!CBillPrinter::IsPdfTarget(target))
        CPrintParamInfo(&connection)
            .FindNoteSetupParam(noteId, hostName, PrinterParamStruct::SingleSheet, params, target);
    else
        params.printerName = target;
    const int result = formex.PrintBill(params.printerName, params.printOrient, params.printX, params.printY,
                                        params.paperMode, params.paperAlign, params.paperSize);
    // The error is set only for results other than 1. When the control gives no text, the fallback
    // message carries the numeric result.
    if (result != 1 && error)
        *error = formex.LastError().isEmpty() ? QStringLiteral("打印失败（%1）。").arg(result)
                                              : formex.LastError();
    return result;
}

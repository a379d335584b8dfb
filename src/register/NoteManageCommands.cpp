/*
 * Maps each register-list command to its menu text and decides whether it applies to the selected
 * entry. Enabled wraps every entry rule in a helper that fails when nothing is selected, so
 * entry-specific commands switch off without a selection.
 */
#include "register/NoteManageCommands.h"

QList<CNoteManageCommands::Command> CNoteManageCommands::All() {
    // The menu order here differs from the numeric order of the command IDs.
    return {Add,       Use,     PreIssue,   WriteOff,    Verify,     Unverify, Cancel,
            Restore,   Book,    Print,      Delete,      States,     Filter,   Columns,
            ListPrint, Preview, ExportText, ExportExcel, ExportHtml, Refresh,  Close};
}

QString CNoteManageCommands::Text(Command c) {
    switch (c) {
    case Add:
        return "添加票据";
    case Use:
        return "领用票据";
    case PreIssue:
        return "预开支票";
    case WriteOff:
        return "报销票据";
    case Verify:
        return "核销票据";
    case Unverify:
        return "反核销";
    case Cancel:
        return "作废票据";
    case Restore:
        return "取消作废";
    case Book:
        return "记账";
    case Print:
        return "票据打印";
    case Delete:
        return "删除票据";
    case States:
        return "属性设置";
    case Filter:
        return "过滤";
    case Columns:
        return "列属性";
    case ListPrint:
        return "列表打印";
    case Preview:
        return "预览";
    case ExportText:
        return "导出到文本";
    case ExportExcel:
        return "导出到EXCEL";
    case ExportHtml:
        return "导出到HTML";
    case Refresh:
        return "刷新";
    case Close:
        return "关闭";
    }
    // Reached only for a value outside the enum, which gets an empty text.
    return QString();
}

bool CNoteManageCommands::Enabled(Command c, const ManageNoteInfoStruct* e) {
    // entry runs the rule only on a non-null entry, so with no selection every case below returns
    // false.
    const auto entry = [&](auto rule) { return e != nullptr && rule(*e); };
    switch (c) {
    case Use:
    case PreIssue:
        return entry([](const auto& x) { return !x.isCancel && x.stateId == kStateBlank; });
    case WriteOff:
        return entry([](const auto& x) {
            return !x.isCancel && (x.stateId == kStateUsed || x.stateId == kStatePreIssued);
        });
    case Verify:
        // Verify and Unverify ignore isCancel, so a cancelled entry can still be verified or
        // unverified.
        return entry([](const auto& x) { return x.stateId != kStateVerified; });
    case Unverify:
        return entry([](const auto& x) { return x.stateId == kStateVerified; });
    case Cancel:
        return entry([](const auto& x) { return !x.isCancel; });
    case Restore:
        return entry([](const auto& x) { return x.isCancel; });
    case Book:
        return entry([](const auto& x) {
            return !x.isCancel && (x.stateId == kStateIssued || x.stateId == kStateWrittenOff);
        });
    case Print:
        return entry([](const auto& x) { return !x.isCancel && x.stateId != kStateBlank; });
    // Add, Delete, Filter, the export and list commands and the rest fall here and stay enabled
    // even with no selection.
    default:
        return true;
    }
}

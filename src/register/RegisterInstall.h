#pragma once

#include <QString>

class CAdoConnection;
struct YearCloseContextStruct;

// Registers the note register's schema upgrade of account sets and its hooks into the note library; called
// once at start-up by the programs (and by the tests that need them).
void InstallRegisterSubsystem();
// The upgrade step: adds Remark to a CN_NoteManageList made before it existed. False with MESSAGE
// ("升级数据库失败：…") when the statement fails.
bool UpgradeNoteManageList(CAdoConnection& account, QString& message);
// The year-end carry-forward step: on the successor, verified entries are deleted when the user agrees
// ("结转时删除已核销票据"), and link rows whose every target is gone are removed.
bool RegisterYearEndStep(const YearCloseContextStruct& context, QString& error);

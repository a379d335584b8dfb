#pragma once

#include <QString>

class CAdoConnection;

// Registers the print-record subsystem with start-up (schema upgrade) and the year-end closing; called once
// by the programs.
void InstallPrintSubsystem();
// The upgrade step: an account set whose CN_NotePrintInfo was made before the print-record schema existed
// gets the columns and indexes the schema gives it. False with MESSAGE ("升级数据库失败：…") on failure.
bool UpgradePrintRecordTables(CAdoConnection& account, QString& message);

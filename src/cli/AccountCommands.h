#pragma once

#include <QStringList>

// "backup run-due [--now "YYYY-MM-DD HH:MM:SS"]": backs up every account set whose plan is due and records
// each backup in the history (for cron or a systemd timer). Prints one backup file per line.
int RunBackupCommand(const QStringList& args);

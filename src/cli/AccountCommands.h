#pragma once

#include <QStringList>

class QTextStream;

// "backup run-due [--now "YYYY-MM-DD HH:MM:SS"]": backs up every account set whose plan is due and records
// each backup in the history (for cron or a systemd timer). Prints one backup file per line.
int RunBackupCommand(const QStringList& args);
// "account list|create|backup|export|import|restore|delete|close-year|reset-close ...".
int RunAccountCommand(const QStringList& args);
// "user add --account ID --name N --password-stdin", "user list --account ID".
int RunUserCommand(const QStringList& args);

// The same, printing to OUT and reading a password from IN (for tests).
int RunBackupCommandWith(const QStringList& args, QTextStream& out);
int RunAccountCommandWith(const QStringList& args, QTextStream& out);
int RunUserCommandWith(const QStringList& args, QTextStream& in, QTextStream& out);

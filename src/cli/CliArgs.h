#pragma once

#include <QStringList>

// Option parsing shared by the commands of the command-line tool.
namespace CliArgs {
// Removes "NAME VALUE" from ARGS; false when NAME is absent or has no value.
inline bool TakeOption(QStringList& args, const QString& name, QString& value) {
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return false;
    value = args[i + 1];
    args.remove(i, 2);
    return true;
}

// Removes every occurrence of NAME; true when there was one.
inline bool TakeFlag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}
} // namespace CliArgs

#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Standard input taken line by line by whoever needs it (a password first, then KEY=VALUE lines), read once:
// a stream made per read would swallow the lines after the first into its buffer.
namespace CliStdin {
inline QStringList& Lines() {
    static bool read = false;
    static QStringList lines;
    if (!read) {
        read = true;
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly))
            for (QString line : QString::fromUtf8(in.readAll()).split('\n')) {
                if (line.endsWith('\r'))
                    line.chop(1);
                lines << line;
            }
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    return lines;
}

// The next line, empty at the end.
inline QString NextLine() {
    QStringList& lines = Lines();
    return lines.isEmpty() ? QString() : lines.takeFirst();
}
} // namespace CliStdin

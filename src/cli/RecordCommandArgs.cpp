/*
 * Turns the query options of the records commands into a PrintQueryFilterStruct. TakeFilter
 * removes the time scope, user, host, voided, condition and sort options from ARGS, using TakeAll
 * for the options that may repeat and ParseCondition for each --where text. Options are removed as
 * they are read, so whatever stays in ARGS afterwards is input the caller did not expect and can
 * report. Each function stops at the first bad value and leaves its message in ERROR.
 */
#include "cli/RecordCommandArgs.h"

#include "cli/CliArgs.h"

namespace RecordCommandArgs {

// Calls TakeOption until it finds no more, so every occurrence is removed from ARGS and the values
// keep their command-line order; an absent option gives an empty list.
QStringList TakeAll(QStringList& args, const QString& name) {
    QStringList values;
    QString value;
    while (CliArgs::TakeOption(args, name, value))
        values << value;
    return values;
}

bool ParseCondition(const QString& text, PrintConditionStruct& out, QString& error) {
    static const QList<QPair<QString, PrintConditionOp>> ops = {
        {"=", PrintConditionOp::Equal},    {"!=", PrintConditionOp::NotEqual},
        {"~", PrintConditionOp::Contains}, {"!~", PrintConditionOp::NotContains},
        {">=", PrintConditionOp::From},    {"<=", PrintConditionOp::To},
        {"..", PrintConditionOp::Between}};
    // The operator must stand as its own word, so "amount>=5" is one word and does not parse. The
    // search starts at word 1 so that at least one word of part name comes first, and the first
    // word equal to an operator wins, so "客户 名 ~ a b" gives part "客户 名", Contains and value "a b".
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    for (int i = 1; i < words.size(); ++i) {
        for (const auto& op : ops) {
            if (words[i] != op.first)
                continue;
            // Words are joined again with single spaces, so runs of spaces inside the part name or
            // value collapse to one.
            QString part = words.mid(0, i).join(' ');
            const QString value = words.mid(i + 1).join(' ');
            // Reset so that no field from an earlier use of OUT is left behind.
            out = PrintConditionStruct();
            out.op = op.second;
            // Only the first slash splits, and only when text comes before it: "明细/数量" gives
            // sub-table "明细" and part "数量", while "/数量" stays the whole part name.
            const int slash = part.indexOf('/');
            if (slash > 0) {
                out.subTableName = part.left(slash);
                part = part.mid(slash + 1);
            }
            out.partName = part;
            // The value of a range holds ".." with text on both sides. "1..5" gives dots 1, and 3
            // < 4, so the result is 1 and 5. "1.." fails because 3 >= 3, and "..5" fails because
            // dots is 0.
            if (op.second == PrintConditionOp::Between) {
                const int dots = value.indexOf("..");
                if (dots <= 0 || dots + 2 >= value.size()) {
                    error = "--where: a range is written V1..V2: " + text;
                    return false;
                }
                out.value1 = value.left(dots);
                out.value2 = value.mid(dots + 2);
            } else {
                // A condition that ends at its operator, such as "name =", gives an empty value1.
                out.value1 = value;
            }
            return true;
        }
    }
    error = "--where: expected 'PART OP VALUE' with OP one of = != ~ !~ >= <= ..: " + text;
    return false;
}

bool TakeFilter(QStringList& args, PrintQueryFilterStruct& f, QString& error) {
    QString year, month, day, from, to, sort;
    const bool hasYear = CliArgs::TakeOption(args, "--year", year);
    const bool hasMonth = CliArgs::TakeOption(args, "--month", month);
    const bool hasDay = CliArgs::TakeOption(args, "--day", day);
    const bool hasFrom = CliArgs::TakeOption(args, "--from", from);
    const bool hasTo = CliArgs::TakeOption(args, "--to", to);
    // At most one kind of scope may be given, and --from and --to must come together. --year with
    // --month counts 2 and fails; --from alone fails on hasFrom != hasTo. With no scope option at
    // all, f.scope and f.from are left as they were.
    if (int(hasYear) + int(hasMonth) + int(hasDay) + int(hasFrom || hasTo) > 1 || hasFrom != hasTo) {
        error = "give one of --year, --month, --day or --from with --to";
        return false;
    }
    // Sets ERROR only when parsing fails and returns whether the date is valid, so each branch can
    // return false at once.
    auto date = [&](const QString& text, const char* format, QDate& out) {
        out = QDate::fromString(text, QString::fromLatin1(format));
        if (!out.isValid())
            error = "not a date: " + text;
        return out.isValid();
    };
    if (hasYear) {
        f.scope = PrintTimeScope::Year;
        // A year is widened to its first day and a month to its first day, so f.from always holds
        // a whole date.
        if (!date(year + "-01-01", "yyyy-MM-dd", f.from))
            return false;
    } else if (hasMonth) {
        f.scope = PrintTimeScope::Month;
        if (!date(month + "-01", "yyyy-MM-dd", f.from))
            return false;
    } else if (hasDay) {
        f.scope = PrintTimeScope::Day;
        if (!date(day, "yyyy-MM-dd", f.from))
            return false;
    } else if (hasFrom) {
        f.scope = PrintTimeScope::Range;
        if (!date(from, "yyyy-MM-dd", f.from) || !date(to, "yyyy-MM-dd", f.to))
            return false;
        // Equal dates are accepted, which gives a one-day range.
        if (f.to < f.from) {
            error = "--to lies before --from";
            return false;
        }
    }
    for (const QString& u : TakeAll(args, "--by-user")) {
        bool ok = false;
        const int id = u.toInt(&ok);
        // Any non-negative integer is accepted, including 0.
        if (!ok || id < 0) {
            error = "--by-user takes a user ID: " + u;
            return false;
        }
        f.userIds << id;
    }
    f.hosts = TakeAll(args, "--by-host");
    f.includeVoided = CliArgs::TakeFlag(args, "--voided");
    for (const QString& w : TakeAll(args, "--where")) {
        PrintConditionStruct c;
        if (!ParseCondition(w, c, error))
            return false;
        f.conditions << c;
    }
    // Without --sort, f.sortKey keeps its earlier value; --desc is read even when --sort is
    // absent.
    if (CliArgs::TakeOption(args, "--sort", sort))
        f.sortKey = sort;
    f.sortDescending = CliArgs::TakeFlag(args, "--desc");
    return true;
}

} // namespace RecordCommandArgs

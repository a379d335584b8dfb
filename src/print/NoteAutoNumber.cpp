/*
 * Finds the next automatic number for each auto-numbered part of a template. Refresh reads the
 * part's last value from the note's latest print record and latest print job. Larger picks the
 * greater of the two, comparing numerically when both are all digits. Next increments its trailing
 * digits.
 */
#include "print/NoteAutoNumber.h"

#include "billform/Formex.h"
#include "print/BaseOrderQuery.h"

namespace {
bool allDigits(const QString& s) {
    // An empty string is not all digits, so Larger compares it as text.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Compares two digit strings as numbers, whatever their length.
int compareDigits(const QString& a, const QString& b) {
    auto strip = [](const QString& s) {
        int i = 0;
        // Leading zeros go but one digit stays: "000" becomes "0", and "0099" becomes "99".
        while (i < s.size() - 1 && s[i] == '0')
            ++i;
        return s.mid(i);
    };
    const QString x = strip(a), y = strip(b);
    // After stripping, the longer string is the larger number ("100" beats "99"); equal lengths
    // compare as text, which orders digits numerically.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return QString::compare(x, y);
}
} // namespace

QString CNoteAutoNumber::Larger(const QString& recordValue, bool hasRecord, const QString& jobValue,
                                bool hasJob) {
    if (!hasJob)
        return hasRecord ? recordValue : QString();
    if (!hasRecord)
        return jobValue;
    // Text comparison applies when either value has a non-digit, so "A9" beats "A10"; a tie keeps
    // the record value.
    const int cmp = allDigits(recordValue) && allDigits(jobValue) ? compareDigits(recordValue, jobValue)
                                                                  : QString::compare(recordValue, jobValue);
    return cmp >= 0 ? recordValue : jobValue;
}

QString CNoteAutoNumber::Next(const QString& value) {
    int start = value.size();
    // start stops at the first digit of the trailing run.
    while (start > 0 && value[start - 1] >= '0' && value[start - 1] <= '9')
        --start;
    if (start == value.size())
        return value;
    QString digits = value.mid(start);
    int i = digits.size() - 1;
    // Works from the last digit, turning each 9 into 0 until a lower digit takes the carry: 0199
    // becomes 0200.
    for (; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
            continue;
        }
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
    }
    if (i < 0)
        digits.prepend('1'); // every digit carried: the run grows by one, as "%.*d" would print it
    return value.left(start) + digits;
}

void CNoteAutoNumber::Refresh(CFormex& formex, const QString& noteId, CAdoConnection& connection) {
    QList<int> parts;
    for (int id : formex.PartIds())
        if (formex.GetPartAutoNumber(id))
            parts << id;
    if (parts.isEmpty())
        return;
    CBaseOrderQuery records(PrintStoreKind::Records, &connection);
    CBaseOrderQuery jobs(PrintStoreKind::Jobs, &connection);
    const int lastRecord = records.LastRecord(noteId);
    const int lastJob = jobs.LastRecord(noteId);
    for (int id : parts) {
        const QString name = formex.GetPartName(id);
        bool hasRecord = false, hasJob = false;
        const QString r = lastRecord > 0 ? records.LastValue(lastRecord, name, &hasRecord) : QString();
        const QString j = lastJob > 0 ? jobs.LastValue(lastJob, name, &hasJob) : QString();
        // An empty stored value counts as no history.
        hasRecord = hasRecord && !r.isEmpty();
        hasJob = hasJob && !j.isEmpty();
        if (hasRecord || hasJob)
            formex.SetPartText(id, Next(Larger(r, hasRecord, j, hasJob)));
    }
}

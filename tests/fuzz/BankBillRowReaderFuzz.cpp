#include "platform/TableReader.h"
#include "reconcile/BankBillRowReader.h"

#include <cstdint>
#include <cstdlib>

// Any bytes as a statement file (text), read with any unit, date form and debit mark the first bytes pick:
// every row is empty, bad with its question, or good with a date in range and exactly one side.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    BankBillImportStruct job;
    job.unit = data[0] % 4;
    job.dateKind = (data[0] / 4) % 4;
    job.debitMark = (data[1] & 1) ? QString() : QStringLiteral("收");
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 2, int(size - 2));
    QString error;
    if (!CTableReader::ReadText(bytes, job.rows, &error))
        abort();
    const QDate start(2026, 1, 1), end(2026, 12, 31);
    const CBankBillRowReader reader(job, 2026, start, [&](const QDate& d) {
        return d >= start && d <= end ? d.month() : 0;
    });
    for (int r = 1; r < job.rows.size(); ++r) {
        BankBillDraftStruct d;
        QString problem;
        switch (reader.Read(r, d, problem)) {
        case CBankBillRowReader::Empty:
            for (const QString& cell : job.rows[r])
                if (!cell.trimmed().isEmpty())
                    abort();
            break;
        case CBankBillRowReader::Bad:
            if (!problem.endsWith(QStringLiteral("按【取消】中止导入")))
                abort();
            break;
        case CBankBillRowReader::Good:
            if (!problem.isEmpty() || d.row != r || !d.date.isValid() || d.date < start || d.date > end ||
                (d.debit != 0) == (d.credit != 0))
                abort();
            break;
        }
    }
    return 0;
}

// Building the list view's model over 100,000 rows and re-sorting it, against a plain QStandardItemModel
// filled with the same rows. Prints the ratio (goal: within 1.5x).
#include "widgets/ListModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {
// Rows in every timed model and in the generated data set.
constexpr int RowCount = 100000;

// One generated row, with fields in the same order as the columns returned by columns().
struct Record {
    QString unit;
    QString summary;
    QDate date;
    double debit;
    double credit;
    int number;
    QString cashier;
};

// Built once, on the first call, with a fixed seed of 42, so every process sees the same rows. The
// benchmarks call this before their loops so that generating the rows is not timed.
const std::vector<Record>& records() {
    static const std::vector<Record> rows = [] {
        std::mt19937 random(42);
        const QStringList units = {"北京分公司", "上海办事处", "广州门店",
                                   "成都仓库",   "安徽供应商", "重庆客户"};
        const QStringList names = {"张三", "李四", "王五", "赵六"};
        std::vector<Record> out;
        out.reserve(RowCount);
        // The braced list draws from the generator left to right: unit plus a number 0–499, a date
        // within 365 days of 2026-01-01, debit from 0 to 99999.99 (1234567 → 12345.67), credit
        // from 0 to 9.99, a number, then a cashier.
        for (int i = 0; i < RowCount; ++i)
            out.push_back({units[random() % units.size()] + QString::number(random() % 500),
                           QString("支付货款第%1笔").arg(i), QDate(2026, 1, 1).addDays(int(random() % 365)),
                           double(random() % 10000000) / 100, double(random() % 1000) / 100,
                           int(random() % 100000), names[random() % names.size()]});
        return out;
    }();
    return rows;
}

// Seven columns, in the same order as the values each row supplies. Debit and Credit are marked
// for summing.
ListColumns columns() {
    return {{.key = "Unit", .caption = "往来单位"},
            {.key = "Summary", .caption = "摘要", .order = 1},
            {.key = "Date", .caption = "日期", .dataType = ListDate, .order = 2},
            {.key = "Debit", .caption = "借方", .dataType = ListAmount, .order = 3, .sum = true},
            {.key = "Credit", .caption = "贷方", .dataType = ListAmount, .order = 4, .sum = true},
            {.key = "Number", .caption = "凭证号", .dataType = ListCode, .order = 5},
            {.key = "Cashier", .caption = "出纳", .order = 6}};
}

// Fills the model with one value list per record, moves the rows in and sorts them descending by
// SHOWNCOLUMN. Reading cell (0,0) keeps the work from being optimized away.
void buildAndSort(int shownColumn) {
    CListModel model;
    model.SetColumns(columns());
    std::vector<QVariantList> rows;
    rows.reserve(RowCount);
    for (const Record& r : records())
        rows.push_back({r.unit, r.summary, r.date, r.debit, r.credit, r.number, r.cashier});
    model.SetRows(std::move(rows));
    // Column 3 is Debit, giving the amount sort; column 0 is Unit, giving the text sort.
    model.sort(shownColumn, Qt::DescendingOrder);
    benchmark::DoNotOptimize(model.index(0, 0).data());
}

// The baseline stores every value as preformatted text in items that the model takes over.
void standardFill() {
    QStandardItemModel model(0, 7);
    for (const Record& r : records()) {
        QList<QStandardItem*> items;
        items << new QStandardItem(r.unit) << new QStandardItem(r.summary)
              << new QStandardItem(r.date.toString("yyyy-MM-dd"))
              << new QStandardItem(QString::number(r.debit, 'f', 2))
              << new QStandardItem(QString::number(r.credit, 'f', 2))
              << new QStandardItem(QString::number(r.number)) << new QStandardItem(r.cashier);
        model.appendRow(items);
    }
    benchmark::DoNotOptimize(model.index(0, 0).data());
}

void BM_StandardItemModelFill(benchmark::State& state) {
    records();
    for (auto _ : state)
        standardFill();
}
void BM_ListModelBuildAndSortAmount(benchmark::State& state) {
    records();
    for (auto _ : state)
        buildAndSort(3);
}
void BM_ListModelBuildAndSortText(benchmark::State& state) {
    records();
    for (auto _ : state)
        buildAndSort(0);
}
BENCHMARK(BM_StandardItemModelFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ListModelBuildAndSortAmount)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ListModelBuildAndSortText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One run of each, timed side by side, for the ratio.
double best(void (*f)(int), int arg) {
    // Keeps the fastest of five runs in milliseconds, starting from a value larger than any real
    // time.
    double bestMs = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        f(arg);
        bestMs = std::min(bestMs, double(t.nsecsElapsed()) / 1e6);
    }
    return bestMs;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    records();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A lambda without captures converts to the void(*)(int) that best takes, adapting
    // standardFill to that signature.
    const double plain = best([](int) { standardFill(); }, 0);
    const double amount = best(buildAndSort, 3);
    const double text = best(buildAndSort, 0);
    // Both list model times are given as multiples of the QStandardItemModel fill.
    std::printf(
        "100k rows, best of 5: QStandardItemModel fill %.1f ms; list model build + sort by amount %.1f ms "
        "(%.2fx), by unit name %.1f ms (%.2fx)\n",
        plain, amount, amount / plain, text, text / plain);
    return 0;
}

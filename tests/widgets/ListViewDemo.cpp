// Renders the list view (a bank journal with its "合计" row) and the wait window into PNG files for
// scripts/screenshot; not a test.
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/QtWaitWindow.h"
#include "widgets/ui/ThemeIcon.h"

#include <QApplication>
#include <QDate>
#include <QProgressDialog>
#include <QTableView>
#include <cstdio>

// Renders 40 generated journal rows and a wait window into two PNGs. The exit status is the number
// of images that failed to save.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallIconTheme();
    // Output goes to the directory in the first argument, or to the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    CListView view;
    view.SetTitle("银行日记账");
    view.SetPreparer("出纳");
    // Debit and Credit are summed, which gives the list its "合计" row.
    view.SetColumns({{.key = "Date", .caption = "日期", .dataType = ListDate, .width = 96},
                     {.key = "No", .caption = "凭证号", .width = 70, .order = 1},
                     {.key = "Mode", .caption = "结算方式", .width = 80, .order = 2},
                     {.key = "Summary", .caption = "摘要", .width = 220, .order = 3},
                     {.key = "Unit", .caption = "往来单位", .width = 160, .order = 4},
                     {.key = "Debit",
                      .caption = "借方金额",
                      .dataType = ListAmount,
                      .width = 110,
                      .order = 5,
                      .sum = true},
                     {.key = "Credit",
                      .caption = "贷方金额",
                      .dataType = ListAmount,
                      .width = 110,
                      .order = 6,
                      .sum = true}});
    const QStringList units = {"北京华信科技有限公司", "上海东方物流", "广州南粤贸易", "成都天府建材"};
    const QStringList summaries = {"支付货款", "收到销售回款", "支付运费", "提取备用金", "收到投资款"};
    std::vector<QVariantList> rows;
    for (int i = 0; i < 40; ++i) {
        // Every third row, starting at i = 1 (1, 4, 7, …), is a debit. The others are credits, and
        // the unused side stays an empty QVariant.
        const bool debit = i % 3 == 1;
        // i = 1: 1000 + 7919 % 50000 + 0.25 = 8919.25. i = 2: 1000 + 15838 + 0.5 = 16838.5.
        const double money = 1000 + (i * 7919 % 50000) + (i % 4) * 0.25;
        // Voucher numbers are padded to four digits (i = 0 → "记-0001"). Dates start at 2026-03-01
        // and step a day per row. Summaries and units cycle by index.
        rows.push_back({QDate(2026, 3, 1).addDays(i), QString("记-%1").arg(i + 1, 4, 10, QChar('0')),
                        i % 2 ? "转账支票" : "电汇", summaries[i % summaries.size()], units[i % units.size()],
                        debit ? QVariant(money) : QVariant(), debit ? QVariant() : QVariant(money)});
    }
    view.Model()->SetRows(std::move(rows));
    // Sorts by the Date column.
    view.Model()->sort(0, Qt::AscendingOrder);
    view.resize(1000, 560);
    view.show();
    // Lets the shown window be laid out and painted before a row is selected and grabbed.
    QApplication::processEvents();
    // A selected row makes the screenshot show the selection colour.
    view.Table()->selectRow(2);
    QApplication::processEvents();
    int failed = 0;
    if (!view.grab().save(out + "/list-view.png"))
        ++failed;

    CQtWaitWindow wait;
    // Maximum 100 with cancel allowed, so the image includes the cancel button.
    wait.Begin("正在导出银行日记账……", 100, true);
    wait.Progress(62, "正在导出银行日记账：第 620 行，共 1000 行");
    QApplication::processEvents();
    // The dialog is grabbed itself, not the invisible owner.
    if (!wait.Dialog()->grab().save(out + "/wait-window.png"))
        ++failed;
    wait.End();
    std::printf("wrote %s/list-view.png %s/wait-window.png\n", qPrintable(out), qPrintable(out));
    return failed;
}

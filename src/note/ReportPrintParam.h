#pragma once

#include <QString>
#include <QStringList>

class CAdoConnection;

// Print options of one report for one account and user (CN_ReportPrintParam): named text values.
class CReportPrintParam {
public:
    // Option names the report printing uses.
    static inline const QString kPrinter = QStringLiteral("Printer");
    static inline const QString kPaper = QStringLiteral("PapierMache");
    static inline const QString kDirection = QStringLiteral("PrintDirect");
    static inline const QString kTopSide = QStringLiteral("TopSide");
    static inline const QString kBottomSide = QStringLiteral("BottomSide");
    static inline const QString kLeftSide = QStringLiteral("LeftSide");
    static inline const QString kRightSide = QStringLiteral("RightSide");
    static inline const QString kHeader = QStringLiteral("Header");
    static inline const QString kFooter = QStringLiteral("Footer");
    // The value that stands for the default font.
    static inline const QString kDefaultFont = QStringLiteral("@默认");
    // The text regions of a printed report, in order.
    static QStringList Regions();
    static QString FontNameKey(const QString& region) { return region + QStringLiteral("字体名称"); }
    static QString FontSizeKey(const QString& region) { return region + QStringLiteral("字体大小"); }
    static QString RowHeightKey(const QString& region) { return region + QStringLiteral("行高"); }
    static QString TextKey(const QString& region) { return region + QStringLiteral("文字"); }

    CReportPrintParam(long reportType, int acctId, int userId, CAdoConnection* connection = nullptr);

    QString GetParam(const QString& name, const QString& defaultValue = QString());
    int GetParamInt(const QString& name, int defaultValue = 0);
    bool SetParam(const QString& name, const QString& value);
    bool SetParam(const QString& name, int value) { return SetParam(name, QString::number(value)); }

private:
    CAdoConnection& Db() const;
    long m_reportType;
    int m_acctId;
    int m_userId;
    CAdoConnection* m_connection;
};

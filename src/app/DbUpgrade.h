#pragma once

#include <QList>
#include <QString>
#include <functional>

class CAdoConnection;

// Raises a database to the program's schema version. Each step adds what a release added (tables, rights
// rows); a database at or above the program's version is left alone.
class CDbUpgrade {
public:
    // A step: returns false and sets the message (beginning "升级数据库失败：") when it fails.
    using Step = std::function<bool(CAdoConnection&, QString& message)>;
    struct StepStruct {
        int toVersion; // the version number the step brings the database to
        Step run;
    };
    static QList<StepStruct>& SystemSteps();
    static QList<StepStruct>& AccountSteps();

    // True when the database is current afterwards; MESSAGE holds the failing step's text otherwise.
    static bool UpgradeSystem(CAdoConnection& system, QString& message);
    static bool UpgradeAccount(CAdoConnection& account, QString& message);

private:
    static bool Run(const QString& current, const QList<StepStruct>& steps, CAdoConnection& connection,
                    const std::function<int(const QString&)>& setVersion, QString& message);
};

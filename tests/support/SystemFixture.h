#pragma once

#include "account/AccountInfo.h"
#include "app/AppState.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "support/TestDb.h"
#include "support/WorkstationFixture.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// A workstation after its first start: the subsystems installed, the configuration saved and the system
// database made and open through the real start-up steps, nobody logged in yet.
class SystemFixture : public WorkstationFixture {
protected:
    void SetUp() override;
    // The account subsystem; a fixture whose tests need more installs it here, before the templates are made.
    virtual void InstallSubsystems();

    // A new account set of the system database; its ID (0, and the test fails, when it could not be made).
    int CreateAccountSet(const QString& name, int year = 2010);
    // One digest per table of the database: every row, ordered by the first column.
    static QMap<QString, QByteArray> Checksums(CAdoConnection& connection);
};

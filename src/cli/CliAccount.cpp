/*
 * Opens account set ID on the connection and prepares it, reporting the connection's error text
 * when opening fails and closing the connection when preparation fails.
 */
#include "cli/CliAccount.h"

#include "account/AccountInfo.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"

bool OpenAccountForCommand(int id, CAdoConnection& connection, QString& error) {
    if (!CAccountInfo().OpenAccountDatabase(id, connection)) {
        error = connection.ErrorText();
        return false;
    }
    if (CStartup::PrepareAccount(connection, error))
        return true;
    connection.Close();
    return false;
}

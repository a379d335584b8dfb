#pragma once

#include "app/StartupUi.h"

// The administrator's login into system management: asks for the password until it matches "AdminPW" or the
// user cancels. Stands in until the account-set login dialog is present.
LoginResultStruct RunAdminLogin();

#pragma once

#include "db/DbServer.h"

// The server of the configuration read at start-up.
CDbServer ConfiguredServer();

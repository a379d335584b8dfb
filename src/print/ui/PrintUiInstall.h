#pragma once

// Registers the record query with the main frame: the note command and the navigation entry "票据查询".
void InstallPrintUi();

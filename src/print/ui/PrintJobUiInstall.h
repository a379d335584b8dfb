#pragma once

// Registers the job lists with the main frame: the note command and navigation entry "批量打印", and the
// approval lists "额度审批" (the approver's) and "待审票据" (the user's own submissions).
void InstallPrintJobUi();

#pragma once

// Registers the note library page, the printer-parameter commands and the note library's catalogue of note
// commands with the main frame. Called once from the workstation's main().
void InstallNoteUi();

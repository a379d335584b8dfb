#pragma once

// Registers "编辑票据模板" with the note library's commands.
void InstallNoteDesignerUi();

/*
 * Writes messages and questions to standard error as UTF-8; Question answers No for YesNo buttons
 * and Cancel for every other button set, YesNoCancel included.
 */
#include "cli/ConsolePrompt.h"

#include <cstdio>

void CConsolePrompt::Message(const QString& text, const QString&, PromptIcon) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

PromptAnswer CConsolePrompt::Question(const QString& text, PromptButtons buttons, const QString&,
                                      PromptIcon) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

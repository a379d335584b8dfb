#include "platform/Prompt.h"

#include "platform/ScriptedPrompt.h"

namespace {
IPrompt* g_prompt = nullptr;
}

IPrompt& Prompt() {
    if (!g_prompt) {
        // Nothing installed (a library used on its own): answer every question with its safe default.
        static CScriptedPrompt fallback;
        return fallback;
    }
    return *g_prompt;
}

void SetPrompt(IPrompt* prompt) { g_prompt = prompt; }

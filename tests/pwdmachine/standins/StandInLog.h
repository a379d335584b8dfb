#pragma once

#include <cstdio>
#include <cstdlib>

// Each call of a stand-in device library is appended, one line, to the file PAVLIN_STANDIN_LOG names: the
// library is unloaded after every use, so nothing it keeps in memory survives to be asked.
inline void StandInLog(const char* fmt, const char* a = "", const char* b = "", const char* c = "",
                       const char* d = "", const char* e = "") {
    const char* path = std::getenv("PAVLIN_STANDIN_LOG");
    if (!path)
        return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, fmt, a, b, c, d, e);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

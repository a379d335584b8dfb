#pragma once

#include <functional>

// One field two lines of an automatic match are compared on. When the rule demands agreement a difference
// rejects; otherwise a difference between two filled values is the user's call, asked through CONFIRM (so
// the question is built only then), and a value missing on either side passes.
inline bool AgreeOrAsk(bool mustAgree, bool differ, bool bothFilled, const std::function<bool()>& confirm) {
    if (!differ)
        return true;
    if (mustAgree)
        return false;
    return !bothFilled || confirm();
}

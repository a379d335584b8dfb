#pragma once

#include <QString>

// Passwords are kept as salted one-way hashes; an empty stored value is the empty password.
namespace PasswordHash {
QString Hash(const QString& password);
bool Verify(const QString& stored, const QString& password);
} // namespace PasswordHash

#pragma once

#include <QString>
#include <functional>

// Passwords are kept as salted one-way hashes; an empty stored value is the empty password.
namespace PasswordHash {
// The stored form of PASSWORD in STORED (empty for the empty password); false when the hash could not be
// computed, and then nothing may be written.
bool Hash(const QString& password, QString& stored);
bool Verify(const QString& stored, const QString& password);
// Whether STORED is a hash (older releases kept passwords as plain text).
bool IsHash(const QString& stored);
// Replaces the hash function (tests make it fail); an empty function restores the real one.
void SetHasher(std::function<bool(const QByteArray& password, QString& stored)> hasher);
} // namespace PasswordHash

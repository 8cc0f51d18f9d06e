#pragma once
// The project's login password. The project keeps it in its one Password
// text; a password set by this system is stored there as a salted slow hash in
// a self-describing form:
//
//   $pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// (PBKDF2-HMAC-SHA256, 16 random salt bytes, 32 hash bytes). The iteration
// count travels in the text, so it can be raised later without breaking older
// projects. A Password that is not in this form comes from an older file and
// holds the password itself. Neither form is ever logged or shown.
//
// Needs QtCore only: the desktop login dialog, the web login page and the
// designer's property editor all use it.

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The iteration count written by HashLoginPassword.
inline constexpr int kLoginPasswordIterations = 200000;

// The text that starts every stored hash.
inline constexpr char kLoginPasswordHashPrefix[] = "$pbkdf2-sha256$";

// The stored form of plain: a fresh random salt each call, so two hashes of
// one password differ. iterations below 1 are taken as 1. '' when the hash
// cannot be made (the cryptography library cannot be loaded), with the
// reason in error: no login may be stored then, since nothing typed would
// ever match it.
QString HashLoginPassword(const QString& plain, int iterations = kLoginPasswordIterations, QString* error = nullptr);

// True when stored is in the hash form (it starts with the hash prefix); such
// a value is never compared as plain text, even when it is damaged.
bool IsLoginPasswordHash(const QString& stored);

// True when typed is the password stored holds: against the hash when stored
// is in the hash form (a damaged hash matches nothing), otherwise an exact,
// case-sensitive comparison with the plain text. Both comparisons take the
// same time whichever byte differs.
bool CheckLoginPassword(const QString& typed, const QString& stored);

// PBKDF2 with HMAC-SHA256 (RFC 8018), keyLength bytes of derived key.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

#include "player/password_hash.h"

#include <QtCore/QLibrary>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringView>
#include <QtCore/QtDebug>

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <algorithm>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored count above this is refused rather than run: a damaged or hostile
// project must not hold the login up for minutes.
constexpr qint64 kMaxIterations = 2'000'000;  // a damaged or hostile file must not stall a login

// Compares without stopping at the first difference; only the lengths decide
// early.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray base64(const QByteArray& bytes) { return bytes.toBase64(QByteArray::Base64Encoding); }

bool fromBase64(QStringView text, QByteArray& out) {
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return false;
    out = *decoded;
    return true;
}

// libcrypto is loaded with the first hash, not with the program: its
// relocations would cost every start-up, and only a login needs it.
struct TCrypto {
    decltype(&PKCS5_PBKDF2_HMAC) Pbkdf2 = nullptr;
    decltype(&EVP_sha256) Sha256 = nullptr;
    QString Error;  // why the library cannot be used
};

const TCrypto& crypto() {
    static const TCrypto loaded = [] {
        TCrypto c;
        QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        c.Pbkdf2 = reinterpret_cast<decltype(&PKCS5_PBKDF2_HMAC)>(library.resolve("PKCS5_PBKDF2_HMAC"));
        c.Sha256 = reinterpret_cast<decltype(&EVP_sha256)>(library.resolve("EVP_sha256"));
        if (!c.Pbkdf2 || !c.Sha256) {
            c = {};
            c.Error = library.errorString();
            qWarning("Passwords cannot be hashed: %s", qPrintable(c.Error));
        }
        return c;
    }();
    return loaded;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt, hash;
};

// Splits "$pbkdf2-sha256$<n>$<salt>$<hash>"; false for anything else.
bool parseHash(const QString& stored, ParsedHash& p) {
    if (!IsLoginPasswordHash(stored)) return false;
    const QStringView rest = QStringView(stored).mid(qsizetype(sizeof(kLoginPasswordHashPrefix) - 1));
    const QList<QStringView> parts = rest.split(u'$');
    if (parts.size() != 3) return false;
    // Digits only: toLongLong would also take a sign or surrounding blanks.
    if (parts[0].isEmpty() || parts[0].size() > 9) return false;
    for (QChar c : parts[0])
        if (c < u'0' || c > u'9') return false;
    const qint64 n = parts[0].toLongLong();
    if (n < 1 || n > kMaxIterations) return false;
    p.iterations = int(n);
    if (!fromBase64(parts[1], p.salt) || p.salt.isEmpty()) return false;
    if (!fromBase64(parts[2], p.hash) || p.hash.size() != kHashBytes) return false;
    // Base64 that decodes but is not written the way we write it (other
    // padding, line breaks) is a changed value, not ours.
    if (base64(p.salt) != parts[1].toLatin1() || base64(p.hash) != parts[2].toLatin1()) return false;
    return true;
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    QByteArray out(std::max(0, keyLength), Qt::Uninitialized);
    if (out.isEmpty()) return out;
    const TCrypto& c = crypto();
    if (!c.Pbkdf2) return {};
    // libcrypto's PBKDF2 keeps the HMAC state between iterations, which makes
    // a check some ten times faster than one built on a MAC object per round
    if (c.Pbkdf2(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                 int(salt.size()), std::max(1, iterations), c.Sha256(), int(out.size()),
                 reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

QString HashLoginPassword(const QString& plain, int iterations, QString* error) {
    if (iterations < 1) iterations = 1;
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = Pbkdf2Sha256(plain.toUtf8(), salt, iterations, kHashBytes);
    // a hash that was not made would match no password ever typed
    if (hash.size() != kHashBytes) {
        if (error) {
            const QString& why = crypto().Error;
            *error = why.isEmpty() ? QStringLiteral("The password could not be hashed.")
                                   : QStringLiteral("The password could not be hashed: %1").arg(why);
        }
        return {};
    }
    return QString::fromLatin1(kLoginPasswordHashPrefix) + QString::number(iterations) + u'$' +
           QString::fromLatin1(base64(salt)) + u'$' + QString::fromLatin1(base64(hash));
}

bool IsLoginPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(kLoginPasswordHashPrefix));
}

bool CheckLoginPassword(const QString& typed, const QString& stored) {
    if (!IsLoginPasswordHash(stored)) {
        // A password from an older file, kept as typed in the designer.
        const QByteArray a(reinterpret_cast<const char*>(typed.utf16()), typed.size() * 2);
        const QByteArray b(reinterpret_cast<const char*>(stored.utf16()), stored.size() * 2);
        return sameBytes(a, b);
    }
    ParsedHash p;
    if (!parseHash(stored, p)) return false;
    return sameBytes(Pbkdf2Sha256(typed.toUtf8(), p.salt, p.iterations, kHashBytes), p.hash);
}

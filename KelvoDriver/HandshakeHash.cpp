// SPDX-License-Identifier: BSD-3-Clause
#include "HandshakeHash.h"

#include <QtGlobal>

namespace Velmar {
namespace KelvoDriver {

HandshakeHash::HandshakeHash(bool sha256)
    : m_sha256(sha256)
{
}

void HandshakeHash::setSha256(bool sha256)
{
    // A key set earlier keeps the old algorithm's hex text; call setKey() again after switching.
    m_sha256 = sha256;
}

bool HandshakeHash::isSha256() const
{
    return m_sha256;
}

QCryptographicHash::Algorithm HandshakeHash::algorithm() const
{
    return m_sha256 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1;
}

int HandshakeHash::randomSize() const
{
    return m_sha256 ? 32 : 20;
}

QByteArray HandshakeHash::generateRandom(uint seed) const
{
    QByteArray random;
    random.reserve(randomSize());
    // Gateways and stored traces expect exactly the bytes of Qt's seeded generator.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qsrand(seed);
    // randomSize() is read on each pass but stays fixed, so the loop keeps the low byte of 32 or
    // 20 successive qrand() values.
    for (int i = 0; i < randomSize(); ++i)
        random += char(qrand() & 0xff);
    QT_WARNING_POP
    return random;
}

void HandshakeHash::addData(const QString& text)
{
    m_data += text.toUtf8();
}

void HandshakeHash::addData(const QByteArray& bytes)
{
    m_data += bytes;
}

void HandshakeHash::setKey(const QString& password)
{
    // The key is hex text, not the raw digest: 64 characters for SHA-256, 40 for SHA-1.
    m_key = QCryptographicHash::hash(password.toUtf8(), algorithm()).toHex();
}

QByteArray HandshakeHash::key() const
{
    return m_key;
}

QByteArray HandshakeHash::data() const
{
    return m_data;
}

QByteArray HandshakeHash::result() const
{
    // A fresh hash on each call leaves m_data and m_key untouched, so repeated calls give the same
    // digest.
    QCryptographicHash hash(algorithm());
    hash.addData(m_data);
    hash.addData(m_key);
    return hash.result();
}

void HandshakeHash::clearData()
{
    // Keeps the key so the next proof can reuse the same password.
    m_data.clear();
}

void HandshakeHash::clear()
{
    m_data.clear();
    m_key.clear();
}

} // namespace KelvoDriver
} // namespace Velmar

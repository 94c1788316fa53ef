// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace Velmar {
namespace KelvoDriver {

/**
 * The hash of one HMAC proof: the data added so far followed by the key (the
 * lower-case hex text of the password's hash), with SHA-256 or SHA-1. Lives for
 * one calculation.
 */
class KELVODRIVER_EXPORT HandshakeHash
{
public:
    explicit HandshakeHash(bool sha256 = true);

    void setSha256(bool sha256);
    bool isSha256() const;
    /** QCryptographicHash::Sha256 or QCryptographicHash::Sha1. */
    QCryptographicHash::Algorithm algorithm() const;
    /** The size of randoms and digests: 32 for SHA-256, 20 for SHA-1. */
    int randomSize() const;

    /**
     * randomSize() pseudo-random bytes from Qt's generator seeded with @p seed;
     * the same seed gives the same bytes.
     */
    QByteArray generateRandom(uint seed) const;

    /** Appends the UTF-8 bytes of @p text. */
    void addData(const QString& text);
    void addData(const QByteArray& bytes);
    /** The key becomes the lower-case hex text of the hash of @p password's UTF-8 bytes. */
    void setKey(const QString& password);
    QByteArray key() const;
    QByteArray data() const;

    /** The raw digest of the data followed by the key. */
    QByteArray result() const;

    void clearData();
    /** Clears the data and the key. */
    void clear();

private:
    QByteArray m_key;
    QByteArray m_data;
    bool m_sha256;
};

} // namespace KelvoDriver
} // namespace Velmar

// SPDX-License-Identifier: BSD-3-Clause
#include "Address.h"

#include "UserMessages/AbstractUserMessage.h"

#include <QVector>

namespace Velmar {
namespace KelvoDriver {

// Out-of-class definitions of the static const ints. They are needed whenever the constants are
// odr-used, for example when bound to a reference.
const int Address::PRIVATE_AND_LOCAL_BUS;
const int Address::LOCAL_BUS;
const int Address::PRIVATE_BUS;
const QString Address::DELIMITER = QStringLiteral("#");
const QString Address::SCENARIO_PLUS_PREFIX = QStringLiteral("1");
const QString Address::CEN_PLUS_PREFIX = QStringLiteral("2");
const QString Address::EXT_TEMP_SENSOR_SUFFIX = QStringLiteral("00");

Address::Address(KelvoEnums::AddressType addressType, DeviceType deviceType, int areaId,
                 int pointId, int level, int interface)
    : addressType(addressType)
    , deviceType(deviceType)
    , areaId(areaId)
    , pointId(pointId)
    , level(level)
    , interface(interface)
{
}

Address::Address(const QString& where)
{
    parseString(where);
}

void Address::parseString(const QString& where)
{
    const QChar delimiter = QLatin1Char('#');
    // The leading "#" must be tested before splitting, because SkipEmptyParts drops the empty
    // first part: "#5#4" splits to ["5", "4"].
    const bool isGroup = where.startsWith(delimiter);
    const QVector<QStringRef> parts = where.splitRef(delimiter, Qt::SkipEmptyParts);
    // Empty text, or text made only of "#", leaves every field except addressType untouched.
    if (parts.isEmpty()) {
        addressType = KelvoEnums::AddressTypeNone;
        return;
    }

    bool ok = false;
    // toInt writes 0 into the target even when it fails, so a failed parse may leave fields partly
    // overwritten.
    const auto read = [&ok](const QStringRef& text, int* target) {
        *target = text.toInt(&ok, 10);
        return ok;
    };
    // Only addressType is reset. Fields already read keep their values.
    const auto fail = [this]() { addressType = KelvoEnums::AddressTypeNone; };

    const QStringRef& first = parts.at(0);
    if (isGroup) {
        // In a group address the number after "#" is stored in pointId; for example, "#12" gives
        // group 12.
        if (!read(first, &pointId))
            return fail();
        addressType = KelvoEnums::AddressTypeGroup;
    } else if (first == QLatin1String("0")) {
        pointId = 0;
        addressType = KelvoEnums::AddressTypeGeneral;
    } else if (first == QLatin1String("00") || first == QLatin1String("100") || first.size() == 1) {
        // Areas 0 and 10 are written with a trailing "0" ("00", "100") so that
        // they cannot be mistaken for point addresses; that "0" is not part of
        // the area number.
        const QStringRef number = first.size() == 1 ? first : first.left(first.size() - 1);
        if (!read(number, &pointId))
            return fail();
        addressType = KelvoEnums::AddressTypeArea;
        // A bare area address such as "5" gets level PRIVATE_BUS (3). "5#4" instead goes on to
        // read level 4 below.
        if (parts.size() == 1) {
            level = PRIVATE_BUS;
            return;
        }
    } else {
        const int half = first.size() / 2;
        // The first part is split into equal halves. For example, "1234" gives area 12 and point
        // 34.
        if (!read(first.left(half), &areaId) || !read(first.right(half), &pointId))
            return fail();
        addressType = KelvoEnums::AddressTypePoint;
    }

    // The second part is the level; for example, "1234#4" gives level 4.
    if (parts.size() > 1 && !read(parts.at(1), &level))
        return fail();
    // A third part is read as the interface only when it has exactly two characters. "1234#4#01"
    // gives interface 1; any other length is silently ignored and the interface keeps its value.
    if (parts.size() > 2 && parts.at(2).size() == 2 && !read(parts.at(2), &interface))
        return fail();
}

QList<int> Address::toTokens(const QString& where)
{
    QList<int> result;
    // KeepEmptyParts keeps positions: "#1#" gives [0, 1, 0]. An empty string gives [0], not an
    // empty list.
    const QVector<QStringRef> parts = where.splitRef(QLatin1Char('#'), Qt::KeepEmptyParts);
    result.reserve(parts.size());
    for (const QStringRef& part : parts) {
        if (part.isEmpty()) {
            result.append(0);
            continue;
        }
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        // One bad part discards the whole result. For example, "12#a" gives [], so an empty list
        // always signals failure.
        if (!ok)
            return QList<int>();
        result.append(value);
    }
    return result;
}

QString Address::toString(Direction direction) const
{
    return UserMessages::AbstractUserMessage::createAddressString(*this, direction);
}

bool Address::operator==(const Address& other) const
{
    // deviceType is compared too, so the same WHERE position under two device types compares
    // unequal.
    return addressType == other.addressType && deviceType == other.deviceType
           && areaId == other.areaId && pointId == other.pointId && level == other.level
           && interface == other.interface;
}

} // namespace KelvoDriver
} // namespace Velmar

// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/IntegerReader.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using Velmar::KelvoDriver::IntegerReader;

// The frame parser reads its numbers with IntegerReader instead of Qt; the two
// must agree on every text. The first byte chooses how the rest becomes text:
// bit 0 clear: every byte picks a character of a small alphabet of digits,
// signs, spaces and look-alikes, so that near-numbers are frequent; bit 0 set:
// the bytes are read as UTF-8.

namespace {

const char16_t ALPHABET[] = u"0123456789012345678900000999+- \t\n\r\v\f\u00a0\u2003\u0663\uff15"
                            u"\u00e9a#*x.e,";
const int ALPHABET_SIZE = int(sizeof ALPHABET / sizeof ALPHABET[0]) - 1;

void fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "IntegerReader and Qt disagree (%s) on '%s'\n", what,
                 text.toUtf8().constData());
    __builtin_trap();
}

QString textFrom(const uint8_t* data, size_t size)
{
    if (size == 0)
        return QString();
    if (data[0] & 1)
        return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QString text;
    text.reserve(int(size));
    for (size_t i = 1; i < size; ++i) {
        // The zero byte stands for itself: Qt must not take "5\0" for 5 either.
        text.append(data[i] == 0xff ? QChar(0) : QChar(ALPHABET[data[i] % ALPHABET_SIZE]));
    }
    return text;
}

template <typename Integer>
void compare(const QString& text, Integer qtValue, bool qtOk, const char* what)
{
    Integer value = 0;
    const bool ok = IntegerReader::read(QStringRef(&text), &value);
    if (ok != qtOk || (ok && value != qtValue))
        fail(what, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = textFrom(data, size);
    bool ok = false;
    const int intValue = text.toInt(&ok, 10);
    compare(text, intValue, ok, "int");
    const qint64 longValue = text.toLongLong(&ok, 10);
    compare(text, longValue, ok, "qint64");
    return 0;
}

// SPDX-License-Identifier: BSD-3-Clause
#include "MaskedItemDelegate.h"

namespace Velmar {
namespace Tester {

static const QChar BULLET(0x2022);

MaskedItemDelegate::MaskedItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool MaskedItemDelegate::isMasked() const
{
    return m_masked;
}

void MaskedItemDelegate::setMasked(bool masked)
{
    m_masked = masked;
}

QString MaskedItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    const QString text = QStyledItemDelegate::displayText(value, locale);
    // One bullet stands for each character of the normal display text, so the mask keeps the
    // length: a value that would show as "abc" comes out as three bullets.
    return m_masked ? QString(text.size(), BULLET) : text;
}

} // namespace Tester
} // namespace Velmar

// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStyledItemDelegate>

namespace Velmar {
namespace Tester {

/**
 * Shows every entry of a list as a row of bullets while masked, so that a history of
 * passwords can be offered without showing them.
 */
class MaskedItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MaskedItemDelegate(QObject* parent = nullptr);

    bool isMasked() const;
    void setMasked(bool masked);

    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    bool m_masked = true;
};

} // namespace Tester
} // namespace Velmar

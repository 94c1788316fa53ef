// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QObject>

namespace Velmar {
namespace Utilities {

/** A double that announces every assignment, also of the value it already holds. */
class UTILITIES_EXPORT DoubleValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit DoubleValue(double value = 0.0, QObject* parent = nullptr);

    double value() const { return m_value; }

public slots:
    void setValue(double value);

signals:
    void valueChanged(double value);

private:
    double m_value;
};

} // namespace Utilities
} // namespace Velmar

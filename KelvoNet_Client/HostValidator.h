// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QValidator>

namespace Velmar {
namespace Tester {

/**
 * Keeps the remote-host field to one line of at most MAX_LENGTH characters without tabs.
 * It never answers Invalid, so typing is never blocked; fixup() cleans the text afterwards.
 */
class HostValidator : public QValidator
{
    Q_OBJECT

public:
    static const int MAX_LENGTH;

    explicit HostValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

} // namespace Tester
} // namespace Velmar

// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "XmlSink.h"

#include <QXmlStreamWriter>

namespace Velmar {
namespace Devices {
namespace Serialization {

/** Writes the elements as indented text, the way the DOM would print them. */
class StreamXmlSink : public XmlSink
{
public:
    /** Writes into @p out, indented by @p indent spaces. */
    StreamXmlSink(QByteArray* out, int indent);

    QXmlStreamWriter& writer() { return m_writer; }

    void start(const QString& tag) override;
    void end() override;
    void text(const QString& tag, const QString& text) override;

private:
    QXmlStreamWriter m_writer;
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar

// SPDX-License-Identifier: BSD-3-Clause
#include "StreamXmlSink.h"

#include "DomTools.h"

namespace Velmar {
namespace Devices {
namespace Serialization {

StreamXmlSink::StreamXmlSink(QByteArray* out, int indent) : m_writer(out)
{
    // Auto-formatting puts each element on its own line, indented by indent spaces per level.
    m_writer.setAutoFormatting(true);
    m_writer.setAutoFormattingIndent(indent);
}

void StreamXmlSink::start(const QString& tag)
{
    m_writer.writeStartElement(tag);
}

void StreamXmlSink::end()
{
    // Closes the element opened by the latest start() that is still open.
    m_writer.writeEndElement();
}

void StreamXmlSink::text(const QString& tag, const QString& text)
{
    // Empty text gives a self-closing element, as the DOM prints an empty element from DomXmlSink.
    if (text.isEmpty())
        m_writer.writeEmptyElement(tag);
    else
        m_writer.writeTextElement(tag, DomTools::xmlText(text));
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar

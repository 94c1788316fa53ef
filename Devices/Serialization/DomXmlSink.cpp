// SPDX-License-Identifier: BSD-3-Clause
#include "DomXmlSink.h"

#include "DomTools.h"

namespace Velmar {
namespace Devices {
namespace Serialization {

DomXmlSink::DomXmlSink(QDomNode parent) : m_document(DomTools::documentOf(parent))
{
    // m_open is a stack of open nodes. The parent at its bottom is never popped, so last() is
    // always valid.
    m_open.append(parent);
}

void DomXmlSink::start(const QString& tag)
{
    QDomElement element = m_document.createElement(tag);
    m_open.last().appendChild(element);
    m_open.append(element);
}

void DomXmlSink::end()
{
    // An end() without a matching start() is ignored rather than removing the parent.
    if (m_open.size() > 1)
        m_open.removeLast();
}

void DomXmlSink::text(const QString& tag, const QString& text)
{
    QDomElement element = m_document.createElement(tag);
    if (!text.isEmpty())
        element.appendChild(m_document.createTextNode(DomTools::xmlText(text)));
    // Text elements are leaves: they are appended under the current node but not pushed onto
    // m_open.
    m_open.last().appendChild(element);
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar

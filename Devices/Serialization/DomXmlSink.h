// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "XmlSink.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>

namespace Velmar {
namespace Devices {
namespace Serialization {

/** Appends the written elements below a DOM node. */
class DomXmlSink : public XmlSink
{
public:
    explicit DomXmlSink(QDomNode parent);

    void start(const QString& tag) override;
    void end() override;
    void text(const QString& tag, const QString& text) override;

    /** The element opened last by start(), or the parent node. */
    QDomNode current() const { return m_open.last(); }

private:
    QDomDocument m_document;
    QList<QDomNode> m_open;
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar

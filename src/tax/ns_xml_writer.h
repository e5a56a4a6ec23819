#pragma once

// The XML both files for the tax authority are written with: a UTF-8
// declaration, one default namespace on the root, unprefixed elements in
// it, two blanks of indent per level and LF line ends.

#include <optional>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QXmlStreamWriter>

namespace tax {

class NsXmlWriter {
public:
    NsXmlWriter(QByteArray* out, QString ns) : m_w(out), m_ns(std::move(ns))
    {
        m_w.setAutoFormatting(true);
        m_w.setAutoFormattingIndent(2);
    }

    void startDocument(const char* root)
    {
        m_w.writeStartDocument(QStringLiteral("1.0"));
        m_w.writeDefaultNamespace(m_ns);
        open(root);
    }
    void endDocument()
    {
        close();
        m_w.writeEndDocument();
    }

    void open(const char* name) { m_w.writeStartElement(m_ns, QLatin1String(name)); }
    void close() { m_w.writeEndElement(); }
    void attribute(const char* name, const std::optional<QString>& v)
    {
        if (v) m_w.writeAttribute(QLatin1String(name), *v);
    }
    // A text element, also when empty; an optional one only when present.
    void text(const char* name, const QString& value) { m_w.writeTextElement(m_ns, QLatin1String(name), value); }
    void text(const char* name, const std::optional<QString>& value)
    {
        if (value) text(name, *value);
    }
    // "true" or "false".
    void boolean(const char* name, bool on) { text(name, on ? QStringLiteral("true") : QStringLiteral("false")); }
    void boolean(const char* name, const std::optional<bool>& on)
    {
        if (on) boolean(name, *on);
    }

private:
    QXmlStreamWriter m_w;
    QString m_ns;
};

} // namespace tax

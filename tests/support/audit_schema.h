#pragma once

// The tax authority's published schema of the audit-data export, and a file
// checked against it with xmllint. The schema is not part of the program:
// it lies beside the project (../shared/data/szamla-2013.xsd from its root),
// or where LUMARO_AUDIT_XSD names it. A missing schema is a failure, never a
// silent pass.

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace testsupport {

inline QString auditSchemaPath()
{
    const QByteArray named = qgetenv("LUMARO_AUDIT_XSD");
    if (!named.isEmpty()) return QString::fromLocal8Bit(named);
    return QStringLiteral(LUMARO_SOURCE_DIR "/../shared/data/szamla-2013.xsd");
}

// Empty when `file` is valid against the schema, else what is wrong.
inline QString auditSchemaErrors(const QString& file)
{
    const QString schema = auditSchemaPath();
    if (!QFileInfo(schema).isFile()) return QStringLiteral("the audit-data schema is missing: ") + schema;
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file});
    if (!lint.waitForFinished(60000)) return QStringLiteral("xmllint did not finish: ") + lint.errorString();
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0) return {};
    return QString::fromUtf8(lint.readAllStandardError());
}

} // namespace testsupport

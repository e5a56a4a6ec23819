#pragma once

#include <ostream>

#include <QtCore/QString>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

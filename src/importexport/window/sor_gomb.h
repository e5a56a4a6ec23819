#pragma once

// A named push button in a window's row of buttons.

#include <QtCore/QString>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

namespace importexport {

// The push button `name` captioned `text` under `owner`, kept in `b` and
// added to `row`.
inline QPushButton* sorGomb(QWidget* owner, QBoxLayout* row, QPushButton*& b, const QString& text, const char* name)
{
    b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    return b;
}

} // namespace importexport

/*
 * Sends each box to the installed handler when there is one and otherwise shows a modal Qt box;
 * the handler is one program-wide value.
 */
#include "data/message_box.h"

#include <QtCore/QCoreApplication>

namespace IniFunct {

namespace {
BoxHandler& handler()
{
    static BoxHandler h;
    return h;
}
} // namespace

QMessageBox::StandardButton ShowBox(const QString& text, const QString& caption,
                                    QMessageBox::StandardButtons buttons)
{
    if (handler()) return handler()(text, caption, buttons);
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

BoxHandler SetBoxHandler(BoxHandler h)
{
    // Moved out before the overwrite, so a caller can pass it back later to restore it.
    BoxHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

QString DialogCaption()
{
    return QCoreApplication::applicationName() + QStringLiteral(" dialog");
}

} // namespace IniFunct

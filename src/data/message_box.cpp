#include "data/message_box.h"

#include <QtCore/QCoreApplication>

#include "platform/ui/dialog_service.h"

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
    using platform::ui::DialogButton;
    static const std::pair<QMessageBox::StandardButton, DialogButton> kMap[] = {
        {QMessageBox::Ok, DialogButton::Ok},       {QMessageBox::Cancel, DialogButton::Cancel},
        {QMessageBox::Yes, DialogButton::Yes},     {QMessageBox::No, DialogButton::No},
        {QMessageBox::Abort, DialogButton::Abort}, {QMessageBox::Retry, DialogButton::Retry},
        {QMessageBox::Ignore, DialogButton::Ignore},
    };
    platform::ui::DialogRequest request;
    request.kind = (buttons & (QMessageBox::Yes | QMessageBox::No)) ? platform::ui::DialogKind::Question
                                                                    : platform::ui::DialogKind::Message;
    request.text = text;
    request.caption = caption;
    request.buttons = {};
    for (const auto& [qt, ours] : kMap)
        if (buttons & qt) request.buttons |= ours;
    if (!request.buttons) request.buttons = DialogButton::Ok;
    const DialogButton answer = platform::ui::dialogService().show(request);
    for (const auto& [qt, ours] : kMap)
        if (answer == ours) return qt;
    return QMessageBox::NoButton;
}

BoxHandler SetBoxHandler(BoxHandler h)
{
    BoxHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

QString DialogCaption()
{
    return platform::ui::dialogCaption();
}

} // namespace IniFunct

/*
 * Wraps a handler that speaks Qt's message-box buttons as a BoxAnswer that speaks DialogButton,
 * translating the offered buttons on the way in and the chosen one on the way out.
 */
#include "data/windows/message_box.h"

#include <utility>

namespace IniFunct {

namespace {

using platform::ui::DialogButton;

// Read in both directions: a button without a pair here is not offered to the handler, and as an
// answer it becomes NoButton.
const std::pair<QMessageBox::StandardButton, DialogButton> kMap[] = {
    {QMessageBox::Ok, DialogButton::Ok},       {QMessageBox::Cancel, DialogButton::Cancel},
    {QMessageBox::Yes, DialogButton::Yes},     {QMessageBox::No, DialogButton::No},
    {QMessageBox::Abort, DialogButton::Abort}, {QMessageBox::Retry, DialogButton::Retry},
    {QMessageBox::Ignore, DialogButton::Ignore},
};

} // namespace

BoxAnswer QtBoxAnswer(BoxHandler handler)
{
    if (!handler) return {};
    return [handler = std::move(handler)](const QString& text, const QString& caption,
                                          platform::ui::DialogButtons buttons) {
        QMessageBox::StandardButtons qt;
        for (const auto& [q, ours] : kMap)
            if (buttons.testFlag(ours)) qt |= q;
        const QMessageBox::StandardButton answer = handler(text, caption, qt);
        for (const auto& [q, ours] : kMap)
            if (answer == q) return ours;
        return DialogButton::NoButton;
    };
}

} // namespace IniFunct

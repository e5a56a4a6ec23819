#pragma once

// Every message box and question of the data services goes through this one
// function, so that tests answer them and fail on one they did not expect.
// Without an answerer in app::services() (boxAnswer) it goes to the
// program-wide dialog service. (Tests that answer with Qt's box buttons make
// their answerer through data/windows/message_box.h.)

#include <functional>

#include <QtCore/QString>

#include "platform/ui/dialog_service.h"

namespace IniFunct {

using BoxAnswer = std::function<platform::ui::DialogButton(const QString& text, const QString& caption,
                                                           platform::ui::DialogButtons buttons)>;

// Shows `text` under `caption` with `buttons` and returns the answer. Without
// an answerer the dialog service answers (on screen, or a test's script).
platform::ui::DialogButton ShowBox(const QString& text, const QString& caption,
                                   platform::ui::DialogButtons buttons = platform::ui::DialogButton::Ok);

// The caption of the program's own boxes: the application title + " dialog".
QString DialogCaption();

} // namespace IniFunct

namespace master {

// The shared notice of a function whose window is not in this version yet.
void showNotYetAvailable();

} // namespace master

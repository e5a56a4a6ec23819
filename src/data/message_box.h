#pragma once

// Every message box and question of the data services goes through this one
// function, so that tests answer them and fail on one they did not expect.
// (It forwards to the program-wide dialog service once that is wired in.)

#include <functional>

#include <QtCore/QString>
#include <QtWidgets/QMessageBox>

namespace IniFunct {

using BoxHandler = std::function<QMessageBox::StandardButton(
    const QString& text, const QString& caption, QMessageBox::StandardButtons buttons)>;

// Shows `text` under `caption` with `buttons` and returns the answer. Without
// a handler the box is shown on screen.
QMessageBox::StandardButton ShowBox(const QString& text, const QString& caption,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Replaces the handler (tests); an empty function restores the on-screen box.
// Returns the previous handler.
BoxHandler SetBoxHandler(BoxHandler handler);

// The caption of the program's own boxes: the application title + " dialog".
QString DialogCaption();

} // namespace IniFunct

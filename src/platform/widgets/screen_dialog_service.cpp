/*
 * Shows dialog requests as Qt message boxes and turns the clicked button back into the caller's
 * terms. show answers with a DialogButton, choose with an index into free captions; both block in
 * exec until the box closes. installScreenDialogs makes one shared instance the default service.
 */
#include "platform/widgets/screen_dialog_service.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace platform::widgets {

using namespace platform::ui;

namespace {

// The role lets Qt order the buttons in the platform's way; the answer is taken from the clicked
// button, not from its role.
QMessageBox::ButtonRole roleOf(DialogButton button)
{
    switch (button) {
    case DialogButton::Yes: return QMessageBox::YesRole;
    case DialogButton::No: return QMessageBox::NoRole;
    case DialogButton::Abort:
    case DialogButton::Cancel: return QMessageBox::RejectRole;
    default: return QMessageBox::AcceptRole;
    }
}

} // namespace

DialogButton ScreenDialogService::show(const DialogRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    switch (request.kind) {
    case DialogKind::Message: box.setIcon(QMessageBox::NoIcon); break;
    case DialogKind::Question: box.setIcon(QMessageBox::Question); break;
    case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    // Keeps signs such as "<" in a message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    const DialogButtons buttons = request.buttons ? request.buttons : DialogButtons(DialogButton::Ok);
    std::vector<std::pair<QAbstractButton*, DialogButton>> made;
    // Buttons are added in the order of kButtonCaptions, whatever the request.
    for (const ButtonCaption& b : kButtonCaptions) {
        if (!buttons.testFlag(b.button)) continue;
        QPushButton* pb = box.addButton(QString::fromUtf8(b.text), roleOf(b.button));
        made.emplace_back(pb, b.button);
        if (b.button == request.defaultButton) box.setDefaultButton(pb);
    }
    const DialogButton escape = escapeButton(buttons);
    // The Escape key and closing the window then count as this button.
    for (const auto& [pb, which] : made)
        if (which == escape) box.setEscapeButton(pb);
    box.exec();
    for (const auto& [pb, which] : made)
        if (box.clickedButton() == pb) return which;
    return escape;
}

int ScreenDialogService::choose(const ChoiceRequest& request)
{
    // A request that brings its own way of asking bypasses the message box.
    if (request.present) return request.present();
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> made;
    for (int i = 0; i < request.buttons.size(); ++i) {
        QPushButton* pb = box.addButton(request.buttons.at(i), QMessageBox::AcceptRole);
        made.push_back(pb);
        if (i == request.defaultIndex) box.setDefaultButton(pb);
    }
    box.exec();
    // The index comes from the clicked button's caption, looked up by lastIndexOfCaption, not from
    // its position in made.
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return lastIndexOfCaption(request.buttons, request.buttons.at(int(i)));
    return -1;
}

void ScreenDialogService::beep()
{
    // With no application, or one without widgets, the cast gives nullptr and no sound is made.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void installScreenDialogs()
{
    // Static because the service is registered by address and must outlive this call.
    static ScreenDialogService service;
    setDefaultDialogService(&service);
}

} // namespace platform::widgets

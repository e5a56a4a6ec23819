/*
 * Keeps at most one frameless, always-on-top notice on screen while the local database server
 * starts, creating it on demand and releasing it afterwards.
 */
#include "shell/local_server_start_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

Tlocal_server_startForm::Tlocal_server_startForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("local_server_startForm"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("A helyi adatbázis szerver indítása folyamatban ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    resize(360, 80);
}

namespace shell {

namespace {

// The QPointer turns null by itself if the window is destroyed elsewhere, so the callers never see
// a dangling pointer.
QPointer<Tlocal_server_startForm>& startForm()
{
    static QPointer<Tlocal_server_startForm> form;
    return form;
}

} // namespace

void LocalServerStartWindow(bool visible)
{
    QPointer<Tlocal_server_startForm>& form = startForm();
    if (visible) {
        if (!form) form = new Tlocal_server_startForm;
        form->show();
        form->raise();
        // Gives the window a chance to be painted even if the caller then blocks the event loop.
        QCoreApplication::processEvents();
        return;
    }
    // Whatever the start's outcome, the window goes.
    if (form) {
        form->hide();
        // The deletion waits for the event loop, but the pointer is cleared right away: the next
        // show makes a new window, and LocalServerStartForm() returns nullptr from here on.
        form->deleteLater();
        form = nullptr;
    }
}

Tlocal_server_startForm* LocalServerStartForm()
{
    return startForm().data();
}

} // namespace shell

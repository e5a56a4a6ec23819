/*
 * Builds a window command as an action and a button that triggers it, so a handler connected to
 * the returned action serves both.
 */
#include "documents/entry/window/ablak_gomb.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

namespace documents::entry {

QAction* ablakGomb(QWidget& ablak, QBoxLayout& sor, const char* nev, const QString& felirat)
{
    // The window is the parent and deletes the action; callers do not own it.
    auto* a = new QAction(felirat, &ablak);
    a->setObjectName(QLatin1String(nev));
    ablak.addAction(a);
    auto* b = new QPushButton(felirat, &ablak);
    b->setObjectName(QStringLiteral("Button_") + QLatin1String(nev));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    sor.addWidget(b);
    return a;
}

} // namespace documents::entry

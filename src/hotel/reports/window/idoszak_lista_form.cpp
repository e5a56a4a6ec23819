/*
 * Gives the period list dialogs their common frame: a guarded action toolbar over a row with two
 * date boxes. The toolbar exists from construction but enters the layout only in idoszakSor, so a
 * derived form calls that once, before adding rows of its own.
 */
#include "hotel/reports/window/idoszak_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/date_field.h"
#include "platform/ui/action_boundary.h"

HotelIdoszakListaForm::HotelIdoszakListaForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , fo(new QVBoxLayout(this))
    , m_dm(dm)
    , m_eszkoz(new QToolBar(this))
{
}

void HotelIdoszakListaForm::akcio(QAction*& a, const char* nev, const QString& szoveg, std::function<void()> fn)
{
    addWindowAction(a, nev, szoveg);
    // The guard wraps the handler, so derived forms pass plain functions.
    connect(a, &QAction::triggered, this, platform::ui::guarded(std::move(fn)));
    m_eszkoz->addAction(a);
}

QHBoxLayout* HotelIdoszakListaForm::idoszakSor(const QString& felirat)
{
    fo->addWidget(m_eszkoz);
    auto* sor = new QHBoxLayout;
    sor->addWidget(new QLabel(felirat, this));
    DateEdit1 = dmwindows::dateField(this, "DateEdit1");
    DateEdit2 = dmwindows::dateField(this, "DateEdit2");
    sor->addWidget(DateEdit1);
    sor->addWidget(DateEdit2);
    fo->addLayout(sor);
    return sor;
}

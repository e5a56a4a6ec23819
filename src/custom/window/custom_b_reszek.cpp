/*
 * Shared building blocks for the customer windows, which give them the same title row, date format
 * and warehouse handling. cbAblak comes first in a window's constructor, since it creates the main
 * layout that the other parts are then added to. Widgets are created with a parent, so Qt owns
 * them and the returned pointers must not be deleted.
 */
#include "custom/window/custom_b_reszek.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/ablak_reszek.h"
#include "custom/analysers/eladas_elemzo.h"
#include "data/ini_funct_dates.h"
#include "data/lang_service.h"
#include "platform/ui/dialog_service.h"

namespace custom {

QLabel* cbCimPanel(QWidget* w, QBoxLayout* into)
{
    // The title is copied once, so it must be set before this call; a later change does not reach
    // the label.
    auto* cim = new QLabel(w->windowTitle(), w);
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    into->addWidget(cim);
    return cim;
}

QVBoxLayout* cbAblak(QWidget* w, const QString& name, const QString& title, bool felul)
{
    w->setObjectName(name);
    w->setWindowTitle(title);
    // Changing a window flag hides a widget that is already visible, so this belongs before the
    // window is first shown.
    if (felul) w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* outer = new QVBoxLayout(w);
    cbCimPanel(w, outer);
    return outer;
}

QDateEdit* cbDatum(QWidget* parent, QBoxLayout* into, const char* name)
{
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    into->addWidget(d);
    return d;
}

QHBoxLayout* cbIdoszak(QWidget* parent, QBoxLayout* into, const QString& felirat, QDateEdit*& tol, QDateEdit*& ig)
{
    auto* sor = new QHBoxLayout;
    into->addLayout(sor);
    sor->addWidget(new QLabel(felirat, parent));
    tol = cbDatum(parent, sor, "DateTimePicker1");
    ig = cbDatum(parent, sor, "DateTimePicker2");
    return sor;
}

QList<analyses::JeloltSor> cbJeloltRaktarak(const QList<analyses::JeloltSor>& sorok, const QListWidget* lista)
{
    QList<analyses::JeloltSor> out;
    for (const analyses::JeloltSor& r : analyses::jeloltSorok(sorok, lista))
        if (r.jelolt) out << r;
    return out;
}

void cbEgeszEv(QDateEdit* tol, QDateEdit* ig)
{
    // Today is read once, so both ends fall in the same year even around midnight. On 17 May 2024
    // the period becomes 2024.01.01. to 2024.12.31.
    const QDate ma = QDate::currentDate();
    tol->setDate(IniFunct::YearStart(ma));
    ig->setDate(QDate(ma.year(), 12, 31));
}

void cbRaktarKell(TDM& dm, QWidget* fokusz)
{
    QString szoveg;
    langOf(dm).GetLangText(QStringLiteral("All"), QStringLiteral("raktar_kell!"), szoveg, raktarKellUzenet());
    platform::ui::showMessage(szoveg, platform::ui::applicationTitle() + QStringLiteral(" dialog"));
    if (fokusz) fokusz->setFocus();
}

} // namespace custom

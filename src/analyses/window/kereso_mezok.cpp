/*
 * Builds the date and look-up rows that list windows place on their forms, and runs the pickers
 * and the preview behind them. The builders create widgets under the caller's parent and return
 * them through reference pointers, so the window keeps direct access while Qt owns them. A look-up
 * edit sends its keys to the parent's event filter, which can pass them to keresoBillentyu, so F2
 * reaches the same kind of action as the "..." button. A cancelled picker leaves both code and
 * text untouched.
 */
#include "analyses/window/kereso_mezok.h"

#include <tuple>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "analyses/window/ertekesites_szuro_form.h"
#include "data/dm_connection.h"
#include "data/project_lookups.h"
#include "data/pick_reference.h"
#include "data/projekt_info.h"
#include "data/windows/master_editor.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

// No date is set here, so the editor shows Qt's default until the caller supplies one.
QDateTimeEdit* datumSzerkeszto(QWidget* parent, const QString& name, bool idovel)
{
    auto* e = new QDateTimeEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(idovel ? QStringLiteral("yyyy.MM.dd. HH:mm") : QStringLiteral("yyyy.MM.dd."));
    return e;
}

// The object names are fixed, so a second such row under the same parent would make a search by
// name ambiguous.
void idoszakSor(QWidget* parent, QFormLayout* form, const QString& caption, QDateTimeEdit*& tol, QDateTimeEdit*& ig)
{
    auto* idoszak = new QHBoxLayout;
    tol = datumSzerkeszto(parent, QStringLiteral("DateTimePicker1"));
    ig = datumSzerkeszto(parent, QStringLiteral("DateTimePicker2"));
    idoszak->addWidget(tol);
    idoszak->addWidget(new QLabel(QStringLiteral("-"), parent));
    idoszak->addWidget(ig);
    form->addRow(caption, idoszak);
}

// Must run before fajta() or kitolt(), which dereference the pointers set here.
void DatumSzuroResz::epit(QWidget* parent, QFormLayout* form, QDateEdit*& tol_, QDateEdit*& ig_, QRadioButton*& kelte_,
                          QRadioButton*& telj_, QRadioButton*& fizhat_)
{
    auto* datumok = new QHBoxLayout;
    int n = 0;
    // The loop fills the struct's own fields in order: tol becomes DateTimePicker_szabad1 and ig
    // DateTimePicker_szabad2.
    for (QDateEdit** d : {&tol, &ig}) {
        *d = new QDateEdit(QDate::currentDate(), parent);
        (*d)->setObjectName(QStringLiteral("DateTimePicker_szabad%1").arg(++n));
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        datumok->addWidget(*d);
    }
    form->addRow(QStringLiteral("Dátum szűrő:"), datumok);
    auto* fajtak = new QHBoxLayout;
    const std::tuple<QRadioButton**, const char*, QString> gombok[] = {
        {&kelte, "RadioButton_szamlakelte", QStringLiteral("Bizonylat kelte")},
        {&telj, "RadioButton_teljdatum", QStringLiteral("Teljesítés dátuma")},
        {&fizhat, "RadioButton_fizhat", QStringLiteral("Fizetési határideje")}};
    // The three buttons join no button group; they exclude each other because Qt makes radio
    // buttons with a common parent auto-exclusive. Another ungrouped radio button directly under
    // that parent would join the same choice.
    for (const auto& [gomb, nev, felirat] : gombok) {
        *gomb = new QRadioButton(felirat, parent);
        (*gomb)->setObjectName(QLatin1String(nev));
        fajtak->addWidget(*gomb);
    }
    kelte->setChecked(true);
    form->addRow(QString(), fajtak);
    // Assigning one tie to the other copies the five pointers, so the window's members and this
    // struct refer to the same widgets.
    std::tie(tol_, ig_, kelte_, telj_, fizhat_) = std::tie(tol, ig, kelte, telj, fizhat);
}

DatumFajta DatumSzuroResz::fajta() const
{
    // Kelte is the fallback, so it is also the answer if no button is checked.
    return telj->isChecked() ? DatumFajta::TeljDatum : fizhat->isChecked() ? DatumFajta::FizHatarido : DatumFajta::Kelte;
}

void iranyitoszamValaszt(QLineEdit* edit)
{
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("Iszam"), edit->text().trimmed());
    req.presets.insert(QStringLiteral("Telepules"), QString());
    req.presets.insert(QStringLiteral("VisszaadottMezo"), 1);
    const pick::PickResult r = pick::IranyitoszamPicker::pick(req);
    if (r.picked()) edit->setText(r.KivalasztottKod);
}

bool projektValaszt(TDM& dm, int& kod, QLineEdit* edit)
{
    pick::PickRequest req;
    req.KeresettKod = kod;
    const pick::PickResult r = pick::ProjektPicker::pick(req);
    // Returning before `kod` is written keeps the code and the displayed text in step after a
    // cancel.
    if (!r.picked()) return false;
    kod = r.KivalasztottKod.toInt();
    TProjektInfo info;
    dmprojects::GetProjektInfo(mainConnectionOf(dm), kod, info);
    // Empty parts keep their separators: place "A", no description and note "C" give "A; ; C".
    edit->setText(QStringList{info.helyszin, info.leiras, info.megjegyzes}.join(QStringLiteral("; ")));
    return true;
}

void szovegSor(QWidget* parent, QFormLayout* form, QLineEdit*& edit, const QString& name, const QString& caption)
{
    edit = new QLineEdit(parent);
    edit->setObjectName(name);
    form->addRow(caption, edit);
}

QPushButton* keresoSor(QWidget* parent, QFormLayout* form, QLineEdit*& edit, const QString& name,
                       const QString& buttonName, const QString& caption, std::function<void()> pick)
{
    edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // A read-only edit still receives key presses; the parent has to override eventFilter and call
    // keresoBillentyu for F2 and Delete to work.
    edit->installEventFilter(parent);
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(buttonName);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(b);
    form->addRow(caption, row);
    QObject::connect(b, &QPushButton::clicked, parent, platform::ui::guarded(std::move(pick)));
    return b;
}

// Returning true from an event filter stops the key from reaching the edit, while false lets other
// keys through. Modifiers are not looked at, so Shift+F2 picks as well.
bool keresoBillentyu(QEvent* event, const std::function<void()>& pick, const std::function<void()>& clear)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F2) {
        platform::ui::guarded(pick)();
        return true;
    }
    if (key == Qt::Key_Delete) {
        clear();
        return true;
    }
    return false;
}

void elonezetAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber, bool& lablec,
                  const std::function<void()>& futtat, const QString& header, const QString& detail, const QString& summary)
{
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back even if `futtat` throws, and the closing brace does
        // so before the report is handed over.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        futtat();
    }
    // The caller keeps the flag next to its report; without it, each further preview would add
    // another footer. The width is what the margins leave: 210 with margins of 10 and 10 gives
    // 190.
    if (!lablec) {
        master::addListFooter(r, r.pageSize().width() - r.margins.left - r.margins.right);
        lablec = true;
    }
    listaRiportAtad(r, rows, reportNumber, header, detail, summary);
}

} // namespace analyses

/*
 * Runs two windows from one filter panel: the sales of tracked units, and the movements of a
 * single unit. EgyedListaForm builds the panel, gathers the choices in szuro and starts the
 * preview, while each derived window supplies its own list object, title and the kovetes flag.
 * That flag changes two captions and makes the unit mandatory. FormShow has to run before
 * printing, since it loads the warehouses the filter is read from.
 */
#include "lists/trade/window/egyed_mozgas_listazo_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_dates.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "platform/report/report.h"
#include "lists/trade/window/fajta_panel.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

// Takes over the list object, which must not be null because FormShow and NyomtatasExecute
// dereference it directly. FormCreate is not called here: each derived constructor calls it after
// setting its own object name and title.
EgyedListaForm::EgyedListaForm(TDM& dm, platform::db::Connection& conn, bool kovetes, std::unique_ptr<EgyedListaAlap> lista,
                               QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::move(lista))
    , m_kovetes(kovetes)
{
    auto [outer, top, left] = analyses::ablakKeret(this);
    auto* form = new QFormLayout;
    left->addLayout(form);
    analyses::idoszakSor(this, form, kovetes ? QStringLiteral("Készlet könyvelés dátuma:") : QStringLiteral("Értékesítés könyv. dátuma:"), DateTimePicker1, DateTimePicker2);
    analyses::keresoSor(this, form, Edit_tetel_kod, QStringLiteral("Edit_tetel_kod"), QStringLiteral("SpeedButton_EditItemName"),
                        QStringLiteral("Tétel:"), [this] { TetelValasztas(); })
        ->setToolTip(QStringLiteral("Tétel törzs"));
    analyses::keresoSor(this, form, Edit_egyedi_kod, QStringLiteral("Edit_egyedi_kod"), QStringLiteral("SpeedButton_egyedi"),
                        QStringLiteral("Egyedi azonosító:"), [this] { EgyediValasztas(); });
    QPushButton* partnerGomb = partnerListaPanel(this, left, kovetes ? QStringLiteral("Partner:") : QStringLiteral("Vevő:"), Partnerek);
    ListBox_partner_nev = Partnerek.ListBox_partner_nev;
    CheckListBox_raktar_kod = analyses::addCheckList(this, top, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    connect(partnerGomb, &QPushButton::clicked, this, guarded([this] { Partnerek.valaszt(&m_conn); }));
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(700, 330);
}

EgyedListaForm::~EgyedListaForm() = default;

void EgyedListaForm::FormShow()
{
    const QDate ma = QDate::currentDate();
    // Every opening resets the period to the whole calendar year, days to come included: opened on
    // 17 May 2024, it runs from 2024-01-01 to 2024-12-31.
    DateTimePicker1->setDate(QDate(ma.year(), 1, 1));
    DateTimePicker2->setDate(QDate(ma.year(), 12, 31));
    Raktarak = analyses::raktarakFeltolt(m_conn, CheckListBox_raktar_kod, nullptr);
    // The code and its text are cleared together, as szuro passes on both.
    TetelKod = 0;
    Edit_tetel_kod->clear();
    Partnerek.torol();
    m_lista->setNevsorok(analyses::analizisBeallitasok(m_conn).tetelNevsorok);
}

EgyedSzuro EgyedListaForm::szuro() const
{
    EgyedSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    // Only ticked warehouses are added, code and name in pairs, so the two lists keep the same
    // order.
    for (const analyses::JeloltSor& r : analyses::jeloltSorok(Raktarak, CheckListBox_raktar_kod))
        if (r.jelolt) {
            sz.raktarak << r.kod;
            sz.raktarNevek << r.nev;
        }
    sz.tetelKod = TetelKod;
    sz.tetelNev = Edit_tetel_kod->text();
    sz.partnerKodok = Partnerek.kodok;
    sz.partnerNevek = Partnerek.nevek;
    sz.egyediKod = EgyediKod;
    sz.egyediAzonosito = Edit_egyedi_kod->text();
    return sz;
}

void EgyedListaForm::NyomtatasExecute()
{
    const EgyedSzuro sz = szuro();
    if (sz.raktarak.isEmpty() && analyses::elutasit(analyses::raktarKellUzenet(), CheckListBox_raktar_kod)) return;
    // Checked after the warehouses and only in the following window, where an egyediKod of 0 means
    // that no unit has been chosen. In the sales window the unit stays optional.
    if (m_kovetes && sz.egyediKod == 0 && analyses::elutasit(egyediAzonositoKellUzenet(), Edit_egyedi_kod)) return;
    analyses::elonezetAtad(m_lista->report(), m_lista->query(), EgyedListaAlap::reportNumber(), m_footer,
                           [this, &sz] { m_lista->run(sz); });
}

// Nothing is stored until the picked item has passed the type check, so cancelling or a refused
// item leaves both the code and the text as they were.
void EgyedListaForm::TetelValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = TetelKod;
    const pick::PickResult r = pick::TetelPicker::pick(req);
    if (!r.picked()) return;
    const int kod = r.KivalasztottKod.toInt();
    // The type counts only when t.van is true; otherwise the item is accepted without the check.
    const analyses::TetelTipus t = analyses::tetelTipus(m_conn, kod);
    // A service item has no units: the earlier choice stays.
    if (t.van && t.tipus == 0) {
        IniFunct::ShowBox(szolgaltatasTetelUzenet(), QStringLiteral("Tétel hiba"));
        return;
    }
    TetelKod = kod;
    Edit_tetel_kod->setText(t.nev);
}

void EgyedListaForm::EgyediValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = EgyediKod;
    const pick::PickResult r = pick::TetelEgyediPicker::pick(req);
    if (!r.picked()) return;
    // The new code is stored first because the identifier shown in the field is looked up by it.
    // toInt gives 0 for text that is not a number, which the form treats as no unit.
    EgyediKod = r.KivalasztottKod.toInt();
    Edit_egyedi_kod->setText(egyediAzonosito(m_conn, EgyediKod));
}

bool EgyedListaForm::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses in the partner list end here, and an unhandled one goes on to the list widget.
    // Everything else is offered to the item field, then the unit field, then the base class.
    if (event->type() == QEvent::KeyPress && watched == ListBox_partner_nev) {
        bool handled = false;
        guarded([&] { handled = Partnerek.billentyu(static_cast<QKeyEvent*>(event)->key(), &m_conn); })();
        return handled;
    }
    if (analyses::kodMezoBillentyu(watched, event, Edit_tetel_kod, TetelKod, [this] { TetelValasztas(); }))
        return true;
    if (analyses::kodMezoBillentyu(watched, event, Edit_egyedi_kod, EgyediKod, [this] { EgyediValasztas(); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

// The list created here must be an EgyedMozgasLista, because lista() casts m_lista to that type
// without a check.
TEgyed_mozgas_listazoForm::TEgyed_mozgas_listazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : EgyedListaForm(dm, conn, false, std::make_unique<EgyedMozgasLista>(&conn), parent)
{
    setObjectName(QStringLiteral("Egyed_mozgas_listazoForm"));
    setWindowTitle(QStringLiteral("Egyed mozgás listázó"));
    FormCreate();
}

// Passing true makes NyomtatasExecute insist on a unit. The list must be an EgyedKovetoLista for
// the cast in lista().
TEgyedi_listazoForm::TEgyedi_listazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : EgyedListaForm(dm, conn, true, std::make_unique<EgyedKovetoLista>(&conn), parent)
{
    setObjectName(QStringLiteral("Egyedi_listazoForm"));
    setWindowTitle(QStringLiteral("Egyed mozgást követő"));
    FormCreate();
}

} // namespace lists

/*
 * Lets the user choose one warehouse, a partner, a project, a remark and a date range, and
 * previews the uninvoiced project delivery notes that match. The codes behind the lookup fields
 * are kept in RaktarKod, PartnerKod and ProjektKod, and the edits show only their names, so the
 * two must change together. Picking and clearing go through valaszt and torol, which tell the
 * fields apart by pointer. FormShow sets the starting state, szuro collects the fields into a
 * filter, and NyomtatasExecute hands that to the common preview.
 */
#include "analyses/uninvoiced/window/nemszlapszall_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/uninvoiced/window/nem_szamlazott_elonezet.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/projekt_info.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

QString nemVevoUzenet() { return QStringLiteral("A kiválasztott partner nem vevő vagy vevő/beszállító besorolású!"); }

// The type check is done by the name lookup itself, which is limited to customers: an empty name
// means the code is not accepted as one.
bool vevoPartner(platform::db::Connection& db, int partnerKod)
{
    return !kodNev(&db, KodNev::VevoPartner, partnerKod).isEmpty();
}

TNemszlapszall_listaForm::TNemszlapszall_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : DmForm(dm, parent)
    , m_conn(&conn)
    , m_lista(std::make_unique<NemSzamlazottLista>(projektSzallitoProfil(), m_conn))
{
    setObjectName(QStringLiteral("Nemszlapszall_listaForm"));
    setWindowTitle(projektSzallitoProfil().ablakCim);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* form = new QFormLayout;
    top->addLayout(form);
    auto edit = [this, form](QLineEdit*& e, const char* name, const char* button, const QString& caption) {
        // Keeps the address of the member, not its value: the member gets its edit only in
        // keresoSor, and the callback reads it later, at the click.
        QLineEdit** target = &e;
        keresoSor(this, form, e, QLatin1String(name), QLatin1String(button), caption, [this, target] { valaszt(*target); });
    };
    edit(Edit_raktar_kod, "Edit_raktar_kod", "SpeedButton_raktar", QStringLiteral("Raktár:"));
    edit(Edit_partner_nev, "Edit_partner_nev", "SpeedButton_Partner", QStringLiteral("Partner:"));
    edit(Edit_projekt_kod, "Edit_projekt_kod", "SpeedButton_projekt", QStringLiteral("Projekt:"));
    szovegSor(this, form, Edit_Megjegyzes, QStringLiteral("Edit_Megjegyzes"), QStringLiteral("Megjegyzés:"));
    m_datum.epit(this, form, DateTimePicker_szabad1, DateTimePicker_szabad2, RadioButton_szamlakelte,
                 RadioButton_teljdatum, RadioButton_fizhat);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    RadioGroup_fajta = addRadioGroup(this, right, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_fajta"),
                                     projektSzallitoProfil().listaFajtak);
    RadioGroup_sorrend = nevsorCsoport(this, right);
    // The item order matters only for list kind 1. idClicked comes from clicks and not from
    // setChecked, so FormShow has to disable these buttons itself.
    connect(RadioGroup_fajta, &QButtonGroup::idClicked, this, [this](int id) {
        for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(id == 1);
    });
    listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(567, 354);
    FormCreate();
}

TNemszlapszall_listaForm::~TNemszlapszall_listaForm() = default;

void TNemszlapszall_listaForm::FormShow()
{
    if (!m_conn) return;
    RadioGroup_fajta->button(0)->setChecked(true);
    RadioGroup_sorrend->button(0)->setChecked(true);
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(false);
    const QStringList sorok = analizisBeallitasok(*m_conn).tetelNevsorok;
    // Button 0 keeps its own caption and the configured names start at button 1, so there may be
    // no more names than buttons after the first.
    for (int i = 0; i < sorok.size(); ++i) RadioGroup_sorrend->button(i + 1)->setText(sorok[i]);
    m_lista->setNevsorok(sorok);
    // A user bound to a warehouse gets it, and may not change it.
    const SajatRaktar u = sajatRaktar(*m_conn);
    const bool kotott = u.kotott != 0;
    // A warehouse already chosen is kept. A user who has a warehouse but is not bound to it gets
    // it only as a starting value and may still change it.
    if (u.kod != 0 && RaktarKod == 0) {
        RaktarKod = u.kod;
        Edit_raktar_kod->setText(kodNev(m_conn, KodNev::Raktar, RaktarKod));
    }
    Edit_raktar_kod->setEnabled(!kotott);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("SpeedButton_raktar"))) b->setEnabled(!kotott);
}

// A code of 0 means nothing chosen. For the warehouse this leaves raktarak empty, which the
// preview refuses; an empty partner list passes.
NemSzamlazottSzuro TNemszlapszall_listaForm::szuro() const
{
    NemSzamlazottSzuro sz;
    if (RaktarKod != 0) {
        sz.raktarak = {RaktarKod};
        sz.raktarNevek = {Edit_raktar_kod->text()};
    }
    if (PartnerKod != 0) {
        sz.partnerKodok = {PartnerKod};
        sz.partnerNevek = {Edit_partner_nev->text()};
    }
    sz.projektKod = ProjektKod;
    sz.megjegyzes = Edit_Megjegyzes->text();
    sz.pontosMegjegyzes = true;
    sz.datumSzuro = true;
    m_datum.kitolt(sz);
    // checkedId gives -1 when no button is checked; the kind is later used as an array index, so
    // it is raised to 0.
    sz.fajta = qMax(0, RadioGroup_fajta->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    return sz;
}

void TNemszlapszall_listaForm::NyomtatasExecute()
{
    // The temporary filter lives until this call returns, which covers the preview's use of it by
    // reference. m_footer belongs to the window, so the flags carry over from one preview to the
    // next.
    nemSzamlazottElonezet(*m_lista, szuro(), m_footer, Edit_raktar_kod);
}

// A refused partner also drops the one chosen before. Code and text are cleared together, so that
// the filter cannot hold a partner the window no longer shows.
void TNemszlapszall_listaForm::partnerAtvetel(int kod)
{
    if (!vevoPartner(*m_conn, kod)) {
        PartnerKod = 0;
        Edit_partner_nev->clear();
        IniFunct::ShowBox(nemVevoUzenet(), QStringLiteral("Kiválasztás hiba."));
        return;
    }
    PartnerKod = kod;
    Edit_partner_nev->setText(kodNev(m_conn, KodNev::Partner, kod));
}

void TNemszlapszall_listaForm::valaszt(QLineEdit* e)
{
    if (e == Edit_raktar_kod) {
        kodValaszt<pick::RaktarPicker>(m_conn, KodNev::Raktar, RaktarKod, e);
    } else if (e == Edit_partner_nev) {
        pick::PartnerPickRequest req;
        req.KezdoKod = PartnerKod;
        // The picker opens filtered by the first five characters of the shown name: "Minta Kft."
        // gives "Minta".
        req.KezdoNevSzuro = e->text().left(5);
        req.partnerTipusIndex = 0;
        req.hasznalatbanIndex = 0;
        const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
        // A cancelled pick leaves the earlier partner in place.
        if (!r.picked()) return;
        partnerAtvetel(r.KivalasztottKod.toInt());
    } else if (e == Edit_projekt_kod) {
        projektValaszt(m_dm, ProjektKod, e);
    }
}

void TNemszlapszall_listaForm::torol(QLineEdit* e)
{
    if (e == Edit_partner_nev) PartnerKod = 0;
    else if (e == Edit_projekt_kod) ProjektKod = 0;
    else return; // the warehouse is cleared only by another pick
    e->clear();
}

// A key that keresoBillentyu has used for a pick or a clear stops here; other events, and those of
// objects that are not line edits, go on to the base form.
bool TNemszlapszall_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && keresoBillentyu(event, [this, e] { valaszt(e); }, [this, e] { torol(e); })) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses

/*
 * Lets the user tick consignment warehouses and previews one of three lists for them. Partners and
 * the agent never reach the filter themselves: choosing them only re-ticks the warehouse list, and
 * szuro reads the ticks. Raktarak and the check list run in parallel, filled together in FormShow,
 * and the other methods match them by row index. The list kind decides which report, query, number
 * and footer flag the preview uses.
 */
#include "lists/trade/window/bizomanyban_levo_tetelek_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "lists/trade/window/fajta_panel.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

Tbizomanyban_levo_tetelek_listaForm::Tbizomanyban_levo_tetelek_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::make_unique<BizomanyLista>(&conn))
{
    setObjectName(QStringLiteral("bizomanyban_levo_tetelek_listaForm"));
    setWindowTitle(QStringLiteral("Bizományba adott tételek listája"));
    auto [outer, top, left] = analyses::ablakKeret(this);
    QPushButton* partnerGomb = partnerListaPanel(this, left, QStringLiteral("Partner:"), Partnerek);
    // Copied once partnerListaPanel has set up the list; eventFilter recognises the partner list
    // by this pointer.
    ListBox_partner_nev = Partnerek.ListBox_partner_nev;
    auto* form = new QFormLayout;
    left->addLayout(form);
    analyses::keresoSor(this, form, Edit_Uzletkoto_kod, QStringLiteral("Edit_Uzletkoto_kod"), QStringLiteral("SpeedButton_Uzletkoto"),
                        QStringLiteral("Üzletkötő:"), [this] { uzletkotoValaszt(); });
    analyses::szovegSor(this, form, Edit_Megjegyzes, QStringLiteral("Edit_Megjegyzes"), QStringLiteral("Megjegyzés:"));
    CheckBox_egyedi = new QCheckBox(QStringLiteral("Egyed megjelenítés bekapcsolva"), this);
    CheckBox_egyedi->setObjectName(QStringLiteral("CheckBox_egyedi"));
    left->addWidget(CheckBox_egyedi);
    auto* mid = new QVBoxLayout;
    top->addLayout(mid);
    // The position of a caption is its kind, 0 to 2. ListaFajtaValasztas, szuro and m_footer
    // depend on these numbers, so reordering the captions changes what they mean.
    RadioGroup_fajta = analyses::addRadioGroup(
        this, mid, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_fajta"),
        {QStringLiteral("Nem számlázott szállító bizonylatok listázása (telj.dat sorrend)"),
         QStringLiteral("Nem számlázott szállítók tételeinek összesített listázása"),
         QStringLiteral("Nem számlázott szállítók partnerenkénti összesített listázása")});
    RadioGroup_sorrend = analyses::nevsorCsoport(this, mid);
    CheckListBox_raktar_kod = analyses::addCheckList(this, top, QStringLiteral(" Bizományosi raktárak "),
                                                     QStringLiteral("CheckListBox_raktar_kod"));
    connect(partnerGomb, &QPushButton::clicked, this, guarded([this] { partnerValaszt(); }));
    connect(RadioGroup_fajta, &QButtonGroup::idClicked, this, [this](int id) { ListaFajtaValasztas(id); });

    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(826, 335);
    FormCreate();
}

Tbizomanyban_levo_tetelek_listaForm::~Tbizomanyban_levo_tetelek_listaForm() = default;

void Tbizomanyban_levo_tetelek_listaForm::FormShow()
{
    RadioGroup_fajta->button(0)->setChecked(true);
    RadioGroup_sorrend->button(0)->setChecked(true);
    const QStringList sorok = analyses::analizisBeallitasok(m_conn).tetelNevsorok;
    // Button 0 keeps its own caption, and the configured names go to buttons 1 to 3. With two
    // names, buttons 1 and 2 are relabelled and button 3 stays as it was; a fourth name is not
    // shown.
    for (int i = 0; i < sorok.size() && i < 3; ++i) RadioGroup_sorrend->button(i + 1)->setText(sorok[i]);
    m_lista->setNevsorok(sorok);
    // Only the user's own warehouse is ticked; a user bound to it keeps it.
    const analyses::SajatRaktar sajat = analyses::sajatRaktar(m_conn);
    // Row i of the check list must stay Raktarak[i]: szuro takes the code from Raktarak by the
    // row's index. Refill both together and in the same order.
    Raktarak = bizomanyosRaktarak(m_conn);
    CheckListBox_raktar_kod->clear();
    for (const BizomanyosRaktar& r : Raktarak) analyses::addCheckItem(CheckListBox_raktar_kod, r.nev, r.kod == sajat.kod);
    CheckListBox_raktar_kod->setEnabled(sajat.kotott == 0);
    Partnerek.torol();
    // setChecked does not emit idClicked, so the state of the dependent controls is set here by
    // hand.
    ListaFajtaValasztas(0);
}

// Only kind 1, the summary by items, uses the order and the unit check box; for kinds 0 and 2 they
// are greyed out but keep their values.
void Tbizomanyban_levo_tetelek_listaForm::ListaFajtaValasztas(int kind)
{
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(kind == 1);
    CheckBox_egyedi->setEnabled(kind == 1);
}

// Sets every row, ticked or not, so ticks made earlier by hand are replaced. The predicate gets
// the row index.
void Tbizomanyban_levo_tetelek_listaForm::jelol(const std::function<bool(int)>& jelolt)
{
    for (int i = 0; i < CheckListBox_raktar_kod->count(); ++i)
        CheckListBox_raktar_kod->item(i)->setCheckState(jelolt(i) ? Qt::Checked : Qt::Unchecked);
}

// Works out one flag per warehouse from all the chosen partners. value(i) gives false past the end
// of the flags, so a surplus row is unticked. This and uzletkotoJeloles overwrite each other's
// ticks: the later call wins.
void Tbizomanyban_levo_tetelek_listaForm::partnerJeloles()
{
    const QList<bool> j = partnerRaktarai(Raktarak, Partnerek.kodok);
    jelol([&j](int i) { return j.value(i); });
}

void Tbizomanyban_levo_tetelek_listaForm::uzletkotoJeloles()
{
    const QList<bool> j = uzletkotoRaktarai(Raktarak, UzletkotoKod);
    jelol([&j](int i) { return j.value(i); });
}

BizomanySzuro Tbizomanyban_levo_tetelek_listaForm::szuro() const
{
    BizomanySzuro sz;
    // Codes and names are added in pairs, so raktarak[i] and raktarNevek[i] are the same
    // warehouse.
    for (int i = 0; i < Raktarak.size() && i < CheckListBox_raktar_kod->count(); ++i)
        if (CheckListBox_raktar_kod->item(i)->checkState() == Qt::Checked) {
            sz.raktarak << Raktarak[i].kod;
            sz.raktarNevek << Raktarak[i].nev;
        }
    sz.megjegyzes = Edit_Megjegyzes->text();
    sz.egyedi = CheckBox_egyedi->isChecked();
    // checkedId is -1 when no button is checked; qMax turns that into 0. NyomtatasExecute indexes
    // m_footer with this value, so it must stay within 0 to 2.
    sz.fajta = qMax(0, RadioGroup_fajta->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    return sz;
}

void Tbizomanyban_levo_tetelek_listaForm::NyomtatasExecute()
{
    const BizomanySzuro sz = szuro();
    // elutasit is called only when no warehouse is ticked, and the preview is dropped if it
    // returns true.
    if (sz.raktarak.isEmpty() && analyses::elutasit(analyses::raktarKellUzenet(), CheckListBox_raktar_kod)) return;
    analyses::elonezetAtad(m_lista->report(sz.fajta), m_lista->query(sz.fajta), BizomanyLista::reportNumber(sz.fajta),
                           m_footer[sz.fajta], [this, &sz] { m_lista->run(sz); });
}

void Tbizomanyban_levo_tetelek_listaForm::partnerValaszt()
{
    pick::PartnerPickRequest req;
    req.partnerTipusIndex = 3; // "Bizományos értékesítőnk"
    req.hasznalatbanIndex = 0; // "Aktív"
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    // A multiple choice arrives in the list; when that is empty, the single code is used as a list
    // of one.
    const QStringList codes = r.KivalasztottKodok.isEmpty() ? QStringList{r.KivalasztottKod} : r.KivalasztottKodok;
    for (int i = 0; i < codes.size(); ++i) {
        const int kod = codes[i].toInt();
        // The name list may be shorter than the code list: with three codes and two names, the
        // third name is looked up by its code.
        const QString nev = i < r.KivalasztottNevek.size() ? r.KivalasztottNevek[i]
                                                           : analyses::kodNev(&m_conn, analyses::KodNev::Partner, kod);
        // The code, the name and the visible row are appended together to keep the three in step.
        // Earlier picks stay.
        Partnerek.kodok << kod;
        Partnerek.nevek << nev;
        ListBox_partner_nev->addItem(nev);
    }
    partnerJeloles();
}

void Tbizomanyban_levo_tetelek_listaForm::uzletkotoValaszt()
{
    if (analyses::kodValaszt<pick::UzletkotoPicker>(&m_conn, analyses::KodNev::Uzletkoto, UzletkotoKod, Edit_Uzletkoto_kod))
        uzletkotoJeloles();
}

bool Tbizomanyban_levo_tetelek_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ListBox_partner_nev) {
        bool handled = false;
        guarded([&] {
            if (key == Qt::Key_F2) {
                partnerValaszt();
                handled = true;
                return;
            }
            handled = Partnerek.billentyu(key, &m_conn);
            if (handled) partnerJeloles();
        })();
        // A false lets the list widget handle the key itself; the base class filter is not asked
        // about keys of this list.
        return handled;
    }
    if (watched == Edit_Uzletkoto_kod) {
        // -1 stands for no agent, as in the member's initial value. The ticks are worked out again
        // after the code is reset, because uzletkotoJeloles reads it.
        const auto torol = [this] {
            UzletkotoKod = -1;
            Edit_Uzletkoto_kod->clear();
            uzletkotoJeloles();
        };
        if (analyses::keresoBillentyu(event, [this] { uzletkotoValaszt(); }, torol)) return true;
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists

/*
 * Runs a window that sets up and prints a summary of stock movements. The constructor builds the
 * filters; each showing then refreshes captions, names, the price right and the warehouse list
 * from the database, while the picked codes stay. Picker buttons and keys change those codes, and
 * eventFilter() sends the keys to the right picker. Printing gathers everything through keres()
 * into one request, runs the list object with it and hands over the report unless the request was
 * refused.
 */
#include "lists/stock/window/raktarmozgas_osszesites_lista_form.h"


#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/fajta_billentyu.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "lists/stock/keszlet_lista.h"
#include "lists/stock/window/lista_reszek.h"
#include "platform/report/report.h"

namespace lists {

Traktarmozgas_osszesites_listaForm::Traktarmozgas_osszesites_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : RaktarListaForm(dm, parent, conn, QStringLiteral("raktarmozgas_osszesites_listaForm"), QStringLiteral("Raktármozgás összesítő"))
    , m_lista(std::make_unique<MozgasOsszesites>(conn))
{
    using namespace analyses;
    // Done once here, because the report belongs to the list object and serves each print for as
    // long as the window lives.
    lablec(m_lista->report());
    // Without a connection the workstation's date is used, so the window can still be built.
    const QDate ma = m_conn ? szerverDatum(*m_conn) : QDate::currentDate();

    auto [outer, top, left] = analyses::ablakKeret(this);
    RadioGroup_Lista = addRadioGroup(this, left, QStringLiteral(" Lista fajta (összesítés módja) "),
                                     QStringLiteral("RadioGroup_Lista"), osszesitesFajtaFeliratok({}), 2);
    auto* datumSor = new QHBoxLayout;
    datumSor->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), this));
    RadioGroup_datum = addRadioGroup(this, left, QString(), QStringLiteral("RadioGroup_datum"), osszesitesDatumFeliratok(), 3);
    DateTimePicker_szabad1 = datumMezo(this, QStringLiteral("DateTimePicker_szabad1"), ma);
    DateTimePicker_szabad2 = datumMezo(this, QStringLiteral("DateTimePicker_szabad2"), ma);
    datumSor->addWidget(DateTimePicker_szabad1);
    datumSor->addWidget(new QLabel(QStringLiteral("-"), this));
    datumSor->addWidget(DateTimePicker_szabad2);
    datumSor->addStretch();
    // Added only now, so the row with the label and the two dates stands below the date kind
    // buttons, although it was begun before them.
    left->addLayout(datumSor);
    CheckListBox_raktar_kod = addCheckList(this, left, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));

    auto* middle = new QVBoxLayout;
    top->addLayout(middle);
    auto* form = new QFormLayout;
    middle->addLayout(form);
    Edit_tetel_kod = kodMezo(this, QStringLiteral("Edit_tetel_kod"));
    form->addRow(QStringLiteral("Tétel:"), editGombbal(this, Edit_tetel_kod, QStringLiteral("SpeedButton_EditItemName"),
                                                       QStringLiteral("Tétel törzs"), [this] { TetelValasztas(); }));
    // The window is passed in twice, and the list's keys come back to eventFilter(), which
    // compares against this pointer.
    ListBox_partner_nev = m_partnerek.lista(this, this);
    ListBox_partner_nev->setMaximumHeight(70);
    auto* partnerSor = new QHBoxLayout;
    QPushButton* partnerGomb = valasztoGomb(this, QStringLiteral("SpeedButton_Partner"), QStringLiteral("Partner törzs"),
                                            [this] { m_partnerek.valaszt(m_conn); });
    partnerSor->addWidget(ListBox_partner_nev);
    partnerSor->addWidget(partnerGomb, 0, Qt::AlignTop);
    form->addRow(QStringLiteral("Partner:"), partnerSor);
    Edit_Mozgasnem_kod = kodMezo(this, QStringLiteral("Edit_Mozgasnem_kod"));
    form->addRow(QStringLiteral("Mozgásnem:"), editGombbal(this, Edit_Mozgasnem_kod, QStringLiteral("SpeedButton_Mozgasnem"),
                                                           QStringLiteral("Mozgásnem törzs"), [this] { MozgasnemValasztas(); }));
    RadioGroup_ertekelesmod = ertekelesCsoport(this, middle, osszesitesErtekelesFeliratok());
    fajtaSzuroSor(this, middle, m_fajtak, CheckBox_fajta, Edit_Fajta, 2, [this] { FajtaValasztas(); });

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    RadioGroup_teteltipus = tetelTipusCsoport(this, right, tetelTipusFeliratok());
    RadioGroup_engkot = engedelyCsoport(this, right);
    RadioGroup_akcios = akciosCsoport(this, right);

    listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { Nyomtatas_(); });
    resize(770, 533);
    // The category codes start from the configured empty set, not from zeros, and are in place
    // before FormCreate() is called.
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    FormCreate();
}

Traktarmozgas_osszesites_listaForm::~Traktarmozgas_osszesites_listaForm() = default;

void Traktarmozgas_osszesites_listaForm::FormShow()
{
    // Without a connection the window keeps the captions and values it was built with.
    if (!m_conn) return;
    const analyses::AnalizisBeallitasok b = analyses::analizisBeallitasok(*m_conn);
    m_fajtaSzintNevek = b.fajtaNevek;
    const QStringList feliratok = osszesitesFajtaFeliratok(m_fajtaSzintNevek);
    // Button 0 keeps its caption from the constructor; buttons 1 to 6 take the firm's category
    // level names. This relies on the group using the ids 0 to 6 and on the caption list having at
    // least seven entries in the same order.
    for (int i = 1; i <= 6; ++i) RadioGroup_Lista->button(i)->setText(feliratok[i]);
    // Codes picked earlier survive reopening; only a set made up entirely of zeros is replaced,
    // and that has to happen before fajtaNevek() looks the names up.
    if (FajtaKod == std::array<int, 6>{}) FajtaKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    // No mode is passed, so the last valuation stays checked between openings. If the price right
    // was missing once, the gross retail choice forced then also stays until the user changes it.
    ertekelesmodok(RadioGroup_ertekelesmod, std::nullopt);
    // The codes are kept but the names are read again, so a renamed item or movement type shows
    // its current name.
    Edit_tetel_kod->setText(analyses::kodNev(m_conn, analyses::KodNev::Tetel, TetelKod));
    Edit_Mozgasnem_kod->setText(analyses::kodNev(m_conn, analyses::KodNev::Mozgasnem, MozgasnemKod));
    // Raktarak and the check list are filled by the same call because keres() later reads them
    // side by side; changing one alone would break the pairing.
    Raktarak = analyses::raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, m_dm);
}

// Takes a snapshot of the widgets and kept codes without changing either. Names travel beside
// their codes, so an edit's text must be refreshed whenever its code changes. A radio group with
// nothing checked yields -1, as checkedId() does in Qt.
MozgasOsszesitesKeres Traktarmozgas_osszesites_listaForm::keres() const
{
    MozgasOsszesitesKeres k;
    k.lista = RadioGroup_Lista->checkedId();
    k.datumFajta = RadioGroup_datum->checkedId();
    k.datum1 = DateTimePicker_szabad1->date();
    k.datum2 = DateTimePicker_szabad2->date();
    // Needs Raktarak and the check list as FormShow() left them; before the first showing Raktarak
    // is empty.
    k.raktarak = analyses::jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    k.tetelKod = TetelKod;
    k.tetelNev = Edit_tetel_kod->text();
    k.partnerKodok = m_partnerek.kodok;
    k.partnerNevek = m_partnerek.nevek;
    k.mozgasnemKod = MozgasnemKod;
    k.mozgasnemNev = Edit_Mozgasnem_kod->text();
    k.ertekelesmod = RadioGroup_ertekelesmod->checkedId();
    k.teteltipus = RadioGroup_teteltipus->checkedId();
    k.engkot = RadioGroup_engkot->checkedId();
    k.akcios = RadioGroup_akcios->checkedId();
    analyses::fajtaSzuroKitolt(k, CheckBox_fajta, FajtaKod, Edit_Fajta);
    k.fajtaSzintNevek = m_fajtaSzintNevek;
    // Holds the right as read at the last showing, and false before the first one, so a request
    // made earlier asks for no costs.
    k.beszerzesiAr = m_beszerzesiAr;
    return k;
}

void Traktarmozgas_osszesites_listaForm::Nyomtatas_()
{
    // The list has to run before its query is handed over. A refused request ends here and the
    // window stays open with its filters unchanged.
    if (analyses::elutasit(m_lista->run(keres()), CheckListBox_raktar_kod)) return;
    analyses::listaRiportAtad(m_lista->report(), m_lista->query(), 95);
}

// The code and its edit are passed together because keres() reads both.
void Traktarmozgas_osszesites_listaForm::TetelValasztas() { analyses::tetelValaszt(m_conn, TetelKod, Edit_tetel_kod); }

void Traktarmozgas_osszesites_listaForm::MozgasnemValasztas()
{
    analyses::kodValaszt<pick::MozgasnemPicker>(m_conn, analyses::KodNev::Mozgasnem, MozgasnemKod, Edit_Mozgasnem_kod);
}

// Offers a key first to the partner list, then to the category edits, the item edit and the
// movement type edit. The first one to handle it returns true, which stops Qt from delivering the
// key to the widget; everything else goes on to the base form.
bool Traktarmozgas_osszesites_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, since the cast to QKeyEvent is valid only for key events.
    if (event->type() == QEvent::KeyPress && watched == ListBox_partner_nev
        && m_partnerek.billentyu(static_cast<QKeyEvent*>(event)->key(), m_conn))
        return true;
    if (analyses::fajtaBillentyu(watched, event, Edit_Fajta, [this] { FajtaValasztas(); })
        || analyses::kodMezoBillentyu(watched, event, Edit_tetel_kod, TetelKod, [this] { TetelValasztas(); })
        || analyses::kodMezoBillentyu(watched, event, Edit_Mozgasnem_kod, MozgasnemKod, [this] { MozgasnemValasztas(); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists

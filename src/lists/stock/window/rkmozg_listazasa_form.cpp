/*
 * Runs a two-tab filter window and prints the stock movements that match. The picked filters live
 * as integer codes, and their read-only edits only show names: valaszt() and torol() change a
 * code, then nevekFrissit() rewrites the names. Each showing resets most filters to defaults, but
 * the warehouse, movement type and project codes carry over. Printing collects codes, names and
 * free texts with keres(), runs the list object and hands over its report unless the request was
 * refused.
 */
#include "lists/stock/window/rkmozg_listazasa_form.h"

#include <algorithm>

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
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/master_editor.h"
#include "lists/stock/keszlet_lista.h"
#include "lists/stock/window/lista_reszek.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

namespace {

// Makes an edit for typed text. It is writable and has no event filter, so F2 and Delete keep
// their ordinary meaning in it, unlike in the code edits.
QLineEdit* szovegEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

} // namespace

TRkmozg_listazasaForm::TRkmozg_listazasaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : RaktarListaForm(dm, parent, conn, QStringLiteral("Rkmozg_listazasaForm"), QStringLiteral("Raktármozgások listázása"))
    , m_lista(std::make_unique<MozgasLista>(conn))
{
    using namespace analyses;
    // The report belongs to the list object and is reused by each print, so its footer is set up
    // once, here.
    lablec(m_lista->report());

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    top->addWidget(PageControl, 1);

    auto* alap = new QWidget(PageControl);
    auto* alapL = new QVBoxLayout(alap);
    auto* datumSor = new QHBoxLayout;
    datumSor->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), alap));
    alapL->addLayout(datumSor);
    RadioGroup_datum = addRadioGroup(alap, alapL, QString(), QStringLiteral("RadioGroup_datum"), mozgasDatumFeliratok(), 3);
    auto* datumok = new QHBoxLayout;
    // Both dates are built without a value; FormShow() sets them when there is a connection.
    DateTimePicker1 = datumMezo(alap, QStringLiteral("DateTimePicker1"), QDate());
    DateTimePicker2 = datumMezo(alap, QStringLiteral("DateTimePicker2"), QDate());
    datumok->addWidget(DateTimePicker1);
    datumok->addWidget(new QLabel(QStringLiteral("-"), alap));
    datumok->addWidget(DateTimePicker2);
    datumok->addStretch();
    alapL->addLayout(datumok);
    auto* form = new QFormLayout;
    alapL->addLayout(form);
    // A code edit: read-only, F2 picks, Delete clears; its button picks.
    const auto kodSor = [this, alap, form](QLineEdit*& edit, const char* name, const QString& cimke, const char* gombNev,
                                           const QString& tipp) {
        edit = new QLineEdit(alap);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        // The edit's parent is the tab page, but the keys are handled by the form's eventFilter(),
        // so the form is installed explicitly. kodMezo() would install the page instead.
        edit->installEventFilter(this);
        // The click handler outlives this call, so it captures the pointer's value and not the
        // reference parameter. The copy has to be taken after the edit is created.
        QLineEdit* e = edit;
        form->addRow(cimke, editGombbal(alap, edit, QLatin1String(gombNev), tipp, [this, e] { valaszt(e); }));
    };
    kodSor(Edit_raktar_kod, "Edit_raktar_kod", QStringLiteral("Raktár:"), "SpeedButton_raktar", QStringLiteral("Raktár törzs"));
    kodSor(Edit_tetel_kod, "Edit_tetel_kod", QStringLiteral("Tétel:"), "SpeedButton_EditItemName", QStringLiteral("Tétel törzs"));
    kodSor(Edit_Mozgasnem_kod, "Edit_Mozgasnem_kod", QStringLiteral("Mozgásnem:"), "SpeedButton_Mozgasnem",
           QStringLiteral("Mozgásnem törzs"));
    kodSor(Edit_partner_kod2, "Edit_partner_kod2", QStringLiteral("Partner:"), "SpeedButton_Partner2", QStringLiteral("Partner törzs"));
    kodSor(Edit_projekt_kod, "Edit_projekt_kod", QStringLiteral("Projekt:"), "SpeedButton_projekt", QString());
    kodSor(Edit_partnercsoport, "Edit_partnercsoport", QStringLiteral("Partner csoport:"), "SpeedButton_partnercsoport",
           QStringLiteral("Partner csoport törzs"));
    PageControl->addTab(alap, QStringLiteral("Alap szűrők"));

    auto* tetelLap = new QWidget(PageControl);
    auto* tetelForm = new QFormLayout(tetelLap);
    {
        // This edit belongs to JellemzoBeszallito, the item's typical supplier. The partner filter
        // with PartnerKod is Edit_partner_kod2 on the first tab, so the two similar names must not
        // be swapped.
        Edit_partner_kod = new QLineEdit(tetelLap);
        Edit_partner_kod->setObjectName(QStringLiteral("Edit_partner_kod"));
        Edit_partner_kod->setReadOnly(true);
        Edit_partner_kod->installEventFilter(this);
        tetelForm->addRow(QStringLiteral("Jellemző beszállító:"),
                          editGombbal(tetelLap, Edit_partner_kod, QStringLiteral("SpeedButton_Partner"), QString(),
                                      [this] { valaszt(Edit_partner_kod); }));
    }
    Edit_nev = szovegEdit(tetelLap, QStringLiteral("Edit_nev"));
    tetelForm->addRow(QStringLiteral("Név:"), Edit_nev);
    Edit_sor2 = szovegEdit(tetelLap, QStringLiteral("Edit_sor2"));
    Edit_sor3 = szovegEdit(tetelLap, QStringLiteral("Edit_sor3"));
    Edit_sor4 = szovegEdit(tetelLap, QStringLiteral("Edit_sor4"));
    const std::array<QLineEdit*, 3> sorok{Edit_sor2, Edit_sor3, Edit_sor4};
    for (size_t i = 0; i < 3; ++i) {
        // The numbering starts at 2: index 0 reads "Sor2:", index 2 "Sor4:". The labels are kept
        // because FormShow() puts the firm's own captions on them.
        m_sorCimkek[i] = new QLabel(QStringLiteral("Sor%1:").arg(i + 2), tetelLap);
        tetelForm->addRow(m_sorCimkek[i], sorok[i]);
    }
    Edit_Tetel_azonosito_kod = szovegEdit(tetelLap, QStringLiteral("Edit_Tetel_azonosito_kod"));
    tetelForm->addRow(QStringLiteral("Tétel besorolás:"), Edit_Tetel_azonosito_kod);
    Edit_Besorolas = szovegEdit(tetelLap, QStringLiteral("Edit_Besorolas"));
    tetelForm->addRow(QStringLiteral("Besorolás:"), Edit_Besorolas);
    Edit_Kapcsolt_fokonyviszam = szovegEdit(tetelLap, QStringLiteral("Edit_Kapcsolt_fokonyviszam"));
    tetelForm->addRow(QStringLiteral("Főkönyviszám:"), Edit_Kapcsolt_fokonyviszam);
    PageControl->addTab(tetelLap, QStringLiteral("Tételre vonatkozó szűrők"));

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    RadioGroup_teteltipus = tetelTipusCsoport(this, right, tetelTipusFeliratok());
    RadioGroup_akcios = akciosCsoport(this, right);
    RadioGroup_engkot = engedelyCsoport(this, right);
    RadioGroup_ertekelesmod = ertekelesCsoport(this, right, {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO"),
                                             QStringLiteral("Kiskereskedelmi áron")});
    // Goes into the outer layout below the tabs, so the category filter stays visible on both
    // pages; six columns put all levels in one row.
    fajtaSzuroSor(this, outer, m_fajtak, CheckBox_fajta, Edit_Fajta, 6, [this] { FajtaValasztas(); });

    listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { Nyomtatas_(); });
    resize(819, 458);
    // Called last, when the widgets of both tabs exist.
    FormCreate();
}

TRkmozg_listazasaForm::~TRkmozg_listazasaForm() = default;

void TRkmozg_listazasaForm::FormShow()
{
    // All defaults below come from the database or follow from it, so without a connection the
    // window stays as built.
    if (!m_conn) return;
    PageControl->setCurrentIndex(0);
    RadioGroup_datum->button(0)->setChecked(true);
    // Both ends of the interval come from this single reading, so they cannot fall into different
    // years even when the window opens around midnight on New Year's Eve.
    const QDate ma = szerverDatum(*m_conn);
    DateTimePicker1->setDate(IniFunct::YearStart(ma));
    DateTimePicker2->setDate(IniFunct::YearEnd(ma));
    const analyses::SajatRaktar sajat = analyses::sajatRaktar(*m_conn);
    // The own warehouse is only a default. A kept code 3 stays 3 even if the own one is 5; a kept
    // 0 becomes 5, and with no own warehouse it stays 0.
    if (RaktarKod == 0 && sajat.kod != 0) RaktarKod = sajat.kod;
    Edit_raktar_kod->setEnabled(sajat.kotott == 0);
    // MozgasnemKod and ProjektKod are not in this chain, so those two filters carry over from the
    // previous opening.
    TetelKod = PartnerKod = PartnerCsoportKod = JellemzoBeszallito = 0;
    for (QLineEdit* e : {Edit_nev, Edit_sor2, Edit_sor3, Edit_sor4, Edit_Tetel_azonosito_kod, Edit_Besorolas,
                         Edit_Kapcsolt_fokonyviszam})
        e->clear();
    // Has to come before the labels below, because it refreshes the m_sor captions they are built
    // from.
    const analyses::AnalizisBeallitasok b = beallitasok();
    m_sorCimkek[0]->setText(m_sor2Cim + u':');
    m_sorCimkek[1]->setText(m_sor3Cim + u':');
    m_sorCimkek[2]->setText(m_sor4Cim + u':');
    Edit_projekt_kod->setEnabled(b.projektkezeles);
    for (QButtonGroup* g : {RadioGroup_teteltipus, RadioGroup_akcios, RadioGroup_engkot}) g->button(0)->setChecked(true);
    // The group has three choices, so the firm's setting is forced into 0 to 2: a stored 5 selects
    // 2 and a stored -1 selects 0. Without the limit button() could return null for an unknown id.
    // A missing price right overrides the result.
    ertekelesmodok(RadioGroup_ertekelesmod, qBound(0, b.arnyilvantartasModja, 2));
    // The codes are reset before fajtaNevek(), which copies them into the category part and shows
    // their names.
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    CheckBox_fajta->setChecked(false);
    // Comes last, since it shows the names of the codes set above, including those that were kept.
    nevekFrissit();
}

// Rewrites all seven code edits from their fields, whichever one changed. Callers need only set
// the code and call this, and no edit can go on showing the name of an earlier code. The category
// edits are not covered; fajtaNevek() serves them.
void TRkmozg_listazasaForm::nevekFrissit()
{
    using analyses::KodNev;
    Edit_raktar_kod->setText(analyses::kodNev(m_conn, KodNev::Raktar, RaktarKod));
    Edit_tetel_kod->setText(analyses::kodNev(m_conn, KodNev::Tetel, TetelKod));
    Edit_Mozgasnem_kod->setText(analyses::kodNev(m_conn, KodNev::Mozgasnem, MozgasnemKod));
    Edit_partner_kod2->setText(analyses::kodNev(m_conn, KodNev::Partner, PartnerKod));
    Edit_partner_kod->setText(analyses::kodNev(m_conn, KodNev::Partner, JellemzoBeszallito));
    // These two lookups take the connection by reference, so they are skipped when there is none,
    // and their edits keep their text.
    if (m_conn) {
        Edit_projekt_kod->setText(projektSzoveg(*m_conn, ProjektKod));
        Edit_partnercsoport->setText(partnerCsoportNev(*m_conn, PartnerCsoportKod));
    }
}

// Copies the filters into a request and leaves the window unchanged. Names are taken from the
// edits as shown, so they agree with the codes only because each code change is followed by
// nevekFrissit(). The project goes in by code alone, and typed texts are passed as entered,
// without trimming.
MozgasListaKeres TRkmozg_listazasaForm::keres() const
{
    MozgasListaKeres k;
    k.datumFajta = RadioGroup_datum->checkedId();
    k.datum1 = DateTimePicker1->date();
    k.datum2 = DateTimePicker2->date();
    k.raktarKod = RaktarKod;
    k.raktarNev = Edit_raktar_kod->text();
    k.tetelKod = TetelKod;
    k.tetelNev = Edit_tetel_kod->text();
    k.mozgasnemKod = MozgasnemKod;
    k.mozgasnemNev = Edit_Mozgasnem_kod->text();
    // Comes from Edit_partner_kod2, while Edit_partner_kod supplies the typical supplier's name
    // further down.
    k.partnerKod = PartnerKod;
    k.partnerNev = Edit_partner_kod2->text();
    k.partnerCsoport = PartnerCsoportKod;
    k.partnerCsoportNev = Edit_partnercsoport->text();
    k.projekt = ProjektKod;
    k.jellemzoBeszallito = JellemzoBeszallito;
    k.jellemzoBeszallitoNev = Edit_partner_kod->text();
    k.nev = Edit_nev->text();
    k.sor2 = Edit_sor2->text();
    k.sor3 = Edit_sor3->text();
    k.sor4 = Edit_sor4->text();
    k.tetelAzonosito = Edit_Tetel_azonosito_kod->text();
    k.besorolas = Edit_Besorolas->text();
    k.fokonyviszam = Edit_Kapcsolt_fokonyviszam->text();
    k.teteltipus = RadioGroup_teteltipus->checkedId();
    k.akcios = RadioGroup_akcios->checkedId();
    k.engkot = RadioGroup_engkot->checkedId();
    k.ertekelesmod = RadioGroup_ertekelesmod->checkedId();
    analyses::fajtaSzuroKitolt(k, CheckBox_fajta, FajtaKod, Edit_Fajta);
    k.sor2Cim = m_sor2Cim;
    k.sor3Cim = m_sor3Cim;
    k.sor4Cim = m_sor4Cim;
    // The right as read by the last FormShow(); a request made before that carries false.
    k.beszerzesiAr = m_beszerzesiAr;
    return k;
}

void TRkmozg_listazasaForm::Nyomtatas_()
{
    // run() has to come before the hand-over, because the report is passed on together with the
    // list's query. On refusal nothing is handed over.
    if (analyses::elutasit(m_lista->run(keres()), Edit_raktar_kod)) return;
    analyses::listaRiportAtad(m_lista->report(), m_lista->query(), 17);
}

// Accepts an item code only if tetelSzuroEllenoriz() returns no message. On a message it shows the
// text and returns early, so the earlier code and its displayed name both stay and still match.
// Without a connection the check is skipped and the code is taken as it is.
void TRkmozg_listazasaForm::tetelBeallit(int kod)
{
    const QString hiba = m_conn ? tetelSzuroEllenoriz(*m_conn, kod) : QString();
    if (!hiba.isEmpty()) {
        IniFunct::ShowBox(hiba, tetelHibaCim());
        return;
    }
    TetelKod = kod;
    nevekFrissit();
}

// Opens the picker that belongs to the given edit, starting from the code kept for it. The edit's
// pointer selects the branch, so a new code edit needs a branch here and in torol(). A cancelled
// pick leaves the code alone, and the refresh at the end then merely shows the same names again.
void TRkmozg_listazasaForm::valaszt(QLineEdit* edit)
{
    pick::PickRequest req;
    pick::PickResult r;
    if (edit == Edit_raktar_kod) {
        req.KeresettKod = RaktarKod;
        r = pick::RaktarPicker::pick(req);
        if (r.picked()) RaktarKod = r.KivalasztottKod.toInt();
    } else if (edit == Edit_tetel_kod) {
        req.KeresettKod = TetelKod;
        r = pick::TetelPicker::pick(req);
        if (r.picked()) tetelBeallit(r.KivalasztottKod.toInt());
        // Leaves without the common refresh: tetelBeallit() has already done it for an accepted
        // item, and a refused or cancelled one changed nothing.
        return;
    } else if (edit == Edit_Mozgasnem_kod) {
        req.KeresettKod = MozgasnemKod;
        r = pick::MozgasnemPicker::pick(req);
        if (r.picked()) MozgasnemKod = r.KivalasztottKod.toInt();
    } else if (edit == Edit_partner_kod2 || edit == Edit_partner_kod) {
        // The reference lets one branch serve both partner edits; the write below lands in
        // PartnerKod or JellemzoBeszallito, whichever edit was used.
        int& kod = edit == Edit_partner_kod2 ? PartnerKod : JellemzoBeszallito;
        req.KeresettKod = kod;
        req.presets.insert(QStringLiteral("hasznalatban"), 0);
        r = pick::PartnerPicker::pick(req);
        if (r.picked()) kod = r.KivalasztottKod.toInt();
    } else if (edit == Edit_projekt_kod) {
        req.KeresettKod = ProjektKod;
        r = pick::ProjektPicker::pick(req);
        if (r.picked()) ProjektKod = r.KivalasztottKod.toInt();
    } else if (edit == Edit_partnercsoport) {
        req.KeresettKod = PartnerCsoportKod;
        r = pick::PartnerCsoportPicker::pick(req);
        if (r.picked()) PartnerCsoportKod = r.KivalasztottKod.toInt();
    }
    nevekFrissit();
}

// Sets the edit's code to 0, the same value FormShow() uses when it resets a filter, and refreshes
// the names. A warehouse cleared this way remains 0 only until the next showing, which fills in
// the own warehouse if there is one.
void TRkmozg_listazasaForm::torol(QLineEdit* edit)
{
    if (edit == Edit_raktar_kod) RaktarKod = 0;
    else if (edit == Edit_tetel_kod) TetelKod = 0;
    else if (edit == Edit_Mozgasnem_kod) MozgasnemKod = 0;
    else if (edit == Edit_partner_kod2) PartnerKod = 0;
    else if (edit == Edit_partner_kod) JellemzoBeszallito = 0;
    else if (edit == Edit_projekt_kod) ProjektKod = 0;
    else if (edit == Edit_partnercsoport) PartnerCsoportKod = 0;
    nevekFrissit();
}

// Turns F2 into a pick and Delete into a clear on the code edits. Handled keys return true, so the
// edit never sees them; all other events go on to the base form.
bool TRkmozg_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Read-only tells the code edits from the typed ones. The category edits are read-only too and
    // are excluded by name, because valaszt() and torol() have no branch for them and the key
    // would be swallowed without effect.
    const bool kodEdit = edit && edit->isReadOnly()
                         && std::find(Edit_Fajta.begin(), Edit_Fajta.end(), edit) == Edit_Fajta.end();
    if (kodEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            // A key does not arrive through the button's connection, so the pick is wrapped here
            // and called at once, giving it the same action boundary as a click.
            guarded([this, edit] { valaszt(edit); })();
            return true;
        }
        if (key == Qt::Key_Delete) {
            torol(edit);
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists

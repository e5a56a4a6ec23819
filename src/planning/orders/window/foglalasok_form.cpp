/*
 * Shows customer order lines, the need list and the customers with reservations on three tabs,
 * each fed by a query of its own. szuro() turns the shared filters and the button groups into one
 * filter value, and FrissitExecute reopens all three queries with it and returns each list to its
 * former row. NyomtatasExecute reopens only the query of the open tab and prints from it.
 * lapValtas enables the controls that fit a tab and moves the order lines to the item selected in
 * the need list. The default buttons have to be set before the first refresh, because szuro()
 * reads them from the widgets.
 */
#include "planning/orders/window/foglalasok_form.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_print.h"
#include "data/ini_funct_text.h"
#include "data/pick_partner.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/z_query.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/ui/action_boundary.h"

namespace planning::orders {

using platform::ui::guarded;

// The three queries are created in the initializer list because the body passes their pointers to
// the grids.
TFoglalasokForm::TFoglalasokForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TFoglalasListaForm(dm, conn, parent)
    , m_foglalasok(lekerdezes(QStringLiteral("FoglalasokZQuery")))
    , m_szukseglet(lekerdezes(QStringLiteral("SzuksegletZQuery")))
    , m_vevok(lekerdezes(QStringLiteral("VevokZQuery")))
{
    setObjectName(QStringLiteral("FoglalasokForm"));
    setWindowTitle(QStringLiteral("Vevői rendelés tábla (visszaigazolásokból)"));

    // Fills the member pointer Visszaigazolas, which is connected at the end of the constructor
    // and switched by lapValtas.
    QToolBar* bar = alapAkciok({{&Visszaigazolas, {"Visszaigazolas", QStringLiteral("Visszaigazolás nyomtatvány")}}});
    auto* root = new QVBoxLayout(this);
    auto* sorrendMenu = new QMenu(QStringLiteral("Lista sorrend"), this);
    sorrendMenu->setObjectName(QStringLiteral("Listasorrend1"));
    Sorrend = new QActionGroup(this);
    const QStringList sorrendek{QStringLiteral("Alapértelmezett"), QStringLiteral("Termék neve"),
                                QStringLiteral("Termék sor2"), QStringLiteral("Partner neve")};
    // The index is stored as the action's data and cast to FoglalasSorrend when chosen, so the
    // captions have to follow the order of the enum.
    for (int i = 0; i < sorrendek.size(); ++i) {
        QAction* a = sorrendMenu->addAction(sorrendek[i]);
        a->setObjectName(QStringLiteral("Sorrend%1").arg(i));
        a->setCheckable(true);
        a->setChecked(i == 0);
        a->setData(i);
        Sorrend->addAction(a);
    }
    // A new order is applied at once, while the check boxes of this window only mark the list
    // outdated.
    connect(Sorrend, &QActionGroup::triggered, this, guarded([this](QAction* a) {
                m_sorrend = FoglalasSorrend(a->data().toInt());
                FrissitExecute();
            }));
    bar->addAction(sorrendMenu->menuAction());
    root->addWidget(bar);

    // Filters.
    auto* szurok = new QGridLayout;
    // Creates the four edits laid out below, so it has to come before the first of those addWidget
    // calls.
    szurokEpit();
    PartnerGomb = new QToolButton(this);
    PartnerGomb->setObjectName(QStringLiteral("PartnerGomb"));
    PartnerGomb->setText(QStringLiteral("..."));
    // The caption is rewritten and the list marked outdated only if the picker reports a choice; a
    // dismissed one leaves things as they are.
    connect(PartnerGomb, &QToolButton::clicked, this, guarded([this] {
                if (pick::partnerKod(PartnerKod)) {
                    szurokKiir();
                    elavult();
                }
            }));
    szurok->addWidget(new QLabel(QStringLiteral("Tétel:"), this), 0, 0);
    szurok->addWidget(Edit_tetel, 0, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Vevő:"), this), 1, 0);
    szurok->addWidget(Edit_partner, 1, 1);
    szurok->addWidget(PartnerGomb, 1, 2);
    szurok->addWidget(new QLabel(QStringLiteral("Jellemző beszállító:"), this), 0, 3);
    szurok->addWidget(Edit_beszallito, 0, 4);
    szurok->addWidget(new QLabel(QStringLiteral("Üzletkötő:"), this), 1, 3);
    szurok->addWidget(Edit_uzletkoto, 1, 4);
    // The returned pointer is not needed here, because the call also stores the box in
    // CheckBox_sztorno.
    sztornoDoboz();
    CheckBox_teljesult = new QCheckBox(QStringLiteral("Teljesültek elrejtése"), this);
    CheckBox_teljesult->setObjectName(QStringLiteral("CheckBox_teljesult"));
    szurok->addWidget(CheckBox_sztorno, 0, 5);
    szurok->addWidget(CheckBox_teljesult, 1, 5);
    connect(CheckBox_teljesult, &QCheckBox::toggled, this, [this] { elavult(); });
    root->addLayout(szurok);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The captions of the three extra name lines are looked up once and used in the first two
    // grids, so both show the same headings.
    const QString s2 = nevsorFelirat(kapcsolat(), 2);
    const QString s3 = nevsorFelirat(kapcsolat(), 3);
    const QString s4 = nevsorFelirat(kapcsolat(), 4);

    // Order lines.
    auto* lap1 = new QWidget(PageControl1);
    auto* v1 = new QVBoxLayout(lap1);
    auto* idoszakSor = new QHBoxLayout;
    // The ids of these buttons count from 0 in list order and szuro() casts them to
    // FoglalasIdoszak, so the three entries have to follow the enum.
    Idoszak = kapcsolok(lap1, idoszakSor,
                        {{QStringLiteral("SpeedButton_2honap"), QStringLiteral("Elmúlt 2 hónap")},
                         {QStringLiteral("SpeedButton_3honap"), QStringLiteral("Elmúlt 3 hónap")},
                         {QStringLiteral("SpeedButton_osszes"), QStringLiteral("Összes rendelés")}});
    v1->addLayout(idoszakSor);
    // The function at the end picks a row's colour from its reserved and invoiced quantities. It
    // refers to the two fields by name, so the statement has to go on delivering them under these
    // names.
    DBGrid1 = rendelesRacs(lap1, QStringLiteral("DBGrid1"), m_foglalasok.get(),
                           {{QStringLiteral("raktar_nev"), QStringLiteral("Raktár")},
                            {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                            {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                            {QStringLiteral("telj_datum"), QStringLiteral("Teljesítés")},
                            {QStringLiteral("partner_nev"), QStringLiteral("Vevő")},
                            {QStringLiteral("tetel_nev"), QStringLiteral("Termék neve")},
                            {QStringLiteral("sor2"), s2},
                            {QStringLiteral("sor3"), s3},
                            {QStringLiteral("sor4"), s4},
                            {QStringLiteral("foglalt"), QStringLiteral("Foglalt")},
                            {QStringLiteral("mennyiseg_szamlazva"), QStringLiteral("Teljesült")},
                            {QStringLiteral("fennmaradt"), QStringLiteral("Fennmaradt")},
                            {QStringLiteral("mee"), QStringLiteral("Mee.")},
                            {QStringLiteral("netto_egysegar"), QStringLiteral("Nettó egységár")},
                            {QStringLiteral("beszallito_nev"), QStringLiteral("Jellemző beszállító")}},
                           [](const SorErtek& sor) { return teljesulesSzin(sor, "foglalt", "mennyiseg_szamlazva"); });
    v1->addWidget(DBGrid1, 1);
    PageControl1->addTab(lap1, QStringLiteral("Foglalások"));
    // A double click on an order line does the same as the confirmation action.
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { VisszaigazolasExecute(); }));

    // Need list.
    auto* lap2 = new QWidget(PageControl1);
    auto* v2 = new QVBoxLayout(lap2);
    auto* hetekSor = new QHBoxLayout;
    QList<std::pair<QString, QString>> hetek;
    for (int i = 1; i <= 4; ++i) hetek.append({QStringLiteral("SpeedButton_het%1").arg(i), QStringLiteral("%1 héte rendelt").arg(i)});
    // The ids start at 1 here, so the checked id is itself the number of weeks: the button "3 héte
    // rendelt" has id 3 and szuro() sets hetek to 3.
    Hetek = kapcsolok(lap2, hetekSor, hetek, 1);
    CheckBox_tiltas = new QCheckBox(QStringLiteral("Megrendelés alatti tételek tiltása"), lap2);
    CheckBox_tiltas->setObjectName(QStringLiteral("CheckBox_tiltas"));
    // Ticked before the signal is connected, so the initial state does not call elavult() while
    // the window is still being built.
    CheckBox_tiltas->setChecked(true);
    connect(CheckBox_tiltas, &QCheckBox::toggled, this, [this] { elavult(); });
    hetekSor->addWidget(CheckBox_tiltas);
    auto* tipp = new QLabel(QStringLiteral("Készleten felüli foglalás-visszaigazolások, abból\nkivonva a már megrendelt mennyiséget."), lap2);
    tipp->setObjectName(QStringLiteral("Label_szukseglet"));
    hetekSor->addWidget(tipp);
    v2->addLayout(hetekSor);
    DBGrid2 = rendelesRacs(lap2, QStringLiteral("DBGrid2"), m_szukseglet.get(),
                           {{QStringLiteral("raktar_nev"), QStringLiteral("Raktár")},
                            {QStringLiteral("tetel_nev"), QStringLiteral("Termék neve")},
                            {QStringLiteral("sor2"), s2},
                            {QStringLiteral("sor3"), s3},
                            {QStringLiteral("sor4"), s4},
                            {QStringLiteral("mee"), QStringLiteral("Mee.")},
                            {QStringLiteral("beszallito_nev"), QStringLiteral("Jellemző beszállító")},
                            {QStringLiteral("szabad"), QStringLiteral("Szabad")},
                            {QStringLiteral("rendelt"), QStringLiteral("Rendelt")},
                            {QStringLiteral("foglalt"), QStringLiteral("Foglalt")},
                            {QStringLiteral("szukseglet"), QStringLiteral("Szükséglet")},
                            {QStringLiteral("rendeles_idoszak1"), QStringLiteral("Rendelés időszak1")},
                            {QStringLiteral("rendeles_idoszak2"), QStringLiteral("Rendelés időszak2")}});
    v2->addWidget(DBGrid2, 1);
    PageControl1->addTab(lap2, QStringLiteral("Szükséglet lista"));

    // Customers.
    auto* lap3 = new QWidget(PageControl1);
    auto* v3 = new QVBoxLayout(lap3);
    auto* vevoSor = new QHBoxLayout;
    // The extra "v" keeps these object names apart from those of the first tab. The ids run from 0
    // in the same order and are cast to the same enum.
    VevoIdoszak = kapcsolok(lap3, vevoSor,
                            {{QStringLiteral("SpeedButton_v2honap"), QStringLiteral("Elmúlt 2 hónap")},
                             {QStringLiteral("SpeedButton_v3honap"), QStringLiteral("Elmúlt 3 hónap")},
                             {QStringLiteral("SpeedButton_vosszes"), QStringLiteral("Összes rendelés")}});
    v3->addLayout(vevoSor);
    DBGrid3 = rendelesRacs(lap3, QStringLiteral("DBGrid3"), m_vevok.get(),
                           {{QStringLiteral("raktar_nev"), QStringLiteral("Raktár")},
                            {QStringLiteral("partner_nev"), QStringLiteral("Vevő")},
                            {QStringLiteral("telepules"), QStringLiteral("Település")},
                            {QStringLiteral("partner_kod_szoveg"), QStringLiteral("Vevőkód")},
                            {QStringLiteral("fennallo_ertek"), QStringLiteral("Fennálló foglalási érték")}});
    v3->addWidget(DBGrid3, 1);
    PageControl1->addTab(lap3, QStringLiteral("Foglalásban érintett vevők"));
    root->addWidget(PageControl1, 1);
    for (QTableView* g : {DBGrid1, DBGrid2, DBGrid3}) AddLayoutGrid(g);
    oszlopMenu({DBGrid1, DBGrid2, DBGrid3});

    // idClicked reports clicks but not setChecked calls, so FormShow can set its three default
    // buttons without starting a query for each. A user's click refreshes at once.
    for (QButtonGroup* g : {Idoszak, Hetek, VevoIdoszak})
        connect(g, &QButtonGroup::idClicked, this, guarded([this](int) { FrissitExecute(); }));
    // Connected only after the three tabs are in place: adding the first tab to an empty
    // QTabWidget already emits currentChanged, which would call lapValtas during construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int lap) { lapValtas(lap); }));
    connect(Visszaigazolas, &QAction::triggered, this, guarded([this] { VisszaigazolasExecute(); }));
    // Stays last, so that the inherited set-up finds all grids and actions ready.
    FormCreate();
}

TFoglalasokForm::~TFoglalasokForm() = default;

// Collects the filter from the members and the widgets without touching the queries.
// FrissitExecute uses one such value for its three statements, so they work with the same
// settings.
FoglalasSzuro TFoglalasokForm::szuro() const
{
    FoglalasSzuro sz;
    sz.tetelKod = TetelKod;
    sz.partnerKod = PartnerKod;
    sz.beszallitoKod = BeszallitoKod;
    sz.uzletkotoKod = UzletkotoKod;
    sz.sztornozottRejt = CheckBox_sztorno->isChecked();
    sz.teljesultRejt = CheckBox_teljesult->isChecked();
    // checkedId() is -1 when no button is pressed; qMax turns that into 0, the first period.
    sz.idoszak = FoglalasIdoszak(qMax(0, Idoszak->checkedId()));
    sz.vevoIdoszak = FoglalasIdoszak(qMax(0, VevoIdoszak->checkedId()));
    // The same protection with 1 as the lowest value: no button pressed gives -1, and the need
    // list then works with one week.
    sz.hetek = qMax(1, Hetek->checkedId());
    sz.megrendelesAlattiTiltas = CheckBox_tiltas->isChecked();
    sz.sorrend = m_sorrend;
    // Taken once per call, so the three statements of a refresh count their periods from the same
    // moment.
    sz.most = QDateTime::currentDateTime();
    return sz;
}

// Puts the period buttons, the list order and the tab back to their defaults. The filter codes are
// not reset, because the caller may have set them before showing the window; the check boxes are
// left as they are too.
void TFoglalasokForm::FormShow()
{
    Idoszak->button(0)->setChecked(true);
    VevoIdoszak->button(0)->setChecked(true);
    Hetek->button(1)->setChecked(true);
    Sorrend->actions().first()->setChecked(true);
    m_sorrend = FoglalasSorrend::Alapertelmezett;
    PageControl1->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits currentChanged only when the index really
    // changes. With the first tab already open, the controls would otherwise not be set.
    lapValtas(0);
    szurokKiir();
    FrissitExecute();
}

// Closes the result sets but keeps the query objects, which the next FrissitExecute opens again.
// Until then lapValtas finds them inactive and skips its search.
void TFoglalasokForm::FormClose()
{
    for (TZReadOnlyQuery* q : {m_foglalasok.get(), m_szukseglet.get(), m_vevok.get()}) q->close();
}

// Each tab page holds exactly one table view, so searching the open page finds the grid that the
// column functions should work on.
QTableView* TFoglalasokForm::oszlopRacs() const { return PageControl1->currentWidget()->findChild<QTableView*>(); }

void TFoglalasokForm::lapValtas(int lap)
{
    Nyomtatas->setEnabled(true);
    // The confirmation is opened from an order line, which only the first tab shows.
    Visszaigazolas->setEnabled(lap == 0);
    // The customer edit is usable on the first and third tabs, the picker button beside it only on
    // the first; on the need list both are disabled.
    Edit_partner->setEnabled(lap != 1);
    PartnerGomb->setEnabled(lap == 0);
    // The order lines stand on the item chosen in the need list.
    if (lap == 0 && m_szukseglet->isActive() && !m_szukseglet->isEmpty() && m_foglalasok->isActive())
        m_foglalasok->locate(QStringLiteral("tetel_nev"), m_szukseglet->fieldByName(QStringLiteral("tetel_nev")).asString(),
                             platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                                 | platform::db::LocateOption::PartialKey);
}

// Reopens the three queries with one common filter, whichever tab is open, so switching tabs needs
// no new query.
void TFoglalasokForm::FrissitExecute()
{
    const FoglalasSzuro sz = szuro();
    const QStringList foglalasKulcs{QStringLiteral("raktar_kod"), QStringLiteral("partner_kod"), QStringLiteral("tetel_kod")};
    // The keys of the current rows have to be read before megnyit replaces the results. An empty
    // list means there is no row to return to, and the matching locate below is skipped.
    const QVariantList f = kulcsErtekek(*m_foglalasok, foglalasKulcs);
    const QVariantList sz2 = kulcsErtekek(*m_szukseglet, {QStringLiteral("tetel_kod")});
    const QVariantList v = kulcsErtekek(*m_vevok, {QStringLiteral("partner_kod")});
    megnyit(*m_foglalasok, foglalasokSql(sz), QStringLiteral("FoglalasokForm_FoglalasokZQuery.sql"));
    megnyit(*m_szukseglet, szuksegletSql(sz), QStringLiteral("FoglalasokForm_SzuksegletZQuery.sql"));
    megnyit(*m_vevok, vevokSql(sz), QStringLiteral("FoglalasokForm_VevokZQuery.sql"));
    // An order line is found by three fields joined as "raktar_kod;partner_kod;tetel_kod", with
    // the values in the same order. The other two lists have a single key, so they pass just the
    // first value.
    if (!f.isEmpty()) m_foglalasok->locate(foglalasKulcs.join(u';'), f);
    if (!sz2.isEmpty()) m_szukseglet->locate(QStringLiteral("tetel_kod"), sz2.first());
    if (!v.isEmpty()) m_vevok->locate(QStringLiteral("partner_kod"), v.first());
    for (QTableView* g : {DBGrid1, DBGrid2, DBGrid3}) IniFunct::LoadGridLayout(formDataModule(), FormName(), g);
    frissitve();
}

// The confirmation belongs to the current order line, so nothing happens while another tab is
// open, even if the call does not come from the action that lapValtas disables.
void TFoglalasokForm::VisszaigazolasExecute()
{
    if (PageControl1->currentIndex() == 0) bizonylatElonezet(*m_foglalasok);
}

// Prints the list of the open tab. Each branch adds its own filter texts, sets the title and the
// columns, and reopens its query with the filter as it stands now, so the printed rows agree with
// the filter line even if the window was still waiting for a refresh.
void TFoglalasokForm::NyomtatasExecute()
{
    const FoglalasSzuro sz = szuro();
    const int lap = PageControl1->currentIndex();
    QString szuroSor = szuroSorKezdet();
    // The customers' print names the agent filter, the other two name the typical supplier.
    if (lap == 2)
        szuroSor = IniFunct::AddFilterLabelText(
            szuroSor, UzletkotoKod ? QStringLiteral("Üzletkötő: ") + uzletkotoNev(kapcsolat(), UzletkotoKod) : QString());
    else
        szuroSor = IniFunct::AddFilterLabelText(
            szuroSor, BeszallitoKod ? QStringLiteral("Jellemző beszállító: ") + partnerNev(kapcsolat(), BeszallitoKod) : QString());
    ListaNyomtatas l;
    // Tab indexes count from 0 and the report names from 1, so the first tab uses
    // FoglalasokForm_QuickRep1.
    l.reportNev = QStringLiteral("FoglalasokForm_QuickRep%1").arg(lap + 1);
    // The three prints are grouped by warehouse, which is why the warehouse is missing from their
    // column lists. Each of the queries has to deliver raktar_nev.
    l.csoportMezo = QStringLiteral("raktar_nev");
    l.fekvo = lap == 0;
    const QString me = QStringLiteral("### ### ##0.00");
    if (lap == 0) {
        // The caption of the box itself serves as the filter text, so screen and paper use the
        // same wording.
        if (sz.sztornozottRejt) szuroSor = IniFunct::AddFilterLabelText(szuroSor, CheckBox_sztorno->text());
        if (sz.teljesultRejt) szuroSor = IniFunct::AddFilterLabelText(szuroSor, CheckBox_teljesult->text());
        szuroSor = IniFunct::AddFilterLabelText(szuroSor, idoszakFelirat(sz.idoszak));
        l.cim = QStringLiteral("Vevői rendelés tábla (visszaigazolásokból)");
        l.alcim = QStringLiteral("/ a lista raktár - vevő - tétel sorrendben készült /");
        l.reportSzam = 81;
        l.oszlopok = {{QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 80, {}},
                      {QStringLiteral("Kelte"), QStringLiteral("kelte"), 60, {}},
                      {QStringLiteral("Vevő"), QStringLiteral("partner_nev"), 130, {}},
                      {QStringLiteral("Termék neve"), QStringLiteral("tetel_nev"), 150, {}},
                      {QStringLiteral("Foglalt"), QStringLiteral("foglalt"), 60, me},
                      {QStringLiteral("Teljesült"), QStringLiteral("mennyiseg_szamlazva"), 60, me},
                      {QStringLiteral("Fennmaradt"), QStringLiteral("fennmaradt"), 60, me},
                      {QStringLiteral("Mee."), QStringLiteral("mee"), 30, {}}};
        // Reopening the query does not put the cursor back on the former row; only FrissitExecute
        // does that.
        megnyit(*m_foglalasok, foglalasokSql(sz), QStringLiteral("FoglalasokForm_FoglalasokZQuery.sql"));
    } else if (lap == 1) {
        szuroSor = IniFunct::AddFilterLabelText(szuroSor, hetekFelirat(sz.hetek));
        l.cim = QStringLiteral("Szükséglet tábla");
        l.alcim = QStringLiteral("/ a lista raktár - beszállító - tétel sorrendben készült /");
        l.reportSzam = 81;
        l.oszlopok = {{QStringLiteral("Termék neve"), QStringLiteral("tetel_nev"), 170, {}},
                      {QStringLiteral("Jellemző beszállító"), QStringLiteral("beszallito_nev"), 130, {}},
                      {QStringLiteral("Szabad"), QStringLiteral("szabad"), 60, me},
                      {QStringLiteral("Rendelt"), QStringLiteral("rendelt"), 60, me},
                      {QStringLiteral("Foglalt"), QStringLiteral("foglalt"), 60, me},
                      {QStringLiteral("Szükséglet"), QStringLiteral("szukseglet"), 60, me},
                      {QStringLiteral("Mee."), QStringLiteral("mee"), 30, {}}};
        megnyit(*m_szukseglet, szuksegletSql(sz), QStringLiteral("FoglalasokForm_SzuksegletZQuery.sql"));
    } else {
        // This tab has its own period buttons, so the text comes from vevoIdoszak and not from the
        // period of the order lines.
        szuroSor = IniFunct::AddFilterLabelText(szuroSor, idoszakFelirat(sz.vevoIdoszak));
        l.cim = QStringLiteral("Foglalásban érintett vevők");
        l.alcim = QStringLiteral("/ a lista foglalási érték sorrendben készült /");
        l.reportSzam = 88;
        l.oszlopok = {{QStringLiteral("Vevőkód"), QStringLiteral("partner_kod_szoveg"), 60, {}},
                      {QStringLiteral("Vevő"), QStringLiteral("partner_nev"), 200, {}},
                      {QStringLiteral("Település"), QStringLiteral("telepules"), 120, {}},
                      {QStringLiteral("Fennálló foglalási érték"), QStringLiteral("fennallo_ertek"), 100, me}};
        megnyit(*m_vevok, vevokSql(sz), QStringLiteral("FoglalasokForm_VevokZQuery.sql"));
    }
    l.szuroSor = szuroSor;
    // The choice has to follow the branches above, so that the query printed is the one just
    // reopened.
    TZReadOnlyQuery& q = lap == 0 ? *m_foglalasok : lap == 1 ? *m_szukseglet : *m_vevok;
    listaNyomtatas(kapcsolat(), l, q);
}

} // namespace planning::orders

/*
 * Runs the supplier order window: three tabs with the totals per warehouse, supplier and item, the
 * single order lines, and the suppliers touched by pending customer orders. Filters, period and
 * sort orders live in widgets and members; szuro() gathers them into one value from which the SQL
 * of a refresh or a print is built. Changing an item, supplier or check box filter just marks the
 * lists stale, while a period button or a sortable column heading refreshes at once. FormShow sets
 * the starting state and loads the lists, and FormClose closes the queries and drops the codes.
 */
#include "planning/orders/window/rendelesek_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_settings.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_text.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "data/z_query.h"
#include "items/tetel_ablakok.h"
#include "planning/orders/foglalasok.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"

namespace planning::orders {

using platform::ui::guarded;

// Widgets are built before the signals are connected, and FormCreate comes last, when the grids
// and actions exist. The queries are only created here; they are opened by FrissitExecute.
TrendelesekForm::TrendelesekForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TRendelesListaForm(dm, conn, parent)
    , m_tablaQ(lekerdezes(QStringLiteral("RendelesTablaZQuery")))
    , m_sorokQ(lekerdezes(QStringLiteral("RendelesekZQuery")))
    , m_beszallitokQ(lekerdezes(QStringLiteral("BeszallitokZQuery")))
{
    setObjectName(QStringLiteral("rendelesekForm"));
    setWindowTitle(QStringLiteral("Szállítói rendelés tábla kezelése"));

    // Has to come before the grids' menus, which need the actions it creates. The document preview
    // stands first in the list and so gets the tool bar place; the item data sheet is reached from
    // the grids' context menus.
    QToolBar* bar = alapAkciok({{&FobizonylatMegjelenites, {"FobizonylatMegjelenitese", QStringLiteral("Rendelés nyomtatvány")}},
                                {&Forgalmi_adatlap, {"Forgalmi_adatla", QStringLiteral("Forgalmi adatlap")}}});
    auto* root = new QVBoxLayout(this);
    root->addWidget(bar);

    auto* szurok = new QGridLayout;
    // The edits work directly on TetelKod and PartnerKod, so a code set by the caller before
    // showing and one picked in the window are the same variable.
    Edit_tetel = tetelSzuro(QStringLiteral("Edit_tetel"), TetelKod);
    Edit_partner = partnerSzuro(QStringLiteral("Edit_partner"), PartnerKod);
    szurok->addWidget(new QLabel(QStringLiteral("Tétel:"), this), 0, 0);
    szurok->addWidget(Edit_tetel, 0, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Beszállító:"), this), 1, 0);
    szurok->addWidget(Edit_partner, 1, 1);
    CheckBox_sztorno = new QCheckBox(QStringLiteral("Sztornózott tételek tíltása"), this);
    CheckBox_sztorno->setObjectName(QStringLiteral("CheckBox_sztorno"));
    CheckBox_teljesult = new QCheckBox(QStringLiteral("Teljesültek elrejtése"), this);
    CheckBox_teljesult->setObjectName(QStringLiteral("CheckBox_teljesult"));
    szurok->addWidget(CheckBox_sztorno, 0, 2);
    szurok->addWidget(CheckBox_teljesult, 1, 2);
    // A tick only marks the lists as stale; the query waits for the refresh action, Enter in a
    // filter edit or another step that refreshes.
    for (QCheckBox* c : {CheckBox_sztorno, CheckBox_teljesult}) connect(c, &QCheckBox::toggled, this, [this] { elavult(); });
    root->addLayout(szurok);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* lap1 = new QWidget(PageControl1);
    auto* v1 = new QVBoxLayout(lap1);
    DBGrid1 = rendelesRacs(lap1, QStringLiteral("DBGrid1"), m_tablaQ.get(),
                           {{QStringLiteral("raktar_nev"), QStringLiteral("Raktár")},
                            {QStringLiteral("partner_nev"), QStringLiteral("Beszállító")},
                            {QStringLiteral("tetel"), QStringLiteral("Tétel")},
                            {QStringLiteral("rendelt"), QStringLiteral("Rendelt")},
                            {QStringLiteral("mee"), QStringLiteral("Mee.")}});
    v1->addWidget(DBGrid1);
    PageControl1->addTab(lap1, QStringLiteral("Összesített rendelés tábla"));

    auto* lap2 = new QWidget(PageControl1);
    auto* v2 = new QVBoxLayout(lap2);
    auto* idoszakSor = new QHBoxLayout;
    // The ids 0, 1 and 2 are cast to RendelesIdoszak in szuro(), so the order of these buttons
    // must follow the values of that enum.
    Idoszak = kapcsolok(lap2, idoszakSor,
                        {{QStringLiteral("SpeedButton_idoszak0"), QStringLiteral("Elmúlt 1 hónap")},
                         {QStringLiteral("SpeedButton_idoszak1"), QStringLiteral("Elmúlt 3 hónap")},
                         {QStringLiteral("SpeedButton_idoszak2"), QStringLiteral("Összes rendelés")}});
    v2->addLayout(idoszakSor);
    // The headings of the three extra name columns come from the firm's settings and are read
    // once, while the window is built. The row colour compares the ordered with the invoiced
    // quantity.
    DBGrid2 = rendelesRacs(lap2, QStringLiteral("DBGrid2"), m_sorokQ.get(),
                           {{QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylat")},
                            {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                            {QStringLiteral("telj_datum"), QStringLiteral("Telj.dátum")},
                            {QStringLiteral("tetel_nev"), QStringLiteral("Termék neve")},
                            {QStringLiteral("sor2"), nevsorFelirat(kapcsolat(), 2)},
                            {QStringLiteral("sor3"), nevsorFelirat(kapcsolat(), 3)},
                            {QStringLiteral("sor4"), nevsorFelirat(kapcsolat(), 4)},
                            {QStringLiteral("deviza_nev"), QStringLiteral("Deviza")},
                            {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")},
                            {QStringLiteral("netto_egysegar"), QStringLiteral("Egységár")},
                            {QStringLiteral("partner_nev"), QStringLiteral("Beszállító")},
                            {QStringLiteral("mennyiseg_szamlazva"), QStringLiteral("Teljesült")},
                            {QStringLiteral("fennmaradt"), QStringLiteral("Fennmaradt")}},
                           [](const SorErtek& sor) { return teljesulesSzin(sor, "mennyiseg", "mennyiseg_szamlazva"); });
    v2->addWidget(DBGrid2, 1);
    PageControl1->addTab(lap2, QStringLiteral("Rendelések tételesen"));

    auto* lap3 = new QWidget(PageControl1);
    auto* v3 = new QVBoxLayout(lap3);
    DBGrid3 = rendelesRacs(lap3, QStringLiteral("DBGrid3"), m_beszallitokQ.get(),
                           {{QStringLiteral("partner_nev"), QStringLiteral("Beszállító")},
                            {QStringLiteral("rendelendo"), QStringLiteral("Rendelendő tételek száma")}});
    v3->addWidget(DBGrid3);
    PageControl1->addTab(lap3, QStringLiteral("Függő vevői rendelésekben érintett beszállítók"));
    root->addWidget(PageControl1, 1);
    // The first two grids are registered for saved layouts, the same two that FrissitExecute loads
    // layouts for. The supplier grid takes no part in either.
    AddLayoutGrid(DBGrid1);
    AddLayoutGrid(DBGrid2);

    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QTableView* g : {DBGrid1, DBGrid2}) g->addActions({Forgalmi_adatlap, OszlopKarbantartas, OszlopMentes});
    // Each heading handler is tied to its own sort state and its own translation from field to
    // sort key, so sorting one list leaves the other's order alone.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guarded([this](int c) { cimKattintas(DBGrid1, m_tabla, &tablaMezoKulcs, c); }));
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guarded([this](int c) { cimKattintas(DBGrid2, m_sor, &sorMezoKulcs, c); }));
    // idClicked comes from a click and not from setChecked, so FormShow can preselect a period
    // without starting a refresh of its own.
    connect(Idoszak, &QButtonGroup::idClicked, this, guarded([this](int) { FrissitExecute(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int lap) { lapValtas(lap); }));
    connect(FobizonylatMegjelenites, &QAction::triggered, this, guarded([this] { FobizonylatMegjelenitese(); }));
    connect(DBGrid2, &QTableView::doubleClicked, this, guarded([this] { FobizonylatMegjelenitese(); }));
    connect(Forgalmi_adatlap, &QAction::triggered, this, guarded([this] { Forgalmi_adatla(); }));
    FormCreate();
}

TrendelesekForm::~TrendelesekForm() = default;

// Takes a snapshot, with the current time included, so changing the returned value does not touch
// the window. NyomtatasExecute relies on this when it swaps the sort key for printing.
RendelesSzuro TrendelesekForm::szuro() const
{
    RendelesSzuro sz;
    sz.tetelKod = TetelKod;
    sz.partnerKod = PartnerKod;
    sz.sztornozottTiltas = CheckBox_sztorno->isChecked();
    sz.teljesultRejt = CheckBox_teljesult->isChecked();
    // checkedId() is -1 while no button is checked; qMax turns that into 0, the first period.
    sz.idoszak = RendelesIdoszak(qMax(0, Idoszak->checkedId()));
    sz.tablaRendezes = m_tabla;
    sz.sorRendezes = m_sor;
    sz.most = QDateTime::currentDateTime();
    return sz;
}

// Sets the starting state in full before the single refresh at the end, so the lists are queried
// once with the final filters, period and sort orders.
void TrendelesekForm::FormShow()
{
    Idoszak->button(0)->setChecked(true);
    {
        // Without the blockers, ticking the boxes would run elavult() and show the warning icon in
        // the middle of the set-up.
        const QSignalBlocker b1(CheckBox_sztorno);
        const QSignalBlocker b2(CheckBox_teljesult);
        CheckBox_sztorno->setChecked(true);
        CheckBox_teljesult->setChecked(true);
    }
    // Lists start ascending when the user's setting says 1, else descending.
    const bool csokkeno = felhasznaloBeallitas(kapcsolat(), "alapertelmezett_tablazatsorrend_tetel_irany").trimmed().toInt() != 1;
    // Both orders go back to key "1" here, so an order chosen by heading clicks does not survive
    // into the next showing. A missing direction setting counts as 0 and therefore as descending.
    m_tabla = {QStringLiteral("1"), csokkeno};
    m_sor = {QStringLiteral("1"), csokkeno};
    PageControl1->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits no signal when the first tab is already
    // current, and the actions would then keep their earlier state.
    lapValtas(0);
    szurokKiir();
    FrissitExecute();
}

void TrendelesekForm::FormClose()
{
    // Closed queries give kulcsErtekek nothing to remember, so the next refresh does not look for
    // the previously selected rows.
    for (TZReadOnlyQuery* q : {m_tablaQ.get(), m_sorokQ.get(), m_beszallitokQ.get()}) q->close();
    // The next opening from the menu starts without filters.
    TetelKod = 0;
    PartnerKod = 0;
}

// A look-up for display only; it neither changes the codes nor marks the lists, so it can be
// called at any time after the edits exist.
void TrendelesekForm::szurokKiir()
{
    Edit_tetel->setText(tetelNev(kapcsolat(), TetelKod));
    Edit_partner->setText(partnerNev(kapcsolat(), PartnerKod));
}

// The supplier tab has no column set-up of its own; while it is open the column editor works on
// the first grid.
QTableView* TrendelesekForm::oszlopRacs() const { return PageControl1->currentIndex() == 1 ? DBGrid2 : DBGrid1; }

// Tabs are counted from 0: the document preview needs a single order line and works on tab 1, the
// item data sheet needs an item and works on tabs 0 and 1. The handlers test the tab again
// themselves, as a double click does not pass through the action.
void TrendelesekForm::lapValtas(int lap)
{
    FobizonylatMegjelenites->setEnabled(lap == 1);
    Forgalmi_adatlap->setEnabled(lap != 2);
}

// `r` is m_tabla or m_sor itself, which the refresh at the end copies into the SQL through
// szuro(). A column without a model entry or without a sort key ends the call early, leaving
// order, indicator and lists unchanged.
void TrendelesekForm::cimKattintas(QTableView* grid, Rendezes& r, QString (*kulcs)(const QString&), int oszlop)
{
    auto* model = qobject_cast<platform::ui::DatasetModel*>(grid->model());
    const platform::ui::GridColumn* c = model ? model->columnAt(oszlop) : nullptr;
    if (!c) return;
    const QString k = kulcs(c->fieldName);
    if (k.isEmpty()) return;
    // Must precede the indicator, which shows the direction left in `r` by this call.
    kattintas(r, k);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(oszlop, r.csokkeno ? Qt::DescendingOrder : Qt::AscendingOrder);
    FrissitExecute();
}

// Remembers the current lines, reopens the three queries with one common filter value, then looks
// the lines up again. The order matters: reopening replaces the rows the keys are read from.
void TrendelesekForm::FrissitExecute()
{
    // Brings the goods on order of the filtered item up to date before they are read. Code 0 would
    // mean a rebuild for every item, so it is skipped here and left to the rebuild button.
    if (TetelKod != 0) rendelesRendezes(kapcsolat(), TetelKod);
    const RendelesSzuro sz = szuro();
    const QStringList tablaKulcsok{QStringLiteral("raktar_kod"), QStringLiteral("partner_kod"), QStringLiteral("tetel_kod")};
    const QVariantList t = kulcsErtekek(*m_tablaQ, tablaKulcsok);
    const QVariantList s = kulcsErtekek(*m_sorokQ, {QStringLiteral("rm_kod")});
    megnyit(*m_tablaQ, rendelesTablaSql(sz), QStringLiteral("rendelesekForm_RendelesTablaZQuery.sql"));
    megnyit(*m_sorokQ, rendelesSorokSql(sz), QStringLiteral("rendelesekForm_RendelesekZQuery.sql"));
    megnyit(*m_beszallitokQ, beszallitokSql(sz), QStringLiteral("rendelesekForm_BeszallitokZQuery.sql"));
    // The first list needs three fields to identify a row, passed as
    // "raktar_kod;partner_kod;tetel_kod" with the values in the same order. On a first opening the
    // values are empty and no search is made.
    if (!t.isEmpty()) m_tablaQ->locate(tablaKulcsok.join(u';'), t);
    if (!s.isEmpty()) m_sorokQ->locate(QStringLiteral("rm_kod"), s.first());
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid1);
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid2);
    // Comes last, so if a rebuild or query throws, the window is not marked as refreshed.
    frissitve();
}

void TrendelesekForm::SpeedButton4Click()
{
    rendelesTablaAktualizalas(kapcsolat(), TetelKod);
}

// Shared by the action and a double click on a line. An empty or closed list is caught in
// bizonylatElonezet.
void TrendelesekForm::FobizonylatMegjelenitese()
{
    if (PageControl1->currentIndex() == 1) bizonylatElonezet(*m_sorokQ);
}

void TrendelesekForm::Forgalmi_adatla()
{
    const int lap = PageControl1->currentIndex();
    if (lap == 2) return;
    // Both queries carry "tetel_kod", so one read serves either tab; the supplier list has left
    // the method above.
    TZReadOnlyQuery& q = lap == 0 ? *m_tablaQ : *m_sorokQ;
    if (!q.isActive() || q.isEmpty()) return;
    items::TetelAblakok::open(items::tetelAblakok().forgalmiAdatlap, q.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 0);
}

// Prints the list of the open tab by reopening that tab's own query with the filters as they stand
// now, so a filter change still waiting for a refresh is included. The supplier tab has no report.
void TrendelesekForm::NyomtatasExecute()
{
    const int lap = PageControl1->currentIndex();
    if (lap == 2) return;
    RendelesSzuro sz = szuro();
    QString szuroSor;
    szuroSor = IniFunct::AddFilterLabelText(szuroSor, TetelKod ? QStringLiteral("Tétel: ") + tetelNev(kapcsolat(), TetelKod) : QString());
    szuroSor = IniFunct::AddFilterLabelText(szuroSor, PartnerKod ? QStringLiteral("Vevő: ") + partnerNev(kapcsolat(), PartnerKod) : QString());
    const QString me = QStringLiteral("### ### ##0.00");
    ListaNyomtatas l;
    l.reportSzam = 82;
    if (lap == 0) {
        l.reportNev = QStringLiteral("rendelesekForm_QuickRep1");
        l.cim = QStringLiteral("Összesített szállítói rendelés tábla");
        l.alcim = QStringLiteral("/ élő rendelések összesítve /");
        l.csoportMezo = QStringLiteral("raktar_nev");
        l.oszlopok = {{QStringLiteral("Partner"), QStringLiteral("partner_nev"), 180, {}},
                      {QStringLiteral("Tétel"), QStringLiteral("tetel"), 250, {}},
                      {QStringLiteral("Rendelt"), QStringLiteral("rendelt"), 70, me},
                      {QStringLiteral("Mee."), QStringLiteral("mee"), 40, {}}};
        // Printed by warehouse, then ordered quantity; the window's order comes back after.
        sz.tablaRendezes.kulcs = QStringLiteral("1,4");
        // Only the key was replaced in the copy; the direction still follows the window's setting.
        // Rows have to arrive sorted by warehouse, because the report starts its groups on
        // "raktar_nev".
        megnyit(*m_tablaQ, rendelesTablaSql(sz), QStringLiteral("rendelesekForm_RendelesTablaZQuery.sql"));
        l.szuroSor = szuroSor;
        listaNyomtatas(kapcsolat(), l, *m_tablaQ);
        // A fresh szuro() takes m_tabla, which the print never altered, and so gives the grid its
        // own order back.
        megnyit(*m_tablaQ, rendelesTablaSql(szuro()), QStringLiteral("rendelesekForm_RendelesTablaZQuery.sql"));
        return;
    }
    // These notes go into the filter line of the detailed report alone, as the summary branch has
    // already returned.
    if (sz.sztornozottTiltas) szuroSor += QStringLiteral(" [Sztornózott tételek megjelenítésének tiltása]");
    szuroSor += QStringLiteral(" [") + rendelesIdoszakFelirat(sz.idoszak) + u']';
    l.reportNev = QStringLiteral("rendelesekForm_QuickRep2");
    l.cim = QStringLiteral("Szállítói rendelések tételesen");
    l.alcim = QStringLiteral("/ élő rendelések dátum és terméknév sorrendben /");
    // The eleven columns with their gaps end at 890 pixels, against 546 for the four of the
    // summary report, so this list is laid on its side.
    l.fekvo = true;
    l.oszlopok = {{QStringLiteral("Rendelésszám"), QStringLiteral("bizonylatszam"), 80, {}},
                  {QStringLiteral("Kelte"), QStringLiteral("kelte"), 60, {}},
                  {QStringLiteral("Termék neve"), QStringLiteral("tetel_nev"), 160, {}},
                  {nevsorFelirat(kapcsolat(), 2), QStringLiteral("sor2"), 60, {}},
                  {nevsorFelirat(kapcsolat(), 3), QStringLiteral("sor3"), 60, {}},
                  {nevsorFelirat(kapcsolat(), 4), QStringLiteral("sor4"), 60, {}},
                  {QStringLiteral("Rendelt mennyiség"), QStringLiteral("mennyiseg"), 70, me},
                  {QStringLiteral("Egységár"), QStringLiteral("netto_egysegar"), 70, me},
                  {QStringLiteral("Beszállító"), QStringLiteral("partner_nev"), 140, {}},
                  {QStringLiteral("Teljesült mennyiség"), QStringLiteral("mennyiseg_szamlazva"), 70, me},
                  {QStringLiteral("Deviza"), QStringLiteral("deviza_nev"), 40, {}}};
    l.szuroSor = szuroSor;
    // The sort order is the window's own here, so the query needs no second opening after the
    // print.
    megnyit(*m_sorokQ, rendelesSorokSql(sz), QStringLiteral("rendelesekForm_RendelesekZQuery.sql"));
    listaNyomtatas(kapcsolat(), l, *m_sorokQ);
}

} // namespace planning::orders

/*
 * Builds a dialog with a filter block, a main grid of order lines and a side panel with the
 * warehouse stock of the current line's item. szuro() collects the filter and sort state,
 * FrissitExecute() reopens the main query from it, and the query's open and scroll events refill
 * the panel through oldalpanel(). Header clicks change the sort state and refresh. FormShow() sets
 * the defaults before the first query, and FormClose() clears the filter codes and closes the
 * queries. UjBizonylat() carries the current line's warehouse and customer into a new document.
 */
#include "planning/orders/window/foglalasok_mini_form.h"

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_text.h"
#include "data/pick_contract.h"
#include "data/windows/ini_funct_forms.h"
#include "data/z_query.h"
#include "planning/orders/foglalasok.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"

namespace planning::orders {

using platform::Decimal;
using platform::ui::guarded;

namespace {


// A variant that already holds a Decimal is used as it is; anything else goes through its text,
// and text that Decimal::parse rejects counts as zero, so one odd field cannot stop a row from
// being coloured.
Decimal miniDec(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    return Decimal::parse(v.toString()).value_or(Decimal());
}

// Row colour callback of DBGrid1. The four quantities go to miniSorSzin by position, so their
// order matters, and the main query has to return all four fields. Fekete leaves the switch and
// shares the black fallback at the end.
QColor miniSzin(const SorErtek& sor)
{
    switch (miniSorSzin(miniDec(sor("foglalt")), miniDec(sor("mennyiseg_szamlazva")), miniDec(sor("fennmaradt_osszesen")),
                        miniDec(sor("keszlet")))) {
    case MiniSzin::Szurke: return QColor(Qt::gray);
    case MiniSzin::Bordo: return QColor(128, 0, 0);
    case MiniSzin::Fekete: break;
    }
    return QColor(Qt::black);
}

} // namespace

// The three queries are created in the initializer list because the grids built in the body take
// their pointers.
Tfoglalasok_miniForm::Tfoglalasok_miniForm(TDM& dm, QWidget* parent)
    : TFoglalasListaForm(dm, mainConnectionOf(dm), parent)
    , m_sorok(lekerdezes(QStringLiteral("tetel_foglalasZQuery")))
    , m_raktarak(lekerdezes(QStringLiteral("tetel_raktarZQuery")))
    , m_osszesen(lekerdezes(QStringLiteral("tetel_raktar_osszesenZQuery")))
{
    setObjectName(QStringLiteral("foglalasok_miniForm"));
    setWindowTitle(QStringLiteral("Vevői rendelés tábla"));

    // The call gets the addresses of the action members, and the lines below use the actions
    // through those members, so it has to come before the shortcuts are set.
    QToolBar* bar = alapAkciok({{&Visszaigazolas, {"Visszaigazolas", QStringLiteral("Visszaigazolás nyomtatvány")}},
                                {&Szamlazas, {"Szamlazas", QStringLiteral("Számlázás")}},
                                {&Komissio_szamla, {"Komissio_szamla", QStringLiteral("Komissió (számla)")}},
                                {&Szallitozas, {"Szallitozas", QStringLiteral("Szállítózás")}},
                                {&Komissio_szallito, {"Komissio_szallito", QStringLiteral("Komissió (szállító)")}},
                                {&Betoltes, {"Betoltes", QStringLiteral("Betöltés")}}});
    Szamlazas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Komissio_szamla->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    Szallitozas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Komissio_szallito->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    for (QAction* a : {Szamlazas, Komissio_szamla, Szallitozas, Komissio_szallito, Betoltes}) {
        a->setShortcutContext(Qt::WindowShortcut);
        bar->addAction(a);
    }
    auto* root = new QVBoxLayout(this);
    root->addWidget(bar);

    // Filters: F2 picks, Delete clears, Enter refreshes; typing changes nothing.
    auto* szurok = new QGridLayout;
    // The layout lines below place Edit_tetel, Edit_partner, Edit_beszallito and Edit_uzletkoto,
    // which this constructor does not assign itself, so this call must stay ahead of them.
    szurokEpit();
    Edit_felhasznalo = szuroEdit(
        this, QStringLiteral("Edit_felhasznalo"),
        [this] {
            const pick::PickResult r = pick::MunkatarsPicker::pick({});
            // A cancelled pick leaves the earlier user filter in place.
            if (!r.picked()) return;
            // The picked code is not the filter value: it is resolved to a user id, which goes
            // into the query, and a name, which the field shows. Both are stored together so that
            // the field and the filter speak of the same user.
            const MunkatarsAzonosito u = munkatarsAzonosito(kapcsolat(), r.KivalasztottKod.toInt());
            FelhasznaloId = u.userId;
            m_felhasznaloNev = u.nev;
            szurokKiir();
            elavult();
        },
        [this] { FelhasznaloId.clear(); m_felhasznaloNev.clear(); szurokKiir(); elavult(); }, [this] { FrissitExecute(); });
    szurok->addWidget(new QLabel(QStringLiteral("Tétel:"), this), 0, 0);
    szurok->addWidget(Edit_tetel, 0, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Vevő:"), this), 1, 0);
    szurok->addWidget(Edit_partner, 1, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Jellemző beszállító:"), this), 2, 0);
    szurok->addWidget(Edit_beszallito, 2, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Üzletkötő:"), this), 0, 2);
    szurok->addWidget(Edit_uzletkoto, 0, 3);
    szurok->addWidget(new QLabel(QStringLiteral("Felhasználó:"), this), 1, 2);
    szurok->addWidget(Edit_felhasznalo, 1, 3);
    szurok->addWidget(sztornoDoboz(), 2, 3);
    auto* gombok = new QHBoxLayout;
    // szuro() casts the checked button's id straight to Lefedettseg, so the ids of these buttons
    // and the values of that enum have to stay in step when a button is added or moved.
    Lefedettseg_gombok = kapcsolok(this, gombok,
                                   {{QStringLiteral("SpeedButton_kiszolgalhato"), QStringLiteral("Kiszolgálható tételek")},
                                    {QStringLiteral("SpeedButton_keszlethianyos"), QStringLiteral("Készlethiányos tételek")},
                                    {QStringLiteral("SpeedButton_mind"), QStringLiteral("Mind")}});
    szurok->addLayout(gombok, 3, 0, 1, 4);
    root->addLayout(szurok);

    auto* kozep = new QHBoxLayout;
    const QString s2 = nevsorFelirat(kapcsolat(), 2);
    const QString s3 = nevsorFelirat(kapcsolat(), 3);
    const QString s4 = nevsorFelirat(kapcsolat(), 4);
    // The field names do double duty: they bind the columns to the query and, on a header click,
    // become the sort field passed to RendezesKattintas(). A renamed field must therefore be
    // followed in the SQL and in the sort handling too.
    DBGrid1 = rendelesRacs(this, QStringLiteral("DBGrid1"), m_sorok.get(),
                           {{QStringLiteral("raktar_txt"), QStringLiteral("Raktár")},
                            {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                            {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                            {QStringLiteral("telj_datum"), QStringLiteral("Teljesítés")},
                            {QStringLiteral("partner_txt"), QStringLiteral("Vevő neve")},
                            {QStringLiteral("tetel_txt"), QStringLiteral("Tétel neve")},
                            {QStringLiteral("sor2_txt"), s2},
                            {QStringLiteral("sor3_txt"), s3},
                            {QStringLiteral("sor4_txt"), s4},
                            {QStringLiteral("foglalt"), QStringLiteral("Foglalt")},
                            {QStringLiteral("mennyiseg_szamlazva"), QStringLiteral("Teljesült")},
                            {QStringLiteral("fennmaradt"), QStringLiteral("Fennálló")},
                            {QStringLiteral("keszlet"), QStringLiteral("Készlet")},
                            {QStringLiteral("szabad"), QStringLiteral("Szabad készlet")},
                            {QStringLiteral("rendelt"), QStringLiteral("Rendelve")},
                            {QStringLiteral("fennmaradt_osszesen"), QStringLiteral("Összes visszaigazolt")},
                            {QStringLiteral("statusz"), QStringLiteral("Státusz")},
                            {QStringLiteral("mee_txt"), QStringLiteral("Mee.")}},
                           miniSzin);
    kozep->addWidget(DBGrid1, 3);
    auto* oldal = new QVBoxLayout;
    DBGrid2 = rendelesRacs(this, QStringLiteral("DBGrid2"), m_raktarak.get(),
                           {{QStringLiteral("raktar"), QStringLiteral("Raktár")},
                            {QStringLiteral("keszlet"), QStringLiteral("Készlet")},
                            {QStringLiteral("szabad"), QStringLiteral("Szabad")},
                            {QStringLiteral("foglalt"), QStringLiteral("Foglalt")},
                            {QStringLiteral("rendelt"), QStringLiteral("Rendelt")}});
    oldal->addWidget(DBGrid2, 1);
    Label_osszesen = new QLabel(this);
    Label_osszesen->setObjectName(QStringLiteral("Label_osszesen"));
    oldal->addWidget(Label_osszesen);
    kozep->addLayout(oldal, 1);
    root->addLayout(kozep, 1);
    AddLayoutGrid(DBGrid1);
    oszlopMenu({DBGrid1});

    // The panel follows the list's line.
    m_sorok->events().afterOpen = [this](platform::db::Dataset&) { oldalpanel(); };
    // The handlers are attached after DBGrid2 and Label_osszesen exist, because oldalpanel()
    // writes to the label.
    m_sorok->events().afterScroll = [this](platform::db::Dataset&) {
        // Each refill reopens two queries, so FrissitExecute() raises m_panelAll to keep the
        // scroll events of its own locate() from starting them.
        if (!m_panelAll) oldalpanel();
    };
    // The click brings a logical column index, which stays the same when the user drags columns
    // around. A model of another type or an unknown column gives a null pointer, and the click is
    // then ignored.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int c) {
                auto* model = qobject_cast<platform::ui::DatasetModel*>(DBGrid1->model());
                const platform::ui::GridColumn* col = model ? model->columnAt(c) : nullptr;
                if (col) RendezesKattintas(col->fieldName);
            }));
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { VisszaigazolasExecute(); }));
    connect(Lefedettseg_gombok, &QButtonGroup::idClicked, this, guarded([this](int) { FrissitExecute(); }));
    connect(Visszaigazolas, &QAction::triggered, this, guarded([this] { VisszaigazolasExecute(); }));
    connect(Szamlazas, &QAction::triggered, this, guarded([this] { UjBizonylat(kinds::Fajta::Szamla); }));
    connect(Szallitozas, &QAction::triggered, this, guarded([this] { UjBizonylat(kinds::Fajta::Szallito); }));
    connect(Komissio_szamla, &QAction::triggered, this, guarded([this] { UjBizonylat(kinds::Fajta::KomissioSzamla); }));
    connect(Komissio_szallito, &QAction::triggered, this, guarded([this] { UjBizonylat(kinds::Fajta::KomissioSzallito); }));
    // Only closes the dialog with the Accepted result; the loading itself is not done here.
    connect(Betoltes, &QAction::triggered, this, &QDialog::accept);
    // Comes last, when the widgets, dataset handlers and connections are in place.
    FormCreate();
}

Tfoglalasok_miniForm::~Tfoglalasok_miniForm() = default;

// Takes a snapshot of the filter and sort state. Codes left at 0 and an empty user id are passed
// on unchanged.
MiniSzuro Tfoglalasok_miniForm::szuro() const
{
    MiniSzuro sz;
    sz.tetelKod = TetelKod;
    sz.partnerKod = PartnerKod;
    sz.beszallitoKod = BeszallitoKod;
    sz.uzletkotoKod = UzletkotoKod;
    sz.felhasznalo = FelhasznaloId;
    sz.sztornozottRejt = CheckBox_sztorno->isChecked();
    // checkedId() is -1 when no button is checked, and qMax turns that into 0, the same value as
    // the button with id 0 that FormShow() checks.
    sz.lefedettseg = Lefedettseg(qMax(0, Lefedettseg_gombok->checkedId()));
    sz.rendezes = m_rendezes;
    sz.csokkeno = m_csokkeno;
    // The time is read on each call, so code that needs one consistent filter should call szuro()
    // once and reuse the result.
    sz.most = QDateTime::currentDateTime();
    return sz;
}

// Resets the sort, coverage and cancelled-order filters at each show, but leaves the item,
// customer, supplier, salesperson and user filters alone, so values set before the show take part
// in the first query.
void Tfoglalasok_miniForm::FormShow()
{
    {
        // Ticking the box would otherwise emit its change signals and could start a handler before
        // the remaining defaults are set. The inner scope ends the blocking right after the tick.
        const QSignalBlocker b(CheckBox_sztorno);
        CheckBox_sztorno->setChecked(true);
    }
    // Needs no blocker: idClicked comes from clicks, not from setChecked(), so the refresh
    // connected to the group does not run here.
    Lefedettseg_gombok->button(0)->setChecked(true);
    m_rendezes = QStringLiteral("telj_datum");
    m_csokkeno = true;
    szurokKiir();
    FrissitExecute();
}

// Clears the filters that FormShow() does not reset, so that they do not carry over to the next
// show. The edit fields keep their old text until FormShow() calls szurokKiir().
void Tfoglalasok_miniForm::FormClose()
{
    TetelKod = PartnerKod = BeszallitoKod = UzletkotoKod = 0;
    FelhasznaloId.clear();
    m_felhasznaloNev.clear();
    for (TZReadOnlyQuery* q : {m_sorok.get(), m_raktarak.get(), m_osszesen.get()}) q->close();
}

// Qt passes a press on to the parent when a child widget ignores it, so a click on the bare
// background of the dialog also refreshes the list.
void Tfoglalasok_miniForm::mousePressEvent(QMouseEvent* e)
{
    TRendelesListaForm::mousePressEvent(e);
    platform::ui::runAction([this] { FrissitExecute(); });
}

// The base call handles the shared fields; the user field belongs to this form, so its text is
// added here.
void Tfoglalasok_miniForm::szurokKiir()
{
    TFoglalasListaForm::szurokKiir();
    Edit_felhasznalo->setText(m_felhasznaloNev);
}

// Refills the warehouse grid and the totals label for the item of the current line. It runs from
// dataset events, so it must cope with an empty list.
void Tfoglalasok_miniForm::oldalpanel()
{
    // With no current line the item code is 0; both queries still run with it, so the panel is
    // reloaded rather than left showing the previous item.
    const int tetel = m_sorok->isActive() && !m_sorok->isEmpty() ? m_sorok->fieldByName(QStringLiteral("tetel_kod")).asInteger() : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each set needs one restore. The destructor does it even
    // when opening a query throws; otherwise the wait cursor would stay on.
    struct Vissza {
        ~Vissza() { QApplication::restoreOverrideCursor(); }
    } vissza;
    megnyit(*m_raktarak, miniRaktarakSql(tetel), QStringLiteral("foglalasok_miniForm_tetel_raktarZQuery.sql"));
    megnyit(*m_osszesen, miniOsszesenSql(tetel), QStringLiteral("foglalasok_miniForm_tetel_raktar_osszesenZQuery.sql"));
    // An empty totals result has no current row to read, so the text 0 is shown instead of
    // touching a field.
    auto szam = [this](const char* m) {
        return m_osszesen->isEmpty() ? QStringLiteral("0") : m_osszesen->fieldByName(QString::fromLatin1(m)).asDecimal().toHungarian(2);
    };
    Label_osszesen->setText(QStringLiteral("Összesen:   Készlet: %1   Foglalt: %2   Szabad: %3")
                                .arg(szam("keszlet"), szam("foglalt"), szam("szabad")));
}

// Reloads the list and tries to return to the line the user was on. Opening the main query fires
// afterOpen, which refills the side panel.
void Tfoglalasok_miniForm::FrissitExecute()
{
    const QStringList mezok{QStringLiteral("raktar_kod"), QStringLiteral("partner_kod"), QStringLiteral("tetel_kod")};
    // The key has to be read before the query is reopened, because reopening drops the current
    // position. An empty key means there is no line to go back to.
    const QVariantList kulcs = kulcsErtekek(*m_sorok, mezok);
    megnyit(*m_sorok, foglalasokMiniSql(szuro()), QStringLiteral("foglalasok_miniForm_tetel_foglalasZQuery.sql"));
    if (!kulcs.isEmpty()) {
        m_panelAll = true;
        // Holds a reference to the flag and lowers it on every way out, an exception included; a
        // flag left raised would stop the panel from following the list.
        struct Vissza {
            bool& b;
            ~Vissza() { b = false; }
        } vissza{m_panelAll};
        // The joined name list is raktar_kod;partner_kod;tetel_kod, in the same order as the saved
        // values. The result is not checked, since a line may drop out under the new filter.
        m_sorok->locate(mezok.join(u';'), kulcs);
    }
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid1);
    frissitve();
}

// miniKattintas() decides the new order on a scratch MiniSzuro, of which only the two sort fields
// are filled in. When it returns false the sort state stays as it was and no query runs.
void Tfoglalasok_miniForm::RendezesKattintas(const QString& mezo)
{
    MiniSzuro sz;
    sz.rendezes = m_rendezes;
    sz.csokkeno = m_csokkeno;
    if (!miniKattintas(sz, mezo)) return;
    m_rendezes = sz.rendezes;
    m_csokkeno = sz.csokkeno;
    FrissitExecute();
}

void Tfoglalasok_miniForm::VisszaigazolasExecute()
{
    bizonylatElonezet(*m_sorok);
}

// Opens a new document of the given kind. Without a current line, or with an inactive header
// table, the prefilling is skipped and the document is shown as openInteractive() left it.
void Tfoglalasok_miniForm::UjBizonylat(int fajta)
{
    auto b = docbuild::create();
    // No document object means nothing to open, and the action ends without a message.
    if (!b) return;
    b->openInteractive(fajta);
    b->setBizomanyosMod(false);
    // The new document is for the current line's customer, from the order's
    // warehouse: it offers that customer's reserved goods for loading
    // ("Foglalásban levő tételek betöltése") as soon as it shows.
    if (m_sorok->isActive() && !m_sorok->isEmpty() && b->FejMemoryTable().isActive()) {
        const int raktar = m_sorok->fieldByName(QStringLiteral("raktar_kod")).asInteger();
        const int partner = m_sorok->fieldByName(QStringLiteral("partner_kod")).asInteger();
        platform::db::MemTable& fej = b->FejMemoryTable();
        // Code 0 means the line names no warehouse, so the header keeps its own value. The field
        // is written between edit() and post() so that the change is stored in the header row.
        if (raktar != 0) {
            fej.edit();
            fej.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(raktar);
            fej.post();
        }
        if (partner != 0) {
            TPartnerInfo info;
            lookupsOf(m_dm).GetPartnerInfo(partner, 0, 0, info);
            b->Partner_rogzitese_a_bizonylatra(info);
        }
        // Stays after both header writes and before showModal(), so the refresh meets the new
        // warehouse and customer.
        b->foglalas_rendeles_frissit();
    }
    b->showModal();
}

void Tfoglalasok_miniForm::NyomtatasExecute()
{
    // One snapshot feeds both the printed filter line and the query below, so the heading matches
    // the rows.
    const MiniSzuro sz = szuro();
    QString s = szuroSorKezdet();
    // For code 0 an empty text is passed and the supplier's name is not looked up.
    s = IniFunct::AddFilterLabelText(s, BeszallitoKod ? QStringLiteral("Jellemző beszállító: ") + partnerNev(kapcsolat(), BeszallitoKod) : QString());
    if (sz.sztornozottRejt) s = IniFunct::AddFilterLabelText(s, CheckBox_sztorno->text());
    s = IniFunct::AddFilterLabelText(s, lefedettsegFelirat(sz.lefedettseg));
    if (!Edit_felhasznalo->text().isEmpty()) s = IniFunct::AddFilterLabelText(s, QStringLiteral("Felhasználó: ") + Edit_felhasznalo->text());
    if (!Edit_uzletkoto->text().isEmpty()) s = IniFunct::AddFilterLabelText(s, QStringLiteral("Üzletkötő: ") + Edit_uzletkoto->text());
    // The list is queried again before printing, so filters changed since the last refresh apply
    // to the report. As this is the grid's own query, the screen changes with it.
    megnyit(*m_sorok, foglalasokMiniSql(sz), QStringLiteral("foglalasok_miniForm_tetel_foglalasZQuery.sql"));
    const QString me = QStringLiteral("### ### ##0.00");
    ListaNyomtatas l;
    l.reportNev = QStringLiteral("foglalasok_miniForm_QuickRep1");
    l.cim = QStringLiteral("Vevői rendelés tábla");
    l.alcim = QStringLiteral("/ a lista raktár - vevő - tétel sorrendben készült /");
    l.szuroSor = s;
    // The report is grouped by the warehouse name, which is why that field is not repeated among
    // the columns.
    l.csoportMezo = QStringLiteral("raktar_txt");
    l.reportSzam = 81;
    l.fekvo = true;
    // The quantity columns share the format in me, the others leave it empty. The three captions
    // from nevsorFelirat() use the same numbers, 2 to 4, as the grid, so paper and screen carry
    // the same headings.
    l.oszlopok = {{QStringLiteral("Partner"), QStringLiteral("partner_txt"), 110, {}},
                  {QStringLiteral("Tétel"), QStringLiteral("tetel_txt"), 130, {}},
                  {QStringLiteral("Foglalt"), QStringLiteral("foglalt"), 50, me},
                  {QStringLiteral("Mee."), QStringLiteral("mee_txt"), 30, {}},
                  {nevsorFelirat(kapcsolat(), 2), QStringLiteral("sor2_txt"), 50, {}},
                  {nevsorFelirat(kapcsolat(), 3), QStringLiteral("sor3_txt"), 50, {}},
                  {nevsorFelirat(kapcsolat(), 4), QStringLiteral("sor4_txt"), 50, {}},
                  {QStringLiteral("Kelte"), QStringLiteral("kelte"), 55, {}},
                  {QStringLiteral("Teljesítés"), QStringLiteral("telj_datum"), 55, {}},
                  {QStringLiteral("Menny.szla"), QStringLiteral("mennyiseg_szamlazva"), 50, me},
                  {QStringLiteral("Fennmaradt"), QStringLiteral("fennmaradt"), 50, me},
                  {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 70, {}}};
    listaNyomtatas(kapcsolat(), l, *m_sorok);
}

} // namespace planning::orders

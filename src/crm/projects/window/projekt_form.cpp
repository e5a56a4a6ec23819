/*
 * Runs the window of one project: header, balance panels and five lists, each list a MemTable
 * behind a read-only grid. The constructor builds everything once, and FormShow loads it for
 * ProjektKod, with the header first because the other reads depend on m_project. The planning list
 * and the two corrections share EntryPage and its methods; the page's state decides whether the
 * fields follow the list's row or hold an unsaved entry. Saving and deleting go through m_book and
 * then read the list again, as does a click on a sortable title.
 */
#include "crm/projects/window/projekt_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "crm/projects/project_figures.h"
#include "crm/projects/window/project_panels.h"
#include "crm/projects/window/project_window_parts.h"
#include "data/dm_connection.h"
#include "data/project_lookups.h"
#include "data/ini_funct_print.h"
#include "data/pick_contract.h"
#include "data/windows/date_field.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/message_box.h"
#include "platform/core/user_error.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/read_only_grid.h"

using platform::Decimal;
using platform::db::FieldType;
using platform::db::MemTable;
using platform::ui::guarded;

namespace {

const QString kMoney = QStringLiteral("###,###,###,##0.00");

// Two decimals, a comma and no grouping: 1234.5 becomes "1234,50". amountOf reads the same text
// back from the field when the entry is saved.
QString amountText(const Decimal& d) { return d.toString(2, platform::RoundingMode::HalfEven).replace(QLatin1Char('.'), QLatin1Char(',')); }

// An empty field counts as zero. A text that does not parse gets the focus and a UserError;
// saveEntry reads its amounts before it calls save, so a wrong one stops the write and the typed
// values stay.
Decimal amountOf(QLineEdit* e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty()) return Decimal(0);
    const auto d = Decimal::parseHungarian(t);
    if (!d) {
        e->setFocus();
        throw platform::UserError(QStringLiteral("Hibás összeg: ") + t);
    }
    return *d;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The 0 for a closed or empty table means no row: the document preview and the deletion then do
// nothing, and backTo stays on the first row.
int currentKod(MemTable* t)
{
    if (!t->isActive() || t->isEmpty()) return 0;
    return int(t->fieldByName(QStringLiteral("kod")).asInteger());
}

void backTo(MemTable* t, int kod)
{
    t->first();
    if (kod != 0) t->locate(QStringLiteral("kod"), kod);
}

} // namespace

// One page of entries: its kind, list, editor controls and edit state.
struct TprojektForm::EntryPage {
    // Insert starts in startNew, Edit when a listed entry is typed into or gets another partner.
    // Saving, cancelling, deleting and FormShow lead back to Browse; only in Browse does moving in
    // the list refill the fields.
    enum class State { Browse, Edit, Insert };
    int tipus = crm::Tervezes;
    QString name; // "Terv", "Kot", "Kov"
    MemTable* table = nullptr;
    QTableView* grid = nullptr;
    QDateEdit* datum = nullptr;
    QLineEdit* osszeg = nullptr;
    QLineEdit* leiras = nullptr;
    QPushButton* rogzites = nullptr;
    QAction* uj = nullptr;
    QAction* torles = nullptr;
    QAction* visszavonas = nullptr;
    // Planning entries only.
    QDateEdit* puDatum = nullptr;
    QLineEdit* afa = nullptr;
    QLineEdit* partner = nullptr;
    QPushButton* partnerButton = nullptr;
    // Made for the correction pages too; puDatum, afa, partner and partnerButton stay null there.
    QWidget* editor = nullptr;

    State state = State::Browse;
    // Carries what no control holds: the kod (0 when no entry is listed) and the partner's code.
    // The dates, amounts and text are taken from the controls in saveEntry, so they can be out of
    // date here.
    crm::BookEntry entry;
    // True while code fills the controls. setDate emits dateChanged just as a user's change does,
    // and without this flag showing an entry would count as editing it.
    bool loading = false;
};

// The lists are built empty here; FormShow fills them for the ProjektKod set by then. The order of
// the addTab calls fixes the page numbers that the tooltips and setCurrentIndex use: planning 0,
// customer documents 1, supplier invoices 2, then the two corrections.
TprojektForm::TprojektForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent), m_dm(dm), m_book(dm), m_terv(std::make_unique<MemTable>()), m_arbevetel(std::make_unique<MemTable>()),
      m_szallitoi(std::make_unique<MemTable>()), m_kot(std::make_unique<MemTable>()), m_kov(std::make_unique<MemTable>()),
      m_tervPage(std::make_unique<EntryPage>()), m_kotPage(std::make_unique<EntryPage>()), m_kovPage(std::make_unique<EntryPage>())
{
    setObjectName(QStringLiteral("projektForm"));
    setWindowTitle(QStringLiteral("Projekt"));
    setModal(true);

    // The lists' in-memory tables.
    const auto fields = [](MemTable* t, const std::vector<std::pair<QString, FieldType>>& defs) {
        for (const auto& [n, type] : defs) t->addField(n, type);
        // The display format is set on the fields made here, so this has to come before the loop
        // below.
        t->createFields();
        for (const auto& [n, type] : defs)
            if (type == FieldType::Decimal) t->fieldByName(n).setDisplayFormat(kMoney);
        t->open();
    };
    // The field order is a contract with appendRecord, which takes its values by position:
    // readPlanning lists them in this same order. partner_kod has no column in the grid, but
    // showEntry needs it to keep the partner of an edited entry.
    fields(m_terv.get(), {{QStringLiteral("kod"), FieldType::Integer}, {QStringLiteral("datum"), FieldType::Date},
                          {QStringLiteral("datum_pugyi"), FieldType::Date}, {QStringLiteral("novekedes"), FieldType::Decimal},
                          {QStringLiteral("afa"), FieldType::Decimal}, {QStringLiteral("partner_nev"), FieldType::String},
                          {QStringLiteral("leiras"), FieldType::String}, {QStringLiteral("partner_kod"), FieldType::Integer}});
    for (MemTable* t : {m_kot.get(), m_kov.get()})
        fields(t, {{QStringLiteral("kod"), FieldType::Integer}, {QStringLiteral("datum"), FieldType::Date},
                   {QStringLiteral("novekedes"), FieldType::Decimal}, {QStringLiteral("leiras"), FieldType::String}});
    // Filled by readDocuments in this order; bizonylat, netto_arbevetel, brutto_arbevetel and
    // haszon get values worked out there, not copies of a query column of the same name.
    fields(m_arbevetel.get(),
           {{QStringLiteral("kod"), FieldType::Integer},           {QStringLiteral("datum"), FieldType::Date},
            {QStringLiteral("bizonylat"), FieldType::String},      {QStringLiteral("bizonylatszam"), FieldType::String},
            {QStringLiteral("kelte"), FieldType::Date},            {QStringLiteral("telj_datum"), FieldType::Date},
            {QStringLiteral("fiz_hatarido"), FieldType::Date},     {QStringLiteral("netto_arbevetel"), FieldType::Decimal},
            {QStringLiteral("brutto_arbevetel"), FieldType::Decimal}, {QStringLiteral("osszeg"), FieldType::Decimal},
            {QStringLiteral("netto_nyilv_huf"), FieldType::Decimal}, {QStringLiteral("haszon"), FieldType::Decimal},
            {QStringLiteral("partner_nev"), FieldType::String}});
    fields(m_szallitoi.get(),
           {{QStringLiteral("kod"), FieldType::Integer},          {QStringLiteral("kelte"), FieldType::Date},
            {QStringLiteral("bizonylatszam"), FieldType::String}, {QStringLiteral("telj_datum"), FieldType::Date},
            {QStringLiteral("fiz_hatarido"), FieldType::Date},    {QStringLiteral("netto_vegosszeg_huf"), FieldType::Decimal},
            {QStringLiteral("brutto_vegosszeg_huf"), FieldType::Decimal}, {QStringLiteral("osszeg"), FieldType::Decimal},
            {QStringLiteral("partner_nev"), FieldType::String},   {QStringLiteral("partner_orszag"), FieldType::String},
            {QStringLiteral("partner_iszam"), FieldType::String}, {QStringLiteral("partner_telepules"), FieldType::String},
            {QStringLiteral("partner_cim"), FieldType::String}});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // Window toolbar.
    addWindowAction(OsszesitoTablazat, "OsszesitoTablazat", QStringLiteral("Összesítő táblázat"));
    addWindowAction(KapcsoltFajlok, "KapcsoltFajlok", QStringLiteral("Kapcsolt fájlok"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Frissites, "Frissites", QStringLiteral("Frissítés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
    Segitseg->setEnabled(false); // no help page of its own
    root->addLayout(crm::actionBars(this, {OsszesitoTablazat, KapcsoltFajlok}, {Kilepes, Frissites, Segitseg}));

    // Header.
    auto* head = new QGridLayout;
    PartnerEdit = crm::headerField(this, "PartnerEdit");
    HelyszinEdit = crm::headerField(this, "HelyszinEdit");
    LeirasEdit = crm::headerField(this, "LeirasEdit");
    KodEdit = crm::headerField(this, "KodEdit");
    TervezesEdit = crm::headerField(this, "TervezesEdit");
    head->addWidget(new QLabel(QStringLiteral("Partner:"), this), 0, 0);
    head->addWidget(PartnerEdit, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Projekt kód:"), this), 0, 2);
    head->addWidget(KodEdit, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Helyszín:"), this), 1, 0);
    head->addWidget(HelyszinEdit, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Tervezés:"), this), 1, 2);
    head->addWidget(TervezesEdit, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Leírás:"), this), 2, 0);
    head->addWidget(LeirasEdit, 2, 1, 1, 3);
    head->setColumnStretch(1, 3);
    head->setColumnStretch(3, 1);
    root->addLayout(head);

    Panels = new crm::ProjectPanels(this);
    root->addWidget(Panels);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl, 1);

    // Planning entries.
    EntryPage& tp = *m_tervPage;
    tp.tipus = crm::Tervezes;
    tp.name = QStringLiteral("Terv");
    tp.table = m_terv.get();
    // The grid comes before makeEntryPage, which puts it on the page and connects to its selection
    // model.
    TervezesGrid = tp.grid = makeGrid(QStringLiteral("TervezesGrid"), m_terv.get(),
                                      {{QStringLiteral("datum"), QStringLiteral("Dátum")},
                                       {QStringLiteral("datum_pugyi"), QStringLiteral("Pü.dátum")},
                                       {QStringLiteral("novekedes"), QStringLiteral("Összeg")},
                                       {QStringLiteral("afa"), QStringLiteral("Áfa összeg")},
                                       {QStringLiteral("partner_nev"), QStringLiteral("Partner")},
                                       {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
    PageControl->addTab(makeEntryPage(tp), QStringLiteral("TERVEZÉS"));
    // The form's own members are further names for the page's controls, copied once makeEntryPage
    // has created them; both point to the same widgets.
    TervDatum = tp.datum;
    TervPartner = tp.partner;
    TervPartnerButton = tp.partnerButton;
    TervNetto = tp.osszeg;
    TervAfa = tp.afa;
    TervPuDatum = tp.puDatum;
    TervLeiras = tp.leiras;
    TervRogzites = tp.rogzites;
    TervUj = tp.uj;
    TervTorles = tp.torles;
    TervVisszavonas = tp.visszavonas;

    // Customer documents.
    {
        auto* page = new QWidget(this);
        auto* l = new QVBoxLayout(page);
        auto* bar = new QToolBar(page);
        bar->setObjectName(QStringLiteral("ArbevetelToolBar"));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addAction(addWindowAction(FobizonylatMegjelenites, "FobizonylatMegjelenites", QStringLiteral("Főbizonylat megjelenítés")));
        bar->addAction(addWindowAction(VevoiTetelek, "VevoiTetelek", QStringLiteral("Vevői tételek listázása / összesítése")));
        ArbevetelGrid = makeGrid(QStringLiteral("ArbevetelGrid"), m_arbevetel.get(),
                                 {{QStringLiteral("datum"), QStringLiteral("Dátum")},
                                  {QStringLiteral("bizonylat"), QStringLiteral("Bizonylat")},
                                  {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                                  {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                                  {QStringLiteral("telj_datum"), QStringLiteral("Telj.dátuma")},
                                  {QStringLiteral("fiz_hatarido"), QStringLiteral("Fiz.határidő")},
                                  {QStringLiteral("netto_arbevetel"), QStringLiteral("Nettó árbevétel")},
                                  {QStringLiteral("brutto_arbevetel"), QStringLiteral("Bruttó árbevétel")},
                                  {QStringLiteral("osszeg"), QStringLiteral("Fizetve")},
                                  {QStringLiteral("netto_nyilv_huf"), QStringLiteral("Nyilv.ár")},
                                  {QStringLiteral("haszon"), QStringLiteral("Haszon")},
                                  {QStringLiteral("partner_nev"), QStringLiteral("Partner")}});
        // The menu shows the grid's actions in order, so inserting before the first one puts the
        // preview above the two column entries.
        ArbevetelGrid->insertAction(ArbevetelGrid->actions().value(0), FobizonylatMegjelenites);
        l->addWidget(ArbevetelGrid, 1);
        l->addWidget(bar);
        PageControl->addTab(page, QStringLiteral("VEVŐI BIZONYLATOK"));
        PageControl->setTabToolTip(1, QStringLiteral("Árbevétel + Pénzügyi bevétel + Eredmény"));
    }
    // Supplier invoices.
    {
        auto* page = new QWidget(this);
        auto* l = new QVBoxLayout(page);
        SzallitoiGrid = makeGrid(QStringLiteral("SzallitoiGrid"), m_szallitoi.get(),
                                 {{QStringLiteral("kelte"), QStringLiteral("Kelte")},
                                  {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                                  {QStringLiteral("telj_datum"), QStringLiteral("Telj.dátum")},
                                  {QStringLiteral("fiz_hatarido"), QStringLiteral("Fiz.határidő")},
                                  {QStringLiteral("netto_vegosszeg_huf"), QStringLiteral("Nettó")},
                                  {QStringLiteral("brutto_vegosszeg_huf"), QStringLiteral("Bruttó")},
                                  {QStringLiteral("osszeg"), QStringLiteral("Fizetve")},
                                  {QStringLiteral("partner_nev"), QStringLiteral("Partner")},
                                  {QStringLiteral("partner_orszag"), QStringLiteral("Ország")},
                                  {QStringLiteral("partner_iszam"), QStringLiteral("Iszám")},
                                  {QStringLiteral("partner_telepules"), QStringLiteral("Település")},
                                  {QStringLiteral("partner_cim"), QStringLiteral("Utca")}});
        l->addWidget(SzallitoiGrid, 1);
        PageControl->addTab(page, QStringLiteral("SZÁLLÍTÓI SZÁMLÁK"));
        PageControl->setTabToolTip(2, QStringLiteral("Költség + Kiadás"));
    }
    // The corrections.
    const auto correction = [&](EntryPage& p, int tipus, const QString& name, MemTable* t, const QString& title) {
        // tipus, name and grid must be set before makeEntryPage, which reads them. The name
        // prefixes the object names, so "Kot" gives KotGrid, KotDatum and KotOsszeg.
        p.tipus = tipus;
        p.name = name;
        p.table = t;
        p.grid = makeGrid(name + QStringLiteral("Grid"), t,
                          {{QStringLiteral("datum"), QStringLiteral("Dátum")},
                           {QStringLiteral("novekedes"), QStringLiteral("Összeg")},
                           {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
        PageControl->addTab(makeEntryPage(p), title);
    };
    correction(*m_kotPage, crm::KotelezettsegKorrekcio, QStringLiteral("Kot"), m_kot.get(), QStringLiteral("Kötelezettség korrekció"));
    correction(*m_kovPage, crm::KovetelesKorrekcio, QStringLiteral("Kov"), m_kov.get(), QStringLiteral("Követelés korrekció"));
    KotelezettsegGrid = m_kotPage->grid;
    KotDatum = m_kotPage->datum;
    KotOsszeg = m_kotPage->osszeg;
    KotLeiras = m_kotPage->leiras;
    KotRogzites = m_kotPage->rogzites;
    KotUj = m_kotPage->uj;
    KotTorles = m_kotPage->torles;
    KotVisszavonas = m_kotPage->visszavonas;
    KovetelesGrid = m_kovPage->grid;
    KovDatum = m_kovPage->datum;
    KovOsszeg = m_kovPage->osszeg;
    KovLeiras = m_kovPage->leiras;
    KovRogzites = m_kovPage->rogzites;
    KovUj = m_kovPage->uj;
    KovTorles = m_kovPage->torles;
    KovVisszavonas = m_kovPage->visszavonas;

    // A header reports clicks on its titles only when its sections are clickable. The correction
    // grids are left out, as their entries are read without a sort order.
    for (QTableView* g : {TervezesGrid, ArbevetelGrid, SzallitoiGrid}) {
        g->horizontalHeader()->setSectionsClickable(true);
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
                guarded([this, g](int column) { titleClicked(g, column); }));
    }

    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(Frissites, &QAction::triggered, this, guarded([this] { Frissites_(); }));
    // openDataSheet, like the two openers below, is tested at the moment of the click, so it can
    // be set after the form is built; while it is empty the user gets the not yet available
    // message.
    connect(OsszesitoTablazat, &QAction::triggered, this, guarded([this] {
                if (openDataSheet)
                    openDataSheet(ProjektKod);
                else
                    master::showNotYetAvailable();
            }));
    connect(KapcsoltFajlok, &QAction::triggered, this, guarded([this] {
                if (openLinkedFiles)
                    openLinkedFiles(m_project.partner_kod, ProjektKod);
                else
                    master::showNotYetAvailable();
            }));
    connect(VevoiTetelek, &QAction::triggered, this, guarded([this] {
                if (openCustomerList)
                    openCustomerList(ProjektKod);
                else
                    master::showNotYetAvailable();
            }));
    connect(FobizonylatMegjelenites, &QAction::triggered, this, guarded([this] {
                const int kod = int(currentKod(m_arbevetel.get()));
                if (kod == 0) return;
                IniFunct::PrintRequest r;
                r.kod = kod;
                r.kind = IniFunct::PrintKind::Preview;
                r.role = IniFunct::PrintRole::Document;
                IniFunct::PrintBizonylat(r);
            }));
    // Double-clicking a row triggers the same action as the toolbar and the menu, so the preview's
    // test for an empty list covers it as well.
    connect(ArbevetelGrid, &QAbstractItemView::doubleClicked, FobizonylatMegjelenites, &QAction::trigger);
    FormCreate();
}

TprojektForm::~TprojektForm() = default;

QTableView* TprojektForm::makeGrid(const QString& name, MemTable* table,
                                   const std::vector<std::pair<QString, QString>>& columns)
{
    auto* view = new QTableView(this);
    view->setObjectName(name);
    // The model belongs to the view and goes with it. Giving the view another model later would
    // also give it a new selection model and cut the connection made in makeEntryPage.
    platform::ui::setReadOnlyGrid(view, new platform::ui::DatasetModel(table, view), columns);
    AddLayoutGrid(view);
    // The two column entries of every list's context menu.
    QAction* edit = new QAction(QStringLiteral("Táblázat oszlopainak karbantartása"), view);
    edit->setObjectName(name + QStringLiteral("_OszlopKarbantartas"));
    QAction* save = new QAction(QStringLiteral("Táblázat oszlopbeállításainak mentése"), view);
    save->setObjectName(name + QStringLiteral("_OszlopMentes"));
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addActions({edit, save});
    connect(edit, &QAction::triggered, this, guarded([view] {
                TGridColumnEditForm& editor = GridColumnEditForm();
                editor.AktivTablazat = view;
                editor.exec();
            }));
    connect(save, &QAction::triggered, this, guarded([this] { SaveGridLayouts(); }));
    return view;
}

// Builds the page from p and fills in its control pointers. The connections below hold p by
// reference, which works because each page is owned by a unique_ptr of the form and keeps its
// address.
QWidget* TprojektForm::makeEntryPage(EntryPage& p)
{
    const bool plan = p.tipus == crm::Tervezes;
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    bar->setObjectName(p.name + QStringLiteral("ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QByteArray n = p.name.toLatin1();
    bar->addAction(addWindowAction(p.uj, QByteArray(n + "Uj").constData(), QStringLiteral("Újtétel felvitele")));
    bar->addAction(addWindowAction(p.torles, QByteArray(n + "Torles").constData(), QStringLiteral("Tétel törlés")));
    bar->addAction(addWindowAction(p.visszavonas, QByteArray(n + "Visszavonas").constData(), QStringLiteral("Visszavonás")));
    if (plan) {
        // Inserted before the first column entry, so the menu reads new, cancel, delete and then
        // the column entries. The correction pages offer these actions in their toolbar only.
        const QList<QAction*> columnActions = p.grid->actions();
        p.grid->insertActions(columnActions.value(0), {p.uj, p.visszavonas, p.torles});
    }
    l->addWidget(p.grid, 1);
    l->addWidget(bar);
    p.editor = new QWidget(page);
    p.editor->setObjectName(p.name + QStringLiteral("EditPanel"));
    auto* form = new QGridLayout(p.editor);
    form->setContentsMargins(0, 0, 0, 0);
    p.datum = dmwindows::dateField(p.editor, p.name + QStringLiteral("Datum"), QDate::currentDate());
    p.osszeg = lineEdit(p.editor, p.name + (plan ? QStringLiteral("Netto") : QStringLiteral("Osszeg")));
    p.leiras = lineEdit(p.editor, p.name + QStringLiteral("Leiras"));
    p.leiras->setMaxLength(80);
    p.rogzites = new QPushButton(QStringLiteral("Rögzítés"), p.editor);
    p.rogzites->setObjectName(p.name + QStringLiteral("Rogzites"));
    if (plan) {
        p.partner = lineEdit(p.editor, p.name + QStringLiteral("Partner"));
        p.partner->setReadOnly(true);
        p.partnerButton = new QPushButton(QStringLiteral("..."), p.editor);
        p.partnerButton->setObjectName(p.name + QStringLiteral("PartnerButton"));
        p.partnerButton->setMaximumWidth(30);
        p.afa = lineEdit(p.editor, p.name + QStringLiteral("Afa"));
        p.puDatum = dmwindows::dateField(p.editor, p.name + QStringLiteral("PuDatum"), QDate::currentDate());
        form->addWidget(new QLabel(QStringLiteral("Árbevétel dátuma:"), p.editor), 0, 0);
        form->addWidget(p.datum, 0, 1);
        form->addWidget(new QLabel(QStringLiteral("Kapcsolt partner:"), p.editor), 0, 2);
        form->addWidget(p.partner, 0, 3);
        form->addWidget(p.partnerButton, 0, 4);
        form->addWidget(new QLabel(QStringLiteral("Nettó összeg:"), p.editor), 1, 0);
        form->addWidget(p.osszeg, 1, 1);
        form->addWidget(new QLabel(QStringLiteral("ÁFA összege:"), p.editor), 1, 2);
        form->addWidget(p.afa, 1, 3);
        form->addWidget(new QLabel(QStringLiteral("Pénzügyi teljesítés dátuma:"), p.editor), 2, 0);
        form->addWidget(p.puDatum, 2, 1);
        form->addWidget(new QLabel(QStringLiteral("Leírás:"), p.editor), 2, 2);
        form->addWidget(p.leiras, 2, 3);
        form->addWidget(p.rogzites, 2, 5);
        form->setColumnStretch(3, 1);
        connect(p.partnerButton, &QPushButton::clicked, this, guarded([this] { pickPartner(); }));
        // dateChanged also fires when code sets the date, so userEdited checks `loading`;
        // textEdited comes from typing alone and stays silent on setText.
        connect(p.puDatum, &QDateEdit::dateChanged, this, [this, &p] { userEdited(p); });
        connect(p.afa, &QLineEdit::textEdited, this, [this, &p] { userEdited(p); });
        // A new entry: the financial date follows the date, the VAT the net
        // amount (when none is typed), as each field is left.
        connect(p.datum, &QDateEdit::dateChanged, this, [this, &p](const QDate& d) {
            // Only for a new entry: when a stored one is edited, a changed date leaves the
            // financial date as it is.
            if (p.loading || p.state != EntryPage::State::Insert) return;
            p.entry.datum = d;
            crm::ProjectBook::dateChanged(p.entry, true);
            p.loading = true;
            p.puDatum->setDate(p.entry.datum_pugyi);
            p.loading = false;
        });
        // editingFinished comes on Enter or when the field loses focus, so half-typed amounts are
        // not parsed.
        connect(p.osszeg, &QLineEdit::editingFinished, this, guarded([this, &p] {
                    if (p.loading || p.state != EntryPage::State::Insert) return;
                    p.entry.novekedes = amountOf(p.osszeg);
                    p.entry.afa = amountOf(p.afa);
                    const Decimal typed = p.entry.afa;
                    crm::ProjectBook::amountChanged(p.entry, true, m_project.forditott_adozas);
                    // The VAT text is rewritten only when the value changed or the field is empty.
                    // A typed "270" that amountChanged leaves at 270 keeps its form instead of
                    // turning into "270,00"; an empty field whose VAT stays zero becomes "0,00".
                    if (p.entry.afa != typed || p.afa->text().trimmed().isEmpty()) p.afa->setText(amountText(p.entry.afa));
                }));
    } else {
        form->addWidget(new QLabel(QStringLiteral("Dátum:"), p.editor), 0, 0);
        form->addWidget(p.datum, 0, 1);
        form->addWidget(new QLabel(QStringLiteral("Összeg:"), p.editor), 0, 2);
        form->addWidget(p.osszeg, 0, 3);
        form->addWidget(new QLabel(QStringLiteral("Leírás:"), p.editor), 1, 0);
        form->addWidget(p.leiras, 1, 1, 1, 3);
        form->addWidget(p.rogzites, 1, 5);
        form->setColumnStretch(3, 1);
    }
    l->addWidget(p.editor);
    // For the planning date this is a second handler beside the one above. Each returns in the
    // states that are not its own, so a change in Insert moves the financial date and one in
    // Browse starts an edit.
    connect(p.datum, &QDateEdit::dateChanged, this, [this, &p] { userEdited(p); });
    connect(p.osszeg, &QLineEdit::textEdited, this, [this, &p] { userEdited(p); });
    connect(p.leiras, &QLineEdit::textEdited, this, [this, &p] { userEdited(p); });
    connect(p.uj, &QAction::triggered, this, guarded([this, &p] { startNew(p); }));
    connect(p.rogzites, &QPushButton::clicked, this, guarded([this, &p] { saveEntry(p); }));
    connect(p.visszavonas, &QAction::triggered, this, guarded([this, &p] { cancelEntry(p); }));
    connect(p.torles, &QAction::triggered, this, guarded([this, &p] { deleteEntry(p); }));
    // While an entry is being edited or added, moving in the list leaves the typed values alone.
    // saveEntry then still writes the entry held in p.entry, not the row that is now current.
    connect(p.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, &p] {
        if (p.state == EntryPage::State::Browse) showEntry(p);
    });
    return page;
}

QString TprojektForm::sortField(QTableView* grid) const
{
    if (grid == TervezesGrid) return m_tervSort.field;
    if (grid == ArbevetelGrid) return m_arbevetelSort.field;
    if (grid == SzallitoiGrid) return m_szallitoiSort.field;
    return {};
}

bool TprojektForm::sortDescending(QTableView* grid) const
{
    if (grid == TervezesGrid) return m_tervSort.descending;
    if (grid == ArbevetelGrid) return m_arbevetelSort.descending;
    if (grid == SzallitoiGrid) return m_szallitoiSort.descending;
    return false;
}

void TprojektForm::FormShow()
{
    PageControl->setCurrentIndex(0);
    // The sort orders must be set before the reads below, which pass them to the queries. Each
    // showing starts again with ascending dates, whatever order was chosen before.
    m_tervSort = {QStringLiteral("datum"), false};
    m_arbevetelSort = {QStringLiteral("datum"), false};
    m_szallitoiSort = {QStringLiteral("kelte"), false};
    // Browse has to come before the reads too: readCorrections fills the fields only in that
    // state, so an unsaved entry from an earlier showing would stay on the page.
    for (EntryPage* p : {m_tervPage.get(), m_kotPage.get(), m_kovPage.get()}) p->state = EntryPage::State::Browse;
    // Every read below takes its project code from m_project, and readPlanning its automata flag
    // as well, so the header is read first. The 0 puts each list on its first row.
    readHeader();
    readPlanning(0);
    readDocuments(0);
    readSuppliers(0);
    readCorrections(*m_kotPage, 0);
    readCorrections(*m_kovPage, 0);
    // An automatically planned project takes no planning entries.
    const bool manual = !m_project.automata;
    // Set in both directions, so a manual project shown after an automatic one gets its planning
    // fields back. The correction pages stay usable for either.
    for (QWidget* w : std::initializer_list<QWidget*>{m_tervPage->editor}) w->setEnabled(manual);
    for (QAction* a : {TervUj, TervTorles, TervVisszavonas}) a->setEnabled(manual);
    SetEnterMovesFocus(true);
}

void TprojektForm::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    // Enter in these lists is taken here and does nothing, so LumaroForm does not get to act on
    // it. From the other controls it goes on to the base form.
    if (enter && focus && (focus == TervezesGrid || focus == ArbevetelGrid || focus == KotelezettsegGrid
                           || focus == KovetelesGrid)) {
        e->accept();
        return;
    }
    LumaroForm::keyPressEvent(e);
}

// The rows go but the tables stay open, so the next FormShow can fill them straight away.
void TprojektForm::FormClose()
{
    for (MemTable* t : {m_terv.get(), m_arbevetel.get(), m_szallitoi.get(), m_kot.get(), m_kov.get()}) t->emptyTable();
}

// Each list returns to its current row: currentKod is worked out before the reader it is passed to
// empties the table. Planning is skipped while an entry is open because readPlanning refills the
// fields in any state; the corrections need no such test, as readCorrections makes its own.
void TprojektForm::Frissites_()
{
    readHeader();
    readCorrections(*m_kotPage, currentKod(m_kot.get()));
    readCorrections(*m_kovPage, currentKod(m_kov.get()));
    if (m_tervPage->state == EntryPage::State::Browse) readPlanning(currentKod(m_terv.get()));
    readDocuments(currentKod(m_arbevetel.get()));
    readSuppliers(currentKod(m_szallitoi.get()));
}

// Also decides what the reads after it do: m_project.kod 0 leaves every list empty. The header
// then shows no code instead of 0, and the panels get the figures of a default
// TProjektForgalomInfo.
void TprojektForm::readHeader()
{
    m_project = m_book.header(ProjektKod);
    PartnerEdit->setText(m_project.partner_nev);
    HelyszinEdit->setText(m_project.helyszin);
    LeirasEdit->setText(m_project.leiras);
    KodEdit->setText(m_project.kod ? QString::number(m_project.kod) : QString());
    TervezesEdit->setText(m_project.kod ? m_project.tervezes() : QString());
    TProjektForgalomInfo info;
    if (m_project.kod != 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors form a stack, so each one set needs its restore. The destructor gives
        // it on every way out of the block, also when GetProjektForgalomInfo throws.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        dmprojects::GetProjektForgalomInfo(mainConnectionOf(m_dm), m_project.kod, QStringLiteral("projekt"), info);
        Panels->show(crm::projectPanel(info));
    } else {
        Panels->show(crm::projectPanel(TProjektForgalomInfo{}));
    }
}

void TprojektForm::readPlanning(int keepKod)
{
    MemTable* t = m_terv.get();
    t->disableControls();
    t->emptyTable();
    // An automatically planned project's list shows no entries.
    if (m_project.kod != 0 && !m_project.automata)
        for (const crm::BookEntry& e : m_book.entries(m_project.kod, crm::Tervezes, m_tervSort.field, m_tervSort.descending))
            t->appendRecord({e.kod, e.datum, e.datum_pugyi, QVariant::fromValue(e.novekedes), QVariant::fromValue(e.afa),
                             e.partner_nev, e.leiras, e.partner_kod});
    t->enableControls();
    backTo(t, keepKod);
    // This refills the fields whatever the state, so the method must be called in Browse:
    // FormShow, saveEntry and deleteEntry set that state first, and Frissites_ and titleClicked
    // check for it.
    showEntry(*m_tervPage);
}

// Same reading as for planning, but an open correction entry keeps its typed values; only the list
// behind it is renewed. Both correction tables have the same fields, so tipus alone chooses the
// entries.
void TprojektForm::readCorrections(EntryPage& p, int keepKod)
{
    MemTable* t = p.table;
    t->disableControls();
    t->emptyTable();
    if (m_project.kod != 0)
        for (const crm::BookEntry& e : m_book.entries(m_project.kod, p.tipus))
            t->appendRecord({e.kod, e.datum, QVariant::fromValue(e.novekedes), e.leiras});
    t->enableControls();
    backTo(t, keepKod);
    if (p.state == EntryPage::State::Browse) showEntry(p);
}

void TprojektForm::readDocuments(int keepKod)
{
    MemTable* t = m_arbevetel.get();
    t->disableControls();
    t->emptyTable();
    if (m_project.kod != 0) {
        const auto r = crm::projectDocuments(mainConnectionOf(m_dm), m_project.kod, m_arbevetelSort.field, m_arbevetelSort.descending);
        const auto col = [&](const char* c) { return r.requireColumn(QLatin1String(c)); };
        // A null in the query stays an empty cell through val, while amount turns it into zero so
        // that it can be calculated with.
        const auto val = [&](int i, const char* c) { return r.isNull(i, col(c)) ? QVariant() : r.value(i, col(c)); };
        const auto amount = [&](int i, const char* c) { return r.isNull(i, col(c)) ? Decimal(0) : r.asDecimal(i, col(c)); };
        for (int i = 0; i < r.rowCount(); ++i) {
            // Net revenue is brought to whole forints before the subtraction and the book value is
            // not, so the profit can have decimals: 10000 less 7500.25 gives 2499.75.
            const Decimal net = crm::wholeForints(amount(i, "netto_osszeg_huf"));
            const Decimal book = amount(i, "netto_nyilv_huf");
            t->appendRecord({val(i, "kod"), val(i, "datum"), crm::documentKindText(int(r.asInteger(i, col("bizonylat_fajta")))),
                             val(i, "bizonylatszam"), val(i, "kelte"), val(i, "telj_datum"), val(i, "fiz_hatarido"),
                             QVariant::fromValue(net), QVariant::fromValue(crm::wholeForints(amount(i, "brutto_osszeg_huf"))),
                             QVariant::fromValue(amount(i, "osszeg").rounded(0, platform::RoundingMode::HalfEven)),
                             QVariant::fromValue(book), QVariant::fromValue(net - book), val(i, "partner_nev")});
        }
    }
    t->enableControls();
    backTo(t, keepKod);
}

void TprojektForm::readSuppliers(int keepKod)
{
    MemTable* t = m_szallitoi.get();
    t->disableControls();
    t->emptyTable();
    if (m_project.kod != 0) {
        const auto r = crm::projectSupplierInvoices(mainConnectionOf(m_dm), m_project.kod, m_szallitoiSort.field, m_szallitoiSort.descending);
        QVariantList row;
        for (int i = 0; i < r.rowCount(); ++i) {
            row.clear();
            // The names stand in the order of m_szallitoi's fields, since the row is appended by
            // position; a column added here needs its field in the constructor at the same place.
            for (const char* c : {"kod", "kelte", "bizonylatszam", "telj_datum", "fiz_hatarido", "netto_vegosszeg_huf",
                                  "brutto_vegosszeg_huf", "osszeg", "partner_nev", "partner_orszag", "partner_iszam",
                                  "partner_telepules", "partner_cim"}) {
                const int col = r.requireColumn(QLatin1String(c));
                if (r.isNull(i, col))
                    row << QVariant();
                else if (QLatin1String(c) == QLatin1String("osszeg"))
                    row << QVariant::fromValue(r.asDecimal(i, col).rounded(0, platform::RoundingMode::HalfEven));
                else
                    row << r.value(i, col);
            }
            t->appendRecord(row);
        }
    }
    t->enableControls();
    backTo(t, keepKod);
}

void TprojektForm::titleClicked(QTableView* grid, int column)
{
    auto* model = qobject_cast<platform::ui::DatasetModel*>(grid->model());
    const platform::ui::GridColumn* c = model ? model->columnAt(column) : nullptr;
    if (!c) return;
    // The stored column behind a title; calculated ones do not sort.
    QString field = c->fieldName;
    SortState* sort = nullptr;
    if (grid == TervezesGrid) {
        // No sorting while an entry is open, as the reading would overwrite the typed values.
        if (m_tervPage->state != EntryPage::State::Browse || !crm::ProjectBook::isSortableEntryField(field)) return;
        sort = &m_tervSort;
    } else if (grid == ArbevetelGrid) {
        // The titles left out are those readDocuments works out itself: bizonylat,
        // netto_arbevetel, brutto_arbevetel and haszon. A click on them changes nothing.
        static const QStringList stored{QStringLiteral("datum"),        QStringLiteral("bizonylatszam"),
                                        QStringLiteral("kelte"),        QStringLiteral("telj_datum"),
                                        QStringLiteral("fiz_hatarido"), QStringLiteral("osszeg"),
                                        QStringLiteral("netto_nyilv_huf"), QStringLiteral("partner_nev")};
        if (!stored.contains(field)) return;
        sort = &m_arbevetelSort;
    } else if (grid == SzallitoiGrid) {
        sort = &m_szallitoiSort;
    }
    if (!sort) return;
    // A click on the title already in use turns the order round; another title starts ascending.
    // After FormShow a first click on "Dátum" thus gives descending, and one on "Partner" then
    // gives partner_nev ascending.
    if (sort->field == field)
        sort->descending = !sort->descending;
    else
        *sort = {field, false};
    if (grid == TervezesGrid)
        readPlanning(currentKod(m_terv.get()));
    else if (grid == ArbevetelGrid)
        readDocuments(currentKod(m_arbevetel.get()));
    else
        readSuppliers(currentKod(m_szallitoi.get()));
}

// Copies the current row into the fields and starts p.entry anew with just its codes. For an empty
// list the kod is 0, the texts are blank and the dates are today; a null date is shown as today
// too.
void TprojektForm::showEntry(EntryPage& p)
{
    p.loading = true;
    MemTable* t = p.table;
    const bool any = t->isActive() && !t->isEmpty();
    const auto date = [&](const char* f) {
        const QVariant v = any ? t->fieldByName(QLatin1String(f)).value() : QVariant();
        return v.isNull() ? QDate::currentDate() : v.toDate();
    };
    const auto amount = [&](const char* f) {
        return any ? amountText(t->fieldByName(QLatin1String(f)).asDecimal()) : QString();
    };
    p.entry = crm::BookEntry{};
    p.entry.tipus = p.tipus;
    p.entry.projekt = m_project.kod;
    if (any) p.entry.kod = int(t->fieldByName(QStringLiteral("kod")).asInteger());
    p.datum->setDate(date("datum"));
    p.osszeg->setText(amount("novekedes"));
    p.leiras->setText(any ? t->fieldByName(QStringLiteral("leiras")).asString() : QString());
    if (p.tipus == crm::Tervezes) {
        p.puDatum->setDate(date("datum_pugyi"));
        p.afa->setText(amount("afa"));
        p.partner->setText(any ? t->fieldByName(QStringLiteral("partner_nev")).asString() : QString());
        p.entry.partner_kod = any ? int(t->fieldByName(QStringLiteral("partner_kod")).asInteger()) : 0;
    }
    p.loading = false;
}

void TprojektForm::userEdited(EntryPage& p)
{
    // An entry already in Edit or Insert keeps its state; a new entry must not turn into an edit
    // at the first key.
    if (p.loading || p.state != EntryPage::State::Browse) return;
    // Typing into the fields of a listed entry edits it; with no entry the
    // fields are just left as typed until "Újtétel felvitele".
    if (p.entry.kod != 0) p.state = EntryPage::State::Edit;
}

void TprojektForm::startNew(EntryPage& p)
{
    if (m_project.kod == 0) return;
    // An edit that was open is given up here without being saved: p.entry and the fields are
    // overwritten.
    p.state = EntryPage::State::Insert;
    p.entry = m_book.newEntry(m_project, p.tipus, QDate::currentDate());
    // The state is already Insert, so without the flag setting the date would run the date handler
    // while the page is only half filled.
    p.loading = true;
    p.datum->setDate(p.entry.datum);
    p.osszeg->setText(amountText(p.entry.novekedes));
    p.leiras->clear();
    if (p.tipus == crm::Tervezes) {
        p.puDatum->setDate(p.entry.datum);
        p.afa->setText(amountText(p.entry.afa));
        p.partner->setText(m_project.partner_nev);
    }
    p.loading = false;
    p.datum->setFocus();
}

void TprojektForm::saveEntry(EntryPage& p)
{
    if (p.state == EntryPage::State::Browse) return;
    // A copy is filled, so p.entry is unchanged if an amount is wrong or the save throws. The copy
    // brings along the kod and partner_kod, which cannot be read from the controls.
    crm::BookEntry e = p.entry;
    e.projekt = m_project.kod;
    e.tipus = p.tipus;
    e.datum = p.datum->date();
    e.novekedes = amountOf(p.osszeg);
    e.leiras = p.leiras->text();
    if (p.tipus == crm::Tervezes) {
        e.datum_pugyi = p.puDatum->date();
        e.afa = amountOf(p.afa);
    }
    m_book.save(e);
    // The page leaves its state only after save has succeeded, so a failed save keeps the typed
    // values for another try. It has to happen before the reading, since readCorrections fills the
    // fields only in Browse.
    p.state = EntryPage::State::Browse;
    if (p.tipus == crm::Tervezes)
        readPlanning(e.kod);
    else
        readCorrections(p, e.kod);
    p.grid->setFocus();
}

// Nothing has been written yet, so giving up means showing the current row again; for an empty
// list the texts go blank and the dates return to today.
void TprojektForm::cancelEntry(EntryPage& p)
{
    p.state = EntryPage::State::Browse;
    showEntry(p);
}

void TprojektForm::deleteEntry(EntryPage& p)
{
    // The row deleted is the list's current one, whatever the fields hold; an entry being edited
    // or added is dropped with it, and the list goes to its first row.
    const int kod = currentKod(p.table);
    if (kod == 0) return;
    m_book.remove(kod);
    p.state = EntryPage::State::Browse;
    if (p.tipus == crm::Tervezes)
        readPlanning(0);
    else
        readCorrections(p, 0);
}

void TprojektForm::pickPartner()
{
    EntryPage& p = *m_tervPage;
    pick::PartnerPickRequest r;
    // The request carries the project's partner, even when the entry has another one. Leaving the
    // picker without a choice changes nothing.
    r.KezdoKod = m_project.partner_kod;
    r.hasznalatbanIndex = 0; // "Aktív"
    const pick::PartnerPickResult picked = pick::PartnerPick::pick(r);
    if (!picked.picked()) return;
    // The partner field is read-only and setText emits no textEdited, so userEdited does not see
    // this change and the switch to Edit is made here; without it saveEntry would ignore the new
    // partner. With no listed entry the choice is dropped.
    if (p.state == EntryPage::State::Browse) {
        if (p.entry.kod == 0) return;
        p.state = EntryPage::State::Edit;
    }
    p.entry.partner_kod = picked.KivalasztottKod.toInt();
    p.partner->setText(picked.KivalasztottPartner.nev);
    p.partner->setFocus();
}

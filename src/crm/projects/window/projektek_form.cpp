#include "crm/projects/window/projektek_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "crm/projects/project_figures.h"
#include "crm/projects/project_master.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_projects.h"
#include "data/windows/picker_row.h"
#include "data/z_query.h"
#include "masters/memo_editor_form.h"
#include "masters/preset_pick.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_frame.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::guarded;
using platform::ui::runAction;

namespace {

const char* const kProjektekNevek[] = {"partner_str", "besorolas_str", "statusz_str", "utemezes_str",
                              "kiadta_str",  "ellenorzi_str", "vegzi_str"};

// A read-only edit with its picker button in one row; the button takes no
// focus (F2 on the edit picks).
QWidget* projektekLookupRow(QWidget* parent, QLineEdit*& edit, const char* editName, QToolButton*& button, const char* buttonName)
{
    QWidget* row = dmwindows::pickerRow(parent, edit, editName, button, buttonName);
    button->setFocusPolicy(Qt::NoFocus);
    return row;
}

} // namespace

MasterProfile TProjektekForm::Profile()
{
    auto p = master::tableProfile(QStringLiteral("ProjektekForm"), QStringLiteral("Projektek"),
                                  QStringLiteral("ProjektekZQuery"), QStringLiteral("projektek"),
                                  QStringLiteral("projektek"), QStringLiteral("PROJEKTEK"));
    p.sql = crm::projectMasterStatement({}, QString(), false).lines;
    p.orderLine = -1; // the window builds the order with its statement
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.rowLimit = true;
    p.logFields = {QStringLiteral("helyszin"), QStringLiteral("kod")};
    for (const char* n : kProjektekNevek) p.calcFields.push_back({QString::fromLatin1(n), platform::db::FieldType::String});
    for (const auto& c : crm::balanceColumns())
        p.calcFields.push_back({QString::fromLatin1(c.field), platform::db::FieldType::Decimal});
    std::vector<master::ColumnSpec> cols = {
        {QStringLiteral("kod"), QStringLiteral("Kód")},
        {QStringLiteral("datum1"), QStringLiteral("Kezdete")},
        {QStringLiteral("datum2"), QStringLiteral("Vége")},
        {QStringLiteral("helyszin"), QStringLiteral("Helyszín"), 200},
        {QStringLiteral("leiras"), QStringLiteral("Leírás"), 200},
        {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), 150},
        {QStringLiteral("partner_str"), QStringLiteral("Partner"), 150},
        {QStringLiteral("besorolas_str"), QStringLiteral("Besorolás")},
        {QStringLiteral("statusz_str"), QStringLiteral("Státusz")},
        {QStringLiteral("utemezes_str"), QStringLiteral("Ütemezés")},
        {QStringLiteral("bejelento"), QStringLiteral("Bejelentő")},
        {QStringLiteral("kiadta_str"), QStringLiteral("Kiadta")},
        {QStringLiteral("ellenorzi_str"), QStringLiteral("Ellenőrzi")},
        {QStringLiteral("vegzi_str"), QStringLiteral("Végzi")},
    };
    for (const auto& c : crm::balanceColumns()) cols.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.title)});
    p.columns = master::withAuditColumns(cols);
    for (auto& c : p.columns) {
        if (c.fieldName == QLatin1String("kod")) c.displayFormat = QStringLiteral("00000000");
        for (const auto& b : crm::balanceColumns())
            if (c.fieldName == QLatin1String(b.field)) c.displayFormat = QStringLiteral("###,###,###,##0");
    }
    return p;
}

TProjektekForm::TProjektekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), {}, parent, conn)
{
    setObjectName(QStringLiteral("ProjektekForm"));
    master::MasterHooks& h = editor().hooks();
    h.beforeOpen = [this](master::MasterEditor& e, platform::db::Query& q) { beforeOpen(e, q); };
    h.calcFields = [this](Dataset& ds) { calcRow(ds); };
    h.newRecord = [this](master::MasterEditor& e) {
        TZQuery& q = e.query();
        const QDate today = QDate::currentDate();
        q.fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        for (const char* f : {"helyszin", "leiras", "megjegyzes", "bejelento"}) q.fieldByName(QLatin1String(f)).setValue(QString());
        q.fieldByName(QStringLiteral("statusz")).setValue(crm::defaultProjectStatus(e.connection()));
        q.fieldByName(QStringLiteral("rogzites")).setValue(today);
        q.fieldByName(QStringLiteral("datum1")).setValue(today);
        q.fieldByName(QStringLiteral("datum2")).setValue(today.addDays(7));
        for (const char* f : {"partner_kod", "besorolas", "utemezes", "kiadta", "ellenorzi", "vegzi", "forditott_adozas",
                              "forditott_adozas_afakulcs"})
            q.fieldByName(QLatin1String(f)).setValue(0);
    };
    h.checks = [this](master::MasterEditor& e) {
        if (!e.query().fieldByName(QStringLiteral("helyszin")).asString().isEmpty()) return;
        platform::ui::showMessage(QStringLiteral("A helyszin mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
        PageControl->setCurrentWidget(TabSheet_adatok);
        PartnerEdit->setFocus();
        throw platform::db::SilentAbort();
    };
    // The status right is checked where the row is written, whatever the
    // window let the user do.
    h.beforeWrite = [](master::MasterEditor& e, platform::db::Connection& c) {
        const bool inserting = e.isInserting();
        const int kod = inserting ? 0 : e.rowValue(QStringLiteral("kod")).toInt();
        crm::checkStatusRight(c, IniFunct::MainTable.UserId, inserting, kod, e.rowValue(QStringLiteral("statusz")).toInt());
    };
    // A closed project is not picked: the window stays open.
    h.pickExtras = [](master::MasterEditor& e) {
        const int statusz = int(e.query().fieldByName(QStringLiteral("statusz")).asInteger());
        if (crm::isClosedStatus(e.connection(), statusz)) {
            e.KivalasztottKod.clear();
            master::refuse(crm::closedProjectText(), platform::ui::dialogCaption());
        }
        return QVariantMap();
    };

    buildActions();
    buildFilterPanel();
    buildEditPanel();

    m_afaKulcsok = std::make_unique<TZQuery>(&editor().connection());
    m_afaKulcsok->setName(QStringLiteral("AfaKulcsZQuery"));
    m_afaKulcsok->sql().setLines(crm::reverseChargeKeysSql());
    platform::ui::bindLookupCombo(ForditottAdozasAfakulcs, &editor().query(), QStringLiteral("forditott_adozas_afakulcs"),
                                  m_afaKulcsok.get(), QStringLiteral("kod"), QStringLiteral("nev"));

    Dataset& q = editor().query();
    connect(&q, &Dataset::currentChanged, this, [this](int) { refreshforditott_adozas(); });
    connect(&q, &Dataset::fieldChanged, this, [this](int) { refreshforditott_adozas(); });
    connect(&q, &Dataset::stateChanged, this, [this](platform::db::DatasetState s) {
        m_editing = s == platform::db::DatasetState::Edit || s == platform::db::DatasetState::Insert;
    });

    // A title click on a computed column: the list cannot be ordered by it.
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                const platform::ui::GridColumn* c = model()->columnAt(section);
                if (!c || crm::isSortable(c->fieldName)) return;
                QString text;
                langOf(editor().dm()).GetLangText(QStringLiteral("All"), QStringLiteral("nemrendezheto!"), text, crm::notSortableText());
                platform::ui::showMessage(text, platform::ui::dialogCaption());
            }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                if (!editor().KivalasztoMod) ProjektAblakExecute();
            }));
}

TProjektekForm::~TProjektekForm() = default;

// ---- building ---------------------------------------------------------------------------

void TProjektekForm::buildActions()
{
    addWindowAction(ProjektAblak, "ProjektAblak", QStringLiteral("Projekt ablak"));
    addWindowAction(IdoTablazatNezet, "IdoTablazatNezet", QStringLiteral("Összesítő"));
    addWindowAction(KapcsoltFajlok, "KapcsoltFajlok", QStringLiteral("Kapcsolt fájlok"));
    connect(ProjektAblak, &QAction::triggered, this, guarded([this] { ProjektAblakExecute(); }));
    connect(IdoTablazatNezet, &QAction::triggered, this, guarded([this] { IdoTablazatNezetExecute(); }));
    connect(KapcsoltFajlok, &QAction::triggered, this, guarded([this] { KapcsoltFajlokExecute(); }));
    // The print action opens the project list with these filters.
    disconnect(Nyomtatas, &QAction::triggered, this, nullptr);
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    disconnect(Segitseg, &QAction::triggered, this, nullptr);
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    if (Import) Import->setVisible(false);
    // The bottom-left tool bar (the first one): "Összesítő" after "Kiválasztás".
    const QList<QToolBar*> bars = findChildren<QToolBar*>();
    if (!bars.isEmpty()) bars.front()->addAction(IdoTablazatNezet);

    PopupMenu->clear();
    PopupMenu->addAction(Ujtetel);
    PopupMenu->addAction(Torles);
    PopupMenu->addAction(Nyomtatas);
    PopupMenu->addAction(ProjektAblak);
    PopupMenu->addAction(KapcsoltFajlok);
    PopupMenu->addSeparator();
    PopupMenu->addAction(OszlopKarbantartas);
    PopupMenu->addAction(OszlopMentes);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Kilepes);
}

void TProjektekForm::buildFilterPanel()
{
    auto* host = new QWidget(Panel_Szures);
    host->setObjectName(QStringLiteral("SzuroPanel"));
    auto* cols = new QHBoxLayout(host);
    cols->setContentsMargins(4, 2, 4, 2);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    cols->addLayout(left, 1);
    cols->addLayout(right, 1);

    auto* partnerRow = new QWidget(host);
    auto* pl = new QHBoxLayout(partnerRow);
    pl->setContentsMargins(0, 0, 0, 0);
    QWidget* partner = projektekLookupRow(partnerRow, Edit_partner_szuro, "Edit_partner_szuro", PartnerSzuroButton, "PartnerSzuroButton");
    pl->addWidget(partner, 2);
    pl->addWidget(new QLabel(QStringLiteral("Kód:"), partnerRow));
    Edit_kod = new QLineEdit(partnerRow);
    Edit_kod->setObjectName(QStringLiteral("Edit_kod"));
    pl->addWidget(Edit_kod, 1);
    left->addRow(QStringLiteral("Partner: "), partnerRow);
    const auto text = [&](QLineEdit*& e, const char* name, const QString& label) {
        e = new QLineEdit(host);
        e->setObjectName(QString::fromLatin1(name));
        left->addRow(label, e);
    };
    text(Edit_helyszin, "Edit_helyszin", QStringLiteral("Helyszín: "));
    text(Edit_leiras, "Edit_leiras", QStringLiteral("Leírás: "));
    text(Edit_megjegyzes, "Edit_megjegyzes", QStringLiteral("Megjegyzés: "));
    right->addRow(QStringLiteral("Besorolás: "),
                  projektekLookupRow(host, Edit_besorolas_szuro, "Edit_besorolas_szuro", BesorolasSzuroButton, "BesorolasSzuroButton"));
    right->addRow(QStringLiteral("Státusz: "),
                  projektekLookupRow(host, Edit_statusz_szuro, "Edit_statusz_szuro", StatuszSzuroButton, "StatuszSzuroButton"));
    right->addRow(QStringLiteral("Ütemezés: "),
                  projektekLookupRow(host, Edit_utemezes_szuro, "Edit_utemezes_szuro", UtemezesSzuroButton, "UtemezesSzuroButton"));
    right->addRow(QStringLiteral("Ellenőrzi: "),
                  projektekLookupRow(host, Edit_ellenorzi_szuro, "Edit_ellenorzi_szuro", EllenorziSzuroButton, "EllenorziSzuroButton"));
    static_cast<QVBoxLayout*>(Panel_Szures->layout())->addWidget(host);

    m_filters = {{&TProjektekForm::PartnerSzuro, crm::ProjectLookup::Partner, Edit_partner_szuro, PartnerSzuroButton},
                 {&TProjektekForm::BesorolasSzuro, crm::ProjectLookup::Besorolas, Edit_besorolas_szuro, BesorolasSzuroButton},
                 {&TProjektekForm::StatuszSzuro, crm::ProjectLookup::Statusz, Edit_statusz_szuro, StatuszSzuroButton},
                 {&TProjektekForm::UtemezesSzuro, crm::ProjectLookup::Utemezes, Edit_utemezes_szuro, UtemezesSzuroButton},
                 {&TProjektekForm::EllenorziSzuro, crm::ProjectLookup::Munkatars, Edit_ellenorzi_szuro, EllenorziSzuroButton}};
    for (size_t i = 0; i < m_filters.size(); ++i) {
        connect(m_filters[i].button, &QToolButton::clicked, this, guarded([this, i] { pickFilter(m_filters[i]); }));
        m_filters[i].edit->installEventFilter(this);
        connect(m_filters[i].edit, &QLineEdit::returnPressed, this, guarded([this] { editor().firstPage(); }));
    }
    for (QLineEdit* e : {Edit_kod, Edit_helyszin, Edit_leiras, Edit_megjegyzes}) {
        connect(e, &QLineEdit::textEdited, this, [this] { filterChanged(); });
        connect(e, &QLineEdit::returnPressed, this, guarded([this] { editor().firstPage(); }));
    }

    // The clear button: the saved defaults, then the list from page 1.
    disconnect(SzuresTorles, &QToolButton::clicked, this, nullptr);
    connect(SzuresTorles, &QToolButton::clicked, this, guarded([this] {
                ClearFilters();
                editor().firstPage();
            }));

    const auto key = [this](QAction*& a, const char* name, QKeySequence seq, std::function<void()> run) {
        a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(seq);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, guarded(std::move(run)));
    };
    QAction* unused = nullptr;
    key(unused, "F5", Qt::Key_F5, [this] { focusFilter(Edit_partner_szuro, true); });
    key(unused, "F6", Qt::Key_F6, [this] { focusFilter(Edit_helyszin, false); });
    key(unused, "F7", Qt::Key_F7, [this] { focusFilter(Edit_leiras, false); });
    key(unused, "F8", Qt::Key_F8, [this] { focusFilter(Edit_megjegyzes, false); });
    key(unused, "F9", Qt::Key_F9, [this] { focusFilter(Edit_kod, false); });
}

void TProjektekForm::buildEditPanel()
{
    Dataset& q = editor().query();
    auto* top = new QWidget(this);
    auto* tl = new QHBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    KodEdit = new QLineEdit(top);
    KodEdit->setObjectName(QStringLiteral("KodEdit"));
    KodEdit->setMaximumWidth(100);
    bindComputed(KodEdit, QStringLiteral("kod"));
    HasznalatbanCheck = platform::ui::namedCheckBox(top, "HasznalatbanCheck", QStringLiteral("Használatban"));
    platform::ui::bindCheckBox(HasznalatbanCheck, &q, QStringLiteral("hasznalatban"));
    tl->addWidget(KodEdit);
    tl->addWidget(HasznalatbanCheck);
    tl->addStretch(1);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheet_adatok = new QWidget(PageControl);
    TabSheet_adatok->setObjectName(QStringLiteral("TabSheet_adatok"));
    TabSheet_megjegyzes = new QWidget(PageControl);
    TabSheet_megjegyzes->setObjectName(QStringLiteral("TabSheet_megjegyzes"));
    PageControl->addTab(TabSheet_adatok, QStringLiteral("Adatok"));
    PageControl->addTab(TabSheet_megjegyzes, QStringLiteral("Megjegyzés"));

    // "Adatok": two columns.
    auto* cols = new QHBoxLayout(TabSheet_adatok);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    cols->addLayout(left, 1);
    cols->addLayout(right, 1);
    left->addRow(QStringLiteral("Partner:"), projektekLookupRow(TabSheet_adatok, PartnerEdit, "PartnerEdit", PartnerButton, "PartnerButton"));
    RogzitesEdit = new QLineEdit(TabSheet_adatok);
    RogzitesEdit->setObjectName(QStringLiteral("RogzitesEdit"));
    bindComputed(RogzitesEdit, QStringLiteral("rogzites"));
    left->addRow(QStringLiteral("Rögzítés:"), RogzitesEdit);
    HelyszinEdit = new QLineEdit(TabSheet_adatok);
    HelyszinEdit->setObjectName(QStringLiteral("HelyszinEdit"));
    platform::ui::bindLineEdit(HelyszinEdit, &q, QStringLiteral("helyszin"));
    HelyszinEdit->installEventFilter(this);
    left->addRow(QStringLiteral("Helyszín:"), HelyszinEdit);
    auto* dates = new QWidget(TabSheet_adatok);
    auto* dl = new QHBoxLayout(dates);
    dl->setContentsMargins(0, 0, 0, 0);
    const auto dateEdit = [&](QDateEdit*& d, const char* name, const char* field) {
        d = new QDateEdit(dates);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        platform::ui::bindDateEdit(d, &q, QLatin1String(field));
    };
    dateEdit(Datum1Edit, "Datum1Edit", "datum1");
    dateEdit(Datum2Edit, "Datum2Edit", "datum2");
    dl->addWidget(Datum1Edit);
    dl->addWidget(new QLabel(QStringLiteral("-"), dates));
    dl->addWidget(Datum2Edit);
    dl->addStretch(1);
    left->addRow(QStringLiteral("Terv. idő:"), dates);
    LeirasEdit = new QLineEdit(TabSheet_adatok);
    LeirasEdit->setObjectName(QStringLiteral("LeirasEdit"));
    platform::ui::bindLineEdit(LeirasEdit, &q, QStringLiteral("leiras"));
    left->addRow(QStringLiteral("Leírás:"), LeirasEdit);
    auto* reverse = new QWidget(TabSheet_adatok);
    auto* rl = new QHBoxLayout(reverse);
    rl->setContentsMargins(0, 0, 0, 0);
    ForditottAdozasCheck = platform::ui::namedCheckBox(reverse, "ForditottAdozasCheck", QStringLiteral("Fordított adózás a projektben"));
    platform::ui::bindCheckBox(ForditottAdozasCheck, &q, QStringLiteral("forditott_adozas"));
    ForditottAdozasAfakulcs = new QComboBox(reverse);
    ForditottAdozasAfakulcs->setObjectName(QStringLiteral("ForditottAdozasAfakulcs"));
    rl->addWidget(ForditottAdozasCheck);
    rl->addWidget(ForditottAdozasAfakulcs, 1);
    left->addRow(QString(), reverse);

    right->addRow(QStringLiteral("Besorolás:"),
                  projektekLookupRow(TabSheet_adatok, BesorolasEdit, "BesorolasEdit", BesorolasButton, "BesorolasButton"));
    right->addRow(QStringLiteral("Státusz:"), projektekLookupRow(TabSheet_adatok, StatuszEdit, "StatuszEdit", StatuszButton, "StatuszButton"));
    right->addRow(QStringLiteral("Ütemezés:"),
                  projektekLookupRow(TabSheet_adatok, UtemezesEdit, "UtemezesEdit", UtemezesButton, "UtemezesButton"));
    BejelentoEdit = new QLineEdit(TabSheet_adatok);
    BejelentoEdit->setObjectName(QStringLiteral("BejelentoEdit"));
    platform::ui::bindLineEdit(BejelentoEdit, &q, QStringLiteral("bejelento"));
    right->addRow(QStringLiteral("Bejelentette:"), BejelentoEdit);
    right->addRow(QStringLiteral("Kiadta:"), projektekLookupRow(TabSheet_adatok, KiadtaEdit, "KiadtaEdit", KiadtaButton, "KiadtaButton"));
    right->addRow(QStringLiteral("Ellenőrzi:"),
                  projektekLookupRow(TabSheet_adatok, EllenorziEdit, "EllenorziEdit", EllenorziButton, "EllenorziButton"));
    right->addRow(QStringLiteral("Végzi:"), projektekLookupRow(TabSheet_adatok, VegziEdit, "VegziEdit", VegziButton, "VegziButton"));

    auto* memo = new QFormLayout(TabSheet_megjegyzes);
    MegjegyzesMemo = new QPlainTextEdit(TabSheet_megjegyzes);
    MegjegyzesMemo->setObjectName(QStringLiteral("MegjegyzesMemo"));
    platform::ui::bindMemo(MegjegyzesMemo, &q, QStringLiteral("megjegyzes"));
    MegjegyzesMemo->viewport()->installEventFilter(this);
    memo->addRow(QStringLiteral("Megjegyzés:"), MegjegyzesMemo);

    auto* panel = new QWidget(this);
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(top);
    pv->addWidget(PageControl);
    addEditRow(QString(), panel, QStringLiteral("helyszin"));

    m_lookups = {{QStringLiteral("partner_kod"), QStringLiteral("partner_str"), crm::ProjectLookup::Partner, PartnerEdit, PartnerButton},
                 {QStringLiteral("besorolas"), QStringLiteral("besorolas_str"), crm::ProjectLookup::Besorolas, BesorolasEdit, BesorolasButton},
                 {QStringLiteral("statusz"), QStringLiteral("statusz_str"), crm::ProjectLookup::Statusz, StatuszEdit, StatuszButton},
                 {QStringLiteral("utemezes"), QStringLiteral("utemezes_str"), crm::ProjectLookup::Utemezes, UtemezesEdit, UtemezesButton},
                 {QStringLiteral("kiadta"), QStringLiteral("kiadta_str"), crm::ProjectLookup::Munkatars, KiadtaEdit, KiadtaButton},
                 {QStringLiteral("ellenorzi"), QStringLiteral("ellenorzi_str"), crm::ProjectLookup::Munkatars, EllenorziEdit, EllenorziButton},
                 {QStringLiteral("vegzi"), QStringLiteral("vegzi_str"), crm::ProjectLookup::Munkatars, VegziEdit, VegziButton}};
    for (size_t i = 0; i < m_lookups.size(); ++i) {
        bindComputed(m_lookups[i].edit, m_lookups[i].name);
        m_lookups[i].edit->installEventFilter(this);
        connect(m_lookups[i].button, &QToolButton::clicked, this, guarded([this, i] { pickLookup(m_lookups[i]); }));
    }
    connect(ForditottAdozasCheck, &QCheckBox::clicked, this, guarded([this] { forditottAdozasChanged(); }));

    // A new project: the page "Adatok" and the partner field.
    connect(&editor(), &master::MasterEditor::editPanelRequested, this, [this] {
        PageControl->setCurrentWidget(TabSheet_adatok);
        if (editor().isInserting()) {
            DBGridMAIN->clearSelection();
            PartnerEdit->setFocus();
        }
    });
}

// ---- the statement and the computed columns ------------------------------------------

crm::ProjectFilters TProjektekForm::filters() const
{
    crm::ProjectFilters f;
    f.kod = Edit_kod->text();
    f.partner = PartnerSzuro;
    f.besorolas = BesorolasSzuro;
    f.statusz = StatuszSzuro;
    f.utemezes = UtemezesSzuro;
    f.ellenorzi = EllenorziSzuro;
    f.helyszin = Edit_helyszin->text();
    f.leiras = Edit_leiras->text();
    f.megjegyzes = Edit_megjegyzes->text();
    f.pick = editor().KivalasztoMod;
    return f;
}

void TProjektekForm::beforeOpen(master::MasterEditor& e, platform::db::Query& q)
{
    // A code looks for that project alone: the other filters go.
    if (!Edit_kod->text().trimmed().isEmpty()) {
        for (QLineEdit* t : {Edit_helyszin, Edit_leiras, Edit_megjegyzes}) t->clear();
        for (const CodeFilter& f : m_filters) this->*f.code = 0;
        showFilterNames();
    }
    if (m_firstOpen) {
        m_firstOpen = false;
        const crm::ProjectOrder o = crm::projectDefaultOrder(e.dm());
        e.RendezoMezo = o.field;
        e.RendezesIrany = o.descending ? 1 : 2;
    }
    const QString sort = crm::isSortable(e.RendezoMezo) ? e.RendezoMezo.toLower() : QStringLiteral("kod");
    const crm::ProjectFilters f = filters();
    const crm::ProjectMasterStatement st = crm::projectMasterStatement(f, sort, e.RendezesIrany == 1);
    q.sql().setLines(st.lines);
    q.clearParams();
    for (int i = 0; i < st.params.size(); ++i) q.setParam(i + 1, st.params[i]);

    // The balance columns of the page, when the grid shows one: one
    // statement for the page's projects, read before its rows are.
    m_balances.clear();
    m_names.clear();
    Projekt_egyenleg_oszlopok = balanceColumnsShown();
    if (!Projekt_egyenleg_oszlopok) return;
    const int n = e.LimitKi ? 0 : e.limit();
    try {
        const QList<int> codes = crm::projectPageCodes(e.connection(), f, sort, e.RendezesIrany == 1, n, (e.Lap - 1) * n);
        ++BalanceReads;
        m_balances = crm::projectBalancesOf(e.connection(), codes);
    } catch (const platform::db::DbError&) {
        // The figures are not worth the list: the page shows 0 for them.
        m_balances.clear();
    }
}

bool TProjektekForm::balanceColumnsShown() const
{
    for (const auto& c : crm::balanceColumns()) {
        const int col = model()->columnOf(QString::fromLatin1(c.field));
        if (col >= 0 && !DBGridMAIN->isColumnHidden(col)) return true;
    }
    return false;
}

QString TProjektekForm::nameOf(Lookup kind, int code) { return crm::projectLookupName(editor().dm(), kind, code); }

void TProjektekForm::calcRow(Dataset& ds)
{
    // The names come with the row; a code changed in an edit is looked up
    // (once per code).
    // (The dataset reports its calculating state meanwhile: the window
    // keeps whether a row is being edited.)
    const bool editing = m_editing;
    for (const LookupField& l : m_lookups) {
        const int code = int(ds.fieldByName(l.field).asInteger());
        QString nev;
        QHash<int, QString>& cache = m_names[l.field];
        if (!editing) {
            nev = ds.fieldByName(l.name + QStringLiteral("_pre")).asString();
            cache.insert(code, nev);
        } else if (cache.contains(code)) {
            nev = cache.value(code);
        } else {
            nev = nameOf(l.kind, code);
            cache.insert(code, nev);
        }
        ds.fieldByName(l.name).setValue(nev);
    }
    const auto it = m_balances.find(int(ds.fieldByName(QStringLiteral("kod")).asInteger()));
    const crm::ProjectBalances b = crm::projectBalances(it != m_balances.end() ? it->second : TProjektForgalomInfo());
    for (const auto& c : crm::balanceColumns())
        ds.fieldByName(QString::fromLatin1(c.field)).setValue(QVariant::fromValue(b.*c.value));
}

// ---- showing and closing -------------------------------------------------------------------

void TProjektekForm::FormShow()
{
    master::MasterEditor& ed = editor();
    m_statusRight = -1;
    ClearFilters();
    const bool pick = ed.KivalasztoMod;
    if (pick && ElofeltoltottPartner != 0) {
        PartnerSzuro = ElofeltoltottPartner;
        showFilterNames();
    }
    if (!pick) Edit_helyszin->clear();
    const bool fixed = pick && ElofeltoltottPartner != 0;
    PartnerSzuroButton->setEnabled(!fixed);
    SzuresTorles->setEnabled(!fixed);
    Edit_partner_szuro->setEnabled(!fixed);
    IdoTablazatNezet->setVisible(!pick);
    m_afaKulcsok->close();
    runAction([this] { m_afaKulcsok->open(); });
    m_firstOpen = true;
    masters::MasterWindow::FormShow();
    setFilterPanelOpen(pick);
    PageControl->setCurrentWidget(TabSheet_adatok);
    runAction([this] { StatuszButton->setEnabled(statusRight()); });
    refreshforditott_adozas();
    if (pick) Edit_partner_szuro->setFocus();
}

void TProjektekForm::FormClose()
{
    ElofeltoltottPartner = 0;
    masters::MasterWindow::FormClose();
    m_afaKulcsok->close();
    m_balances.clear();
}

pick::PickResult TProjektekForm::pickRow(const pick::PickRequest& request)
{
    return masters::pickWithPreset(request, QStringLiteral("partner_kod"), ElofeltoltottPartner,
                                   [this](const pick::PickRequest& r) { return masters::MasterWindow::pickRow(r); });
}

bool TProjektekForm::statusRight()
{
    if (m_statusRight < 0) m_statusRight = crm::hasStatusRight(editor().connection(), IniFunct::MainTable.UserId) ? 1 : 0;
    return m_statusRight == 1;
}

// ---- filters ---------------------------------------------------------------------------------

void TProjektekForm::ClearFilters()
{
    for (QLineEdit* e : {Edit_kod, Edit_helyszin, Edit_leiras, Edit_megjegyzes}) e->clear();
    const crm::ProjectFilters d = crm::projectFilterDefaults(editor().dm());
    PartnerSzuro = d.partner;
    BesorolasSzuro = d.besorolas;
    StatuszSzuro = d.statusz;
    UtemezesSzuro = d.utemezes;
    EllenorziSzuro = d.ellenorzi;
    showFilterNames();
}

void TProjektekForm::showFilterNames()
{
    for (const CodeFilter& f : m_filters) f.edit->setText(nameOf(f.kind, this->*f.code));
}

bool TProjektekForm::filterActive() const
{
    return PartnerSzuro != 0 || BesorolasSzuro != 0 || StatuszSzuro != 0 || UtemezesSzuro != 0 || EllenorziSzuro != 0;
}

void TProjektekForm::filterChanged()
{
    // Only the refresh image tells that the list no longer follows the filters.
    editor().setFilterValue(QStringLiteral("szures"), QString::number(editor().filterValue(QStringLiteral("szures")).toInt() + 1));
}

void TProjektekForm::focusFilter(QWidget* edit, bool pick)
{
    setFilterPanelOpen(true);
    edit->setFocus();
    if (pick && PartnerSzuroButton->isEnabled()) pickFilter(m_filters.front());
}

int TProjektekForm::pickCode(Lookup kind, int current) { return crm::pickProjectLookup(kind, current); }

void TProjektekForm::pickFilter(const CodeFilter& f)
{
    const int code = pickCode(f.kind, this->*f.code);
    if (code < 0) return;
    this->*f.code = code;
    f.edit->setText(nameOf(f.kind, code));
    filterChanged();
    f.edit->setFocus();
}

void TProjektekForm::clearFilter(const CodeFilter& f)
{
    this->*f.code = 0;
    f.edit->setText(nameOf(f.kind, 0));
    filterChanged();
}

// ---- look-ups of the edit panel --------------------------------------------------------------

void TProjektekForm::setLookup(const LookupField& l, int code)
{
    TZQuery& q = editor().query();
    if (!editor().isEditing()) q.edit();
    q.fieldByName(l.field).setValue(code);
    if (l.kind == crm::ProjectLookup::Partner) {
        // The site follows the partner: its seat's settlement and street.
        TPartnerInfo info;
        lookupsOf(editor().dm()).GetPartnerInfo(code, 0, 0, info);
        q.fieldByName(QStringLiteral("helyszin")).setValue(crm::projectPlace(info));
    }
}

void TProjektekForm::pickLookup(const LookupField& l)
{
    TZQuery& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    if (l.kind == crm::ProjectLookup::Statusz && !statusRight()) return;
    const int code = pickCode(l.kind, int(q.fieldByName(l.field).asInteger()));
    if (code < 0) return;
    setLookup(l, code);
    l.edit->setFocus();
}

void TProjektekForm::clearLookup(const LookupField& l)
{
    TZQuery& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    if (l.kind == crm::ProjectLookup::Statusz && !statusRight()) return;
    setLookup(l, 0);
}

// ---- reverse charge ----------------------------------------------------------------------------

void TProjektekForm::refreshforditott_adozas()
{
    const Dataset& q = editor().query();
    const platform::db::Field* f = q.isActive() ? q.findField(QStringLiteral("forditott_adozas")) : nullptr;
    ForditottAdozasAfakulcs->setEnabled(f && f->asInteger() == 1);
}

void TProjektekForm::forditottAdozasChanged()
{
    TZQuery& q = editor().query();
    if (q.isActive() && q.fieldByName(QStringLiteral("forditott_adozas")).asInteger() == 1) {
        TPartnerInfo info;
        lookupsOf(editor().dm()).GetPartnerInfo(int(q.fieldByName(QStringLiteral("partner_kod")).asInteger()), 0, 0, info);
        const QString warning = crm::reverseChargeWarning(info.adoszam);
        // Only a warning: the tick stays.
        if (!warning.isEmpty()) platform::ui::showMessage(warning, QStringLiteral("Tétel felviteli hiba"));
    }
    refreshforditott_adozas();
}

// ---- the memo ---------------------------------------------------------------------------------

void TProjektekForm::editMemo()
{
    TZQuery& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    QStringList lines = q.fieldByName(QStringLiteral("megjegyzes")).asString().split(QLatin1Char('\n'));
    if (!TMemo_editorForm::edit(lines, QStringLiteral("Projekt megjegyzés"), this)) return;
    if (!editor().isEditing()) q.edit();
    q.fieldByName(QStringLiteral("megjegyzes")).setValue(lines.join(QLatin1Char('\n')));
}

// ---- actions -----------------------------------------------------------------------------------

void TProjektekForm::ProjektAblakExecute()
{
    TZQuery& q = editor().query();
    if (!q.isActive() || q.isEmpty()) return;
    const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    if (openProject)
        openProject(kod);
    else
        master::showNotYetAvailable();
}

void TProjektekForm::IdoTablazatNezetExecute()
{
    if (openSummary)
        openSummary();
    else
        master::showNotYetAvailable();
}

void TProjektekForm::KapcsoltFajlokExecute()
{
    TZQuery& q = editor().query();
    if (!q.isActive() || q.isEmpty()) return;
    if (!openLinkedFiles) {
        master::showNotYetAvailable();
        return;
    }
    openLinkedFiles(int(q.fieldByName(QStringLiteral("partner_kod")).asInteger()),
                    int(q.fieldByName(QStringLiteral("kod")).asInteger()));
}

crm::ProjectListOptions TProjektekForm::listOptions() const
{
    crm::ProjectListOptions o;
    o.filters = filters();
    o.filters.pick = false;
    o.partnerNev = Edit_partner_szuro->text();
    o.besorolasNev = Edit_besorolas_szuro->text();
    o.statuszNev = Edit_statusz_szuro->text();
    o.utemezesNev = Edit_utemezes_szuro->text();
    o.ellenorziNev = Edit_ellenorzi_szuro->text();
    return o;
}

void TProjektekForm::NyomtatasExecute()
{
    if (openList)
        openList(listOptions());
    else
        master::showNotYetAvailable();
}

// ---- keys --------------------------------------------------------------------------------------

bool TProjektekForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_F2) {
            for (size_t i = 0; i < m_lookups.size(); ++i)
                if (watched == m_lookups[i].edit) {
                    runAction([this, i, k] { k == Qt::Key_Delete ? clearLookup(m_lookups[i]) : pickLookup(m_lookups[i]); });
                    return true;
                }
            for (size_t i = 0; i < m_filters.size(); ++i)
                if (watched == m_filters[i].edit) {
                    if (!m_filters[i].edit->isEnabled()) return true;
                    runAction([this, i, k] { k == Qt::Key_Delete ? clearFilter(m_filters[i]) : pickFilter(m_filters[i]); });
                    return true;
                }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && MegjegyzesMemo && watched == MegjegyzesMemo->viewport()) {
        runAction([this] { editMemo(); });
        return true;
    } else if (event->type() == QEvent::FocusIn && watched == HelyszinEdit && !isEditPanelOpen()) {
        Kinyit->trigger();
    }
    return masters::MasterWindow::eventFilter(watched, event);
}

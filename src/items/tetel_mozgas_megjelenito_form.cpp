/*
 * Shows the stock movements of one item in a modal window, with the item's prices, stock levels
 * and web shop flags in a panel that can be edited below the list. The controls and the codes
 * passed to megnyit are copied into the filter of a TetelForgalom, which owns the queries; the
 * grids and bound edits show those queries. Signals of the queries come back to enable the
 * document buttons and the save button. Edits stay pending until "Rögzítés", and closing the
 * window with pending edits asks before dropping them.
 */
#include "items/tetel_mozgas_megjelenito_form.h"

#include <functional>

#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_code.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/ini_funct_widgets.h"
#include "data/z_query.h"
#include "items/tetel_ablakok.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DatasetModel;
using platform::ui::DialogButton;

namespace items {

namespace {

// The movement grid paints each line by its kind and state.
class ForgalomModel : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // Answers the colour and font roles itself and leaves every other role to the base model. The
    // kind is worked out from the asked row's own values, not from the current record, as the view
    // paints many rows while one is current.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::ForegroundRole && role != Qt::FontRole) return DatasetModel::data(index, role);
        Dataset* ds = dataset();
        if (!ds || !ds->isActive()) return {};
        auto num = [&](const char* n) {
            const platform::db::Field* f = ds->findField(QString::fromLatin1(n));
            // A field the query lacks counts as 0, so painting goes on without it.
            return f ? ds->valueAt(index.row(), f->index()).toInt() : 0;
        };
        const ForgalomKinezet k = forgalomKinezet({num("torolve"), num("sztornozott_bizonylat_kod"),
                                                   num("sztornozo_bizonylat_kod"), num("forras_raktar_kod"),
                                                   num("cel_raktar_kod"), num("bizonylat_fajta")});
        // QColor built from a QRgb ignores the alpha part, so the plain RGB value gives an opaque
        // colour.
        if (role == Qt::ForegroundRole) return QColor(QRgb(forgalomSzinRgb(k.szin)));
        QFont font;
        font.setStrikeOut(k.athuzott);
        return font;
    }
};

// The toolbar is made without a parent; it gets its parent, and with that its owner, when its
// layout is added to the window's.
QToolBar* eszkoztar(const char* name)
{
    auto* b = new QToolBar;
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// The order matters. TetelForgalom exists before the body runs because the actions read its filter
// and the layout binds to its queries; the actions come before the layout, which puts them on
// toolbars and menus.
Ttetel_mozgas_megjelenitoForm::Ttetel_mozgas_megjelenitoForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_forgalom(std::make_unique<TetelForgalom>(dm))
{
    setObjectName(QStringLiteral("tetel_mozgas_megjelenitoForm"));
    setWindowTitle(QStringLiteral("Forgalom megjelenítő"));
    resize(1000, 680);
    buildActions();
    buildLayout();
    FormCreate();
}

Ttetel_mozgas_megjelenitoForm::~Ttetel_mozgas_megjelenitoForm() = default;

// Creates the window's actions and connects them. Whatever touches data goes through guarded; the
// plain window steps such as closing or folding the panel are connected directly.
void Ttetel_mozgas_megjelenitoForm::buildActions()
{
    // Wraps a handler so that it runs inside platform::ui::runAction. The function is moved into
    // the returned lambda, which keeps it alive as long as the connection.
    auto guarded = [](std::function<void()> f) { return [f = std::move(f)] { platform::ui::runAction(f); }; };
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissít"));
    connect(Frissit, &QAction::triggered, this, guarded([this] { frissites(); }));
    // Ties a toggle to its filter field: a points to the window's action pointer, mezo is a
    // pointer to the bool member in ForgalomSzuro. A new movement kind needs a row here and a line
    // in szurokAtvetele, which carries the state back.
    struct Kapcsolo {
        QAction** a;
        const char* name;
        const char* caption;
        bool ForgalomSzuro::*mezo;
    };
    const Kapcsolo kapcsolok[] = {
        {&Bevet, "Bevet", "Bevétek", &ForgalomSzuro::bevet},
        {&Kiadas, "Kiadas", "Kiadások", &ForgalomSzuro::kiadas},
        {&Raktarak_kozotti_mozgas, "Raktarak_kozotti_mozgas", "Raktárak közötti mozgások", &ForgalomSzuro::raktarkozi},
        {&FoglalasVisszaigazolas, "FoglalasVisszaigazolas", "Rendelés visszaigazolás", &ForgalomSzuro::visszaigazolas},
        {&KimenoMegrendeles, "KimenoMegrendeles", "Kimenő megrendelés", &ForgalomSzuro::kimenoRendeles},
    };
    for (const Kapcsolo& k : kapcsolok) {
        addWindowAction(*k.a, k.name, QString::fromUtf8(k.caption));
        (*k.a)->setCheckable(true);
        (*k.a)->setChecked(m_forgalom->szuro.*(k.mezo));
        // Connected to triggered, which setChecked does not emit, so setting a toggle from code
        // starts no query.
        connect(*k.a, &QAction::triggered, this, guarded([this] { mozgasFrissites(); }));
    }
    addWindowAction(Mindenmozgas, "Mindenmozgas", QStringLiteral("Minden esemény"));
    // Switches all five toggles on first and queries once at the end, instead of once for each
    // toggle.
    connect(Mindenmozgas, &QAction::triggered, this, guarded([this] {
                for (QAction* a : {Bevet, Kiadas, Raktarak_kozotti_mozgas, FoglalasVisszaigazolas, KimenoMegrendeles})
                    a->setChecked(true);
                mozgasFrissites();
            }));
    addWindowAction(Fobizonylat, "Fobizonylat", QStringLiteral("Főbizonylat"));
    // The three document actions share one preview call and differ in the role they pass;
    // dokumentumGombok decides which of them is available for the current line.
    connect(Fobizonylat, &QAction::triggered, this,
            guarded([this] { m_forgalom->dokumentumElonezet(kinds::PrintRole::Document); }));
    addWindowAction(Raktarbizonylat, "Raktarbizonylat", QStringLiteral("Raktárbizonylat"));
    connect(Raktarbizonylat, &QAction::triggered, this,
            guarded([this] { m_forgalom->dokumentumElonezet(kinds::PrintRole::StockMovement); }));
    addWindowAction(komissio, "komissio", QStringLiteral("Komissió"));
    connect(komissio, &QAction::triggered, this,
            guarded([this] { m_forgalom->dokumentumElonezet(kinds::PrintRole::Picking); }));
    addWindowAction(Export, "Export", QStringLiteral("Export"));
    connect(Export, &QAction::triggered, this,
            guarded([this] { IniFunct::ExportQueryToClipboard(m_forgalom->RkmozgZReadOnlyQuery(), true); }));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    // Saves the three panel datasets together: flushes half-typed values, then lets TetelForgalom
    // write them. Datasets not in edit state have nothing to flush and are skipped.
    connect(Rogzites, &QAction::triggered, this, guarded([this] {
                // Text typed into the panel goes into its field first.
                for (TZQuery* q : {&m_forgalom->TetelZQuery(), &m_forgalom->Tetel_egysegarZQuery(),
                                   &m_forgalom->Tetel_raktarZQuery()})
                    if (q->state() == DatasetState::Edit) emit q->updateRecord();
                // A local guard whose destructor sets the save button again when the handler ends,
                // also when Rogzites throws. The button then shows what is really still pending,
                // which closeEvent depends on.
                struct Allapot {
                    Ttetel_mozgas_megjelenitoForm* w;
                    ~Allapot() { w->rogzitesAllapot(); }
                } allapot{this};
                m_forgalom->Rogzites();
            }));
    addWindowAction(Kinyit, "Kinyit", QStringLiteral("Kinyit"));
    // Folding changes just the fixed height: m_panelMagassag when open, 1 pixel when closed. The
    // widgets stay alive and bound, so pending edits survive it.
    connect(Kinyit, &QAction::triggered, this, [this] { Panel_also->setFixedHeight(m_panelMagassag); });
    addWindowAction(Becsuk, "Becsuk", QStringLiteral("Becsuk"));
    connect(Becsuk, &QAction::triggered, this, [this] { Panel_also->setFixedHeight(1); });
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Oszlopok"));
    connect(OszlopKarbantartas, &QAction::triggered, this, guarded([this] {
                TGridColumnEditForm& editor = GridColumnEditForm();
                // The column editor works on whichever grid it is given, so the grid has to be set
                // before exec.
                editor.AktivTablazat = DBGrid1;
                editor.exec();
            }));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Oszlopok mentése"));
    connect(OszlopMentes, &QAction::triggered, this, guarded([this] { SaveGridLayouts(); }));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Kilepes, &QAction::triggered, this, [this] { close(); });
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });
}

// Builds the window from top to bottom: toolbars, filter row, movement list and pricing panel.
// Widgets are bound to the queries here, but nothing is loaded; the first load comes from
// FormShow.
void Ttetel_mozgas_megjelenitoForm::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    auto* szurok = eszkoztar("ToolBar_szurok");
    szurok->addWidget(new QLabel(QStringLiteral("Szűrők:")));
    // The same QAction objects also go into the popup menu further down, so checked and enabled
    // states agree in both places without extra code.
    for (QAction* a : {Bevet, Kiadas, Raktarak_kozotti_mozgas, FoglalasVisszaigazolas, KimenoMegrendeles, Mindenmozgas})
        szurok->addAction(a);
    auto* dokumentumok = eszkoztar("ToolBar_dokumentumok");
    for (QAction* a : {Fobizonylat, Raktarbizonylat, komissio}) dokumentumok->addAction(a);
    auto* ablak = eszkoztar("ToolBar_ablak");
    for (QAction* a : {Kilepes, Segitseg, Frissit, Kinyit, Becsuk}) ablak->addAction(a);
    auto* sor1 = new QHBoxLayout;
    sor1->addWidget(szurok);
    sor1->addWidget(dokumentumok);
    sor1->addStretch();
    sor1->addWidget(ablak);
    root->addLayout(sor1);

    // Period, warehouse, partner and remark filters.
    auto* sor2 = new QHBoxLayout;
    auto* idoszak = new QButtonGroup(this);
    // Makes one period button. The group is exclusive, so one period is down at a time. A click
    // writes the period straight into the filter, which is why szurokAtvetele does not copy it,
    // and then reloads the movements.
    auto gomb = [&](QToolButton*& b, const char* name, const char* caption, ForgalomIdoszak i) {
        b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setCheckable(true);
        idoszak->addButton(b);
        sor2->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_forgalom->szuro.idoszak = i;
            platform::ui::runAction([this] { mozgasFrissites(); });
        });
    };
    gomb(SpeedButton_felev, "SpeedButton_felev", "Elmúlt 1/2 év", ForgalomIdoszak::FelEv);
    gomb(SpeedButton_ev, "SpeedButton_ev", "Elmúlt 1 év", ForgalomIdoszak::Ev);
    gomb(SpeedButton_osszes, "SpeedButton_osszes", "Összes mozgás", ForgalomIdoszak::Osszes);
    // Sets the look only: setChecked emits no clicked signal, so neither the filter nor the list
    // is touched here.
    SpeedButton_felev->setChecked(true);
    // Adds an edit at the end of the filter row, so the order of the calls below is the order on
    // screen.
    auto mezo = [&](QLineEdit*& e, const char* name, bool csakOlvas) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(csakOlvas);
        sor2->addWidget(e);
    };
    mezo(Edit_tetel, "Edit_tetel", true);
    mezo(Edit_raktar, "Edit_raktar", true);
    // A dash stands for "no warehouse filter" wherever this edit is filled.
    Edit_raktar->setText(QStringLiteral("-"));
    // A master window's button picking the filter beside its field.
    auto torzsGomb = [&](QToolButton*& b, const char* name, const QString& text, void (Ttetel_mozgas_megjelenitoForm::*valaszt)()) {
        b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        sor2->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, valaszt] { platform::ui::runAction([this, valaszt] { (this->*valaszt)(); }); });
    };
    torzsGomb(Button_raktar, "Button_raktar", QStringLiteral("Raktár törzs"), &Ttetel_mozgas_megjelenitoForm::raktarValasztas);
    mezo(Edit_partner, "Edit_partner", true);
    torzsGomb(Button_partner, "Button_partner", QStringLiteral("Partner törzs"), &Ttetel_mozgas_megjelenitoForm::partnerValasztas);
    mezo(Edit_megjegyzes, "Edit_megjegyzes", false);
    // The filter catches keys in the read-only partner edit as well, since a read-only edit can
    // still take the focus. That makes F2 and Delete work there.
    for (QLineEdit* e : {Edit_partner, Edit_megjegyzes}) e->installEventFilter(this);
    root->addLayout(sor2);

    // The movement list.
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #DADADA; selection-color: black; }"));
    m_mozgasModel = new ForgalomModel(&m_forgalom->RkmozgZReadOnlyQuery(), this);
    m_mozgasModel->setColumns(forgalomOszlopok());
    DBGrid1->setModel(m_mozgasModel);
    // Has to come after setModel, which gives the view a new selection model; a link made earlier
    // would hang on the old one.
    m_mozgasModel->followCurrent(DBGrid1->selectionModel());
    AddLayoutGrid(DBGrid1);
    root->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        // A double click obeys the same rule as the button: a line whose main document may not be
        // opened does nothing.
        if (Fobizonylat->isEnabled()) Fobizonylat->trigger();
    });
    // The buttons depend on the current line, so they are worked out again both when the user
    // moves and when the rows are replaced, as after a reload.
    connect(&m_forgalom->RkmozgZReadOnlyQuery(), &Dataset::currentChanged, this, [this] { dokumentumGombok(); });
    connect(&m_forgalom->RkmozgZReadOnlyQuery(), &Dataset::rowsReset, this, [this] { dokumentumGombok(); });
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (QAction* a : {Bevet, Kiadas, Raktarak_kozotti_mozgas, FoglalasVisszaigazolas, KimenoMegrendeles, Mindenmozgas})
        popup->addAction(a);
    popup->addSeparator();
    for (QAction* a : {Fobizonylat, Raktarbizonylat, komissio}) popup->addAction(a);
    popup->addSeparator();
    for (QAction* a : {Export, OszlopKarbantartas, OszlopMentes}) popup->addAction(a);
    popup->addSeparator();
    popup->addAction(Kilepes);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    // The pricing panel.
    Panel_also = new QWidget;
    Panel_also->setObjectName(QStringLiteral("Panel_also"));
    auto* also = new QHBoxLayout(Panel_also);
    auto* tetelOszlop = new QVBoxLayout;
    TZQuery& t = m_forgalom->TetelZQuery();
    // Makes a caption with an edit bound to a field of the item query. The label is returned
    // because the caption of the purchase price is changed and hidden later by lathatosag; the
    // other callers ignore it.
    auto szam = [&](QLineEdit*& e, const char* name, const char* caption, const char* field) -> QLabel* {
        auto* l = new QLabel(QString::fromUtf8(caption));
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(e, &t, QString::fromLatin1(field));
        tetelOszlop->addWidget(l);
        tetelOszlop->addWidget(e);
        return l;
    };
    szam(DBEdit_haszonkulcs, "DBEdit_haszonkulcs", "Haszonkulcs:", "haszonkulcs");
    szam(DBEdit_minimum_haszonkulcs, "DBEdit_minimum_haszonkulcs", "Minimum haszonkulcs:", "minimum_haszonkulcs");
    Label_utolsobeszerzesiar
        = szam(DBEdit_utolsobeszerzesiar, "DBEdit_utolsobeszerzesiar", "Utolsó nettó beszerzésiár (HUF):", "utolsobeszerzesiar");
    Label_utolsobeszerzesiardatuma = new QLabel(QStringLiteral("Utolsó nettó beszerzésiár dátuma:"));
    DBText_utolsobeszerzesiardatuma = new QLabel;
    DBText_utolsobeszerzesiardatuma->setObjectName(QStringLiteral("DBText_utolsobeszerzesiardatuma"));
    platform::ui::bindLabel(DBText_utolsobeszerzesiardatuma, &t, QStringLiteral("utolsobeszerzesiardatuma"));
    tetelOszlop->addWidget(Label_utolsobeszerzesiardatuma);
    tetelOszlop->addWidget(DBText_utolsobeszerzesiardatuma);
    auto doboz = [&](QCheckBox*& c, const char* name, const char* caption, const char* field) {
        c = new QCheckBox(QString::fromUtf8(caption));
        c->setObjectName(QString::fromLatin1(name));
        platform::ui::bindCheckBox(c, &t, QString::fromLatin1(field));
        tetelOszlop->addWidget(c);
    };
    doboz(DBCheckBox_webboltban, "DBCheckBox_webboltban", "Webboltban", "webboltban");
    doboz(DBCheckBox_webboltban_akcios, "DBCheckBox_webboltban_akcios", "Akciós", "webboltban_akcios");
    doboz(DBCheckBox_webboltban_kiemelt, "DBCheckBox_webboltban_kiemelt", "Kiemelt", "webboltban_kiemelt");
    tetelOszlop->addWidget(new QLabel(QStringLiteral("Jellemző beszállító:")));
    // Not bound to the dataset, because the field holds the partner's code while the edit shows a
    // name. Whoever changes the field or reloads the item has to set this text too.
    DBEdit_jellemzo_beszallito = new QLineEdit;
    DBEdit_jellemzo_beszallito->setObjectName(QStringLiteral("DBEdit_jellemzo_beszallito"));
    DBEdit_jellemzo_beszallito->setReadOnly(true);
    DBEdit_jellemzo_beszallito->installEventFilter(this);
    tetelOszlop->addWidget(DBEdit_jellemzo_beszallito);
    also->addLayout(tetelOszlop);

    auto* arOszlop = new QVBoxLayout;
    Label_egysegarak = new QLabel;
    Label_egysegarak->setObjectName(QStringLiteral("Label_egysegarak"));
    Label_egysegarak->installEventFilter(this);
    arOszlop->addWidget(Label_egysegarak);
    DBGrid_egysegar = new QTableView;
    DBGrid_egysegar->setObjectName(QStringLiteral("DBGrid_egysegar"));
    // No columns are set here: arNezet chooses them on the first refresh, depending on the net or
    // gross view.
    m_arModel = new DatasetModel(&m_forgalom->Tetel_egysegarZQuery(), this);
    DBGrid_egysegar->setModel(m_arModel);
    arOszlop->addWidget(DBGrid_egysegar);
    also->addLayout(arOszlop, 1);

    auto* keszletOszlop = new QVBoxLayout;
    auto* keszlet = new QLabel(QStringLiteral("Készlet"));
    // This label has no member of its own, so eventFilter recognises it by this object name.
    // Renaming it here alone would stop it reacting to clicks.
    keszlet->setObjectName(QStringLiteral("Label_keszlet"));
    keszlet->installEventFilter(this);
    keszletOszlop->addWidget(keszlet);
    DBGrid_raktar = new QTableView;
    DBGrid_raktar->setObjectName(QStringLiteral("DBGrid_raktar"));
    m_raktarModel = new DatasetModel(&m_forgalom->Tetel_raktarZQuery(), this);
    m_raktarModel->setColumns(
        gridOszlopok({"raktar", "szabad", "foglalt", "atl_atlagar", "maximum_keszlet", "minimum_keszlet"}));
    DBGrid_raktar->setModel(m_raktarModel);
    // Keeps the stock query on the selected row, from which the popup entries read their warehouse
    // code.
    m_raktarModel->followCurrent(DBGrid_raktar->selectionModel());
    keszletOszlop->addWidget(DBGrid_raktar);
    PopupMenu_raktar = new QMenu(this);
    PopupMenu_raktar->setObjectName(QStringLiteral("PopupMenu_raktar"));
    FuggoSzallitoiRendelesek = PopupMenu_raktar->addAction(QStringLiteral("Függő szállítói rendelések"));
    FuggoSzallitoiRendelesek->setObjectName(QStringLiteral("FuggoSzallitoiRendelesek"));
    FuggoVevoiRendelesek = PopupMenu_raktar->addAction(QStringLiteral("Függő vevői rendelések (visszaigazolás)"));
    FuggoVevoiRendelesek->setObjectName(QStringLiteral("FuggoVevoiRendelesek"));
    // Builds the handler for one of the two pending-order windows, told apart by a pointer to a
    // member of TetelAblakok. The item code and warehouse are read at the click, not when the menu
    // is built, so they belong to the item then shown.
    const auto fuggo = [this](TetelAblakok::Open TetelAblakok::*ablak) {
        return [this, ablak] {
            platform::ui::runAction([this, ablak] {
                const Dataset& r = m_forgalom->Tetel_raktarZQuery();
                if (!r.isActive() || r.isEmpty()) return;
                TetelAblakok::open(tetelAblakok().*ablak, TetelKod,
                                   int(r.fieldByName(QStringLiteral("raktar_kod")).asInteger()));
            });
        };
    };
    connect(FuggoSzallitoiRendelesek, &QAction::triggered, this, fuggo(&TetelAblakok::fuggoSzallitoiRendelesek));
    connect(FuggoVevoiRendelesek, &QAction::triggered, this, fuggo(&TetelAblakok::fuggoVevoiRendelesek));
    DBGrid_raktar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid_raktar, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The row under the pointer is the one the entries open.
        const QModelIndex at = DBGrid_raktar->indexAt(p);
        // A click below the last row gives no valid index; the row chosen earlier then stays
        // current and the entries refer to it.
        if (at.isValid()) DBGrid_raktar->setCurrentIndex(at);
        const Dataset& r = m_forgalom->Tetel_raktarZQuery();
        const bool sor = r.isActive() && !r.isEmpty();
        for (QAction* a : {FuggoSzallitoiRendelesek, FuggoVevoiRendelesek}) a->setEnabled(sor);
        // For a table the position arrives in viewport coordinates, so it is mapped through the
        // viewport and not the grid, whose header would shift the menu.
        PopupMenu_raktar->popup(DBGrid_raktar->viewport()->mapToGlobal(p));
    });
    also->addLayout(keszletOszlop, 1);
    root->addWidget(Panel_also);
    Panel_also->setFixedHeight(m_panelMagassag);

    // Any edit of the panel waits for "Rögzítés".
    for (Dataset* ds : {static_cast<Dataset*>(&t), static_cast<Dataset*>(&m_forgalom->Tetel_egysegarZQuery()),
                        static_cast<Dataset*>(&m_forgalom->Tetel_raktarZQuery())}) {
        // Both signals are needed: fieldChanged reports a new value, stateChanged the moves into
        // and out of editing.
        connect(ds, &Dataset::fieldChanged, this, [this] { rogzitesAllapot(); });
        connect(ds, &Dataset::stateChanged, this, [this] { rogzitesAllapot(); });
    }
    // A reload of the item replaces the supplier code, so the unbound name is fetched again.
    connect(&t, &Dataset::rowsReset, this,
            [this] { DBEdit_jellemzo_beszallito->setText(m_forgalom->jellemzoBeszallitoNev()); });
}

// Open means higher than the single pixel "Becsuk" leaves; a folded height above 1 would count as
// open.
bool Ttetel_mozgas_megjelenitoForm::alsoPanelNyitva() const { return Panel_also->height() > 1; }

// Stores the codes before exec, since FormShow reads them for the captions and the first load. It
// returns when the window is closed. A warehouse or partner code of 0 means no such filter.
void Ttetel_mozgas_megjelenitoForm::megnyit(int tetelKod, int raktarKod, int partnerKod, int hivoBizonylatFajta)
{
    TetelKod = tetelKod;
    RaktarKod = raktarKod;
    PartnerKod = partnerKod;
    HivoBizonylatFajta = hivoBizonylatFajta;
    exec();
}

// Copies codes, toggles and remark into the filter and has to run before each query, as the
// controls do not write it themselves. The period is left out: its buttons set it directly.
void Ttetel_mozgas_megjelenitoForm::szurokAtvetele()
{
    ForgalomSzuro& sz = m_forgalom->szuro;
    sz.tetelKod = TetelKod;
    sz.raktarKod = RaktarKod;
    sz.partnerKod = PartnerKod;
    sz.bevet = Bevet->isChecked();
    sz.kiadas = Kiadas->isChecked();
    sz.raktarkozi = Raktarak_kozotti_mozgas->isChecked();
    sz.visszaigazolas = FoglalasVisszaigazolas->isChecked();
    sz.kimenoRendeles = KimenoMegrendeles->isChecked();
    sz.megjegyzes = Edit_megjegyzes->text();
}

// Prepares the window for the item just set: looks up the names behind the codes, empties the
// remark, folds or unfolds the panel and loads everything.
void Ttetel_mozgas_megjelenitoForm::FormShow()
{
    Rogzites->setEnabled(false);
    TPartnerInfo partner;
    // Code 0 skips the lookup and leaves the edit empty, or showing a dash for the warehouse
    // below.
    if (PartnerKod != 0) lookupsOf(m_dm).GetPartnerInfo(PartnerKod, 0, 0, partner);
    Edit_partner->setText(PartnerKod != 0 ? partner.nev : QString());
    TTetelInfo tetel;
    lookupsOf(m_dm).GetTetelInfo(TetelKod, QString(), QString(), QString(), tetel);
    Edit_tetel->setText(tetel.nev);
    TRaktarInfo raktar;
    if (RaktarKod != 0) lookupsOf(m_dm).GetRaktarInfo(RaktarKod, raktar);
    Edit_raktar->setText(RaktarKod != 0 ? raktar.nev : QStringLiteral("-"));
    Edit_megjegyzes->clear();
    // Opened from a stock receipt, the window starts with the pricing panel unfolded; from any
    // other document kind it starts folded.
    if (HivoBizonylatFajta == kinds::Fajta::RaktariBevet) Kinyit->trigger();
    else Becsuk->trigger();
    platform::ui::runAction([this] { frissites(); });
}

void Ttetel_mozgas_megjelenitoForm::FormClose()
{
    // The warehouse filter belongs to one opening; the rest stays.
    RaktarKod = 0;
    Edit_raktar->setText(QStringLiteral("-"));
}

// The full refresh, for opening and for "Frissít": it reloads through TetelForgalom and then sets
// everything that depends on the result. lathatosag needs the loaded item and dokumentumGombok the
// current line, so both follow Frissit().
void Ttetel_mozgas_megjelenitoForm::frissites()
{
    szurokAtvetele();
    m_forgalom->Frissit();
    // The view starts as gross in retail mode and net otherwise. As this runs on each full
    // refresh, it also undoes a switch the user made by clicking the label.
    m_brutto = m_forgalom->jogok().kiskermod;
    arNezet(m_brutto);
    lathatosag();
    dokumentumGombok();
    rogzitesAllapot();
    // The icon marks a filter that was changed but not yet applied; after this load the list
    // matches the filters.
    Frissit->setIcon({});
}

// The smaller refresh, used by filter changes: it asks for the movements alone and leaves the
// price view, the field visibility and the save button as they are.
void Ttetel_mozgas_megjelenitoForm::mozgasFrissites()
{
    szurokAtvetele();
    m_forgalom->FrissitMozgas();
    dokumentumGombok();
}

// Shows or hides the cost data by item type and by the right to see purchase prices. Type 0 is a
// service, and an empty item query is treated as type 0 too.
void Ttetel_mozgas_megjelenitoForm::lathatosag()
{
    const bool jog = m_forgalom->jogok().beszerzesiAr;
    TZQuery& t = m_forgalom->TetelZQuery();
    const int tipus = t.isEmpty() ? 0 : int(t.fieldByName(QStringLiteral("tetel_tipus")).asInteger());
    const bool szolgaltatas = tipus == 0;
    Label_utolsobeszerzesiar->setText(szolgaltatas ? QStringLiteral("Szolgáltatás elszámoló ára (HUF):")
                                                   : QStringLiteral("Utolsó nettó beszerzésiár (HUF):"));
    Label_utolsobeszerzesiar->setVisible(jog);
    DBEdit_utolsobeszerzesiar->setVisible(jog);
    // For a service this field is an accounting price entered by hand, so it can be edited; for
    // other items it is the last purchase price and stays read-only.
    DBEdit_utolsobeszerzesiar->setReadOnly(!szolgaltatas);
    Label_utolsobeszerzesiardatuma->setVisible(jog && !szolgaltatas);
    DBText_utolsobeszerzesiardatuma->setVisible(jog && !szolgaltatas);
    // The cost columns tell a purchase price: a service's only with the right.
    for (const char* n : {"egysegar", "sz_egysegar", "sz_egysegar_huf"}) {
        const int col = m_mozgasModel->columnOf(QString::fromLatin1(n));
        // Both conditions are needed: a service seen with the right shows the three columns, while
        // an item of type 3 hides them even then.
        const bool lathato = szolgaltatas && jog;
        // A column missing from the model gives a negative index and is skipped.
        if (col >= 0) DBGrid1->setColumnHidden(col, !lathato);
    }
}

// Sets the three document actions from the current line. The main and stock documents also depend
// on the user's rights, the picking list on the line alone.
void Ttetel_mozgas_megjelenitoForm::dokumentumGombok()
{
    const ForgalomDokumentumAdat d = m_forgalom->aktualisSor();
    const ForgalomJogok& j = m_forgalom->jogok();
    Fobizonylat->setEnabled(forgalomFobizonylatNyithato(d, j));
    Raktarbizonylat->setEnabled(forgalomRaktarbizonylatNyithato(d, j));
    komissio->setEnabled(forgalomKomissioNyithato(d));
}

// Switches the price grid between net and gross by exchanging its second column and the caption
// above; no query is run. The state is kept in m_brutto so that the next click can reverse it.
void Ttetel_mozgas_megjelenitoForm::arNezet(bool brutto)
{
    m_brutto = brutto;
    Label_egysegarak->setText(brutto ? QStringLiteral("Bruttó egységárak") : QStringLiteral("Nettó egységárak"));
    m_arModel->setColumns(gridOszlopok({"Egysegar_szoveg", brutto ? "egysegar_brutto" : "egysegar"}));
}

// The button's enabled state doubles as the mark of unsaved edits: closeEvent reads it to decide
// whether to ask. Disabling it for another reason would let the window close without the question.
void Ttetel_mozgas_megjelenitoForm::rogzitesAllapot() { Rogzites->setEnabled(m_forgalom->fuggoben()); }

// Picks the warehouse filter and applies it at once, unlike the partner, which waits for a
// refresh. A cancelled choice leaves code, text and list alone; code 0 shows the dash.
void Ttetel_mozgas_megjelenitoForm::raktarValasztas()
{
    if (!pick::kodValaszt<pick::RaktarPicker>(RaktarKod)) return;
    TRaktarInfo info;
    lookupsOf(m_dm).GetRaktarInfo(RaktarKod, info);
    Edit_raktar->setText(RaktarKod != 0 ? info.nev : QStringLiteral("-"));
    mozgasFrissites();
}

// Picks the partner filter without reloading the list. The new code takes effect at the next
// refresh, and the icon on "Frissít" reminds the user of it.
void Ttetel_mozgas_megjelenitoForm::partnerValasztas()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = PartnerKod;
    // The picker opens on names sharing the first letter of the present one: "Minta" gives M%.
    // With an empty edit no name filter is passed.
    req.KezdoNevSzuro = Edit_partner->text().isEmpty() ? QString() : Edit_partner->text().left(1) + QLatin1Char('%');
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    PartnerKod = r.KivalasztottKod.toInt();
    Edit_partner->setText(r.KivalasztottPartner.nev);
    Frissit->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
}

// Picks the item's usual supplier and writes its code into the item dataset, where it waits for
// "Rögzítés" like any other edit. Without a loaded item there is no record to write to, so it
// returns at once.
void Ttetel_mozgas_megjelenitoForm::beszallitoValasztas()
{
    TZQuery& t = m_forgalom->TetelZQuery();
    if (t.isEmpty()) return;
    pick::PartnerPickRequest req;
    req.KezdoKod = int(t.fieldByName(QStringLiteral("jellemzo_beszallito")).asInteger());
    req.partnerTipusIndex = 1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    // Setting a field needs an editing state. A record already being edited is left as it is, with
    // its earlier changes.
    if (t.state() == DatasetState::Browse) t.edit();
    t.fieldByName(QStringLiteral("jellemzo_beszallito")).setAsInteger(r.KivalasztottKod.toInt());
    // Set by hand, as the name is not bound; it is read after the field has its new code.
    DBEdit_jellemzo_beszallito->setText(m_forgalom->jellemzoBeszallitoNev());
}

// Gives the filter edits, the supplier edit and the two clickable labels their keys and mouse
// actions. Returning true swallows the event; whatever is not handled goes on to LumaroForm.
bool Ttetel_mozgas_megjelenitoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == Edit_partner || watched == Edit_megjegyzes) {
            // Enter in either edit applies the filters and then removes the reminder icon, which
            // mozgasFrissites does not do itself.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                platform::ui::runAction([this] { mozgasFrissites(); });
                Frissit->setIcon({});
                return true;
            }
            if (k->key() == Qt::Key_F2) {
                platform::ui::runAction([this] { partnerValasztas(); });
                return true;
            }
            // Drops the partner filter from either edit without reloading. The partner edit
            // swallows the key, while the remark edit still gets it for its own text.
            if (k->key() == Qt::Key_Delete) {
                PartnerKod = 0;
                Edit_partner->clear();
                if (watched == Edit_partner) return true;
            }
            // Only keys that carry text mark the list as outdated, so moving the cursor with the
            // arrows does not.
            if (watched == Edit_megjegyzes && !k->text().isEmpty())
                Frissit->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
        }
        if (watched == DBEdit_jellemzo_beszallito) {
            if (k->key() == Qt::Key_F2) {
                platform::ui::runAction([this] { beszallitoValasztas(); });
                return true;
            }
            // Delete stores 0, meaning no supplier, through the dataset, so it has to be saved
            // like a picked one. The unbound name is cleared along with it.
            if (k->key() == Qt::Key_Delete) {
                platform::ui::runAction([this] {
                    TZQuery& t = m_forgalom->TetelZQuery();
                    if (t.isEmpty()) return;
                    if (t.state() == DatasetState::Browse) t.edit();
                    t.fieldByName(QStringLiteral("jellemzo_beszallito")).setAsInteger(0);
                    DBEdit_jellemzo_beszallito->clear();
                });
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == DBEdit_jellemzo_beszallito) {
        platform::ui::runAction([this] { beszallitoValasztas(); });
        return true;
    }
    // A press on either caption switches the price grid, the stock caption included, though the
    // stock grid itself does not change.
    if (event->type() == QEvent::MouseButtonPress && (watched == Label_egysegarak || watched->objectName() == QLatin1String("Label_keszlet"))) {
        arNezet(!m_brutto);
        return true;
    }
    // The underline under the pointer shows that the caption can be clicked. The event is not
    // swallowed, so the label and the base class still handle it.
    if (watched == Label_egysegarak && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont f = Label_egysegarak->font();
        f.setUnderline(event->type() == QEvent::Enter);
        Label_egysegarak->setFont(f);
    }
    return LumaroForm::eventFilter(watched, event);
}

// Goes through close(), so Escape meets the same question about pending edits as the other ways of
// closing. It reports the key as handled even if the user then decides to stay.
bool Ttetel_mozgas_megjelenitoForm::EscapeKey()
{
    close();
    return true;
}

// Lets the window go at once when nothing is pending. Otherwise it asks, and on Yes drops the
// edits before the base class closes the window.
void Ttetel_mozgas_megjelenitoForm::closeEvent(QCloseEvent* e)
{
    if (Rogzites->isEnabled()) {
        QString text = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                      "Jóváhagyja a tranzakció megszakítását?");
        QString caption = QStringLiteral("Folyamatban lévő tranzakció");
        // The Hungarian wording is passed in and the same variable receives the result, so the box
        // shows whatever text the lookup leaves there.
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?"), text, text);
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?_cim"), caption, caption);
        const DialogButton v = IniFunct::ShowBox(text, caption, DialogButton::Yes | DialogButton::No);
        // Any answer but Yes keeps the window open with its edits; ignoring the event is what
        // stops Qt from closing it.
        if (v != DialogButton::Yes) {
            e->ignore();
            return;
        }
        m_forgalom->Elvetes();
        // Disabled by hand after the edits are dropped, so that another close event does not ask
        // again.
        Rogzites->setEnabled(false);
    }
    LumaroForm::closeEvent(e);
}

} // namespace items

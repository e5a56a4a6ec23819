/*
 * Maintains movement types with their default warehouses, type and linked document kind, and lets
 * one be picked. The filter members and CsakNemStorno are the shared state: the filter bar, the
 * panel actions and pickRow change them, and the beforeOpen hook turns them into conditions of the
 * list's SQL. Rows with sztorno 1 are twins of main rows; they are locked here and brought up to
 * date after each write. TipusValtas fits the warehouse controls to the current row's type. Two
 * timers, running from FormShow to FormClose, blink the filter bar and reopen a closed list.
 */
#include "masters/mozgasnem_form.h"

#include <algorithm>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/document_lookups.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_code.h"
#include "masters/rules/master_profiles.h"
#include "masters/rules/master_reads.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterEditor;
using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::guarded;
using platform::ui::runAction;

namespace {

constexpr int kBarHeight = 20;

// A field that the data set does not have counts as 0, the value that means no warehouse in this
// window.
int intValue(const Dataset& ds, const char* field)
{
    const platform::db::Field* f = ds.findField(QLatin1String(field));
    return f ? int(f->asInteger()) : 0;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QToolButton* raktarButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("Raktár törzs"));
    return b;
}

} // namespace

QString TMozgasnemForm::TipusNev(int tipus)
{
    // Takes the stored type, 1 to 3, not the index of the filter box, which starts at 0. Any other
    // number gives an empty name.
    switch (tipus) {
    case 1: return QStringLiteral("Bevét");
    case 2: return QStringLiteral("Kiadás");
    case 3: return QStringLiteral("Raktárközi");
    default: return {};
    }
}

MasterProfile TMozgasnemForm::Profile() { return masters::mozgasnemProfile(); }

master::MasterHooks TMozgasnemForm::hooks()
{
    master::MasterHooks h;
    h.beforeOpen = [this](MasterEditor& ed, platform::db::Query& q) {
        // The line indexes tie this hook to the SQL text of the profile: 2 to 6 are overwritten
        // here, so a line added above them would put the conditions in the wrong places. An empty
        // string switches a condition off and keeps the later lines where they are.
        q.sql().setLine(2, CsakNemStorno ? QStringLiteral("  where (sztorno = 0)")
                                         : QStringLiteral("  where ((sztorno = 0) or (sztorno = 1))"));
        q.sql().setLine(3, ForrasRaktarSzuro != 0 ? QStringLiteral(" and forras_raktar = :ForrasRaktarSzuro") : QString());
        q.sql().setLine(4, CelRaktarSzuro != 0 ? QStringLiteral(" and cel_raktar = :CelRaktarSzuro") : QString());
        q.sql().setLine(5, TipusSzuro >= 0 ? QStringLiteral(" and tipus = :TipusSzuro") : QString());
        // A picker offers only the types in use; the maintenance list shows the others as well.
        q.sql().setLine(6, ed.KivalasztoMod ? QStringLiteral("   and (hasznalatban = 1)") : QString());
        q.setParam(QStringLiteral("ForrasRaktarSzuro"), ForrasRaktarSzuro);
        q.setParam(QStringLiteral("CelRaktarSzuro"), CelRaktarSzuro);
        // The box counts from 0 and the stored type from 1: index 2, "Raktárak közötti", asks for
        // type 3. Without a type filter -1 gives 0, and the condition that would use it is left
        // out above.
        q.setParam(QStringLiteral("TipusSzuro"), TipusSzuro + 1);
    };
    h.newRecord = [](MasterEditor& ed) {
        Dataset& q = ed.query();
        // Zero means no default warehouse and no linked document. With sztorno at 0 the new row is
        // a main row, which silentlyProtected leaves open for editing.
        for (const char* f : {"forras_raktar", "cel_raktar", "sajat", "sztorno", "bizonylat_kapcsolat",
                              "raktar_csere_tiltasa"})
            q.fieldByName(QLatin1String(f)).setValue(0);
        q.fieldByName(QStringLiteral("tipus")).setValue(1);
        q.fieldByName(QStringLiteral("hasznalatban")).setValue(1);
    };
    h.calcFields = [this](Dataset& ds) {
        // The list stores codes only, so the three names are worked out here for each row. Both
        // warehouse names go through the same lookup as the filter texts.
        ds.fieldByName(QStringLiteral("Tipus_nev")).setValue(TipusNev(intValue(ds, "tipus")));
        ds.fieldByName(QStringLiteral("Forras_raktar_nev")).setValue(raktarNev(intValue(ds, "forras_raktar")));
        ds.fieldByName(QStringLiteral("Cel_raktar_nev")).setValue(raktarNev(intValue(ds, "cel_raktar")));
    };
    // The twins belong to the database's function.
    h.silentlyProtected = [](MasterEditor& ed) { return intValue(ed.query(), "sztorno") == 1; };
    // The twins follow their main rows inside the same transaction, so a
    // saved movement type never stands without its twin.
    h.afterWrite = [](MasterEditor&, platform::db::Connection& conn) {
        masters::sztornoMozgasnemekFrissitese(conn);
    };
    // Waits for the commit, so that the list read again holds the saved row together with the
    // twins refreshed in its transaction.
    h.afterPostCommitted = [](MasterEditor& ed) { ed.Frissit(); };
    h.afterDelete = [this](MasterEditor& ed, platform::db::Connection&) {
        dmdoc::Delete_kapcsolt_mozgasnem(mainConnectionOf(m_dm), ed.rowValue(QStringLiteral("kod")).toInt());
    };
    h.afterDeleteCommitted = [](MasterEditor& ed) { ed.Frissit(); };
    // The printed list shows the twins too.
    h.beforePrint = [this](MasterEditor& ed) {
        // The list may be showing either set of rows at this point, so the present choice is kept
        // for afterPrint. Frissit then reads the list with both sztorno values allowed.
        m_printSaved = CsakNemStorno;
        CsakNemStorno = false;
        ed.Frissit();
    };
    h.afterPrint = [this](MasterEditor& ed) {
        // Restores the saved choice instead of a fixed one, so that a list that showed the twins
        // before printing shows them afterwards.
        CsakNemStorno = m_printSaved;
        ed.Frissit();
    };
    h.filterLabels = [this](const MasterEditor&) {
        QStringList parts;
        // The same tests as in beforeOpen decide which labels appear, so the printed conditions
        // match the rows. A new filter needs a line in both places.
        if (ForrasRaktarSzuro != 0) parts << QStringLiteral("Forrás raktár = ") + raktarNev(ForrasRaktarSzuro);
        if (CelRaktarSzuro != 0) parts << QStringLiteral("Cél raktár = ") + raktarNev(CelRaktarSzuro);
        // TipusSzuro is the index of the box itself, so here it is used without the added 1.
        if (TipusSzuro >= 0) parts << QStringLiteral("Tipus = ") + SzuroTipusCombo->itemText(TipusSzuro);
        return parts;
    };
    return h;
}

QString TMozgasnemForm::raktarNev(int kod) const
{
    // The filter texts test for 0 before they call this, but calcFields passes 0 on as well. The
    // name shown for no warehouse in the list is then what the lookup leaves in `info`.
    TRaktarInfo info;
    lookupsOf(m_dm).GetRaktarInfo(kod, info);
    return info.nev;
}

TMozgasnemForm::TMozgasnemForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    // The base class is built with empty hooks, because these lambdas capture this window and use
    // members that do not exist yet while the base is being constructed. They are put in place
    // first, before the panels are built.
    editor().hooks() = hooks();
    // Each move to another row can bring another type, so the warehouse controls are set again.
    editor().query().events().afterScroll = [this](Dataset&) { TipusValtas(); };
    buildFilterBar();
    buildEditPanel();
    // The panel opened shows the main rows only; collapsed, the twins as the
    // last picker allowed.
    connect(Kinyit, &QAction::triggered, this, guarded([this] {
                CsakNemStorno = true;
                editor().Frissit();
            }));
    connect(Becsuk, &QAction::triggered, this, guarded([this] {
                CsakNemStorno = !StornoValaszthato;
                editor().Frissit();
            }));
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer_reconnect = new QTimer(this);
    Timer_reconnect->setInterval(500);
    // Looks twice a second and leaves an open list alone. If the list is still closed after an
    // attempt, the next tick tries again.
    connect(Timer_reconnect, &QTimer::timeout, this, [this] {
        if (!editor().query().isActive()) runAction([this] { editor().query().open(); });
    });
}

void TMozgasnemForm::buildFilterBar()
{
    Panel_MozgasSzures = new QFrame(this);
    // The object names lack the "Mozgas" of the member names; code that looks the panels up by
    // name needs these.
    Panel_MozgasSzures->setObjectName(QStringLiteral("Panel_Szures"));
    auto* col = new QVBoxLayout(Panel_MozgasSzures);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    Panel_MozgasSzuresSav = new QFrame(Panel_MozgasSzures);
    Panel_MozgasSzuresSav->setObjectName(QStringLiteral("Panel_SzuresSav"));
    Panel_MozgasSzuresSav->setFixedHeight(kBarHeight);
    Panel_MozgasSzuresSav->setAutoFillBackground(true);
    // The bar is a plain frame without a clicked signal; eventFilter sees its mouse press and
    // opens or closes the panel.
    Panel_MozgasSzuresSav->installEventFilter(this);
    auto* bar = new QHBoxLayout(Panel_MozgasSzuresSav);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->addWidget(new QLabel(QStringLiteral("Szűrés"), Panel_MozgasSzuresSav));
    SzuroTorlesButton = new QToolButton(Panel_MozgasSzuresSav);
    SzuroTorlesButton->setObjectName(QStringLiteral("SzuroTorlesButton"));
    SzuroTorlesButton->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    // SzuroTorles only resets the values, so the list has to be read again here. The press goes to
    // the button and not to the bar, so the panel does not open or close with it.
    connect(SzuroTorlesButton, &QToolButton::clicked, this, guarded([this] {
                SzuroTorles();
                editor().Frissit();
            }));
    bar->addWidget(SzuroTorlesButton);
    bar->addStretch(1);
    // As high as its controls need, so that they are read whole.
    Panel_MozgasSzuresSav->setFixedHeight(std::max(kBarHeight, bar->sizeHint().height()));
    col->addWidget(Panel_MozgasSzuresSav);

    auto* filters = new QWidget(Panel_MozgasSzures);
    auto* form = new QFormLayout(filters);
    // Builds one warehouse filter: a read-only edit with the name and the button that opens the
    // picker. `cel` is true for the target warehouse and false for the source, here and in the
    // methods that take it; the click handler keeps its own copy.
    auto warehouse = [&](QLineEdit*& edit, QToolButton*& button, const char* editName, const char* buttonName,
                         const QString& label, bool cel) {
        auto* row = new QWidget(filters);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        edit = readOnlyEdit(row, editName);
        // Brings the Delete and F2 keys of the edit to eventFilter.
        edit->installEventFilter(this);
        button = raktarButton(row, buttonName);
        connect(button, &QToolButton::clicked, this, guarded([this, cel] { SzuroRaktarValasztas(cel); }));
        l->addWidget(edit, 1);
        l->addWidget(button);
        form->addRow(label, row);
    };
    warehouse(SzuroForrasRaktarEdit, SzuroForrasRaktarButton, "SzuroForrasRaktarEdit", "SzuroForrasRaktarButton",
              QStringLiteral("Alapért. forrás raktár:"), false);
    warehouse(SzuroCelRaktarEdit, SzuroCelRaktarButton, "SzuroCelRaktarEdit", "SzuroCelRaktarButton",
              QStringLiteral("Alapért. cél raktár:"), true);
    // The items must stay in the order of types 1, 2, 3, because beforeOpen gets the type by
    // adding 1 to the index.
    SzuroTipusCombo = filterCombo(filters, "SzuroTipusCombo",
                                  {QStringLiteral("Bevét"), QStringLiteral("Kiadás"), QStringLiteral("Raktárak közötti")},
                                  [this](int index) { setTipusSzuro(index); });
    // Filling an empty box selects its first item, which would look like a filter on "Bevét"; -1
    // shows that no type is chosen.
    SzuroTipusCombo->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Típus:"), SzuroTipusCombo);
    col->addWidget(filters);
    // The closed panel is not hidden but limited to the height of its bar, so that the bar stays
    // there to be clicked. setFixedHeight has set the bar's minimum height too, which is why it
    // can be read here.
    Panel_MozgasSzures->setMaximumHeight(Panel_MozgasSzuresSav->minimumHeight());
    insertAboveList(Panel_MozgasSzures);
}

void TMozgasnemForm::buildEditPanel()
{
    auto& q = editor().query();
    FirstField = addNameRow(QStringLiteral("Mozgásnem:"), NyelvButton);

    // Like the rows of the filter bar, but for the current row of the list: the button and the
    // keys change its fields, not the filter.
    auto warehouse = [&](QLineEdit*& edit, QToolButton*& button, const char* editName, const char* buttonName,
                         const char* field, const char* nameField, const QString& label, bool cel) {
        auto* row = new QWidget(this);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        edit = readOnlyEdit(row, editName);
        // The edit shows the calculated name, while the row is registered below under the field
        // with the code, the one that is stored.
        bindComputed(edit, QLatin1String(nameField));
        edit->installEventFilter(this);
        button = raktarButton(row, buttonName);
        connect(button, &QToolButton::clicked, this, guarded([this, cel] { RaktarValasztas(cel); }));
        // The container is what gets registered; focus given to it goes on to the edit.
        row->setFocusProxy(edit);
        l->addWidget(edit, 1);
        l->addWidget(button);
        addEditRow(label, row, QLatin1String(field));
    };
    warehouse(ForrasRaktarEdit, ForrasRaktarButton, "ForrasRaktarEdit", "ForrasRaktarButton", "forras_raktar",
              "Forras_raktar_nev", QStringLiteral("Alapért. forrás raktár:"), false);
    warehouse(CelRaktarEdit, CelRaktarButton, "CelRaktarEdit", "CelRaktarButton", "cel_raktar", "Cel_raktar_nev",
              QStringLiteral("Alapért. cél raktár:"), true);

    auto* tipusBox = new QGroupBox(QStringLiteral(" Típus "), this);
    tipusBox->setObjectName(QStringLiteral("TipusRadioGroup"));
    tipusBox->setToolTip(QStringLiteral("A raktárközi mozgásba kell sorolni\r\na bizományos partnernek áru átadására\r\n"
                                        "szolgáló mozgásnemet is!"));
    auto* tipusLayout = new QHBoxLayout(tipusBox);
    TipusGroup = new QButtonGroup(tipusBox);
    for (int t = 1; t <= 3; ++t) {
        auto* b = new QRadioButton(TipusNev(t), tipusBox);
        b->setObjectName(QStringLiteral("TipusRadio%1").arg(t));
        TipusGroup->addButton(b);
        tipusLayout->addWidget(b);
    }
    // The buttons have no ids of their own, so these values belong to them by order; the loop
    // above must add them as 1, 2, 3.
    platform::ui::bindRadioGroup(TipusGroup, &q, QStringLiteral("tipus"), {1, 2, 3});
    // Covers a type changed by a click, while afterScroll covers a move to another row.
    // TipusValtas reads the field and not the button, so it relies on the binding to have stored
    // the choice.
    connect(TipusGroup, &QButtonGroup::buttonClicked, this, [this] { TipusValtas(); });
    addEditRow(QString(), tipusBox, QStringLiteral("tipus"));

    auto* kapcsolatBox = new QGroupBox(QStringLiteral(" Bizonylat kapcsolat "), this);
    kapcsolatBox->setObjectName(QStringLiteral("BizonylatKapcsolatRadioGroup"));
    auto* grid = new QGridLayout(kapcsolatBox);
    BizonylatKapcsolatGroup = new QButtonGroup(kapcsolatBox);
    namespace Fajta = ::kinds::Fajta;
    // The numbers are what bizonylat_kapcsolat stores. The order sets only the place on screen, so
    // entries may be moved without touching saved rows.
    const std::pair<const char*, int> kinds[] = {
        {"NINCS", 0},
        {"Nyugta", Fajta::Nyugta},
        {"Szállító", Fajta::Szallito},
        {"Számla", Fajta::Szamla},
        {"Bizományos", Fajta::BizomanybaAdas},
        {"Projekt felh.", Fajta::ProjektSzallito},
        {"Felv. jegy", Fajta::FelvasarlasiJegy},
        {"Gyártási lap", Fajta::GyartasiLap},
        {"Export számla", Fajta::ExportSzamla}};
    // Filled in the same loop as the group, so that each button and its value have the same
    // position.
    QVariantList values;
    int i = 0;
    for (const auto& [text, value] : kinds) {
        auto* b = new QRadioButton(QString::fromUtf8(text), kapcsolatBox);
        // Named after the stored value and not the position, so the name survives a change of
        // order.
        b->setObjectName(QStringLiteral("BizonylatKapcsolatRadio%1").arg(value));
        BizonylatKapcsolatGroup->addButton(b);
        // Three columns, filled row by row.
        grid->addWidget(b, i / 3, i % 3);
        values << value;
        ++i;
    }
    platform::ui::bindRadioGroup(BizonylatKapcsolatGroup, &q, QStringLiteral("bizonylat_kapcsolat"), values);
    addEditRow(QString(), kapcsolatBox, QStringLiteral("bizonylat_kapcsolat"));

    HasznalatbanCheck = addCheckRow(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"), QStringLiteral("HasznalatbanCheck"));
    RaktarCsereTiltasaCheck = addCheckRow(QStringLiteral("Alapértelmezett raktár beállítások cseréjének tiltása"), QStringLiteral("raktar_csere_tiltasa"), QStringLiteral("RaktarCsereTiltasaCheck"));

    InfoLabel = new QLabel(QStringLiteral("Karbantartáskor a sztornómozgások a háttérben, a főmozgásukat követve "
                                          "automatikusan képződnek/törlődnek."),
                           this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setWordWrap(true);
    // Without this the label would not paint the background colour set below.
    InfoLabel->setAutoFillBackground(true);
    QPalette pal = InfoLabel->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::AlternateBase));
    InfoLabel->setPalette(pal);
    // Goes straight into the layout and not through addEditRow, because the text belongs to no
    // field.
    editLayout()->addRow(InfoLabel);
}

// ---- showing and closing -----------------------------------------------------------------

void TMozgasnemForm::FormShow()
{
    // The show collapses the panel in pick mode and opens it otherwise.
    CsakNemStorno = editor().KivalasztoMod ? !StornoValaszthato : true;
    // Comes before showFilterNames, which asks for warehouse names again.
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    runAction([this] {
        // Asked at each show, through the editor's connection. Only the visibility changes; the
        // box stays bound to its field.
        RaktarCsereTiltasaCheck->setVisible(masters::kiemeltMozgasnemKorlatozas(editor().connection()));
    });
    // Each show starts with the filter panel closed, even when filters are still in force; the
    // blinking bar then points to a warehouse filter.
    m_filterOpen = false;
    Panel_MozgasSzures->setMaximumHeight(Panel_MozgasSzuresSav->minimumHeight());
    paintBar(false);
    showFilterNames();
    master::MasterForm::FormShow();
    // Once more after the base class has shown the window, for the row that is current by then.
    TipusValtas();
    Timer1->start();
    Timer_reconnect->start();
}

void TMozgasnemForm::FormClose()
{
    // Both stop before the base class closes the window, so that Timer_reconnect cannot open the
    // list again behind it.
    Timer1->stop();
    Timer_reconnect->stop();
    master::MasterForm::FormClose();
}

pick::PickResult TMozgasnemForm::pickRow(const pick::PickRequest& request)
{
    // Each pick starts without the filters of the one before. StornoValaszthato is not among them:
    // it keeps its last value unless the caller sends the preset.
    SzuroTorles();
    pick::PickRequest rest = request;
    if (rest.presets.contains(QStringLiteral("StornoValaszthato")))
        StornoValaszthato = rest.presets.take(QStringLiteral("StornoValaszthato")).toBool();
    if (rest.presets.contains(QStringLiteral("TipusSzuro"))) {
        // The preset is an index of the box, not a stored type: 1 asks for "Kiadás", which is type
        // 2 in the list.
        TipusSzuro = rest.presets.take(QStringLiteral("TipusSzuro")).toInt();
        SzuroTipusCombo->setCurrentIndex(TipusSzuro);
    }
    return master::MasterForm::pickRow(rest);
}

// ---- filters ------------------------------------------------------------------------------

void TMozgasnemForm::SzuroTorles()
{
    // No warehouse is 0, but no type is -1, since 0 is the index of "Bevét". The list is not read
    // again here; that is left to the caller.
    ForrasRaktarSzuro = 0;
    CelRaktarSzuro = 0;
    TipusSzuro = -1;
    SzuroForrasRaktarEdit->clear();
    SzuroCelRaktarEdit->clear();
    SzuroTipusCombo->setCurrentIndex(-1);
}

void TMozgasnemForm::showFilterNames()
{
    SzuroForrasRaktarEdit->setText(ForrasRaktarSzuro != 0 ? raktarNev(ForrasRaktarSzuro) : QString());
    SzuroCelRaktarEdit->setText(CelRaktarSzuro != 0 ? raktarNev(CelRaktarSzuro) : QString());
}

void TMozgasnemForm::SzuroRaktarValasztas(bool cel)
{
    // The conditional gives the member itself and not a copy, so the chosen code goes straight
    // into the filter. When the picker returns false, the list is not read again.
    if (!pick::kodValaszt<pick::RaktarPicker>(cel ? CelRaktarSzuro : ForrasRaktarSzuro)) return;
    showFilterNames();
    editor().Frissit();
}

void TMozgasnemForm::SzuroRaktarTorles(bool cel)
{
    (cel ? CelRaktarSzuro : ForrasRaktarSzuro) = 0;
    // With the code at 0 this empties the edit; the other filter's name is set again unchanged.
    showFilterNames();
    editor().Frissit();
}

void TMozgasnemForm::setTipusSzuro(int index) { setComboFilter(TipusSzuro, SzuroTipusCombo, index); }

void TMozgasnemForm::toggleFilterBar()
{
    m_filterOpen = !m_filterOpen;
    // QWIDGETSIZE_MAX takes the height limit off, so the panel grows to what its controls need.
    Panel_MozgasSzures->setMaximumHeight(m_filterOpen ? QWIDGETSIZE_MAX : Panel_MozgasSzuresSav->minimumHeight());
    // Ends a highlight left by the blinking at once instead of at the next tick.
    paintBar(false);
}

void TMozgasnemForm::paintBar(bool highlighted)
{
    // Remembered so that Timer1Timer can show the opposite state at its next tick.
    m_barHighlighted = highlighted;
    QPalette pal = Panel_MozgasSzuresSav->palette();
    // Both colours come from the window's palette, so the plain bar looks like its surroundings.
    pal.setColor(QPalette::Window, highlighted ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window));
    Panel_MozgasSzuresSav->setPalette(pal);
}

void TMozgasnemForm::Timer1Timer()
{
    // Tells of a warehouse filter that the closed panel would hide. While it applies, each tick of
    // 500 ms swaps the two states, one full blink a second; otherwise the bar is painted plain.
    const bool blink = !m_filterOpen && (ForrasRaktarSzuro != 0 || CelRaktarSzuro != 0);
    paintBar(blink && !m_barHighlighted);
}

// ---- the edit panel -----------------------------------------------------------------------

void TMozgasnemForm::TipusValtas()
{
    // Type 1 leaves the target warehouse usable, 2 the source, and 3 both. A closed list counts as
    // type 0, so no field is read from it.
    const int tipus = editor().query().isActive() ? intValue(editor().query(), "tipus") : 0;
    ForrasRaktarButton->setEnabled(tipus == 2 || tipus == 3);
    CelRaktarButton->setEnabled(tipus != 2);
    ForrasRaktarEdit->setEnabled(tipus != 1);
    CelRaktarEdit->setEnabled(tipus != 2);
}

void TMozgasnemForm::RaktarValasztas(bool cel)
{
    Dataset& q = editor().query();
    // An empty list has no row to write to, unless a new one is just being entered.
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    const char* field = cel ? "cel_raktar" : "forras_raktar";
    // Picks into a local copy, so that giving up the picker leaves the row untouched and out of
    // edit mode.
    int kod = intValue(q, field);
    if (!pick::kodValaszt<pick::RaktarPicker>(kod)) return;
    // A field can be set only while its row is edited; a row already in edit or insert stays as it
    // is.
    if (!editor().isEditing()) q.edit();
    // Only the code is stored. The edit shows the name field, which bindComputed refreshes when a
    // field of the row changes.
    q.fieldByName(QLatin1String(field)).setValue(kod);
    (cel ? CelRaktarEdit : ForrasRaktarEdit)->setFocus();
}

void TMozgasnemForm::RaktarTorles(bool cel)
{
    Dataset& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    // Unlike RaktarValasztas there is nothing to give up, so the row goes into edit right away and
    // 0, no warehouse, is set.
    if (!editor().isEditing()) q.edit();
    q.fieldByName(cel ? QStringLiteral("cel_raktar") : QStringLiteral("forras_raktar")).setValue(0);
}

bool TMozgasnemForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel_MozgasSzuresSav && event->type() == QEvent::MouseButtonPress) {
        toggleFilterBar();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // The warehouse edits are read-only, so Delete has no text to work on and is free to clear
        // the choice; F2 opens the picker like the button. An edit disabled by TipusValtas gets no
        // keys, so neither works there.
        if (k == Qt::Key_Delete || k == Qt::Key_F2) {
            const bool del = k == Qt::Key_Delete;
            if (watched == ForrasRaktarEdit || watched == CelRaktarEdit) {
                const bool cel = watched == CelRaktarEdit;
                runAction([&] { del ? RaktarTorles(cel) : RaktarValasztas(cel); });
                return true;
            }
            // The same keys in the filter bar change the list's filter and leave the row alone.
            if (watched == SzuroForrasRaktarEdit || watched == SzuroCelRaktarEdit) {
                const bool cel = watched == SzuroCelRaktarEdit;
                runAction([&] { del ? SzuroRaktarTorles(cel) : SzuroRaktarValasztas(cel); });
                return true;
            }
        }
    }
    // Everything not handled above goes on, because the base class may watch widgets through this
    // same filter.
    return master::MasterForm::eventFilter(watched, event);
}

/*
 * Builds the master-data window for cash desks and bank accounts from a profile, which names the
 * query, columns, report and mandatory field, and from hooks, which prefill new rows, compute
 * display names and act around a save. The constructor hands both to the base window and then lays
 * the edit rows out on two tabs. The boxes are bound to fields of the editor's query, and handlers
 * that write a field themselves first make sure the editor is in edit mode. Scrolling, a change of
 * kind, the start or end of editing and showing the window all lead to updateEnabled, which
 * decides what can be edited.
 */
#include "cash/desk/window/penzeszkoz_nevek_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "cash/desk/penzeszkoz_nevek_rules.h"
#include "data/info_lookups.h"
#include "data/pick_contract.h"
#include "data/windows/master_lookup_box.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterEditor;
using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::guarded;

namespace cash {

namespace {

// A column absent from the dataset and a NULL both come back as 0, the same value this window
// stores for "no linked site", so callers need only one test.
int rowInt(const Dataset& ds, const char* field)
{
    const platform::db::Field* f = ds.findField(QLatin1String(field));
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

} // namespace

MasterProfile Tpenzeszkoz_nevekForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("penzeszkoz_nevekForm");
    p.caption = QStringLiteral("Pénzeszközök");
    p.queryName = QStringLiteral("penzeszkoz_nevekZQuery");
    p.sql = PenzeszkozNevekSql();
    p.orderLine = 10;
    p.table = QStringLiteral("penzeszkoz_nevek");
    p.rightsKey = QStringLiteral("penzeszkozok");
    p.logCategory = QStringLiteral("PÉNZESZKÖZNEVEK");
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A pénzeszköz neve nem maradhat üresen!")}};
    p.reportNumber = 34;
    p.reportTitle = QStringLiteral("Pénzeszközök");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Pénzeszköz név"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Pénzeszköz név (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Pénzeszköz név (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Azonosító"), QStringLiteral("azonosito")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")},
                       {QStringLiteral("Pénzeszköz típus"), QStringLiteral("tipus_nev")}};
    p.helpPage = 238;
    p.lookupTable = QStringLiteral("penzeszkoz_nevek");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // These two get their values row by row from the calcFields hook, so the names must match the
    // ones set there; tipus_nev is also a grid and a report column.
    p.calcFields = {{QStringLiteral("tipus_nev"), platform::db::FieldType::String},
                    {QStringLiteral("kapcsolt_telephely_str"), platform::db::FieldType::String}};
    p.columns = masters::withAuditColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Pénzeszköz név")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Pénzeszköz név (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Pénzeszköz név (németül)")},
        {QStringLiteral("tipus_nev"), QStringLiteral("Pénzeszköz típus")},
        {QStringLiteral("azonosito"), QStringLiteral("Azonosító")},
        {QStringLiteral("deviza_nev"), QStringLiteral("Deviza")},
    });
    return p;
}

// The calcFields hook keeps a reference to dm, so the data module must outlive the window. The
// other hooks work only from the editor and connection passed to them.
master::MasterHooks Tpenzeszkoz_nevekForm::Hooks(TDM& dm)
{
    master::MasterHooks h;
    // A new row starts as kind 1 in HUF, not default and without a linked site. The currency can
    // still be changed at this point, because updateEnabled leaves its box enabled while
    // inserting.
    h.newRecord = [](MasterEditor& ed) {
        auto& q = ed.query();
        q.fieldByName(QStringLiteral("tipus")).setValue(1);
        q.fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
        q.fieldByName(QStringLiteral("deviza_nev")).setValue(QStringLiteral("HUF"));
        q.fieldByName(QStringLiteral("kapcsolt_telephely")).setValue(0);
    };
    h.calcFields = [&dm](Dataset& ds) {
        ds.fieldByName(QStringLiteral("tipus_nev")).setValue(PenzeszkozTipusNev(rowInt(ds, "tipus")));
        QString telephely;
        // Code 0 means no linked site: the lookup is skipped and the computed name stays empty,
        // which also blanks a name left from an earlier value.
        if (const int kod = rowInt(ds, "kapcsolt_telephely"); kod != 0) {
            TRaktarInfo info;
            lookupsOf(dm).GetRaktarInfo(kod, info);
            telephely = info.nev;
        }
        ds.fieldByName(QStringLiteral("kapcsolt_telephely_str")).setValue(telephely);
    };
    h.checks = [](MasterEditor& ed) {
        // A stored cash means keeps its currency: its movements are in it.
        if (!ed.isInserting()) {
            // A changed currency is put back silently, without refusing the save: a row stored as
            // HUF and set to EUR is written as HUF again, while its other changes are kept.
            platform::db::Field& deviza = ed.query().fieldByName(QStringLiteral("deviza_nev"));
            if (deviza.value() != deviza.oldValue()) deviza.setValue(deviza.oldValue());
        }
    };
    // Runs on the connection it is handed, before the row itself is written, and only for a row
    // marked as default; saving a row with the mark off leaves the other rows alone.
    h.beforeWrite = [](MasterEditor& ed, platform::db::Connection& conn) {
        const int tipus = ed.rowValue(QStringLiteral("tipus")).toInt();
        const QString deviza = ed.rowValue(QStringLiteral("deviza_nev")).toString();
        // The last argument is the row's own code, or 0 for a new row. Kind and currency are
        // passed as well, since a HUF default and a EUR default of the same kind may stand side by
        // side.
        if (ed.rowValue(QStringLiteral("alapertelmezett")).toInt() == 1)
            ClearOtherDefaults(conn, tipus, deviza, ed.isInserting() ? 0 : ed.rowValue(QStringLiteral("kod")).toInt());
    };
    h.afterPostCommitted = [](MasterEditor& ed) {
        // Saving a default may have changed other rows too, so the editor is refreshed; other
        // saves touch just their own row and skip this.
        if (ed.query().fieldByName(QStringLiteral("alapertelmezett")).asInteger() == 1) ed.Frissit();
    };
    return h;
}

// The base window gets the profile and hooks first, because editor() is needed for everything that
// follows. The handlers set here call updateEnabled, which uses boxes that exist only after
// buildEditPanel, so nothing may scroll or start editing before the constructor ends.
Tpenzeszkoz_nevekForm::Tpenzeszkoz_nevekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(dm), parent, conn)
{
    auto& q = editor().query();
    q.events().afterScroll = [this](Dataset&) { updateEnabled(); };
    connect(&editor(), &MasterEditor::editingChanged, this, [this](bool editing) {
        // Editing covers both new and existing rows, but only a new one may unlock the currency.
        // When editing ends the flag drops to false, whatever isInserting says.
        m_inserting = editing && editor().isInserting();
        updateEnabled();
    });
    buildEditPanel();
}

// Each row is first added to the common edit layout by the base window's helpers, and the loop at
// the end moves it to its tab. The order of creation is therefore also the order within a tab.
void Tpenzeszkoz_nevekForm::buildEditPanel()
{
    auto& q = editor().query();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto page = [this](const QString& title, const char* name) {
        auto* w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        new QFormLayout(w);
        PageControl1->addTab(w, title);
        return w;
    };
    QWidget* adatok = page(QStringLiteral("Pézeszköz adatok"), "TabSheet1");
    QWidget* beallitasok = page(QStringLiteral("Beállítások"), "TabSheet2");
    editLayout()->addRow(PageControl1);

    FirstField = addNameRow(QStringLiteral("Pénzeszköz név:"), NyelvButton);

    TipusCombo = new QComboBox(this);
    TipusCombo->setObjectName(QStringLiteral("TipusCombo"));
    TipusCombo->setEditable(false);
    // Labels and values pair up by position, so index 0 stores 1 and index 1 stores 2.
    // updateEnabled tests the index, so reordering this list would break it.
    platform::ui::bindValueCombo(TipusCombo, &q, QStringLiteral("tipus"),
                                 {PenzeszkozTipusNev(1), PenzeszkozTipusNev(2)}, {1, 2});
    // Connected only after the binding, so index changes made while the box is set up don't reach
    // updateEnabled, which would use the bank boxes while they are still null.
    connect(TipusCombo, &QComboBox::currentIndexChanged, this, [this](int) { updateEnabled(); });
    addEditRow(QStringLiteral("Típus:"), TipusCombo, QStringLiteral("tipus"));

    BankNeveCombo = new QComboBox(this);
    BankNeveCombo->setObjectName(QStringLiteral("BankNeveCombo"));
    BankNeveCombo->setEditable(true);
    for (const auto& [name, swift] : BankLista()) BankNeveCombo->addItem(name);
    // Qt selects the first item when items are added to an empty combo box; clearing that keeps
    // the first bank's name out of the text before it is bound to the field.
    BankNeveCombo->setCurrentIndex(-1);
    if (QLineEdit* e = BankNeveCombo->lineEdit()) platform::ui::bindLineEdit(e, &q, QStringLiteral("bank_neve"));
    // textActivated comes only from the user's own choice, not from text set by code, so moving
    // between records doesn't fill in SWIFT codes.
    connect(BankNeveCombo, &QComboBox::textActivated, this, guarded([this](const QString& t) { BankNeveChange(t); }));
    addEditRow(QStringLiteral("Bank neve:"), BankNeveCombo, QStringLiteral("bank_neve"));

    BankszamlaEdit = new QLineEdit(this);
    BankszamlaEdit->setObjectName(QStringLiteral("BankszamlaEdit"));
    // In a Qt mask 0 is an optional digit, so an account number of two groups (16 digits) is
    // accepted as well as one of three (24 digits).
    BankszamlaEdit->setInputMask(QStringLiteral("00000000-00000000-00000000;_"));
    platform::ui::bindLineEdit(BankszamlaEdit, &q, QStringLiteral("bank_szamlaszam"));
    addEditRow(QStringLiteral("Bankszámla:"), BankszamlaEdit, QStringLiteral("bank_szamlaszam"));

    IbanEdit = new QLineEdit(this);
    IbanEdit->setObjectName(QStringLiteral("IbanEdit"));
    // The > turns letters into capitals and n allows a letter or digit without requiring it, so up
    // to 32 characters fit in eight groups and shorter numbers are accepted.
    IbanEdit->setInputMask(QStringLiteral(">nnnn nnnn nnnn nnnn nnnn nnnn nnnn nnnn;_"));
    platform::ui::bindLineEdit(IbanEdit, &q, QStringLiteral("bank_szamlaszam_iban"));
    addEditRow(QStringLiteral("IBAN szám:"), IbanEdit, QStringLiteral("bank_szamlaszam_iban"));

    addLineRow(QStringLiteral("SWIFT kód:"), SwiftEdit, "SwiftEdit", "bank_swift");

    // The call also hands back the list's query in DevizaZQuery, which FormShow reopens.
    DevizaCombo = master::lookupBox(
        this, editor(),
        {.queryName = QStringLiteral("DevizaZQuery"), .sql = DevizaListaSql(), .boxName = QStringLiteral("DevizaCombo"),
         .field = QStringLiteral("deviza_nev"), .keyField = QStringLiteral("nev"), .displayField = QStringLiteral("nev")},
        DevizaZQuery);
    addEditRow(QStringLiteral("Deviza:"), DevizaCombo, QStringLiteral("deviza_nev"));

    addLineRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, "MegjegyzesEdit", "megjegyzes");

    addLineRow(QStringLiteral("Azonosító:"), AzonositoEdit, "AzonositoEdit", "azonosito");

    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"),
                                       QStringLiteral("AlapertelmezettCheck"));

    auto* telephelyRow = new QWidget(this);
    auto* tl = new QHBoxLayout(telephelyRow);
    tl->setContentsMargins(0, 0, 0, 0);
    TelephelyEdit = new QLineEdit(telephelyRow);
    TelephelyEdit->setObjectName(QStringLiteral("TelephelyEdit"));
    TelephelyEdit->setReadOnly(true);
    // The box shows the computed site name, while the stored field is the code in
    // kapcsolt_telephely. That is why it is read-only and changes only through the picker or the
    // Delete key.
    bindComputed(TelephelyEdit, QStringLiteral("kapcsolt_telephely_str"));
    TelephelyEdit->installEventFilter(this);
    TelephelyButton = new QToolButton(telephelyRow);
    TelephelyButton->setObjectName(QStringLiteral("TelephelyButton"));
    TelephelyButton->setText(QStringLiteral("Raktár törzs"));
    connect(TelephelyButton, &QToolButton::clicked, this, guarded([this] { TelephelyValasztas(); }));
    // Focus given to the row as a whole goes to the box, where the F2 and Delete keys are watched
    // for.
    telephelyRow->setFocusProxy(TelephelyEdit);
    tl->addWidget(TelephelyEdit, 1);
    tl->addWidget(TelephelyButton);
    addEditRow(QStringLiteral("Kapcsolt telephely:"), telephelyRow, QStringLiteral("kapcsolt_telephely"));

    AzonnaliCombo = new QComboBox(this);
    AzonnaliCombo->setObjectName(QStringLiteral("AzonnaliCombo"));
    AzonnaliCombo->setEditable(false);
    platform::ui::bindValueCombo(AzonnaliCombo, &q, QStringLiteral("penztarbiz_kezeles_azonnaliszamla_eseten"),
                                 AzonnaliFizetesKezelesLabels(), {1, 2, 3, 4, 5});
    addEditRow(QStringLiteral("Azonnali fizetésű bizonylat készítésekor:"), AzonnaliCombo,
               QStringLiteral("penztarbiz_kezeles_azonnaliszamla_eseten"));

    // The widgets named here must be the ones the rows were added with; for the name row that is
    // the parent of FirstField, not the box itself. A new row has to be listed here or below to
    // land on a tab.
    for (QWidget* w : std::initializer_list<QWidget*>{FirstField->parentWidget(), TipusCombo, BankNeveCombo, BankszamlaEdit,
                                                      IbanEdit, SwiftEdit, DevizaCombo, MegjegyzesEdit, AzonositoEdit,
                                                      AlapertelmezettCheck})
        moveEditRow(w, adatok);
    moveEditRow(telephelyRow, beallitasok);
    moveEditRow(AzonnaliCombo, beallitasok);
}

// The currency list is closed and opened again at each show, so currencies added since the last
// time appear. The flag is cleared before the base call, and updateEnabled runs last to match the
// record then shown.
void Tpenzeszkoz_nevekForm::FormShow()
{
    DevizaZQuery->close();
    DevizaZQuery->open();
    m_inserting = false;
    masters::MasterWindow::FormShow();
    updateEnabled();
}

void Tpenzeszkoz_nevekForm::updateEnabled()
{
    // Index 1 is kind 2, the bank account. With index 0, or -1 when nothing is selected, the bank
    // boxes are disabled but their contents are not cleared.
    const bool bank = TipusCombo->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{BankNeveCombo, BankszamlaEdit, IbanEdit, SwiftEdit})
        w->setEnabled(bank);
    DevizaCombo->setEnabled(m_inserting);
}

// Does nothing for a name that isn't in the bank list or when a SWIFT code is already there, so a
// code typed by hand is never overwritten. A code of spaces only counts as empty.
void Tpenzeszkoz_nevekForm::BankNeveChange(const QString& text)
{
    const QString swift = SwiftOfBank(text);
    if (swift.isEmpty()) return;
    auto& q = editor().query();
    if (!q.fieldByName(QStringLiteral("bank_swift")).asString().trimmed().isEmpty()) return;
    if (!editor().isEditing()) editor().Modositas();
    // Modositas may leave the editor out of edit mode, so the state is tested again before any
    // field is written.
    if (!editor().isEditing()) return;
    q.fieldByName(QStringLiteral("bank_neve")).setValue(text);
    q.fieldByName(QStringLiteral("bank_swift")).setValue(swift);
}

// The picker opens with the current code, or 0 if there is none. Edit mode is entered only after a
// real choice, so cancelling leaves the record untouched.
void Tpenzeszkoz_nevekForm::TelephelyValasztas()
{
    auto& q = editor().query();
    pick::PickRequest r;
    r.KeresettKod = rowInt(q, "kapcsolt_telephely");
    const pick::PickResult res = pick::RaktarPicker::pick(r);
    if (!res.picked()) return;
    if (!editor().isEditing()) editor().Modositas();
    if (!editor().isEditing()) return;
    q.fieldByName(QStringLiteral("kapcsolt_telephely")).setValue(res.KivalasztottKod.toInt());
}

void Tpenzeszkoz_nevekForm::TelephelyTorles()
{
    if (!editor().isEditing()) editor().Modositas();
    if (!editor().isEditing()) return;
    // Stores 0 rather than NULL, as newRecord does; calcFields then gives an empty site name.
    editor().query().fieldByName(QStringLiteral("kapcsolt_telephely")).setValue(0);
}

// Only key presses in the site box are handled here. F2 and Delete return true, so the box never
// sees them; everything else must go on to the base window, which has its own filtering.
bool Tpenzeszkoz_nevekForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TelephelyEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            platform::ui::runAction([this] { TelephelyValasztas(); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            platform::ui::runAction([this] { TelephelyTorles(); });
            return true;
        }
    }
    return masters::MasterWindow::eventFilter(watched, event);
}

} // namespace cash

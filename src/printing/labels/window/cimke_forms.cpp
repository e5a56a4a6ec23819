/*
 * Implements three windows around the label staging table: one adds an item with a copy count and
 * three free texts, one previews the staged items as a label sheet, and one lists and edits the
 * table itself. Each constructor builds the widgets, ties actions and buttons to their handlers
 * and ends with FormCreate. The windows share the table reached through labelsOf; in the list
 * window its state (Browse, Edit or Insert) decides which actions are enabled and whether Escape
 * or closing has to cancel a row. The print window first rebuilds the print table from the staging
 * data, then gives the chosen layout to TQuickRepHot.
 */
#include "printing/labels/window/cimke_forms.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/label_staging.h"
#include "data/lang_service.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "printing/labels/cimke_adatok.h"
#include "printing/labels/cimke_picker.h"
#include "printing/labels/quick_rep_hot.h"

namespace printing::labels {

using platform::db::MemTable;
using platform::ui::runAction;

// Halves go to the even neighbour: 2.5 gives 2 copies, 3.5 gives 4 and 0.5 gives 0. The result is
// narrowed to int, so the quantity has to fit that range.
int peldanySzam(const platform::Decimal& mennyiseg)
{
    return int(mennyiseg.rounded(0, platform::RoundingMode::HalfEven).toInt64());
}

namespace {

// Finds the item by its code alone; the three text arguments of the lookup stay empty.
QString tetelNev(TDM& dm, int kod)
{
    TTetelInfo info;
    lookupsOf(dm).GetTetelInfo(kod, QString(), QString(), QString(), info);
    return info.bizonylat_nev;
}

// Makes a button that stands in for an action. Only later changes of the enabled state are passed
// on, so an action disabled before this call would get an enabled button; the text is likewise
// copied just once.
QPushButton* actionButton(QWidget* parent, QAction* a)
{
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(a->objectName() + QStringLiteral("Button"));
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
    return b;
}

// A row with the read-only field `name` across it; its button goes after it.
QHBoxLayout* readOnlyRow(QWidget* parent, QLineEdit*& edit, const char* name)
{
    // The row is created without a parent, so the caller must add it to a layout, which then owns
    // it. The line edit is returned through the reference, straight into the form's member.
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    row->addWidget(edit, 1);
    return row;
}

// A push button named `name` that an action of the form's code answers.
QPushButton* namedButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The three free data texts of a label, "Adat1:" to "Adat3:".
void addAdatEdits(QWidget* parent, QFormLayout* f, QLineEdit*& a1, QLineEdit*& a2, QLineEdit*& a3)
{
    // The array holds the addresses of the caller's pointers, so the loop sets the form's own
    // members. Index 0 becomes EditAdat1, index 2 EditAdat3.
    QLineEdit** adat[] = {&a1, &a2, &a3};
    for (int i = 0; i < 3; ++i) {
        *adat[i] = new QLineEdit(parent);
        (*adat[i])->setObjectName(QStringLiteral("EditAdat%1").arg(i + 1));
        (*adat[i])->setMaxLength(100);
        f->addRow(QStringLiteral("Adat%1:").arg(i + 1), *adat[i]);
    }
}

// The staging grid's columns; the three name lines carry the settings' captions.
std::vector<platform::ui::GridColumn> stagingColumns(const QString& sor2, const QString& sor3, const QString& sor4)
{
    // The order of this list is the order of the grid's columns. Each first entry has to be a
    // field name of the staging table.
    const std::pair<const char*, QString> cols[] = {
        {"tetel_info", QStringLiteral("Tétel")}, {"peldany", QStringLiteral("Példány")},
        {"fajta1", QStringLiteral("Fajta 1")},   {"fajta2", QStringLiteral("Fajta 2")},
        {"fajta3", QStringLiteral("Fajta 3")},   {"tetel_nev", QStringLiteral("Név")},
        {"tetel_sor2", sor2},                    {"tetel_sor3", sor3},
        {"tetel_sor4", sor4}};
    std::vector<platform::ui::GridColumn> out;
    for (const auto& [field, title] : cols) {
        platform::ui::GridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = title;
        out.push_back(c);
    }
    return out;
}

// Wraps the out-parameter of GetLangText so that a text can be used inside an expression, as the
// delete confirmations do.
QString langText(TDM& dm, const QString& key, const QString& fallback)
{
    QString t;
    langOf(dm).GetLangText(QStringLiteral("All"), key, t, fallback);
    return t;
}

} // namespace

// -- "Címke tétel rögzítés" ----------------------------------------------------

TReport_cimke_ujtetelForm::TReport_cimke_ujtetelForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Report_cimke_ujtetelForm"));
    setWindowTitle(QStringLiteral("Címke tétel rögzítés"));
    SetEnterMovesFocus(true);
    auto* f = new QFormLayout(this);
    QHBoxLayout* tetelSor = readOnlyRow(this, EditTetel, "EditTetel");
    addWindowAction(TetelTorzs, "TetelTorzs", QStringLiteral("Tétel törzs"));
    TetelTorzs->setShortcut(QKeySequence(Qt::Key_F2));
    tetelSor->addWidget(actionButton(this, TetelTorzs));
    f->addRow(QStringLiteral("Tétel:"), tetelSor);
    EditPeldany = new QSpinBox(this);
    EditPeldany->setObjectName(QStringLiteral("EditPeldany"));
    // Zero copies is a permitted entry; the spin box clamps anything outside the range, also when
    // the value is set from code.
    EditPeldany->setRange(0, 1000000);
    EditPeldany->setValue(1);
    f->addRow(QStringLiteral("Címke példány:"), EditPeldany);
    addAdatEdits(this, f, EditAdat1, EditAdat2, EditAdat3);
    addWindowAction(RogzitesAction, "Rogzites", QStringLiteral("Rögzítés <F10>"));
    RogzitesAction->setShortcut(QKeySequence(Qt::Key_F10));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(actionButton(this, RogzitesAction));
    buttons->addWidget(actionButton(this, Kilepes));
    f->addRow(buttons);
    connect(RogzitesAction, &QAction::triggered, this, [this] { runAction([this] { Rogzites(); }); });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(TetelTorzs, &QAction::triggered, this, [this] {
        runAction([this] {
            // The picker starts from the current code. A cancelled pick returns early, leaving
            // both the code and the shown name as they were.
            const pick::PickResult r = pick::TetelPicker::pick({TetelKod, {}});
            if (!r.picked()) return;
            TetelKod = r.KivalasztottKod.toInt();
            EditTetel->setText(tetelNev(m_dm, TetelKod));
        });
    });
    FormCreate();
}

// Prepares the window for one item. Code and shown name are set together because only TetelKod is
// stored later, and the free texts are emptied so that those of an earlier item are not staged
// with this one. A count of -3 would show as 0, since the spin box clamps it.
void TReport_cimke_ujtetelForm::SetTetel(int tetelKod, int peldany)
{
    TetelKod = tetelKod;
    EditTetel->setText(tetelNev(m_dm, tetelKod));
    EditPeldany->setValue(peldany);
    EditAdat1->clear();
    EditAdat2->clear();
    EditAdat3->clear();
}

// Stores the code in TetelKod, not the text of EditTetel, which is for display only. The window
// then closes with the accepted result.
void TReport_cimke_ujtetelForm::Rogzites()
{
    // A failed staging is not reported: the list simply lacks the row.
    labelsOf(m_dm).AddCimkeTetel(TetelKod, EditPeldany->value(), EditAdat1->text(), EditAdat2->text(), EditAdat3->text());
    IniFunct::BeepSound(500, 100);
    accept();
}

// -- "Címke nyomtatása az előkészítéstárból" -------------------------------------

TReport_cimke_nyomtatasForm::TReport_cimke_nyomtatasForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Report_cimke_nyomtatasForm"));
    setWindowTitle(QStringLiteral("Címke nyomtatása az előkészítéstárból"));
    resize(642, 202);
    SetEnterMovesFocus(true);
    auto* f = new QFormLayout(this);
    QHBoxLayout* cimkeSor = readOnlyRow(this, EditCimke, "EditCimke");
    QPushButton* cimkeGomb = namedButton(this, QStringLiteral("..."), "CimkeButton");
    cimkeSor->addWidget(cimkeGomb);
    f->addRow(QStringLiteral("Címke fajta:"), cimkeSor);
    EditKihagy = new QSpinBox(this);
    EditKihagy->setObjectName(QStringLiteral("EditKihagy"));
    EditKihagy->setRange(0, 100000);
    auto* kihagySor = new QHBoxLayout;
    kihagySor->addWidget(EditKihagy);
    kihagySor->addWidget(new QLabel(
        QStringLiteral("(A4 méretű ív alaklmazása esetén a már elhasznált címkék száma kerül ide)"), this));
    f->addRow(QStringLiteral("Kihagyandó címkék:"), kihagySor);
    CheckFajtaSzuro = new QCheckBox(QStringLiteral("fajta szűrő:"), this);
    CheckFajtaSzuro->setObjectName(QStringLiteral("CheckFajtaSzuro"));
    auto* fajtaSor = new QHBoxLayout;
    // The array counts from 0 and the object names from 1, so index 0 is EditFajta1. The fields
    // are read-only because each shows the name of a code in FajtaKod; typing would part the two.
    for (int i = 0; i < 6; ++i) {
        EditFajta[size_t(i)] = new QLineEdit(this);
        EditFajta[size_t(i)]->setObjectName(QStringLiteral("EditFajta%1").arg(i + 1));
        EditFajta[size_t(i)]->setReadOnly(true);
        fajtaSor->addWidget(EditFajta[size_t(i)]);
    }
    QPushButton* fajtaGomb = namedButton(this, QStringLiteral("Fajta törzs"), "FajtaButton");
    fajtaSor->addWidget(fajtaGomb);
    f->addRow(CheckFajtaSzuro, fajtaSor);
    addWindowAction(Elonezet, "Elonezet", QStringLiteral("Nyomtatás előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* buttons = new QHBoxLayout;
    for (QAction* a : {Elonezet, Segitseg, Kilepes}) buttons->addWidget(actionButton(this, a));
    f->addRow(buttons);
    connect(Elonezet, &QAction::triggered, this, [this] { runAction([this] { NyomtatasElonezet(); }); });
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(440); });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(cimkeGomb, &QPushButton::clicked, this, [this] { runAction([this] { CimkeValasztas(); }); });
    connect(fajtaGomb, &QPushButton::clicked, this, [this] { runAction([this] { FajtaValasztas(); }); });
    FormCreate();
}

void TReport_cimke_nyomtatasForm::FormShow()
{
    // Each showing starts afresh: the first layout, no skipped labels, the empty category codes
    // and the filter off. A code of 0 or less stands for no layout and leaves the name blank.
    CimkeKod = ElsoCimkeKod(m_dm);
    EditCimke->setText(CimkeKod > 0 ? CimkeNev(m_dm, CimkeKod) : QString());
    EditKihagy->setValue(0);
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    for (int i = 0; i < 6; ++i) EditFajta[size_t(i)]->setText(lookupsOf(m_dm).GetFajtaNev(FajtaKod[size_t(i)]));
    CheckFajtaSzuro->setChecked(false);
}

void TReport_cimke_nyomtatasForm::CimkeValasztas()
{
    // The current layout is handed over as the starting point, and a cancelled pick changes
    // nothing.
    const pick::PickResult r = CimkePicker::pick({CimkeKod, {}});
    if (!r.picked()) return;
    CimkeKod = r.KivalasztottKod.toInt();
    EditCimke->setText(CimkeNev(m_dm, CimkeKod));
}

void TReport_cimke_nyomtatasForm::FajtaValasztas()
{
    // The picker takes the present codes under the keys fajta1 to fajta6 and answers under the
    // same keys in extras.
    QVariantMap presets;
    for (int i = 0; i < 6; ++i) presets.insert(QStringLiteral("fajta%1").arg(i + 1), FajtaKod[size_t(i)]);
    const pick::PickResult r = pick::FajtaPicker::pick({0, presets});
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        const QString key = QStringLiteral("fajta%1").arg(i + 1);
        // A key that is missing or empty keeps its old code. If extras hold fajta2 = "15" and an
        // empty fajta3, only index 1 changes. The text "0" is not empty, so it would be taken as
        // code 0.
        if (!r.extras.contains(key) || r.extras.value(key).toString().isEmpty()) continue;
        FajtaKod[size_t(i)] = r.extras.value(key).toInt();
        EditFajta[size_t(i)]->setText(lookupsOf(m_dm).GetFajtaNev(FajtaKod[size_t(i)]));
        any = true;
    }
    // One changed category is enough to tick the filter. Nothing here clears the tick, so a pick
    // without categories leaves it as the user set it.
    if (any) CheckFajtaSzuro->setChecked(true);
}

void TReport_cimke_nyomtatasForm::NyomtatasElonezet()
{
    // The category filter is offered but the sheet holds every staged item.
    const int n = EditKihagy->value();
    // The same n goes to the table and to rep.Kihagy. beforeLabel counts lines against Kihagy, so
    // with different numbers it would either hide staged items or treat blank records as labels.
    labelsOf(m_dm).BuildCimkeTable(n);
    TQuickRepHot rep(m_dm);
    rep.Kihagy = n;
    // Without a stored layout for the code the preview does not open, though the print table has
    // already been rebuilt.
    if (!rep.InitReport(CimkeKod)) return;
    // Returns once the preview has closed: the sheet outlives it.
    rep.report().PreviewModal();
}

// -- "Nyomtatásra előkészített címkék tára" --------------------------------------

TReport_cimke_elokeszitestarForm::TReport_cimke_elokeszitestarForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Report_cimke_elokeszitestarForm"));
    setWindowTitle(QStringLiteral("Nyomtatásra előkészített címkék tára"));
    resize(800, 500);
    auto* v = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Nyomtatásra előkészített címkék tára (előkészítéstár)"), this);
    heading->setObjectName(QStringLiteral("LabelFejlec"));
    v->addWidget(heading);
    auto* tb = new QToolBar(this);
    v->addWidget(tb);
    addWindowAction(Ujtetel, "Ujtetel", QStringLiteral("Újtétel felvitele"));
    addWindowAction(Torles, "Torles", QStringLiteral("Tétel törlés"));
    addWindowAction(TeljesTorles, "TeljesTorles", QStringLiteral("Teljes tábla törlés"));
    addWindowAction(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Címkék nyomtatása"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    for (QAction* a : {Ujtetel, Torles, TeljesTorles, Visszavonas, Nyomtatas, Segitseg, Kilepes}) tb->addAction(a);

    MemTable& t = labelsOf(m_dm).TableTemp_alap();
    // The table may have been opened by another user of the same data module, so it is opened only
    // when it is not active.
    if (!t.isActive()) t.open();
    m_model = new platform::ui::DatasetModel(&t, this);
    // The three name columns have blank titles for now; FormShow sets the columns again with the
    // captions from the settings.
    m_model->setColumns(stagingColumns({}, {}, {}));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(DBGrid1, 1);
    AddLayoutGrid(DBGrid1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelEdit"));
    auto* f = new QFormLayout(panel);
    EditPeldany = new QSpinBox(panel);
    EditPeldany->setObjectName(QStringLiteral("EditPeldany"));
    EditPeldany->setRange(0, 1000000);
    f->addRow(QStringLiteral("Példány:"), EditPeldany);
    QHBoxLayout* tetelSor = readOnlyRow(panel, EditTetel, "EditTetel");
    QPushButton* tetelGomb = namedButton(panel, QStringLiteral("Tétel törzs"), "TetelTorzsButton");
    tetelSor->addWidget(tetelGomb);
    f->addRow(QStringLiteral("Tétel:"), tetelSor);
    addAdatEdits(panel, f, EditAdat1, EditAdat2, EditAdat3);
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    f->addRow(actionButton(panel, Rogzites));
    v->addWidget(panel);

    // A new row that is not yet posted counts as editing too. The state is read from the table at
    // each call, so the handlers can hold copies of this lambda and still see the current state.
    const auto editing = [this] {
        MemTable& t = labelsOf(m_dm).TableTemp_alap();
        return t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert;
    };
    connect(Ujtetel, &QAction::triggered, this, [this] {
        runAction([this] {
            MemTable& t = labelsOf(m_dm).TableTemp_alap();
            // The insert comes first: loadEdits then shows the fields of the new record, and
            // refreshButtons sees the Insert state and locks adding, deleting and leaving.
            t.insert();
            loadEdits();
            refreshButtons();
            EditPeldany->setFocus();
        });
    });
    connect(Rogzites, &QAction::triggered, this, [this, editing] {
        runAction([this, editing] {
            MemTable& t = labelsOf(m_dm).TableTemp_alap();
            // An empty table has no row to change unless an insert is under way, so there is
            // nothing to store.
            if (t.isEmpty() && !editing()) return;
            // Text typed over a row in Browse state can be saved directly: the row is put into
            // Edit here, because storeEdits writes fields and post needs an open edit or insert.
            if (!editing()) t.edit();
            storeEdits();
            t.post();
            refreshButtons();
            DBGrid1->setFocus();
        });
    });
    connect(Visszavonas, &QAction::triggered, this, [this, editing] {
        runAction([this, editing] {
            // Cancelling drops a new row or restores a changed one. The edits are loaded
            // afterwards, so typed text gives way to the values of the row that is then current.
            if (editing()) labelsOf(m_dm).TableTemp_alap().cancel();
            loadEdits();
            refreshButtons();
        });
    });
    connect(Torles, &QAction::triggered, this, [this] {
        runAction([this] {
            if (!platform::ui::confirm(langText(m_dm, QStringLiteral("torolheto?"),
                                                QStringLiteral("Törölhető a kijelölt tétel?"))))
                return;
            MemTable& t = labelsOf(m_dm).TableTemp_alap();
            if (t.isEmpty()) return;
            t.deleteRecord();
            // Another row, or none, is current after the delete, so the edits have to be filled
            // again.
            loadEdits();
        });
    });
    connect(TeljesTorles, &QAction::triggered, this, [this] {
        runAction([this] {
            if (!platform::ui::confirm(langText(m_dm, QStringLiteral("torolheto?"),
                                                QStringLiteral("Törölhető minden tétel a táblából?"))))
                return;
            if (labelsOf(m_dm).TableTemp_alap().isEmpty()) return;
            labelsOf(m_dm).Reset_TableTemp_alap();
            loadEdits();
        });
    });
    connect(Nyomtatas, &QAction::triggered, this, [this] {
        // The window is opened by a callback supplied from outside; while it is unset the action
        // does nothing.
        if (openPrintWindow) runAction([this] { openPrintWindow(); });
    });
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(438); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);

    // The pop-up menu of the list: the spreadsheet import into the staging table.
    addWindowAction(Import, "Import", QStringLiteral("Adatok importálása fájból"));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu->addAction(Import);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(Import, &QAction::triggered, this, [this] {
        runAction([this] {
            // The import is a callback as well, but when it is unset the user gets a notice
            // instead of silence.
            if (!openImport) return master::showNotYetAvailable();
            MemTable& t = labelsOf(m_dm).TableTemp_alap();
            // A row being typed in is not the import's to finish.
            if (t.state() != platform::db::DatasetState::Browse) t.cancel();
            openImport(t);
            // The import may have changed rows and the current record, so the edits and the
            // buttons are brought back in line with the table.
            loadEdits();
            refreshButtons();
        });
    });
    connect(tetelGomb, &QPushButton::clicked, this, [this, editing] {
        runAction([this, editing] {
            MemTable& t = labelsOf(m_dm).TableTemp_alap();
            // An empty table has no current item, so the picker is started with code 0.
            const int current = t.isEmpty() ? 0 : int(t.fieldByName(QStringLiteral("tetel_kod")).asInteger());
            const pick::PickResult r = pick::TetelPicker::pick({current, {}});
            if (!r.picked()) return;
            // Picking an item is itself a change: in Browse state it opens the current row for
            // editing. With an empty table and no insert under way the pick is dropped.
            if (!editing()) {
                if (t.isEmpty()) return;
                t.edit();
            }
            t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(r.KivalasztottKod.toInt());
            // The name is read back after tetel_kod has been written, which relies on the table
            // filling tetel_info from the code. loadEdits is not used here, as it would overwrite
            // a count or texts typed but not yet stored.
            EditTetel->setText(t.fieldByName(QStringLiteral("tetel_info")).asString());
            refreshButtons();
        });
    });
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                MemTable& t = labelsOf(m_dm).TableTemp_alap();
                // Model rows count from 0 and records from 1, so row 0 is record 1. The table is
                // moved only in Browse state, so that a click in the grid does not take it away
                // from the row being edited.
                if (cur.isValid() && t.state() == platform::db::DatasetState::Browse) t.setRecNo(cur.row() + 1);
                loadEdits();
            });
    FormCreate();
}

TReport_cimke_elokeszitestarForm::~TReport_cimke_elokeszitestarForm() = default;

// Copies the current record into the edits; it is called after each step that can change which
// record is current.
void TReport_cimke_elokeszitestarForm::loadEdits()
{
    MemTable& t = labelsOf(m_dm).TableTemp_alap();
    // An insert under way counts as a record even if the table is otherwise empty. With a closed
    // table, or an empty one in Browse, the count shows 0 and the texts are blank.
    const bool has = t.isActive() && (!t.isEmpty() || t.state() == platform::db::DatasetState::Insert);
    EditPeldany->setValue(has ? int(t.fieldByName(QStringLiteral("peldany")).asInteger()) : 0);
    EditTetel->setText(has ? t.fieldByName(QStringLiteral("tetel_info")).asString() : QString());
    EditAdat1->setText(has ? t.fieldByName(QStringLiteral("adat1")).asString() : QString());
    EditAdat2->setText(has ? t.fieldByName(QStringLiteral("adat2")).asString() : QString());
    EditAdat3->setText(has ? t.fieldByName(QStringLiteral("adat3")).asString() : QString());
}

// Writes the edits to the current record, which must already be in Edit or Insert state. The item
// code is left out because the item picker writes it to the record itself.
void TReport_cimke_elokeszitestarForm::storeEdits()
{
    MemTable& t = labelsOf(m_dm).TableTemp_alap();
    t.fieldByName(QStringLiteral("peldany")).setAsInteger(EditPeldany->value());
    t.fieldByName(QStringLiteral("adat1")).setAsString(EditAdat1->text());
    t.fieldByName(QStringLiteral("adat2")).setAsString(EditAdat2->text());
    t.fieldByName(QStringLiteral("adat3")).setAsString(EditAdat3->text());
}

// Nothing calls this by itself when the table's state changes, so code that begins or ends an edit
// must call it. During an edit only undo is switched on, while leaving, adding and deleting are
// off.
void TReport_cimke_elokeszitestarForm::refreshButtons()
{
    const auto s = labelsOf(m_dm).TableTemp_alap().state();
    const bool editing = s == platform::db::DatasetState::Edit || s == platform::db::DatasetState::Insert;
    Visszavonas->setEnabled(editing);
    Kilepes->setEnabled(!editing);
    Ujtetel->setEnabled(!editing);
    Torles->setEnabled(!editing);
}

void TReport_cimke_elokeszitestarForm::FormShow()
{
    MemTable& t = labelsOf(m_dm).TableTemp_alap();
    // The table may have been closed since the constructor opened it.
    if (!t.isActive()) t.open();
    QString sor[3];
    for (int i = 0; i < 3; ++i) sor[i] = TetelNevsor(m_dm, i + 2);
    m_model->setColumns(stagingColumns(sor[0], sor[1], sor[2]));
    loadEdits();
    refreshButtons();
}

// While a row is being edited Escape undoes the row and reports the key as handled; otherwise
// false leaves the key to the caller.
bool TReport_cimke_elokeszitestarForm::EscapeKey()
{
    MemTable& t = labelsOf(m_dm).TableTemp_alap();
    if (t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert) {
        // A disabled action ignores trigger, so this works only if refreshButtons has run since
        // the edit began.
        Visszavonas->trigger();
        return true;
    }
    return false;
}

// Guards the ways of closing that do not pass through the Kilepes action, which is disabled during
// an edit.
void TReport_cimke_elokeszitestarForm::closeEvent(QCloseEvent* e)
{
    MemTable& t = labelsOf(m_dm).TableTemp_alap();
    if (t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert) {
        QString cim, kerdes;
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?_cim"), cim,
                         QStringLiteral("Folyamatban lévő tranzakció"));
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?"), kerdes,
                         QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog "
                                        "járni.\rJóváhagyja a tranzakció megszakítását?"));
        // No is the default button, and any answer other than Yes keeps the window open with the
        // row still being edited.
        if (platform::ui::askQuestion(kerdes, cim, platform::ui::DialogButton::Yes | platform::ui::DialogButton::No,
                                      platform::ui::DialogButton::No)
            != platform::ui::DialogButton::Yes) {
            e->ignore();
            return;
        }
        // The table belongs to the data module and outlives this window, so an unfinished row must
        // not be left in it.
        t.cancel();
    }
    LumaroForm::closeEvent(e);
}

// Brings the buttons in line with the table, whose state changes when closeEvent cancels a row.
void TReport_cimke_elokeszitestarForm::FormClose() { refreshButtons(); }

} // namespace printing::labels

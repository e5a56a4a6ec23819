/*
 * Shows stored stock-movement documents in an upper grid and the lines of the current one in a
 * lower grid, and prints or stores labels from them. The filter fields and the code members beside
 * them hold the state; szuro() packs them into a CimkeSzuro and FrissitesExecute passes that to
 * MozgasCimke, whose two datasets the grids read directly. Editing a filter queries nothing: it
 * only puts a star on the refresh action until the next refresh. Moving the cursor in the upper
 * grid reloads the lines through the afterScroll hook. The warehouse field depends on the movement
 * type, so code that changes the type by hand or by key must also run mozgasnemBeallitas.
 */
#include "custom/window/mozgas_cimke_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/rules/master_editor.h"
#include "items/fajta_szuro_panel.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace custom {

using platform::ui::guarded;
using platform::ui::runAction;

namespace {

// Both grids are read-only with one whole row selected at a time. The splitter is passed as
// parent, and QSplitter takes in its children in the order they are created, so the first call
// makes the upper pane.
QTableView* racs(QWidget* parent, const QString& name)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

// The order of the steps matters. m_cimke exists before the models, which take the addresses of
// its datasets; the actions exist before the popup menu, the double-click and the button row that
// use them; FormCreate() comes last, when every control is in place.
TEGYEDI_60_raktarmozgas_cimke_Form::TEGYEDI_60_raktarmozgas_cimke_Form(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_cimke(std::make_unique<MozgasCimke>(dm, conn))
{
    setObjectName(QStringLiteral("EGYEDI_60_raktarmozgas_cimke_Form"));
    setWindowTitle(QStringLiteral("Raktármozgás címke nyomtatás"));
    auto* outer = new QVBoxLayout(this);
    auto* szuroSor = new QHBoxLayout;
    outer->addLayout(szuroSor);
    auto* form = new QFormLayout;
    szuroSor->addLayout(form, 1);
    auto* datumok = new QHBoxLayout;
    int n = 0;
    // The loop goes over the addresses of the two members, so each new editor lands in its own
    // field, named DateTimePicker1 and DateTimePicker2 by the counter. Both start on today, which
    // makes the first period a single day.
    for (QDateEdit** d : {&DateTimePicker1, &DateTimePicker2}) {
        *d = new QDateEdit(QDate::currentDate(), this);
        (*d)->setObjectName(QStringLiteral("DateTimePicker%1").arg(++n));
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        (*d)->installEventFilter(this);
        datumok->addWidget(*d);
        // Connected after the date has been set, so building the window does not mark the filter
        // as changed.
        connect(*d, &QDateEdit::dateChanged, this, [this] { valtozott(); });
    }
    form->addRow(QStringLiteral("Készlet könyvelés dátuma:"), datumok);
    // The helper receives the Edit_ pointer itself and sets it; eventFilter later compares the
    // watched object with these pointers to know which field a key belongs to.
    analyses::keresoSor(this, form, Edit_partner, QStringLiteral("Edit_partner"), QStringLiteral("SpeedButton_partner"),
                        QStringLiteral("Partner:"), [this] { partnerValaszt(); });
    analyses::keresoSor(this, form, Edit_mozgasnem, QStringLiteral("Edit_mozgasnem"), QStringLiteral("SpeedButton_mozgasnem"),
                        QStringLiteral("Mozgásnem:"), [this] { mozgasnemValaszt(); });
    analyses::keresoSor(this, form, Edit_forras_raktar, QStringLiteral("Edit_forras_raktar"), QStringLiteral("SpeedButton_raktar"),
                        QStringLiteral("Forrás raktár:"), [this] { raktarValaszt(); });
    auto* fajtaOszlop = new QVBoxLayout;
    szuroSor->addLayout(fajtaOszlop);
    const items::FajtaSzuroPanel panel = items::addFajtaSzuroPanel(this, fajtaOszlop, this);
    // The panel's controls are handed to m_fajtak so that its picker, FormShow and szuro() all
    // work on the same check box and edit.
    m_fajtak.CheckBox_fajta = panel.CheckBox_fajta;
    m_fajtak.Edit_Fajta = panel.Edit_Fajta;
    connect(panel.Button_fajta, &QToolButton::clicked, this, guarded([this] {
                m_fajtak.valaszt(&m_conn);
                // The result of the picker is not looked at, so the star appears after each return
                // from it, even when the choice is the same as before.
                valtozott();
            }));
    connect(panel.CheckBox_fajta, &QCheckBox::toggled, this, [this] { valtozott(); });

    analyses::ablakAkcio(this, Listazas, "Listazas", QStringLiteral("Címke nyomtatás"), [this] { ListazasExecute(); });
    analyses::ablakAkcio(this, RaktarbizonylatNezet, "RaktarbizonylatNezet", QStringLiteral("Bizonylat megjelenítés"),
                         [this] { RaktarbizonylatNezetExecute(); });
    analyses::ablakAkcio(this, mn_valtas, "mn_valtas", QStringLiteral("Mozgásnem csere a bizonylaton"), [this] { mn_valtasExecute(); });
    analyses::ablakAkcio(this, Frissites, "Frissites", QStringLiteral("Frissítés"), [this] { FrissitesExecute(); });
    analyses::ablakAkcio(this, SzuroTorles, "SzuroTorles", QStringLiteral("Szűrési feltételek törlése"), [this] { SzuroTorlesExecute(); });
    analyses::ablakAkcio(this, CimkeRogzites, "CimkeRogzites",
                         QStringLiteral("Címke rögzítése a bizonylat összes tételéről az előkészítés tárba"),
                         [this] { CimkeRogzitesExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 0);

    auto* split = new QSplitter(Qt::Vertical, this);
    DBGrid1 = racs(split, QStringLiteral("DBGrid1"));
    DBGrid2 = racs(split, QStringLiteral("DBGrid2"));
    // The model reads the dataset in place, so a new run() needs no new model; the same holds for
    // the line model below.
    m_fejModel = new platform::ui::DatasetModel(&m_cimke->raktar_mozgas_fej_ZReadOnlyQuery(), this);
    m_fejModel->setColumns(master::gridColumns({{QStringLiteral("mozgasnem"), QStringLiteral("Mozgásnem"), 110},
                                                {QStringLiteral("datum"), QStringLiteral("Dátum"), 80},
                                                {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám"), 90},
                                                {QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("Raktári mozgás bizonylat"), 110},
                                                {QStringLiteral("atlagar"), QStringLiteral("Összeg"), 80},
                                                {QStringLiteral("nev"), QStringLiteral("Név"), 140},
                                                {QStringLiteral("telepules"), QStringLiteral("Település"), 90},
                                                {QStringLiteral("cim"), QStringLiteral("Cím"), 110},
                                                {QStringLiteral("atvevo"), QStringLiteral("Munkatárs"), 90},
                                                {QStringLiteral("bizonylat_fajta_nev"), QStringLiteral("Bizonylat"), 80},
                                                {QStringLiteral("projekt"), QStringLiteral("Projekt"), 60},
                                                {QStringLiteral("netto_osszeg"), QStringLiteral("Deviza beszerzési összeg"), 90}}));
    DBGrid1->setModel(m_fejModel);
    m_fejModel->attachHeader(DBGrid1->horizontalHeader());
    // This has to follow setModel(), because the view gets the selection model for this model only
    // then. It ties the dataset's cursor to the selected row, and the actions read "kod" from that
    // cursor.
    m_fejModel->followCurrent(DBGrid1->selectionModel());
    m_sorModel = new platform::ui::DatasetModel(&m_cimke->raktar_mozgas_ZReadOnlyQuery(), this);
    m_sorModel->setColumns(master::gridColumns({{QStringLiteral("lang_0000040e"), QStringLiteral("Név"), 160},
                                                {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség"), 70},
                                                {QStringLiteral("mee"), QStringLiteral("Mee."), 40},
                                                {QStringLiteral("sor2"), QStringLiteral("Sor2"), 80},
                                                {QStringLiteral("sor3"), QStringLiteral("Sor3"), 80},
                                                {QStringLiteral("afa_kulcs_szazalek"), QStringLiteral("ÁFA"), 40},
                                                {QStringLiteral("netto_osszeg_huf"), QStringLiteral("Nettó HUF"), 80},
                                                {QStringLiteral("sor4"), QStringLiteral("Sor4"), 80},
                                                {QStringLiteral("forras_raktar"), QStringLiteral("Forrás raktár"), 90},
                                                {QStringLiteral("cel_raktar"), QStringLiteral("Cél raktár"), 90},
                                                {QStringLiteral("netto_deviza"), QStringLiteral("Deviza beszerzésiár"), 90}}));
    DBGrid2->setModel(m_sorModel);
    m_sorModel->attachHeader(DBGrid2->horizontalHeader());
    AddLayoutGrid(DBGrid1);
    AddLayoutGrid(DBGrid2);
    outer->addWidget(split, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(CimkeRogzites);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the position arrives in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid itself would shift the menu by the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Going through the action instead of calling the method keeps the double-click silent while
    // the action is disabled.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { RaktarbizonylatNezet->trigger(); });
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                // A section without a column gives null and is ignored; rendez() then decides
                // whether the field can be sorted at all.
                if (const platform::ui::GridColumn* c = m_fejModel->columnAt(section)) rendez(c->fieldName);
            }));
    // CimkeRogzites is not in this row; it is offered in the popup menu of the upper grid.
    analyses::addGombsor(this, outer, {Listazas, RaktarbizonylatNezet, mn_valtas, Frissites, SzuroTorles, Segitseg, Kilepes});
    // Runs at each move of the document cursor: the lines follow the new document, and the display
    // action is enabled or disabled for it.
    m_cimke->raktar_mozgas_fej_ZReadOnlyQuery().events().afterScroll = [this](platform::db::Dataset&) {
        m_cimke->tetelekNyit();
        RaktarbizonylatNezet->setEnabled(m_cimke->megjelenitheto());
    };
    resize(1000, 640);
    FormCreate();
}

TEGYEDI_60_raktarmozgas_cimke_Form::~TEGYEDI_60_raktarmozgas_cimke_Form() = default;

// Each showing starts with the empty item type, no type filter and the default ascending sort.
// m_sajat must be read before mozgasnemBeallitas(), which uses its kotott and kod, and everything
// must be set before the refresh, since szuro() copies it. The dates and the partner are not reset
// here.
void TEGYEDI_60_raktarmozgas_cimke_Form::FormShow()
{
    m_fajtak.kod = IniFunct::MainTable.UresFajtaKod;
    m_fajtak.CheckBox_fajta->setChecked(false);
    m_fajtak.nevek(&m_conn);
    m_sajat = analyses::sajatRaktar(m_conn);
    mozgasnemBeallitas();
    m_rendezes = QStringLiteral("raktar_mozgas_bizonylat");
    m_novekvo = true;
    runAction([this] { FrissitesExecute(); });
}

// Takes a snapshot of the fields and members without changing them, so a later edit has no effect
// on a list already loaded.
CimkeSzuro TEGYEDI_60_raktarmozgas_cimke_Form::szuro() const
{
    CimkeSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    sz.mozgasnemKod = MozgasnemKod;
    sz.forrasRaktarKod = ForrasRaktarKod;
    sz.partnerKod = PartnerKod;
    // Only the value 1 of kotott makes the warehouse exclusive, the same test that
    // mozgasnemBeallitas() uses to force the code.
    sz.kizarolagosRaktar = m_sajat.kotott == 1;
    sz.rendezes = m_rendezes;
    sz.novekvo = m_novekvo;
    // Fills fajtaSzuro and fajtaNev from the two controls; the code comes separately from
    // m_fajtak, as the controls do not hold it.
    analyses::fajtaSzuroOlvas(m_fajtak.CheckBox_fajta, m_fajtak.Edit_Fajta, sz.fajtaSzuro, sz.fajtaNev);
    sz.fajta = m_fajtak.kod;
    return sz;
}

// Reloads the list and tries to keep the user on the same document. With document 57 current, its
// code is saved, run() loads the new rows, and locate() goes back to 57 if it still matches the
// filter; if not, the cursor stays where run() left it.
void TEGYEDI_60_raktarmozgas_cimke_Form::FrissitesExecute()
{
    TZReadOnlyQuery& fej = m_cimke->raktar_mozgas_fej_ZReadOnlyQuery();
    // The field is read only from an open dataset with rows; 0 means there is no place to go back
    // to.
    const qlonglong kod = fej.isActive() && !fej.isEmpty() ? fej.fieldByName(QStringLiteral("kod")).asInteger() : 0;
    m_cimke->run(szuro());
    if (kod != 0 && fej.locate(QStringLiteral("kod"), kod)) m_cimke->tetelekNyit();
    RaktarbizonylatNezet->setEnabled(m_cimke->megjelenitheto());
    // Takes the star off. It stands last, so a run() that throws leaves the star on.
    Frissites->setText(QStringLiteral("Frissítés"));
}

void TEGYEDI_60_raktarmozgas_cimke_Form::valtozott() { Frissites->setText(QStringLiteral("Frissítés *")); }

// The labels must be prepared before the preview opens. No refresh is started here, so starred
// filter changes are not applied first by this method.
void TEGYEDI_60_raktarmozgas_cimke_Form::ListazasExecute()
{
    m_cimke->CimkeNyomtatas();
    m_cimke->report().PreviewModal();
}

// Tests the row again although the action is disabled without one, because the method is public
// and can be called directly.
void TEGYEDI_60_raktarmozgas_cimke_Form::RaktarbizonylatNezetExecute()
{
    if (!m_cimke->megjelenitheto()) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    IniFunct::PrintRequest r;
    r.kod = int(m_cimke->raktar_mozgas_fej_ZReadOnlyQuery().fieldByName(QStringLiteral("kod")).asInteger());
    r.kind = IniFunct::PrintKind::Preview;
    r.role = IniFunct::PrintRole::StockMovement;
    IniFunct::PrintBizonylat(r);
}

void TEGYEDI_60_raktarmozgas_cimke_Form::mn_valtasExecute()
{
    TZReadOnlyQuery& fej = m_cimke->raktar_mozgas_fej_ZReadOnlyQuery();
    // mozgasnemCsere is set from outside the class and may be empty; calling an empty
    // std::function would throw, so the command does nothing then. The list is reloaded only if
    // the call reports a change.
    if (!fej.isActive() || fej.isEmpty() || !mozgasnemCsere) return;
    if (mozgasnemCsere(int(fej.fieldByName(QStringLiteral("kod")).asInteger()))) FrissitesExecute();
}

void TEGYEDI_60_raktarmozgas_cimke_Form::CimkeRogzitesExecute() { m_cimke->CimkeRogzites(); }

// Clears the movement type and the partner; the dates, the item type filter and the sort stay. The
// type code must be zero before mozgasnemBeallitas(), which decides from it whether the warehouse
// field opens.
void TEGYEDI_60_raktarmozgas_cimke_Form::SzuroTorlesExecute()
{
    MozgasnemKod = 0;
    Edit_mozgasnem->clear();
    PartnerKod = 0;
    Edit_partner->clear();
    mozgasnemBeallitas();
    FrissitesExecute();
}

void TEGYEDI_60_raktarmozgas_cimke_Form::rendez(const QString& mezo)
{
    // An empty result means the field has no sort column; the click is dropped and the present
    // order stays.
    if (cimkeRendezesOszlop(mezo).isEmpty()) return;
    // Must be worked out before m_rendezes is overwritten. If the list is ascending by
    // raktar_mozgas_bizonylat, a click on that column makes it descending, while a click on
    // another sortable column starts ascending.
    m_novekvo = mezo == m_rendezes ? !m_novekvo : true;
    m_rendezes = mezo;
    FrissitesExecute();
}

// Derives the source warehouse from the movement type and the user's own warehouse. The code is
// overwritten only when a type is chosen or kotott is 1; otherwise a warehouse picked by hand
// stays, and only the enabled state is updated. Code 0 shows as an empty field.
void TEGYEDI_60_raktarmozgas_cimke_Form::mozgasnemBeallitas()
{
    const ForrasRaktarAllapot a = mozgasnemForrasa(m_conn, MozgasnemKod, m_sajat.kotott, m_sajat.kod);
    if (MozgasnemKod != 0 || m_sajat.kotott == 1) {
        ForrasRaktarKod = a.kod;
        Edit_forras_raktar->setText(a.kod ? analyses::kodNev(&m_conn, analyses::KodNev::Raktar, a.kod) : QString());
    }
    Edit_forras_raktar->setEnabled(a.valaszthato);
}

void TEGYEDI_60_raktarmozgas_cimke_Form::partnerValaszt()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = PartnerKod;
    // Opens the picker near the present partner by its first letter: with "Alfa" in the field the
    // name filter starts as "A%".
    if (PartnerKod != 0 && !Edit_partner->text().isEmpty()) req.KezdoNevSzuro = Edit_partner->text().left(1) + QLatin1Char('%');
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    // A cancelled pick leaves the code, the name and the star untouched.
    if (!r.picked()) return;
    PartnerKod = r.KivalasztottKod.toInt();
    Edit_partner->setText(analyses::kodNev(&m_conn, analyses::KodNev::Partner, PartnerKod));
    valtozott();
}

void TEGYEDI_60_raktarmozgas_cimke_Form::mozgasnemValaszt()
{
    if (analyses::kodValaszt<pick::MozgasnemPicker>(&m_conn, analyses::KodNev::Mozgasnem, MozgasnemKod, Edit_mozgasnem)) {
        // The new type may fix the source warehouse, so that is derived again before the change is
        // marked.
        mozgasnemBeallitas();
        valtozott();
    }
}

void TEGYEDI_60_raktarmozgas_cimke_Form::raktarValaszt()
{
    // The search button is a separate control, so the disabled field is checked here to keep a
    // fixed warehouse from being replaced.
    if (!Edit_forras_raktar->isEnabled()) return;
    if (analyses::kodValaszt<pick::RaktarPicker>(&m_conn, analyses::KodNev::Raktar, ForrasRaktarKod, Edit_forras_raktar)) valtozott();
}

bool TEGYEDI_60_raktarmozgas_cimke_Form::eventFilter(QObject* watched, QEvent* event)
{
    // Builds the delete handler of one field. The code is captured by reference to the form's
    // member, so the handler zeroes the member itself, and clearing the movement type derives the
    // warehouse again.
    auto torol = [this](int& kod, QLineEdit* e) {
        return [this, &kod, e] {
            kod = 0;
            e->clear();
            if (e == Edit_mozgasnem) mozgasnemBeallitas();
            valtozott();
        };
    };
    if (watched == Edit_partner && analyses::keresoBillentyu(event, [this] { partnerValaszt(); }, torol(PartnerKod, Edit_partner)))
        return true;
    if (watched == Edit_mozgasnem && analyses::keresoBillentyu(event, [this] { mozgasnemValaszt(); }, torol(MozgasnemKod, Edit_mozgasnem)))
        return true;
    if (watched == Edit_forras_raktar
        && analyses::keresoBillentyu(event, [this] { raktarValaszt(); }, torol(ForrasRaktarKod, Edit_forras_raktar)))
        return true;
    // Reached only if the search keys above did not use the event. Return and keypad Enter in a
    // filter field refresh at once, and returning true keeps the key from being handled a second
    // time.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (watched == DateTimePicker1 || watched == DateTimePicker2 || watched == Edit_partner
                      || watched == Edit_mozgasnem || watched == Edit_forras_raktar)) {
            runAction([this] { FrissitesExecute(); });
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace custom

/*
 * Builds the bookings register window and moves data between its controls and the filter and
 * datasets held by m_f. On a refresh szurokBe copies the controls into m_f->szuro, m_f reloads,
 * szurokKi writes the filter back and racsok brings the grids in line with the datasets. The
 * partner filter takes another way: picking or clearing a partner writes straight into m_f->szuro.
 * Two flags tie this together: m_frissitendo says that the list no longer matches the filters, and
 * m_betoltes keeps the program's own writes to the controls from setting it. Opening, deleting and
 * invoicing a booking end in a refresh, while preview and mail leave the list as it is.
 */
#include "hotel/booking/window/rendelesek_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtCore/QIdentityProxyModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/date_field.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "hotel/booking/foglalas_email.h"
#include "hotel/booking/window/foglalas_muveletek.h"
#include "hotel/booking/window/foglalasok_lista.h"
#include "items/rules/item_reads.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/read_only_grid.h"

namespace {

// The list's columns: field and title.
const std::vector<std::pair<QString, QString>>& listaOszlopok()
{
    // The order here is the order of the grid's columns. The field names also drive sorting:
    // RendezesOszlop takes the clicked column's name as the sort field and racsok looks the sort
    // field up again to place the mark, so a renamed field affects both.
    static const std::vector<std::pair<QString, QString>> o = {
        {QStringLiteral("partner_kod"), QStringLiteral("Partner kód")},
        {QStringLiteral("partner_szoveges_kod"), QStringLiteral("Partner kódmező")},
        {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
        {QStringLiteral("nev"), QStringLiteral("Név")},
        {QStringLiteral("erkezes_datum"), QStringLiteral("Érkezés dátuma")},
        {QStringLiteral("kelte"), QStringLiteral("Kelte")},
        {QStringLiteral("telepules"), QStringLiteral("Település")},
        {QStringLiteral("cim"), QStringLiteral("Cím")},
        {QStringLiteral("atvevo"), QStringLiteral("Munkatárs")},
        {QStringLiteral("fizetesmod_szla"), QStringLiteral("Fizetésmód")},
        {QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("Nettó")},
        {QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("Bruttó")},
        {QStringLiteral("megjegyzes_text"), QStringLiteral("Megjegyzés")},
        {QStringLiteral("statusz_szoveg"), QStringLiteral("Státusz")},
        {QStringLiteral("szamlaszam"), QStringLiteral("Számlaszám")},
    };
    return o;
}

// Deleted bookings are drawn struck out.
class TorolveProxy : public QIdentityProxyModel {
public:
    // The model is kept under its own type as well as being the source model, because data() needs
    // its dataset, which the general model interface does not offer.
    explicit TorolveProxy(platform::ui::DatasetModel* m, QObject* parent) : QIdentityProxyModel(parent), m_m(m)
    {
        setSourceModel(m);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Just the font is decided here; text, alignment and the other roles come from the source
        // model unchanged.
        if (role != Qt::FontRole) return QIdentityProxyModel::data(index, role);
        platform::db::Dataset* ds = m_m->dataset();
        // Rows count from 0 and records from 1, so row 4 needs at least 5 records. A view may
        // still ask for a row after the dataset has shrunk or gone, and then gets no font.
        if (!ds || index.row() + 1 > ds->recordCount()) return {};
        // The record of the row, read without moving the list's cursor.
        const int torolve = ds->isActive() ? torolt(ds, index.row()) : 0;
        // An empty value leaves the view's own font in place.
        if (torolve != 1) return {};
        QFont f;
        // Strike-out is the single attribute set, so the delegate takes the family and size from
        // the view's font.
        f.setStrikeOut(true);
        return f;
    }

private:
    // A list without the field, or with a null in it, counts as not deleted. The row is passed on
    // counted from 0, unlike the record numbers of recNo and setRecNo.
    static int torolt(platform::db::Dataset* ds, int row)
    {
        platform::db::Field* f = ds->findField(QStringLiteral("torolve"));
        if (!f) return 0;
        const QVariant v = ds->valueAt(row, f->index());
        return v.isNull() ? 0 : v.toInt();
    }
    // Not owned. The identity mapping keeps the proxy's row numbers equal to the model's, so an
    // index of the view can be used on the dataset directly.
    platform::ui::DatasetModel* m_m;
};


} // namespace

// Creates the controls, connects them and shows the starting filter. The grids get no models here:
// racsok attaches them the first time it runs, from FormShow or a refresh, so until then m_lista
// is null and code that uses it has to allow for that.
TEGYEDI_57_rendelesekForm::TEGYEDI_57_rendelesekForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_f(std::make_unique<hotel::Foglalasok>(dm))
{
    setObjectName(QStringLiteral("EGYEDI_57_rendelesekForm"));
    setWindowTitle(QStringLiteral("Foglalási lapok nyilvántartása"));
    auto* fo = new QVBoxLayout(this);
    IniFunct::AddPanelFej(this, fo, windowTitle());

    auto* eszkoz = new QToolBar(this);
    eszkoz->setObjectName(QStringLiteral("ToolBar1"));
    // Makes one toolbar action. The pointer is taken by reference, so the call also fills the
    // public member that the rest of the window and the tests use. An empty key sequence leaves
    // the action without a shortcut, and the handler runs inside the guarded wrapper.
    const auto akcio = [&](QAction*& a, const char* nev, const QString& szoveg, const QKeySequence& bill,
                           std::function<void()> fn) {
        addWindowAction(a, nev, szoveg);
        if (!bill.isEmpty()) a->setShortcut(bill);
        connect(a, &QAction::triggered, this, platform::ui::guarded(std::move(fn)));
        eszkoz->addAction(a);
    };
    akcio(Frissites, "Frissites", QStringLiteral("Frissítés"), QKeySequence(Qt::Key_F5), [this] { FrissitesExecute(); });
    akcio(Uj, "Uj", QStringLiteral("Új foglalási lap rögzítése"), QKeySequence(Qt::Key_Insert), [this] { UjExecute(); });
    akcio(Megnyitas, "Megnyitas", QStringLiteral("Foglalási lap megnyitás"), {}, [this] { MegnyitasExecute(); });
    akcio(Elonezet, "Elonezet", QStringLiteral("Foglalási lap előnézet"), {}, [this] { ElonezetExecute(); });
    akcio(Email, "Email", QStringLiteral("Visszaigazolás küldése emailban"), {}, [this] { EmailExecute(); });
    akcio(Torles, "Torles", QStringLiteral("Törlés"), {}, [this] { TorlesExecute(); });
    akcio(Listazas, "Listazas", QStringLiteral("Listázás"), {}, [this] { ListazasExecute(); });
    akcio(Szamlazas, "Szamlazas", QStringLiteral("Számlázás"), {}, [this] { SzamlazasExecute(); });
    akcio(Segitseg, "Segitseg", QStringLiteral("Segítség"), QKeySequence(Qt::Key_F1), [] { IniFunct::ShowHelpPage(276); });
    akcio(Kilepes, "Kilepes", QStringLiteral("Kilépés"), {}, [this] { reject(); });
    fo->addWidget(eszkoz);

    // "Szűrés"
    auto* szures = new QGroupBox(QStringLiteral("Szűrés"), this);
    szures->setObjectName(QStringLiteral("GroupBox_szures"));
    auto* sl = new QVBoxLayout(szures);
    auto* s1 = new QHBoxLayout;
    s1->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), szures));
    DateEdit1 = dmwindows::dateField(szures, "DateEdit1");
    DateEdit2 = dmwindows::dateField(szures, "DateEdit2");
    s1->addWidget(DateEdit1);
    s1->addWidget(DateEdit2);
    RadioButton_kelte = new QRadioButton(QStringLiteral("Foglalás kelte"), szures);
    RadioButton_kelte->setObjectName(QStringLiteral("RadioButton_kelte"));
    RadioButton_erintett = new QRadioButton(QStringLiteral("Érintett időszak (szobák fogl. időszaka)"), szures);
    RadioButton_erintett->setObjectName(QStringLiteral("RadioButton_erintett"));
    s1->addWidget(RadioButton_kelte);
    s1->addWidget(RadioButton_erintett);
    s1->addStretch(1);
    sl->addLayout(s1);
    auto* s2 = new QHBoxLayout;
    s2->addWidget(new QLabel(QStringLiteral("Partner:"), szures));
    Edit_partner = new QLineEdit(szures);
    Edit_partner->setObjectName(QStringLiteral("Edit_partner"));
    // The name can't be typed, since the filter works by partnerKod: free text here would show a
    // name that does not belong to the key in force.
    Edit_partner->setReadOnly(true);
    s2->addWidget(Edit_partner, 1);
    auto* partnerTorles = new QAction(Edit_partner);
    partnerTorles->setShortcut(QKeySequence(Qt::Key_Delete));
    // Delete clears the partner while this field has the focus. With the default window-wide
    // context it would also compete with deleting text in the other filter fields.
    partnerTorles->setShortcutContext(Qt::WidgetShortcut);
    Edit_partner->addAction(partnerTorles);
    connect(partnerTorles, &QAction::triggered, this, [this] { PartnerTorles(); });
    addWindowAction(PartnerTorzs, "SpeedButton_partner", QStringLiteral("Partner törzs"));
    PartnerTorzs->setShortcut(QKeySequence(Qt::Key_F2));
    connect(PartnerTorzs, &QAction::triggered, this, platform::ui::guarded([this] { PartnerValasztas(); }));
    auto* pGomb = new QToolBar(szures);
    pGomb->addAction(PartnerTorzs);
    s2->addWidget(pGomb);
    s2->addWidget(new QLabel(QStringLiteral("Azonosító szám:"), szures));
    SpinEdit_ev = new QSpinBox(szures);
    SpinEdit_ev->setObjectName(QStringLiteral("SpinEdit_ev"));
    // The spin box clamps to this range, so a year outside 2000 to 2100 put in by setValue would
    // come back changed through szurokBe.
    SpinEdit_ev->setRange(2000, 2100);
    s2->addWidget(SpinEdit_ev);
    Edit_szam = new QLineEdit(szures);
    Edit_szam->setObjectName(QStringLiteral("Edit_szam"));
    Edit_szam->setMaxLength(7);
    s2->addWidget(Edit_szam);
    CheckBox_teljesult = new QCheckBox(QStringLiteral("Csak Teljesültek"), szures);
    CheckBox_teljesult->setObjectName(QStringLiteral("CheckBox_teljesult"));
    s2->addWidget(CheckBox_teljesult);
    sl->addLayout(s2);
    auto* s3 = new QHBoxLayout;
    s3->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), szures));
    Edit_megjegyzes = new QLineEdit(szures);
    Edit_megjegyzes->setObjectName(QStringLiteral("Edit_megjegyzes"));
    s3->addWidget(Edit_megjegyzes, 1);
    s3->addWidget(new QLabel(QStringLiteral("Megr. száma:"), szures));
    Edit_hivszam = new QLineEdit(szures);
    Edit_hivszam->setObjectName(QStringLiteral("Edit_hivszam"));
    s3->addWidget(Edit_hivszam, 1);
    addWindowAction(SzuresTorles, "SzuresTorles", QStringLiteral("Szűrési feltételek törlése"));
    connect(SzuresTorles, &QAction::triggered, this, platform::ui::guarded([this] { SzuresTorlesExecute(); }));
    auto* tGomb = new QToolBar(szures);
    tGomb->addAction(SzuresTorles);
    s3->addWidget(tGomb);
    sl->addLayout(s3);
    fo->addWidget(szures);

    // Every change of a filter marks the list for a refresh; Enter in one refreshes.
    for (QLineEdit* e : {Edit_szam, Edit_megjegyzes, Edit_hivszam}) {
        // textChanged also fires on setText, not just on typing, which is why szurokKi has to
        // raise m_betoltes around its writes.
        connect(e, &QLineEdit::textChanged, this, [this] { valtozott(); });
        connect(e, &QLineEdit::returnPressed, this, platform::ui::guarded([this] { FrissitesExecute(); }));
    }
    for (QDateEdit* e : {DateEdit1, DateEdit2}) connect(e, &QDateEdit::dateChanged, this, [this] { valtozott(); });
    connect(SpinEdit_ev, &QSpinBox::valueChanged, this, [this] { valtozott(); });
    // The list type is spelled out because the pointers have different classes and a plain braced
    // list could not deduce one. Switching between the two radio buttons fires toggled on both;
    // the second call to valtozott just sets the same flag again.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RadioButton_kelte, RadioButton_erintett, CheckBox_teljesult})
        connect(b, &QAbstractButton::toggled, this, [this] { valtozott(); });

    auto* oszto = new QSplitter(Qt::Vertical, this);
    DBGrid1 = new QTableView(oszto);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2 = new QTableView(oszto);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    oszto->addWidget(DBGrid1);
    oszto->addWidget(DBGrid2);
    // Extra height is shared three to one in favour of the bookings over their lines.
    oszto->setStretchFactor(0, 3);
    oszto->setStretchFactor(1, 1);
    fo->addWidget(oszto, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, platform::ui::guarded([this] { MegnyitasExecute(); }));
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // Qt's own sorting is not switched on. A click goes to RendezesOszlop, which changes the order
    // in m_f and reloads the list.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded([this](int c) { RendezesOszlop(c); }));
    AddLayoutGrid(DBGrid1);
    AddLayoutGrid(DBGrid2);

    // Creation: the affected period of today, the current year, no number.
    m_betoltes = true;
    // The controls are filled while m_betoltes is up, otherwise the window would open with its
    // list marked as out of date. The radio button and the year get their starting values here, as
    // szurokKi does not write them.
    RadioButton_erintett->setChecked(true);
    DateEdit1->setDate(m_f->szuro.datum1);
    DateEdit2->setDate(m_f->szuro.datum2);
    SpinEdit_ev->setValue(m_f->szuro.ev);
    m_betoltes = false;
    SetEnterMovesFocus(true);
    resize(1100, 640);
    FormCreate();
}

TEGYEDI_57_rendelesekForm::~TEGYEDI_57_rendelesekForm() = default;

// Marks the list as out of date and shows it on the refresh button. Nothing is reloaded here, so
// typing in a filter costs no query; the reload comes with Enter, the refresh action or another
// action that refreshes.
void TEGYEDI_57_rendelesekForm::valtozott()
{
    if (m_betoltes) return;
    m_frissitendo = true;
    Frissites->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

// Takes the filter from the controls. The partner is left out on purpose of the data flow: its key
// has no control of its own and is already in m_f->szuro, written by PartnerValasztas or
// PartnerTorles.
void TEGYEDI_57_rendelesekForm::szurokBe()
{
    hotel::FoglalasSzuro& s = m_f->szuro;
    // One flag stands for both radio buttons: true for the affected period, false for the
    // booking's date.
    s.erintettIdoszak = RadioButton_erintett->isChecked();
    s.datum1 = DateEdit1->date();
    s.datum2 = DateEdit2->date();
    s.ev = SpinEdit_ev->value();
    s.szam = Edit_szam->text();
    s.csakTeljesultek = CheckBox_teljesult->isChecked();
    s.megjegyzes = Edit_megjegyzes->text();
    s.hivszam = Edit_hivszam->text();
}

// Shows the filter in the controls without marking the list as changed. The year and the radio
// buttons are not written, so they keep what the user has set, and the next szurokBe carries that
// into the filter.
void TEGYEDI_57_rendelesekForm::szurokKi()
{
    m_betoltes = true;
    const hotel::FoglalasSzuro& s = m_f->szuro;
    DateEdit1->setDate(s.datum1);
    DateEdit2->setDate(s.datum2);
    Edit_partner->setText(s.partnerNev);
    Edit_szam->setText(s.szam);
    Edit_megjegyzes->setText(s.megjegyzes);
    Edit_hivszam->setText(s.hivszam);
    CheckBox_teljesult->setChecked(s.csakTeljesultek);
    m_betoltes = false;
}

// Brings the grids in line with the datasets. The first call creates the models and columns; later
// calls reuse them and just restore the selected row and the sort mark, so it can be called after
// any reload.
void TEGYEDI_57_rendelesekForm::racsok()
{
    if (!m_lista) {
        m_lista = new platform::ui::DatasetModel(&m_f->Lista, this);
        m_lista->setColumns(platform::ui::gridColumns(listaOszlopok()));
        // The proxy sits between the list and the grid to strike out deleted bookings. Column
        // lookups go to m_lista itself, which works because the proxy keeps the columns in place.
        DBGrid1->setModel(new TorolveProxy(m_lista, this));
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Must follow setModel, which gives the view a new selection model; a connection made
        // earlier would hang on the old one.
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                platform::ui::guarded([this](const QModelIndex& i) {
                    // Row 4 is record 5. When the row is already the current record there is
                    // nothing to load, which is the case when selectRow below merely follows the
                    // dataset; without this test each such call would fetch the lines again.
                    if (!i.isValid() || i.row() + 1 == m_f->Lista.recNo()) return;
                    // The record is moved first, since tetelekFrissitese is given no key to tell
                    // it which booking's lines are wanted.
                    m_f->Lista.setRecNo(i.row() + 1);
                    m_f->tetelekFrissitese();
                }));
        m_tetelek = new platform::ui::DatasetModel(&m_f->Tetelek, this);
        QString sor2 = QStringLiteral("Megnevezés II."), sor3 = QStringLiteral("Megnevezés III."), sor4;
        const QStringList cimek = items::tetelNevsorCimek(mainConnectionOf(m_dm));
        // The configured titles are used when all three are there. An empty one falls back to its
        // default: the first two keep the text set above, the third is replaced where the columns
        // are listed.
        if (cimek.size() == 3) {
            if (!cimek.at(0).isEmpty()) sor2 = cimek.at(0);
            if (!cimek.at(1).isEmpty()) sor3 = cimek.at(1);
            sor4 = cimek.at(2);
        }
        platform::ui::setReadOnlyGrid(DBGrid2, m_tetelek,
                                      {{QStringLiteral("lang_0000040e"), QStringLiteral("Név")},
                                       {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")},
                                       {QStringLiteral("mee"), QStringLiteral("Mee.")},
                                       {QStringLiteral("sor2"), sor2},
                                       {QStringLiteral("sor3"), sor3},
                                       {QStringLiteral("sor4"), sor4.isEmpty() ? QStringLiteral("Megnevezés IV.") : sor4},
                                       {QStringLiteral("afa_kulcs_szazalek"), QStringLiteral("ÁFA")},
                                       {QStringLiteral("netto_arbevetel"), QStringLiteral("Nettó árbevétel")},
                                       {QStringLiteral("brutto_arbevetel"), QStringLiteral("Bruttó árbevétel")},
                                       {QStringLiteral("mennyiseg_szamlazva"), QStringLiteral("Számlázott mennyiség")}});
    }
    // Record numbers start at 1 and rows at 0, so record 3 selects row 2. With no current record
    // the selection is left alone.
    const int r = m_f->Lista.recNo();
    if (r > 0) DBGrid1->selectRow(r - 1);
    // The sort mark on the sorted column.
    QString mezo = m_f->rendezes;
    // The order may carry the currency name in front of the chosen field. It is cut off to find
    // the column: "deviza_nev, netto_arbevetel_vegosszeg" puts the mark on the net column.
    mezo.remove(QStringLiteral("deviza_nev, "));
    // Turns back the exchange made in RendezesOszlop: the list is sorted by the status code but
    // shows the status text.
    if (mezo == QLatin1String("statusz_kod")) mezo = QStringLiteral("statusz_szoveg");
    const int c = m_lista->columnOf(mezo);
    // An order that matches no shown column hides the mark instead of leaving it on the previous
    // one.
    DBGrid1->horizontalHeader()->setSortIndicatorShown(c >= 0);
    if (c >= 0) DBGrid1->horizontalHeader()->setSortIndicator(c, m_f->csokkeno ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Here the filter flows from m_f to the controls, without a szurokBe first: m_f->FormShow prepares
// the register and the controls then take over its values.
void TEGYEDI_57_rendelesekForm::FormShow()
{
    m_f->FormShow();
    szurokKi();
    m_frissitendo = false;
    Frissites->setIcon(QIcon());
    racsok();
}

// The order matters. szurokBe has to run first, or szurokKi would overwrite what the user typed;
// szurokKi after the reload shows any value that m_f changed on the way. The stale mark is dropped
// after the reload, so if that throws, the list stays marked.
void TEGYEDI_57_rendelesekForm::FrissitesExecute()
{
    szurokBe();
    m_f->Frissites();
    szurokKi();
    m_frissitendo = false;
    Frissites->setIcon(QIcon());
    racsok();
}

void TEGYEDI_57_rendelesekForm::RendezesOszlop(int oszlop)
{
    // There are no columns to sort by until racsok has created the list's model.
    if (!m_lista) return;
    const platform::ui::GridColumn* c = m_lista->columnAt(oszlop);
    if (!c) return;
    QString mezo = c->fieldName;
    if (mezo == QLatin1String("statusz_szoveg")) mezo = QStringLiteral("statusz_kod");
    // The reload happens if m_f reports that the order changed. Being a full refresh, it also
    // applies filters that were edited but not yet used.
    if (m_f->rendezesOszlop(mezo)) FrissitesExecute();
}

// The cleared filter must reach the controls before the refresh, because FrissitesExecute reads
// the controls first and would otherwise bring the old values back.
void TEGYEDI_57_rendelesekForm::SzuresTorlesExecute()
{
    m_f->szuresTorles();
    szurokKi();
    szurokBe();
    FrissitesExecute();
}

// Opens the partner picker on the current partner and stores the choice. The list is marked as
// changed but not reloaded.
void TEGYEDI_57_rendelesekForm::PartnerValasztas()
{
    pick::PickRequest r;
    r.KeresettKod = m_f->szuro.partnerKod;
    const QString nev = Edit_partner->text();
    // The picker starts from the first letter of the shown name, so "Minta" gives the pattern
    // "M%". With no partner the preset is empty.
    r.presets.insert(QStringLiteral("nev"), nev.isEmpty() ? QString() : nev.left(1) + QLatin1Char('%'));
    const pick::PickResult p = pick::PartnerPicker::pick(r);
    // Leaving the picker without a choice keeps the partner filter as it was.
    if (!p.picked()) return;
    m_f->szuro.partnerKod = p.KivalasztottKod.toInt();
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(m_f->szuro.partnerKod, 0, 0, info);
    m_f->szuro.partnerNev = info.nev;
    Edit_partner->setText(info.nev);
    valtozott();
}

// Key and name are cleared together; a name left behind would suggest a filter that is no longer
// in force.
void TEGYEDI_57_rendelesekForm::PartnerTorles()
{
    m_f->szuro.partnerKod = 0;
    m_f->szuro.partnerNev.clear();
    Edit_partner->clear();
    valtozott();
}

// Key 0 asks for a new booking. The list is refreshed however the sheet was closed.
void TEGYEDI_57_rendelesekForm::UjExecute()
{
    hotel::foglalasiLapMegnyitas(m_dm, this, 0, foglalasiLap);
    FrissitesExecute();
}

// aktualisKod gives the document's key, with 0 for no current booking, while the sheet wants the
// booking's own key, so foglalasKod translates it. The other actions pass the document's key on as
// it is.
void TEGYEDI_57_rendelesekForm::MegnyitasExecute()
{
    const int kod = m_f->aktualisKod();
    if (kod == 0) return;
    hotel::foglalasiLapMegnyitas(m_dm, this, m_f->foglalasKod(kod), foglalasiLap);
    FrissitesExecute();
}

void TEGYEDI_57_rendelesekForm::ElonezetExecute()
{
    const int kod = m_f->aktualisKod();
    if (kod != 0) hotel::foglalasElonezet(m_dm, this, kod, elonezet);
}

void TEGYEDI_57_rendelesekForm::EmailExecute()
{
    const int kod = m_f->aktualisKod();
    if (kod != 0) hotel::SendFoglalasEmail(m_dm, mainConnectionOf(m_dm), kod);
}

// Deletes after a question whose default answer is No, so a stray Enter deletes nothing.
void TEGYEDI_57_rendelesekForm::TorlesExecute()
{
    const int kod = m_f->aktualisKod();
    if (kod == 0) return;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?"), IniFunct::DialogCaption(),
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    // A refusal by the rules is shown as a message and the list is not reloaded. Other exceptions
    // are not caught here and go on to the caller.
    try {
        m_f->Torles(kod);
    } catch (const platform::UserError& e) {
        platform::ui::showMessage(e.text(), e.caption());
        return;
    }
    FrissitesExecute();
}

void TEGYEDI_57_rendelesekForm::ListazasExecute()
{
    // The listing runs over m_f, so pending filter changes are applied first; otherwise it would
    // show bookings that do not fit the filters on the screen.
    if (m_frissitendo) FrissitesExecute();
    // Restores the window when the scope is left, also by an exception, which would otherwise
    // leave both grids frozen and the progress window open. The progress pointer stays null until
    // the listing calls back, so there may be nothing to hide.
    struct Vissza {
        TProgress_Form* p = nullptr;
        QTableView* g1;
        QTableView* g2;
        ~Vissza()
        {
            if (p) p->hide();
            g1->setUpdatesEnabled(true);
            g2->setUpdatesEnabled(true);
        }
    } vissza{nullptr, DBGrid1, DBGrid2};
    DBGrid1->setUpdatesEnabled(false);
    DBGrid2->setUpdatesEnabled(false);
    hotel::foglalasokListazasa(*m_f, false, [&] {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(QStringLiteral("Kis türelmet...\rA listázás folyamatban."));
        p.DuckInit(m_f->Lista.recordCount());
        p.show();
        vissza.p = &p;
    });
    // Selects the dataset's current record again, in case the listing has moved it.
    racsok();
}

// Hands the current booking to the invoicing steps together with the optional szamlaBefejezes
// hook, then reloads the list whatever the outcome, short of an exception.
void TEGYEDI_57_rendelesekForm::SzamlazasExecute()
{
    const int kod = m_f->aktualisKod();
    if (kod == 0) return;
    hotel::szamlazasAblakbol(m_dm, Szamlazas, kod, szamlaBefejezes);
    FrissitesExecute();
}

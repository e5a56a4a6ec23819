/*
 * Shows documents in a filtered, sortable grid, previews the selected one and prints the whole
 * list. Filter widgets and look-up codes are gathered by szuro() into a SzallitasSzuro,
 * Frissites() runs SzallitasSzervezo with it, and the grid model, the row delegate and the actions
 * all read that one query. A changed filter does not run the query; it marks the list stale until
 * Frissites() is called, by the refresh action, Enter, a sort or the print. While m_epites is set,
 * changes made by the code itself do not count as stale. The query's current record decides which
 * document is previewed, so code that reruns the query saves its kod and locates it again.
 */
#include "lists/trade/window/szallitas_szervezo_form.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/ini_funct_print.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace lists {

using analyses::KodNev;
using platform::ui::DatasetModel;
using platform::ui::GridColumn;
using platform::ui::guarded;

namespace {

// A voided document's row is struck through.
class TorolveDelegate : public QStyledItemDelegate {
public:
    // The dataset is borrowed, not owned; it is the same query that feeds the grid's model.
    TorolveDelegate(platform::db::Dataset* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) {}

protected:
    // Reads the value by row number, so painting does not move the query's current record. This
    // relies on model rows and dataset rows having the same numbers.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The grid can be painted before the first run, when the query has no fields or rows to
        // ask.
        if (!m_ds->isActive()) return;
        const platform::db::Field* f = m_ds->findField(QStringLiteral("torolve"));
        // A missing field or a row past the record count keeps the normal font; only the value 1
        // in torolve strikes the row out.
        if (f && index.row() < m_ds->recordCount() && m_ds->valueAt(index.row(), f->index()).toInt() == 1)
            option->font.setStrikeOut(true);
    }

private:
    platform::db::Dataset* m_ds;
};

} // namespace

// Builds actions, filters and grid, then sets the starting values. The first query is left to
// FormShow().
Tszallitas_szervezo_Form::Tszallitas_szervezo_Form(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_lista(std::make_unique<SzallitasSzervezo>(&mainConnectionOf(dm)))
{
    setObjectName(QStringLiteral("szallitas_szervezo_Form"));
    setWindowTitle(QStringLiteral("Szállítás szervező"));
    auto* root = new QVBoxLayout(this);

    analyses::ablakAkcio(this, Fobizonylat, "FobizonylatNezet", QStringLiteral("Főbizonylat"), [this] { FobizonylatExecute(); });
    analyses::ablakAkcio(this, Raktarbizonylat, "RaktarbizonylatNezet", QStringLiteral("Raktármozgás bizonylat"),
                         [this] { RaktarbizonylatExecute(); });
    analyses::ablakAkcio(this, Listazas, "Listazas", QStringLiteral("Listázás"), [this] { ListazasExecute(); });
    analyses::ablakAkcio(this, OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"),
                         [this] {
                             // The column editor works directly on this form's grid, and its
                             // changes are stored only through the OszlopMentes action.
                             TGridColumnEditForm f(this);
                             f.AktivTablazat = DBGridMAIN;
                             f.exec();
                         });
    // The layout is stored under FormName(), the same key Frissites() uses to load it.
    analyses::ablakAkcio(this, OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"),
                         [this] { IniFunct::SaveGridLayout(m_dm, FormName(), DBGridMAIN); });
    analyses::ablakAkcio(this, Frissit, "Frissit", QStringLiteral("Frissítés"), [this] { Frissites(); });
    Frissit->setProperty("ImageIndex", 7);
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 497);
    auto* eszkozok = new QToolBar(this);
    eszkozok->setObjectName(QStringLiteral("ActionToolBar1"));
    for (QAction* a : {Fobizonylat, Raktarbizonylat, Listazas, OszlopKarbantartas, OszlopMentes, Frissit, Segitseg, Kilepes})
        eszkozok->addAction(a);
    root->addWidget(eszkozok);

    // buildFilters() places the panel itself, while the grid is added here with stretch 1, so the
    // grid follows the panel and takes the spare height.
    buildFilters(root);
    buildGrid();
    root->addWidget(DBGridMAIN, 1);
    SetEnterMovesFocus(true);

    const QDate ma = QDate::currentDate();
    // Setting the dates and the year fires the change signals connected in buildFilters() and
    // marks the list stale; setStale(false) below clears that mark.
    DateTimePicker1->setDate(ma);
    DateTimePicker2->setDate(ma);
    SpinEdit_ev->setValue(ma.year());
    setMinimumSize(778, 500);
    resize(754, 468);
    setStale(false);
    FormCreate();
}

Tszallitas_szervezo_Form::~Tszallitas_szervezo_Form() = default;

// Creates the panel and connects its fields. Typed fields and dates report changes through
// signals; look-up fields are marked stale by the code that picks or clears them.
void Tszallitas_szervezo_Form::buildFilters(QVBoxLayout* root)
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel_szures"));
    // The filter panel is as tall as its content; the grid takes the rest.
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* oszlopok = new QHBoxLayout(m_panel);
    oszlopok->setContentsMargins(0, 0, 0, 0);
    auto* bal = new QFormLayout;
    auto* jobb = new QFormLayout;
    oszlopok->addLayout(bal);
    oszlopok->addLayout(jobb);
    // Captures only this, so the copy held by each connection stays valid after this method
    // returns.
    const auto stale = [this] { setStale(true); };

    auto* datumok = new QHBoxLayout;
    // Looping over the addresses of the members lets one body create both editors. The name test
    // works because *d has just been assigned: on the first pass it equals DateTimePicker1, on the
    // second it does not.
    for (QDateEdit** d : {&DateTimePicker1, &DateTimePicker2}) {
        *d = new QDateEdit(m_panel);
        (*d)->setObjectName(*d == DateTimePicker1 ? QStringLiteral("DateTimePicker1") : QStringLiteral("DateTimePicker2"));
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        (*d)->installEventFilter(this);
        // dateChanged also fires for setDate() calls from code, which is why Frissites() raises
        // m_epites around its own.
        connect(*d, &QDateEdit::dateChanged, this, stale);
        datumok->addWidget(*d);
    }
    bal->addRow(QStringLiteral("Kelte szűrő:"), datumok);

    // Returns the row's button so that a caller can keep it. Only the two warehouse buttons are
    // kept, since FormShow() enables and disables them; eventFilter() finds others by object name,
    // so those names must not change.
    const auto kodSor = [&](QFormLayout* form, QLineEdit*& edit, const char* nev, const char* gomb, const QString& cimke,
                            std::function<void()> pick) {
        QPushButton* b = analyses::keresoSor(this, form, edit, QLatin1String(nev), QLatin1String(gomb), cimke, std::move(pick));
        return b;
    };
    // The picker's true or false result goes through valaszt(), which marks the list stale only
    // after a real choice.
    kodSor(bal, Edit_szallitasmod, "Edit_szallitasmod", "SpeedButton_szallitasmod", QStringLiteral("Szállítás mód:"), [this] {
        valaszt([this] {
            return analyses::kodValaszt<pick::SzallitasmodPicker>(&mainConnectionOf(m_dm), KodNev::Szallitasmod, SzallitasmodKod,
                                                                 Edit_szallitasmod);
        });
    });
    SpeedButton_forras_raktar =
        kodSor(bal, Edit_forras_raktar, "Edit_forras_raktar", "SpeedButton_forras_raktar", QStringLiteral("Forrás raktár:"),
               [this] {
                   valaszt([this] {
                       return analyses::kodValaszt<pick::RaktarPicker>(&mainConnectionOf(m_dm), KodNev::Raktar, ForrasRaktarKod,
                                                                      Edit_forras_raktar);
                   });
               });
    SpeedButton_cel_raktar = kodSor(bal, Edit_cel_raktar, "Edit_cel_raktar", "SpeedButton_cel_raktar",
                                    QStringLiteral("Cél raktár:"), [this] {
                                        valaszt([this] {
                                            return analyses::kodValaszt<pick::RaktarPicker>(
                                                &mainConnectionOf(m_dm), KodNev::Raktar, CelRaktarKod, Edit_cel_raktar);
                                        });
                                    });
    // The partner has its own method because its picker takes a different request type with extra
    // start values.
    kodSor(jobb, Edit_partner, "Edit_partner", "SpeedButton_partner", QStringLiteral("Partner:"), [this] { partnerValaszt(); });
    kodSor(jobb, Edit_fizetesmod, "Edit_fizetesmod", "SpeedButton_fizetesmod", QStringLiteral("Fizetésmód:"), [this] {
        valaszt([this] {
            return analyses::kodValaszt<pick::FizetesmodPicker>(&mainConnectionOf(m_dm), KodNev::Fizetesmod, FizetesmodKod,
                                                               Edit_fizetesmod);
        });
    });
    kodSor(jobb, Edit_uzletkoto, "Edit_uzletkoto", "SpeedButton_uzletkoto", QStringLiteral("Üzletkötő:"), [this] {
        valaszt([this] {
            return analyses::kodValaszt<pick::UzletkotoPicker>(&mainConnectionOf(m_dm), KodNev::Uzletkoto, UzletkotoKod,
                                                              Edit_uzletkoto);
        });
    });

    auto* szam = new QHBoxLayout;
    SpinEdit_ev = new QSpinBox(m_panel);
    SpinEdit_ev->setObjectName(QStringLiteral("SpinEdit_ev"));
    // A year outside 2000 to 2500 is clamped by the spin box, so szuro() cannot pass one on.
    SpinEdit_ev->setRange(2000, 2500);
    SpinEdit_ev->setToolTip(QStringLiteral("Bizonylatszámban megtalálható évszám"));
    connect(SpinEdit_ev, &QSpinBox::valueChanged, this, stale);
    Edit_betujel = new QLineEdit(m_panel);
    Edit_betujel->setObjectName(QStringLiteral("Edit_betujel"));
    Edit_betujel->setToolTip(QStringLiteral("Bizonylatszám előtt megjelenő betűjel"));
    Edit_betujel->setMaximumWidth(60);
    Edit_bizonylatszam = new QLineEdit(m_panel);
    Edit_bizonylatszam->setObjectName(QStringLiteral("Edit_bizonylatszam"));
    Edit_bizonylatszam->setToolTip(QStringLiteral("Bizonylatszám"));
    szam->addWidget(SpinEdit_ev);
    szam->addWidget(Edit_betujel);
    szam->addWidget(Edit_bizonylatszam);
    bal->addRow(QStringLiteral("Bizonylatszám:"), szam);
    Edit_megjegyzes = new QLineEdit(m_panel);
    Edit_megjegyzes->setObjectName(QStringLiteral("Edit_megjegyzes"));
    auto* megj = new QHBoxLayout;
    megj->addWidget(Edit_megjegyzes, 1);
    SpeedButton_torles = new QPushButton(QStringLiteral("Szűrés"), m_panel);
    SpeedButton_torles->setObjectName(QStringLiteral("SpeedButton_torles"));
    SpeedButton_torles->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    // Inside a dialog an auto-default button can be pressed by Enter, which here would clear the
    // filters instead of refreshing the list.
    SpeedButton_torles->setAutoDefault(false);
    connect(SpeedButton_torles, &QPushButton::clicked, this, guarded([this] { SzuresTorlese(); }));
    megj->addWidget(SpeedButton_torles);
    jobb->addRow(QStringLiteral("Megjegyzés:"), megj);
    // These fields need the event filter for Enter to refresh the list from them.
    for (QWidget* w : {static_cast<QWidget*>(SpinEdit_ev), static_cast<QWidget*>(Edit_betujel),
                       static_cast<QWidget*>(Edit_bizonylatszam), static_cast<QWidget*>(Edit_megjegyzes)})
        w->installEventFilter(this);
    // Only the free-text edits are connected. The look-up edits change their text when a name is
    // filled in, and that alone must not mark the list stale.
    for (QLineEdit* e : {Edit_betujel, Edit_bizonylatszam, Edit_megjegyzes}) connect(e, &QLineEdit::textChanged, this, stale);
    root->addWidget(m_panel);
}

// Binds the model, the delegate and the scroll event to the query owned by m_lista, so a rerun
// needs no new wiring.
void Tszallitas_szervezo_Form::buildGrid()
{
    DBGridMAIN = new QTableView(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    DBGridMAIN->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMAIN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter() see keys typed on the grid and start a search with them.
    DBGridMAIN->installEventFilter(this);
    m_model = new DatasetModel(&m_lista->query(), this);
    // The grid's columns in order, with their titles and number formats.
    static const struct {
        const char* mezo;
        const char* cim;
        const char* forma;
    } kOszlopok[] = {
        {"partner_kod", "Partner kód", ""},
        {"partner_szoveges_kod", "Partner kódmező", ""},
        {"bizonylatszam", "Bizonylatszám", ""},
        {"nev", "Partner név", ""},
        {"telj_datum", "Teljesítés dátum", ""},
        {"kelte", "Biz. kelte", ""},
        {"fiz_hatarido", "Fiz. határidő", ""},
        {"netto_arbevetel_vegosszeg_huf", "Nettó végösszeg (HUF)", "###,###,###,###,##0"},
        {"brutto_arbevetel_vegosszeg_huf", "Bruttó végösszeg (HUF)", "###,###,###,###,##0"},
        {"telepules", "Település", ""},
        {"cim", "Cím", ""},
        {"atvevo", "Munkatárs", ""},
        {"raktar_mozgas_bizonylat", "Raktármozgás bizonylat", ""},
        {"Ajanlat_Elfogadva", "Ajánlat státusza", ""},
        {"fizetesmod_szla", "Fizetésmód", ""},
        {"bizonylat_fajta_nev", "Bizonylat fajta", ""},
        {"deviza_nev", "Pénznem", ""},
        {"netto_arbevetel_vegosszeg", "Nettó végösszeg", "###,###,###,###,##0.00"},
        {"brutto_arbevetel_vegosszeg", "Bruttó végösszeg", "###,###,###,###,##0.00"},
        {"projekt", "Projekt", "00000000"},
        {"megjegyzes_text", "Megjegyzés", ""},
        {"sztorno_info", "Sztornó info", ""},
        {"osszeg", "", ""},
        {"tartozas", "", ""},
        {"bizonylat_fajta_txt", "", ""},
    };
    std::vector<GridColumn> cols;
    for (const auto& o : kOszlopok) {
        // Titles hold accented letters and are decoded as UTF-8; field names and formats are plain
        // ASCII, so Latin-1 is enough for them.
        GridColumn c;
        c.fieldName = QLatin1String(o.mezo);
        c.title = QString::fromUtf8(o.cim);
        c.displayFormat = QLatin1String(o.forma);
        // The size before push_back is the column's own index: partner_kod gets 0,
        // partner_szoveges_kod 1, bizonylatszam 2. The table's order is thus the starting column
        // order.
        c.position = int(cols.size());
        cols.push_back(c);
    }
    m_model->setColumns(cols);
    // The grid shows Hungarian titles only, never a key.
    m_model->setTitledColumnsOnly(true);
    DBGridMAIN->setModel(m_model);
    m_model->attachHeader(DBGridMAIN->horizontalHeader());
    // Ties the grid's current row to the query's current record, which the preview actions read.
    m_model->followCurrent(DBGridMAIN->selectionModel());
    DBGridMAIN->setItemDelegate(new TorolveDelegate(&m_lista->query(), DBGridMAIN));
    DBGridMAIN->horizontalHeader()->setSectionsClickable(true);
    // columnAt() may return null for a section, and then the click does nothing.
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                if (const GridColumn* c = m_model->columnAt(section)) Rendez(c->fieldName);
            }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) { FobizonylatExecute(); }));
    // Runs as the query moves between records, because the stock document action depends on the
    // row and not only on the list having rows.
    m_lista->query().events().afterScroll = [this](platform::db::Dataset&) { sorAllapot(); };
}

// Collects codes, their displayed names, typed texts and the current sort into one value. The sort
// comes from the members, not from the header, whose indicator is only set from them.
SzallitasSzuro Tszallitas_szervezo_Form::szuro() const
{
    SzallitasSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    sz.partnerKod = PartnerKod;
    sz.szallitasmodKod = SzallitasmodKod;
    sz.fizetesmodKod = FizetesmodKod;
    sz.uzletkotoKod = UzletkotoKod;
    sz.forrasRaktarKod = ForrasRaktarKod;
    sz.celRaktarKod = CelRaktarKod;
    sz.partnerNev = Edit_partner->text();
    sz.szallitasmodNev = Edit_szallitasmod->text();
    sz.fizetesmodNev = Edit_fizetesmod->text();
    sz.uzletkotoNev = Edit_uzletkoto->text();
    sz.forrasRaktarNev = Edit_forras_raktar->text();
    sz.celRaktarNev = Edit_cel_raktar->text();
    sz.ev = SpinEdit_ev->value();
    sz.elotag = Edit_betujel->text();
    sz.szam = Edit_bizonylatszam->text();
    sz.megjegyzes = Edit_megjegyzes->text();
    sz.rendezoMezo = m_rendezoMezo;
    sz.irany = m_irany;
    return sz;
}

// Prepares a showing: refreshes look-ups, applies the user's own warehouse, resets the sort and
// runs the list. Filters from an earlier showing are otherwise kept.
void Tszallitas_szervezo_Form::FormShow()
{
    m_epites = true;
    // Names are read afresh: the look-up tables may have changed.
    for (const char* t : {"fizetesmod", "szallitasmod", "uzletkoto", "mozgasnem", "raktar_nevek"}) CloseLookup(m_dm, QLatin1String(t));
    // Read at each showing, so a changed warehouse binding takes effect the next time the form
    // opens.
    const analyses::SajatRaktar sajat = analyses::sajatRaktar(mainConnectionOf(m_dm));
    m_kizarolagos = sajat.kotott == 1;
    m_kizarolagosKod = sajat.kod;
    // A bound user gets the warehouse as source only. Both warehouse fields are then locked, so
    // the destination stays at its present value.
    if (m_kizarolagos) setRaktar(false, m_kizarolagosKod);
    for (QWidget* w : {static_cast<QWidget*>(Edit_forras_raktar), static_cast<QWidget*>(Edit_cel_raktar),
                       static_cast<QWidget*>(SpeedButton_forras_raktar), static_cast<QWidget*>(SpeedButton_cel_raktar)})
        w->setEnabled(!m_kizarolagos);
    // Every showing opens in descending document-number order.
    m_rendezoMezo = QStringLiteral("bizonylatszam");
    // Direction 1 is descending and 2 ascending; Frissites() draws the header arrow by the same
    // rule.
    m_irany = 1;
    // Must be lowered before the user can edit again, or setStale(true) would go on being ignored.
    m_epites = false;
    Frissites();
}

// Runs the query with the present filters and brings the dates, current record, sort arrow, layout
// and actions into line with the result. If the run throws, the steps after it are skipped and the
// stale mark stays as it was.
void Tszallitas_szervezo_Form::Frissites()
{
    const SzallitasSzuro sz = szuro();
    // The current document's code is saved before the rerun. An inactive or empty query gives an
    // invalid QVariant, so on the first run nothing is located afterwards.
    const platform::db::Field* kodMezo = m_lista->query().isActive() ? m_lista->query().findField(QStringLiteral("kod")) : nullptr;
    const QVariant kod = kodMezo && !m_lista->query().isEmpty() ? QVariant(kodMezo->asInteger()) : QVariant();
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back when the block ends, also when run() throws.
        struct Vissza {
            ~Vissza() { QGuiApplication::restoreOverrideCursor(); }
        } vissza;
        m_lista->run(sz);
    }
    // A number search shows the year it took as the period.
    const SzallitasSzuro ev = bizonylatszamEve(sz);
    // Without the flag, these setDate() calls would switch the icon to the stale image until
    // setStale(false) further down.
    m_epites = true;
    DateTimePicker1->setDate(ev.datum1);
    DateTimePicker2->setDate(ev.datum2);
    m_epites = false;
    if (kod.isValid()) m_lista->query().locate(QStringLiteral("kod"), kod);
    // A sort field that has no column gives a negative index; the arrow is then hidden instead of
    // pointing at a wrong column.
    const int oszlop = m_model->columnOf(m_rendezoMezo);
    QHeaderView* h = DBGridMAIN->horizontalHeader();
    h->setSortIndicatorShown(oszlop >= 0);
    if (oszlop >= 0) h->setSortIndicator(oszlop, m_irany == 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Loaded again after each run, under the name the save action writes to.
    IniFunct::LoadGridLayout(m_dm, FormName(), DBGridMAIN);
    setStale(false);
    // Called directly so that the actions are right even for an empty result, where there is no
    // record to scroll to.
    sorAllapot();
}

// Ignores only the change to stale while the code is filling fields; clearing the mark works at
// any time. ListazasExecute() reads m_elavult to decide whether to rerun first.
void Tszallitas_szervezo_Form::setStale(bool on)
{
    if (m_epites && on) return;
    m_elavult = on;
    // Image 22 marks a list that no longer matches its filters, 7 a fresh one.
    Frissit->setProperty("ImageIndex", on ? 22 : 7);
}

// Enables the actions from the query's state and its current record.
void Tszallitas_szervezo_Form::sorAllapot()
{
    TZReadOnlyQuery& q = m_lista->query();
    const bool vanSor = q.isActive() && !q.isEmpty();
    Fobizonylat->setEnabled(vanSor);
    // The stock document also needs a number on the row. vanSor is tested first, so the field is
    // not read from a closed or empty query.
    Raktarbizonylat->setEnabled(vanSor && !q.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString().isEmpty());
    Listazas->setEnabled(vanSor);
}

// Works on a copy of the filters: szallitasRendezes() sets the new field and direction there, and
// a false result leaves the list untouched. Only those two values are kept, as Frissites() reads
// the rest from the panel again.
void Tszallitas_szervezo_Form::Rendez(const QString& mezo)
{
    SzallitasSzuro sz = szuro();
    if (!szallitasRendezes(sz, mezo)) return;
    m_rendezoMezo = sz.rendezoMezo;
    m_irany = sz.irany;
    Frissites();
}

// Writes the code and its looked-up name together, so the field cannot show another warehouse than
// the one filtered on. cel chooses the destination, otherwise the source.
void Tszallitas_szervezo_Form::setRaktar(bool cel, int kod)
{
    (cel ? CelRaktarKod : ForrasRaktarKod) = kod;
    (cel ? Edit_cel_raktar : Edit_forras_raktar)->setText(analyses::kodNev(&mainConnectionOf(m_dm), KodNev::Raktar, kod));
}

// Empties the codes and texts, then reruns the list at once. The two dates and the year are not
// reset here.
void Tszallitas_szervezo_Form::SzuresTorlese()
{
    // clear() on the three typed edits fires textChanged; the flag keeps that from marking the
    // list stale.
    m_epites = true;
    // The codes are zeroed separately because clearing an edit does not touch its code, and a code
    // left behind would go on filtering unseen.
    SzallitasmodKod = PartnerKod = FizetesmodKod = UzletkotoKod = ForrasRaktarKod = CelRaktarKod = 0;
    for (QLineEdit* e : {Edit_szallitasmod, Edit_forras_raktar, Edit_cel_raktar, Edit_partner, Edit_fizetesmod, Edit_uzletkoto,
                         Edit_betujel, Edit_bizonylatszam, Edit_megjegyzes})
        e->clear();
    // A user bound to a warehouse keeps it.
    if (analyses::sajatRaktar(mainConnectionOf(m_dm)).kotott == 1) setRaktar(false, analyses::sajatRaktar(mainConnectionOf(m_dm)).kod);
    m_epites = false;
    Frissites();
}

// pick() returns true when something was chosen; a cancelled picker leaves a fresh list fresh.
void Tszallitas_szervezo_Form::valaszt(const std::function<bool()>& pick)
{
    if (pick()) setStale(true);
}

// Stores the chosen partner's code and shows the name belonging to it. A cancelled picker changes
// nothing.
void Tszallitas_szervezo_Form::partnerValaszt()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = PartnerKod;
    // With a partner already set, the picker starts from names sharing its first letter: "Alfa
    // Kft." gives "A%". With code 0 no name filter is sent.
    if (PartnerKod != 0) req.KezdoNevSzuro = Edit_partner->text().left(1) + u'%';
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    PartnerKod = r.KivalasztottKod.toInt();
    // The name is looked up by code, as for a warehouse in setRaktar(), and not taken from the
    // picker's result.
    Edit_partner->setText(analyses::kodNev(&mainConnectionOf(m_dm), KodNev::Partner, PartnerKod));
    setStale(true);
}

// Previews the current record's document, from the action or a double click. With no record it
// returns silently.
void Tszallitas_szervezo_Form::FobizonylatExecute()
{
    TZReadOnlyQuery& q = m_lista->query();
    if (!q.isActive() || q.isEmpty()) return;
    // Removes the row highlight only; the document is chosen by the query's current record, not by
    // the selected rows.
    DBGridMAIN->clearSelection();
    IniFunct::PrintBizonylat({.kod = int(q.fieldByName(QStringLiteral("kod")).asInteger()),
                              .kind = IniFunct::PrintKind::Preview,
                              .role = IniFunct::PrintRole::Document});
}

// Uses the same document code as the main preview; the StockMovement role makes the difference.
// Here a missing record is reported with a message.
void Tszallitas_szervezo_Form::RaktarbizonylatExecute()
{
    TZReadOnlyQuery& q = m_lista->query();
    if (!q.isActive() || q.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    IniFunct::PrintBizonylat({.kod = int(q.fieldByName(QStringLiteral("kod")).asInteger()),
                              .kind = IniFunct::PrintKind::Preview,
                              .role = IniFunct::PrintRole::StockMovement});
}

// Prints the list as filtered now, then puts the grid back on the record it stood on. The report
// uses the grid's own query, so printing can change what the grid shows.
void Tszallitas_szervezo_Form::ListazasExecute()
{
    // Changed filters are applied first, so the report cannot show rows from an earlier filter.
    if (m_elavult) Frissites();
    TZReadOnlyQuery& q = m_lista->query();
    if (!q.isActive() || q.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"),
                                  QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    // Taken after the possible refresh, because Frissites() may have replaced the two dates.
    const SzallitasSzuro sz = szuro();
    const QVariant kod = q.fieldByName(QStringLiteral("kod")).asInteger();
    // Captures by reference and is called only inside this method, once on either way out.
    const auto vissza = [&] {
        // The grid's order comes back after a list grouped by currency.
        if (m_lista->devizaCsoportos()) m_lista->run(sz);
        m_lista->query().locate(QStringLiteral("kod"), kod);
        sorAllapot();
    };
    // The grid is restored after a failed preview as well, and the exception then goes on to the
    // caller.
    try {
        // listaElokeszit() runs from the callback, with the same sz that vissza() uses to bring
        // the grid's rows back.
        analyses::elonezetAtad(m_lista->report(), q, SzallitasSzervezo::reportNumber(), m_lablec,
                               [this, &sz] { m_lista->listaElokeszit(sz); });
    } catch (...) {
        vissza();
        throw;
    }
    vissza();
}

// Handles key presses in three steps: look-up fields first, then Enter in the filter panel, then
// typing on the grid. What none of them takes goes to the base class.
bool Tszallitas_szervezo_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    struct Kereso {
        QLineEdit* edit;
        std::function<void()> pick;
        std::function<void()> torol;
    };
    // Builds a clearing action for one field. kod refers to a member of the form, so the reference
    // stays valid after the outer lambda returns.
    const auto torol = [this](int& kod, QLineEdit* e) {
        return [this, &kod, e] {
            kod = 0;
            e->clear();
            setStale(true);
        };
    };
    // Pairs each look-up edit with its picking and clearing actions. Most rows click the field's
    // button, so a key and the mouse take the same path; the partner row calls partnerValaszt()
    // directly.
    const Kereso keresok[] = {
        {Edit_szallitasmod, [this] { findChild<QPushButton*>(QStringLiteral("SpeedButton_szallitasmod"))->click(); },
         torol(SzallitasmodKod, Edit_szallitasmod)},
        {Edit_forras_raktar, [this] { SpeedButton_forras_raktar->click(); }, torol(ForrasRaktarKod, Edit_forras_raktar)},
        {Edit_cel_raktar, [this] { SpeedButton_cel_raktar->click(); }, torol(CelRaktarKod, Edit_cel_raktar)},
        {Edit_partner, [this] { partnerValaszt(); }, torol(PartnerKod, Edit_partner)},
        {Edit_fizetesmod, [this] { findChild<QPushButton*>(QStringLiteral("SpeedButton_fizetesmod"))->click(); },
         torol(FizetesmodKod, Edit_fizetesmod)},
        {Edit_uzletkoto, [this] { findChild<QPushButton*>(QStringLiteral("SpeedButton_uzletkoto"))->click(); },
         torol(UzletkotoKod, Edit_uzletkoto)},
    };
    // Return is the main key and Enter the one on the numeric keypad; both count.
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    for (const Kereso& c : keresok) {
        if (watched != c.edit) continue;
        // Enter in a look-up field leaves the loop and reaches the refresh below, like Enter in a
        // typed field.
        if (enter) break;
        // A locked field, such as a bound user's warehouse, must not be changed by key; false lets
        // the event go on its normal way.
        if (!c.edit->isEnabled()) return false;
        // The helper's answer is final for these fields; the base filter is not asked.
        return analyses::keresoBillentyu(event, c.pick, c.torol);
    }
    // Enter in a filter field refreshes the list.
    auto* w = qobject_cast<QWidget*>(watched);
    // Tests by ancestry, so a field added to the panel refreshes on Enter too, once this filter is
    // installed on it.
    if (enter && w && w != DBGridMAIN && m_panel->isAncestorOf(w)) {
        guarded([this] { Frissites(); })();
        return true;
    }
    // Typing on the list searches in its sort column.
    if (watched == DBGridMAIN && !k->text().isEmpty() && k->text().at(0).isLetterOrNumber()
        && !k->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
        // The first character is passed on, so the keystroke that starts the search is not lost.
        // Shift is allowed, while Ctrl+C or an Alt shortcut goes to the base class.
        guarded([&] { IniFunct::ShowKeresesPopup(k->text().at(0), this, &m_lista->query(), m_rendezoMezo); })();
        return true;
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists

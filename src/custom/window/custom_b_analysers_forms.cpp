/*
 * Builds four filter windows and turns what the user sets in them into printed lists. Each
 * constructor lays out its widgets and ends with FormCreate. FormShow then puts filters back to a
 * starting state and, in three of the windows, reads names and codes from the database that
 * printing relies on, so it has to run before NyomtatasExecute. Three windows collect a filter
 * struct there and pass the report, its dataset and a callback that fills it to
 * analyses::elonezetAtad. The stock change window fills its grid in FrissitExecute and prints the
 * rows already there.
 */
#include "custom/window/custom_b_analysers_forms.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/lista_report.h"
#include "analyses/window/kereso_mezok.h"
#include "custom/analysers/eladas_elemzo.h"
#include "custom/analysers/keszletvaltozas.h"
#include "custom/analysers/raklaphely_keszlet.h"
#include "custom/analysers/rendeles_teljesites.h"
#include "custom/window/custom_b_reszek.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/windows/progress_form.h"
#include "platform/core/user_error.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace custom {

namespace {

// Returns the buttons in the order of the labels, so a button's place in the vector is the number
// caValasztott gives back. Callers cast that number to an enum, so the labels must stay in the
// order of the enum's values. The group box owns the buttons through Qt parenting; the vector only
// points at them.
std::vector<QRadioButton*> caRadioCsoport(QWidget* parent, QBoxLayout* into, const QString& cim, const char* name,
                                          const QStringList& feliratok)
{
    auto* g = new QGroupBox(cim, parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(g);
    auto* csoport = new QButtonGroup(g);
    std::vector<QRadioButton*> out;
    for (const QString& f : feliratok) {
        auto* r = new QRadioButton(f, g);
        // The size is read before push_back, so numbering starts at 0: "RadioGroup_Lista" gives
        // RadioGroup_Lista_0, then RadioGroup_Lista_1.
        r->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(out.size()));
        csoport->addButton(r, int(out.size()));
        l->addWidget(r);
        out.push_back(r);
    }
    // A button group starts with nothing checked, so the first choice is set here; the test keeps
    // front() off an empty vector.
    if (!out.empty()) out.front()->setChecked(true);
    into->addWidget(g);
    return out;
}

// Gives the position of the checked button. With none checked, or no buttons at all, it falls back
// to 0, the same answer as for the first choice.
int caValasztott(const std::vector<QRadioButton*>& r)
{
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i]->isChecked()) return int(i);
    return 0;
}

// The field is read-only because its text only shows the item whose code the window keeps in
// TetelKod. F2 and Delete work only if the caller also installs its event filter on the returned
// field.
QLineEdit* caTetelSor(QWidget* parent, QFormLayout* form, const QString& cim, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setToolTip(QStringLiteral("F2 - választás, Delete - törlés"));
    form->addRow(cim, e);
    return e;
}

} // namespace

// ---------------------------------------------------------------- stock change

TEgyedi_KeszletvaltozasElemzoForm::TEgyedi_KeszletvaltozasElemzoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::make_unique<KeszletvaltozasLista>(conn))
{
    auto* outer = cbAblak(this, QStringLiteral("Egyedi_KeszletvaltozasElemzoForm"), QStringLiteral("Készletváltozás elemző"), true);
    cbIdoszak(this, outer, QStringLiteral("Időszak:"), DateTimePicker1, DateTimePicker2)->addStretch();
    // The date edits are null until cbIdoszak has set them, so the filter can be installed only
    // after that call.
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) d->installEventFilter(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid reads the list's own memory table, the same one NyomtatasExecute prints, so the
    // screen and the paper show the same rows.
    DBGrid1->setModel(new platform::ui::DatasetModel(&m_lista->RxMemoryData(), this));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(DBGrid1, 1);
    analyses::ablakAkcio(this, Frissit, "Frissit", QStringLiteral("Táblázat újra felépítése"), [this] { FrissitExecute(); });
    // ablakAkcio fills the Frissit pointer, so the shortcut has to come after it; the same goes
    // for Nyomtatas below.
    Frissit->setShortcut(Qt::Key_F12);
    analyses::ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"), [this] { NyomtatasExecute(); });
    Nyomtatas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 0);
    analyses::addGombsor(this, outer, {Frissit, Nyomtatas, Segitseg, Kilepes});
    SetEnterMovesFocus(true);
    resize(900, 520);
    FormCreate();
}

// Defined here, not in the header, because the unique_ptr needs the full KeszletvaltozasLista type
// to delete it.
TEgyedi_KeszletvaltozasElemzoForm::~TEgyedi_KeszletvaltozasElemzoForm() = default;

// Enter in either date edit rebuilds the table through the Frissit action. Qt reports the main
// Enter key and the keypad's as different keys, so both are tested. Returning true stops the key
// there; everything else goes on to LumaroForm.
bool TEgyedi_KeszletvaltozasElemzoForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == DateTimePicker1 || o == DateTimePicker2)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Frissit->trigger();
            return true;
        }
    }
    return LumaroForm::eventFilter(o, e);
}

// Drops the rows of an earlier showing and reads the warehouse names again. The names must be in
// place before oszlopokMutatasa, which goes by them while the table is empty. The two dates are
// not touched here.
void TEgyedi_KeszletvaltozasElemzoForm::FormShow()
{
    m_lista->RxMemoryData().emptyTable();
    m_raktarNevek.clear();
    // Warehouse codes run from 1 but the list from 0, so the name of warehouse 3 is at index 2. A
    // warehouse without a name still takes its place, or the later ones would slide under the
    // wrong column.
    for (int i = 1; i <= kKeszletvaltozasRaktarak; ++i) m_raktarNevek << analyses::kodNev(&m_conn, analyses::KodNev::Raktar, i);
    m_lista->setRaktarNevek(m_raktarNevek);
    const int stored = IniFunct::MainTable.Nyomtatvany_sorkiemeles;
    // A stored 0 would be black as a BGR number; here it means no highlight and gives white.
    m_lista->setKiemeles(stored == 0 ? QColor(Qt::white) : IniFunct::ColorFromBGR(stored));
    oszlopokMutatasa();
}

// Chooses the visible sales columns in one of two ways: by warehouse name while the table is
// empty, and by the total row after a rebuild. It relies on eladasMezok() listing the warehouse
// fields first, in code order, with the other sales after them at index kKeszletvaltozasRaktarak.
void TEgyedi_KeszletvaltozasElemzoForm::oszlopokMutatasa()
{
    platform::db::MemTable& t = m_lista->RxMemoryData();
    // FormShow empties the table but leaves adat() alone, so the record count is tested too;
    // otherwise the totals of an earlier run would choose the columns of an empty grid.
    const bool van = t.recordCount() > 0 && !m_lista->adat().sorok().empty();
    DBGrid1->setColumnHidden(0, true);
    DBGrid1->setColumnHidden(t.fieldByName(QStringLiteral("bevet_importbol")).index(), true);
    const QStringList& mezok = KeszletvaltozasLista::eladasMezok();
    for (int i = 0; i < mezok.size(); ++i) {
        const int oszlop = t.fieldByName(mezok[i]).index();
        // value() gives an empty name for an index past the end of the list, so such a column is
        // hidden and nothing fails.
        bool lathato = i < kKeszletvaltozasRaktarak ? !m_raktarNevek.value(i).isEmpty() : true;
        // After a rebuild only the warehouses that sold anything show.
        if (van) {
            const KeszletvaltozasSor& o = m_lista->adat().osszesen();
            // The total overrides the name: if warehouse 2 has a name but a total of zero, the
            // column at i = 1 is hidden.
            lathato = !(i < kKeszletvaltozasRaktarak ? o.eladas[size_t(i)] : o.eladasEgyeb).isZero();
        } else if (i == kKeszletvaltozasRaktarak) {
            // The other sales have no warehouse name to go by, so their column waits for a rebuild
            // with a total that is not zero.
            lathato = false;
        }
        // setColumnHidden is called for shown columns as well as hidden ones, so a column hidden
        // by the previous period comes back when it is needed.
        DBGrid1->setColumnHidden(oszlop, !lathato);
    }
}

// Recalculates the list for the chosen period behind the progress window. The columns are chosen
// only after rebuild returns, because they depend on its totals.
void TEgyedi_KeszletvaltozasElemzoForm::FrissitExecute()
{
    TProgress_Form& p = Progress_Form();
    p.show();
    // Hides the progress window when the method is left, also when rebuild throws.
    struct Vege {
        TProgress_Form& p;
        ~Vege() { p.hide(); }
    } vege{p};
    QString cim;
    // A changed heading marks a new stage with its own count, so the progress is started again
    // only then; calls with the same heading just move the position. Calling DuckInit each time
    // would restart it at every step.
    m_lista->rebuild(DateTimePicker1->date(), DateTimePicker2->date(), [&](const QString& heading, int pos, int count) {
        if (heading != cim) {
            cim = heading;
            p.SetHeading(heading);
            p.DuckInit(count);
        }
        p.DuckRepaint(pos);
    });
    oszlopokMutatasa();
    // The total row is selected.
    const int utolso = int(m_lista->adat().sorok().size()) - 1;
    // The total is the last of adat().sorok(), so with 12 rows it is grid row 11; the table must
    // keep the same order. Column 1 is used because column 0 is hidden.
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(utolso, 1));
    DBGrid1->selectRow(utolso);
}

// The callback is empty because the table is already filled: what prints is the result of the last
// Frissit. Changed dates have no effect on paper until the table is rebuilt.
void TEgyedi_KeszletvaltozasElemzoForm::NyomtatasExecute()
{
    analyses::elonezetAtad(m_lista->report(), m_lista->RxMemoryData(), KeszletvaltozasLista::reportNumber(), m_lablec, [] {});
}

// ---------------------------------------------------------------- sales analyser

TEGYEDI_eladas_elemzo_ZQVForm::TEGYEDI_eladas_elemzo_ZQVForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_elemzo(std::make_unique<EladasElemzo>(&conn))
{
    auto* outer = cbAblak(this, QStringLiteral("EGYEDI_eladas_elemzo_ZQVForm"), QStringLiteral("Értékesítés elemző"));
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    auto* bal = new QVBoxLayout;
    sor->addLayout(bal);
    cbIdoszak(this, bal, QStringLiteral("Értékesítés dátuma:"), DateTimePicker1, DateTimePicker2);
    auto* form = new QFormLayout;
    bal->addLayout(form);
    Edit_tetel_kod = caTetelSor(this, form, QStringLiteral("Tétel:"), "Edit_tetel_kod");
    Edit_tetel_kod->installEventFilter(this);
    Edit_afa_kod = new QComboBox(this);
    Edit_afa_kod->setObjectName(QStringLiteral("Edit_afa_kod"));
    form->addRow(QStringLiteral("ÁFA:"), Edit_afa_kod);
    // The list box is kept inside Partnerek, and the event filter installed on it below passes its
    // keys to Partnerek.billentyu.
    Partnerek.ListBox_partner_nev = new QListWidget(this);
    Partnerek.ListBox_partner_nev->setObjectName(QStringLiteral("ListBox_partner_nev"));
    Partnerek.ListBox_partner_nev->setToolTip(QStringLiteral("Delete - kijelölt tétel törlése\nBackspace - teljes törlés"));
    Partnerek.ListBox_partner_nev->installEventFilter(this);
    form->addRow(QStringLiteral("Vevők:"), Partnerek.ListBox_partner_nev);
    CheckListBox_raktar_kod = analyses::addCheckList(this, sor, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(770, 300);
    FormCreate();
}

TEGYEDI_eladas_elemzo_ZQVForm::~TEGYEDI_eladas_elemzo_ZQVForm() = default;

// Clears every filter, so nothing chosen at an earlier showing slips into the next report.
// TetelKod and its text are cleared together, since one is the code and the other the name of the
// same item.
void TEGYEDI_eladas_elemzo_ZQVForm::FormShow()
{
    m_elemzo->setNevsorok(analyses::analizisBeallitasok(m_conn).tetelNevsorok);
    TetelKod = 0;
    Edit_tetel_kod->clear();
    cbEgeszEv(DateTimePicker1, DateTimePicker2);
    // m_raktarak keeps the rows behind the check list. NyomtatasExecute pairs the ticks with codes
    // through it, so the two must be filled together.
    m_raktarak = analyses::raktarakFeltolt(m_conn, CheckListBox_raktar_kod, nullptr);
    Partnerek.torol();
    Edit_afa_kod->clear();
    // The blank first entry carries code 0 and becomes the current one, so the window opens with
    // no VAT rate chosen.
    Edit_afa_kod->addItem(QString(), 0);
    for (const auto& [kod, nev] : afaKulcsok(m_conn)) Edit_afa_kod->addItem(nev, kod);
}

// A refused item leaves the earlier code and text as they were and returns false. Code 0 skips the
// stock check and clears the field.
bool TEGYEDI_eladas_elemzo_ZQVForm::tetelBeallit(int kod)
{
    if (kod != 0 && !keszletkezeltTetel(m_conn, kod)) {
        platform::ui::showMessage(nemKeszletkezeltUzenet(), QStringLiteral("Tétel hiba"));
        return false;
    }
    TetelKod = kod;
    Edit_tetel_kod->setText(kod == 0 ? QString() : analyses::kodNev(&m_conn, analyses::KodNev::Tetel, kod));
    return true;
}

// Handles the item field's F2 and Delete and offers the buyers' list its keys. A key the list does
// not use goes on to LumaroForm.
bool TEGYEDI_eladas_elemzo_ZQVForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (o == Edit_tetel_kod) {
            if (key == Qt::Key_F2) {
                // The picker works on a copy and a throwaway field, so a refused choice cannot
                // reach the window. With TetelKod 7 and a pick of 12 that is not stock-kept, only
                // kod becomes 12; tetelBeallit refuses it and 7 stays with its name.
                int kod = TetelKod;
                QLineEdit nev;
                analyses::tetelValaszt(&m_conn, kod, &nev);
                if (kod != TetelKod) tetelBeallit(kod);
                return true;
            }
            if (key == Qt::Key_Delete) {
                tetelBeallit(0);
                return true;
            }
        }
        if (o == Partnerek.ListBox_partner_nev && Partnerek.billentyu(key, &m_conn)) return true;
    }
    return LumaroForm::eventFilter(o, e);
}

// Fills two structs side by side: sz with the codes to filter by and n with the matching names.
void TEGYEDI_eladas_elemzo_ZQVForm::NyomtatasExecute()
{
    EladasElemzoSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    EladasElemzoNevek n;
    for (const analyses::JeloltSor& r : cbJeloltRaktarak(m_raktarak, CheckListBox_raktar_kod)) {
        sz.raktarak << r.kod;
        n.raktarak << r.nev;
    }
    // At least one warehouse has to be ticked. The check comes before elonezetAtad, so without one
    // no query is run.
    if (sz.raktarak.isEmpty()) {
        cbRaktarKell(formDataModule(), CheckListBox_raktar_kod);
        return;
    }
    sz.tetelKod = TetelKod;
    n.tetel = Edit_tetel_kod->text();
    sz.partnerek = Partnerek.kodok;
    n.partnerek = Partnerek.nevek;
    sz.afaKod = Edit_afa_kod->currentData().toInt();
    n.afa = Edit_afa_kod->currentText();
    // The callback refers to the local sz and n, so it may be called only while this method is
    // still running and must not be stored.
    analyses::elonezetAtad(m_elemzo->report(), m_elemzo->RkmozgZReadOnlyQuery(), EladasElemzo::reportNumber(), m_lablec,
                           [this, &sz, &n] { m_elemzo->run(sz, n); });
}

// ---------------------------------------------------------------- incoming orders

TBeerkezett_rendelesek_listazasa_QJDForm::TBeerkezett_rendelesek_listazasa_QJDForm(TDM& dm, platform::db::Connection& conn,
                                                                                   QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_tabla(std::make_unique<platform::db::MemTable>())
{
    auto* outer = cbAblak(this, QStringLiteral("Beerkezett_rendelesek_listazasa_QJDForm"), QStringLiteral("Beérkezett rendelések listája"));
    cbIdoszak(this, outer, QStringLiteral("Visszaigazolás kelte:"), DateTimePicker1, DateTimePicker2)->addStretch();
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    RadioGroup_Lista = caRadioCsoport(this, sor, QStringLiteral(" LISTA FAJTA "), "RadioGroup_Lista", rendelesListaFeliratok());
    auto* egyeb = new QGroupBox(QStringLiteral(" EGYÉB "), this);
    auto* el = new QVBoxLayout(egyeb);
    CheckBox_teljesido = new QCheckBox(QStringLiteral("Teljesítés időpontjainak megjelenítése"), egyeb);
    CheckBox_teljesido->setObjectName(QStringLiteral("CheckBox_teljesido"));
    CheckBox_torolve = new QCheckBox(QStringLiteral("Törölt rendelések megjelenítése"), egyeb);
    CheckBox_torolve->setObjectName(QStringLiteral("CheckBox_torolve"));
    el->addWidget(CheckBox_teljesido);
    el->addWidget(CheckBox_torolve);
    sor->addWidget(egyeb);
    // A switch fires toggled for the button going off and for the one coming on. The handler works
    // out the state afresh from listaFajta, so running twice gives the same result.
    for (QRadioButton* r : RadioGroup_Lista)
        connect(r, &QRadioButton::toggled, this, [this] {
            const bool valaszthato = teljesitesValaszthato(RendelesLista(listaFajta()));
            // The tick is removed as well as the box disabled, because NyomtatasExecute reads
            // isChecked() without asking whether the box is enabled.
            if (!valaszthato) CheckBox_teljesido->setChecked(false);
            CheckBox_teljesido->setEnabled(valaszthato);
        });
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });

    using platform::db::FieldType;
    // The order of these fields is the order of the values in tablaFeltolt's appendRecord calls,
    // so a field added or moved here must be changed there too.
    m_tabla->setObjectName(QStringLiteral("ZQuery"));
    m_tabla->addField(QStringLiteral("hivszam"), FieldType::String);
    m_tabla->addField(QStringLiteral("kelte"), FieldType::Date);
    m_tabla->addField(QStringLiteral("telj_datum"), FieldType::Date);
    m_tabla->addField(QStringLiteral("tetel_adatsor"), FieldType::String);
    m_tabla->addField(QStringLiteral("mennyiseg"), FieldType::Decimal);
    m_tabla->addField(QStringLiteral("mee"), FieldType::String);
    m_tabla->addField(QStringLiteral("t_mennyiseg"), FieldType::Decimal);
    m_tabla->addField(QStringLiteral("tartozas"), FieldType::Decimal);
    m_tabla->addField(QStringLiteral("megjegyzes"), FieldType::String);
    // Has no column in the report; the detail band reads it to decide on the strike-out.
    m_tabla->addField(QStringLiteral("torolve"), FieldType::Integer);
    m_tabla->open();
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Beérkezett rendelések listája");
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Rendelési szám"), QStringLiteral("hivszam")),
                  analyses::szovegOszlop(2, QStringLiteral("Visszaig. dátuma"), QStringLiteral("kelte")),
                  analyses::szovegOszlop(3, QStringLiteral("Elvárt telj. dátuma"), QStringLiteral("telj_datum")),
                  analyses::szovegOszlop(4, QStringLiteral("Termék"), QStringLiteral("tetel_adatsor")),
                  analyses::szamOszlop(5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), false),
                  analyses::szovegOszlop(6, QStringLiteral("Mee"), QStringLiteral("mee")),
                  analyses::szamOszlop(7, QStringLiteral("Telj. mennyiség"), QStringLiteral("t_mennyiseg"), false),
                  analyses::szamOszlop(8, QStringLiteral("Fennálló tartozás"), QStringLiteral("tartozas"), false),
                  analyses::szovegOszlop(9, QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"))};
    m_report = analyses::listaReport(l);
    // A deleted order prints struck out.
    if (platform::report::Band* detail = m_report->band(l.detailBand)) {
        detail->beforePrint = [this](platform::report::Band& b, bool&) {
            // The same controls print row after row, so the strike-out is set both on and off;
            // setting it only for deleted orders would carry it over to the rows that follow.
            // Fulfilment rows hold 0 here and are not struck out, even under a deleted order.
            const bool torolt = m_tabla->fieldByName(QStringLiteral("torolve")).asInteger() == 1;
            for (const auto& c : b.controls()) c->font.setStrikeOut(torolt);
        };
    }
    resize(484, 220);
    FormCreate();
}

// Defined here because the header only declares RendelesSor, MemTable and Report, whose full types
// the members need for their destruction.
TBeerkezett_rendelesek_listazasa_QJDForm::~TBeerkezett_rendelesek_listazasa_QJDForm() = default;

int TBeerkezett_rendelesek_listazasa_QJDForm::listaFajta() const { return caValasztott(RadioGroup_Lista); }
// at() throws for a number without a button; a negative one becomes a huge size_t and throws too.
void TBeerkezett_rendelesek_listazasa_QJDForm::setListaFajta(int i) { RadioGroup_Lista.at(size_t(i))->setChecked(true); }

void TBeerkezett_rendelesek_listazasa_QJDForm::FormShow()
{
    setListaFajta(0);
    cbEgeszEv(DateTimePicker1, DateTimePicker2);
}

// Flattens m_sorok into the table: an order line with two fulfilments takes three rows. Fulfilment
// rows borrow the order's columns, with the document number in hivszam, the date in telj_datum,
// the quantity in t_mennyiseg and the kind in megjegyzes. A missing tMennyiseg is stored as null,
// so it stays distinct from a quantity of 0.
void TBeerkezett_rendelesek_listazasa_QJDForm::tablaFeltolt()
{
    m_tabla->emptyTable();
    for (const RendelesSor& r : m_sorok) {
        m_tabla->appendRecord({r.hivszam, r.kelte, r.teljDatum, r.tetelAdatsor, QVariant::fromValue(r.mennyiseg), r.mee,
                               r.tMennyiseg ? QVariant::fromValue(*r.tMennyiseg) : QVariant(), QVariant::fromValue(r.tartozas),
                               r.megjegyzes, r.torolve ? 1 : 0});
        // The fulfilling documents under the order line: number, date, quantity, kind.
        for (const TeljesitesSor& t : r.teljesitesek)
            m_tabla->appendRecord({t.bizonylatszam, QVariant(), t.kelte, QString(), QVariant(), QString(), QVariant::fromValue(t.mennyiseg),
                                   QVariant(), t.fajtaSzoveg(), 0});
    }
    // Appending leaves the table on its last row, so it is put back to the first one.
    m_tabla->first();
}

void TBeerkezett_rendelesek_listazasa_QJDForm::NyomtatasExecute()
{
    RendelesSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    // The button's place is cast straight to the enum, and the same number later picks the heading
    // from rendelesListaFeliratok().
    sz.lista = RendelesLista(listaFajta());
    sz.teljesitesek = CheckBox_teljesido->isChecked();
    sz.torolt = CheckBox_torolve->isChecked();
    // The order matters: the query fills m_sorok, tablaFeltolt copies from it, and the heading
    // texts are set last. sz is held by reference, so the callback must run before this method
    // returns.
    analyses::elonezetAtad(*m_report, *m_tabla, 62, m_lablec, [this, &sz] {
        m_sorok = rendelesek(m_conn, sz);
        tablaFeltolt();
        analyses::setFejSzovegek(*m_report, rendelesListaFeliratok().value(int(sz.lista)), rendelesSzuroSor(sz));
    });
}

// ---------------------------------------------------------------- pallet places

TEGYEDI_61_tetelek_listazasaForm::TEGYEDI_61_tetelek_listazasaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::make_unique<RaklaphelyLista>(&conn))
{
    auto* outer = cbAblak(this, QStringLiteral("EGYEDI_61_tetelek_listazasaForm"), QStringLiteral("Készlet lista"));
    auto* form = new QFormLayout;
    outer->addLayout(form);
    DateTimePicker_datum = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_datum->setObjectName(QStringLiteral("DateTimePicker_datum"));
    DateTimePicker_datum->setCalendarPopup(true);
    DateTimePicker_datum->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    form->addRow(QStringLiteral("Elszámolás dátuma:"), DateTimePicker_datum);
    MaskEdit_raklaphely = new QLineEdit(this);
    MaskEdit_raklaphely->setObjectName(QStringLiteral("MaskEdit_raklaphely"));
    // The mask's "/" is the place's own separator, not the program's date separator.
    MaskEdit_raklaphely->setInputMask(raklaphelyMaszk().inputMask());
    MaskEdit_raklaphely->setMaxLength(8);
    form->addRow(QStringLiteral("Raklaphely szűrő:"), MaskEdit_raklaphely);
    Edit_tetel_kod = caTetelSor(this, form, QStringLiteral("Tétel:"), "Edit_tetel_kod");
    Edit_tetel_kod->installEventFilter(this);
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    RadioGroup_Teljesseg = caRadioCsoport(this, sor, QStringLiteral(" TELJESSÉG "), "RadioGroup_Teljesseg", raklapTeljessegFeliratok());
    // These labels last only until FormShow sets the texts from the settings; the number of
    // buttons is fixed here.
    RadioGroup_sorrend = caRadioCsoport(this, sor, QStringLiteral(" Lista sorrend "), "RadioGroup_sorrend",
                                        raklapSorrendFeliratok({QStringLiteral("Sor2"), QStringLiteral("Sor3"), QStringLiteral("Sor4")}));
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(523, 300);
    FormCreate();
}

TEGYEDI_61_tetelek_listazasaForm::~TEGYEDI_61_tetelek_listazasaForm() = default;

// Reads the name rows once and gives them to both the sort labels and the list, so the two agree.
// The chosen item is not reset: TetelKod and its text stay from the earlier showing.
void TEGYEDI_61_tetelek_listazasaForm::FormShow()
{
    const QStringList sor234 = analyses::analizisBeallitasok(m_conn).tetelNevsorok;
    const QStringList cimek = raklapSorrendFeliratok(sor234);
    // value() gives an empty text when there are fewer labels than buttons.
    for (size_t i = 0; i < RadioGroup_sorrend.size(); ++i) RadioGroup_sorrend[i]->setText(cimek.value(int(i)));
    m_lista->setNevsorok(sor234);
    RadioGroup_sorrend.front()->setChecked(true);
    RadioGroup_Teljesseg.front()->setChecked(true);
    MaskEdit_raklaphely->clear();
    DateTimePicker_datum->setDate(QDate::currentDate());
    m_raktarKod = raklapRaktar(m_conn);
}

bool TEGYEDI_61_tetelek_listazasaForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == Edit_tetel_kod) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F2) {
            // The picker writes straight into TetelKod and the field, as no stock-kept check
            // follows in this window.
            analyses::tetelValaszt(&m_conn, TetelKod, Edit_tetel_kod);
            return true;
        }
        if (key == Qt::Key_Delete) {
            TetelKod = 0;
            Edit_tetel_kod->clear();
            return true;
        }
    }
    return LumaroForm::eventFilter(o, e);
}

void TEGYEDI_61_tetelek_listazasaForm::NyomtatasExecute()
{
    // 0 means FormShow got no warehouse for the pallet places, so nothing can be listed. This
    // window has no warehouse list to point to, hence the nullptr.
    if (m_raktarKod == 0) {
        cbRaktarKell(formDataModule(), nullptr);
        return;
    }
    RaklapSzuro sz;
    sz.raktarKod = m_raktarKod;
    sz.datum = DateTimePicker_datum->date();
    sz.teljesseg = RaklapTeljesseg(caValasztott(RadioGroup_Teljesseg));
    sz.sorrend = RaklapSorrend(caValasztott(RadioGroup_sorrend));
    // With an input mask, text() drops the unfilled places but keeps the separators, so an
    // untouched field need not give an empty string.
    sz.raklaphely = MaskEdit_raklaphely->text();
    sz.tetelKod = TetelKod;
    RaklapNevek n;
    n.teljesseg = raklapTeljessegFeliratok().value(int(sz.teljesseg));
    // Taken from the button because its text was set from the settings in FormShow; the report
    // then names the order just as the window does.
    n.sorrend = RadioGroup_sorrend.at(size_t(sz.sorrend))->text();
    n.tetel = Edit_tetel_kod->text();
    // sz and n are locals held by reference, so the callback has to run before this method
    // returns.
    analyses::elonezetAtad(m_lista->report(), m_lista->KeszletZReadOnlyQuery(), RaklaphelyLista::reportNumber(), m_lablec,
                           [this, &sz, &n] { m_lista->run(sz, n); });
}

} // namespace custom

/*
 * Runs a count window that connects a warehouse, lists its count rows, compares them with the
 * machine stock by shelf or by item, prints or copies the comparison and posts the differences.
 * m_raktar is the gate: KapcsolodasExecute sets it, another warehouse choice zeroes it, and list,
 * export and posting do nothing while it is 0. List and export read afresh through olvas, which
 * fills m_lista and the grid, and then give out m_lista by the column table in oszlopok. Posting
 * is handed the same settings from elemzesBeallitas. m_fut holds these actions back while a
 * posting runs.
 */
#include "planning/stocktaking/window/pradomit_leltar_kezeles_form.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/windows/ini_funct_widgets.h"
#include "planning/stocktaking/leltar_konyveles.h"
#include "planning/stocktaking/leltar_service.h"
#include "planning/stocktaking/window/leltar_konyveles_futtatas.h"
#include "planning/stocktaking/window/leltar_kezeles_form.h"
#include "planning/stocktaking/window/leltar_lista_jelentes.h"
#include "planning/stocktaking/window/leltar_raktar_valasztas.h"
#include "platform/report/data_source.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::stocktaking {

namespace {

// Grid text of a number: the decimal point becomes a comma, so 12.50 reads 12,50, and a missing
// value gives an empty cell instead of a zero.
QString szamSzoveg(const std::optional<Decimal>& d) { return d ? d->toString(2).replace(u'.', u',') : QString(); }
// vanLejarat decides whether the date counts as an expiry; if not, the text is empty.
QString lejaratSzoveg(const QDateTime& d) { return PolcosLeltar::vanLejarat(d) ? d.date().toString(QStringLiteral("yyyy.MM.dd.")) : QString(); }

// The comparison's columns as the report and the clipboard give them.
struct Oszlop {
    QString cim;
    // Names the field in the data source and in the report column alike, so the two cannot drift
    // apart. It holds only a pointer, which suits the string literals below; a temporary text
    // would leave it dangling.
    const char* mezo;
    double szelesseg;
    QString maszk;
    // Takes the cell's value from one row. It must also cope with a default-constructed row,
    // because isTextColumn calls it with one.
    std::function<QVariant(const PolcosElemzesSor&)> ertek;
};

// A missing value becomes an invalid QVariant, which ElemzesExportSorok::text turns into an empty
// cell, so "no value" stays distinct from 0.
QVariant opt(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); }

// Print and clipboard both walk this list, so its order is the column order of both, and a new
// column needs only a new entry here. sor2 and sor3 are captions, which the callers take from the
// second and third entries of ComboBox_sorrend.
QList<Oszlop> oszlopok(const QString& sor2, const QString& sor3)
{
    // The masks reach the printed columns only; the clipboard rows do not use them.
    const QString me = QStringLiteral("### ### ### ##0.00");
    const QString ft = QStringLiteral("### ### ### ##0");
    return {
        {QStringLiteral("Név"), "tetel_nev", 150, {}, [](const PolcosElemzesSor& s) { return QVariant(s.tetelNev); }},
        {sor2, "sor2", 70, {}, [](const PolcosElemzesSor& s) { return QVariant(s.sor2); }},
        {sor3, "sor3", 60, {}, [](const PolcosElemzesSor& s) { return QVariant(s.sor3); }},
        {QStringLiteral("Me.e."), "mee", 30, {}, [](const PolcosElemzesSor& s) { return QVariant(s.mee); }},
        {QStringLiteral("Leltározott"), "l_mennyiseg", 55, me, [](const PolcosElemzesSor& s) { return opt(s.lMennyiseg); }},
        {QStringLiteral("Gépi készlet"), "trpcs_mennyiseg", 55, me,
         [](const PolcosElemzesSor& s) { return opt(s.trpcsMennyiseg); }},
        {QStringLiteral("Leltározott polc"), "l_polc_cim", 60, {}, [](const PolcosElemzesSor& s) { return QVariant(s.lPolcCim); }},
        {QStringLiteral("Hiány"), "hiany", 50, ft, [](const PolcosElemzesSor& s) { return QVariant::fromValue(s.hiany); }},
        {QStringLiteral("Többlet"), "tobblet", 50, ft, [](const PolcosElemzesSor& s) { return QVariant::fromValue(s.tobblet); }},
        {QStringLiteral("Leltározott lejárat"), "l_lejarat", 60, {},
         [](const PolcosElemzesSor& s) { return QVariant(lejaratSzoveg(s.lLejarat)); }},
        {QStringLiteral("Gépi készlet polc"), "trpcs_polc_cim", 60, {},
         [](const PolcosElemzesSor& s) { return QVariant(s.trpcsPolcCim); }},
        {QStringLiteral("Kód"), "kod", 50, QStringLiteral("00000000"), [](const PolcosElemzesSor& s) { return QVariant(s.kod); }},
        {QStringLiteral("Hiány érték"), "hiany_ertek", 55, ft, [](const PolcosElemzesSor& s) { return opt(s.hianyErtek); }},
        {QStringLiteral("Többlet érték"), "tobblet_ertek", 55, ft, [](const PolcosElemzesSor& s) { return opt(s.tobbletErtek); }},
        {QStringLiteral("Leltározott érték"), "leltarozott_ertek", 60, ft,
         [](const PolcosElemzesSor& s) { return opt(s.leltarozottErtek); }},
        {QStringLiteral("Készlet érték"), "keszlet_ertek", 60, ft, [](const PolcosElemzesSor& s) { return opt(s.keszletErtek); }},
        {QStringLiteral("Gépi készlet lejárat"), "trpcs_lejarat", 60, {},
         [](const PolcosElemzesSor& s) { return QVariant(lejaratSzoveg(s.trpcsLejarat)); }},
    };
}

// The comparison's rows for the clipboard: numbers with the decimal comma,
// no grouping.
class ElemzesExportSorok : public IniFunct::ExportRows {
public:
    ElemzesExportSorok(const QList<PolcosElemzesSor>& sorok, QList<Oszlop> oszlopok)
        : m_sorok(sorok)
        , m_oszlopok(std::move(oszlopok))
    {
    }
    int columnCount() const override { return int(m_oszlopok.size()); }
    QString columnLabel(int column) const override { return m_oszlopok[column].cim; }
    bool isTextColumn(int column) const override
    {
        // The type is judged on an empty row. Names and expiry texts are a QString even when
        // empty, while "Kód" is an int, "Hiány" a Decimal and "Hiány érték" an invalid QVariant
        // without a value, so these three do not count as text.
        const QVariant v = m_oszlopok[column].ertek(PolcosElemzesSor{});
        return v.typeId() == QMetaType::QString;
    }
    int rowCount() const override { return int(m_sorok.size()); }
    QString text(int row, int column) const override
    {
        const QVariant v = m_oszlopok[column].ertek(m_sorok[row]);
        if (!v.isValid() || v.isNull()) return {};
        // Texts and ints are kept out of the Decimal branch, so a name keeps its points and a code
        // is written plainly: 123 goes out as 123, without the leading zeros of the grid.
        if (v.canConvert<Decimal>() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Int)
            return v.value<Decimal>().toString().replace(u'.', u',');
        return v.toString();
    }

private:
    // Only a reference: the list must outlive this object and stay unchanged while the rows are
    // read. The columns, in contrast, are owned.
    const QList<PolcosElemzesSor>& m_sorok;
    QList<Oszlop> m_oszlopok;
};

} // namespace

TPradomitLeltar_kezelesForm::TPradomitLeltar_kezelesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TLeltarKezelesForm(dm, conn, parent)
{
    setObjectName(QStringLiteral("PradomitLeltar_kezelesForm"));
    build();
}

// Runs once, from the constructor, and its order matters. The actions come first because the
// buttons are bound to them, and the signals are connected last, so the defaults set while
// building do not set off the handlers at the end.
void TPradomitLeltar_kezelesForm::build()
{
    alapAkciok();
    addWindowAction(Export, "Export", QStringLiteral("Leltár lista exportálás vágólapra"));

    auto* v = new QVBoxLayout(this);
    // raktarSor hands its delete button back through this pointer, so that the button can join
    // m_kapcsolt below.
    QPushButton* torles = nullptr;
    v->addLayout(raktarSor(torles));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // count rows
    auto* rows = new QWidget(PageControl1);
    auto* rv = new QVBoxLayout(rows);
    auto* kh = new QHBoxLayout;
    Edit_kereses = new QLineEdit(rows);
    Edit_kereses->setObjectName(QStringLiteral("Edit_kereses"));
    kh->addWidget(new QLabel(QStringLiteral("Keresés:"), rows));
    kh->addWidget(Edit_kereses, 1);
    rv->addLayout(kh);
    // sorokFrissites fills these nine columns by position, so a new or moved column must be
    // changed in both places.
    Grid_sorok = new QTableWidget(0, 9, rows);
    Grid_sorok->setObjectName(QStringLiteral("Grid_sorok"));
    Grid_sorok->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("2. sor"), QStringLiteral("Polc"),
                                           QStringLiteral("Mennyiség"), QStringLiteral("Lejárat"), QStringLiteral("Felhasználó"),
                                           QStringLiteral("Módosult"), QStringLiteral("Létrejött"), QStringLiteral("Megjegyzés")});
    Grid_sorok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rv->addWidget(Grid_sorok);
    PageControl1->addTab(rows, QStringLiteral("2.) Leltár tételek karbantartása"));

    // analysis
    auto* list = new QWidget(PageControl1);
    auto* lv = new QVBoxLayout(list);
    auto* mod = new QGroupBox(QStringLiteral("Listázás módja"), list);
    auto* mg = new QGridLayout(mod);
    Radio_polc = new QRadioButton(QStringLiteral("Polc szintű elemzés"), mod);
    Radio_polc->setObjectName(QStringLiteral("Radio_polc"));
    Radio_tetel = new QRadioButton(QStringLiteral("Tétel szintű elemzés"), mod);
    Radio_tetel->setObjectName(QStringLiteral("Radio_tetel"));
    mg->addWidget(Radio_polc, 0, 0);
    // At least three captions are needed. Their order is tied to elemzesBeallitas, which reads box
    // 0 as gepiLeltarNelkul, box 1 as leltarGepiNelkul and box 2 as illeszkedo.
    const QStringList cs = PolcosLeltar::sorcsoportFeliratok();
    for (int i = 0; i < 3; ++i) {
        CheckBox_sorcsoport[i] = new QCheckBox(cs[i], mod);
        // Object names count from 1: index 0 is CheckBox_sorcsoport1.
        CheckBox_sorcsoport[i]->setObjectName(QStringLiteral("CheckBox_sorcsoport%1").arg(i + 1));
        CheckBox_sorcsoport[i]->setChecked(true);
        // Rows 1 to 3 lie between Radio_polc in row 0 and Radio_tetel in row 4.
        mg->addWidget(CheckBox_sorcsoport[i], i + 1, 0);
    }
    mg->addWidget(Radio_tetel, 4, 0);
    CheckBox_egyezo = new QCheckBox(QStringLiteral("Csak egyező készletű sorok"), mod);
    CheckBox_egyezo->setObjectName(QStringLiteral("CheckBox_egyezo"));
    CheckBox_nem_egyezo = new QCheckBox(QStringLiteral("Csak NEM egyező készletű sorok"), mod);
    CheckBox_nem_egyezo->setObjectName(QStringLiteral("CheckBox_nem_egyezo"));
    mg->addWidget(CheckBox_egyezo, 0, 1);
    mg->addWidget(CheckBox_nem_egyezo, 1, 1);
    // Both radio buttons have the group box as parent, so Qt lets only one of them be checked at a
    // time.
    Radio_polc->setChecked(true);
    lv->addWidget(mod);
    auto* lg = new QGridLayout;
    ComboBox_sorok = new QComboBox(list);
    ComboBox_sorok->setObjectName(QStringLiteral("ComboBox_sorok"));
    // elemzesBeallitas casts the chosen position to LeltarSorok, so the captions have to follow
    // the order of that enum.
    ComboBox_sorok->addItems(leltarSorokFeliratok());
    ComboBox_sorrend = new QComboBox(list);
    ComboBox_sorrend->setObjectName(QStringLiteral("ComboBox_sorrend"));
    Edit_polcszuro = new QLineEdit(list);
    Edit_polcszuro->setObjectName(QStringLiteral("Edit_polcszuro"));
    lg->addWidget(new QLabel(QStringLiteral(" Listázandó sorok kiválsztása "), list), 0, 0);
    lg->addWidget(ComboBox_sorok, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral(" Lista sorrend "), list), 0, 2);
    lg->addWidget(ComboBox_sorrend, 0, 3);
    lg->addWidget(new QLabel(QStringLiteral(" Polc szűrő "), list), 1, 0);
    lg->addWidget(Edit_polcszuro, 1, 1);
    QPushButton* listaGomb = gomb(Listazas, list);
    QPushButton* exportGomb = gomb(Export, list);
    lg->addWidget(listaGomb, 1, 2);
    lg->addWidget(exportGomb, 1, 3);
    lv->addLayout(lg);
    // racs fills these eight columns by position; they are a selection from the columns printed
    // and exported.
    Grid_lista = new QTableWidget(0, 8, list);
    Grid_lista->setObjectName(QStringLiteral("Grid_lista"));
    Grid_lista->setHorizontalHeaderLabels({QStringLiteral("Kód"), QStringLiteral("Név"), QStringLiteral("Gépi készlet polc"),
                                           QStringLiteral("Gépi készlet"), QStringLiteral("Leltározott polc"),
                                           QStringLiteral("Leltározott"), QStringLiteral("Hiány"), QStringLiteral("Többlet")});
    Grid_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->addWidget(Grid_lista);
    PageControl1->addTab(list, QStringLiteral("3.) Leltár list (pillanatnyi helyzet elemzése)"));

    // posting
    auto* post = new QWidget(PageControl1);
    auto* pg = new QGridLayout(post);
    Label_hint = new QLabel(post);
    Label_hint->setWordWrap(true);
    pg->addWidget(Label_hint, 0, 0, 1, 2);
    ComboBox_hiany = new QComboBox(post);
    ComboBox_hiany->setObjectName(QStringLiteral("ComboBox_hiany"));
    ComboBox_tobblet = new QComboBox(post);
    ComboBox_tobblet->setObjectName(QStringLiteral("ComboBox_tobblet"));
    pg->addWidget(new QLabel(QStringLiteral("Készlethiányt helyesbítő kiadási mozgásnem:"), post), 1, 0);
    pg->addWidget(ComboBox_hiany, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("Készlettöbbletet helyesbítő bevételi mozgásnem:"), post), 2, 0);
    pg->addWidget(ComboBox_tobblet, 2, 1);
    QPushButton* konyvGomb = gomb(Konyveles, post);
    pg->addWidget(konyvGomb, 3, 0);
    pg->addWidget(gomb(Megszakitas, post), 3, 1);
    ProgressBar1 = new QProgressBar(post);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    pg->addWidget(ProgressBar1, 4, 0, 1, 2);
    // The empty row below takes the spare height and keeps the fields together at the top.
    pg->setRowStretch(5, 1);
    PageControl1->addTab(post, QStringLiteral("4.) LELTÁR HIÁNY ÉS TÖBBLET KÖNYVELÉSE"));
    v->addWidget(PageControl1, 1);

    v->addLayout(alsoSor());

    // What stays off until a warehouse is connected. Edit_kereses is left out on purpose of use:
    // Enter in it may make the first connection.
    m_kapcsolt = {listaGomb, exportGomb, ComboBox_sorok, ComboBox_sorrend, konyvGomb, ComboBox_hiany, ComboBox_tobblet, torles};
    Edit_kereses->installEventFilter(this);

    connect(Export, &QAction::triggered, this, [this] { platform::ui::runAction([this] { ExportExecute(); }); });
    // Another choice drops the connection at once. Without this, listing and posting would go on
    // with the old warehouse's code while the box shows the new name.
    connect(ComboBox_raktar, &QComboBox::currentIndexChanged, this, [this] {
        m_raktar = 0;
        setConnected(false);
    });
    // One handler serves both radio buttons, since choosing Radio_tetel switches Radio_polc off.
    // Disabling a box does not clear its tick, so elemzesBeallitas still passes the tick on at
    // item level.
    connect(Radio_polc, &QRadioButton::toggled, this, [this](bool on) {
        for (QCheckBox* c : CheckBox_sorcsoport) c->setEnabled(on);
        CheckBox_egyezo->setEnabled(on);
    });
    // The two "egyező" boxes exclude each other.
    connect(CheckBox_egyezo, &QCheckBox::toggled, this, [this](bool on) {
        // Clearing the other box sends toggled(false), which does nothing in its handler, so the
        // two do not call each other in a circle. Both boxes may be off together.
        if (on) CheckBox_nem_egyezo->setChecked(false);
    });
    connect(CheckBox_nem_egyezo, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CheckBox_egyezo->setChecked(false);
    });
}

bool TPradomitLeltar_kezelesForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in "Keresés:" connects again with the text as filter.
    if (watched == Edit_kereses && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Return key and the keypad's Enter as different keys.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::ui::runAction([this] { KapcsolodasExecute(); });
            // The key is used up here and does not reach the line edit.
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

// Brings the window to its unconnected start: the texts, grids and m_lista of an earlier use are
// dropped and the choices filled again.
void TPradomitLeltar_kezelesForm::FormShow()
{
    megnyitas();
    setWindowTitle(QStringLiteral("Leltár kezelés"));
    Label_hint->setText(QStringLiteral(
        "Csak a már ellenőrzött és jóváhagyott leltár hiányai és többletei könyvelhetők! A könyvelés során a\rprogram a "
        "hiány mennyiségeket kiadási, a többlet mennyiségeket bevételi raktár bizonylaton helyesbíti.\rA tévedésből "
        "elvégzett könyvelés eredményéül létrejött be és/vagy kiadási bizonylat sztornózható."));
    Edit_kereses->clear();
    Edit_polcszuro->clear();
    Grid_sorok->setRowCount(0);
    Grid_lista->setRowCount(0);
    m_lista.clear();
    PageControl1->setCurrentIndex(0);
    ComboBox_sorok->setCurrentIndex(0);
    const LeltarCegAdatok ceg = leltarCegAdatok(m_conn);
    ComboBox_sorrend->clear();
    // The position, 0 to 2, is cast to PolcosSorrend in elemzesBeallitas. The second and third
    // texts also serve as the captions of the sor2 and sor3 columns in print and export, so
    // neither the order nor the number of entries can change alone.
    ComboBox_sorrend->addItems({QStringLiteral("Megnevezés"), ceg.nevsorok[0], ceg.nevsorok[1]});
    leltarRaktarValasztas(m_dm, m_conn, ComboBox_raktar, false);
    // Filling the warehouse box sends no change signal, so the handler that drops the connection
    // does not run and its two steps are done here.
    m_raktar = 0;
    tabSzelesseg();
    setConnected(false);
}

void TPradomitLeltar_kezelesForm::setConnected(bool on)
{
    // Export is this window's own action; the base class knows only the shared ones.
    kapcsoltAllapot(on, {Export});
}

// Shows the count rows of m_raktar, which must be set before the call.
void TPradomitLeltar_kezelesForm::sorokFrissites()
{
    // The label counts by warehouse alone, while the grid below also follows the search text: the
    // label may say 120 with 3 rows listed.
    Label_sorok->setText(QString::number(LeltarService(m_dm).sorokSzama(m_raktar).db));
    const QList<PolcosLeltarsor> sorok = PolcosLeltar::leltarsorok(m_conn, m_raktar, Edit_kereses->text());
    // Also cuts off the surplus rows of a longer earlier list. The cells that remain are replaced
    // by setItem, which takes ownership of the new items and deletes the old ones.
    Grid_sorok->setRowCount(int(sorok.size()));
    // A time that was never set gives an empty cell.
    auto ido = [](const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString(); };
    for (int i = 0; i < sorok.size(); ++i) {
        const PolcosLeltarsor& s = sorok[i];
        const QStringList cells{s.tetelNev, s.sor2, s.polcCim, szamSzoveg(s.mennyiseg), lejaratSzoveg(s.lejarat), s.cUserid,
                                ido(s.modosult), ido(s.letrejott), s.megjegyzes};
        for (int c = 0; c < cells.size(); ++c) Grid_sorok->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void TPradomitLeltar_kezelesForm::KapcsolodasExecute()
{
    if (m_fut) return;
    const int raktar = kodja(ComboBox_raktar);
    // Code 0 means that no warehouse is chosen; the window then stays as it was.
    if (raktar == 0) return;
    // Set before sorokFrissites, which reads the warehouse from this member.
    m_raktar = raktar;
    sorokFrissites();
    LeltarService s(m_dm);
    tolt(ComboBox_hiany, s.mozgasnemek(MozgasnemValasztas::Hiany));
    tolt(ComboBox_tobblet, s.mozgasnemek(MozgasnemValasztas::Tobblet));
    // Cleared only after sorokFrissites has used the text as its filter. The grid stays filtered,
    // but the next refresh, for instance after a deletion, lists all rows unless something new has
    // been typed.
    Edit_kereses->clear();
    setConnected(true);
}

void TPradomitLeltar_kezelesForm::LeltarTorlesExecute()
{
    // torles asks its own question and returns false when nothing was deleted; the grid is then
    // left alone.
    if (torles(LeltarFajta::Teljes, leltarAblakJellemzok(LeltarAblak::Polcos).menuPont)) sorokFrissites();
}

// Gathers the choices for list, export and posting in one place, so all three work from the same
// reading of the window. m_raktar is taken as it is; the callers check for 0 first.
PolcosElemzesBeallitas TPradomitLeltar_kezelesForm::elemzesBeallitas() const
{
    PolcosElemzesBeallitas b;
    b.raktarKod = m_raktar;
    b.tetelSzint = Radio_tetel->isChecked();
    b.gepiLeltarNelkul = CheckBox_sorcsoport[0]->isChecked();
    b.leltarGepiNelkul = CheckBox_sorcsoport[1]->isChecked();
    b.illeszkedo = CheckBox_sorcsoport[2]->isChecked();
    b.csakEgyezo = CheckBox_egyezo->isChecked();
    b.csakNemEgyezo = CheckBox_nem_egyezo->isChecked();
    // An empty choice has index -1, which qMax lifts to 0, the first entry; a cast of -1 would
    // give no valid enum value.
    b.sorok = LeltarSorok(qMax(0, ComboBox_sorok->currentIndex()));
    b.sorrend = PolcosSorrend(qMax(0, ComboBox_sorrend->currentIndex()));
    // A filter of spaces alone becomes an empty text.
    b.polcSzuro = Edit_polcszuro->text().trimmed();
    b.beszerzesiArLathato = felhasznalo().beszerzesiArLathato;
    return b;
}

// Reads the comparison into m_lista and shows it; false means that the settings were refused and
// the user has been told why. Callers must stop on false.
bool TPradomitLeltar_kezelesForm::olvas()
{
    try {
        // The assignment happens only after a successful read, so a refusal leaves the earlier
        // m_lista and the grid matching each other.
        m_lista = PolcosLeltar::olvas(m_conn, elemzesBeallitas());
    } catch (const PolcosBeallitasHiba& e) {
        platform::ui::showMessage(e.text());
        return false;
    }
    racs();
    return true;
}

void TPradomitLeltar_kezelesForm::racs()
{
    Grid_lista->setRowCount(int(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const PolcosElemzesSor& s = m_lista[i];
        // Pads the code with zeros to eight digits: 123 becomes 00000123. A longer code is not
        // cut.
        const QStringList cells{QStringLiteral("%1").arg(s.kod, 8, 10, QLatin1Char('0')),
                                s.tetelNev,
                                s.trpcsPolcCim,
                                szamSzoveg(s.trpcsMennyiseg),
                                s.lPolcCim,
                                szamSzoveg(s.lMennyiseg),
                                szamSzoveg(s.hiany),
                                szamSzoveg(s.tobblet)};
        for (int c = 0; c < cells.size(); ++c) Grid_lista->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void TPradomitLeltar_kezelesForm::ListazasExecute()
{
    if (m_fut || m_raktar == 0) return;
    // Read again for each print, so the paper follows the present choices and data, not what the
    // grid showed earlier.
    if (!olvas()) return;
    nyomtatas();
}

void TPradomitLeltar_kezelesForm::ExportExecute()
{
    if (m_fut || m_raktar == 0) return;
    if (!olvas()) return;
    // The export object refers to m_lista instead of copying it, so the list must not be read
    // again before the export returns.
    ElemzesExportSorok sorok(m_lista, oszlopok(ComboBox_sorrend->itemText(1), ComboBox_sorrend->itemText(2)));
    IniFunct::ExportQueryToClipboard(sorok, true, QStringLiteral("Leltár exportálás a vágólapra ..."));
}

// Prints m_lista as it stands, so olvas must have succeeded just before.
void TPradomitLeltar_kezelesForm::nyomtatas()
{
    using platform::report::MemoryDataSource;
    const QList<Oszlop> cols = oszlopok(ComboBox_sorrend->itemText(1), ComboBox_sorrend->itemText(2));
    QStringList fields;
    for (const Oszlop& c : cols) fields << QLatin1String(c.mezo);
    // Lives on the stack while j keeps a pointer to it, so it must be declared here, in the scope
    // that also makes the jelentes call.
    MemoryDataSource source(fields);
    Decimal ossz[4];
    for (const PolcosElemzesSor& s : m_lista) {
        QVariantList row;
        // The values come from the same walk over cols as the field names, which keeps each value
        // under its own field.
        for (const Oszlop& c : cols) row << c.ertek(s);
        source.addRow(row);
        const std::optional<Decimal> ertekek[4] = {s.hianyErtek, s.tobbletErtek, s.leltarozottErtek, s.keszletErtek};
        // A missing value adds zero: 100, none and 50 total 150. The order of the four sums must
        // match cimek below.
        for (int i = 0; i < 4; ++i) ossz[i] += ertekek[i].value_or(Decimal());
    }
    QString listazo = Radio_polc->isChecked() ? Radio_polc->text() : Radio_tetel->text();
    // The ticked row groups are named only at shelf level, where their boxes are enabled; at item
    // level the caption of the radio button stands alone.
    if (Radio_polc->isChecked()) {
        listazo += QStringLiteral(" / ");
        for (QCheckBox* c : {CheckBox_sorcsoport[0], CheckBox_sorcsoport[1], CheckBox_sorcsoport[2], CheckBox_egyezo})
            if (c->isChecked()) listazo += c->text() + QStringLiteral(", ");
    }
    QString szuro = QStringLiteral("Raktár: ") + ComboBox_raktar->currentText();
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Értékelés módja: legutolsó beszerzési ár alapján"));
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Listázó: ") + listazo);
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Listázandó sorok: ") + ComboBox_sorok->currentText());
    LeltarJelentes j;
    j.nev = QStringLiteral("PradomitLeltar_kezelesForm_QuickRep");
    j.sorrend = ComboBox_sorrend->currentText();
    j.szuro = szuro;
    for (const Oszlop& c : cols) j.oszlopok << LeltarJelentesOszlop{c.cim, QLatin1String(c.mezo), c.szelesseg, c.maszk};
    j.forras = &source;
    const QStringList cimek{QStringLiteral("Hiány érték"), QStringLiteral("Többlet érték"), QStringLiteral("Leltározott érték"),
                            QStringLiteral("Készlet érték")};
    // Totals are printed as whole numbers, with halves going to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4.
    for (int i = 0; i < 4; ++i) j.osszegek << cimek[i] + QStringLiteral(": ") + ossz[i].toString(0, platform::RoundingMode::HalfEven);
    jelentes(j);
}

// Checks the settings, asks for confirmation, posts and reads the count rows again. Leaving at the
// check or at the question changes nothing.
void TPradomitLeltar_kezelesForm::KonyvelesExecute()
{
    if (m_raktar == 0 || m_fut) return;
    LeltarKonyvelesBeallitas b;
    b.ablak = LeltarAblak::Polcos;
    b.raktarKod = m_raktar;
    b.polcos = elemzesBeallitas();
    b.hianyMozgasnem = kodja(ComboBox_hiany);
    b.tobbletMozgasnem = kodja(ComboBox_tobblet);
    b.nyomtatas = true;
    // ellenoriz answers with the error text, or an empty one when the settings will do. It comes
    // before the confirmation, which already reads the rows to be posted.
    if (const QString hiba = LeltarKonyveles::ellenoriz(b); !hiba.isEmpty()) {
        // After the message the focus goes to the shortage box if its code is 0, otherwise to the
        // surplus box. With both codes 0 the user starts at the shortage box.
        platform::ui::showMessage(hiba, QStringLiteral("Tétel felviteli hiba"));
        (b.hianyMozgasnem == 0 ? ComboBox_hiany : ComboBox_tobblet)->setFocus();
        return;
    }
    if (!konyvelesMegerositese(m_dm, b, b.polcos.beszerzesiArLathato,
                               QStringLiteral("A leltárlista kinyomtátásra került? Ellenőrzése lezárult?\rA hiány és "
                                              "többlet tételeinek megszüntetésére irányuló\rraktári bizonylatok "
                                              "elkészítése folyatatódhat?\rA művelet végén a leltár automatikusan törlődik!")))
        return;
    // b already holds both codes; the boxes are locked so that the choices shown remain the ones
    // being posted.
    ComboBox_hiany->setEnabled(false);
    ComboBox_tobblet->setEnabled(false);
    ProgressBar1->setFormat(QStringLiteral("Adatok előkészítése ..."));
    konyvelesFuttatas(b, leltarAblakJellemzok(LeltarAblak::Polcos).menuPont);
    ComboBox_hiany->setEnabled(true);
    ComboBox_tobblet->setEnabled(true);
    // Done whatever the outcome, because the count may have been deleted at the end of the
    // posting.
    sorokFrissites();
}

} // namespace planning::stocktaking

/*
 * Runs the stocktaking window that serves three cases: the ordinary count, the consignment count
 * (BizomanyosLeltar) and the interim count (LeltarAblak::Idokozi). The user first connects to a
 * warehouse, which sets m_raktar; zero there means not connected, and entry, listing and posting
 * return early on it. Entry finds an item by picker, code or barcode, keeps it in m_tetel and
 * stores a count row through LeltarService. Listing reads the comparison into m_lista, which feeds
 * both the grid and the printed report. Posting collects the controls into one settings value, has
 * it checked, and hands it to the posting run. m_fut blocks these actions while it is set.
 */
#include "planning/stocktaking/window/vakleltar_kezeles_form.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_lookups.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/windows/date_field.h"
#include "data/windows/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "data/dm_info_records.h"
#include "data/dm_formula.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "data/pick_contract.h"
#include "items/vonalkod_bekeres.h"
#include "planning/stocktaking/leltar_service.h"
#include "planning/stocktaking/window/leltar_konyveles_futtatas.h"
#include "planning/stocktaking/window/leltar_lista_jelentes.h"
#include "planning/stocktaking/window/leltar_raktar_valasztas.h"
#include "planning/stocktaking/window/vakleltar_kezeles_tobblet_dialog_form.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::stocktaking {

namespace {

// Formats a value with a decimal comma, so 1234.56 is shown as 1234,56. A missing value gives an
// empty cell instead of a zero, which keeps "no figure" apart from "zero".
QString szam(const std::optional<Decimal>& d) { return d ? d->toString(2).replace(u'.', u',') : QString(); }

// Has three outcomes the callers must tell apart: blank text is the number zero, valid Hungarian
// input is its value, and text that does not parse is nullopt. Clearing the price field therefore
// stores a price of 0, while typing "abc" is refused in RogzitesExecute().
std::optional<Decimal> number(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty()) return Decimal();
    return Decimal::parseHungarian(t);
}

} // namespace

TVakleltar_kezelesForm::TVakleltar_kezelesForm(TDM& dm, QWidget* parent)
    : TVakleltar_kezelesForm(dm, LeltarAblak::Vak, parent)
{
}

// Common constructor for both window kinds. The kind is stored in the initialiser list because
// build() already branches on it, for the list page and for the print checkbox.
TVakleltar_kezelesForm::TVakleltar_kezelesForm(TDM& dm, LeltarAblak ablak, QWidget* parent)
    : TLeltarKezelesForm(dm, mainConnectionOf(dm), parent)
    , m_ablak(ablak)
{
    // The object name separates the two window kinds, which otherwise share this class and its
    // widgets.
    setObjectName(ablak == LeltarAblak::Idokozi ? QStringLiteral("Idokozi_leltar_kezelesForm")
                                                : QStringLiteral("Vakleltar_kezelesForm"));
    // The widgets have to exist before FormCreate() runs. What depends on the kind of count, such
    // as titles and tab captions, is filled in later by FormShow().
    build();
    FormCreate();
}

TIdokozi_leltar_kezelesForm::TIdokozi_leltar_kezelesForm(TDM& dm, QWidget* parent)
    : TVakleltar_kezelesForm(dm, LeltarAblak::Idokozi, parent)
{
}

// Creates the actions, the pages and then the signal connections. Widgets that differ between the
// three cases are created in each of them and hidden or left off the tabs, so the other methods
// can read them without null checks.
void TVakleltar_kezelesForm::build()
{
    alapAkciok();
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Tétel rögzítés"));
    addWindowAction(Kodbekeres, "Kodbekeres", QStringLiteral("Kód"));
    Kodbekeres->setToolTip(QStringLiteral("Kód aznosítás <F8>"));
    Kodbekeres->setShortcut(Qt::Key_F8);
    addWindowAction(UjTetel, "UjTetel", QStringLiteral("Új tétel"));
    UjTetel->setShortcut(Qt::Key_Insert);
    UjTetel->setShortcutContext(Qt::WindowShortcut);
    auto* v = new QVBoxLayout(this);
    // Filled in by raktarSor(), so that the delete button can join the list of
    // connection-dependent widgets at the end of the layout work.
    QPushButton* torlesGomb = nullptr;
    v->addLayout(raktarSor(torlesGomb));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    // Entry.
    auto* entry = new QWidget(PageControl1);
    auto* g = new QGridLayout(entry);
    Edit_tetel = new QLineEdit(entry);
    Edit_tetel->setObjectName(QStringLiteral("Edit_tetel"));
    // The item is not typed here. A click or F2 is caught by eventFilter() and opens the picker;
    // the text is a display of the item whose code is in m_tetel.
    Edit_tetel->setReadOnly(true);
    Edit_tetel->installEventFilter(this);
    Button_tetel = new QPushButton(QStringLiteral("Tétel törzs"), entry);
    Button_tetel->setObjectName(QStringLiteral("Button_tetel"));
    Button_vonalkod = new QPushButton(QStringLiteral("Vonalkód"), entry);
    Button_vonalkod->setObjectName(QStringLiteral("Button_vonalkod"));
    Button_kod = gomb(Kodbekeres, entry);
    addWindowAction(KodbekeresAllando, "KodbekeresAllando", QStringLiteral("Kódbekérés állandósítása"));
    // A toggle that is read at the end of RogzitesExecute(): while it is checked, the code field
    // opens again after each stored row. It sits in the context menu of the code button.
    KodbekeresAllando->setCheckable(true);
    PopupMenu_kod = new QMenu(this);
    PopupMenu_kod->setObjectName(QStringLiteral("PopupMenu_kod"));
    PopupMenu_kod->addAction(KodbekeresAllando);
    Button_kod->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button_kod, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu_kod->popup(Button_kod->mapToGlobal(at)); });
    Edit_vonalkod = new QLineEdit(entry);
    Edit_vonalkod->setObjectName(QStringLiteral("Edit_vonalkod"));
    CheckBox_auto = new QCheckBox(QStringLiteral("Automatikus rögzítés"), entry);
    CheckBox_auto->setObjectName(QStringLiteral("CheckBox_auto"));
    Edit_kod = new QLineEdit(entry);
    Edit_kod->setObjectName(QStringLiteral("Edit_kod"));
    Edit_mennyiseg = new QLineEdit(QStringLiteral("1"), entry);
    Edit_mennyiseg->setObjectName(QStringLiteral("Edit_mennyiseg"));
    // Stored rows are not edited in this window; a wrong one is offset by another. If 5 was stored
    // where 3 was counted, a further row of -2 brings the sum to 3, so RogzitesExecute() must keep
    // accepting negative quantities.
    Edit_mennyiseg->setToolTip(QStringLiteral("Hibásan rögzített tétel negatív előjelű mozgással javítható."));
    Edit_kiskerar = new QLineEdit(entry);
    Edit_kiskerar->setObjectName(QStringLiteral("Edit_kiskerar"));
    Edit_egyeb = new QLineEdit(entry);
    Edit_egyeb->setObjectName(QStringLiteral("Edit_egyeb"));
    Edit_egyeb->setMaxLength(60);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Tétel:"), entry), r, 0);
    g->addWidget(Edit_tetel, r, 1, 1, 3);
    g->addWidget(Button_tetel, r, 4);
    g->addWidget(Button_vonalkod, r, 5);
    g->addWidget(Button_kod, r, 6);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Vonalkód:"), entry), r, 0);
    g->addWidget(Edit_vonalkod, r, 1);
    g->addWidget(CheckBox_auto, r, 2);
    g->addWidget(new QLabel(QStringLiteral("Kód:"), entry), r, 3);
    g->addWidget(Edit_kod, r, 4);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Mennyiség:"), entry), r, 0);
    g->addWidget(Edit_mennyiseg, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Kiskerár:"), entry), r, 2);
    g->addWidget(Edit_kiskerar, r, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Egyéb:"), entry), r, 0);
    g->addWidget(Edit_egyeb, r, 1, 1, 3);
    auto* rogzitesGomb = gomb(Rogzites, entry);
    // Kept as a member because Enter in the retail price field moves the focus to this button.
    m_rogzitesGomb = rogzitesGomb;
    g->addWidget(rogzitesGomb, r, 4);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Leltár napló"), entry), r, 0);
    ++r;
    // The four column captions are set in FormShow(), since the interim window shows stock against
    // count while the other cases show price, quantity and total.
    Grid_naplo = new QTableWidget(0, 4, entry);
    Grid_naplo->setObjectName(QStringLiteral("Grid_naplo"));
    Grid_naplo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(Grid_naplo, r, 0, 1, 7);
    PageControl1->addTab(entry, QStringLiteral("2.) Leltár tételek karbantartása"));

    // List.
    auto* list = new QWidget(PageControl1);
    auto* lg = new QGridLayout(list);
    DateEdit_datum = dmwindows::dateField(list, QStringLiteral("DateEdit_datum"));
    ComboBox_sorok = new QComboBox(list);
    ComboBox_sorok->setObjectName(QStringLiteral("ComboBox_sorok"));
    ComboBox_sorok->addItems(leltarSorokFeliratok());
    ComboBox_sorrend = new QComboBox(list);
    ComboBox_sorrend->setObjectName(QStringLiteral("ComboBox_sorrend"));
    CheckBox_csoport = new QCheckBox(QStringLiteral("Lista tagolása a fajta besorolások alapján"), list);
    CheckBox_csoport->setObjectName(QStringLiteral("CheckBox_csoport"));
    lg->addWidget(new QLabel(QStringLiteral("Gépi készlet dátuma:"), list), 0, 0);
    lg->addWidget(DateEdit_datum, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral(" Listázandó sorok kiválsztása "), list), 0, 2);
    lg->addWidget(ComboBox_sorok, 0, 3);
    lg->addWidget(new QLabel(QStringLiteral(" Lista sorrend "), list), 0, 4);
    lg->addWidget(ComboBox_sorrend, 0, 5);
    auto* csoport = new QGroupBox(QStringLiteral(" Csoportosítás "), list);
    auto* cs = new QHBoxLayout(csoport);
    cs->addWidget(CheckBox_csoport);
    // The boxes stand for classification levels 1 to 6, so index i is level i + 1 in the object
    // name, in the list settings and in the report's field names. Their captions come from the
    // company data in FormShow().
    for (int i = 0; i < 6; ++i) {
        CheckBox_fajta[i] = new QCheckBox(csoport);
        CheckBox_fajta[i]->setObjectName(QStringLiteral("CheckBox_fajta%1").arg(i + 1));
        cs->addWidget(CheckBox_fajta[i]);
    }
    CheckBox_lapdobas = new QCheckBox(QStringLiteral("Lapdobás minden új 'fajta besorolás' csoport után"), csoport);
    CheckBox_lapdobas->setObjectName(QStringLiteral("CheckBox_lapdobas"));
    cs->addWidget(CheckBox_lapdobas);
    lg->addWidget(csoport, 1, 0, 1, 5);
    auto* listaGomb = gomb(Listazas, list);
    lg->addWidget(listaGomb, 1, 5);
    Grid_lista = new QTableWidget(0, 8, list);
    Grid_lista->setObjectName(QStringLiteral("Grid_lista"));
    Grid_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_lista->setHorizontalHeaderLabels({QStringLiteral("Kód"), QStringLiteral("Név"), QStringLiteral("Me.e."),
                                           QStringLiteral("Leltározott"), QStringLiteral("Gépi készlet"),
                                           QStringLiteral("Hiány"), QStringLiteral("Többlet"),
                                           QStringLiteral("Kisker érték")});
    lg->addWidget(Grid_lista, 2, 0, 1, 6);
    Grid_alsorok = new QTableWidget(0, 3, list);
    Grid_alsorok->setObjectName(QStringLiteral("Grid_alsorok"));
    Grid_alsorok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_alsorok->setHorizontalHeaderLabels({QStringLiteral("Egyéb"), QStringLiteral("Kiskerár"), QStringLiteral("Mennyiség")});
    lg->addWidget(Grid_alsorok, 3, 0, 1, 6);
    // The interim window has no list page, but its controls still exist under the hidden widget.
    // listaBeallitas() reads the date, the row filter and the order from them there too, because
    // konyvelesBeallitas() calls it for each kind of count. The posting page is thus the third tab
    // normally and the second in the interim window.
    if (!idokozi()) PageControl1->addTab(list, QStringLiteral("3.) Leltár list (pillanatnyi helyzet elemzése)"));
    else list->hide();

    // Posting.
    auto* post = new QWidget(PageControl1);
    auto* pg = new QGridLayout(post);
    Label_hiany = new QLabel(post);
    ComboBox_hiany = new QComboBox(post);
    ComboBox_hiany->setObjectName(QStringLiteral("ComboBox_hiany"));
    Label_tobblet = new QLabel(post);
    ComboBox_tobblet = new QComboBox(post);
    ComboBox_tobblet->setObjectName(QStringLiteral("ComboBox_tobblet"));
    Panel_bizomanyos = new QWidget(post);
    auto* pb = new QHBoxLayout(Panel_bizomanyos);
    Radio_szamlazas = new QRadioButton(QStringLiteral("Számlázás"), Panel_bizomanyos);
    Radio_szamlazas->setObjectName(QStringLiteral("Radio_szamlazas"));
    Radio_szallitozas = new QRadioButton(QStringLiteral("Szállítózás"), Panel_bizomanyos);
    Radio_szallitozas->setObjectName(QStringLiteral("Radio_szallitozas"));
    Radio_szamlazas->setChecked(true);
    pb->addWidget(Radio_szamlazas);
    pb->addWidget(Radio_szallitozas);
    CheckBox_visszavet = new QCheckBox(QStringLiteral("Egyeztetett, fennmaradó készlet visszavétele"), post);
    CheckBox_visszavet->setObjectName(QStringLiteral("CheckBox_visszavet"));
    ComboBox_visszavet = new QComboBox(post);
    ComboBox_visszavet->setObjectName(QStringLiteral("ComboBox_visszavet"));
    ComboBox_celraktar = new QComboBox(post);
    ComboBox_celraktar->setObjectName(QStringLiteral("ComboBox_celraktar"));
    CheckBox_nyomtatas = new QCheckBox(QStringLiteral("Elkészült bizonylatok nyomtatása"), post);
    CheckBox_nyomtatas->setObjectName(QStringLiteral("CheckBox_nyomtatas"));
    // The choice to print is offered for the interim count alone; konyvelesBeallitas() requests
    // printing in the other cases whatever this box holds.
    CheckBox_nyomtatas->setVisible(idokozi());
    ProgressBar1 = new QProgressBar(post);
    pg->addWidget(Panel_bizomanyos, 0, 0, 1, 2);
    pg->addWidget(Label_hiany, 1, 0);
    pg->addWidget(ComboBox_hiany, 1, 1);
    pg->addWidget(Label_tobblet, 2, 0);
    pg->addWidget(ComboBox_tobblet, 2, 1);
    pg->addWidget(CheckBox_visszavet, 3, 0, 1, 2);
    // The return's two choices, with their labels, belong to consignment mode.
    Label_visszavet = new QLabel(QStringLiteral("Egyeztetett, fennmaradó készlet visszavétele mn.:"), post);
    Label_visszavet->setBuddy(ComboBox_visszavet);
    Label_celraktar = new QLabel(QStringLiteral("Cél raktár:"), post);
    Label_celraktar->setBuddy(ComboBox_celraktar);
    pg->addWidget(Label_visszavet, 4, 0);
    pg->addWidget(ComboBox_visszavet, 4, 1);
    pg->addWidget(Label_celraktar, 5, 0);
    pg->addWidget(ComboBox_celraktar, 5, 1);
    pg->addWidget(CheckBox_nyomtatas, 6, 0, 1, 2);
    auto* konyvelesGomb = gomb(Konyveles, post);
    auto* megszakitasGomb = gomb(Megszakitas, post);
    pg->addWidget(konyvelesGomb, 7, 0);
    pg->addWidget(megszakitasGomb, 7, 1);
    pg->addWidget(ProgressBar1, 8, 0, 1, 2);
    // Must stay the last tab added: FormShow() finds it as count() - 1 and gives it the caption
    // that is left empty here.
    PageControl1->addTab(post, QString());

    v->addLayout(alsoSor());

    // The return checkbox and its two combo boxes are absent on purpose. setConnected() switches
    // them itself, because the combos depend on the checkbox as well as on the connection.
    m_kapcsolt = {Edit_tetel, Button_tetel, Button_vonalkod, Button_kod, Edit_mennyiseg, Edit_kiskerar, Edit_egyeb,
                  rogzitesGomb, listaGomb, DateEdit_datum, ComboBox_sorok, ComboBox_sorrend, konyvelesGomb,
                  ComboBox_hiany, ComboBox_tobblet, torlesGomb};

    connect(Rogzites, &QAction::triggered, this, &TVakleltar_kezelesForm::RogzitesExecute);
    // Insert opens the picker just when no item is waiting to be stored, so the key cannot replace
    // an item already taken into the entry fields.
    connect(UjTetel, &QAction::triggered, this, [this] {
        if (m_tetel == 0 && !m_fut) TetelValasztas();
    });
    connect(Kodbekeres, &QAction::triggered, this, [this] {
        // The action toggles the field. isHidden() tells whether the field itself was hidden;
        // isVisible() would also be false whenever its tab page is not showing.
        if (!Edit_kod->isHidden()) {
            Edit_kod->hide();
            Edit_tetel->setFocus();
            return;
        }
        kodMezoNyitas();
    });
    connect(Button_vonalkod, &QPushButton::clicked, this, [this] {
        if (!Edit_vonalkod->isHidden()) {
            Edit_vonalkod->hide();
            CheckBox_auto->hide();
            return;
        }
        // Code and barcode entry exclude each other. vonalkodMezoNyitas() does not hide the code
        // field, so it is done here; the opposite direction is handled inside kodMezoNyitas().
        Edit_kod->hide();
        vonalkodMezoNyitas();
    });
    // Clicking the checkbox takes the focus away from the barcode field; giving it back lets the
    // next scan land in the right place.
    connect(CheckBox_auto, &QCheckBox::clicked, this, [this] { Edit_vonalkod->setFocus(); });
    connect(Button_tetel, &QPushButton::clicked, this, &TVakleltar_kezelesForm::TetelValasztas);
    connect(Edit_kod, &QLineEdit::returnPressed, this, &TVakleltar_kezelesForm::KodKereses);
    connect(Edit_vonalkod, &QLineEdit::returnPressed, this, &TVakleltar_kezelesForm::VonalkodKereses);
    // Enter walks on to "Tétel rögzítés", where the next Enter posts.
    connect(Edit_mennyiseg, &QLineEdit::returnPressed, this, [this] { Edit_kiskerar->setFocus(); });
    connect(Edit_kiskerar, &QLineEdit::returnPressed, this, [this] { m_rogzitesGomb->setFocus(); });
    // Choosing another warehouse drops the connection, so rows cannot be stored or posted to the
    // old warehouse while the combo box shows a new one. The user has to connect again.
    connect(ComboBox_raktar, &QComboBox::currentIndexChanged, this, [this] { lekapcsol(); });
    // Switching grouping on with no level marked marks all six. If some are marked, say only level
    // 2, that choice is kept. Switching it off disables the boxes without clearing them, so the
    // same levels return when it is switched on again.
    connect(CheckBox_csoport, &QCheckBox::toggled, this, [this](bool on) {
        // Taken in a separate pass before anything is changed; testing inside the second loop
        // would see the marks that loop has just set.
        bool any = false;
        for (QCheckBox* c : CheckBox_fajta) any = any || c->isChecked();
        for (QCheckBox* c : CheckBox_fajta) {
            c->setEnabled(on);
            if (on && !any) c->setChecked(true);
        }
    });
    // Shows the remark and price groups of the selected item. It relies on grid row i being
    // m_lista[i], as racs() fills it.
    connect(Grid_lista, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Emptied before the checks, so that an invalid row or a dropped connection leaves no
        // detail rows of the previous item behind. Qt reports row -1 when there is no current
        // cell.
        Grid_alsorok->setRowCount(0);
        if (row < 0 || row >= m_lista.size() || m_raktar == 0) return;
        const QList<LeltarAlsor> sub = LeltarLista::alsorok(mainConnectionOf(m_dm), m_raktar, m_lista[row].kod);
        Grid_alsorok->setRowCount(int(sub.size()));
        for (int i = 0; i < sub.size(); ++i) {
            Grid_alsorok->setItem(i, 0, new QTableWidgetItem(sub[i].megjegyzes));
            Grid_alsorok->setItem(i, 1, new QTableWidgetItem(szam(sub[i].kiskerAr)));
            Grid_alsorok->setItem(i, 2, new QTableWidgetItem(szam(sub[i].mennyiseg)));
        }
    });
    // The two radio buttons share a parent and exclude each other, so watching one of them covers
    // both directions. The shortage movement types differ between invoicing and delivery notes and
    // are read again on each switch.
    connect(Radio_szamlazas, &QRadioButton::toggled, this, [this] { toltMozgasnemek(); });
    // The return's movement type and target warehouse open when the return is requested and a
    // warehouse is connected. setConnected() applies the same rule from the connection side, so
    // the two must be changed together.
    connect(CheckBox_visszavet, &QCheckBox::toggled, this, [this](bool on) {
        ComboBox_visszavet->setEnabled(on && m_raktar != 0);
        ComboBox_celraktar->setEnabled(on && m_raktar != 0);
    });
}

// Turns the read-only item field into a button: a mouse press or F2 opens the picker. Returning
// true consumes the event, so the line edit does not handle it too. While the field is disabled
// the event takes the normal route.
bool TVakleltar_kezelesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_tetel && Edit_tetel->isEnabled()) {
        const bool click = event->type() == QEvent::MouseButtonPress;
        const bool f2 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
        if (click || f2) {
            TetelValasztas();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

QString TVakleltar_kezelesForm::menuPont() const
{
    // The consignment count runs under the ordinary window kind, so its menu name has to come from
    // the flag and cannot be looked up by m_ablak. The result goes along with both deletion and
    // posting.
    if (BizomanyosLeltar) return QStringLiteral("Bizomnyoskszletvglegesfelszmolsa1");
    return leltarAblakJellemzok(m_ablak).menuPont;
}

// Brings the window to a fresh start at each showing: captions and visibility follow the kind of
// count, entry and grouping are reset, the lists are reloaded, and the window ends up
// disconnected. BizomanyosLeltar must be set before this runs, as the layout is decided here.
void TVakleltar_kezelesForm::FormShow()
{
    megnyitas();
    Grid_naplo->setRowCount(0);
    Grid_naplo->setHorizontalHeaderLabels(idokozi() ? QStringList{QStringLiteral("Név"), QStringLiteral("2. sor"),
                                                                  QStringLiteral("Készlet"), QStringLiteral("Leltározott")}
                                                    : QStringList{QStringLiteral("Név"), QStringLiteral("Elsz.ár"),
                                                                  QStringLiteral("Mennyiség"), QStringLiteral("Összesen")});
    const bool biz = BizomanyosLeltar && !idokozi();
    const QString cim = idokozi() ? QStringLiteral("Időközi Leltár kezelés")
                        : biz     ? QStringLiteral("Bizományos leltár kezelés")
                                  : QStringLiteral("Leltár kezelés");
    setWindowTitle(cim);
    // Posting is the last page: index 2 with the list page present, index 1 in the interim window.
    const int postTab = PageControl1->count() - 1;
    if (biz) {
        PageControl1->setTabText(postTab, QStringLiteral("4.) FOGYÁS, TÚLSZÁMLÁZÁS ÉS VISSZAVÉT KÖNYVELÉSE"));
        Label_hiany->setText(QStringLiteral("Leltárhiány számlázása a bizományosi partnernek:"));
        Label_tobblet->setText(QStringLiteral("Készlettöblet (túlszámlázás) megszüntetése: (ugyanaz mint fent)"));
    } else {
        PageControl1->setTabText(postTab, idokozi() ? QStringLiteral("3.) LELTÁR HIÁNY ÉS TÖBBLET KÖNYVELÉSE")
                                                    : QStringLiteral("4.) LELTÁR HIÁNY ÉS TÖBBLET KÖNYVELÉSE"));
        Label_hiany->setText(QStringLiteral("Készlethiányt helyesbítő kiadási mozgásnem:"));
        Label_tobblet->setText(QStringLiteral("Készlettöbbletet helyesbítő bevételi mozgásnem:"));
    }
    Panel_bizomanyos->setVisible(biz);
    // In consignment mode the surplus has no choice of its own; its label says it goes the same
    // way as the shortage above, so the combo box is hidden.
    ComboBox_tobblet->setVisible(!biz);
    CheckBox_visszavet->setVisible(biz);
    // Unchecked at each showing, so a return requested during an earlier consignment count does
    // not carry over into the next one.
    CheckBox_visszavet->setChecked(false);
    ComboBox_visszavet->setVisible(biz);
    ComboBox_celraktar->setVisible(biz);
    Label_visszavet->setVisible(biz);
    Label_celraktar->setVisible(biz);
    DateEdit_datum->setDate(QDate::currentDate());
    // Both quick entry fields start closed; the user opens one with its button or F8.
    bekeroMezokZarasa();
    m_vonalkodbol = false;
    PageControl1->setCurrentIndex(0);
    m_tetel = 0;
    Edit_tetel->clear();
    Edit_mennyiseg->setText(QStringLiteral("1"));
    CheckBox_csoport->setChecked(false);
    CheckBox_lapdobas->setChecked(false);
    for (QCheckBox* c : CheckBox_fajta) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    ComboBox_sorok->setCurrentIndex(0);
    // The order's captions are the name lines' own.
    const LeltarCegAdatok ceg = leltarCegAdatok(mainConnectionOf(m_dm));
    ComboBox_sorrend->clear();
    // The position matters: listaBeallitas() casts the index to LeltarSorrend, and nyomtatas()
    // takes items 1 to 3 as the headings of the additional name columns. A new entry or another
    // order here needs both to follow.
    ComboBox_sorrend->addItems({QStringLiteral("Megnevezés"), ceg.nevsorok[0], ceg.nevsorok[1], ceg.nevsorok[2]});
    for (int i = 0; i < 6; ++i) CheckBox_fajta[i]->setText(ceg.fajtaNevek[size_t(i)]);
    leltarRaktarValasztas(m_dm, mainConnectionOf(m_dm), ComboBox_raktar, biz);
    // The preset depends on the owner, looked up by tax number: printing starts checked unless the
    // owner's switch says interim counts stay unprinted. The user can still change it.
    if (idokozi()) CheckBox_nyomtatas->setChecked(!owners::ownerSwitches(ceg.tulajdonosAdoszam).interimCountUnprinted);
    tabSzelesseg();
    // Called last and explicitly. Filling the warehouse combo box may already have triggered it
    // through the index signal, but the window must start disconnected even if the index did not
    // change.
    lekapcsol();
}

// The consignment flag holds for one showing. Without the reset, the next opening would come up as
// a consignment count even if ordinary counting was asked for.
void TVakleltar_kezelesForm::FormClose() { BizomanyosLeltar = false; }

// Clears m_raktar before the controls are switched off. The zero is what the methods test, so an
// action reached by shortcut is stopped as well, not just one reached by a disabled button.
void TVakleltar_kezelesForm::lekapcsol()
{
    m_raktar = 0;
    setConnected(false);
}

void TVakleltar_kezelesForm::setConnected(bool on)
{
    kapcsoltAllapot(on, {Rogzites, Kodbekeres});
    // The return's choices need both conditions, so connecting alone does not open them while the
    // checkbox is empty.
    const bool visszavet = on && CheckBox_visszavet->isChecked();
    CheckBox_visszavet->setEnabled(on);
    ComboBox_visszavet->setEnabled(visszavet);
    ComboBox_celraktar->setEnabled(visszavet);
}

// Takes the chosen warehouse over and loads what depends on it. Nothing happens while a run is
// active or when the combo box yields code 0, which stands for no warehouse.
void TVakleltar_kezelesForm::KapcsolodasExecute()
{
    if (m_fut) return;
    const int raktar = kodja(ComboBox_raktar);
    if (raktar == 0) return;
    // Set before the refreshes below, because sorokFrissites() and naploFrissites() query by
    // m_raktar and not by the combo box.
    m_raktar = raktar;
    sorokFrissites();
    toltMozgasnemek();
    tolt(ComboBox_celraktar, LeltarService(m_dm).celRaktarak(), false);
    // The controls open after the loading, so if one of the queries above throws, they are not
    // enabled over half-filled lists.
    setConnected(true);
    if (idokozi()) naploFrissites();
}

// Loads the movement types for the posting page. The shortage list has three sources: the plain
// shortage types, or in consignment mode those for invoices or for delivery notes, depending on
// the radio button. It does not use m_raktar, so the radio button may trigger it without a
// connection.
void TVakleltar_kezelesForm::toltMozgasnemek()
{
    LeltarService s(m_dm);
    const bool biz = BizomanyosLeltar && !idokozi();
    tolt(ComboBox_hiany,
         s.mozgasnemek(!biz ? MozgasnemValasztas::Hiany
                       : Radio_szamlazas->isChecked() ? MozgasnemValasztas::HianySzamla
                                                      : MozgasnemValasztas::HianySzallito),
         true);
    tolt(ComboBox_tobblet, s.mozgasnemek(MozgasnemValasztas::Tobblet), true);
    tolt(ComboBox_visszavet, s.mozgasnemek(MozgasnemValasztas::Visszavet), true);
}

// Shows how many count rows exist for the connected warehouse and this window's kind of count. The
// kind is part of the query, so ordinary and interim rows are counted apart. It has to be called
// after each change to the rows: storing, deleting and posting.
void TVakleltar_kezelesForm::sorokFrissites()
{
    const LeltarSorokSzama n = LeltarService(m_dm).sorokSzama(m_raktar, LeltarFajta(leltarAblakJellemzok(m_ablak).leltarFajta));
    Label_sorok->setText(QString::number(n.db));
}

void TVakleltar_kezelesForm::naploFrissites()
{
    // The interim window's grid: the counted rows with the free stock.
    const QList<IdokoziNaploSor> sorok = idokoziNaplo(mainConnectionOf(m_dm), m_raktar);
    Grid_naplo->setRowCount(int(sorok.size()));
    for (int i = 0; i < sorok.size(); ++i) {
        Grid_naplo->setItem(i, 0, new QTableWidgetItem(sorok[i].nev));
        Grid_naplo->setItem(i, 1, new QTableWidgetItem(sorok[i].sor2));
        Grid_naplo->setItem(i, 2, new QTableWidgetItem(szam(sorok[i].szabad)));
        Grid_naplo->setItem(i, 3, new QTableWidgetItem(szam(sorok[i].mennyiseg)));
    }
}

// Makes an item the current one and fills its name, price and quantity. Success is reported
// through m_tetel: 0 means the code was not found, and the callers test that instead of a return
// value.
void TVakleltar_kezelesForm::tetelBeallitas(int kod)
{
    TDM& dm = m_dm;
    TTetelInfo info;
    lookupsOf(dm).GetTetelInfo(kod, QString(), QString(), QString(), info);
    m_tetel = info.Kod;
    if (m_tetel == 0) return;
    // Joins the name with its non-empty additional lines, so a gap leaves no double space: "A",
    // "", "B" becomes "A B".
    QStringList nev{info.nev};
    for (const QString& s : {info.sor2, info.sor3, info.sor4})
        if (!s.isEmpty()) nev << s;
    Edit_tetel->setText(nev.join(u' '));
    TEgysegar ar;
    // The price offered is the gross value under the default unit price. It is a suggestion in an
    // editable field; what stands there at storing time is what gets recorded.
    dmprices::GetTetelEgysegar(mainConnectionOf(dm), m_tetel, dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(dm), QString()), ar);
    Edit_kiskerar->setText(ar.brutto.toString(2).replace(u'.', u','));
    // A new item starts from a quantity of 1. VonalkodKereses() has to save and restore the field
    // around this call because of it.
    Edit_mennyiseg->setText(QStringLiteral("1"));
}

// Lets the user choose an item in the picker, started on the current item and given the connected
// warehouse. Cancelling keeps the item chosen earlier and puts the focus back on its field.
void TVakleltar_kezelesForm::TetelValasztas()
{
    if (m_fut) return;
    if (m_raktar == 0) return;
    pick::PickRequest req;
    req.KeresettKod = m_tetel;
    req.presets.insert(QStringLiteral("raktar_kod"), m_raktar);
    const pick::PickResult r = pick::TetelPicker::pick(req);
    if (!r.picked()) {
        Edit_tetel->setFocus();
        return;
    }
    TTetelInfo info;
    lookupsOf(m_dm).GetTetelInfo(r.KivalasztottKod.toInt(), QString(), QString(), QString(), info);
    // Type 0 items are refused because they carry no stock to count. The code is tested first, so
    // a failed lookup, whose record holds no real type, does not raise this message.
    if (info.Kod != 0 && info.tetel_tipus == 0) {
        platform::ui::showMessage(QStringLiteral("A kiválasztott tétel nem készletkezet típusú."), QStringLiteral("Tétel hiba"));
        return;
    }
    tetelBeallitas(info.Kod);
    // The quantity is selected as a whole, so typing replaces the preset 1 instead of adding
    // digits to it.
    Edit_mennyiseg->setFocus();
    Edit_mennyiseg->selectAll();
}

// Looks the typed code up when Enter is pressed. Text that is not a number becomes 0 through
// toInt(). If no item is found, two falling tones sound and the focus stays where it is, ready for
// a correction.
void TVakleltar_kezelesForm::KodKereses()
{
    tetelBeallitas(Edit_kod->text().trimmed().toInt());
    if (m_tetel == 0) {
        IniFunct::BeepSound(500, 100);
        IniFunct::BeepSound(300, 100);
        return;
    }
    Edit_tetel->setFocus();
}

// Resolves a scanned or typed barcode to an item. Up to one match is looked up directly; with two
// or more the user picks one in a dialog. Leaving that dialog without a choice keeps kod at 0 and
// ends in the same error tones as an unknown barcode.
void TVakleltar_kezelesForm::VonalkodKereses()
{
    TDM& dm = m_dm;
    const QString vonalkod = Edit_vonalkod->text().trimmed();
    int kod = 0;
    if (LeltarService(dm).vonalkodosTetelekSzama(vonalkod) < 2) {
        TTetelInfo info;
        lookupsOf(dm).GetTetelInfo_via_vonalkod(vonalkod, QString(), info);
        kod = info.Kod;
    } else {
        items::VonalkodKeres k;
        k.KezdoVonalkod = vonalkod;
        const std::optional<Decimal> q = number(Edit_mennyiseg);
        // The dialog takes a whole number: a quantity of 2,7 is offered as 2 and an empty field as
        // 0, while text that is not a number falls back to 1.
        k.KezdoMennyiseg = q ? q->truncated().toString().toInt() : 1;
        const items::VonalkodValasz v = items::vonalkodBekeres(k);
        if (v.valasztott) {
            kod = v.tetelKod;
            // The quantity from the dialog is written to the field first, so the saving step below
            // picks it up along with one typed before the scan.
            if (!v.mennyiseg.isEmpty()) Edit_mennyiseg->setText(v.mennyiseg);
        }
    }
    // tetelBeallitas() sets the quantity to 1. A user who typed 12 and then scanned would lose the
    // 12 without this copy, which is written back once the item is found.
    const QString mennyiseg = Edit_mennyiseg->text();
    tetelBeallitas(kod);
    if (m_tetel == 0) {
        IniFunct::BeepSound(500, 100);
        IniFunct::BeepSound(300, 100);
        return;
    }
    Edit_mennyiseg->setText(mennyiseg);
    // Remembers that the item came from a barcode, so that RogzitesExecute() opens the barcode
    // field again. It must be set before the automatic storing in the next step, which reads it.
    m_vonalkodbol = true;
    // With automatic storing the row is saved at once and the barcode field reopens empty, so
    // items can be scanned one after another without a key press. Otherwise the item waits for the
    // user to confirm it.
    if (CheckBox_auto->isChecked()) RogzitesExecute();
    else Edit_tetel->setFocus();
}

// Stores the current item as one count row, then empties the entry fields and reopens the kind of
// entry that was in use. It serves the button as well as automatic storing after a scan, so it
// checks the connection and the item itself.
void TVakleltar_kezelesForm::RogzitesExecute()
{
    if (m_fut) return;
    if (m_raktar == 0 || m_tetel == 0) return;
    const std::optional<Decimal> q = number(Edit_mennyiseg);
    const std::optional<Decimal> ar = number(Edit_kiskerar);
    // Both fields are parsed before anything is written. If both are wrong, the message quotes the
    // quantity; the price is reported once the quantity is right. Nothing is cleared, so the input
    // can be corrected in place.
    if (!q || !ar) {
        platform::ui::showError(QStringLiteral("'%1' nem érvényes szám.").arg(!q ? Edit_mennyiseg->text() : Edit_kiskerar->text()));
        return;
    }
    LeltarBejegyzes b{m_raktar, m_tetel, *q, *ar, Edit_egyeb->text(), LeltarFajta(leltarAblakJellemzok(m_ablak).leltarFajta)};
    LeltarRogzites r;
    try {
        // Stored and committed before anything else: a failed store keeps
        // what was typed.
        r = LeltarService(m_dm).rogzit(b);
    } catch (const std::exception& e) {
        platform::ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    // Built before the fields are cleared below, as the log row needs the item name and the
    // remark. trimmed() removes the trailing space left by an empty remark.
    const QString nev = QStringList{Edit_tetel->text(), Edit_egyeb->text()}.join(u' ').trimmed();
    bekeroMezokZarasa();
    // Without a current item a second Enter on the store button does nothing, so the same row is
    // not stored twice.
    m_tetel = 0;
    Edit_tetel->clear();
    Edit_kiskerar->clear();
    Edit_egyeb->clear();
    Edit_mennyiseg->setText(QStringLiteral("1"));
    sorokFrissites();
    // The interim log is read again from the database. In the other cases a row is appended with
    // the stored price and quantity and the total that the service returned.
    if (idokozi()) {
        naploFrissites();
    } else {
        Grid_naplo->insertRow(Grid_naplo->rowCount());
        const int row = Grid_naplo->rowCount() - 1;
        Grid_naplo->setItem(row, 0, new QTableWidgetItem(nev));
        Grid_naplo->setItem(row, 1, new QTableWidgetItem(szam(b.kiskerAr)));
        Grid_naplo->setItem(row, 2, new QTableWidgetItem(szam(b.mennyiseg)));
        Grid_naplo->setItem(row, 3, new QTableWidgetItem(szam(r.osszesen)));
    }
    platform::ui::beep();
    Edit_tetel->setFocus();
    // The flag is used up here, so the barcode field reopens once for each item found by barcode.
    // It comes after the focus call above, which would otherwise take the focus from the reopened
    // field.
    if (m_vonalkodbol) {
        m_vonalkodbol = false;
        vonalkodMezoNyitas();
    }
    // The kept code entry opens last, so it hides the barcode entry as its
    // key would.
    if (KodbekeresAllando->isChecked()) kodMezoNyitas();
}

// Opens the code field in place of the barcode entry. The preset 0 is selected, so the first digit
// typed overwrites it.
void TVakleltar_kezelesForm::kodMezoNyitas()
{
    Edit_vonalkod->hide();
    CheckBox_auto->hide();
    Edit_kod->setText(QStringLiteral("0"));
    Edit_kod->show();
    Edit_kod->setFocus();
    Edit_kod->selectAll();
}

// Opens the barcode field empty for the next scan. It leaves the code field alone, so callers must
// have hidden that one before, as the barcode button and RogzitesExecute() do.
void TVakleltar_kezelesForm::vonalkodMezoNyitas()
{
    Edit_vonalkod->clear();
    Edit_vonalkod->show();
    CheckBox_auto->show();
    Edit_vonalkod->setFocus();
}

void TVakleltar_kezelesForm::bekeroMezokZarasa()
{
    Edit_vonalkod->hide();
    CheckBox_auto->hide();
    Edit_kod->hide();
}

// torles() does the asking and deleting; false means nothing was deleted, and the grid stays as it
// is. After a deletion the log is emptied, and the interim window reads it again from the
// database.
void TVakleltar_kezelesForm::LeltarTorlesExecute()
{
    if (!torles(LeltarFajta(leltarAblakJellemzok(m_ablak).leltarFajta), menuPont())) return;
    Grid_naplo->setRowCount(0);
    if (idokozi()) naploFrissites();
    sorokFrissites();
}

// Collects the list page's settings for both listing and posting, so the stock date and the
// filters travel with the posting too.
LeltarListaBeallitas TVakleltar_kezelesForm::listaBeallitas() const
{
    LeltarListaBeallitas b;
    b.raktarKod = m_raktar;
    b.datum = DateEdit_datum->date();
    // An empty combo box reports index -1, which qMax turns into the first choice. The cast relies
    // on the entries standing in the order of the enum's values.
    b.sorok = LeltarSorok(qMax(0, ComboBox_sorok->currentIndex()));
    b.sorrend = LeltarSorrend(qMax(0, ComboBox_sorrend->currentIndex()));
    // Levels count when grouping is on; marks left on disabled boxes are ignored. With boxes 1 and
    // 3 marked the result is the levels 1 and 3, counted from one.
    if (CheckBox_csoport->isChecked())
        for (int i = 0; i < 6; ++i)
            if (CheckBox_fajta[i]->isChecked()) b.csoportSzintek << i + 1;
    b.beszerzesiArLathato = felhasznalo().beszerzesiArLathato;
    b.idokozi = idokozi();
    return b;
}

void TVakleltar_kezelesForm::ListazasExecute()
{
    if (m_fut) return;
    if (m_raktar == 0) return;
    // The result is kept in the member because the grid, its detail rows and the report all work
    // from it. It must be replaced before racs() runs, since the selection handler indexes into it
    // by grid row.
    m_lista = LeltarLista::olvas(mainConnectionOf(m_dm), listaBeallitas());
    racs();
    nyomtatas();
}

// Builds the report from m_lista without reading the comparison again, so paper and grid show the
// same rows. The remark and price groups are the exception: they are queried per item while the
// report runs.
void TVakleltar_kezelesForm::nyomtatas()
{
    using namespace platform::report;
    // The order is binding: the rows below are filled by position. Sixteen item fields come first,
    // then six classification codes, then their six names.
    const QStringList fields{QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("sor2"),
                             QStringLiteral("sor3"), QStringLiteral("sor4"), QStringLiteral("mee"),
                             QStringLiteral("leltarozott"), QStringLiteral("keszlet"), QStringLiteral("hiany"),
                             QStringLiteral("tobblet"), QStringLiteral("ertek"), QStringLiteral("vonal"),
                             QStringLiteral("hiany_ertek"), QStringLiteral("tobblet_ertek"),
                             QStringLiteral("leltarozott_ertek"), QStringLiteral("keszlet_ertek"),
                             QStringLiteral("fajta1"), QStringLiteral("fajta2"), QStringLiteral("fajta3"),
                             QStringLiteral("fajta4"), QStringLiteral("fajta5"), QStringLiteral("fajta6"),
                             QStringLiteral("fajta_nev1"), QStringLiteral("fajta_nev2"), QStringLiteral("fajta_nev3"),
                             QStringLiteral("fajta_nev4"), QStringLiteral("fajta_nev5"), QStringLiteral("fajta_nev6")};
    MemoryDataSource source(fields);
    // A missing value is passed as an invalid QVariant, which keeps it distinguishable from a real
    // zero in the report's data.
    auto v = [](const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); };
    Decimal ossz[5];
    for (const LeltarListaSor& s : m_lista) {
        QVariantList row{s.kod, s.nev, s.sor2, s.sor3, s.sor4, s.mee, v(s.leltarozott), v(s.keszlet), QVariant::fromValue(s.hiany),
                         QVariant::fromValue(s.tobblet), v(s.ertek), s.vonal, v(s.hianyErtek), v(s.tobbletErtek),
                         v(s.leltarozottErtek), v(s.keszletErtek)};
        for (int f = 0; f < 6; ++f) row << s.fajta[f];
        for (int f = 0; f < 6; ++f) row << s.fajtaNev[f];
        source.addRow(row);
        // Same order as the captions in cimek further down, as ossz[i] is printed with cimek[i]. A
        // missing value adds nothing to its total.
        const std::optional<Decimal> ertekek[5] = {s.ertek, s.hianyErtek, s.tobbletErtek, s.leltarozottErtek, s.keszletErtek};
        for (int i = 0; i < 5; ++i) ossz[i] = ossz[i] + ertekek[i].value_or(Decimal());
    }
    QString szuro = QStringLiteral("Raktár: ") + ComboBox_raktar->currentText();
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Értékelés módja: legutolsó beszerzési ár alapján"));
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Listázandó sorok: ") + ComboBox_sorok->currentText());
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Gépi készlet dátuma: ")
                                                    + DateEdit_datum->date().toString(QStringLiteral("yyyy.MM.dd.")));
    const QString me = QStringLiteral("### ### ### ##0.00");
    const QString ft = QStringLiteral("### ### ### ##0");
    LeltarJelentes j;
    j.nev = QStringLiteral("Vakleltar_kezelesForm_QuickRep");
    j.sorrend = ComboBox_sorrend->currentText();
    j.szuro = szuro;
    j.oszlopok = {
        {QStringLiteral("Kód"), QStringLiteral("kod"), 50, QStringLiteral("00000000")},
        {QStringLiteral("Név"), QStringLiteral("lang_0000040e"), 150, {}},
        {ComboBox_sorrend->itemText(1), QStringLiteral("sor2"), 70, {}},
        {ComboBox_sorrend->itemText(2), QStringLiteral("sor3"), 60, {}},
        {ComboBox_sorrend->itemText(3), QStringLiteral("sor4"), 60, {}},
        {QStringLiteral("Me.e."), QStringLiteral("mee"), 30, {}},
        {QStringLiteral("Leltározott"), QStringLiteral("leltarozott"), 60, me},
        {QStringLiteral("Gépi készlet"), QStringLiteral("keszlet"), 60, me},
        {QStringLiteral("Hiány"), QStringLiteral("hiany"), 55, me},
        {QStringLiteral("Többlet"), QStringLiteral("tobblet"), 55, me},
        {QStringLiteral("Kisker érték"), QStringLiteral("ertek"), 65, ft},
        {QStringLiteral("Csík"), QStringLiteral("vonal"), 80, {}},
        {QStringLiteral("Hiány érték"), QStringLiteral("hiany_ertek"), 60, ft},
        {QStringLiteral("Többlet érték"), QStringLiteral("tobblet_ertek"), 60, ft},
        {QStringLiteral("Leltározott érték"), QStringLiteral("leltarozott_ertek"), 65, ft},
        {QStringLiteral("Készlet érték"), QStringLiteral("keszlet_ertek"), 65, ft},
    };
    // The report borrows the local data source, and the band callbacks hold references to it and
    // to alsorok. jelentes() therefore has to be finished with them by the time it returns.
    j.forras = &source;
    const QStringList cimek{QStringLiteral("Kisker érték"), QStringLiteral("Hiány érték"), QStringLiteral("Többlet érték"),
                            QStringLiteral("Leltározott érték"), QStringLiteral("Készlet érték")};
    // Totals are rounded to whole units after summing, with halves going to the even neighbour:
    // 1234.5 prints as 1234 and 1235.5 as 1236. Rounding the rows first could give a different
    // sum.
    for (int i = 0; i < 5; ++i) j.osszegek << cimek[i] + QStringLiteral(": ") + ossz[i].toString(0, platform::RoundingMode::HalfEven);

    // The remark and price groups of an item under its row, when it has more
    // than one.
    MemoryDataSource alsorok({QStringLiteral("megjegyzes"), QStringLiteral("mennyiseg"), QStringLiteral("kisker_ar")});
    const int raktar = m_raktar;
    QList<int> szintek;
    if (CheckBox_csoport->isChecked())
        for (int i = 0; i < 6; ++i)
            if (CheckBox_fajta[i]->isChecked()) szintek << i + 1;
    const bool lapdobas = CheckBox_lapdobas->isChecked();
    // Adds the bands beyond the plain columns when the report is assembled. With no level marked
    // there is no group band, and the lapdobas setting has no effect.
    j.savok = [&](Report& r, Band& detail) {
        if (!szintek.isEmpty()) {
            // A new group whenever the sum of the checked levels' codes changes.
            Band& g = r.addGroup(QString(), QStringLiteral("QRGroup_fajta"), pxToMm(18));
            // The source is captured by reference, so the expression sees the row being printed,
            // while the levels are copied into the callback.
            g.groupExpression = [&source, szintek] {
                qlonglong osszeg = 0;
                for (int l : szintek) osszeg += source.value(QStringLiteral("fajta%1").arg(l)).toLongLong();
                return QVariant(osszeg);
            };
            g.forceNewPage = lapdobas;
            Control& nev = g.addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_fajta"), {});
            nev.setPixelGeometry(0, 0, 600, 16);
            nev.font = reportFont(9, true);
            // The group heading joins the names of the marked levels, for instance "A | B" for two
            // of them, read from the current row.
            nev.expression = [&source, szintek] {
                QStringList nevek;
                for (int l : szintek) nevek << source.value(QStringLiteral("fajta_nev%1").arg(l)).toString();
                return nevek.join(QStringLiteral(" | "));
            };
        }
        Band& sub = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail_alsorok"), pxToMm(16));
        sub.source = &alsorok;
        // Fills the detail source for the item of the current row, using its code and the
        // warehouse connected when printing began.
        sub.prepare = [&source, &alsorok, raktar, &dm = m_dm] {
            // Cleared before the early return below; otherwise an item with a single group would
            // print the detail rows of the item before it.
            alsorok.clear();
            const QList<LeltarAlsor> csoportok =
                LeltarLista::alsorok(mainConnectionOf(dm), raktar, source.value(QStringLiteral("kod")).toInt());
            if (csoportok.size() < 2) return;
            for (const LeltarAlsor& a : csoportok)
                alsorok.addRow({a.megjegyzes, QVariant::fromValue(a.mennyiseg), QVariant::fromValue(a.kiskerAr)});
        };
        // Ties a detail field (mezo) to the main column it stands under (fo) and gives its number
        // mask. The fo names must match field names in j.oszlopok, or no position is found for the
        // detail column.
        struct Par {
            const char* mezo;
            const char* fo;
            const char* maszk;
        };
        const Par parok[] = {{"megjegyzes", "lang_0000040e", ""},
                             {"mennyiseg", "leltarozott", "### ### ### ##0.00"},
                             {"kisker_ar", "ertek", "### ### ### ##0"}};
        for (const Par& p : parok) {
            Control& c = sub.addDataText(QStringLiteral("QRDBText_alsor_") + QLatin1String(p.mezo), QLatin1String(p.mezo), {},
                                         QLatin1String(p.maszk));
            c.setPixelGeometry(0, 0, 100, 14);
            c.font = reportFont(7);
        }
        // The three columns stand under the name, the counted quantity and
        // the retail value, wherever the user put those.
        sub.beforePrint = [&detail, parok](Band& b, bool&) {
            for (const Par& p : parok) {
                Control* c = b.control(QStringLiteral("QRDBText_alsor_") + QLatin1String(p.mezo));
                for (const auto& d : detail.controls())
                    if (d->field == QLatin1String(p.fo)) {
                        // Position and width are taken from the main column and the height stays
                        // the detail's own. A main column at x 50 and 30 wide puts the detail text
                        // at x 50, 30 wide; the line after it makes a switched-off main column
                        // switch off its detail as well.
                        c->geometry = QRectF(d->geometry.x(), 0, d->geometry.width(), c->geometry.height());
                        c->enabled = d->enabled;
                    }
            }
        };
    };
    jelentes(j);
}

// Writes m_lista into the grid in the same order. The selection handler uses the grid row as an
// index into m_lista, so sorting the grid on its own would show the details of the wrong item.
void TVakleltar_kezelesForm::racs()
{
    Grid_lista->setRowCount(int(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const LeltarListaSor& s = m_lista[i];
        // The code is padded to eight digits, so 123 appears as 00000123, matching the mask of the
        // report's code column. The cells follow the order of the eight headings set in build().
        const QStringList cells{QStringLiteral("%1").arg(s.kod, 8, 10, QLatin1Char('0')), s.nev, s.mee, szam(s.leltarozott),
                                szam(s.keszlet), szam(s.hiany), szam(s.tobblet), szam(s.ertek)};
        for (int c = 0; c < cells.size(); ++c) Grid_lista->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// Takes a snapshot of everything the posting depends on, so the check, the confirmation and the
// run work from the same values.
LeltarKonyvelesBeallitas TVakleltar_kezelesForm::konyvelesBeallitas() const
{
    LeltarKonyvelesBeallitas b;
    b.ablak = m_ablak;
    b.raktarKod = m_raktar;
    // The flag counts outside the interim window alone, and a return can be requested just in
    // consignment mode.
    b.bizomanyos = BizomanyosLeltar && !idokozi();
    b.lista = listaBeallitas();
    b.hianyMozgasnem = kodja(ComboBox_hiany);
    b.tobbletMozgasnem = kodja(ComboBox_tobblet);
    b.szamlazas = Radio_szamlazas->isChecked();
    b.visszavet = b.bizomanyos && CheckBox_visszavet->isChecked();
    b.visszavetMozgasnem = kodja(ComboBox_visszavet);
    b.celRaktar = kodja(ComboBox_celraktar);
    // Documents are printed in the ordinary and consignment cases without asking; the interim
    // window follows its checkbox.
    b.nyomtatas = !idokozi() || CheckBox_nyomtatas->isChecked();
    return b;
}

// Posts the differences of the connected warehouse. Settings are read once, then checked, then
// confirmed, and only after that does the run start; each earlier step can still leave without
// anything written. The interim count skips the final confirmation.
void TVakleltar_kezelesForm::KonyvelesExecute()
{
    if (m_raktar == 0 || m_fut) return;
    const LeltarKonyvelesBeallitas b = konyvelesBeallitas();
    const QString felviteliHiba = QStringLiteral("Tétel felviteli hiba");
    // Every question comes before the posting's transaction.
    if (b.visszavet
        && platform::ui::askQuestion(QStringLiteral("Egyeztetett, fennmaradó készlet visszavétele funkciót is választotta, "
                                                    "folytatja a könyvelési megszakítja a könyvelési folyamatot?"),
                                     QStringLiteral("Figyelmeztető ablak"))
               == platform::ui::DialogButton::Yes)
        return;
    // An empty text means the settings are complete. Otherwise the message is shown and the focus
    // goes to the first gap: the shortage type, then in consignment mode the return type or the
    // target warehouse, and in the other cases the surplus type.
    if (const QString hiba = LeltarKonyveles::ellenoriz(b); !hiba.isEmpty()) {
        platform::ui::showMessage(hiba, felviteliHiba);
        (b.hianyMozgasnem == 0 ? ComboBox_hiany : b.bizomanyos && b.visszavetMozgasnem == 0 ? ComboBox_visszavet
                                                : b.bizomanyos                              ? ComboBox_celraktar
                                                                                            : ComboBox_tobblet)
            ->setFocus();
        return;
    }
    // The question tells what the posting will write off (uncounted items
    // go to 0) before anything is written.
    if (!idokozi()
        && !konyvelesMegerositese(m_dm, b, b.lista.beszerzesiArLathato,
                                  QStringLiteral("A leltárlista kinyomtátásra került? Ellenőrzése lezárult?\rA hiány és "
                                                 "többlet tételeinek megszüntetésére irányuló\rraktári bizonylatok "
                                                 "elkészítése folyatatódhat?")))
        return;

    konyvelesFuttatas(b, menuPont());
    // The posting may have changed the count rows, so the interim log and the row counter are read
    // again from the database instead of being adjusted here.
    if (idokozi()) naploFrissites();
    sorokFrissites();
}

} // namespace planning::stocktaking

/*
 * Builds the item window and carries values between its controls and TetelTorzs, which holds the
 * filter values, the datasets and the saving. A filter control writes into the shared szuro and
 * marks the list as pending; RefreshData then runs the query, and szuroKi writes the filters back
 * to the controls, with m_syncing keeping that from counting as typing. The tabs and grids are
 * bound to the datasets of TetelTorzs, whose detail rows are loaded according to flags the window
 * sets for the front tab and the right panel. As a picker, the window gets its request through
 * tetelKivalasztas before it runs modally, and the choice is read back afterwards.
 */
#include "items/tetel_form.h"

#include "items/tetel_alrekord_fulek.h"
#include "items/tetel_egyeb_fulek.h"

#include <algorithm>

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "data/price_lookups.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "items/tetel_ablakok.h"
#include "items/racs_betumeret.h"
#include "items/tetel_kepek_ful.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

using platform::Decimal;
using platform::ui::guarded;
using platform::ui::runAction;

namespace items {

namespace {

// Empty and unreadable texts both give the default Decimal, so a half-typed number such as "-"
// sets a neutral filter value and raises no error. Hungarian notation is tried before the plain
// one.
Decimal parseNumber(const QString& text)
{
    if (text.trimmed().isEmpty()) return Decimal();
    if (auto d = Decimal::parseHungarian(text)) return *d;
    if (auto d = Decimal::parse(text)) return *d;
    return Decimal();
}

// Titles hold accented letters and are read as UTF-8, field names as Latin-1. The width is left at
// 0; the side grid sets its own widths afterwards.
std::vector<platform::ui::GridColumn> cols(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<master::ColumnSpec> specs;
    for (const auto& [f, t] : list) specs.push_back({QString::fromLatin1(f), QString::fromUtf8(t), 0});
    return master::gridColumns(specs);
}

} // namespace

TTetelForm::TTetelForm(TDM& dm, QWidget* parent)
    : master::MasterForm(dm, TetelTorzs::tetelProfile(), {}, parent, &mainConnectionOf(dm))
{
    // Created before the build steps, which bind controls to its datasets and capture references
    // to it.
    m_torzs = std::make_unique<TetelTorzs>(dm, &editor());
    if (RogzitesButton) {
        BitBtnPost = RogzitesButton;
        BitBtnPost->setObjectName(QStringLiteral("BitBtnPost"));
    }
    // The order of these steps matters. buildTabs makes the side grid of buildRightPanel sortable,
    // and buildActions hangs menus on both stock grids, puts a button on the price tab and
    // reconnects the reset button that buildFilters has disconnected.
    buildFilters();
    buildRightPanel();
    buildTabs();
    buildActions();
    buildKeys();
    // Typing on the list starts no search here (this filter runs first).
    DBGridMAIN->installEventFilter(this);
    racsBetumeretKerekkel(DBGridMAIN);
    // The list shows Hungarian titles only, never a key.
    model()->setTitledColumnsOnly(true);

    TetelTorzs& t = *m_torzs;
    connect(&t, &TetelTorzs::fokusz, this, [this](TetelFokusz f) { focusField(f); });
    connect(&t, &TetelTorzs::arFulNyitando, this, [this] { PageControl1->setCurrentWidget(TabSheet_Egysegarak); });
    connect(&t, &TetelTorzs::listaFokusz, this, [this] { DBGridMAIN->setFocus(); });
    connect(&t, &TetelTorzs::szerkesztesValtozott, this, [this](bool) { priceEditorState(); });
    // A new current row can be of another item type, so the tabs are shown or hidden again. The
    // price hint is worked out here just while the price tab is in front; tabChanged does it when
    // that tab comes forward.
    connect(&t.TetelZQuery(), &platform::db::Dataset::currentChanged, this, [this](int) {
        typeVisibility();
        if (TabSheet_Egysegarak && PageControl1->currentWidget() == TabSheet_Egysegarak)
            DBEdit_Egysegar->setToolTip(m_torzs->utolsoBeszerzesiArHint());
    });
}

TTetelForm::~TTetelForm() = default;

QLineEdit* TTetelForm::addFilterEdit(QWidget* host, const char* name)
{
    auto* e = new QLineEdit(host);
    e->setObjectName(QString::fromLatin1(name));
    // Both steps are needed for Enter to run the query: the installed filter brings the key to
    // eventFilter, and membership in this list tells it that the control is a filter.
    m_filterControls.push_back(e);
    e->installEventFilter(this);
    return e;
}

void TTetelForm::buildFilters()
{
    TetelTorzs& t = *m_torzs;
    auto* host = new QWidget(Panel_Szures);
    host->setObjectName(QStringLiteral("Panel_Szurok"));
    auto* grid = new QGridLayout(host);
    int row = 0;
    // A label and its control take two grid columns, so col 1 means columns 2 and 3, and three
    // pairs fill six columns. The row counter is captured by reference and moved on by hand
    // between the groups.
    auto add = [&](const QString& label, QWidget* w, int col = 0) {
        auto* l = new QLabel(label, host);
        grid->addWidget(l, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
        return l;
    };
    Edit_nev = addFilterEdit(host, "Edit_nev");
    add(QStringLiteral("Név:"), Edit_nev);
    Edit_kod = addFilterEdit(host, "Edit_kod");
    add(QStringLiteral("Kód:"), Edit_kod, 1);
    Edit_vonalkod = addFilterEdit(host, "Edit_vonalkod");
    add(QStringLiteral("Vonalkód:"), Edit_vonalkod, 2);
    ++row;
    Edit_sor2_szuro = addFilterEdit(host, "Edit_sor2_szuro");
    // FormShow finds this label by name to put the owner's own caption on it: "Label_" followed by
    // the edit's name without its "Edit_". Renaming one of the two without the other leaves the
    // fixed caption in place.
    add(QStringLiteral("2. sor:"), Edit_sor2_szuro)->setObjectName(QStringLiteral("Label_sor2_szuro"));
    Edit_sor3_szuro = addFilterEdit(host, "Edit_sor3_szuro");
    add(QStringLiteral("3. sor:"), Edit_sor3_szuro, 1)->setObjectName(QStringLiteral("Label_sor3_szuro"));
    Edit_sor4_szuro = addFilterEdit(host, "Edit_sor4_szuro");
    add(QStringLiteral("4. sor:"), Edit_sor4_szuro, 2)->setObjectName(QStringLiteral("Label_sor4_szuro"));
    ++row;
    Edit_szoveges_kod = addFilterEdit(host, "Edit_szoveges_kod");
    Edit_szoveges_kod->setToolTip(QStringLiteral("Szöveges kód (ez a szöveges kód szűrő mező)"));
    add(QStringLiteral("Szöveges kód:"), Edit_szoveges_kod);
    Edit_egyedi_kod = addFilterEdit(host, "Edit_egyedi_kod");
    Label_egyedi_kod = add(QStringLiteral("Egyedi kód:"), Edit_egyedi_kod, 1);
    ComboBox_tetel_tipus_szuro = new QComboBox(host);
    ComboBox_tetel_tipus_szuro->setObjectName(QStringLiteral("ComboBox_tetel_tipus_szuro"));
    ComboBox_tetel_tipus_szuro->addItems(TetelTipusNevek());
    // The list position is itself the type filter, so 0 would filter for the first type and -1
    // stands for no selection. The signal is not connected yet, so this does not mark the list as
    // pending.
    ComboBox_tetel_tipus_szuro->setCurrentIndex(-1);
    m_filterControls.push_back(ComboBox_tetel_tipus_szuro);
    add(QStringLiteral("Tétel típus:"), ComboBox_tetel_tipus_szuro, 2);
    ++row;
    ComboBox_hasznalatban = new QComboBox(host);
    ComboBox_hasznalatban->setObjectName(QStringLiteral("ComboBox_hasznalatban"));
    ComboBox_hasznalatban->addItems(HasznalatbanSzuroNevek());
    m_filterControls.push_back(ComboBox_hasznalatban);
    add(QStringLiteral("Státusz:"), ComboBox_hasznalatban);
    CheckBox_webboltban = new QCheckBox(QStringLiteral("Webes"), host);
    CheckBox_webboltban->setObjectName(QStringLiteral("CheckBox_webboltban"));
    CheckBox_webboltban_kiemelt = new QCheckBox(QStringLiteral("Kiemelt"), host);
    CheckBox_webboltban_kiemelt->setObjectName(QStringLiteral("CheckBox_webboltban_kiemelt"));
    grid->addWidget(CheckBox_webboltban, row, 2);
    grid->addWidget(CheckBox_webboltban_kiemelt, row, 3);
    CheckBox_automatikus_frissites = new QCheckBox(QStringLiteral("automatikus frissítés"), Panel_SzuresSav);
    CheckBox_automatikus_frissites->setObjectName(QStringLiteral("CheckBox_automatikus_frissites"));
    if (auto* bar = qobject_cast<QHBoxLayout*>(Panel_SzuresSav->layout())) bar->addWidget(CheckBox_automatikus_frissites);
    ++row;
    CheckBox_fajta = new QCheckBox(QStringLiteral("fajta szűrő:"), host);
    CheckBox_fajta->setObjectName(QStringLiteral("CheckBox_fajta"));
    grid->addWidget(CheckBox_fajta, row, 0);
    auto* fajtak = new QHBoxLayout;
    // These edits just show names. The codes are kept in FajtaSzuroKod under the same index from 0
    // to 5, and szuroKi fills the names in; the object names count from 1.
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(host);
        e->setObjectName(QStringLiteral("Edit_Fajta%1").arg(i + 1));
        e->setReadOnly(true);
        Edit_Fajta[size_t(i)] = e;
        fajtak->addWidget(e);
    }
    auto* fajtaGomb = new QPushButton(QStringLiteral("Fajta törzs"), host);
    fajtaGomb->setObjectName(QStringLiteral("Button_fajta_torzs"));
    // In a dialog an auto-default button may be pressed by Enter, which in this window belongs to
    // the filters.
    fajtaGomb->setAutoDefault(false);
    fajtak->addWidget(fajtaGomb);
    grid->addLayout(fajtak, row, 1, 1, 5);
    ++row;
    GroupBox_egysegar_szuro = new QGroupBox(QStringLiteral(" Nettó egységár "), host);
    GroupBox_egysegar_szuro->setObjectName(QStringLiteral("GroupBox_egysegar_szuro"));
    auto* ar = new QHBoxLayout(GroupBox_egysegar_szuro);
    NumEdit_egysegar = addFilterEdit(GroupBox_egysegar_szuro, "NumEdit_egysegar");
    NumEdit_egysegar->setToolTip(QStringLiteral("A megadott egységárú tételek szűrése."));
    SpinEdit_egysegar_sav = new QSpinBox(GroupBox_egysegar_szuro);
    SpinEdit_egysegar_sav->setObjectName(QStringLiteral("SpinEdit_egysegar_sav"));
    SpinEdit_egysegar_sav->setRange(0, 6);
    SpinEdit_egysegar_sav->setToolTip(QStringLiteral("Az egységár szűrő sávja."));
    ar->addWidget(NumEdit_egysegar);
    ar->addWidget(SpinEdit_egysegar_sav);
    grid->addWidget(GroupBox_egysegar_szuro, row, 0, 1, 2);
    Edit_csak_keszleten_raktar = new QLineEdit(host);
    Edit_csak_keszleten_raktar->setObjectName(QStringLiteral("Edit_csak_keszleten_raktar"));
    Edit_csak_keszleten_raktar->setReadOnly(true);
    ComboBox_csak_keszleten_mode = new QComboBox(host);
    ComboBox_csak_keszleten_mode->setObjectName(QStringLiteral("ComboBox_csak_keszleten_mode"));
    ComboBox_csak_keszleten_mode->addItems(KeszletModNevek());
    m_filterControls.push_back(ComboBox_csak_keszleten_mode);
    auto* keszlet = new QHBoxLayout;
    keszlet->addWidget(new QLabel(QStringLiteral("Készlet függő:"), host));
    keszlet->addWidget(Edit_csak_keszleten_raktar);
    keszlet->addWidget(ComboBox_csak_keszleten_mode, 1);
    keszlet->addWidget(new QLabel(QStringLiteral("Készlet:"), host));
    NumEdit_keszlet = addFilterEdit(host, "NumEdit_keszlet");
    keszlet->addWidget(NumEdit_keszlet);
    grid->addLayout(keszlet, row, 2, 1, 4);
    if (auto* col = qobject_cast<QVBoxLayout*>(Panel_Szures->layout())) col->addWidget(host);

    Timer_automatikus_frissites = new QTimer(this);
    Timer_automatikus_frissites->setObjectName(QStringLiteral("Timer_automatikus_frissites"));
    // Single shot, and started again by markPending at a further change, so the query waits for a
    // pause of one second. Letters typed at 0, 400 and 800 ms cause one refresh, at about 1800 ms.
    // That refresh goes back to the start of the list but leaves the focus in the filter being
    // typed.
    Timer_automatikus_frissites->setSingleShot(true);
    Timer_automatikus_frissites->setInterval(1000);
    connect(Timer_automatikus_frissites, &QTimer::timeout, this, guarded([this] { RefreshData(true, false); }));

    // The text filters: a change clears the code and barcode filters.
    auto text = [this, &t](QLineEdit* e, QString TetelSzuro::* member) {
        connect(e, &QLineEdit::textChanged, this, [this, &t, member](const QString& s) {
            // szuroKi sets these texts as well. Without this test, writing the filters back would
            // run textFilterChanged, which clears the code and barcode filters and marks the list
            // as pending again.
            if (m_syncing) return;
            t.szuro.*member = s;
            textFilterChanged();
        });
    };
    text(Edit_nev, &TetelSzuro::nev);
    text(Edit_sor2_szuro, &TetelSzuro::sor2);
    text(Edit_sor3_szuro, &TetelSzuro::sor3);
    text(Edit_sor4_szuro, &TetelSzuro::sor4);
    text(Edit_szoveges_kod, &TetelSzuro::szovegesKod);
    text(Edit_egyedi_kod, &TetelSzuro::egyediKod);
    connect(ComboBox_tetel_tipus_szuro, &QComboBox::currentIndexChanged, this, [this, &t](int i) {
        if (m_syncing) return;
        // The position in the list is stored as the type number, so the names must stay in the
        // order of the types.
        t.szuro.tetelTipus = i;
        textFilterChanged();
    });
    connect(ComboBox_hasznalatban, &QComboBox::currentIndexChanged, this, [this, &t](int i) {
        if (m_syncing) return;
        t.szuro.hasznalatban = i;
        textFilterChanged();
    });
    // A typed code stands alone; so does a barcode.
    connect(Edit_kod, &QLineEdit::textChanged, this, [this, &t](const QString& s) {
        if (m_syncing) return;
        t.szuro.kod = s;
        t.szuro.kodElotti();
        // Empties the fields of the filters reset just before. The field being typed in already
        // holds the same text and is left alone, so its cursor does not move.
        szuroKi();
        // Without the timer: a partly typed code is not searched for, the list waits for Enter or
        // a refresh.
        markPending(false);
    });
    connect(Edit_vonalkod, &QLineEdit::textChanged, this, [this, &t](const QString& s) {
        if (m_syncing) return;
        t.szuro.kodElotti();
        t.szuro.kod.clear();
        t.szuro.webboltban = false;
        t.szuro.webboltbanKiemelt = false;
        // Written last, after the calls that reset the other filters, so the new barcode cannot be
        // reset along with them.
        t.szuro.vonalkod = s;
        szuroKi();
        markPending(false);
    });
    connect(NumEdit_egysegar, &QLineEdit::textChanged, this, [this, &t](const QString& s) {
        if (m_syncing) return;
        t.szuro.egysegar = parseNumber(s);
        markPending(false);
    });
    connect(SpinEdit_egysegar_sav, &QSpinBox::valueChanged, this, [this, &t](int v) {
        if (m_syncing) return;
        t.szuro.egysegarSav = v;
        markPending(false);
    });
    connect(NumEdit_keszlet, &QLineEdit::textChanged, this, [this, &t](const QString& s) {
        if (m_syncing) return;
        t.szuro.keszlet = parseNumber(s);
        markPending(false);
    });
    connect(ComboBox_csak_keszleten_mode, &QComboBox::currentIndexChanged, this, [this, &t](int i) {
        if (m_syncing) return;
        // No selection comes in as -1 and is stored as mode 0. The warehouse name is struck
        // through in modes 1 and 3 and shown plain in the others.
        t.szuro.keszletMod = qMax(0, i);
        QFont f = Edit_csak_keszleten_raktar->font();
        f.setStrikeOut(i == 1 || i == 3);
        Edit_csak_keszleten_raktar->setFont(f);
        markPending(false);
    });
    auto box = [this, &t](QCheckBox* b, bool TetelSzuro::* member) {
        // clicked comes from the user alone, not from setChecked, so the boxes set by szuroKi do
        // not report back as a changed filter.
        connect(b, &QCheckBox::clicked, this, [this, &t, member](bool on) {
            if (m_syncing) return;
            t.szuro.*member = on;
            markPending(false);
        });
    };
    box(CheckBox_fajta, &TetelSzuro::fajtaSzuro);
    box(CheckBox_webboltban, &TetelSzuro::webboltban);
    box(CheckBox_webboltban_kiemelt, &TetelSzuro::webboltbanKiemelt);
    connect(fajtaGomb, &QPushButton::clicked, this, guarded([this, &t] {
                // The codes go to the picker as one text, for example "3;7;0;0;0;0", and come back
                // in the same form. An empty answer leaves the filter as it was. An answer of
                // fewer than six codes replaces just the first ones, further codes beyond six are
                // ignored, and a part that is not a number becomes 0.
                QStringList kodok;
                for (int k : t.szuro.FajtaSzuroKod) kodok << QString::number(k);
                const QString valasz = TetelAblakok::pick(tetelAblakok().fajta, kodok.join(u';'));
                if (valasz.isEmpty()) return;
                const QStringList uj = valasz.split(u';');
                for (int i = 0; i < 6 && i < uj.size(); ++i) t.szuro.FajtaSzuroKod[size_t(i)] = uj[i].toInt();
                Fajta_nev_refresh();
                markPending(false);
            }));
    // The page number: a double-click opens a small edit that takes digits.
    Edit_Of_No = new QLineEdit(Panel_SzuresSav);
    Edit_Of_No->setObjectName(QStringLiteral("Edit_Of_No"));
    // Empty text passes this validator too, so Enter on an empty field still reaches
    // setPageFromEntry.
    Edit_Of_No->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_Of_No));
    Edit_Of_No->setMaximumWidth(60);
    Edit_Of_No->hide();
    // eventFilter hides the edit when it loses the focus, which drops an entry not confirmed with
    // Enter.
    Edit_Of_No->installEventFilter(this);
    if (auto* bar = qobject_cast<QHBoxLayout*>(Panel_SzuresSav->layout()))
        bar->insertWidget(bar->indexOf(Label_Of_No) + 1, Edit_Of_No);
    Label_Of_No->installEventFilter(this);
    connect(Edit_Of_No, &QLineEdit::returnPressed, this, guarded([this] {
                m_torzs->setPageFromEntry(Edit_Of_No->text());
                Edit_Of_No->hide();
                szuroKi();
                DBGridMAIN->setFocus();
            }));
    // The reset button resets every filter of this panel.
    SzuresTorles->disconnect();
    // Its earlier connections are dropped above. buildActions connects it to szures_torles, which
    // does not exist yet at this point.
    SzuresTorles->setToolTip(QStringLiteral("Összes szűrő alaphelyzetbe"));
}

void TTetelForm::buildRightPanel()
{
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    // The place of the list in the window's layout is noted before the list is taken out, so that
    // the splitter can go in at the same height with the stretch that lets it grow. If the list is
    // not found, the splitter goes to the top.
    const int at = root ? root->indexOf(DBGridMAIN) : -1;
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    if (root) root->removeWidget(DBGridMAIN);
    Splitter->addWidget(DBGridMAIN);
    Panel_right = new QWidget(Splitter);
    Panel_right->setObjectName(QStringLiteral("Panel_right"));
    auto* col = new QVBoxLayout(Panel_right);
    auto* besz = new QLabel(QStringLiteral("Utolsó besz.ár (HUF):"), Panel_right);
    besz->setObjectName(QStringLiteral("Label_utolso_besz_ar"));
    col->addWidget(besz);
    RxDBGrid_egysegar = new QTableView(Panel_right);
    RxDBGrid_egysegar->setObjectName(QStringLiteral("RxDBGrid_egysegar"));
    auto* arModel = new platform::ui::DatasetModel(&m_torzs->Tetel_egysegarZQuery(), this);
    arModel->setColumns(cols({{"Egysegar_szoveg", "Egységár"}, {"egysegar", "Nettó"}, {"egysegar_brutto", "Bruttó"}}));
    RxDBGrid_egysegar->setModel(arModel);
    RxDBGrid_egysegar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    col->addWidget(RxDBGrid_egysegar);
    RxDBGrid_RaktarKeszlet = new QTableView(Panel_right);
    RxDBGrid_RaktarKeszlet->setObjectName(QStringLiteral("RxDBGrid_RaktarKeszlet"));
    auto* oldalModel = new platform::ui::DatasetModel(&m_torzs->Tetel_raktarOldalZQuery(), this);
    auto oldalCols = cols({{"raktar", "Raktár"}, {"keszlet", "Készlet"}, {"szabad", "Szabad"}, {"foglalt", "Foglalt"},
                           {"atl_atlagar", "Átlagár"}, {"rendelt", "Rendelt"}});
    // The warehouse name needs room for text; the number columns share one narrow width.
    for (auto& c : oldalCols) c.width = c.fieldName == QLatin1String("raktar") ? 120 : 51;
    oldalModel->setColumns(oldalCols);
    RxDBGrid_RaktarKeszlet->setModel(oldalModel);
    RxDBGrid_RaktarKeszlet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    col->addWidget(RxDBGrid_RaktarKeszlet);
    // The two small grids may get low (they scroll), so that the window with
    // its filters and edit panel open fits a 1366×768 screen.
    for (QTableView* g : {RxDBGrid_egysegar, RxDBGrid_RaktarKeszlet}) g->setMinimumHeight(48);
    Label_osszesen = new QLabel(QStringLiteral("Összesen:"), Panel_right);
    Label_osszesen->setObjectName(QStringLiteral("Label_osszesen"));
    col->addWidget(Label_osszesen);
    Splitter->addWidget(Panel_right);
    if (root) root->insertWidget(at < 0 ? 0 : at, Splitter, 1);
    // Dragging the splitter can open or close the right panel, and its details are loaded while it
    // is open.
    connect(Splitter, &QSplitter::splitterMoved, this, guarded([this](int, int) { updateRightPanel(); }));
    // The totals come from a dataset of their own and are rewritten when its rows are reset. The
    // three figures stand in the order stock, free, reserved; without a row just the caption is
    // left, so sums of the previous item do not stay.
    connect(&m_torzs->Tetel_raktar_osszegZQuery(), &platform::db::Dataset::rowsReset, this, [this] {
        TZQuery& s = m_torzs->Tetel_raktar_osszegZQuery();
        if (!s.isActive() || s.isEmpty()) {
            Label_osszesen->setText(QStringLiteral("Összesen:"));
            return;
        }
        Label_osszesen->setText(QStringLiteral("Összesen: ") + s.fieldByName(QStringLiteral("keszlet")).asDecimal().toHungarian(2)
                                + u' ' + s.fieldByName(QStringLiteral("szabad")).asDecimal().toHungarian(2) + u' '
                                + s.fieldByName(QStringLiteral("foglalt")).asDecimal().toHungarian(2));
    });
}

void TTetelForm::TobbNyelvuAdatlap(const QString& elotag)
{
    // elotag chooses the group of language fields the sheet works on. The empty prefix goes with
    // the item name, kept in lang_0000040e, and "zaradek_" goes with zaradek_lang_0000040e.
    TZQuery& q = m_torzs->TetelZQuery();
    // The item is stored and given up as by the window's own Rögzítés and
    // Visszavonás.
    TTobbNyelvuAdatlapForm::Megnyit(
        m_torzs->dataModule(), *q.connection(), this, q, elotag, windowTitle(), [this] { m_torzs->Rogzites(); },
        [this] { m_torzs->Visszavonas(); });
}

void TTetelForm::buildTabs()
{
    TetelTorzs& t = *m_torzs;
    TZQuery* q = &t.TetelZQuery();
    PageControl1 = new QTabWidget(Panel_Also);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of these calls is the order of the tabs, and FormShow selects index 0, so "Adatok"
    // has to stay first. The page pointer is passed by reference, since later code tells the tabs
    // apart by page and not by position.
    auto tab = [this](QWidget*& w, const char* name, const QString& caption) {
        w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, caption);
    };
    tab(TabSheet_adatok, "TabSheet_adatok", QStringLiteral("Adatok"));
    tab(TabSheet_keszlet, "TabSheet_keszlet", QStringLiteral("Készlet"));
    tab(TabSheet_Egysegarak, "TabSheet_Egysegarak", QStringLiteral("Egységárak"));
    tab(TabSheet_egyeb, "TabSheet_egyeb", QStringLiteral("Egyéb"));
    tab(TabSheet_kepek, "TabSheet_kepek", QStringLiteral("Képek"));
    tab(TabSheet_webleiras, "TabSheet_webleiras", QStringLiteral("Webbolt"));
    tab(TabSheet_megjegyzes, "TabSheet_megjegyzes", QStringLiteral("Megjegyzés"));
    tab(TabSheet1, "TabSheet1", QStringLiteral("Záradék"));
    tab(TabSheet2, "TabSheet2", QStringLiteral("Egyedi kódok"));
    tab(TabSheet_tulajdonsagok, "TabSheet_tulajdonsagok", QStringLiteral("Tulajdonságok"));
    tab(TabSheet4, "TabSheet4", QStringLiteral("Kapcsolt"));
    tab(TabSheet_termekdij, "TabSheet_termekdij", QStringLiteral("Termékdíj"));

    // "Adatok"
    auto* adatok = new QFormLayout(TabSheet_adatok);
    // Creates the edit, binds it to the item dataset and returns it, so that it can be placed in
    // the same expression. Edits that later code does not need are kept in local pointers; the
    // page owns them as their parent.
    auto line = [&](QLineEdit*& e, const char* name, const char* field) {
        e = new QLineEdit(TabSheet_adatok);
        e->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(e, q, QString::fromLatin1(field));
        return e;
    };
    QLineEdit* sor2 = nullptr;
    QLineEdit* sor3 = nullptr;
    QLineEdit* sor4 = nullptr;
    QLineEdit* vonalkod = nullptr;
    QLineEdit* tizedes = nullptr;
    // The names, notes, web texts and clauses in every language: the
    // multilingual sheet on the item, from a button beside each.
    auto nyelvGomb = [this](QToolButton*& b, QWidget* host, const char* name, const QString& elotag) {
        b = new QToolButton(host);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Több nyelvű adatlap"));
        // The prefix is captured by value, because the click comes long after this function has
        // returned.
        connect(b, &QToolButton::clicked, this, guarded([this, elotag] { TobbNyelvuAdatlap(elotag); }));
        return b;
    };
    auto* nevSor = new QHBoxLayout;
    nevSor->setContentsMargins(0, 0, 0, 0);
    nevSor->addWidget(line(DBEdit_nev, "DBEdit_nev", "lang_0000040e"), 1);
    nevSor->addWidget(nyelvGomb(SpeedButton_nev, TabSheet_adatok, "SpeedButton_nev", QString()));
    adatok->addRow(QStringLiteral("Név:"), nevSor);
    // eventFilter opens the edit panel when the name gets the focus.
    DBEdit_nev->installEventFilter(this);
    adatok->addRow(QStringLiteral("2. sor:"), line(sor2, "DBEdit_sor2", "sor2"));
    adatok->addRow(QStringLiteral("3. sor:"), line(sor3, "DBEdit_sor3", "sor3"));
    adatok->addRow(QStringLiteral("4. sor:"), line(sor4, "DBEdit_sor4", "sor4"));
    adatok->addRow(QStringLiteral("Vonalkód:"), line(vonalkod, "DBEdit_vonalkod", "vonalkod"));
    DBComboBox_tetel_tipus = new QComboBox(TabSheet_adatok);
    DBComboBox_tetel_tipus->setObjectName(QStringLiteral("DBComboBox_tetel_tipus"));
    QVariantList tipusok;
    // The stored values are 0 to 12 in the order of TetelTipusNevek, so value and list position
    // are the same number. A type added to the names needs this count raised as well.
    for (int i = 0; i < 13; ++i) tipusok << i;
    platform::ui::bindValueCombo(DBComboBox_tetel_tipus, q, QStringLiteral("tetel_tipus"), TetelTipusNevek(), tipusok);
    adatok->addRow(QStringLiteral("Tétel típus:"), DBComboBox_tetel_tipus);
    // A coded field shows its name beside the code.
    auto withName = [&](QLineEdit* code, const char* name, const char* field) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        code->setMaximumWidth(80);
        row->addWidget(code);
        auto* nev = new QLineEdit(TabSheet_adatok);
        nev->setObjectName(QString::fromLatin1(name));
        nev->setReadOnly(true);
        // The name cannot take the focus, so Tab goes from the code straight to the next editable
        // field.
        nev->setFocusPolicy(Qt::NoFocus);
        platform::ui::bindLineEdit(nev, q, QString::fromLatin1(field));
        row->addWidget(nev, 1);
        return row;
    };
    adatok->addRow(QStringLiteral("ÁFA kulcs:"), withName(line(DBEdit_afa_kulcs, "DBEdit_afa_kulcs", "afa_kulcs"),
                                                         "DBEdit_afa_kulcs_str", "AFA_kulcs_str"));
    adatok->addRow(QStringLiteral("Tétel besorolás:"), line(DBEdit_tetel_azonosito, "DBEdit_tetel_azonosito", "tetel_azonosito_kod"));
    adatok->addRow(QStringLiteral("Mennyiségi egység:"),
                   withName(line(DBEdit_mennyisegi_egyseg, "DBEdit_mennyisegi_egyseg", "mennyisegi_egyseg"),
                            "DBEdit_mennyisegi_egyseg_str", "Mennyisegi_egyseg_str"));
    adatok->addRow(QStringLiteral("Tizedesjegy:"), line(tizedes, "DBEdit_tizedesjegy", "tizedesjegy"));
    DBComboBox_hasznalatban = new QComboBox(TabSheet_adatok);
    DBComboBox_hasznalatban->setObjectName(QStringLiteral("DBComboBox_hasznalatban"));
    // Here the stored value is not the list position: the fourth entry, "Inaktív", is stored as 0,
    // and the first three as 1, 2 and 3. The two lists must be changed together.
    platform::ui::bindValueCombo(DBComboBox_hasznalatban, q, QStringLiteral("hasznalatban"),
                                 {QStringLiteral("Aktív - normál"), QStringLiteral("Aktív - elfekvő"),
                                  QStringLiteral("Aktív - rendelésre"), QStringLiteral("Inaktív")},
                                 {1, 2, 3, 0});
    adatok->addRow(QStringLiteral("Státusz:"), DBComboBox_hasznalatban);
    // The look-up windows of the coded fields; each returns a code that the
    // item takes.
    auto* gombok = new QHBoxLayout;
    // One row describes a button, the field it fills and the window it opens. The window is a
    // pointer to a member, so the function is fetched from tetelAblakok() at the click and may be
    // set after this form is built.
    struct Kereso {
        const char* name;
        const char* hint;
        const char* field;
        TetelAblakok::Pick TetelAblakok::* window;
    };
    const Kereso keresok[] = {{"Button_afa_kulcs", "ÁFAkulcs törzs", "afa_kulcs", &TetelAblakok::afaKulcs},
                              {"Button_tetel_azonosito", "Tétel besorolás törzs", "tetel_azonosito_kod",
                               &TetelAblakok::besorolas},
                              {"Button_szulo", "Tétel kapcsolat szülő", "tetel_kapcsolat_szulo", &TetelAblakok::szuloTetel},
                              {"Button_beszallito", "Partner törzs", "jellemzo_beszallito", &TetelAblakok::partner},
                              {"Button_fokonyviszam", "Partner törzs", "kapcsolt_fokonyviszam", &TetelAblakok::fokonyviSzam}};
    for (const Kereso& k : keresok) {
        auto* b = new QPushButton(QString::fromUtf8(k.hint), TabSheet_adatok);
        b->setObjectName(QString::fromLatin1(k.name));
        b->setToolTip(QString::fromUtf8(k.hint));
        b->setAutoDefault(false);
        // Field and window are copied out of the table for the lambda, since the table is a local
        // array that is gone by the time of the click.
        const QString field = QString::fromLatin1(k.field);
        const auto window = k.window;
        connect(b, &QPushButton::clicked, this, guarded([this, field, window] {
                    const TZQuery& tq = m_torzs->TetelZQuery();
                    // The window gets the code now in the row, or an empty text without a row. An
                    // empty answer is taken as no choice and leaves the field alone.
                    const QString current = tq.isActive() && !tq.isEmpty() ? tq.fieldByName(field).asString() : QString();
                    const QString valasz = TetelAblakok::pick(tetelAblakok().*window, current);
                    if (!valasz.isEmpty()) m_torzs->kodBeallitas(field, valasz);
                }));
        gombok->addWidget(b);
    }
    auto* mee = new QPushButton(QStringLiteral("Mennyiségi egység törzs"), TabSheet_adatok);
    mee->setObjectName(QStringLiteral("Button_mennyisegi_egyseg"));
    mee->setAutoDefault(false);
    // The unit of measure has a picker with a request and a result of its own, so it does not fit
    // the table above. Code 0 is sent when there is no current row.
    connect(mee, &QPushButton::clicked, this, guarded([this] {
                pick::PickRequest req;
                const TZQuery& tq = m_torzs->TetelZQuery();
                req.KeresettKod = tq.isActive() && !tq.isEmpty()
                                      ? int(tq.fieldByName(QStringLiteral("mennyisegi_egyseg")).asInteger())
                                      : 0;
                const pick::PickResult r = pick::MennyisegiEgysegPicker::pick(req);
                if (r.picked()) m_torzs->kodBeallitas(QStringLiteral("mennyisegi_egyseg"), r.KivalasztottKod.toInt());
            }));
    gombok->addWidget(mee);
    auto* vonalkodok = new QPushButton(QStringLiteral("További vonalkódok"), TabSheet_adatok);
    vonalkodok->setObjectName(QStringLiteral("Button_vonalkodok"));
    vonalkodok->setAutoDefault(false);
    connect(vonalkodok, &QPushButton::clicked, this, guarded([this] {
                const TZQuery& tq = m_torzs->TetelZQuery();
                // The window is opened for the code of the current item, so without a row there is
                // nothing to open it with.
                if (!tq.isActive() || tq.isEmpty()) return;
                TetelAblakok::open(tetelAblakok().vonalkodok, int(tq.fieldByName(QStringLiteral("kod")).asInteger()), 0);
            }));
    gombok->addWidget(vonalkodok);
    adatok->addRow(gombok);
    DBCheckBox_egyedi = new QCheckBox(QStringLiteral("Egyedileg nyilvántartandó"), TabSheet_adatok);
    DBCheckBox_egyedi->setObjectName(QStringLiteral("DBCheckBox_egyedi"));
    platform::ui::bindCheckBox(DBCheckBox_egyedi, q, QStringLiteral("egyedi"));
    adatok->addRow(DBCheckBox_egyedi);

    // "Készlet"
    auto* keszlet = new QVBoxLayout(TabSheet_keszlet);
    // Unlike the two side grids and the price grid, this one keeps the view's default edit
    // triggers, so cells can be edited in place where the model allows it.
    RxDBGrid_raktarak = new QTableView(TabSheet_keszlet);
    RxDBGrid_raktarak->setObjectName(QStringLiteral("RxDBGrid_raktarak"));
    auto* rModel = new platform::ui::DatasetModel(&t.Tetel_raktarZQuery(), this);
    rModel->setColumns(cols({{"raktar", "Raktár"},
                             {"keszlet", "Készlet"},
                             {"szabad", "Szabad"},
                             {"foglalt", "Foglalt"},
                             {"rendelt", "Rendelt"},
                             {"minimum_keszlet", "Minimum készlet"},
                             {"maximum_keszlet", "Maximum készlet"},
                             {"hiany", "Utolsó hiány jel"},
                             {"hiany_megjegyzes", "Utolsó hiány megjegyzés"}}));
    RxDBGrid_raktarak->setModel(rModel);
    keszlet->addWidget(RxDBGrid_raktarak);
    auto* polc = new QHBoxLayout;
    const auto polcMezo = [&](QLineEdit*& e, const char* name, const char* field, const QString& label) {
        polc->addWidget(new QLabel(label, TabSheet_keszlet));
        e = new QLineEdit(TabSheet_keszlet);
        e->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(e, q, QString::fromLatin1(field));
        polc->addWidget(e);
    };
    polcMezo(DBEdit_polc_cim, "DBEdit_polc_cim", "polc_cim", QStringLiteral("Alapértelmezett polc:"));
    polcMezo(DBEdit_polc_cim_minimum_keszlet, "DBEdit_polc_cim_minimum_keszlet", "polc_cim_minimum_keszlet",
             QStringLiteral("~  min. készlet:"));
    polcMezo(DBEdit_polc_cim_maximum_keszlet, "DBEdit_polc_cim_maximum_keszlet", "polc_cim_maximum_keszlet",
             QStringLiteral("~  max. készlet:"));
    keszlet->addLayout(polc);
    // A click on a header passes the column's field name to TetelTorzs, which does the sorting;
    // the view does not sort by itself. The flag oldal says which of the two stock datasets is
    // meant, and a section without a column does nothing.
    auto sortable = [this](QTableView* grid, platform::ui::DatasetModel* model, bool oldal) {
        grid->horizontalHeader()->setSectionsClickable(true);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this, model, oldal](int section) {
                    if (const platform::ui::GridColumn* c = model->columnAt(section))
                        m_torzs->rendezKeszlet(oldal, c->fieldName);
                }));
    };
    sortable(RxDBGrid_raktarak, rModel, false);
    if (auto* oldalModel = qobject_cast<platform::ui::DatasetModel*>(RxDBGrid_RaktarKeszlet->model()))
        sortable(RxDBGrid_RaktarKeszlet, oldalModel, true);

    // "Egységárak"
    auto* arak = new QVBoxLayout(TabSheet_Egysegarak);
    Label_egysegar = new QLabel(QStringLiteral("Nettó egységárak"), TabSheet_Egysegarak);
    Label_egysegar->setObjectName(QStringLiteral("Label_egysegar"));
    Label_egysegar->installEventFilter(this);
    arak->addWidget(Label_egysegar);
    Label_uj_tetel_ar = new QLabel(QStringLiteral("Csak az újtétel rögzítése után adhatók meg az árak"), TabSheet_Egysegarak);
    Label_uj_tetel_ar->setObjectName(QStringLiteral("Label_uj_tetel_ar"));
    // priceEditorState shows this text in place of the prices while a new item is being entered.
    Label_uj_tetel_ar->hide();
    arak->addWidget(Label_uj_tetel_ar);
    DBCtrlGrid_artabla = new QTableView(TabSheet_Egysegarak);
    DBCtrlGrid_artabla->setObjectName(QStringLiteral("DBCtrlGrid_artabla"));
    auto* aModel = new platform::ui::DatasetModel(&t.Tetel_egysegarZQuery(), this);
    aModel->setColumns(cols({{"Egysegar_szoveg", "Egységár"}, {"egysegar", "Nettó"}, {"egysegar_brutto", "Bruttó"}}));
    DBCtrlGrid_artabla->setModel(aModel);
    // Must come after setModel, which gives the view a new selection model. The link ties the
    // dataset's current row to the row chosen in the grid, and the edit below works on that
    // current row.
    aModel->followCurrent(DBCtrlGrid_artabla->selectionModel());
    DBCtrlGrid_artabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arak->addWidget(DBCtrlGrid_artabla);
    DBEdit_Egysegar = new QLineEdit(TabSheet_Egysegarak);
    DBEdit_Egysegar->setObjectName(QStringLiteral("DBEdit_Egysegar"));
    // The binder is kept because the same edit serves net and gross prices: FormShow and a click
    // on the heading switch its field between egysegar and egysegar_brutto.
    m_arBinder = platform::ui::bindLineEdit(DBEdit_Egysegar, &t.Tetel_egysegarZQuery(), QStringLiteral("egysegar"));
    arak->addWidget(DBEdit_Egysegar);
    // Whether the price may be typed is asked anew for the price row that becomes current.
    connect(&t.Tetel_egysegarZQuery(), &platform::db::Dataset::currentChanged, this,
            [this](int) { DBEdit_Egysegar->setReadOnly(m_torzs->egysegarCsakOlvashato()); });

    // The memo tabs.
    auto memo = [q](QWidget* tabPage, const char* name, const char* field, const QString& label) {
        // A page can take several memos. The first call creates the layout and the later ones add
        // to it, as on "Megjegyzés", which gets three.
        auto* lay = tabPage->layout() ? qobject_cast<QVBoxLayout*>(tabPage->layout()) : new QVBoxLayout(tabPage);
        lay->addWidget(new QLabel(label, tabPage));
        auto* m = new QPlainTextEdit(tabPage);
        // TetelEgyebFulek, created further down, finds the memos by these object names, so
        // renaming one here cuts it off from the memo editor.
        m->setObjectName(QString::fromLatin1(name));
        platform::ui::bindMemo(m, q, QString::fromLatin1(field));
        lay->addWidget(m);
    };
    memo(TabSheet_webleiras, "DBMemo_leiras", "leiras", QStringLiteral("Leírás:"));
    memo(TabSheet_megjegyzes, "DBMemo_megjegyzes", "megjegyzes", QStringLiteral("Megjegyzés:"));
    memo(TabSheet_megjegyzes, "DBMemo_megjegyzes_bizonylatra", "megjegyzes_bizonylatra",
         QStringLiteral("Bizonylatra kerülő megjegyzés:"));
    memo(TabSheet_megjegyzes, "DBMemo_figyelmeztetes", "figyelmeztetes_bizonylatra_keruleskor",
         QStringLiteral("Bizonylatra kerüléskor megjelenő figyelmeztető üzenet:"));
    memo(TabSheet1, "DBMemo_zaradek", "zaradek_lang_0000040e", QStringLiteral("Záradék:"));
    const auto memoNyelvGomb = [&](QToolButton*& b, QWidget* tabPage, const char* name, const QString& elotag) {
        auto* sor = new QHBoxLayout;
        sor->addStretch(1);
        sor->addWidget(nyelvGomb(b, tabPage, name, elotag));
        // Inserted at the top, above the memo labels. The page's layout comes from an earlier
        // memo() call, so the memos of a page have to be added before its button.
        qobject_cast<QVBoxLayout*>(tabPage->layout())->insertLayout(0, sor);
    };
    memoNyelvGomb(SpeedButton_leiras, TabSheet_webleiras, "SpeedButton_leiras", QStringLiteral("leiras_"));
    memoNyelvGomb(SpeedButton_megjegyzes, TabSheet_megjegyzes, "SpeedButton_megjegyzes", QStringLiteral("megjegyzes_"));
    memoNyelvGomb(SpeedButton_zaradek, TabSheet1, "SpeedButton_zaradek", QStringLiteral("zaradek_"));
    auto* egyeb = new QFormLayout(TabSheet_egyeb);
    QLineEdit* suly = nullptr;
    QLineEdit* pont = nullptr;
    egyeb->addRow(QStringLiteral("Súly (kg):"), line(suly, "DBEdit_suly", "egy_egyseg_sulya"));
    egyeb->addRow(QStringLiteral("Pontérték:"), line(pont, "DBEdit_pontertek", "pontertek"));
    // The tabs of the sub-records come with their own step.
    for (QWidget* w : {TabSheet_kepek, TabSheet2, TabSheet_tulajdonsagok, TabSheet4, TabSheet_termekdij}) new QVBoxLayout(w);
    // The helpers come last because they work on finished pages: the layouts are set by now, and
    // TetelEgyebFulek also needs the memos that were created above.
    KepekFul = new TetelKepekFul(t.dataModule(), TabSheet_kepek, PageControl1, t.TetelZQuery(), *t.TetelZQuery().connection());
    EgyebFulek = new TetelEgyebFulek(t, this, TabSheet_egyeb, TabSheet_webleiras);
    Alrekordok = new TetelAlrekordFulek(t, PageControl1, {TabSheet_tulajdonsagok, TabSheet4, TabSheet2, TabSheet_termekdij});

    editLayout()->addRow(PageControl1);
    // Connected once the tabs are in place. Adding the first tab already changes the current one,
    // and tabChanged uses widgets that did not exist then.
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int) { tabChanged(); }));
}

void TTetelForm::buildActions()
{
    TetelTorzs& t = *m_torzs;
    addWindowAction(Hiany_jelzes, "Hiany_jelzes", QStringLiteral("Hiány"));
    Hiany_jelzes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Hiany_jelzes->setShortcutContext(Qt::WindowShortcut);
    connect(Hiany_jelzes, &QAction::triggered, this, guarded([&t] {
                const TZQuery& q = t.TetelZQuery();
                if (!q.isActive() || q.isEmpty()) return;
                // The window behind this action can be unset, which is told to the user instead of
                // calling an empty function.
                if (!tetelAblakok().hiany) {
                    master::showNotYetAvailable();
                    return;
                }
                int raktar = 0;
                QString megjegyzes;
                // The dialog fills in the warehouse and the note and reports whether to go on; on
                // false nothing is recorded.
                if (tetelAblakok().hiany(int(q.fieldByName(QStringLiteral("kod")).asInteger()), raktar, megjegyzes))
                    t.Hiany_jelzes(raktar, megjegyzes);
            }));
    addWindowAction(Arfelfed, "Arfelfed", QStringLiteral("Árfelfedés"));
    addWindowAction(Arelrejtes, "Arelrejtes", QStringLiteral("Forró ár elrejtés"));
    // The two actions take turns: one hides itself and shows the other, and FormShow starts again
    // with Arfelfed. The switch comes after the call, so an error in it leaves the menu as it was.
    connect(Arfelfed, &QAction::triggered, this, guarded([this, &t] {
                t.Arfelfed();
                Arfelfed->setVisible(false);
                Arelrejtes->setVisible(true);
            }));
    connect(Arelrejtes, &QAction::triggered, this, guarded([this, &t] {
                t.Arelrejtes();
                Arfelfed->setVisible(true);
                Arelrejtes->setVisible(false);
            }));
    // The stock grids' menus: windows of the item in the grid's warehouse,
    // and on the side grid the kind of warehouses shown.
    auto keszletMenu = [this, &t](QTableView* grid, bool oldal) {
        auto* menu = new QMenu(grid);
        menu->setObjectName(grid->objectName() + QStringLiteral("_Popup"));
        struct Entry {
            const char* caption;
            TetelAblakok::Open TetelAblakok::* window;
        };
        const Entry entries[] = {{"Egyed nyilvántartó", &TetelAblakok::egyedNyilvantarto},
                                 {"Raktári polcrendszer", &TetelAblakok::polcrendszer},
                                 {"Függő szállítói rendelések", &TetelAblakok::fuggoSzallitoiRendelesek},
                                 {"Függő vevői rendelések (visszaigazolás)", &TetelAblakok::fuggoVevoiRendelesek}};
        // Both grids share this code but have separate datasets, so each menu reads the warehouse
        // from the rows of its own grid.
        TZQuery* rows = oldal ? &t.Tetel_raktarOldalZQuery() : &t.Tetel_raktarZQuery();
        QList<QAction*> acts;
        for (const Entry& e : entries) {
            QAction* a = menu->addAction(QString::fromUtf8(e.caption));
            const auto window = e.window;
            connect(a, &QAction::triggered, this, guarded([&t, rows, window] {
                        const TZQuery& tq = t.TetelZQuery();
                        if (!tq.isActive() || tq.isEmpty()) return;
                        // Read when the entry is chosen, from the row current at that time; 0 is
                        // passed when the grid has no row.
                        const int raktar = rows->isActive() && !rows->isEmpty()
                                               ? int(rows->fieldByName(QStringLiteral("raktar_kod")).asInteger())
                                               : 0;
                        TetelAblakok::open(tetelAblakok().*window, int(tq.fieldByName(QStringLiteral("kod")).asInteger()),
                                           raktar);
                    }));
            acts << a;
        }
        if (oldal) {
            menu->addSeparator();
            auto* group = new QActionGroup(menu);
            const QString kinds[] = {QStringLiteral("Minden tétel"), QStringLiteral("Csak saját"),
                                     QStringLiteral("Csak bizományos")};
            // The loop index is the value stored in oldalRaktarTipus: 0 shows everything, 1 own
            // stock, 2 consignment stock. The action group keeps one entry ticked, and choosing
            // one loads the stock again.
            for (int i = 0; i < 3; ++i) {
                QAction* a = menu->addAction(kinds[i]);
                a->setCheckable(true);
                a->setChecked(i == 0);
                group->addAction(a);
                connect(a, &QAction::triggered, this, guarded([&t, i] {
                            t.oldalRaktarTipus = i;
                            t.openKeszlet();
                        }));
            }
        }
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [grid, menu, rows, acts, oldal](const QPoint& at) {
            // Each entry by the grid's own current row.
            const bool row = rows->isActive() && !rows->isEmpty();
            // Without a row the quantity counts as 0, so the two order entries below are then
            // greyed out.
            auto dec = [&](const char* f) { return row ? rows->fieldByName(QString::fromLatin1(f)).asDecimal() : Decimal(); };
            const int raktar = row ? int(rows->fieldByName(QStringLiteral("raktar_kod")).asInteger()) : 0;
            // The indexes follow the order of the entries array, so a new entry in the middle
            // shifts these conditions. On the side grid a row with raktar_kod 0, rendelt 0 and
            // foglalt 5 leaves just the last of the four enabled; on the large grid the first
            // would be enabled as well.
            acts[0]->setEnabled(!oldal || raktar != 0);
            acts[1]->setEnabled(raktar != 0);
            acts[2]->setEnabled(dec("rendelt") != Decimal(0));
            acts[3]->setEnabled(dec("foglalt") != Decimal(0));
            // For a scrolling view the position is given relative to the viewport. Mapping it from
            // the grid itself would shift the menu by the header.
            menu->popup(grid->viewport()->mapToGlobal(at));
        });
    };
    keszletMenu(RxDBGrid_raktarak, false);
    keszletMenu(RxDBGrid_RaktarKeszlet, true);
    QAction* arnyilvantartas = nullptr;
    addWindowAction(arnyilvantartas, "Arnyilvantartas", QStringLiteral("Árnyilvántartás"));
    connect(arnyilvantartas, &QAction::triggered, this, guarded([&t] {
                const TZQuery& tq = t.TetelZQuery();
                if (!tq.isActive() || tq.isEmpty()) return;
                // Besides the item, this window is opened with the default unit price for HUF,
                // where the stock windows get a warehouse.
                TetelAblakok::open(tetelAblakok().arnyilvantartas, int(tq.fieldByName(QStringLiteral("kod")).asInteger()),
                                   dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(t.dataModule()), QStringLiteral("HUF")));
            }));
    if (auto* arak = qobject_cast<QVBoxLayout*>(TabSheet_Egysegarak->layout())) {
        auto* b = new QPushButton(QStringLiteral("Árnyilvántartás"), TabSheet_Egysegarak);
        b->setObjectName(QStringLiteral("Button_arnyilvantartas"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, arnyilvantartas, &QAction::trigger);
        // Position 1 is right below the heading, which was the first widget put on this tab.
        arak->insertWidget(1, b);
    }
    addWindowAction(szures_torles, "szures_torles", QStringLiteral("Összes szűrő alaphelyzetbe"));
    connect(szures_torles, &QAction::triggered, this, guarded([this, &t] {
                // The cleared filters are written to the controls before the query runs, so they
                // are right even if the refresh ends in an error.
                t.szures_torles();
                szuroKi();
                RefreshData(true, true);
            }));
    // Gives the panel's button the same work as the action, after its earlier connections were
    // dropped in buildFilters.
    connect(SzuresTorles, &QToolButton::clicked, szures_torles, &QAction::trigger);
    addWindowAction(Szerviz, "Szerviz", QStringLiteral("Min.készl.mező -> 1., Max.készl.mező -> 2. egységárba töltés (Szervíz)"));
    connect(Szerviz, &QAction::triggered, this, guarded([&t] { t.MinMaxEgysegarba(); }));
    PopupMenu->addSeparator();
    PopupMenu->addAction(Hiany_jelzes);
    PopupMenu->addAction(Szerviz);
    // names and captions are parallel lists, and the position is the mode number passed to
    // Ujtetel: entry 0 starts from default data, entries 1 to 5 are the ways of cloning.
    // Reordering one list alone would put a caption on another mode.
    const char* names[] = {"Ujtetel_alapertelmezett", "Ujtetel_klon_nev_nelkul", "Ujtetel_klon",
                           "Ujtetel_klon_vonalkod_nelkul", "Ujtetel_klon_vonalkod_nev_nelkul", "Ujtetel_klon_szulo_nelkul"};
    const QString captions[] = {QStringLiteral("Új tétel felvitele alapértelmezett adatokkal"),
                                QStringLiteral("Tétel klónozás a megnevezés kivételével"),
                                QStringLiteral("Tétel klónozás"),
                                QStringLiteral("Tétel klónozás a vonalkód kivételével"),
                                QStringLiteral("Tétel klónozás a vonalkód és név kivételével"),
                                QStringLiteral("Tétel klónozás a szülő és a szoveges_kod, webboltban mező nélkül")};
    auto* modok = new QMenu(QStringLiteral("Újtétel felvitele"), this);
    for (int m = 0; m < 6; ++m) {
        addWindowAction(UjtetelModok[size_t(m)], names[m], captions[m]);
        connect(UjtetelModok[size_t(m)], &QAction::triggered, this, guarded([&t, m] { t.Ujtetel(m); }));
        modok->addAction(UjtetelModok[size_t(m)]);
    }
    // Placed before the first entry of the menu. For an empty menu value(0) gives null, and the
    // submenu is then appended.
    PopupMenu->insertMenu(PopupMenu->actions().value(0), modok);
    // The printable item list is a window of its own.
    Nyomtatas->disconnect();
    connect(Nyomtatas, &QAction::triggered, this, guarded([&t] {
                // The list window can be opened without a current item; its code is then 0.
                TetelAblakok::open(tetelAblakok().tetelLista, int(t.TetelZQuery().isActive() && !t.TetelZQuery().isEmpty()
                                                                     ? t.TetelZQuery().fieldByName(QStringLiteral("kod")).asInteger()
                                                                     : 0),
                                   0);
            }));
    // Rogzites posts the price and stock rows too.
    Rogzites->disconnect();
    connect(Rogzites, &QAction::triggered, this, guarded([this, &t] {
                // The focus leaves the edit control first, so what that control does on losing it
                // is finished before the rows are posted. A shortcut, unlike a click, would not
                // move the focus by itself.
                DBGridMAIN->setFocus();
                t.Rogzites();
            }));
    Visszavonas->disconnect();
    connect(Visszavonas, &QAction::triggered, this, guarded([this, &t] {
                // Moved before the cancel for the same reason: an edit control losing the focus
                // afterwards could touch the row again.
                DBGridMAIN->setFocus();
                t.Visszavonas();
            }));
    Frissit->disconnect();
    connect(Frissit, &QAction::triggered, this, guarded([this] { RefreshData(true, true); }));
}

// ---- the filter panel ---------------------------------------------------------------

void TTetelForm::szuroKi()
{
    const TetelSzuro& s = m_torzs->szuro;
    m_syncing = true;
    // Clears m_syncing on whatever way the function is left, an exception included. If the flag
    // stayed set, the filter controls would ignore the user from then on.
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{m_syncing};
    auto set = [](QLineEdit* e, const QString& v) {
        // Setting a text moves the cursor to its end, so an unchanged text is left alone. This
        // matters because szuroKi runs while the user is typing in one of these fields.
        if (e->text() != v) e->setText(v);
    };
    set(Edit_nev, s.nev);
    set(Edit_sor2_szuro, s.sor2);
    set(Edit_sor3_szuro, s.sor3);
    set(Edit_sor4_szuro, s.sor4);
    set(Edit_szoveges_kod, s.szovegesKod);
    set(Edit_egyedi_kod, s.egyediKod);
    set(Edit_kod, s.kod);
    set(Edit_vonalkod, s.vonalkod);
    ComboBox_tetel_tipus_szuro->setCurrentIndex(s.tetelTipus);
    ComboBox_hasznalatban->setCurrentIndex(s.hasznalatban);
    CheckBox_fajta->setChecked(s.fajtaSzuro);
    for (int i = 0; i < 6; ++i) Edit_Fajta[size_t(i)]->setText(s.fajtaNev[size_t(i)]);
    // A number other than 0 is left as typed, so "12," or "12,50" is not reformatted under the
    // user's hands. A value of 0 means no price filter and empties the field; the stock quantity
    // below works the same way.
    if (s.egysegar == Decimal(0)) set(NumEdit_egysegar, QString());
    SpinEdit_egysegar_sav->setValue(s.egysegarSav);
    CheckBox_webboltban->setChecked(s.webboltban);
    CheckBox_webboltban_kiemelt->setChecked(s.webboltbanKiemelt);
    ComboBox_csak_keszleten_mode->setCurrentIndex(s.keszletMod);
    if (s.keszlet == Decimal(0)) set(NumEdit_keszlet, QString());
}

void TTetelForm::textFilterChanged()
{
    TetelSzuro& s = m_torzs->szuro;
    // The caller has stored its own filter by now. Code and barcode are searched alone, so they
    // are cleared here, szuroKi then empties their fields, and the timer may start.
    s.kod.clear();
    s.vonalkod.clear();
    szuroKi();
    markPending(true);
}

void TTetelForm::markPending(bool timer)
{
    m_pending = true;
    // The refresh action carries 22 in this property while changed filters wait, and RefreshData
    // sets it back to 7.
    Frissit->setProperty("ImageIndex", 22);
    // Starting a running timer begins its interval again, so further typing puts the query off.
    if (timer && CheckBox_automatikus_frissites->isChecked()) Timer_automatikus_frissites->start();
}

void TTetelForm::RefreshData(bool resetPage, bool focusList)
{
    TetelTorzs& t = *m_torzs;
    // A true result ends the function below before the focus is moved; otherwise the focus depends
    // on whether rows were found.
    const bool picked = t.RefreshData(resetPage);
    szuroKi();
    // Reached when the query has run without an exception; after a failed one the list still
    // counts as pending.
    m_pending = false;
    Frissit->setProperty("ImageIndex", 7);
    if (picked) return;
    if (t.TetelZQuery().isActive() && t.TetelZQuery().isEmpty()) {
        // In pick mode an empty list is of no use to the keyboard, so a focus resting on it goes
        // back to the preferred filter. A focus elsewhere stays where it is, even when the caller
        // asked for the list.
        if (t.KivalasztoMod && DBGridMAIN->hasFocus()) SzuroMezoAFokuszba();
    } else if (focusList) {
        DBGridMAIN->setFocus();
    }
}

void TTetelForm::ClearFilters()
{
    // Resets the values and shows them, but runs no query: the list keeps its rows until the next
    // refresh.
    m_torzs->ClearFilters();
    szuroKi();
}

void TTetelForm::Fajta_nev_refresh()
{
    // The names are worked out anew by TetelTorzs from the stored codes, then written to the six
    // read-only edits.
    m_torzs->Fajta_nev_refresh();
    szuroKi();
}

void TTetelForm::SzuroMezoAFokuszba()
{
    // The name filter serves for setting 0 and for numbers not listed below. For example, 5 leads
    // to the barcode and 6 to the code.
    QWidget* w = Edit_nev;
    switch (m_torzs->beallitasok.legtobbetHasznaltSzuro) {
    case 1: w = Edit_sor2_szuro; break;
    case 2: w = Edit_sor3_szuro; break;
    case 3: w = Edit_sor4_szuro; break;
    case 4: w = ComboBox_tetel_tipus_szuro; break;
    case 5: w = Edit_vonalkod; break;
    case 6: w = Edit_kod; break;
    case 7: w = Edit_szoveges_kod; break;
    default: break;
    }
    w->setFocus();
}

// ---- showing and closing -----------------------------------------------------------------

// Purchase prices only for those who may see them: at show, and on both
// sides of the column editor, which could show them again.
void TTetelForm::beszerzesiArakElrejtese()
{
    const bool lathato = m_torzs->beallitasok.beszerzesiArLathato;
    if (!lathato) {
        // Hidden as the column editor hides a column, so that the editor
        // lists them unticked.
        std::vector<platform::ui::GridColumn> oszlopok = model()->columns();
        // The columns are set again when one was really hidden. A second call finds both invisible
        // and leaves the model, and with it the view, undisturbed.
        bool valtozott = false;
        for (platform::ui::GridColumn& c : oszlopok)
            if (c.visible
                && (c.fieldName.compare(QLatin1String("UtolsoBeszerzesiAr"), Qt::CaseInsensitive) == 0
                    || c.fieldName.compare(QLatin1String("UtolsoBeszerzesiAr_brutto"), Qt::CaseInsensitive) == 0)) {
                c.visible = false;
                valtozott = true;
            }
        if (valtozott) model()->setColumns(std::move(oszlopok));
    }
    const int atlag = qobject_cast<platform::ui::DatasetModel*>(RxDBGrid_RaktarKeszlet->model())->columnOf(QStringLiteral("atl_atlagar"));
    // This column is shown or hidden to match the right at each call, while the list above is only
    // ever hidden here. A missing column gives -1 and is passed over.
    if (atlag >= 0) RxDBGrid_RaktarKeszlet->setColumnHidden(atlag, !lathato);
}

void TTetelForm::FormShow()
{
    TetelTorzs& t = *m_torzs;
    master::MasterEditor& ed = editor();
    // Runs first, because the settings, the filters and the pick mode used in the rest of this
    // function belong to TetelTorzs.
    runAction([&t] { t.FormShow(); });
    EgyebFulek->tulajdonosDobozok(masodikWebboltDobozok);
    const TetelBeallitasok& b = t.beallitasok;
    CheckBox_automatikus_frissites->setChecked(b.automatikusSzuro);
    // The partner's own item code makes sense with a partner given, so the filter and its label
    // appear when SzuroPartnerKod is not 0.
    Edit_egyedi_kod->setVisible(t.SzuroPartnerKod != 0);
    Label_egyedi_kod->setVisible(t.SzuroPartnerKod != 0);
    DBCheckBox_egyedi->setEnabled(IniFunct::MainTable.UserSuperuser == 1);
    // A new show starts with prices not uncovered, whatever was chosen the last time.
    Arfelfed->setVisible(true);
    Arelrejtes->setVisible(false);
    raktarSzuroKiiras();
    // mid(5) cuts off "Edit_": from "Edit_sor2_szuro" comes "sor2_szuro", and the label looked for
    // is "Label_sor2_szuro".
    for (auto [edit, caption] : {std::pair{Edit_sor2_szuro, b.tetelNevsor2}, std::pair{Edit_sor3_szuro, b.tetelNevsor3},
                                 std::pair{Edit_sor4_szuro, b.tetelNevsor4}})
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label_") + edit->objectName().mid(5)))
            l->setText(caption + u':');
    GroupBox_egysegar_szuro->setTitle(b.kiskermod ? QStringLiteral(" Bruttó egységár ") : QStringLiteral(" Nettó egységár "));
    Label_egysegar->setText(b.kiskermod ? QStringLiteral("Bruttó egységárak") : QStringLiteral("Nettó egységárak"));
    // The heading, the filter title and the field behind the price edit must agree. If this one
    // were left out, a gross heading could stand over an edit that changes the net price.
    m_arBinder->setFieldName(b.kiskermod ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar"));
    PageControl1->setCurrentIndex(0);
    szuroKi();
    if (!isFilterPanelOpen()) {
        // The filter panel is opened by sending its bar the same mouse press that a user would
        // make, and just when it is closed.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(Panel_SzuresSav, &press);
    }
    // Picking needs room and information: the edit panel is closed and the right panel gets 350
    // pixels. Otherwise the edit panel is opened and the right one shrinks to 1, which
    // updateRightPanel counts as closed.
    if (t.KivalasztoMod) {
        Becsuk->trigger();
        Splitter->setSizes({qMax(100, width() - 350), 350});
    } else {
        Kinyit->trigger();
        Splitter->setSizes({670, 1});
        DBGridMAIN->setFocus();
    }
    if (t.HivoBizonylatFajta == kinds::Fajta::RaktariBevet && owners::ownerSwitches(t.kornyezet.tulajdonosAdoszam).itemPanelOpenOnReceipt)
        Kinyit->trigger();
    // The lines up to updateRightPanel override one another and the last match wins. In a window
    // 1200 wide this one gives 850 and 350, after which EgyRaktarEgyAr would still close the right
    // panel with 1200 and 1. The lower limit of 100 keeps the list visible in a narrow window: 400
    // wide gives 100 and not 50.
    if (b.arEsKeszletKiterjesztes) Splitter->setSizes({qMax(100, width() - 350), 350});
    if (t.EgyRaktarEgyAr) Splitter->setSizes({width(), 1});
    // Sizes set in code do not count as dragging, so splitterMoved does not report them and the
    // panel's state is taken over here.
    updateRightPanel();
    Kivalaszt->setVisible(t.KivalasztoMod);
    Visszavonas->setEnabled(false);
    Kilepes->setEnabled(true);
    // The rights are applied after the panels are arranged; Import is tested because the pointer
    // can be null.
    runAction([&] {
        Ujtetel->setEnabled(ed.hasRight(master::Right::Insert));
        Torles->setEnabled(ed.hasRight(master::Right::Delete));
        if (Import) Import->setEnabled(IniFunct::MainTable.UserSuperuser == 1);
    });
    Szerviz->setVisible(t.szervizFunkcioLathato());
    beszerzesiArakElrejtese();
    emit ed.listOpened();
    typeVisibility();
    priceEditorState();
    // Comes after the focus given to the list further up and replaces it, so the user can start
    // typing a filter.
    SzuroMezoAFokuszba();
    m_szuroVillogas = b.szuroMezokVillogtatasa;
    m_elsoTick = true;
    // The flags the ticks depend on are set before the timer starts; FormClose stops it again.
    Timer1->start();
}

void TTetelForm::FormClose()
{
    // Both timers stop before TetelTorzs closes, so a refresh waiting for its second to pass is
    // dropped and does not run on a closing window.
    Timer1->stop();
    Timer_automatikus_frissites->stop();
    runAction([this] { m_torzs->FormClose(); });
    master::MasterForm::FormClose();
}

TetelPickEredmeny TTetelForm::tetelKivalasztas(const TetelPickKeres& k)
{
    TetelTorzs& t = *m_torzs;
    // The whole request is stored before exec, since showing the window already reads it: FormShow
    // arranges the panels by KivalasztoMod and displays the filters.
    t.KivalasztoMod = true;
    t.KeresettKod = k.KeresettKod;
    if (k.NevSzuro) t.NevSzuro = *k.NevSzuro;
    t.TeljesTetelInfo = k.TeljesTetelInfo;
    t.szuro.KeszletRaktarKod = k.KeszletRaktarKod;
    t.SzuroPartnerKod = k.SzuroPartnerKod;
    t.HivoBizonylatFajta = k.HivoBizonylatFajta;
    // -1 is a real request, for no type filter, while a smaller number means that the caller says
    // nothing and the filter stays. The optional texts below work alike: one that is not given
    // leaves the earlier filter in place.
    if (k.tetelTipusSzuro >= -1) t.szuro.tetelTipus = k.tetelTipusSzuro;
    if (k.sor2Szuro) t.szuro.sor2 = *k.sor2Szuro;
    if (k.sor3Szuro) t.szuro.sor3 = *k.sor3Szuro;
    if (k.sor4Szuro) t.szuro.sor4 = *k.sor4Szuro;
    if (k.FajtaSzuroKod) {
        // Given codes also switch this filter on and have their names read. The controls need no
        // update here, because FormShow calls szuroKi.
        t.szuro.FajtaSzuroKod = *k.FajtaSzuroKod;
        t.szuro.fajtaSzuro = true;
        t.Fajta_nev_refresh();
    }
    // Blocks until the window is closed; the choice is then found in TetelTorzs.
    exec();
    TetelPickEredmeny e;
    e.KivalasztottKod = t.KivalasztottKod;
    // An empty code means that nothing was chosen, and the item details then stay at their
    // defaults.
    if (!e.KivalasztottKod.isEmpty()) e.KivalasztottTetelInfo = t.KivalasztottTetelInfo;
    return e;
}

// ---- panels and tabs -----------------------------------------------------------------------

void TTetelForm::updateRightPanel()
{
    const QList<int> sizes = Splitter->sizes();
    // Up to 10 pixels counts as closed, so the 1 pixel set by FormShow does not load stock and
    // prices nobody sees, while 350 does.
    m_torzs->jobbPanelNyitva = sizes.size() > 1 && sizes[1] > 10;
    runAction([this] { m_torzs->reszletekBetoltese(); });
}

void TTetelForm::tabChanged()
{
    QWidget* w = PageControl1->currentWidget();
    // The flags must be set before the details are loaded below, because they tell TetelTorzs
    // which tab is in front.
    m_torzs->keszletFulAktiv = w == TabSheet_keszlet;
    m_torzs->arFulAktiv = w == TabSheet_Egysegarak;
    // These tabs carry their own buttons.
    BitBtnPost->setVisible(w != TabSheet_kepek && w != TabSheet2 && w != TabSheet_tulajdonsagok && w != TabSheet4
                           && w != TabSheet_termekdij);
    // While the window is not shown yet, a tab change loads nothing; FormShow does the loading
    // itself through updateRightPanel.
    if (isVisible()) m_torzs->reszletekBetoltese();
    // During the entry of a new item the price edit is hidden, so it is not given the focus.
    if (w == TabSheet_Egysegarak && DBEdit_Egysegar->isVisible()) DBEdit_Egysegar->setFocus();
    if (w == TabSheet_keszlet) RxDBGrid_raktarak->setFocus();
    if (w == TabSheet_Egysegarak) DBEdit_Egysegar->setToolTip(m_torzs->utolsoBeszerzesiArHint());
}

void TTetelForm::typeVisibility()
{
    const TZQuery& q = m_torzs->TetelZQuery();
    // Without a row the type counts as 1, which keeps all tabs visible over an empty list. For
    // type 0 the five tabs named below disappear, and the other seven stay.
    const int tipus = q.isActive() && !q.isEmpty() ? int(q.fieldByName(QStringLiteral("tetel_tipus")).asInteger()) : 1;
    for (QWidget* w : {TabSheet_keszlet, TabSheet_kepek, TabSheet_webleiras, TabSheet_tulajdonsagok, TabSheet_termekdij})
        PageControl1->setTabVisible(PageControl1->indexOf(w), tipus != 0);
}

void TTetelForm::priceEditorState()
{
    // Prices belong to a stored item, so a row being inserted shows the explanation in their
    // place. Editing an existing item leaves the prices visible.
    const bool uj = editor().isInserting();
    DBCtrlGrid_artabla->setVisible(!uj);
    DBEdit_Egysegar->setVisible(!uj);
    Label_uj_tetel_ar->setVisible(uj);
}

void TTetelForm::focusField(TetelFokusz f)
{
    // The tab comes first, then the edit panel, then the field, because a control on a hidden page
    // cannot show the focus. PolcMinimum is the one target on the stock tab; the others are on
    // "Adatok".
    PageControl1->setCurrentWidget(f == TetelFokusz::PolcMinimum ? TabSheet_keszlet : TabSheet_adatok);
    Kinyit->trigger();
    switch (f) {
    case TetelFokusz::PolcMinimum: DBEdit_polc_cim_minimum_keszlet->setFocus(); break;
    case TetelFokusz::Nev: DBEdit_nev->setFocus(); break;
    case TetelFokusz::TetelTipus: DBComboBox_tetel_tipus->setFocus(); break;
    case TetelFokusz::AfaKulcs: DBEdit_afa_kulcs->setFocus(); break;
    case TetelFokusz::TetelAzonosito: DBEdit_tetel_azonosito->setFocus(); break;
    case TetelFokusz::MennyisegiEgyseg: DBEdit_mennyisegi_egyseg->setFocus(); break;
    case TetelFokusz::Hasznalatban: DBComboBox_hasznalatban->setFocus(); break;
    case TetelFokusz::Egyedi: DBCheckBox_egyedi->setFocus(); break;
    }
}

// ---- keys --------------------------------------------------------------------------------------

bool TTetelForm::EscapeKey()
{
    // Escape gives up a new item and closes a window at rest. While an existing item is being
    // edited it does nothing, so changes are not lost by a stray key; returning true also keeps
    // the dialog from closing in that case.
    if (editor().isInserting())
        Visszavonas->trigger();
    else if (!editor().isEditing())
        Kilepes->trigger();
    return true;
}

bool TTetelForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in a filter runs the query and is used up here, so it cannot also press a button
        // of the dialog.
        if (enter && std::find(m_filterControls.begin(), m_filterControls.end(), watched) != m_filterControls.end()) {
            runAction([this] { RefreshData(true, true); });
            return true;
        }
        // One printable character without Ctrl or Alt is swallowed. Arrows, Enter and combinations
        // such as Ctrl+H pass, so moving in the list and the shortcuts still work.
        if (watched == DBGridMAIN && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && k->text().size() == 1
            && k->text().at(0).isPrint())
            return true; // no incremental search on this list
    }
    // The event is not used up: the edit still has to receive its focus.
    if (watched == DBEdit_nev && event->type() == QEvent::FocusIn) Kinyit->trigger();
    if (watched == Label_Of_No && event->type() == QEvent::MouseButtonDblClick) {
        // The edit opens with the current page selected, so typing replaces it at once.
        Edit_Of_No->setText(QString::number(m_torzs->Lap()));
        Edit_Of_No->show();
        Edit_Of_No->setFocus();
        Edit_Of_No->selectAll();
        return true;
    }
    if (watched == Edit_Of_No && event->type() == QEvent::FocusOut) Edit_Of_No->hide();
    if (watched == Label_egysegar && event->type() == QEvent::MouseButtonPress) {
        TetelTorzs& t = *m_torzs;
        // A click switches between net and gross entry. The flag, the heading and the bound field
        // change together, since the same edit shows either price and the heading is what tells
        // them apart.
        t.bruttoBevitel = !t.bruttoBevitel;
        Label_egysegar->setText(t.bruttoBevitel ? QStringLiteral("Bruttó egységárak") : QStringLiteral("Nettó egységárak"));
        m_arBinder->setFieldName(t.bruttoBevitel ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar"));
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace items

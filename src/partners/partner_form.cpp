/*
 * Runs the partner list window: a filter panel above the grid, an edit panel for the current row,
 * and a pick mode that hands the chosen partners back to a caller. The filter controls and
 * m_list.filter hold the same values twice; readFilters and writeFilters copy between them, while
 * the three look-up codes live only in the filter and the controls show just their names. A change
 * in a filter marks the list stale through markRefresh, and RefreshData reloads it, on the way
 * passing the beforeOpen hook, which reads the controls again. Edits of the row go through the
 * base class's editor and its query, whose signals keep the look-up names up to date. FormShow
 * must run before use, since it loads the user's settings, opens the list and starts the blink
 * timer; FormClose stops the timers.
 */
#include "partners/partner_form.h"

#include <algorithm>
#include <utility>

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/pick_reference.h"
#include "data/windows/picker_row.h"
#include "masters/master_window.h"
#include "partners/rules/partner_data.h"
#include "partners/rules/partner_save.h"
#include "partners/partner_sheet.h"
#include "partners/partner_sublist.h"
#include "partners/rules/partner_subrows.h"
#include "data/windows/ini_funct_widgets.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/code_combo.h"
#include "platform/widgets/field_binder.h"

using platform::ui::guarded;
using platform::ui::runAction;

namespace partners {

namespace {

// Image numbers kept in the "ImageIndex" property of Frissit: the first for an up-to-date list,
// the second for one whose filters have changed since the last reload. Timer1Timer alternates the
// two while the list is stale.
constexpr int kImageFrissit = 7;
constexpr int kImageFrissitStale = 22;

int index(PartnerLookupTable t) { return int(t); }

// The partner's column a look-up table fills.
QString rowField(PartnerLookupTable t)
{
    // There is one case for each kind of look-up the form handles; the empty string below is
    // reached only by a value outside them and would name no field, so a new table needs its own
    // case here.
    switch (t) {
    case PartnerLookupTable::PartnerCsoport: return QStringLiteral("partner_csoport_kod");
    case PartnerLookupTable::IsoStatusz: return QStringLiteral("iso_engedely");
    case PartnerLookupTable::Uzletkoto: return QStringLiteral("uzletkoto_kod");
    }
    return {};
}

} // namespace

// m_list is built on editor(), which belongs to the base class and so exists by now. The pick
// members after it are initialised from m_list, and as C++ initialises members in the order of
// their declaration, m_list has to be declared ahead of them.
TPartnerForm::TPartnerForm(TDM& dm, QWidget* parent)
    : master::MasterForm(dm, PartnerList::Profile(), {}, parent, &mainConnectionOf(dm))
    , m_dm(dm)
    , m_list(dm, editor())
    , KivalasztoMod(m_list.KivalasztoMod)
    , KezdoKod(m_list.KezdoKod)
    , KezdoNevSzuro(m_list.KezdoNevSzuro)
    , KivalasztottKod(m_list.KivalasztottKod)
    , KivalasztottPartner(m_list.KivalasztottPartner)
    , KivalasztottKodok(m_list.KivalasztottKodok)
    , KivalasztottNevek(m_list.KivalasztottNevek)
{
    setMinimumSize(807, 250);
    // Several rows can be selected for a multiple pick. The price is that a selection can outlast
    // its purpose, so the delete handler and the start of editing both clear it.
    DBGridMAIN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Wheel events of a table view arrive at its viewport, not at the view, so the zoom in
    // eventFilter needs the filter installed here.
    DBGridMAIN->viewport()->installEventFilter(this);
    // The list shows Hungarian titles only, never a key.
    model()->setTitledColumnsOnly(true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each tick flips the blink phase, so a full blink takes two ticks, one second. FormShow
    // starts the timer and FormClose stops it.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer_automatikus_frissites = new QTimer(this);
    Timer_automatikus_frissites->setObjectName(QStringLiteral("Timer_automatikus_frissites"));
    Timer_automatikus_frissites->setInterval(1000);
    Timer_automatikus_frissites->setSingleShot(true);
    // The page is reset because the filters have changed, but the grid doesn't take the focus: the
    // user may still be typing in a filter.
    connect(Timer_automatikus_frissites, &QTimer::timeout, this, [this] { RefreshData(true, false); });

    // The panels come before the connections below, because showLookupNames writes into edits that
    // are created while the panels are built.
    buildFilterPanel();
    buildEditPanel();
    buildSheet();

    // The statement is built from the filter panel as it stands; a code
    // filter empties the others visibly.
    master::MasterHooks& hooks = editor().hooks();
    // The hook already installed is copied and called at the end of the new one, so it builds its
    // statement from filters that have just been read. It is called without a test, so a hook must
    // be in place before this line.
    auto listHook = hooks.beforeOpen;
    hooks.beforeOpen = [this, listHook](master::MasterEditor& e, platform::db::Query& q) {
        readFilters();
        // A code stands alone: with "125" in the code field and a name typed as well, the name is
        // emptied and only the code counts. The type goes to -1, an empty combo box. writeFilters
        // then shows the result, so the panel never claims a filter that wasn't applied.
        if (!m_list.filter.kod.trimmed().isEmpty()) {
            m_list.filter.clearTextFilters();
            m_list.filter.partnerTipusIndex = -1;
            writeFilters();
        }
        listHook(e, q);
    };

    // Frissit reloads from page 1 and clears the refresh mark.
    disconnect(Frissit, &QAction::triggered, this, nullptr);
    // The disconnect has to come first: it drops every connection of this signal to this object,
    // so after the connect it would take the new handler too. Without it a handler connected by
    // the base class would run beside this one. The same pattern is used for Torles, picked and
    // SzuresTorles.
    connect(Frissit, &QAction::triggered, this, [this] { RefreshData(true, true); });
    // A delete takes the current partner only: the multi-selection is
    // emptied first, so that nothing selected outlives it.
    disconnect(Torles, &QAction::triggered, this, nullptr);
    connect(Torles, &QAction::triggered, this, guarded([this] {
                DBGridMAIN->clearSelection();
                editor().Torles();
            }));
    // A pick goes through the list, which fills the partner and the lists
    // from the grid's selection before the window closes.
    disconnect(&editor(), &master::MasterEditor::picked, this, nullptr);
    connect(&editor(), &master::MasterEditor::picked, this, [this] { onPicked(); });
    connect(&editor(), &master::MasterEditor::editingChanged, this, [this](bool editing) {
        if (editing) {
            DBGridMAIN->clearSelection();
            return;
        }
        // Leaving edit mode, whether by saving or by cancelling, can change what the row holds, so
        // the names are looked up again.
        showLookupNames();
        // A changed look-up code: the names selected with the rows follow.
        if (m_lookupChanged) {
            // The flag is cleared before the reload is queued, so one changed code leads to one
            // reload. The zero timer lets the editor finish its own signal before the query is
            // reopened under it, and the page stays where it was.
            m_lookupChanged = false;
            QTimer::singleShot(0, this, [this] { RefreshData(false, true); });
        }
    });
    auto& q = editor().query();
    // Three signals cover the ways the shown codes can change: moving to another row, reopening
    // the rows, and a new value in a field of the current row.
    connect(&q, &platform::db::Dataset::currentChanged, this, [this] { showLookupNames(); });
    connect(&q, &platform::db::Dataset::rowsReset, this, [this] { showLookupNames(); });
    connect(&q, &platform::db::Dataset::fieldChanged, this, [this] { showLookupNames(); });

    buildPartnerActions();
    // Shows the filter's initial values in the controls. It must come before the first opening of
    // the list, as the beforeOpen hook would otherwise read blank controls over those values.
    writeFilters();
}

TPartnerForm::~TPartnerForm() = default;

// The returned form belongs to the parent by Qt's ownership; with a null parent the caller has to
// delete it.
TPartnerForm* CreatePartnerForm(TDM& dm, QWidget* parent) { return new TPartnerForm(dm, parent); }

// ---- building ---------------------------------------------------------------------------

void TPartnerForm::buildFilterPanel()
{
    auto* host = new QWidget(Panel_Szures);
    host->setObjectName(QStringLiteral("Panel_Szures_mezok"));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(4, 2, 4, 2);
    // These helpers take the member pointer by reference and return the new widget, so one call
    // creates it, names it, stores it in the member and can stand directly as an argument of
    // addWidget.
    auto edit = [&](QLineEdit*& e, const char* name) {
        e = new QLineEdit(host);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [&](QComboBox*& c, const char* name, const QStringList& items) {
        c = new QComboBox(host);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        // Adding items to an empty combo box makes the first one current; -1 takes that back, so
        // the box starts without a choice. The box also joins m_filterCombos, which eventFilter
        // uses to recognise it.
        c->setCurrentIndex(-1);
        m_filterCombos << c;
        return c;
    };
    auto picker = [&](QLineEdit*& e, QToolButton*& b, const char* name, PartnerLookupTable table) {
        // Dropping the five characters of "Edit_" gives the button its name:
        // "Edit_iso_statusz_kod" becomes "Button_iso_statusz_kod". The array is a named variable
        // so that constData() stays valid during the call below.
        const QByteArray button = "Button_" + QByteArray(name).mid(5);
        QWidget* row = dmwindows::pickerRow(host, e, name, b, button.constData());
        // The table is captured by value, since the click comes long after this function has
        // returned.
        connect(b, &QToolButton::clicked, this, guarded([this, table] { pickFilter(table); }));
        return row;
    };
    auto label = [&](const QString& text) { return new QLabel(text, host); };

    // Left column.
    auto* nevRow = new QWidget(host);
    auto* nevLayout = new QHBoxLayout(nevRow);
    nevLayout->setContentsMargins(0, 0, 0, 0);
    nevLayout->addWidget(edit(Edit_nev, "Edit_nev"), 3);
    Edit_nev->setParent(nevRow);
    nevLayout->addWidget(edit(Edit_szoveges_kod, "Edit_szoveges_kod"), 1);
    Edit_szoveges_kod->setParent(nevRow);
    Edit_szoveges_kod->setToolTip(QStringLiteral("Partner kódmező."));
    // Counts the grid rows. The label uses r and the control after it advances it, so the two
    // calls of a pair must stay in this order; a new pair can go in anywhere without renumbering.
    int r = 0;
    grid->addWidget(label(QStringLiteral("Név:")), r, 0);
    grid->addWidget(nevRow, r++, 1);
    grid->addWidget(label(QStringLiteral("Csoport:")), r, 0);
    grid->addWidget(picker(Edit_partner_csoport_kod, Button_partner_csoport, "Edit_partner_csoport_kod",
                           PartnerLookupTable::PartnerCsoport),
                    r++, 1);
    grid->addWidget(label(QStringLiteral("Státusz:")), r, 0);
    // The order of the items carries meaning, because the filter stores the index. Timer1Timer
    // takes index 3, "Mind", as no restriction.
    grid->addWidget(combo(ComboBox_hasznalatban, "ComboBox_hasznalatban",
                          {QStringLiteral("Aktív"), QStringLiteral("Inaktív"), QStringLiteral("Potenciális"),
                           QStringLiteral("Mind")}),
                    r++, 1);
    grid->addWidget(label(QStringLiteral("ISO minősítés:")), r, 0);
    grid->addWidget(edit(Edit_ISO_minosites, "Edit_ISO_minosites"), r++, 1);
    grid->addWidget(label(QStringLiteral("ISO Státusz:")), r, 0);
    grid->addWidget(picker(Edit_iso_statusz_kod, Button_iso_statusz, "Edit_iso_statusz_kod", PartnerLookupTable::IsoStatusz),
                    r++, 1);
    grid->addWidget(label(QStringLiteral("Település:")), r, 0);
    grid->addWidget(edit(Edit_Telepules, "Edit_Telepules"), r++, 1);
    grid->addWidget(label(QStringLiteral("Besorolás:")), r, 0);
    grid->addWidget(combo(ComboBox_partner_tipus, "ComboBox_partner_tipus",
                          {QStringLiteral("Vevő"), QStringLiteral("Szállító"), QStringLiteral("Vállalkozáson belüli"),
                           QStringLiteral("Bizományos értékesítőnk")}),
                    r++, 1);
    grid->addWidget(label(QStringLiteral("Kód:")), r, 0);
    grid->addWidget(edit(Edit_kod, "Edit_kod"), r++, 1);

    // Right column.
    r = 0;
    // The right-hand controls start again at row 0 but sit in columns 2 and 3, beside the left
    // ones. Rows without a label span both columns.
    auto* forgalom = new QWidget(host);
    auto* fl = new QHBoxLayout(forgalom);
    fl->setContentsMargins(0, 0, 0, 0);
    CheckBox_forgalom = new QCheckBox(QStringLiteral("Időszakban:"), forgalom);
    CheckBox_forgalom->setObjectName(QStringLiteral("CheckBox_forgalom"));
    RadioButton_forgalom_v = new QRadioButton(QStringLiteral("vásárolt"), forgalom);
    RadioButton_forgalom_v->setObjectName(QStringLiteral("RadioButton_forgalom_v"));
    RadioButton_forgalom_nemv = new QRadioButton(QStringLiteral("nem vásárolt"), forgalom);
    RadioButton_forgalom_nemv->setObjectName(QStringLiteral("RadioButton_forgalom_nemv"));
    auto* radios = new QButtonGroup(forgalom);
    radios->addButton(RadioButton_forgalom_v);
    radios->addButton(RadioButton_forgalom_nemv);
    DateTimePicker_forgalom1 = new QDateEdit(forgalom);
    DateTimePicker_forgalom1->setObjectName(QStringLiteral("DateTimePicker_forgalom1"));
    DateTimePicker_forgalom2 = new QDateEdit(forgalom);
    DateTimePicker_forgalom2->setObjectName(QStringLiteral("DateTimePicker_forgalom2"));
    for (QDateEdit* d : {DateTimePicker_forgalom1, DateTimePicker_forgalom2}) {
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        d->setCalendarPopup(true);
    }
    fl->addWidget(CheckBox_forgalom);
    fl->addWidget(RadioButton_forgalom_v);
    fl->addWidget(RadioButton_forgalom_nemv);
    fl->addWidget(DateTimePicker_forgalom1);
    fl->addWidget(DateTimePicker_forgalom2);
    grid->addWidget(forgalom, r++, 2, 1, 2);
    CheckBox_adoszamhiany = new QCheckBox(QStringLiteral("Csak adószám hibás partnerek megjelenítése"), host);
    CheckBox_adoszamhiany->setObjectName(QStringLiteral("CheckBox_adoszamhiany"));
    CheckBox_adoszamhiany->setToolTip(QStringLiteral(
        "A listában: \r\n- adószám hiányos, feltételezhetően cég \r\n- bármilyen hibás adószámmal rendelkező partner"));
    grid->addWidget(CheckBox_adoszamhiany, r++, 2, 1, 2);
    // The box offers the texts in the order of KvotaEngedely(), and the filter keeps the position
    // in that list, not the code itself.
    QStringList kvota;
    for (const CodeText& c : KvotaEngedely()) kvota << QString::fromUtf8(c.text);
    grid->addWidget(label(QStringLiteral("Kvóta státusz:")), r, 2);
    grid->addWidget(combo(ComboBox_Kvota_engedely, "ComboBox_Kvota_engedely", kvota), r++, 3);
    grid->addWidget(label(QStringLiteral("Üzletkötő:")), r, 2);
    grid->addWidget(picker(Edit_uzletkoto_kod, Button_uzletkoto, "Edit_uzletkoto_kod", PartnerLookupTable::Uzletkoto), r++,
                    3);
    grid->addWidget(label(QStringLiteral("Emailcím:")), r, 2);
    grid->addWidget(edit(Edit_emailcim, "Edit_emailcim"), r++, 3);
    grid->addWidget(label(QStringLiteral("Adószám / azon.:")), r, 2);
    grid->addWidget(edit(Edit_adoszam, "Edit_adoszam"), r++, 3);
    // The cast isn't checked: the panel's layout must be a QVBoxLayout, as the page bar's must be
    // a QHBoxLayout further down.
    static_cast<QVBoxLayout*>(Panel_Szures->layout())->addWidget(host);

    // Typing marks the list for refresh (and starts the auto-refresh); the
    // code only marks it.
    for (QLineEdit* e : {Edit_nev, Edit_szoveges_kod, Edit_ISO_minosites, Edit_Telepules, Edit_emailcim, Edit_adoszam})
        connect(e, &QLineEdit::textEdited, this, [this] { markRefresh(true); });
    // textEdited, like activated and clicked below, is sent for the user's own actions and not for
    // setText, setCurrentIndex or setChecked. That is why writeFilters can fill the panel without
    // marking the list stale or starting a reload.
    connect(Edit_kod, &QLineEdit::textEdited, this, [this] { markRefresh(false); });
    for (QComboBox* c : std::as_const(m_filterCombos))
        connect(c, &QComboBox::activated, this, [this] { markRefresh(true); });
    connect(CheckBox_adoszamhiany, &QCheckBox::clicked, this, [this] { markRefresh(true); });

    // Membership here gives a control the common behaviour of eventFilter: a highlighted
    // background while it has the focus, and Enter to reload the list.
    m_filterControls = {Edit_nev,          Edit_szoveges_kod,   Edit_partner_csoport_kod, ComboBox_hasznalatban,
                        Edit_ISO_minosites, Edit_iso_statusz_kod, Edit_Telepules,           ComboBox_partner_tipus,
                        Edit_kod,          ComboBox_Kvota_engedely, Edit_uzletkoto_kod,     Edit_emailcim,
                        Edit_adoszam};
    for (QWidget* w : std::as_const(m_filterControls)) w->installEventFilter(this);

    // The filter bar: clearing, the page editor and the auto-refresh box.
    szures_torles = new QAction(QStringLiteral("Szűrési feltételek törlése"), this);
    szures_torles->setObjectName(QStringLiteral("szures_torles"));
    szures_torles->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    connect(szures_torles, &QAction::triggered, this, [this] { clearFilters(); });
    disconnect(SzuresTorles, &QToolButton::clicked, this, nullptr);
    // The button only triggers the action, so clearing has one path whichever of the two is used.
    connect(SzuresTorles, &QToolButton::clicked, szures_torles, &QAction::trigger);

    auto* bar = static_cast<QHBoxLayout*>(Panel_SzuresSav->layout());
    Edit_Lap = new QLineEdit(Panel_SzuresSav);
    Edit_Lap->setObjectName(QStringLiteral("Edit_Lap"));
    // Digits only, of any number. An empty text matches as well, so applyPageEntry can pass on an
    // empty entry.
    Edit_Lap->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_Lap));
    Edit_Lap->setMaximumWidth(60);
    Edit_Lap->hide();
    Edit_Lap->installEventFilter(this);
    // Placed right after the page label, so that when one is hidden and the other shown, the
    // editor appears where the label stood.
    bar->insertWidget(bar->indexOf(Label_Of_No) + 1, Edit_Lap);
    Label_Of_No->installEventFilter(this);
    CheckBox_automatikus_frissites = new QCheckBox(QStringLiteral("automatikus frissítés"), Panel_SzuresSav);
    CheckBox_automatikus_frissites->setObjectName(QStringLiteral("CheckBox_automatikus_frissites"));
    bar->addWidget(CheckBox_automatikus_frissites);
}

void TPartnerForm::buildEditPanel()
{
    auto& q = editor().query();
    // Creates an edit, binds it to a field of the current row and adds it to the panel. Its object
    // name comes from the field: "cim" gives "DBEdit_cim".
    auto text = [&](QLineEdit*& e, const QString& label, const QString& field) {
        e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("DBEdit_") + field);
        platform::ui::bindLineEdit(e, &q, field);
        addEditRow(label, e, field);
    };
    text(FirstField, QStringLiteral("Név:"), QStringLiteral("nev"));
    // The helper has just named this edit "DBEdit_nev", so the rename has to follow the call.
    FirstField->setObjectName(QStringLiteral("FirstField"));
    text(DBEdit_orszag, QStringLiteral("Ország:"), QStringLiteral("orszag"));
    // The postal code and the settlement, each with the settlement register.
    auto address = [&](QLineEdit*& e, QToolButton*& b, const char* button, const QString& label, const QString& field,
                       int visszaadott) {
        // visszaadott tells pickSettlement which field was asked for: 1 is the postal code and 2
        // the settlement.
        QWidget* row =
            editWithButton(e, b, QStringLiteral("DBEdit_") + field, [this, visszaadott] { pickSettlement(visszaadott); });
        platform::ui::bindLineEdit(e, &q, field);
        // Replaces the name editWithButton made from the edit's name, here "DBButton_iszam" or
        // "DBButton_telepules".
        b->setObjectName(QString::fromLatin1(button));
        b->setToolTip(QStringLiteral("Település törzs"));
        addEditRow(label, row, field);
    };
    address(DBEdit_iszam, SpeedButton1, "SpeedButton1", QStringLiteral("Irányítószám:"), QStringLiteral("iszam"), 1);
    address(DBEdit_telepules, SpeedButton2, "SpeedButton2", QStringLiteral("Település:"), QStringLiteral("telepules"), 2);
    text(DBEdit_cim, QStringLiteral("Cím:"), QStringLiteral("cim"));
    text(DBEdit_telefon, QStringLiteral("Telefon:"), QStringLiteral("telefon"));
    text(DBEdit_adoszam, QStringLiteral("Adószám:"), QStringLiteral("adoszam"));

    // A code of the partner shown by its text.
    auto codeCombo = [&](QComboBox*& c, const char* name, const QString& label, const QString& field,
                         const std::vector<CodeText>& codes) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        platform::ui::bindCodeCombo(c, &q, field, codes);
        addEditRow(label, c, field);
    };
    codeCombo(DBComboBox_partner_tipus, "DBComboBox_partner_tipus", QStringLiteral("Besorolás:"),
              QStringLiteral("partner_tipus"), PartnerTipus());
    codeCombo(DBComboBox_hasznalatban, "DBComboBox_hasznalatban", QStringLiteral("Státusz:"),
              QStringLiteral("hasznalatban"), PartnerHasznalat());

    // The group here; the ISO status and the agent stand on their tabs.
    addEditRow(QStringLiteral("Csoport:"),
               makeRowLookup(DBEdit_partner_csoport, DBButton_partner_csoport, "DBEdit_partner_csoport",
                             [this] { pickForRow(PartnerLookupTable::PartnerCsoport); }),
               rowField(PartnerLookupTable::PartnerCsoport));

    DBMemo_megjegyzes = new QPlainTextEdit(this);
    DBMemo_megjegyzes->setObjectName(QStringLiteral("DBMemo_megjegyzes"));
    // Tab moves on to the next control as in the other edits; by default it would put a tab
    // character into the note.
    DBMemo_megjegyzes->setTabChangesFocus(true);
    DBMemo_megjegyzes->setMaximumHeight(60);
    platform::ui::bindMemo(DBMemo_megjegyzes, &q, QStringLiteral("megjegyzes"));
    addEditRow(QStringLiteral("Megjegyzés:"), DBMemo_megjegyzes, QStringLiteral("megjegyzes"));
}

// Returns the row widget and hands back its two parts through e and b, so the caller can bind and
// rename them. The edit itself isn't bound to a field here.
QWidget* TPartnerForm::editWithButton(QLineEdit*& e, QToolButton*& b, const QString& name, std::function<void()> onClick)
{
    auto* row = new QWidget(this);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    e = new QLineEdit(row);
    e->setObjectName(name);
    b = new QToolButton(row);
    // "DBEdit_partner_csoport" gives "DBButton_partner_csoport". A name without the "DBEdit_" part
    // would leave the edit and the button with the same name.
    b->setObjectName(QString(name).replace(QStringLiteral("DBEdit_"), QStringLiteral("DBButton_")));
    b->setText(QStringLiteral("..."));
    connect(b, &QToolButton::clicked, this, guarded(std::move(onClick)));
    l->addWidget(e, 1);
    l->addWidget(b);
    // Setting the focus on the row widget lands in its edit.
    row->setFocusProxy(e);
    return row;
}

QWidget* TPartnerForm::makeRowLookup(QLineEdit*& e, QToolButton*& b, const char* name, std::function<void()> onPick)
{
    QWidget* row = editWithButton(e, b, QString::fromLatin1(name), std::move(onPick));
    // The edit shows a name while the partner's field holds a code, so typing into it would have
    // no meaning. showLookupNames writes its text, and the code changes only through the picker or
    // the Delete key.
    e->setReadOnly(true);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe0)); // light yellow: a look-up
    e->setPalette(pal);
    e->installEventFilter(this); // F2 picks, Delete empties
    return row;
}

// ---- the filters --------------------------------------------------------------------------

void TPartnerForm::readFilters()
{
    // Copies the controls into the filter, overwriting what it held; a value set in the filter
    // alone is lost at the next opening unless writeFilters has shown it first.
    PartnerFilter& f = m_list.filter;
    f.nev = Edit_nev->text();
    f.szovegesKod = Edit_szoveges_kod->text();
    f.hasznalatbanIndex = ComboBox_hasznalatban->currentIndex();
    f.isoMinosites = Edit_ISO_minosites->text();
    f.telepules = Edit_Telepules->text();
    f.partnerTipusIndex = ComboBox_partner_tipus->currentIndex();
    f.kod = Edit_kod->text();
    f.forgalom = CheckBox_forgalom->isChecked();
    // Asks the "nem vásárolt" button, so with neither button checked the filter means "vásárolt".
    f.vasarolt = !RadioButton_forgalom_nemv->isChecked();
    f.forgalom1 = DateTimePicker_forgalom1->date();
    f.forgalom2 = DateTimePicker_forgalom2->date();
    f.adoszamHiany = CheckBox_adoszamhiany->isChecked();
    f.kvotaIndex = ComboBox_Kvota_engedely->currentIndex();
    f.email = Edit_emailcim->text();
    f.adoszam = Edit_adoszam->text();
    // The three look-up codes are kept in the filter itself.
}

void TPartnerForm::writeFilters()
{
    // The reverse of readFilters. The names of the look-up codes are fetched anew, so each code
    // other than 0 costs a look-up on every call.
    const PartnerFilter& f = m_list.filter;
    Edit_nev->setText(f.nev);
    Edit_szoveges_kod->setText(f.szovegesKod);
    ComboBox_hasznalatban->setCurrentIndex(f.hasznalatbanIndex);
    Edit_ISO_minosites->setText(f.isoMinosites);
    Edit_Telepules->setText(f.telepules);
    ComboBox_partner_tipus->setCurrentIndex(f.partnerTipusIndex);
    Edit_kod->setText(f.kod);
    CheckBox_forgalom->setChecked(f.forgalom);
    (f.vasarolt ? RadioButton_forgalom_v : RadioButton_forgalom_nemv)->setChecked(true);
    DateTimePicker_forgalom1->setDate(f.forgalom1);
    DateTimePicker_forgalom2->setDate(f.forgalom2);
    CheckBox_adoszamhiany->setChecked(f.adoszamHiany);
    ComboBox_Kvota_engedely->setCurrentIndex(f.kvotaIndex);
    Edit_emailcim->setText(f.email);
    Edit_adoszam->setText(f.adoszam);
    for (PartnerLookupTable t :
         {PartnerLookupTable::PartnerCsoport, PartnerLookupTable::IsoStatusz, PartnerLookupTable::Uzletkoto})
        showFilterName(t);
}

void TPartnerForm::markRefresh(bool autoRefresh)
{
    m_frissitJelolt = true;
    Frissit->setProperty("ImageIndex", kImageFrissitStale);
    // start() on a running timer begins its second again. Letters typed at 0, 400 and 900 ms
    // therefore give a single reload at 1900 ms, not three.
    if (autoRefresh && CheckBox_automatikus_frissites->isChecked()) Timer_automatikus_frissites->start();
}

// The common way to reload. resetPage goes back to page 1, which a changed filter needs, as the
// old page may not exist in the new result; a reload after an edit keeps the page. focusGrid is
// false when the user should stay in the field being typed in.
void TPartnerForm::RefreshData(bool resetPage, bool focusGrid)
{
    runAction([&] { m_list.RefreshData(resetPage); });
    m_frissitJelolt = false;
    Frissit->setProperty("ImageIndex", kImageFrissit);
    if (focusGrid) DBGridMAIN->setFocus();
}

void TPartnerForm::clearFilters()
{
    // The controls are read first, so a value that clearFilterValues leaves alone survives as the
    // user last set it; otherwise writeFilters would put an older one back.
    readFilters();
    m_list.clearFilterValues();
    writeFilters();
    RefreshData(true, true);
}

// Returns a reference into the filter, so callers both read and assign through it. A code of 0
// stands for no filter. Uzletkoto leaves the switch by break and is answered by the last line,
// which gives the function a return on every path.
int& TPartnerForm::filterCode(PartnerLookupTable table)
{
    PartnerFilter& f = m_list.filter;
    switch (table) {
    case PartnerLookupTable::PartnerCsoport: return f.partnerCsoportKod;
    case PartnerLookupTable::IsoStatusz: return f.isoStatuszKod;
    case PartnerLookupTable::Uzletkoto: break;
    }
    return f.uzletkotoKod;
}

QLineEdit* TPartnerForm::lookupFilterEdit(PartnerLookupTable table) const
{
    switch (table) {
    case PartnerLookupTable::PartnerCsoport: return Edit_partner_csoport_kod;
    case PartnerLookupTable::IsoStatusz: return Edit_iso_statusz_kod;
    case PartnerLookupTable::Uzletkoto: break;
    }
    return Edit_uzletkoto_kod;
}

void TPartnerForm::showFilterName(PartnerLookupTable table)
{
    const int kod = filterCode(table);
    QString name;
    // With code 0 nothing is looked up and the name stays empty, so the same function also blanks
    // the edit after a filter is cleared.
    if (kod != 0)
        runAction([&] {
            if (table == PartnerLookupTable::PartnerCsoport) {
                TPartnerCsoportInfo info;
                lookupsOf(m_dm).GetPartnerCsoportInfo(kod, info);
                name = info.nev;
            } else if (table == PartnerLookupTable::IsoStatusz) {
                TIso_StatuszInfo info;
                lookupsOf(m_dm).GetIso_StatuszInfo(kod, info);
                name = info.nev;
            } else {
                TUzletkotoInfo info;
                lookupsOf(m_dm).GetUzletkotoInfo(kod, info);
                name = info.nev;
            }
        });
    lookupFilterEdit(table)->setText(name);
}

pick::PickResult TPartnerForm::pickLookup(PartnerLookupTable table, const pick::PickRequest& request)
{
    // Each table is picked in its own window, which the shell wires.
    switch (table) {
    case PartnerLookupTable::PartnerCsoport: return pick::PartnerCsoportPicker::pick(request);
    case PartnerLookupTable::IsoStatusz: return pick::IsoStatuszPicker::pick(request);
    case PartnerLookupTable::Uzletkoto: break;
    }
    return pick::UzletkotoPicker::pick(request);
}

void TPartnerForm::pickFilter(PartnerLookupTable table)
{
    pick::PickRequest request;
    // The current code goes along with the request, 0 if there is none.
    request.KeresettKod = filterCode(table);
    const pick::PickResult r = pickLookup(table, request);
    // Leaving the picker without a choice keeps the old code and doesn't mark the list stale.
    if (!r.picked()) return;
    filterCode(table) = r.KivalasztottKod.toInt();
    showFilterName(table);
    // Only marks the list: a picked filter takes effect at the next reload, even with the
    // automatic refresh switched on.
    markRefresh(false);
}

void TPartnerForm::clearPickedFilter(PartnerLookupTable table)
{
    filterCode(table) = 0;
    showFilterName(table);
    markRefresh(false);
}

// ---- the edit panel ------------------------------------------------------------------------

void TPartnerForm::pickForRow(PartnerLookupTable table)
{
    // The group's picker starts from the first letter of many groups.
    if (table == PartnerLookupTable::PartnerCsoport) {
        pickGroup();
        return;
    }
    auto& q = editor().query();
    // Needs a row to write to. An empty list has one only while a new partner is being entered,
    // hence the exception for editing.
    if (!q.isActive() || (q.isEmpty() && !editor().isEditing())) return;
    const QString field = rowField(table);
    pick::PickRequest request;
    request.KeresettKod = int(q.fieldByName(field).asInteger());
    const pick::PickResult r = pickLookup(table, request);
    // The row isn't put into edit mode until something has been chosen, so a cancelled picker
    // leaves it untouched.
    if (!r.picked()) return;
    // The chosen code goes into the row, which enters edit for it.
    if (!editor().isEditing()) editor().Modositas();
    // Tested again because Modositas may not have led to edit mode; the chosen code is then
    // dropped and not written to a row that isn't being edited.
    if (!editor().isEditing()) return;
    q.fieldByName(field).setValue(r.KivalasztottKod.toInt());
    // The list shows names selected along with its rows, which a new code alone doesn't change.
    // The flag makes the editingChanged handler reload the list once editing ends.
    m_lookupChanged = true;
    showLookupNames();
    (table == PartnerLookupTable::IsoStatusz ? DBEdit_iso_engedely : DBEdit_uzletkoto)->setFocus();
}

void TPartnerForm::pickSettlement(int visszaadott)
{
    auto& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isEditing())) return;
    // Only 1 and 2 are passed in, from the two address rows of buildEditPanel.
    const QString field = visszaadott == 1 ? QStringLiteral("iszam") : QStringLiteral("telepules");
    // The register opens filtered by the field's own value only.
    pick::PickRequest request;
    request.presets.insert(QStringLiteral("VisszaadottMezo"), visszaadott);
    // One preset carries the value and the other is empty. For a row with "6720" and "Szeged", the
    // postal code's button sends "6720" and no settlement, and the settlement's button sends
    // "Szeged" and no postal code.
    request.presets.insert(QStringLiteral("Iszam"), visszaadott == 1 ? q.fieldByName(field).asString() : QString());
    request.presets.insert(QStringLiteral("Telepules"), visszaadott == 2 ? q.fieldByName(field).asString() : QString());
    const pick::PickResult r = pick::IranyitoszamPicker::pick(request);
    if (!r.picked()) return;
    if (!editor().isEditing()) editor().Modositas();
    if (!editor().isEditing()) return;
    // Only the field that was asked for is filled; the other keeps its value. The answer goes in
    // without toInt(), unlike the look-up codes, since a settlement is text.
    q.fieldByName(field).setValue(r.KivalasztottKod);
    (visszaadott == 1 ? DBEdit_iszam : DBEdit_telepules)->setFocus();
}

void TPartnerForm::showLookupNames()
{
    auto& q = editor().query();
    // Without a row the texts stay empty, so the three edits are blanked and don't keep the names
    // of the previous partner.
    const bool row = q.isActive() && (!q.isEmpty() || editor().isEditing());
    auto text = [&](PartnerLookup l) {
        QString t;
        if (row) runAction([&] { t = partnerLookupText(m_dm, q, l); });
        return t;
    };
    DBEdit_partner_csoport->setText(text(PartnerLookup::PartnerCsoport));
    DBEdit_iso_engedely->setText(text(PartnerLookup::IsoEngedely));
    DBEdit_uzletkoto->setText(text(PartnerLookup::Uzletkoto));
}

// ---- pick mode -------------------------------------------------------------------------------

QList<int> TPartnerForm::selectedKods() const
{
    // The selected rows in list order.
    QList<int> rows;
    // selectedRows() gives no promise about order. Rows clicked as 5, 2, 9 are sorted to 2, 5, 9,
    // so the codes come back in the order the list shows.
    for (const QModelIndex& i : DBGridMAIN->selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    QList<int> kods;
    auto& q = editor().query();
    const platform::db::Field* kod = q.findField(QStringLiteral("kod"));
    // A closed query or a result without the "kod" column gives an empty list.
    if (!kod || !q.isActive()) return kods;
    // Row numbers at or beyond the record count are skipped, so a selection that reaches past the
    // loaded rows adds no codes.
    for (int row : std::as_const(rows))
        if (row < q.recordCount()) kods << q.valueAt(row, kod->index()).toInt();
    return kods;
}

void TPartnerForm::onPicked()
{
    // Ignores a second picked signal that arrives while Kivalaszt is still running, so one pick
    // can't be processed twice.
    if (m_picking) return;
    m_picking = true;
    bool picked = false;
    const QList<int> selected = selectedKods();
    runAction([&] { picked = m_list.Kivalaszt(selected); });
    m_picking = false;
    // The window closes only if the list accepted the pick; otherwise it stays open for another
    // choice.
    if (picked) accept();
}

// ---- showing and closing --------------------------------------------------------------------

void TPartnerForm::FormShow()
{
    // The caller's presets of the type and in-use boxes count from here.
    readFilters();
    // Reads one of the user's settings as a switch: just the text "1", spaces around it aside,
    // means on. Anything else, an empty text included, means off.
    auto setting = [this](const char* column) {
        QString v;
        runAction([&] {
            v = userSettingText(m_dm, column);
        });
        return v.trimmed() == QLatin1String("1");
    };
    // Has to come after the read above, which would otherwise bring the cleared values back from
    // the controls, and before writeFilters, which shows them as cleared.
    if (setting("partnertorzsben_szurotorles_indulaskor")) m_list.clearFilterValues();
    CheckBox_automatikus_frissites->setChecked(setting("partnertorzsben_automatikus_szuro_bekapcsolas"));
    m_blinkSetting = setting("szuro_mezok_villogtatasa");

    Edit_Lap->hide();
    Label_Of_No->show();
    runAction([this] { m_list.prepareShow(); });
    // Must stay between prepareShow and the base FormShow. The base opens the list, and the
    // beforeOpen hook then reads the controls, so any filter value not yet written to them would
    // be lost.
    writeFilters();
    m_frissitJelolt = false;
    // Sort reset, the list opened, the data sheet collapsed in pick mode,
    // Kiválasztás shown only then, Újtétel and Törlés by the rights.
    master::MasterForm::FormShow();
    setFilterPanelOpen(true);
    runAction([this] { m_list.finishShow(); });
    showLookupNames();
    applyOwnerVariants();
    runAction([this] { sheetRowChanged(); });
    Frissit->setProperty("ImageIndex", kImageFrissit);
    // Started once the list has been opened; until then Timer1Timer would have nothing to do.
    Timer1->start();
    Edit_nev->setFocus();
}

void TPartnerForm::FormClose()
{
    Timer1->stop();
    // A reload still waiting from the last keystroke must not run after the form has closed.
    Timer_automatikus_frissites->stop();
    // Pick mode holds for one showing; a caller that wants it has to set it again before the next.
    m_list.KivalasztoMod = false;
    master::MasterForm::FormClose();
}

void TPartnerForm::Timer1Timer()
{
    // With the list closed there is nothing to signal, so the whole tick is skipped.
    if (!editor().query().isActive()) return;
    sheetBlink();
    if (m_frissitJelolt) {
        m_frissitPhase = !m_frissitPhase;
        Frissit->setProperty("ImageIndex", m_frissitPhase ? kImageFrissitStale : kImageFrissit);
    }
    // A filter counts as set when its edit has text. Look-up filters are judged by their code and
    // not by the name shown, and a combo box by its index.
    for (QLineEdit* e : {Edit_nev, Edit_szoveges_kod, Edit_ISO_minosites, Edit_Telepules, Edit_kod, Edit_emailcim,
                         Edit_adoszam})
        IniFunct::HighlightFilterField(e, !e->text().isEmpty(), m_blinkSetting);
    for (PartnerLookupTable t : {PartnerLookupTable::PartnerCsoport, PartnerLookupTable::IsoStatusz})
        IniFunct::HighlightFilterField(lookupFilterEdit(t), filterCode(t) != 0, m_blinkSetting);
    IniFunct::HighlightFilterField(ComboBox_partner_tipus, ComboBox_partner_tipus->currentIndex() >= 0, m_blinkSetting);
    // Index 3 is "Mind", the only choice here that doesn't count as a filter.
    IniFunct::HighlightFilterField(ComboBox_hasznalatban, ComboBox_hasznalatban->currentIndex() != 3, m_blinkSetting);
}

// ---- paging -------------------------------------------------------------------------------------

void TPartnerForm::showPageEditor()
{
    Edit_Lap->setText(QString::number(editor().Lap));
    Label_Of_No->hide();
    Edit_Lap->show();
    // Comes after show(), because a hidden widget can't take the focus. With the text selected,
    // the first digit typed replaces the old page number.
    Edit_Lap->setFocus();
    Edit_Lap->selectAll();
}

void TPartnerForm::applyPageEntry()
{
    // The text is taken before the page change, which may update the controls. Afterwards the
    // label comes back and the focus goes to the grid, so the arrow keys move in the new page.
    const QString entry = Edit_Lap->text();
    runAction([&] { m_list.setPageFromEntry(entry); });
    Edit_Lap->hide();
    Label_Of_No->show();
    DBGridMAIN->setFocus();
}

// ---- keys -----------------------------------------------------------------------------------------

void TPartnerForm::openFilterPanelAndFocus(QWidget* control)
{
    // The panel has to be open first: a control inside a closed panel is hidden and wouldn't get
    // the focus.
    setFilterPanelOpen(true);
    control->setFocus();
}

bool TPartnerForm::isFilterControl(QObject* o) const
{
    for (QWidget* w : m_filterControls)
        if (w == o) return true;
    return false;
}

void TPartnerForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5: openFilterPanelAndFocus(Edit_nev); break;
    case Qt::Key_F6: openFilterPanelAndFocus(Edit_ISO_minosites); break;
    case Qt::Key_F7: openFilterPanelAndFocus(Edit_Telepules); break;
    case Qt::Key_F9: openFilterPanelAndFocus(Edit_kod); break;
    // Keys not listed here go to the base class, which decides on accepting them; the accept()
    // below is meant for the function keys alone.
    default: master::MasterForm::keyPressEvent(event); return;
    }
    event->accept();
}

bool TPartnerForm::EscapeKey()
{
    masters::escapeNewRowOrLeave(*this);
    return true;
}

// Tries the watched widgets in turn: grid, page label, page editor, look-ups of the row, data
// sheet and last the filter controls. Returning true swallows the event; everything else ends in
// the base class's filter, which must keep getting it for its own handling.
bool TPartnerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridMAIN->viewport() && event->type() == QEvent::Wheel) {
        // Ctrl with the wheel: the grid's font, a point per notch, not below 4.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A notch is 120 units, so 120 gives 1 and -240 gives -2. Smaller steps of a fine
            // wheel, such as 40, divide to 0 and leave the size as it is. At 5 points, -2 would
            // give 3, which the lower limit raises to 4.
            const int notches = wheel->angleDelta().y() / 120;
            QFont font = DBGridMAIN->font();
            font.setPointSize(std::max(4, font.pointSize() + notches));
            DBGridMAIN->setFont(font);
            return true;
        }
    }
    // Only the selection is dropped here. The function doesn't return, so the key travels on and
    // the delete itself is done elsewhere.
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The delete takes the current partner only.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) DBGridMAIN->clearSelection();
    }
    if (watched == Label_Of_No && event->type() == QEvent::MouseButtonDblClick) {
        showPageEditor();
        return true;
    }
    if (watched == Edit_Lap) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                applyPageEntry();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && Edit_Lap->isVisible()) {
            Edit_Lap->hide();
            Label_Of_No->show();
        }
        return master::MasterForm::eventFilter(watched, event);
    }
    // The group, ISO-status and agent edits: F2 picks, Delete empties.
    const std::pair<QLineEdit*, PartnerLookupTable> rowLookups[] = {
        {DBEdit_partner_csoport, PartnerLookupTable::PartnerCsoport},
        {DBEdit_iso_engedely, PartnerLookupTable::IsoStatusz},
        {DBEdit_uzletkoto, PartnerLookupTable::Uzletkoto}};
    for (const auto& [edit, rowTable] : rowLookups) {
        if (watched != edit || event->type() != QEvent::KeyPress) continue;
        // A plain copy, because before C++20 a lambda can't capture a name from a structured
        // binding.
        const PartnerLookupTable table = rowTable;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            runAction([&] { pickForRow(table); });
            return true;
        }
        // The ISO status is never emptied.
        if (key == Qt::Key_Delete && table != PartnerLookupTable::IsoStatusz) {
            // Works as in pickForRow: edit mode is entered if needed, tested again, and the list
            // is flagged for a reload. The code 0 stands for no group or agent.
            runAction([&] {
                if (!editor().isEditing()) editor().Modositas();
                if (!editor().isEditing()) return;
                editor().query().fieldByName(rowField(table)).setValue(0);
                m_lookupChanged = true;
                showLookupNames();
            });
            return true;
        }
    }
    // The sheet sees the event before the filter controls do; if it handles the key, nothing below
    // runs.
    if (sheetKey(watched, event)) return true;
    if (!isFilterControl(watched)) return master::MasterForm::eventFilter(watched, event);

    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The entered filter stands out.
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, IniFunct::ShiftColor(palette().color(QPalette::Window), 50));
        w->setPalette(pal);
        break;
    }
    // Puts back the form's whole palette, not just the Base colour changed on entry.
    case QEvent::FocusOut: w->setPalette(palette()); break;
    // Enter reloads from any filter control. In the combo boxes printable characters are
    // swallowed, while arrow keys, which carry no text, still reach the box and change the choice.
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RefreshData(true, true);
            return true;
        }
        for (PartnerLookupTable table :
             {PartnerLookupTable::PartnerCsoport, PartnerLookupTable::IsoStatusz, PartnerLookupTable::Uzletkoto}) {
            if (watched != lookupFilterEdit(table)) continue;
            if (key->key() == Qt::Key_F2) {
                runAction([&] { pickFilter(table); });
                return true;
            }
            // Delete drops the whole code, as a part of a looked-up name would be no filter. The
            // list is only marked stale and waits for a reload.
            if (key->key() == Qt::Key_Delete) {
                clearPickedFilter(table);
                return true;
            }
        }
        // Only the list's choices apply in the three boxes.
        if (m_filterCombos.contains(qobject_cast<QComboBox*>(w)) && !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
        break;
    }
    default: break;
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace partners

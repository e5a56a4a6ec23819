/*
 * Shows the issued documents of one kind in a main grid with their item lines below, and filters,
 * sorts, prints and starts operations on them. The tables at the top tie each action name to its
 * caption, to the menus and bars it sits on, and to the rules for when it is shown and enabled;
 * the window applies those rules by name. FormShow prepares the filters for the kind in Fajta and
 * ends in Frissit, which copies the widgets into the list's Szuro and reopens the queries.
 * Changing a filter merely marks the list stale, until Frissit runs again. Operations go through
 * runAction, which hands a FoBizonylatKornyezet built from the current row to the shared operation
 * code. While m_building is set, changes made to the widgets by code do not mark the list stale.
 */
#include "documents/registers/fo_bizonylatok_form.h"

#include <optional>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/document_kinds.h"
#include "data/windows/date_field.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/register_window.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/windows/ini_funct_widgets.h"
#include "data/ini_funct_text.h"
#include "data/pick_reference.h"
#include "documents/registers/fo_bizonylatok_listazas.h"
#include "platform/core/one_of.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/flow_layout.h"

namespace documents::registers {

using platform::ui::DatasetModel;
using platform::ui::GridColumn;

namespace {

// Compared with the upper-cased c_userid, so it must stay in capitals. Rows bearing it are refused
// for SzallitoSzamlazasa.
const QString kImportalt = QStringLiteral("IMPORTED");

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;
using ::platform::oneOf;

// Shared by the visibility table and by FormShow's choice of the first sort field, so the two
// agree on which kinds count as picking ones.
bool komissioFajta(int f) { return has(f, KindTrait::PickingRegister); }

// Draws a main-grid row by the list's row look.
class SorDelegate : public QStyledItemDelegate {
public:
    SorDelegate(TFoBizonylatok_Form* form, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

protected:
    // Runs for each painted cell, so it works from the row data the list already holds and leaves
    // the dataset's current row alone.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the font, palette and state from the index. It has to come first, or
        // it would overwrite the look set below.
        QStyledItemDelegate::initStyleOption(option, index);
        FoBizonylatokLista& l = m_form->lista();
        // A row also counts as selected through its focused current cell. That matters after
        // runAction, which clears the selection but leaves the current index where it was.
        const bool kijelolt = option->state.testFlag(QStyle::State_Selected)
                              || (m_form->DBGridMAIN && m_form->DBGridMAIN->currentIndex().row() == index.row()
                                  && option->state.testFlag(QStyle::State_HasFocus));
        // The look depends on the row's data, the window's kind, the list's own notion of now and
        // whether the row is selected. Text and background colours are applied when valid,
        // otherwise the grid's defaults stay.
        const FoBizonylatSorStilus st = FoBizonylatSorKinezet(l.sorAdat(index.row()), m_form->Fajta, l.most(), kijelolt);
        if (st.athuzott) option->font.setStrikeOut(true);
        if (st.szoveg.isValid()) option->palette.setColor(QPalette::Text, st.szoveg);
        if (st.hatter.isValid()) {
            // The status colour stands for the selection too.
            option->backgroundBrush = st.hatter;
            // With the selected flag left on, the style would paint its highlight over the brush
            // just set and hide the status colour.
            option->state &= ~QStyle::State_Selected;
        }
    }

private:
    // Not owned. The delegate is a child of the form's main grid and reads the form's list and
    // kind afresh at each paint, so a change of Fajta needs no new delegate.
    TFoBizonylatok_Form* m_form;
};

// The returned widget already has a layout. The helpers in buildFilters add their controls through
// p->layout() without testing it for null, so a panel made another way must bring a layout too.
QWidget* hbox(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    return w;
}

} // namespace

// ---- tables -------------------------------------------------------------------------------

const std::vector<FoBizonylatAkcio>& FoBizonylatAkciok()
{
    // The name in the first column is the key for everything else: the object name, the m_actions
    // entry, the menu and toolbar lists, the visibility and enabling rules and the operation that
    // runAction starts. Renaming an entry means renaming it in all these places. Captions and
    // hints are UTF-8, names plain Latin-1.
    static const std::vector<FoBizonylatAkcio> a = {
        {"FobizonylatNezet", "Főbizonylat", "Főbizonylat megjelenítés"},
        {"RaktarbizonylatNezet", "Raktárbizonylat", "Raktármozgás bizonylat megjelenítés"},
        {"Komissio", "Komissió", ""},
        {"Listazas", "Listázás", "Listázás"},
        {"UjraNyomtatas", "Bizonylat újranyomtatás / újraküldés", ""},
        {"SzamlaCsoportosNyomtatasa", "Főbizonylatok csoportos nyomtatása", ""},
        {"BizonylatSztorno", "Bizonylat sztornózás", "Bizonylat sztornózás"},
        {"BizonylatJavitas", "Bizonylat javítás", "(az eredeti alapján)"},
        {"BizonylatMasolas", "Bizonylat másolás", "(új bizonylat az eredeti alapján)"},
        {"Lezaras", "Lezárás", ""},
        {"Jovairoszamla", "Jóváíró számla készítés (kiválaszott számláról)", ""},
        {"Helyesbitoszamla", "Helyesbítő számla készítés (kiválaszott számláról)", ""},
        {"KomissioFordito", "Komissió bizonylattá fordítása", ""},
        {"SzallitoSzamlazasa", "Szállítólevél külső számlázása",
         "Szállítólevélen átadott áru, kézi számlatömbbel \r\n(vagy más rendszerben) történő számlázás esetén \r\ntörténő "
         "végleges kivétele."},
        {"BizFord", "Bizonylat fordító ablak", ""},
        {"ProjektUjrasorolas", "Projekt újrasorolás", ""},
        {"MPL_cimke_keszites", "Futár címke készítés", ""},
        {"Csekk_print", "Csekk nyomtatás", ""},
        {"Atveteli_elismerveny_nyomtatas", "Átvételi elismervény nyomtatás", ""},
        {"ArajanlatAdatlap", "Árajánlat adatlap", ""},
        {"AtveteliJegyAdatlap", "Átvételi jegy adatlap", ""},
        {"MunkalapAdatlap", "Munkalap adatlap", ""},
        {"BizMegjMod", "Bizonylat megjegyzésének módosítása", ""},
        {"Kezbesitesi_azonosito_adatlap", "Kézbesítési adatlap", ""},
        {"szigoruszamadasu_jel", "szigorúszámadású bizonylat tétel", ""},
        {"Tetel_torzs", "Tétel törzs ablakban a termék", ""},
        {"polcrendszer", "Tételhez kapcsolódó polcadatok", ""},
        {"Export", "Export", ""},
        {"BoritekNyomtatas", "Boríték nyomtatás", ""},
        {"MindentKijelol", "Minden tételt kijelöl a boríték nyomtatáshoz", ""},
        {"OszlopKarbantartas", "Táblázat oszlopainak karbantartása", "Táblázat oszlopainak karbantartása"},
        {"OszlopKarbantartas2", "Táblázat oszlopainak karbantartása", ""},
        {"OszlopMentes", "Táblázat oszlopbeállításainak mentése", "Táblázat oszlopbeállításainak mentése"},
        {"OszlopMentes2", "Táblázat oszlopbeállításainak mentése", ""},
        {"Frissit", "Frissítés", ""},
        {"Segitseg", "Segítség", ""},
        {"Kilepes", "Kilépés", "Kilépés"},
    };
    return a;
}

const QStringList& FoBizonylatGridMenu()
{
    // The order here is the order in the menu. Torolve and ElolegszamlaBeszamitott have no entry
    // in FoBizonylatAkciok, and SzallitoSzamlazasa appears under a different caption, so
    // buildActions takes these three from m_menuItems and the others from the actions.
    static const QStringList m = {
        QStringLiteral("FobizonylatNezet"), QStringLiteral("RaktarbizonylatNezet"), QStringLiteral("UjraNyomtatas"),
        QStringLiteral("Listazas"), QStringLiteral("ProjektUjrasorolas"), QStringLiteral("Torolve"),
        QStringLiteral("BizMegjMod"), QStringLiteral("SzallitoSzamlazasa"), QStringLiteral("MindentKijelol"),
        QStringLiteral("BoritekNyomtatas"), QStringLiteral("Csekk_print"), QStringLiteral("BizonylatSztorno"),
        QStringLiteral("Lezaras"), QStringLiteral("Jovairoszamla"), QStringLiteral("Helyesbitoszamla"),
        QStringLiteral("BizonylatMasolas"),
        QStringLiteral("BizonylatJavitas"), QStringLiteral("KomissioFordito"), QStringLiteral("BizFord"),
        QStringLiteral("AtveteliJegyAdatlap"), QStringLiteral("ArajanlatAdatlap"), QStringLiteral("MunkalapAdatlap"),
        QStringLiteral("Atveteli_elismerveny_nyomtatas"), QStringLiteral("ElolegszamlaBeszamitott"),
        QStringLiteral("MPL_cimke_keszites"), QStringLiteral("SzamlaCsoportosNyomtatasa"),
        QStringLiteral("Kezbesitesi_azonosito_adatlap"), QStringLiteral("OszlopKarbantartas"),
        QStringLiteral("OszlopMentes"), QStringLiteral("Segitseg"), QStringLiteral("Kilepes"),
    };
    return m;
}

const QStringList& FoBizonylatTetelMenu()
{
    // Segitseg and Kilepes are the same QAction objects as in the main grid's menu, so hiding or
    // disabling one there affects it here as well.
    static const QStringList m = {
        QStringLiteral("OszlopKarbantartas2"), QStringLiteral("OszlopMentes2"), QStringLiteral("Tetel_torzs"),
        QStringLiteral("polcrendszer"), QStringLiteral("Export"), QStringLiteral("szigoruszamadasu_jel"),
        QStringLiteral("Segitseg"), QStringLiteral("Kilepes"),
    };
    return m;
}

const QStringList& FoBizonylatToolBar(int bar)
{
    // The bar numbers become part of the object names, ActionToolBar1 to ActionToolBar3. They are
    // not the order on screen: the constructor places them as 1, 3, 2.
    static const QStringList b1 = {QStringLiteral("FobizonylatNezet"), QStringLiteral("RaktarbizonylatNezet"),
                                   QStringLiteral("Komissio"),         QStringLiteral("Listazas"),
                                   QStringLiteral("BizonylatSztorno"), QStringLiteral("UjraNyomtatas"),
                                   QStringLiteral("BizonylatMasolas"), QStringLiteral("Lezaras")};
    static const QStringList b2 = {QStringLiteral("Kilepes"), QStringLiteral("Frissit"), QStringLiteral("Segitseg")};
    static const QStringList b3 = {QStringLiteral("KomissioFordito"), QStringLiteral("MunkalapAdatlap"),
                                   QStringLiteral("ArajanlatAdatlap"), QStringLiteral("Jovairoszamla"),
                                   QStringLiteral("Helyesbitoszamla")};
    // The function returns a reference, so an unknown bar number needs an empty list that outlives
    // the call.
    static const QStringList none;
    return bar == 1 ? b1 : bar == 2 ? b2 : bar == 3 ? b3 : none;
}

// Decides by element name and document kind, where an element may be a panel, a single widget, an
// action or a menu item. Example: for "Lezaras" and a kind of Szallito none of the special cases
// applies, the table row for Lezaras is found, its test wants SzallitoiRendeles, and the element
// is hidden.
bool FoBizonylatElemLathato(const QString& e, int f, bool projektkezeles, bool superuser)
{
    struct Sor {
        QStringList elemek;
        std::function<bool(int)> lathato;
    };
    // Built once and kept, so a row's test may depend on nothing but the kind it is given.
    // Elements that also depend on the user or the settings are handled by the separate tests
    // after the table.
    static const std::vector<Sor> tabla = {
        {{QStringLiteral("Panel_kor")}, [](int k) { return oneOf(k, {Fajta::Szallito, Fajta::Szamla, Fajta::ElolegSzamla}); }},
        {{QStringLiteral("Jovairoszamla"), QStringLiteral("Helyesbitoszamla")},
         [](int k) { return has(k, KindTrait::Invoice); }},
        {{QStringLiteral("Panel_proforma"), QStringLiteral("Torolve")}, [](int k) { return k == Fajta::ProformaSzamla; }},
        {{QStringLiteral("Panel_komissio"), QStringLiteral("KomissioFordito")}, komissioFajta},
        {{QStringLiteral("Panel_munkalap"), QStringLiteral("Panel_munkalap_statusz"),
          QStringLiteral("Atveteli_elismerveny_nyomtatas"), QStringLiteral("MunkalapAdatlap")},
         [](int k) { return k == Fajta::Munkalap; }},
        {{QStringLiteral("Panel_statusz")}, [](int k) { return k == Fajta::Arajanlat || k == Fajta::AtveteliJegy; }},
        {{QStringLiteral("ArajanlatAdatlap")}, [](int k) { return k == Fajta::Arajanlat; }},
        {{QStringLiteral("AtveteliJegyAdatlap")}, [](int k) { return k == Fajta::AtveteliJegy; }},
        {{QStringLiteral("BizFord"), QStringLiteral("CheckBox_forditottak")}, [](int k) { return has(k, KindTrait::Convertible); }},
        {{QStringLiteral("SzallitoSzamlazasa")}, [](int k) { return k == Fajta::Szallito; }},
        {{QStringLiteral("Lezaras")}, [](int k) { return k == Fajta::SzallitoiRendeles; }},
        {{QStringLiteral("RaktarbizonylatNezet")}, [](int k) { return !has(k, KindTrait::Convertible) && k != Fajta::KomissioBevet; }},
        {{QStringLiteral("Panel_mozgasnem"), QStringLiteral("Panel_forras_raktar"), QStringLiteral("Panel_cel_raktar")},
         [](int k) { return !has(k, KindTrait::Convertible); }},
        {{QStringLiteral("RadioButton_telj"), QStringLiteral("RadioButton_fiz")}, [](int k) { return k != Fajta::Nyugta; }},
        {{QStringLiteral("BizMegjMod")}, [](int k) { return k != Fajta::Szamla && k != Fajta::Munkalap; }},
    };
    // The maker's help pages, when the settings hold their address.
    if (e == QStringLiteral("Segitseg")) return !IniFunct::HelpPageUrl(0).isEmpty();
    // Worksheets show the project filter even when project handling is switched off.
    if (e == QStringLiteral("Panel_projekt")) return projektkezeles || f == Fajta::Munkalap;
    if (e == QStringLiteral("ProjektUjrasorolas")) return projektkezeles && f == Fajta::ProjektSzallito;
    if (e == QStringLiteral("ElolegszamlaBeszamitott")) return f == Fajta::ElolegSzamla && superuser;
    // The first row that lists the name decides, so a name put into a second row would have no
    // effect there.
    for (const Sor& s : tabla)
        if (s.elemek.contains(e)) return s.lathato(f);
    // A name that no row lists is shown for every kind, as with Panel_datum or Frissit. A new
    // element that belongs to certain kinds needs a row of its own.
    return true;
}

// Works on a plain snapshot of the current row, filled by updateEnabling, and touches no widget or
// query. The rules are tried from the top and the first one that names the action decides.
bool FoBizonylatAkcioEngedelyezett(const QString& a, const FoBizonylatSorAllapot& s)
{
    // A key of 0 stands for no current row, which switches off the row-bound actions.
    const bool sor = s.kod != 0;
    // These need a current row and nothing more. An action with a further condition gets its own
    // line below, and must not be listed here as well, because this test returns first.
    static const QStringList sorKell = {
        QStringLiteral("ArajanlatAdatlap"), QStringLiteral("AtveteliJegyAdatlap"),
        QStringLiteral("ElolegszamlaBeszamitott"), QStringLiteral("BizonylatMasolas"),
        QStringLiteral("BizonylatJavitas"), QStringLiteral("UjraNyomtatas"), QStringLiteral("Jovairoszamla"),
        QStringLiteral("Helyesbitoszamla"), QStringLiteral("Csekk_print"), QStringLiteral("Lezaras"),
    };
    if (sorKell.contains(a)) return sor;
    if (a == QStringLiteral("RaktarbizonylatNezet")) return sor && !s.rmBizonylat.isEmpty();
    if (a == QStringLiteral("Listazas") || a == QStringLiteral("BizFord")) return s.vanSor;
    // A range test on the kind numbers: from BizomanybaAdas up to, but not including, Komissio. It
    // relies on the numeric order of the kinds, so a new kind's number decides on which side it
    // falls.
    if (a == QStringLiteral("FobizonylatNezet")) return sor && s.sorFajta >= Fajta::BizomanybaAdas && s.sorFajta < Fajta::Komissio;
    // A row that already has a cancelling document cannot be cancelled again.
    if (a == QStringLiteral("BizonylatSztorno")) return sor && s.sztornozoKod == 0;
    // Fajta is the kind the window lists, sorFajta the kind of the row itself; this rule goes by
    // the window. The document must neither cancel another one nor be cancelled, and must not
    // carry the imported user id.
    if (a == QStringLiteral("SzallitoSzamlazasa"))
        return s.Fajta == Fajta::Szallito && sor && s.sztornozottKod == 0 && s.sztornozoKod == 0
               && s.cUserid.toUpper() != kImportalt;
    if (a == QStringLiteral("KomissioFordito")) return sor && s.sorFajta > Fajta::Komissio;
    // The source document's kind counts too: a row whose own kind is below Komissio still
    // qualifies when forrasFajta is above it.
    if (a == QStringLiteral("Komissio")) return sor && (s.sorFajta > Fajta::Komissio || s.forrasFajta > Fajta::Komissio);
    if (a == QStringLiteral("BoritekNyomtatas")) return s.lathato;
    // Actions without a rule, such as Frissit, Kilepes or the column settings, stay enabled even
    // on an empty list.
    return true;
}

// ---- the window -------------------------------------------------------------------------

TFoBizonylatok_Form::TFoBizonylatok_Form(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_lista(std::make_unique<FoBizonylatokLista>(dm, mainConnectionOf(dm)))
{
    // Keeps setStale(true) without effect while the filter widgets are created and given their
    // first values. It is lifted just before FormCreate.
    m_building = true;
    setObjectName(QStringLiteral("FoBizonylatok_Form"));
    setWindowTitle(QStringLiteral("Fő bizonylatok"));
    resize(754, 468);
    // The creator filter comes from the command line and has no widget. readFilters leaves this
    // field alone, so the value set here holds through every refresh and through the clearing of
    // the filters.
    m_lista->Szuro.cUserid = KeszitoSzuroParancssorbol(QCoreApplication::arguments());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    PanelFej = new QWidget(this);
    PanelFej->setObjectName(QStringLiteral("PanelFej"));
    auto* fejLayout = new QHBoxLayout(PanelFej);
    fejLayout->setContentsMargins(2, 2, 2, 2);
    PanelFejLabel = new QLabel(PanelFej);
    fejLayout->addWidget(PanelFejLabel);
    fejLayout->addStretch();
    root->addWidget(PanelFej);

    // The actions and popup menus must exist before the filters and grids are built, since the
    // handlers connected there refer to them by name or through PopupActionBar1 and
    // PopupActionBar2.
    buildActions();
    auto* bars = new QHBoxLayout;
    for (QToolBar* b : {ActionToolBar1, ActionToolBar3, ActionToolBar2}) bars->addWidget(b);
    bars->addStretch();
    root->addLayout(bars);

    buildFilters();
    root->addWidget(Panel_Szures);
    buildGrids();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(DBGridMAIN);
    split->addWidget(DBGridTetel);
    root->addWidget(split, 1);

    // Called by the list when its current row changes. It recomputes what may be done with the new
    // row and sets the check mark from the item line, clearing it when the item query is closed,
    // empty or lacks the field.
    m_lista->SorValtozott = [this] {
        updateEnabling();
        if (action(QStringLiteral("szigoruszamadasu_jel"))) {
            auto& t = m_lista->raktar_mozgas_ZReadOnlyQuery;
            const platform::db::Field* f = t.isActive() && !t.isEmpty()
                                               ? t.findField(QStringLiteral("szigoruszamadasu_nyomtatvany"))
                                               : nullptr;
            action(QStringLiteral("szigoruszamadasu_jel"))->setChecked(f && f->asInteger() == 1);
        }
    };
    // eventFilter sees the keys of the widgets that exist at this point, nested ones included. It
    // must therefore stay after the filters and grids are built; a widget created later has to
    // install the filter itself.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    m_building = false;
    FormCreate();
}

TFoBizonylatok_Form::~TFoBizonylatok_Form() = default;

QAction* TFoBizonylatok_Form::menuItem(const QString& name) const
{
    // Gives null for a name that is not one of the three menu items made in buildActions.
    return m_menuItems.value(name);
}

// Creates the actions from the table, connects each to one handler, adds the three extra menu
// items, and then fills the menus and toolbars from the name lists. Menus and bars come last
// because they look the actions up by name.
void TFoBizonylatok_Form::buildActions()
{
    for (const FoBizonylatAkcio& a : FoBizonylatAkciok()) {
        const QString name = QString::fromLatin1(a.name);
        auto* act = new QAction(QString::fromUtf8(a.caption), this);
        act->setObjectName(name);
        act->setToolTip(QString::fromUtf8(a.hint));
        // Adding the action to the window itself lets its shortcut work while the action sits in
        // no visible bar. BizonylatJavitas, for one, has Ctrl+J but is found in the grid's popup
        // menu alone.
        addAction(act);
        m_actions.insert(name, act);
    }
    action(QStringLiteral("BizonylatJavitas"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    action(QStringLiteral("szigoruszamadasu_jel"))->setCheckable(true);
    // The starting image is that of a fresh list; setStale switches it between 7 and 22.
    action(QStringLiteral("Frissit"))->setProperty("ImageIndex", 7);

    // Connects an action that the window carries out itself. Everything not connected this way is
    // sent to runAction by the loop further down.
    const auto own = [this](const char* name, std::function<void()> f) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, platform::ui::guarded(std::move(f)));
    };
    own("Frissit", [this] { Frissit(); });
    own("Kilepes", [this] { reject(); });
    own("Segitseg", [] { IniFunct::ShowHelpMain(); });
    // One column editor for both grids, modal, working directly on the grid it is given.
    const auto oszlopok = [this](QTableView* grid) {
        TGridColumnEditForm f(this);
        f.AktivTablazat = grid;
        f.exec();
    };
    own("OszlopKarbantartas", [this, oszlopok] { oszlopok(DBGridMAIN); });
    own("OszlopKarbantartas2", [this, oszlopok] { oszlopok(DBGridTetel); });
    // The layout key is computed at the click, not when the connection is made, so the layout is
    // stored under the kind shown at that moment.
    own("OszlopMentes", [this] { IniFunct::SaveGridLayout(m_dm, layoutKey(), DBGridMAIN); });
    own("OszlopMentes2", [this] { IniFunct::SaveGridLayout(m_dm, layoutKey(), DBGridTetel); });
    // Must list exactly the names passed to own() above. A name left out would be connected twice,
    // and one click would run both the window's own handler and runAction.
    static const QStringList sajat = {QStringLiteral("Frissit"), QStringLiteral("Kilepes"), QStringLiteral("Segitseg"),
                                      QStringLiteral("OszlopKarbantartas"), QStringLiteral("OszlopKarbantartas2"),
                                      QStringLiteral("OszlopMentes"), QStringLiteral("OszlopMentes2")};
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (sajat.contains(it.key())) continue;
        // Copied for the lambda, which outlives the loop and its iterator.
        const QString name = it.key();
        connect(it.value(), &QAction::triggered, this, [this, name] { runAction(name); });
    }

    // The two grid-menu items that are not actions, and the invoicing
    // action under its menu caption.
    auto* torolve = new QAction(QStringLiteral("Törölve"), this);
    torolve->setObjectName(QStringLiteral("Torolve"));
    torolve->setCheckable(true);
    auto* eloleg = new QAction(QStringLiteral("Előleg számla beszámítottnak jelölése"), this);
    eloleg->setObjectName(QStringLiteral("ElolegszamlaBeszamitott"));
    auto* kulso = new QAction(QStringLiteral("Szállítólevél rendszeren kívüli számlázása"), this);
    kulso->setObjectName(QStringLiteral("SzallitoSzamlazasa_menu"));
    kulso->setToolTip(action(QStringLiteral("SzallitoSzamlazasa"))->toolTip());
    // The key, not the object name, selects the visibility and enabling rules and the operation.
    // The third item, with object name SzallitoSzamlazasa_menu, thus follows the same rules as the
    // action SzallitoSzamlazasa and differs in its caption.
    m_menuItems.insert(QStringLiteral("Torolve"), torolve);
    m_menuItems.insert(QStringLiteral("ElolegszamlaBeszamitott"), eloleg);
    m_menuItems.insert(QStringLiteral("SzallitoSzamlazasa"), kulso);
    connect(torolve, &QAction::triggered, this, [this] { runAction(QStringLiteral("Torolve")); });
    connect(eloleg, &QAction::triggered, this, [this] { runAction(QStringLiteral("ElolegszamlaBeszamitott")); });
    connect(kulso, &QAction::triggered, this, [this] { runAction(QStringLiteral("SzallitoSzamlazasa")); });

    PopupActionBar1 = new QMenu(this);
    PopupActionBar1->setObjectName(QStringLiteral("PopupActionBar1"));
    for (const QString& n : FoBizonylatGridMenu()) {
        if (n == QStringLiteral("Torolve") || n == QStringLiteral("ElolegszamlaBeszamitott")
            || n == QStringLiteral("SzallitoSzamlazasa"))
            PopupActionBar1->addAction(m_menuItems.value(n));
        else PopupActionBar1->addAction(action(n));
    }
    // Triggering a checkable item flips its mark whatever the operation then does. The mark is
    // therefore set again from the current row's torolve field each time the menu opens, and is
    // off when there is no row.
    connect(PopupActionBar1, &QMenu::aboutToShow, this, [this, torolve] {
        auto& q = m_lista->raktar_mozgas_fej_ZQuery;
        torolve->setChecked(q.isActive() && !q.isEmpty() && q.fieldByName(QStringLiteral("torolve")).asInteger() == 1);
    });
    PopupActionBar2 = new QMenu(this);
    PopupActionBar2->setObjectName(QStringLiteral("PopupActionBar2"));
    for (const QString& n : FoBizonylatTetelMenu()) PopupActionBar2->addAction(action(n));

    // Needs the actions in place, and gives each bar the object name that matches its number.
    const auto bar = [this](int n) {
        auto* b = new QToolBar(this);
        b->setObjectName(QStringLiteral("ActionToolBar%1").arg(n));
        for (const QString& a : FoBizonylatToolBar(n)) b->addAction(action(a));
        return b;
    };
    ActionToolBar1 = bar(1);
    ActionToolBar2 = bar(2);
    ActionToolBar3 = bar(3);
}

// Builds the rows of filter panels through small local helpers. Each panel is entered in m_panels
// under its object name, by which applyVisibility and readFilters find it, and each input that the
// user edits marks the list stale.
void TFoBizonylatok_Form::buildFilters()
{
    Panel_Szures = new QWidget(this);
    Panel_Szures->setObjectName(QStringLiteral("Panel_Szures"));
    auto* rows = new QVBoxLayout(Panel_Szures);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // A row of panels wraps where the window is narrower than the row.
    platform::ui::FlowLayout* row = nullptr;
    // The panel helper adds to whichever row was started last, so a row must be started before the
    // first panel; until then the pointer is null.
    const auto newRow = [&] {
        row = new platform::ui::FlowLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        rows->addLayout(row);
    };
    const auto finishRow = [] {};
    const auto panel = [&](const char* name) {
        QWidget* p = hbox(Panel_Szures, QString::fromLatin1(name));
        m_panels.insert(p->objectName(), p);
        row->addWidget(p);
        return p;
    };
    const auto label = [](QWidget* p, const QString& text) {
        auto* l = new QLabel(text, p);
        p->layout()->addWidget(l);
        return l;
    };
    // Has no effect while m_building is set, so code that fills several filters at once can set
    // that flag and call Frissit afterwards.
    const auto stale = [this] { setStale(true); };
    const auto lineEdit = [&](QWidget* p, const char* name, bool readOnly = false) {
        auto* e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        p->layout()->addWidget(e);
        // Read-only edits show the name of a picked code and are written by code. The methods that
        // change the code call setStale themselves, so no signal is connected here.
        if (!readOnly) connect(e, &QLineEdit::textChanged, this, stale);
        return e;
    };
    const auto button = [&](QWidget* p, const char* name, const QString& hint, std::function<void()> f) {
        auto* b = new QToolButton(p);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(hint);
        p->layout()->addWidget(b);
        connect(b, &QToolButton::clicked, this, platform::ui::guarded(std::move(f)));
        return b;
    };
    // A code picked from its master table: "Panel_<what>" with the caption,
    // the name shown read-only in "Edit_<what>" and the "..." button
    // "SpeedButton_<what>" that opens the table.
    const auto pickPanel = [&](const char* what, const QString& caption, QLineEdit*& edit, QToolButton*& pick,
                               const QString& hint, std::function<void()> f) {
        // The argument names the panel, the edit and the button together: "partner" gives
        // Panel_partner, Edit_partner and SpeedButton_partner. Visibility rules have to use the
        // name with its Panel_ prefix.
        const QByteArray w(what);
        QWidget* p = panel(QByteArray("Panel_" + w).constData());
        label(p, caption);
        edit = lineEdit(p, QByteArray("Edit_" + w).constData(), true);
        pick = button(p, QByteArray("SpeedButton_" + w).constData(), hint, std::move(f));
    };
    const auto radio = [&](QWidget* p, const char* name, const QString& text) {
        auto* r = new QRadioButton(text, p);
        r->setObjectName(QString::fromLatin1(name));
        p->layout()->addWidget(r);
        // The clicked signal comes from the user, not from setChecked, so choosing a button in
        // code does not mark the list stale. The check boxes below use toggled, which does fire
        // from code, and rely on m_building for that.
        connect(r, &QRadioButton::clicked, this, stale);
        return r;
    };
    const auto check = [&](QWidget* p, const char* name, const QString& text) {
        auto* c = new QCheckBox(text, p);
        c->setObjectName(QString::fromLatin1(name));
        p->layout()->addWidget(c);
        connect(c, &QCheckBox::toggled, this, stale);
        return c;
    };

    newRow();
    QWidget* p = panel("Panel_datum");
    auto* datumGroup = new QButtonGroup(p);
    RadioButton_kelte = radio(p, "RadioButton_kelte", QStringLiteral("Bizonylat kelte"));
    RadioButton_telj = radio(p, "RadioButton_telj", QStringLiteral("Teljesítés dátuma"));
    RadioButton_fiz = radio(p, "RadioButton_fiz", QStringLiteral("Fizetési határideje"));
    for (QRadioButton* r : {RadioButton_kelte, RadioButton_telj, RadioButton_fiz}) datumGroup->addButton(r);
    RadioButton_kelte->setChecked(true);
    DateTimePicker1 = dmwindows::dateField(p, QStringLiteral("DateTimePicker1"), QDate::currentDate());
    DateTimePicker2 = dmwindows::dateField(p, QStringLiteral("DateTimePicker2"), QDate::currentDate());
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        p->layout()->addWidget(d);
        connect(d, &QDateEdit::dateChanged, this, stale);
    }
    pickPanel("mozgasnem", QStringLiteral("Mozgásnem:"), Edit_mozgasnem, SpeedButton_mozgasnem,
              QStringLiteral("Mozgásnem törzs"), [this] { MozgasnemValasztas(); });
    // The flag tells the two warehouses apart throughout the window: false is the source, true the
    // target. setWarehouse and RaktarValasztas read it the same way.
    pickPanel("forras_raktar", QStringLiteral("Forrás raktár:"), Edit_forras_raktar, SpeedButton_forras_raktar,
              QStringLiteral("Raktár törzs"), [this] { RaktarValasztas(false); });
    pickPanel("cel_raktar", QStringLiteral("Cél raktár:"), Edit_cel_raktar, SpeedButton_cel_raktar,
              QStringLiteral("Raktár törzs"), [this] { RaktarValasztas(true); });
    finishRow();

    newRow();
    pickPanel("partner", QStringLiteral("Partner:"), Edit_partner, SpeedButton_partner, QStringLiteral("Partner törzs"),
              [this] { PartnerValasztas(); });
    pickPanel("fizetesmod", QStringLiteral("Fizetésmód:"), Edit_fizetesmod, SpeedButton_fizetesmod,
              QStringLiteral("Fizetésmód törzs"), [this] { FizetesmodValasztas(); });
    pickPanel("uzletkoto", QStringLiteral("Üzletkötő:"), Edit_uzletkoto, SpeedButton_uzletkoto,
              QStringLiteral("Üzletkötő törzs"), [this] { UzletkotoValasztas(); });
    p = panel("Panel_projekt");
    label(p, QStringLiteral("Projekt kód:"));
    Edit_projekt = lineEdit(p, "Edit_projekt");
    label(p, QStringLiteral("Hiv.szám:"));
    Edit_hivszam = lineEdit(p, "Edit_hivszam");
    finishRow();

    newRow();
    p = panel("Panel_bizonylatszam");
    label(p, QStringLiteral("Bizonylatszám:"));
    Edit_betujel = lineEdit(p, "Edit_betujel");
    Edit_betujel->setToolTip(QStringLiteral("Bizonylatszám előtt megjelenő betűjel"));
    Edit_bizonylatszam = lineEdit(p, "Edit_bizonylatszam");
    Edit_bizonylatszam->setToolTip(QStringLiteral("Bizonylatszám"));
    SpinEdit_ev = new QSpinBox(p);
    SpinEdit_ev->setObjectName(QStringLiteral("SpinEdit_ev"));
    // A spin box has no empty state, so a year is part of the filter at all times. It starts at
    // the current year.
    SpinEdit_ev->setRange(1900, 9999);
    SpinEdit_ev->setValue(QDate::currentDate().year());
    SpinEdit_ev->setToolTip(QStringLiteral("Bizonylatszámban megtalálható évszám"));
    p->layout()->addWidget(SpinEdit_ev);
    connect(SpinEdit_ev, &QSpinBox::valueChanged, this, stale);
    p = panel("Panel_forditottak");
    CheckBox_forditottak = check(p, "CheckBox_forditottak", QStringLiteral("Fordítottak tiltva"));
    CheckBox_forditottak->setToolTip(QStringLiteral("Bizonylat fordító ablakon\r\nkeresztül számlázott/szállítózott\r\nelrejtése."));
    // Entered beside the real panels so that the visibility loop tests it by its own name.
    // Panel_forditottak has no rule and stays shown; the check box inside it comes and goes with
    // the convertible kinds.
    m_panels.insert(QStringLiteral("CheckBox_forditottak"), CheckBox_forditottak);
    p = panel("Panel_statusz");
    CheckBox_statusz = check(p, "CheckBox_statusz", QStringLiteral("Státusz:"));
    auto* statuszGroup = new QButtonGroup(p);
    for (int i = 0; i < 4; ++i) {
        // Object names count from 1 while the array counts from 0: index 2 is
        // RadioButton_statusz3. The captions stay empty here and are set by FormShow, because they
        // depend on the kind.
        RadioButton_statusz[i] = radio(p, "", QString());
        RadioButton_statusz[i]->setObjectName(QStringLiteral("RadioButton_statusz%1").arg(i + 1));
        statuszGroup->addButton(RadioButton_statusz[i]);
    }
    RadioButton_statusz[0]->setChecked(true);
    p = panel("Panel_kor");
    label(p, QStringLiteral("Bizonylatok köre:"));
    ComboBox_kor = new QComboBox(p);
    ComboBox_kor->setObjectName(QStringLiteral("ComboBox_kor"));
    // The position in this list is the filter value: readFilters passes currentIndex() on as
    // bizonylatokKore. Inserting or reordering entries changes what the existing ones select.
    ComboBox_kor->addItems({
        QStringLiteral("Minden bizonylat"),
        QStringLiteral("Csak a \"Rend. ország elv\" alapján áfamentesen kiállított bizonylatok"),
        QStringLiteral("Csak a NEM \"Rend. ország elv\" alapján kiállított bizonylatok"),
        QStringLiteral("Csak a \"Külföldön teljesített termékértékesítés, szolgáltatás esete\" alapján áfamentesen "
                       "kiállított bizonylatok"),
        QStringLiteral("Csak a NEM \"Külföldön teljesített termékértékesítés, szolgáltatás esete\" alapján "
                       "áfamentesen kiállított bizonylatok"),
        QStringLiteral("Csak azon bizonylatok, amelyek fordított adós tétel(ek)et is tartalmaznak"),
    });
    IniFunct::FitComboDropDownWidth(ComboBox_kor);
    p->layout()->addWidget(ComboBox_kor);
    connect(ComboBox_kor, &QComboBox::currentIndexChanged, this, stale);
    finishRow();

    newRow();
    p = panel("Panel_proforma");
    CheckBox_nemszamlazott = check(p, "CheckBox_nemszamlazott", QStringLiteral("Még nem számlázottak"));
    CheckBox_nemszamlazott->setToolTip(QStringLiteral("Csak még nem számlázott proformaszámlák megjelenítése"));
    CheckBox_torolt = check(p, "CheckBox_torolt", QStringLiteral("Töröltek megjelenítése"));
    CheckBox_torolt->setToolTip(QStringLiteral("A törölt proforma számlák megjelenítése"));
    p = panel("Panel_sztorno");
    CheckBox_sztorno = check(p, "CheckBox_sztorno", QStringLiteral("Sztornózó és sztornózott bizonylatok elrejtése"));
    const QString nyk[3] = {QStringLiteral("minden"), QStringLiteral("nyitott"), QStringLiteral("lezárt")};
    // All, open or closed ones, as a group of its own on its panel, named
    // `<nev>1..3`; all of them to begin with.
    const auto nyitottZart = [&](const char* panelNev, QRadioButton* (&gombok)[3], const QString& nev) {
        QWidget* pp = panel(panelNev);
        auto* group = new QButtonGroup(pp);
        for (int i = 0; i < 3; ++i) {
            gombok[i] = radio(pp, "", nyk[i]);
            gombok[i]->setObjectName(nev + QString::number(i + 1));
            group->addButton(gombok[i]);
        }
        gombok[0]->setChecked(true);
    };
    nyitottZart("Panel_komissio", RadioButton_komissio, QStringLiteral("RadioButton_komissio"));
    nyitottZart("Panel_munkalap", RadioButton_munkalap, QStringLiteral("RadioButton_munkalap"));
    p = panel("Panel_munkalap_statusz");
    label(p, QStringLiteral("Státusz:"));
    // Left empty here; FormShow fills it from the status table at each showing.
    ComboBox_munkalap_statusz = new QComboBox(p);
    ComboBox_munkalap_statusz->setObjectName(QStringLiteral("ComboBox_munkalap_statusz"));
    p->layout()->addWidget(ComboBox_munkalap_statusz);
    connect(ComboBox_munkalap_statusz, &QComboBox::currentIndexChanged, this, stale);
    finishRow();

    newRow();
    p = panel("Panel_kezb");
    Label_kezb = label(p, QStringLiteral("Kézb. azon:"));
    Label_kezb->setToolTip(QStringLiteral("Kézbesítési azonosító\r\n(pl. RAGSZÁM)"));
    Edit_kezb = lineEdit(p, "Edit_kezb");
    p = panel("Panel_megjegyzes");
    label(p, QStringLiteral("Megjegyzés:"));
    Edit_megjegyzes = lineEdit(p, "Edit_megjegyzes");
    p = panel("Panel_torles");
    SpeedButton_torles = button(p, "SpeedButton_torles", QStringLiteral("Szűrési feltételek törlése"),
                                [this] { SzuresTorlese(); });
    // Replaces the three dots that the button helper puts on each button, since this one opens no
    // table.
    SpeedButton_torles->setText(QStringLiteral("Szűrési feltételek törlése"));
    finishRow();
}

// Creates both grids with their models and columns. The column order here is the starting order;
// loadLayouts applies the stored layout after each refresh.
void TFoBizonylatok_Form::buildGrids()
{
    auto& q = m_lista->raktar_mozgas_fej_ZQuery;
    DBGridMAIN = dmwindows::racs(this, "DBGridMAIN");
    DBGridMAIN->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fejModel = new DatasetModel(&q, this);
    std::vector<GridColumn> cols;
    // The col helper counts this up by reference and both grids share it, which is why it is set
    // back to 0 before the item columns are added.
    int pos = 0;
    const auto col = [&](std::vector<GridColumn>& v, const char* field, const QString& title = {}) {
        GridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = title;
        c.position = pos++;
        v.push_back(c);
    };
    for (const char* f : {"partner_kod", "partner_szoveges_kod", "bizonylatszam"}) col(cols, f);
    col(cols, "nev", QStringLiteral("Név"));
    col(cols, "telj_datum");
    col(cols, "kelte", QStringLiteral("Kelte"));
    for (const char* f : {"fiz_hatarido", "netto_arbevetel_vegosszeg_huf", "brutto_arbevetel_vegosszeg_huf", "telepules",
                          "cim", "atvevo", "raktar_mozgas_bizonylat", "Ajanlat_Elfogadva"})
        col(cols, f);
    col(cols, "datum1", QStringLiteral("Árajánlat beszámít-tól"));
    col(cols, "datum2", QStringLiteral("Árajánlat beszámít-ig"));
    for (const char* f : {"fizetesmod_szla", "bizonylat_fajta_nev", "deviza_nev", "netto_arbevetel_vegosszeg",
                          "brutto_arbevetel_vegosszeg", "projekt", "megjegyzes_text", "c_userid", "c_date", "c_time"})
        col(cols, f);
    col(cols, "munkalap_statusz_szoveg", QStringLiteral("Státusz"));
    for (const char* f : {"hivszam", "kezbesitesi_azonosito", "mozgasnem"}) col(cols, f);
    m_fejModel->setColumns(cols);
    // Both grids show Hungarian titles only, never a key.
    m_fejModel->setTitledColumnsOnly(true);
    // Shows the partner key padded to eight digits: 1234 becomes 00001234. A longer number is not
    // cut, and a null key gives an empty cell instead of zeros.
    m_fejModel->setFormatter(QStringLiteral("partner_kod"), [](const QVariant& v) {
        return v.isNull() ? QString() : QString::number(v.toLongLong()).rightJustified(8, u'0');
    });
    DBGridMAIN->setModel(m_fejModel);
    m_fejModel->attachHeader(DBGridMAIN->horizontalHeader());
    // Must follow setModel, because a view gets a new selection model with each new model and the
    // earlier one would no longer report row changes.
    m_fejModel->followCurrent(DBGridMAIN->selectionModel());
    DBGridMAIN->setItemDelegate(new SorDelegate(this, DBGridMAIN));
    DBGridMAIN->horizontalHeader()->setSectionsClickable(true);
    // The grid does not sort by itself. A click on a heading leads through Rendez to a new query
    // with another order.
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded([this](int section) { onMainTitleClicked(section); }));
    // A scroll area reports this position in the coordinates of its viewport, so the viewport does
    // the mapping; the grid itself would be off by the height of its heading.
    connect(DBGridMAIN, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupActionBar1->popup(DBGridMAIN->viewport()->mapToGlobal(p)); });

    DBGridTetel = dmwindows::racs(this, "DBGridTetel");
    m_tetelModel = new DatasetModel(&m_lista->raktar_mozgas_ZReadOnlyQuery, this);
    std::vector<GridColumn> tc;
    pos = 0;
    col(tc, "lang_0000040e", QStringLiteral("Név"));
    col(tc, "mennyiseg", QStringLiteral("Mennyiség"));
    col(tc, "mee", QStringLiteral("Mee."));
    col(tc, "sor2", QStringLiteral("Megnevezés II."));
    col(tc, "sor3", QStringLiteral("Megnevezés III."));
    col(tc, "sor4");
    col(tc, "afa_kulcs_szazalek", QStringLiteral("ÁFA"));
    col(tc, "forras_raktar_ujkeszlet", QStringLiteral("Forrás raktár újkészlet"));
    col(tc, "cel_raktar_ujkeszlet", QStringLiteral("Cél raktár újkészlet"));
    col(tc, "netto_arbevetel_huf", QStringLiteral("Nettó árbevétel"));
    col(tc, "brutto_arbevetel_huf", QStringLiteral("Bruttó árbevétel"));
    col(tc, "mennyiseg_szamlazva", QStringLiteral("Számlázott mennyiség"));
    col(tc, "megjegyzes_text", QStringLiteral("Megjegyzés"));
    col(tc, "egyed_info_txt", QStringLiteral("Egyed információ"));
    col(tc, "szallito_szama");
    col(tc, "szallito_hivszam");
    m_tetelModel->setColumns(tc);
    dmwindows::modelBe(DBGridTetel, m_tetelModel);
    connect(DBGridTetel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupActionBar2->popup(DBGridTetel->viewport()->mapToGlobal(p)); });
    // Keeps the check mark in step when the user moves between item lines of the same document,
    // where the main row and so SorValtozott are not involved.
    m_lista->raktar_mozgas_ZReadOnlyQuery.events().afterScroll = [this](platform::db::Dataset& t) {
        const platform::db::Field* f = t.findField(QStringLiteral("szigoruszamadasu_nyomtatvany"));
        action(QStringLiteral("szigoruszamadasu_jel"))->setChecked(f && f->asInteger() == 1);
    };
}

// ---- show and close ------------------------------------------------------------------------

void TFoBizonylatok_Form::readUserSettings()
{
    m_kizarolagos = false;
    m_kizarolagosKod = 0;
    m_projektkezeles = false;
    const FoBizonylatBeallitas b = foBizonylatBeallitas(m_dm);
    m_kizarolagos = b.kizarolagos;
    m_kizarolagosKod = b.kizarolagosKod;
    // Without this flag project handling stays off and the item grid keeps the titles it already
    // has.
    if (b.fo) {
        m_projektkezeles = b.projektkezeles;
        std::vector<GridColumn> tc = m_tetelModel->columns();
        // The name lines sor2 to sor4 take entries 0 to 2 of nevsorCimek, so sor3 gets entry 1. A
        // missing entry yields an empty title.
        for (GridColumn& c : tc)
            for (int i = 2; i <= 4; ++i)
                if (c.fieldName == QStringLiteral("sor%1").arg(i)) c.title = b.nevsorCimek.value(i - 2);
        // The loop changed a copy of the columns; the model sees the new titles once they are set
        // again.
        m_tetelModel->setColumns(tc);
    }
}

QString TFoBizonylatok_Form::nameOf(SzuroNev mi, int kod) const { return szuroNev(m_dm, mi, kod); }

// Changes the code and the name shown for it together, so the two cannot drift apart. It does not
// mark the list stale: a caller acting for the user does that. Code 0 means no filter on that
// warehouse.
void TFoBizonylatok_Form::setWarehouse(bool cel, int kod)
{
    (cel ? CelRaktarKod : ForrasRaktarKod) = kod;
    (cel ? Edit_cel_raktar : Edit_forras_raktar)->setText(nameOf(SzuroNev::Raktar, kod));
}

// Prepares the window for the kind in Fajta, which has to be set beforehand. The user settings
// come first, then visibility, default filter values, captions and grid tags, and finally the
// first sort order and the opening of the list. Picked codes other than the bound warehouse are
// kept from the last showing.
void TFoBizonylatok_Form::FormShow()
{
    m_building = true;
    // Look-up tables may have changed since the last showing.
    for (const char* t : {"szallitasmod", "fizetesmod", "uzletkoto", "mozgasnem", "raktar_nevek"})
        CloseLookup(m_dm, QLatin1String(t));
    readUserSettings();
    // A user bound to one warehouse sees only its documents.
    if (m_kizarolagos) setWarehouse(Fajta == ::kinds::Fajta::FelvasarlasiJegy, m_kizarolagosKod);
    // The source warehouse cannot be chosen by a user bound to a warehouse, nor for
    // FelvasarlasiJegy. The source edit and the target's button and edit then follow the same
    // state.
    SpeedButton_forras_raktar->setEnabled(!m_kizarolagos && Fajta != ::kinds::Fajta::FelvasarlasiJegy);
    const bool forras = SpeedButton_forras_raktar->isEnabled();
    Edit_forras_raktar->setEnabled(forras);
    SpeedButton_cel_raktar->setEnabled(forras);
    Edit_cel_raktar->setEnabled(forras);
    // Needs the project setting just read, and decides the panels whose hidden state readFilters
    // later passes to the list.
    applyVisibility();
    ComboBox_kor->setCurrentIndex(0);
    CheckBox_forditottak->setChecked(true);
    // Worksheets start with cancelled and cancelling documents hidden; the other kinds start with
    // them shown.
    CheckBox_sztorno->setChecked(Fajta == ::kinds::Fajta::Munkalap);
    CheckBox_statusz->setChecked(false);
    RadioButton_statusz[0]->setChecked(true);
    m_rangeSaved = false;
    // Worksheets open on today and the 60 days before it. The range the pickers held is put aside
    // and FormClose restores it, so the other kinds go on with the dates the user had set.
    if (Fajta == ::kinds::Fajta::Munkalap) {
        MentettDatum1 = DateTimePicker1->date();
        MentettDatum2 = DateTimePicker2->date();
        m_rangeSaved = true;
        const QDate ma = m_lista->most().date();
        DateTimePicker1->setDate(ma.addDays(-60));
        DateTimePicker2->setDate(ma);
    }
    // The status captions of the data sheets.
    const QStringList statuszok = Fajta == ::kinds::Fajta::Arajanlat
                                      ? QStringList{QStringLiteral("Nincs státusza"), QStringLiteral("Elfogadva"),
                                                    QStringLiteral("Elutasítva"), QStringLiteral("Beszámít értékesítéskor")}
                                      : QStringList{QStringLiteral("Nincs státusza"), QStringLiteral("Megvalósult"),
                                                    QStringLiteral("Meghiúsult"), QStringLiteral("Folyamatban")};
    // The button's index is what readFilters passes on as statuszIndex, so the order of the
    // captions in each list carries meaning and both lists need four entries.
    for (int i = 0; i < 4; ++i) RadioButton_statusz[i]->setText(statuszok.at(i));
    // 7 (before the list opens, so the layouts find the kind): captions,
    // grid tags, the status look-up.
    const QString cim = IniFunct::GetBizonylatFajtaNev(Fajta) + QStringLiteral(" bizonylatai");
    setWindowTitle(cim);
    PanelFejLabel->setText(cim);
    DBGridMAIN->setProperty("Tag", Fajta);
    DBGridTetel->setProperty("Tag", Fajta);
    // Guarded on its own, so that an error while reading the statuses does not keep the window
    // from opening its list.
    platform::ui::runAction([this] {
        m_lista->StatuszokMegnyit();
        ComboBox_munkalap_statusz->clear();
        // An entry with no text and no key comes first, which lets the user choose no particular
        // status. It is selected again after the fill.
        ComboBox_munkalap_statusz->addItem(QString(), QString());
        auto& s = m_lista->munkalap_statuszokZQuery;
        for (s.first(); !s.eof(); s.next())
            ComboBox_munkalap_statusz->addItem(s.fieldByName(QStringLiteral("statusz")).asString(),
                                               s.fieldByName(QStringLiteral("kod")).asString());
    });
    ComboBox_munkalap_statusz->setCurrentIndex(0);
    // The partner window may have set the partner filter.
    Edit_partner->setText(nameOf(SzuroNev::Partner, PartnerKod));
    m_building = false;
    // Newest first; sorting opens the list.
    RendezesIrany = 1;
    // Picking kinds start sorted by their warehouse document number, the rest by the document
    // number.
    RendezoMezo = komissioFajta(Fajta) ? QStringLiteral("raktar_mozgas_bizonylat") : QStringLiteral("bizonylatszam");
    Frissit();
}

// Restores the dates a worksheet showing replaced and closes both queries. A later FormShow opens
// them again through Frissit.
void TFoBizonylatok_Form::FormClose()
{
    if (m_rangeSaved) {
        // Without this, putting the dates back would mark the list as stale.
        m_building = true;
        DateTimePicker1->setDate(MentettDatum1);
        DateTimePicker2->setDate(MentettDatum2);
        m_building = false;
        m_rangeSaved = false;
    }
    m_lista->raktar_mozgas_fej_ZQuery.close();
    m_lista->raktar_mozgas_ZReadOnlyQuery.close();
}

// Applies FoBizonylatElemLathato to the panels, the two date buttons, the actions and the menu
// items, each by its key. It must run again when the kind or the project setting changes.
void TFoBizonylatok_Form::applyVisibility()
{
    const bool su = IniFunct::MainTable.UserSuperuser == 1;
    for (auto it = m_panels.cbegin(); it != m_panels.cend(); ++it)
        it.value()->setVisible(FoBizonylatElemLathato(it.key(), Fajta, m_projektkezeles, su));
    for (QRadioButton* r : {RadioButton_telj, RadioButton_fiz})
        r->setVisible(FoBizonylatElemLathato(r->objectName(), Fajta, m_projektkezeles, su));
    // A date choice that is now hidden would still steer the filter, so it falls back to the
    // document date. isHidden tells the widget's own setting; isVisible would also be false merely
    // because the window is not yet on screen.
    if (RadioButton_telj->isHidden() && !RadioButton_kelte->isChecked()) RadioButton_kelte->setChecked(true);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setVisible(FoBizonylatElemLathato(it.key(), Fajta, m_projektkezeles, su));
    for (auto it = m_menuItems.cbegin(); it != m_menuItems.cend(); ++it)
        it.value()->setVisible(FoBizonylatElemLathato(it.key(), Fajta, m_projektkezeles, su));
}

// Takes one snapshot of the current row and asks the same rule function for the actions and the
// menu items, so a toolbar button and a menu entry under one key agree.
void TFoBizonylatok_Form::updateEnabling()
{
    FoBizonylatSorAllapot s;
    s.Fajta = Fajta;
    auto& q = m_lista->raktar_mozgas_fej_ZQuery;
    s.vanSor = q.isActive() && !q.isEmpty();
    s.lathato = isVisible();
    // The fields are read only when there is a row. On a closed or empty list the snapshot says so
    // through vanSor.
    if (s.vanSor) {
        const auto v = [&q](const char* n) { return q.fieldByName(QLatin1String(n)); };
        s.kod = int(v("kod").asInteger());
        s.sorFajta = int(v("bizonylat_fajta").asInteger());
        s.forrasFajta = int(v("forras_bizonylat_fajta").asInteger());
        s.rmBizonylat = v("raktar_mozgas_bizonylat").asString();
        s.sztornozottKod = int(v("sztornozott_bizonylat_kod").asInteger());
        s.sztornozoKod = int(v("sztornozo_bizonylat_kod").asInteger());
        s.cUserid = v("c_userid").asString();
    }
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(FoBizonylatAkcioEngedelyezett(it.key(), s));
    for (auto it = m_menuItems.cbegin(); it != m_menuItems.cend(); ++it)
        it.value()->setEnabled(FoBizonylatAkcioEngedelyezett(it.key(), s));
}

// ---- list ------------------------------------------------------------------------------------

QString TFoBizonylatok_Form::layoutKey() const
{
    // Each kind has its own grid layouts: for a Fajta of 5 the key is FoBizonylatok_Form5.
    // Changing the prefix would cut users off from the layouts they have saved.
    return QStringLiteral("FoBizonylatok_Form") + QString::number(Fajta);
}

void TFoBizonylatok_Form::loadLayouts()
{
    IniFunct::LoadGridLayout(m_dm, layoutKey(), DBGridMAIN);
    IniFunct::LoadGridLayout(m_dm, layoutKey(), DBGridTetel);
}

// Copies the whole state of the filter widgets, the picked codes and the sort order into the
// list's Szuro. Frissit calls it first, so a new filter has to be added here to reach the query.
// The creator filter is left as the constructor set it.
void TFoBizonylatok_Form::readFilters()
{
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = Fajta;
    // The document date is the fallback when neither of the other two buttons is chosen.
    s.datumSzures = RadioButton_telj->isChecked()  ? DatumSzures::TeljDatum
                    : RadioButton_fiz->isChecked() ? DatumSzures::FizHatarido
                                                   : DatumSzures::Kelte;
    s.datum1 = DateTimePicker1->date();
    s.datum2 = DateTimePicker2->date();
    s.partnerKod = PartnerKod;
    s.mozgasnemKod = MozgasnemKod;
    s.fizetesmodKod = FizetesmodKod;
    s.uzletkotoKod = UzletkotoKod;
    s.forrasRaktarKod = ForrasRaktarKod;
    s.celRaktarKod = CelRaktarKod;
    // Whether the panel is switched off for this kind goes along with the texts, so the list can
    // tell a filter the user cannot see. isHidden is used because the window itself may not be on
    // screen yet.
    s.projektLathato = !panel(QStringLiteral("Panel_projekt"))->isHidden();
    s.projekt = Edit_projekt->text();
    s.hivszam = Edit_hivszam->text();
    s.betujel = Edit_betujel->text();
    s.bizonylatszam = Edit_bizonylatszam->text();
    s.ev = SpinEdit_ev->value();
    s.statuszLathato = !panel(QStringLiteral("Panel_statusz"))->isHidden();
    s.statuszSzures = CheckBox_statusz->isChecked();
    s.statuszIndex = 0;
    for (int i = 0; i < 4; ++i)
        if (RadioButton_statusz[i]->isChecked()) s.statuszIndex = i;
    s.megjegyzes = Edit_megjegyzes->text();
    s.korLathato = !panel(QStringLiteral("Panel_kor"))->isHidden();
    s.bizonylatokKore = ComboBox_kor->currentIndex();
    s.megNemSzamlazottak = CheckBox_nemszamlazott->isChecked();
    s.toroltekMegjelenitese = CheckBox_torolt->isChecked();
    s.forditottakTiltva = CheckBox_forditottak->isChecked();
    s.sztornoRejtes = CheckBox_sztorno->isChecked();
    // Position 1 in the group is open, position 2 closed; anything else counts as all. This
    // matches the order in which buildFilters creates the buttons.
    const auto nyitott = [](QRadioButton* const* r) {
        return r[1]->isChecked() ? NyitottSzures::Nyitott : r[2]->isChecked() ? NyitottSzures::Lezart : NyitottSzures::Minden;
    };
    s.komissio = nyitott(RadioButton_komissio);
    s.munkalap = nyitott(RadioButton_munkalap);
    s.munkalapStatusz = ComboBox_munkalap_statusz->currentData().toString();
    s.kezbesitesiAzonosito = Edit_kezb->text();
    s.rendezoMezo = RendezoMezo;
    s.rendezesIrany = RendezesIrany;
}

// Reads the filters, reopens the list and brings the window in line with the result: dates, sort
// arrow, layouts, the stale mark and, after a failure, the enabling. Sorting, clearing the filters
// and the Enter key all end here.
void TFoBizonylatok_Form::Frissit()
{
    readFilters();
    // The hourglass until the list has opened.
    struct Homokora {
        // Override cursors are stacked in Qt, so each set needs exactly one restore. The pair of
        // constructor and destructor guarantees that on every way out.
        Homokora() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Homokora() { QGuiApplication::restoreOverrideCursor(); }
    };
    // Optional, so that the cursor can be given back before the end of the method. A second reset
    // or the destructor then does nothing.
    std::optional<Homokora> homokora(std::in_place);
    const bool ok = platform::ui::runAction([this, &homokora] {
        try {
            m_lista->Frissit();
            homokora.reset();
        } catch (...) {
            // The normal cursor returns before the exception goes on to runAction, so whatever
            // handles the error there does not run under the hourglass.
            homokora.reset();
            // A failing open leaves the list empty.
            m_lista->raktar_mozgas_fej_ZQuery.close();
            m_lista->raktar_mozgas_ZReadOnlyQuery.close();
            // Passed on so that runAction sees the failure and returns false, which is used at the
            // end of this method.
            throw;
        }
    });
    // A number search moved the pickers to its year.
    m_building = true;
    // Szuro is the source here, not the pickers. The flag around it keeps the corrected dates from
    // marking the fresh list as stale.
    DateTimePicker1->setDate(m_lista->Szuro.datum1);
    DateTimePicker2->setDate(m_lista->Szuro.datum2);
    m_building = false;
    const int col = m_fejModel->columnOf(RendezoMezo);
    QHeaderView* h = DBGridMAIN->horizontalHeader();
    // When the sort field has no column in the grid there is nowhere to put the arrow, so it is
    // hidden.
    h->setSortIndicatorShown(col >= 0);
    // Direction 2 is ascending, anything else descending; 1 is the value FormShow starts with.
    if (col >= 0) h->setSortIndicator(col, RendezesIrany == 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    loadLayouts();
    setStale(false);
    // After a failed open both queries are closed, so the snapshot has no row and the actions that
    // need one are switched off.
    if (!ok) updateEnabling();
}

void TFoBizonylatok_Form::setStale(bool on)
{
    // The flag blocks just the marking. Clearing the mark works during building as well.
    if (m_building && on) return;
    m_elavult = on;
    // Image 22 marks a list that no longer matches its filters, 7 a fresh one.
    action(QStringLiteral("Frissit"))->setProperty("ImageIndex", on ? 22 : 7);
}

// The same field again reverses the direction, while another field keeps it. Starting from
// bizonylatszam descending (1), a click on that column gives 2, ascending; a click on kelte then
// sorts by kelte, still ascending. Fields that are not sortable are ignored without a refresh.
void TFoBizonylatok_Form::Rendez(const QString& field)
{
    if (!FoBizonylatRendezheto(field)) return;
    if (field.compare(RendezoMezo, Qt::CaseInsensitive) == 0) RendezesIrany = RendezesIrany == 1 ? 2 : 1;
    else RendezoMezo = field.toLower();
    Frissit();
}

void TFoBizonylatok_Form::onMainTitleClicked(int section)
{
    const GridColumn* c = m_fejModel->columnAt(section);
    // A heading section without a column behind it yields null and the click is ignored.
    if (c) Rendez(c->fieldName);
}

// ---- operations -------------------------------------------------------------------------------

FoBizonylatKornyezet TFoBizonylatok_Form::Kornyezet()
{
    // Gathers what an operation may need from this window: the keys of the current row and item,
    // readers for their fields, and callbacks to refresh or move the list. The callbacks hold the
    // window's pointer, so the result must not outlive it; runAction keeps it as a local.
    FoBizonylatKornyezet env;
    env.dm = &m_dm;
    env.Fajta = Fajta;
    env.kod = m_lista->kod();
    auto& t = m_lista->raktar_mozgas_ZReadOnlyQuery;
    // Without an item line the key is 0.
    env.tetelKod = t.isActive() && !t.isEmpty() ? int(t.fieldByName(QStringLiteral("kod")).asInteger()) : 0;
    env.parent = this;
    // Makes a reader that looks at the dataset when it is called, not now. After a refresh or a
    // jump it therefore gives the values of the new current row. A closed or empty dataset or an
    // unknown field gives an invalid QVariant.
    const auto olvaso = [](platform::db::Dataset* ds) {
        return [ds](const QString& field) -> QVariant {
            if (!ds->isActive() || ds->isEmpty()) return {};
            const platform::db::Field* f = ds->findField(field);
            return f ? f->value() : QVariant();
        };
    };
    env.fej = olvaso(&m_lista->raktar_mozgas_fej_ZQuery);
    env.tetel = olvaso(&t);
    env.listaKodok = [this] { return m_lista->kodok(); };
    env.frissit = [this] { Frissit(); };
    // Moves the list to the document with this key, for example after a refresh has reset the
    // position.
    env.ugras = [this](int kod) {
        m_lista->raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), QVariant(kod));
    };
    // The printed list takes its filter line and sort from this window.
    env.listazasKiegeszites = [this] { return ListazasSzuroSzoveg(); };
    return env;
}

// The common way in for the actions that the window does not handle itself; the name selects the
// operation. Errors are held inside the guarded call, so the enabling after it is refreshed in
// either case.
void TFoBizonylatok_Form::runAction(const QString& name)
{
    // The printed list shows what is listed: a stale list is refreshed first.
    if (name == QLatin1String("Listazas") && m_elavult) Frissit();
    if (DBGridMAIN->selectionModel()) DBGridMAIN->selectionModel()->clearSelection();
    platform::ui::runAction([this, &name] {
        // Built after the possible refresh above, so that the row key belongs to the list as it
        // now stands.
        FoBizonylatKornyezet env = Kornyezet();
        FoBizonylatMuveletFuttat(name, env);
    });
    // The operation may have changed the current row, for instance by cancelling it, without the
    // list moving to another one.
    updateEnabling();
}

// Builds the filter line for the printed list from the widgets, not from Szuro. That is why
// runAction refreshes a stale list before Listazas: otherwise the text could describe filters the
// listed rows do not follow.
ListazasKiegeszites TFoBizonylatok_Form::ListazasSzuroSzoveg() const
{
    ListazasKiegeszites out;
    QString& t = out.szuro;
    const auto datum = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };
    const QString tartomany = datum(DateTimePicker1->date()) + QStringLiteral(" - ") + datum(DateTimePicker2->date());
    // A hidden date button does not count even if it is checked, so the line falls through to the
    // document date, as the filter does.
    if (RadioButton_telj->isChecked() && RadioButton_telj->isVisible())
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Teljesítés dátuma: ") + tartomany);
    else if (RadioButton_fiz->isChecked() && RadioButton_fiz->isVisible())
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Fizetési határideje: ") + tartomany);
    else
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Bizonylat kelte: ") + tartomany);
    if (CheckBox_statusz->isChecked() && CheckBox_statusz->isVisible()) {
        for (QRadioButton* r : RadioButton_statusz)
            if (r->isChecked())
                t = IniFunct::AddFilterLabelText(t, QStringLiteral("Státusz: [") + r->text() + QStringLiteral("]"));
    }
    // One entry for each picked code, in the order they appear in the text. Just those with a
    // non-zero code are printed, together with the name shown in their edit.
    const struct {
        const char* cimke;
        int kod;
        const QLineEdit* edit;
    } nevek[] = {
        {"Mozgásneme: ", MozgasnemKod, Edit_mozgasnem},  {"Forrásraktár: ", ForrasRaktarKod, Edit_forras_raktar},
        {"Célraktár: ", CelRaktarKod, Edit_cel_raktar},  {"Partner: ", PartnerKod, Edit_partner},
        {"Fizetésmód: ", FizetesmodKod, Edit_fizetesmod}, {"Üzletkötő: ", UzletkotoKod, Edit_uzletkoto},
    };
    for (const auto& n : nevek)
        if (n.kod != 0) t = IniFunct::AddFilterLabelText(t, QString::fromUtf8(n.cimke) + n.edit->text());
    if (!Edit_megjegyzes->text().trimmed().isEmpty())
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Megjegyzés: ") + Edit_megjegyzes->text());
    // Added for every kind, also where its panel is hidden. FormShow sets the first entry, so such
    // a list prints the wording for all documents.
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("[") + ComboBox_kor->currentText() + QStringLiteral("]"));
    out.rendezes = RendezoMezo;
    return out;
}

// ---- look-ups -------------------------------------------------------------------------------

void TFoBizonylatok_Form::MozgasnemValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = MozgasnemKod;
    req.presets.insert(QStringLiteral("TipusSzuro"), -1); // every type
    const pick::PickResult r = pick::MozgasnemPicker::pick(req);
    if (!r.picked()) return;
    MozgasnemKod = r.KivalasztottKod.toInt();
    const std::optional<SzuroMozgasnem> m = szuroMozgasnem(m_dm, MozgasnemKod);
    if (!m) return;
    Edit_mozgasnem->setText(m->nev);
    const int tipus = m->tipus;
    // Type 1 has no source warehouse and type 2 no target. For type 1 the source becomes 0 and its
    // button is switched off while the target is filled and stays open; type 3 fills both and
    // leaves both open.
    setWarehouse(false, tipus == 1 ? 0 : m->forrasRaktar);
    setWarehouse(true, tipus == 2 ? 0 : m->celRaktar);
    SpeedButton_forras_raktar->setEnabled(tipus > 1);
    SpeedButton_cel_raktar->setEnabled(tipus != 2);
    // A user bound to a warehouse may not choose, and any warehouse the movement type brought is
    // replaced by the user's own. Bound to 3, with source 5 and target 0 from the type, the result
    // is source 3 and target 0: an empty side stays empty.
    if (m_kizarolagos) {
        SpeedButton_forras_raktar->setEnabled(false);
        SpeedButton_cel_raktar->setEnabled(false);
        if (ForrasRaktarKod != 0 && ForrasRaktarKod != m_kizarolagosKod) setWarehouse(false, m_kizarolagosKod);
        if (CelRaktarKod != 0 && CelRaktarKod != m_kizarolagosKod) setWarehouse(true, m_kizarolagosKod);
    }
    setStale(true);
}

void TFoBizonylatok_Form::MozgasnemTorles()
{
    MozgasnemKod = 0;
    Edit_mozgasnem->clear();
    SpeedButton_forras_raktar->setEnabled(true);
    SpeedButton_cel_raktar->setEnabled(true);
    setStale(true);
}

void TFoBizonylatok_Form::RaktarValasztas(bool cel)
{
    pick::PickRequest req;
    // The picker opens on the warehouse already chosen on that side.
    req.KeresettKod = cel ? CelRaktarKod : ForrasRaktarKod;
    const pick::PickResult r = pick::RaktarPicker::pick(req);
    if (!r.picked()) return;
    setWarehouse(cel, r.KivalasztottKod.toInt());
    setStale(true);
}

void TFoBizonylatok_Form::PartnerValasztas()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = PartnerKod;
    // The partner table opens narrowed to the first letter of the current name: Alma gives A%.
    // With no partner chosen the pattern is a bare %, which matches every name.
    req.KezdoNevSzuro = Edit_partner->text().left(1) + u'%';
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    PartnerKod = r.KivalasztottKod.toInt();
    Edit_partner->setText(nameOf(SzuroNev::Partner, PartnerKod));
    setStale(true);
}

// The shared course of the simple pickers: open on the current code, and on a choice store the new
// code and its name and mark the list stale. The code is taken by reference, so the window's own
// field changes, and just when something was picked.
void TFoBizonylatok_Form::kodValasztas(int& kod, QLineEdit* edit, SzuroNev mi,
                                       pick::PickResult (*valaszto)(const pick::PickRequest&))
{
    pick::PickRequest req;
    req.KeresettKod = kod;
    const pick::PickResult r = valaszto(req);
    if (!r.picked()) return;
    kod = r.KivalasztottKod.toInt();
    edit->setText(nameOf(mi, kod));
    setStale(true);
}

void TFoBizonylatok_Form::FizetesmodValasztas()
{
    kodValasztas(FizetesmodKod, Edit_fizetesmod, SzuroNev::Fizetesmod, &pick::FizetesmodPicker::pick);
}

void TFoBizonylatok_Form::UzletkotoValasztas()
{
    kodValasztas(UzletkotoKod, Edit_uzletkoto, SzuroNev::Uzletkoto, &pick::UzletkotoPicker::pick);
}

// Resets the picked codes and their texts and refreshes at once, so the user need not press the
// refresh button. The date range, the check boxes and the document scope keep their values.
void TFoBizonylatok_Form::SzuresTorlese()
{
    // Clearing the editable fields would otherwise mark the list stale once for each, just before
    // it is refreshed anyway.
    m_building = true;
    PartnerKod = MozgasnemKod = ForrasRaktarKod = CelRaktarKod = FizetesmodKod = UzletkotoKod = 0;
    for (QLineEdit* e : {Edit_partner, Edit_mozgasnem, Edit_forras_raktar, Edit_cel_raktar, Edit_fizetesmod,
                         Edit_uzletkoto, Edit_megjegyzes, Edit_betujel, Edit_bizonylatszam})
        e->clear();
    if (m_kizarolagos) setWarehouse(false, m_kizarolagosKod);
    m_building = false;
    Frissit();
}

// ---- keys ----------------------------------------------------------------------------------

bool TFoBizonylatok_Form::eventFilter(QObject* watched, QEvent* event)
{
    // Everything but key presses goes straight on. The tests below return true for a key they have
    // used up, which keeps the widget from handling it too.
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Look-up edits: F2 picks, Del clears.
    struct Lookup {
        QLineEdit* edit;
        std::function<void()> pick;
        std::function<void()> clear;
    };
    // A new look-up filter needs an entry here to get the two keys. Clearing must reset the code
    // as well as the text, because the filter goes by the code.
    const Lookup lookups[] = {
        {Edit_mozgasnem, [this] { MozgasnemValasztas(); }, [this] { MozgasnemTorles(); }},
        {Edit_forras_raktar, [this] { RaktarValasztas(false); }, [this] { setWarehouse(false, 0); setStale(true); }},
        {Edit_cel_raktar, [this] { RaktarValasztas(true); }, [this] { setWarehouse(true, 0); setStale(true); }},
        {Edit_partner, [this] { PartnerValasztas(); },
         [this] { PartnerKod = 0; Edit_partner->clear(); setStale(true); }},
        {Edit_fizetesmod, [this] { FizetesmodValasztas(); },
         [this] { FizetesmodKod = 0; Edit_fizetesmod->clear(); setStale(true); }},
        {Edit_uzletkoto, [this] { UzletkotoValasztas(); },
         [this] { UzletkotoKod = 0; Edit_uzletkoto->clear(); setStale(true); }},
    };
    for (const Lookup& l : lookups) {
        // Other keys on a look-up edit fall out of the loop, so Enter still reaches the test at
        // the end.
        if (watched != l.edit) continue;
        if (k->key() == Qt::Key_F2) {
            platform::ui::runAction(l.pick);
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            l.clear();
            return true;
        }
    }
    // The combo's value is chosen from its list only.
    if (watched == ComboBox_kor && !k->text().isEmpty() && k->text().at(0).isPrint()) return true;
    // Typing on the list searches in it.
    if (watched == DBGridMAIN && !k->text().isEmpty() && k->text().at(0).isLetterOrNumber()
        && k->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier) == false) {
        // The search uses the column the list is sorted by, and the name when that field cannot be
        // used. Keys with Ctrl or Alt do not get here, so shortcuts such as Ctrl+J keep working on
        // the grid.
        const QString field = FoBizonylatRendezheto(RendezoMezo) && !RendezoMezo.isEmpty() ? RendezoMezo
                                                                                           : QStringLiteral("nev");
        platform::ui::runAction([&] {
            // The character just typed is handed to the search window; it would be lost otherwise,
            // since the key press is swallowed.
            IniFunct::ShowKeresesPopup(k->text().at(0), this, &m_lista->raktar_mozgas_fej_ZQuery, field);
        });
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Enter in an input of the filter area refreshes the list. The widget types are named so
        // that the "..." buttons are left out: on them, as on the grids, Enter moves the focus on.
        // The ancestor test also covers inner editors, such as the line edit inside the year box.
        const bool szuro = w && w != DBGridMAIN && w != DBGridTetel && Panel_Szures->isAncestorOf(w)
                           && (qobject_cast<QDateEdit*>(w) || qobject_cast<QRadioButton*>(w)
                               || qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w)
                               || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w));
        if (szuro) Frissit();
        else focusNextChild();
        return true;
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace documents::registers

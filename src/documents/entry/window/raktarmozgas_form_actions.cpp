// The actions of the document-entry window: captions, hints and shortcuts,
// the tool bars, the grid's popup menu and keys, and the states the session
// gives the buttons.

#include <functional>

#include <QtGui/QAction>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/grid_column_edit_form.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/entry_windows.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/entry/window/raktarmozgas_form_prices.h"
#include "documents/entry/window/raktarmozgas_teljesites_datum_adatlap_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"

using namespace documents::entry;

namespace {

// One row of the action table, the starting point for every button, menu entry and shortcut set up
// below. buildActions turns each row into a QAction, ties handlers to it by name and places the
// same object in the bars and the popup menu. Because the object is shared, disabling an action
// greys it in each place at once and stops its shortcut too.
struct ActionDef {
    // Serves as object name, as key in m_actions and as the name the handlers, bars and menus look
    // up. The match is exact, case included: "bevetelezes" is found, "Bevetelezes" would not be.
    const char* name;
    // UTF-8 text; may be empty but not null, since it is converted without a check. With an empty
    // caption the hint, if there is one, supplies the button's text.
    const char* caption;
    // Tool tip in UTF-8; null leaves the action without one of its own.
    const char* hint;
    const char* shortcut; // portable text of the key sequence
};

// Every action of the window with its caption, hint and shortcut.
constexpr ActionDef kActions[] = {
    {"Ujtetel", "Újtétel felvitele", nullptr, "Ins"},
    {"Torles", "Tétel törlés", "A bizonylatra rögzített tételek \r\nezzel az egy gombbal azonnal törölhetők.", nullptr},
    {"Visszavonas", "Visszavonás", nullptr, nullptr},
    {"Rogzites_egy", "", "Tétel sor rögzítés", nullptr},
    {"Rogzites", "Bizonylat rögzítés", "Bizonylat rögzítés nyomtatás nélkül.", "F11"},
    {"Nyomtatas", "Bizonylat rögzítés + Nyomtatás",
     "A bizonylat rögzítését követően \r\na létrejött bizonylat nyomtatásra is kerül.", "F10"},
    {"Prev", "Előnézet", nullptr, "F12"},
    {"TeljesTorles", "Teljes törlés", nullptr, nullptr},
    {"Kilepes", "Kilépés", "Kilépés az ablakból", nullptr},
    {"Segitseg", "Segítség", nullptr, "F1"},
    {"OszlopKarbantartas", "Táblázat oszlopainak karbantartása", nullptr, nullptr},
    {"OszlopMentes", "Táblázat oszlopbeállításainak mentése", nullptr, nullptr},
    {"FeljegyzesRogzites", "", "Összekészítés lista mentés", nullptr},
    {"FeljegyzesBetoltes", "", "Összekészítés lista betöltés", nullptr},
    {"SzallitoBetoltes", "", "Szállító / Projekt szállító / Előlegszámla betöltés", nullptr},
    {"TetelEgyediKarbantartas", "", nullptr, nullptr},
    {"Felosztas", "Szállítási költség felosztás a tételekre", nullptr, nullptr},
    {"Keszlet_teljes_kivezetesenek_elokeszitese", "A forrás raktár készletének teljes kivezetése", nullptr, nullptr},
    {"tetelek_ismetlese_ellenkezo_elojellel", "A bizonylaton rögzített tételek ismétlése ellenkező előjellel", nullptr,
     nullptr},
    {"Foglalt_tetelek_betoltese", "Foglalásban levő tételek betöltése", nullptr, "Ctrl+F"},
    {"Rendeles_alatt_allo_tetelek_betoltese", "Rendelés alatti tételek betöltése", nullptr, "Ctrl+R"},
    {"Foglalasitabla", "Foglalási tábla", nullptr, nullptr},
    {"Rendeles_felvetel", "Beérkező megrendelés visszaigazolása", nullptr, "Ctrl+F5"},
    {"bevetelezes", "Bevételezés", nullptr, "Ctrl+F6"},
    {"Szamlazas", "Számlázás", nullptr, "Ctrl+F7"},
    {"Szallitozas", "Szállítólevél készítés", nullptr, "Ctrl+F8"},
    {"raktarakkozotti_bizonylat", "Raktárak közötti mozgás bizonylat", nullptr, "Ctrl+F9"},
    {"Komissio1Keszites", "Komissió számla céllal", nullptr, "Ctrl+F11"},
    {"Komissio2Keszites", "Komissió szállító céllal", nullptr, "Ctrl+F12"},
    {"Nyugtaseladas", "Nyugtás eladás", nullptr, nullptr},
    {"KomissioBizonylatokSzamla", "Komissió bizonylatok (számla célú)", nullptr, nullptr},
    {"Forgalmi_adatlap", "Forgalom a tételen", nullptr, "Ctrl+A"},
    {"PartnerTorzs", "Partnertörzs nyitása", nullptr, "Ctrl+P"},
    {"TeteltorzsNyitas", "Tételtörzs nyitása", nullptr, "Ctrl+T"},
    {"VonalkodBevitel", "", "A tételablakból F5-tel aktiválható", nullptr},
    {"TermekdijAdatlap", "", nullptr, nullptr},
    // Popup entries of functions of other parts of the window.
    {"EgyedFelosztasAutomatikusan", "Egyed felosztás automatikusan", nullptr, "Ctrl+E"},
    {"Import", "Import", nullptr, nullptr},
    {"NyDbImport", "NY.DB import", nullptr, nullptr},
    {"CimkeRogzitese", "Címke rögzítése az előkészítés tárba", nullptr, nullptr},
};

// The temporary instances and their kinds.
constexpr std::pair<const char*, int> kUjAblakok[] = {
    {"bevetelezes", Fajta::RaktariBevet},
    {"Szamlazas", Fajta::Szamla},
    {"Szallitozas", Fajta::Szallito},
    {"raktarakkozotti_bizonylat", Fajta::RaktarkoziMozgas},
    {"Komissio1Keszites", Fajta::KomissioSzamla},
    {"Komissio2Keszites", Fajta::KomissioSzallito},
    {"Nyugtaseladas", Fajta::Nyugta},
    {"Rendeles_felvetel", Fajta::VevoiRendeles},
};


// The controls a line shows or enables (the rest follows the profile).
const QStringList kSorVezerlok = {
    QStringLiteral("DBMemoMegjegyzes"),      QStringLiteral("DBEdit_mennyiseg"),
    QStringLiteral("DBEdit_egyedi_azonosito"), QStringLiteral("DBEdit_Osszeg"),
    QStringLiteral("SpeedButton_fokonyviszam"), QStringLiteral("SpeedButton_EditItemName"),
    QStringLiteral("DBEdit_szszb_kod"),      QStringLiteral("DBEdit_szszb_szam1"),
    QStringLiteral("DBEdit_szszb_szam2"),    QStringLiteral("DBEdit_szszb_kapcsolattarto_neve"),
    QStringLiteral("DBEdit_szszb_kapcsolattarto_adoazon"), QStringLiteral("DBEdit_raklap"),
    QStringLiteral("Label_raklap"),          QStringLiteral("DBEdit_ekaer_szam"),
    QStringLiteral("Label_ekaer"),
};

} // namespace

// Runs in a fixed order: create the actions, attach handlers, fill the bars and the popup menu,
// then connect the session. Each step looks up what an earlier one stored in m_actions. The
// session, DBGridMAIN and the SpeedButton_szall control must exist before the call, because they
// are used or looked up here.
void TRaktarmozgasForm::buildActions(QVBoxLayout* root)
{
    // Many handlers below keep this reference after the method has returned, so m_session must go
    // on holding the same object for as long as the actions can fire.
    DocumentSession& s = *m_session;
    for (const ActionDef& d : kActions) {
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        const QString name = QString::fromLatin1(d.name);
        a->setObjectName(name);
        a->setProperty("ImageIndex", 0);
        if (d.hint) a->setToolTip(QString::fromUtf8(d.hint));
        if (d.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        // The bars show text only, and a tool button takes its text from the action's icon text.
        // Without this line "Rogzites_egy", whose caption is empty, would be a blank button; with
        // it the button reads "Tétel sor rögzítés".
        if (QString::fromUtf8(d.caption).isEmpty() && d.hint) a->setIconText(QString::fromUtf8(d.hint));
        // Shortcuts work wherever the focus is in the window.
        addAction(a);
        // Must happen before the first call of on() or act() below: both read the action from this
        // hash and get a null pointer for a name that is not in it yet.
        m_actions.insert(name, a);
    }
    // A refused action leaves the focus on the control the refusal names
    // (the quantity of a line over stock), so the user corrects it there.
    auto on = [this](const char* name, std::function<void()> run) {
        // Each handler attached through on() runs inside runAction. FokuszKeres is emptied first,
        // so a control named by an earlier refusal cannot draw the focus now. When runAction
        // returns false, the name the session has left there is looked up, and the control gets
        // the focus only if it exists, is visible and is enabled.
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::triggered, this, [this, run = std::move(run)] {
            m_session->lines().FokuszKeres.clear();
            if (platform::ui::runAction(run)) return;
            QWidget* w = control(m_session->lines().FokuszKeres);
            if (w && w->isVisible() && w->isEnabled()) w->setFocus();
        });
    };
    // The eight "new window" actions share one handler shape and differ only in the kind. The kind
    // is copied into each lambda, because the loop variable is gone by the time of a click. The
    // session is asked rather than the window opened directly; the function that opens it is
    // handed to the session near the end of this method.
    for (const auto& [name, kind] : kUjAblakok) on(name, [&s, k = kind] { s.UjAblakNyitas(k); });
    on("Ujtetel", [this, &s] {
        // Focus moves before the session starts the new line. A line edit that loses the focus
        // finishes its editing at that point, so this has happened by the time UjtetelExecute
        // runs.
        DBGridMAIN->setFocus();
        s.UjtetelExecute();
    });
    on("Torles", [&s] { s.TorlesExecute(); });
    on("Visszavonas", [this] { VisszavonasExecute(); });
    on("Rogzites_egy", [this, &s] {
        s.Rogzites_egyExecute();
        // After the line is posted the keyboard returns to the grid, where Delete and F5 act on
        // lines. The checks cover a window that is not on screen or a grid that is hidden or
        // disabled at that moment.
        if (isVisible() && DBGridMAIN->isVisible() && DBGridMAIN->isEnabled()) DBGridMAIN->setFocus();
    });
    on("Rogzites", [&s] { s.RogzitesExecute(); });
    on("Nyomtatas", [&s] { s.NyomtatasExecute(); });
    on("Prev", [&s] { s.PrevExecute(); });
    on("TetelEgyediKarbantartas", [&s] { s.TetelEgyediKarbantartasExecute(); });
    on("EgyedFelosztasAutomatikusan", [&s] { s.Egyedfelosztsautomatikusan1Click(); });
    on("TermekdijAdatlap", [&s] { s.TermekdijAdatlapExecute(); });
    on("Felosztas", [&s] { s.lines().FelosztasExecute(); });
    on("VonalkodBevitel", [&s] { s.VonalkodBevitelExecute(); });
    on("PartnerTorzs", [&s] { s.PartnerTorzsExecute(); });
    on("Foglalt_tetelek_betoltese", [&s] { s.Foglalt_tetelek_betolteseExecute(); });
    on("SzallitoBetoltes", [&s] { s.SzallitoBetoltesExecute(); });
    // The header's "Szállítók" button is the delivery-note load's button.
    if (auto* szall = qobject_cast<QAbstractButton*>(control(QStringLiteral("SpeedButton_szall"))))
        connect(szall, &QAbstractButton::clicked, m_actions.value(QStringLiteral("SzallitoBetoltes")), &QAction::trigger);
    on("FeljegyzesRogzites", [&s] { s.FeljegyzesRogzitesExecute(); });
    on("FeljegyzesBetoltes", [&s] { s.FeljegyzesBetoltesExecute(); });
    on("Rendeles_alatt_allo_tetelek_betoltese", [&s] { s.Rendeles_alatt_allo_tetelek_betolteseExecute(); });
    on("TeteltorzsNyitas", [&s] { s.TeteltorzsNyitasExecute(); });
    on("KomissioBizonylatokSzamla", [&s] { s.KomissioBizonylatokSzamlaExecute(); });
    on("tetelek_ismetlese_ellenkezo_elojellel", [&s] { s.tetelek_ismetlese_ellenkezo_elojellelExecute(); });
    on("Foglalasitabla", [&s] {
        // The window to open is a function looked up at each click, so one registered after this
        // form was built is still found. If none is set, nemElerheto() is called and the handler
        // ends. Otherwise the window gets the partner key from the document header.
        const auto& ablak = entryWindows().foglalasTabla;
        if (!ablak) {
            DocumentSession::nemElerheto();
            return;
        }
        ablak(int(s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).asInteger()));
    });
    on("Forgalmi_adatlap", [&s] {
        const auto& ablak = entryWindows().forgalmiAdatlap;
        if (!ablak) {
            DocumentSession::nemElerheto();
            return;
        }
        // An empty line table counts as item 0, so no field is read without a row. Item 0, whether
        // from an empty table or from a line with no item chosen, ends the action without opening
        // anything. For a real item the source warehouse comes from the header and the kind from
        // the current profile.
        const int tetel = s.model().MemoryTable.isEmpty() ? 0 : int(s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).asInteger());
        if (tetel == 0) return;
        ablak(tetel, int(s.model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger()), s.profileKind());
    });
    on("CimkeRogzitese", [&s] {
        const auto& ablak = entryWindows().cimkeRogzites;
        if (!ablak) {
            DocumentSession::nemElerheto();
            return;
        }
        // Checked before the field is read, as there is no current line in an empty table. The
        // item key is then tested separately, because a line can exist with tetel_kod still 0. The
        // quantity is passed on as a decimal, so it is not cut to a whole number as the keys are.
        if (s.model().MemoryTable.isEmpty()) return;
        const int tetel = int(s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).asInteger());
        if (tetel == 0) return;
        ablak(tetel, s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).asDecimal());
    });
    on("TeljesTorles", [&s] { s.TeljesTorlesExecute(); });
    // close() sends a close event, so leaving by this action goes through closeEvent just as
    // closing by the window frame does.
    on("Kilepes", [this] { close(); });
    on("Segitseg", [] { IniFunct::ShowHelpMain(); });
    on("OszlopKarbantartas", [this] {
        TGridColumnEditForm& editor = GridColumnEditForm();
        // The editor comes by reference and is not owned here. It has to be pointed at this grid
        // before each exec(), since it may have been used for another grid in between.
        editor.AktivTablazat = DBGridMAIN;
        editor.exec();
    });
    // The key is read at the time of the click, not when the action is built. The layout is
    // therefore saved under the key loaded last, and a change of document kind in between is
    // respected.
    on("OszlopMentes", [this] { IniFunct::SaveGridLayout(m_session->dm(), m_gridLayoutKey, DBGridMAIN); });

    // Gives null for a name that has no row in kActions, so a new bar or menu entry needs its row
    // in the table first.
    auto act = [this](const char* name) { return m_actions.value(QString::fromLatin1(name)); };
    // The bar is made without a parent; it gets one when its row is added to the window's layout
    // below. A bar that is never put in a layout would stay an unowned top-level widget.
    auto bar = [](const char* name) {
        auto* b = new QToolBar;
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    // Line bars and the line panel's buttons.
    ActionToolBar3 = bar("ActionToolBar3");
    for (const char* a : {"Ujtetel", "Torles", "Felosztas"}) ActionToolBar3->addAction(act(a));
    ActionToolBar4 = bar("ActionToolBar4");
    ActionToolBar4->addAction(act("Visszavonas"));
    auto* lineButtons = bar("Panel_tetel_gombok");
    for (const char* a : {"Rogzites_egy", "TetelEgyediKarbantartas", "TermekdijAdatlap", "VonalkodBevitel"})
        lineButtons->addAction(act(a));
    // The tool bar creates the button itself when the action is added, so it can be fetched only
    // afterwards. Naming it and entering it in m_controls lets control("BitBtnPost") find it like
    // the window's other controls.
    if (QWidget* post = lineButtons->widgetForAction(act("Rogzites_egy"))) {
        post->setObjectName(QStringLiteral("BitBtnPost"));
        m_controls.insert(QStringLiteral("BitBtnPost"), post);
    }
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(ActionToolBar3);
    lineRow->addWidget(ActionToolBar4);
    lineRow->addWidget(lineButtons);
    lineRow->addStretch();
    root->addLayout(lineRow);

    // Document bar (left) and window bar (right, laid out right to left).
    ActionToolBar1 = bar("ActionToolBar1");
    for (const char* a : {"TeljesTorles", "Nyomtatas", "Rogzites", "Prev"}) ActionToolBar1->addAction(act(a));
    ActionToolBar1->addSeparator();
    ActionToolBar1->addAction(act("Foglalt_tetelek_betoltese"));
    ActionToolBar1->addAction(act("Rendeles_alatt_allo_tetelek_betoltese"));
    ActionToolBar1->addSeparator();
    ActionToolBar1->addAction(act("FeljegyzesBetoltes"));
    ActionToolBar1->addAction(act("FeljegyzesRogzites"));
    ActionToolBar2 = bar("ActionToolBar2");
    // In this direction the first action added stands at the right edge: "Kilepes" is outermost,
    // with the separator and "Segitseg" to its left.
    ActionToolBar2->setLayoutDirection(Qt::RightToLeft);
    ActionToolBar2->addAction(act("Kilepes"));
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(act("Segitseg"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ActionToolBar1);
    bottom->addStretch();
    bottom->addWidget(ActionToolBar2);
    root->addLayout(bottom);

    // The grid's popup menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A null in the list stands for a separator, so the menus can be written as plain lists of
    // names.
    auto add = [&](QMenu* m, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (n) m->addAction(act(n));
            else m->addSeparator();
        }
    };
    add(PopupMenu1, {"Ujtetel", "Torles", "Foglalasitabla", "Foglalt_tetelek_betoltese",
                     "Rendeles_alatt_allo_tetelek_betoltese"});
    // Entries appear in the order they are added. The submenu is created between the two add()
    // calls on PopupMenu1 to stand after the two load entries and before "Forgalmi_adatlap".
    QMenu* uj = PopupMenu1->addMenu(QStringLiteral("Új ablak nyitása"));
    uj->setObjectName(QStringLiteral("Ujablaknyitsa1"));
    add(uj, {"Rendeles_felvetel", "bevetelezes", "Szamlazas", "Nyugtaseladas", "Szallitozas",
             "raktarakkozotti_bizonylat", "Komissio1Keszites", "Komissio2Keszites", "KomissioBizonylatokSzamla",
             nullptr, "PartnerTorzs", "TeteltorzsNyitas"});
    add(PopupMenu1, {"Forgalmi_adatlap", nullptr, "Rogzites", "Nyomtatas", "Prev", "EgyedFelosztasAutomatikusan",
                     "Import", "NyDbImport", nullptr, "Felosztas", "CimkeRogzitese",
                     "Keszlet_teljes_kivezetesenek_elokeszitese", "tetelek_ismetlese_ellenkezo_elojellel", nullptr,
                     "TeljesTorles", nullptr, "OszlopKarbantartas", "OszlopMentes", nullptr, "Kilepes"});
    // With this policy the grid emits a signal instead of handling the menu request itself. For a
    // scroll area the reported point is relative to the viewport, so it is mapped through the
    // viewport; mapping through the grid would shift the menu by the size of the headers.
    DBGridMAIN->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridMAIN, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGridMAIN->viewport()->mapToGlobal(p)); });

    // Sorting by a column title.
    DBGridMAIN->horizontalHeader()->setSectionsClickable(true);
    // The header reports the logical section, which is the model's column number, so the right
    // field is found even when columns have been moved on screen.
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded([this](int column) { DBGridMAINTitleBtnClick(column); }));

    // The session's states.
    s.installActionHandlers();
    // The session knows nothing of this window class; it opens a second window only through this
    // function. It captures the form, so it must not be called after the form is gone.
    s.UjAblakMegnyitasa = [this](int kind) { openUjAblak(kind); };
    // Connected once all actions and bars exist, so a state change reported by the session finds
    // the buttons it applies to.
    connect(&s, &DocumentSession::gombokValtoztak, this, &TRaktarmozgasForm::applyActions);
    connect(&s, &DocumentSession::bezarasKerese, this, [this] {
        // The flag is raised only around close(), which delivers the close event before it
        // returns. Lowering it afterwards matters when the window stays open after all: a later
        // close by the user must not be taken for the one that follows a save.
        m_closeAfterSave = true;
        close();
        m_closeAfterSave = false;
    });
}

// Copies the session's current state onto the controls and changes nothing in the session, so it
// can be repeated after any change. Where both the current line and the profile have a say, either
// one can hide or disable a control, but neither can override the other's refusal.
void TRaktarmozgasForm::applyButtonStates()
{
    const DocumentSession& s = *m_session;
    for (auto it = s.TipusGombok.begin(); it != s.TipusGombok.end(); ++it) {
        // The session may list a kind for which this window has no button; such a kind is passed
        // over.
        if (QToolButton* b = m_typeButtons.value(it.key())) {
            b->setVisible(it.value().lathato);
            b->setEnabled(it.value().engedelyezett);
        }
    }
    const ProfileView& v = s.profile();
    if (QWidget* szall = control(QStringLiteral("SpeedButton_szall")))
        szall->setVisible(s.SzallitoGombLathato && !v.hiddenControls.contains(QStringLiteral("SpeedButton_szall")));
    // Only the enabled state of these controls is set here, and the session alone decides it;
    // their visibility is left as it is.
    for (const char* c : {"DBLookupComboBox_mn", "DBLookupComboBox_forras", "DBLookupComboBox_cel",
                          "SpeedButton_forras_raktar_partner", "SpeedButton_cel_raktar_partner", "SpeedButton_Partner"})
        if (QWidget* w = control(QString::fromLatin1(c))) w->setEnabled(s.controlEnabled(QString::fromLatin1(c)));

    // The line panel: what the current line allows, within what the profile shows.
    const DocumentSession::TetelVezerlok& t = s.TetelMezok;
    for (const QString& name : kSorVezerlok) {
        QWidget* w = control(name);
        if (!w) continue;
        // Both lists name what is forbidden, so a control found in neither is enabled. If the line
        // allows DBEdit_mennyiseg but the profile disables it, it stays disabled.
        w->setEnabled(!t.tiltott.contains(name) && !v.disabledControls.contains(name));
        // These two fields get only their enabled state here. Their visibility is not touched by
        // this loop, so a line that lists them as hidden has no effect at this point.
        if (name != QLatin1String("DBEdit_Osszeg") && name != QLatin1String("DBEdit_egyedi_azonosito"))
            w->setVisible(!t.rejtett.contains(name) && !v.hiddenControls.contains(name));
    }
    // The memo may take the window's inner width less the deduction the line asks for, but its
    // limit never falls below 80 pixels. At 1000 pixels wide, a deduction of 300 gives 700, while
    // 950 would give 50 and is raised to 80. The width is measured at the moment of the call. In
    // the pallet layout the limit is not set here.
    if (!v.palletLayout)
        if (QWidget* memo = control(QStringLiteral("DBMemoMegjegyzes")))
            memo->setMaximumWidth(qMax(80, contentsRect().width() - t.megjegyzesLevonas));
    if (QWidget* szallitoSzama = control(QStringLiteral("DBText_szallito_szama")))
        szallitoSzama->setToolTip(t.szallitoSzamaTipp);
    // The index is only stored as a property on the action, replacing the 0 given at creation; no
    // icon is assigned here.
    if (QAction* egyedi = action(QStringLiteral("TetelEgyediKarbantartas"))) egyedi->setProperty("ImageIndex", t.egyediKepIndex);
    // These two actions depend on the current line as well, so three conditions must hold: the
    // session enables the action, the line does not forbid it and the profile does not disable it.
    for (const char* a : {"TermekdijAdatlap", "TetelEgyediKarbantartas"}) {
        const QString name = QString::fromLatin1(a);
        if (QAction* act = action(name))
            act->setEnabled(s.actionEnabled(name) && !t.tiltott.contains(name) && !v.disabledActions.contains(name));
    }
}

// Translates the two grid keys into their actions, so they pass through the same handler as a
// click. Combinations with Ctrl or Alt are refused at the start: Ctrl+F5 belongs to
// "Rendeles_felvetel" and must not count as F5. Shift is not tested.
bool TRaktarmozgasForm::DBGridMAINKeyDown(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const char* name = e->key() == Qt::Key_Delete ? "Torles" : e->key() == Qt::Key_F5 ? "VonalkodBevitel" : nullptr;
    if (!name) return false;
    QAction* a = action(QString::fromLatin1(name));
    // A disabled action is not triggered, yet the key still counts as used, so the grid does not
    // go on to handle it in its own way.
    if (a && a->isEnabled()) a->trigger();
    return true;
}

// Turns the clicked column into its field name and leaves the sorting to the session, which knows
// fields and not columns. A column without a field is ignored.
void TRaktarmozgasForm::DBGridMAINTitleBtnClick(int column)
{
    platform::db::Field* f = m_model->fieldAt(column);
    if (!f) return;
    DocumentSession& s = *m_session;
    s.DBGridMAINTitleBtnClick(f->name());
    QHeaderView* h = DBGridMAIN->horizontalHeader();
    h->setSortIndicatorShown(true);
    // Read after the session has handled the click, so the arrow shows the direction now in force:
    // 1 gives descending, any other value ascending.
    h->setSortIndicator(column, s.RendezesIrany == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Builds a second form on the same data module and runs it modally, so the call returns only when
// that window has closed. UjAblak holds it in the meantime and is empty again afterwards.
void TRaktarmozgasForm::openUjAblak(int kind)
{
    // A window of its own with a document of its own; this one is untouched.
    UjAblak = std::make_unique<TRaktarmozgasForm>(m_session->dm(), parentWidget());
    UjAblak->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // The kind is chosen before exec(), so the window is already set to it when it appears.
    // BizomanyosMod is cleared after this, which overrides whatever choosing the kind has left
    // there.
    UjAblak->pressTypeButton(kind);
    UjAblak->session().BizomanyosMod = false;
    // Destroys the second window when the method is left, whether exec() returns normally or
    // throws. It holds a reference to the member itself, so UjAblak becomes null and not merely a
    // pointer to a deleted form.
    struct Free {
        std::unique_ptr<TRaktarmozgasForm>& w;
        ~Free() { w.reset(); }
    } free{UjAblak};
    UjAblak->exec();
}

// Recognises widgets by object name, so renaming a control silently switches its behaviour off
// here. Only handled clicks on labels return true and stop there; hover, press and focus events
// return false, so the widget still gets its normal processing.
bool TRaktarmozgasForm::labelAndFocusEvent(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // A click in a memo lands on its viewport.
    QString name = w->objectName();
    // Only the name is taken from the parent; w remains the viewport that received the event.
    if (name == QLatin1String("qt_scrollarea_viewport") && w->parentWidget()) name = w->parentWidget()->objectName();
    // The underline is what marks the pointer being over a label. Bold is set in both cases, so
    // style(false) takes away the line but not the weight.
    auto style = [w](bool underline) {
        QFont f = w->font();
        f.setBold(true);
        f.setUnderline(underline);
        w->setFont(f);
    };
    const bool osszegLabel = name == QLatin1String("Label_osszeg") || name == QLatin1String("Label_teljdatum");
    const bool totalLabel = name == QLatin1String("DBText2") || name == QLatin1String("DBText3");
    switch (e->type()) {
    case QEvent::Enter:
        if (osszegLabel || totalLabel) style(true);
        break;
    case QEvent::Leave:
        if (osszegLabel) style(false);
        else if (totalLabel) {
            QFont f = w->font();
            f.setUnderline(false);
            w->setFont(f);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (name == QLatin1String("Label_osszeg")) {
            // The click counts as used even when runAction reports a refusal.
            platform::ui::runAction([this] { m_session->lines().Label_osszegClick(); });
            return true;
        }
        // On an invoice the fulfilment-date label opens the VAT fulfilment window.
        if (name == QLatin1String("Label_teljdatum")) {
            // Without an open header table there is no kind to read, so 0 is used in place of
            // touching the field.
            const int kind = m_session->model().FejMemoryTable.isActive()
                                 ? int(m_session->model().FejMemoryTable.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger())
                                 : 0;
            if (isOrPicks(kind, Fajta::Szamla)) {
                platform::ui::runAction([this] {
                    Traktarmozgas_teljesites_datum_adatlapForm dialog(*m_session, this);
                    dialog.exec();
                });
                return true;
            }
            // On other kinds of document the label does nothing, and the click is passed on as
            // unhandled.
            break;
        }
        // A click on the net or gross total re-prices the lines towards a new total.
        if (totalLabel && w->font().underline()) {
            // Reached only while the label is underlined, the state Enter gives it and Leave
            // removes. The label's DataField property tells the modifier which total was clicked;
            // the text is copied into the lambda.
            const QString mezo = w->property("DataField").toString();
            platform::ui::runAction([this, mezo] { openTotalModifier(*this, mezo); });
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // Tells the session which of these two fields the user last clicked. The event is not
        // consumed, so the click still places the cursor.
        if (name == QLatin1String("DBEdit_mennyiseg") || name == QLatin1String("DBMemoMegjegyzes"))
            m_session->FokuszMezo = name;
        // The filter sees the press before the edit does, and the edit then sets its cursor and
        // drops any selection. A zero timer delays selectAll until that is over. With the edit as
        // context, nothing runs if it is destroyed first.
        if (name == QLatin1String("DBEdit_bizszam"))
            if (auto* edit = qobject_cast<QLineEdit*>(w)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        break;
    case QEvent::FocusIn:
        // The same delay is needed here: when a click brings the focus, the press is handled after
        // this event and would undo a selection made at once. With the quantity selected, typing
        // replaces it.
        if (name == QLatin1String("DBEdit_mennyiseg"))
            if (auto* edit = qobject_cast<QLineEdit*>(w)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        break;
    default:
        break;
    }
    return false;
}

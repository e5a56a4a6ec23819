// The item window's key table, the order of the list's menu and the windows
// it opens, the filter panel's reactions and the 500 ms timer.
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/ini_funct_themes.h"
#include "data/pick_contract.h"
#include "data/pick_code.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_widgets.h"
#include "data/windows/window_key.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_egysegarmodosito_form.h"
#include "items/tetel_form.h"
#include "platform/ui/action_boundary.h"

using platform::Decimal;
using platform::ui::guarded;

namespace items {

namespace {

// The filter panel's reactions that no single control has: the colour of
// the entered filter, keys the choice controls ignore, the price frame's
// click and the warehouse box's double-click and Del.
class SzuroPanelFigyelo : public QObject {
public:
    // The four callbacks are called without a check, and an empty std::function throws when
    // called. buildKeys therefore assigns them all before it installs the filter on any control.
    std::function<void(QWidget*, bool)> fokusz;
    std::function<void()> arKeretKattintas;
    std::function<void()> raktarValasztas;
    std::function<void()> raktarTorles;
    QList<QWidget*> szinezett;
    QList<QWidget*> betuNelkul;  // choice by list or arrow keys only
    QWidget* sav = nullptr;      // the price band: its arrows only
    QWidget* arKeret = nullptr;
    QWidget* raktar = nullptr;

    using QObject::QObject;

protected:
    // Returning true swallows the event before the control sees it; the false at the end hands it
    // on. Focus changes are only noted here and still reach the control.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (szinezett.contains(w)) fokusz(w, event->type() == QEvent::FocusIn);
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            const int key = k->key();
            // Keys that the price band must still let through: moving on, Enter, Esc and the
            // function keys F1 to F35.
            const bool atad = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
                              || key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F35);
            // Digits, Backspace and the Up and Down keys all stop here, so the band's value
            // changes only by mouse on its arrow buttons.
            if (w == sav && !atad) return true;
            // Arrow keys carry no text and Enter carries a control character, so both pass.
            // Letters, digits and the space are printable and are dropped, so typing cannot jump
            // to another choice.
            if (betuNelkul.contains(w) && !k->text().isEmpty() && k->text().at(0).isPrint()) return true;
            // Only Del is taken over, as it clears the warehouse; other keys go on to the edit box
            // as usual.
            if (w == raktar && key == Qt::Key_Delete) {
                raktarTorles();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // A press on a child control that handles it stays with that child, so clicking into
            // the price field does not switch the frame.
            if (w == arKeret) {
                arKeretKattintas();
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (w == raktar) {
                raktarValasztas();
                return true;
            }
            break;
        default: break;
        }
        return false;
    }
};

// Gives the current item's code, or an empty string when the query is closed or has no rows, so
// callers need just one test for "no item".
QString tetelKodSzoveg(const TZQuery& q)
{
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("kod")).asString() : QString();
}

} // namespace

bool TTetelForm::filterActive() const { return m_torzs->SzuroAktiv; }

// The panel is opened before the focus is set, since a hidden widget cannot take keyboard input
// until it is shown.
void TTetelForm::szuroFokusz(QWidget* w)
{
    setFilterPanelOpen(true);
    w->setFocus();
}

// Only rewrites the label text from the filter's warehouse code, where 0 means any warehouse.
// Whoever changes the code must call this, and must ask for the refresh separately.
void TTetelForm::raktarSzuroKiiras()
{
    QString nev = QStringLiteral("{bármelyik}");
    if (m_torzs->szuro.KeszletRaktarKod != 0) {
        TRaktarInfo info;
        lookupsOf(m_torzs->dataModule()).GetRaktarInfo(m_torzs->szuro.KeszletRaktarKod, info);
        nev = info.nev;
    }
    Edit_csak_keszleten_raktar->setText(QStringLiteral("Raktár: ") + nev);
}

// Run this once the filter panel, the tabs, the actions and the list's menu exist: it dereferences
// their pointers and takes the watched controls from m_filterControls.
void TTetelForm::buildKeys()
{
    TetelTorzs& t = *m_torzs;

    // ---- keys: each filter key opens the panel first --------------------------------
    const std::pair<QKeySequence, QWidget*> szurok[] = {
        {QKeySequence(Qt::Key_F4), Edit_szoveges_kod}, {QKeySequence(Qt::Key_F5), Edit_nev},
        {QKeySequence(Qt::Key_F6), Edit_sor2_szuro},   {QKeySequence(Qt::Key_F7), Edit_sor3_szuro},
        {QKeySequence(Qt::Key_F8), Edit_sor4_szuro},   {QKeySequence(Qt::Key_F9), Edit_kod},
        {QKeySequence(Qt::Key_F10), Edit_vonalkod},    {QKeySequence(Qt::Key_F11), ComboBox_tetel_tipus_szuro}};
    // Each key is registered under "Szuro_" plus the control's object name, so these names must be
    // set by now and differ from each other. `w = w` makes a real copy for the handler, which
    // outlives the loop.
    for (const auto& [key, w] : szurok)
        dmwindows::windowKey(this, QStringLiteral("Szuro_") + w->objectName(), key, [this, w = w] { szuroFokusz(w); });
    // The partner-code filter only while it is shown; otherwise the code
    // filter, as F9.
    dmwindows::windowKey(this, QStringLiteral("Szuro_Edit_egyedi_kod"), QKeySequence(Qt::SHIFT | Qt::Key_F9),
                         [this] { szuroFokusz(Edit_egyedi_kod->isVisibleTo(this) ? Edit_egyedi_kod : Edit_kod); });
    // F3 toggles the bottom panel, opening it on the pictures.
    dmwindows::windowKey(this, QStringLiteral("kepek_nyit"), QKeySequence(Qt::Key_F3), [this] {
        if (isEditPanelOpen()) {
            Becsuk->trigger();
            return;
        }
        Kinyit->trigger();
        PageControl1->setCurrentWidget(TabSheet_kepek);
    });
    szures_torles->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    szures_torles->setShortcutContext(Qt::WindowShortcut);
    for (QAction* a : {Nyomtatas, Frissit, Segitseg}) a->setShortcutContext(Qt::WindowShortcut);

    // ---- the windows of the list's menu --------------------------------------------------
    // A window opened on the list's current item (none: nothing), with the
    // warehouse filter where it takes one.
    const auto tetelenNyit = [this, &t](QAction*& a, const char* name, const QString& text,
                                        TetelAblakok::Open TetelAblakok::*ablak, bool raktarral) {
        addWindowAction(a, name, text);
        // `t` refers to the object held by m_torzs, not to a local, so the handler may keep it
        // after buildKeys returns. `ablak` is a pointer to member, so the opener is looked up at
        // the click and not now.
        connect(a, &QAction::triggered, this, guarded([&t, ablak, raktarral] {
                    const QString kod = tetelKodSzoveg(t.TetelZQuery());
                    if (kod.isEmpty()) return;
                    // 0 stands for no warehouse. Of the windows below only EgyediNyilvantarto3
                    // asks for RaktarDarab.
                    TetelAblakok::open(tetelAblakok().*ablak, kod.toInt(), raktarral ? t.RaktarDarab : 0);
                }));
    };
    tetelenNyit(Forgalmi_adatlap, "Forgalmi_adatlap", QStringLiteral("Forgalom a tételen"), &TetelAblakok::forgalmiAdatlap,
                false);
    tetelenNyit(EgyediNyilvantarto3, "EgyediNyilvantarto3", QStringLiteral("Egyed nyilvántartó"),
                &TetelAblakok::egyedNyilvantarto, true);
    tetelenNyit(Foglalas_tabla, "Foglalas_tabla", QStringLiteral("Foglalás tábla (visszaigazolásokból)"),
                &TetelAblakok::foglalasTabla, false);
    Foglalas_tabla->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Foglalas_tabla->setShortcutContext(Qt::WindowShortcut);
    tetelenNyit(Rendeles_tabla, "Rendeles_tabla", QStringLiteral("Rendelés tábla (kimenő rendlésekből)"),
                &TetelAblakok::rendelesTabla, false);
    Rendeles_tabla->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Rendeles_tabla->setShortcutContext(Qt::WindowShortcut);
    tetelenNyit(Cimke_rogzites, "Cimke_rogzites", QStringLiteral("Címke rögzítése az előkészítés tárba"),
                &TetelAblakok::cimkeRogzites, false);
    addWindowAction(Atrako, "Atrako", QStringLiteral("Raktári eszköz előteszt ablak"));
    // Opened with 0 and 0, independent of the list's current item, so it works on an empty list
    // too.
    connect(Atrako, &QAction::triggered, this, guarded([] { TetelAblakok::open(tetelAblakok().atrako, 0, 0); }));
    // An Import action that already exists keeps its own handler; a second connection would run
    // the import twice.
    if (!Import) {
        addWindowAction(Import, "Import", QStringLiteral("Adatok importálása külső fájlból"));
        connect(Import, &QAction::triggered, this, guarded([this] { editor().importRows(); }));
    }

    // The menu in its order; the first entry opens the insert modes.
    QMenu* modok = nullptr;
    for (QAction* a : PopupMenu->actions())
        if (a->menu()) modok = a->menu();
    // The submenu had to be found before this, because clear() empties the menu. The submenu is an
    // object of its own and survives, so it can be added back below.
    PopupMenu->clear();
    if (modok) {
        // value(0) gives null for an empty submenu, and inserting before null appends. Either way
        // Ujtetel comes first, then a separator, then any insert modes.
        QAction* elso = modok->actions().value(0);
        modok->insertAction(elso, Ujtetel);
        modok->insertSeparator(elso);
        PopupMenu->addMenu(modok);
    }
    // Arnyilvantartas is looked up by object name and may not be found; the null test then leaves
    // it out of the menu.
    for (QAction* a : {Torles, Nyomtatas, Forgalmi_adatlap, EgyediNyilvantarto3, Foglalas_tabla, Rendeles_tabla,
                       findChild<QAction*>(QStringLiteral("Arnyilvantartas"))})
        if (a) PopupMenu->addAction(a);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Hiany_jelzes);
    PopupMenu->addSeparator();
    for (QAction* a : {Cimke_rogzites, Import, Szerviz, Atrako}) PopupMenu->addAction(a);
    PopupMenu->addSeparator();
    for (QAction* a : {OszlopKarbantartas, OszlopMentes, Export}) PopupMenu->addAction(a);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Kilepes);

    // ---- the column editor keeps purchase prices from those without the right ------------
    disconnect(OszlopKarbantartas, &QAction::triggered, this, nullptr);
    // The disconnect above removes this form's earlier handlers of the action, so one click opens
    // one editor.
    connect(OszlopKarbantartas, &QAction::triggered, this, guarded([this] {
                // Called on both sides of the dialog: before it, so the editor starts with the
                // purchase prices hidden, and after it, because the user's column choices may have
                // shown them again.
                beszerzesiArakElrejtese();
                TGridColumnEditForm& oszlopok = GridColumnEditForm();
                // The editor is obtained by reference, not built here, so it must be pointed at
                // this list before each exec.
                oszlopok.AktivTablazat = DBGridMAIN;
                oszlopok.exec();
                beszerzesiArakElrejtese();
            }));

    // ---- the price back-computation from the price tab ---------------------------------
    addWindowAction(Egysegar_modosito, "Egysegar_modosito", QStringLiteral("Ármódosítás képlet alapján"));
    // If the tab's layout is not a QVBoxLayout the cast gives null and no button is added; the
    // action itself still works.
    if (auto* arak = qobject_cast<QVBoxLayout*>(TabSheet_Egysegarak->layout())) {
        auto* b = new QPushButton(Egysegar_modosito->text(), TabSheet_Egysegarak);
        b->setObjectName(QStringLiteral("Button_egysegar_modosito"));
        // In a dialog Enter can press an auto-default button; switched off, Enter in a price field
        // does not start the price change.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, Egysegar_modosito, &QAction::trigger);
        arak->addWidget(b);
    }
    // One dialog, owned by the form, is reused for each run, so the handler has to load the
    // current row's price into it before exec.
    auto* modosito = new TTetel_egysegarmodositoForm(t, this);
    modosito->setObjectName(QStringLiteral("Tetel_egysegarmodositoForm"));
    connect(Egysegar_modosito, &QAction::triggered, this, guarded([&t, modosito] {
                const TZQuery& arak = t.Tetel_egysegarZQuery();
                if (!arak.isActive() || arak.isEmpty()) return;
                modosito->Egysegar = arak.fieldByName(QStringLiteral("egysegar")).asDecimal();
                modosito->exec();
            }));

    // ---- the filter panel ---------------------------------------------------------------------
    auto* figyelo = new SzuroPanelFigyelo(this);
    // The list is copied here, so a control added to m_filterControls later is neither coloured
    // nor watched.
    for (QWidget* w : m_filterControls) figyelo->szinezett << w;
    figyelo->betuNelkul = {ComboBox_csak_keszleten_mode, ComboBox_hasznalatban};
    figyelo->sav = SpinEdit_egysegar_sav;
    figyelo->arKeret = GroupBox_egysegar_szuro;
    figyelo->raktar = Edit_csak_keszleten_raktar;
    figyelo->fokusz = [this](QWidget* w, bool be) {
        // The entered filter a shade lighter than the window.
        QPalette pal = w->palette();
        // Leaving takes the base colour from the form's palette, so no earlier colour has to be
        // remembered per control.
        pal.setColor(QPalette::Base, be ? IniFunct::ShiftColor(palette().color(QPalette::Window), 50)
                                        : palette().color(QPalette::Base));
        w->setPalette(pal);
    };
    figyelo->arKeretKattintas = [this, &t] {
        t.szuro.egysegarBrutto = !t.szuro.egysegarBrutto;
        GroupBox_egysegar_szuro->setTitle(t.szuro.egysegarBrutto ? QStringLiteral(" Bruttó egységár ")
                                                                 : QStringLiteral(" Nettó egységár "));
        // With a price of 0 the filter does not limit the list, so only the title changes. With
        // 1500 entered the same number now means gross instead of net, so a refresh is due.
        if (t.szuro.egysegar != Decimal(0)) {
            markPending(false);
            NumEdit_egysegar->setFocus();
        }
    };
    auto raktarSzoveg = [this] { raktarSzuroKiiras(); };
    figyelo->raktarValasztas = guarded([this, &t, raktarSzoveg] {
        // On false the label and the list are left as they are.
        if (!pick::kodValaszt<pick::RaktarPicker>(t.szuro.KeszletRaktarKod)) return;
        raktarSzoveg();
        markPending(false);
    });
    figyelo->raktarTorles = [this, &t, raktarSzoveg] {
        t.szuro.KeszletRaktarKod = 0;
        raktarSzoveg();
        markPending(false);
    };
    // Adds the three controls with special handling to the coloured ones. One that is already in
    // the list does no harm: installing the same filter object again only moves it, so its events
    // are not handled twice.
    QList<QWidget*> figyelt = figyelo->szinezett;
    figyelt << SpinEdit_egysegar_sav << GroupBox_egysegar_szuro << Edit_csak_keszleten_raktar;
    for (QWidget* w : figyelt) w->installEventFilter(figyelo);

    // Only set up here; the timer is not started in this method.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { timer1Tick(); });
}

void TTetelForm::timer1Tick()
{
    const TZQuery& q = m_torzs->TetelZQuery();
    // With the item query closed the tick does nothing: the phase, the marks and the pending first
    // layout all wait.
    if (!q.isActive()) return;
    // Flips between 0 and 1, so at 500 ms a tick a full blink takes one second.
    m_fazis ^= 1;
    // The note tab's caption calls attention while the item has a note and
    // the tab is not the open one.
    const int megjegyzes = PageControl1->indexOf(TabSheet_megjegyzes);
    // The empty test comes first, so no field is read without a current row. A note of blanks
    // alone counts as none.
    const bool vanMegjegyzes
        = !q.isEmpty() && !q.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    // White in phase 1, black in phase 0. Once the tab is opened the caption turns black at the
    // next tick and stays so.
    const bool feher = vanMegjegyzes && PageControl1->currentIndex() != megjegyzes && m_fazis == 1;
    PageControl1->tabBar()->setTabTextColor(megjegyzes, feher ? QColor(Qt::white) : QColor(Qt::black));
    // A pending refresh: the button alternates its two images.
    Frissit->setProperty("ImageIndex", m_pending ? (m_fazis == 1 ? 22 : 23) : 7);
    // Each filter holding a value is marked.
    const TetelSzuro& s = m_torzs->szuro;
    // A filter is marked only if it has a row here. The item type is judged by the text shown in
    // its box, the others by the values in TetelSzuro.
    const std::pair<QWidget*, bool> jelek[] = {
        {Edit_nev, !s.nev.isEmpty()},
        {Edit_szoveges_kod, !s.szovegesKod.isEmpty()},
        {Edit_kod, !s.kod.isEmpty()},
        {Edit_sor2_szuro, !s.sor2.isEmpty()},
        {Edit_sor3_szuro, !s.sor3.isEmpty()},
        {Edit_sor4_szuro, !s.sor4.isEmpty()},
        {Edit_vonalkod, !s.vonalkod.isEmpty()},
        {ComboBox_tetel_tipus_szuro, !ComboBox_tetel_tipus_szuro->currentText().isEmpty()},
        {ComboBox_hasznalatban, s.hasznalatban != hsMind},
        {CheckBox_fajta, s.fajtaSzuro},
        {ComboBox_csak_keszleten_mode, s.keszletMod > 0},
        {CheckBox_webboltban, s.webboltban},
        {CheckBox_webboltban_kiemelt, s.webboltbanKiemelt},
        {NumEdit_egysegar, s.egysegar != Decimal(0)}};
    // Called for inactive filters as well, so a mark goes away once its value is cleared.
    for (const auto& [w, on] : jelek) IniFunct::HighlightFilterField(w, on, m_szuroVillogas);
    // Stands after the early return, so it is used up by the first tick that finds the query open.
    if (m_elsoTick) {
        // Once after a show the list is laid out again.
        m_elsoTick = false;
        DBGridMAIN->updateGeometry();
    }
}

} // namespace items

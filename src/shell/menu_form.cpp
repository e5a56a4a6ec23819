/*
 * Builds the program's main window in code and decides what happens when a menu item, key or
 * button is used. The constructor makes the menu from shell::MenuTable(), then the panels, then
 * resets them and loads settings; the login waits for the first show. Menu actions, Ctrl+letter
 * keys and the two speed buttons hand an item name to RunMenuItem, which checks login and rights
 * and passes the item to openItem and, for window items, openWindow. A scanned number takes its
 * own path: Edit_komissioEnter locks the field, looks the document up and activates it, and
 * Timer_komissio unlocks the field again.
 */
#include "shell/menu_form.h"

#include <optional>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTimeZone>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/activation_service.h"
#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "data/ini_formula.h"
#include "data/ini_funct_env.h"
#include "data/user_layouts.h"
#include "data/windows/ini_funct_forms.h"
#include "data/presence_sign.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/services.h"
#include "platform/password/password.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "printing/window/preview_interface.h"
#include "shell/data_module.h"
#include "shell/ini_button_manager.h"
#include "shell/login_form.h"
#include "shell/menu_rights.h"
#include "shell/menu_runtime.h"
#include "shell/menu_table.h"
#include "shell/rules/shell_rules.h"
#include "shell/window_registry.h"

using shell::MenuItemDef;
using shell::MenuOpen;

namespace {

// The grey of the form and of the clock panel at rest; Timer_komissioTimer paints it back. The
// decimal numbers beside these constants hold blue, green and red from high byte to low: 65408 is
// 0x00FF80, so red is 0x80 and green 0xFF.
const QColor kWindowColor(0xC9, 0xC9, 0xC9); // 13224393
const QColor kKomissioOk(0x80, 0xFF, 0x00);   // 65408, light green

// The parent owns the frame. Auto-fill must stay on: paintPanel changes only the palette's Window
// colour, and a child widget does not paint that by itself.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Sets the interval only. The timer stays idle until someone calls start(), and it does nothing on
// timeout until it is connected.
QTimer* timer(QObject* parent, const char* name, int ms)
{
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(ms);
    return t;
}

// The items that the Ctrl+letter keys open (Ctrl+N has no menu shortcut).
const std::map<int, const char*>& ctrlKeys()
{
    // The values must match item names in the menu table letter for letter: RunMenuItem returns
    // silently on a name it cannot find, so a misspelt entry would give a dead key without any
    // message.
    static const std::map<int, const char*> keys{
        {Qt::Key_P, "Partner1"},        {Qt::Key_T, "Tteltrzskarbantarts1"}, {Qt::Key_S, "Szmlzs1"},
        {Qt::Key_L, "Szlltlevlkszts1"}, {Qt::Key_B, "Raktribevtrgzts1"},     {Qt::Key_K, "Raktrikiadsrgzts1"},
        {Qt::Key_N, "Nyugtselada1"},
    };
    return keys;
}

// The optional tells "never set" from "set to an empty list": an empty list given by SetArguments
// is still used in place of the process's own arguments.
std::optional<QStringList>& arguments()
{
    static std::optional<QStringList> args;
    return args;
}

} // namespace

// Has to run before the window is constructed, because setUp reads the list from within the
// constructor. The leading :: is needed since the parameter hides the function of the same name.
void TMenuForm::SetArguments(const QStringList& arguments)
{
    ::arguments() = arguments;
}

// The order matters: setUp hides, clears and stops widgets and timers that buildPanels creates,
// and the runtime is given a window that is already complete. The application-wide event filter
// goes in last, so it never runs on a half-built form.
TMenuForm::TMenuForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MenuForm"));
    MenuForm = this;
    setMinimumSize(640, 480);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColor);
    setPalette(pal);
    setAutoFillBackground(true);
    buildMenu();
    buildPanels();
    setUp();
    m_runtime = std::make_unique<shell::MenuRuntime>(*this);
    qApp->installEventFilter(this);
}

// The body runs while the child widgets still exist, since QWidget deletes them later. The filter
// goes first so that no more events arrive, then the runtime, which was given a reference to this
// form.
TMenuForm::~TMenuForm()
{
    qApp->removeEventFilter(this);
    m_runtime.reset();
    // The report platform was handed a plain pointer to m_preview, which is deleted right after
    // this body. It is cleared only while it is still ours, so an interface set by someone else
    // stays; the next line spares a newer main window in the same way.
    if (platform::report::previewInterface() == m_preview.get()) platform::report::setPreviewInterface(nullptr);
    if (MenuForm == this) MenuForm = nullptr;
}

TMenuForm* TMenuForm::instance()
{
    return MenuForm;
}

// Turns the flat table into nested menus in one pass. A row's parent must therefore stand earlier
// in the table, or m_menus.at throws; only submenu rows may leave the parent empty, because
// separators and plain items are added through parentMenu without a null test.
void TMenuForm::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QFont bold = MainMenu1->font();
    bold.setBold(true);
    MainMenu1->setFont(bold);
    setMenuBar(MainMenu1);
    for (const MenuItemDef& d : shell::MenuTable()) {
        QMenu* parentMenu = d.parent[0] ? m_menus.at(d.Parent()) : nullptr;
        QAction* a = nullptr;
        if (d.isSubmenu()) {
            auto* m = new QMenu(d.Caption(), parentMenu ? static_cast<QWidget*>(parentMenu) : MainMenu1);
            m->setObjectName(d.Name());
            m->setToolTipsVisible(true);
            // Entered at once, so that the rows that follow can find this menu as their parent.
            m_menus[d.Name()] = m;
            a = parentMenu ? parentMenu->addMenu(m) : MainMenu1->addMenu(m);
        } else if (d.isSeparator()) {
            a = parentMenu->addSeparator();
        } else {
            a = parentMenu->addAction(d.Caption());
            // Copied into the lambda by value, as the action outlives this loop pass. The item is
            // looked up again by name at each trigger, with the login and rights of that moment.
            const QString name = d.Name();
            connect(a, &QAction::triggered, this, [this, name] { RunMenuItem(name); });
            if (d.shortcut[0]) a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        }
        a->setObjectName(d.Name());
        // Submenus and separators are entered as well, so MenuAction finds them too, although
        // RunMenuItem ignores both.
        m_actions[d.Name()] = a;
    }
    RefreshAvailability();
}

// Needs the actions of buildMenu, as m_actions.at throws on a missing name. An unavailable item is
// not disabled: it can still be chosen, and openItem then shows the notice. Calling it again after
// registrations change turns italics and tip back.
void TMenuForm::RefreshAvailability()
{
    for (const MenuItemDef& d : shell::MenuTable()) {
        if (d.isSubmenu() || d.isSeparator()) continue;
        QAction* a = m_actions.at(d.Name());
        const bool available = shell::ItemAvailable(d);
        QFont f = a->font();
        f.setItalic(!available);
        a->setFont(f);
        a->setToolTip(available ? QString() : shell::NotAvailableTip());
        a->setProperty("Available", available);
    }
}

// Creates the widgets as children of the central widget or of its panels, so Qt deletes them with
// the window. Several panels get no layout of their own place here; layoutPanels positions them at
// each resize.
void TMenuForm::buildPanels()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    setCentralWidget(central);

    CoolBar2 = new QWidget(central);
    CoolBar2->setObjectName(QStringLiteral("CoolBar2"));
    auto* coolLayout = new QVBoxLayout(CoolBar2);
    coolLayout->setContentsMargins(0, 0, 0, 0);
    CoolBar2->setGeometry(0, 0, 800, 69);

    Image_background = label(central, "Image_background");
    Image_background->setScaledContents(true);
    // CoolBar2 was created earlier and would lie under the picture, which layoutPanels stretches
    // over the whole central area. Lowering it keeps the picture behind its siblings.
    Image_background->lower();

    Label_infosor = label(central, "Label_infosor");
    QFont info(QStringLiteral("Times New Roman"));
    info.setPixelSize(27);
    info.setBold(true);
    Label_infosor->setFont(info);
    Label_infosor->setStyleSheet(QStringLiteral("color: maroon"));

    FlowPanel_BG = panel(central, "FlowPanel_BG");
    auto* flow = new QVBoxLayout(FlowPanel_BG);
    Panel_BG = panel(FlowPanel_BG, "Panel_BG");
    flow->addWidget(Panel_BG);
    auto* bg = new QVBoxLayout(Panel_BG);
    Label_BG = label(Panel_BG, "Label_BG", QStringLiteral("Üzenet tábla"));
    bg->addWidget(Label_BG);
    ButtonGroup_info = new QListWidget(Panel_BG);
    ButtonGroup_info->setObjectName(QStringLiteral("ButtonGroup_info"));
    bg->addWidget(ButtonGroup_info);
    Shape_30mp = label(Panel_BG, "Shape_30mp", QStringLiteral("●"));
    Shape_circle_onlineszamla = label(Panel_BG, "Shape_circle_onlineszamla", QStringLiteral("●"));
    Shape_circle_pradomitbeszerzo = label(Panel_BG, "Shape_circle_pradomitbeszerzo", QStringLiteral("●"));
    Label_online_last = label(Panel_BG, "Label_online_last");
    for (QWidget* w : {static_cast<QWidget*>(Shape_30mp), static_cast<QWidget*>(Shape_circle_onlineszamla),
                       static_cast<QWidget*>(Shape_circle_pradomitbeszerzo), static_cast<QWidget*>(Label_online_last)})
        bg->addWidget(w);
    // Starting geometry only: layoutPanels later sets y from the button bar and keeps the x of 10
    // given here.
    FlowPanel_BG->setGeometry(10, 69 + 68, 320, 300);

    Panel_net = panel(central, "Panel_net");
    Panel_navelmaradas = panel(central, "Panel_navelmaradas");
    Panel_notuniq = panel(central, "Panel_notuniq");
    Panel_nav_valszban_figyelmeztetes = panel(central, "Panel_nav_valszban_figyelmeztetes");
    Panel_nav_valszban_informacio = panel(central, "Panel_nav_valszban_informacio");
    for (QFrame* f : {Panel_net, Panel_navelmaradas, Panel_notuniq, Panel_nav_valszban_figyelmeztetes,
                      Panel_nav_valszban_informacio}) {
        auto* b = new QToolButton(f);
        // The button's name is derived from its panel, for example "Panel_net_Button", so it can
        // be found from the panel alone.
        b->setObjectName(f->objectName() + QStringLiteral("_Button"));
        b->setAutoRaise(true);
    }
    wireWarningPanels();

    Panel_szerver_uzenet = panel(central, "Panel_szerver_uzenet");
    Panel_szerver_uzenet->setStyleSheet(QStringLiteral("background: red"));
    Label_szerver_uzenet = label(Panel_szerver_uzenet, "Label_szerver_uzenet");

    Panel_ping = panel(central, "Panel_ping");
    LabelPing = label(Panel_ping, "LabelPing");
    Shape_circle_ping = label(Panel_ping, "Shape_circle_ping", QStringLiteral("●"));

    ClockPanel = panel(central, "ClockPanel");
    ClockPanel->resize(140, 120);
    auto* clock = new QVBoxLayout(ClockPanel);
    // The clock shows the firm's time (Budapest), whatever the machine's
    // own zone, and ticks every second.
    const auto firmTime = [] {
        return QDateTime::currentDateTimeUtc()
            .toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Budapest")))
            .toString(QStringLiteral("HH:mm:ss"));
    };
    RxClock1 = label(ClockPanel, "RxClock1", firmTime());
    RxClock1->setAlignment(Qt::AlignCenter);
    RxClock1->installEventFilter(this);
    // The timer is a child of the label and the label is also the connection's context, so ticking
    // ends with the label. The label already got its first text when it was created and does not
    // stay blank for the first second.
    auto* tick = new QTimer(RxClock1);
    tick->setObjectName(QStringLiteral("ClockTimer"));
    tick->setInterval(1000);
    connect(tick, &QTimer::timeout, RxClock1, [this, firmTime] { RxClock1->setText(firmTime()); });
    tick->start();
    Label1 = label(ClockPanel, "Label1", QStringLiteral("Komissió érvényesítés"));
    Edit_komissio = new QLineEdit(ClockPanel);
    Edit_komissio->setObjectName(QStringLiteral("Edit_komissio"));
    connect(Edit_komissio, &QLineEdit::returnPressed, this, &TMenuForm::Edit_komissioEnter);
    clock->addWidget(RxClock1);
    clock->addWidget(Label1);
    clock->addWidget(Edit_komissio);

    Panel_komissio_automatikus_forditas = panel(central, "Panel_komissio_automatikus_forditas");
    Memo_komissio_automatikus_forditas = new QPlainTextEdit(Panel_komissio_automatikus_forditas);
    Memo_komissio_automatikus_forditas->setObjectName(QStringLiteral("Memo_komissio_automatikus_forditas"));
    Memo_komissio_automatikus_forditas->setReadOnly(true);
    Panel_autcimkenyomtatas = panel(central, "Panel_autcimkenyomtatas");
    Memo_autcimkenyomtatas = new QPlainTextEdit(Panel_autcimkenyomtatas);
    Memo_autcimkenyomtatas->setObjectName(QStringLiteral("Memo_autcimkenyomtatas"));
    Memo_autcimkenyomtatas->setReadOnly(true);

    Panel_frissites = panel(central, "Panel_frissites");
    Panel_frissites->resize(140, 60);
    SpeedButton6 = new QToolButton(Panel_frissites);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(QStringLiteral("Frissítés"));
    connect(SpeedButton6, &QToolButton::clicked, this,
            [this] { RunMenuItem(QStringLiteral("Programfrisstsinternetenkeresztul1")); });
    Panel1 = panel(central, "Panel1");
    SpeedButton3 = new QToolButton(Panel1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("Távsegítség"));
    // Laid out by layoutPanels at the right, under the button bar, where it
    // covers no quick-start button.
    auto* panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(2, 2, 2, 2);
    panel1Layout->addWidget(SpeedButton3);
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { RunMenuItem(QStringLiteral("vsegtsgkrsinternetentvelrsbiztostsa1")); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    StatusPanel0 = label(StatusBar1, "StatusPanel0");
    StatusPanel0->setFixedWidth(150);
    StatusPanel1 = label(StatusBar1, "StatusPanel1");
    StatusPanel1->setFixedWidth(100);
    StatusPanel2 = label(StatusBar1, "StatusPanel2");
    StatusPanel2->setMinimumWidth(50);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2, 1);
    // Added as a permanent widget, unlike the three panels before it: a temporary status bar
    // message covers normal widgets but leaves permanent ones in view.
    PasswordPanel = label(StatusBar1, "PasswordPanel");
    PasswordPanel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    PasswordPanel->setVisible(false);
    StatusBar1->addPermanentWidget(PasswordPanel);

    Timer1 = timer(this, "Timer1", 10);
    Timer2 = timer(this, "Timer2", 1000);
    Timer3 = timer(this, "Timer3", 1000);
    Timer4 = timer(this, "Timer4", 100);
    Timer5 = timer(this, "Timer5", 1000);
    TimerPing = timer(this, "TimerPing", 1000);
    Timer_komissio = timer(this, "Timer_komissio", 500);
    // One shot per scan: it holds the result colour for 500 ms and then gives the field back
    // through Timer_komissioTimer.
    Timer_komissio->setSingleShot(true);
    connect(Timer_komissio, &QTimer::timeout, this, &TMenuForm::Timer_komissioTimer);
    Timer_onlineszamla_hibajel = timer(this, "Timer_onlineszamla_hibajel", 1000);
    Timer_dunel_atadasijegy = timer(this, "Timer_dunel_atadasijegy", 1000);
}

// Brings the freshly built widgets to their starting state and loads the program-wide settings.
// The command line is read before the first HasParam test, and the two automatic-work panels take
// their visibility from MainTable after ReadSettings has run.
void TMenuForm::setUp()
{
    for (QFrame* f : {Panel_net, Panel_navelmaradas, Panel_notuniq, Panel_nav_valszban_figyelmeztetes,
                      Panel_nav_valszban_informacio, Panel_ping})
        f->hide();
    // The short date format "yyyy.MM.dd." is the program's own format
    // settings' (set up with them in 4.); the system's locale stays as it is.
    for (QTimer* t : {Timer2, Timer3, Timer4, Timer5, Timer_onlineszamla_hibajel, Timer_dunel_atadasijegy}) t->stop();
    for (QLabel* s : {Shape_30mp, Shape_circle_onlineszamla, Shape_circle_pradomitbeszerzo, Shape_circle_ping})
        s->hide();
    ButtonGroup_info->clear();
    Label_BG->setText(QStringLiteral("Üzenet tábla"));
    NewVersionText.clear();
    Label_online_last->clear();
    IniFunct::InitGlobalLists();
    IniFormula::InitFormula();
    IniFunct::InitFormatSettings();
    if (arguments()) IniFunct::ReadCommandLine(*arguments());
    else IniFunct::ReadCommandLine();
    // The barcode and narrow fonts are the program's own: added to this
    // program only, never to the system.
    if (!IniFunct::HasParam(QStringLiteral("/DISABLE_FONT_REG"))) {
        // Asked once, before anything is added. A font the system already has is skipped, and a
        // missing file is passed over without a message. The path is a plain concatenation, so it
        // relies on ExeDir() ending with a separator.
        const QStringList families = QFontDatabase::families();
        const std::pair<const char*, const char*> fonts[] = {{"Code 3 de 9", "code39.ttf"},
                                                             {"Arial Narrow", "arialn.ttf"}};
        for (const auto& [family, file] : fonts) {
            if (families.contains(QString::fromLatin1(family))) continue;
            const QString path = IniFunct::ExeDir() + QString::fromLatin1(file);
            if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
        }
    }
    IniFunct::MainTable.PingBeforeOpen = IniFunct::HasParam(QStringLiteral("/PING"));
    IniFunct::ReadSettings();
    // Every report's preview opens in the program's own window.
    m_preview = std::make_unique<printing::TQRCustomPreviewInterface>();
    // Only a plain pointer is passed on; m_preview keeps the ownership, and the destructor
    // withdraws the pointer.
    platform::report::setPreviewInterface(m_preview.get());
    IniFunct::MainTable.LangCode = QStringLiteral("0000040E");
    Panel_komissio_automatikus_forditas->setVisible(IniFunct::MainTable.komissio_forditas_automatikusan == 1);
    Panel_autcimkenyomtatas->setVisible(IniFunct::MainTable.cimke_aut_nyomtatas == 1);
    Memo_komissio_automatikus_forditas->clear();
    Memo_autcimkenyomtatas->clear();
    SlideList.clear();
    SlideIndex = 0;
    Timer_komissio->stop();
    Timer4->stop();
}

QAction* TMenuForm::MenuAction(const QString& name) const
{
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* TMenuForm::SubMenu(const QString& name) const
{
    const auto it = m_menus.find(name);
    return it == m_menus.end() ? nullptr : it->second;
}

void TMenuForm::SetUserPanel(const QString& text)
{
    StatusPanel0->setText(text);
}

QString TMenuForm::UserPanel() const
{
    return StatusPanel0->text();
}

// The text is emptied as well as hidden, and the length in it comes from kMinPasswordLength, so
// the message follows a change of that constant.
void TMenuForm::SetShortPasswordWarning(bool shown)
{
    PasswordPanel->setText(shown ? QStringLiteral("A jelszava rövidebb %1 karakternél: kérjük, változtassa meg "
                                                  "(Fájl / Jelszó módosítás).")
                                       .arg(platform::kMinPasswordLength)
                                 : QString());
    PasswordPanel->setVisible(shown);
}

QString TMenuForm::ShortPasswordWarning() const
{
    // isHidden() rather than !isVisible(): a label in a window that is not on screen yet counts as
    // not visible, but it is hidden only after an explicit setVisible(false). The warning can thus
    // be read before the window is shown.
    return PasswordPanel->isHidden() ? QString() : PasswordPanel->text();
}

// The colour is derived from the text now on the panel, compared exactly, including the blank
// before the exclamation mark. Whoever sets these two messages must use the same wording, or the
// text turns black like any other.
QColor TMenuForm::OnlineSenderColor() const
{
    const QString t = StatusPanel2->text();
    if (t == QStringLiteral("OnlineSzámla küldő TÖBB GÉPEN is FUT !")) return QColor(0x80, 0x80, 0x00);
    if (t == QStringLiteral("OnlineSzámla küldő alrendszer nem működik !")) return Qt::red;
    return Qt::black;
}

void TMenuForm::SetOnlineSenderText(const QString& text)
{
    // The text has to be set first, because OnlineSenderColor reads it back from the label. For
    // the "not working" message the style below becomes "color: #ff0000".
    StatusPanel2->setText(text);
    QFont f = StatusPanel2->font();
    f.setBold(true);
    f.setPointSize(12);
    StatusPanel2->setFont(f);
    StatusPanel2->setStyleSheet(QStringLiteral("color: %1").arg(OnlineSenderColor().name()));
}

void TMenuForm::SetNewVersion(const QString& version)
{
    NewVersionText = version;
    // An empty version only clears the text; the panel keeps the width and style of the last one
    // shown.
    if (version.isEmpty()) {
        StatusPanel1->clear();
        return;
    }
    const QString text = QStringLiteral("Új verzió: ") + version + QStringLiteral(" !");
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    StatusPanel1->setFont(f);
    StatusPanel1->setStyleSheet(QStringLiteral("color: maroon; padding-left: 1px"));
    StatusPanel1->setText(text);
    // Replaces the fixed width of 100 from buildPanels, which could cut the text off. The measured
    // width gets a fifth more: a text of 130 pixels gives a panel of 156.
    StatusPanel1->setFixedWidth(int(QFontMetrics(f).horizontalAdvance(text) * 1.2));
}

void TMenuForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Show events come again whenever the window is hidden and shown, so the flag keeps the login
    // to the first one.
    if (!m_firstShown) {
        m_firstShown = true;
        // The login comes once the window is on screen and the loop runs.
        QTimer::singleShot(0, this, [this] { FirstShow(); });
    }
}

// When the login fails, the method stops before the appearance is applied and Timer1 started, so
// the window stays without its running jobs. SetFormAppearance takes the data module, which the
// constructor leaves alone; it therefore has to come after the login.
void TMenuForm::FirstShow()
{
    Panel_szerver_uzenet->hide();
    dmpresence::SignSuppressed = false;
    setWindowTitle(platform::ui::applicationTitle() + QStringLiteral(" V") + IniFunct::GetExeVersion());
    Edit_komissio->clear();
    Ini_ButtonManager::ButtonList().clear();
    if (!Relogin()) return;
    IniFunct::SetFormAppearance(shell::dataModule(), this);
    MainMenu1->update();
    Timer1->start();
    IniFunct::CheckPrinter();
}

// False also when no login form was set or when it is already open. The second case is real:
// Ctrl+Backspace is caught in every window, the login window included, and must not open the same
// dialog twice. LoggedIn() is read only after the modal window has closed.
bool TMenuForm::Relogin()
{
    if (!m_login) return false;
    if (m_login->isVisible()) return false;
    shell::ShowModal(m_login);
    return m_login->LoggedIn();
}

// Places the free-standing panels from the central widget's size. With 800 x 600, the 140 wide
// clock panel goes to (656, 400), which leaves 4 pixels at the right, and the update panel to
// (656, 255).
void TMenuForm::layoutPanels()
{
    QWidget* c = centralWidget();
    if (!c) return;
    const int w = c->width();
    const int h = c->height();
    Image_background->setGeometry(0, 0, w, h);
    // An empty button bar has a height hint of 0, so 69 pixels stand in until buttons are there.
    // This comes before the lines that read the bar's position and bottom edge.
    CoolBar2->setGeometry(0, 0, w, CoolBar2->sizeHint().height() > 0 ? CoolBar2->sizeHint().height() : 69);
    FlowPanel_BG->move(FlowPanel_BG->x(), CoolBar2->y() + 68);
    ClockPanel->move(w - 144, h - 200);
    Panel_frissites->move(w - 144, h - 345);
    Panel1->adjustSize();
    // bottom() of a QRect is y + height - 1, so under a 69 pixel bar the panel starts at 68 + 4 =
    // 72. adjustSize has to come first, as the x is counted from the panel's final width.
    Panel1->move(w - Panel1->width() - 4, CoolBar2->geometry().bottom() + 4);
}

void TMenuForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    layoutPanels();
}

void TMenuForm::closeEvent(QCloseEvent* e)
{
    // The close query always lets the window close; the heartbeat and the
    // online-invoice watch stop first.
    m_runtime->Stop();
    Timer4->stop();
    e->accept();
    // Ends the event loop outright, so other windows that are still open do not keep the program
    // running.
    QCoreApplication::exit(0);
}

// Handles the Ctrl+letter keys that reach this window; a menu shortcut or a focused child that
// takes the key comes first. The comparison is exact, so Ctrl+Shift+P opens nothing and goes on to
// the base class.
void TMenuForm::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::ControlModifier) {
        const auto it = ctrlKeys().find(e->key());
        if (it != ctrlKeys().end()) {
            RunMenuItem(QString::fromLatin1(it->second));
            e->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

// Installed on the application, so it sees the events of all the program's objects before they do;
// whatever it does not handle must go on to the base class. Returning true keeps the key from the
// focused widget: Ctrl+Backspace in a text field brings the login instead of deleting a word.
bool TMenuForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == RxClock1 && e->type() == QEvent::MouseButtonPress) {
        // Analogue and digital display; here the seconds come and go.
        RxClock1->setProperty("Analog", !RxClock1->property("Analog").toBool());
        return true;
    }
    // Qt also delivers key events to window objects that are not widgets; these pass through
    // untouched.
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Drops flags such as the keypad's, so that they do not spoil the exact comparisons below.
        // With Shift kept in the mask, Ctrl+Shift+F12 is still a different key.
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        const int key = k->key();
        if ((mods == Qt::ControlModifier && (key == Qt::Key_Backspace || key == Qt::Key_F12))
            || (mods == Qt::AltModifier && (key == Qt::Key_F1 || key == Qt::Key_F12))) {
            // Caught program-wide, whatever window has the focus.
            runExternalKey(key, mods);
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// Expects only the four combinations that eventFilter lets through. The last one, Ctrl+F12, is not
// tested but is what remains, so a new key added in the filter needs its own branch here before
// that point.
void TMenuForm::runExternalKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods == Qt::AltModifier && key == Qt::Key_F12) {
        // Leaves the event loop directly, not through close(), so closeEvent does not run on this
        // path.
        QCoreApplication::exit(0);
        return;
    }
    if (mods == Qt::AltModifier && key == Qt::Key_F1) {
        RunMenuItem(QStringLiteral("vsegtsgkrsinternetentvelrsbiztostsa1"));
        return;
    }
    if (key == Qt::Key_Backspace) {
        // Before the first login there is no user to change, so the key does nothing then.
        if (IniFunct::MainTable.LoggedIn) Relogin();
        return;
    }
    // Ctrl+F12: the item information window.
    platform::ui::runAction([] {
        QWidget* w = shell::Windows().Window(QStringLiteral("Ttetel_info_ablakForm"));
        if (!w) {
            platform::ui::showMessage(shell::NotAvailableNotice());
            return;
        }
        shell::ShowModal(w);
    });
}

void TMenuForm::RunMenuItem(const QString& name)
{
    RunMenuItem(name, {});
}

// Unknown names, submenus and separators are dropped without a message, and so is any item while
// nobody is logged in. The lambda captures by reference, so it depends on runAction calling it
// before it returns.
void TMenuForm::RunMenuItem(const QString& name, const std::function<void(QWidget*)>& setUpWindow)
{
    const MenuItemDef* d = shell::FindMenuItem(name);
    if (!d || d->isSubmenu() || d->isSeparator()) return;
    platform::ui::runAction([&] {
        if (!IniFunct::MainTable.LoggedIn) return;
        // Only a negative value refuses the item; 0 and above let it open. The right is asked at
        // each call, so a change of user takes effect at once.
        if (layoutsOf(shell::dataModule()).GetMenuVisible(IniFunct::MainTable.UserId, name) < 0) {
            platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
            return;
        }
        openItem(*d, setUpWindow);
    });
}

// The order of the tests decides which message the user gets. Exit, re-login and help pages come
// first and need neither administrator rights nor a registered target. The administrator test
// precedes the availability test, so an ordinary user is told about rights even if the item is not
// available either.
void TMenuForm::openItem(const MenuItemDef& d, const std::function<void(QWidget*)>& setUpWindow)
{
    switch (d.open) {
    case MenuOpen::Submenu:
    case MenuOpen::Separator: return;
    case MenuOpen::Exit: close(); return;
    case MenuOpen::Relogin: Relogin(); return;
    case MenuOpen::HelpPage: IniFunct::ShowHelpPage(d.kind); return;
    default: break;
    }
    if (d.superuserOnly && IniFunct::MainTable.UserSuperuser != 1) {
        platform::ui::showMessage(QStringLiteral("Csak adminisztrátori joggal indítható!"));
        return;
    }
    shell::WindowRegistry& reg = shell::Windows();
    if (!shell::ItemAvailable(d)) {
        platform::ui::showMessage(shell::NotAvailableNotice());
        return;
    }
    // The archiving item saves without its window.
    if (d.open == MenuOpen::ArchiveBackup) {
        reg.RunAction(QStringLiteral("ArchiveBackup"), d);
        return;
    }
    // A target that is registered but is not a window is a tool: the registry runs it and
    // setUpWindow is not used.
    if (!reg.IsWindow(d.Target())) {
        reg.RunAction(d.Target(), d);
        return;
    }
    openWindow(d, setUpWindow);
}

// The caller's set-up runs after PrepareWindow, so its filters or position win over the item's
// defaults, and both are done before the window appears. An empty setUpWindow, as the one-argument
// RunMenuItem passes, is skipped.
void TMenuForm::openWindow(const MenuItemDef& d, const std::function<void(QWidget*)>& setUpWindow)
{
    shell::WindowRegistry& reg = shell::Windows();
    QWidget* w = reg.Window(d.Target());
    if (!w) return;
    reg.PrepareWindow(d.Target(), w, d);
    if (setUpWindow) setUpWindow(w);
    IniFunct::SetFormMenuItem(w, d.HintName());
    if (d.modeless) {
        w->show();
        // show() does nothing for a modeless window that is already open, so raise() brings it to
        // the front.
        w->raise();
        return;
    }
    shell::ShowModal(w);
}

// ---- picking validation -------------------------------------------------------------------

QString TMenuForm::KomissioBizonylatszam(const QString& text, int year)
{
    // With the year 2024, "123" and "0123" both give "2024/0000123". Eight digits are not cut:
    // "12345678" gives "2024/12345678". Empty text, "000" and a number too large for 64 bits come
    // back unchanged. The digit test is stricter than toLongLong, which would also take a sign or
    // blanks around the number.
    bool digits = !text.isEmpty();
    for (const QChar c : text) digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    const qlonglong n = digits ? text.toLongLong(&ok) : 0;
    if (!ok || n == 0) return text;
    return QString::number(year) + u'/' + QString::number(n).rightJustified(7, u'0');
}

// Reads back what paintPanel last set; until the first scan this is the grey inherited from the
// form.
QColor TMenuForm::KomissioColor() const
{
    return ClockPanel->palette().color(QPalette::Window);
}

namespace {

void paintPanel(QWidget* panel, const QColor& colour)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

} // namespace

// Looks up the scanned document, shows the result as the panel's colour, then activates and prints
// it. Disabling the field doubles as a lock: a second Enter during a message box or a slow step
// fails the test on the first line.
void TMenuForm::Edit_komissioEnter()
{
    if (!isVisible() || !Edit_komissio->isEnabled() || Edit_komissio->text().isEmpty()) return;
    Edit_komissio->setEnabled(false);
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString szam = KomissioBizonylatszam(Edit_komissio->text(), now.date().year());
    platform::ui::runAction([&] {
        TDM& dm = shell::dataModule();
        const shell::KomissioTalalat talalat = shell::FindKomissio(mainConnectionOf(dm), szam);
        // A kod of 0 means there is nothing to activate. The colour then tells the two reasons
        // apart by elo: above 0 yellow, otherwise red.
        if (talalat.kod == 0) {
            paintPanel(ClockPanel, talalat.elo > 0 ? QColor(Qt::yellow) : QColor(Qt::red));
            Edit_komissio->selectAll();
            return;
        }
        paintPanel(ClockPanel, kKomissioOk);
        const int kod = talalat.kod;
        const int fajta = talalat.fajta;
        // Any result but 1 counts as failure and ends the work here, so a document that was not
        // activated is not printed.
        if (activationOf(dm).BizonylatAktivalas(kod) != 1) {
            platform::ui::showMessage(QStringLiteral("Nem sikerült a bizonylattá fordítás!!"),
                                      QStringLiteral("Bizonylat létrehozási hiba!"));
            return;
        }
        // A goods receipt is only taken into stock; the others go to print.
        if (fajta == ::kinds::Fajta::KomissioBevet) return;
        // On paper, as the main document of its kind; without the program's
        // printer the shared notice of an unbuilt function is shown instead.
        if (const auto printer = app::services().printer) printer->print({.kod = kod});
        else platform::ui::showMessage(shell::NotAvailableNotice());
    });
    // Stands outside the lambda so that its early returns also lead here. Without this start the
    // field would stay disabled, as only Timer_komissioTimer enables it again.
    Timer_komissio->start();
}

void TMenuForm::Timer_komissioTimer()
{
    // The timer is single-shot and already idle on a normal timeout; the stop matters when the
    // method is called directly, where a pending timeout would otherwise clear the next input.
    Timer_komissio->stop();
    paintPanel(ClockPanel, kWindowColor);
    Edit_komissio->clear();
    // Must precede setFocus, because a disabled widget does not take the focus and the next scan
    // would miss the field.
    Edit_komissio->setEnabled(true);
    Edit_komissio->setFocus();
}

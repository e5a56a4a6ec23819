#pragma once

// The main window: the menu from which every other window is opened, the
// quick-start toolbar, the status bar, the message board and the warning
// panels. Every road into a window (menu, keys, quick-start buttons) goes
// through one dispatcher, RunMenuItem, which checks the user's rights.

#include <functional>
#include <map>
#include <memory>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QTimer;
class QToolButton;
class QFrame;
class QListWidget;
class TLoginForm;
namespace printing {
class TQRCustomPreviewInterface;
}

namespace shell {
struct MenuItemDef;
class MenuRuntime;
class Heartbeat;
} // namespace shell

class TMenuForm : public QMainWindow {
    Q_OBJECT
public:
    // The set-up before any database connection exists: nothing here
    // touches the data module.
    explicit TMenuForm(QWidget* parent = nullptr);
    ~TMenuForm() override;

    // The main window in use (nullptr when none).
    static TMenuForm* instance();
    // The program's arguments the set-up reads (default: the process's).
    static void SetArguments(const QStringList& arguments);

    // ==== the one dispatcher =================================================
    // Opens the item (menu, keys and quick-start buttons all come here): only
    // when the user may see it, else "Nincs jogosultsága ehhez a művelethez!".
    void RunMenuItem(const QString& name);
    // The same for an item whose window the caller sets up (filters, a
    // position) after the item's own preparation and before the show.
    void RunMenuItem(const QString& name, const std::function<void(QWidget*)>& setUpWindow);

    // The login window again; false when nobody logged in (the program is
    // ending then).
    bool Relogin();
    // The login at the first show (also run by tests when they show the
    // window themselves).
    void FirstShow();

    // The item's action (a submenu's menu action); nullptr for unknown names.
    QAction* MenuAction(const QString& name) const;
    // A submenu by its item name; nullptr for others.
    QMenu* SubMenu(const QString& name) const;
    // Marks the items whose window or tool is not registered: italics and
    // the tip "Még nem érhető el".
    void RefreshAvailability();

    // Status panel 0 ("Felhasználó: " + login name at login).
    void SetUserPanel(const QString& text);
    QString UserPanel() const;
    // A logged user whose password is shorter than the program now asks is
    // told so in the status bar until he logs in with a long enough one.
    void SetShortPasswordWarning(bool shown);
    QString ShortPasswordWarning() const;
    // Status panel 2 and its colour rule.
    void SetOnlineSenderText(const QString& text);
    QColor OnlineSenderColor() const;
    // The new-version text of status panel 1 ("" hides it).
    void SetNewVersion(const QString& version);

    // ==== picking validation ==================================================
    // The clock the field reads the year from (default: the workstation's).
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The document number a scanned text stands for: a non-zero whole
    // number becomes "<year>/<7 digits>", anything else stays as it is.
    static QString KomissioBizonylatszam(const QString& text, int year);
    // Enter in Edit_komissio.
    void Edit_komissioEnter();
    // Timer_komissio: the panel's colour back, the field empty and focused.
    void Timer_komissioTimer();
    // The clock panel's colour (green: turned, yellow: another kind, red:
    // no such document).
    QColor KomissioColor() const;

    // ==== message board (menu_board.cpp) ======================================
    // Items carry a kind (1 version notes, 2 calendar alarm, 3 transient
    // projects, 4 pending pickings) and a key: the date as "yyyy.MM.dd.", a
    // blank and a number.
    static QString InfoKey(const QDate& date, int number);
    // Height and title of the board.
    void RefreshInfoBoard();
    // False (and nothing changes) when an item of that kind and key exists.
    bool AddInfoItem(int kind, int number, const QString& caption, const QDate& date);
    // The item of that kind and key, or the last of the kind; -1 when none.
    int FindInfoItem(int kind, const QString& key) const;
    int FindInfoItemKind(int kind) const;
    bool DeleteInfoItem(int kind, const QString& key);
    bool DeleteInfoItemKind(int kind);
    int InfoItemCount() const;
    int InfoItemKindAt(int index) const;
    QString InfoItemKeyAt(int index) const;
    QString InfoItemCaptionAt(int index) const;
    // A click on the item at `index`.
    void InfoItemClick(int index);
    // Timer3: the non-empty board's title blinks black and maroon.
    void Timer3Timer();
    // The online-invoice sender's age in minutes on Label_online_last.
    void SetSenderAge(int minutes);
    // The slide names of "images/slide" in the program folder; the next one
    // as the background picture (a missing file starts over).
    void LoadSlides();
    void ShowNextSlide();

    // ==== warning panels (menu_warnings.cpp) ===================================
    // A click on a warning panel's button: the four invoice-log panels open
    // the communication log on their rows (through the log's menu item and
    // its rights), the overdue panel tells what is overdue.
    void WarningPanelClick(QFrame* panel);
    // The overdue panel's message: the oldest unsent document's age, their
    // count and their numbers.
    static QString OverdueMessage();

    // The heartbeat, ping and watch that the timers run.
    shell::MenuRuntime& Runtime() const { return *m_runtime; }
    shell::Heartbeat& HeartbeatJob() const;

    // The login window used by the first show and re-logins.
    void SetLoginForm(TLoginForm* form) { m_login = form; }
    TLoginForm* LoginForm() const { return m_login; }

    QMenuBar* MainMenu1 = nullptr;
    QWidget* CoolBar2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QLabel* PasswordPanel = nullptr;
    QLabel* Image_background = nullptr;
    QLabel* Label_infosor = nullptr;
    QFrame* FlowPanel_BG = nullptr;
    QFrame* Panel_BG = nullptr;
    QLabel* Label_BG = nullptr;
    QListWidget* ButtonGroup_info = nullptr;
    QLabel* Shape_30mp = nullptr;
    QLabel* Shape_circle_onlineszamla = nullptr;
    QLabel* Shape_circle_pradomitbeszerzo = nullptr;
    QLabel* Label_online_last = nullptr;
    QFrame* Panel_net = nullptr;
    QFrame* Panel_navelmaradas = nullptr;
    QFrame* Panel_notuniq = nullptr;
    QFrame* Panel_nav_valszban_figyelmeztetes = nullptr;
    QFrame* Panel_nav_valszban_informacio = nullptr;
    QFrame* Panel_szerver_uzenet = nullptr;
    QLabel* Label_szerver_uzenet = nullptr;
    QFrame* Panel_ping = nullptr;
    QLabel* LabelPing = nullptr;
    QLabel* Shape_circle_ping = nullptr;
    QFrame* ClockPanel = nullptr;
    QLabel* RxClock1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit_komissio = nullptr;
    QFrame* Panel_komissio_automatikus_forditas = nullptr;
    QPlainTextEdit* Memo_komissio_automatikus_forditas = nullptr;
    QFrame* Panel_autcimkenyomtatas = nullptr;
    QPlainTextEdit* Memo_autcimkenyomtatas = nullptr;
    QFrame* Panel_frissites = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* Timer5 = nullptr;
    QTimer* TimerPing = nullptr;
    QTimer* Timer_komissio = nullptr;
    QTimer* Timer_onlineszamla_hibajel = nullptr;
    QTimer* Timer_dunel_atadasijegy = nullptr;

    // The five warning flags of the online-invoice watch.
    bool WarnNet = false, WarnNavElmaradas = false, WarnNotUniq = false, WarnValszbanFigyelmeztetes = false,
         WarnValszbanInformacio = false;
    // The slide pictures and the one shown.
    QStringList SlideList;
    int SlideIndex = 0;
    QString NewVersionText;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenu();
    void buildPanels();
    void setUp();
    void layoutPanels();
    void openItem(const shell::MenuItemDef& item, const std::function<void(QWidget*)>& setUpWindow = {});
    void openWindow(const shell::MenuItemDef& item, const std::function<void(QWidget*)>& setUpWindow = {});
    void wireWarningPanels();
    void runExternalKey(int key, Qt::KeyboardModifiers mods);

    std::map<QString, QAction*> m_actions;
    std::map<QString, QMenu*> m_menus;
    TLoginForm* m_login = nullptr;
    bool m_firstShown = false;
    std::function<QDateTime()> m_clock;
    std::unique_ptr<printing::TQRCustomPreviewInterface> m_preview;
    std::unique_ptr<shell::MenuRuntime> m_runtime;
};

// The main window of the program while it runs.
inline TMenuForm* MenuForm = nullptr;

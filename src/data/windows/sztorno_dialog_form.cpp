/*
 * Asks for a written reason before a document is cancelled or modified, and leaves the recording
 * itself to the caller. Start() sets the question and the pre-filled text, showing the dialog
 * fills the memo again and places the window, and done() forgets the pre-filled text. Start()
 * therefore has to run before each showing that needs its own text. The storno variant adds two
 * check boxes to the shared layout.
 */
#include "data/windows/sztorno_dialog_form.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"

TBizonylatOkDialogForm::TBizonylatOkDialogForm(TDM& dm, QWidget* parent, const QString& name, const QString& title,
                                               const QString& magyarazat, const QString& kerdesVege,
                                               const QString& rogzitesSzoveg)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
    , m_kerdesVege(kerdesVege)
{
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);

    Rogzites = new QAction(rogzitesSzoveg, this);
    Rogzites->setObjectName(QStringLiteral("Rogzites"));
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    Segitseg = new QAction(QStringLiteral("Segítség"), this);
    Segitseg->setObjectName(QStringLiteral("Segitseg"));
    Segitseg->setShortcut(Qt::Key_F1);
    addActions({Rogzites, Kilepes, Segitseg});
    // Both ways out end in done(), since QDialog's accept and reject call it; so does Esc, which
    // rejects.
    connect(Rogzites, &QAction::triggered, this, &QDialog::accept);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });

    auto* magyarazatLabel = new QLabel(magyarazat, this);
    magyarazatLabel->setObjectName(QStringLiteral("Label_magyarazat"));
    OkMemo = new QPlainTextEdit(this);
    OkMemo->setObjectName(QStringLiteral("OkMemo"));
    Label_biztkerdes = new QLabel(this);
    Label_biztkerdes->setObjectName(QStringLiteral("Label_biztkerdes"));
    // A second pointer to the same label: text set through either one replaces the question.
    Label_bizonylat = Label_biztkerdes;

    // The button takes the action's text once, at creation, so a later change of the action's text
    // does not reach it. Clicks go through the action, so a disabled action ignores them.
    auto gomb = [this](QAction* a, const char* nev) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QString::fromLatin1(nev));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        return b;
    };
    RogzitesButton = gomb(Rogzites, "RogzitesButton");
    // Enter inside the memo still starts a new line, because the text edit takes the key itself.
    RogzitesButton->setDefault(true);
    MegsemButton = gomb(Kilepes, "MegsemButton");
    QPushButton* segitsegButton = gomb(Segitseg, "SegitsegButton");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(segitsegButton);
    buttons->addStretch();
    buttons->addWidget(RogzitesButton);
    buttons->addWidget(MegsemButton);
    // Stays empty here and keeps a place between the question and the buttons for the rows of a
    // derived dialog.
    m_torzs = new QVBoxLayout;
    auto* main = new QVBoxLayout(this);
    main->addWidget(magyarazatLabel);
    main->addWidget(OkMemo);
    main->addWidget(Label_biztkerdes);
    main->addLayout(m_torzs);
    main->addLayout(buttons);
    // The window follows its size hint, so rows added later enlarge it while the user cannot
    // resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void TBizonylatOkDialogForm::Start(const QString& bizonylatszam, const QString& elotoltott)
{
    m_elotoltott = elotoltott;
    // With "12" and the storno ending this reads "A 12 számú bizonylat sztornózását kezdte meg!".
    Label_biztkerdes->setText(QStringLiteral("A ") + bizonylatszam + m_kerdesVege);
    MemoToltes();
}

void TBizonylatOkDialogForm::MemoToltes()
{
    OkMemo->clear();
    if (!m_elotoltott.isEmpty()) OkMemo->setPlainText(m_elotoltott);
    // textCursor() returns a copy, so the moved cursor has to be set back to take effect.
    QTextCursor c = OkMemo->textCursor();
    c.movePosition(QTextCursor::Start);
    OkMemo->setTextCursor(c);
}

// Refills the memo, so text put into it between Start() and the showing is lost; a pre-filled text
// has to go through Start().
void TBizonylatOkDialogForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    MemoToltes();
    // Centred on the owner: the parent, else the window the user works in.
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The dialog cannot be centred on itself; it then falls back to the primary screen. Without a
    // screen the rectangle is invalid and the position stays as it was.
    if (owner == this) owner = nullptr;
    const QRect area = owner ? owner->frameGeometry()
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                  : QRect());
    if (area.isValid()) {
        QRect g = frameGeometry();
        // An owner 800x600 at (100,100) has its centre at (499,399); a 400x300 dialog then lands
        // at (300,250).
        g.moveCenter(area.center());
        move(g.topLeft());
    }
    // Called after the move, because QDialog positions a dialog itself when it has not been moved
    // yet.
    QDialog::showEvent(e);
    OkMemo->setFocus();
}

// The memo keeps its content, so the caller can still read the reason after the dialog has closed.
void TBizonylatOkDialogForm::done(int result)
{
    // The pre-filled text belongs to one call only.
    m_elotoltott.clear();
    QDialog::done(result);
}

TSztorno_dialogForm::TSztorno_dialogForm(TDM& dm, QWidget* parent)
    : TBizonylatOkDialogForm(dm, parent, QStringLiteral("Sztorno_dialogForm"), QStringLiteral("Bizonylat sztornózás"),
                             QStringLiteral("Sztornózás indoka, leírása:"),
                             QStringLiteral(" számú bizonylat sztornózását kezdte meg!"),
                             QStringLiteral("Rögzítés és a bizonylat sztornózása"))
{
    CheckBox_penzugy = new QCheckBox(
        QStringLiteral("Az idekapcsolódó pénzügyi teljesítés(ek) is visszavonásra kerüljön(ek)."), this);
    CheckBox_penzugy->setObjectName(QStringLiteral("CheckBox_penzugy"));
    // Related payments are withdrawn too unless the user unticks this.
    CheckBox_penzugy->setChecked(true);
    CheckBox_jelen = new QCheckBox(
        QStringLiteral("A sztornóbizonylat jelen dátummal és idővel kerüljön beszámításra."), this);
    CheckBox_jelen->setObjectName(QStringLiteral("CheckBox_jelen"));
    CheckBox_jelen->setToolTip(QStringLiteral(
        "A sztornózás normál esetben az eredeti bizonylatot követő másodpercre \n"
        "történik, hogy egy téves bevét sztornója ne torzíthassa a készletértékelést.\n"
        "Ha a visszadátumozott sztornó készlethiány miatt nem hajtható végre,\n"
        "ezzel a kapcsolóval a sztornóbizonylat jelen dátummal és idővel készül."));
    Torzs()->addWidget(CheckBox_penzugy);
    Torzs()->addWidget(CheckBox_jelen);
}

void TSztorno_dialogForm::Start(const QString& bizonylatszam, const QString& elotoltottOk)
{
    TBizonylatOkDialogForm::Start(bizonylatszam, elotoltottOk);
}

// Unticks the present-date choice with each refill, so it has to be made anew; the payments box
// keeps its state.
void TSztorno_dialogForm::MemoToltes()
{
    TBizonylatOkDialogForm::MemoToltes();
    CheckBox_jelen->setChecked(false);
}

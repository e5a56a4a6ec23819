/*
 * Asks a question whose buttons are made at run time. ShowModal hands the text and the captions to
 * the dialog service, whose present callback runs the window. Showing the window builds one button
 * per entry of Gombok, and a click stores an index in ValasztottGomb and accepts. Closing the
 * window empties the captions and resets the default, so a caller fills Gombok anew before the
 * next question.
 */
#include "data/windows/dialog_form.h"

#include <algorithm>

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/ui/dialog_service.h"

namespace {

QFont buttonFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

} // namespace

TDialogForm::TDialogForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogForm"));
    setWindowTitle(platform::ui::dialogCaption());
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    QFont memoFont(QStringLiteral("Liberation Sans"));
    memoFont.setPixelSize(19);
    Memo->setFont(memoFont);
    GridPanel = new QWidget(this);
    GridPanel->setObjectName(QStringLiteral("GridPanel"));
    m_grid = new QGridLayout(GridPanel);
    m_grid->setContentsMargins(0, 0, 0, 0);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addWidget(GridPanel);
    resize(400, 200);
}

int TDialogForm::ShowModal()
{
    platform::ui::ChoiceRequest request;
    request.text = Uzenet;
    request.caption = windowTitle();
    request.buttons = Gombok;
    request.defaultIndex = AlapGomb;
    request.present = [this] {
        exec();
        return ValasztottGomb;
    };
    // Reset before asking: present returns this value, and a window closed without a click leaves
    // it at -1.
    ValasztottGomb = -1;
    const int chosen = platform::ui::choose(request);
    // Checked against the request's own copy of the captions, because done() has already emptied
    // Gombok if the window was shown. An answer outside the list becomes -1 and so Rejected.
    ValasztottGomb = chosen >= 0 && chosen < request.buttons.size()
                         ? platform::ui::lastIndexOfCaption(request.buttons, request.buttons.at(chosen))
                         : -1;
    // Answered without the window (a script): the close step still runs.
    clearButtons();
    Gombok.clear();
    AlapGomb = 0;
    return ValasztottGomb >= 0 ? QDialog::Accepted : QDialog::Rejected;
}

void TDialogForm::showEvent(QShowEvent* e)
{
    // Buttons left from an earlier show go first, or a second show would add to them.
    clearButtons();
    const QFontMetrics fm(buttonFont());
    int widest = 0;
    for (const QString& caption : Gombok) widest = std::max(widest, fm.horizontalAdvance(caption));
    // Each button gets the widest caption plus 15 pixels, with 30 more for the whole row: three
    // captions, the widest 60, give (60 + 15) * 3 + 30 = 255.
    int width = (widest + 15) * int(Gombok.size()) + 30;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    if (width > screenWidth) width = screenWidth - 50;
    resize(std::max(width, 200), height());
    Memo->setPlainText(Uzenet);
    for (int i = 0; i < Gombok.size(); ++i) {
        auto* b = new QPushButton(Gombok.at(i), GridPanel);
        b->setObjectName(QStringLiteral("gomb_") + QString::number(i));
        b->setFont(buttonFont());
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, b] { buttonClicked(b); });
        m_grid->addWidget(b, 0, i);
        m_grid->setColumnStretch(i, 1); // every column the same share
        m_buttons << b;
    }
    // A default outside the row is pulled to its nearest end, so 5 with three buttons focuses
    // index 2. The row must not be empty, as the upper bound would then be -1, below the lower
    // one.
    if (!m_buttons.isEmpty()) m_buttons.value(std::clamp(AlapGomb, 0, int(m_buttons.size()) - 1))->setFocus();
    if (screen) move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

// Matches by caption, not by button: with the captions A, B, B a click on index 1 reports 2.
// Without a match the window stays open.
void TDialogForm::buttonClicked(QPushButton* button)
{
    ValasztottGomb = -1;
    for (int i = 0; i < Gombok.size(); ++i)
        if (Gombok.at(i) == button->text()) ValasztottGomb = i; // the last equal caption wins
    if (ValasztottGomb >= 0) accept();
}

// Colours a button's caption red while the pointer is over it and black once it leaves; the event
// itself still goes on to the base class.
bool TDialogForm::eventFilter(QObject* watched, QEvent* e)
{
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, e->type() == QEvent::Enter ? Qt::red : Qt::black);
            b->setPalette(p);
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Accepting and rejecting both end here. ValasztottGomb is left alone because present reads it
// after exec() returns.
void TDialogForm::done(int result)
{
    QDialog::done(result);
    clearButtons();
    Gombok.clear();
    AlapGomb = 0;
}

void TDialogForm::clearButtons()
{
    for (QPushButton* b : m_buttons) {
        m_grid->removeWidget(b);
        // Deleted later, not at once: a click reaches this point through accept() and done(),
        // while the button is still sending its clicked signal.
        b->deleteLater();
    }
    m_buttons.clear();
}

TDialogForm& DialogForm()
{
    // The pointer is never deleted, so no widget destructor runs at exit after the application
    // object is gone.
    static TDialogForm* form = new TDialogForm();
    return *form;
}

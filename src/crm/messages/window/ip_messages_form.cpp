/*
 * Shows the shared conversation and sends lines to it. Each showing builds a new view and a new
 * listener; the announcement, the connection callback and the timer all lead to Olvasas, which
 * appends whatever the view has not returned yet. Because the view returns a message once, these
 * triggers may overlap without doubling a line. FormClose undoes the set-up in reverse, ending
 * with the view.
 */
#include "crm/messages/window/ip_messages_form.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "crm/messages/uzenetek.h"
#include "platform/db/connection.h"
#include "platform/db/listener.h"

TIp_messagesForm::TIp_messagesForm(TDM& dm, platform::db::Connection& db, QString userId, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_db(db)
    , m_user(std::move(userId))
{
    setObjectName(QStringLiteral("TIp_messagesForm"));
    setWindowTitle(QStringLiteral("Üzenetváltás"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Korábbi üzenetek:"), this));
    History = new QPlainTextEdit(this);
    History->setObjectName(QStringLiteral("History"));
    History->setReadOnly(true);
    lay->addWidget(History, 1);
    auto* row = new QHBoxLayout;
    Input = new QLineEdit(this);
    Input->setObjectName(QStringLiteral("Input"));
    // The same limit as in kuld, so a typed message is never cut there.
    Input->setMaxLength(crm::Beszelgetes::kMaxHossz);
    KuldesButton = new QPushButton(QStringLiteral("Küldés"), this);
    KuldesButton->setObjectName(QStringLiteral("KuldesButton"));
    // In a dialog, Enter would also press an auto-default button, and the message would be sent a
    // second time after returnPressed.
    KuldesButton->setAutoDefault(false);
    row->addWidget(Input, 1);
    row->addWidget(KuldesButton);
    lay->addLayout(row);
    resize(520, 420);
    connect(Input, &QLineEdit::returnPressed, this, &TIp_messagesForm::Kuldes);
    connect(KuldesButton, &QPushButton::clicked, this, &TIp_messagesForm::Kuldes);
    // Only the interval is set here; the timer runs from FormShow to FormClose.
    m_poll.setInterval(5000);
    connect(&m_poll, &QTimer::timeout, this, &TIp_messagesForm::Olvasas);
    FormCreate();
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TIp_messagesForm::~TIp_messagesForm() = default;

void TIp_messagesForm::FormShow()
{
    History->clear();
    // Built before the greeting is written, so the greeting's key lies past the start and the user
    // sees it too.
    m_view = std::make_unique<crm::Beszelgetes>(m_db, m_user);
    try {
        m_view->kuld(QStringLiteral("Kapcsolódás."));
    } catch (const std::exception&) {
        // The catch-up reads keep trying; the conversation still opens.
    }
    m_listener = std::make_unique<platform::db::Listener>(m_db.params(), QStringLiteral("_messages"));
    m_listener->onNotify([this](const QString&) { Olvasas(); });
    m_listener->onConnected([this] { Olvasas(); });
    m_listener->start();
    m_poll.start();
    Olvasas();
    Input->clear();
    Input->setFocus();
}

void TIp_messagesForm::FormClose()
{
    // Both sources of reads end before the view goes. The farewell still needs the view, so it is
    // written before the last reset.
    m_poll.stop();
    m_listener.reset();
    if (m_view) {
        try {
            m_view->kuld(QStringLiteral("Kapcsolat bontás."));
        } catch (const std::exception&) {
            // The window closes all the same.
        }
    }
    m_view.reset();
}

void TIp_messagesForm::Olvasas()
{
    // Without a view, before the first showing or after closing, there is nothing to read.
    if (!m_view) return;
    std::vector<crm::Uzenet> uj;
    try {
        uj = m_view->ujak();
    } catch (const std::exception&) {
        return; // the next announcement or poll reads them
    }
    for (const crm::Uzenet& u : uj) {
        History->appendPlainText(u.userid + QStringLiteral(" (") + u.datum.toString(QStringLiteral("yyyy.MM.dd."))
                                 + QStringLiteral(" / ") + u.ido.toString(QStringLiteral("HH:mm:ss"))
                                 + QLatin1Char(')'));
        History->appendPlainText(u.message);
        History->appendPlainText(QString());
    }
    // Scrolls only when something arrived, so an empty poll does not move a user who is reading
    // further up.
    if (!uj.empty()) History->verticalScrollBar()->setValue(History->verticalScrollBar()->maximum());
}

void TIp_messagesForm::Kuldes()
{
    if (!m_view) return;
    try {
        m_view->kuld(Input->text());
    } catch (const std::exception&) {
        return; // the text stays in the input
    }
    // The text is not added to History here; it appears when Olvasas reads it back.
    Input->clear();
    Input->setFocus();
}

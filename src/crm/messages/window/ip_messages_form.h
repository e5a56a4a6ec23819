#pragma once

// "Üzenetváltás": the one conversation of the workstations. Each showing is
// a new view that starts after the newest message; new messages arrive by
// the server's announcement, with a catch-up read after every (re)connect
// and every five seconds.

#include <memory>

#include <QtCore/QTimer>

#include "data/windows/lumaro_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace crm {
class Beszelgetes;
}
namespace platform::db {
class Connection;
class Listener;
}

class TIp_messagesForm : public LumaroForm {
    Q_OBJECT
public:
    TIp_messagesForm(TDM& dm, platform::db::Connection& db, QString userId, QWidget* parent = nullptr);
    ~TIp_messagesForm() override;

    QPlainTextEdit* History = nullptr;
    QLineEdit* Input = nullptr;
    QPushButton* KuldesButton = nullptr;

    // Sends the input; it is emptied only when the message is written.
    void Kuldes();
    // Shows the messages not shown yet.
    void Olvasas();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    platform::db::Connection& m_db;
    QString m_user;
    std::unique_ptr<crm::Beszelgetes> m_view;
    std::unique_ptr<platform::db::Listener> m_listener;
    QTimer m_poll;
};

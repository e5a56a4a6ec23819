/*
 * Shows the connection settings for correction and hands them back. SetValues writes a whole set
 * into the fields and Values reads one out as typed, without checking it. The buttons only accept
 * or reject: connecting with the new settings is left to the caller. One event filter serves the
 * line edits and the protocol box.
 */
#include "data/windows/connect_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_settings.h"

// With CustomizeWindowHint the title bar gets only the parts listed, and a close button is not
// among them. The dialog is left through its two buttons or Esc.
TConnectForm::TConnectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Adatbázis kapcsolódás"));
    setModal(true);

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        return e;
    };
    Edit_host = edit("Edit_host");
    Edit_DataBase = edit("Edit_DataBase");
    Edit_UserId = edit("Edit_UserId");
    Edit_Pass = edit("Edit_Pass");
    Edit_Pass->setEchoMode(QLineEdit::Password);
    Edit_port = edit("Edit_port");
    ComboBox_protocol = new QComboBox(this);
    ComboBox_protocol->setObjectName(QStringLiteral("ComboBox_protocol"));
    // Being editable lets setCurrentText show a protocol that is not in the list; a fixed list
    // would ignore such a value and keep its old choice.
    ComboBox_protocol->setEditable(true);
    ComboBox_protocol->addItems({QStringLiteral("postgresql"), QStringLiteral("postgresql-7"),
                                 QStringLiteral("postgresql-8"), QStringLiteral("postgresql-9")});
    // An editable combo box holds the focus on behalf of its inner editor, so a filter on the box
    // itself sees the Enter key.
    ComboBox_protocol->installEventFilter(this);
    Edit_IP = edit("Edit_IP");
    // Shown for information, but Values still returns it, so the set makes the round trip
    // complete.
    Edit_IP->setReadOnly(true);

    auto defaultButton = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("Alapértelmezett"), this);
        b->setObjectName(QString::fromLatin1(name));
        // No push button of this dialog is auto-default, so Enter finds no default button to press
        // and stays the key that steps between fields.
        b->setAutoDefault(false);
        return b;
    };
    Alapertelmezett_host = defaultButton("Alapertelmezett_host");
    Alapertelmezett_port = defaultButton("Alapertelmezett_port");
    Alapertelmezett_protocol = defaultButton("Alapertelmezett_protocol");
    // The server name is looked up at the click, not when the dialog is built, so a later change
    // of the setting is followed.
    connect(Alapertelmezett_host, &QPushButton::clicked, this,
            [this] { Edit_host->setText(IniFunct::MainTable.Maker.HostedServer); });
    // 5432 is the standard port of PostgreSQL.
    connect(Alapertelmezett_port, &QPushButton::clicked, this, [this] { Edit_port->setText(QStringLiteral("5432")); });
    connect(Alapertelmezett_protocol, &QPushButton::clicked, this,
            [this] { ComboBox_protocol->setCurrentText(QStringLiteral("postgresql-8")); });

    auto withButton = [this](QWidget* field, QPushButton* b) {
        // Adding the two to this layout makes the row widget their parent instead of the dialog;
        // the member pointers stay valid. The stretch of 1 gives the spare width to the field.
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(field, 1);
        l->addWidget(b);
        return w;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kiszolgáló szerver neve:"), withButton(Edit_host, Alapertelmezett_host));
    form->addRow(QStringLiteral("Adatbázis neve:"), Edit_DataBase);
    form->addRow(QStringLiteral("PostGreSQL felhasználói név:"), Edit_UserId);
    form->addRow(QStringLiteral("jelszó:"), Edit_Pass);
    form->addRow(QStringLiteral("Port:"), withButton(Edit_port, Alapertelmezett_port));
    form->addRow(QStringLiteral("Kommunikációs protokol:"), withButton(ComboBox_protocol, Alapertelmezett_protocol));
    form->addRow(QStringLiteral("IP cím:"), Edit_IP);

    Hiba_leirasa = new QPlainTextEdit(this);
    Hiba_leirasa->setObjectName(QStringLiteral("Hiba_leirasa"));
    Hiba_leirasa->setReadOnly(true);
    // The text is put together once, with the support phone known at that moment; SetValues does
    // not renew it.
    Hiba_leirasa->setPlainText(
        QStringLiteral("Eredménytelen adatbázis kapcsolódás történt. Előfordulhat az adott IP címről nem \n"
                       "engedélyezett a hozzáférés. Esetleg a felhasználóinévhez kapcsolódó jelszó változott.\n"
                       "\n"
                       "Ha a kapcsolódási hiba hosszabb ideig fennál,\n")
        + IniFunct::MainTable.Maker.SupportPhone);

    Rogzit = new QPushButton(QStringLiteral("Kapcsolódás"), this);
    Rogzit->setObjectName(QStringLiteral("Rogzit"));
    Rogzit->setAutoDefault(false);
    Megszakit = new QPushButton(QStringLiteral("Mégsem"), this);
    Megszakit->setObjectName(QStringLiteral("Megszakit"));
    Megszakit->setAutoDefault(false);
    connect(Rogzit, &QPushButton::clicked, this, &QDialog::accept);
    connect(Megszakit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Rogzit);
    buttons->addWidget(Megszakit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(new QLabel(QStringLiteral("Hiba leírása:"), this));
    main->addWidget(Hiba_leirasa);
    main->addLayout(buttons);
}

void TConnectForm::SetValues(const TConnectValues& v)
{
    Edit_IP->setText(v.PublicIP);
    Edit_host->setText(v.Host);
    Edit_DataBase->setText(v.Database);
    ComboBox_protocol->setCurrentText(v.Protocol);
    Edit_UserId->setText(v.User);
    Edit_Pass->setText(v.Password);
    Edit_port->setText(v.Port);
}

TConnectValues TConnectForm::Values() const
{
    // The set is filled by position: address, host, database, protocol, user, password, port. All
    // seven are texts, so the compiler would not notice two of them changing places.
    return TConnectValues{Edit_IP->text(),           Edit_host->text(),   Edit_DataBase->text(),
                          ComboBox_protocol->currentText(), Edit_UserId->text(), Edit_Pass->text(),
                          Edit_port->text()};
}

void TConnectForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing starts at the host field, wherever the focus was left the last time.
    Edit_host->setFocus();
}

bool TConnectForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. The key is consumed
        // after the step, so neither the field nor the dialog acts on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    // The password is shown masked and cannot be corrected by eye, so it is selected whole and
    // typing replaces it. The event is passed on, because the field still has to take the focus.
    if (e->type() == QEvent::FocusIn && watched == Edit_Pass) Edit_Pass->selectAll();
    return QDialog::eventFilter(watched, e);
}

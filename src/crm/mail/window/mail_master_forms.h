#pragma once

// The master windows of mail: the e-mail templates and the e-mail, fax and
// SMS lists.

#include "crm/mail/mail_lists.h"
#include "masters/master_window.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace crm {

class ListaForm : public masters::MasterWindow {
    Q_OBJECT
public:
    ListaForm(TDM& dm, ListaFajta fajta, QWidget* parent, platform::db::Connection* conn);
    QLineEdit* FirstField = nullptr;
    QLineEdit* LinuxNameEdit = nullptr;
};

} // namespace crm

class TEmail_listaForm : public crm::ListaForm {
    Q_OBJECT
public:
    explicit TEmail_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    QCheckBox* WebaruhazCheck = nullptr;
};

class TFax_listaForm : public crm::ListaForm {
    Q_OBJECT
public:
    explicit TFax_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
};

class Tsms_listaForm : public crm::ListaForm {
    Q_OBJECT
public:
    explicit Tsms_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
};

// "Email sablonok". The preview shows the body in the preview browser the
// wire file gives.
class Temail_sablon_torzsForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit Temail_sablon_torzsForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    std::function<void(const QString& html)> previewHtml;

    QLineEdit* FirstField = nullptr;
    QPlainTextEdit* HtmlMemo = nullptr;
    QPushButton* AlapSablonButton = nullptr;
    QPushButton* ElonezetButton = nullptr;
    QPushButton* PostButton = nullptr;
    QAction* AlapSablon = nullptr;
    QAction* Elonezet = nullptr;
};

#pragma once

// The e-mail templates on the master-table editor: rights, audit, the
// sender's defaults from the owner firm's default contact and the default
// template's text.

#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

namespace platform::db {
class Connection;
}

namespace crm {

master::MasterProfile emailSablonProfile();
master::MasterHooks emailSablonHooks();

// The owner firm's contact the mail goes out from: the one marked default
// first, else any one; empty texts when the owner has none.
struct FeladoKapcsolat {
    QString nev;
    QString email;
};
FeladoKapcsolat tulajdonosKapcsolat(platform::db::Connection& conn);

// The default template: its 18 lines joined by a carriage return, the logo
// at `webServer` + "/ftp/fejlogo.jpg", signed with the owner's first name
// line and settlement.
QString alapSablon(const QString& webServer, const QString& nev1, const QString& telepules);
// "Alap sablon minta betöltése.": the current row into edit (when it is not
// already being edited or inserted) and its body replaced by the default
// template of the firm. The row is not posted.
void betoltAlapSablon(master::MasterEditor& ed);

} // namespace crm

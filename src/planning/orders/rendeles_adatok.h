#pragma once

// The small reads the order windows show beside their lists: names of the
// filter codes, the firm's and the user's settings, the warehouses in use.

#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace planning::orders {

// Names by code; empty for code 0 or a code not found.
QString tetelNev(platform::db::Connection& conn, int kod);
QString partnerNev(platform::db::Connection& conn, int kod);
QString uzletkotoNev(platform::db::Connection& conn, int kod);
QString fajtaNev(platform::db::Connection& conn, int kod);

// Whether the item keeps stock (its type is not 0); an unknown item does.
bool keszletesTetel(platform::db::Connection& conn, int kod);

// The firm's caption of the item's name line 2, 3 or 4; empty when none is set.
QString nevsorNev(platform::db::Connection& conn, int sor);
// The firm's price-keeping mode (0 average, 1 FIFO, 2 retail).
int arnyilvantartasModja(platform::db::Connection& conn);
// The owner firm's tax number, trimmed; empty when none.
QString tulajdonosAdoszam(platform::db::Connection& conn);

// A column of the user's settings row as text; empty when none. `oszlop` is
// one of the program's own column names, never outside input.
QString felhasznaloBeallitas(platform::db::Connection& conn, const QString& userId, const char* oszlop);

struct RaktarSor {
    int kod = 0;
    QString nev;
};
// The warehouses in use (not 0) by type and name.
QList<RaktarSor> hasznaltRaktarak(platform::db::Connection& conn);

struct MunkatarsAzonosito {
    QString userId;
    QString nev;
};
// The colleague's login name and name; empty when not found.
MunkatarsAzonosito munkatarsAzonosito(platform::db::Connection& conn, int kod);
// The login name when a colleague has it; empty otherwise.
QString munkatarsLogin(platform::db::Connection& conn, const QString& userId);

} // namespace planning::orders

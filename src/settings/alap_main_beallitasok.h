#pragma once

// The program-wide settings as the global settings window edits them: the
// one row of `_setup_main` and three columns of the owner row. Only the
// columns a user changed are written, so that two administrators changing
// different settings keep both. Without any window.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <utility>
#include <vector>

namespace platform::db {
class Connection;
}

namespace settings {

// The owner row's columns edited here, named "tulajdonos.<column>" in the
// maps of this service.
QStringList alapMainTulajdonosOszlopok();

// The 23 fixed and letter texts: column and the file name it is edited under.
struct AllandoSzoveg {
    QString oszlop;
    QString fajlNev;
};
const std::vector<AllandoSzoveg>& allandoSzovegek();

// The images and their size limit.
constexpr qint64 kKepMaxMeret = 300000;
QString kepTulNagyText();
QString kepTulNagyCim();
// Reads a picture file for an image column; platform::UserError when it is
// larger than the limit (or cannot be read).
QByteArray kepBetoltes(const QString& fajl);

// A change of the letter header type empties the header image.
void fejreszTipusBeallitas(QVariantMap& sor, int tipus);
// Loading a header or footer image sets its type to "graphic" first.
void fejreszKepBetoltes(QVariantMap& sor, bool labresz, const QByteArray& kep);

class AlapMainBeallitasok {
public:
    explicit AlapMainBeallitasok(platform::db::Connection& conn);

    // The columns of `_setup_main` this window never writes (the mail
    // senders' passwords are not read here at all).
    static QStringList nemSzerkesztett();

    // The row's edited columns by name and the owner's three columns.
    QVariantMap olvas();

    // Writes the columns whose value differs between `eredeti` and `uj` (in
    // one transaction, on behalf of `bejelentkezett`, an administrator: others
    // get platform::UserError and nothing is written). Columns outside the
    // edited ones are ignored. Returns how many columns were written.
    int ment(const QString& bejelentkezett, const QVariantMap& eredeti, const QVariantMap& uj);

    // The e-mail templates (code, name) by name.
    std::vector<std::pair<int, QString>> emailSablonok();
    // The currencies' names (the currency pick of the first tab), by name.
    QStringList devizaNevek();

private:
    QStringList oszlopok();

    platform::db::Connection& m_conn;
    QStringList m_oszlopok;
};

} // namespace settings

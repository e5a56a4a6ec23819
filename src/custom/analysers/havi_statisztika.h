#pragma once

// The monthly manufacturer statistics: the invoiced net sales of a month in
// the manufacturer's product lines (this customer's fixed item categories)
// and the stock of the main warehouse at the last purchase prices, as the
// text of a prepared e-mail to the manufacturer. No window here.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace custom {

// One figure: its line label, whether it is a stock figure, and the
// categories it counts (empty lists: every item).
struct HaviFigura {
    QString felirat;
    bool keszlet = false;
    QList<int> fajta1;
    QList<int> fajta2;
};

// The figures in the order the text lists them, separators between groups
// (a figure with an empty label stands for the separator line).
const std::vector<HaviFigura>& haviFigurak();

// The month of the day 29 days before `ma`.
struct HaviIdoszak {
    QDate tol, ig;
};
HaviIdoszak haviIdoszak(const QDate& ma);

// The window's caption, the button's caption and the text shown before a run.
QString haviStatisztikaCim();
QString haviGombFelirat();
QStringList haviKezdoSzoveg();

// The mail's addressee, greeting and signature: the firm's settings.
struct HaviLevelBeallitas {
    QString cimzett, megszolitas, alairas;
};
HaviLevelBeallitas haviLevelBeallitas(platform::db::Connection& db);

class HaviStatisztika {
public:
    explicit HaviStatisztika(platform::db::Connection& db) : m_db(db) {}

    // A figure's rounded forint amount; empty when nothing counts.
    QString figura(const HaviFigura& f, const HaviIdoszak& p);
    // The memo's lines: the period, then the figures as label, 0x07, the
    // amount and " Ft".
    QStringList szoveg(const HaviIdoszak& p);

private:
    platform::db::Connection& m_db;
};

// The name=value list SendMapiMail takes: addressee, subject, and the body
// of greeting, the memo's lines joined by CR LF and the signature.
QStringList haviLevelParameterek(const HaviLevelBeallitas& b, const QStringList& sorok);
// Prepares the e-mail in the desktop's mail program (SendMapiMail, which
// reports its own failure); its exit code. Without xdg-email on the path
// it refuses (platform::UserError) and nothing is started.
int haviLevelKuldes(platform::db::Connection& db, const QStringList& sorok);

} // namespace custom

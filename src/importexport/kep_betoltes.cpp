/*
 * Walks a folder's .jpg files and stores the ones named by an item code as pictures of that item.
 * futtat() checks the user's right, collects the names, then asks kepekSzama() about each main
 * file's item and hands the file to kepBetolt(), followed by its numbered companions. kepBetolt()
 * checks, shrinks and writes one picture, and its result decides which counter of Eredmeny grows.
 * No transaction is opened here, so whether a run is all or nothing is up to the caller.
 */
#include "importexport/kep_betoltes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>

#include "data/ini_funct_images.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"

namespace importexport {

KepBetoltes::KepBetoltes(platform::db::Connection& conn)
    : m_conn(conn)
{
}

// Only the part before the first dot counts, so "12.jpg" and "12.old.jpg" both give 12. Zero, a
// negative number or one too big for int gives 0, which futtat() treats as no item.
int KepBetoltes::kodFajlnevbol(const QString& fajlNev)
{
    bool ok = false;
    const int kod = fajlNev.section(u'.', 0, 0).toInt(&ok);
    return ok && kod > 0 ? kod : 0;
}

QString KepBetoltes::tulNagySzoveg()
{
    return QStringLiteral("A betöltendő fájl mérete nagyobb a beállítások oldalon megadott maximális fájlméretnél!");
}

QString KepBetoltes::tulNagyCim() { return QStringLiteral("Túl nagy fájl hiba..."); }

int KepBetoltes::kepekSzama(int kod)
{
    return int(m_conn
                   .exec(QStringLiteral("SELECT count(*) FROM tetel_kepek WHERE tetel_kod = $1"), {kod})
                   .asInteger(0, 0));
}

bool KepBetoltes::kepBetolt(const QString& utvonal, const QString& nev, int kod, int tipus,
                            const std::function<void(const QString&)>& naplo,
                            const std::function<void(const QString&, const QString&)>& uzenet)
{
    // naplo is called unchecked and must be set; uzenet and kozben are tested first and may be
    // empty.
    const auto kihagy = [&](const QString& miert) {
        naplo(nev + QStringLiteral(": ") + miert);
        return false;
    };
    if (kod == 0) return false;
    if (m_conn.exec(QStringLiteral("SELECT 1 FROM tetel WHERE kod = $1"), {kod}).rowCount() == 0)
        return kihagy(QStringLiteral("nincs ilyen kódú tétel, nem töltődött be."));
    QFile f(utvonal);
    if (!f.open(QIODevice::ReadOnly)) return kihagy(QStringLiteral("a fájl nem olvasható, nem töltődött be."));
    QByteArray kep = f.readAll();
    if (!IniFunct::IsReadableJpeg(kep)) return kihagy(QStringLiteral("nem JPEG kép, nem töltődött be."));
    if (kep.size() > kMeretHatar) {
        // An empty result keeps the original bytes, which the second size check then turns away.
        const QByteArray kisebb = IniFunct::ResizeJpeg(kep, kAtmeretezes, kAtmeretezes, nev);
        if (!kisebb.isEmpty()) kep = kisebb;
    }
    if (kep.size() > kMeretHatar) {
        naplo(nev + QStringLiteral(": ") + tulNagySzoveg());
        if (uzenet) uzenet(tulNagySzoveg(), tulNagyCim());
        return false;
    }
    const QByteArray kicsi = IniFunct::ResizeJpeg(kep, kKicsi, kKicsi, nev);
    const QString nagyNev = nev.toUpper();
    // A failed thumbnail is bound as NULL: the UPDATE then keeps the old thumbnail through
    // coalesce, while the INSERT stores none.
    const QVariant kicsiErtek = kicsi.isEmpty() ? QVariant() : QVariant(kicsi);
    // A picture of the item stored under the same name is replaced.
    const auto r = m_conn.exec(
        QStringLiteral("UPDATE tetel_kepek SET kep = $1, kep_kicsi = coalesce($2::bytea, kep_kicsi), tipus = $3,"
                       " m_userid = $6, m_date = CURRENT_DATE, m_time = LOCALTIME(0)"
                       " WHERE kod = (SELECT kod FROM tetel_kepek WHERE tetel_kod = $4 AND upper(nev) = $5"
                       " ORDER BY kod LIMIT 1)"),
        {kep, kicsiErtek, tipus, kod, nagyNev, IniFunct::MainTable.UserId});
    // Without a picture of that name the subselect yields NULL, the UPDATE touches no row and the
    // picture is inserted instead.
    if (r.affectedRows() == 0)
        m_conn.exec(
            QStringLiteral("INSERT INTO tetel_kepek (kep, kep_kicsi, tipus, tetel_kod, nev, c_userid, c_date, c_time)"
                           " VALUES ($1, $2::bytea, $3, $4, $5, $6, CURRENT_DATE, LOCALTIME(0))"),
            {kep, kicsiErtek, tipus, kod, nagyNev, IniFunct::MainTable.UserId});
    return true;
}

KepBetoltes::Eredmeny KepBetoltes::futtat(const QString& mappa, const std::function<void(const QString&)>& naplo,
                                          const std::function<void(const QString&, const QString&)>& uzenet,
                                          const std::function<void()>& kozben)
{
    Eredmeny e;
    const auto jog = m_conn.exec(
        QStringLiteral("SELECT torzs_jog_tetel_i FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    // No setup row, a NULL or anything but 1 refuses the run before the folder is read; nothing is
    // logged, only nincsJog is set.
    if (jog.rowCount() == 0 || jog.isNull(0, 0) || jog.asInteger(0, 0) != 1) {
        e.nincsJog = true;
        return e;
    }
    const QDir dir(mappa);
    QStringList fajlok;
    // Lets "12_2.JPG" be found from "12.jpg" where the file system tells upper from lower case.
    QHash<QString, QString> kisbetus; // lower-case name -> the name in the folder
    for (const QString& n : dir.entryList(QDir::Files, QDir::Name)) {
        if (!n.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) continue;
        fajlok << n;
        kisbetus.insert(n.toLower(), n);
    }
    const auto keres = [&](const QString& nev, int kod) {
        const int db = kod == 0 ? 0 : kepekSzama(kod);
        naplo(nev);
        naplo(QStringLiteral("kód: ") + QString::number(kod));
        naplo(QStringLiteral("találat: ") + (db > 0 ? QStringLiteral("van") : QStringLiteral("nincs")));
        naplo(QStringLiteral("-----------------------------------"));
        return db > 0;
    };
    const auto tarol = [&](const QString& nev, int kod, int tipus) {
        if (kepBetolt(dir.filePath(nev), nev, kod, tipus, naplo, uzenet))
            ++e.betoltott;
        else
            ++e.kihagyott;
    };
    for (const QString& nev : fajlok) {
        if (kozben) kozben();
        const int kod = kodFajlnevbol(nev);
        // Asked before anything of this item is stored, so a picture loaded in this turn cannot
        // shut out its own companions.
        const bool vanKep = keres(nev, kod);
        // "12_2.jpg" also ends up here on its own turn; it is loaded in the turn of "12.jpg".
        if (kod == 0) {
            ++e.kihagyott;
            continue;
        }
        // Leaves out the companions as well, and neither counter changes.
        if (vanKep && csakKepNelkul) continue;
        tarol(nev, kod, 3);
        const QString alap = nev.section(u'.', 0, 0);
        for (int n = 2; n <= 9; ++n) {
            const QString tovabbi = kisbetus.value((alap + QStringLiteral("_%1.jpg").arg(n)).toLower());
            if (tovabbi.isEmpty()) continue;
            keres(tovabbi, kod);
            tarol(tovabbi, kod, 2);
        }
    }
    return e;
}

} // namespace importexport

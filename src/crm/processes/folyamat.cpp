/*
 * Stores process templates, processes and their ordered steps, and logs the changes made by saving
 * and deleting. One set of step methods serves both step tables: nevek picks the table names and
 * sql puts them into the statement. Numbering a new step and moving one lock the header row first,
 * so such changes to one header wait for each other. A step's length is handled as a position in a
 * fixed list, written as interval text and found again by its seconds.
 */
#include "crm/processes/folyamat.h"

#include "crm/processes/folyamat_profiles.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

using platform::UserError;
using platform::db::Result;
using platform::db::Transaction;

namespace crm {

namespace {

constexpr qint64 kPerc = 60, kOra = 3600, kNap = 86400;

// Each entry holds a label, the interval text for the server and the same length in seconds. The
// last two must agree, because a stored interval is matched by seconds only: "01:30:00" goes with
// 5400. No two entries share a length, so a match is unambiguous; the days stop at 6 because 7
// would equal "1 hét".
std::vector<FolyamatHosszValasztas> makeHossz()
{
    std::vector<FolyamatHosszValasztas> v;
    // Pads both parts to two digits: hm(1, 30) gives "01:30:00".
    const auto hm = [](int h, int m) {
        return QStringLiteral("%1:%2:00").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    };
    v.push_back({QStringLiteral("1 perc"), hm(0, 1), kPerc});
    for (int m = 5; m <= 55; m += 5) v.push_back({QStringLiteral("%1 perc").arg(m), hm(0, m), m * kPerc});
    // Half hours are offered up to 5 óra 30 perc; from 6 hours on the steps are whole hours.
    for (int h = 1; h <= 5; ++h) {
        v.push_back({QStringLiteral("%1 óra").arg(h), hm(h, 0), h * kOra});
        v.push_back({QStringLiteral("%1 óra 30 perc").arg(h), hm(h, 30), h * kOra + 30 * kPerc});
    }
    for (int h = 6; h <= 12; ++h) v.push_back({QStringLiteral("%1 óra").arg(h), hm(h, 0), h * kOra});
    for (int d = 1; d <= 6; ++d)
        v.push_back({QStringLiteral("%1 nap").arg(d), d == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(d),
                     d * kNap});
    for (int w = 1; w <= 3; ++w)
        v.push_back({QStringLiteral("%1 hét").arg(w), w == 1 ? QStringLiteral("1 week") : QStringLiteral("%1 weeks").arg(w),
                     w * 7 * kNap});
    // The server counts a month as 30 days in extract(epoch ...).
    v.push_back({QStringLiteral("1 hónap"), QStringLiteral("1 month"), 30 * kNap});
    // The position in this list is what hossz_index holds, so a new entry in the middle shifts the
    // indexes after it. Stored rows are not affected, as they keep the interval itself.
    return v;
}

// The two step tables and what differs between them: fixed names only.
struct TablaNevek {
    const char* lepes;   // step table
    const char* fej;     // header table
    const char* muvelet; // audit category
};

// Any value other than Sablon gives the process tables.
TablaNevek nevek(Folyamatok::Tabla t)
{
    return t == Folyamatok::Tabla::Sablon ? TablaNevek{"folyamat_def", "folyamat_def_fej", "FOLYAMAT_DEF_BLOKK"}
                                          : TablaNevek{"folyamat", "folyamat_fej", "folyamat_blokkok"};
}

// A table name cannot be a bound parameter, so it is put into the text. Only the fixed names from
// nevek come in this way; values stay as $1, $2 and so on.
QString sql(const char* text, const TablaNevek& n)
{
    return QString::fromUtf8(text)
        .replace(QStringLiteral("{lepes}"), QString::fromLatin1(n.lepes))
        .replace(QStringLiteral("{fej}"), QString::fromLatin1(n.fej));
}

// An index outside the list, such as the -1 for no choice, is written as NULL.
QVariant hosszValue(int index)
{
    const auto& h = FolyamatHossz();
    return index >= 0 && index < int(h.size()) ? QVariant(h[size_t(index)].value) : QVariant();
}

// Key 0 stands for "none" in the structs and is NULL in the table; lepesek turns it back to 0 with
// coalesce.
QVariant orNull(int kod) { return kod != 0 ? QVariant(kod) : QVariant(); }

QString noRight() { return QStringLiteral("Nincs jogosultsága ehhez a művelethez!"); }

} // namespace

// Built at the first call and kept until the program ends, so the reference may be held.
const std::vector<FolyamatHosszValasztas>& FolyamatHossz()
{
    static const std::vector<FolyamatHosszValasztas> list = makeHossz();
    return list;
}

// Only an exact length matches: 5400 gives 13, the place of "1 óra 30 perc", while 5000 gives -1.
int folyamatHosszIndex(qint64 seconds)
{
    const auto& h = FolyamatHossz();
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i].seconds == seconds) return int(i);
    return -1;
}

// Adds up the parts in seconds and looks up the sum, so the wording need not equal the list's own.
// "7 days" becomes 604800 and finds "1 hét"; "01:30:00" becomes 5400. Empty or unreadable text
// gives -1, as does a length that is not in the list.
int folyamatHosszIndexText(const QString& interval)
{
    // The server's own output: "[N year[s]] [N mon[s]] [N day[s]] [hh:mm:ss]".
    const QStringList parts = interval.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return -1;
    qint64 seconds = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        if (p.contains(QLatin1Char(':'))) {
            const QStringList t = p.split(QLatin1Char(':'));
            if (t.size() != 3) return -1;
            bool ok1 = false, ok2 = false, ok3 = false;
            // The seconds are read as a decimal number and their fraction is dropped, so
            // "00:05:00.4" still counts as 300.
            seconds += t[0].toLongLong(&ok1) * kOra + t[1].toLongLong(&ok2) * kPerc + qint64(t[2].toDouble(&ok3));
            if (!ok1 || !ok2 || !ok3) return -1;
            continue;
        }
        bool ok = false;
        const qint64 n = p.toLongLong(&ok);
        // A number without a colon needs a unit after it; a lone "3" is refused.
        if (!ok || i + 1 >= parts.size()) return -1;
        // Takes the unit as well, so the loop goes on with the next number.
        const QString unit = parts[++i];
        // Testing the beginning covers singular and plural alike, as in "mon" and "mons".
        if (unit.startsWith(QStringLiteral("year"))) seconds += n * 360 * kNap;
        else if (unit.startsWith(QStringLiteral("mon"))) seconds += n * 30 * kNap;
        else if (unit.startsWith(QStringLiteral("week"))) seconds += n * 7 * kNap;
        else if (unit.startsWith(QStringLiteral("day"))) seconds += n * kNap;
        else return -1;
    }
    return folyamatHosszIndex(seconds);
}

Folyamatok::Folyamatok(platform::db::Connection& db, QString userId)
    : m_db(db)
    , m_user(std::move(userId))
{
}

// Codes are 'i' for a new row and 'e' for an edit; any other character is read as the delete
// right. If the user has several _setup rows the one with the lowest kod decides, and a user
// without a row has no right.
bool Folyamatok::jog(char op)
{
    // The column comes from a fixed list of three.
    const QString col = op == 'i' ? QStringLiteral("torzs_jog_folyamat_def_i")
        : op == 'e'               ? QStringLiteral("torzs_jog_folyamat_def_e")
                                  : QStringLiteral("torzs_jog_folyamat_def_d");
    const Result r = m_db.exec(
        QStringLiteral("SELECT %1 AS jog FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1").arg(col), {m_user});
    return r.rowCount() > 0 && r.asInteger(0, QStringLiteral("jog")) == 1;
}

// The exception leaves the calling method before it reaches its commit.
void Folyamatok::requireJog(char op)
{
    if (!jog(op)) throw UserError(noRight());
}

// Opens no transaction of its own. The methods below call it between their change and their
// commit, so the log row and the change are committed together.
void Folyamatok::audit(const QString& muvelet, const QString& leiras)
{
    m_db.exec(QStringLiteral("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, $2, $3)"),
              {m_user, muvelet, leiras});
}

// The first block by name, with the smaller kod deciding between equal names. NULL columns come
// back as 0.
AlapBlokk Folyamatok::alapBlokk()
{
    const Result r = m_db.exec(QStringLiteral(
        "SELECT kod, coalesce(felelos_kod, 0) AS felelos_kod, coalesce(hossz, 0) AS hossz FROM folyamat_def_blokk "
        "ORDER BY nev, kod LIMIT 1"));
    if (r.rowCount() == 0) return {};
    return {int(r.asInteger(0, QStringLiteral("kod"))), int(r.asInteger(0, QStringLiteral("felelos_kod"))),
            int(r.asInteger(0, QStringLiteral("hossz")))};
}

// Key 0 is answered without a query; a key that no longer exists gives an empty name.
QString Folyamatok::blokkNev(int kod)
{
    if (kod == 0) return {};
    const Result r = m_db.exec(QStringLiteral("SELECT nev FROM folyamat_def_blokk WHERE kod = $1"), {kod});
    return r.rowCount() > 0 ? r.asString(0, QStringLiteral("nev")) : QString();
}

std::vector<FolyamatLepes> Folyamatok::lepesek(Tabla t, int fejKod)
{
    const TablaNevek n = nevek(t);
    // Each table's query fills the column it does not read with a constant, so the loop below can
    // read the same names for both.
    const QString extra = t == Tabla::Sablon ? QStringLiteral("coalesce(s.hossz, 0) AS hossz, '' AS leiras")
                                             : QStringLiteral("0 AS hossz, coalesce(s.leiras, '') AS leiras");
    // The left join keeps steps without a block or with a deleted one; their name is then empty.
    // The kod in the ordering settles equal numbers.
    const Result r = m_db.exec(
        sql("SELECT s.kod, s.fej_kod, coalesce(s.blokk_no, 0) AS blokk_no, coalesce(s.blokk_kod, 0) AS blokk_kod, "
            "coalesce(s.felelos_kod, 0) AS felelos_kod, extract(epoch FROM s.hossz_interval)::bigint AS hossz_mp, "
            "coalesce(b.nev, '') AS blokk_nev, ",
            n)
            + extra
            + sql(" FROM {lepes} s LEFT JOIN folyamat_def_blokk b ON b.kod = s.blokk_kod "
                  "WHERE s.fej_kod = $1 ORDER BY s.blokk_no, s.kod",
                  n),
        {fejKod});
    std::vector<FolyamatLepes> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        FolyamatLepes l;
        l.kod = int(r.asInteger(i, QStringLiteral("kod")));
        l.fej_kod = int(r.asInteger(i, QStringLiteral("fej_kod")));
        l.blokk_no = int(r.asInteger(i, QStringLiteral("blokk_no")));
        l.blokk_kod = int(r.asInteger(i, QStringLiteral("blokk_kod")));
        l.felelos_kod = int(r.asInteger(i, QStringLiteral("felelos_kod")));
        l.hossz = int(r.asInteger(i, QStringLiteral("hossz")));
        // The index is -1 both for a NULL interval and for a length the list does not offer.
        l.hossz_index = r.isNull(i, QStringLiteral("hossz_mp")) ? -1
                                                                : folyamatHosszIndex(r.asInteger(i, QStringLiteral("hossz_mp")));
        l.leiras = r.asString(i, QStringLiteral("leiras"));
        l.blokk_kod_text = r.asString(i, QStringLiteral("blokk_nev"));
        out.push_back(std::move(l));
    }
    return out;
}

// A kod of 0 means a new step. The description is checked before the transaction starts, and only
// for process steps, because template steps have none. The return value is the step's key, which a
// caller needs after an insert.
int Folyamatok::mentLepes(Tabla t, const FolyamatLepes& lepes)
{
    const TablaNevek n = nevek(t);
    const bool uj = lepes.kod == 0;
    if (t == Tabla::Folyamat && lepes.leiras.trimmed().isEmpty())
        throw UserError(QStringLiteral("A leírás mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
    Transaction tx(m_db);
    requireJog(uj ? 'i' : 'e');
    // For an existing step the header is read from the table, not taken from the caller, so the
    // lock below falls on the header the step really belongs to. A new step has only the caller's
    // value; zero or less means the header is not saved yet and is refused without a query.
    int fejKod = lepes.fej_kod;
    if (!uj) {
        const Result cur = m_db.exec(sql("SELECT fej_kod FROM {lepes} WHERE kod = $1", n), {lepes.kod});
        if (cur.rowCount() == 0) throw UserError(QStringLiteral("A tételt közben törölték."));
        fejKod = int(cur.asInteger(0, QStringLiteral("fej_kod")));
    }
    // The header's lock orders every numbering, move and copy of its steps.
    if (fejKod <= 0
        || m_db.exec(sql("SELECT kod FROM {fej} WHERE kod = $1 FOR UPDATE", n), {fejKod}).rowCount() == 0)
        throw UserError(t == Tabla::Sablon ? QStringLiteral("Előbb rögzítse a folyamat definíciót!")
                                           : QStringLiteral("Előbb rögzítse a folyamatot!"));
    int kod = lepes.kod;
    if (uj) {
        const bool sablon = t == Tabla::Sablon;
        // The number is one more than the highest under this header. An aggregate without GROUP BY
        // returns a row even when there are no steps, so the first one gets 1. With steps 1 and 3
        // the new one gets 4: gaps are not filled.
        const Result r = m_db.exec(
            sql(sablon ? "INSERT INTO {lepes} (fej_kod, blokk_no, blokk_kod, felelos_kod, hossz_interval, hossz) "
                         "SELECT $1::integer, coalesce(max(blokk_no), 0) + 1, $2::integer, $3::integer, $4::interval, "
                         "$5::integer FROM {lepes} WHERE fej_kod = $1::integer RETURNING kod"
                       : "INSERT INTO {lepes} (fej_kod, blokk_no, blokk_kod, felelos_kod, hossz_interval, leiras) "
                         "SELECT $1::integer, coalesce(max(blokk_no), 0) + 1, $2::integer, $3::integer, $4::interval, "
                         "$5::text FROM {lepes} WHERE fej_kod = $1::integer RETURNING kod",
                n),
            {fejKod, orNull(lepes.blokk_kod), lepes.felelos_kod, hosszValue(lepes.hossz_index),
             sablon ? QVariant(lepes.hossz) : QVariant(lepes.leiras)});
        kod = int(r.asInteger(0, QStringLiteral("kod")));
    } else {
        // The number and the header stay as they are; a new place is given only by mozgatLepes.
        // The process variant has a fifth parameter for the description, so its value list is one
        // longer and must change together with the text.
        m_db.exec(sql(t == Tabla::Sablon ? "UPDATE {lepes} SET blokk_kod = $2, felelos_kod = $3, "
                                           "hossz_interval = $4::interval WHERE kod = $1"
                                         : "UPDATE {lepes} SET blokk_kod = $2, felelos_kod = $3, "
                                           "hossz_interval = $4::interval, leiras = $5 WHERE kod = $1",
                      n),
                  t == Tabla::Sablon ? QVariantList{kod, orNull(lepes.blokk_kod), lepes.felelos_kod,
                                                    hosszValue(lepes.hossz_index)}
                                     : QVariantList{kod, orNull(lepes.blokk_kod), lepes.felelos_kod,
                                                    hosszValue(lepes.hossz_index), lepes.leiras});
    }
    // Template steps are logged by their block key, process steps by their description. A new
    // template step 42 with block 7 gives "Új tétel rögzítve: 7; 42".
    const QString szoveg = t == Tabla::Sablon ? QString::number(lepes.blokk_kod) : lepes.leiras;
    audit(QString::fromLatin1(n.muvelet), (uj ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: "))
                                              + szoveg + QStringLiteral("; ") + QString::number(kod));
    tx.commit();
    return kod;
}

// Deletes without renumbering the rest; the gap does not matter, since order and neighbours are
// found by comparing numbers.
void Folyamatok::torolLepes(Tabla t, int kod)
{
    const TablaNevek n = nevek(t);
    Transaction tx(m_db);
    requireJog('d');
    // RETURNING hands back the text of the deleted row, so the log needs no separate read
    // beforehand.
    const QString mezo = t == Tabla::Sablon ? QStringLiteral("coalesce(blokk_kod, 0)::text") : QStringLiteral("leiras");
    const Result r = m_db.exec(sql("DELETE FROM {lepes} WHERE kod = $1 RETURNING ", n) + mezo + QStringLiteral(" AS szoveg"),
                               {kod});
    // Already gone: no error and no log row.
    if (r.rowCount() == 0) return;
    audit(QString::fromLatin1(n.muvelet),
          QStringLiteral("Törölve: ") + r.asString(0, QStringLiteral("szoveg")) + QStringLiteral("; ") + QString::number(kod));
    tx.commit();
}

// Moves a step by swapping its number with that of the nearest step above (fel) or below. The
// result is false when the step does not exist or has no neighbour on that side, and then nothing
// has been changed.
bool Folyamatok::mozgatLepes(Tabla t, int kod, bool fel)
{
    const TablaNevek n = nevek(t);
    Transaction tx(m_db);
    // This first read only finds the header to lock; the number is read after the lock.
    const Result cur = m_db.exec(sql("SELECT fej_kod FROM {lepes} WHERE kod = $1", n), {kod});
    if (cur.rowCount() == 0) return false;
    const int fejKod = int(cur.asInteger(0, QStringLiteral("fej_kod")));
    m_db.exec(sql("SELECT kod FROM {fej} WHERE kod = $1 FOR UPDATE", n), {fejKod});
    // Re-read under the lock: a move made meanwhile is seen.
    const Result me = m_db.exec(sql("SELECT coalesce(blokk_no, 0) AS blokk_no FROM {lepes} WHERE kod = $1", n), {kod});
    if (me.rowCount() == 0) return false;
    const int no = int(me.asInteger(0, QStringLiteral("blokk_no")));
    // Upwards the order is descending and downwards ascending, so the first row is the nearest in
    // both cases. With numbers 1, 3 and 4, moving 3 up finds 1 and moving it down finds 4.
    const Result nb = m_db.exec(
        sql(fel ? "SELECT kod, blokk_no FROM {lepes} WHERE fej_kod = $1 AND blokk_no < $2 ORDER BY blokk_no DESC, kod DESC LIMIT 1"
                : "SELECT kod, blokk_no FROM {lepes} WHERE fej_kod = $1 AND blokk_no > $2 ORDER BY blokk_no, kod LIMIT 1",
            n),
        {fejKod, no});
    if (nb.rowCount() == 0) return false;
    const int masik = int(nb.asInteger(0, QStringLiteral("kod")));
    const int masikNo = int(nb.asInteger(0, QStringLiteral("blokk_no")));
    // One statement changes both rows. If the moved step has 3 and its neighbour 1, $3 is 1 and
    // goes to the moved step, $4 is 3 and goes to the neighbour.
    m_db.exec(sql("UPDATE {lepes} SET blokk_no = CASE kod WHEN $1::integer THEN $3::integer ELSE $4::integer END "
                  "WHERE kod IN ($1::integer, $2::integer)", n),
              {kod, masik, masikNo, no});
    tx.commit();
    return true;
}

// Prepares a process from a template for the user to complete; nothing is written. With an unknown
// template only the date and the time are filled in.
FolyamatFej Folyamatok::inditas(int defKod, const QDateTime& most)
{
    FolyamatFej f;
    f.datum = most.date();
    // Rebuilt from its parts to drop the milliseconds: 14:05:09.730 becomes 14:05:09.
    f.ido = QTime(most.time().hour(), most.time().minute(), most.time().second());
    const Result r = m_db.exec(
        QStringLiteral("SELECT kod, nev, coalesce(felelos_kod, 0) AS felelos_kod FROM folyamat_def_fej WHERE kod = $1"),
        {defKod});
    if (r.rowCount() == 0) return f;
    f.folyamat_def_kod = defKod;
    f.nev = r.asString(0, QStringLiteral("nev"));
    f.felelos_kod = int(r.asInteger(0, QStringLiteral("felelos_kod")));
    return f;
}

// Saves the header and then copies the template's steps, all in one transaction, so no header is
// committed without its copy having run. A kod of 0 means a new process; the key is returned.
int Folyamatok::mentFolyamat(const FolyamatFej& fej)
{
    if (fej.nev.trimmed().isEmpty())
        throw UserError(QStringLiteral("A név mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
    const bool uj = fej.kod == 0;
    Transaction tx(m_db);
    requireJog(uj ? 'i' : 'e');
    int kod = fej.kod;
    // The first seven parameters have the same order in both statements; the seventh is the user,
    // stored as creator or as modifier. An invalid date or time is written as NULL.
    const QVariantList v{fej.folyamat_def_kod, fej.datum.isValid() ? QVariant(fej.datum) : QVariant(),
                         fej.ido.isValid() ? QVariant(fej.ido) : QVariant(), fej.nev, fej.felelos_kod, fej.leiras, m_user};
    if (uj) {
        const Result r = m_db.exec(
            QStringLiteral("INSERT INTO folyamat_fej (folyamat_def_kod, datum, ido, nev, felelos_kod, leiras, c_userid, "
                           "c_date, c_time) VALUES ($1, $2::date, $3::time, $4, $5, $6, $7, current_date, localtime) "
                           "RETURNING kod"),
            v);
        kod = int(r.asInteger(0, QStringLiteral("kod")));
    } else {
        // The lock orders this save against another workstation's: the step
        // copy below then sees the other's steps.
        if (m_db.exec(QStringLiteral("SELECT kod FROM folyamat_fej WHERE kod = $1 FOR UPDATE"), {kod}).rowCount() == 0)
            throw UserError(QStringLiteral("A tételt közben törölték."));
        // The update needs the key as an eighth parameter, so it goes at the end of a copy.
        QVariantList p = v;
        p << kod;
        m_db.exec(QStringLiteral("UPDATE folyamat_fej SET folyamat_def_kod = $1, datum = $2::date, ido = $3::time, "
                                 "nev = $4, felelos_kod = $5, leiras = $6, m_userid = $7, m_date = current_date, "
                                 "m_time = localtime WHERE kod = $8"),
                  p);
    }
    // Runs after an update too, so a template chosen later is also passed on. It has to follow the
    // insert, which supplies the key.
    masolSablonLepesek(m_db, kod, fej.folyamat_def_kod);
    // Process headers are logged under the same category as blocks, while process steps have
    // folyamat_blokkok.
    audit(QStringLiteral("FOLYAMAT_DEF_BLOKK"),
          (uj ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: ")) + fej.nev
              + QStringLiteral("; ") + QString::number(kod));
    tx.commit();
    return kod;
}

// A process that has already been deleted is passed over without an error or a log row.
void Folyamatok::torolFolyamat(int kod)
{
    Transaction tx(m_db);
    requireJog('d');
    const Result r = m_db.exec(QStringLiteral("DELETE FROM folyamat_fej WHERE kod = $1 RETURNING nev"), {kod});
    if (r.rowCount() == 0) return;
    audit(QStringLiteral("FOLYAMAT_DEF_BLOKK"),
          QStringLiteral("Törölve: ") + r.asString(0, QStringLiteral("nev")) + QStringLiteral("; ") + QString::number(kod));
    tx.commit();
}

// Lists the processes whose name begins with the given text, in either case, optionally narrowed
// by responsible person and by a moment at which they are in progress.
std::vector<FolyamatFej> Folyamatok::folyamatok(const FolyamatSzuro& szuro)
{
    QString q = QStringLiteral(
        "SELECT kod, coalesce(folyamat_def_kod, 0) AS folyamat_def_kod, datum, ido, nev, "
        "coalesce(felelos_kod, 0) AS felelos_kod, coalesce(leiras, '') AS leiras FROM folyamat_fej "
        "WHERE upper(nev) LIKE upper($1)");
    QVariantList p{platform::db::likePattern(szuro.nev) + QLatin1Char('%')};
    if (szuro.felelos_kod != 0) {
        p << szuro.felelos_kod;
        // The placeholder takes its number from the list just extended, so each value must be
        // appended before its text. The moment below is $3 when a responsible person is given and
        // $2 when not.
        q += QStringLiteral(" AND felelos_kod = $%1").arg(p.size());
    }
    if (szuro.folyamatban) {
        // The moment is bound as a timestamp: no locale shapes it.
        p << szuro.folyamatban->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString m = QStringLiteral("$%1::timestamp").arg(p.size());
        // In progress means started by the moment and not past the start plus the sum of the step
        // lengths, both ends included. A start at 08:00 with steps of one hour and 30 minutes
        // matches from 08:00 to 09:30. Without steps the sum is NULL, the comparison is not true
        // and the process is left out.
        q += QStringLiteral(" AND datum + ido <= %1 AND datum + ido + (SELECT sum(hossz_interval) FROM folyamat "
                            "WHERE fej_kod = folyamat_fej.kod) >= %1")
                 .arg(m);
    }
    q += QStringLiteral(" ORDER BY nev, kod");
    const Result r = m_db.exec(q, p);
    std::vector<FolyamatFej> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        FolyamatFej f;
        f.kod = int(r.asInteger(i, QStringLiteral("kod")));
        f.folyamat_def_kod = int(r.asInteger(i, QStringLiteral("folyamat_def_kod")));
        // A NULL date or time is not read, so the field keeps its initial value.
        if (!r.isNull(i, QStringLiteral("datum"))) f.datum = r.asDate(i, QStringLiteral("datum"));
        if (!r.isNull(i, QStringLiteral("ido"))) f.ido = r.asTime(i, QStringLiteral("ido"));
        f.nev = r.asString(i, QStringLiteral("nev"));
        f.felelos_kod = int(r.asInteger(i, QStringLiteral("felelos_kod")));
        f.leiras = r.asString(i, QStringLiteral("leiras"));
        out.push_back(std::move(f));
    }
    return out;
}

// Blocks have their own delete right, apart from the three that jog knows, but the same rule
// holds: the user's first _setup row decides, and without a row there is no right.
void Folyamatok::torolBlokk(int kod)
{
    Transaction tx(m_db);
    const Result r = m_db.exec(QStringLiteral("SELECT torzs_jog_folyamat_def_blokk_d AS jog FROM _setup WHERE userid = $1 "
                                              "ORDER BY kod LIMIT 1"),
                               {m_user});
    if (r.rowCount() == 0 || r.asInteger(0, QStringLiteral("jog")) != 1) throw UserError(noRight());
    // Locked before the usage check and held until the transaction ends, so another transaction
    // that wants to change or delete this block waits.
    m_db.exec(QStringLiteral("SELECT kod FROM folyamat_def_blokk WHERE kod = $1 FOR UPDATE"), {kod});
    // A single use in either step table is enough to refuse, so LIMIT 1 ends the search at the
    // first one found.
    if (m_db.exec(QStringLiteral("SELECT 1 FROM folyamat_def WHERE blokk_kod = $1 UNION ALL "
                                 "SELECT 1 FROM folyamat WHERE blokk_kod = $1 LIMIT 1"),
                  {kod})
            .rowCount()
        > 0)
        throw UserError(QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez."),
                        QStringLiteral("Törlés hiba"));
    const Result d = m_db.exec(QStringLiteral("DELETE FROM folyamat_def_blokk WHERE kod = $1 RETURNING nev"), {kod});
    // A block that was already gone leaves no log row.
    if (d.rowCount() > 0)
        audit(QStringLiteral("FOLYAMAT_DEF_BLOKK"),
              QStringLiteral("Törölve: ") + d.asString(0, QStringLiteral("nev")) + QStringLiteral("; ") + QString::number(kod));
    tx.commit();
}

} // namespace crm

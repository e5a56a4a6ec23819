/*
 * Copies a workstation's edited settings over the stored ones, collecting log lines for what
 * differs and telling whether the database connection changed. munkaallomasMentes runs that
 * comparison on the shared IniFunct::MainTable, writes the settings files, and after that passes
 * the lines to the audit log; a failed write puts MainTable back as it was. The appearance
 * settings take another path: they belong to a user and live in his `_setup` row. The autostart
 * entry is named after the host and database in MainTable, so it follows the connection in use.
 */
#include "settings/munkaallomas_beallitasok.h"

#include <utility>

#include <QtCore/QFileInfo>

#include "data/audit_service.h"
#include "data/ini_funct_process.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

namespace settings {

using IniFunct::TMainTable;

// Serves as a marker as well as a caption: munkaallomasAlkalmaz recognises it by exact text. A
// window showing a differently worded text would get that text stored as a printer name.
QString valtozoNyomtatoText() { return QStringLiteral("példányonként változó nyomtató ..."); }

QString munkaallomasNaploKategoria() { return QStringLiteral("ALAP BEÁLLÍTÁSOK"); }

// True when each colour channel is at least 128, so one dark channel is enough to refuse a colour.
// Pure red, 255, gives r = 255 but g = b = 0 and is refused; 15132390 gives 230 for all three and
// is accepted.
bool hatterSzinMegfelelo(int szin)
{
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation.
    const int r = szin & 0xFF;
    const int g = (szin >> 8) & 0xFF;
    const int b = (szin >> 16) & 0xFF;
    return r >= 128 && g >= 128 && b >= 128;
}

QString hatterSzinHibaText()
{
    return QStringLiteral("Háttér szinezésnek túl sötét szín nem adható meg, mert kitakarja az adatokat!");
}

// A code without a caption comes back unchanged, so the log still shows what was stored.
QString szamlaFormatumText(const QString& kod)
{
    if (kod == QLatin1String("1")) return QStringLiteral("7,5 cm széles blokk");
    if (kod == QLatin1String("3")) return QStringLiteral("A4 álló lap");
    return kod;
}

// Fills unset values in place. Zero counts as unset for both highlight colours, so black cannot be
// kept as a highlight: it turns into white (16777215) or light grey (15132390, 230 per channel).
void munkaallomasElokeszites(TMainTable& t, const QString& globalisFormatum)
{
    if (t.PrinterSzamlaFormat == QLatin1String("0") || t.PrinterSzamlaFormat.isEmpty())
        t.PrinterSzamlaFormat = globalisFormatum;
    if (t.Nyomtatvany_sorkiemeles == 0) t.Nyomtatvany_sorkiemeles = 16777215;
    if (t.Bizonylat_sorkiemeles == 0) t.Bizonylat_sorkiemeles = 15132390;
}

namespace {

// Any value other than 1 reads as "Nem", including numbers outside 0 and 1.
QString igenNem(int v) { return v == 1 ? QStringLiteral("Igen") : QStringLiteral("Nem"); }

// The default branch takes 1 as well as 0 and unknown values, so an unset position is logged as
// left aligned.
QString boritekHelyeText(int v)
{
    switch (v) {
    case 2: return QStringLiteral("Középre állítja");
    case 3: return QStringLiteral("Jobbra ütközteti");
    default: return QStringLiteral("Balra ütközteti");
    }
}

QString boritekTalcaText(int v)
{
    return v == 2 ? QStringLiteral("Elülső tálcából érkezik a boríték/csekk")
                  : QStringLiteral("Hátsó (felső) tálcából érkezik a boríték/csekk");
}

// Ties each assignment to its log line, so a setting cannot change through it without being
// logged. It holds a reference to the result, which has to outlive it.
class Osszevet {
public:
    explicit Osszevet(MunkaallomasValtozas& v)
        : m_v(v)
    {
    }
    // A text setting; `shown` is what the log tells (defaults to the value).
    void text(const QString& uj, QString& cel, const QString& naplo, const QString& shown = QString())
    {
        // An unchanged value leaves no log line. Qt treats a null and an empty string as equal
        // here, so going from one to the other is no change.
        if (uj == cel) return;
        cel = uj;
        // isNull rather than isEmpty tells "no text given" from a caption that is deliberately
        // empty; the latter is logged as it is.
        m_v.naplo << naplo + (shown.isNull() ? uj : shown);
    }
    void number(int uj, int& cel, const QString& naplo, const QString& shown)
    {
        if (uj == cel) return;
        cel = uj;
        m_v.naplo << naplo + shown;
    }

private:
    MunkaallomasValtozas& m_v;
};

// The copies' printer flag: "0" when all five are equal.
QString multi(const std::array<const QString*, 5>& p)
{
    for (const QString* s : p)
        if (*s != *p[0]) return QStringLiteral("1");
    return QStringLiteral("0");
}

} // namespace

// Brings `cel` in line with `ujBe` and returns the log lines and the restart flag. It changes
// memory only; writing the files and the audit log is left to munkaallomasMentes.
MunkaallomasValtozas munkaallomasAlkalmaz(const TMainTable& ujBe, TMainTable& cel, const QString& cimkeSablonNev)
{
    // Works on a copy because the marker texts are replaced below before anything is compared.
    TMainTable uj = ujBe;
    // A copy never takes the "varying" text: it keeps its printer.
    for (auto [u, c] : {std::pair{&uj.PrinterSzamla1, &cel.PrinterSzamla1}, std::pair{&uj.PrinterSzamla2, &cel.PrinterSzamla2},
                        std::pair{&uj.PrinterSzamla3, &cel.PrinterSzamla3}, std::pair{&uj.PrinterSzamla4, &cel.PrinterSzamla4},
                        std::pair{&uj.PrinterSzamla5, &cel.PrinterSzamla5}, std::pair{&uj.PrinterSzallito1, &cel.PrinterSzallito1},
                        std::pair{&uj.PrinterSzallito2, &cel.PrinterSzallito2}, std::pair{&uj.PrinterSzallito3, &cel.PrinterSzallito3},
                        std::pair{&uj.PrinterSzallito4, &cel.PrinterSzallito4}, std::pair{&uj.PrinterSzallito5, &cel.PrinterSzallito5}})
        if (*u == valtozoNyomtatoText()) *u = *c;
    // The "varying per copy" text is only shown: the field keeps a real
    // printer, its first copy's.
    if (uj.PrinterSzamla == valtozoNyomtatoText()) uj.PrinterSzamla = uj.PrinterSzamla1;
    // Must come after the loop over the copies. If the first copy held the marker too, it has its
    // stored printer back by now, and that name is what the common field takes.
    if (uj.PrinterSzallito == valtozoNyomtatoText()) uj.PrinterSzallito = uj.PrinterSzallito1;

    MunkaallomasValtozas v;
    Osszevet o(v);
    // Taken before the first assignment, since the restart flag at the end compares old with new.
    // Taken any later, changed connection fields could look equal.
    const TMainTable regi = cel;
    o.text(uj.Printer, cel.Printer, QStringLiteral("Alapnyomtató módosítása: "));
    o.text(uj.PrinterKomissio, cel.PrinterKomissio, QStringLiteral("Komissió nyomtató módosítása: "));
    o.text(uj.PrinterNyugta, cel.PrinterNyugta, QStringLiteral("Nyugtanyomtató módosítása: "));
    o.text(uj.PrinterPDF, cel.PrinterPDF, QStringLiteral("PDF nyomtató módosítása: "));
    o.text(uj.PrinterCimke, cel.PrinterCimke, QStringLiteral("Címkenyomtató módosítása: "));
    o.text(uj.PrinterSzamla, cel.PrinterSzamla, QStringLiteral("Számlanyomtató módosítása: "));
    // The code is stored while the log gets its caption: "3" is saved, "A4 álló lap" is logged.
    o.text(uj.PrinterSzamlaFormat, cel.PrinterSzamlaFormat, QStringLiteral("Számlanyomtatés formátumának módosítása: "),
           szamlaFormatumText(uj.PrinterSzamlaFormat));
    const std::array<const QString*, 5> szamlaUj = {&uj.PrinterSzamla1, &uj.PrinterSzamla2, &uj.PrinterSzamla3,
                                                   &uj.PrinterSzamla4, &uj.PrinterSzamla5};
    // These point into `cel` itself, so after the loop they read the new printers; the flag for
    // differing copies relies on that.
    const std::array<QString*, 5> szamlaCel = {&cel.PrinterSzamla1, &cel.PrinterSzamla2, &cel.PrinterSzamla3,
                                              &cel.PrinterSzamla4, &cel.PrinterSzamla5};
    for (int i = 0; i < 5; ++i)
        o.text(*szamlaUj[size_t(i)], *szamlaCel[size_t(i)],
               QStringLiteral("Számlanyomtató %1. példány módosítása: ").arg(i + 1));
    // Normalises the flag to "1" or "0"; anything but "1" means off. A stored "0" against a new
    // empty text is left alone, but a stored empty text against a new "0" is rewritten as "0" and
    // logged, because the stored form was neither of the two.
    auto matrix = [&](const QString& ujErtek, QString& celErtek, const QString& naplo) {
        const bool be = ujErtek == QLatin1String("1");
        if (be == (celErtek == QLatin1String("1")) && (celErtek == QLatin1String("1") || celErtek == QLatin1String("0")))
            return;
        celErtek = be ? QStringLiteral("1") : QStringLiteral("0");
        v.naplo << naplo + celErtek;
    };
    matrix(uj.PrinterSzamla_MATRIX, cel.PrinterSzamla_MATRIX, QStringLiteral("Számla MATRIX beállítás módosítása: "));
    o.text(uj.PrinterSzallito, cel.PrinterSzallito, QStringLiteral("Szállító módosítása: "));
    const std::array<const QString*, 5> szallUj = {&uj.PrinterSzallito1, &uj.PrinterSzallito2, &uj.PrinterSzallito3,
                                                  &uj.PrinterSzallito4, &uj.PrinterSzallito5};
    const std::array<QString*, 5> szallCel = {&cel.PrinterSzallito1, &cel.PrinterSzallito2, &cel.PrinterSzallito3,
                                             &cel.PrinterSzallito4, &cel.PrinterSzallito5};
    for (int i = 0; i < 5; ++i)
        o.text(*szallUj[size_t(i)], *szallCel[size_t(i)], QStringLiteral("Szállító %1. példány módosítása: ").arg(i + 1));
    matrix(uj.PrinterSzallito_MATRIX, cel.PrinterSzallito_MATRIX,
           QStringLiteral("Szállító MATRIX beállítás módosítása: "));
    o.text(uj.PrinterBoritek, cel.PrinterBoritek, QStringLiteral("Borítéknyomtató módosítása: "));
    o.number(uj.BoritekHelye, cel.BoritekHelye, QStringLiteral("Boríték helyének módosítása: "),
             boritekHelyeText(uj.BoritekHelye));
    o.number(uj.BoritekTalca, cel.BoritekTalca, QStringLiteral("Boríték tálcájának módosítása: "),
             boritekTalcaText(uj.BoritekTalca));
    o.number(uj.Nyomtatvany_sorkiemeles, cel.Nyomtatvany_sorkiemeles,
             QStringLiteral("Nyomtatvány kiemelés megváltoztatása: "), QString::number(uj.Nyomtatvany_sorkiemeles));
    o.number(uj.Bizonylat_sorkiemeles, cel.Bizonylat_sorkiemeles,
             QStringLiteral("Bizonylat kiemelés megváltoztatása: "), QString::number(uj.Bizonylat_sorkiemeles));
    o.text(uj.Host, cel.Host, QStringLiteral("HOST megváltoztatása: "));
    o.text(uj.Protocol, cel.Protocol, QStringLiteral("Protocal megváltoztatása: "));
    o.text(uj.Database, cel.Database, QStringLiteral("DATABASE megváltoztatása: "));
    o.text(uj.User, cel.User, QStringLiteral("USER megváltoztatása: "));
    o.text(uj.Port, cel.Port, QStringLiteral("PORT megváltoztatása: "));
    // The password itself never goes into the log.
    if (uj.Password != cel.Password) {
        cel.Password = uj.Password;
        // Cleared together with a changed password; saving the same password again leaves the flag
        // as it was.
        cel.DatabasePasswordMissing = false;
        v.naplo << QStringLiteral("PASSWORD megváltoztatása");
    }
    o.text(uj.abev_inditofajl, cel.abev_inditofajl, QStringLiteral("ABEV indítófájl módosítása: "));
    o.number(uj.komissio_forditas_automatikusan, cel.komissio_forditas_automatikusan,
             QStringLiteral("komissio_forditas_automatikusan módosítása: "), igenNem(uj.komissio_forditas_automatikusan));
    o.number(uj.folyamatos_ping, cel.folyamatos_ping, QStringLiteral("folyamatos pingelés: "), igenNem(uj.folyamatos_ping));
    o.number(uj.cimke_aut_nyomtatas, cel.cimke_aut_nyomtatas, QStringLiteral("cimke_aut_nyomtatas módosítása: "),
             igenNem(uj.cimke_aut_nyomtatas));
    o.number(uj.komissiopolckezelesraktar, cel.komissiopolckezelesraktar,
             QStringLiteral("komissiopolckezelesraktar módosítása: "), QString::number(uj.komissiopolckezelesraktar));
    // Compares the codes but logs the template's name from the caller. With an empty name the line
    // holds the caption alone.
    o.number(uj.autnyomtatottcimkesablonkod, cel.autnyomtatottcimkesablonkod,
             QStringLiteral("komissiopolckezeles címke módosítása: "), cimkeSablonNev);
    o.text(uj.abev_import_konyvtar, cel.abev_import_konyvtar, QStringLiteral("ABEV import könyvtár módosítása: "));
    auto& us = uj.specialis_kiegeszitesek;
    auto& cs = cel.specialis_kiegeszitesek;
    // A blank text falls back to "sor2", so clearing the field restores that default. Trimming
    // serves the test only: other text is stored with its spaces.
    QString sor2 = us.tetel_kereses_sor2.trimmed().isEmpty() ? QStringLiteral("sor2") : us.tetel_kereses_sor2;
    o.text(sor2, cs.tetel_kereses_sor2, QStringLiteral("tetel_kereses_sor2 módosítása: "));
    o.text(us.GLS_import_konyvtar, cs.GLS_import_konyvtar, QStringLiteral("GLS_import_konyvtar módosítása: "));
    o.text(us.MPL_import_konyvtar, cs.MPL_import_konyvtar, QStringLiteral("Posta_import_konyvtar módosítása: "));
    o.text(us.expressone_import_konyvtar, cs.expressone_import_konyvtar,
           QStringLiteral("expressone_import_konyvtar módosítása: "));
    o.text(us.szamla_archivalas, cs.szamla_archivalas, QStringLiteral("szamla_archivalas módosítása: "));
    o.number(uj.BizPrint, cel.BizPrint, QStringLiteral("Bizonylat nyomtatásvezérlő megváltoztatása: "),
             QString::number(uj.BizPrint));

    // Derived from the stored copies, so it has to follow both loops. Four copies on one printer
    // and the fifth on another give "1". The two flags get no log line of their own.
    cel.PrinterSzamla_multi = multi({szamlaCel[0], szamlaCel[1], szamlaCel[2], szamlaCel[3], szamlaCel[4]});
    cel.PrinterSzallito_multi = multi({szallCel[0], szallCel[1], szallCel[2], szallCel[3], szallCel[4]});
    // Compares the connection fields with the state before the call; changed printers, colours or
    // folders do not ask for a restart.
    v.ujrainditas = regi.Host != cel.Host || regi.Protocol != cel.Protocol || regi.Database != cel.Database
                    || regi.User != cel.User || regi.Port != cel.Port || regi.Password != cel.Password;
    return v;
}

// Applies, writes, then logs, in that order. The caller gets the same lines and restart flag that
// munkaallomasAlkalmaz produced.
MunkaallomasValtozas munkaallomasMentes(TDM& dm, const TMainTable& uj, const QString& cimkeSablonNev)
{
    // A full copy, because the next call overwrites the shared table and a failed write needs
    // every old value back.
    const TMainTable regi = IniFunct::MainTable;
    MunkaallomasValtozas v = munkaallomasAlkalmaz(uj, IniFunct::MainTable, cimkeSablonNev);
    try {
        IniFunct::WriteSettings();
    } catch (...) {
        IniFunct::MainTable = regi;
        // Passes the error on to the caller, which also skips the logging below.
        throw;
    }
    // Logged only once the files hold the change.
    for (const QString& sor : v.naplo) auditOf(dm).AddLogItem(munkaallomasNaploKategoria(), sor);
    return v;
}

// Both reading and saving go through this list, so a column added here takes part in both and must
// exist in `_setup`.
QStringList kinezetOszlopok()
{
    return {QStringLiteral("color_main"),           QStringLiteral("betutipus_tablazatok"),
            QStringLiteral("betumeret_tablazatok"), QStringLiteral("betustilus_tablazatok"),
            QStringLiteral("betutipus_mindenmas"),  QStringLiteral("betumeret_mindenmas"),
            QStringLiteral("color_sajat_bolt_keszlet")};
}

// An empty map means the user has no row. With a row, each listed column has a key, and a NULL
// becomes an invalid QVariant, so "no row" and "nothing set" stay distinguishable.
QVariantMap kinezetOlvas(platform::db::Connection& conn, const QString& userId)
{
    QStringList cols;
    for (const QString& c : kinezetOszlopok()) cols << platform::db::quoteIdentifier(c);
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM _setup WHERE userid = $1"), {userId});
    QVariantMap out;
    if (r.rowCount() == 0) return out;
    for (const QString& c : kinezetOszlopok()) out.insert(c, r.isNull(0, c) ? QVariant() : r.value(0, c));
    return out;
}

// Updates just the listed columns that `adatok` contains; the others keep their values, and
// unknown keys are ignored.
void kinezetMentes(platform::db::Connection& conn, const QString& userId, const QVariantMap& adatok)
{
    if (userId.isEmpty()) return;
    QStringList sets;
    // The user takes $1, so the columns start at $2. Appending before reading the size gives the
    // right number: the first column makes the size 2, the second 3.
    QVariantList params{userId};
    for (const QString& c : kinezetOszlopok()) {
        if (!adatok.contains(c)) continue;
        params << adatok.value(c);
        sets << platform::db::quoteIdentifier(c) + QStringLiteral(" = $") + QString::number(params.size());
    }
    // Nothing to save means no transaction, and no bare row is created for the user.
    if (sets.isEmpty()) return;
    platform::db::Transaction tx(conn);
    // An existing row stays locked until the commit, so another writer cannot change it between
    // this check and the update.
    const platform::db::Result has =
        conn.exec(QStringLiteral("SELECT 1 FROM _setup WHERE userid = $1 FOR UPDATE"), {userId});
    // Creates the row with the user alone; the update below then fills it just like an existing
    // one.
    if (has.rowCount() == 0) conn.exec(QStringLiteral("INSERT INTO _setup (userid) VALUES ($1)"), {userId});
    conn.exec(QStringLiteral("UPDATE _setup SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE userid = $1"),
              params);
    tx.commit();
}

QString onlineSzamlaAutostartNev(const QString& host, const QString& database)
{
    // The entry is a file of the autostart folder: its name keeps to plain
    // letters, digits, '.', '_' and '-'.
    QString nev = QStringLiteral("OnlineSzamla_LM2007_") + host + u'_' + database;
    // The limit of 128 is needed because isLetterOrNumber also accepts accented letters. Host
    // "db-1.local" with database "bolt é" ends in "db-1.local_bolt__": the space and the "é" each
    // become an underscore.
    for (QChar& c : nev)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'_' && c != u'-') c = u'_';
    return nev;
}

// Joined without a separator, so ExeDir() has to end in one.
QString onlineSzamlaProgram() { return IniFunct::ExeDir() + QStringLiteral("OnlineSzamla"); }

// Returns whether an entry exists afterwards, not whether the request was carried out.
bool onlineSzamlaAutostart(platform::db::Connection& conn, const QString& bejelentkezett, bool bekapcsol)
{
    {
        // The rights check has a transaction of its own, finished before the autostart folder is
        // touched. Its result is not read here, so a refusal has to arrive as an exception.
        platform::db::Transaction tx(conn);
        requireSuperuser(conn, bejelentkezett);
        tx.commit();
    }
    // Switching on, switching off and the final query share this one name. After a change of host
    // or database it points to a different entry.
    const QString nev = onlineSzamlaAutostartNev(IniFunct::MainTable.Host, IniFunct::MainTable.Database);
    if (bekapcsol) {
        const QFileInfo program(onlineSzamlaProgram());
        // Without an executable program file nothing is written, and an entry made earlier stays
        // as it is.
        if (program.isFile() && program.isExecutable()) IniFunct::SetAutostartEntry(nev, program.absoluteFilePath());
    } else {
        IniFunct::DeleteAutostartEntry(nev);
    }
    // Read back instead of repeating `bekapcsol`, so a missing program shows as false when there
    // was no entry before.
    return !IniFunct::GetAutostartEntry(nev).isEmpty();
}

// Gives an empty text for an unknown code; munkaallomasAlkalmaz accepts such a name for its log
// line.
QString cimkeSablonNev(platform::db::Connection& conn, int kod)
{
    const platform::db::Result r =
        conn.exec(QStringLiteral("SELECT \"name\" FROM _cimke_fej WHERE kod = $1::integer"), {qlonglong(kod)});
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

bool navTechnikaiFelhasznaloMegadva(platform::db::Connection& conn)
{
    // Looks at the row with the lowest `kod` alone. COALESCE makes a NULL login count as empty, so
    // the comparison yields true or false, never NULL.
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT COALESCE(nav_loginname, '') <> '' FROM tulajdonos ORDER BY kod LIMIT 1"));
    // The row count is tested first, so an empty table gives false without reading a value.
    return r.rowCount() > 0 && r.asBool(0, 0);
}

} // namespace settings

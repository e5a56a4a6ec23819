/*
 * Works out a fixed set of turnover and stock figures for one period, lays them out as text lines
 * and prepares a mail around such lines. The table in haviFigurak drives it: an entry is either a
 * figure, which figura turns into one query, or a separator. A caller takes the period from
 * haviIdoszak, gets the lines from szoveg and passes them to haviLevelKuldes, which does not
 * compute them again, so the mail carries the numbers already shown.
 */
#include "custom/analysers/havi_statisztika.h"

#include "analyses/sales/ertekesites_szuro.h"
#include "data/document_kinds.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_mail.h"
#include <QtCore/QStandardPaths>

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace custom {

namespace {

// This customer's main warehouse and the price category its stock items carry.
constexpr int kHaviRaktar = 1;
constexpr int kHaviArKategoria = 101;

const QString kHaviElvalaszto = QStringLiteral("----------------------------------");

} // namespace

// The order here is the order of the printed lines, and an entry with an empty label prints as a
// separator. An empty code list means no restriction. The second code list is applied to turnover
// figures only; on a stock figure it would have no effect.
const std::vector<HaviFigura>& haviFigurak()
{
    static const std::vector<HaviFigura> f{
        {QStringLiteral("Összes forgalom: "), false, {}, {}},
        {QStringLiteral("Sorvane forgalom: "), false, {558}, {}},
        {QStringLiteral("Kábel forgalom: "), false, {476}, {}},
        {QStringLiteral("Merovi forgalom: "), false, {}, {505, 536}},
        {QStringLiteral("Tusaro forgalom: "), false, {}, {514, 557}},
        {QStringLiteral("Pelinde forgalom: "), false, {}, {531}},
        {QString(), false, {}, {}},
        {QStringLiteral("Összes készlet: "), true, {}, {}},
        {QStringLiteral("Sorvane készlet: "), true, {558}, {}},
        {QString(), false, {}, {}},
        {QStringLiteral("Fényforrások: "), false, {528, 562, 574, 573, 553, 585, 480, 499, 555, 481, 491, 512, 563}, {}},
    };
    return f;
}

// Steps back 29 days and takes the whole month of the day reached. On 10 March of a year with a
// 28-day February that is 9 February, so the period is 1 to 28 February; on 30 March it is 1
// March, so the period is March itself.
HaviIdoszak haviIdoszak(const QDate& ma)
{
    const QDate nap = ma.addDays(-29);
    return {IniFunct::MonthStart(nap), IniFunct::MonthEnd(nap)};
}

QString haviStatisztikaCim() { return QStringLiteral("Havi Sorvane statisztika a Dunel-Volt Kft.től"); }
QString haviGombFelirat() { return QStringLiteral("Adatok előkészítése, elküldendő email előkészítése"); }

QStringList haviKezdoSzoveg()
{
    // The quoted caption comes from haviGombFelirat, so the instruction and the button text cannot
    // drift apart.
    return {QStringLiteral("A statisztika elkészítéséhez az alábbi \"") + haviGombFelirat() + QStringLiteral("\" gombot."),
            QStringLiteral("A statisztika számadatai megjelennek ebben az ablakban, és egyidőben létrejön a levelező "
                           "programban egy email amiben ugyanezen adatok lesznek előkészítve küldésre....")};
}

// Uses the row with the lowest kod. With an empty table the settings are returned as constructed,
// and haviLevelParameterek leaves out the parts that are empty.
HaviLevelBeallitas haviLevelBeallitas(platform::db::Connection& db)
{
    HaviLevelBeallitas b;
    const platform::db::Result r =
        db.exec(QStringLiteral("SELECT cimzett, megszolitas, alairas FROM _68_havi_statisztika_level ORDER BY kod LIMIT 1"));
    if (r.rowCount() > 0) {
        b.cimzett = r.asString(0, QStringLiteral("cimzett"));
        b.megszolitas = r.asString(0, QStringLiteral("megszolitas"));
        b.alairas = r.asString(0, QStringLiteral("alairas"));
    }
    return b;
}

// Returns the figure as text, or an empty string when there is nothing to sum. SQL and parameters
// grow together, so the order in which values are added decides the placeholder numbers.
QString HaviStatisztika::figura(const HaviFigura& f, const HaviIdoszak& p)
{
    QString sql;
    QVariantList params;
    if (!f.keszlet) {
        sql = QStringLiteral("SELECT round(SUM(rm.netto_arbevetel_huf))\n"
                             "  FROM public.raktar_mozgas_fej rmf\n"
                             "  JOIN public.raktar_mozgas rm ON (rmf.kod = rm.fej_kod)\n"
                             "  JOIN public.tetel t ON (rm.tetel_kod = t.kod)\n"
                             " WHERE rmf.kelte >= $1 and rmf.kelte <= $2\n"
                             "       AND rmf.bizonylat_fajta = $3");
        params = {p.tol, p.ig, kinds::Fajta::Szamla};
        if (!f.fajta1.isEmpty()) {
            // The value is added before its placeholder is numbered, so params.size() is already
            // its position. With three fixed values the first list becomes $4 and a second one $5;
            // if only the second list is given, that one is $4.
            params << QVariant(analyses::kodokParam(f.fajta1));
            sql += QStringLiteral("\n      AND t.fajta1 = ANY($%1::integer[])").arg(params.size());
        }
        if (!f.fajta2.isEmpty()) {
            params << QVariant(analyses::kodokParam(f.fajta2));
            sql += QStringLiteral("\n      AND t.fajta2 = ANY($%1::integer[])").arg(params.size());
        }
    } else {
        // The warehouse's stock at the end date: receipts into it with or
        // without a source warehouse, issues from it taken away.
        sql = QStringLiteral("SELECT round(SUM(raktar_mozgas.mennyiseg * tetel.utolsobeszerzesiar))\n"
                             "  FROM tetel\n"
                             "  JOIN (SELECT cel.tetel_kod,\n"
                             "               SUM(CASE WHEN cel.cel_raktar_kod = $1 THEN cel.mennyiseg ELSE 0 END)\n"
                             "             - SUM(CASE WHEN cel.forras_raktar_kod = $1 THEN cel.mennyiseg ELSE 0 END) as mennyiseg\n"
                             "          FROM raktar_mozgas cel\n"
                             "          JOIN raktar_mozgas_fej ON (raktar_mozgas_fej.kod = cel.fej_kod)\n"
                             "         WHERE cel.csak_fobizonylat_tetel = 0\n"
                             "           AND (cel.cel_raktar_kod = $1 OR cel.forras_raktar_kod = $1)\n"
                             "           AND raktar_mozgas_fej.datum <= $2\n"
                             "    GROUP BY cel.tetel_kod) AS raktar_mozgas ON (raktar_mozgas.tetel_kod = tetel.kod)\n"
                             "         AND (null_to_zero(raktar_mozgas.mennyiseg) <> 0)\n"
                             "   WHERE tetel.hasznalatban = 1\n"
                             "     AND tetel_tipus <> 0\n"
                             "     AND EXISTS (SELECT 1 FROM tetel_egysegar WHERE tetel_egysegar.tetel_kod = tetel.kod\n"
                             "                    AND tetel_egysegar.egysegar_kod = $3)");
        // $1 occurs several times in the statement but is bound once. Only the end of the period
        // is used, as this is a stock at a date.
        params = {kHaviRaktar, p.ig, kHaviArKategoria};
        if (!f.fajta1.isEmpty()) {
            params << QVariant(analyses::kodokParam(f.fajta1));
            sql += QStringLiteral("\n    AND tetel.fajta1 = ANY($%1::integer[])").arg(params.size());
        }
    }
    const platform::db::Result r = m_db.exec(sql, params);
    // SUM over no lines still returns one row, holding NULL, so both cases are tested. The line in
    // szoveg then has no number before "Ft".
    if (r.rowCount() == 0 || r.isNull(0, 0)) return {};
    return r.asString(0, 0);
}

// Runs one query per figure, nine in all for the eleven entries of the table; the other two are
// separators.
QStringList HaviStatisztika::szoveg(const HaviIdoszak& p)
{
    const QString datum = QStringLiteral("yyyy.MM.dd.");
    QStringList sorok{QStringLiteral("Időszak: ") + p.tol.toString(datum) + QStringLiteral(" - ") + p.ig.toString(datum),
                      kHaviElvalaszto};
    for (const HaviFigura& f : haviFigurak()) {
        if (f.felirat.isEmpty()) {
            sorok << kHaviElvalaszto;
            continue;
        }
        // The control character U+0007 stands between label and number and remains in the line, so
        // it also reaches the mail body when these lines are sent.
        sorok << f.felirat + QChar(0x07) + figura(f, p) + QStringLiteral(" Ft");
    }
    return sorok;
}

QStringList haviLevelParameterek(const HaviLevelBeallitas& b, const QStringList& sorok)
{
    // The greeting to the addressee, the fixed sentences around the figures
    // and the sender's signature.
    QStringList body;
    // The empty string after the greeting becomes a blank line once the parts are joined.
    if (!b.megszolitas.isEmpty()) body << b.megszolitas << QString();
    body << QStringLiteral("Alább küldöm a tárgyéves havi statisztikát.") << QString();
    body << sorok;
    body << QString() << QStringLiteral("Üdvözlettel");
    if (!b.alairas.isEmpty()) body << b.alairas;
    QStringList params;
    // Without an addressee the "to=" parameter is left out altogether; subject and body are always
    // present.
    if (!b.cimzett.isEmpty()) params << QStringLiteral("to=") + b.cimzett;
    params << QStringLiteral("subject=") + haviStatisztikaCim();
    params << QStringLiteral("body=") + body.join(QStringLiteral("\r\n"));
    return params;
}

int haviLevelKuldes(platform::db::Connection& db, const QStringList& sorok)
{
    // Checked before the settings are read, so a machine without the program gets a clear message
    // instead of a failed send.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        throw platform::UserError(QStringLiteral("A levél nem készíthető elő: a levelezőprogramot indító xdg-email program "
                                                 "nincs telepítve. A statisztika adatai az ablakban olvashatók."));
    return IniFunct::SendMapiMail(nullptr, haviLevelParameterek(haviLevelBeallitas(db), sorok));
}

} // namespace custom

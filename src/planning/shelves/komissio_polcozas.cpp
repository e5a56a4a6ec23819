/*
 * Handles the shelving of picking documents: finds one by its number, lists its lines with the
 * quantity already on shelves, saves the shelf split of a line and finally activates the document.
 * keres supplies the header code that tetelek, hianyos and aktivalas work with, while polcSorok
 * and mentes take the code of a single line. The document kind controls the flow: search, saving
 * and activation all test it with komissioFajta, so a document that has lost its picking kind can
 * no longer be changed here.
 */
#include "planning/shelves/komissio_polcozas.h"

#include <QtCore/QDate>

#include "data/activation_service.h"
#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/numbering_service.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"

using platform::Decimal;
using platform::db::Result;

namespace planning::shelves {

namespace {

bool komissioFajta(int f) { return kinds::has(f, kinds::KindTrait::PickingShelved); }

// Rounds to whole units with halves going to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
Decimal egesz(const Decimal& d) { return d.rounded(0, platform::RoundingMode::HalfEven); }

} // namespace

KomissioPolcozas::KomissioPolcozas(TDM& dm)
    : m_dm(dm)
{
}

// Completes a bare serial number to a full document number, padded to seven digits: "123" with
// letter B and year 2024 becomes "B2024/0000123". Text that is not a whole number, or is zero, is
// returned as typed, so a full number can be entered too.
QString KomissioPolcozas::bizonylatszam(const QString& text, const QString& betujel, int ev)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n == 0) return text;
    QString szam = text;
    while (szam.size() <= 6) szam.prepend(u'0');
    return betujel + QString::number(ev) + u'/' + szam;
}

KomissioKereses KomissioPolcozas::keres(const QString& text)
{
    KomissioKereses k;
    // The current year is filled in, so a document of an earlier year has to be entered with its
    // full number.
    k.szam = bizonylatszam(text, numberingOf(m_dm).GetBetujel(kinds::Fajta::RaktariBevet), QDate::currentDate().year());
    // Documents that cancel another or were cancelled are left out. The sort puts picking kinds
    // first, so such a document wins over another one with the same number; ties go to the lowest
    // kod.
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT kod, bizonylat_fajta FROM raktar_mozgas_fej "
                       "WHERE raktar_mozgas_bizonylat = $1 AND sztornozott_bizonylat_kod = 0 AND sztornozo_bizonylat_kod = 0 "
                       "ORDER BY (bizonylat_fajta = ANY($2::integer[])) DESC, kod"),
        {k.szam, kinds::kindsParam(kinds::KindTrait::PickingShelved)});
    // vanElo alone is set when the number exists but belongs to another kind, which lets the
    // caller tell this from an unknown number.
    k.vanElo = r.rowCount() > 0;
    if (k.vanElo && komissioFajta(int(r.asInteger(0, 1)))) {
        k.kod = int(r.asInteger(0, 0));
        k.fajta = int(r.asInteger(0, 1));
    }
    return k;
}

QList<KomissioTetel> KomissioPolcozas::tetelek(int fejKod)
{
    // The left join keeps lines that have no shelf rows yet, and the grouping gives one row per
    // line with its shelf quantities summed.
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT rm.kod AS rm_kod, rm.tetel_kod, t.lang_0000040e AS nev, t.sor2, t.sor3, t.sor4, t.vonalkod, "
                       "rm.mennyiseg, SUM(rmp.mennyiseg) AS mennyiseg_polcon FROM raktar_mozgas rm "
                       "INNER JOIN tetel t ON t.kod = rm.tetel_kod LEFT JOIN raktar_mozgas_polc rmp ON rmp.rm_kod = rm.kod "
                       "WHERE rm.fej_kod = $1 GROUP BY rm.kod, rm.tetel_kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, "
                       "t.vonalkod, rm.mennyiseg ORDER BY rm.kod"),
        {fejKod});
    using S = KomissioTetel;
    const int polcon = r.requireColumn(QStringLiteral("mennyiseg_polcon"));
    return platform::db::readRows<S>(
        r,
        {{"rm_kod", &S::rmKod}, {"tetel_kod", &S::tetelKod}, {"nev", &S::nev}, {"sor2", &S::sor2}, {"sor3", &S::sor3},
         {"sor4", &S::sor4}, {"vonalkod", &S::vonalkod}, {"mennyiseg", &S::mennyiseg}},
        [&](S& t, int i) {
            // A NULL sum means no shelved quantity is recorded, and polcon then stays empty
            // instead of becoming zero.
            if (!r.isNull(i, polcon)) t.polcon = r.asDecimal(i, polcon);
        });
}

// Returns 0 when the shelf sum of each line equals its quantity. Otherwise it adds up joined rows,
// not lines: a line of 10 with shelves of 4 and 3 adds 2, and a line without shelf rows adds 1.
int KomissioPolcozas::hianyos(int fejKod)
{
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT coalesce(SUM(db), 0) AS db FROM (SELECT count(rm.*) AS db FROM raktar_mozgas rm "
                       "LEFT JOIN raktar_mozgas_polc rmp ON rmp.rm_kod = rm.kod WHERE rm.fej_kod = $1 GROUP BY rm.kod "
                       "HAVING (NOT (rm.mennyiseg = SUM(rmp.mennyiseg))) OR (SUM(rmp.mennyiseg) IS NULL)) data"),
        {fejKod});
    return int(r.asInteger(0, 0));
}

// Gives the index of the first line whose shelved quantity differs in whole units, or -1. A
// missing sum counts as zero, and 10.4 against 10 is taken as equal.
int KomissioPolcozas::elsoHianyos(const QList<KomissioTetel>& sorok)
{
    for (int i = 0; i < sorok.size(); ++i)
        if (egesz(sorok[i].mennyiseg) != egesz(sorok[i].polcon.value_or(Decimal()))) return i;
    return -1;
}

// When several lines share a barcode the first one is returned; -1 means no match.
int KomissioPolcozas::vonalkodSor(const QList<KomissioTetel>& sorok, const QString& vonalkod)
{
    for (int i = 0; i < sorok.size(); ++i)
        if (sorok[i].vonalkod == vonalkod) return i;
    return -1;
}

QList<KomissioPolcSor> KomissioPolcozas::polcSorok(int rmKod)
{
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT coalesce(polc_cim, ''), mennyiseg FROM raktar_mozgas_polc WHERE rm_kod = $1 ORDER BY kod"),
        {rmKod});
    QList<KomissioPolcSor> out;
    for (int i = 0; i < r.rowCount(); ++i) out << KomissioPolcSor{r.asString(i, 0), r.asDecimal(i, 1)};
    return out;
}

// Replaces the shelf rows of one line and returns an empty string on success or the message to
// show. Each refusal returns before the delete, so the stored rows are then unchanged.
QString KomissioPolcozas::mentes(int rmKod, const QList<KomissioPolcSor>& sorok)
{
    Decimal osszes;
    for (const KomissioPolcSor& s : sorok) osszes += s.mennyiseg;
    platform::db::Connection& c = mainConnectionOf(m_dm);
    platform::db::Transaction tx(c);
    // The line and its document locked: an activation on another
    // workstation waits, or has turned the document already.
    const Result r = c.exec(QStringLiteral("SELECT rm.mennyiseg, f.bizonylat_fajta FROM raktar_mozgas rm "
                                           "JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod WHERE rm.kod = $1 FOR UPDATE"),
                            {rmKod});
    if (r.rowCount() == 0) return QStringLiteral("A bizonylat sora nem található.");
    // The kind comes from the locked row, so it cannot change between this check and the commit.
    if (!komissioFajta(int(r.asInteger(0, 1))))
        return QStringLiteral("A komissió már bizonylattá lett fordítva, a polcadatai nem módosíthatók!");
    // A zero total is let through so that a split can be cleared. For a line of 10, shelves of 6
    // and 4 pass, 6 and 3 are refused, and an empty list just deletes the old rows.
    if (osszes != r.asDecimal(0, 0) && !osszes.isZero()) return QStringLiteral("Nem egyezik a mennyiség");
    // The delete and the inserts belong to one transaction, so other sessions do not see the line
    // without its shelves in between.
    c.exec(QStringLiteral("DELETE FROM raktar_mozgas_polc WHERE rm_kod = $1"), {rmKod});
    for (const KomissioPolcSor& s : sorok)
        c.exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES ($1, $2, $3::numeric)"),
               {rmKod, s.polcCim, QVariant::fromValue(s.mennyiseg)});
    tx.commit();
    return {};
}

// Checks the user's right to the menu item before touching the document, then activates it. The
// result carries either siker or a message with its title.
KomissioAktivalas KomissioPolcozas::aktivalas(int fejKod)
{
    KomissioAktivalas a;
    const QString cim = QStringLiteral("Bizonylat létrehozási hiba!");
    if (layoutsOf(m_dm).GetMenuVisible(IniFunct::MainTable.UserId, menuPont()) < 0) {
        a.uzenet = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
        a.cim = cim;
        return a;
    }
    const Result r = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"),
                                           {fejKod});
    const int fajta = r.rowCount() ? int(r.asInteger(0, 0)) : 0;
    // The kind is tested first, so the activation is not called for other documents. Only a return
    // value of 1 counts as success.
    if (komissioFajta(fajta) && activationOf(m_dm).BizonylatAktivalas(fejKod) == 1) {
        a.siker = true;
        // Uses the kind read before the activation; a KomissioBevet document is the one not marked
        // for printing.
        a.nyomtatas = fajta != kinds::Fajta::KomissioBevet;
        return a;
    }
    a.uzenet = QStringLiteral("Nem sikerült a bizonylattá fordítás!!");
    a.cim = cim;
    return a;
}

} // namespace planning::shelves

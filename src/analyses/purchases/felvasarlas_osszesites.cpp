/*
 * Totals purchase ticket lines by a chosen kind and can turn the result into datasheet texts
 * stored on the partners. A table of SQL fragments per kind feeds one common statement, which run
 * opens and captions for the report. isoAdatlapok goes through the same run with the
 * partner-and-item kind forced, walks the rows into one text per partner and then writes them.
 * Both work on the same query and report, so the later call replaces what the earlier one left
 * there.
 */
#include "analyses/purchases/felvasarlas_osszesites.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/core/display_format.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"

namespace analyses {

QStringList felvasarlasFajtaFeliratok(const std::array<QString, 6>& fajtaNevek)
{
    // The position in this list is the kind number that felvasarlasFajta switches on: 0 item, 1 to
    // 6 category levels, 7 partner, 8 ledger account, 9 agent, 10 partner and item. A new caption
    // must keep both in step.
    QStringList l{QStringLiteral("Tételenkénti összesítés")};
    for (const QString& n : fajtaNevek) l << n + QStringLiteral(" szerinti összesítés");
    l << QStringLiteral("Partnerenkénti összesítés") << QStringLiteral("Főkönyviszámonkénti összesítés")
      << QStringLiteral("Üzletkötőnkénti összesítés") << QStringLiteral("Partnerenkénti / Tételenkénti összesítés");
    return l;
}

namespace {

// Fragments pasted into the common statement. from starts with its own comma and where with its
// own "and", so both can be empty; groupBy and orderBy come without their keywords.
struct FelvasarlasFajta {
    QString kod, csoport, egyeb, from, where, groupBy, orderBy;
};

// Joins columns with a space between them in SQL. Each is wrapped in coalesce because a single
// NULL would otherwise make the whole concatenation NULL.
QString szokozzel(std::initializer_list<const char*> cols)
{
    QStringList l;
    for (const char* c : cols) l << QStringLiteral("coalesce(%1, '')").arg(QLatin1String(c));
    return l.join(QStringLiteral(" || ' ' || "));
}

FelvasarlasFajta felvasarlasFajta(int k)
{
    // For k = 3 the code column is tetel.fajta3 and the join reads "and (tetel.fajta3 =
    // tetel_fajtak.kod) and (tetel_fajtak.fajta_kod = 3)". Being an inner join, it leaves out
    // items without a matching category. The "1" in GROUP BY means the first selected column, the
    // code.
    if (k >= 1 && k <= 6) {
        const QString col = QStringLiteral("tetel.fajta%1").arg(k);
        return {col, QStringLiteral("MAX(tetel_fajtak.lang_0000040e)"), QStringLiteral("MAX(tetel_fajtak.besorolas)"),
                QStringLiteral(", tetel_fajtak"),
                QStringLiteral("and (%1 = tetel_fajtak.kod) and (tetel_fajtak.fajta_kod = %2)").arg(col).arg(k),
                QStringLiteral("1, tetel_fajtak.lang_0000040e"), QStringLiteral("tetel_fajtak.lang_0000040e")};
    }
    switch (k) {
    case 7:
        return {QStringLiteral("partner.kod"), QStringLiteral("MAX(partner.nev)"),
                QStringLiteral("MAX(%1)").arg(szokozzel({"partner.iszam", "partner.telepules", "partner.cim"})), {}, {},
                QStringLiteral("1, partner.nev"), QStringLiteral("partner.nev")};
    // The group is the account number, which can cover many items, so the code is just the highest
    // item code in it and does not identify the group.
    case 8:
        return {QStringLiteral("MAX(tetel.kod)"), QStringLiteral("MAX(raktar_mozgas.kapcsolt_fokonyviszam)"),
                QStringLiteral("''"), {}, {}, QStringLiteral("raktar_mozgas.kapcsolt_fokonyviszam"),
                QStringLiteral("raktar_mozgas.kapcsolt_fokonyviszam")};
    // The agent is reached through the partner, not the ticket, so lines of partners without a
    // matching agent are left out of this kind.
    case 9:
        return {QStringLiteral("uzletkoto.kod"), QStringLiteral("MAX(uzletkoto.nev)"),
                QStringLiteral("MAX(%1)").arg(szokozzel({"uzletkoto.iranyitoszam", "uzletkoto.telepules", "uzletkoto.cim"})),
                QStringLiteral(", uzletkoto"), QStringLiteral("and (partner.uzletkoto_kod = uzletkoto.kod)"),
                QStringLiteral("1, uzletkoto.nev"), QStringLiteral("uzletkoto.nev")};
    // Grouped by item as well as partner, so a partner has one row for each item bought; the name
    // columns repeat on those rows.
    case kPartnerTetelFajta:
        return {QStringLiteral("partner.kod"), QStringLiteral("MAX(partner.nev)"),
                QStringLiteral("MAX(%1)").arg(
                    szokozzel({"partner.iszam", "partner.telepules", "partner.cim", "partner.telefon"})),
                {}, {}, QStringLiteral("1, partner.nev, tetel.kod, tetel.lang_0000040e"),
                QStringLiteral("partner.nev, tetel.lang_0000040e")};
    default: break;
    }
    // Kind 0 and any number without a case above are totalled per item.
    return {QStringLiteral("tetel.kod"), QStringLiteral("MAX(tetel.lang_0000040e)"),
            QStringLiteral("MAX(%1)").arg(szokozzel({"tetel.sor2", "tetel.sor3", "tetel.sor4"})), {}, {},
            QStringLiteral("tetel.kod, tetel.lang_0000040e"), QStringLiteral("tetel.lang_0000040e")};
}

} // namespace

SqlSzoveg felvasarlasStatement(const FelvasarlasKeres& k)
{
    const FelvasarlasFajta f = felvasarlasFajta(k.fajta);
    const ErtekesitesSzuro& sz = k.szuro;
    SqlSzoveg s;
    // The item of a row, so that the partner-and-item kind names what was bought.
    s.add(QStringLiteral("SELECT %1 as kod, %2 as csoport, %3 as egyeb, MAX(tetel.lang_0000040e) as tetel_nev,")
              .arg(f.kod, f.csoport, f.egyeb));
    // The commission is computed line by line before summing, because one group may mix partners
    // with different percentages.
    s.add(QStringLiteral("SUM(raktar_mozgas.mennyiseg) as mennyiseg, "
                         "SUM((partner.uzletkoto_jutalek/100)*raktar_mozgas.netto_arbevetel_huf) as jutalek,"));
    s.add(QStringLiteral("SUM(raktar_mozgas.netto_arbevetel_huf) as netto_arbevetel_huf, "
                         "SUM(raktar_mozgas.brutto_arbevetel_huf) as brutto_arbevetel_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, tetel, partner") + f.from);
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
    s.add(QStringLiteral("and raktar_mozgas.tetel_kod = tetel.kod"));
    s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = partner.kod"));
    if (!f.where.isEmpty()) s.add(f.where);
    s.add(QStringLiteral("and ") + idoszakFeltetel(sz.datumFajta));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    // Tests the total on the ticket head, so all lines of a ticket with a zero net total drop out,
    // whatever the lines themselves hold.
    s.add(QStringLiteral("and (raktar_mozgas_fej.netto_arbevetel_vegosszeg <> 0)"));
    s.add(QStringLiteral("and (raktar_mozgas_fej.bizonylat_fajta = :fajta)"));
    s.bind(QStringLiteral("fajta"), kinds::Fajta::FelvasarlasiJegy);
    raktarTetelPartnerFeltetelek(sz, PanelValtozat::Beszerzes, s);
    // The level number is part of the parameter name too, which keeps these values apart from
    // :fajta, the document kind bound above.
    if (sz.fajtaSzuro) fajtaFeltetelek(s, sz.fajtaKod, sz.fajtaNev, QStringLiteral("and (tetel.fajta%1 = :fajta%1)"));
    s.add(QStringLiteral("GROUP BY ") + f.groupBy);
    s.add(QStringLiteral("ORDER BY ") + f.orderBy);
    return s;
}

QString felvasarlasSzuroSor(const FelvasarlasKeres& k)
{
    using R = SzuroResz;
    return addSzuroReszek({}, k.szuro, {R::Idoszak, R::Raktar, R::Tetel, R::Partner, R::Fajta}, false);
}

QString isoSzoveg(const QDate& tol, const QDate& ig, const QStringList& tetelSorok)
{
    QStringList lines{QStringLiteral("Elemzési időszak: ") + platform::formatDate(QString(), tol) + QStringLiteral(" - ")
                          + platform::formatDate(QString(), ig),
                      QString()};
    lines += tetelSorok;
    // The cut counts from the start, so with many items the period line stays and the last items
    // are lost, possibly in the middle of a name.
    return lines.join(u'\n').left(250);
}

FelvasarlasLista::FelvasarlasLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelekZReadOnlyQuery"))
{
    ListaReportLeiras l;
    l.cim = QStringLiteral("Felvásárlás összesítő");
    // The first argument is the column's number. Number 10 on the item column is the tag run looks
    // up to show or hide it; that it equals kPartnerTetelFajta is a coincidence, so changing one
    // does not call for changing the other.
    l.oszlopok = {
        szovegOszlop(1, QStringLiteral("Csoport"), QStringLiteral("csoport")),
        szovegOszlop(9, QStringLiteral("Egyéb adat"), QStringLiteral("egyeb")),
        szovegOszlop(10, QStringLiteral("Tétel"), QStringLiteral("tetel_nev")),
        szamOszlop(5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg")),
        szamOszlop(6, QStringLiteral("Nettó"), QStringLiteral("netto_arbevetel_huf")),
        szamOszlop(7, QStringLiteral("Bruttó"), QStringLiteral("brutto_arbevetel_huf")),
        szamOszlop(8, QStringLiteral("Üzletkötői jutalék"), QStringLiteral("jutalek")),
    };
    m_report = listaReport(l);
}

FelvasarlasLista::~FelvasarlasLista() = default;

bool FelvasarlasLista::run(const FelvasarlasKeres& k, const QStringList& fajtaFeliratok)
{
    // Returns before the query or the report changes, so a refused run leaves the previous list in
    // place.
    if (!k.szuro.vanJeloltRaktar()) return false;
    lekerdezesNyit(m_query, felvasarlasStatement(k), QStringLiteral("felvasarlas_osszesites_listaForm_TetelekZReadOnlyQuery.sql"));
    setFejSzovegek(*m_report, fajtaFeliratok.value(k.fajta), felvasarlasSzuroSor(k));
    // The item column speaks only where the rows are per partner and item.
    for (platform::report::Control* c : m_report->controlsByTag(10)) c->enabled = k.fajta == kPartnerTetelFajta;
    if (platform::report::Control* o = m_report->control(QStringLiteral("QRLabel_Tulajdonos")); o && m_query.connection())
        o->caption = IniFunct::GetTulajdonosLine(*m_query.connection());
    return true;
}

// Needs a list with a connection, which it dereferences at once. Checks the right, reruns the
// query on a copy of the request, collects the texts in memory and writes them last.
int FelvasarlasLista::isoAdatlapok(const FelvasarlasKeres& k, const QString& userId, const QString& userNev)
{
    platform::db::Connection& db = *m_query.connection();
    const platform::db::Result jog =
        db.exec(QStringLiteral("SELECT coalesce(torzs_jog_partner_e, 0) FROM _setup WHERE userid = $1"), {userId});
    // A user without a row in _setup is refused just like one whose right is NULL or anything
    // other than 1.
    if (jog.rowCount() == 0 || jog.value(0, 0).toInt() != 1)
        throw platform::UserError(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    FelvasarlasKeres pk = k;
    pk.fajta = kPartnerTetelFajta;
    // The empty caption list is fine: value() gives an empty string for a missing index. This run
    // replaces the rows and headings shown by the list so far.
    if (!run(pk, {})) return 0;
    // The texts first, then every datasheet in one transaction.
    QList<QPair<qlonglong, QString>> sheets;
    // -1 means that no partner has been started, so the first call of close() stores nothing.
    qlonglong open = -1;
    QStringList items;
    // Stores the collected items as the open partner's text and empties the list for the next one;
    // it sees the current values because it captures by reference.
    auto close = [&] {
        if (open >= 0) sheets.append({open, isoSzoveg(k.szuro.datum1, k.szuro.datum2, items)});
        items.clear();
    };
    // A change of code between neighbouring rows ends a sheet: rows (7, A), (7, B), (9, C) give a
    // sheet for 7 with A and B when 9 arrives, and one for 9 after the loop.
    for (m_query.first(); !m_query.eof(); m_query.next()) {
        const qlonglong partner = m_query.fieldByName(QStringLiteral("kod")).asInteger();
        if (partner != open) {
            close();
            open = partner;
        }
        items << m_query.fieldByName(QStringLiteral("tetel_nev")).asString() + QStringLiteral(" (")
                     + platform::formatNumber(QString(), m_query.fieldByName(QStringLiteral("mennyiseg")).asDecimal())
                     + u')';
    }
    // The last partner has no following row to trigger its close, so it is stored here.
    close();
    if (sheets.isEmpty()) return 0;
    platform::db::Transaction tx(db);
    // The rating date is the end of the analysed period, not the day of writing, and the user's
    // name is cut to 30 characters.
    for (const auto& sheet : sheets)
        db.exec(QStringLiteral("UPDATE partner SET iso_beszallitott_termekek = $2, iso_minosites_datuma = $3, "
                               "iso_minosito = $4 WHERE kod = $1"),
                {sheet.first, sheet.second, k.szuro.datum2, userNev.left(30)});
    tx.commit();
    return int(sheets.size());
}

} // namespace analyses

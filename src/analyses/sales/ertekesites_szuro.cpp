/*
 * Turns the state of the sales filter panel into two parallel outputs: SQL condition lines with
 * bound values, and the readable filter line of a report. Small lookup functions and the
 * panelAdat() table supply the columns, captions, codes and differences between the windows; the
 * ErtekesitesSzuro methods reduce ticked rows to code lists or joined names. addSzuroFeltetelek()
 * and addSzuroReszek() combine these, mostly with the same tests for an unset filter, so a filter
 * changed in one usually needs the same change in the other. Values reach the statement as
 * parameters, while column names come from fixed tables.
 */
#include "analyses/sales/ertekesites_szuro.h"

#include <QtCore/QVariantList>

#include "data/ini_funct_text.h"
#include "platform/core/display_format.h"

namespace analyses {

// Order and duplicates are kept. An empty list stays empty and matches nothing under `= ANY`, so
// callers for whom empty means "no filter" must leave the condition out themselves.
QVariantList kodokParam(const QList<int>& kodok)
{
    QVariantList out;
    out.reserve(kodok.size());
    for (int v : kodok) out << v;
    return out;
}

namespace {

// The item's text columns the prefix filters test, in the panel's order.
struct SzovegSzuro {
    // Column and parameter name go into the SQL text, so they must be fixed names; mezo is a
    // member pointer that lets one loop read the matching field of whichever filter object is
    // passed.
    const char* oszlop;
    const char* param;
    QString ErtekesitesSzuro::*mezo;
};
// Parameter names must differ from the others bound to the same statement, since SqlSzoveg keeps
// values in a map and a repeated name overwrites the earlier value.
const SzovegSzuro kSzovegSzurok[] = {
    {"tetel.lang_0000040e", "nev", &ErtekesitesSzuro::nev},
    {"tetel.sor2", "sor2", &ErtekesitesSzuro::sor2},
    {"tetel.sor3", "sor3", &ErtekesitesSzuro::sor3},
    {"tetel.sor4", "sor4", &ErtekesitesSzuro::sor4},
    {"tetel.tetel_azonosito_kod", "tetel_azonosito_kod", &ErtekesitesSzuro::tetelAzonositoKod},
    {"tetel.besorolas", "besorolas", &ErtekesitesSzuro::besorolas},
    {"tetel.kapcsolt_fokonyviszam", "kapcsolt_fokonyviszam", &ErtekesitesSzuro::kapcsoltFokonyviszam},
};

} // namespace

// Kelte, and a value outside the enum, fall through to "kelte"; datumFelirat() falls back the same
// way, so column and caption stay in step.
QString datumOszlop(DatumFajta f)
{
    switch (f) {
    case DatumFajta::TeljDatum: return QStringLiteral("telj_datum");
    case DatumFajta::FizHatarido: return QStringLiteral("fiz_hatarido");
    case DatumFajta::Kelte: break;
    }
    return QStringLiteral("kelte");
}

QString datumFelirat(DatumFajta f)
{
    switch (f) {
    case DatumFajta::TeljDatum: return QStringLiteral("Teljesítés dátuma: ");
    case DatumFajta::FizHatarido: return QStringLiteral("Fizetési határideje: ");
    case DatumFajta::Kelte: break;
    }
    return QStringLiteral("Bizonylat kelte: ");
}

// The two lists differ in their first caption alone. Positions must match the rows of
// bizonylatFajtak() and the bizonylatok flags, eight in each.
const QStringList& bizonylatFeliratok(bool statisztika)
{
    static const QStringList rest = {QStringLiteral("Bizományba adás"), QStringLiteral("Nyugta kísérők"),
                                     QStringLiteral("Szállító levelek"), QStringLiteral("Számlák"),
                                     QStringLiteral("Proforma számla"),  QStringLiteral("Előlegszámla"),
                                     QStringLiteral("Export számla")};
    static const QStringList stat = QStringList{QStringLiteral("Egyéb raktárbizonylathoz kapcs.árbevétel")} + rest;
    static const QStringList other = QStringList{QStringLiteral("Egyéb raktárbizonylathoz kapcsolódó árbevétel")} + rest;
    return statisztika ? stat : other;
}

// Row 0 stands for two kinds, the other rows for one. A row outside 0 to 7 gives an empty list,
// because QList::value() returns a default instead of failing.
QList<int> bizonylatFajtak(int sor)
{
    static const QList<QList<int>> kinds = {{1, 7}, {2}, {3}, {4}, {5}, {9}, {16}, {18}};
    return kinds.value(sor);
}

// The position is the status code itself: addSzuroFeltetelek() compares tetel.hasznalatban with
// these indexes, so reordering the captions would mislabel the filter.
const QStringList& statuszFeliratok()
{
    static const QStringList l = {QStringLiteral("Inaktív"), QStringLiteral("Normál"), QStringLiteral("Elfekvő"),
                                  QStringLiteral("Rendelésre")};
    return l;
}

// A display text that doubles as the marker of an unset level, so code that fills fajtaNev must
// use exactly this string.
QString uresFajtaNev() { return QStringLiteral("< üres >"); }

// The name, not the code, decides whether a level is skipped: a level with any other name gets its
// condition, even with code 0. With the pattern "and (tetel.fajta%1 = :fajta%1)", level 3 becomes
// "and (tetel.fajta3 = :fajta3)" and binds fajta3, so minta must use that parameter name.
void fajtaFeltetelek(SqlSzoveg& s, const std::array<int, 6>& kodok, const std::array<QString, 6>& nevek,
                     const QString& minta)
{
    for (size_t i = 0; i < 6; ++i) {
        if (nevek[i] == uresFajtaNev()) continue;
        s.add(minta.arg(i + 1));
        s.bind(QStringLiteral("fajta%1").arg(i + 1), kodok[i]);
    }
}

QString nincsRaktarUzenet() { return QStringLiteral("Legalább egy raktárat ki kell választani a lista készítéshez!"); }

// Returns a reference to a static row, valid for the life of the program. v must be one of the
// enum's values, as the index is not checked.
const PanelAdat& panelAdat(PanelValtozat v)
{
    // Receipts, invoices, advance and export invoices; the profit analysis
    // takes the proforma instead of the advance invoice.
    static const std::array<bool, kBizonylatSorok> sales{false, false, true, false, true, false, true, true};
    static const std::array<bool, kBizonylatSorok> profit{false, false, true, false, true, true, false, true};
    // With no kind ticked, bizonylatFajtaSzuro() is empty and the statement gets no kind
    // condition.
    static const std::array<bool, kBizonylatSorok> none{};
    // Rows stand in the order of PanelValtozat, whose value is the index; a new variant needs its
    // row at the same place.
    static const PanelAdat table[] = {
        {true, false, DatumFajta::Kelte, sales, false, true, true, false, true, QStringLiteral("forras_raktar_kod")},
        {true, true, DatumFajta::Kelte, sales, false, true, false, true, true, QStringLiteral("forras_raktar_kod")},
        {false, false, DatumFajta::TeljDatum, profit, true, false, true, false, true, QStringLiteral("forras_raktar_kod")},
        {true, false, DatumFajta::Kelte, none, false, true, true, false, true, QStringLiteral("cel_raktar_kod")},
        {true, false, DatumFajta::Kelte, sales, false, true, false, false, false, QStringLiteral("forras_raktar_kod")},
    };
    return table[int(v)];
}

QList<int> ErtekesitesSzuro::jeloltRaktarak() const
{
    QList<int> out;
    for (const JeloltSor& r : raktarak)
        if (r.jelolt) out << r.kod;
    return out;
}

// The linked type is added even if its own row is not ticked. Ticking type 3 linked to 8 gives 3,
// 8; if 8 is ticked as well it appears twice, which does not change an `= ANY` test.
QList<int> ErtekesitesSzuro::mozgasnemSzuro() const
{
    QList<int> out;
    for (const JeloltSor& m : mozgasnemek) {
        if (!m.jelolt) continue;
        out << m.kod;
        if (m.kapcsolt != 0) out << m.kapcsolt;
    }
    return out;
}

// True for an empty list too, and then the filter line has no movement type part.
bool ErtekesitesSzuro::mindenMozgasnemJelolt() const
{
    for (const JeloltSor& m : mozgasnemek)
        if (!m.jelolt) return false;
    return true;
}

// An empty result means nothing is ticked, which addSzuroFeltetelek() reads as no restriction on
// kinds.
QList<int> ErtekesitesSzuro::bizonylatFajtaSzuro() const
{
    QList<int> out;
    for (int i = 0; i < kBizonylatSorok; ++i)
        if (bizonylatok[size_t(i)]) out += bizonylatFajtak(i);
    return out;
}

// An empty list does not count as all warehouses; it gives an empty text.
QString ErtekesitesSzuro::raktarSzoveg(bool mindenRaktarSzoveg) const
{
    QStringList names;
    bool all = !raktarak.isEmpty();
    for (const JeloltSor& r : raktarak) {
        if (r.jelolt) names << r.nev;
        else all = false;
    }
    if (all && mindenRaktarSzoveg) return QStringLiteral("[minden raktár]");
    return names.join(QStringLiteral(", "));
}

QString ErtekesitesSzuro::mozgasnemSzoveg() const
{
    QStringList names;
    for (const JeloltSor& m : mozgasnemek)
        if (m.jelolt) names << m.nev;
    return names.join(QStringLiteral(", "));
}

// Lists the six levels by position, including those left at the empty marker, so the reader can
// tell which level a name belongs to.
QString ErtekesitesSzuro::fajtaSzoveg() const
{
    QStringList l;
    for (const QString& n : fajtaNev) l << n;
    return l.join(QStringLiteral(", "));
}

QString ErtekesitesSzuro::statuszSzoveg() const
{
    QStringList l;
    for (int i = 0; i < 4; ++i)
        if (hasznalatban[size_t(i)]) l << statuszFeliratok()[i];
    return l.join(QStringLiteral(", "));
}

// Both ends belong to the period. The column is qualified with raktar_mozgas_fej, so the statement
// must use that table under its own name. The caller binds the two parameters; other names than
// the defaults let one statement hold two periods.
QString idoszakFeltetel(DatumFajta f, const QString& p1, const QString& p2)
{
    const QString col = QStringLiteral("raktar_mozgas_fej.") + datumOszlop(f);
    return QStringLiteral("(%1 >= :%2 and %1 <= :%3)").arg(col, p1, p2);
}

QString idoszakSzoveg(const ErtekesitesSzuro& sz)
{
    return datumFelirat(sz.datumFajta) + platform::formatDate(QString(), sz.datum1) + QStringLiteral(" - ")
           + platform::formatDate(QString(), sz.datum2);
}

// Needs raktar_mozgas in the statement, and raktar_mozgas_fej when partners are chosen.
void raktarTetelPartnerFeltetelek(const ErtekesitesSzuro& sz, PanelValtozat v, SqlSzoveg& s)
{
    // Warehouses: issued from (or, for purchases, received into) one of them.
    s.add(QStringLiteral("and (raktar_mozgas.%1 = ANY(:raktarak))").arg(panelAdat(v).raktarOszlop));
    // Added without a test for emptiness: no ticked warehouse means no rows, not all warehouses.
    // Callers can check vanJeloltRaktar() first, as AfabontasosLista::run() does.
    s.bind(QStringLiteral("raktarak"), kodokParam(sz.jeloltRaktarak()));
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("and (raktar_mozgas.tetel_kod = :tetel_kod)"));
        s.bind(QStringLiteral("tetel_kod"), sz.tetelKod);
    }
    if (!sz.partnerKodok.isEmpty()) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.partner_kod = ANY(:partnerek))"));
        s.bind(QStringLiteral("partnerek"), kodokParam(sz.partnerKodok));
    }
}

// Appends to a statement that already has a WHERE with at least one condition. Which tables it
// must name depends on the filters set: raktar_mozgas_fej and raktar_mozgas, tetel for the item
// filters, and partner for agent and postal code.
void addSzuroFeltetelek(const ErtekesitesSzuro& sz, const FeltetelOpciok& o, SqlSzoveg& s)
{
    const PanelAdat& p = panelAdat(o.valtozat);
    // False for Haszon alone: currency, payment method, shipping method and postal code are then
    // ignored even if sz has them set. Kinds and movement types are not tied to this flag.
    const bool doc = p.dokumentumSzurok;
    // 1. Period.
    if (o.datum) {
        // With o.datum false the caller writes the period itself and must also bind its dates.
        s.add(QStringLiteral("and ") + idoszakFeltetel(sz.datumFajta));
        s.bind(QStringLiteral("datum1"), sz.datum1);
        s.bind(QStringLiteral("datum2"), sz.datum2);
    }
    // 2. Document kinds: none ticked counts every kind.
    const QList<int> kinds = o.rogzitettFajtak.isEmpty() ? sz.bizonylatFajtaSzuro() : o.rogzitettFajtak;
    // rogzitettFajtak replaces the ticked kinds rather than narrowing them.
    if (!kinds.isEmpty()) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.bizonylat_fajta = ANY(:bizonylat_fajtak))"));
        s.bind(QStringLiteral("bizonylat_fajtak"), kodokParam(kinds));
    }
    // 3.-4. Currency, payment and shipping method.
    if (doc && !sz.devizaNev.isEmpty()) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.deviza_nev = :deviza_nev)"));
        s.bind(QStringLiteral("deviza_nev"), sz.devizaNev);
    }
    if (doc && sz.fizetesmodKod != 0) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.fizetesmod_kod = :fizetesmod_kod)"));
        s.bind(QStringLiteral("fizetesmod_kod"), sz.fizetesmodKod);
    }
    if (doc && sz.szallitasmodKod != 0) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.szallitasmod_kod = :szallitasmod_kod)"));
        s.bind(QStringLiteral("szallitasmod_kod"), sz.szallitasmodKod);
    }
    // 5. The creating user.
    if (o.valtozat != PanelValtozat::Beszerzes && o.valtozat != PanelValtozat::Afabontas && !sz.userId.isEmpty()) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.c_userid = :c_userid)"));
        s.bind(QStringLiteral("c_userid"), sz.userId);
    }
    // 6.-8. Warehouses, item, partners.
    raktarTetelPartnerFeltetelek(sz, o.valtozat, s);
    // 9. Movement types with their storno twins, so a storno cancels its original.
    const QList<int> types = sz.mozgasnemSzuro();
    // With no type ticked the condition is left out, so movements of all types count.
    if (!types.isEmpty()) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.mozgasnem_kod = ANY(:mozgasnemek))"));
        s.bind(QStringLiteral("mozgasnemek"), kodokParam(types));
    }
    // 10. Categories: a level left at "< üres >" adds nothing.
    if (sz.fajtaSzuro) fajtaFeltetelek(s, sz.fajtaKod, sz.fajtaNev, QStringLiteral("and (tetel.fajta%1 = :fajta%1)"));
    // 11. Prefixes of the item's texts, whatever the case; wildcards typed
    // match themselves.
    for (const SzovegSzuro& t : kSzovegSzurok) {
        const QString& text = sz.*(t.mezo);
        if (text.isEmpty()) continue;
        // `||` binds tighter than `like`, so the pattern is the upper-cased text followed by %.
        // Typing "csa" finds "Csavar" but not "Facsavar".
        s.add(QStringLiteral("and (upper(%1) like upper(:%2) || '%')").arg(QLatin1String(t.oszlop), QLatin1String(t.param)));
        s.bind(QLatin1String(t.param), IniFunct::EscapeLike(text));
    }
    // 12. Typical supplier.
    if (sz.jellemzoBeszallito != 0) {
        s.add(QStringLiteral("and (tetel.jellemzo_beszallito = :jellemzo_beszallito)"));
        s.bind(QStringLiteral("jellemzo_beszallito"), sz.jellemzoBeszallito);
    }
    // 13. Status: none ticked matches no item.
    if (o.valtozat != PanelValtozat::Beszerzes && p.tetelSzurok) {
        QList<int> st;
        for (int i = 0; i < 4; ++i)
            if (sz.hasznalatban[size_t(i)]) st << i;
        // The ticked codes run from 0 to 3, so 100 keeps the condition in place and lets it match
        // nothing, unlike kinds and types, where an empty list drops it.
        if (st.isEmpty()) st << 100;
        s.add(QStringLiteral("and (tetel.hasznalatban = ANY(:hasznalatban))"));
        s.bind(QStringLiteral("hasznalatban"), kodokParam(st));
    }
    // 14. Agent (the owner's variant names two).
    if (sz.uzletkotoKod >= 0) {
        // uzletkotoKodok replaces the single code rather than adding to it, and is looked at only
        // when uzletkotoKod is 0 or more. Zero is a real agent code here, while for most other
        // codes it means none.
        const QList<int> agents = sz.uzletkotoKodok.isEmpty() ? QList<int>{sz.uzletkotoKod} : sz.uzletkotoKodok;
        // The sub-select finds the agent's partners by itself, so such a statement need not join
        // partner; the other form does need it.
        if (o.profitAgent)
            s.add(QStringLiteral("and (raktar_mozgas_fej.partner_kod in (SELECT p.kod FROM partner p "
                                 "WHERE p.uzletkoto_kod = ANY(:uzletkotok)))"));
        else
            s.add(QStringLiteral("and (partner.uzletkoto_kod = ANY(:uzletkotok))"));
        s.bind(QStringLiteral("uzletkotok"), kodokParam(agents));
    }
    // 15. Partner's postal code.
    if (doc && !sz.iranyitoszam.isEmpty()) {
        s.add(QStringLiteral("and (partner.iszam = :iszam)"));
        s.bind(QStringLiteral("iszam"), sz.iranyitoszam);
    }
}

// Parts appear in the order of reszek, and a part the caller does not list is not shown even if
// its filter is set. Tests go by the code or key, while the text shown is the name stored beside
// it, so whoever sets a code must set its name too.
QString addSzuroReszek(QString l, const ErtekesitesSzuro& sz, const QList<SzuroResz>& reszek, bool mindenRaktarSzoveg,
                       bool statisztika)
{
    auto add = [&l](const QString& text) { l = IniFunct::AddFilterLabelText(l, text); };
    for (SzuroResz r : reszek) {
        switch (r) {
        case SzuroResz::Idoszak: add(idoszakSzoveg(sz)); break;
        case SzuroResz::Raktar: add(QStringLiteral("Raktár: ") + sz.raktarSzoveg(mindenRaktarSzoveg)); break;
        case SzuroResz::Mozgasnem:
            // Left out when every type is ticked, although the statement still carries the type
            // condition then.
            if (!sz.mindenMozgasnemJelolt()) add(QStringLiteral("Mozgásnemek: ") + sz.mozgasnemSzoveg());
            break;
        case SzuroResz::Tetel:
            if (sz.tetelKod != 0) add(QStringLiteral("Tétel: ") + sz.tetelNev);
            break;
        case SzuroResz::Partner:
            if (!sz.partnerKodok.isEmpty()) add(QStringLiteral("Partner: ") + sz.partnerSzoveg());
            break;
        case SzuroResz::Fajta:
            if (sz.fajtaSzuro) add(QStringLiteral("Fajta: ") + sz.fajtaSzoveg());
            break;
        case SzuroResz::Nev:
            if (!sz.nev.isEmpty()) add(QStringLiteral("Név: ") + sz.nev);
            break;
        case SzuroResz::Sor2:
            // The caption comes from the filter object, so the window can name these item lines
            // itself.
            if (!sz.sor2.isEmpty()) add(sz.sor2Cim + QStringLiteral(": ") + sz.sor2);
            break;
        case SzuroResz::Sor3:
            if (!sz.sor3.isEmpty()) add(sz.sor3Cim + QStringLiteral(": ") + sz.sor3);
            break;
        case SzuroResz::Sor4:
            if (!sz.sor4.isEmpty()) add(sz.sor4Cim + QStringLiteral(": ") + sz.sor4);
            break;
        case SzuroResz::TetelBesorolas:
            if (!sz.tetelAzonositoKod.isEmpty()) add(QStringLiteral("Tétel besorolás: ") + sz.tetelAzonositoKod);
            break;
        case SzuroResz::Besorolas:
            if (!sz.besorolas.isEmpty()) add(QStringLiteral("Besorolás: ") + sz.besorolas);
            break;
        case SzuroResz::Fokonyviszam:
            if (!sz.kapcsoltFokonyviszam.isEmpty()) add(QStringLiteral("Főkönyviszám: ") + sz.kapcsoltFokonyviszam);
            break;
        case SzuroResz::Felhasznalo:
            if (!sz.userId.isEmpty()) add(QStringLiteral("Felhasználó: ") + sz.userNev);
            break;
        case SzuroResz::JellBeszallito:
            if (sz.jellemzoBeszallito != 0) add(QStringLiteral("Jell. beszállító: ") + sz.jellemzoBeszallitoNev);
            break;
        case SzuroResz::Uzletkoto:
            if (sz.uzletkotoKod >= 0) add(QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
            break;
        case SzuroResz::Szallitasmod:
            if (sz.szallitasmodKod != 0) add(QStringLiteral("Szállításmód: ") + sz.szallitasmodNev);
            break;
        case SzuroResz::Fizetesmod:
            if (sz.fizetesmodKod != 0) add(QStringLiteral("Fizetésmód: ") + sz.fizetesmodNev);
            break;
        case SzuroResz::Statusz: add(QStringLiteral("Státusz: ") + sz.statuszSzoveg()); break;
        case SzuroResz::Bizonylatok: {
            const QStringList& caps = bizonylatFeliratok(statisztika);
            // One bracketed caption per ticked row; with none ticked nothing is added, in line
            // with the statement counting all kinds.
            for (int i = 0; i < kBizonylatSorok; ++i)
                if (sz.bizonylatok[size_t(i)]) add(u'[' + caps[i] + u']');
            break;
        }
        }
    }
    return l;
}

// 2024.01.01 to 2024.12.31 is 365 days apart, so it moves back one calendar year. 2023.01.01 to
// 2024.12.31 is 730 apart and gives 2021.01.01 to 2023.01.01. QDate::addYears() turns 29 February
// into 28 February when the earlier year has no such day.
Idoszak elozoIdoszak(const QDate& tol, const QDate& ig)
{
    const qint64 span = tol.daysTo(ig);
    if (span > 365) return {tol.addDays(-span), tol};
    return {tol.addYears(-1), ig.addYears(-1)};
}

} // namespace analyses

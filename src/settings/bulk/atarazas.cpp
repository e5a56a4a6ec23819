/*
 * Sets one price kind of the filtered items to the result of a formula over each item's own
 * prices. The preview and the run both compute through szamol, so the figures shown and the
 * figures written follow the same rules. A run checks the input and the permission first, then
 * hands bulk::futtat a locking query and a batch function, which is called back with the keys of
 * each batch. Filter, formula and target kind are members read at the time of each call, so they
 * have to stay unchanged while a run is going.
 */
#include "settings/bulk/atarazas.h"

#include <QtCore/QHash>

#include "data/ini_funct_text.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "settings/bulk/tetel_sor_nevek.h"

namespace bulk {

namespace {

// One evaluator is built on first use and shared by the formula test and the real calculation, so
// a rounding function accepted by the test is also known during the run.
const IniFormula::Evaluator& kiertekelo()
{
    static const IniFormula::Evaluator e = [] {
        IniFormula::Evaluator x;
        IniFormula::addRoundingFunctions(x);
        return x;
    }();
    return e;
}

// Prices are stored at four decimals, halves to even.
Decimal ar(const Decimal& d) { return d.rounded(4, platform::RoundingMode::HalfEven); }

} // namespace

// bulk::futtat opens its transaction on the main connection of dm, while the batches here read and
// write through conn. The two have to be the same connection, or the writes would fall outside the
// transaction and its row locks.
Atarazas::Atarazas(TDM& dm, platform::db::Connection& conn)
    : m_dm(dm)
    , m_conn(conn)
{
}

// The tip, the test and the calculation all take variable names from here. A formula reaches a
// price through this name alone, so a change to the rule would break formulas users already write.
QString Atarazas::valtozoNev(const QString& arNev)
{
    QString s = arNev;
    s.remove(u' ');
    return IniFunct::StripPunctuation(IniFunct::StripAccents(s));
}

std::vector<Atarazas::ArFajta> Atarazas::arFajtak() const
{
    const auto r = m_conn.exec(
        QStringLiteral("SELECT kod, lang_0000040e, coalesce(trim(automatikus_ertek), '') AS automatikus_ertek,"
                       " csak_olvashato FROM egysegarak ORDER BY lang_0000040e, kod"));
    std::vector<ArFajta> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        ArFajta a;
        a.kod = int(r.asInteger(i, QStringLiteral("kod")));
        a.nev = r.asString(i, QStringLiteral("lang_0000040e"));
        a.valtozo = valtozoNev(a.nev);
        // A kind with a non-blank automatic value or the read-only flag is still listed, because
        // its price may serve as a variable; ellenoriz refuses it as the target only.
        a.kezzelNemArazhato = !r.asString(i, QStringLiteral("automatikus_ertek")).isEmpty()
                              || r.asInteger(i, QStringLiteral("csak_olvashato")) == 1;
        out.push_back(a);
    }
    return out;
}

QString Atarazas::tipp() const
{
    QString s = QStringLiteral("Változók:\n");
    for (const ArFajta& a : arFajtak()) s += a.valtozo + u'\n';
    s += QStringLiteral("\nFüggvények:\n");
    static const char* const sorok[] = {
        "------------------------------------------------------",
        "Kerek(Kerekítendő szám, Tizedes jegyek száma)",
        "Kerek9(Kerekítendő szám, Tizedes jegyek száma)",
        "Kerek100Felett(Kerekítendő szám, Tizedes jegyek száma)",
        "KerekCsakFel(Kerekítendő szám, Tizedes jegyek száma)",
        "KerekCsakFel100Felett(Kerekítendő szám, Tizedes jegyek száma)",
        "------------------------------------------------------",
        "Tizedes jegyek száma, ha",
        " 0: 125.85 -> 126",
        " 1: 125.85 -> 130",
        "-1: 125.85 -> 125.9"};
    for (const char* sor : sorok) s += QString::fromUtf8(sor) + u'\n';
    return s;
}

IniFormula::Evaluation Atarazas::teszt() const
{
    // Every price kind gets a variable here, while szamol offers an item only the kinds it has a
    // price row for. A formula that passes this test can therefore still fail for single items.
    std::vector<IniFormula::Variable> v;
    for (const ArFajta& a : arFajtak()) v.push_back({a.valtozo, Decimal()});
    return kiertekelo().evaluate(keplet, v);
}

void Atarazas::ellenoriz() const
{
    const IniFormula::Evaluation e = teszt();
    // The vector is kept in a local because fajta points into it and is read after the loop.
    const auto fajtak = arFajtak();
    const ArFajta* fajta = nullptr;
    for (const ArFajta& a : fajtak)
        if (a.kod == egysegarKod) fajta = &a;
    // The refusals come in a fixed order: no valid target kind, then a kind that may not be priced
    // by hand, then an empty or faulty formula. The first one that applies is the text the user
    // sees.
    if (!fajta)
        throw platform::UserError(
            QStringLiteral("A program a képlet eredményét az eredmény mezőben megadott egységár felülírására "
                           "használja,\rezt az egységárat mindenképpen meg kell adnia !"));
    if (fajta->kezzelNemArazhato)
        throw platform::UserError(QStringLiteral(
            "Képlet alapján automatikusan előállított vagy csak olvasható egységár kézzel nem árazható !"));
    if (keplet.trimmed().isEmpty() || !e.ok)
        throw platform::UserError(
            QStringLiteral("Hibás a képlet! A képletmező melletti gomb alkalmas a képlet tesztelésére!"));
}

// Returns the FROM and WHERE parts shared by the list and the locking query. The inner join drops
// items without a price row of the target kind, and the alias te is also named by the FOR UPDATE
// clause in futtat. Placeholders are numbered by the length of params, so the caller must execute
// with this same list.
QString Atarazas::szuro(QVariantList& params) const
{
    return QStringLiteral(" FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod AND te.egysegar_kod = ")
        + param(params, egysegarKod) + QStringLiteral(" WHERE tetel.hasznalatban = 1")
        + csoportosSzuroFeltetel(szurok, params);
}

// Reads all price rows of the given items in one query, gathers them per item, then evaluates the
// formula item by item. The left join keeps price rows without a VAT key, which count as a rate of
// 0.
std::vector<Atarazas::Sor> Atarazas::szamol(const QVariantList& kodok) const
{
    QHash<int, QString> valtozok;
    for (const ArFajta& a : arFajtak()) valtozok.insert(a.kod, a.valtozo);
    const auto r = m_conn.exec(
        QStringLiteral("SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4,"
                       " te.egysegar_kod, te.egysegar, te.egysegar_brutto, coalesce(a.afakulcs, 0) AS afa"
                       " FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod"
                       " LEFT JOIN afa_kulcs a ON a.kod = te.afa_kulcs"
                       " WHERE tetel.kod = ANY($1::integer[]) ORDER BY tetel.kod, te.egysegar_kod"),
        {QVariant(kodok)});
    struct Adat {
        Sor sor;
        std::vector<IniFormula::Variable> v;
        Decimal afa;
        bool van = false;
    };
    QHash<int, Adat> adatok;
    for (int i = 0; i < r.rowCount(); ++i) {
        // The first row of an item creates its entry and later rows add to it, so one item with
        // three price rows ends up as one entry with three variables.
        Adat& a = adatok[int(r.asInteger(i, QStringLiteral("kod")))];
        tetelSorNevek(r, i, a.sor);
        const int fajta = int(r.asInteger(i, QStringLiteral("egysegar_kod")));
        const Decimal netto = r.asDecimal(i, QStringLiteral("egysegar"));
        a.v.push_back({valtozok.value(fajta), netto});
        if (fajta == egysegarKod) {
            a.van = true;
            a.sor.netto = netto;
            a.sor.brutto = r.asDecimal(i, QStringLiteral("egysegar_brutto"));
            a.afa = r.asDecimal(i, QStringLiteral("afa"));
        }
    }
    std::vector<Sor> out;
    // Walks the caller's keys rather than the hash, which has no usable order, so the result keeps
    // the sort order chosen for the list. Items without a row of the target kind are left out.
    for (const QVariant& k : kodok) {
        const auto it = adatok.find(k.toInt());
        if (it == adatok.end() || !it->van) continue;
        Sor s = it->sor;
        const IniFormula::Evaluation e = kiertekelo().evaluate(keplet, it->v);
        s.ok = e.ok;
        if (e.ok) {
            s.ujNetto = ar(e.value);
            // The gross price comes from the unrounded result, so rounding happens once. With a
            // result of 100.00005 and a rate of 27 the net price is 100.0000 and the gross price
            // 127.0001; taken from the rounded net price it would be 127.0000.
            s.ujBrutto = ar(e.value * (Decimal(1) + it->afa / Decimal(100)));
        } else {
            s.hiba = e.message;
        }
        out.push_back(s);
    }
    return out;
}

std::vector<Atarazas::Sor> Atarazas::lista() const
{
    QVariantList params;
    const auto r = m_conn.exec(
        QStringLiteral("SELECT tetel.kod") + szuro(params) + csoportosSorrend(szurok.sorrend), params);
    QVariantList kodok;
    for (int i = 0; i < r.rowCount(); ++i) kodok << r.asInteger(i, 0);
    return szamol(kodok);
}

// The formula cannot be evaluated in SQL, so the finished figures travel as parameters of the
// statement that arListaSql builds. It clears params before filling it.
QString Atarazas::listaSql(QVariantList& params) const
{
    std::vector<ArListaSor> sorok;
    for (const Sor& s : lista()) sorok.push_back({s.kod, s.netto, s.brutto, s.ok, s.ujNetto, s.ujBrutto});
    return arListaSql(sorok, params, QString(), QStringLiteral("ujar_netto"), QStringLiteral("ujar_brutto"));
}

QStringList Atarazas::szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                                  const QStringList& engkotNevek) const
{
    QString nev;
    for (const ArFajta& a : arFajtak())
        if (a.kod == egysegarKod) nev = a.nev;
    QStringList s{QStringLiteral("Egységár: ") + nev};
    s << csoportosSzuroReszek(szurok, tipusNevek, akciosNevek, engkotNevek);
    s << QStringLiteral("KÉPLET: (") + nev + QStringLiteral(" = ") + keplet + u')';
    return s;
}

Futas Atarazas::futtat(const std::function<bool(int, int)>& halad)
{
    ellenoriz();
    if (!vanJog(m_conn, "torzs_jog_tetel_e")) return Futas{Eredmeny::NincsJog, 0, {}};
    FutasTerv t;
    // The key order of this query decides which items share a batch. It locks both the item and
    // its price row of the target kind until the transaction ends.
    t.cim = QStringLiteral("Csoportos átárazás");
    t.kotegMeret = kotegMeret;
    t.zarSql = QStringLiteral("SELECT tetel.kod") + szuro(t.zarParams) + csoportosSorrend(szurok.sorrend)
        + QStringLiteral(" FOR UPDATE OF tetel, te");
    t.naplo = QStringLiteral("egységár ") + QString::number(egysegarKod) + QStringLiteral(" = ") + keplet;
    // Prices are computed again from the locked rows instead of being taken from an earlier
    // preview, so a change made since then is taken into account.
    t.koteg = [this](const QVariantList& kodok) {
        QVariantList k;
        QStringList netto, brutto;
        for (const Sor& s : szamol(kodok)) {
            if (!s.ok) continue;
            k << s.kod;
            netto << s.ujNetto.toString();
            brutto << s.ujBrutto.toString();
        }
        if (k.isEmpty()) return 0;
        // The first four entries must stay in this order, as the statement names them $1 to $4;
        // belyeg then appends the user as $5. The three arrays run in parallel, one position per
        // item.
        QVariantList p{QVariant(k), netto, brutto, egysegarKod};
        const QString sql = QStringLiteral("UPDATE tetel_egysegar te SET egysegar = v.n, egysegar_brutto = v.b,")
            + belyeg(p)
            + QStringLiteral(" FROM unnest($1::integer[], $2::numeric[], $3::numeric[]) AS v(k, n, b)"
                             " WHERE te.tetel_kod = v.k AND te.egysegar_kod = $4");
        return int(m_conn.exec(sql, p).affectedRows());
    };
    return bulk::futtat(m_dm, t, halad);
}

} // namespace bulk

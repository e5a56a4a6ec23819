#include "importexport/tetel_import.h"

#include <optional>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_lookups.h"
#include "data/info_queries.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_settings.h"
#include "platform/cells/cell_reader.h"
#include "platform/db/sql_text.h"
#include "platform/core/user_error.h"
#include "platform/db/transaction.h"
#include "settings/bulk/tomeges_futas.h"

namespace importexport {

using platform::Decimal;
using platform::db::quoteIdentifier;

namespace {

// The fields every mapping must give, with the line of each missing one.
struct Kotelezo {
    const char* mezo;
    const char* sor;
};
constexpr Kotelezo kKotelezok[] = {
    {"mennyisegi_egyseg", "- mennyiségi egység mező nincs definiálva (mennyisegi_egyseg)\r"},
    {"afa_kulcs", "- áfakulcs mező nincs definiálva (afa_kulcs)\r"},
    {"tetel_azonosito_kod", "- VTSZ/ITJ mező nincs definiálva (tetel_azonosito_kod)\r"},
    {"tetel_tipus", "- tétel típus mező nincs definiálva (tetel_tipus)\r"},
    {"lang_0000040e", "- név mező nincs definiálva (lang_0000040e)\r"},
};

const QString kNetto = QStringLiteral("tetel_egysegar_netto_alapertelmezett_egysegar");
const QString kBrutto = QStringLiteral("tetel_egysegar_brutto_alapertelmezett_egysegar");

bool belyegOszlop(const QString& n)
{
    static const QSet<QString> s{QStringLiteral("c_userid"), QStringLiteral("c_date"), QStringLiteral("c_time"),
                                 QStringLiteral("m_userid"), QStringLiteral("m_date"), QStringLiteral("m_time")};
    return s.contains(n);
}

enum class Fajta { Szoveg, Datum, Egesz, Szam, Egyeb };

Fajta fajta(const QString& tipus)
{
    if (tipus == u"varchar" || tipus == u"text" || tipus == u"bpchar") return Fajta::Szoveg;
    if (tipus == u"date") return Fajta::Datum;
    if (tipus == u"int2" || tipus == u"int4" || tipus == u"int8") return Fajta::Egesz;
    if (tipus == u"numeric" || tipus == u"float8" || tipus == u"float4") return Fajta::Szam;
    return Fajta::Egyeb;
}

// The cast a bound value gets on its way into a column: from a fixed list.
QString cast(const QString& tipus)
{
    static const QHash<QString, QString> m{
        {QStringLiteral("varchar"), QStringLiteral("text")}, {QStringLiteral("text"), QStringLiteral("text")},
        {QStringLiteral("bpchar"), QStringLiteral("text")},  {QStringLiteral("int2"), QStringLiteral("smallint")},
        {QStringLiteral("int4"), QStringLiteral("integer")}, {QStringLiteral("int8"), QStringLiteral("bigint")},
        {QStringLiteral("numeric"), QStringLiteral("numeric")}, {QStringLiteral("float8"), QStringLiteral("numeric")},
        {QStringLiteral("float4"), QStringLiteral("numeric")},  {QStringLiteral("date"), QStringLiteral("date")}};
    return m.value(tipus, QStringLiteral("text"));
}

std::optional<Decimal> szam(const platform::cells::Cell& c)
{
    if (auto n = c.number()) return n;
    const QString t = c.value.trimmed().isEmpty() ? c.shown.trimmed() : c.value.trimmed();
    if (auto d = Decimal::parse(t)) return d;
    return Decimal::parseHungarian(t);
}

QDate datum(const platform::cells::Cell& c)
{
    const QDate d = c.date();
    if (d.isValid()) return d;
    const QString t = c.shown.trimmed().isEmpty() ? c.value.trimmed() : c.shown.trimmed();
    for (const char* f : {"yyyy-MM-dd", "yyyy.MM.dd.", "yyyy.MM.dd", "yyyy. MM. dd.", "yyyy/MM/dd"}) {
        const QDate x = QDate::fromString(t.left(QString::fromLatin1(f).size()), QString::fromLatin1(f));
        if (x.isValid()) return x;
    }
    return {};
}

} // namespace

TetelImport::TetelImport(TDM& dm)
    : m_dm(dm)
{
}

std::vector<TetelImport::Oszlop> TetelImport::oszlopok(const QString& tabla) const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT column_name::text, udt_name::text FROM information_schema.columns"
                       " WHERE table_schema = 'public' AND table_name = $1 ORDER BY ordinal_position"),
        {tabla});
    std::vector<Oszlop> out;
    for (int i = 0; i < r.rowCount(); ++i) out.push_back({r.asString(i, 0), r.asString(i, 1)});
    return out;
}

QString TetelImport::mezoFelirat(const QString& mezo)
{
    static const QHash<QString, QString> feliratok{
        {QStringLiteral("lang_0000040e"), QStringLiteral("Megnevezés")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Megnevezés angolul")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Megnevezés németül")},
        {QStringLiteral("lang_0000040c"), QStringLiteral("Megnevezés franciául")},
        {QStringLiteral("lang_00000419"), QStringLiteral("Megnevezés oroszul")},
        {QStringLiteral("sor2"), QStringLiteral("2. sor")},
        {QStringLiteral("sor3"), QStringLiteral("3. sor")},
        {QStringLiteral("sor4"), QStringLiteral("4. sor")},
        {QStringLiteral("nyitas"), QStringLiteral("Nyitás dátuma")},
        {QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("Kapcsolt főkönyvi szám")},
        {QStringLiteral("vonalkod"), QStringLiteral("Vonalkód")},
        {QStringLiteral("tetel_tipus"), QStringLiteral("Tétel típus")},
        {QStringLiteral("afa_kulcs"), QStringLiteral("ÁFA kulcs")},
        {QStringLiteral("mennyisegi_egyseg"), QStringLiteral("Mennyiségi egység")},
        {QStringLiteral("engedely_koteles"), QStringLiteral("Engedélyköteles")},
        {QStringLiteral("tetel_csoport_kod"), QStringLiteral("Tételcsoport")},
        {QStringLiteral("tetel_azonosito_kod"), QStringLiteral("Tétel azonosító (VTSZ/SZJ)")},
        {QStringLiteral("besorolas"), QStringLiteral("Besorolás")},
        {QStringLiteral("kompenzacio_mezogazd"), QStringLiteral("Mezőgazdasági kompenzáció")},
        {QStringLiteral("pontertek"), QStringLiteral("Pontérték")},
        {QStringLiteral("jellemzo_beszallito"), QStringLiteral("Jellemző beszállító")},
        {QStringLiteral("garancia"), QStringLiteral("Garancia")},
        {QStringLiteral("tizedesjegy"), QStringLiteral("Tizedesjegyek")},
        {QStringLiteral("arlistaban"), QStringLiteral("Árlistában")},
        {QStringLiteral("akcios"), QStringLiteral("Akciós")},
        {QStringLiteral("hasznalatban"), QStringLiteral("Használatban")},
        {QStringLiteral("fajta1"), QStringLiteral("1. fajta")},
        {QStringLiteral("fajta2"), QStringLiteral("2. fajta")},
        {QStringLiteral("fajta3"), QStringLiteral("3. fajta")},
        {QStringLiteral("fajta4"), QStringLiteral("4. fajta")},
        {QStringLiteral("fajta5"), QStringLiteral("5. fajta")},
        {QStringLiteral("fajta6"), QStringLiteral("6. fajta")},
        {QStringLiteral("egyedi"), QStringLiteral("Egyedileg nyilvántartandó")},
        {QStringLiteral("webboltban"), QStringLiteral("Webboltban")},
        {QStringLiteral("webboltban_latogatas_szama"), QStringLiteral("Webbolti látogatások száma")},
        {QStringLiteral("webboltban_kosarbarakas_szama"), QStringLiteral("Webbolti kosárba rakások száma")},
        {QStringLiteral("webboltban_megrendeles_szama"), QStringLiteral("Webbolti megrendelések száma")},
        {QStringLiteral("minimum_keszlet"), QStringLiteral("Minimum készlet")},
        {QStringLiteral("maximum_keszlet"), QStringLiteral("Maximum készlet")},
        {QStringLiteral("haszonkulcs"), QStringLiteral("Haszonkulcs")},
        {QStringLiteral("minimum_haszonkulcs"), QStringLiteral("Minimum haszonkulcs")},
        {QStringLiteral("egy_egyseg_sulya"), QStringLiteral("Egy egység súlya")},
        {QStringLiteral("utolsobeszerzesiar"), QStringLiteral("Utolsó beszerzési ár")},
        {QStringLiteral("webboltban_akcio_szazalek"), QStringLiteral("Webbolti akció százaléka")},
        {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")},
        {QStringLiteral("leiras"), QStringLiteral("Leírás")},
        {QStringLiteral("forditottan_adozhat"), QStringLiteral("Fordítottan adózhat")},
        {QStringLiteral("fobizonylaton_nem_latszik"), QStringLiteral("Főbizonylaton nem látszik")},
        {QStringLiteral("webboltban_akcios"), QStringLiteral("Webboltban akciós")},
        {QStringLiteral("webboltban_kiemelt"), QStringLiteral("Webboltban kiemelt")},
        {QStringLiteral("szigoruszamadasu_nyomtatvany"), QStringLiteral("Szigorú számadású nyomtatvány")},
        {QStringLiteral("kozvetitett_szolglatatas"), QStringLiteral("Közvetített szolgáltatás")},
        {QStringLiteral("szoveges_kod"), QStringLiteral("Szöveges kód")},
        {QStringLiteral("utolsobeszerzesiardatuma"), QStringLiteral("Utolsó beszerzési ár dátuma")},
        {QStringLiteral("tetel_raktar_fifo_lock_date"), QStringLiteral("FIFO zárás dátuma")},
        {QStringLiteral("zaradek_lang_0000040e"), QStringLiteral("Záradék")},
        {QStringLiteral("zaradek_lang_00000409"), QStringLiteral("Záradék angolul")},
        {QStringLiteral("zaradek_lang_00000407"), QStringLiteral("Záradék németül")},
        {QStringLiteral("zaradek_lang_0000040c"), QStringLiteral("Záradék franciául")},
        {QStringLiteral("zaradek_lang_00000419"), QStringLiteral("Záradék oroszul")},
        {QStringLiteral("webbolt_nev"), QStringLiteral("Webbolti név")},
        {QStringLiteral("csomagolasi_egyseg"), QStringLiteral("Csomagolási egység")},
        {QStringLiteral("tetel_egysegar_netto_alapertelmezett_egysegar"), QStringLiteral("Alapértelmezett nettó egységár")},
        {QStringLiteral("tetel_egysegar_brutto_alapertelmezett_egysegar"), QStringLiteral("Alapértelmezett bruttó egységár")}};
    return feliratok.value(mezo);
}

QString TetelImport::mezoSzoveg(const QString& mezo)
{
    const QString felirat = mezoFelirat(mezo);
    return felirat.isEmpty() ? mezo : mezo + QStringLiteral(" – ") + felirat;
}

QStringList TetelImport::mezok() const
{
    QStringList out;
    for (const Oszlop& o : oszlopok(QStringLiteral("import_tetel")))
        if (o.nev != u"kod" && o.nev != u"fej_kod" && !belyegOszlop(o.nev)) out << o.nev;
    return out;
}

bool TetelImport::betoltve() const
{
    return m_fejKod > 0
        && mainConnectionOf(m_dm).exec(QStringLiteral("SELECT betoltve FROM import_fej WHERE kod = $1"), {m_fejKod})
                   .asInteger(0, 0)
               == 1;
}

int TetelImport::betoltottSorok() const
{
    if (m_fejKod == 0) return 0;
    const auto r =
        mainConnectionOf(m_dm).exec(QStringLiteral("SELECT betoltott_sorok FROM import_fej WHERE kod = $1"), {m_fejKod});
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

QString TetelImport::fajlValasztas(const QString& fajlNev)
{
    platform::db::Connection& c = mainConnectionOf(m_dm);
    {
        platform::db::Transaction tr(c);
        c.exec(QStringLiteral("INSERT INTO import_fej (file_name, c_userid, c_date, c_time)"
                              " VALUES ($1, $2, CURRENT_DATE, LOCALTIME(0)) ON CONFLICT (file_name) DO NOTHING"),
               {fajlNev, IniFunct::MainTable.UserId});
        m_fejKod = int(c.exec(QStringLiteral("SELECT kod FROM import_fej WHERE file_name = $1"), {fajlNev})
                           .asInteger(0, 0));
        tr.commit();
    }
    QString hiba;
    const auto sheet = platform::cells::ReadFirstSheet(fajlNev, {}, &hiba);
    if (!sheet) return hiba;
    QStringList fejlec;
    for (int col = 0; !sheet->cell(0, col).trimmed().isEmpty(); ++col) fejlec << sheet->cell(0, col).trimmed();
    const QStringList ismert = mezok();
    platform::db::Transaction tr(c);
    c.exec(QStringLiteral("UPDATE import SET torolve = 1 WHERE fej_kod = $1"), {m_fejKod});
    for (int i = 0; i < fejlec.size(); ++i) {
        const auto megvan = c.exec(
            QStringLiteral("UPDATE import SET azonosito = 0, torolve = 0 WHERE kod = (SELECT kod FROM import"
                           " WHERE fej_kod = $1 AND fajl_oszlop_neve = $2 AND oszlop_szama = $3 ORDER BY kod LIMIT 1)"),
            {m_fejKod, fejlec[i], i});
        if (megvan.affectedRows() > 0) continue;
        QString mezo;
        for (const QString& m : ismert)
            if (m.compare(fejlec[i], Qt::CaseInsensitive) == 0) mezo = m;
        c.exec(QStringLiteral("INSERT INTO import (fej_kod, fajl_oszlop_neve, tetel_mezo, oszlop_szama, azonosito,"
                              " torolve) VALUES ($1, $2, $3, $4, 0, 0)"),
               {m_fejKod, fejlec[i], mezo, i});
    }
    tr.commit();
    if (fejlec.isEmpty())
        return QStringLiteral(
            "Az elsődleges munkalapban az A1-es mezőben nem található meg az első oszlop neve!");
    return {};
}

std::vector<TetelImport::Hozzarendeles> TetelImport::hozzarendelesek() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT kod, fajl_oszlop_neve, tetel_mezo, oszlop_szama FROM import"
                       " WHERE fej_kod = $1 AND torolve = 0 ORDER BY oszlop_szama, kod"),
        {m_fejKod});
    std::vector<Hozzarendeles> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("fajl_oszlop_neve")),
                       r.asString(i, QStringLiteral("tetel_mezo")), int(r.asInteger(i, QStringLiteral("oszlop_szama")))});
    return out;
}

void TetelImport::setMezo(int importKod, const QString& mezo)
{
    const QString m = mezok().contains(mezo) ? mezo : QString();
    mainConnectionOf(m_dm).exec(QStringLiteral("UPDATE import SET tetel_mezo = $1 WHERE kod = $2 AND fej_kod = $3"),
                                {m, importKod, m_fejKod});
}

QString TetelImport::mezoHibaCim() { return QStringLiteral("Betöltési adatok nem állnak rendelkezésre"); }

QString TetelImport::mezokEllenorzese() const
{
    QSet<QString> van;
    for (const Hozzarendeles& h : hozzarendelesek()) van.insert(h.tetelMezo.toLower());
    QString hibak;
    for (const Kotelezo& k : kKotelezok)
        if (!van.contains(QString::fromLatin1(k.mezo))) hibak += QString::fromUtf8(k.sor);
    return hibak.isEmpty() ? QString() : QStringLiteral("Hibák jegyzéke:\r") + hibak;
}

TetelImport::Betoltes TetelImport::elozetesBetoltes(const std::function<bool(int)>& halad)
{
    Betoltes b;
    b.sor = betoltottSorok();
    if (m_fejKod == 0) {
        b.allapot = Allapot::Hianyos;
        b.hiba = QStringLiteral("Előbb válassza ki a betöltendő fájlt!");
        return b;
    }
    if (const QString h = mezokEllenorzese(); !h.isEmpty()) {
        b.allapot = Allapot::Hianyos;
        b.hiba = h;
        return b;
    }
    platform::db::Connection& c = mainConnectionOf(m_dm);
    const QString fajlNev =
        c.exec(QStringLiteral("SELECT file_name FROM import_fej WHERE kod = $1"), {m_fejKod}).asString(0, 0);
    QString hiba;
    const auto sheet = platform::cells::ReadFirstSheet(fajlNev, {}, &hiba);
    if (!sheet) {
        b.allapot = Allapot::Hiba;
        b.hiba = hiba;
        return b;
    }
    // Column number -> field, only fields the table has (others are ignored).
    QHash<QString, QString> tipusok;
    for (const Oszlop& o : oszlopok(QStringLiteral("import_tetel"))) tipusok.insert(o.nev, o.tipus);
    const QStringList ismert = mezok();
    QMap<int, QString> mezoje;
    for (const Hozzarendeles& h : hozzarendelesek())
        if (ismert.contains(h.tetelMezo)) mezoje.insert(h.oszlopSzama, h.tetelMezo);

    int sor = b.sor > 0 ? b.sor : 1;
    const auto vegeE = [&](int r) { return r >= sheet->rowCount() || sheet->at(r, 0).isEmpty(); };
    bool megallt = false;
    while (!vegeE(sor) && !megallt) {
        try {
            platform::db::Transaction tr(c);
            int kotegben = 0;
            while (!vegeE(sor) && kotegben < qMax(1, kotegMeret)) {
                if (halad && !halad(sor)) {
                    megallt = true;
                    break;
                }
                QMap<QString, QVariant> ertekek; // field -> value; a later column of one field wins
                for (auto it = mezoje.cbegin(); it != mezoje.cend(); ++it) {
                    const platform::cells::Cell& cell = sheet->at(sor, it.key());
                    const QString& mezo = it.value();
                    if (cell.isEmpty() || (cell.value.trimmed().isEmpty() && cell.shown.trimmed().isEmpty())) {
                        ertekek.insert(mezo, QVariant());
                        continue;
                    }
                    const auto rossz = [&](const char* mi) {
                        return platform::UserError(
                            QStringLiteral("A táblázat %1. sorában a(z) %2 mező értéke („%3”) nem %4!")
                                .arg(sor + 1)
                                .arg(mezo, cell.shown.isEmpty() ? cell.value : cell.shown, QString::fromUtf8(mi)));
                    };
                    switch (fajta(tipusok.value(mezo))) {
                    case Fajta::Datum: {
                        const QDate d = datum(cell);
                        if (!d.isValid()) throw rossz("dátum");
                        ertekek.insert(mezo, d.toString(Qt::ISODate));
                        break;
                    }
                    case Fajta::Egesz: {
                        const auto n = szam(cell);
                        if (!n || !(n->truncated() == *n)) throw rossz("egész szám");
                        ertekek.insert(mezo, n->toString());
                        break;
                    }
                    case Fajta::Szam: {
                        const auto n = szam(cell);
                        if (!n) throw rossz("szám");
                        ertekek.insert(mezo, n->toString());
                        break;
                    }
                    default:
                        ertekek.insert(mezo, cell.kind == platform::cells::CellKind::Text ? cell.value : cell.shown);
                    }
                }
                QVariantList params{m_fejKod};
                QStringList oszl{QStringLiteral("fej_kod")}, ert{QStringLiteral("$1")};
                for (auto it = ertekek.cbegin(); it != ertekek.cend(); ++it) {
                    oszl << quoteIdentifier(it.key());
                    ert << bulk::param(params, it.value()) + QStringLiteral("::") + cast(tipusok.value(it.key()));
                }
                oszl << QStringLiteral("c_userid") << QStringLiteral("c_date") << QStringLiteral("c_time");
                ert << bulk::param(params, IniFunct::MainTable.UserId) << QStringLiteral("CURRENT_DATE")
                    << QStringLiteral("LOCALTIME(0)");
                c.exec(QStringLiteral("INSERT INTO import_tetel (") + oszl.join(QStringLiteral(", "))
                           + QStringLiteral(") VALUES (") + ert.join(QStringLiteral(", ")) + u')',
                       params);
                ++sor;
                ++kotegben;
            }
            c.exec(QStringLiteral("UPDATE import_fej SET betoltott_sorok = $1, betoltve = $2 WHERE kod = $3"),
                   {sor, (!megallt && vegeE(sor)) ? 1 : 0, m_fejKod});
            tr.commit();
            b.sor = sor;
        } catch (const std::exception& e) {
            b.allapot = Allapot::Hiba;
            b.hiba = QString::fromUtf8(e.what());
            return b;
        }
    }
    if (vegeE(sor) && !megallt)
        c.exec(QStringLiteral("UPDATE import_fej SET betoltott_sorok = $1, betoltve = 1 WHERE kod = $2"),
               {sor, m_fejKod});
    b.sor = sor;
    b.allapot = megallt ? Allapot::Megszakitva : Allapot::Kesz;
    return b;
}

void TetelImport::torles()
{
    platform::db::Transaction tr(mainConnectionOf(m_dm));
    mainConnectionOf(m_dm).exec(QStringLiteral("DELETE FROM import_tetel WHERE fej_kod = $1"), {m_fejKod});
    mainConnectionOf(m_dm).exec(QStringLiteral("UPDATE import_fej SET betoltott_sorok = 0, betoltve = 0 WHERE kod = $1"),
                                {m_fejKod});
    tr.commit();
}

QStringList TetelImport::kitoltottMezok() const
{
    std::vector<Oszlop> oszl;
    for (const Oszlop& o : oszlopok(QStringLiteral("import_tetel")))
        if (o.nev != u"fej_kod" && !belyegOszlop(o.nev)) oszl.push_back(o);
    QStringList reszek;
    for (const Oszlop& o : oszl) {
        const QString n = QStringLiteral("import_tetel.") + quoteIdentifier(o.nev);
        switch (fajta(o.tipus)) {
        case Fajta::Szoveg: reszek << QStringLiteral("coalesce(bool_or(coalesce(%1, '') NOT IN ('', '0')), false)::int").arg(n); break;
        case Fajta::Egesz:
        case Fajta::Szam: reszek << QStringLiteral("coalesce(bool_or(coalesce(%1, 0) <> 0), false)::int").arg(n); break;
        default: reszek << QStringLiteral("coalesce(bool_or(%1 IS NOT NULL), false)::int").arg(n);
        }
    }
    const auto r = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT ") + reszek.join(QStringLiteral(", "))
                                             + QStringLiteral(" FROM import_tetel WHERE fej_kod = $1"),
                                         {m_fejKod});
    QStringList out;
    for (int i = 0; i < int(oszl.size()); ++i)
        if (r.rowCount() && r.asInteger(0, i) == 1) out << oszl[i].nev;
    return out;
}

QStringList TetelImport::kulcsMezok() const
{
    QSet<QString> tetel;
    for (const Oszlop& o : oszlopok(QStringLiteral("tetel"))) tetel.insert(o.nev);
    QStringList out;
    for (const QString& m : kitoltottMezok())
        if (m != u"kod" && tetel.contains(m)) out << m;
    return out;
}

TetelImport::Szin TetelImport::szin(bool uj, bool egyezik, bool taroltUres, bool erkezik)
{
    if (uj) return Szin::Uj;
    if (egyezik) return Szin::Egyezo;
    if (erkezik && taroltUres) return Szin::Kitolto;
    if (erkezik) return Szin::Eltero;
    return Szin::Alap;
}

TetelImport::EllenorzoLista TetelImport::ellenorzoLista(const QString& kulcs, const FajtaSzuro& szuro) const
{
    EllenorzoLista l;
    if (!kulcsMezok().contains(kulcs)) return l;
    QHash<QString, QString> tipus, tetelTipus;
    for (const Oszlop& o : oszlopok(QStringLiteral("import_tetel"))) tipus.insert(o.nev, o.tipus);
    for (const Oszlop& o : oszlopok(QStringLiteral("tetel"))) tetelTipus.insert(o.nev, o.tipus);
    QVariantList params;
    const QString arKod =
        bulk::param(params, mainConnectionOf(m_dm)
                      .exec(QStringLiteral("SELECT kod FROM egysegarak ORDER BY alapertelmezett DESC, kod LIMIT 1"))
                      .asInteger(0, 0));
    l.oszlopok = kitoltottMezok();
    QStringList valaszt, hasonlit;
    for (const QString& m : l.oszlopok) {
        const QString i = QStringLiteral("import_tetel.") + quoteIdentifier(m);
        const QString t = QStringLiteral("tetel.") + quoteIdentifier(m);
        valaszt << i + QStringLiteral("::text");
        if (m == u"kod") continue;
        if (m == kNetto || m == kBrutto) {
            const QString tarolt =
                QStringLiteral("(SELECT %1 FROM tetel_egysegar WHERE tetel_kod = tetel.kod AND egysegar_kod = %2 LIMIT 1)")
                    .arg(m == kNetto ? QStringLiteral("egysegar") : QStringLiteral("egysegar_brutto"), arKod);
            hasonlit << QStringLiteral("coalesce(%1 = %2, false)").arg(i, tarolt)
                     << QStringLiteral("coalesce(%1 = 0, false)").arg(tarolt)
                     << QStringLiteral("coalesce(%1, 0) <> 0").arg(i);
            continue;
        }
        if (!tetelTipus.contains(m)) {
            hasonlit << QStringLiteral("false") << QStringLiteral("false") << QStringLiteral("false");
            continue;
        }
        switch (fajta(tipus.value(m))) {
        case Fajta::Szoveg:
            hasonlit << QStringLiteral("coalesce(lower(%1) = lower(%2), false)").arg(i, t)
                     << QStringLiteral("coalesce(%1, '') = ''").arg(t) << QStringLiteral("coalesce(%1, '') <> ''").arg(i);
            break;
        case Fajta::Datum:
            hasonlit << QStringLiteral("coalesce(%1 = %2, false)").arg(i, t) << QStringLiteral("%1 IS NULL").arg(t)
                     << QStringLiteral("%1 IS NOT NULL").arg(i);
            break;
        default:
            hasonlit << QStringLiteral("coalesce(%1 = %2, false)").arg(i, t) << QStringLiteral("coalesce(%1, 0) = 0").arg(t)
                     << QStringLiteral("coalesce(%1, 0) <> 0").arg(i);
        }
    }
    QString join = QStringLiteral("tetel.%1 = import_tetel.%1").arg(quoteIdentifier(kulcs));
    if (szuro.aktiv)
        for (int lv = 0; lv < 6; ++lv)
            if (szuro.kod[lv] != 0)
                join += QStringLiteral(" AND tetel.fajta%1 = ").arg(lv + 1) + bulk::param(params, szuro.kod[lv]);
    for (QString& h : hasonlit) h = u'(' + h + QStringLiteral(")::int");
    const QString sql = QStringLiteral("SELECT ") + valaszt.join(QStringLiteral(", "))
        + (hasonlit.isEmpty() ? QString() : QStringLiteral(", ") + hasonlit.join(QStringLiteral(", ")))
        + QStringLiteral(", (tetel.kod IS NULL)::int AS uj_tetel FROM import_tetel LEFT JOIN tetel ON (") + join
        + QStringLiteral(") WHERE import_tetel.fej_kod = ") + bulk::param(params, m_fejKod)
        + QStringLiteral(" ORDER BY import_tetel.kod, tetel.kod");
    const auto r = mainConnectionOf(m_dm).exec(sql, params);
    const int n = int(l.oszlopok.size());
    const auto igaz = [&](int row, int col) { return !r.isNull(row, col) && r.asInteger(row, col) == 1; };
    for (int row = 0; row < r.rowCount(); ++row) {
        EllenorzoSor s;
        s.kod = int(r.asInteger(row, 0));
        s.uj = igaz(row, r.columnCount() - 1);
        int h = n;
        for (int col = 0; col < n; ++col) {
            s.ertekek << r.asString(row, col);
            if (l.oszlopok[col] == u"kod") {
                s.szinek.push_back(Szin::Alap);
                continue;
            }
            s.szinek.push_back(szin(s.uj, igaz(row, h), igaz(row, h + 1), igaz(row, h + 2)));
            h += 3;
        }
        l.sorok.push_back(std::move(s));
    }
    l.kulcs = kulcs;
    l.nyitva = true;
    return l;
}

void TetelImport::arParbol(const Decimal& netto, const Decimal& brutto, const Decimal& afa, Decimal& ujNetto,
                           Decimal& ujBrutto)
{
    const Decimal szaz(100);
    if (!netto.isZero()) {
        ujNetto = netto;
        ujBrutto = netto * (szaz + afa) / szaz;
    } else {
        ujBrutto = brutto;
        ujNetto = brutto * szaz / (szaz + afa);
    }
    ujNetto = ujNetto.rounded(4, platform::RoundingMode::HalfEven);
    ujBrutto = ujBrutto.rounded(4, platform::RoundingMode::HalfEven);
}

TetelImport::Letrehozas TetelImport::betoltesInditas(const EllenorzoLista& lista,
                                                     const std::function<bool(int, int)>& halad)
{
    Letrehozas e;
    if (!lista.nyitva) {
        e.hiba = QStringLiteral("Előbb nyissa meg az ellenőrző listát!");
        return e;
    }
    if (!bulk::vanJog(mainConnectionOf(m_dm), "torzs_jog_tetel_i")) {
        e.nincsJog = true;
        return e;
    }
    platform::db::Connection& c = mainConnectionOf(m_dm);
    QSet<QString> tetelOszlop;
    for (const Oszlop& o : oszlopok(QStringLiteral("tetel"))) tetelOszlop.insert(o.nev);
    const std::vector<Oszlop> importOszlop = oszlopok(QStringLiteral("import_tetel"));

    // The defaults of a new item; the sheet's values override them.
    TMennyisegiEgysegInfo mee;
    lookupsOf(m_dm).GetDefaultMennyisegiEgyseg(mee);
    const auto setup = c.exec(QStringLiteral("SELECT coalesce(default_haszonkulcs, 0), coalesce(default_minimum_haszonkulcs, 0)"
                                             " FROM _setup_main ORDER BY kod LIMIT 1"));
    const int arKod = dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QStringLiteral("HUF"));
    std::vector<std::pair<QString, QVariant>> alap{
        {QStringLiteral("engedely_koteles"), 0},
        {QStringLiteral("egyedi"), 0},
        {QStringLiteral("webboltban"), 1},
        {QStringLiteral("arlistaban"), 1},
        {QStringLiteral("tetel_tipus"), lookupsOf(m_dm).LegtobbTetelTipus() >= 1 ? lookupsOf(m_dm).LegtobbTetelTipus() : 0},
        {QStringLiteral("mennyisegi_egyseg"), mee.Kod > 0 ? QVariant(mee.Kod) : QVariant()},
        {QStringLiteral("haszonkulcs"), setup.rowCount() ? setup.asString(0, 0) : QStringLiteral("0")},
        {QStringLiteral("minimum_haszonkulcs"), setup.rowCount() ? setup.asString(0, 1) : QStringLiteral("0")},
        {QStringLiteral("afa_kulcs"), dminfo::GetAlapertelmezettAfa(mainConnectionOf(m_dm))},
        {QStringLiteral("tizedesjegy"), 2},
        {QStringLiteral("hasznalatban"), 1},
    };
    for (int lv = 0; lv < 6; ++lv) {
        const int k = IniFunct::MainTable.UresFajtaKod[size_t(lv)];
        alap.push_back({QStringLiteral("fajta%1").arg(lv + 1), k > 0 ? QVariant(k) : QVariant()});
    }
    QHash<QString, QString> tipus;
    for (const Oszlop& o : importOszlop) tipus.insert(o.nev, o.tipus);
    QHash<QString, QString> tetelTipus;
    for (const Oszlop& o : oszlopok(QStringLiteral("tetel"))) tetelTipus.insert(o.nev, o.tipus);

    std::vector<int> ujak;
    for (const EllenorzoSor& s : lista.sorok)
        if (s.uj && (ujak.empty() || ujak.back() != s.kod)) ujak.push_back(s.kod);
    const int db = int(ujak.size());
    for (int pos = 0; pos < db; ++pos) {
        if (halad && !halad(pos, db)) {
            e.megszakitva = true;
            break;
        }
        int tetelKod = 0;
        try {
            platform::db::Transaction tr(c);
            const auto sor = c.exec(QStringLiteral("SELECT * FROM import_tetel WHERE kod = $1 AND fej_kod = $2"),
                                    {ujak[size_t(pos)], m_fejKod});
            if (sor.rowCount() == 0) continue;
            QVariantList params{ujak[size_t(pos)]};
            QStringList oszl, ert;
            QSet<QString> kesz;
            for (const auto& [nev, v] : alap) {
                oszl << quoteIdentifier(nev);
                if (tipus.contains(nev) && !sor.isNull(0, nev))
                    ert << QStringLiteral("i.") + quoteIdentifier(nev);
                else
                    ert << bulk::param(params, v) + QStringLiteral("::") + cast(tetelTipus.value(nev));
                kesz.insert(nev);
            }
            for (const Oszlop& o : importOszlop) {
                if (kesz.contains(o.nev) || o.nev == u"kod" || o.nev == u"fej_kod" || belyegOszlop(o.nev)
                    || !tetelOszlop.contains(o.nev) || sor.isNull(0, o.nev))
                    continue;
                oszl << quoteIdentifier(o.nev);
                ert << QStringLiteral("i.") + quoteIdentifier(o.nev);
            }
            if (!kesz.contains(QStringLiteral("nyitas")) && sor.isNull(0, QStringLiteral("nyitas"))) {
                oszl << QStringLiteral("nyitas");
                ert << QStringLiteral("CURRENT_DATE");
            }
            oszl << QStringLiteral("c_userid") << QStringLiteral("c_date") << QStringLiteral("c_time");
            ert << bulk::param(params, IniFunct::MainTable.UserId) << QStringLiteral("CURRENT_DATE")
                << QStringLiteral("LOCALTIME(0)");
            const auto uj = c.exec(QStringLiteral("INSERT INTO tetel (") + oszl.join(QStringLiteral(", "))
                                       + QStringLiteral(") SELECT ") + ert.join(QStringLiteral(", "))
                                       + QStringLiteral(" FROM import_tetel i WHERE i.kod = $1 RETURNING kod, afa_kulcs"),
                                   params);
            tetelKod = int(uj.asInteger(0, 0));
            const Decimal netto = sor.isNull(0, kNetto) ? Decimal() : sor.asDecimal(0, kNetto);
            const Decimal brutto = sor.isNull(0, kBrutto) ? Decimal() : sor.asDecimal(0, kBrutto);
            if (!netto.isZero() || !brutto.isZero()) {
                const auto afa =
                    c.exec(QStringLiteral("SELECT coalesce(afakulcs, 0) FROM afa_kulcs WHERE kod = $1"), {uj.asInteger(0, 1)});
                Decimal n, b;
                arParbol(netto, brutto, afa.rowCount() ? afa.asDecimal(0, 0) : Decimal(), n, b);
                QVariantList ap{b.toString(), n.toString(), tetelKod, arKod};
                c.exec(QStringLiteral("UPDATE tetel_egysegar SET egysegar_brutto = $1::numeric, egysegar = $2::numeric,")
                           + bulk::belyeg(ap) + QStringLiteral(" WHERE tetel_kod = $3 AND egysegar_kod = $4"),
                       ap);
            }
            tr.commit();
            e.tetelKodok.push_back(tetelKod);
            ++e.db;
        } catch (const platform::db::CommitUncertain&) {
            // The item may be stored or not: it is neither counted nor made
            // again; the user checks it before going on.
            e.hiba = platform::db::CommitUncertain::text();
            e.bizonytalanKod = tetelKod;
            break;
        } catch (const std::exception& x) {
            e.hiba = QString::fromUtf8(x.what());
            break;
        }
    }
    if (halad && !e.megszakitva) halad(db, db);
    if (e.db > 0)
        auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL"),
                                 QStringLiteral("Tétel betöltés: ") + QString::number(e.db) + QStringLiteral(" új tétel"));
    return e;
}

} // namespace importexport

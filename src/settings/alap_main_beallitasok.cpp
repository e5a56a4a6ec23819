/*
 * Gathers settings from three tables into one flat map and writes back just the entries that
 * differ from an earlier copy of it. Columns of `_setup_main` stand in the map under their bare
 * names, those of `tulajdonos` and `_68_havi_statisztika_level` under a prefix. olvas builds the
 * map, the free functions for the letter's header and footer change entries in it, and ment
 * compares it with the map first read and makes one UPDATE per table that has changes. The
 * `_setup_main` column list comes from the database catalogue less the names held back here, and
 * it governs both what is read and which keys may be written.
 */
#include "settings/alap_main_beallitasok.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "data/audit_service.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

namespace settings {

using platform::db::quoteIdentifier;

namespace {

// The prefix keeps an owner column apart from a `_setup_main` column of the same name in the
// shared map. It belongs to the map key alone: ment cuts it off before the name goes into SQL.
const QString kTulajdonos = QStringLiteral("tulajdonos.");
// The monthly statistics mail's settings, edited on the mail tab.
const QString kHaviLevel = QStringLiteral("havi_level.");

// ment accepts a prefixed key only if its column is in this list, and olvas fills the map from it.
// The SELECT in olvas spells the same columns out, so a column added here must be added there too.
QStringList haviLevelOszlopok()
{
    return {QStringLiteral("cimzett"), QStringLiteral("megszolitas"), QStringLiteral("alairas")};
}

} // namespace

// Bare column names, without the map's prefix. olvas selects exactly these and ment accepts
// exactly these, so a name added here is both read and saved.
QStringList alapMainTulajdonosOszlopok()
{
    return {QStringLiteral("kiallito_sorok"), QStringLiteral("vevo_sorok"),
            QStringLiteral("segitseg_a_munka_megkezdesehez")};
}

// An entry is identified by its column. The file name is not unique:
// `visszaigazolas_allandoszoveg` and `egyedi_57_foglalas_allandoszoveg` share one.
const std::vector<AllandoSzoveg>& allandoSzovegek()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers into the vector stay valid.
    static const std::vector<AllandoSzoveg> t = [] {
        const char* const s[][2] = {
            {"szamla_allandoszoveg", "Állandó szöveg a számlán"},
            {"exportszamla_allandoszoveg", "Állandó szöveg az Export számlán"},
            {"raktarbiz_allandoszoveg", "Állandó szöveg a raktárbizonylaton"},
            {"bizatadas_allandoszoveg", "Állandó szöveg a bizományosi átadón"},
            {"szallito_allandoszoveg", "Állandó szöveg a szállítólevélen"},
            {"proformaszamla_allandoszoveg", "Állandó szöveg a proforma számlán"},
            {"visszaigazolas_allandoszoveg", "Állandó szöveg a visszaigazoláson"},
            {"kimenomegrendeles_allandoszoveg", "Állandó szöveg a kimenő megrendelésen"},
            {"arajanlat_allandoszoveg", "Állandó szöveg az árajánlaton"},
            {"nyugta_allandoszoveg", "Állandó szöveg a nyugtán"},
            {"projektfelhasznalas_allandoszoveg", "Állandó szöveg a projekt felhasználás szállítón"},
            {"felvasarlasijegy_allandoszoveg", "Állandó szöveg a felvásárlási jegyen"},
            {"arajanlatkero_allandoszoveg", "Állandó szöveg az árajánlat bekérőn"},
            {"atveteli_jegy_allandoszoveg", "Állandó szöveg az átvételi jegyen"},
            {"egyedi_57_foglalas_allandoszoveg", "Állandó szöveg a visszaigazoláson"},
            {"komissio_allandoszoveg", "Állandó szöveg a komissión"},
            {"munkalap_allandoszoveg", "Állandó szöveg a MUNKALAP-on"},
            {"munkalap_allandoszoveg2", "Állandó szöveg a MUNKALAP tetején"},
            {"munkalap_atvetelielismerveny", "Állandó szöveg a MUNKALAP-hoz kapcsolódó átvételi elismervényben"},
            {"level_fizetesifelszolitas_szoveg", "Fizetési felszólítás szöveg"},
            {"level_kotelezettseg_szoveg", "Kötelezettség közlő levél szöveg"},
            {"level_egyenlegkozlo_szoveg", "Egyenleg közlő levél szöveg"},
            {"egyedilevel_default", "Egyedilevél kiinduló sablon"},
        };
        std::vector<AllandoSzoveg> out;
        // The literals hold accented letters, hence the explicit UTF-8 conversion for both texts.
        for (const auto& row : s) out.push_back({QString::fromUtf8(row[0]), QString::fromUtf8(row[1])});
        return out;
    }();
    return t;
}

QString kepTulNagyText() { return QStringLiteral("A betöltendő fájl mérete nagyobb 300 KByte-nál!"); }
QString kepTulNagyCim() { return QStringLiteral("Túl nagy fájl hiba..."); }

QByteArray kepBetoltes(const QString& fajl)
{
    QFile f(fajl);
    // The size is tested before opening, so an oversized file is refused without being read. A
    // missing file has size 0 here, passes, and is reported by the failed open below. Exactly
    // 300000 bytes is still accepted.
    if (QFileInfo(fajl).size() > kKepMaxMeret) throw platform::UserError(kepTulNagyText(), kepTulNagyCim());
    if (!f.open(QIODevice::ReadOnly))
        throw platform::UserError(QStringLiteral("A fájl nem olvasható: ") + fajl);
    // Asks for one byte more than the limit: if the file grew after the first test, 300001 bytes
    // come back and the next line refuses it, instead of a silently cut picture being returned.
    QByteArray data = f.read(kKepMaxMeret + 1);
    if (data.size() > kKepMaxMeret) throw platform::UserError(kepTulNagyText(), kepTulNagyCim());
    return data;
}

void fejreszTipusBeallitas(QVariantMap& sor, int tipus)
{
    sor.insert(QStringLiteral("level_fejresz_tipus"), tipus);
    // A null of type QByteArray rather than a missing key: the key must be in the map for ment to
    // see the change, and its null value is what empties the column.
    sor.insert(QStringLiteral("level_fejresz_grafika"), QVariant(QMetaType::fromType<QByteArray>()));
}

// Both branches set type 2 together with the picture, so the two entries cannot disagree after a
// load. The map alone changes; nothing reaches the database until ment.
void fejreszKepBetoltes(QVariantMap& sor, bool labresz, const QByteArray& kep)
{
    if (labresz) {
        sor.insert(QStringLiteral("level_labresz_tipus"), 2);
        sor.insert(QStringLiteral("level_labresz_grafika"), kep);
    } else {
        // Must come before the picture is inserted, because this call also empties
        // `level_fejresz_grafika`; the other way round the new picture would be lost.
        fejreszTipusBeallitas(sor, 2);
        sor.insert(QStringLiteral("level_fejresz_grafika"), kep);
    }
}

AlapMainBeallitasok::AlapMainBeallitasok(platform::db::Connection& conn)
    : m_conn(conn)
{
}

// oszlopok drops these names from the catalogue's list. A column added to `_setup_main` and not
// named here is therefore read by olvas and accepted by ment without further code.
QStringList AlapMainBeallitasok::nemSzerkesztett()
{
    QStringList out{QStringLiteral("kod"),
                    QStringLiteral("partner_megkulonboztetes_tiltasa"),
                    QStringLiteral("penztarbiz_kezeles_azonnaliszamla_eseten"),
                    QStringLiteral("belso_mozgas_partnerkodja"),
                    QStringLiteral("belso_mozgas_fizetesmodja"),
                    QStringLiteral("default_mennyisegi_egyseg"),
                    QStringLiteral("tetel_tukrozes_hatterben"),
                    QStringLiteral("egyedi_54_szallito_bizonylatok_mozgasneme"),
                    QStringLiteral("egyedi_54_szallitasi_bizonylatok_mozgasneme"),
                    QStringLiteral("minusz_keszlet"),
                    QStringLiteral("webbolt_keszlet_forras_raktar"),
                    QStringLiteral("arfolyam_automatikus_frissites_mnbtol_idopont"),
                    QStringLiteral("arfolyam_automatikus_frissites_mnbtol_utolsodatum"),
                    QStringLiteral("szamla_gyujtoszamla_formatum_szallito"),
                    QStringLiteral("szamla_gyujtoszamla_formatum_projektszallito"),
                    QStringLiteral("exportszamla_gyujtoszamla_formatum_szallito"),
                    QStringLiteral("exportszamla_gyujtoszamla_formatum_projektszallito"),
                    QStringLiteral("szamla_bizonylat_hivatkozas_elolegszamla"),
                    QStringLiteral("egyedi_57_foglalas_peldanyszam"),
                    QStringLiteral("egyedi_egysorors_bizonylat"),
                    QStringLiteral("rendszeres_szalazaskor_a_teljesites_datum"),
                    QStringLiteral("abev_inditofajl"),
                    QStringLiteral("abev_import_konyvtar")};
    // Adds names such as `bizonylat_betujel_6`; columns of this family with another ending are not
    // held back.
    for (const char* k : {"6", "7", "8", "19", "20", "57", "105"}) out << QStringLiteral("bizonylat_betujel_") + QLatin1String(k);
    return out;
}

QStringList AlapMainBeallitasok::oszlopok()
{
    // The list is kept for the life of the object, so a column added to the table later is seen
    // only by a new object. An empty list is not kept and is asked for again.
    if (!m_oszlopok.isEmpty()) return m_oszlopok;
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT column_name::text FROM information_schema.columns "
                       "WHERE table_schema = current_schema() AND table_name = '_setup_main' ORDER BY ordinal_position"));
    const QStringList kihagy = nemSzerkesztett();
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString c = r.asString(i, 0);
        // Skipping the `levelkuldo_` columns here keeps them out of the SELECT in olvas as well as
        // out of ment.
        if (kihagy.contains(c) || c.startsWith(QLatin1String("levelkuldo_"))) continue;
        m_oszlopok << c;
    }
    return m_oszlopok;
}

QVariantMap AlapMainBeallitasok::olvas()
{
    QVariantMap out;
    QStringList cols;
    for (const QString& c : oszlopok()) cols << quoteIdentifier(c);
    const platform::db::Result r =
        m_conn.exec(QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM _setup_main ORDER BY kod LIMIT 1"));
    // Without a row, no `_setup_main` key enters the map, and ment then takes the old value of
    // such a key as null. SQL NULL becomes an invalid QVariant, which keeps it distinct from 0 or
    // an empty text.
    if (r.rowCount() > 0)
        for (const QString& c : oszlopok()) out.insert(c, r.isNull(0, c) ? QVariant() : r.value(0, c));
    cols.clear();
    for (const QString& c : alapMainTulajdonosOszlopok()) cols << quoteIdentifier(c);
    const platform::db::Result t =
        m_conn.exec(QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM tulajdonos ORDER BY kod LIMIT 1"));
    if (t.rowCount() > 0)
        for (const QString& c : alapMainTulajdonosOszlopok())
            out.insert(kTulajdonos + c, t.isNull(0, c) ? QVariant() : t.value(0, c));
    // The monthly statistics mail's addressee, greeting and signature.
    const platform::db::Result h = m_conn.exec(
        QStringLiteral("SELECT cimzett, megszolitas, alairas FROM _68_havi_statisztika_level ORDER BY kod LIMIT 1"));
    // Unlike the other two tables, these keys are in the map even when the table has no row, with
    // empty texts.
    for (const QString& c : haviLevelOszlopok())
        out.insert(kHaviLevel + c, h.rowCount() > 0 ? h.asString(0, c) : QString());
    return out;
}

// The comparison is done in memory before the transaction opens. Every accepted key adds a value
// to its table's parameter list and a matching assignment to its set list, so the two must always
// grow together.
int AlapMainBeallitasok::ment(const QString& bejelentkezett, const QVariantMap& eredeti, const QVariantMap& uj)
{
    const QStringList mainCols = oszlopok();
    const QStringList ownerCols = alapMainTulajdonosOszlopok();
    QStringList mainSets, ownerSets, letterSets;
    QVariantList mainParams, ownerParams, letterParams;
    for (auto it = uj.cbegin(); it != uj.cend(); ++it) {
        const QVariant regi = eredeti.value(it.key());
        // Nullness is compared besides the value, so going from NULL to an empty text or 0 counts
        // as a change. A key missing from eredeti gives an invalid QVariant and counts as null.
        if (regi.isNull() == it.value().isNull() && regi == it.value()) continue;
        if (mainCols.contains(it.key())) {
            mainParams << it.value();
            // The value was appended first, so the list's size is its placeholder number: the
            // third changed column gets $3. Each table has its own list because each UPDATE
            // numbers its parameters from $1.
            mainSets << quoteIdentifier(it.key()) + QStringLiteral(" = $") + QString::number(mainParams.size());
        } else if (it.key().startsWith(kTulajdonos) && ownerCols.contains(it.key().mid(kTulajdonos.size()))) {
            ownerParams << it.value();
            ownerSets << quoteIdentifier(it.key().mid(kTulajdonos.size())) + QStringLiteral(" = $")
                             + QString::number(ownerParams.size());
        } else if (it.key().startsWith(kHaviLevel) && haviLevelOszlopok().contains(it.key().mid(kHaviLevel.size()))) {
            letterParams << it.value().toString();
            letterSets << quoteIdentifier(it.key().mid(kHaviLevel.size())) + QStringLiteral(" = $")
                              + QString::number(letterParams.size());
        }
    }
    platform::db::Transaction tx(m_conn);
    // Comes before the first write and runs even when nothing changed, so a user without the right
    // gets the error in that case too.
    requireSuperuser(m_conn, bejelentkezett);
    if (!mainSets.isEmpty()) {
        // An UPDATE of an empty table would change no row and the settings would be lost without
        // an error, so a first row is made when there is none.
        m_conn.exec(QStringLiteral("INSERT INTO _setup_main (kod) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM _setup_main)"));
        // The row with the lowest `kod` is the one olvas reads with ORDER BY kod LIMIT 1.
        m_conn.exec(QStringLiteral("UPDATE _setup_main SET ") + mainSets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE kod = (SELECT min(kod) FROM _setup_main)"),
                    mainParams);
    }
    if (!ownerSets.isEmpty()) {
        m_conn.exec(QStringLiteral("INSERT INTO tulajdonos (kod) VALUES (1) ON CONFLICT (kod) DO NOTHING"));
        m_conn.exec(QStringLiteral("UPDATE tulajdonos SET ") + ownerSets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE kod = (SELECT min(kod) FROM tulajdonos)"),
                    ownerParams);
    }
    if (!letterSets.isEmpty()) {
        m_conn.exec(QStringLiteral("INSERT INTO _68_havi_statisztika_level (kod) VALUES (1) ON CONFLICT (kod) DO NOTHING"));
        m_conn.exec(QStringLiteral("UPDATE _68_havi_statisztika_level SET ") + letterSets.join(QStringLiteral(", ")),
                    letterParams);
    }
    // The trace names the settings changed, not their values.
    if (!mainSets.isEmpty() || !ownerSets.isEmpty() || !letterSets.isEmpty()) {
        QStringList nevek;
        // Takes the column name back out of the assignment: `"minusz" = $1` is cut at the first
        // space and loses its quotes, leaving `minusz`. The table prefix is already gone by then.
        for (const QString& s : mainSets + ownerSets + letterSets) nevek << s.section(u' ', 0, 0).remove(u'"');
        AddLogItemInTransaction(m_conn, bejelentkezett, QStringLiteral("ALAPBEÁLLÍTÁSOK"),
                                QStringLiteral("Módosított beállítások: ") + nevek.join(QStringLiteral(", ")));
    }
    tx.commit();
    // Counts columns, not rows or tables: two changed `_setup_main` columns and one of the mail
    // give 3, no change gives 0.
    return int(mainSets.size() + ownerSets.size() + letterSets.size());
}

std::vector<std::pair<int, QString>> AlapMainBeallitasok::emailSablonok()
{
    std::vector<std::pair<int, QString>> out;
    const platform::db::Result r =
        m_conn.exec(QStringLiteral("SELECT kod, sablonnev FROM email_sablon ORDER BY sablonnev"));
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(r.asInteger(i, 0), r.asString(i, 1));
    return out;
}

// Names are trimmed, so they can differ from the stored text by blanks at either end.
QStringList AlapMainBeallitasok::devizaNevek()
{
    QStringList out;
    const platform::db::Result r = m_conn.exec(QStringLiteral("SELECT nev FROM deviza ORDER BY nev"));
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0).trimmed();
    return out;
}

} // namespace settings

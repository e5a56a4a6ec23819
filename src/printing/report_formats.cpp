/*
 * Keeps a user's list report layouts in memory and moves them to and from the tables _reports and
 * _reports_items. The name table ties a slot number to the stored report name: load turns the
 * names found in the rows into slots, save turns a slot number into its name. load resets all
 * slots and fills them from one joined query, while save writes a single slot in one transaction.
 * Column entries are numbered from 0 and have to be filled without holes, because load stops at
 * the first number missing.
 */
#include "printing/report_formats.h"

#include <QtCore/QHash>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/decimal/decimal.h"

namespace printing {

namespace {

// The position gives the slot number and the text is the key stored in the database:
// "AFAkulcsQuickRep" at index 2 is slot 3. Inserting or reordering names would make a number open
// another report's layout, and a changed spelling would no longer find the rows already stored.
// The accented names are why reportName reads the table as UTF-8.
const char* const kNames[] = {
    "IranyitoszamQuickRep", "FizetesmodQuickRep", "AFAkulcsQuickRep", "KedvezmenyQuickRep",
    "Mennyisegi_egysegQuickRep", "UzletkotoQuickRep", "MunkatarsQuickRep", "PartnerQuickRep", "TetelQuickRep",
    "EgysegarakQuickRep", "Partner_csoportQuickRep", "raktar_nevekQuickRep", "MozgasnemQuickRep",
    "Arjegyzek_listazasa", "QuickRep_KeszletLista", "GyartasQuickRep", "QuickRep_KeszletLista2", "LeltarLista",
    "Szamla_zaras", "EgysegarEllenorzo", "NyugtaBizonylatLista", "SzamlaBizonylatLista", "SzallitoBizonylatLista",
    "BizomanyosBizonylatLista", "EsemenyekLista", "EsemenyNaploLista", "ProformaszamlaLista", "ArajanlatLista",
    "KimenomegrendelesLista", "BeerkezettrendelesvisszaigazolasLista", "BesorolasLista", "AtarazoLista",
    "ErtekesitettTetelekLista", "penzeszkoz_nevekLista", "penzeszkoz_mozgasokLista", "vakleltarLista",
    "vevoiszamlanyilvantarto1", "Partner_Email_Lista", "vevoiszamlanyilvantarto2", "elfekvo_lista",
    "NemSzlaSzallitokLista", "NemSzlaSzallitokTetelesLista", "Projekt_statuszLista", "Projekt_utemezesLista",
    "Projekt_besorolasLista", "KorlevelTorzsLista", "PenzeszkozNaplo", "KeszletvaltozaselemzoLista",
    "ProjektekLista", "ProjektekAtadasLista", "HaszonkulcsFeltoltoLista", "Egyedi_listazo",
    "NemSzlaSzallitokPartneresLista", "SzallitoiSzamlakListaja", "HaszonListaTetelenkent",
    "HaszonListaPartnerenkent", "NemSzlaSzallitokProjektLista", "NemSzlaPSzallitokLista",
    "NemSzlaPSzallitokTetelesLista", "NemSzlaPSzallitokPartneresLista", "NemSzlaPSzallitokProjektLista",
    "EGYEDI_rendeles_lista_QJD", "projekt_vevo_lista", "projekt_vevo_lista_teteles", "QuickRep_KeszletLista1",
    "egyedi_54_szallitasi_bizonylatok_listaja", "EGYEDI_54_felvasarlasi_jegyekLista",
    "EGYEDI_54_jutalek_listaFormLista", "EGYEDI_54_jutalek_listaFormLista2", "EGYEDI_54_jutalek_listaFormLista3",
    "EGYEDI_54_szamlak", "EGYEDI_56_Munkalap_lista", "Partner_kapcsolat_lista", "EGYEDI_54_jutalek_tablaLista",
    "QuickRep_KeszletLista3", "projekt_vevo_lista_fkszam", "szlaszall_lista", "57_havi_jelentes", "Naptar_lista",
    "FelvasarloiJegyLista", "FoglalasTablaLista", "RendelesTablaLista", "PenzeszkozOsszesito1",
    "PenzeszkozOsszesito2", "folyamat_def_blokkLista", "folyamat_defLista", "minimal_maximum_k_o_lista",
    "ElolegszamlaLista", "AjánlatkerokLista", "ÁtvételiJegyekLista", "beszerzes_osszesites_lista",
    "ertekesites_afabontasos_lista", "ertekesites_teteles_lista", "felvasarlas_osszesites_lista",
    "raktarmozgas_osszesites_lista", "Forgalom_zaras", "szallitoiszamlanyilvantarto1",
    "szallitoiszamlanyilvantarto2", "Gyartas_szukseglet_lista", "bizomanyban_levo_tetelek_lista1",
    "bizomanyban_levo_tetelek_lista2", "bizomanyban_levo_tetelek_lista3", "nemszlaeloleg_lista1",
    "nemszlaeloleg_lista2", "nemszlaeloleg_lista3", "nemszlaeloleg_lista4", "esemeny_lista", "Bizonylat18Lista",
    "Bizonylat25Lista", "Bizonylat101Lista", "Bizonylat104Lista", "Bizonylat105Lista", "Tetel_kizart_vonalkodok",
    "Tetel_kizart_vonalkodokEllenorzo"};
// Also catches a forgotten comma, which would silently join two neighbouring names and shift the
// numbers behind them.
static_assert(std::size(kNames) == 114);

QString numberText(const QVariant& v, const QString& fallback)
{
    // A NULL column takes the caller's fallback, which load keeps equal to the defaults of
    // ReportFormat.
    if (!v.isValid() || v.isNull()) return fallback;
    // Decimal is not a built-in QVariant type, so it is turned into text by its own method and not
    // left to QVariant::toString.
    if (v.metaType() == QMetaType::fromType<platform::Decimal>()) {
        platform::Decimal d = v.value<platform::Decimal>();
        return d.toString(); // plain, no trailing zeros: "10", "12.5"
    }
    return v.toString();
}

} // namespace

QString ReportFormats::reportName(int number)
{
    // Numbers run from 1 to 114; 0 or 115 gives an empty string, which load and save take as a
    // slot without a name.
    return number >= 1 && number <= int(std::size(kNames)) ? QString::fromUtf8(kNames[number - 1]) : QString();
}

void ReportFormats::load(platform::db::Connection& conn, const QString& userId)
{
    // The user's rows of every slot with their entries, in one statement.
    QHash<QString, int> slotOf;
    // Resetting each slot first keeps the layouts of a previously loaded user from showing through
    // where this user has stored nothing.
    for (int n = 1; n <= slotCount; ++n) {
        const QString name = reportName(n);
        if (!name.isEmpty()) slotOf.insert(name, n);
        m_formats[size_t(n - 1)] = ReportFormat{};
    }
    // The LEFT JOIN keeps a report that has no column entries, so its page values still load. The
    // loop below depends on the order: kod keeps the rows of one report together, and fieldid lets
    // the entries be counted upwards.
    const auto r = conn.exec(QStringLiteral(
        "SELECT r.reportname, r.kod, r.oriental, r.page, r.margin_left, r.margin_right, r.margin_top, "
        "r.margin_bottom, r.emptycol, i.fieldid, i.fieldno, i.fieldcheck, i.size_min, i.size_max "
        "FROM _reports r LEFT JOIN _reports_items i ON i.report_kod = r.kod "
        "WHERE r.userid = $1 ORDER BY r.kod, i.fieldid"),
        {userId});
    const int nameCol = r.requireColumn(QStringLiteral("reportname"));
    const int kod = r.requireColumn(QStringLiteral("kod"));
    const int fieldId = r.requireColumn(QStringLiteral("fieldid"));
    const int fieldNo = r.requireColumn(QStringLiteral("fieldno"));
    const int fieldCheck = r.requireColumn(QStringLiteral("fieldcheck"));
    const int sizeMin = r.requireColumn(QStringLiteral("size_min"));
    const int sizeMax = r.requireColumn(QStringLiteral("size_max"));
    int expect = 0; // the next entry of the current report; entries count from 0 up to the first one missing
    bool gap = false;
    ReportFormat* f = nullptr;
    int current = -1;
    for (int i = 0; i < r.rowCount(); ++i) {
        const int rowKod = int(r.asInteger(i, kod));
        // The page values repeat on every joined row, so they are read just once, when kod
        // changes. A report name without a slot leaves f null, and its rows are passed over.
        if (rowKod != current) {
            current = rowKod;
            expect = 0;
            gap = false;
            const auto found = slotOf.constFind(r.asString(i, nameCol));
            f = found == slotOf.constEnd() ? nullptr : &m_formats[size_t(*found - 1)];
            if (f) {
                f->kod = rowKod;
                f->oriental = numberText(r.value(i, QStringLiteral("oriental")), "0");
                f->page = numberText(r.value(i, QStringLiteral("page")), "1");
                f->marginLeft = numberText(r.value(i, QStringLiteral("margin_left")), "10");
                f->marginRight = numberText(r.value(i, QStringLiteral("margin_right")), "10");
                f->marginTop = numberText(r.value(i, QStringLiteral("margin_top")), "10");
                f->marginBottom = numberText(r.value(i, QStringLiteral("margin_bottom")), "15");
                f->emptyCol = numberText(r.value(i, QStringLiteral("emptycol")), "0");
            }
        }
        // A null fieldid is the single row of a report without entries. The limit on expect keeps
        // the writes below inside the arrays, whose last index is 40.
        if (!f || gap || r.isNull(i, fieldId) || expect >= ReportFormat::entries) continue;
        // With fieldid 0, 1, 3 the first two are taken; 3 meets an expected 2, sets gap, and the
        // rest of this report is ignored. Entries from 2 on keep fieldNo -1. A repeated number
        // ends the run in the same way.
        if (r.asInteger(i, fieldId) != expect) {
            gap = true;
            continue;
        }
        f->fieldNo[size_t(expect)] = int(r.asInteger(i, fieldNo));
        f->fieldCheck[size_t(expect)] = r.asInteger(i, fieldCheck) == 1;
        f->sizeMin[size_t(expect)] = int(r.asInteger(i, sizeMin));
        f->sizeMax[size_t(expect)] = int(r.asInteger(i, sizeMax));
        ++expect;
    }
}

void ReportFormats::save(platform::db::Connection& conn, const QString& userId, int number)
{
    const QString name = reportName(number);
    // This must come before the slot is fetched: operator[] clamps its number, so 0 would
    // otherwise save slot 1 and 200 would reach slot 120.
    if (name.isEmpty()) return;
    ReportFormat& f = (*this)[number];
    // Margins are parsed from text in Hungarian notation; unreadable text is stored as the default
    // passed in. The whole-number fields go through toInt instead, which gives 0 for unreadable
    // text.
    auto num = [](const QString& s, double fallback) {
        auto d = platform::Decimal::parseHungarian(s);
        return QVariant::fromValue(d ? *d : platform::Decimal::fromDouble(fallback));
    };
    // The page row, the delete and the new column rows belong together: other connections do not
    // see the report between the delete and the inserts, with its columns gone.
    platform::db::Transaction tr(conn);
    // ON CONFLICT needs a unique key on userid and reportname. RETURNING delivers the kod after an
    // insert and after an update alike, so a report saved again keeps its kod and its column rows
    // can be found by it.
    auto r = conn.exec(
        QStringLiteral("INSERT INTO _reports (userid, reportname, oriental, page, margin_left, margin_right, "
                       "margin_top, margin_bottom, emptycol) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
                       "ON CONFLICT (userid, reportname) DO UPDATE SET oriental = EXCLUDED.oriental, "
                       "page = EXCLUDED.page, margin_left = EXCLUDED.margin_left, margin_right = EXCLUDED.margin_right, "
                       "margin_top = EXCLUDED.margin_top, margin_bottom = EXCLUDED.margin_bottom, "
                       "emptycol = EXCLUDED.emptycol RETURNING kod"),
        {userId, name, f.oriental.toInt(), f.page.toInt(), num(f.marginLeft, 10), num(f.marginRight, 10),
         num(f.marginTop, 10), num(f.marginBottom, 15), f.emptyCol.toInt()});
    f.kod = int(r.asInteger(0, 0));
    // All old entries go first, so that columns the user has since removed do not stay behind and
    // the inserts do not add second copies.
    conn.exec(QStringLiteral("DELETE FROM _reports_items WHERE report_kod = $1"), {f.kod});
    for (int n = 0; n < ReportFormat::entries; ++n) {
        // -1 marks an unused entry, which gets no row. The array index itself is stored as
        // fieldid: entries 0 to 2 in use give rows 0, 1 and 2, the sequence load counts through.
        if (f.fieldNo[size_t(n)] < 0) continue;
        conn.exec(QStringLiteral("INSERT INTO _reports_items (report_kod, fieldid, fieldno, fieldcheck, size_min, "
                                 "size_max) VALUES ($1, $2, $3, $4, $5, $6)"),
                  {f.kod, n, f.fieldNo[size_t(n)], f.fieldCheck[size_t(n)] ? 1 : 0, f.sizeMin[size_t(n)],
                   f.sizeMax[size_t(n)]});
    }
    tr.commit();
}

} // namespace printing

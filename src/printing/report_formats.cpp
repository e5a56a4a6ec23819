#include "printing/report_formats.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/decimal/decimal.h"

namespace printing {

namespace {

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
static_assert(std::size(kNames) == 114);

QString numberText(const QVariant& v, const QString& fallback)
{
    if (!v.isValid() || v.isNull()) return fallback;
    if (v.metaType() == QMetaType::fromType<platform::Decimal>()) {
        platform::Decimal d = v.value<platform::Decimal>();
        return d.toString(); // plain, no trailing zeros: "10", "12.5"
    }
    return v.toString();
}

} // namespace

QString ReportFormats::reportName(int number)
{
    return number >= 1 && number <= int(std::size(kNames)) ? QString::fromUtf8(kNames[number - 1]) : QString();
}

void ReportFormats::load(platform::db::Connection& conn, const QString& userId)
{
    for (int n = 1; n <= slotCount; ++n) {
        const QString name = reportName(n);
        ReportFormat f;
        if (!name.isEmpty()) {
            auto r = conn.exec(QStringLiteral("SELECT kod, oriental, page, margin_left, margin_right, margin_top, "
                                              "margin_bottom, emptycol FROM _reports WHERE userid = $1 AND reportname = $2"),
                               {userId, name});
            if (r.rowCount() > 0) {
                f.kod = int(r.asInteger(0, QStringLiteral("kod")));
                f.oriental = numberText(r.value(0, QStringLiteral("oriental")), "0");
                f.page = numberText(r.value(0, QStringLiteral("page")), "1");
                f.marginLeft = numberText(r.value(0, QStringLiteral("margin_left")), "10");
                f.marginRight = numberText(r.value(0, QStringLiteral("margin_right")), "10");
                f.marginTop = numberText(r.value(0, QStringLiteral("margin_top")), "10");
                f.marginBottom = numberText(r.value(0, QStringLiteral("margin_bottom")), "15");
                f.emptyCol = numberText(r.value(0, QStringLiteral("emptycol")), "0");
                auto items = conn.exec(QStringLiteral("SELECT fieldid, fieldno, fieldcheck, size_min, size_max "
                                                      "FROM _reports_items WHERE report_kod = $1 ORDER BY fieldid"),
                                       {f.kod});
                const int fieldId = items.requireColumn(QStringLiteral("fieldid"));
                const int fieldNo = items.requireColumn(QStringLiteral("fieldno"));
                const int fieldCheck = items.requireColumn(QStringLiteral("fieldcheck"));
                const int sizeMin = items.requireColumn(QStringLiteral("size_min"));
                const int sizeMax = items.requireColumn(QStringLiteral("size_max"));
                // Entries count from 0 up to the first one missing.
                for (int i = 0, expect = 0; i < items.rowCount() && expect < ReportFormat::entries; ++i, ++expect) {
                    if (items.asInteger(i, fieldId) != expect) break;
                    f.fieldNo[size_t(expect)] = int(items.asInteger(i, fieldNo));
                    f.fieldCheck[size_t(expect)] = items.asInteger(i, fieldCheck) == 1;
                    f.sizeMin[size_t(expect)] = int(items.asInteger(i, sizeMin));
                    f.sizeMax[size_t(expect)] = int(items.asInteger(i, sizeMax));
                }
            }
        }
        m_formats[size_t(n - 1)] = f;
    }
}

void ReportFormats::save(platform::db::Connection& conn, const QString& userId, int number)
{
    const QString name = reportName(number);
    if (name.isEmpty()) return;
    ReportFormat& f = (*this)[number];
    auto num = [](const QString& s, double fallback) {
        auto d = platform::Decimal::parseHungarian(s);
        return QVariant::fromValue(d ? *d : platform::Decimal::fromDouble(fallback));
    };
    platform::db::Transaction tr(conn);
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
    conn.exec(QStringLiteral("DELETE FROM _reports_items WHERE report_kod = $1"), {f.kod});
    for (int n = 0; n < ReportFormat::entries; ++n) {
        if (f.fieldNo[size_t(n)] < 0) continue;
        conn.exec(QStringLiteral("INSERT INTO _reports_items (report_kod, fieldid, fieldno, fieldcheck, size_min, "
                                 "size_max) VALUES ($1, $2, $3, $4, $5, $6)"),
                  {f.kod, n, f.fieldNo[size_t(n)], f.fieldCheck[size_t(n)] ? 1 : 0, f.sizeMin[size_t(n)],
                   f.sizeMax[size_t(n)]});
    }
    tr.commit();
}

} // namespace printing

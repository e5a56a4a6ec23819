/*
 * Fills a partner record from named columns through one table that pairs each column name with the
 * record member it goes to. The reading function walks the table in order and lets the C++ type of
 * the member decide which of the caller's three readers (text, number or date) fetches the value.
 * The source of the values stays with the caller, since this code hands over nothing but column
 * names.
 */
#include "data/partner_columns.h"

#include <type_traits>
#include <variant>

#include "data/dm_info_records.h"

namespace partnercols {

namespace {

// The variant limits a column to text, whole number or date; a member of another type, such as
// bool, cannot be entered in the table without extending both the variant and the dispatch in
// readPartnerColumns.
struct Column {
    const char* name;
    std::variant<QString TPartnerInfo::*, int TPartnerInfo::*, QDate TPartnerInfo::*> member;
};

using P = TPartnerInfo;

// Adding a column takes one row here and no reading code. The names are handed to the readers
// exactly as written, and they are not always spelled like the member: "kvota_engedely" fills
// Kvota_engedely.
const Column kColumns[] = {
    {"kod", &P::Kod},
    {"nev", &P::nev},
    {"fizetesmod", &P::Fizetesmod},
    {"fizetesi_hat_ido", &P::Fizetesi_hat_ido},
    {"iszam", &P::Iszam},
    {"telepules", &P::Telepules},
    {"cim", &P::Cim},
    {"orszag", &P::Orszag},
    {"adoszam", &P::adoszam},
    {"adoszam_eu", &P::adoszam_eu},
    {"adoszam_csoportos", &P::adoszam_csoportos},
    {"eng_szam", &P::eng_szam},
    {"ostermeloi_szam", &P::ostermeloi_szam},
    {"ostermeloi_szam_lejarat", &P::ostermeloi_szam_lejarat},
    {"partner_tipus", &P::Partner_tipus},
    {"gyujto", &P::gyujto},
    {"partner_csoport_kod", &P::Partner_csoport_kod},
    {"afa_mentes_forgalom", &P::afa_mentes_forgalom},
    {"afa_mentes_forgalom_eu", &P::afa_mentes_forgalom_eu},
    {"masodik_nyelv", &P::masodik_nyelv},
    {"adoazonosito", &P::adoazonosito},
    {"osterm_regszam", &P::osterm_regszam},
    {"csalgazd_nyilv_szam", &P::csalgazd_nyilv_szam},
    {"taj_szam", &P::taj_szam},
    {"szuletesi_hely", &P::szuletesi_hely},
    {"szuletesi_nev", &P::szuletesi_nev},
    {"anyja_neve", &P::anyja_neve},
    {"szuletesi_datum", &P::szuletesi_datum},
    {"szoveges_kod", &P::szoveges_kod},
    {"telefon", &P::telefon},
    {"fax", &P::fax},
    {"kedvezmeny_megj_tiltasa", &P::kedvezmeny_megj_tiltasa},
    {"kvota_engedely", &P::Kvota_engedely},
    {"magannyugdijp_tag", &P::magannyugdijp_tag},
    {"magannyugdijp", &P::magannyugdijp},
    {"figyelmezteto_uzenet", &P::figyelmezteto_uzenet},
    {"agrar_kamarai_reg_szam", &P::agrar_kamarai_reg_szam},
    {"ggn_szam", &P::ggn_szam},
    {"cegjegyzekszam", &P::cegjegyzekszam},
    {"jellemzo_deviza_nev", &P::jellemzo_deviza_nev},
    {"jellemzo_penzeszkoz_kod", &P::jellemzo_penzeszkoz_kod},
    {"megjegyzes_biz", &P::megjegyzes_biz},
    {"megjegyzes_figyelmeztetes", &P::megjegyzes_figyelmeztetes},
    {"forditott_ados_nyiltkozat", &P::forditott_ados_nyiltkozat},
    {"szallitobol_szamlazaskor_teljesites_datum", &P::szallitobol_szamlazaskor_teljesites_datum},
    {"szamla_gyujtoszamla_formatum_megallapodas", &P::szamla_gyujtoszamla_formatum_megallapodas},
    {"adoszam_ellenorizve", &P::adoszam_ellenorizve},
    {"adoszam_ellenorzes_eredmenye", &P::adoszam_ellenorzes_eredmenye},
    {"adoszam_nemzetkozi_azonositas", &P::adoszam_nemzetkozi_azonositas},
    {"szallitolevel_tiltasa", &P::szallitolevel_tiltasa},
    {"szallitolevel_ar_tiltasa", &P::szallitolevel_ar_tiltasa},
    {"szamla_kuldese_emailban", &P::szamla_kuldese_emailban},
    {"felir", &P::felir},
    {"nebih_ostermeloi_tevekenyseg_azonosito", &P::nebih_ostermeloi_tevekenyseg_azonosito},
};

} // namespace

// Overwrites each listed member with whatever the reader returns and leaves members outside the
// table as they were. If a reader throws, the columns before it are already stored, so the record
// is then only partly filled.
void readPartnerColumns(TPartnerInfo& p, const Readers& read)
{
    for (const Column& c : kColumns) {
        // The lambda is compiled once for each pointer type in the variant, and the row's own
        // alternative picks the one to run.
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(p.*m)>;
                // The choice must be made at compile time: with a plain if, the text and date
                // assignments would also have to compile for an int member. The last branch takes
                // what is left, which is QDate.
                if constexpr (std::is_same_v<T, int>)
                    p.*m = read.number(c.name);
                else if constexpr (std::is_same_v<T, QString>)
                    p.*m = read.text(c.name);
                else
                    p.*m = read.date(c.name);
            },
            c.member);
    }
}

} // namespace partnercols

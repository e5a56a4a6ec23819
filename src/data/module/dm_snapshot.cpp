// The printed-text snapshot of documents: the texts a layout prints are
// frozen at saving, so that a reprint shows the partner, the items and the
// issuer as they were.

#include <array>
#include <functional>
#include <optional>

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include "data/dm.h"
#include "data/print_support.h"
#include "data/document_texts.h"
#include "data/document_snapshot.h"
#include "data/module/dm_topic_helpers.h"
#include "data/module/dm_local_tx.h"
#include "data/document_kinds.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/db/transaction.h"

using platform::db::Connection;
using platform::db::Dataset;

namespace {

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;

// Table names come only from here: the saved tables or their preview copies.
QString table(const char* name, int prev)
{
    // Any prev other than kPreview picks the saved table, so "bizonylatszoveg" becomes
    // "_prev_bizonylatszoveg" for a preview alone. The result is joined into statement text as it
    // stands, so the name must be a literal from the code and not input.
    return (prev == TDM::kPreview ? QStringLiteral("_prev_") : QString()) + QLatin1String(name);
}

// Label, space, tab, value: "Név:" with "Minta" gives "Név: \tMinta". The tab is what parts the
// label from the value.
QString labelled(const QString& label, const QString& value)
{
    return label + QStringLiteral(" \t") + value;
}

// Keeps the separator of labelled() with nothing before it, so the value falls under the value of
// the line above.
QString unlabelled(const QString& value)
{
    return QStringLiteral(" \t") + value;
}

// The keys of a block setting, one per line.
QStringList blockKeys(const QString& setting)
{
    // Made once: a header text is written at every save.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    // A run of breaks counts as one, so "\r\n" makes no empty key. Only the ends are trimmed,
    // which keeps the inner space of a key such as "iszam telepules". Order and repeats are kept,
    // because they decide the order and the repeats of the printed lines.
    QStringList keys;
    for (const QString& line : setting.split(lineBreaks, Qt::SkipEmptyParts)) {
        const QString k = line.trimmed();
        if (!k.isEmpty()) keys << k;
    }
    return keys;
}

// First row only. An unknown column, an empty result and a null all read as empty text, so a
// misspelt column name goes unnoticed here.
QString text(const platform::db::Result& r, const char* column)
{
    const int c = r.columnIndex(QLatin1String(column));
    return c >= 0 && r.rowCount() > 0 && !r.isNull(0, c) ? r.asString(0, c) : QString();
}

// The number counterpart of text(): what is missing or null reads as 0, which the issuer code
// takes for "no such record".
int integer(const platform::db::Result& r, const char* column)
{
    const int c = r.columnIndex(QLatin1String(column));
    return c >= 0 && r.rowCount() > 0 && !r.isNull(0, c) ? int(r.asInteger(0, c)) : 0;
}

// The columns of the header snapshot that the snapshot writes, in the order
// of the statement below; the row's other columns are left alone.
const char* const kHeaderColumns[] = {
    "partner_kod", "partner_nev", "partner_iszam", "partner_telepules", "partner_cim", "partner_orszag",
    "partner_adoszam", "partner_adoszam_fajta", "partner_adoszam_eu", "partner_adoszam_csoportos",
    "partner_eng_szam", "partner_ostermeloi_szam", "partner_adoazonosito", "partner_osterm_regszam",
    "partner_csalgazd_nyilv_szam", "partner_taj_szam", "partner_szuletesi_hely", "partner_szuletesi_nev",
    "partner_anyja_neve", "partner_szuletesi_datum", "partner_telefon", "partner_fax", "partner_bank",
    "partner_email", "partner_postacim_nev", "partner_postacim_orszag", "partner_postacim_iszam",
    "partner_postacim_telepules", "partner_postacim_cim", "partner_kedvezmeny_megj_tiltasa",
    "partner_szoveges_kod", "partner_magannyugdijp_tag", "partner_magannyugdijp", "partner_agrar_kamarai_reg_szam",
    "partner_ggn_szam", "partner_felir", "partner_nebih_ostermeloi_tevekenyseg_azonosito", "mozgasnem_nev",
    "fizetesmod_nev", "fizetesmod_zaradek", "munkatars_nev", "szallitasmod_nev", "egyedi_zaradek",
    "gyujtoszamla_formatum_szallito"};

// The document header's own values the snapshot freezes, with the chosen
// billing and postal address rows of the header's partner ($1 the document
// key, $2 and $3 the billing and postal address codes) and the partner's
// own bank and e-mail columns, which come before its lists'; with the
// document's kind and the owner's block settings the snapshot's blocks
// follow, so that one round trip reads them all.
QString headerValuesSql(int prev)
{
    // The left joins keep the row when the partner or an address is missing; only an unknown
    // document key gives no row. An address must belong to the header's partner: with the code of
    // another partner's address b_kod or s_kod comes back null, and headerValues falls back to the
    // partner's record. The settings row is limited to one, so the join cannot multiply the
    // header.
    return QStringLiteral(
               "SELECT f.partner_kod,"
               " b.kod AS b_kod, b.nev AS b_nev, b.iszam AS b_iszam, b.telepules AS b_telepules, b.cim AS b_cim,"
               " s.kod AS s_kod, s.nev AS s_nev, s.orszag AS s_orszag, s.iszam AS s_iszam,"
               " s.telepules AS s_telepules, s.cim AS s_cim,"
               " COALESCE(NULLIF(p.bankszamla1, ''), NULLIF(p.bankszamla2, '')) AS sajat_bank,"
               " NULLIF(p.email, '') AS sajat_email, p.orszag AS ures_partner_orszag,"
               " (SELECT m.lang_0000040e FROM mozgasnem m WHERE m.kod = f.mozgasnem_kod) AS mozgasnem_nev,"
               " (SELECT z.lang_0000040e FROM fizetesmod z WHERE z.kod = f.fizetesmod_kod) AS fizetesmod_nev,"
               " (SELECT COALESCE(NULLIF(z.zaradek_lang_0000040e, ''), z.zaradek) FROM fizetesmod z"
               "   WHERE z.kod = f.fizetesmod_kod) AS fizetesmod_zaradek,"
               " (SELECT w.nev FROM munkatars w WHERE w.kod = f.atvevo_kod) AS munkatars_nev,"
               " (SELECT sm.lang_0000040e FROM szallitasmod sm WHERE sm.kod = f.szallitasmod_kod) AS szallitasmod_nev,"
               " f.bizonylat_fajta AS h_bizonylat_fajta,"
               " COALESCE((SELECT t.kiallito_sorok FROM tulajdonos t ORDER BY t.kod LIMIT 1), '') AS tul_kiallito_sorok,"
               " COALESCE((SELECT t.vevo_sorok FROM tulajdonos t ORDER BY t.kod LIMIT 1), '') AS tul_vevo_sorok,"
               " COALESCE((SELECT t.adoszam FROM tulajdonos t ORDER BY t.kod LIMIT 1), '') AS tul_adoszam,"
               " sb.szallitasi_cim_sorok_a_szamlan AS tul_szallitasi_cim_szamlan,"
               " sb.szallitasi_cim_sorok_az_exportszamlan AS tul_szallitasi_cim_exportszamlan,"
               " sb.szallitasi_cim_sorok_a_szalliton AS tul_szallitasi_cim_szalliton"
               " FROM ") +
           table("raktar_mozgas_fej", prev) +
           QStringLiteral(" f LEFT JOIN partner p ON p.kod = f.partner_kod"
                          " LEFT JOIN partner_cimtar b ON b.kod = $2::integer AND b.partner_kod = f.partner_kod"
                          " LEFT JOIN partner_cimtar s ON s.kod = $3::integer AND s.partner_kod = f.partner_kod"
                          " LEFT JOIN (SELECT szallitasi_cim_sorok_a_szamlan, szallitasi_cim_sorok_az_exportszamlan,"
                          "   szallitasi_cim_sorok_a_szalliton FROM _setup_main ORDER BY kod LIMIT 1) sb ON true"
                          " WHERE f.kod = $1::integer");
}

// The issuer of document $1: the header, its cash means, its warehouse (a
// consignment warehouse issues as its linked one), the owner and the
// warehouse's partner, in one row (columns named k_...). A missing row reads
// as zeros and empty texts.
QString kiallitoSql(int prev)
{
    // Starting from a one-row subselect makes the result one row even for an unknown document. The
    // k_ prefix keeps the names apart from those of headerValuesSql, with which fejSzoveg cross
    // joins it, and $1 means the document key in both, so they can share a parameter list.
    // Example: source 0 and target 5 joins warehouse 5; if that is of type 3 and linked to 2, s
    // becomes the partner of warehouse 2.
    return QStringLiteral(
               "SELECT h.forras_raktar_kod AS k_forras_raktar_kod, h.cel_raktar_kod AS k_cel_raktar_kod,"
               " h.penzeszkoz_kod AS k_penzeszkoz_kod, h.bizonylat_fajta AS k_bizonylat_fajta,"
               " p.tipus AS k_p_tipus, p.bank_neve AS k_bank_neve, p.bank_szamlaszam AS k_bank_szamlaszam,"
               " p.bank_szamlaszam_iban AS k_bank_szamlaszam_iban, p.bank_swift AS k_bank_swift,"
               " p.deviza_nev AS k_deviza_nev,"
               " w.kod AS k_w_kod, w.raktar_tipus AS k_w_tipus, w.kapcsolt_raktar AS k_w_kapcsolt,"
               " w.partner_kod AS k_w_partner, l.partner_kod AS k_l_partner,"
               " o.nev1 AS k_nev1, o.nev2 AS k_nev2, o.iszam AS k_iszam, o.telepules AS k_telepules, o.utca AS k_utca,"
               " o.adoszam AS k_adoszam, o.adoszam_eu AS k_adoszam_eu, o.egyeb_adat_a_szamlan AS k_egyeb_adat_a_szamlan,"
               " s.nev AS k_s_nev, s.iszam AS k_s_iszam, s.telepules AS k_s_telepules, s.cim AS k_s_cim,"
               " s.megjegyzes AS k_s_megjegyzes"
               " FROM (SELECT 1) egy"
               " LEFT JOIN ") + table("raktar_mozgas_fej", prev) + QStringLiteral(
               " h ON h.kod = $1::integer"
               " LEFT JOIN penzeszkoz_nevek p ON p.kod = coalesce(h.penzeszkoz_kod, 0)"
               " LEFT JOIN raktar_nevek w ON w.kod = CASE WHEN coalesce(h.forras_raktar_kod, 0) <> 0"
               " THEN h.forras_raktar_kod ELSE coalesce(h.cel_raktar_kod, 0) END"
               " LEFT JOIN raktar_nevek l ON w.raktar_tipus = 3 AND l.kod = coalesce(w.kapcsolt_raktar, 0)"
               " LEFT JOIN LATERAL (SELECT nev1, nev2, iszam, telepules, utca, adoszam, adoszam_eu, egyeb_adat_a_szamlan"
               " FROM tulajdonos ORDER BY kod LIMIT 1) o ON true"
               " LEFT JOIN partner s ON s.kod <> 0 AND s.kod = CASE WHEN w.raktar_tipus = 3 THEN coalesce(l.partner_kod, 0)"
               " ELSE coalesce(w.partner_kod, 0) END");
}

// The issuer from the first row of a result with kiallitoSql's columns.
void kiallitoSorbol(const platform::db::Result& r, int fejKod, TKiallito& k)
{
    // Starts from a blank issuer, so nothing of an earlier document stays in a reused k. The
    // document key is set even when its header was not found.
    k = TKiallito();
    k.fej_kod = fejKod;
    // The source warehouse wins and the target counts only without one: source 0 and target 5 give
    // 5, source 3 and target 5 give 3. The statement's CASE chooses its warehouse the same way, so
    // the two must change together.
    const int forras = integer(r, "k_forras_raktar_kod");
    k.raktar_kod = forras != 0 ? forras : integer(r, "k_cel_raktar_kod");
    k.penzeszkoz_kod = integer(r, "k_penzeszkoz_kod");
    k.bizonylat_fajta = integer(r, "k_bizonylat_fajta");
    // Bank data are taken from a cash means of type 2 only. For the others they stay empty, and
    // kiallitoSorok then leaves out the bank, IBAN and SWIFT lines.
    if (integer(r, "k_p_tipus") == 2) {
        k.bank_neve = text(r, "k_bank_neve");
        k.bank_szamlaszam = text(r, "k_bank_szamlaszam");
        k.bank_szamlaszam_iban = text(r, "k_bank_szamlaszam_iban");
        k.bank_swift = text(r, "k_bank_swift");
        k.deviza_nev = text(r, "k_deviza_nev");
    }
    // A warehouse of type 3 hands over both its code and its partner to the linked warehouse.
    // Without a link both read as 0, and the owner remains the issuer.
    const bool bizomanyos = integer(r, "k_w_tipus") == 3;
    if (bizomanyos) k.raktar_kod = integer(r, "k_w_kapcsolt");
    k.partner_kod = integer(r, bizomanyos ? "k_l_partner" : "k_w_partner");
    // Set when a partner stands behind the issuing warehouse. It changes the address, the second
    // name and the extra text; the tax numbers and the first name stay the owner's either way.
    k.idegen = k.partner_kod != 0 ? 1 : 0;

    k.adoszam = text(r, "k_adoszam");
    k.adoszam_eu = text(r, "k_adoszam_eu");
    k.nev1 = text(r, "k_nev1");
    if (k.idegen) {
        // The partner's name follows the owner's second name. Trimming removes the joining space
        // when one of them is empty: "" and "Bolt" give "Bolt".
        k.nev2 = (text(r, "k_nev2") + QLatin1Char(' ') + text(r, "k_s_nev")).trimmed();
        k.iszam = text(r, "k_s_iszam");
        k.telepules = text(r, "k_s_telepules");
        k.utca = text(r, "k_s_cim");
        k.egyeb_adat_a_szamlan = text(r, "k_s_megjegyzes");
    } else {
        k.nev2 = text(r, "k_nev2");
        k.iszam = text(r, "k_iszam");
        k.telepules = text(r, "k_telepules");
        k.utca = text(r, "k_utca");
        k.egyeb_adat_a_szamlan = text(r, "k_egyeb_adat_a_szamlan");
    }
}

// The snapshot's values by column: the partner from its record, the chosen
// addresses from the header's statement (an address of the partner of any
// type stands for the billing or postal one), the header's own names.
QHash<QString, QVariant> headerValues(const platform::db::Result& r, const TPartnerInfo& p)
{
    // Reads row 0 without a check, so the caller must have made sure there is a row; fejSzoveg
    // returns before this on an empty result.
    const auto col = [&r](const char* c) { return r.value(0, QLatin1String(c)); };
    // The address counts as found by its key, not by its name. A found address is used whole: an
    // empty field in it stays empty and is not filled from the partner's record.
    const bool billing = !r.isNull(0, r.columnIndex(QStringLiteral("b_kod")));
    const bool postal = !r.isNull(0, r.columnIndex(QStringLiteral("s_kod")));
    // The partner's own column wins unless it is null. The statement turns empty texts into null
    // for this: with bankszamla1 empty and bankszamla2 filled the second is used, with both empty
    // the account from the partner record.
    const auto or_ = [](const QVariant& own, const QString& record) {
        return own.isValid() && !own.isNull() ? own : QVariant(record);
    };
    QHash<QString, QVariant> v;
    v.insert(QStringLiteral("partner_kod"), col("partner_kod"));
    v.insert(QStringLiteral("partner_nev"), billing ? col("b_nev") : QVariant(p.nev));
    v.insert(QStringLiteral("partner_iszam"), billing ? col("b_iszam") : QVariant(p.Iszam));
    v.insert(QStringLiteral("partner_telepules"), billing ? col("b_telepules") : QVariant(p.Telepules));
    v.insert(QStringLiteral("partner_cim"), billing ? col("b_cim") : QVariant(p.Cim));
    // The country comes from the partner's record even with a chosen billing address, since the
    // statement reads no country for that one. The postal address below does bring its own.
    v.insert(QStringLiteral("partner_orszag"), p.Orszag);
    v.insert(QStringLiteral("partner_adoszam"), p.adoszam);
    v.insert(QStringLiteral("partner_adoszam_fajta"), qlonglong(p.adoszam_fajta));
    v.insert(QStringLiteral("partner_adoszam_eu"), p.adoszam_eu);
    v.insert(QStringLiteral("partner_adoszam_csoportos"), p.adoszam_csoportos);
    v.insert(QStringLiteral("partner_eng_szam"), p.eng_szam);
    v.insert(QStringLiteral("partner_ostermeloi_szam"), p.ostermeloi_szam);
    v.insert(QStringLiteral("partner_adoazonosito"), p.adoazonosito);
    v.insert(QStringLiteral("partner_osterm_regszam"), p.osterm_regszam);
    v.insert(QStringLiteral("partner_csalgazd_nyilv_szam"), p.csalgazd_nyilv_szam);
    v.insert(QStringLiteral("partner_taj_szam"), p.taj_szam);
    v.insert(QStringLiteral("partner_szuletesi_hely"), p.szuletesi_hely);
    v.insert(QStringLiteral("partner_szuletesi_nev"), p.szuletesi_nev);
    v.insert(QStringLiteral("partner_anyja_neve"), p.anyja_neve);
    // An unknown date goes on as an invalid variant, which fejSzoveg deliberately leaves without a
    // value instead of turning it into an empty text.
    v.insert(QStringLiteral("partner_szuletesi_datum"), p.szuletesi_datum.isValid() ? QVariant(p.szuletesi_datum) : QVariant());
    v.insert(QStringLiteral("partner_telefon"), p.telefon);
    v.insert(QStringLiteral("partner_fax"), p.fax);
    v.insert(QStringLiteral("partner_bank"), or_(col("sajat_bank"), p.bankszamla));
    v.insert(QStringLiteral("partner_email"), or_(col("sajat_email"), p.email));
    v.insert(QStringLiteral("partner_postacim_nev"), postal ? col("s_nev") : QVariant(p.nev));
    v.insert(QStringLiteral("partner_postacim_orszag"), postal ? col("s_orszag") : QVariant(p.Orszag));
    v.insert(QStringLiteral("partner_postacim_iszam"), postal ? col("s_iszam") : QVariant(p.Iszam));
    v.insert(QStringLiteral("partner_postacim_telepules"), postal ? col("s_telepules") : QVariant(p.Telepules));
    v.insert(QStringLiteral("partner_postacim_cim"), postal ? col("s_cim") : QVariant(p.Cim));
    v.insert(QStringLiteral("partner_kedvezmeny_megj_tiltasa"), qlonglong(p.kedvezmeny_megj_tiltasa));
    v.insert(QStringLiteral("partner_szoveges_kod"), p.szoveges_kod);
    v.insert(QStringLiteral("partner_magannyugdijp_tag"), qlonglong(p.magannyugdijp_tag));
    v.insert(QStringLiteral("partner_magannyugdijp"), p.magannyugdijp);
    v.insert(QStringLiteral("partner_agrar_kamarai_reg_szam"), p.agrar_kamarai_reg_szam);
    v.insert(QStringLiteral("partner_ggn_szam"), p.ggn_szam);
    v.insert(QStringLiteral("partner_felir"), p.felir);
    v.insert(QStringLiteral("partner_nebih_ostermeloi_tevekenyseg_azonosito"), p.nebih_ostermeloi_tevekenyseg_azonosito);
    // These come from subselects that give null when the referenced row does not exist. The custom
    // clause, egyedi_zaradek, is not put in here: fejSzoveg takes it from its argument.
    for (const char* c : {"mozgasnem_nev", "fizetesmod_nev", "fizetesmod_zaradek", "munkatars_nev", "szallitasmod_nev"})
        v.insert(QLatin1String(c), col(c));
    v.insert(QStringLiteral("gyujtoszamla_formatum_szallito"), qlonglong(p.szamla_gyujtoszamla_formatum_megallapodas));
    return v;
}

// Columns emptied for a collective partner (its one-off data stand alone).
bool emptiedForCollective(const QString& column)
{
    // A list of exceptions: a column starting with "partner_" is emptied unless it is named here,
    // so a newly added partner column is emptied for collective partners by default. Columns
    // without that prefix, such as "mozgasnem_nev", are left as they are.
    static const QStringList keep = {QStringLiteral("partner_kod"), QStringLiteral("partner_nev"),
                                     QStringLiteral("partner_iszam"), QStringLiteral("partner_telepules"),
                                     QStringLiteral("partner_cim"), QStringLiteral("partner_adoszam"),
                                     QStringLiteral("partner_kedvezmeny_megj_tiltasa"),
                                     QStringLiteral("partner_szoveges_kod"),
                                     QStringLiteral("partner_magannyugdijp_tag"),
                                     QStringLiteral("partner_magannyugdijp"),
                                     QStringLiteral("partner_agrar_kamarai_reg_szam"),
                                     QStringLiteral("partner_ggn_szam"), QStringLiteral("partner_felir"),
                                     QStringLiteral("partner_nebih_ostermeloi_tevekenyseg_azonosito"),
                                     QStringLiteral("gyujtoszamla_formatum_szallito")};
    return column.startsWith(QLatin1String("partner_")) && !keep.contains(column);
}

// The dataset counterpart of text(): a field the dataset does not have reads as empty, like a
// null.
QString fieldText(Dataset& row, const char* name)
{
    platform::db::Field* f = row.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asString() : QString();
}

} // namespace

namespace {

// The issuer block of `k` in the order of the owner's block setting.
QStringList kiallitoSorok(const TKiallito& k, const QString& setting)
{
    // Walks the setting's keys in order and adds the lines each one calls for. An unknown key adds
    // nothing and a key given twice prints twice, so the owner's setting alone decides what
    // appears and where.
    const int fajta = k.bizonylat_fajta;
    QStringList lines;
    for (const QString& key : blockKeys(setting)) {
        if (key == QLatin1String("kiallito_nev1") || key == QLatin1String("kiallito_nev")) {
            if (!k.nev1.isEmpty()) lines << labelled(QStringLiteral("Név:"), k.nev1);
        } else if (key == QLatin1String("kiallito_nev2")) {
            // The second name carries the label only when there is no first name; otherwise it
            // goes unlabelled below it. This looks at the name itself, not at whether the setting
            // has the key of the first name.
            if (!k.nev2.isEmpty())
                lines << (k.nev1.isEmpty() ? labelled(QStringLiteral("Név: "), k.nev2) : unlabelled(k.nev2));
        } else if (key == QLatin1String("kiallito_cim") || key == QLatin1String("kiallito_cim_egysorban")) {
            // Adds two lines, postcode with town and then the street, without testing them for
            // being empty. Both address keys give the same two lines.
            lines << labelled(QStringLiteral("Cím:"), k.iszam + QLatin1Char(' ') + k.telepules) << unlabelled(k.utca);
        } else if (key == QLatin1String("kiallito_adoszam")) {
            // A receipt and an export invoice carry no domestic tax number in the block. For the
            // other kinds the line is written even if the number is empty.
            if (fajta != Fajta::Nyugta && fajta != Fajta::ExportSzamla) lines << labelled(QStringLiteral("Adósz:"), k.adoszam);
        } else if (key == QLatin1String("kiallito_adoszam_eu")) {
            // The EU number on its own line is limited to proforma and export invoices.
            if (fajta == Fajta::ProformaSzamla || fajta == Fajta::ExportSzamla) lines << labelled(QStringLiteral("EU tax:"), k.adoszam_eu);
        } else if (key == QLatin1String("kiallito_adoszam_es_eu_adoszam")) {
            // Both numbers on one line, for every kind but the receipt: "1" and "HU1" give "Adósz:
            // \t1, EU tax:HU1".
            if (fajta != Fajta::Nyugta)
                lines << labelled(QStringLiteral("Adósz:"), k.adoszam + QStringLiteral(", ") + QStringLiteral("EU tax:") +
                                                                k.adoszam_eu);
        } else if (key == QLatin1String("kiallito_bank")) {
            // For the document kinds listed here by number the whole bank key is skipped, IBAN and
            // SWIFT included.
            static const QList<int> noBank = {1, 3, 4, 10, 11, 15, 17};
            if (noBank.contains(fajta)) continue;
            // One of the two is enough for both lines to be written, so an account number without
            // a bank name still stands in the second line.
            if (!k.bank_neve.trimmed().isEmpty() || !k.bank_szamlaszam.trimmed().isEmpty())
                lines << labelled(QStringLiteral("Bank:"), k.bank_neve.trimmed()) << unlabelled(k.bank_szamlaszam.trimmed());
            if (!k.bank_szamlaszam_iban.trimmed().isEmpty())
                lines << labelled(QStringLiteral("IBAN:"), k.bank_szamlaszam_iban.trimmed());
            if (!k.bank_swift.isEmpty()) lines << labelled(QStringLiteral("SWIFT:"), k.bank_swift);
        } else if (key == QLatin1String("kiallito_egyeb_adat_a_szamlan")) {
            if (!k.egyeb_adat_a_szamlan.trimmed().isEmpty()) lines << k.egyeb_adat_a_szamlan.trimmed();
        }
    }
    return lines;
}

// What the customer block reads of a snapshot row: a column's text (empty
// for null), date (invalid for null) and number (0 for null), and the
// document's kind.
struct VevoForras {
    // Called with snapshot column names. fejSzoveg answers from the values it is about to write,
    // GetVevoStringList from a dataset's current row. The functions hold references to that
    // source, so this object must not outlive it.
    std::function<QString(const char*)> text;
    std::function<QDate(const char*)> date;
    std::function<qlonglong(const char*)> integer;
    // The document's kind decides about the shipping address only; the keys of the block are
    // handled alike for every kind.
    int kind = 0;
};

// The owner's customer-block keys and tax number, and the settings that show
// the shipping address (read when first needed when not given).
struct VevoBeallitas {
    // One key per line, read through blockKeys like the issuer's setting.
    QString kulcsok;
    // Not printed: it selects the owner's switches, on which the label of the EU tax number and
    // the shipping address of customer orders depend.
    QString tulajdonosAdoszam;
    // In this order: invoice, export invoice, delivery note; 1 asks for the address. When left
    // unset, vevoSorok reads the three from the database and stores them here, which is why it
    // takes this structure by non-const reference.
    std::optional<std::array<qlonglong, 3>> szallitasiCim;
};

// The customer block of a snapshot row in the order of the owner's settings.
QStringList vevoSorok(TDM& dm, const VevoForras& row, const QString& nyelv, VevoBeallitas& b)
{
    // Each key is tried against the special cases first, then the contact table, then the plain
    // table; a key found nowhere adds no line. The shipping address follows after the loop and
    // depends on no key.
    const QString& keysSetting = b.kulcsok;
    const QString& ownerTax = b.tulajdonosAdoszam;
    const auto& f = row.text;
    // The value is tested, not the line, because a line with its label and tab is never empty.
    const auto when = [](QStringList& out, const QString& line, const QString& value) {
        if (!value.isEmpty()) out << line;
    };
    // Keys whose label carries its own separator: key, label, snapshot column.
    struct Plain {
        const char* key;
        const char* label;
        const char* column;
    };
    // The labels are UTF-8 literals and must go through fromUtf8 when printed; read as Latin-1,
    // "Ő" and the accented letters would come out wrong. To add a simple text key, one row here is
    // enough, provided the snapshot has the column.
    static const Plain plain[] = {
        {"eng_szam", "Eng.szám: ", "partner_eng_szam"},
        {"ostermeloi_szam", "Ősterm.sz.: ", "partner_ostermeloi_szam"},
        {"adoazonosito", "Adóazon.: ", "partner_adoazonosito"},
        {"osterm_regszam", "MVH reg.szám: ", "partner_osterm_regszam"},
        {"csalgazd_nyilv_szam", "Csal.gazd.sz.: ", "partner_csalgazd_nyilv_szam"},
        {"taj_szam", "TAJ szám: ", "partner_taj_szam"},
        {"szuletesi_hely", "Szül.hely: ", "partner_szuletesi_hely"},
        {"szuletesi_nev", "Szül.név: ", "partner_szuletesi_nev"},
        {"anyja_neve", "Anyja neve: ", "partner_anyja_neve"},
        {"szoveges_kod", "Kód: ", "partner_szoveges_kod"},
        {"kod", "Partnerkód: ", "partner_kod"},
        {"agrar_kamarai_reg_szam", "Agr.kam.sz: ", "partner_agrar_kamarai_reg_szam"},
        {"ggn_szam", "GGN: ", "partner_ggn_szam"},
        {"felir", "FELIR:", "partner_felir"},
        {"nebih", "NEBIH:", "partner_nebih_ostermeloi_tevekenyseg_azonosito"},
    };
    struct Contact {
        const char* key;
        const char* label;
        const char* column;
    };
    // Unlike the plain labels, these have no trailing space: labelled() adds both the space and
    // the tab.
    static const Contact contact[] = {{"telefon", "Tel.:", "partner_telefon"},
                                      {"fax", "Fax.:", "partner_fax"},
                                      {"bank", "Bank:", "partner_bank"},
                                      {"email", "Email:", "partner_email"}};
    QStringList lines;
    for (const QString& key : blockKeys(keysSetting)) {
        // Name, postcode with town, street and country keep their lines even when empty. The keys
        // further down drop theirs when there is no value.
        if (key == QLatin1String("nev")) {
            lines << labelled(QStringLiteral("Név:"), f("partner_nev"));
        } else if (key == QLatin1String("iszam telepules")) {
            lines << labelled(QStringLiteral("Cím:"), f("partner_iszam") + QLatin1Char(' ') + f("partner_telepules"));
        } else if (key == QLatin1String("cim")) {
            lines << unlabelled(f("partner_cim"));
        } else if (key == QLatin1String("orszag")) {
            lines << unlabelled(f("partner_orszag"));
        } else if (key == QLatin1String("adoszam")) {
            // One key stands for two numbers, the partner's own and the group one, each left out
            // separately when empty.
            when(lines, labelled(QStringLiteral("Adósz:"), f("partner_adoszam")), f("partner_adoszam"));
            when(lines, labelled(QStringLiteral("CsAdó:"), f("partner_adoszam_csoportos")), f("partner_adoszam_csoportos"));
        } else if (key == QLatin1String("adoszam_eu")) {
            // The label depends on who the owner is, not on the partner: the switch is looked up
            // by the owner's tax number.
            const QString label = owners::ownerSwitches(ownerTax).groupTaxNumberLabel ? QStringLiteral("Csop.adósz.:")
                                                                              : QStringLiteral("TaxNr:");
            when(lines, labelled(label, f("partner_adoszam_eu")), f("partner_adoszam_eu"));
        } else if (key == QLatin1String("szuletesi_datum")) {
            // Printed as "1980.01.05.", with the closing dot. A missing date gives an invalid
            // QDate and no line.
            const QDate d = row.date("partner_szuletesi_datum");
            if (d.isValid()) lines << QStringLiteral("Szül.dátum: \t") + d.toString(QStringLiteral("yyyy.MM.dd."));
        } else if (key == QLatin1String("magannyugdijp")) {
            // The fund's name alone is not enough, the membership mark must be set too.
            if (!f("partner_magannyugdijp").isEmpty() && row.integer("partner_magannyugdijp_tag") != 0)
                lines << QStringLiteral("Magán ny.pt: \t") + f("partner_magannyugdijp");
        } else {
            // Marks a key found in the contact table even if its value was empty, so that the
            // plain table is not searched for it as well.
            bool done = false;
            for (const Contact& c : contact)
                if (key == QLatin1String(c.key)) {
                    when(lines, labelled(QString::fromUtf8(c.label), f(c.column)), f(c.column));
                    done = true;
                }
            if (done) continue;
            for (const Plain& p : plain)
                if (key == QLatin1String(p.key)) {
                    const QString v = f(p.column);
                    // A partner code of 0 stands for no partner and is not printed. The exception
                    // is for that key only: a "0" in any other column is a value and gets its
                    // line.
                    if (!v.isEmpty() && !(key == QLatin1String("kod") && v == QLatin1String("0")))
                        lines << QString::fromUtf8(p.label) + QLatin1Char('\t') + v;
                }
        }
    }

    // The shipping address closes the block where the settings ask for it.
    const int kind = row.kind;
    // Without a postal name there is no shipping address at all, whatever the settings say. For an
    // ordinary partner headerValues fills the name from the partner when no postal address was
    // chosen; for a collective partner fejSzoveg empties the column, so its block ends without
    // one.
    if (!f("partner_postacim_nev").isEmpty()) {
        // Read only now, so a document without a postal name costs no extra statement. A missing
        // settings row or a null counts as 0, which hides the address.
        if (!b.szallitasiCim) {
            const auto st = dm.ZConnection.exec(QStringLiteral(
                "SELECT szallitasi_cim_sorok_a_szamlan, szallitasi_cim_sorok_az_exportszamlan, szallitasi_cim_sorok_a_szalliton "
                "FROM _setup_main ORDER BY kod LIMIT 1"));
            std::array<qlonglong, 3> v{};
            for (int c = 0; c < 3; ++c) v[size_t(c)] = st.rowCount() > 0 && !st.isNull(0, c) ? st.asInteger(0, c) : 0;
            b.szallitasiCim = v;
        }
        const auto setting = [&](int c) { return (*b.szallitasiCim)[size_t(c)]; };
        // Each kind has its own condition: settings of 0, 1, 0 show the address on an export
        // invoice through the second one. A customer order has no setting and follows the owner's
        // switch. Only the value 1 turns a setting on.
        const bool show = (setting(0) == 1 && kinds::isOrPicks(kind, Fajta::Szamla)) || (setting(1) == 1 && kind == Fajta::ExportSzamla) ||
                          (setting(2) == 1 && kinds::isOrPicks(kind, Fajta::Szallito)) ||
                          (owners::ownerSwitches(ownerTax).orderShowsShippingAddress && kind == Fajta::VevoiRendeles);
        if (show) {
            // The empty line parts the shipping address from the customer's lines above.
            lines << QString();
            QString heading = QStringLiteral("Szállítási cím:");
            // A blank language skips the lookup of the phrase. If no phrase comes back, the
            // Hungarian heading stays alone, without the slash.
            if (!nyelv.trimmed().isEmpty()) {
                const QString phrase = dmtopic::DocumentPhrase(dm, 10190, nyelv);
                if (!phrase.isEmpty()) heading = QStringLiteral("Szállítási cím: / ") + phrase;
            }
            lines << heading << f("partner_postacim_nev");
            const QString iszam = f("partner_postacim_iszam");
            // Town and street are joined with a comma, and the postcode goes in front only if
            // there is one: "9021 Győr, Fő u. 1." or "Győr, Fő u. 1.", so an address without a
            // postcode does not start with a space.
            const QString place = f("partner_postacim_telepules") + QStringLiteral(", ") + f("partner_postacim_cim");
            lines << (iszam.isEmpty() ? place : iszam + QLatin1Char(' ') + place);
            const QString country = f("partner_postacim_orszag");
            // The country is printed for foreign addresses only; both spellings of the home
            // country count as domestic.
            if (!country.isEmpty() && country != QStringLiteral("Magyarország") && country != QLatin1String("Magyar"))
                lines << country;
        }
    }
    return lines;
}

} // namespace

namespace dmsnapshot {

// Builds the whole snapshot row in memory, then writes it with a single upsert. The header must
// already be in the table that prev selects. The name, address and tax number arguments count only
// for a collective partner; for any other they are ignored in favour of the partner's record and
// chosen addresses.
void fejSzoveg(TDM& dm, int fejKod, const QString& nev, const QString& iszam, const QString& telepules,
               const QString& cim, const QString& adoszam, int szamlazasiCimKod, int postaCimKod,
               const QString& egyediZaradek, const QString& nyelv, int prev)
{
    Connection& conn = dm.ZConnection;
    // The header's values, the settings and the issuer in one round trip.
    const auto r = conn.execPrepared(QStringLiteral("SELECT * FROM (") + headerValuesSql(prev)
                                         + QStringLiteral(") hv CROSS JOIN (") + kiallitoSql(prev) + QStringLiteral(") k"),
                                     {qlonglong(fejKod), qlonglong(szamlazasiCimKod), qlonglong(postaCimKod)});
    // The issuer's half gives one row in any case, so an empty result means that the header does
    // not exist. Nothing is written then, and a snapshot stored earlier under this key stays as it
    // was.
    if (r.rowCount() == 0) return;
    TPartnerInfo partner;
    // A header without a partner reads as code 0. The record must be filled, and its country
    // corrected for code 0, before headerValues copies from it.
    dm.GetPartnerInfo(integer(r, "partner_kod"), 0, 0, partner);
    // The "no partner" row (code 0) is not a partner, but its country
    // still heads the printed address.
    if (partner.Kod == 0) partner.Orszag = text(r, "ures_partner_orszag");
    const QHash<QString, QVariant> header = headerValues(r, partner);
    // A collective partner stands for many occasional customers, so the name and address come from
    // the caller, and most of the partner's other data are blanked below.
    const bool collective = partner.Kod > 0 && partner.gyujto == 1;
    // The values as the row will hold them, by column.
    QHash<QString, QVariant> row;
    // The four lists grow together in add() and must stay in step. The document key is already in
    // values as $1, so the first added column, partner_kod, becomes $2.
    QStringList columns;
    QVariantList values{qlonglong(fejKod)};
    QStringList placeholders{QStringLiteral("$1")};
    QStringList updates;
    // The value must be appended before the placeholder is made, since the placeholder takes its
    // number from the size of values. The value also goes into row, from which the customer block
    // is built. The column name becomes part of the statement text, so it has to come from the
    // code.
    const auto add = [&](const QString& col, const QVariant& v) {
        row.insert(col, v);
        values << v;
        columns << col;
        placeholders << QStringLiteral("$") + QString::number(values.size());
        updates << col + QStringLiteral(" = EXCLUDED.") + col;
    };
    // Columns added here are also the ones overwritten on a later save; a column missing from the
    // list keeps what the row already holds.
    for (const char* c : kHeaderColumns) {
        const QString col = QLatin1String(c);
        // A column headerValues does not know gives an invalid variant; the custom clause is such
        // a one and is set right after.
        QVariant v = header.value(col);
        if (col == QLatin1String("egyedi_zaradek")) v = egyediZaradek;
        // The order of the tests matters. The tax number kind is a number and gets 0, the birth
        // date gets no value, and both have to be caught before the last branch, which would put
        // an empty text into them. Columns that emptiedForCollective keeps, such as
        // partner_ggn_szam, pass through with the partner's own value.
        if (collective) {
            if (col == QLatin1String("partner_nev")) v = nev;
            else if (col == QLatin1String("partner_iszam")) v = iszam;
            else if (col == QLatin1String("partner_telepules")) v = telepules;
            else if (col == QLatin1String("partner_cim")) v = cim;
            else if (col == QLatin1String("partner_adoszam")) v = adoszam.trimmed();
            else if (col == QLatin1String("partner_adoszam_fajta")) v = qlonglong(0);
            else if (col == QLatin1String("partner_szuletesi_datum") && emptiedForCollective(col)) v = QVariant();
            else if (emptiedForCollective(col)) v = QString();
        }
        // Only the birth date may go in without a value, as null. Elsewhere an invalid variant
        // would store null where a reprint expects text or a code.
        if (!v.isValid() && col != QLatin1String("partner_szuletesi_datum")) {
            // Names of reference rows that do not exist print empty.
            v = col == QLatin1String("partner_kod") ? QVariant(qlonglong(0)) : QVariant(QString());
        }
        add(col, v);
    }
    TKiallito kiallito;
    // Uses the same result row, through its k_ columns, so the issuer needs no statement of its
    // own here.
    kiallitoSorbol(r, fejKod, kiallito);
    // The finished lines are stored as one text, with CRLF between them, so a later change of the
    // owner's setting leaves this stored block alone.
    add(QStringLiteral("kiallito_sorok"), kiallitoSorok(kiallito, text(r, "tul_kiallito_sorok")).join(QStringLiteral("\r\n")));
    // The customer block from the values the row is written with, as a
    // reprint reads them back.
    VevoBeallitas beallitas{text(r, "tul_vevo_sorok"), text(r, "tul_adoszam"),
                            std::array<qlonglong, 3>{qlonglong(integer(r, "tul_szallitasi_cim_szamlan")),
                                                     qlonglong(integer(r, "tul_szallitasi_cim_exportszamlan")),
                                                     qlonglong(integer(r, "tul_szallitasi_cim_szalliton"))}};
    // Reads the values added so far, so the loop over the header columns has to be finished before
    // the customer block is built; a column not yet added would read as empty.
    const auto ertek = [&row](const char* c) { return row.value(QLatin1String(c)); };
    const VevoForras forras{
        [&ertek](const char* c) {
            const QVariant v = ertek(c);
            return platform::db::isNullValue(v) ? QString() : v.toString();
        },
        [&ertek](const char* c) {
            const QVariant v = ertek(c);
            return platform::db::isNullValue(v) ? QDate() : v.toDate();
        },
        [&ertek](const char* c) {
            const QVariant v = ertek(c);
            return platform::db::isNullValue(v) ? qlonglong(0) : v.toLongLong();
        },
        integer(r, "h_bizonylat_fajta")};
    // The block is complete before add() puts it into row, so the map does not change while it is
    // being read. As the shipping settings are given, vevoSorok does not query them again.
    add(QStringLiteral("vevo_sorok"), vevoSorok(dm, forras, nyelv, beallitas).join(QStringLiteral("\r\n")));
    // The key column is written by hand in front of the lists because it pairs with $1 and must
    // not be among the updates. Saving a document again replaces its one row instead of failing on
    // the key.
    conn.execPrepared(QStringLiteral("INSERT INTO ") + table("bizonylatszoveg_fej", prev) + QStringLiteral(" (fej_kod, ")
                          + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                          + placeholders.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (fej_kod) DO UPDATE SET ")
                          + updates.join(QStringLiteral(", ")),
                      values);
}

// Writes all lines with one statement, whatever their number: each column travels as an array, and
// unnest turns the arrays back into rows.
void sorSzovegek(TDM& dm, const std::vector<SorSzoveg>& sorok, int prev)
{
    // With no lines there is nothing to write, and the statement is not sent.
    if (sorok.empty()) return;
    // A line named twice keeps its last texts, as writing them one by one would.
    QHash<int, size_t> utolso;
    // insert() replaces an earlier index, so the last one stays: keys 7, 8, 7 leave 7 at index 2
    // and 8 at index 1. This is needed because PostgreSQL refuses an ON CONFLICT update that meets
    // the same key twice in one statement.
    for (size_t i = 0; i < sorok.size(); ++i) utolso.insert(sorok[i].sorKod, i);
    // Every list must get an entry for each kept line. unnest pairs the arrays by position and
    // fills a shorter one with nulls at its end, so a skipped entry would shift the texts to other
    // lines.
    QVariantList kod;
    QStringList nev, sor2, sor3, sor4, azonosito, mee, afa, szoveges, teljes, zaradek, csomagolas;
    for (size_t i = 0; i < sorok.size(); ++i) {
        const SorSzoveg& s = sorok[i];
        // Drops the earlier copies of a repeated line: in the example above index 0 is passed
        // over, and 8 is written before 7.
        if (utolso.value(s.sorKod) != i) continue;
        kod << qlonglong(s.sorKod);
        nev << s.nev;
        sor2 << s.sor2;
        sor3 << s.sor3;
        sor4 << s.sor4;
        azonosito << s.tetelAzonositoKod;
        mee << s.mee;
        afa << s.afaLeiras;
        szoveges << s.szovegesKod;
        teljes << s.nevTeljes;
        zaradek << s.zaradek;
        csomagolas << s.csomagolasiEgyseg;
    }
    // The column list, the numbered arrays and the argument list go by the same order. A new text
    // column has to be added to all three at the same position, and to the update list too, or a
    // repeated save would keep its old text.
    dm.ZConnection.execPrepared(
        QStringLiteral("INSERT INTO ") + table("bizonylatszoveg", prev) +
            QStringLiteral(" (sor_kod, nev, sor2, sor3, sor4, tetel_azonosito_kod, mee, afa_leiras, szoveges_kod, "
                           "nev_teljes, zaradek, csomagolasi_egyseg) "
                           "SELECT * FROM unnest($1::integer[], $2::text[], $3::text[], $4::text[], $5::text[], "
                           "$6::text[], $7::text[], $8::text[], $9::text[], $10::text[], $11::text[], $12::text[]) "
                           "ON CONFLICT (sor_kod) DO UPDATE SET nev = EXCLUDED.nev, sor2 = EXCLUDED.sor2, "
                           "sor3 = EXCLUDED.sor3, sor4 = EXCLUDED.sor4, tetel_azonosito_kod = "
                           "EXCLUDED.tetel_azonosito_kod, mee = EXCLUDED.mee, afa_leiras = EXCLUDED.afa_leiras, "
                           "szoveges_kod = EXCLUDED.szoveges_kod, nev_teljes = EXCLUDED.nev_teljes, "
                           "zaradek = EXCLUDED.zaradek, csomagolasi_egyseg = EXCLUDED.csomagolasi_egyseg"),
        {kod, nev, sor2, sor3, sor4, azonosito, mee, afa, szoveges, teljes, zaradek, csomagolas});
}

} // namespace dmsnapshot

void DocumentTextService::AddBizonylatszoveg_fej(int fejKod, const QString& nev, const QString& iszam,
                                                 const QString& telepules, const QString& cim, const QString& adoszam,
                                                 int szamlazasiCimKod, int postaCimKod, const QString& egyediZaradek,
                                                 const QString& nyelv, int prev)
{
    // The reading and the upsert run inside one block on the main connection. The line methods
    // below write with a single statement and do without it.
    dmtx::InCallerTransaction(m_dm.ZConnection, [&] {
        dmsnapshot::fejSzoveg(m_dm, fejKod, nev, iszam, telepules, cim, adoszam, szamlazasiCimKod, postaCimKod,
                              egyediZaradek, nyelv, prev);
    });
}

// The one-line form of sorSzovegek, with the same overwrite on a repeated save.
void DocumentTextService::AddBizonylatszoveg_str(int sorKod, const QString& nev, const QString& sor2,
                                                 const QString& sor3, const QString& sor4,
                                                 const QString& tetelAzonositoKod, const QString& mee,
                                                 const QString& afaLeiras, const QString& szovegesKod,
                                                 const QString& nevTeljes, const QString& zaradek,
                                                 const QString& csomagolasiEgyseg, int prev)
{
    // The braces fill SorSzoveg by position. Most of the fields are texts, so a changed order
    // would still compile and store them in the wrong columns.
    dmsnapshot::sorSzovegek(m_dm,
                            {{sorKod, nev, sor2, sor3, sor4, tetelAzonositoKod, mee, afaLeiras, szovegesKod, nevTeljes,
                              zaradek, csomagolasiEgyseg}},
                            prev);
}

// Takes the line's texts from the item, unit and VAT records as they are now, then stores them
// through AddBizonylatszoveg_str. Only the full name is the caller's and is stored as given.
void DocumentTextService::AddBizonylatszoveg(int sorKod, int tetelKod, int meeKod, int afaKod, const QString& nevTeljes,
                                             int prev)
{
    // The one-row subselect on the left gives a row even for an unknown item, so the unit and VAT
    // texts still arrive and the line gets its snapshot with empty item texts.
    const auto r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT t.lang_0000040e, t.sor2, t.sor3, t.sor4, t.tetel_azonosito_kod, t.szoveges_kod, "
                       "t.zaradek_lang_0000040e, t.csomagolasi_egyseg, "
                       "(SELECT m.lang_0000040e FROM mennyisegi_egyseg m WHERE m.kod = $2::integer) AS mee, "
                       "(SELECT a.lang_0000040e FROM afa_kulcs a WHERE a.kod = $3::integer) AS afa_leiras "
                       "FROM (SELECT 1) one LEFT JOIN tetel t ON t.kod = $1::integer"),
        {qlonglong(tetelKod), qlonglong(meeKod), qlonglong(afaKod)});
    // Null becomes empty text here. The unit and VAT names have aliases because their source
    // columns bear the same name as the item's, lang_0000040e.
    const auto s = [&](const char* c) {
        const QString n = QLatin1String(c);
        return r.isNull(0, n) ? QString() : r.asString(0, n);
    };
    AddBizonylatszoveg_str(sorKod, s("lang_0000040e"), s("sor2"), s("sor3"), s("sor4"), s("tetel_azonosito_kod"),
                           s("mee"), s("afa_leiras"), s("szoveges_kod"), nevTeljes, s("zaradek_lang_0000040e"),
                           s("csomagolasi_egyseg"), prev);
}

// Replaces all of k. For an unknown document the statement still returns its row, so the owner's
// names and tax numbers are filled in while the document's kind is 0.
void TDM::GetKiallito(int fejKod, int prev, TKiallito& k)
{
    kiallitoSorbol(ZConnection.execPrepared(kiallitoSql(prev), {qlonglong(fejKod)}), fejKod, k);
}

// Builds the block from the current records and setting; it does not read the kiallito_sorok text
// stored in the snapshot. Without an owner row the setting is empty, and so is the list.
QStringList TDM::GetKiallitoStringList(int fejKod, int prev)
{
    TKiallito k;
    GetKiallito(fejKod, prev, k);
    const auto s = ZConnection.exec(QStringLiteral("SELECT COALESCE(kiallito_sorok, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
    return kiallitoSorok(k, s.rowCount() ? s.asString(0, 0) : QString());
}

// The row has to be positioned on a header snapshot that also carries bizonylat_fajta. The
// partner's data are the frozen ones, but the keys and their order come from the owner's present
// setting, so the result can differ from the stored vevo_sorok.
QStringList TDM::GetVevoStringList(Dataset& row, const QString& nyelv)
{
    const auto s = ZConnection.exec(QStringLiteral("SELECT COALESCE(vevo_sorok, ''), COALESCE(adoszam, '') FROM tulajdonos "
                                                   "ORDER BY kod LIMIT 1"));
    // The shipping settings are left unset, so vevoSorok reads them itself, and only when the row
    // has a postal name.
    VevoBeallitas b{s.rowCount() ? s.asString(0, 0) : QString(), s.rowCount() ? s.asString(0, 1) : QString(), std::nullopt};
    // The three functions read the row each time they are called, so the dataset must stay open
    // and on the same record until vevoSorok returns. The kind is different: it is read here,
    // once.
    const VevoForras forras{
        [&row](const char* name) { return fieldText(row, name); },
        [&row](const char* name) {
            platform::db::Field* d = row.findField(QLatin1String(name));
            return d && !d->isNull() ? d->asDate() : QDate();
        },
        [&row](const char* name) {
            platform::db::Field* n = row.findField(QLatin1String(name));
            return n && !n->isNull() ? qlonglong(n->asInteger()) : qlonglong(0);
        },
        [&row] {
            // A row without this column, or with a null in it, counts as kind 0.
            platform::db::Field* k = row.findField(QStringLiteral("bizonylat_fajta"));
            return k && !k->isNull() ? int(k->asInteger()) : 0;
        }()};
    return vevoSorok(*this, forras, nyelv, b);
}

// Removes a document's preview copy from all the _prev_ tables listed; the saved tables are not
// touched. Erasing a preview that does not exist deletes nothing and still answers true.
bool PrintSupportService::ErasePrev(int fejKod)
{
    platform::db::Connection& conn = m_dm.ZConnection;
    // Dependent rows first, while the preview lines that name them exist.
    static const char* const statements[] = {
        "DELETE FROM _prev_bizonylatszoveg WHERE sor_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)",
        "DELETE FROM _prev_raktar_mozgas_egyedi WHERE rm_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)",
        "DELETE FROM _prev_raktar_mozgas_polc WHERE rm_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)",
        "DELETE FROM _prev_raktar_mozgas_termekdij WHERE rm_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)",
        "DELETE FROM _prev_raktar_mozgas WHERE fej_kod = $1",
        "DELETE FROM _prev_bizonylatszoveg_fej WHERE fej_kod = $1",
        "DELETE FROM _prev_raktar_mozgas_fej WHERE kod = $1",
    };
    try {
        dmtx::InCallerTransaction(conn, [&] {
            // Each statement takes the document key as its only parameter, so one added to the
            // list must do the same. It belongs before the deletion of _prev_raktar_mozgas if it
            // finds its rows through the lines.
            for (const char* sql : statements) conn.exec(QString::fromLatin1(sql), {qlonglong(fejKod)});
        });
        return true;
    } catch (const std::exception&) {
        // The caller learns that the erasing failed but not why: the exception ends here and its
        // message is dropped.
        return false;
    }
}

// The preview's erasing is PrintSupportService's.
bool TDM::ErasePrev(int fejKod) { return printSupportOf(*this).ErasePrev(fejKod); }

// Made at the first call and kept by the data module, so callers get the same object each time and
// must not delete it. The caller sets biz, the document key, and opens it.
TZQuery* TDM::Raktar_mozgasZQuery()
{
    if (!m_raktarMozgas) {
        m_raktarMozgas = dmtopic::keptQuery(ZConnection, QStringLiteral("Raktar_mozgasZQuery"),
                                            {QStringLiteral("select *"), QStringLiteral("  from Raktar_mozgas"),
                                             QStringLiteral("  where fej_kod = :biz")});
        // Following the current line: its line snapshot is read again.
        m_raktarMozgas->events().afterScroll = [this](Dataset&) {
            // The detail query is fetched inside the event and not while this one is being made.
            // The two getters refer to each other, and creating both at once would run in a
            // circle. Reopening fires its beforeOpen, which takes over the new line's key.
            TZQuery* detail = bizonylatszovegZQuery();
            detail->close();
            detail->open();
        };
    }
    return m_raktarMozgas.get();
}

// Follows Raktar_mozgasZQuery as its detail: the key parameter is set at each opening, so a caller
// need not and cannot usefully set it beforehand.
TZQuery* TDM::bizonylatszovegZQuery()
{
    if (!m_bizonylatszoveg) {
        m_bizonylatszoveg = dmtopic::keptQuery(ZConnection, QStringLiteral("bizonylatszovegZQuery"),
                                               {QStringLiteral("select *"), QStringLiteral("  from bizonylatszoveg"),
                                                QStringLiteral("  where sor_kod = :sor_kod")});
        m_bizonylatszoveg->events().beforeOpen = [this](Dataset& detail) {
            auto* q = qobject_cast<platform::db::Query*>(&detail);
            if (!q) return;
            // With no open line query or no lines the parameter is null. A comparison with null
            // matches nothing, so the snapshot opens empty instead of keeping the texts of the
            // previous line.
            TZQuery* lines = Raktar_mozgasZQuery();
            const bool onLine = lines->isActive() && !lines->isEmpty();
            q->setParam(QStringLiteral("sor_kod"),
                        onLine ? lines->fieldByName(QStringLiteral("kod")).value() : QVariant());
        };
    }
    return m_bizonylatszoveg.get();
}

// ---- The data module's line and header snapshots are DocumentTextService's -------

void TDM::AddBizonylatszoveg_fej(int fejKod, const QString& nev, const QString& iszam, const QString& telepules,
                                 const QString& cim, const QString& adoszam, int szamlazasiCimKod, int postaCimKod,
                                 const QString& egyediZaradek, const QString& nyelv, int prev)
{
    textsOf(*this).AddBizonylatszoveg_fej(fejKod, nev, iszam, telepules, cim, adoszam, szamlazasiCimKod, postaCimKod,
                                          egyediZaradek, nyelv, prev);
}

void TDM::AddBizonylatszoveg_str(int sorKod, const QString& nev, const QString& sor2, const QString& sor3,
                                 const QString& sor4, const QString& tetelAzonositoKod, const QString& mee,
                                 const QString& afaLeiras, const QString& szovegesKod, const QString& nevTeljes,
                                 const QString& zaradek, const QString& csomagolasiEgyseg, int prev)
{
    textsOf(*this).AddBizonylatszoveg_str(sorKod, nev, sor2, sor3, sor4, tetelAzonositoKod, mee, afaLeiras, szovegesKod,
                                          nevTeljes, zaradek, csomagolasiEgyseg, prev);
}

// The first four arguments are all plain integers: line, item, unit and VAT key. The compiler will
// not notice two of them swapped, so check the order at each call.
void TDM::AddBizonylatszoveg(int sorKod, int tetelKod, int meeKod, int afaKod, const QString& nevTeljes, int prev)
{
    textsOf(*this).AddBizonylatszoveg(sorKod, tetelKod, meeKod, afaKod, nevTeljes, prev);
}

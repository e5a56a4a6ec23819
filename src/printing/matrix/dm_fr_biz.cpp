/*
 * Prepares invoices and delivery notes for matrix printing and sends the result to a printer or to
 * a screen callback. Service handlers installed at the end pass each request to one shared
 * TDM_FR_BIZ, whose public fields hold the document key, the preview flag and the screen flag.
 * Those fields must be set before a run, because the preparation step reads them to choose tables
 * and titles. That step gathers a header row and line rows into Adatok, and a template read from
 * disk turns them into printer bytes or plain text.
 */
#include "printing/matrix/dm_fr_biz.h"

#include <memory>
#include <stdexcept>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/print_support.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/services.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/rtf/rtf.h"
#include "printing/nyugtabizonylat_kozos.h"

namespace printing::matrix {

using platform::Decimal;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;

const QString TDM_FR_BIZ::SzamlaFej = QStringLiteral("SZÁMLA fejrész mezők");
const QString TDM_FR_BIZ::SzamlaTetel = QStringLiteral("SZÁMLA tétel mezők");
const QString TDM_FR_BIZ::SzallitoFej = QStringLiteral("SZÁLLÍTÓ fejrész mezők");
const QString TDM_FR_BIZ::SzallitoTetel = QStringLiteral("SZÁLLÍTÓ tétel mezők");

namespace {

// elokeszit compares 9 and 5 with the kind of the source document, and 16 with the kind of the
// document itself.
constexpr int ProformaFajta = 9;
constexpr int SzamlaFajta = 5;
constexpr int ElolegszamlaFajta = 16;

// Copies the current row into a map with lower-case keys. A value lands in just one member of
// Ertek: number, date or text. A null field still gets its key, with an empty value.
Sor sorbol(const Dataset& ds)
{
    Sor s;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        Field& f = ds.field(i);
        const QString kulcs = f.name().toLower();
        if (s.contains(kulcs)) continue; // rm.* comes first and wins
        Ertek e;
        if (!f.isNull()) {
            switch (f.type()) {
            case FieldType::Decimal:
            case FieldType::Float: e.szam = f.asDecimal(); break;
            case FieldType::Date: e.datum = f.asDate(); break;
            // The time of day is dropped here, so templates see only the date.
            case FieldType::DateTime: e.datum = f.asDateTime().date(); break;
            case FieldType::Bytes: break;
            default: e.szoveg = f.asString(); break;
            }
        }
        s.insert(kulcs, e);
    }
    return s;
}

Ertek szoveg(const QString& s)
{
    Ertek e;
    e.szoveg = s;
    return e;
}

Ertek szam(const Decimal& d)
{
    Ertek e;
    e.szam = d;
    return e;
}

// Returns only the text member: a field that sorbol stored as a number or a date gives an empty
// string here.
QString txt(const Sor& s, const char* mezo) { return s.value(QString::fromLatin1(mezo)).szoveg; }
// Takes the number if there is one, otherwise parses the text. A missing key, an empty text or a
// text that is no integer gives 0, which the callers treat as "none".
int egesz(const Sor& s, const char* mezo)
{
    const Ertek e = s.value(QString::fromLatin1(mezo));
    return e.szam ? int(e.szam->toInt64()) : e.szoveg.toInt();
}
// Works like egesz but keeps the fraction; text is read in Hungarian notation and falls back to 0
// when it cannot be parsed.
Decimal dec(const Sor& s, const char* mezo)
{
    const Ertek e = s.value(QString::fromLatin1(mezo));
    if (e.szam) return *e.szam;
    return Decimal::parseHungarian(e.szoveg).value_or(Decimal(0));
}

// An exact amount with a decimal comma, as the summary lines print it.
QString pontos(const Decimal& d) { return d.toString().replace(u'.', u','); }

// Percentage of the discount in the undiscounted value; 0 without one.
Decimal szazalek(const Decimal& kedvezmeny, const Decimal& alap)
{
    // The zero check avoids a division by zero on free lines. A discount of 20 on an undiscounted
    // 80 gives 25.
    return alap.isZero() ? Decimal(0) : kedvezmeny / alap * Decimal(100);
}

QStringList fejSablon(bool szamla)
{
    QStringList l = printing::headerQueryLines(true);
    if (!szamla) l[1].remove(QStringLiteral(" bsz.gyujtoszamla_formatum_szallito,"));
    while (l.size() < 22)
        l << QString();
    return l;
}

// Line query as a list in which index 1 must stay the FROM line, since elokeszit overwrites it
// with the preview table names. The "1" in the ORDER BY means the first selected column, so f1_ccs
// has to remain first.
QStringList tetelSablon(bool szamla)
{
    QString oszlopok = QStringLiteral(
        "select f1.lang_00000409||f2.lang_00000409 as f1_ccs, rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, "
        "afa_kulcs.mentes as AFA_mentes, get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info, "
        "f1.lang_0000040e as f1_nev, f1.webboltban_nev as f1_webnev, "
        "(SELECT rmf_hiv.hivszam FROM raktar_mozgas_fej rmf_hiv INNER JOIN raktar_mozgas rm_hiv "
        "ON rm_hiv.fej_kod = rmf_hiv.kod WHERE rm_hiv.kod = rm.szallitos_tetel_kod LIMIT 1) as szallito_hivszam");
    // The invoice branch of the line loop reads these columns for elojel_leiras and f_kod.
    if (szamla)
        oszlopok += QStringLiteral(", sign(rm.netto_arbevetel) as elojel, tetel.szoveges_kod, "
                                   "f1.lang_00000409 as f1_kod, f2.lang_00000409 as f2_kod, f2.ures as f2_ures, "
                                   "f2.kod as f2_k");
    // Lines of an item without categories, or of no item, still print.
    return {oszlopok,
            QStringLiteral("  from raktar_mozgas rm JOIN bizonylatszoveg bsz ON rm.kod = bsz.sor_kod"),
            QStringLiteral("  JOIN afa_kulcs ON afa_kulcs.kod = rm.afakulcs"),
            QStringLiteral("  LEFT JOIN tetel ON tetel.kod = rm.tetel_kod"),
            QStringLiteral("  LEFT JOIN tetel_fajtak f1 ON f1.kod = tetel.fajta1"),
            QStringLiteral("  LEFT JOIN tetel_fajtak f2 ON f2.kod = tetel.fajta2"),
            QStringLiteral("  where rm.fej_kod = :kod"),
            QStringLiteral("   and rm.fobizonylaton_nem_jelenik_meg = 0"),
            QString(),
            QString(),
            QStringLiteral("   order by rm.afakulcs asc, 1, tetel.sor2, rm.kod asc")};
}

} // namespace

TDM_FR_BIZ::TDM_FR_BIZ(TDM& dm) : SablonMappa(IniFunct::DataDir() + QStringLiteral("FRX/")), m_dm(dm) {}

QString TDM_FR_BIZ::SablonFajl(bool szamla) const
{
    QString mappa = SablonMappa;
    // The folder may be given with or without a closing slash: "/x/FRX" and "/x/FRX/" lead to the
    // same file.
    if (!mappa.endsWith(u'/')) mappa += u'/';
    return mappa + (szamla ? QStringLiteral("szamla_matrix.fr3") : QStringLiteral("szallito_matrix.fr3"));
}

// The file is read again on each call, so a changed template takes effect at the next print
// without a restart.
MatrixSablon TDM_FR_BIZ::Sablon(bool szamla) const
{
    const QString fajl = SablonFajl(szamla);
    if (!QFileInfo::exists(fajl)) {
        // A missing template is written from the built-in one, so that the
        // user has a file to adapt.
        QDir().mkpath(QFileInfo(fajl).absolutePath());
        // QSaveFile puts the file in place only at commit, so an interrupted write leaves no half
        // template to be parsed later.
        QSaveFile f(fajl);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((szamla ? BeepitettSzamlaSablon() : BeepitettSzallitoSablon()).toUtf8());
            f.commit();
        }
    }
    QFile f(fajl);
    // When the file could be neither created nor opened, the built-in template is used directly,
    // so a read-only folder does not stop printing.
    if (!f.open(QIODevice::ReadOnly))
        return MatrixSablon::parse(szamla ? BeepitettSzamlaSablon() : BeepitettSzallitoSablon());
    try {
        return MatrixSablon::parse(QString::fromUtf8(f.readAll()));
    } catch (const std::invalid_argument& e) {
        // Rethrown as the same type with the file path added, because futtat catches
        // std::invalid_argument and shows its text to the user.
        throw std::invalid_argument(QStringLiteral("A(z) %1 sablon hibás: %2")
                                        .arg(QDir::toNativeSeparators(fajl), QString::fromStdString(e.what()))
                                        .toStdString());
    }
}

Adatok TDM_FR_BIZ::Szamla_report_elokeszites() { return elokeszit(true); }
Adatok TDM_FR_BIZ::Szallito_report_elokeszites() { return elokeszit(false); }

// Builds everything the template can print. It opens the header, opens the lines by the header's
// key, and reopens the header so that its clause fields can use the lines. It then adds computed
// texts to the header map and to each line map. The header map is filled only after the second
// opening, and later inserts under an existing key replace the database value.
Adatok TDM_FR_BIZ::elokeszit(bool szamla)
{
    auto& db = mainConnectionOf(m_dm);
    // With Prev at 1 the movement and text tables get the prefix, for example _prev_raktar_mozgas;
    // lookup tables such as afa_kulcs keep their names.
    const QString P = Prev == 1 ? QStringLiteral("_prev_") : QString();

    TZReadOnlyQuery fej(&db), tetel(&db);
    fej.sql().setLines(fejSablon(szamla));
    fej.sql().setLine(18, QStringLiteral("  from ") + P + QStringLiteral("raktar_mozgas_fej rm, ") + P
                              + QStringLiteral("bizonylatszoveg_fej bsz"));
    // A document number takes precedence over the key. Whoever wants to print by BizonylatKod must
    // leave Bizonylatszam empty.
    if (!Bizonylatszam.isEmpty()) {
        fej.sql().setLine(20, QStringLiteral("    and rm.bizonylatszam = :bizonylat"));
        fej.setParam(QStringLiteral("bizonylat"), Bizonylatszam);
    } else {
        fej.sql().setLine(20, QStringLiteral("    and rm.kod = :kod"));
        fej.setParam(QStringLiteral("kod"), BizonylatKod);
    }
    for (const char* f : {"zaradek", "zaradek_langtext", "projekt_zaradek", "projekt_zaradek_langtext"})
        fej.addCalculatedField(QString::fromLatin1(f), FieldType::String);
    // During the first opening the lines are not active yet, so the handler does nothing and the
    // clause fields stay empty; the second opening fills them.
    fej.events().onCalcFields = [this, &tetel](Dataset& ds) {
        if (tetel.isActive()) printSupportOf(m_dm).Raktar_mozgas_fejZaradekCalcFields(ds, tetel);
    };
    fej.open();
    if (fej.isEmpty()) throw NyomtatasiHiba("A nyomtatandó bizonylat nem található.");
    fej.first();
    // Read back from the row, because a document found by number has not given its key yet, and
    // the line queries need it.
    const int kod = int(fej.fieldByName(QStringLiteral("kod")).asInteger());

    QStringList tl = tetelSablon(szamla);
    // Replaces only the FROM line, and its join condition has to match the one in tetelSablon.
    tl[1] = QStringLiteral("  from ") + P + QStringLiteral("raktar_mozgas rm JOIN ") + P
            + QStringLiteral("bizonylatszoveg bsz ON rm.kod = bsz.sor_kod");
    tetel.sql().setLines(tl);
    tetel.setParam(QStringLiteral("prev"), Prev);
    tetel.setParam(QStringLiteral("kod"), kod);
    tetel.open();
    // The clause fields are made from the lines: the header is read again
    // now that they are open.
    fej.close();
    fej.open();
    fej.first();

    Adatok a;
    a.fejNev = szamla ? SzamlaFej : SzallitoFej;
    a.tetelNev = szamla ? SzamlaTetel : SzallitoTetel;
    a.fej = sorbol(fej);
    // A reference, not a copy: set and the inserts below write straight into the result.
    Sor& h = a.fej;
    const auto set = [&h](const char* mezo, const QString& v) { h.insert(QString::fromLatin1(mezo), szoveg(v)); };

    // Reverse-charge summary by the first four characters of the customs
    // code, over every reverse-charge key.
    const auto vtsz = db.exec(
        QStringLiteral("SELECT SUBSTRING(bsz.tetel_azonosito_kod||'    ' FROM 1 FOR 4) as vtsz, "
                       "SUM(rm.netto_arbevetel_huf), SUM(rm.egyedi_67_netto_suly), SUM(rm.egyedi_67_brutto_suly) "
                       "  from ")
            + P + QStringLiteral("raktar_mozgas rm JOIN ") + P
            + QStringLiteral("bizonylatszoveg bsz ON rm.kod = bsz.sor_kod "
                             " WHERE rm.fej_kod = $1::integer AND rm.fobizonylaton_nem_jelenik_meg = 0 "
                             "   AND rm.afakulcs IN (SELECT kod FROM afa_kulcs WHERE forditott_adozas = 1) "
                             " GROUP BY 1 ORDER BY 1"),
        {qlonglong(kod)});
    QString fad = QStringLiteral("Fordított adós VTSZ számonkénti összesítés:\r");
    // SUM gives null when a group holds only null values; that prints as 0.
    const auto sum = [&vtsz](int r, int c) {
        return vtsz.isNull(r, c) ? Decimal(0) : Decimal::fromPg(vtsz.asString(r, c).toStdString());
    };
    // Print order differs from the query's column order: net weight is column 2, gross weight
    // column 3 and net value column 1. A weight of 12.5 appears as 12,5.
    for (int r = 0; r < vtsz.rowCount(); ++r)
        fad += vtsz.asString(r, 0) + QStringLiteral(" - Nettó súly: ") + pontos(sum(r, 2))
               + QStringLiteral("; Bruttó súly: ") + pontos(sum(r, 3)) + QStringLiteral("; Nettó összeg: ")
               + pontos(sum(r, 1)) + u'\r';
    // The closing totals come from the header row, not from adding up the groups above. The
    // heading and this line are written even when the document has no reverse-charge lines.
    fad += QStringLiteral("Össz.: Nettó súly: ") + pontos(dec(h, "egyedi_67_netto_suly"))
           + QStringLiteral("; Bruttó súly: ") + pontos(dec(h, "egyedi_67_brutto_suly")) + u'\r';
    (szamla ? SzamlaFadSzoveg : SzallitoFadSzoveg) = fad;
    set("fad_szoveg", fad);

    set("_prev_bizonylat", QStringLiteral("????????"));
    const int sztornozott = egesz(h, "sztornozott_bizonylat_kod");
    const int forrasFajta = egesz(h, "forras_bizonylat_fajta");
    const QString forras = txt(h, "forras_bizonylat");
    const QString proformaMondat = QStringLiteral("Ez a számla a ") + forras
                                   + QStringLiteral(" számú proforma számla alapján lett kiállítva, tehát Pénzügyileg már RENDEZVE VAN!");

    // Settings read afresh for every print.
    const auto setup = db.exec(QStringLiteral("SELECT szamla_allandoszoveg, szallito_allandoszoveg, "
                                              "COALESCE(szamla_mozgasnemleiras, 0) FROM _setup_main LIMIT 1"));
    // Column 0 holds the fixed text of invoices, column 1 that of delivery notes. With no settings
    // row it stays empty and no RTF conversion is tried.
    const QByteArray allando = setup.rowCount() ? setup.asBytes(0, szamla ? 0 : 1) : QByteArray();
    set("allando_zaradek", allando.isEmpty() ? QString() : platform::rtf::rtfToPlainText(allando));
    QString mozgas;
    // The movement description needs both the setting at 1 and a filled raktar_mozgas_bizonylat in
    // the header; otherwise the field is set to an empty text.
    if (setup.rowCount() && setup.asString(0, 2).toInt() == 1 && !txt(h, "raktar_mozgas_bizonylat").isEmpty())
        mozgas = IniFunct::GetMovementDescription(db, egesz(h, "mozgasnem_kod"), egesz(h, "forras_raktar_kod"),
                                                  egesz(h, "cel_raktar_kod"));
    set("mozgasnem_leiras", mozgas);

    QString csoport;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT lang_0000040e FROM partner_csoport WHERE kod in "
                                                         "(SELECT partner_csoport_kod FROM partner WHERE kod = $1::integer LIMIT 1)"),
                        csoport, {egesz(h, "partner_kod")});
    set("partner_csoport_nev", csoport);

    TPartnerInfo partner;
    lookupsOf(m_dm).GetPartnerInfo(egesz(h, "partner_kod"), 0, 0, partner);

    if (szamla) {
        QString sz;
        if (sztornozott != 0)
            sz = QStringLiteral("Ez az okirat érvényteleníti a ") + dmdoc::GetFobizonylat(mainConnectionOf(m_dm), sztornozott)
                 + QStringLiteral(" számú számlát!");
        // The cancellation sentence and one source sentence can stand together, divided by a
        // carriage return. The separator is left out when there is no cancellation sentence, so
        // the note does not begin with an empty line.
        if (forrasFajta == ProformaFajta) {
            sz += (sz.isEmpty() ? QString() : QStringLiteral("\r")) + proformaMondat;
            set("forras_bizonylat_leiras", proformaMondat);
        } else if (forrasFajta == SzamlaFajta) {
            sz += (sz.isEmpty() ? QString() : QStringLiteral("\r")) + QStringLiteral("Ennek a bizonylatnak a ") + forras
                  + QStringLiteral(" számú bizonylat az előzménye!");
        }
        set("sztorno_megjegyzes", sz);

        // The total is taken as a whole number by the program's rounding
        // (half to even): -0.5 is no credit, -0.6 is.
        QString cim;
        // The first match wins, so the order matters: a cancelling invoice with a negative total
        // is still titled as cancelling, and a negative advance invoice keeps the advance title. A
        // cancelling document without lines gets its own title.
        if (sztornozott != 0) cim = tetel.isEmpty() ? QStringLiteral("SZÁMLÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT")
                                                    : QStringLiteral("ÉRVÉNYTELENÍTŐ SZÁMLA");
        else if (egesz(h, "bizonylat_fajta") == ElolegszamlaFajta) cim = QStringLiteral("ELŐLEGSZÁMLA");
        else if (dec(h, "brutto_arbevetel_vegosszeg").rounded(0, platform::RoundingMode::HalfEven).isNegative())
            cim = QStringLiteral("JÓVÁÍRÓ SZÁMLA");
        else if (forrasFajta == SzamlaFajta) cim = QStringLiteral("HELYESBÍTŐ SZÁMLA");
        else cim = QStringLiteral("SZÁMLA");
        // Both suffixes can appear on an invoice: a preview shown on screen ends in " MÁSOLAT
        // ELŐNÉZET".
        if (KepernyosNezet) cim += QStringLiteral(" MÁSOLAT");
        if (Prev == 1) cim += QStringLiteral(" ELŐNÉZET");
        set("fej_cim", cim);

        // The stored net total is already reduced, so the discount is added back to get the base:
        // 10 off a remaining 70 is 10 of 80, or 12.5, which half-to-even rounding makes 12.
        const Decimal nk = dec(h, "netto_kedvezmeny");
        h.insert(QStringLiteral("netto_kedvezmeny_szazalek"),
                 szam(szazalek(nk, dec(h, "netto_arbevetel_vegosszeg") + nk).rounded(0, platform::RoundingMode::HalfEven)));

        QString elojel;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT MAX(elojel_db) FROM (select afakulcs, count(elojel_db) as elojel_db "
                                                             "from (select rm.afakulcs, sign(rm.netto_arbevetel) as elojel_db from ")
                                                  + P
                                                  + QStringLiteral("raktar_mozgas rm where rm.fej_kod = $1::integer and "
                                                                   "fobizonylaton_nem_jelenik_meg = 0 group by 1,2) as main "
                                                                   "group by 1) as data2"),
                            elojel, {kod});
        set("elojel", elojel.toInt() > 0 ? QStringLiteral("1") : QStringLiteral("0"));

        TFizmodInfo fm;
        // Only deferred payment, marked by 1, leaves the field empty; otherwise the paid mark is
        // printed.
        lookupsOf(m_dm).GetFizmodInfo(egesz(h, "fizetesmod_kod"), QString(), fm);
        set("fizetve", fm.halasztott_fizetesu == 1 ? QString() : QStringLiteral("FIZETVE"));
    } else {
        set("sztorno_megjegyzes", sztornozott != 0 ? QStringLiteral("Ez a szállító sztornózza a ")
                                                         + dmdoc::GetFobizonylat(mainConnectionOf(m_dm), sztornozott)
                                                         + QStringLiteral(" számú szállítót!")
                                                   : QString());
        QString cim = QStringLiteral("SZÁLLÍTÓ");
        // Unlike on the invoice, the suffixes exclude each other here, and preview wins over copy.
        if (Prev == 1) cim += QStringLiteral(" ELŐNÉZET");
        else if (KepernyosNezet) cim += QStringLiteral(" MÁSOLAT");
        set("fej_cim", cim);
        set("szallitolevel_ar_tiltasa", QString::number(partner.szallitolevel_ar_tiltasa));
    }

    // Lines with their calculated texts.
    const QString deviza = txt(h, "deviza_nev");
    // The query cursor and the map move together: sorbol copies the current row, and
    // GetMasodik_sor gets the query itself, so it has to be called while the cursor stands on this
    // line.
    for (tetel.first(); !tetel.eof(); tetel.next()) {
        Sor s = sorbol(tetel);
        const auto tset = [&s](const char* mezo, const QString& v) { s.insert(QString::fromLatin1(mezo), szoveg(v)); };
        const QString nevTeljes = txt(s, "nev_teljes");
        // A filled nev_teljes is joined with the remark and the individual info; only without it
        // is the text service asked.
        tset("Masodik_sor", !nevTeljes.isEmpty() ? nevTeljes + txt(s, "megjegyzes").trimmed() + QStringLiteral(" ")
                                                       + txt(s, "egyed_info")
                                                 : textsOf(m_dm).GetMasodik_sor(tetel, szamla ? QStringLiteral("3")
                                                                                     : QStringLiteral("4"),
                                                                       Prev));
        // VAT is not selected as an amount but derived as gross minus net: 127 - 100 gives 27.
        s.insert(QStringLiteral("afa_arbevetel_huf"), szam(dec(s, "brutto_arbevetel_huf") - dec(s, "netto_arbevetel_huf")));
        s.insert(QStringLiteral("afa_arbevetel"), szam(dec(s, "brutto_arbevetel") - dec(s, "netto_arbevetel")));
        // The net value is after discount, so the discount is added back: 5 off a remaining 95
        // gives 5 percent. The number is stored unrounded, while the kedv text shows two decimals.
        const Decimal kedv = szazalek(dec(s, "netto_kedvezmeny"), dec(s, "netto_arbevetel") + dec(s, "netto_kedvezmeny"));
        s.insert(QStringLiteral("kedvezmeny_szazalek"), szam(kedv));
        tset("listaar", dec(s, "lista_egysegar_netto").toHungarian(2));
        tset("deviza", deviza);
        tset("kedv", kedv.toHungarian(2) + QStringLiteral(" %"));
        const QString hiv = txt(s, "szallito_hivszam");
        const QString megj = txt(s, "megjegyzes");
        // With reference R1 and remark M the text is "Rendelési hiv.: R1 | M"; without a remark
        // the bar is left out, and without a reference only the remark remains.
        tset("megjegyzes_egyedi_dunelvolt",
             hiv.isEmpty() ? megj
                           : QStringLiteral("Rendelési hiv.: ") + hiv
                                 + (megj.isEmpty() ? QString() : QStringLiteral(" | ") + megj));
        if (szamla) {
            // Only a negative net value gets the reversal caption; a zero line counts among the
            // completed ones.
            tset("elojel_leiras", egesz(s, "elojel") < 0 ? QStringLiteral("Visszavezetések összesen:")
                                                         : QStringLiteral("Teljesített tételek összesen:"));
            // The second category's code is used when that category exists and is not marked
            // empty. A line without one has a null f2_k, which egesz reads as 0, so the first
            // category's code is taken.
            tset("f_kod", egesz(s, "f2_ures") != 1 && egesz(s, "f2_k") != 0 ? txt(s, "f2_kod") : txt(s, "f1_kod"));
        }
        a.tetelek << s;
    }
    // Keys of the template's fields are lower case.
    for (Sor& s : a.tetelek) {
        // sorbol already gives lower-case keys, but tset stores names as written, such as
        // Masodik_sor. Without this pass a lower-case lookup would miss them.
        Sor kis;
        for (auto it = s.constBegin(); it != s.constEnd(); ++it)
            kis.insert(it.key().toLower(), it.value());
        s = kis;
    }
    return a;
}

// Data and template are both ready before anything is sent, so a missing document or a broken
// template raises its error without starting a print job.
int TDM_FR_BIZ::nyomtat(bool szamla)
{
    // Reset here because the module is kept between runs and the flag would add the copy suffix to
    // the title.
    KepernyosNezet = false;
    const Adatok a = elokeszit(szamla);
    const MatrixSablon sablon = Sablon(szamla);
    const QString nyomtato = szamla ? IniFunct::MainTable.PrinterSzamla : IniFunct::MainTable.PrinterSzallito;
    CupsRawKimenet cups;
    // A caller may plug in its own output through Kimenet; otherwise the local CUPS object is
    // used, which lives until kuld returns.
    RawKimenet& ki = Kimenet ? *Kimenet : static_cast<RawKimenet&>(cups);
    // The job title is the document title followed by its number, and the return value is whatever
    // job number the output gives.
    return ki.kuld(nyomtato, txt(a.fej, "fej_cim") + u' ' + txt(a.fej, "bizonylatszam"), sablon.nyomtat(a));
}

int TDM_FR_BIZ::Szamla_print() { return nyomtat(true); }
int TDM_FR_BIZ::Szallito_print() { return nyomtat(false); }

// The flag is needed only while elokeszit composes the title. The template then yields text
// instead of printer bytes, and without a Kepernyo callback nothing is shown.
void TDM_FR_BIZ::Szamla_kepernyos_nezet()
{
    KepernyosNezet = true;
    const Adatok a = elokeszit(true);
    KepernyosNezet = false;
    if (Kepernyo) Kepernyo(txt(a.fej, "fej_cim"), Sablon(true).szoveg(a));
}

void TDM_FR_BIZ::Szallito_kepernyos_nezet()
{
    KepernyosNezet = true;
    const Adatok a = elokeszit(false);
    KepernyosNezet = false;
    if (Kepernyo) Kepernyo(txt(a.fej, "fej_cim"), Sablon(false).szoveg(a));
}

namespace {
// The accessors here hold their state in function-local statics, created at first use, so no order
// of static initialization has to be kept.
std::unique_ptr<TDM_FR_BIZ>& modul()
{
    static std::unique_ptr<TDM_FR_BIZ> m;
    return m;
}

std::function<TDM&()>& adatmodul()
{
    static std::function<TDM&()> d;
    return d;
}

std::function<void(const QString&, const QString&)>& kepernyo()
{
    static std::function<void(const QString&, const QString&)> k;
    return k;
}

// Made at the first print, so that installing needs no data module yet.
TDM_FR_BIZ& kesz()
{
    if (!modul()) {
        // Calls the stored function to obtain the data module. InstallMatrixNyomtatas must have
        // run before, since calling an empty std::function throws.
        modul() = std::make_unique<TDM_FR_BIZ>(adatmodul()());
        modul()->Kepernyo = kepernyo();
    }
    return *modul();
}

// Sets all the inputs on each run, because the shared module still holds those of the previous
// one. Clearing the number matters most: a leftover would override kod in the header query.
void futtat(bool szamla, int kod, int prev, bool papir)
{
    TDM_FR_BIZ& m = kesz();
    m.BizonylatKod = kod;
    m.Prev = prev;
    m.Bizonylatszam.clear();
    try {
        // Exceptions other than the two types caught below, database errors among them where they
        // have another type, pass on to the caller.
        if (papir) szamla ? m.Szamla_print() : m.Szallito_print();
        else szamla ? m.Szamla_kepernyos_nezet() : m.Szallito_kepernyos_nezet();
    } catch (const std::invalid_argument& e) {
        // A broken template or a refused job is the user's to see; the
        // document itself is untouched.
        IniFunct::ShowBox(QString::fromStdString(e.what()), IniFunct::DialogCaption());
    } catch (const NyomtatasiHiba& e) {
        IniFunct::ShowBox(QString::fromStdString(e.what()), IniFunct::DialogCaption());
    }
}
} // namespace

// May be called again: an already created module gets the new screen callback, but keeps the data
// module it was built with.
void InstallMatrixNyomtatas(std::function<TDM&()> dm, std::function<void(const QString& cim, const QString& szoveg)> kepernyosNezet)
{
    adatmodul() = std::move(dm);
    kepernyo() = std::move(kepernyosNezet);
    if (modul()) modul()->Kepernyo = kepernyo();
    const auto of = [](bool szamla) {
        // The flag is captured by value because the handler outlives this function.
        return [szamla](const IniFunct::PrintRequest& r) {
            // A draft request selects the preview tables, and any kind other than Paper goes to
            // the screen.
            futtat(szamla, r.kod, r.draft ? 1 : 0, r.kind == IniFunct::PrintKind::Paper);
        };
    };
    app::services().matrixInvoice = of(true);
    app::services().matrixDeliveryNote = of(false);
}

// Creates the module if needed. The static holder keeps ownership, so the caller must not delete
// the pointer.
TDM_FR_BIZ* MatrixModul() { return &kesz(); }

} // namespace printing::matrix

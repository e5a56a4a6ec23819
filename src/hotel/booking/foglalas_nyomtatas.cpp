/*
 * Lays out a booking as one printable document and offers it as a PDF, along with the number of
 * copies and the filling of the calendar table. fejOlvasas reads the header once into a Fej, which
 * both dokumentumResz (the priced lines) and reszletezes (stay, meals, rooms) then use. The priced
 * lines are looked up by the document's code, the meals and rooms by the booking's own code held
 * in the Fej. Each list is copied into a memory data source as finished text, and the report's
 * controls find their values there by field name. The parts are laid out separately and appended
 * in order.
 */
#include "hotel/booking/foglalas_nyomtatas.h"

#include <initializer_list>
#include <memory>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "platform/db/connection.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"

namespace hotel {

using platform::Decimal;
using namespace platform::report;

namespace {

QFont betu(double pt, bool felkover = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pt);
    f.setBold(felkover);
    return f;
}

// Adds a fixed text and returns the control, so that the caller can still set wrapping or
// alignment on it.
Control& cimke(Band& b, const QString& nev, const QString& szoveg, double x, double y, double w, double h = 5,
               double pt = 8, bool felkover = false)
{
    Control& c = b.addLabel(nev, szoveg, QRectF(x, y, w, h));
    c.font = betu(pt, felkover);
    return c;
}

// Adds a text bound to `field` of the band's data source; `jobbra` switches to the alignment used
// for the numeric columns.
Control& mezo(Band& b, const QString& nev, const QString& field, double x, double y, double w, bool jobbra = false,
              const QString& maszk = {})
{
    Control& c = b.addDataText(nev, field, QRectF(x, y, w, 5), maszk);
    c.font = betu(8);
    if (jobbra) c.alignment = 0x0002 | 0x0080;
    return c;
}

// A column of a list: its bold header and the field of its rows (shown by
// QRDBText_<field>).
struct Oszlop {
    // `mezo` must be one of the field names of the list's data source, because the detail control
    // is bound by it. `jobbra` comes last with a default, so text columns can leave it out.
    QString fejNev, felirat, mezo;
    double x = 0, w = 0;
    bool jobbra = false;
};

// The list of `adatok` on `r`, printed when empty too: the bold title `cim`
// `cimW` wide with the columns' headers under it, and a detail band of the
// columns' fields, which it returns.
Band& oszloposLista(Report& r, MemoryDataSource& adatok, const QString& cimNev, const QString& cim, double cimW,
                    std::initializer_list<Oszlop> oszlopok)
{
    r.printIfEmpty = true;
    // The report holds a pointer to `adatok`, so the caller must keep the source alive until
    // layout() has run.
    r.dataSource = &adatok;
    Band& h = r.addBand(BandKind::Title, QStringLiteral("TitleBand"), 12);
    cimke(h, cimNev, cim, 0, 0, cimW, 6, 10, true);
    // The headers sit at 6 to 11 in the 12 high title band, just under the title, and share x and
    // width with the fields below, which keeps header and value in line.
    for (const Oszlop& o : oszlopok) cimke(h, o.fejNev, o.felirat, o.x, 6, o.w, 5, 8, true);
    Band& d = r.addBand(BandKind::Detail, QStringLiteral("DetailBand"), 5);
    for (const Oszlop& o : oszlopok) mezo(d, QStringLiteral("QRDBText_") + o.mezo, o.mezo, o.x, 0, o.w, o.jobbra);
    return d;
}

// Only the decimal point changes to a comma: 1250.50 becomes 1250,50. No thousands separator is
// added, and the number of decimals stays as Decimal gives it.
QString szamSzoveg(const Decimal& d)
{
    QString s = d.toString();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// An invalid date prints as nothing, which is how a null date from fejOlvasas ends up as an empty
// place on the page.
QString datumSzoveg(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd.")) : QString(); }

// The header data shared by all parts. `statusz` -1 means that no booking status was found and
// must stay distinct from 0, which is a real status with its own title. `foglalasKod` is the
// booking row's code, not the document's, and is 0 without a booking.
struct Fej {
    bool van = false;
    QString bizonylatszam, fizetesmod, hivszam, megjegyzes, kiallito, vevo;
    QDate kelte, fizHatarido;
    Decimal netto, afa, brutto;
    int statusz = -1;
    int foglalasKod = 0;
    QDate erkezes;
    int ejszakak = 0;
    QByteArray allandoSzoveg;
};

// The document's text row is required by the inner join: without it the query gives no row and the
// defaults of Fej are returned. The booking is left joined, so a document without one still yields
// its number, partner and totals. The standing text comes from the setup row with the lowest code.
Fej fejOlvasas(platform::db::Connection& c, int fejKod)
{
    Fej f;
    const auto r = c.execPrepared(
        QStringLiteral("SELECT rm.bizonylatszam, rm.kelte, rm.fiz_hatarido, coalesce(rm.hivszam, '') AS hivszam,"
                       " coalesce(rm.megjegyzes, '') AS megjegyzes, coalesce(rm.netto_arbevetel_vegosszeg, 0) AS netto,"
                       " coalesce(rm.afa_arbevetel_vegosszeg, 0) AS afa, coalesce(rm.brutto_arbevetel_vegosszeg, 0) AS brutto,"
                       " coalesce(bsz.fizetesmod_nev, '') AS fizetesmod_szla, coalesce(bsz.kiallito_sorok, '') AS kiallito_sorok,"
                       " coalesce(bsz.vevo_sorok, '') AS vevo_sorok,"
                       " f.kod AS foglalas_kod, f.statusz_kod, f.erkezes_datum, coalesce(f.ejszakak, 0) AS ejszakak,"
                       " (SELECT m.egyedi_57_foglalas_allandoszoveg FROM _setup_main m ORDER BY m.kod LIMIT 1) AS allando"
                       "  FROM raktar_mozgas_fej rm JOIN bizonylatszoveg_fej bsz ON bsz.fej_kod = rm.kod"
                       "  LEFT JOIN _57_foglalas_fej f ON f.fej_kod = rm.kod"
                       " WHERE rm.kod = $1::integer"),
        {fejKod});
    if (r.rowCount() == 0) return f;
    // These two readers turn null into an empty text or an invalid date, needed for columns the
    // query doesn't coalesce, such as kelte and erkezes_datum.
    const auto s = [&r](const char* n) { return r.isNull(0, QLatin1String(n)) ? QString() : r.asString(0, QLatin1String(n)); };
    const auto d = [&r](const char* n) { return r.isNull(0, QLatin1String(n)) ? QDate() : r.asDate(0, QLatin1String(n)); };
    f.van = true;
    f.bizonylatszam = s("bizonylatszam");
    f.kelte = d("kelte");
    f.fizHatarido = d("fiz_hatarido");
    f.hivszam = s("hivszam");
    f.megjegyzes = s("megjegyzes");
    f.netto = r.asDecimal(0, QStringLiteral("netto"));
    f.afa = r.asDecimal(0, QStringLiteral("afa"));
    f.brutto = r.asDecimal(0, QStringLiteral("brutto"));
    f.fizetesmod = s("fizetesmod_szla");
    f.kiallito = s("kiallito_sorok");
    f.vevo = s("vevo_sorok");
    f.foglalasKod = r.isNull(0, QStringLiteral("foglalas_kod")) ? 0 : int(r.asInteger(0, QStringLiteral("foglalas_kod")));
    // Null becomes -1 and not 0, so a document without a booking gets the general title of
    // statuszCim instead of "Foglalási lap".
    f.statusz = r.isNull(0, QStringLiteral("statusz_kod")) ? -1 : int(r.asInteger(0, QStringLiteral("statusz_kod")));
    f.erkezes = d("erkezes_datum");
    f.ejszakak = int(r.asInteger(0, QStringLiteral("ejszakak")));
    // Kept as raw bytes, since the value is RTF that setRichTextFromRtf reads later; null leaves
    // the array empty, and that switches its band off.
    if (!r.isNull(0, QStringLiteral("allando"))) f.allandoSzoveg = r.asBytes(0, r.columnIndex(QStringLiteral("allando")));
    return f;
}

// The three labels fill a width of 190 (120 + 50 + 20), the same as the columns of the priced
// list. `resz` is the part's mark, such as "- 1 -".
void fejlec(Report& r, const QString& cim, const QString& szam, const QString& resz)
{
    Band& b = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand"), 14);
    cimke(b, QStringLiteral("QRLabel_cim"), cim, 0, 0, 120, 8, 14, true);
    cimke(b, QStringLiteral("QRLabel_bizonylatszam"), szam, 120, 0, 50, 8, 10, true);
    cimke(b, QStringLiteral("QRLabel_resz"), resz, 170, 0, 20, 8, 10);
}

// Part 1: the priced document.
Document dokumentumResz(TDM& dm, int fejKod, const Fej& f)
{
    platform::db::Connection& c = mainConnectionOf(dm);
    // The names are what the detail controls bind to, and their order must match the values given
    // to addRow below; a column inserted in one place must be inserted in the other.
    MemoryDataSource sorok({QStringLiteral("Masodik_sor"), QStringLiteral("mennyiseg"), QStringLiteral("mee"),
                            QStringLiteral("netto_egysegar"), QStringLiteral("kedvezmeny_szazalek"),
                            QStringLiteral("afa_szazalek"), QStringLiteral("netto_arbevetel"),
                            QStringLiteral("AFA_arbevetel"), QStringLiteral("brutto_arbevetel"),
                            QStringLiteral("tetel_azonosito_kod")});
    // A line is printed when it has both its text row and its VAT rate and isn't flagged as hidden
    // on the main document. Lines are grouped by VAT code; inside a group, sign() in descending
    // order puts positive amounts before zero and negative ones, and the line code settles the
    // rest, so amounts of 100, -20 and 50 print as 100, 50, -20.
    const auto t = c.execPrepared(
        QStringLiteral("SELECT coalesce(bsz.nev_teljes, '') AS nev_teljes, coalesce(bsz.nev, '') AS nev,"
                       " coalesce(rm.megjegyzes, '') AS megjegyzes, rm.mennyiseg, coalesce(bsz.mee, '') AS mee,"
                       " coalesce(rm.netto_egysegar, 0) AS netto_egysegar, coalesce(rm.netto_kedvezmeny, 0) AS netto_kedvezmeny,"
                       " afa_kulcs.afakulcs AS afa_szazalek, coalesce(rm.netto_arbevetel, 0) AS netto_arbevetel,"
                       " coalesce(rm.brutto_arbevetel, 0) AS brutto_arbevetel,"
                       " coalesce(bsz.tetel_azonosito_kod, '') AS tetel_azonosito_kod"
                       "  FROM raktar_mozgas rm JOIN bizonylatszoveg bsz ON rm.kod = bsz.sor_kod"
                       "  JOIN afa_kulcs ON rm.afakulcs = afa_kulcs.kod"
                       " WHERE rm.fej_kod = $1::integer AND rm.fobizonylaton_nem_jelenik_meg = 0"
                       " ORDER BY rm.afakulcs ASC, sign(rm.netto_arbevetel) DESC, rm.kod ASC"),
        {fejKod});
    for (int i = 0; i < t.rowCount(); ++i) {
        const auto s = [&](const char* n) { return t.asString(i, QLatin1String(n)); };
        const auto d = [&](const char* n) { return t.asDecimal(i, QLatin1String(n)); };
        const QString teljes = s("nev_teljes");
        // The remark is added only to a full name; the short name that replaces a missing one
        // stands alone. The outer trim removes the joining space when the remark is empty.
        const QString masodik = teljes.isEmpty() ? s("nev") : (teljes + u' ' + s("megjegyzes").trimmed()).trimmed();
        // The VAT amount is gross minus net and not a separate calculation from the rate, so the
        // three amounts of a row agree: 1270 gross and 1000 net print 270.
        sorok.addRow({masodik, szamSzoveg(d("mennyiseg")), s("mee"), szamSzoveg(d("netto_egysegar")),
                      szamSzoveg(kedvezmenySzazalek(d("netto_arbevetel"), d("netto_kedvezmeny"))),
                      szamSzoveg(d("afa_szazalek")), szamSzoveg(d("netto_arbevetel")),
                      szamSzoveg(d("brutto_arbevetel") - d("netto_arbevetel")), szamSzoveg(d("brutto_arbevetel")),
                      s("tetel_azonosito_kod")});
    }
    Report r(QStringLiteral("QuickRep_foglalas"));
    // A document without printable lines still gets its header, partner blocks and totals.
    r.printIfEmpty = true;
    r.dataSource = &sorok;
    fejlec(r, statuszCim(f.statusz), f.bizonylatszam, QStringLiteral("- 1 -"));
    // The band is filled from the top: issuer and partner blocks down to 21, the header captions
    // and values from 23 to 33, and the remark from 35 to 45. Raising one block's height means
    // moving those under it.
    Band& cim = r.addBand(BandKind::Title, QStringLiteral("TitleBand"), 48);
    cimke(cim, QStringLiteral("QRLabel_kiallito"), QStringLiteral("Kiállító:"), 0, 0, 30, 5, 8, true);
    Control& ki = cimke(cim, QStringLiteral("QRMemo_kiallito"), f.kiallito, 0, 5, 90, 16);
    ki.wordWrap = true;
    cimke(cim, QStringLiteral("QRLabel_partner"), QStringLiteral("Partner neve:"), 100, 0, 30, 5, 8, true);
    Control& ve = cimke(cim, QStringLiteral("QRMemo_vevo"), f.vevo, 100, 5, 90, 16);
    ve.wordWrap = true;
    // Captions and values are paired by index, so both lists must keep the same length and order.
    // Five columns of 38 fill the width of 190.
    const QStringList fejCimkek{QStringLiteral("Azonosító száma"), QStringLiteral("Kelte"),
                                QStringLiteral("Terv. fiz. határidő"), QStringLiteral("Tervezett fizetés módja"),
                                QStringLiteral("Megrendelés száma")};
    const QStringList fejErtekek{f.bizonylatszam, datumSzoveg(f.kelte), datumSzoveg(f.fizHatarido), f.fizetesmod, f.hivszam};
    for (int i = 0; i < fejCimkek.size(); ++i) {
        cimke(cim, QStringLiteral("QRLabel_fej%1").arg(i), fejCimkek[i], i * 38.0, 23, 38, 5, 7, true);
        cimke(cim, QStringLiteral("QRLabel_fejertek%1").arg(i), fejErtekek[i], i * 38.0, 28, 38, 5, 8);
    }
    Control& megj = cimke(cim, QStringLiteral("QRMemo_megjegyzes"), f.megjegyzes, 0, 35, 190, 10);
    megj.wordWrap = true;

    Band& oszlop = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand"), 6);
    // One table drives both the header and the detail controls, so a column is moved or resized in
    // one place. The columns start at 70, where the item name ends, and finish at 190 (172 + 18).
    // Each `mezo` must be a field of `sorok`.
    const struct {
        const char* cim;
        const char* mezo;
        double x, w;
        bool jobbra;
    } oszlopok[] = {
        {"Mennyiség", "mennyiseg", 70, 16, true}, {"Mee", "mee", 87, 10, false},
        {"Egységár", "netto_egysegar", 97, 18, true}, {"Kedv.%", "kedvezmeny_szazalek", 115, 12, true},
        {"ÁFA", "afa_szazalek", 127, 10, true}, {"Nettó összeg", "netto_arbevetel", 137, 18, true},
        {"ÁFA összeg", "AFA_arbevetel", 155, 17, true}, {"Bruttó összeg", "brutto_arbevetel", 172, 18, true},
    };
    cimke(oszlop, QStringLiteral("QRLabel_no"), QStringLiteral("No."), 0, 0, 8, 5, 7, true);
    cimke(oszlop, QStringLiteral("QRLabel_nev"), QStringLiteral("Tétel megnevezése"), 8, 0, 35, 5, 7, true);
    cimke(oszlop, QStringLiteral("QRLabel_besorolas"), QStringLiteral("Tétel besorolás"), 43, 0, 27, 5, 7, true);
    Band& sor = r.addBand(BandKind::Detail, QStringLiteral("DetailBand"), 6);
    Control& no = sor.addControl(ControlKind::LineNumber, QStringLiteral("QRSysData_no"), QRectF(0, 0, 8, 5));
    no.font = betu(8);
    // The name field is 62 wide and so runs under both the name and the classification headers (35
    // + 27). Wrapping together with stretching gives a long name more lines instead of cutting it
    // at the row's height.
    Control& nev = mezo(sor, QStringLiteral("QRDBText_Masodik_sor"), QStringLiteral("Masodik_sor"), 8, 0, 62);
    nev.wordWrap = true;
    nev.autoStretch = true;
    for (const auto& o : oszlopok) {
        // The captions hold accented letters and need fromUtf8; the field names are plain ASCII,
        // for which QLatin1String is enough.
        cimke(oszlop, QStringLiteral("QRLabel_") + QLatin1String(o.mezo), QString::fromUtf8(o.cim), o.x, 0, o.w, 5, 7, true);
        mezo(sor, QStringLiteral("QRDBText_") + QLatin1String(o.mezo), QLatin1String(o.mezo), o.x, 0, o.w, o.jobbra);
    }
    // The totals are those stored with the document, not a sum of the rows above, from which
    // hidden lines are left out. Their x and width repeat those of the net, VAT and gross columns,
    // so a change to the column table has to be followed here.
    Band& osszeg = r.addBand(BandKind::Summary, QStringLiteral("SummaryBand"), 8);
    cimke(osszeg, QStringLiteral("QRLabel_vegosszesen"), QStringLiteral("Végösszesen:"), 100, 1, 37, 5, 8, true);
    cimke(osszeg, QStringLiteral("QRLabel_netto_vegosszeg"), szamSzoveg(f.netto), 137, 1, 18, 5, 8, true).alignment = 0x0002 | 0x0080;
    cimke(osszeg, QStringLiteral("QRLabel_afa_vegosszeg"), szamSzoveg(f.afa), 155, 1, 17, 5, 8, true).alignment = 0x0002 | 0x0080;
    cimke(osszeg, QStringLiteral("QRLabel_brutto_vegosszeg"), szamSzoveg(f.brutto), 172, 1, 18, 5, 8, true).alignment = 0x0002 | 0x0080;
    Band& allando = r.addChild(osszeg, QStringLiteral("ChildBand_allando"), 30);
    // Without a standing text the band is disabled and gets no control, so the RTF reader isn't
    // called with empty input.
    allando.enabled = !f.allandoSzoveg.isEmpty();
    if (allando.enabled) {
        Control& rt = allando.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allando"), QRectF(0, 0, 190, 30));
        rt.autoStretch = true;
        setRichTextFromRtf(rt, f.allandoSzoveg);
    }
    // Layout has to happen inside this function, because the report points to the local `sorok`.
    return r.layout();
}

// Parts 2 to 4: the stay, the meals, the rooms and guests.
Document reszletezes(TDM& dm, const Fej& f)
{
    platform::db::Connection& c = mainConnectionOf(dm);
    Document out;
    {
        // This part has no list: its values are plain labels taken from the Fej, so no data source
        // is set.
        Report r(QStringLiteral("QuickRep_foglalas_tartozkodas"));
        r.printIfEmpty = true;
        fejlec(r, QStringLiteral("megrendelés részletezés"), f.bizonylatszam, QStringLiteral("- 2 -"));
        Band& b = r.addBand(BandKind::Title, QStringLiteral("TitleBand"), 18);
        cimke(b, QStringLiteral("QRLabel_idoszak"), QStringLiteral("Szálláson eltöltött időszak"), 0, 0, 80, 5, 9, true);
        cimke(b, QStringLiteral("QRLabel_erkezes"), QStringLiteral("Érkezés dátuma:"), 0, 6, 40);
        cimke(b, QStringLiteral("QRDBText_erkezes_datum"), datumSzoveg(f.erkezes), 40, 6, 40);
        cimke(b, QStringLiteral("QRLabel_ejszakak"), QStringLiteral("Éjszakák száma:"), 0, 12, 40);
        cimke(b, QStringLiteral("QRDBText_ejszakak"), QString::number(f.ejszakak), 40, 12, 40);
        out.append(r.layout());
    }
    // Meals by date, then meal-kind name.
    {
        MemoryDataSource etk({QStringLiteral("datum"), QStringLiteral("fajta"), QStringLiteral("letszam")});
        // fej_kod in the booking's detail tables refers to the booking row, which is why
        // f.foglalasKod is passed here and not the document code used for the priced lines.
        const auto e = c.execPrepared(
            QStringLiteral("SELECT e.datum, k.nev, e.letszam FROM _57_foglalas_etkezes e"
                           " JOIN _57_etkezes_fajta k ON k.kod = e.etkezes_kod WHERE e.fej_kod = $1::integer ORDER BY 1, 2"),
            {f.foglalasKod});
        for (int i = 0; i < e.rowCount(); ++i)
            etk.addRow({datumSzoveg(e.asDate(i, 0)), e.asString(i, 1), QString::number(e.asInteger(i, 2))});
        // No page header is added, because the first page of this list is moved onto the page of
        // the stay, which already has one.
        Report r(QStringLiteral("QuickRep_foglalas_etkezes"));
        oszloposLista(r, etk, QStringLiteral("QRLabel_etkezes"), QStringLiteral("ÉTKEZÉS"), 60,
                      {{QStringLiteral("QRLabel_datum"), QStringLiteral("Dátum"), QStringLiteral("datum"), 0, 30},
                       {QStringLiteral("QRLabel_fajta"), QStringLiteral("Fajta"), QStringLiteral("fajta"), 30, 60},
                       {QStringLiteral("QRLabel_letszam"), QStringLiteral("Létszám"), QStringLiteral("letszam"), 90, 20, true}});
        Document doc = r.layout();
        // The meals follow the stay on its page.
        if (!out.pages.empty() && !doc.pages.empty()) {
            // `lap` refers to a page inside `out`, so the items have to be moved before anything
            // is appended to `out` below.
            auto& lap = out.pages.back();
            double also = 0;
            // Looks for the lowest edge among the items already on the page, whatever order they
            // were added in.
            for (const auto& it : lap.items) also = std::max(also, it.rect.bottom());
            for (auto it : doc.pages.front().items) {
                // An item at 10 on its own page lands 4 below the lowest item of the stay: with
                // that edge at 41 the shift is 35, and 10 becomes 45. The others move by the same
                // amount and keep their distances. The loop works on copies, so the source page
                // stays unchanged.
                it.rect.translate(0, also + 4 - 10);
                lap.items.push_back(it);
            }
            // The first page has been taken over and must go, or the same meals would print twice.
            // Pages after it remain and are appended as they are.
            doc.pages.erase(doc.pages.begin());
        }
        out.append(doc);
    }
    // Room-nights by date with their guests, each night's guests in one text.
    {
        MemoryDataSource sz({QStringLiteral("datum"), QStringLiteral("szoba_leiras"), QStringLiteral("szemelyek_info")});
        // The guests are gathered in a subquery, so a room-night stays one row however many kinds
        // of guest it has. Two kinds A and B come out as "A /2 fő/,B /1 fő/", in the order they
        // were recorded by code; a night without guests gets an empty text. The left join keeps
        // rooms whose kind is not set, with empty brackets after the name.
        const auto n = c.execPrepared(
            QStringLiteral("SELECT s.datum, sz.nev || ' (' || coalesce(k.nev, '') || ')' AS szoba_leiras,"
                           " coalesce((SELECT string_agg(sf.nev || ' /' || g.fo || ' fő/', ',' ORDER BY g.kod)"
                           "    FROM _57_foglalas_szobak_szemelyek g JOIN _57_szemely_fajta sf ON sf.kod = g.szemely_fajta_kod"
                           "   WHERE g.foglalas_szobak_kod = s.kod), '') AS szemelyek_info"
                           "  FROM _57_foglalas_szobak s JOIN _57_szobak sz ON sz.kod = s.szobak_kod"
                           "  LEFT JOIN _57_szoba_faja k ON k.kod = sz.szoba_fajta"
                           " WHERE s.fej_kod = $1::integer ORDER BY s.datum, s.kod"),
            {f.foglalasKod});
        for (int i = 0; i < n.rowCount(); ++i) sz.addRow({datumSzoveg(n.asDate(i, 0)), n.asString(i, 1), n.asString(i, 2)});
        Report r(QStringLiteral("QuickRep_foglalas_szobak"));
        Band& d = oszloposLista(
            r, sz, QStringLiteral("QRLabel_szobak"), QStringLiteral("SZÁLLÁSHELY / VENDÉGEK"), 90,
            {{QStringLiteral("QRLabel_datum"), QStringLiteral("Dátum"), QStringLiteral("datum"), 0, 30},
             {QStringLiteral("QRLabel_szoba"), QStringLiteral("Szoba"), QStringLiteral("szoba_leiras"), 30, 60},
             {QStringLiteral("QRLabel_vendegek"), QStringLiteral("Szállóvendégek"), QStringLiteral("szemelyek_info"), 90, 100}});
        // The control is found by the name oszloposLista gives it, "QRDBText_" plus the field. The
        // result is dereferenced directly, so the field name, the column and this text must be
        // changed together.
        Control& v = *d.control(QStringLiteral("QRDBText_szemelyek_info"));
        // The guest list can be longer than its 100 wide column, so this field alone in the list
        // may wrap and make its row taller.
        v.wordWrap = true;
        v.autoStretch = true;
        Band& lab = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand"), 6);
        // %1 in the caption is the place of the page number. The footer belongs to this report
        // alone; the earlier parts carry their part mark in the page header.
        lab.addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_lap"), QRectF(150, 0, 40, 5)).caption
            = QStringLiteral("Lap: %1");
        out.append(r.layout());
    }
    return out;
}

} // namespace

// The printed title by booking status, also used in the document's title. The default covers -1,
// which fejOlvasas gives when there is no booking, as well as unknown codes.
QString statuszCim(int statusz)
{
    switch (statusz) {
    case 1:
        return QStringLiteral("Ajánlat");
    case 2:
        return QStringLiteral("Visszaigazolás");
    case 0:
        return QStringLiteral("Foglalási lap");
    case 3:
        return QStringLiteral("Elszámoló lap");
    default:
        return QStringLiteral("Megrendelés / Visszaigazolás");
    }
}

// The discount as a percentage of the price before it. The net amount already has the discount
// taken off, so the base is their sum: 900 net with 100 discount gives 100 / 1000, that is 10. A
// line discounted to zero gives 100.
Decimal kedvezmenySzazalek(const Decimal& nettoArbevetel, const Decimal& nettoKedvezmeny)
{
    const Decimal alap = nettoArbevetel + nettoKedvezmeny;
    // Net and discount can both be zero, or cancel each other out; the answer is then 0, as there
    // is no base to divide by.
    if (alap.isZero()) return Decimal(0);
    return nettoKedvezmeny / alap * Decimal(100);
}

// The header is read once and handed to both halves, so number, status and dates agree on all
// pages. For an unknown code the Fej keeps its defaults and a document is still laid out, with
// empty header fields.
Document foglalasiLapNyomtatas(TDM& dm, int fejKod)
{
    const Fej f = fejOlvasas(mainConnectionOf(dm), fejKod);
    Document doc = dokumentumResz(dm, fejKod, f);
    doc.title = statuszCim(f.statusz) + u' ' + f.bizonylatszam;
    doc.append(reszletezes(dm, f));
    return doc;
}

// Returns what writePdf reports; the mail sender relies on it before attaching the file.
bool foglalasiLapPdf(TDM& dm, int fejKod, const QString& fileName)
{
    return writePdf(foglalasiLapNyomtatas(dm, fejKod), fileName);
}

int foglalasPeldanyszam(TDM& dm)
{
    QString peldany;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT coalesce(egyedi_57_foglalas_peldanyszam, 1) FROM _setup_main ORDER BY kod LIMIT 1"),
                        peldany);
    // Text that isn't a number converts to 0, and the lower limit turns that, like a stored 0 or
    // negative value, into one copy.
    return std::max(1, peldany.toInt());
}

// Fills the calendar from 2010 to 2030, both ends included. Saturdays get 1 in `nap`, Sundays 2
// and weekdays null, as the CASE has no ELSE: 2010-01-02 gets 1 and 2010-01-03 gets 2. Days
// already present are left as they are, so it can be repeated without losing changes made to them;
// the conflict clause needs a unique index on `datum`.
int naptarFeltoltes(platform::db::Connection& conn)
{
    const auto r = conn.execPrepared(
        QStringLiteral("INSERT INTO _57_naptar (datum, nap)"
                       " SELECT d::date, CASE extract(isodow FROM d) WHEN 6 THEN 1 WHEN 7 THEN 2 END"
                       "   FROM generate_series('2010-01-01'::date, '2030-12-31'::date, interval '1 day') AS g(d)"
                       " ON CONFLICT (datum) DO NOTHING"),
        {});
    // Counts the days actually inserted: 7670 for an empty table, 0 when the whole range is
    // already there.
    return r.affectedRows();
}

} // namespace hotel

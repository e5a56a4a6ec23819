/*
 * Lays out the fixed-width records that the accounting programs read, from documents and partners
 * already loaded. Each builder appends its fields to a RecordText in file order, so the order of
 * the calls and their widths are the format itself. The document records share one layout, in
 * which the traits of the pass choose the dates, VAT rates and optional columns. Partner tax
 * numbers are sorted into their columns by eunato before a partner record is written.
 */
#include "cash/accounting_export/export_records.h"

namespace cash {

namespace {

using platform::Decimal;

// The supplier row has no rate fields because SupplierInvoices() selects no exchange rate. The
// flags are positional and must keep the order of the members of FeladasTraits.
const FeladasTraits kTraits[] = {
    // pass                       kind   kelt   low    purch  export rate
    {FeladasPass::Customer,       u'V',  false, false, false, false, true},
    {FeladasPass::Export,         u'V',  false, false, false, true,  true},
    {FeladasPass::PurchaseTicket, u'S',  true,  true,  true,  false, true},
    {FeladasPass::Supplier,       u'S',  false, false, false, false, false},
};

QString noHyphens(QString t) { return t.remove(u'-'); }

bool isHuf(const ExportDocument& d) { return d.deviza_nev == u"HUF"; }

} // namespace

const FeladasTraits& TraitsOf(FeladasPass pass)
{
    for (const FeladasTraits& t : kTraits)
        if (t.pass == pass) return t;
    // A pass without a row gets the customer traits.
    return kTraits[0];
}

// "7" gives "07" and "123" gives "23".
QString FirmCode(const QString& tensoftKod) { return (QStringLiteral("00") + tensoftKod).right(2); }

TaxNumbers PartnerTaxNumbers(const ExportPartner& p)
{
    // Columns not filled for the partner's eunato stay blank in the record. For 'E' the EU number
    // is taken from adoszam; adoszam_eu is used only for 'B'.
    TaxNumbers t;
    if (p.eunato == u'B') {
        t.domestic = noHyphens(p.adoszam);
        t.eu = p.adoszam_eu;
        t.privatePerson = p.adoszam.isEmpty() && p.adoszam_eu.isEmpty();
    } else if (p.eunato == u'E') {
        t.eu = p.adoszam;
    } else if (p.eunato == u'K') {
        t.foreignMark = u'I';
        t.foreign = p.adoszam;
    }
    return t;
}

// The record keeps a reference to `enc`, so the encoder must outlive it. Each call counts as one
// field, blanks included; joining two blanks would shift the later field numbers that the traits
// and FieldOverflowAt refer to.
RecordText FeladasRecord(const FieldEncoder& enc, const ExportSettings& s, FeladasPass pass, const ExportDocument& d)
{
    const FeladasTraits& t = TraitsOf(pass);
    const bool folyamatos = d.folyamatos != 0;
    // 2243 is the sum of the widths below, reserved so that the text need not grow while it is
    // built.
    RecordText r(enc, 2243);
    r.text(FirmCode(s.tensoftKod)).text(QStringView(&t.recordKind, 1));
    // The partner's code goes either here or into the 20 characters near the end. The unused place
    // is blanked at the same width, so later fields do not move.
    if (s.hosszuPartnerkod) r.blank(5);
    else r.whole(d.partner_kod, 5);
    r.right(d.bizonylatszam, 50).right(d.bizonylatszam, 50);
    r.date(t.keltDates ? d.kelte : d.telj_datum).date(d.kelte).date(d.fiz_hatarido);
    r.amount(d.vegosszeg, 13).amount(d.netto_, 13).amount(d.nettoAt(5), 13).amount(d.afaAt(5), 13);
    r.amount(d.nettoAt(t.lowRates ? 7 : 18), 13).amount(d.afaAt(t.lowRates ? 7 : 18), 13);
    r.amount(d.nettoAt(20), 13).amount(d.afaAt(20), 13);
    r.blank(10);
    // The purchase mark wins over the reverse-charge sum; a zero or negative sum leaves a blank.
    r.text(t.purchaseMark ? QStringLiteral("3") : d.netto_fad > Decimal(0) ? QStringLiteral("O") : QStringLiteral(" "));
    r.amount(d.netto0, 13).amount(d.nettoAt(25), 13).amount(d.afaAt(25), 13);
    r.amount(t.exportColumns ? d.netto_3o : Decimal(0), 13);
    r.blank(1);
    if (isHuf(d)) r.blank(3);
    else r.left(d.deviza_nev, 3);
    const bool rate = t.rateFields && !isHuf(d);
    if (rate) r.amount(d.deviza_arfolyam, 11, 6);
    else r.blank(11);
    r.zero(13).zero(13);
    r.amount(t.exportColumns ? d.netto_eus : Decimal(0), 13);
    r.text(folyamatos ? QStringLiteral("I") : QStringLiteral("N"));
    r.date(t.keltDates ? d.kelte : folyamatos ? d.fiz_hatarido : d.telj_datum);
    if (rate) r.amount(d.deviza_arfolyam, 11, 6);
    else r.blank(11);
    r.amount(d.nettoAt(t.lowRates ? 12 : 27), 13).amount(d.afaAt(t.lowRates ? 12 : 27), 13);
    for (int i = 0; i < 7; ++i) r.zero(13);
    r.date(t.keltDates ? d.kelte : (s.szvtTvSzerintiTelj == 0 && !folyamatos) ? d.telj_datum : d.kelte);
    for (int i = 0; i < 7; ++i) r.zero(13);
    QString mark = QStringLiteral(" ");
    // A nonzero sztornozo_bizonylat_kod takes precedence over advance lines, so such a document is
    // "S" even when it has them.
    if (d.sztornozo_bizonylat_kod != 0) mark = QStringLiteral("S");
    else if (d.eloleg_tetelek_szama >= 1)
        mark = (pass == FeladasPass::Customer && d.bizonylat_fajta == 16) ? QStringLiteral("E") : QStringLiteral("V");
    r.text(mark);
    // Ten empty blocks of 89 characters with 10 blanks between them but none after the last: 10 *
    // 89 + 9 * 10 = 980 characters, fields 50 to 98.
    for (int block = 0; block < 10; ++block) {
        r.blank(35).blank(10).blank(30).zero(14);
        if (block < 9) r.blank(10);
    }
    r.amount(d.netto_fad, 13);
    r.text(QStringLiteral("N"));
    r.blank(50).blank(8).blank(8).zero(13).zero(13).blank(1);
    r.text(d.penzeszkoz_tipus == 1 ? QStringLiteral("P") : d.penzeszkoz_tipus == 2 ? QStringLiteral("B") : QStringLiteral(" "));
    if (s.hosszuPartnerkod) r.whole(d.partner_kod, 20);
    else r.blank(20);
    for (int i = 0; i < 3; ++i) r.blank(13);
    for (int i = 0; i < 12; ++i) r.blank(40);
    r.blank(13).blank(13);
    return r;
}

// The supplier record is 8 characters longer than the customer one: 7 blanks before eunato and 1
// before the "I"/"N" mark.
RecordText UgyfelRecord(const FieldEncoder& enc, const ExportSettings& s, const ExportPartner& p, bool supplier)
{
    const TaxNumbers tax = PartnerTaxNumbers(p);
    RecordText r(enc);
    r.text(FirmCode(s.tensoftKod)).text(supplier ? QStringLiteral("S") : QStringLiteral("V"));
    if (s.hosszuPartnerkod) r.blank(5);
    else r.whole(p.kod, 5);
    r.left(p.nev, 45).left(p.iszam, 10).left(p.telepules, 38).left(p.cim, 38).left(tax.domestic, 11);
    r.left(p.bank_neve1, 30).left(p.bankszamla1, 26);
    r.left(supplier ? QStringLiteral("4541") : QStringLiteral("311"), 10);
    r.left(p.telefon, 20).text(QStringLiteral("N")).blank(18).blank(10);
    if (supplier) r.blank(7);
    r.text(QString(p.eunato)).blank(28).left(tax.eu, 14);
    for (int w : {2, 30, 30, 20, 8, 1, 9, 8, 10, 1, 1, 35, 40, 30, 15, 6, 6, 6, 6, 11, 11, 8, 1}) r.blank(w);
    if (s.hosszuPartnerkod) r.whole(p.kod, 20);
    else r.blank(20);
    r.blank(5);
    if (supplier) r.blank(1);
    r.text(p.penzforgalmi_afas_adoalany == 1 ? QStringLiteral("I") : QStringLiteral("N"));
    r.text(tax.privatePerson ? QStringLiteral("I") : QStringLiteral(" "));
    r.blank(1);
    if (supplier) r.left(p.felir, 9);
    else r.blank(9);
    r.text(QString(tax.foreignMark)).left(tax.foreign, 30);
    return r;
}

RecordText SzamlaRecord(const FieldEncoder& enc, const QString& ownerTaxNumber, const ExportDocument& d)
{
    // A document without a payment method has 0 here, as NULL is read as 0, and so counts as paid
    // on the spot.
    const bool onTheSpot = d.halasztott_fizetesu != 1;
    RecordText r(enc);
    r.text(QStringLiteral("F")).text(ownerTaxNumber);
    r.text(onTheSpot ? QStringLiteral("F") : QStringLiteral("M"));
    r.text(onTheSpot ? QStringLiteral(" 1") : QStringLiteral("  "));
    // An invalid date formats to an empty text, which the padding turns into two spaces, so the
    // width holds.
    r.text(onTheSpot ? d.telj_datum.toString(QStringLiteral("MM")).rightJustified(2, u' ') : QStringLiteral("  "));
    r.right(d.bizonylatszam, 16).date(d.kelte);
    if (onTheSpot) r.blank(8).blank(8);
    else r.date(d.telj_datum).date(d.fiz_hatarido);
    r.whole(d.partner_kod, 4).blank(2);
    for (int i = 0; i < 5; ++i) r.blank(1);
    r.blank(16).blank(8).blank(8).blank(14).blank(14);
    r.amount(d.vegosszeg, 13);
    return r;
}

RecordText VevoRecord(const FieldEncoder& enc, const QString& ownerTaxNumber, const ExportPartner& p)
{
    RecordText r(enc);
    r.left(ownerTaxNumber, 11).blank(10).whole(p.kod, 4).left(p.nev, 45).left(p.iszam, 4).left(p.telepules, 20);
    r.left(p.cim, 25).blank(20).blank(6).blank(4).blank(6).blank(6).blank(6);
    // Only a 'B' partner's number is written; for the others the 11 characters stay blank.
    r.left(p.eunato == u'B' ? noHyphens(p.adoszam) : QString(), 11);
    r.left(p.bank_neve1, 30).left(p.bankszamla1, 26);
    for (int w : {1, 1, 1, 7, 20, 8, 30, 30}) r.blank(w);
    r.text(QString(p.eunato));
    for (int w : {8, 14, 28, 10, 1, 9, 1}) r.blank(w);
    return r;
}

} // namespace cash

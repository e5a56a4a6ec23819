/*
 * Turns the plain values of an audit export into XML bytes, and supplies the conversions that make
 * amounts, VAT rates and dates into the texts those values hold. WriteSzamlak runs one AuditWriter
 * over a local byte array: the root's own fields first, then the invoices in vector order, then
 * the end of the document. The writer calculates nothing, so rounding and number format must be
 * settled by the conversion functions before a text is stored.
 */
#include "tax/audit_xml.h"

#include "tax/ns_xml_writer.h"


namespace tax {

namespace {

// The shortest plain form: no exponent, no trailing zeros, no "-0".
QString shortest(const platform::Decimal& d)
{
    // Testing here also catches a value that only became zero by rounding: -0.004 at two places
    // gives "0".
    if (d.isZero()) return QStringLiteral("0");
    return d.toString();
}

// An empty result means "no value", and the callers differ on it: decimal_tipus writes "0",
// RateText an empty text.
std::optional<platform::Decimal> decimalOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // A registered type's id is known only at run time, so it cannot be a case label below.
    if (value.metaType() == QMetaType::fromType<platform::Decimal>())
        return value.value<platform::Decimal>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Going through text rather than double keeps every digit of a LongLong above 2^53.
        return platform::Decimal::parse(QString::number(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return platform::Decimal::fromDouble(value.toDouble());
    default: return platform::Decimal::parse(value.toString().trimmed());
    }
}

class AuditWriter : public NsXmlWriter {
public:
    explicit AuditWriter(QByteArray* out) : NsXmlWriter(out, AuditNamespace()) {}
    void integer(const char* name, qint64 v) { text(name, QString::number(v)); }

    // Writes into whichever element is open, so the caller opens szamlakibocsato or vevo first.
    void cim(const TXMLCim_tipus& c)
    {
        open("cim");
        text("iranyitoszam", c.iranyitoszam);
        text("telepules", c.telepules);
        text("kozterulet_neve", c.kozterulet_neve);
        close();
    }

    // The order of calls is the element order in the file. close() takes no name, so a missing or
    // extra one would put everything after it under the wrong parent.
    void szamla(const TXMLSzamla_tipus& s)
    {
        open("szamla");
        open("fejlec");
        text("szlasorszam", s.fejlec.szlasorszam);
        integer("szlatipus", s.fejlec.szlatipus);
        text("szladatum", s.fejlec.szladatum);
        text("teljdatum", s.fejlec.teljdatum);
        close();

        const TXMLSzamlakibocsato_tipus& k = s.szamlakibocsato;
        open("szamlakibocsato");
        text("adoszam", k.adoszam);
        text("kozadoszam", k.kozadoszam);
        boolean("kisadozo", k.kisadozo);
        text("nev", k.nev);
        cim(k.cim);
        boolean("egyeni_vallalkozo", k.egyeni_vallalkozo);
        text("ev_nyilv_tart_szam", k.ev_nyilv_tart_szam);
        text("ev_neve", k.ev_neve);
        close();

        open("vevo");
        text("adoszam", s.vevo.adoszam);
        text("kozadoszam", s.vevo.kozadoszam);
        text("nev", s.vevo.nev);
        cim(s.vevo.cim);
        close();

        // The lines repeat directly under szamla with no element around the list; an empty vector
        // writes nothing.
        for (const TXMLTermek_szolgaltatas_tetelek_tipus& t : s.termek_szolgaltatas_tetelek) {
            open("termek_szolgaltatas_tetelek");
            text("termeknev", t.termeknev);
            text("besorszam", t.besorszam);
            text("menny", t.menny);
            text("mertekegys", t.mertekegys);
            boolean("kozv_szolgaltatas", t.kozv_szolgaltatas);
            text("nettoar", t.nettoar);
            text("nettoegysar", t.nettoegysar);
            text("adokulcs", t.adokulcs);
            text("adoertek", t.adoertek);
            text("bruttoar", t.bruttoar);
            close();
        }
        for (const TXMLModosito_szla_tipus& m : s.modosito_szla) {
            open("modosito_szla");
            text("eredeti_sorszam", m.eredeti_sorszam);
            close();
        }
        open("zaradekok");
        boolean("penzforgelsz", s.zaradekok.penzforgelsz);
        close();
        open("nem_kotelezo");
        text("fiz_hatarido", s.nem_kotelezo.fiz_hatarido);
        text("fiz_mod", s.nem_kotelezo.fiz_mod);
        text("penznem", s.nem_kotelezo.penznem);
        close();
        open("osszesites");
        for (const TXMLAfarovat_tipus& a : s.osszesites.afarovat) {
            open("afarovat");
            text("nettoar", a.nettoar);
            text("adokulcs", a.adokulcs);
            text("adoertek", a.adoertek);
            text("bruttoar", a.bruttoar);
            close();
        }
        open("vegosszeg");
        text("nettoarossz", s.osszesites.vegosszeg.nettoarossz);
        text("afaertekossz", s.osszesites.vegosszeg.afaertekossz);
        text("bruttoarossz", s.osszesites.vegosszeg.bruttoarossz);
        // These three end vegosszeg, osszesites and szamla, in that order.
        close();
        close();
        close();
    }
};

} // namespace

QString AuditNamespace() { return QStringLiteral("http://schemas.nav.gov.hu/2013/szamla"); }

QByteArray WriteSzamlak(const TXMLSzamlak_tipus& doc)
{
    QByteArray out;
    // The writer gets the address of out, so out is declared first and outlives it.
    AuditWriter w(&out);
    w.startDocument("szamlak");
    w.text("export_datuma", doc.export_datuma);
    // This count is the caller's text, not taken from doc.szamla, so the caller must keep the two
    // in step.
    w.text("export_szla_db", doc.export_szla_db);
    w.text("kezdo_ido", doc.kezdo_ido);
    w.text("zaro_ido", doc.zaro_ido);
    w.text("kezdo_szla_szam", doc.kezdo_szla_szam);
    w.text("zaro_szla_szam", doc.zaro_szla_szam);
    for (const TXMLSzamla_tipus& s : doc.szamla) w.szamla(s);
    w.endDocument();
    return out;
}

QString decimal_tipus(const std::optional<platform::Decimal>& value)
{
    if (!value) return QStringLiteral("0");
    // Rounding comes before formatting: 12.345 becomes 12.34, 12.355 becomes 12.36.
    return shortest(value->rounded(2, platform::RoundingMode::HalfEven));
}

QString decimal_tipus(const QVariant& value) { return decimal_tipus(decimalOf(value)); }

QString RateText(const QVariant& value)
{
    const std::optional<platform::Decimal> d = decimalOf(value);
    // A rate of zero gives "0" and so stays distinct from a missing rate.
    return d ? shortest(*d) : QString();
}

QString DateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

} // namespace tax

/*
 * Writes and reads the MPLimport XML document, one sor element per label. Both directions run over
 * the same kElements table, which ties each element name to a member of TXMLSorType, so a new
 * field needs only a new row there.
 */
#include "data/mpl_import_xml.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace MPL_kezbesitesi_fajl_export {

namespace {

// The elements of a label in the layout's order with their members.
struct Element {
    const char* name;
    // Exactly one of the three pointers must be set: the code tests number, then text, and
    // otherwise uses optional without a check.
    int TXMLSorType::*number = nullptr;
    QString TXMLSorType::*text = nullptr;
    std::optional<QString> TXMLSorType::*optional = nullptr;
};

// The row order is the order in which the elements are written; reading goes by name and accepts
// them in any order.
const Element kElements[] = {
    {"sorszam", &TXMLSorType::sorszam},
    {"nev", nullptr, &TXMLSorType::nev},
    {"iranyitoszam", &TXMLSorType::iranyitoszam},
    {"telepules", nullptr, &TXMLSorType::telepules},
    {"tomeg", &TXMLSorType::tomeg},
    {"erteknyilvanitas", &TXMLSorType::erteknyilvanitas},
    {"arufizetes", &TXMLSorType::arufizetes},
    {"szolgaltatasok", nullptr, &TXMLSorType::szolgaltatasok},
    {"ugyfeladat1", nullptr, &TXMLSorType::ugyfeladat1},
    {"ugyfeladat2", nullptr, &TXMLSorType::ugyfeladat2},
    {"email", nullptr, &TXMLSorType::email},
    {"telefon", nullptr, &TXMLSorType::telefon},
    {"cimzett_kozterulet_nev", nullptr, &TXMLSorType::cimzett_kozterulet_nev},
    {"cimzett_kozterulet_jelleg", nullptr, &TXMLSorType::cimzett_kozterulet_jelleg},
    {"cimzett_kozterulet_hsz", nullptr, &TXMLSorType::cimzett_kozterulet_hsz},
    {"megjegyzes", nullptr, &TXMLSorType::megjegyzes},
    {"kezbesito_hely", nullptr, &TXMLSorType::kezbesito_hely},
    {"meretX", &TXMLSorType::meretX},
    {"meretY", &TXMLSorType::meretY},
    {"meretZ", &TXMLSorType::meretZ},
    {"masolatok_szama", nullptr, nullptr, &TXMLSorType::masolatok_szama},
    {"inverz_masolat", nullptr, nullptr, &TXMLSorType::inverz_masolat},
    {"fix_kezbesitesi_nap", nullptr, nullptr, &TXMLSorType::fix_kezbesitesi_nap},
    {"hulladek", nullptr, nullptr, &TXMLSorType::hulladek},
};

} // namespace

QByteArray GetMPLimport(const TXMLImportType& root)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("MPLimport"));
    for (const TXMLSorType& s : root.sor) {
        w.writeStartElement(QStringLiteral("sor"));
        for (const Element& e : kElements) {
            const QString name = QLatin1String(e.name);
            if (e.number) w.writeTextElement(name, QString::number(s.*(e.number)));
            else if (e.text) w.writeTextElement(name, s.*(e.text));
            else if ((s.*(e.optional)).has_value()) w.writeTextElement(name, *(s.*(e.optional)));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

std::optional<TXMLImportType> GetMPLimport(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != QLatin1String("MPLimport")) return std::nullopt;
    TXMLImportType root;
    // readNextStartElement returns false at the end of the current element, so the outer loop
    // walks the labels and the inner one the fields of a label.
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("sor")) {
            r.skipCurrentElement();
            continue;
        }
        TXMLSorType& s = root.Add();
        while (r.readNextStartElement()) {
            const QString name = r.name().toString();
            // A field with child elements raises a reader error here, and the whole document is
            // then refused below.
            const QString text = r.readElementText();
            for (const Element& e : kElements) {
                if (name != QLatin1String(e.name)) continue;
                // Text that is not a number becomes 0. Unknown names match no row and are ignored,
                // and a repeated element overwrites the earlier value.
                if (e.number) s.*(e.number) = text.trimmed().toInt();
                else if (e.text) s.*(e.text) = text;
                else s.*(e.optional) = text;
            }
        }
    }
    // Labels already read are discarded on an error, so the caller never gets a partial list.
    if (r.hasError()) return std::nullopt;
    return root;
}

} // namespace MPL_kezbesitesi_fajl_export

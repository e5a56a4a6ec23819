/*
 * Builds a trade-card request as value structs, turns it into XML and saves it to a file.
 * RunTradeCardRequest is the way in: it refuses to start without the configured password, opens
 * the invoice query, then passes the result of BuildTradeCardRequest through WriteTradeCardRequest
 * to SaveAuditFile. The XML pass walks the structs from the outside in, and TradeCardWriter
 * supplies the parts that recur, such as locations, items and cards. An unset optional leaves its
 * element out, while one holding an empty text counts as present. The order of the writer calls is
 * the order of the elements.
 */
#include "tax/trade_card.h"


#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/temp_folder.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tax/audit_export.h"
#include "tax/audit_xml.h"
#include "tax/ns_xml_writer.h"

namespace tax {

namespace {

// Adds the shapes of this request to the general writer. Each method that opens an element also
// closes it before it returns, so calls can be nested freely; an early return comes before the
// open and leaves the nesting as it was.
class TradeCardWriter : public NsXmlWriter {
public:
    explicit TradeCardWriter(QByteArray* out) : NsXmlWriter(out, AuditNamespace()) {}
    // Call it straight after open() and before any child element, because an XML attribute belongs
    // to the start tag.
    void id(const OptText& v) { attribute("id", v); }

    void location(const char* name, const std::optional<TXMLLocationType>& l)
    {
        // Unset means no element at all. A location that is set but has no members set is still
        // opened and closed.
        if (!l) return;
        open(name);
        text("name", l->name);
        text("VATNumber", l->VATNumber);
        text("phone", l->phone);
        text("email", l->email);
        text("country", l->country);
        text("zipCode", l->zipCode);
        text("city", l->city);
        text("street", l->street);
        text("streetType", l->streetType);
        text("streetNumber", l->streetNumber);
        text("lotNumber", l->lotNumber);
        if (l->gpsPosition) {
            open("gpsPosition");
            text("latitude", l->gpsPosition->latitude);
            text("longitude", l->gpsPosition->longitude);
            close();
        }
        close();
    }

    void vehicle(const char* name, const std::optional<TXMLBasicVehicleDetailType>& v)
    {
        if (!v) return;
        open(name);
        text("plateNumber", v->plateNumber);
        text("country", v->country);
        close();
    }

    void items(const std::optional<TXMLTradeCardItemsType>& list)
    {
        // An unset list writes nothing, but a list that is set and has no entries still gives an
        // "items" element without children. Callers choose between the two by leaving the optional
        // unset or storing an empty vector.
        if (!list) return;
        open("items");
        for (const TXMLTradeCardItemType& i : *list) {
            open("tradeCardItem");
            id(i.id);
            text("itemExternalId", i.itemExternalId);
            text("itemOperation", i.itemOperation);
            text("tradeReason", i.tradeReason);
            text("productVtsz", i.productVtsz);
            text("productName", i.productName);
            text("adrNumber", i.adrNumber);
            text("transportLincense", i.transportLincense);
            text("weight", i.weight);
            text("value", i.value);
            text("valueModReasonText", i.valueModReasonText);
            text("weightModReasonText", i.weightModReasonText);
            text("factoryItemNumber", i.factoryItemNumber);
            text("importerItemNumber", i.importerItemNumber);
            text("expirationDate", i.expirationDate);
            text("batchNumber", i.batchNumber);
            text("statusModReasonText", i.statusModReasonText);
            text("productModReasonText", i.productModReasonText);
            text("insDate", i.insDate);
            text("insUser", i.insUser);
            text("modDate", i.modDate);
            text("modUser", i.modUser);
            close();
        }
        close();
    }

    // Writes one card under the given element name, which lets the same code serve the card of an
    // operation and a card nested in another card.
    void card(const char* name, const TXMLTradeCardType& c)
    {
        open(name);
        text("tcn", c.tcn);
        text("orderNumber", c.orderNumber);
        text("tradeType", c.tradeType);
        boolean("isSellerDelivery", c.isSellerDelivery);
        boolean("modByCarrierEnabled", c.modByCarrierEnabled);
        text("carrier", c.carrier);
        text("carrierText", c.carrierText);
        boolean("isIntermodal", c.isIntermodal);
        boolean("isDestinationCompanyIdentical", c.isDestinationCompanyIdentical);
        text("sellerName", c.sellerName);
        text("sellerVatNumber", c.sellerVatNumber);
        text("sellerCountry", c.sellerCountry);
        text("sellerAddress", c.sellerAddress);
        text("destinationName", c.destinationName);
        text("destinationVatNumber", c.destinationVatNumber);
        text("destinationCountry", c.destinationCountry);
        text("destinationAddress", c.destinationAddress);
        text("unloadReporter", c.unloadReporter);
        location("loadLocation", c.loadLocation);
        boolean("saveLoadLocation", c.saveLoadLocation);
        location("unloadLocation", c.unloadLocation);
        boolean("saveUnloadLocation", c.saveUnloadLocation);
        text("plateNumberModReasonText", c.plateNumberModReasonText);
        vehicle("vehicle", c.vehicle);
        vehicle("vehicle2", c.vehicle2);
        text("loadDate", c.loadDate);
        text("arrivalDate", c.arrivalDate);
        // The nested card goes through this same method, so a chain of cards is written to its
        // full depth. The recursion ends at a null pointer; a card that reaches itself through
        // tradeCardType would never end, so the chain must not form a ring.
        if (c.tradeCardType) card("tradeCardType", *c.tradeCardType);
        text("statusChangeModReasonText", c.statusChangeModReasonText);
        items(c.items);
        if (c.deliveryPlans) {
            open("deliveryPlans");
            for (const TXMLDeliveryPlanType& p : *c.deliveryPlans) {
                open("deliveryPlan");
                id(p.id);
                // A plan has its own element order: the items come before the two locations and
                // the three flags follow them, whereas a card writes its locations and their flags
                // first and its items later. Don't align the two.
                items(p.items);
                location("loadLocation", p.loadLocation);
                location("unloadLocation", p.unloadLocation);
                boolean("isDestinationCompanyIdentical", p.isDestinationCompanyIdentical);
                boolean("saveLoadLocation", p.saveLoadLocation);
                boolean("saveUnloadLocation", p.saveUnloadLocation);
                text("externalId", p.externalId);
                close();
            }
            close();
        }
        close();
    }
};

} // namespace

QByteArray WriteTradeCardRequest(const TXMLManageTradeCardsRequest& r)
{
    QByteArray out;
    // The writer is given the address of the buffer, which is declared first and so outlives it.
    // The buffer is the complete document only after endDocument().
    TradeCardWriter w(&out);
    w.startDocument("TradeCardOperationList");
    if (r.header) {
        w.open("header");
        w.text("requestId", r.header->requestId);
        w.text("timestamp", r.header->timestamp);
        w.text("requestVersion", r.header->requestVersion);
        w.text("headerVersion", r.header->headerVersion);
        w.close();
    }
    if (r.user) {
        w.open("user");
        w.text("user", r.user->user);
        w.text("passwordHash", r.user->passwordHash);
        w.text("VATNumber", r.user->VATNumber);
        w.text("requestSignature", r.user->requestSignature);
        w.close();
    }
    if (r.tradeCardOperations) {
        w.open("tradeCardOperations");
        for (const TXMLTradeCardOperationType& o : *r.tradeCardOperations) {
            w.open("tradeCardOperation");
            // The index is a number, so it is converted here: 1 becomes the text "1".
            // QString::number ignores the locale and puts in no group separators.
            if (o.index) w.text("index", QString::number(*o.index));
            w.text("operation", o.operation);
            if (o.tradeCard) w.card("tradeCard", *o.tradeCard);
            w.text("tcn", o.tcn);
            w.text("statusChangeModReasonText", o.statusChangeModReasonText);
            w.close();
        }
        w.close();
    }
    w.endDocument();
    return out;
}

TXMLManageTradeCardsRequest BuildTradeCardRequest(const QString& password, const QString& vatNumber)
{
    TXMLManageTradeCardsRequest r;
    // These braces fill the members by position: request id, timestamp, request version, header
    // version. The first two hold an empty text, which is not the same as unset. Reordering the
    // struct's members would shift the values without a compile error, since they share one type.
    r.header = TXMLBasicHeaderType{QString(), QString(), QStringLiteral("1.0"), QStringLiteral("1.0")};
    // Only the hash goes into the request, not the password itself. SHA-512 gives 128 hexadecimal
    // digits, and toUpper() changes just the letters a to f among them.
    r.user = TXMLUserHeaderType{QString(), IniFunct::Sha512Hex(password).toUpper(), vatNumber, QString()};
    TXMLTradeCardType card;
    card.tcn = QString().left(20);
    card.orderNumber = QString().left(50);
    card.tradeType = QString();
    card.isSellerDelivery = true;
    card.modByCarrierEnabled = true;
    card.carrier = QString().left(30);
    card.carrierText = QString().left(200);
    card.isIntermodal = true;
    TXMLTradeCardOperationType create;
    create.index = 1;
    create.operation = QStringLiteral("create");
    create.tradeCard = std::move(card);
    // This second operation sets nothing but the reason, so its index, operation, card and tcn
    // stay unset and are left out by the writer.
    TXMLTradeCardOperationType status;
    status.statusChangeModReasonText = QString();
    r.tradeCardOperations = TXMLTradeCardOperationListType{std::move(create), std::move(status)};
    return r;
}

QStringList TradeCardQueryTemplate()
{
    QStringList lines{
        QStringLiteral("SELECT rmf.kod, rmf.bizonylatszam, rmf.telj_datum, rmf.fiz_hatarido, rmf.kelte, "),
        QStringLiteral("       rmf.netto_arbevetel_vegosszeg_huf, rmf.brutto_arbevetel_vegosszeg_huf, rmf.deviza_nev, "),
        QStringLiteral("       rmf.sztornozott_bizonylat, rmf.sztornozo_bizonylat, rmf.afa_arbevetel_vegosszeg_huf,"),
        QStringLiteral("       bszf.partner_nev, bszf.partner_iszam, bszf.partner_telepules, bszf.partner_cim, bszf.partner_adoszam,"),
        QStringLiteral("       bszf.fizetesmod_nev,"),
        QStringLiteral("       bsz.nev, bsz.tetel_azonosito_kod,"),
        QStringLiteral("       bsz.mee, "),
        QStringLiteral("       rm.mennyiseg, rm.brutto_egysegar_huf , rm.netto_egysegar_huf, rm.netto_arbevetel_huf, "
                       "(rm.brutto_arbevetel_huf - rm.netto_arbevetel_huf) as afa_arbevetel_huf,"),
        QStringLiteral("       ak.afakulcs"),
        QStringLiteral("   FROM raktar_mozgas_fej rmf"),
        QStringLiteral("   INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"),
        QStringLiteral("   INNER JOIN bizonylatszoveg bsz ON bsz.sor_kod = rm.kod"),
        QStringLiteral("   INNER JOIN bizonylatszoveg_fej bszf ON bszf.fej_kod = rmf.kod"),
        QStringLiteral("   INNER JOIN afa_kulcs ak ON ak.kod = rm.afakulcs"),
        QStringLiteral("   WHERE bizonylat_fajta = :szamla_fajta"),
    };
    while (lines.size() < 24) lines << QString();
    // The list above has 15 lines, so the loop adds 9 empty ones to reach 24, and this line of
    // blanks becomes the 25th, at index 24. Adding or removing a line of the SELECT changes the
    // padding but not the position of this last line, as long as the statement stays within 24
    // lines.
    lines << QStringLiteral("     ");
    return lines;
}

QString RunTradeCardRequest(platform::db::Connection& conn, const AuditSelection& selection, const QString& fileName)
{
    // The credential is a setting only: without it no request is made.
    if (IniFunct::MainTable.Maker.TradeCardPassword.isEmpty())
        throw platform::UserError(
            IniFunct::MissingSettingMessage(QStringLiteral("Maker"), QStringLiteral("TradeCardPassword")));
    platform::db::Query q(&conn);
    q.setName(QStringLiteral("SzamlaZQuery"));
    q.setReadOnly(true);
    // The template goes in before the parameter and the range, because setLines replaces the
    // statement's text and would drop range lines put in earlier.
    q.sql().setLines(TradeCardQueryTemplate());
    q.setParam(QStringLiteral("szamla_fajta"), kinds::Fajta::Szamla);
    PrepareRangeLines(q, selection);
    // Its own name: the audit export keeps its statement under its own.
    IniFunct::WriteTempText(QStringLiteral("ekaer_szallito_kuld_ablakForm_SzamlaZQuery.sql"), q.sql().text().toUtf8(),
                            true);
    q.open();
    const auto& maker = IniFunct::MainTable.Maker;
    // The document is built completely in memory before SaveAuditFile is called. An exception from
    // the query or from the building therefore leaves before the target file is touched.
    const QByteArray xml = WriteTradeCardRequest(BuildTradeCardRequest(maker.TradeCardPassword, maker.TradeCardVatNumber));
    SaveAuditFile(xml, fileName);
    return AuditDoneMessage(fileName);
}

} // namespace tax

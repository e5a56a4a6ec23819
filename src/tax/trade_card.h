#pragma once

// The trade-card request of the road-freight control system: a header, the
// sender's credentials and a list of operations on trade cards. Held as
// plain values; an element whose member is empty (std::nullopt) is absent,
// every present one is written in element order by one writer pass.

#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace tax {

struct AuditSelection;

using OptText = std::optional<QString>;
using OptBool = std::optional<bool>;

struct TXMLBasicHeaderType {
    OptText requestId, timestamp, requestVersion, headerVersion;
};

struct TXMLUserHeaderType {
    OptText user, passwordHash, VATNumber, requestSignature;
};

struct TXMLGPSCoordType {
    OptText latitude, longitude;
};

struct TXMLLocationType {
    OptText name, VATNumber, phone, email, country, zipCode, city, street, streetType, streetNumber, lotNumber;
    std::optional<TXMLGPSCoordType> gpsPosition;
};

struct TXMLBasicVehicleDetailType {
    OptText plateNumber, country;
};

struct TXMLTradeCardItemType {
    OptText id; // attribute
    OptText itemExternalId, itemOperation, tradeReason, productVtsz, productName, adrNumber, transportLincense,
        weight, value, valueModReasonText, weightModReasonText, factoryItemNumber, importerItemNumber,
        expirationDate, batchNumber, statusModReasonText, productModReasonText, insDate, insUser, modDate, modUser;
};
using TXMLTradeCardItemsType = std::vector<TXMLTradeCardItemType>;

struct TXMLDeliveryPlanType {
    OptText id; // attribute
    std::optional<TXMLTradeCardItemsType> items;
    std::optional<TXMLLocationType> loadLocation, unloadLocation;
    OptBool isDestinationCompanyIdentical, saveLoadLocation, saveUnloadLocation;
    OptText externalId;
};
using TXMLDeliveryPlanListType = std::vector<TXMLDeliveryPlanType>;

struct TXMLTradeCardType {
    OptText tcn, orderNumber, tradeType;
    OptBool isSellerDelivery, modByCarrierEnabled;
    OptText carrier, carrierText;
    OptBool isIntermodal, isDestinationCompanyIdentical;
    OptText sellerName, sellerVatNumber, sellerCountry, sellerAddress, destinationName, destinationVatNumber,
        destinationCountry, destinationAddress, unloadReporter;
    std::optional<TXMLLocationType> loadLocation;
    OptBool saveLoadLocation;
    std::optional<TXMLLocationType> unloadLocation;
    OptBool saveUnloadLocation;
    OptText plateNumberModReasonText;
    std::optional<TXMLBasicVehicleDetailType> vehicle, vehicle2;
    OptText loadDate, arrivalDate;
    std::shared_ptr<TXMLTradeCardType> tradeCardType; // nested card; null: absent
    OptText statusChangeModReasonText;
    std::optional<TXMLTradeCardItemsType> items;
    std::optional<TXMLDeliveryPlanListType> deliveryPlans;
};

struct TXMLTradeCardOperationType {
    std::optional<qint64> index;
    OptText operation;
    std::optional<TXMLTradeCardType> tradeCard;
    OptText tcn;
    OptText statusChangeModReasonText;
};
using TXMLTradeCardOperationListType = std::vector<TXMLTradeCardOperationType>;

struct TXMLManageTradeCardsRequest {
    std::optional<TXMLBasicHeaderType> header;
    std::optional<TXMLUserHeaderType> user;
    std::optional<TXMLTradeCardOperationListType> tradeCardOperations;
};

// The whole document: UTF-8 declaration, the root `TradeCardOperationList`
// in the default namespace (the audit export's), 2-blank indent, LF.
QByteArray WriteTradeCardRequest(const TXMLManageTradeCardsRequest& request);

// The request the trade-card window builds: the fixed header, the user
// header with `passwordHash` (SHA-512 of the configured password, upper-case
// hexadecimal) and the configured tax number, one "create" operation and one
// with an empty status-change reason.
TXMLManageTradeCardsRequest BuildTradeCardRequest(const QString& password, const QString& vatNumber);

// The trade-card window's run: its invoice query (invoices of the
// selection, the range bound like the audit export's) read, its statement
// kept in the temporary folder for support, the request built with the
// [Maker] settings' credential and written whole to `fileName` (UTF-8).
// Returns the closing message; throws platform::UserError when the file
// cannot be written.
QStringList TradeCardQueryTemplate();
QString RunTradeCardRequest(platform::db::Connection& conn, const AuditSelection& selection, const QString& fileName);

} // namespace tax

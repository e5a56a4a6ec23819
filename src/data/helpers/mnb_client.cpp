// The central bank's exchange-rate service and the daily rate import.

#include "data/mnb_client.h"

#include <memory>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include "data/dm.h"
#include "data/exchange_rates.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace mnb {

namespace {

const QString kNamespace = QStringLiteral("http://www.mnb.hu/webservices/");
// Limit in milliseconds for one service call, used both for the transfer and for the wait in Call.
int g_timeoutMs = 30000;
// This program's key for the import's transaction lock (pg_advisory_xact_lock).
constexpr qlonglong kImportLockKey = 7104161;

const QRegularExpression& currencyPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]{3}$"));
    return re;
}

// A positive whole number of units.
int readUnit(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Zero stands for an unusable unit, and ReadRates drops such a row.
    return ok && v > 0 ? v : 0;
}

// A positive rate, with a decimal comma or point and nothing else.
std::optional<platform::Decimal> readRate(QString text)
{
    text = text.trimmed();
    // The pattern shuts out signs, exponents and digit grouping before parsing: 389,12 becomes
    // 389.12, while 1 234,5 is refused. A zero passes here and is refused below.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,12}([.,][0-9]{1,12})?$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    text.replace(u',', u'.');
    auto d = platform::Decimal::parse(text);
    if (!d || !(*d > platform::Decimal(0))) return std::nullopt;
    return d;
}

// The answer saved as a file of the program's temporary folder.
void saveAnswer(const QString& fileName, const QByteArray& text)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // the previous answer in place. The name is appended directly, so the folder must end in a
    // separator.
    QSaveFile f(IniFunct::GetTempDir() + fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        throw Error(QStringLiteral("A(z) %1 fájl nem írható.").arg(fileName));
}

QByteArray readAnswer(const QString& fileName)
{
    QFile f(IniFunct::GetTempDir() + fileName);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("A(z) %1 fájl nem olvasható.").arg(fileName));
    return f.readAll();
}

// Builds the SOAP request; the parameters are written in the order given, each in the service's
// namespace.
QByteArray envelope(const QString& operation, const std::vector<std::pair<QString, QString>>& params)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    w.writeStartDocument();
    // Namespaces declared before the first element land on Envelope, so the inner elements just
    // reuse the prefixes.
    w.writeNamespace(soap, QStringLiteral("soap"));
    w.writeNamespace(kNamespace, QStringLiteral("web"));
    w.writeStartElement(soap, QStringLiteral("Envelope"));
    w.writeStartElement(soap, QStringLiteral("Body"));
    w.writeStartElement(kNamespace, operation);
    for (const auto& [name, value] : params) w.writeTextElement(kNamespace, name, value);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The text of the first element named `name` (any namespace), or of a SOAP
// fault's faultstring in `fault`.
bool findResult(const QByteArray& body, const QString& name, QByteArray& result, QString& fault)
{
    QXmlStreamReader r(body);
    while (!r.atEnd()) {
        r.readNext();
        // A DTD ends the search, so no entity declared in the body is ever expanded.
        if (r.isDTD()) return false;
        if (r.isStartElement()) {
            if (r.name() == name) {
                // The result element carries its own XML document as escaped text; reading it as
                // text undoes the escaping and yields XML that ReadRates can parse.
                result = r.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8();
                return !r.hasError();
            }
            // The search goes on after a fault, so fault can be filled while the function returns
            // false; Call uses it for its message.
            if (r.name() == QLatin1String("faultstring")) fault = r.readElementText();
        }
    }
    return false;
}

} // namespace

QString DefaultServiceAddress() { return QStringLiteral("https://www.mnb.hu/arfolyamok.asmx"); }

int CallTimeoutMs() { return g_timeoutMs; }
// Zero or a negative value restores the 30 second default.
void SetCallTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 30000; }

QString NetworkFailureText()
{
    return QStringLiteral("Az MNB szolgáltatás nem érhető el: nincs hálózati kapcsolat, vagy a kiszolgáló nem válaszol.");
}

QString ServiceAddress()
{
    const QString s = IniFunct::MainTable.Maker.MnbService.trimmed();
    return s.isEmpty() ? DefaultServiceAddress() : s;
}

// Appends the usable rates to rows. Elements are told apart by depth, not by name: the root is 1,
// a day 2 and a rate 3. Rows read before an exception stay in the table.
void ReadRates(const QByteArray& xml, RateTable& rows)
{
    QXmlStreamReader r(xml);
    int depth = 0;
    QDate day;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isDTD()) throw Error(QStringLiteral("Az árfolyam válasz DTD-t tartalmaz, nem dolgozható fel."));
        if (r.isEntityReference())
            throw Error(QStringLiteral("Az árfolyam válasz ismeretlen entitást tartalmaz, nem dolgozható fel."));
        if (r.isStartElement()) {
            ++depth;
            if (depth == 2) {
                const QString text = r.attributes().value(QLatin1String("date")).toString().trimmed();
                // The day holds for the rates nested in it, so a bad date stops the whole reading
                // instead of skipping one row.
                day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
                if (!day.isValid())
                    throw Error(QStringLiteral("Hibás dátum az árfolyam válaszban: %1").arg(text.left(20)));
            } else if (depth == 3) {
                Rate row;
                row.date = day;
                row.curr = r.attributes().value(QLatin1String("curr")).toString().trimmed();
                row.unit = readUnit(r.attributes().value(QLatin1String("unit")).toString());
                const auto rate = readRate(r.readElementText(QXmlStreamReader::SkipChildElements));
                --depth; // readElementText consumed the end element
                // The element was not read whole, so its row is dropped; the check after the loop
                // decides whether this error is thrown.
                if (r.hasError()) break;
                // An unusable rate is skipped silently and the others are kept, for example one
                // with unit 0 or a code in lower case.
                if (!currencyPattern().match(row.curr).hasMatch() || row.unit <= 0 || !rate) continue;
                row.rate = *rate;
                rows.push_back(std::move(row));
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    // An empty answer ends with PrematureEndOfDocumentError, which is let through and simply gives
    // no rows.
    if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        throw Error(QStringLiteral("Az árfolyam válasz hibás: %1").arg(r.errorString()));
}

// Posts one SOAP operation and waits for it, returning the text of its Result element. Failures
// are thrown as Error, with separate texts for a bad address, no HTTP answer and an error reported
// by the service.
QByteArray Call(const QString& operation, const std::vector<std::pair<QString, QString>>& params)
{
    const QUrl url(ServiceAddress());
    // The address can come from the settings, so it is checked before a request is built.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw Error(QStringLiteral("Hibás az MNB szolgáltatás címe: %1").arg(url.toString()));
    // The manager owns its replies, so it has to live until the body has been read.
    std::unique_ptr<QNetworkAccessManager> client = IniFunct::CreateNetworkClient();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", ('"' + kNamespace + QStringLiteral("MNBArfolyamServiceSoap/") + operation + '"').toUtf8());
    request.setTransferTimeout(g_timeoutMs);
    QNetworkReply* reply = client->post(request, envelope(operation, params));
    IniFunct::WaitForReply(reply, g_timeoutMs);
    // The status stays 0 when no HTTP answer came. An HTTP error such as 500 is not a network
    // failure here: its body is still searched, because it may hold a SOAP fault.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // No HTTP answer at all: refused, unreachable, unknown host or silent.
    const bool failed = (reply->error() != QNetworkReply::NoError || !reply->isFinished()) && status == 0;
    // Aborting comes after the status and body were read, since it closes the reply.
    if (!reply->isFinished()) reply->abort();
    reply->deleteLater();
    if (failed) throw Error(NetworkFailureText());
    QByteArray result;
    QString fault;
    const bool found = findResult(body, operation + QStringLiteral("Result"), result, fault);
    if (status != 200 || !found) {
        // The service's own fault text is preferred, cut to 200 characters; without one the HTTP
        // status is shown.
        QString why = fault.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : fault.left(200);
        throw Error(QStringLiteral("Az MNB szolgáltatás hibát jelzett: %1").arg(why));
    }
    return result;
}

// Stores the rates that are still missing and returns how many rows were inserted. Rates already
// stored for a currency and day are left as they are, so repeating an import adds nothing.
int StoreRates(TDM& dm, const RateTable& rows)
{
    // The rows go as three parallel arrays: the codes and days were checked
    // when the answer was read, and every value is bound.
    QStringList names, days, values;
    for (const Rate& r : rows) {
        // Guards the division below against a zero unit.
        if (r.unit <= 0 || !(r.rate > platform::Decimal(0))) continue;
        names << r.curr;
        days << r.date.toString(Qt::ISODate);
        // The stored value is for one unit: 250.5 for 100 units becomes 2.505.
        values << (r.rate / platform::Decimal(r.unit)).rounded(6, platform::RoundingMode::HalfEven).toString();
    }
    if (names.isEmpty()) return 0;
    // Makes a PostgreSQL array literal such as {EUR,USD}. Items are not quoted, which works
    // because three-letter codes, ISO dates and plain decimals contain no comma, brace or quote.
    const auto array = [](const QStringList& items) { return u'{' + items.join(u',') + u'}'; };
    auto& conn = dm.ZConnection;
    platform::db::Transaction tx = platform::db::Transaction::joinOrBegin(conn);
    // Makes parallel imports wait for each other until the transaction ends; otherwise two could
    // both find a rate missing and insert it twice. It has to be taken before the INSERT, inside
    // the same transaction.
    conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {kImportLockKey});
    // DISTINCT ON reduces repeated currency and day pairs within the answer to one row, and needs
    // ORDER BY to start with the same columns. Currencies not listed in deviza are left out.
    const platform::db::Result r = conn.exec(
        QStringLiteral("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) "
                       "SELECT DISTINCT ON (v.nev, v.datum) v.nev, v.datum, v.ertek "
                       "FROM unnest($1::text[], $2::date[], $3::numeric[]) AS v(nev, datum, ertek) "
                       "WHERE EXISTS (SELECT 1 FROM deviza d WHERE d.nev = v.nev) "
                       "AND NOT EXISTS (SELECT 1 FROM deviza_arfolyam a "
                       "WHERE a.deviza_nev = v.nev AND a.datum = v.datum) "
                       "ORDER BY v.nev, v.datum"),
        {array(names), array(days), array(values)});
    tx.commit();
    return r.affectedRows();
}

// Downloads the current rates, stores them and reports progress through whichever callbacks are
// set. Errors caught here become the reason in the result, which ImportMessage turns into the
// user's text.
ImportResult NapiArfolyamImport(TDM& dm, const ImportProgress& progress)
{
    ImportResult out;
    // The number of rows is unknown before the download, so a provisional range stands until the
    // table is read.
    if (progress.range) progress.range(10);
    if (progress.position) progress.position(0);
    try {
        dm.MNB_GetCurrentExchangeRates();
        const auto rows = dm.MNBRateTable(); // a copy: the table is emptied below
        dm.MNB_ClearRates();
        if (progress.range) progress.range(int(rows.size()));
        if (progress.position) progress.position(1);
        out.inserted = StoreRates(dm, rows);
        if (progress.position) progress.position(int(rows.size()));
        // Reached only after storing succeeded; zero new rows also count as success.
        out.ok = true;
    } catch (const Error& e) {
        out.reason = e.text();
    } catch (const std::exception& e) {
        out.reason = QString::fromUtf8(e.what());
    }
    return out;
}

QString ImportMessage(const ImportResult& result)
{
    if (result.ok) return QStringLiteral("Az MNB napi árfolyam frissítése elkészült!");
    return QStringLiteral("Az MNB napi árfolyam frissítése nem sikerült!\n") + result.reason;
}

} // namespace mnb

// ---- the data module's side ----------------------------------------------------

namespace {
const QString kRatesFile = QStringLiteral("mnb2.xml");
const QString kInfoFile = QStringLiteral("info.xml");
} // namespace

// Returns an empty table when nothing is loaded. Do not keep the reference across MNB_ClearRates
// or a new reading, as both let go of the table; NapiArfolyamImport copies it for this reason.
const std::vector<mnb::Rate>& ExchangeRateService::MNBRateTable() const
{
    static const std::vector<mnb::Rate> empty;
    return m_dm.m_mnbRates ? *m_dm.m_mnbRates : empty;
}

bool ExchangeRateService::MNB_GetExchangeRates(const QString& currencyNames, const QDate& start, const QDate& end)
{
    const QByteArray answer = mnb::Call(QStringLiteral("GetExchangeRates"),
                                        {{QStringLiteral("startDate"), start.toString(Qt::ISODate)},
                                         {QStringLiteral("endDate"), end.toString(Qt::ISODate)},
                                         {QStringLiteral("currencyNames"), currencyNames}});
    // The answer goes through the file, which MNB_ReadRates then parses. If the call or the save
    // throws, the table loaded earlier is still there.
    mnb::saveAnswer(kRatesFile, answer);
    return MNB_ReadRates();
}

bool ExchangeRateService::MNB_GetCurrentExchangeRates()
{
    const QByteArray answer = mnb::Call(QStringLiteral("GetCurrentExchangeRates"));
    mnb::saveAnswer(kRatesFile, answer);
    return MNB_ReadRates();
}

void ExchangeRateService::MNB_GetInfo(QString& text)
{
    const QByteArray answer = mnb::Call(QStringLiteral("GetInfo"));
    mnb::saveAnswer(kInfoFile, answer);
    text = QString::fromUtf8(answer);
}

// Rebuilds the table from the last saved rates file, so it needs an earlier download. The old
// table is dropped first; failures come as exceptions, not as false.
bool ExchangeRateService::MNB_ReadRates()
{
    MNB_ClearRates();
    m_dm.m_mnbRates = std::make_shared<std::vector<mnb::Rate>>();
    mnb::ReadRates(mnb::readAnswer(kRatesFile), *m_dm.m_mnbRates);
    return true;
}

bool ExchangeRateService::MNB_ClearRates()
{
    m_dm.m_mnbRates.reset();
    return true;
}

void ExchangeRateService::GetDevizaNames(QString& names)
{
    // Without ORDER BY the order of the codes is up to the database.
    names = dmsql::GetSQLResultList(m_dm.ZConnection, QStringLiteral("SELECT nev FROM deviza")).join(u',');
}

// ---- The data module's rate table is ExchangeRateService's ---------------------------

ExchangeRateService ratesOf(TDM& dm)
{
    // A service object is made for each call; the loaded rates survive between calls because they
    // are kept in the module.
    return ExchangeRateService(dm);
}

// The returned reference outlives the temporary service, since it points to the module's table or
// to the static empty one.
const std::vector<mnb::Rate>& TDM::MNBRateTable() const
{
    // Only reads the table; the service holds the module as non-const.
    return ratesOf(const_cast<TDM&>(*this)).MNBRateTable();
}

bool TDM::MNB_GetExchangeRates(const QString& currencyNames, const QDate& start, const QDate& end)
{
    return ratesOf(*this).MNB_GetExchangeRates(currencyNames, start, end);
}

bool TDM::MNB_GetCurrentExchangeRates()
{
    return ratesOf(*this).MNB_GetCurrentExchangeRates();
}

void TDM::MNB_GetInfo(QString& text)
{
    ratesOf(*this).MNB_GetInfo(text);
}

bool TDM::MNB_ReadRates()
{
    return ratesOf(*this).MNB_ReadRates();
}

bool TDM::MNB_ClearRates()
{
    return ratesOf(*this).MNB_ClearRates();
}

void TDM::GetDevizaNames(QString& names)
{
    ratesOf(*this).GetDevizaNames(names);
}

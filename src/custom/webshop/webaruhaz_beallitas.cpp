#include "custom/webshop/webaruhaz_beallitas.h"

#include "data/ini_funct_images.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace custom {

using platform::db::DatasetState;

namespace {

// The row's contact fields and the owner's column each is filled from.
const std::pair<const char*, const char*> kTulajdonosMezok[] = {
    {"cegnev", "nev1"}, {"iszam", "iszam"},     {"telepules", "telepules"}, {"utca", "utca"},
    {"adoszam", "adoszam"}, {"telefon", "telefon"}, {"fax", "fax"}};

bool szerkeszt(const TZQuery& q) { return q.state() == DatasetState::Edit || q.state() == DatasetState::Insert; }

// The row's required fields and the names the window gives them.
const std::pair<const char*, const char*> kKotelezoMezok[] = {
    {"cegnev", "Cég neve"}, {"iszam", "Irányítószám"}, {"telepules", "Település"}, {"utca", "Utca"}, {"adoszam", "Adószám"}};

// An empty required field is refused in the user's words before the
// dataset's own check would answer in its.
QString hianyzoMezo(TZQuery& q)
{
    for (const auto& [mezo, nev] : kKotelezoMezok)
        if (q.fieldByName(QString::fromLatin1(mezo)).asString().trimmed().isEmpty()) return QString::fromUtf8(nev);
    return {};
}

void kotelezoEllenorzes(TZQuery& q)
{
    if (const QString nev = hianyzoMezo(q); !nev.isEmpty())
        throw platform::UserError(QStringLiteral("A(z) \"%1\" mező kitöltése kötelező!").arg(nev));
}

} // namespace

WebaruhazBeallitas::WebaruhazBeallitas(platform::db::Connection& conn)
    : m_conn(conn)
    , m_query(std::make_unique<TZQuery>(&conn))
{
    m_query->setObjectName(QStringLiteral("_59_webaruhaz_beallitasZQuery"));
    m_query->sql().setLines({QStringLiteral("select *"), QStringLiteral("  from _59_webaruhaz_beallitas")});
    m_query->setUpdateTable(QStringLiteral("_59_webaruhaz_beallitas"));
    m_query->setKeyFields({QStringLiteral("kod")});
    m_query->events().afterOpen = [](platform::db::Dataset& d) {
        for (const auto& [mezo, nev] : kKotelezoMezok) d.fieldByName(QString::fromLatin1(mezo)).setRequired(true);
    };
}

WebaruhazBeallitas::~WebaruhazBeallitas() = default;

void WebaruhazBeallitas::open()
{
    m_query->close();
    m_query->open();
    if (m_query->isEmpty()) m_query->append();
}

void WebaruhazBeallitas::tulajdonosKitoltes()
{
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("select nev1, iszam, telepules, utca, adoszam, telefon, fax from tulajdonos ORDER BY kod LIMIT 1"));
    if (!szerkeszt(*m_query)) m_query->edit();
    for (const auto& [mezo, forras] : kTulajdonosMezok) {
        platform::db::Field& f = m_query->fieldByName(QString::fromLatin1(mezo));
        if (f.asString().trimmed().isEmpty() && r.rowCount() > 0) f.setAsString(r.asString(0, QString::fromLatin1(forras)));
    }
    // An owner without these leaves the row for the user to complete.
    if (hianyzoMezo(*m_query).isEmpty()) m_query->post();
}

void WebaruhazBeallitas::rogzit()
{
    if (!szerkeszt(*m_query)) return;
    kotelezoEllenorzes(*m_query);
    m_query->post();
}

int WebaruhazBeallitas::BelyegkepUjrageneralas(const Haladas& haladas)
{
    rogzit();
    const int w = int(m_query->fieldByName(QStringLiteral("belyegkep_meret_vizszintes")).asInteger());
    const int h = int(m_query->fieldByName(QStringLiteral("belyegkep_meret_fuggoleges")).asInteger());
    // A box without width or height would leave no thumbnail at all.
    if (w <= 0 || h <= 0) throw platform::UserError(QStringLiteral("A bélyegkép szélessége és magassága nem lehet 0!"));
    const platform::db::Result tetelek = m_conn.exec(QStringLiteral(
        "select kod from tetel where kod in (select tetel_kod FROM tetel_kepek WHERE tetel_kod = tetel.kod) order by kod"));
    if (haladas.start) haladas.start(QStringLiteral("Bélyegképek átméretezése folyamatban ..."), tetelek.rowCount());
    struct Vege {
        const Haladas& h;
        ~Vege()
        {
            if (h.finish) h.finish();
        }
    } vege{haladas};
    int kesz = 0;
    for (int i = 0; i < tetelek.rowCount(); ++i) {
        const qlonglong tetel = tetelek.asInteger(i, 0);
        const platform::db::Result kepek = m_conn.exec(
            QStringLiteral("select kod, nev, kep from tetel_kepek where tetel_kod = $1 order by nev, kod"), {tetel});
        // Read and shrunk before the item's transaction begins: a picture
        // that cannot be read stops the run with the items before it done.
        QList<QPair<qlonglong, QByteArray>> kicsik;
        for (int k = 0; k < kepek.rowCount(); ++k) {
            const QByteArray kicsi = IniFunct::ResizeJpeg(kepek.value(k, QStringLiteral("kep")).toByteArray(), w, h,
                                                          kepek.asString(k, QStringLiteral("nev")));
            // A picture without a size keeps its old thumbnail.
            if (!kicsi.isEmpty()) kicsik << qMakePair(kepek.asInteger(k, QStringLiteral("kod")), kicsi);
        }
        platform::db::Transaction tr(m_conn);
        for (const auto& [kod, kicsi] : kicsik)
            m_conn.exec(QStringLiteral("update tetel_kepek set kep_kicsi = $2 where kod = $1"), {kod, kicsi});
        tr.commit();
        kesz += int(kicsik.size());
        if (haladas.step) haladas.step(i + 1);
    }
    return kesz;
}

} // namespace custom

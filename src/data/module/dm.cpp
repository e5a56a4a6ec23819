#include "data/dm.h"

#include <stdexcept>

#include <QtCore/QHash>

#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/mem_table.h"
#include "data/ini_funct_log.h"
#include "platform/ui/db_error_text.h"
#include "data/helpers/grid_column_titles.h"

namespace {

TDM* g_instance = nullptr;


} // namespace

// The Hungarian title of a grid column by its field name, for the columns
// the lists and the document lines show without a title of their window's;
// empty for a name the program has no title for.
QString gridColumnTitle(const QString& fieldName)
{
    static const QHash<QString, QString> titles = [] {
        static const char* const rows[][2] = {
            {"partner_szoveges_kod", "Partner kód"}, {"bizonylatszam", "Bizonylatszám"},
            {"telj_datum", "Teljesítés dátum"}, {"fiz_hatarido", "Fizetési határidő"},
            {"netto_arbevetel_vegosszeg_huf", "Nettó végösszeg Ft"}, {"brutto_arbevetel_vegosszeg_huf", "Bruttó végösszeg Ft"},
            {"netto_arbevetel_vegosszeg", "Nettó végösszeg"}, {"brutto_arbevetel_vegosszeg", "Bruttó végösszeg"},
            {"nev", "Név"}, {"telepules", "Település"}, {"cim", "Cím"}, {"atvevo", "Átvevő"},
            {"raktar_mozgas_bizonylat", "Raktári bizonylat"}, {"ajanlat_elfogadva", "Ajánlat elfogadva"},
            {"fizetesmod_szla", "Fizetésmód"}, {"bizonylat_fajta_nev", "Bizonylat fajta"}, {"deviza_nev", "Deviza"},
            {"projekt", "Projekt"}, {"megjegyzes_text", "Megjegyzés"}, {"megjegyzes", "Megjegyzés"},
            {"c_userid", "Rögzítő"}, {"c_date", "Rögzítés dátuma"}, {"c_time", "Rögzítés időpontja"},
            {"m_userid", "Utolsó módosító"}, {"m_date", "Utolsó módosítás dátuma"},
            {"m_time", "Utolsó módosítás időpontja"}, {"hivszam", "Hivatkozási szám"},
            {"kezbesitesi_azonosito", "Kézbesítési azonosító"}, {"mozgasnem", "Mozgásnem"},
            {"sor2", "Megnevezés II."}, {"sor3", "Megnevezés III."}, {"sor4", "Megnevezés IV."},
            {"szallito_szama", "Szállító száma"}, {"szallito_hivszam", "Szállító hiv.száma"},
            {"egysegar1_netto", "Nettó egységár"}, {"egysegar1_brutto", "Bruttó egységár"},
            {"egysegar1_netto_masodlagos", "Nettó egységár (másodlagos)"},
            {"egysegar1_brutto_masodlagos", "Bruttó egységár (másodlagos)"},
            {"tetel_mee", "Me.e."}, {"netto_egysegar", "Nettó egységár"}, {"brutto_egysegar", "Bruttó egységár"},
            {"afakulcs", "ÁFA kulcs"}, {"afa_kulcs_szazalek", "ÁFA %"}, {"netto_osszeg", "Nettó összeg"},
            {"brutto_osszeg", "Bruttó összeg"}, {"netto_arbevetel", "Nettó árbevétel"},
            {"brutto_arbevetel", "Bruttó árbevétel"}, {"kedvezmeny_szazalek", "Kedvezmény %"},
        };
        QHash<QString, QString> h;
        for (const auto& r : rows) h.insert(QString::fromLatin1(r[0]), QString::fromUtf8(r[1]));
        return h;
    }();
    return titles.value(fieldName.toLower());
}

TDM::TDM(const platform::db::ConnectionParams& params)
    : ZConnection(QStringLiteral("ZConnection"))
    , ZConnection_nonAutoCommit(QStringLiteral("ZConnection_nonAutoCommit"))
    , ZConnection_behind(QStringLiteral("ZConnection_behind"))
    , ZConnection_info(QStringLiteral("ZConnection_info"))
{
    ZConnection.setIsolationLevel(platform::db::IsolationLevel::ReadCommitted);
    ZConnection_nonAutoCommit.setIsolationLevel(platform::db::IsolationLevel::Serializable);
    ZConnection_behind.setIsolationLevel(platform::db::IsolationLevel::Serializable);
    SetConnectionParams(*this, params);
    // The refresh after the main connection was re-established.
    ZConnection.addAfterConnect([this](platform::db::Connection&) { ZConnectionAfterConnect(); });
    // Start-up steps provided by the update-script topic.
    StartupSteps.QueryingUpdateScript = [this] { return QueryingUpdateScript(); };
    StartupSteps.ReadVersionInfo = [this] { ReadVersionInfo(*this); };
    // The postal and public-space reference downloads.
    StartupSteps.mpl_tabla_teszt = [this] { mpl_tabla_teszt(); };
    StartupSteps.kozterulet_teszt = [this] { kozterulet_teszt(); };
    // After a reconnect: the logged user's settings row again.
    StartupSteps.ReloadUserSettings = [this] {
        if (!IniFunct::MainTable.UserId.isEmpty()) SetSetup(IniFunct::MainTable.UserId);
    };
    // The shared queries: the owner row, and the global settings row,
    // completed with its defaults each time it opens.
    StartupSteps.OpenSharedQueries = [this] {
        openTulajdonos(*this);
        TZQuery* setupMain = _setup_mainSQL();
        setupMain->close();
        setupMain->open();
    };
    // After a reconnect: the queries of the windows on screen anew.
    StartupSteps.ReopenWindowQueries = [this] {
        if (dmwindows::windows().reopenWindowQueries) dmwindows::windows().reopenWindowQueries(*this);
    };
    // Whatever write a user action starts, a stock guard's refusal reaches
    // him as a Hungarian sentence, not as the server's text.
    platform::ui::setDbErrorTranslator([](const std::exception& e) {
        QString message;
        if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e)) IniFunct::TranslateDbError(*db, message);
        else IniFunct::TranslateDbError(QString::fromUtf8(e.what()), message);
        return message;
    });
    g_instance = this;
}

TDM::~TDM()
{
    // Queries bound to a connection must go before it.
    m_tulajdonos.reset();
    if (Startup.Splash()) Startup.SetSplash(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

TDM& TDM::instance()
{
    if (!g_instance) throw std::logic_error("TDM: the data module has not been created");
    return *g_instance;
}

bool TDM::hasInstance()
{
    return g_instance != nullptr;
}

void SetConnectionParams(TDM& dm, const platform::db::ConnectionParams& params)
{
    dm.ZConnection.setParams(params);
    dm.ZConnection_nonAutoCommit.setParams(params);
    dm.ZConnection_behind.setParams(params);
}

void SetInfoConnectionParams(TDM& dm, const platform::db::ConnectionParams& params)
{
    dm.ZConnection_info.setParams(params);
}

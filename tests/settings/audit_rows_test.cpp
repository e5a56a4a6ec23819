// The trace of an administrator's change: after each one an audit row names
// who made it, whose settings or which columns changed, and never a secret's
// value; a refused change leaves none.

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/user_error.h"
#include "settings/alap_main_beallitasok.h"
#include "settings/beallitas_masolas.h"
#include "settings/mukodesi_beallitasok.h"
#include "settings/tulajdonos_adatok.h"
#include "settings_fixture.h"

namespace {

// Tests take last() before a change and pass it to rowsSince() afterwards, so rows left by the
// fixture or by earlier cases never count.
class AuditRows : public settingstest::SettingsTest {
protected:
    AuditRows() : SettingsTest("settings_audit_rows") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Warehouse 801 is the one the warehouse case grants to bea.
        exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (801, 'Bolt')"));
        // The owner table is emptied first so that the row below is the only one: the closing
        // check reads nav_password without a WHERE.
        exec(QStringLiteral("DELETE FROM tulajdonos"));
        // The old password is a known text, so the test can look for it in the audit rows as well
        // as the new one.
        exec(QStringLiteral("INSERT INTO tulajdonos (kod, nev1, nav_loginname, nav_password) "
                            "VALUES (1, 'Cég Kft.', 'regi', 'regi-titok')"));
    }
    // The rows written since `from`: "who|what|text".
    QStringList rowsSince(int from)
    {
        // This relies on kod growing with each insert; it is both the lower bound and the order.
        const platform::db::Result r = conn().exec(
            QStringLiteral("SELECT felhasznalo || '|' || muvelet || '|' || leiras FROM _masterlog WHERE kod > $1 "
                           "ORDER BY kod"),
            {from});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }
    // On an empty log max() is NULL, and coalesce turns it into 0, a starting point below the
    // positive keys.
    int last() { return count(QStringLiteral("SELECT coalesce(max(kod), 0) FROM _masterlog")); }
};

// Each case runs twice with the same closure, first as kezelo, who must be refused, then as fonok,
// who must succeed. The refused run comes first, while the data is still unchanged, so a change
// that slipped through would show up as a missing exception or an extra row.
TEST_F(AuditRows, EachAdministratorsChangeLeavesOneRowWithoutASecret)
{
    const QString secret = QStringLiteral("Uj-NAV-titok-42");
    const struct {
        const char* what;
        // The user is a parameter so that one closure serves both runs; the %1 in row is filled
        // with the administrator's name only when comparing.
        std::function<void(const QString& user)> change;
        QString row; // who|what|text, the user replaced
        bool always = true; // false: only when the seed has rows of that kind
    } cases[] = {
        {"a user's rights",
         [this](const QString& u) {
             settings::MukodesiBeallitasok(conn()).ment(u, QStringLiteral("bea"),
                                                        {{QStringLiteral("datareclimit"), 777}});
         },
         QStringLiteral("%1|MUNKATÁRS JOGOK|Munkatárs: bea; módosított beállítások: datareclimit")},
        {"a user's warehouses",
         [this](const QString& u) { settings::MukodesiBeallitasok(conn()).raktarEngedely(u, 903, 801, true); },
         QStringLiteral("%1|MUNKATÁRS JOGOK|Munkatárs: bea (903); raktár 801: engedélyezve")},
        {"a user's movement types",
         [this](const QString& u) { settings::MukodesiBeallitasok(conn()).mozgasnemEngedely(u, 903, std::nullopt, false); },
         QStringLiteral("%1|MUNKATÁRS JOGOK|Munkatárs: bea (903); mozgásnem mind: tiltva"), false},
        {"a settings copy",
         [this](const QString& u) {
             // The expected text takes its table list from tablak() itself, so a table added there
             // needs no edit here.
             settings::BeallitasMasolas(conn()).masol(u, QStringLiteral("kezelo"), QStringLiteral("bea"));
         },
         QStringLiteral("%1|BEÁLLÍTÁSOK MÁSOLÁSA|Forrás: kezelo; cél: bea; táblák: ")
             + settings::BeallitasMasolas::tablak().join(QStringLiteral(", "))},
        {"the tax authority's credentials",
         [this, secret](const QString& u) {
             settings::TulajdonosAdatok(conn()).ment(u, {{QStringLiteral("nav_loginname"), QStringLiteral("uj")},
                                                         {QStringLiteral("nav_password"), secret}});
         },
         QStringLiteral("%1|NAV HOZZÁFÉRÉS|Módosított: nav_loginname, nav_password")},
        {"the global settings",
         [this](const QString& u) {
             // The new map differs from the one just read in exactly one key, whatever the stored
             // value is: 1 becomes 2. The audit text must therefore name szamla_peldanyszam alone,
             // although the whole map is handed over.
             settings::AlapMainBeallitasok s(conn());
             const QVariantMap regi = s.olvas();
             QVariantMap uj = regi;
             uj.insert(QStringLiteral("szamla_peldanyszam"), regi.value(QStringLiteral("szamla_peldanyszam")).toInt() + 1);
             s.ment(u, regi, uj);
         },
         QStringLiteral("%1|ALAPBEÁLLÍTÁSOK|Módosított beállítások: szamla_peldanyszam")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Refused to a plain user: nothing written, no row.
        int from = last();
        EXPECT_THROW(c.change(QStringLiteral("kezelo")), platform::UserError);
        EXPECT_TRUE(rowsSince(from).isEmpty());
        // An administrator's: one row naming him and what changed.
        from = last();
        c.change(QStringLiteral("fonok"));
        const QStringList rows = rowsSince(from);
        // Nothing to change (no row of that kind): nothing to trace.
        if (c.always || !rows.isEmpty()) {
            // ASSERT, because rows[0] below would be out of range on an empty list.
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0], c.row.arg(QStringLiteral("fonok")));
        }
        // Both passwords are looked for in the rows of every case, not only in the credentials
        // one.
        for (const QString& r : rows) {
            EXPECT_FALSE(r.contains(secret)) << r.toStdString();
            EXPECT_FALSE(r.contains(QStringLiteral("regi-titok"))) << r.toStdString();
        }
    }
    // The secret was stored all the same.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nav_password FROM tulajdonos")), secret);
}

} // namespace

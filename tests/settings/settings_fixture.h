#pragma once

// Three users of the settings tests: "fonok" (administrator), "kezelo"
// (every master-table right, no administrator) and "bea" (no right at all),
// each with a _setup row and a password ("titok").

#include "platform/password/password.h"
#include "support/firm_fixture.h"

namespace settingstest {

class SettingsTest : public testsupport::FirmTest {
protected:
    explicit SettingsTest(std::string hint) : FirmTest(std::move(hint), QStringLiteral("fonok")) {}
    void SetUp() override
    {
        FirmTest::SetUp();
        const QString hash = platform::hashPassword(QStringLiteral("titok"));
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, pass, superuser) VALUES "
                            "(901, 'Főnök Anna', 'fonok', $1, 1), (902, 'Kezelő Károly', 'kezelo', $1, 0), "
                            "(903, 'Bea', 'bea', $1, 0)"),
             {hash});
        exec(QStringLiteral("INSERT INTO _setup (userid) VALUES ('kezelo'), ('bea')"));
        exec(QStringLiteral("UPDATE _setup SET torzs_jog_munkatars_i = 0, torzs_jog_munkatars_e = 0, "
                            "torzs_jog_munkatars_d = 0 WHERE userid = 'bea'"));
    }
    void logIn(const QString& user) { IniFunct::MainTable.UserId = user; }
};

} // namespace settingstest

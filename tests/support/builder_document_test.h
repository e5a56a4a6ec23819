#pragma once

// A test suite on a firm database of its own, logged in as "admin", with the
// document builder wired for saving documents and the message boxes
// answered by a script (an unexpected box fails the test). Header-only, so
// that only the test areas that build documents link the entry library.

#include <memory>

#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/document_builder.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "platform/ui/dialog_service.h"
#include "support/test_dm.h"

namespace testsupport {

class BuilderDocumentTest : public ::testing::Test {
protected:
    // The suite's database from the template, with the suite's own rows.
    static void openDatabase(const std::string& hint, const QString& setupSql)
    {
        s_db = std::make_unique<TestDm>(hint);
        s_db->dm().ZConnection.execScript(
            QStringLiteral("INSERT INTO _setup (userid) SELECT 'admin' WHERE NOT EXISTS "
                           "(SELECT 1 FROM _setup WHERE userid = 'admin');\n")
            + setupSql);
    }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        IniFunct::MainTable.UserId = QStringLiteral("admin");
        IniFunct::MainTable.BizPrint = 0;
        documents::entry::installDocumentBuilder(dm());
        m_boxes.setFailureHandler([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
    }

    void TearDown() override
    {
        docbuild::setFactory({});
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    static TDM& dm() { return s_db->dm(); }

    static QString one(const QString& sql, const QVariantList& params = {})
    {
        QString v;
        dm().GetSQLResult(sql, v, params);
        return v;
    }

    platform::ui::ScriptedDialogService m_boxes;
    platform::ui::DialogServiceScope m_boxScope{&m_boxes};

    static inline std::unique_ptr<TestDm> s_db;
};

} // namespace testsupport

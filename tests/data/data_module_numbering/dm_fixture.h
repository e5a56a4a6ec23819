#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "print_qstring.h"
#include "support/test_dm.h"

class TDM;

// A data module on a database of its own for each test, with two small
// helpers for setting up rows and reading single values.
class DmFixture : public ::testing::Test {
protected:
    explicit DmFixture(std::string hint) : m_hint(std::move(hint)) {}
    void SetUp() override
    {
        t = std::make_unique<testsupport::TestDm>(m_hint);
        d = &t->dm();
    }
    void sql(const char* text) { mainConnectionOf(*d).exec(QString::fromUtf8(text)); }
    // The first value of the first row; "<none>" for no row or null.
    QString one(const QString& text, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(*d).exec(text, params);
        return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<none>");
    }

    std::unique_ptr<testsupport::TestDm> t;
    TDM* d = nullptr;

private:
    std::string m_hint;
};

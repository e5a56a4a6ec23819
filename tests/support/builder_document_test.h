#pragma once

// A test suite on the firm (support/firm_fixture.h) with the document
// builder wired for saving documents; every scripted box must have come by
// the end of each test. Header-only, so that only the test areas that build
// documents link the entry library.

#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "documents/entry/session/document_builder.h"
#include "support/firm_fixture.h"

namespace testsupport {

class BuilderDocumentTest : public FirmSuiteTest {
protected:
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.BizPrint = 0;
        documents::entry::installDocumentBuilder(dm());
    }

    void TearDown() override
    {
        docbuild::setFactory({});
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }
};

} // namespace testsupport

#pragma once

// A document of the invoice fixture's items saved by the builder, for the
// print benchmarks: from warehouse 1 to partner 504 by transfer, one of each
// item from 1000 on, every third line below its list price.

#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "data/document_builder.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"

namespace benchsupport {

// The new document's key (0 when it was not saved); `extraHead` sets more
// header fields after the usual three.
inline int saveFixtureDocument(int kind, int lines,
                               const std::vector<std::pair<const char*, QVariant>>& extraHead = {})
{
    using platform::Decimal;
    auto b = docbuild::create();
    b->openAutomatic(kind);
    auto& h = b->FejMemoryTable();
    auto set = [&h](const char* f, const QVariant& v) {
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QString::fromLatin1(f)).setValue(v);
    };
    set("forras_raktar_kod", 1);
    set("partner_kod", 504);
    set("fizetesmod_kod", 2);
    for (const auto& [field, value] : extraHead) set(field, value);
    h.post();
    {
        auto quiet = b->detachLinePostHandler();
        for (int i = 0; i < lines; ++i)
            b->addLine(1000 + i, Decimal(1), i % 3 == 0 ? std::optional<Decimal>(Decimal(5)) : std::nullopt);
    }
    return b->Rogzites().kod;
}

} // namespace benchsupport

// The category filter row read into a list's filter: the tick, the six codes
// and the names the level edits show, each edit to its own level.

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/window/ablak_reszek.h"

namespace {

TEST(FajtaSzuroKitolt, TickCodesAndEachLevelsNameToItsOwnPlace)
{
    for (const bool jelolt : {true, false}) {
        QCheckBox box;
        box.setChecked(jelolt);
        std::array<QLineEdit, 6> mezok;
        std::array<QLineEdit*, 6> edits{};
        for (size_t i = 0; i < 6; ++i) {
            mezok[i].setText(QStringLiteral("Szint %1").arg(i + 1));
            edits[i] = &mezok[i];
        }
        const std::array<int, 6> kod{11, 0, 33, 0, 0, 66};
        analyses::EgysegarKeres k;
        analyses::fajtaSzuroKitolt(k, &box, kod, edits);
        EXPECT_EQ(k.fajtaSzuro, jelolt);
        EXPECT_EQ(k.fajtaKod, kod);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(k.fajtaNev[i], QStringLiteral("Szint %1").arg(i + 1)) << i;
    }
}

} // namespace

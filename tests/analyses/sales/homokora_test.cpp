// The hourglass around a list's statement: on while it runs, off after it,
// also when it throws.

#include <gtest/gtest.h>

#include <stdexcept>

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>

#include "analyses/window/ablak_reszek.h"

namespace {

TEST(HomokoraAlatt, OnWhileItRunsOffAfterItAlsoWhenItThrows)
{
    for (const bool dob : {false, true}) {
        bool homokora = false;
        const auto futtat = [&] {
            homokora = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (dob) throw std::runtime_error("hiba");
        };
        if (dob) EXPECT_THROW(analyses::homokoraAlatt(futtat), std::runtime_error);
        else analyses::homokoraAlatt(futtat);
        EXPECT_TRUE(homokora) << dob;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << dob;
    }
}

} // namespace

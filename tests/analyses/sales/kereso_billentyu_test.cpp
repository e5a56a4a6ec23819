// The keys of a look-up edit that stands for a code: F2 picks, Delete puts
// the code back to its empty value and empties the edit, and only on the
// edit itself.

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include "analyses/window/kereso_mezok.h"

namespace {

TEST(KodMezoBillentyu, F2PicksDeleteResetsToTheEmptyCodeOnlyOnItsOwnEdit)
{
    struct Case {
        int key;
        bool sajat; // the event is the edit's own
        int ures;
        bool kezelt;
        int kod;
        bool valasztott;
        bool uresSzoveg;
    } cases[] = {{Qt::Key_F2, true, 0, true, 7, true, false},       {Qt::Key_Delete, true, 0, true, 0, false, true},
                 {Qt::Key_Delete, true, -1, true, -1, false, true},  {Qt::Key_Delete, false, 0, false, 7, false, false},
                 {Qt::Key_F2, false, 0, false, 7, false, false},     {Qt::Key_A, true, 0, false, 7, false, false}};
    for (const Case& c : cases) {
        QLineEdit edit, masik;
        edit.setText(QStringLiteral("Hét"));
        int kod = 7;
        bool valasztott = false;
        QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
        const bool kezelt = c.ures == 0
                                ? analyses::kodMezoBillentyu(c.sajat ? &edit : &masik, &e, &edit, kod, [&] { valasztott = true; })
                                : analyses::kodMezoBillentyu(c.sajat ? &edit : &masik, &e, &edit, kod, [&] { valasztott = true; },
                                                             c.ures);
        EXPECT_EQ(kezelt, c.kezelt) << c.key << c.sajat << c.ures;
        EXPECT_EQ(kod, c.kod) << c.key << c.sajat << c.ures;
        EXPECT_EQ(valasztott, c.valasztott) << c.key << c.sajat << c.ures;
        EXPECT_EQ(edit.text().isEmpty(), c.uresSzoveg) << c.key << c.sajat << c.ures;
    }
}

} // namespace

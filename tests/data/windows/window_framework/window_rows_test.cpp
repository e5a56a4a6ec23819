// The rows the filter and edit windows share: a read-only field with its
// picker button, and the push buttons that run a window's actions.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/picker_row.h"

TEST(WindowRows, PickerRowIsAReadOnlyFieldWithItsButton)
{
    QWidget w;
    QLineEdit* edit = nullptr;
    QToolButton* button = nullptr;
    // Both pointers start as null, so the check that follows proves that the helper filled them
    // through its reference parameters.
    QWidget* row = dmwindows::pickerRow(&w, edit, "Edit_partner", button, "PartnerButton");
    ASSERT_TRUE(row && edit && button);
    EXPECT_EQ(row->parentWidget(), &w);
    EXPECT_EQ(edit->objectName(), QStringLiteral("Edit_partner"));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(button->objectName(), QStringLiteral("PartnerButton"));
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    EXPECT_EQ(row->focusProxy(), edit);
    auto* l = qobject_cast<QHBoxLayout*>(row->layout());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(l->indexOf(edit), 0);
    EXPECT_EQ(l->stretch(0), 1); // the field takes the width
    EXPECT_EQ(l->indexOf(button), 1);
}

TEST(WindowRows, ActionButtonRowRunsEachAction)
{
    QWidget w;
    auto* outer = new QVBoxLayout(&w);
    struct Case {
        const char* name;
        const char* text;
        int layoutIndex; // the stretch stands after the first
    };
    // Positions skip 1, which belongs to the stretch: the first action sits at 0, the second at 2
    // and the third at 3.
    const Case cases[] = {{"Nyomtatas", "Lista előnézet", 0}, {"Segitseg", "Segítség", 2}, {"Kilepes", "Kilépés", 3}};
    QAction* actions[3];
    int runs[3] = {};
    for (int i = 0; i < 3; ++i) {
        actions[i] = new QAction(QString::fromUtf8(cases[i].text), &w);
        actions[i]->setObjectName(QLatin1String(cases[i].name));
        // The index is copied because the loop variable moves on, while the counters are taken by
        // reference so that later clicks show up in them.
        QObject::connect(actions[i], &QAction::triggered, [&runs, i] { ++runs[i]; });
    }
    QHBoxLayout* row = dmwindows::actionButtonRow(&w, {actions[0], actions[1], actions[2]});
    outer->addLayout(row);
    // Three buttons and one stretch make four items. This has to hold before the items are
    // dereferenced by position below.
    ASSERT_EQ(row->count(), 4);
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->stretch(1), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        auto* b = qobject_cast<QPushButton*>(row->itemAt(cases[i].layoutIndex)->widget());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->objectName(), QLatin1String(cases[i].name) + QStringLiteral("Button"));
        EXPECT_EQ(b->text(), QString::fromUtf8(cases[i].text));
        // Qt makes push buttons inside a dialog auto-default, which would let Enter press them, so
        // the row has to turn that off.
        EXPECT_FALSE(b->autoDefault());
        b->click();
        // Counts add up over the clicks: after the second button they must be 1, 1, 0. That
        // catches a button wired to the wrong action as well as one that runs its action twice.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(runs[j], j <= i ? 1 : 0);
    }
}

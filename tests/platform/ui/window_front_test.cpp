// What a window opens comes in front of it: a modal window, or one that
// belongs to a window staying on top, stays on top too while it shows, so it
// never opens hidden behind a master table or a run's progress; the main
// window and windows beside it stay as they are. Date fields show the
// program's "2026.12.17.", not the locale's.
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTimeEdit>

#include <gtest/gtest.h>

#include "platform/widgets/date_edit_format.h"
#include "platform/widgets/window_front.h"

namespace {

using platform::ui::WindowFront;

bool onTopOnScreen(QWidget& w) { return w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); }

class WindowFrontTest : public ::testing::Test {
protected:
    WindowFrontTest() { qApp->installEventFilter(&m_front); }
    ~WindowFrontTest() override { qApp->removeEventFilter(&m_front); }
    WindowFront m_front;
};

TEST_F(WindowFrontTest, WhatAStayOnTopWindowOpensComesInFrontAndGivesTheFlagBackWhenHidden)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    QWidget master(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    master.setGeometry(main.geometry());
    master.show();

    // A modal picker opened from the master.
    QDialog picker(&master);
    picker.setGeometry(master.geometry());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = true;
        EXPECT_TRUE(onTopOnScreen(picker));
        EXPECT_EQ(WindowFront::coveringWindow(&picker), nullptr);
        picker.reject();
    });
    picker.exec();
    EXPECT_TRUE(seen);
    // Hidden, it gives the flag back: opened from an ordinary window later,
    // it is an ordinary window again.
    EXPECT_FALSE(onTopOnScreen(picker));
    EXPECT_FALSE(picker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A window of the master's own, not modal (a preview).
    QWidget preview(&master, Qt::Window);
    preview.setGeometry(master.geometry());
    preview.show();
    EXPECT_TRUE(onTopOnScreen(preview));
    preview.hide();

    // A window beside them that is neither stays where it is, and the check
    // names what covers it.
    QWidget beside(nullptr, Qt::Window);
    beside.setGeometry(master.geometry());
    beside.show();
    EXPECT_FALSE(onTopOnScreen(beside));
    EXPECT_EQ(WindowFront::coveringWindow(&beside), &master);
    EXPECT_FALSE(onTopOnScreen(main));
    master.hide();
    EXPECT_EQ(WindowFront::coveringWindow(&beside), nullptr);
}

TEST(DateEditFormat, DateFieldsShowTheProgramsDateUnlessTheyHaveAFormatOfTheirOwn)
{
    platform::ui::DateEditFormat format;
    qApp->installEventFilter(&format);
    QDateEdit date(QDate(2026, 12, 17));
    QDateTimeEdit both(QDateTime(QDate(2026, 12, 17), QTime(8, 30)));
    QDateEdit own(QDate(2026, 12, 17));
    own.setDisplayFormat(QStringLiteral("yyyy. MMMM"));
    QTimeEdit time(QTime(8, 30));
    const QString timeFormat = time.displayFormat();
    for (QWidget* w : std::initializer_list<QWidget*>{&date, &both, &own, &time}) w->ensurePolished();
    qApp->removeEventFilter(&format);
    EXPECT_EQ(date.text(), QStringLiteral("2026.12.17."));
    EXPECT_EQ(both.text(), QStringLiteral("2026.12.17. 08:30"));
    EXPECT_EQ(own.displayFormat(), QStringLiteral("yyyy. MMMM"));
    EXPECT_EQ(time.displayFormat(), timeFormat);
}

} // namespace

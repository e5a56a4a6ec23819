#pragma once

#include <QtTest/QTest>

// Types text as a Hungarian keyboard would: letters outside ASCII arrive as
// key events that carry only their text.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) QTest::keyClicks(widget, QString(c));
        else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

/*
 * Reports clipped combo boxes as lines of text instead of asserting, so the caller decides how to
 * fail and sees all findings together. Tabs are opened by real clicks in their order, and only
 * combos visible at that moment are measured. The window must therefore be on screen before the
 * call. An empty list means that nothing was found.
 */
#pragma once

// Whether a settings window's drop-down lists can be read: each page clicked
// open by its tab, every combo shown on it is wide enough for its longest
// item and lies whole inside its page's visible part.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace settingstest {

inline QStringList clippedCombos(QTabWidget* tabs)
{
    QStringList out;
    QTabBar* bar = tabs->tabBar();
    for (int t = 0; t < tabs->count(); ++t) {
        if (!tabs->isTabVisible(t)) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(t).center());
        QApplication::processEvents();
        if (tabs->currentIndex() != t) {
            out << QStringLiteral("tab %1 does not open by a click").arg(t);
            continue;
        }
        QWidget* page = tabs->currentWidget();
        auto* scroll = qobject_cast<QScrollArea*>(page);
        for (QComboBox* cb : page->findChildren<QComboBox*>()) {
            // Hidden combos have no meaningful place on the page, and the qt_ prefix marks widgets
            // Qt creates for itself.
            if (!cb->isVisible() || cb->objectName().startsWith(QLatin1String("qt_"))) continue;
            const QString name = tabs->tabText(t) + QLatin1Char('/') + cb->objectName();
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            // initFrom copies only general widget state, so the combo's own editable flag is set
            // separately before the style computes the field.
            opt.editable = cb->isEditable();
            const int field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width();
            for (int i = 0; i < cb->count(); ++i) {
                const int need = cb->fontMetrics().horizontalAdvance(cb->itemText(i));
                if (need > field) {
                    out << QStringLiteral("%1: \"%2\" needs %3 px, the field is %4").arg(name, cb->itemText(i)).arg(need).arg(field);
                    // One line per combo is enough, so the first item that is too long ends the
                    // search.
                    break;
                }
            }
            if (scroll) {
                const QRect r(cb->mapTo(scroll->viewport(), QPoint(0, 0)), cb->size());
                // QRect::right is the last pixel inside, left + width - 1, so in a viewport 400
                // wide 399 still fits and 400 does not.
                if (r.left() < 0 || r.right() >= scroll->viewport()->width())
                    out << QStringLiteral("%1 is cut by the page (%2 to %3 of %4)")
                               .arg(name).arg(r.left()).arg(r.right()).arg(scroll->viewport()->width());
            }
        }
    }
    return out;
}

} // namespace settingstest

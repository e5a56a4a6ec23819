#pragma once

// A data module on a database of its own, a logged user with every master
// right, and the boxes answered by a script.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "data/ini_funct_settings.h"
#include "data/windows/master_editor.h"
#include "data/windows/master_form.h"
#include "platform/db/connection.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/typing.h"
#include "support/firm_fixture.h"

class MasterFixture : public testsupport::FirmTest {
protected:
    MasterFixture() : FirmTest("master_editor") {}
    // A right of the logged user (op: i, e or d).
    void setRight(const QString& key, const QString& op, int value)
    {
        const QString column = QStringLiteral("torzs_jog_%1_%2").arg(key, op);
        exec(QStringLiteral("UPDATE _setup SET %1 = $1 WHERE userid = 'teszt'").arg(column), {value});
    }
    void expect(const QString& text, platform::ui::DialogButton answer = platform::ui::DialogButton::Ok)
    {
        dialogs->expect(text, answer);
    }
    void expectContaining(const QString& text, platform::ui::DialogButton answer = platform::ui::DialogButton::Ok)
    {
        dialogs->expect(text, answer, platform::ui::ScriptedDialogService::Match::Contains);
    }

    // The grid's texts in one column, top to bottom.
    static QStringList columnTexts(master::MasterForm& form, int column)
    {
        QStringList out;
        auto* m = form.model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, column)).toString();
        return out;
    }
    static void showForm(master::MasterForm& form)
    {
        form.resize(900, 700);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    static void clickTitle(master::MasterForm& form, int column)
    {
        QHeaderView* h = form.DBGridMAIN->horizontalHeader();
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // A modal window a test forgot to close fails the test instead of
    // hanging it.
    static void watchdog(QDialog* form)
    {
        QTimer::singleShot(5000, form, [form] {
            if (!form->isVisible()) return;
            ADD_FAILURE() << "the window stayed open";
            form->hide();
        });
    }
    // Double-clicks a grid row as the mouse does (press, release, double click).
    static void doubleClickRow(QTableView* grid, int row)
    {
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Chooses an item of a combo as the user does.
    static void choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
};

// What a new user meets in every window: grids with Hungarian titles and no
// keys, database refusals in words, questions that keep typed work on Enter,
// windows that fit the screen and open where they were left.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <map>

#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/db_error_text.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/window_placement.h"
#include "support/dialog_script.h"

using namespace platform::db;
using namespace platform::ui;

namespace {

TEST(FirstHourGrid, TitledOnlyHidesKeysAndUntitledFieldsAndTakesTheDictionary)
{
    MemTable t;
    t.addField(QStringLiteral("kod"), FieldType::Integer);
    t.addField(QStringLiteral("partner_kod"), FieldType::Integer, QStringLiteral("Partner"));
    t.addField(QStringLiteral("nev"), FieldType::String, QStringLiteral("Név"));
    t.addField(QStringLiteral("telj_datum"), FieldType::Date);
    t.addField(QStringLiteral("belso_jel"), FieldType::Integer);
    t.addField(QStringLiteral("kodex"), FieldType::String, QStringLiteral("Kódex"));
    t.open();
    DatasetModel::setTitleProvider([](const QString& f) {
        return f == QLatin1String("telj_datum") ? QStringLiteral("Teljesítés dátum") : QString();
    });
    DatasetModel m(&t);
    EXPECT_EQ(m.columnCount(), 6); // every field while the grid is not a user's list

    m.setTitledColumnsOnly(true);
    QStringList shown;
    for (int c = 0; c < m.columnCount(); ++c) shown << m.headerData(c, Qt::Horizontal).toString();
    // A key stays hidden even with a title; a name that only starts like a
    // key is no key.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Név"), QStringLiteral("Teljesítés dátum"), QStringLiteral("Kódex")}));
    EXPECT_EQ(m.columnOf(QStringLiteral("partner_kod")), -1);
    EXPECT_EQ(m.columns().size(), 6u); // kept for the column editor and the layouts

    // Own columns: a title of its own wins; keys go all the same.
    const auto column = [](const char* field, const char* title) {
        GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        return c;
    };
    m.setColumns({column("kod", "Kód"), column("belso_jel", "Belső jel"), column("telj_datum", "")});
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Belső jel"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Teljesítés dátum"));
    DatasetModel::setTitleProvider({});
}

TEST(FirstHourGrid, KeyColumnNames)
{
    const std::map<QString, bool> cases = {{QStringLiteral("kod"), true},         {QStringLiteral("KOD"), true},
                                           {QStringLiteral("tetel_kod"), true},   {QStringLiteral("Partner_Kod"), true},
                                           {QStringLiteral("kodex"), false},      {QStringLiteral("szoveges_kod_x"), false},
                                           {QStringLiteral("vonalkod"), false}};
    for (const auto& [name, key] : cases) EXPECT_EQ(DatasetModel::isKeyColumn(name), key) << name.toStdString();
}

TEST(FirstHourBoundary, ADatabaseRefusalShowsTheTranslatorsSentence)
{
    testsupport::DialogScript boxes;
    setDbErrorTranslator([](const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        return db && db->constraintName() == QLatin1String("tetel_raktar_ch3") ? QStringLiteral("Nincs elég készlet.")
                                                                               : QString();
    });
    boxes.expect(QStringLiteral("Nincs elég készlet."));
    EXPECT_FALSE(runAction([] {
        throw DbError(QStringLiteral("c"), QStringLiteral("new row violates check constraint"), QStringLiteral("23514"),
                      {}, QStringLiteral("tetel_raktar_ch3"));
    }));
    // Anything else keeps the server's text.
    boxes.expect(QStringLiteral("connection lost"), DialogButton::Ok, ScriptedDialogService::Match::Contains);
    EXPECT_FALSE(runAction([] { throw DbError(QStringLiteral("c"), QStringLiteral("connection lost")); }));
    setDbErrorTranslator({});
}

TEST(FirstHourQuestions, EnterPressesTheDefaultButton)
{
    // The on-screen box: Enter presses the default button.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(askQuestion(QStringLiteral("Mégis bezárja?"), {}, DialogButtons(DialogButton::Yes) | DialogButton::No,
                          DialogButton::No),
              DialogButton::No);
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(confirm(QStringLiteral("Folytatja?"))); // an ordinary question keeps Yes
}

TEST(FirstHourWindows, DesignAndKeptPlacesStayOnTheScreen)
{
    const QRect screen(0, 0, 1280, 1000);
    struct Case {
        const char* what;
        QRect got;
        QRect want;
    };
    const Case cases[] = {
        {"small design, centred", WindowPlacement::designPlace({800, 600}, screen), QRect(240, 200, 800, 600)},
        {"design larger than the screen", WindowPlacement::designPlace({2000, 900}, screen), QRect(0, 50, 1280, 900)},
        {"kept inside", WindowPlacement::keptPlace(QRect(10, 20, 300, 200), screen), QRect(10, 20, 300, 200)},
        {"kept off to the right", WindowPlacement::keptPlace(QRect(1200, 900, 300, 200), screen),
         QRect(980, 800, 300, 200)},
        {"kept larger than the screen", WindowPlacement::keptPlace(QRect(-50, -10, 3000, 2000), screen), screen},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(FirstHourWindows, AWindowOpensWhereItWasLeft)
{
    std::map<QString, QRect> kept;
    WindowPlacement placement({[&](const QString& w) { return kept.count(w) ? kept[w] : QRect(); },
                               [&](const QString& w, const QRect& g) { kept[w] = g; }});
    qApp->installEventFilter(&placement);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QDialog d;
        d.setObjectName(QStringLiteral("ProbaForm"));
        d.resize(screen.width() + 300, 200); // designed for a larger screen
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_LE(d.width(), screen.width());
        EXPECT_NEAR(d.geometry().center().x(), screen.center().x(), 4); // the window frame aside
        d.setGeometry(screen.left() + 5, screen.top() + 7, 250, 150);
        d.hide();
    }
    ASSERT_EQ(kept.count(QStringLiteral("ProbaForm")), 1u);
    QDialog again;
    again.setObjectName(QStringLiteral("ProbaForm"));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), QRect(screen.left() + 5, screen.top() + 7, 250, 150));
    again.hide();
    qApp->removeEventFilter(&placement);
}

} // namespace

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
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <map>

#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/db_error_text.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/flow_layout.h"
#include "platform/widgets/sheet_scroll_area.h"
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

TEST(FirstHourWindows, TheLeastSizeFollowsTheControlsWithinTheScreen)
{
    const QSize screen(1280, 768);
    struct Case {
        const char* what;
        QSize own, controls, want;
    };
    const Case cases[] = {
        {"explicit minimum smaller than the controls", {640, 250}, {700, 600}, {700, 600}},
        {"explicit minimum larger than the controls", {807, 250}, {300, 200}, {807, 250}},
        {"no minimum, no layout", {0, 0}, {-1, -1}, {0, 0}},
        {"controls taller than the screen", {640, 250}, {900, 1326}, {900, 768}},
        {"minimum wider than the screen", {1345, 300}, {400, 400}, {1280, 400}},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowPlacement::leastSize(c.own, c.controls, screen), c.want) << c.what;
}

TEST(FirstHourWindows, AWindowIsNeverSmallerThanItsControls)
{
    WindowPlacement placement({});
    qApp->installEventFilter(&placement);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A window with a small minimum whose panel opens after it is placed: the
    // window grows so that the button under the panel stays inside.
    QDialog d;
    d.setObjectName(QStringLiteral("ProbaForm"));
    d.setMinimumSize(200, 100);
    auto* layout = new QVBoxLayout(&d);
    auto* panel = new QWidget(&d);
    panel->setMinimumSize(300, 250);
    panel->hide();
    layout->addWidget(panel);
    auto* button = new QPushButton(QStringLiteral("Rögzítés"), &d);
    layout->addWidget(button);
    d.resize(200, 100);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    panel->show();
    QTRY_VERIFY(d.height() >= 250 + button->sizeHint().height());
    EXPECT_GE(d.width(), 300);
    EXPECT_TRUE(QRect(QPoint(0, 0), d.size()).contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size())));
    EXPECT_TRUE(screen.contains(d.frameGeometry()));
    d.hide();

    // A fixed size smaller than the controls, and controls larger than the
    // screen: as large as the controls, within the screen.
    QDialog fixed;
    fixed.setObjectName(QStringLiteral("FixForm"));
    auto* fixedLayout = new QVBoxLayout(&fixed);
    auto* big = new QWidget(&fixed);
    big->setMinimumSize(350, screen.height() + 200);
    fixedLayout->addWidget(big);
    fixed.setFixedSize(100, 50);
    fixed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixed));
    EXPECT_GE(fixed.width(), 350);
    // As high as the free area, which keeps a title bar free above it.
    const QRect free = WindowPlacement::freeArea(&fixed);
    EXPECT_EQ(fixed.height(), free.height());
    EXPECT_GE(free.top() - screen.top(), 30);
    EXPECT_TRUE(screen.contains(fixed.frameGeometry()));
    fixed.hide();
    qApp->removeEventFilter(&placement);
}

TEST(FirstHourWindows, ARowOfPanelsWrapsInANarrowWindow)
{
    QWidget row;
    auto* flow = new FlowLayout(&row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(4);
    QList<QPushButton*> buttons;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QStringLiteral("Panel %1").arg(i), &row);
        b->setFixedSize(100, 20);
        flow->addWidget(b);
        buttons << b;
    }
    // One line where there is room; never narrower than one panel.
    EXPECT_EQ(flow->sizeHint(), QSize(6 * 100 + 5 * 4, 20));
    EXPECT_EQ(flow->minimumSize(), QSize(100, 20));
    EXPECT_EQ(flow->heightForWidth(1000), 20);
    EXPECT_EQ(flow->heightForWidth(250), 3 * 20 + 2 * 4); // two panels a line
    row.resize(250, flow->heightForWidth(250));
    flow->setGeometry(QRect(0, 0, 250, row.height()));
    for (QPushButton* b : buttons) EXPECT_TRUE(QRect(0, 0, 250, row.height()).contains(b->geometry())) << b->text().toStdString();
    EXPECT_EQ(buttons[2]->geometry().topLeft(), QPoint(0, 24));
}

TEST(FirstHourWindows, ATallSheetScrollsWhileItsButtonsStay)
{
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    auto* sheet = new QWidget;
    sheet->setMinimumSize(400, screenHeight * 2);
    SheetScrollArea area(sheet);
    // It asks for the whole sheet, needs a quarter of the screen at most, and never
    // makes the sheet narrower than it is.
    EXPECT_GE(area.sizeHint().height(), screenHeight * 2);
    EXPECT_LE(area.minimumSizeHint().height(), screenHeight / 4 + 2 * area.frameWidth());
    EXPECT_GT(area.minimumSizeHint().width(), 400);
    // A short sheet is shown whole.
    sheet->setMinimumSize(400, 120);
    EXPECT_EQ(area.minimumSizeHint().height(), 120 + 2 * area.frameWidth());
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
        d.setGeometry(screen.left() + 5, screen.top() + 37, 250, 150);
        d.hide();
    }
    ASSERT_EQ(kept.count(QStringLiteral("ProbaForm")), 1u);
    QDialog again;
    again.setObjectName(QStringLiteral("ProbaForm"));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), QRect(screen.left() + 5, screen.top() + 37, 250, 150));
    again.hide();
    qApp->removeEventFilter(&placement);
}

} // namespace

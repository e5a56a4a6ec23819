// The item window's "Egyed nyilvántartó" opens the unit register on the item
// and the warehouse, to look at: no pick.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "items/tetel_ablakok.h"
#include "planning/shelves/window/tetel_egyed_nyilvantarto_form.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"

namespace {

class UnitRegisterWiring : public ShellTest {
protected:
    UnitRegisterWiring() : ShellTest("shell_unit_register")
    {
        shell::RegisterWindows();
        // A main window closed by an earlier test ended the application's
        // loop: the loop runs once more to clear that.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
    ~UnitRegisterWiring() override { shell::Windows().DestroyWindows(); }
};

TEST_F(UnitRegisterWiring, TheItemWindowOpensTheUnitsOfItsItemInTheWarehouse)
{
    // The window is given the codes as they are; the item need not exist.
    const std::string item = "900";
    sql("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (7, 'Próba raktár', 1, 1) "
        "ON CONFLICT (kod) DO NOTHING");
    const std::string warehouse = "7";
    const QString name = QString::fromStdString(sql("SELECT lang_0000040e FROM raktar_nevek WHERE kod = " + warehouse));

    QString kod, hely;
    bool pick = true;
    QTimer::singleShot(0, [&] {
        planning::shelves::TTetel_egyed_nyilvantartoForm* f = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                f = qobject_cast<planning::shelves::TTetel_egyed_nyilvantartoForm*>(
                    shell::Windows().Existing(QStringLiteral("TTetel_egyed_nyilvantartoForm")));
                return f && f->isVisible();
            },
            15000);
        EXPECT_TRUE(shown);
        if (!f) return;
        kod = f->Edit_kod->text();
        hely = f->Edit_hely->text();
        pick = f->KivalasztoMod || f->Kivalaszt->isVisible();
        f->reject();
    });
    items::TetelAblakok::open(items::tetelAblakok().egyedNyilvantarto, std::stoi(item), std::stoi(warehouse));
    EXPECT_EQ(kod, QString::fromStdString(item));
    EXPECT_EQ(hely, QStringLiteral("Raktár: ") + name);
    EXPECT_FALSE(pick);
    // The unit master is not what opens.
    QWidget* master = shell::Windows().Existing(QStringLiteral("TTetel_egyediForm"));
    EXPECT_TRUE(!master || !master->isVisible());
}

} // namespace

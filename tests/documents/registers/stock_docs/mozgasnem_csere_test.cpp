/*
 * Checks the change of a stored stock document's movement type. FormShow() works out the
 * document's kind from its warehouses and its storno mark, and opens the list of types that fit
 * both; NyomtatasExecute() then writes the chosen type to the header and its name to the printed
 * snapshot. The tests check the offered list, that the two writes stand or fall together, and what
 * each button of the window does.
 */
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "data/dm_connection.h"
#include "documents/registers/raktarmozgas_bizonylatok_mn_csere_form.h"
#include "stock_docs_fixture.h"

using namespace stockdocs;
using documents::registers::MozgasnemCsere;

namespace {

// Builds on the seeded documents of StockDocsTest; fej({}) gives a receipt numbered B-1 with
// movement type 1, "Raktári bevét".
class MozgasnemCsereTest : public StockDocsTest {
protected:
    // BizKod has to be set before FormShow(), which reads the document and opens the list from it.
    std::unique_ptr<MozgasnemCsere> csere(int kod)
    {
        auto c = std::make_unique<MozgasnemCsere>(dm());
        c->BizKod = kod;
        c->FormShow();
        return c;
    }
    // A query left closed counts as an empty offer, so a document that fits no type gives an empty
    // list here and not an error. The walk leaves the query at its end.
    static QStringList kinalat(MozgasnemCsere& c)
    {
        QStringList l;
        if (!c.MozgasnemZQuery.isActive()) return l;
        for (c.MozgasnemZQuery.first(); !c.MozgasnemZQuery.eof(); c.MozgasnemZQuery.next())
            l << c.MozgasnemZQuery.fieldByName(QStringLiteral("lang_0000040e")).asString();
        return l;
    }
    // Finds the key by name and storno mark, so the tests do not depend on the numbers the types
    // were entered with.
    static int mozgasnem(const QString& nev, int sztorno = 0)
    {
        return ertek(QStringLiteral("SELECT kod FROM mozgasnem WHERE lang_0000040e = $1 AND sztorno = $2"), {nev, sztorno})
            .toInt();
    }
};

TEST_F(MozgasnemCsereTest, OfferedTypesFollowTheWarehousesAndTheStornoMark)
{
    struct Eset {
        const char* nev;
        // Keys of the source and target warehouse, 0 for none, and of the document this one
        // cancels, 0 for none.
        int forras, cel, sztornozott;
        int tipus, sztorno;
        QStringList van, nincs;
    };
    const int eredeti = fej({.szam = QStringLiteral("B-0")});
    // A target alone makes kind 1, a source alone kind 2 and both together kind 3. The storno
    // receipt is of kind 1 like the plain one, but its mark shuts out the plain receipt types.
    const Eset esetek[] = {
        {"receipt", 0, 1, 0, 1, 0, {"Raktári bevét", "Felvásárlás"}, {"Raktári kiadás", "Raktárközi mozgás"}},
        {"issue", 1, 0, 0, 2, 0, {"Raktári kiadás", "Számlás értékesítés"}, {"Raktári bevét", "Bizományba adás"}},
        {"transfer", 1, 2, 0, 3, 0, {"Raktárközi mozgás", "Bizományba adás"}, {"Raktári bevét", "Raktári kiadás"}},
        {"storno receipt", 0, 1, eredeti, 1, 1, {}, {"Raktári bevét", "Felvásárlás"}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        const int kod = fej({.szam = QString::fromUtf8(e.nev), .forras = e.forras, .cel = e.cel,
                             .sztornozott = e.sztornozott});
        auto c = csere(kod);
        EXPECT_EQ(c->tipus(), e.tipus);
        EXPECT_EQ(c->sztorno(), e.sztorno);
        const QStringList l = kinalat(*c);
        // Needed for the last row, which names no expected type: an empty list would pass the
        // checks for absent names.
        EXPECT_FALSE(l.isEmpty());
        for (const QString& n : e.van) EXPECT_TRUE(l.contains(n)) << n.toStdString();
        for (const QString& n : e.nincs) EXPECT_FALSE(l.contains(n)) << n.toStdString();
        // every offered row is of the document's kind and storno mark
        for (c->MozgasnemZQuery.first(); !c->MozgasnemZQuery.eof(); c->MozgasnemZQuery.next()) {
            EXPECT_EQ(c->MozgasnemZQuery.fieldByName(QStringLiteral("tipus")).asInteger(), e.tipus);
            EXPECT_EQ(c->MozgasnemZQuery.fieldByName(QStringLiteral("sztorno")).asInteger(), e.sztorno);
        }
    }
}

TEST_F(MozgasnemCsereTest, DocumentWithoutWarehousesOffersNothing)
{
    auto c = csere(fej({.forras = 0, .cel = 0}));
    EXPECT_EQ(c->tipus(), 0);
    EXPECT_TRUE(kinalat(*c).isEmpty());
}

TEST_F(MozgasnemCsereTest, ChangeWritesHeaderAndPrintedNameTogether)
{
    const int kod = fej({});
    sor(kod, 200, 3, 80, 101);
    auto c = csere(kod);
    EXPECT_EQ(c->raktarMozgasBizonylat(), QStringLiteral("B-1"));
    EXPECT_EQ(c->mozgasnem(), QStringLiteral("Raktári bevét"));
    const int felvasarlas = mozgasnem(QStringLiteral("Felvásárlás"));
    // The stock is compared with its own earlier value, since a change of type must not book the
    // line of 3 pieces again.
    const QString keszletSql = QStringLiteral("SELECT keszlet::integer FROM tetel_raktar WHERE tetel_kod = 200 AND raktar_kod = 1");
    const QString keszlet = ertek(keszletSql);
    c->NyomtatasExecute(felvasarlas);
    EXPECT_EQ(ertek(QStringLiteral("SELECT mozgasnem_kod FROM raktar_mozgas_fej WHERE kod = $1"), {kod}).toInt(),
              felvasarlas);
    // a reprint reads the snapshot: it names the new movement type
    EXPECT_EQ(ertek(QStringLiteral("SELECT mozgasnem_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {kod}),
              QStringLiteral("Felvásárlás"));
    // lines and stock stay as they were
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = $1"), {kod}), QStringLiteral("1"));
    EXPECT_EQ(ertek(keszletSql), keszlet);
}

TEST_F(MozgasnemCsereTest, FailingSnapshotUpdateLeavesTheHeaderAlone)
{
    const int kod = fej({});
    auto c = csere(kod);
    // the printed header refuses any change: the header must not change alone
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION stockdocs_tilt() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'tiltva'; END $$;
CREATE TRIGGER stockdocs_tilt BEFORE UPDATE ON bizonylatszoveg_fej FOR EACH ROW EXECUTE FUNCTION stockdocs_tilt();
)SQL"));
    // The trigger lives in the database and would break later tests; the guard removes it also
    // when a check fails or throws. The function may stay, as it is created with OR REPLACE.
    const auto vissza = qScopeGuard([] {
        mainConnectionOf(dm()).execScript(QStringLiteral("DROP TRIGGER stockdocs_tilt ON bizonylatszoveg_fej;"));
    });
    EXPECT_ANY_THROW(c->NyomtatasExecute(mozgasnem(QStringLiteral("Felvásárlás"))));
    EXPECT_EQ(ertek(QStringLiteral("SELECT mozgasnem_kod FROM raktar_mozgas_fej WHERE kod = $1"), {kod}),
              QStringLiteral("1"));
}

TEST_F(MozgasnemCsereTest, TypeNotOfferedIsRefused)
{
    const int kod = fej({});
    auto c = csere(kod);
    // "Raktári kiadás" is of kind 2 and the document of kind 1. The refusal comes from the method
    // itself, so it does not rest on the list in the window.
    EXPECT_ANY_THROW(c->NyomtatasExecute(mozgasnem(QStringLiteral("Raktári kiadás"))));
    EXPECT_EQ(ertek(QStringLiteral("SELECT mozgasnem_kod FROM raktar_mozgas_fej WHERE kod = $1"), {kod}),
              QStringLiteral("1"));
}

TEST_F(MozgasnemCsereTest, WindowClosesWithOkAlsoWithoutAChoiceAndCancelWithout)
{
    const int kod = fej({});
    struct Eset {
        const char* nev;
        QString valasztott;  // empty: no choice
        const char* gomb;
        int eredmeny;
        QString mozgasnemUtana;
    };
    // All rows work on the same document, so the row that really changes it comes last.
    const Eset esetek[] = {
        {"empty choice", {}, "Button_Nyomtatas", QDialog::Accepted, QStringLiteral("Raktári bevét")},
        {"exit", QStringLiteral("Felvásárlás"), "Button_Kilepes", QDialog::Rejected, QStringLiteral("Raktári bevét")},
        {"change", QStringLiteral("Felvásárlás"), "Button_Nyomtatas", QDialog::Accepted, QStringLiteral("Felvásárlás")},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        documents::registers::Traktarmozgas_bizonylatok_mn_csereForm w(dm());
        w.setBizKod(kod);
        QString szam, regi;
        GiveUp giveUp(w);
        // Runs once exec() has started the dialog's event loop. The button clicked at the end
        // closes the window and lets exec() return.
        QTimer::singleShot(0, [&] {
            szam = w.DBEdit_bizonylat->text();
            regi = w.DBEdit_mozgasnem->text();
            // The first entry is the empty choice, so a window left untouched changes nothing even
            // with the OK button.
            EXPECT_EQ(w.RxLookupEdit_mn->currentIndex(), 0);
            if (!e.valasztott.isEmpty()) {
                const int i = w.RxLookupEdit_mn->findText(e.valasztott);
                ASSERT_GE(i, 0);
                w.RxLookupEdit_mn->setCurrentIndex(i);
            }
            QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(e.gomb)), Qt::LeftButton);
        });
        EXPECT_EQ(w.exec(), e.eredmeny);
        EXPECT_EQ(szam, QStringLiteral("B-1"));
        EXPECT_FALSE(regi.isEmpty());
        // The printed name tells whether the change was written, since the result of exec() is
        // Accepted with an empty choice as well.
        EXPECT_EQ(ertek(QStringLiteral("SELECT mozgasnem_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {kod}),
                  e.mozgasnemUtana);
    }
}

} // namespace

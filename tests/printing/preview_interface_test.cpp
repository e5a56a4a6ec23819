/*
 * Checks how Report::Preview and PreviewModal open windows through whichever preview interface is
 * registered. Each test registers a local TQRCustomPreviewInterface, asks the report for a preview
 * and follows the returned window through a QPointer, which turns null when the window is deleted.
 * A closed window is deleted by a deferred event, so the non-modal tests deliver those events
 * themselves before they look.
 */
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "printing/window/preview_form.h"
#include "printing/window/preview_interface.h"

using namespace printing;
using namespace platform::report;

namespace {

class PreviewInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i) rows.addRow({i});
        report.title = "Próba";
        report.dataSource = &rows;
        report.pagePerRecord = true;
        report.addBand(BandKind::Detail, "DetailBand", 10).addDataText("n", "n", {0, 0, 20, 10});
    }
    // The registered interface is a local of the test body and is already gone here, so the
    // pointer is cleared before another test could use it.
    void TearDown() override { setPreviewInterface(nullptr); }

    // Declared before the report, which keeps a pointer to it, and so destroyed after it.
    MemoryDataSource rows{QStringList{"n"}};
    Report report;
};

TEST_F(PreviewInterfaceTest, EveryPreviewOpensItsOwnWindow)
{
    EXPECT_EQ(report.Preview(), nullptr); // nothing registered: nothing shown

    TQRCustomPreviewInterface preview(PrintSettings{});
    // The copy count is supplied by a function and must reach the window as its initialCopies.
    preview.copies = [] { return 3; };
    setPreviewInterface(&preview);
    QPointer<QWidget> first = report.Preview();
    QPointer<QWidget> second = report.Preview();
    ASSERT_TRUE(first && second);
    // A second preview may neither reuse nor replace the first window.
    EXPECT_NE(first, second);
    auto* form = qobject_cast<TPreviewForm*>(first.data());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->QRPreview->document()->pageCount(), 3);
    EXPECT_EQ(form->initialCopies, 3);

    first->close();
    // No event loop is running in the test, so the pending deletion has to be delivered by hand;
    // without this the pointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()); // a closed preview frees itself
    second->close();
}

TEST_F(PreviewInterfaceTest, ModalPreviewReturnsWhenClosed)
{
    TQRCustomPreviewInterface preview(PrintSettings{});
    setPreviewInterface(&preview);
    bool wasModal = false;
    // PreviewModal does not return until the window is closed, so the closing is arranged
    // beforehand. The zero timer set in onCreate fires once the modal loop runs, and modality is
    // read there, while the window is still open.
    preview.onCreate = [&](TPreviewForm& form) {
        QTimer::singleShot(0, &form, [&form, &wasModal] {
            wasModal = form.isModal();
            form.close();
        });
    };
    QPointer<QWidget> result = report.PreviewModal();
    EXPECT_TRUE(wasModal);
    // The window has already been deleted by the time the call returns, without delivering events
    // by hand.
    EXPECT_TRUE(result.isNull());
}

TEST_F(PreviewInterfaceTest, APreviewOverAModalWindowIsItsOwnAndEscapeClosesOnlyIt)
{
    TQRCustomPreviewInterface preview(PrintSettings{});
    setPreviewInterface(&preview);
    // Plays the part of an open modal document window, over which a preview must still be usable.
    QDialog invoice;
    invoice.setObjectName(QStringLiteral("RaktarmozgasForm"));
    invoice.setModal(true);
    invoice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&invoice));
    QPointer<QWidget> shown = report.Preview();
    ASSERT_TRUE(shown);
    // Owned by the modal window, so the window manager lets it take the keys.
    EXPECT_EQ(shown->parentWidget(), &invoice);
    // Having a parent does not embed it: the preview stays a window of its own.
    EXPECT_TRUE(shown->isWindow());
    // The key is sent to the preview; it must close and free that window and leave the dialog
    // below open.
    QTest::keyClick(shown.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(invoice.isVisible());

    // The close button does the same.
    QPointer<QWidget> again = report.Preview();
    auto* form = qobject_cast<TPreviewForm*>(again.data());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->SpeedButtonClose, nullptr);
    EXPECT_EQ(form->SpeedButtonClose->text(), QStringLiteral("Bezárás"));
    QTest::mouseClick(form->SpeedButtonClose, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
    EXPECT_TRUE(invoice.isVisible());
    invoice.hide();
}

} // namespace

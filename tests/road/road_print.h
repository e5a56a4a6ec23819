#pragma once

// What the stages in the documents window share: the pages sent to the
// printer (kept as the report engine laid them out, and passed on to CUPS),
// modal dialogs answered (the print dialog with "Nyomtatás"), the invoice's
// row of the documents window selected, and the files a print leaves in a
// folder.

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "documents/registers/fo_bizonylatok_form.h"
#include "printing/print_settings.h"
#include "printing/window/report_init2_form.h"
#include "printing/szamla_layout.h"

#include <gtest/gtest.h>

#include "data/services.h"
#include "road.h"

#include <functional>
#include <memory>

namespace road {

// The paper copies of the invoice layouts, each copy's page texts kept and
// the job handed to the real printer. Installed for its own lifetime.
class PrintedCopies : public printing::PrintOutput {
public:
    PrintedCopies()
        : m_before(app::services().printOutput)
    {
        app::services().printOutput = this;
    }
    ~PrintedCopies() override { app::services().printOutput = m_before; }

    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString* error) override
    {
        QString text;
        for (const auto& page : doc.pages) text += page.textLines().join(QLatin1Char('\n')) + QLatin1Char('\n');
        copies << text;
        const bool ok = PrintOutput::print(doc, job, error);
        sent << ok;
        return ok;
    }

    QStringList copies;   // the text of every copy, in print order
    QList<bool> sent;     // whether the printer took each copy

private:
    printing::PrintOutput* m_before;
};

// Answers every modal dialog of the class `D` that shows while it lives:
// `answer` gives it its answer (closing it) and false while the dialog
// cannot take one; `answered` counts the answers.
template <class D>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<bool(D&)> answer)
        : m_poll(new QTimer(qApp))
    {
        m_poll->setInterval(20);
        QObject::connect(m_poll, &QTimer::timeout, [this, answer] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible() && answer(*dialog)) ++answered;
        });
        m_poll->start();
    }
    ~ModalAnswer() { delete m_poll; }
    int answered = 0;

private:
    QTimer* m_poll;
};

// The print dialog answered with its "Nyomtatás" button.
class PrintDialogAnswer : public ModalAnswer<printing::TReport_init2_Form> {
public:
    PrintDialogAnswer()
        : ModalAnswer([](printing::TReport_init2_Form& dialog) {
            // A dialog already printing has its buttons off until it closes.
            if (!dialog.Nyomtatas->isEnabled()) return false;
            for (auto* b : dialog.findChildren<QToolButton*>())
                if (b->defaultAction() == dialog.Nyomtatas) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            ADD_FAILURE() << "the print dialog has no \"Nyomtatás\" button";
            return false;
        })
    {
    }
};

// The row of a grid whose cell in any column shows `text`; -1: none.
inline int gridRow(const QTableView& grid, const QString& text)
{
    const QAbstractItemModel* m = grid.model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text) return r;
    return -1;
}

inline void clickGridRow(QTableView& grid, int row)
{
    if (row < 0) {
        ADD_FAILURE() << "no such row";
        return;
    }
    grid.scrollTo(grid.model()->index(row, 0));
    const QRect r = grid.visualRect(grid.model()->index(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
}

// Opens "Számla bizonylatok", selects the invoice's row, runs `steps` on
// the window and leaves it.
inline void onInvoiceInDocuments(Road& road, std::function<void(documents::registers::TFoBizonylatok_Form&)> steps)
{
    road.onWindow("TFoBizonylatok_Form", [&road, steps](QWidget& w) {
        auto& form = static_cast<documents::registers::TFoBizonylatok_Form&>(w);
        const int row = gridRow(*form.DBGridMAIN, QString::fromStdString(road.state.invoiceNumber));
        if (row < 0) {
            ADD_FAILURE() << "the invoice is not listed";
        } else {
            clickGridRow(*form.DBGridMAIN, row);
            EXPECT_EQ(form.Kornyezet().kod, std::stoi(road.state.invoice));
            steps(form);
        }
        form.action("Kilepes")->trigger();
    });
    MenuForm->MenuAction("Szmlabizonylatok1")->trigger();
}

// The files of a folder with their modification times (nanoseconds are
// kept by the file system; milliseconds are enough between two prints).
inline QMap<QString, QDateTime> filesOf(const QString& folder)
{
    QMap<QString, QDateTime> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) out.insert(f.fileName(), f.lastModified());
    return out;
}

// The text of a PDF the program wrote itself.
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The road's own cups-pdf printer (scripts/test adds it): no other area
// prints on it, so every file in its folder is the road's.
inline const QString kRoadPrinter = QStringLiteral("ROAD");

// Where that printer puts its jobs (its cups-pdf-ROAD.conf: "Out ${HOME}/PDF-ROAD").
inline QString cupsPdfFolder()
{
    return QDir::homePath() + QStringLiteral("/PDF-ROAD");
}

} // namespace road

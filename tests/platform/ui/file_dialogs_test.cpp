// File dialogs start in the user's documents folder, remember the last
// folder per purpose, and speak Hungarian once Qt's translations are in.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QMetaObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include "platform/widgets/file_dialogs.h"

namespace {

// Gives each test its own home and configuration folder inside a temporary directory, so no test
// sees or changes the real user's settings, or folders remembered by another test.
class FileDialogs : public ::testing::Test {
protected:
    // The old values are saved in the initializer list, before the body overwrites the variables.
    FileDialogs()
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_root.path() + "/home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        QDir().mkpath(documents());
    }
    ~FileDialogs() override
    {
        qputenv("HOME", m_home);
        // `qgetenv` returns an empty array for a variable that is not set, so an empty value is
        // put back by unsetting it.
        if (m_config.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", m_config);
    }
    QString documents() const { return m_root.path() + "/home/Documents"; }
    // Creates the folder if it is missing, so naming a folder in an expectation also makes it
    // exist.
    QString folder(const QString& name) const
    {
        const QString f = m_root.path() + "/home/" + name;
        QDir().mkpath(f);
        return f;
    }

    QTemporaryDir m_root;
    QByteArray m_home, m_config;
};

TEST_F(FileDialogs, StartInTheDocumentsFolderAndKeepTheLastFolderPerPurpose)
{
    EXPECT_EQ(platform::ui::startFolder("Lista export"), documents());
    // Given a file, its folder is remembered; the `true` in the next call says that the path is
    // itself the folder.
    platform::ui::rememberFolder("Lista export", folder("listak") + "/leltar.xlsx");
    platform::ui::rememberFolder("ABEV feladás", folder("abev"), true);
    // read again from the user's settings, as at the next start
    EXPECT_EQ(platform::ui::startFolder("Lista export"), folder("listak"));
    EXPECT_EQ(platform::ui::startFolder("ABEV feladás"), folder("abev"));
    EXPECT_EQ(platform::ui::startFolder("Képfájl"), documents());
    EXPECT_TRUE(QFile::exists(m_root.path() + "/config/Lumaro/Lumaro_folders.ini"));
    // a cancelled dialog keeps the folder; a folder since removed is forgotten
    platform::ui::rememberFolder("Lista export", QString());
    EXPECT_EQ(platform::ui::startFolder("Lista export"), folder("listak"));
    QDir(folder("listak")).removeRecursively();
    // The expected value must not call `folder("listak")`, which would create the removed folder
    // again.
    EXPECT_EQ(platform::ui::startFolder("Lista export"), documents());
}

TEST_F(FileDialogs, ADialogOpensInThePurposesFolderWithQtsTextsInHungarian)
{
    QTranslator* hu = platform::ui::installQtTranslations();
    ASSERT_NE(hu, nullptr) << "Qt's Hungarian translations (qt6-translations-l10n) are not installed";
    platform::ui::rememberFolder("PDF export", folder("pdf") + "/regi.pdf");
    QString shownIn;
    QStringList buttons;
    // `saveFileName` blocks until the dialog closes, so this is armed first and runs inside the
    // dialog's event loop.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d || !d->isVisible()) continue;
            shownIn = d->directory().absolutePath();
            for (QPushButton* b : d->findChildren<QPushButton*>()) buttons << b->text();
            d->selectFile(folder("pdf") + "/uj.pdf");
            // `accept` is protected in `QFileDialog`, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        }
    });
    // Qt's own dialog is forced because a native one would offer no child buttons to read.
    const QString chosen = platform::ui::saveFileName(nullptr, "PDF export", QString(), "PDF (*.pdf)", "uj.pdf",
                                                      QFileDialog::DontUseNativeDialog);
    // The translator is taken out before the checks, so even a failing one leaves later tests
    // without Hungarian texts; the strings needed are already copied.
    QCoreApplication::removeTranslator(hu);
    delete hu;
    EXPECT_EQ(shownIn, folder("pdf"));
    EXPECT_EQ(chosen, folder("pdf") + "/uj.pdf");
    EXPECT_TRUE(buttons.contains("Mégse")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Cancel"));
}

} // namespace

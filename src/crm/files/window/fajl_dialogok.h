#pragma once

// The small dialogs of the file store: store a file, new folder, properties
// of a row and copying a stored file out. Each closes accepted only after
// its "Rögzítés" has done its work; a refusal leaves it open with what was
// typed.

#include <functional>
#include <initializer_list>
#include <vector>

#include "crm/files/fajl_tar.h"
#include "data/windows/lumaro_form.h"

namespace platform::scan {
struct Device;
}

namespace platform::db {
class Connection;
}

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QFormLayout;
class QToolButton;
class QVBoxLayout;

// What the four dialogs share: the name and caption, "Rögzítés" running
// Rogzites_() inside the action boundary, "Kilépés" and "Segítség" (no
// help page) on the toolbars at the foot.
class FajlDialogAlap : public LumaroForm {
    Q_OBJECT
public:
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    virtual void Rogzites_() = 0;

protected:
    FajlDialogAlap(TDM& dm, platform::db::Connection& conn, QWidget* parent, const char* name, const QString& caption);
    // Puts the toolbars at the foot, `extra` after "Rögzítés"; call last.
    void finish(std::initializer_list<QAction*> extra = {});
    QVBoxLayout* mainLayout = nullptr;
    QFormLayout* fields = nullptr;
    platform::db::Connection& m_conn; // the file store's connection
};

// "Fájl betárolás".
class Tfile_betarolas_dialogForm : public FajlDialogAlap {
    Q_OBJECT
public:
    Tfile_betarolas_dialogForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // Where the file goes: a folder, or (Gyokerbe) the root under the
    // linked-files window's rule; the links it is stored with.
    int MappaKod = 0;
    bool Gyokerbe = false;
    crm::FajlKapcsolat Kapcsolat;
    // The key of the row stored last; 0 when none.
    int TaroltKod = 0;

    QLineEdit* FajlEdit = nullptr;
    QToolButton* Tallozas = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QAction* Szkenneles = nullptr;
    // The file chooser ("Betárolandó fájl kiválasztása"); tests answer it.
    std::function<QString(QWidget*)> chooseFile;
    // The scanner chooser ("Lapolvasó kiválasztása"): the chosen device's
    // name, empty when the user cancels; tests answer it.
    std::function<QString(QWidget*, const std::vector<platform::scan::Device>&)> chooseScanner;

    void Rogzites_() override;
    // "Szkennelés (Twain eszközzel)".
    void Szkenneles_();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void fileChanged();
};

// "Új mappa létrehozása".
class Tfile_Tar_uj_mappaForm : public FajlDialogAlap {
    Q_OBJECT
public:
    Tfile_Tar_uj_mappaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    int SzuloKod = 0;
    QLineEdit* MappaEdit = nullptr;
    void Rogzites_() override;

protected:
    void FormShow() override;
};

// "Tulajdonságok" of a file or folder.
class Tfile_Tar_tulajdonsagokForm : public FajlDialogAlap {
    Q_OBJECT
public:
    Tfile_Tar_tulajdonsagokForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    int Kod = 0;

    QGroupBox* Fejlec = nullptr;
    QLineEdit* NevEdit = nullptr;
    QLabel* KiterjesztesLabel = nullptr;
    QLabel* LetrejottLabel = nullptr;
    QLabel* ModositvaLabel = nullptr;
    QGroupBox* MeretBox = nullptr;
    QLabel* MeretLabel = nullptr;
    QComboBox* TulajdonosCombo = nullptr;
    QCheckBox* TulajOlvasas = nullptr;
    QCheckBox* TulajModositas = nullptr;
    QCheckBox* TulajTorles = nullptr;
    QCheckBox* Olvasas = nullptr;
    QCheckBox* Modositas = nullptr;
    QCheckBox* Torles = nullptr;
    QLineEdit* PartnerEdit = nullptr;
    QLineEdit* EsemenyEdit = nullptr;
    QLineEdit* ProjektEdit = nullptr;
    QToolButton* PartnerGomb = nullptr;
    QToolButton* EsemenyGomb = nullptr;
    QToolButton* ProjektGomb = nullptr;
    QLineEdit* LeirasEdit = nullptr;

    void Rogzites_() override;
    const crm::FajlSor& row() const { return m_row; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLinks();
    void pickPartner();
    void pickProject();
    void pickEventRow();
    crm::FajlSor m_row;
};

// "Fájl másolat készítés".
class Tfile_masolat_keszitesForm : public FajlDialogAlap {
    Q_OBJECT
public:
    Tfile_masolat_keszitesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    int Kod = 0;
    QLineEdit* HelyEdit = nullptr;
    QToolButton* Tallozas = nullptr;
    // The save dialog, offered `suggested` (a path in the home folder).
    std::function<QString(QWidget*, const QString& suggested)> chooseFile;
    // When set, the content to write instead of the stored one (an edit
    // the store refused to take back).
    QByteArray Tartalom;
    bool VanTartalom = false;
    QString JavasoltNev;

    void Rogzites_() override;

protected:
    void FormShow() override;
};

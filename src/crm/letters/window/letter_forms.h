#pragma once

// The letter windows: form letters ("Körlevél törzs"), envelope layouts
// ("Boríték") and the individual letter ("Egyedi levél").

#include <functional>

#include "crm/letters/individual_letter.h"
#include "data/windows/lumaro_form.h"
#include "data/windows/master_form.h"
#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextBrowser;

class TKorlevelForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TKorlevelForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The sample view of a letter (the wire file previews the print).
    std::function<void(int levelKod)> mintaMegjelenites;

    QLineEdit* FirstField = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QPushButton* LevelTorzseButton = nullptr;
    QAction* LevelTorzse = nullptr;
    QAction* Minta = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TBoritekForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TBoritekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // Prints the layout for a partner (0: the sender only); false when
    // nothing was printed.
    std::function<bool(int boritekKod, int partnerKod)> nyomtat;
    // The picture file chooser (a dialog on screen); empty: none chosen.
    std::function<QString()> chooseLogo;

    QLineEdit* FirstField = nullptr;
    QLabel* LogoKep = nullptr;
    QCheckBox* LogoVisible = nullptr;
    QCheckBox* LogoStretch = nullptr;
    QComboBox* FeladoFont = nullptr;
    QComboBox* CimzettFont = nullptr;
    QComboBox* FeladoSize = nullptr;
    QComboBox* CimzettSize = nullptr;
    QList<QLineEdit*> LogoFields;
    QFrame* ElonyomasPanel = nullptr;
    QSpinBox* Peldanyszam = nullptr;
    QPushButton* ElonyomasNyomtatas = nullptr;
    QAction* TesztNyomtatas = nullptr;
    QAction* FeladoElonyomasa = nullptr;

    void loadLogo();
    // Prints the current layout `copies` times with no partner.
    int eloNyomtat(int copies);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLogo();
};

class Tpartner_egyedilevelForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tpartner_egyedilevelForm(TDM& dm, QWidget* parent = nullptr);

    crm::EgyediLevel& level() { return m_level; }
    // Prints the filed letter; false (with the reason) when it did not print.
    std::function<bool(int partnerKod, int esemenyKod, QString* error)> nyomtat;

    QLineEdit* Targy = nullptr;
    QTextBrowser* LevelNezet = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kezdes();
    void mutat();
    crm::EgyediLevel m_level;
};

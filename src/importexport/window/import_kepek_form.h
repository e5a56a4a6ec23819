#pragma once

// "Kép betöltés": item pictures loaded in bulk from a folder (the rules are
// importexport::KepBetoltes); the log shows what each file gave.

#include <functional>

#include "data/windows/lumaro_form.h"

namespace platform::db {
class Connection;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace importexport {

class TForm_import_kepek_betoltese : public LumaroForm {
    Q_OBJECT
public:
    TForm_import_kepek_betoltese(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // Asks for the folder (tests replace it); empty: nothing chosen.
    std::function<QString()> chooseFolder;
    // The folder button: asks for the folder and loads its pictures.
    void SpeedButton1Click();

    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QCheckBox* CheckBox_nincs_feluliras = nullptr;
    QComboBox* ComboBox_betoltesmod = nullptr;
    QPushButton* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn; // the connection its creator gave it
};

} // namespace importexport

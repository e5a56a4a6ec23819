#pragma once

// "Fajta webáruház beállításai": the webshop name, description and picture
// (with its thumbnail) of one category, opened from the category window on
// the current row of one of its levels.

#include <functional>

#include "data/windows/lumaro_form.h"

class TDM;

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class TZQuery;

namespace platform::db {
class Connection;
}

class Tfajta_adatlapForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    // `conn`: the connection the category's pictures are read and written on.
    Tfajta_adatlapForm(TDM& dm, QWidget* parent, platform::db::Connection& conn);

    // Binds the name, webshop name and description to the level's list and
    // shows the picture of its current row (reopened at every show).
    void Bind(TZQuery* level);
    TZQuery* Level() const { return m_level; }

    // -- rules -------------------------------------------------------------------
    // Loads a picture file: shrunk when over the size limit and shrinking is
    // on, refused with a message when still over it; the thumbnail made
    // from it. False when nothing was loaded. A file that is no readable
    // picture is refused with a message and changes nothing.
    bool KepBetoltes(const QString& path);
    // Writes the stored picture unchanged into `path`.
    bool KepMentes(const QString& path);
    // Clears the picture (the thumbnail stays).
    void KepTorles();
    // Posts the category row and the picture; true when the dialog may close.
    bool RogzitesExecute();
    // The thumbnail size: the webshop settings' first row, 150 x 150 when
    // missing.
    QSize BelyegkepMeret();
    // Reopens the picture query on the bound row.
    void KepekNyitas();

    // Asked for the file to load or save into (tests answer it); empty:
    // cancelled. By default the file dialogs.
    std::function<QString()> BetoltendoFajl;
    std::function<QString()> MentendoFajl;
    // Asked when the dialog closes with a change pending in the category
    // window; Yes cancels it. Set by the category window.
    std::function<bool()> BezarasEngedelyezett;

    TZQuery* Tetel_fajta_KepekZQuery = nullptr;
    QLineEdit* DBEdit_nev = nullptr;
    QLineEdit* DBEdit_webbolt_nev = nullptr;
    QPlainTextEdit* DBMemo_leiras = nullptr;
    QLabel* Kep = nullptr;
    QScrollArea* KepPanel = nullptr;
    QCheckBox* KerethezIgazitas = nullptr;
    QAction* Betoltes = nullptr;
    QAction* Mentes = nullptr;
    QAction* Torles = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

public:
    void done(int result) override;

private:
    void showPicture();
    void updateRogzites();

    platform::db::Connection* m_conn;
    TZQuery* m_level = nullptr;
};

#pragma once

// The five data sheets of a saved document's header: quote status and
// offset period, acceptance-ticket status, work-sheet data, remark, and the
// delivery identifier (also loaded in bulk from a courier's delivery file).
// Each is made once and shown modally for the key it is given; their rules
// run without the window being on screen.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QList>

#include "data/windows/lumaro_form.h"
#include "documents/entry/window/widget_names.h"
class TZQuery;

namespace documents::registers {

// The zero date the offset period takes when it does not apply; shown
// empty, as a missing date is.
inline QDate NullaDatum() { return QDate(1899, 12, 30); }

// The common part: "Rögzítés" posts and "Visszavonás" cancels every dataset
// of the sheet that is being edited; while one is, "Kilépés" is disabled,
// and closing asks whether to give the edit up.
class FobizonylatAdatlapAlap : public LumaroForm {
    Q_OBJECT
public:
    FobizonylatAdatlapAlap(TDM& dm, QWidget* parent);

    int kod = 0;

    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    void RogzitesExecute();
    void VisszavonasExecute();
    bool Szerkesztes() const;
    // Opens the datasets for `kod`.
    virtual void Nyitas() = 0;

protected:
    void addDataset(TZQuery* q, bool insertIs);
    // The document header's dataset ("raktar_mozgas_fejZQuery", posted to
    // raktar_mozgas_fej by its key) with the statement given, added as above.
    TZQuery* fejDataset(const QStringList& sql, bool insertIs);
    void allapotFrissites();
    void done(int result) override;
    void FormShow() override;
    QWidget* gombsor(bool frissites);
    QAction* Frissit = nullptr;
    TDM& m_dm;
    QList<TZQuery*> m_datasets;
    QList<bool> m_insertIs;
};

// The quote and acceptance-ticket status sheets.
class FobizonylatStatuszAdatlap : public FobizonylatAdatlapAlap {
    Q_OBJECT
public:
    TZQuery* raktar_mozgas_fejZQuery = nullptr;
    QButtonGroup* RadioGroup_Statusz = nullptr;
    void Nyitas() override { FrissitExecute(); }
    // Reopens unless an edit is going on (an empty row set reopens too).
    void FrissitExecute();

protected:
    FobizonylatStatuszAdatlap(TDM& dm, QWidget* parent, const QString& caption, const QStringList& statuszok,
                              const QString& naploKategoria);
    virtual void elottePost() {}
    QString m_kategoria;
};

class Tfobizonylatok_arajanlat_adatlap_Form : public FobizonylatStatuszAdatlap {
    Q_OBJECT
public:
    explicit Tfobizonylatok_arajanlat_adatlap_Form(TDM& dm, QWidget* parent = nullptr);
    QDateEdit* DBDateEdit_datum1 = nullptr;
    QDateEdit* DBDateEdit_datum2 = nullptr;

protected:
    void elottePost() override;
};

class Tfobizonylatok_atveteli_jegy_adatlap_Form : public FobizonylatStatuszAdatlap {
    Q_OBJECT
public:
    explicit Tfobizonylatok_atveteli_jegy_adatlap_Form(TDM& dm, QWidget* parent = nullptr);
};

class Tfobizonylatok_munkalap_adatlapForm : public FobizonylatAdatlapAlap {
    Q_OBJECT
public:
    explicit Tfobizonylatok_munkalap_adatlapForm(TDM& dm, QWidget* parent = nullptr);
    int fajta = 0;
    TZQuery* raktar_mozgas_fejZQuery = nullptr;
    TZQuery* bizonylatszoveg_fejZQuery = nullptr;
    TZQuery* munkalap_statuszokZQuery = nullptr;
    QLineEdit* DBEdit_bizonylatszam = nullptr;
    QLineEdit* DBEdit_nev = nullptr;
    QLineEdit* DBEdit_megjegyzes = nullptr;
    QPlainTextEdit* DBMemo_zaradek = nullptr;
    QLineEdit* DBEdit_belso = nullptr;
    QLineEdit* DBEdit_munkavegzo = nullptr;
    QComboBox* DBComboBox_helyszin_kod = nullptr;
    QLineEdit* DBEdit_helyszin = nullptr;
    QComboBox* DBLookupComboBox_statusz = nullptr;
    QLineEdit* DBEdit_hibaleiras = nullptr;
    void Nyitas() override;
};

class Tfobizonylatok_megjegyzes_modositasForm : public FobizonylatAdatlapAlap {
    Q_OBJECT
public:
    explicit Tfobizonylatok_megjegyzes_modositasForm(TDM& dm, QWidget* parent = nullptr);
    int fajta = 0;
    TZQuery* raktar_mozgas_fejZQuery = nullptr;
    QLineEdit* DBEdit_megjegyzes = nullptr;
    void Nyitas() override;
};

class Tfobizonylat_kezbesitesi_azonosito_adatlapForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tfobizonylat_kezbesitesi_azonosito_adatlapForm(TDM& dm, QWidget* parent = nullptr);
    int kod = 0;
    TZQuery* adatZQuery = nullptr;
    QLineEdit* Edit_azonosito = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* CsoportosBetoltes = nullptr;

    void Nyitas();
    // False (nothing written) while the document-entry window is open.
    bool RogzitesExecute();
    void VisszavonasExecute();
    // Loads a courier's delivery file (the chosen one); the number of
    // identifiers written, -1 when the file could not be read.
    int CsoportosBetoltesExecute();
    int Betoltes(const QString& fajl);

    // Asks for the spreadsheet; empty when cancelled (tests answer it).
    std::function<QString()> fajlValasztas;
    // Whether the document-entry window is on screen (tests may fix it).
    std::function<bool()> rogzitoAblakLathato;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
};

// The sheets, each made once.
Tfobizonylatok_arajanlat_adatlap_Form& ArajanlatAdatlap(TDM& dm);
Tfobizonylatok_atveteli_jegy_adatlap_Form& AtveteliJegyAdatlap(TDM& dm);
Tfobizonylatok_munkalap_adatlapForm& MunkalapAdatlap(TDM& dm);
Tfobizonylatok_megjegyzes_modositasForm& MegjegyzesAdatlap(TDM& dm);
Tfobizonylat_kezbesitesi_azonosito_adatlapForm& KezbesitesiAzonositoAdatlap(TDM& dm);

// Shows a sheet modally (exec unless tests set another).
using AdatlapMegjelenites = std::function<void(QDialog&)>;
void SetAdatlapMegjelenites(AdatlapMegjelenites fn);
void AdatlapMegjelenit(QDialog& d);

// Whether the document-entry window is on screen now.
bool RogzitoAblakLathato();

} // namespace documents::registers

#pragma once

// "Hotel modul szervíz ablak": the booking's printed form (preview and PDF
// of the document FejKod) and the calendar fill button.

#include <functional>

#include "data/windows/lumaro_form.h"
#include "platform/report/page_model.h"

class QProgressBar;
class QPushButton;

class TEGYEDI_57_rendeles_crForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_rendeles_crForm(TDM& dm, QWidget* parent = nullptr);

    // The booking document to print (raktar_mozgas_fej.kod).
    int FejKod = 0;
    // Shows the composite report in the preview.
    void Preview();
    // Writes it to `fileName`; false when it cannot be written.
    bool CreatePDF(const QString& fileName);
    // "Naptár feltöltése 2010 - 2030-ig".
    void NaptarFeltoltes();

    QPushButton* NaptarButton = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The preview window the wiring gives (unset: a PDF in the system's reader).
    static std::function<void(const platform::report::Document&)>& elonezet();

private:
    TDM& m_dm;
};

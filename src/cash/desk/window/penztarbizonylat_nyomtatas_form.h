#pragma once

#include "data/windows/lumaro_form.h"

class QDateEdit;
class QRadioButton;
class TDM;
namespace IniFunct {
struct PrintRequest;
}

namespace cash {

// The request's voucher on paper (PrintPenztarbizonylatDirect) or in the
// preview (PreviewPenztarbizonylat): the program's voucher printer.
void PrintPenztarbizonylat(TDM& dm, const IniFunct::PrintRequest& request);

// Prints one voucher straight to the workstation's printer, whatever the
// settings say (the booking's own print asks the settings first). Throws
// std::runtime_error with the printer's complaint when it cannot print.
void PrintPenztarbizonylatDirect(TDM& dm, int irany, const QString& szam);
// Shows one voucher in the preview.
void PreviewPenztarbizonylat(TDM& dm, int irany, const QString& szam);

// "Pénztárbizonylatok csoportos nyomtatása": every voucher of a direction in
// a date range, in the preview.
class Tpenztarbizonylat_nyomtatasForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tpenztarbizonylat_nyomtatasForm(TDM& dm, QWidget* parent = nullptr);

    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QRadioButton* BeRadio = nullptr;
    QRadioButton* KiRadio = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    void NyomtatasExecute();

private:
    TDM& m_dm;
};

} // namespace cash

#pragma once

// The print dispatcher of saved documents and drafts: it reads the kind of
// the document (or, for a picking print of a main document, of its source),
// chooses the layout by kind, role, the firm's layout settings, the
// workstation's switches and the owner firm, points the layout at the
// document and its printer, and prints or previews it. The layouts register
// themselves by class name; one that has not registered shows the program's
// notice of a function this version does not have.

#include <functional>
#include <memory>
#include <optional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/ini_funct_print.h"

class TDM;

namespace printing {

// A printed document layout as the dispatcher drives it.
class BizonylatLayout {
public:
    virtual ~BizonylatLayout() = default;
    int BizonylatKod = 0;
    int Prev = 0;
    // The printer by its name; empty: the system's default printer.
    QString PrinterName;
    // Prints through the print dialog with the layout's own copies; the
    // group flag reaches only the invoice layouts.
    virtual void Print_all(bool Csoportos) = 0;
    // Prints without the print dialog (the quote layouts).
    virtual void Print() { Print_all(false); }
    virtual void Preview() = 0;
    // The archive copy of an invoice into `folder` (the file named by the layout).
    virtual void Export_masolat(const QString& folder, const QString& fileName)
    {
        Q_UNUSED(folder);
        Q_UNUSED(fileName);
    }
    // One print on paper and, when `archiveFolder` is given, the archive
    // copy into it. An invoice layout lays itself out once for the mailed
    // PDF, its own archive copy and this one.
    virtual void PrintAndArchive(bool Csoportos, const QString& archiveFolder)
    {
        const int kod = BizonylatKod;
        Print_all(Csoportos);
        if (archiveFolder.isEmpty()) return;
        BizonylatKod = kod; // Print_all leaves the layout cleared
        Export_masolat(archiveFolder, QString());
    }
};

// Each print gets a fresh layout on the data module it prints from.
using LayoutFactory = std::function<std::unique_ptr<BizonylatLayout>(TDM&)>;

// Registers (or, with an empty factory, removes) the layout of a class name.
void RegisterLayout(const QString& className, LayoutFactory factory);
// Registers the layout class `Layout`, made on the print's data module.
template <class Layout>
void RegisterLayoutOf(const QString& className)
{
    RegisterLayout(className, [](TDM& dm) { return std::make_unique<Layout>(dm); });
}
// The registered layout, or the stand-in that shows the notice.
std::unique_ptr<BizonylatLayout> CreateLayout(const QString& className, TDM& dm);
bool LayoutRegistered(const QString& className);

// The dot-matrix module (invoice and delivery-note print and screen view),
// the quote options dialog and the composite report's runner are reached
// through the program's services object (app::services()).

// The quote options the dialog returns.
struct ArajanlatOpciok {
    bool fedolap = true;
    bool osszegek_soronkent = true;
    bool reszosszegek = true;
    bool szoveges_leiras = true;
};
// The options the quote layouts read at their print (those of the last OK).
const ArajanlatOpciok& UtolsoArajanlatOpciok();
// Sets them as an OK of the dialog would (a print started elsewhere).
void ArajanlatOpciokBeallitasa(const ArajanlatOpciok& opciok);


// Owner firms (tax numbers) of the custom layouts 67, 68 and 69.
QStringList& EgyediLayoutTulajdonosok(int layoutSzam);

// What the decision table chose for one call.
struct NyomtatasValasztas {
    enum class Ut { Semmi, Layout, MatrixSzamla, MatrixSzallito, ArajanlatOpciokkal };
    Ut ut = Ut::Semmi;
    QString layout;      // class name
    QString printerKulcs; // machine key of the kind's printer; empty: the default printer
    bool archiv = false; // the archive copy after Print_all (generic and second invoice layout)
    bool szamla = false; // an invoice layout (takes the group flag)
};

// The inputs of the decision besides the document.
struct NyomtatasKornyezet {
    QString tulajdonosAdoszam;
    int nyugta_bizonylat_formatum = 1;
    int szallito_bizonylat_formatum = 3;
    int szamla_bizonylat_formatum = 3;
    int arajanlat_bizonylat_formatum = 3;
    QString PrinterSzamlaFormat = QStringLiteral("0");
    QString PrinterSzamla_MATRIX = QStringLiteral("0");
    QString PrinterSzallito_MATRIX = QStringLiteral("0");
    // The custom layouts the installation names (`_setup_main.egyedi_layoutok`).
    QList<int> egyediLayoutok;
};

// The decision table: the document's kind (for a picking print, the picking
// kind it was made from) and the print's role.
NyomtatasValasztas ValasztLayout(int kind, ::kinds::PrintRole role, const NyomtatasKornyezet& env);

// The dispatcher itself: prints or previews one request on `dm`'s
// database; a draft is erased afterwards, whatever happened. Throws the
// database's or the layout's error (an erase failure is swallowed).
void PrintBizonylat(TDM& dm, const IniFunct::PrintRequest& request);

// The dispatcher as the program's document printer, on the data module its
// wiring names.
class BizonylatNyomtato : public IniFunct::DocumentPrinter {
public:
    explicit BizonylatNyomtato(std::function<TDM&()> dm) : m_dm(std::move(dm)) {}
    void print(const IniFunct::PrintRequest& request) override;

private:
    std::function<TDM&()> m_dm;
};

// Registers the invoice layouts and makes the dispatcher, on the data module
// `dm` returns at each print, the printer of the program's services.
void InstallBizonylatNyomtatas(std::function<TDM&()> dm);

} // namespace printing

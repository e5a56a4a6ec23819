#pragma once

// Invoices (also advance and export invoices) and delivery notes on
// dot-matrix printers: the header and lines of a document with the texts a
// template prints (title, storno and source remarks, constant clause,
// reverse-charge summary, each line's second line), rendered by a template
// of the templates' folder into the printer's code page and sent to the
// workstation's invoice or delivery-note printer as one raw job, or shown
// on screen.

#include <functional>
#include <stdexcept>

#include <QtCore/QString>

#include "printing/matrix/matrix_sablon.h"

class TDM;

namespace printing::matrix {

// A print that did not happen: the document is missing or the printer
// refused the job. The message is Hungarian, for the user.
class NyomtatasiHiba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the printed bytes go: a raw job to a CUPS printer. Tests put their
// own in place.
class RawKimenet {
public:
    virtual ~RawKimenet() = default;
    // Sends the bytes as one job; the job's id, or throws NyomtatasiHiba.
    virtual int kuld(const QString& nyomtato, const QString& cim, const QByteArray& adat) = 0;
};

// The CUPS raw job (libcups, document format application/vnd.cups-raw).
class CupsRawKimenet : public RawKimenet {
public:
    int kuld(const QString& nyomtato, const QString& cim, const QByteArray& adat) override;
};

class TDM_FR_BIZ {
public:
    // The dataset user names a template refers to.
    static const QString SzamlaFej;    // "SZÁMLA fejrész mezők"
    static const QString SzamlaTetel;  // "SZÁMLA tétel mezők"
    static const QString SzallitoFej;  // "SZÁLLÍTÓ fejrész mezők"
    static const QString SzallitoTetel; // "SZÁLLÍTÓ tétel mezők"

    explicit TDM_FR_BIZ(TDM& dm);

    // Set by the dispatcher.
    int BizonylatKod = 0;
    int Prev = 0;            // 1: a draft in the "_prev_" tables
    QString Bizonylatszam;   // when set, the header is found by number
    // The templates' folder ("FRX" in the data folder unless set).
    QString SablonMappa;
    // Where jobs go (null: CUPS).
    RawKimenet* Kimenet = nullptr;
    // Shows a screen view: the title and the printed text (unset: nothing).
    std::function<void(const QString& cim, const QString& szoveg)> Kepernyo;

    // Print without a dialog to the machine's PrinterSzamla /
    // PrinterSzallito; the job's id. Throws NyomtatasiHiba when the document
    // is missing or the printer refuses the job, std::invalid_argument for a
    // broken template, the database's error as it is.
    int Szamla_print();
    int Szallito_print();
    // The same document shown on screen (titles marked " MÁSOLAT").
    void Szamla_kepernyos_nezet();
    void Szallito_kepernyos_nezet();

    // Reads the document and its template (written from the built-in one
    // when missing) and renders it; for the print, the views and tests.
    Adatok Szamla_report_elokeszites();
    Adatok Szallito_report_elokeszites();
    MatrixSablon Sablon(bool szamla) const;
    QString SablonFajl(bool szamla) const;

    // The summaries of the last preparation.
    QString SzamlaFadSzoveg, SzallitoFadSzoveg;
    bool KepernyosNezet = false;

private:
    Adatok elokeszit(bool szamla);
    int nyomtat(bool szamla);
    TDM& m_dm;
};

// Makes the dispatcher's dot-matrix print and screen view this module's
// (one instance for the run, on the data module `dm` returns, made at its
// first use); the screen view shows its text through `kepernyosNezet`.
void InstallMatrixNyomtatas(std::function<TDM&()> dm,
                            std::function<void(const QString& cim, const QString& szoveg)> kepernyosNezet = {});
// The run's module (made now if no print has made it yet).
TDM_FR_BIZ* MatrixModul();

} // namespace printing::matrix

#pragma once

// "Árjegyzék betöltés XLS vagy ODS formátumból": a supplier's price list
// loaded and matched against the filtered items, the check list previewed
// and the matched items repriced (rules: importexport::ArjegyzekBetoltes),
// on the bulk item tools' filter panel and run frame.

#include <functional>

#include "importexport/arjegyzek_betoltes.h"
#include "settings/bulk/window/tomeges_tetel_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace importexport {

class Tarjegyzek_betoltesForm : public bulk::TTomegesTetelForm {
    Q_OBJECT
public:
    explicit Tarjegyzek_betoltesForm(TDM& dm, QWidget* parent = nullptr);
    ArjegyzekBetoltes& szolgaltatas() { return m_svc; }

    // Asks for the file (tests replace it); empty: nothing chosen.
    std::function<QString()> chooseFile;
    void SpeedButton2Click();
    void betoltesExecute();

    QLineEdit* Edit_fajlnev = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QComboBox* ComboBox_tetel = nullptr;
    QComboBox* ComboBox_ar = nullptr;
    QComboBox* ComboBox_tetel_azon = nullptr;
    QComboBox* ComboBox_ar_afa = nullptr;
    QComboBox* Edit_egysegar_kod = nullptr;
    QLineEdit* Edit_vtsz = nullptr;
    QLineEdit* Edit_besorolas = nullptr;
    QLineEdit* Edit_fokonyviszam = nullptr;
    QPushButton* Betoltes = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    void ellenoriz(bool futas) override;
    QString listaSql(QVariantList& params) override;
    QStringList szuroReszek(const QStringList& tipus, const QStringList& akcios, const QStringList& engkot) override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
    bulk::Futas futtat(const std::function<bool(int, int)>& halad) override;
    void futasUtan() override;

private:
    void vezerlokbol();
    void betoltheto(bool elonezheto);
    ArjegyzekBetoltes m_svc;
    bool m_betoltve = false;
};

} // namespace importexport

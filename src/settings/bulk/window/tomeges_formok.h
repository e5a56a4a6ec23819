/*
 * Each class fills the hooks of TTomegesTetelForm with one tool's controls and keeps that tool's
 * rules object as a member. The base decides when the hooks are called: the check, the statement
 * and the filter texts for a preview; the check, the question, futhat() and futtat() for a run.
 * The control pointers are public, but the widgets belong to their Qt parents.
 */
#pragma once

// The three bulk item tools' windows: group repricing by formula, the markup
// fill and the VAT-key change.

#include "settings/bulk/afa_valtas.h"
#include "settings/bulk/atarazas.h"
#include "settings/bulk/haszonkulcs_feltoltes.h"
#include "settings/bulk/window/tomeges_tetel_form.h"

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QToolButton;

namespace bulk {

class TAtarazoForm : public TTomegesTetelForm {
    Q_OBJECT
public:
    TAtarazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    // Gives the window's own object, valid as long as the window; its input fields are overwritten
    // at the next copy from the controls.
    Atarazas& szolgaltatas() { return m_svc; }

    QComboBox* EgysegarRxLookupEdit = nullptr;
    QLineEdit* EditKeplet = nullptr;
    QToolButton* SpeedButtonTeszt = nullptr;
    // The formula test: green when it evaluates, red with the caret at the
    // fault otherwise. True when green.
    bool KepletTeszt();

protected:
    void FormShow() override;
    // Also copies the controls into m_svc, which listaSql(), futhat() and futtat() then rely on.
    void ellenoriz(bool futas) override;
    QString listaSql(QVariantList& params) override;
    QStringList szuroReszek(const QStringList& tipus, const QStringList& akcios, const QStringList& engkot) override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
    bool futhat() override;
    Futas futtat(const std::function<bool(int, int)>& halad) override;

private:
    void vezerlokbol();
    // Holds the input as of the last vezerlokbol(), not the live state of the controls.
    Atarazas m_svc;
};

// Has no ellenoriz() of its own: unusable input is held back by disabling the start action, see
// inditasAllapot().
class THaszonkulcs_feltoltoForm : public TTomegesTetelForm {
    Q_OBJECT
public:
    explicit THaszonkulcs_feltoltoForm(TDM& dm, QWidget* parent = nullptr);
    HaszonkulcsFeltoltes& szolgaltatas() { return m_svc; }

    QCheckBox* CheckBox_haszonkulcs = nullptr;
    QDoubleSpinBox* RxCalcEdit_haszonkulcs = nullptr;
    QCheckBox* CheckBox_haszonkulcs_ures = nullptr;
    QCheckBox* CheckBox_minimumhaszonkulcs = nullptr;
    QDoubleSpinBox* RxCalcEdit_minimumhaszonkulcs = nullptr;
    QCheckBox* CheckBox_minimumhaszonkulcs_ures = nullptr;

protected:
    void FormShow() override;
    QString listaSql(QVariantList& params) override;
    QStringList szuroReszek(const QStringList& tipus, const QStringList& akcios, const QStringList& engkot) override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
    Futas futtat(const std::function<bool(int, int)>& halad) override;

private:
    void vezerlokbol();
    void inditasAllapot();
    HaszonkulcsFeltoltes m_svc;
};

class Tafa_valtasForm : public TTomegesTetelForm {
    Q_OBJECT
public:
    Tafa_valtasForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    AfaValtas& szolgaltatas() { return m_svc; }

    // The key to change to; the combo box after it names the key to filter by.
    QComboBox* Edit_cel_afakulcs_kod = nullptr;
    QComboBox* Edit_afakulcs_kod = nullptr;
    QCheckBox* CheckBox_afakulcs_kod = nullptr;
    QListWidget* RxCheckListBox_hatokor = nullptr;

protected:
    void FormShow() override;
    void ellenoriz(bool futas) override;
    QString listaSql(QVariantList& params) override;
    QStringList szuroReszek(const QStringList& tipus, const QStringList& akcios, const QStringList& engkot) override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
    Futas futtat(const std::function<bool(int, int)>& halad) override;
    void futasUtan() override;

private:
    void vezerlokbol();
    void kulcsok();
    AfaValtas m_svc;
    // Set by each futtat() and read by futasUtan(), which has no other way to learn it.
    bool m_szuroHianyzott = false;
};

} // namespace bulk

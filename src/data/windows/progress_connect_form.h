#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;

// The wait window of the connection attempts: a heading and a bar.
class Tprogress_connect_Form : public QWidget {
    Q_OBJECT
public:
    explicit Tprogress_connect_Form(QWidget* parent = nullptr);

    void DuckInit(int n);
    void DuckRepaint(int i);
    void SetHeading(const QString& text);
    QString Heading() const;

    QLabel* Label_Fejresz = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

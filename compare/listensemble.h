// The column chooser "Ajouter un Ensemble" of the comparison table. Its list
// comes with the comparison table; for now it is the empty dialog.
#pragma once

#include <QDialog>

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

extern TForm4* Form4;
